// The channel SDK facade, the channels and the route-line and user-centre requests.
#include <gtest/gtest.h>

#include "config/settings.h"
#include "data/runtimeData.h"
#include "data/storageData.h"
#include "engine/display/Container.h"
#include "engine/input/Input.h"
#include "engine/widget/TableView.h"
#include "model/userModel.h"
#include "road_support.h"
#include "sdks/channel/sdkChannel.h"
#include "sdks/channelConfig.h"
#include "sdks/model/netMod.h"
#include "sdks/model/sdkui.h"
#include "sdks/sdk.h"
#include "sdks/tools.h"

using nlohmann::json;

namespace {

// Drives the channel SDK facade end to end with gtest, replacing the native side and the servers
// with recorders and scripted replies. Calls go in through the sdk, sdkChannel and sdkui
// functions; what comes out is read from recorded lists such as dialogs, alerts, funnel events and
// role reports, and from the requests the test server received. Facade tests call sdk::init
// themselves where they need it, ScriptedSdk installs a fake native SDK before init, and Accounts
// opens storage instead. Network answers arrive asynchronously, so tests pump with runUntil or
// advance before checking results.
class Facade : public roadtest::RoadEnv {};

TEST_F(Facade, route_suffix_test_payment_beats_the_route_switch) {
    struct Case {
        int testPay, routeChange, testNet;
        std::string suffix;
    };
    // The last row sets both switches and still expects "-1.aspx", which is what proves the
    // precedence; the second row alone would give "-10.aspx".
    const Case cases[] = {
        {0, 0, 0, ".aspx"}, {0, 1, 0, "-10.aspx"}, {1, 0, 0, "-1.aspx"}, {1, 1, 0, "-1.aspx"}};
    for (const auto& c : cases) {
        sdk::state.testPayMode = c.testPay;
        sdk::state.testNetMode = c.testNet;
        userModel::routeChange = c.routeChange;
        EXPECT_EQ(channelConfig::getRouteUrl(200), server().lineUrl() + c.suffix)
            << c.testPay << "/" << c.routeChange;
    }
    // The test network takes its row from the development table, whatever the suffix says.
    sdk::state.testNetMode = 1;
    EXPECT_EQ(channelConfig::getRouteUrl(200), config::current().testLineUrls[0]);
}

TEST_F(Facade, route_data_is_fetched_once_then_answered_from_the_cache_in_the_same_call) {
    // A value of 1 selects the own-account channel; ScriptedSdk passes 0 to get the one that goes
    // through the native SDK.
    sdk::init({.isOurSDK = 1});
    int initDone = 0;
    sdk::setSdkInitComplete([&] { ++initDone; });
    // The own-account channel's init asks for the route data (the init above came before the
    // callback was set, so take the fetch it started as well).
    runUntil([&] { return !sdk::state._routeData.is_null(); });
    ASSERT_TRUE(sdk::state._routeData.is_object());
    EXPECT_EQ(sdk::state._userCenterUrl, server().baseUrl() + "/uc");
    ASSERT_EQ(server().received("Route").size(), 1u);
    // Exact equality on the request body, so an added, missing or retyped field fails here;
    // subAppID travels as a string while the other values are numbers.
    EXPECT_EQ(server().received("Route")[0],
              (json{{"gameID", 2000}, {"channelID", 200}, {"subAppID", "1"}, {"cVer", 1501}}));
    // Event 300 goes out with the request and 302 follows once the answer is accepted, both with
    // an empty message.
    EXPECT_EQ(funnel, (std::vector<std::pair<std::string, std::string>>{{"300", ""}, {"302", ""}}));

    bool called = false;
    // The flag is checked with no runUntil in between, so the callback must run before this call
    // returns. The funnel staying at two entries and the server at one request show that the
    // cached path neither reports nor fetches.
    sdk::_requestRouteData([&](const json& r) { called = r["url"].size() == 15; });
    EXPECT_TRUE(called);  // synchronously
    EXPECT_EQ(funnel.size(), 2u);
    EXPECT_EQ(server().received("Route").size(), 1u);
}

TEST_F(Facade, a_newer_client_version_keeps_the_data_and_calls_nothing_back) {
    // The reply carries version 1600 as a string, yet the version check receives it as the number
    // 1600. The client in these tests is 1501, so the check below returns false and stops the
    // normal completion.
    server().reply(
        "Route", {{"url", json::array()}, {"other", {{"ver", "1600"}, {"ucUrl", "http://127.0.0.1:1/uc"}}}});
    std::vector<double> checked;
    sdk::setCheckVersion([&](double v) {
        checked.push_back(v);
        return v <= 1501;
    });
    bool hook = false, called = false;
    sdk::setFistGetRouteFunc([&] { hook = true; });
    sdk::_requestRouteData([&](const json&) { called = true; });
    runUntil([&] { return !checked.empty(); });
    server().clearReply("Route");
    EXPECT_EQ(checked, std::vector<double>{1600});
    EXPECT_FALSE(called);
    EXPECT_FALSE(hook);
    // The user-centre address is taken over although the version was refused, while the
    // first-route flag stays set because the hook has not run.
    EXPECT_EQ(sdk::state._userCenterUrl, "http://127.0.0.1:1/uc");
    EXPECT_TRUE(sdk::state._isFirstGetRoute);
}

TEST_F(Facade, route_failures_report_304_and_a_transport_error_retries_the_same_address) {
    // Nothing listens on port 1: a transport error.
    auto s = config::current();
    s.lineUrl = "http://127.0.0.1:1/Lines_KORVAST/lines";
    config::setCurrent(s);
    sdk::_requestRouteData([](const json&) {});
    runUntil([&] { return !dialogs.empty(); });
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].lines, std::vector<std::string>{"网络连接错误,是否重新连接？"});
    EXPECT_EQ(funnel.back(), (std::pair<std::string, std::string>{"304", "网络连接错误"}));
    // Accepting the dialog sends the request again. The port is still closed, so a second dialog
    // appears, which is the visible sign that the retry really happened; declining that one exits
    // the application.
    dialogs[0].onOk();
    runUntil([&] { return dialogs.size() == 2; });
    EXPECT_EQ(dialogs.size(), 2u);
    dialogs[1].onCancel();
    EXPECT_EQ(exits, 1);

    // An empty answer and one that is not JSON: a toast each, no callback.
    server().reply("Route", "");
    s.lineUrl = server().lineUrl();
    config::setCurrent(s);
    bool called = false;
    sdk::_requestRouteData([&](const json&) { called = true; });
    runUntil([&] { return !toasts.empty(); });
    server().clearReply("Route");
    EXPECT_FALSE(called);
    ASSERT_FALSE(toasts.empty());
    // Either wording is accepted, since what matters is that bad data gives a toast and leaves the
    // callback uncalled.
    EXPECT_TRUE(toasts[0] == "数据错误！" || toasts[0] == "数据异常！") << toasts[0];
}

TEST_F(Facade, funnel_events_pass_the_whitelist_only_as_numbers) {
    // 301 and 0 are the two codes expected to be dropped. The string "300" sent next must be
    // dropped as well, which is why 300 appears just once in the expected list.
    for (int code : {150, 154, 300, 302, 304, 310, 312, 314, 301, 0}) sdk::submitOlExtraEvent(code, "m");
    sdk::submitOlExtraEvent("300");
    std::vector<std::string> codes;
    for (const auto& [c, m] : funnel) codes.push_back(c);
    EXPECT_EQ(codes, (std::vector<std::string>{"150", "154", "300", "302", "304", "310", "312", "314"}));
    // Without the native operation nothing is sent and nothing fails.
    nativeBridge::current().submitOlExtraEvent = nullptr;
    sdk::submitOlExtraEvent(300);
}

TEST_F(Facade, role_reports_only_in_game_and_ios_drops_4_10_11) {
    sdk::init({.isOurSDK = 1});
    userModel::data.userID = 7;
    userModel::data.nickName = "李白";
    userModel::data.figureID = 1003;
    // The area name in the report is looked up here by area type: 1005 matches the row named 洛阳花开,
    // which comes back in slots 5 and 6 of the record.
    runtimeData::data.routeData = {{"url", {{{"areaType", 1005}, {"name", "洛阳花开"}}}}};
    runtimeData::setAreaType(1005);
    sdk::submitExtraData(0);
    EXPECT_TRUE(extraData.empty());  // not in game yet
    runtimeData::data.isInGame = true;
    for (const char* os : {"Android", "iPhone OS"}) {
        runtimeData::data.deviceOS = os;
        extraData.clear();
        for (int code : {0, 1, 2, 3, 4, 10, 11}) sdk::submitExtraData(code);
        std::vector<int> sent;
        // Slot 9 of a report holds the event code. On iOS the expected codes are 0 to 3, so code
        // 4, the one sent on leaving the game, is among those dropped.
        for (const auto& v : extraData) sent.push_back(v[9].get<int>());
        if (std::string(os) == "Android")
            EXPECT_EQ(sent, (std::vector<int>{0, 1, 2, 3, 4, 10, 11}));
        else
            EXPECT_EQ(sent, (std::vector<int>{0, 1, 2, 3}));
    }
    // The list was cleared at the start of the iPhone pass, so this is that pass's report for code
    // 0. The record is positional: 19 slots whose order must not shift, because they are read by
    // index.
    const json v = extraData[0];
    ASSERT_EQ(v.size(), 19u);
    EXPECT_EQ(v[1], 7);
    EXPECT_EQ(v[2], "李白");
    EXPECT_EQ(v[5], 1005);
    EXPECT_EQ(v[6], "洛阳花开");
    EXPECT_EQ(v[11], "女");
    EXPECT_EQ(v[15], "元宝");
    EXPECT_EQ(v[18], "无");
}

TEST_F(Facade, back_key_opens_the_exit_confirmation_except_on_two_scenes_and_after_a_failed_payment) {
    sdk::init({.isOurSDK = 1});
    struct Case {
        std::string scene;
        bool payFailed;
        bool alert;
    };
    // Each row isolates one reason: a plain scene gives the alert, the recharge and active scenes
    // suppress it, and on the map scene the failed-payment flag alone suppresses it.
    const Case cases[] = {{"scene.home.homeView", false, true},
                          {"scene.home.rechargeView", false, false},
                          {"scene.active.activeView", false, false},
                          {"scene.map.mapView", true, false}};
    for (const auto& c : cases) {
        alerts.clear();
        currentScene = c.scene;
        // The flag has to be set again for every row, and reset after the loop, because sdk::state
        // outlives a single key press.
        sdk::state.isPayFaile = c.payFailed;
        EXPECT_FALSE(sdk::onBackKey("back", "down"));  // the press belongs to the system
        EXPECT_TRUE(sdk::onBackKey("back", "up"));     // every release is consumed
        EXPECT_EQ(alerts.size(), c.alert ? 1u : 0u) << c.scene;
    }
    EXPECT_FALSE(sdk::onBackKey("menu", "up"));
    // The own-account exit: "确定" ends the application without a leave report.
    currentScene = "scene.home.homeView";
    sdk::state.isPayFaile = false;
    runtimeData::data.isInGame = true;
    alerts.clear();
    sdk::onBackKey("back", "up");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message, "确定退出游戏吗?");
    // Button 1 is the confirming one. The player is in game here, so the empty report list shows
    // that this exit path skips the report rather than being blocked by the in-game check.
    alerts[0].done(1);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(extraData.empty());
}

TEST_F(Facade, missing_native_operations_take_their_fallbacks) {
    // The bridge is taken by reference, so the assignments below change the live table that the
    // facade consults on its next call.
    auto& b = nativeBridge::current();
    b.getSubAppID = nullptr;
    b.isSupportLogout = nullptr;
    b.getRunProgress = nullptr;
    // The operation exists here but returns text that does not parse; the result must be the same
    // empty object as for the missing getRunProgress.
    b.getLastProgress = [] { return std::string("not json"); };
    b.showUserCenter = nullptr;
    EXPECT_EQ(sdk::getSubAppID(), "");
    EXPECT_FALSE(sdk::isSupportLogout());
    EXPECT_EQ(sdk::getRunProgress(), json::object());
    EXPECT_EQ(sdk::getLastProgress(), json::object());
    EXPECT_FALSE(sdk::isCanShowUserCenter());
    EXPECT_EQ(sdk::getChURL(), "DEFAULT");
    // Neither call has a result to check. They are here to show that both return normally, even
    // though sdk::init was not called in this test.
    sdk::logout();
    sdk::goStore();
}

// ---- The native SDK channel behind a scripted SDK ----

class ScriptedSdk : public roadtest::RoadEnv {
  protected:
    // The order matters: the base set-up comes first, then the fake operations, then init, because
    // init calls sdkInit before it returns. Installing the fakes after init would lose that first
    // call, which the first test below expects to find in inits.
    void SetUp() override {
        RoadEnv::SetUp();
        auto& b = nativeBridge::current();
        b.sdkInit = [this](int review) { inits.push_back(review); };
        // The callback is kept instead of being answered, so a test decides when the SDK replies,
        // with what, and how often. The payment and logout callbacks are stored the same way.
        b.sdkLogin = [this](std::function<void(const std::string&)> cb) { loginCallback = std::move(cb); };
        b.pay = [this](const json& order, std::function<void(int, const std::string&)> cb) {
            orders.push_back(order);
            payCallback = std::move(cb);
        };
        b.setSdkLogout = [this](std::function<void()> cb) { logoutCallback = std::move(cb); };
        b.sdkRelease = [this] { ++releases; };
        sdk::init({.isOurSDK = 0});
    }
    std::vector<int> inits;
    std::vector<json> orders;
    std::function<void(const std::string&)> loginCallback;
    std::function<void(int, const std::string&)> payCallback;
    std::function<void()> logoutCallback;
    int releases = 0;
};

TEST_F(ScriptedSdk, init_success_fetches_the_route_and_completes_failure_asks_to_retry) {
    EXPECT_EQ(inits, std::vector<int>{0});
    int done = 0;
    sdk::setSdkInitComplete([&] { ++done; });
    // 0 reports failure and 1 success. A failure opens the retry dialog, and accepting it calls
    // the native sdkInit a second time, hence two entries in inits.
    sdkChannel::onSDKInitComplete(0);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].lines, std::vector<std::string>{"SDK初始化失败，是否重新连接？"});
    dialogs[0].onOk();
    EXPECT_EQ(inits.size(), 2u);
    sdkChannel::onSDKInitComplete(1);
    // Completion waits for the route data, which is fetched over the network after the SDK reports
    // success, so the loop has to be pumped before done is checked.
    runUntil([&] { return done == 1; });
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(runtimeData::data.routeData.is_object()) << runtimeData::data.routeData.dump().substr(0, 200);
    // The recorded dialog keeps both of its handlers, so the refusal can be tried on the same
    // dialog after the retry; it must release the SDK.
    dialogs[0].onCancel();
    EXPECT_EQ(releases, 1);
}

TEST_F(ScriptedSdk, login_verifies_the_token_with_the_user_centre) {
    sdkChannel::onSDKInitComplete(1);
    // The user-centre address arrives with the route data. Logging in before it is set would leave
    // the verification request without a target.
    runUntil([&] { return !sdk::state._userCenterUrl.empty(); });
    json got;
    sdk::setSdkLoginComplete([&](const json& r) { got = r; });
    sdk::channel()->login(true);
    ASSERT_TRUE(loginCallback);
    // The SDK answers with a JSON string. user.a becomes the uid and session.a the token, and both
    // must reach the LoginVerify request unchanged.
    loginCallback(R"({"user":{"a":"chanUser9"},"session":{"a":"tok-1"}})");
    runUntil([&] { return !got.is_null(); });
    EXPECT_EQ(sdk::getUID(), "chanUser9");
    ASSERT_EQ(server().received("LoginVerify").size(), 1u);
    const json req = server().received("LoginVerify")[0];
    EXPECT_EQ(req["uid"], "chanUser9");
    EXPECT_EQ(req["token"], "tok-1");
    EXPECT_EQ(got["info"][1], "chanUser9");

    // A refused verification logs in through the SDK anew after the dialog.
    loginCallback(R"({"user":{"a":""},"session":{"a":""}})");
    runUntil([&] { return !dialogs.empty(); });
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].lines, std::vector<std::string>{"登录验证失败"});
}

TEST_F(ScriptedSdk, payment_record_and_the_test_price_outside_ios) {
    runtimeData::data.routeData = {{"url", {{{"areaType", 1003}, {"name", "江南烟雨"}}}}};
    runtimeData::setAreaType(1003);
    userModel::data.userID = 42;
    userModel::data.nickName = "王维";
    userModel::data.officeLV = 6;
    sdk::_setUID("u-7");
    // The same product is bought three times. Its price is 3000; test payment lowers it to 1 on
    // Android, while on iOS the switch is on but the price stays 3000.
    for (const auto& [os, testPay, price] : std::vector<std::tuple<std::string, int, int64_t>>{
             {"Android", 0, 3000}, {"Android", 1, 1}, {"iPhone OS", 1, 3000}}) {
        runtimeData::data.deviceOS = os;
        sdk::state.testPayMode = testPay;
        orders.clear();
        std::vector<std::string> reported;
        sdk::payByIndex(2, "ORD-1", [&](const sdk::PayResult& r) { reported = r.orderList; });
        ASSERT_EQ(orders.size(), 1u);
        const json& o = orders[0];
        EXPECT_EQ(o["price"], price) << os << testPay;
        EXPECT_EQ(o["productID"], 2);
        EXPECT_EQ(o["productName"], "300元宝");
        EXPECT_EQ(o["productDesc"], "300元宝");
        EXPECT_EQ(o["chUrl"], "DEFAULT");
        EXPECT_EQ(o["uid"], "u-7");
        EXPECT_EQ(o["roleID"], 42);
        EXPECT_EQ(o["zoneID"], 1003);
        EXPECT_EQ(o["serverName"], "江南烟雨");
        // The extension is itself a JSON string inside the order, so it needs its own parse; it
        // carries the game's order number, client version and area type.
        const json ext = json::parse(o["extension"].get<std::string>());
        EXPECT_EQ(ext["orderID"], "ORD-1");
        EXPECT_EQ(ext["cVer"], 1501);
        EXPECT_EQ(ext["areaType"], 1003);
        payCallback(1, "CHANNEL-ORDER");
        // The caller gets back the order number it passed to payByIndex, not the CHANNEL-ORDER
        // text the SDK returned.
        EXPECT_EQ(reported, std::vector<std::string>{"ORD-1"});
    }
}

TEST_F(ScriptedSdk, a_failed_payment_blocks_the_back_key_until_answered_or_2000_ms) {
    runtimeData::data.deviceOS = "Android";
    bool completed = false;
    sdk::payByIndex(1, "O", [&](const sdk::PayResult&) { completed = true; });
    EXPECT_TRUE(tools::isLoadingShown());
    payCallback(0, "");
    EXPECT_FALSE(tools::isLoadingShown());
    EXPECT_FALSE(completed);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message, "支付失败！！");
    // This is the flag that keeps the back key from opening the exit alert.
    EXPECT_TRUE(sdk::state.isPayFaile);
    // Steps just past the 2000 ms limit. The alert has not been answered, so the timer alone
    // clears the flag.
    advance(2100);
    EXPECT_FALSE(sdk::state.isPayFaile);

    // No answer: the spinner goes after 10 s; a late answer still completes.
    sdk::payByIndex(1, "O2", [&](const sdk::PayResult&) { completed = true; });
    advance(10100);
    EXPECT_FALSE(tools::isLoadingShown());
    // Hiding the spinner does not cancel the payment: the callback stored for O2 is still valid,
    // and code 1 completes it even with an empty order text.
    payCallback(1, "");
    EXPECT_TRUE(completed);
}

TEST_F(ScriptedSdk, exit_through_the_sdk_reports_leaving_without_the_games_alert) {
    // Both settings are needed for the report to appear: role reports are dropped outside the
    // game, and code 4 is dropped on iOS.
    runtimeData::data.isInGame = true;
    runtimeData::data.deviceOS = "Android";
    std::function<void()> ownConfirm, confirmed;
    // The SDK's exit operation takes two callbacks: the first hands the question back to the
    // game's own alert, the second says the player has already confirmed in the SDK.
    nativeBridge::current().sdkExit = [&](std::function<void()> a, std::function<void()> b) {
        ownConfirm = std::move(a);
        confirmed = std::move(b);
    };
    sdk::channel()->appExit();
    // The confirmed path goes straight to the leave report, code 4 in slot 9, and the release,
    // with no alert in between.
    confirmed();
    EXPECT_TRUE(alerts.empty());
    ASSERT_EQ(extraData.size(), 1u);
    EXPECT_EQ(extraData[0][9], 4);
    EXPECT_EQ(releases, 1);
    ownConfirm();
    ASSERT_EQ(alerts.size(), 1u);
    // Confirming in the game's alert also sends a leave report, bringing the total to two, unlike
    // the own-account exit, which sends none.
    alerts[0].done(1);
    EXPECT_EQ(extraData.size(), 2u);
}

// ---- Own accounts ----

class Accounts : public roadtest::RoadEnv {
  protected:
    // The account history lives in storage, so storage must be opened on top of the base set-up
    // before an account is stored or read.
    void SetUp() override {
        RoadEnv::SetUp();
        storageData::init();
    }
};

TEST_F(Accounts, history_keeps_twenty_newest_first_and_moves_a_known_pair_to_the_front) {
    for (int i = 1; i <= 20; ++i) sdkui::storeAccount("user" + std::to_string(i), "pw");
    auto h = sdkui::history();
    ASSERT_EQ(h.size(), 20u);
    EXPECT_EQ(h.front().first, "user20");
    // The fifth entry logs in again: it moves to the front, the count stays.
    sdkui::storeAccount("user16", "pw");
    h = sdkui::history();
    EXPECT_EQ(h.size(), 20u);
    // The list began 20, 19, 18, 17, 16, 15 and now begins 16, 20, 19, 18, 17, 15. Entries that
    // were ahead of user16 move down by one, so user17 lands at index 4, and user15 keeps index 5.
    EXPECT_EQ(h[0].first, "user16");
    EXPECT_EQ(h[4].first, "user17");
    EXPECT_EQ(h[5].first, "user15");
    // A 21st account drops the oldest only.
    sdkui::storeAccount("user21", "pw");
    h = sdkui::history();
    EXPECT_EQ(h.size(), 20u);
    // user21 pushed out user1, the oldest, so user2 is now last.
    EXPECT_EQ(h.back().first, "user2");
    // The same name with another password is a second entry.
    sdkui::storeAccount("user21", "other");
    h = sdkui::history();
    EXPECT_EQ(h[0], (std::pair<std::string, std::string>{"user21", "other"}));
    EXPECT_EQ(h[1], (std::pair<std::string, std::string>{"user21", "pw"}));
    EXPECT_EQ(sdkui::currentAccount(), (std::pair<std::string, std::string>{"user21", "other"}));
    // Written to the save, the password is sealed.
    storageData::saveStroage();
    // The search includes the quotation marks, so it matches the password as a complete JSON
    // string and not as part of a longer word.
    EXPECT_EQ(readDoc("data.json").find("\"other\""), std::string::npos);
}

TEST_F(Accounts, the_history_list_scrolls_to_its_last_entry_and_a_tap_fills_the_inputs) {
    // Each password carries its number, so the check at the end can tell that name and password
    // came from the same row.
    for (int i = 1; i <= 20; ++i) sdkui::storeAccount("user" + std::to_string(i), "pw" + std::to_string(i));
    auto view = sdkui::showView(false);
    advance(500);
    sdkui::selectTab(false);
    sdkui::toggleHistory();
    advance(100);
    auto list = engine::as<engine::widget::TableView>(engine::stage()->findPath("gHistory/historyList"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getNumRows(), 20);
    EXPECT_LT(list->renderedCount(), 20);  // only what is near the panel is built
    // Rows are counted from 1 with the newest first, so row 20 is user1. It must not exist yet,
    // otherwise finding it after the drag would prove nothing about scrolling.
    EXPECT_EQ(list->renderedRow(20), nullptr);

    // A drag that starts on a row scrolls the list instead of picking the row.
    const auto top = list->contentBounds();
    // The drag begins 20 units inside the list, on a row, and ends 600 beyond the opposite edge,
    // far enough to bring the last row into view.
    engine::input::drag({375, top.yMax - 20}, {375, top.yMin - 600}, 30);
    advance(1500);
    // Picking a row closes the history, as the tap below shows, so a list that is still open means
    // the drag was not taken for a tap.
    EXPECT_TRUE(sdkui::openBox()->historyOpen);
    auto* last = list->renderedRow(20);
    // Rows are built on demand, so the pointer can be null; the assertion stops the test before it
    // is dereferenced.
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(engine::input::tapObject(last->shared_from_this()));
    advance(100);
    EXPECT_FALSE(sdkui::openBox()->historyOpen);
    EXPECT_EQ(sdkui::openBox()->name->text(), "user1");  // oldest entry, at the end
    EXPECT_EQ(sdkui::openBox()->password->text(), "pw1");
    view->removeSelf();
}

TEST_F(Accounts, the_password_box_shows_one_asterisk_per_byte) {
    EXPECT_EQ(tools::maskedText("abc123", true), "******");
    EXPECT_EQ(tools::maskedText("abc123", false), "abc123");
    auto box = tools::newInputText(
        {.width = 340, .height = 45, .holder = "请输入6-15位字母或数字", .isSecure = true});
    // An empty box shows its hint as plain text even though it is secure; masking applies to what
    // was entered.
    EXPECT_EQ(box->shownText(), "请输入6-15位字母或数字");
    box->setText("abc123");
    EXPECT_EQ(box->shownText(), "******");
    // Masking affects the display alone: text() still returns the real password, which the login
    // needs.
    EXPECT_EQ(box->text(), "abc123");
    box->container->removeSelf();
}

}  // namespace
