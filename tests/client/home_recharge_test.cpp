// The recharge screen as a player meets it, against the local payment and game servers: the VIP
// header, the six packs with their double tags, the payment chain, orders left unverified, the
// level-up, and the VIP cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "data/serverData.h"
#include "engine/display/Text.h"
#include "engine/core/Loop.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "gamelib/gReq.h"
#include "gamelib/gUI_popups.h"
#include "model/userModel.h"
#include "scene/home/rechargeViewModel.h"
#include "sdks/nativeBridge.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "tests/client/home_support.h"
#include "tools/common.h"

using nlohmann::json;

namespace {

class Recharge : public ::testing::Test {
  protected:
    // Logs the player in, with the local server's tables and the own-account channel, and opens
    // the screen through navigation.
    void open(const json& player) {
        app.loginAs(player);
        hometest::loadServerTables(app);
        hometest::useOwnChannel(runtimeData::data.routeData);
        gFunc::gotoScene("home.rechargeView");
        app.advance(100);
    }
    void TearDown() override { sdk::resetForTests(); }

    std::string progress() const { return app.text("gObj/txtProgress"); }
    std::string gold() const { return app.text("gObj/txtGold"); }
    double barShare() const {  // where the kit's mask edge stands on the bar, in percent
        auto bar = app.find("gObj/imgProgress");
        return bar ? (bar->maskX + bar->width() / 2) / bar->width() * 100 : -1;
    }
    static double drawnShare() {  // how much of the bar the frame shows
        return drawn::fill(engine::stage()->findPath("gObj/imgProgress")).fraction * 100;
    }
    bool tagShown(int tile) const {
        auto tag = app.find("tile" + std::to_string(tile) + "/gDouble");
        return tag && tag->isVisible;
    }
    std::shared_ptr<gUI::VipUpPopup> popup() const {
        for (const auto& c : engine::stage()->children())
            if (auto p = std::dynamic_pointer_cast<gUI::VipUpPopup>(c); p && !p->isDead()) return p;
        return nullptr;
    }
    // The last x of the bar's colour in a row of the shot, left of the progress text.
    static int barEnd(const hometest::Shot& shot, int y) {
        int end = -1;
        for (int x = 212; x < 385; ++x)
            if (shot.near(x, y, 0xE8B830)) end = x;
        return end;
    }

    harness::ClientHarness app;
};

// VIP table of the example: level 3 needs 500 yuan.
json exampleVipTable() {
    json t = json::object();
    const int64_t minRMB[] = {0, 6, 100, 500, 1000};
    for (int lv = 0; lv <= 4; ++lv)
        t[std::to_string(lv)] = {{"vipLV", lv}, {"minRMB", minRMB[lv]}, {"childProperty", lv}, {"physical", 5 + lv},
                                 {"energy", 5}, {"freeLuck", lv / 2},   {"vitality", 5},        {"miracle", lv * 2}};
    return t;
}

TEST_F(Recharge, a_middle_level_shows_its_share_of_the_next_level_drawn_on_the_bar) {
    app.loginAs({{"userID", 7001}, {"vipLV", 2}, {"RMB", 150}, {"gold", 1234}});
    hometest::loadServerTables(app);
    serverData::data["vip"] = exampleVipTable();
    int storePages = 0;
    nativeBridge::current().goStore = [&storePages] { ++storePages; };
    gFunc::gotoScene("home.rechargeView");
    app.advance(100);
    ASSERT_EQ(engine::composer::getSceneName("current"), "scene.home.rechargeView");
    EXPECT_EQ(storePages, 1);  // the channel's store page is asked for on every opening
    EXPECT_EQ(progress(), "150/500");
    EXPECT_EQ(gold(), "1234");
    EXPECT_EQ(app.texts("gTopContent/txtHint"), std::vector<std::string>{"再充值 350 元，即可解锁 "});
    EXPECT_TRUE(app.shows("VIP3"));
    EXPECT_TRUE(app.shows(" 特权"));
    EXPECT_NEAR(barShare(), 30, 0.01);
    EXPECT_NEAR(drawnShare(), 30, 1);

    hometest::Shot shot("recharge_middle.png");
    ASSERT_TRUE(shot.ok());
    // The bar image spans 210..650: 30 % of it ends near x = 342.
    const int end = barEnd(shot, 244);
    EXPECT_NEAR(end, 210 + 0.3 * 440, 4);
    EXPECT_FALSE(shot.near(360, 244, 0xE8B830));
    // The six packs lie in two columns and three rows, inside the screen.
    for (int i = 1; i <= 6; ++i) {
        auto tile = app.find("tile" + std::to_string(i));
        ASSERT_TRUE(tile) << i;
        const auto c = tile->localToContent(0, 0);
        EXPECT_EQ(c.x, i % 2 == 1 ? 205 : 545) << i;
        EXPECT_EQ(c.y, 440 + 130 + ((i - 1) / 2) * 290) << i;
        EXPECT_TRUE(tagShown(i)) << i;
    }
    EXPECT_EQ(app.texts("tile1/txtGold"), std::vector<std::string>{"60元宝"});
    EXPECT_EQ(app.find("tile1/gPrice")->asGroup()->numChildren(), 5);  // ¥ 6 . 0 0
    EXPECT_EQ(app.find("tile2/gPrice")->asGroup()->numChildren(), 6);  // ¥ 3 0 . 0 0
}

TEST_F(Recharge, the_top_level_shows_max_an_empty_bar_and_no_hint) {
    app.loginAs({{"userID", 7002}, {"vipLV", 4}, {"RMB", 1200}});
    hometest::loadServerTables(app);
    serverData::data["vip"] = exampleVipTable();
    gFunc::gotoScene("home.rechargeView");
    app.advance(100);
    EXPECT_EQ(progress(), "1200/Max");
    EXPECT_TRUE(app.texts("gTopContent/txtHint").empty());
    EXPECT_EQ(barShare(), 0);
    EXPECT_EQ(drawnShare(), 0);
    hometest::Shot shot("recharge_top.png");
    ASSERT_TRUE(shot.ok());
    EXPECT_EQ(barEnd(shot, 244), -1);
}

TEST_F(Recharge, a_purchase_registers_pays_verifies_once_and_counts_the_ingots_up) {
    open({{"userID", 7003}, {"vipLV", 1}, {"RMB", 0}, {"gold", 0}});
    ASSERT_EQ(app.server().received("000001_R").size(), 1u);
    EXPECT_EQ(app.server().received("000001_R")[0]["areaType"], 12);
    EXPECT_TRUE(app.server().received("990100").empty());  // nothing was left unverified
    EXPECT_EQ(progress(), "0/30");

    ASSERT_TRUE(app.tap("tile1"));
    app.advance(100);
    const auto placed = app.server().received("000003_R");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]["productID"], "1");
    const std::string order = placed[0]["orderID"];
    EXPECT_TRUE(app.server().received("990100").empty());  // behind the 500 ms pause
    app.advance(500);
    const auto verified = app.server().received("990100");
    ASSERT_EQ(verified.size(), 1u);
    EXPECT_EQ(verified[0]["orderList"], order);
    // The record takes the server's word: the first pack doubled, and its tag goes at once.
    EXPECT_EQ(userModel::data.gold, 120);
    EXPECT_EQ(userModel::data.RMB, 6);
    EXPECT_EQ(userModel::data.firstRecharge, std::vector<int64_t>{1});
    EXPECT_FALSE(tagShown(1));
    EXPECT_TRUE(tagShown(2));
    // The ingots count up over 500 ms behind a blocker.
    app.advance(250);
    const int mid = std::stoi(gold());
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 120);
    EXPECT_TRUE(app.find("blocker"));
    app.advance(400);
    EXPECT_EQ(gold(), "120");
    EXPECT_FALSE(app.find("blocker"));
    EXPECT_EQ(progress(), "6/30");
    EXPECT_NEAR(barShare(), 20, 0.01);
    EXPECT_FALSE(popup());

    // The same order verified again gives nothing more.
    int answers = 0;
    gReq::checkRecharge({order}, [&](bool, std::optional<int64_t>, std::optional<int64_t>) { ++answers; });
    app.advance(700);
    EXPECT_EQ(app.server().received("990100").size(), 2u);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(userModel::data.gold, 120);
    EXPECT_EQ(userModel::data.RMB, 6);
    ASSERT_TRUE(app.tap("gOk/btn"));  // the refusal's dialog
    app.advance(100);

    // Leaving and coming back verifies nothing again.
    gFunc::gotoScene("home.rechargeView");
    app.advance(800);
    EXPECT_EQ(app.server().received("990100").size(), 2u);
    EXPECT_FALSE(tagShown(1));
}

TEST_F(Recharge, a_purchase_that_raises_the_level_fills_the_bar_then_resets_it_and_celebrates) {
    open({{"userID", 7004}, {"vipLV", 1}, {"RMB", 0}, {"gold", 0}});
    ASSERT_TRUE(app.tap("tile2"));  // 30 yuan reaches VIP2
    app.advance(700);
    ASSERT_EQ(userModel::data.vipLV, 2);
    double highest = 0;
    for (int i = 0; i < 60 && app.find("blocker"); ++i) {
        highest = std::max(highest, barShare());
        EXPECT_FALSE(popup());  // not before the bar arrives
        app.advance(engine::loop::kFrameMs);
    }
    // On its way to full (the last frame arrives and resets it at once), not to the new 30 %.
    EXPECT_GT(highest, 90);
    EXPECT_FALSE(app.find("blocker"));
    EXPECT_EQ(progress(), "30/100");
    EXPECT_NEAR(barShare(), 30, 0.01);
    ASSERT_TRUE(popup());
    EXPECT_TRUE(app.shows("VIP2特权:"));
    EXPECT_EQ(popup()->container->numChildren() > 3, true);
    app.advance(400);  // its pop-in
    hometest::Shot shot("recharge_vip_up.png");
    EXPECT_TRUE(shot.ok());
}

TEST_F(Recharge, orders_left_unverified_are_verified_together_on_entry) {
    app.loginAs({{"userID", 7005}, {"vipLV", 1}, {"RMB", 0}, {"gold", 0}});
    hometest::loadServerTables(app);
    hometest::useOwnChannel(runtimeData::data.routeData);
    // Two orders placed and paid, the app closed before their verification.
    std::vector<std::string> orders;
    gReq::reqBefoRecharge(1, [&](const std::string& id) { orders.push_back(id); });
    gReq::reqBefoRecharge(2, [&](const std::string& id) { orders.push_back(id); });
    app.advance(100);
    ASSERT_EQ(orders.size(), 2u);

    gFunc::gotoScene("home.rechargeView");
    app.advance(100);
    const auto listed = app.server().received("000001_R");
    ASSERT_EQ(listed.size(), 1u);
    app.advance(500);
    const auto verified = app.server().received("990100");
    ASSERT_EQ(verified.size(), 1u);
    const auto parts = common::split(verified[0]["orderList"].get<std::string>(), ",");
    EXPECT_EQ(std::set<std::string>(parts.begin(), parts.end()), std::set<std::string>(orders.begin(), orders.end()));
    app.advance(700);
    EXPECT_EQ(gold(), "720");  // both packs bought for the first time: doubled
    EXPECT_EQ(progress(), "36/100");
    ASSERT_TRUE(popup());  // 36 yuan made VIP2
    EXPECT_TRUE(app.shows("VIP2特权:"));
}

TEST_F(Recharge, a_refused_verification_changes_nothing_on_the_screen_or_the_record) {
    open({{"userID", 7006}, {"vipLV", 1}, {"RMB", 0}, {"gold", 10}});
    app.server().reply("990100", {{"stat", 0}, {"msg", "订单校验失败"}});
    ASSERT_TRUE(app.tap("tile3"));
    app.advance(800);
    EXPECT_EQ(app.server().received("990100").size(), 1u);
    EXPECT_TRUE(app.shows("订单校验失败"));
    EXPECT_TRUE(userModel::data.firstRecharge.empty());
    EXPECT_TRUE(tagShown(3));
    EXPECT_EQ(gold(), "10");
    EXPECT_EQ(userModel::data.gold, 10);
    EXPECT_FALSE(app.find("blocker"));
}

TEST_F(Recharge, a_product_bought_before_shows_no_double_tag) {
    app.loginAs({{"userID", 7007}});
    userModel::data.firstRecharge = {2, 5};
    hometest::loadServerTables(app);
    gFunc::gotoScene("home.rechargeView");
    app.advance(100);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(tagShown(i), i != 2 && i != 5) << i;
}

TEST_F(Recharge, the_vip_cards_list_every_level_and_start_at_the_players_own) {
    app.loginAs({{"userID", 7008}, {"vipLV", 3}, {"RMB", 120}});
    hometest::loadServerTables(app);
    serverData::data["miracle"] = json::array({{{"name", "银两"}}, {{"name", "书院"}}});
    gFunc::gotoScene("home.rechargeView");
    app.advance(100);
    ASSERT_TRUE(app.tap("gVip/btn"));
    app.advance(50);
    EXPECT_FALSE(app.find("tile1"));  // the tab's content was replaced
    for (int lv = 1; lv <= 9; ++lv) EXPECT_TRUE(app.find("card" + std::to_string(lv))) << lv;
    EXPECT_FALSE(app.find("card0"));
    EXPECT_FALSE(app.find("card10"));

    auto card3 = app.find("card3");
    const auto lines = app.texts("card3/txtLine");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "累计充值100元即可享受该级特权");
    EXPECT_EQ(lines[1], "红颜生娃概率\u3000+3%");
    EXPECT_EQ(lines[2], "寻访体力上限：6次");
    EXPECT_EQ(lines[3], "随机传唤精力上限：6次");
    EXPECT_EQ(lines[4], "寻访逆天转运免费次数：1次");
    EXPECT_EQ(lines[5], "子嗣培养活力上限：6次");
    EXPECT_EQ(lines[6], "神迹【银两】每日次数：6次");
    EXPECT_EQ(lines[7], "神迹【书院】每日次数：6次");
    // Each miracle line makes every card 40 taller: 330 + 80, and 10 between cards.
    EXPECT_EQ(app.find("card4")->y - card3->y, 420);
    // The player's own card stands at the top of the list (which starts at 440 on screen).
    EXPECT_NEAR(card3->localToContent(0, 0).y, 440, 0.5);
    // Unlocked cards read light, locked ones dim.
    auto colour = [&](const char* card) {
        auto t = engine::as<engine::Text>(app.find(std::string(card) + "/txtLine"));
        return t ? t->fillColor.r : -1.0;
    };
    EXPECT_GT(colour("card3"), colour("card4"));
    hometest::Shot shot("recharge_vip_cards.png");
    EXPECT_TRUE(shot.ok());
    EXPECT_TRUE(drawn::frameIsHonest("home.rechargeView cards"));
}

TEST_F(Recharge, a_card_without_its_badge_image_shows_its_frame_only) {
    app.loginAs({{"userID", 7009}, {"vipLV", 1}});
    hometest::loadServerTables(app);
    json vip = exampleVipTable();
    vip["5"] = vip["4"];
    vip["5"]["vipLV"] = 5;
    vip["5"]["minRMB"] = 2000;
    for (int lv = 6; lv <= 16; ++lv) {
        vip[std::to_string(lv)] = vip["5"];
        vip[std::to_string(lv)]["vipLV"] = lv;
    }
    serverData::data["vip"] = vip;  // no badge image beyond level 15
    serverData::data["miracle"] = json::array();  // the table's own lines only
    gFunc::gotoScene("home.rechargeView");
    app.advance(100);
    ASSERT_TRUE(app.tap("gVip/btn"));
    app.advance(50);
    auto framed = app.find("card16");
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->asGroup()->numChildren(), 1);
    EXPECT_TRUE(app.texts("card16/txtLine").empty());
    EXPECT_EQ(app.texts("card15/txtLine").size(), 6u);
    EXPECT_TRUE(app.find("card15/imgBadge"));
}

}  // namespace

namespace {

TEST(RechargeModel, only_order_texts_of_an_enter_reply_are_kept_and_a_second_mapping_changes_nothing) {
    harness::ClientHarness app;
    auto m = gFunc::getModel<scene::home::rechargeViewModel>("home.rechargeView");
    ASSERT_TRUE(m);
    const json reply = {{"unVerify", {"1-a-1", 42, "", nullptr, json::array({"2-b-2"}), "3-c-3", 1.5}}};
    for (int twice = 0; twice < 2; ++twice) m->mappingEnter(&reply);
    EXPECT_EQ(m->data.unVerify, (std::vector<std::string>{"1-a-1", "42", "3-c-3"}));
    const json broken = {{"unVerify", "1-a-1"}};
    m->mappingEnter(&broken);
    EXPECT_TRUE(m->data.unVerify.empty());
    // Nothing held: nothing is sent and nothing answers.
    bool answered = false;
    m->recheckOrderList([&](const scene::home::RechargeResult&) { answered = true; });
    app.advance(1000);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(app.server().received("990100").empty());
}

}  // namespace
