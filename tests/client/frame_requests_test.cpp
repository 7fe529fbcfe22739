// Chat and shared player requests against the local server, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Loop.h"
#include "engine/display/Rect.h"
#include "engine/scene/Composer.h"
#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "gamelib/gReq.h"
#include "model/childModel.h"
#include "model/userModel.h"
#include "support/TestEnv.h"
#include "support/harness/ClientHarness.h"

using nlohmann::json;

namespace {

json row(const std::string& text, const std::string& time) {
    return json::array({7, "甲", 12, text, time, 0, 0});
}

class Chat : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    void SetUp() override { app.loginAs({{"nickName", "乙"}, {"officeLV", 3}}); }
};

TEST_F(Chat, empty_polls_back_off_up_to_30_seconds_and_rows_bring_the_period_back) {
    app.server().reply("0002_CT", {{"stat", 1}, {"info", json::array()}});
    auto panel = engine::display::newRect(0, 0, 10, 10);
    std::vector<double> at;
    const double start = engine::loop::now();
    auto poll = gReq::ChatPoll::start(panel, [&](auto done) {
        at.push_back(engine::loop::now() - start);
        gReq::reqGetChat(0, 0, true, [done](const json& info) { done(info.size()); });
    });
    app.advance(150000);
    std::vector<double> gaps;
    for (std::size_t i = 0; i < at.size(); ++i) gaps.push_back(at[i] - (i ? at[i - 1] : 0));
    const std::vector<double> want = {5000, 5000, 10000, 15000, 20000, 25000, 30000, 30000};
    ASSERT_GE(gaps.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(gaps[i], want[i], 20) << "poll " << i + 1;
    for (const auto& r : app.server().received("0002_CT")) EXPECT_EQ(r["isAsyn"], 1);

    // A poll that brings rows sets the period back to chatTime.
    app.server().reply("0002_CT", {{"stat", 1}, {"info", {row("你好", "2026-12-31 10:00:00")}}});
    app.advance(30100);
    EXPECT_EQ(poll->period(), 5000);
    // Gone with its panel.
    panel->removeSelf();
    const auto sent = app.server().received("0002_CT").size();
    app.advance(60000);
    EXPECT_EQ(app.server().received("0002_CT").size(), sent);
}

TEST_F(Chat, a_failed_poll_is_silent_and_the_next_one_still_comes) {
    app.server().reply("0002_CT", {{"stat", 0}, {"msg", "聊天服务器维护"}});
    auto panel = engine::display::newRect(0, 0, 10, 10);
    int polls = 0;
    auto poll = gReq::ChatPoll::start(panel, [&](auto done) {
        ++polls;
        gReq::reqGetChat(0, 0, true, [done](const json& info) { done(info.size()); });
    });
    app.advance(20100);
    EXPECT_EQ(polls, 3);  // at 5000, 10000 and 20000: backed off like empty polls
    EXPECT_FALSE(app.shows("聊天服务器维护"));
}

TEST_F(Chat, a_failed_send_resumes_the_poll_while_its_dialog_shows) {
    app.server().reply("0002_CT", {{"stat", 1}, {"info", json::array()}});
    app.server().reply("0001_CT", {{"stat", 0}, {"msg", "发送失败"}});
    auto panel = engine::display::newRect(0, 0, 10, 10);
    int polls = 0;
    auto poll = gReq::ChatPoll::start(panel, [&](auto done) {
        ++polls;
        gReq::reqGetChat(0, 0, true, [done](const json& info) { done(info.size()); });
    });
    poll->pause();
    gReq::reqSendChat(
        "你好", 0, [poll](const json&) { poll->resume(); }, [poll] { poll->resume(); });
    app.advance(100);
    ASSERT_TRUE(app.shows("发送失败"));
    EXPECT_EQ(polls, 0);
    app.advance(5100);
    EXPECT_EQ(polls, 1);
    EXPECT_TRUE(app.shows("发送失败"));
    // The dialog's OK does not post the message again.
    ASSERT_TRUE(app.tap("gOk/btn"));
    app.advance(100);
    EXPECT_EQ(app.server().received("0001_CT").size(), 1u);
}

TEST_F(Chat, history_goes_in_front_new_rows_at_the_end_and_replaced_lists_are_left_alone) {
    app.server().reply(
        "0002_CT",
        {{"stat", 1}, {"info", {row("C", "2026-12-31 09:00:00")}}, {"config", {8000, 2000, 4, 9}}});
    gReq::reqGetChat(0, 0, false, {});
    app.advance(100);
    EXPECT_EQ(app.server().received("0002_CT").at(0)["loadTime"], "");
    EXPECT_EQ(gReq::data.chatTime, 8000);
    EXPECT_EQ(gReq::data.chatOffice, 4);
    EXPECT_EQ(gReq::data.areaChatOffice, 0);  // the world fetch takes three values only

    app.server().reply(
        "0002_CT",
        {{"stat", 1}, {"info", {row("A", "2026-12-31 07:00:00"), row("B", "2026-12-31 08:00:00")}}});
    gReq::reqGetChat(0, 1, false, {});
    app.advance(100);
    EXPECT_EQ(app.server().received("0002_CT").at(1)["loadTime"], "2026-12-31 09:00:00");
    ASSERT_EQ(gReq::data.refreshChatInfo->size(), 3u);
    EXPECT_EQ((*gReq::data.refreshChatInfo)[0][3], "A");
    EXPECT_EQ((*gReq::data.refreshChatInfo)[2][3], "C");

    gReq::reqGetChat(0, 0, true, {});
    gReq::data.refreshChatInfo = std::make_shared<gReq::Rows>();  // the panel opened a tab meanwhile
    app.advance(100);
    EXPECT_TRUE(gReq::data.refreshChatInfo->empty());

    app.server().reply("0010_CT", {{"stat", 1}, {"info", json::array()}, {"config", {5000, 5000, 4, 9}}});
    gReq::reqKuafuGetChat(0, true, {});
    app.advance(100);
    EXPECT_EQ(gReq::data.areaChatOffice, 9);
}

TEST_F(Chat, contest_chat_uses_the_contest_area_when_the_player_has_one) {
    gReq::reqKuafuRankChat(1, true, 3, {});
    userModel::data.myArea = 40;
    gReq::reqKuafuRankChat(0, true, 3, {});
    app.advance(200);
    auto sent = app.server().received("0202_CT");
    ASSERT_EQ(sent.size(), 2u);
    // Both go out at once on their own connections, so they may arrive in either order.
    std::sort(sent.begin(), sent.end(),
              [](const auto& a, const auto& b) { return a["areaType"] < b["areaType"]; });
    EXPECT_EQ(sent[0]["areaType"], 12);
    EXPECT_EQ(sent[0]["loadTime"], "");  // empty list: no paging key for history either
    EXPECT_EQ(sent[1]["areaType"], 40);
    EXPECT_EQ(sent[1]["rankType"], 3);
}

TEST_F(Chat, a_second_report_within_the_cool_down_is_refused) {
    int reported = 0;
    gReq::reqReport({"坏话", 7, "甲", "2026-12-31 09:00:00"}, [&] { ++reported; });
    app.advance(100);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(userModel::sceneData.tReport.count("72026-12-31 09:00:00"), 1u);
    gReq::reqReport({"坏话", 7, "甲", "2026-12-31 09:00:01"}, [&] { ++reported; });
    app.advance(100);
    EXPECT_TRUE(app.shows("每1分钟可举报一次！"));
    EXPECT_EQ(app.server().received("0004_CT").size(), 1u);
    app.advance(60000);
    gReq::reqReport({"坏话", 7, "甲", "2026-12-31 09:00:01"}, [&] { ++reported; });
    app.advance(100);
    EXPECT_EQ(reported, 2);
}

class chatHostView : public Screen {};
REGISTER_VIEW("frametest.chatHostView", chatHostView);

TEST_F(Chat, leaving_the_alliance_shows_one_dialog_and_runs_no_handler) {
    gFunc::gotoScene("frametest.chatHostView");
    auto panel = engine::display::newRect(0, 0, 10, 10);
    int closed = 0;
    gReq::setGroupChat("scene.frametest.chatHostView", {panel, [&] { ++closed; }});
    app.server().reply(
        "0007_CT",
        {{"stat", 1}, {"sessionState", 0}, {"info", {json::array({12, 0, 7, "甲", "x", "t", 0, 0, 4})}}});
    int handled = 0;
    gReq::reqAllianceGetChat(0, true, [&](const json&) { ++handled; });
    gReq::reqAllianceGetChat(0, true, [&](const json&) { ++handled; });
    app.advance(200);
    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(gReq::data.refreshAllianceInfo->empty());
    int dialogs = 0;
    for (const auto& t : app.allTexts()) dialogs += t == "你已不在该联盟";
    EXPECT_EQ(dialogs, 1);

    app.server().reply("0007_CT", {{"stat", 1}, {"sessionState", 1}, {"info", json::array()}});
    gReq::reqAllianceGetChat(0, true, [&](const json&) { ++handled; });
    app.advance(100);
    EXPECT_EQ(handled, 1);
}

TEST_F(Chat, a_cross_server_send_spends_one_horn) {
    userModel::data.props[129].number = 2;
    app.server().reply("170101", {{"stat", 1}, {"info", json::array()}});
    gReq::reqKuafuSendChat("大家好", {});
    app.advance(100);
    EXPECT_EQ(userModel::data.props[129].number, 1);
    EXPECT_EQ(app.server().received("170101").at(0)["msgContent"], "大家好");
}

class Player : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    void SetUp() override {
        app.loginAs({{"userID", 4242}, {"gold", 5}, {"vipLV", 1}});
        std::ifstream in(testsupport::sourceDir() + "/devserver/fixtures/content/payment.json");
        gReq::Channel channel{.channelID = "own", .uid = "u1", .gameID = "g", .subAppID = "s"};
        const json pricing = json::parse(in);
        for (const auto& p : pricing["products"])
            channel.products.push_back({p["id"], p["productName"], p["gold"], p["price"]});
        gReq::setChannel(channel);
    }
};

TEST_F(Player, an_order_priced_by_product_is_credited_only_by_its_verification) {
    std::string order;
    ASSERT_EQ(gReq::channel().products.size(), 8u);
    gReq::reqBefoRecharge(2, [&](const std::string& id) { order = id; });
    app.advance(100);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.substr(0, 5), "4242-");
    EXPECT_EQ(order.substr(order.size() - 2), "-2");
    const auto placed = app.server().received("000003_R").at(0);
    EXPECT_EQ(placed["productID"], "2");
    EXPECT_EQ(placed["productName"], "300元宝");
    EXPECT_FALSE(placed.contains("guid"));
    EXPECT_EQ(userModel::data.gold, 5);  // nothing changes before the verification

    bool changed = false;
    int calls = 0;
    gReq::checkRecharge({order}, [&](bool vip, std::optional<int64_t>, std::optional<int64_t>) {
        changed = vip;
        ++calls;
    });
    app.advance(400);
    EXPECT_TRUE(app.server().received("990100").empty());  // behind the 500 ms mask
    app.advance(300);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(app.server().received("990100").at(0)["orderList"], order);
    EXPECT_EQ(userModel::data.gold, 5 + 2 * 300);  // the player's own ingots, the first pack doubled
    EXPECT_EQ(userModel::data.RMB, 30);
    EXPECT_EQ(userModel::data.vipLV, 2);
    EXPECT_TRUE(changed);

    // The same order again is not credited twice; the record stays.
    gReq::checkRecharge({order}, [&](bool, std::optional<int64_t>, std::optional<int64_t>) { ++calls; });
    app.advance(1000);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(userModel::data.gold, 5 + 2 * 300);
}

TEST_F(Player, two_orders_go_in_one_comma_joined_text) {
    userModel::data.userID = 4343;  // the local server keeps each player's total for the run
    std::vector<std::string> orders;
    gReq::reqBefoRecharge(1, [&](const std::string& id) { orders.push_back(id); });
    gReq::reqBefoRecharge(7, [&](const std::string& id) { orders.push_back(id); });
    app.advance(200);
    ASSERT_EQ(orders.size(), 2u);
    std::optional<int64_t> month;
    gReq::checkRecharge(orders, [&](bool, std::optional<int64_t> m, std::optional<int64_t>) { month = m; });
    app.advance(1000);
    EXPECT_EQ(app.server().received("990100").at(0)["orderList"], orders[0] + "," + orders[1]);
    EXPECT_EQ(userModel::data.gold, 5 + 2 * 60 + 280);  // the first pack doubled, the month card not
    EXPECT_GT(month.value_or(0), 0);
    gReq::reqBefoRecharge(9, [&](const std::string&) { orders.push_back("x"); });  // no such product
    app.advance(100);
    EXPECT_EQ(orders.size(), 2u);
}

TEST_F(Player, item_use_reports_only_items_not_owned_before) {
    gReq::reqUseProp({.propID = 31}, {});
    app.advance(50);
    EXPECT_TRUE(app.shows("道具不足"));
    EXPECT_TRUE(app.server().received("050100").empty());

    userModel::data.props[31].number = 2;
    userModel::data.props[8].number = 1;
    app.server().reply("050100", {{"stat", 1}, {"info", {1, {{2, 9, 0, 1}, {2, 8, 0, 2}, {2, 9, 0, 1}}}}});
    userModel::AwardList fresh;
    gReq::reqUseProp({.propID = 31}, [&](const json&, const userModel::AwardList& n) { fresh = n; });
    app.advance(100);
    const auto sent = app.server().received("050100").at(0);
    EXPECT_EQ(sent["num"], 1);
    EXPECT_EQ(sent["attach"], "");
    EXPECT_EQ(fresh, (userModel::AwardList{{2, 9, 0, 1}, {2, 9, 0, 1}}));
    EXPECT_EQ(userModel::data.props[31].number, 1);
    EXPECT_EQ(userModel::data.props[8].number, 3);
}

TEST_F(Player, children_are_fetched_once_per_login_and_a_restore_spends_one_token) {
    app.server().reply("150100", {{"stat", 1}, {"info", {4}}, {"child", json::array()}});
    int done = 0;
    gReq::reqChild([&] { ++done; });
    app.advance(100);
    gReq::reqChild([&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_EQ(app.server().received("150100").size(), 1u);
    EXPECT_EQ(userModel::data.childSeat, 4);

    userModel::data.props[71].number = 3;
    app.server().reply("100000", {{"stat", 1}, {"info", {9}}});
    gReq::reqRestoreServant(5, 1, 71, {});
    app.advance(100);
    EXPECT_EQ(userModel::data.props[71].number, 2);
}

// Servers send numbers as numbers or as text; an absent value stays absent.
TEST_F(Player, numeric_text_in_verification_item_use_and_child_replies_reads_as_numbers) {
    userModel::data.userID = 4444;
    app.server().reply("990100", {{"stat", 1}, {"info", {"320", "4", "32"}}});
    std::optional<int64_t> month = 1, year = 1;
    bool changed = false;
    gReq::checkRecharge({"4444-x-1"}, [&](bool vip, std::optional<int64_t> m, std::optional<int64_t> y) {
        changed = vip;
        month = m;
        year = y;
    });
    app.advance(700);
    EXPECT_EQ(userModel::data.gold, 320);
    EXPECT_EQ(userModel::data.vipLV, 4);
    EXPECT_EQ(userModel::data.RMB, 32);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(month);  // no card end times in the reply: none passed on
    EXPECT_FALSE(year);

    userModel::data.props[31].number = 5;
    userModel::data.props[8].number = 0;
    app.server().reply("050100", {{"stat", 1}, {"info", {"4", {{"2", "8", "0", "2"}}}}});
    gReq::reqUseProp({.propID = 31}, {});
    app.advance(100);
    EXPECT_EQ(userModel::data.props[31].number, 4);
    EXPECT_EQ(userModel::data.props[8].number, 2);

    auto child = std::make_shared<childModel::Child>(childModel::create());
    child->childID = 101;
    userModel::data.childs[101] = child;
    app.server().reply("150100",
                       {{"stat", 1}, {"info", {"6"}}, {"child", {{"101", "小宝", "2", "1", "1", "3", "7"}}}});
    gReq::reqChild({});
    app.advance(100);
    EXPECT_EQ(userModel::data.childSeat, 6);
    EXPECT_EQ(child->nickName, "小宝");
    EXPECT_EQ(child->lv, 7);
}

TEST_F(Player, a_restore_without_a_token_record_makes_none_up) {
    userModel::data.props.erase(71);
    app.server().reply("100000", {{"stat", 1}});
    int done = 0;
    gReq::reqRestoreServant(5, 1, 71, [&] { ++done; });
    app.advance(100);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(userModel::data.props.contains(71));
}

TEST_F(Player, player_information_goes_to_the_chat_server_when_an_area_is_given) {
    app.server().reply("0005_CT", {{"stat", 1}, {"info", {7, "甲"}}});
    app.server().reply("120102", {{"stat", 1}, {"info", {8, "丙"}}});
    json a, b;
    gReq::reqUserInfo(7, 12, [&](const json& info) { a = info; });
    gReq::reqUserInfo(8, std::nullopt, [&](const json& info) { b = info; });
    app.advance(200);
    EXPECT_EQ(a[1], "甲");
    EXPECT_EQ(b[1], "丙");
    EXPECT_EQ(app.server().received("0005_CT").at(0)["areaType"], 12);
}

}  // namespace
