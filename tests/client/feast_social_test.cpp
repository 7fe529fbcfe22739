// The banquets' other dialogs as a player uses them against the local server: the search by
// number, the messages' two tabs with the way into a saboteur's banquet, the points shop and the
// ranking.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/propModel.h"
#include "model/userModel.h"
#include "scene/map/feastViewModel.h"
#include "support/harness/ClientHarness.h"
#include "tools/timelib.h"
#include "ui/module/inputField.h"
#include "feast_support.h"

using nlohmann::json;

namespace {

// Exercises the search, message, shop and ranking dialogs through taps, and checks the texts shown
// as well as the requests that did or did not reach the server. The helpers open a dialog from the
// district and wait until it stands. Where a test needs particular figures it installs a canned
// reply before the dialog asks for them, because the dialog draws from that answer. Refusals made
// on the client are proved by the server's list of received commands staying as it was.
class FeastSocial : public feasttest::FeastTest {
  protected:
    // A failed ASSERT here ends this helper but not the calling test, which then goes on with its
    // own checks. The text is set directly on the field, without a keyboard.
    void search(const std::string& typed) {
        auto input = std::dynamic_pointer_cast<ui::InputField>(app.find("searchView/inputNumber"));
        ASSERT_TRUE(input);
        input->setText(typed);
        app.tap("searchView/btnQuery");
        app.advance(300);
    }
    void openSearch() {
        open();
        app.tap("gBottom/btnSearch");
        app.advance(300);
    }
    // With a change given, the server's real answer is fetched, altered and installed as the reply
    // before the district opens. Fields the change leaves alone therefore keep genuine values.
    // Without one the shop shows the world's own offer.
    void openShop(const std::function<void(json&)>& change = {}) {
        if (change) {
            json reply = app.server().ask("190101");
            change(reply);
            app.server().reply("190101", reply);
        }
        open();
        app.tap("gExchange");
        app.advance(400);
    }
};

TEST_F(FeastSocial, the_number_check_refuses_before_sending_and_clears_the_last_result) {
    openSearch();
    search("880101");
    ASSERT_TRUE(app.drawn("searchView/btnGo"));
    EXPECT_EQ(app.text("searchView/gResult/txtHost/txtPart2"), "沈青岚");
    struct Case {
        const char* typed;
        const char* toast;
    };
    // 090017 reads as the player's own number 90017 despite the leading zero. 2147483648 is one
    // above the largest signed 32-bit value and is refused like text, zero and negatives.
    const Case cases[] = {{"90017", "不能查询自己宴会！"}, {"090017", "不能查询自己宴会！"}, {"0", "玩家编号错误！"},          {"", "玩家编号错误！"},
                          {"abc", "玩家编号错误！"},      {"2147483648", "玩家编号错误！"}, {"-3", "玩家编号错误！"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        search(c.typed);
        EXPECT_TRUE(app.shows(c.toast));
        EXPECT_FALSE(app.drawn("searchView/btnGo"));
        EXPECT_FALSE(app.find("searchView/gResult/txtHost"));
        // The pause lets the toast go, so that the same text in the next case is not a leftover.
        app.advance(1300);
    }
    // The one request is the first search for 880101; the seven refused inputs added none.
    EXPECT_EQ(app.server().received("190105").size(), 1u);
    // A number no player has, and a player hosting nothing.
    search("123456");
    EXPECT_TRUE(app.shows("玩家编号错误！"));
    app.advance(1300);
    search("880105");
    EXPECT_TRUE(app.shows("该玩家没有举办宴会"));
    EXPECT_FALSE(app.drawn("searchView/btnGo"));
    EXPECT_EQ(app.server().received("190105").back()["userID"], "880105");
}

TEST_F(FeastSocial, going_from_the_search_opens_the_banquet_of_the_number_that_was_queried) {
    openSearch();
    search("880101");
    EXPECT_EQ(app.text("searchView/gResult/txtKind/txtPart2"), "官宴");
    EXPECT_EQ(app.text("searchView/gResult/txtSeats/txtPart2"), "4/20");
    shot("feast.search");
    // The field changes after the query without a new one. If the button read the field, 880102
    // would be sent; it has to use the number whose result is on show.
    std::dynamic_pointer_cast<ui::InputField>(app.find("searchView/inputNumber"))->setText("880102");
    app.tap("searchView/btnGo");
    app.advance(300);
    const auto sent = app.server().received("190106");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["userID"], "880101");
    // No seat is named on the way in from the search, whereas the request from a house carries a
    // seatID.
    EXPECT_FALSE(sent[0].contains("seatID"));
    EXPECT_FALSE(app.find("searchView"));
    EXPECT_EQ(app.text("gHallTop/txtHost"), "沈青岚");
    EXPECT_EQ(app.text("seat5/txtGuest"), "欧\n阳\n长\n风");
}

TEST_F(FeastSocial, an_ended_or_full_banquet_found_by_number_cannot_be_entered) {
    // Ten roles of the world fill the family banquet of 880103.
    const int64_t openTime = app.server().ask("190105", {{"userID", "880103"}})["info"][3].get<int64_t>();
    auto& world = app.server().world();
    // Seats 1 to 10 each get a role of their own, numbered 90201 to 90210, with 500 ingots to pay
    // for the place. Each join is asserted, since one failure would leave the banquet open.
    for (int k = 1; k <= 10; ++k) {
        const std::string g = "G-FEAST-FILL" + std::to_string(k);
        world.enter(harness::ClientHarness::area(), g, {{"userID", 90200 + k}, {"nickName", "客" + std::to_string(k)}, {"gold", 500}});
        ASSERT_EQ(world.handle(harness::ClientHarness::area(), {{"cmd", "190107"}, {"guid", g}, {"joinType", 1}, {"seatID", k},
                                                                 {"userID", 880103}, {"holdTime", openTime}})["stat"],
                  1);
    }
    openSearch();
    search("880103");
    EXPECT_EQ(app.text("searchView/gResult/txtSeats/txtPart2"), "10/10");
    app.tap("searchView/btnGo");
    app.advance(200);
    EXPECT_TRUE(app.shows("当宴会已结束！"));
    // The official banquet after its end: the countdown stands at zero.
    app.jumpClock(86400);
    // The search is repeated after the jump of a day because the button works on the last result,
    // which still showed the full family banquet.
    search("880101");
    EXPECT_EQ(app.text("searchView/gResult/txtCount/txtPart2"), "00:00:00");
    app.tap("searchView/btnGo");
    app.advance(200);
    EXPECT_TRUE(app.shows("当宴会已结束！"));
    EXPECT_TRUE(app.server().received("190106").empty());
}

TEST_F(FeastSocial, the_messages_show_my_banquets_and_the_saboteurs_with_a_way_in) {
    open();
    app.tap("gMessage");
    app.advance(400);
    EXPECT_EQ(app.text("my1/txtInfo"), "宴会信息：宴会分数+370   宴会积分+370");
    EXPECT_EQ(app.text("my2/txtInfo"), "宴会信息：宴会分数-40   宴会积分-40");
    EXPECT_EQ(app.text("my1/txtTime"), "举办时间：2026-12-30 19:30:00");
    EXPECT_TRUE(app.shows("举办了家宴，共有6人赴宴，其中1人前来捣乱。"));
    shot("feast.messages");
    app.tap("messageView/tab2");
    app.advance(300);
    EXPECT_EQ(app.text("enemy1/txtName"), "欧阳长风(编号：880105)");
    EXPECT_EQ(app.text("enemy1/txtTime"), timelib::formatTime(harness::kGameStart - 5400));
    EXPECT_EQ(app.text("enemy1/txtNow"), "当前开宴信息：无");
    // The way in depends on a running banquet: the first saboteur hosts nothing and gets no
    // button, the second does.
    EXPECT_FALSE(app.find("enemy1/btnGo"));
    EXPECT_EQ(app.text("enemy2/txtTime"), "一天前");
    EXPECT_EQ(app.text("enemy2/txtNow/txtPart2"), "正在举办官宴");
    shot("feast.enemies");
    app.tap("enemy2/btnGo");
    app.advance(300);
    const auto sent = app.server().received("190106");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["userID"], 880101);
    EXPECT_FALSE(sent[0].contains("seatID"));
    EXPECT_FALSE(app.find("messageView"));
    EXPECT_TRUE(app.find("feastHall"));
}

TEST_F(FeastSocial, an_empty_message_tab_says_so) {
    // One reply fills both tabs, so two empty arrays are enough to test each of them.
    app.server().reply("190104", {{"stat", 1}, {"my", json::array()}, {"enemy", json::array()}});
    open();
    app.tap("gMessage");
    app.advance(400);
    EXPECT_TRUE(app.shows("暂无相关信息"));
    app.tap("messageView/tab2");
    app.advance(300);
    EXPECT_TRUE(app.shows("暂无相关信息"));
}

TEST_F(FeastSocial, the_shop_shows_discounted_prices_and_refuses_what_it_can_see) {
    openShop([](json& r) {
        // The balance of 87 is half a point short of card 3: its price of 125 at 7 tenths is 87.5.
        // Rounding the price down would let the purchase through.
        r["info"][0] = 87;
        // Each entry holds the position, the good, the discount in tenths and the exchanges made.
        // Cards 1 and 2 offer the same good, so 150 becomes 120 at 8 tenths. Card 4 is already
        // used up.
        r["list"] = {{1, 1, 10, 0}, {2, 1, 8, 0}, {3, 2, 7, 0}, {4, 3, 10, 1}, {5, 5, 9, 0}, {6, 6, 10, 0}, {7, 7, 10, 0}};
    });
    EXPECT_EQ(app.text("card1/txtPrice"), "150积分");
    EXPECT_EQ(app.text("card2/txtPrice"), "120积分");
    EXPECT_EQ(app.text("card3/txtPrice"), "87.5积分");
    EXPECT_FALSE(app.find("card1/imgDiscount"));
    EXPECT_TRUE(app.find("card2/imgDiscount"));
    EXPECT_FALSE(app.drawn("card4/imgRed"));
    // Three cards a line: the seventh opens the third.
    const auto first = app.find("goodsList/card1"), seventh = app.find("goodsList/card7");
    ASSERT_TRUE(first && seventh);
    EXPECT_EQ(seventh->x, first->x);
    // Card 7 follows two full lines of three, so it stands two line heights of 280 below card 1.
    EXPECT_EQ(seventh->y - first->y, 2 * 280);
    shot("feast.shop");
    const std::pair<const char*, const char*> cases[] = {{"card3/btnExchange", "积分不足"}, {"card4/btnExchange", "兑换次数不足"}};
    for (auto [button, toast] : cases) {
        SCOPED_TRACE(button);
        app.tap(button);
        app.advance(200);
        EXPECT_TRUE(app.shows(toast));
        app.advance(1300);
    }
    EXPECT_TRUE(app.server().received("190103").empty());
}

TEST_F(FeastSocial, buying_a_good_pays_its_discounted_price_and_greys_the_card) {
    const json offer = app.server().ask("190101")["list"];
    openShop();
    // The first good the balance of 600 reaches.
    int position = 0;
    double price = 0;
    // The offer is not fixed by the test, so the price is worked out as the table's cost times the
    // tenths divided by 10, and the search stops at the first good within 600.
    for (const auto& g : offer) {
        auto p = scene::map::feastViewModel::exchangeRow(g[1].get<int64_t>());
        ASSERT_TRUE(p);
        price = static_cast<double>(p->costFormat.front()[3]) * g[2].get<double>() / 10;
        if (price <= 600) {
            position = g[0].get<int>();
            break;
        }
    }
    ASSERT_GT(position, 0);
    app.tap("card" + std::to_string(position) + "/btnExchange");
    app.advance(300);
    const auto sent = app.server().received("190103");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["exchangeIndex"], position);
    // Positions count from 1 and the array from 0, hence the step back by one.
    EXPECT_EQ(sent[0]["exchangeID"], offer[static_cast<std::size_t>(position - 1)][1]);
    EXPECT_EQ(app.text("exchangeView/txtPoints/txtPart2"), scene::map::feast::priceText(600 - price));
    EXPECT_FALSE(app.drawn("card" + std::to_string(position) + "/imgRed"));
    app.advance(1300);
    app.tap("card" + std::to_string(position) + "/btnExchange");
    app.advance(200);
    EXPECT_TRUE(app.shows("兑换次数不足"));
    // The second attempt is refused on the client, so the count stays at the one purchase.
    EXPECT_EQ(app.server().received("190103").size(), 1u);
}

TEST_F(FeastSocial, refreshes_show_their_count_ask_for_ingots_and_send_the_recharge_when_short) {
    openShop();
    EXPECT_EQ(app.text("gRefresh/txtRefresh/txtPart2"), "5/5");
    app.tap("exchangeView/btnRefresh");
    app.advance(300);
    EXPECT_TRUE(app.shows("是否使用"));
    EXPECT_TRUE(app.shows("刷新物品？"));
    confirm();
    ASSERT_EQ(app.server().received("190102").size(), 1u);
    EXPECT_EQ(app.server().received("190102")[0]["iType"], 1);
    EXPECT_TRUE(app.shows("刷新成功！"));
    EXPECT_EQ(userModel::data.gold, 5000 - 20);
    EXPECT_EQ(app.text("gRefresh/txtRefresh/txtPart2"), "4/5");
    app.advance(1300);
    // The next costs 40; with 30 ingots the recharge dialog, nothing sent.
    userModel::data.gold = 30;
    // 30 ingots would cover the first refresh at 20 but not the second at 40. The question still
    // appears, and the shortage shows after its OK.
    app.tap("exchangeView/btnRefresh");
    app.advance(300);
    confirm();
    EXPECT_TRUE(app.shows("元宝不足,是否前往充值"));
    EXPECT_EQ(app.server().received("190102").size(), 1u);
}

TEST_F(FeastSocial, used_up_refreshes_read_red_and_are_refused_without_a_dialog) {
    openShop([](json& r) { r["info"][3] = {5, 5, 20}; });
    EXPECT_EQ(app.text("gRefresh/txtRefresh/txtPart2"), "0/5");
    app.tap("exchangeView/btnRefresh");
    app.advance(200);
    EXPECT_TRUE(app.shows("刷新次数已达上限！"));
    EXPECT_FALSE(app.shows("是否使用"));
}

TEST_F(FeastSocial, the_auto_refresh_falling_due_closes_the_shop) {
    const int64_t now = app.server().gameTime();
    // The last refresh lies 7190 seconds back in an interval of 7200, which leaves about 10.
    openShop([now](json& r) { r["info"][2] = {now - 7190, 7200}; });
    EXPECT_EQ(app.text("txtAuto/txtPart2").rfind("00:00:", 0), 0u) << app.text("txtAuto/txtPart2");
    // With the 800 ms spent opening the shop this makes 12.3 seconds, enough for the countdown to
    // pass zero and raise the notice.
    app.advance(11500);
    ASSERT_TRUE(app.shows("兑换列表正在进行刷新"));
    confirm();
    EXPECT_FALSE(app.find("exchangeView"));
}

TEST_F(FeastSocial, the_ranking_lists_medals_badges_and_the_players_own_line) {
    open();
    app.tap("btnRank");
    app.advance(400);
    EXPECT_EQ(app.text("rank1/txtName"), "沈青岚");
    EXPECT_TRUE(app.find("rank3/imgMedal"));
    EXPECT_TRUE(app.find("rank4/gBadge"));
    EXPECT_EQ(app.text("rank4/txtName"), "老玩家");
    EXPECT_EQ(app.text("rankView/txtMine/txtPart2"), "4");
    EXPECT_EQ(app.text("rankView/txtMine/txtPart4"), "410");
    shot("feast.rank");
    app.tap("rankView/btnClose");
    app.advance(300);
    // The reply is changed between two openings, so the ranking has to ask again instead of
    // keeping its first list. The player's own line stays even when the list is empty.
    app.server().reply("190109", {{"stat", 1}, {"rank", {0, 0}}, {"partyScore", json::array()}});
    app.tap("btnRank");
    app.advance(400);
    EXPECT_TRUE(app.shows("暂无相关信息"));
    EXPECT_TRUE(app.find("rankView/txtMine"));
}

}  // namespace
