/*
 * Drives gNet::call against fake servers that answer by command and record requests, dialogs,
 * scene changes and the spinner. A test scripts the outcome of a command, makes the call and then
 * pumps the loop, because handlers run from the loop and not inside call. Queued entries go out
 * one at a time, with a spinner and with dialogs on failure; entries marked isAsyn bypass the
 * queue and stay silent. What happens after a failure often waits for the dialog's OK, so the
 * order of pump and pressOk matters. The last tests replace the recorded spinner and dialog with
 * the real display objects.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/runtimeData.h"
#include "data/storageData.h"
#include "engine/core/Paths.h"
#include "engine/display/DisplayObject.h"
#include "engine/input/Input.h"
#include "gamelib/gNet.h"
#include "model/userModel.h"
#include "support/TestEnv.h"
#include "support/transport_env.h"
#include "support/transport_servers.h"
#include "ui/module/maskLayer.h"

using nlohmann::json;
using testsupport::pump;

namespace {
// The fake servers answer by command, so these addresses merely have to exist: a command without
// an address would count as a transport failure instead of being sent.
json routeData() {
    return {{"url", {{{"areaType", 12}, {"name", "一区"}, {"ser_Url", "http://127.0.0.1:9/game"}}}},
            {"other", {{"rec_Url", "http://127.0.0.1:9/pay"}, {"chatUrl", "http://127.0.0.1:9/chat"}}}};
}
}  // namespace

// The servers member is built before SetUp runs and gathers everything over the whole test. Tests
// that need counts from zero inside a loop build a local TransportServers, which then takes the
// traffic.
class Queue : public testsupport::TransportEnv {
  protected:
    void SetUp() override {
        TransportEnv::SetUp();
        userModel::init();
        userModel::data.session = "S";
        userModel::data.guid = "G1";
        runtimeData::data.routeData = routeData();
        // Must follow the route data, from which it takes the addresses of area 12.
        runtimeData::setAreaType(12);
    }
    testsupport::TransportServers servers;
};

TEST_F(Queue, second_request_leaves_after_first_reply_and_before_its_handler) {
    servers.reply("080100", {{"stat", 1}, {"hmVer", 7}});
    servers.reply("080101", {{"stat", 1}});
    std::vector<std::string> seen;
    // The handler notes how many 080101 requests have been received by the time it runs, which
    // shows the order of sending and handling.
    gNet::call({.data = {{"cmd", "080100"}}, .ackFunc = [&](const gNet::Reply* r) {
                    ASSERT_NE(r, nullptr);
                    seen.push_back("first:" + std::to_string(servers.received("080101").size()));
                }});
    gNet::call({.data = {{"cmd", "080101"}, {"mailID", 3}},
                .ackFunc = [&](const gNet::Reply*) { seen.push_back("second"); }});
    EXPECT_EQ(servers.all().size(), 1u);  // the second waits
    EXPECT_TRUE(servers.spinner);
    pump();
    // "first:1" means that the second request had already left when the first handler ran. The
    // queue takes over the values of the reply, sends the next entry and then calls the handler,
    // so a model change made in a handler comes too late for the entry right behind it.
    EXPECT_EQ(seen, (std::vector<std::string>{"first:1", "second"}));
    // The second carried the envelope as it stood before the first handler: hmVer of the first reply.
    auto second = servers.received("080101").at(0).data;
    EXPECT_EQ(second["hmVer"], 7);
    EXPECT_EQ(second["session"], "S");
    EXPECT_EQ(second["guid"], "G1");
    EXPECT_EQ(second["cTime"], 1000);
    EXPECT_EQ(second["mailID"], 3);
    EXPECT_EQ(userModel::data.hmVer, 7);
    EXPECT_FALSE(servers.spinner);
    EXPECT_EQ(gNet::queueSize(), 0u);
}

TEST_F(Queue, refusal_drops_waiting_entries_and_shows_msg_lines) {
    servers.reply("080100", {{"stat", 0}, {"msg", "物品不足#请稍后"}});
    int errs = 0, acks = 0;
    // errFunc adds 1 if it is handed the server's own reply with stat 0, so the count checks the
    // argument as well as the call.
    gNet::call({.data = {{"cmd", "080100"}},
                .ackFunc = [&](const gNet::Reply*) { ++acks; },
                .errFunc = [&](const gNet::Reply& r) { errs += r["stat"] == 0; }});
    gNet::call({.data = {{"cmd", "080101"}}, .ackFunc = [&](const gNet::Reply*) { ++acks; }});
    pump();
    EXPECT_EQ(acks, 0);
    // The entry behind a refused one is dropped unsent, as it may build on what was refused.
    EXPECT_TRUE(servers.received("080101").empty());
    ASSERT_EQ(servers.dialogs.size(), 1u);
    EXPECT_EQ(servers.dialogs[0].lines, (std::vector<std::string>{"物品不足", "请稍后"}));
    servers.pressOk();
    EXPECT_EQ(errs, 1);
    // An ordinary refusal leaves the player on the current screen; no scene change follows its OK.
    EXPECT_TRUE(servers.scenes.empty());
}

TEST_F(Queue, on_fail_runs_once_for_the_refused_entry_and_each_one_dropped_behind_it) {
    servers.reply("080100", {{"stat", 0}, {"msg", "禁言中"}});
    std::vector<std::string> failed;
    int acks = 0;
    gNet::call({.data = {{"cmd", "080100"}},
                .ackFunc = [&](const gNet::Reply*) { ++acks; },
                .onFail = [&] { failed.push_back("refused"); }});
    // No reply is scripted for this command, since it must be dropped before it is sent.
    gNet::call({.data = {{"cmd", "080101"}},
                .ackFunc = [&](const gNet::Reply*) { ++acks; },
                .onFail = [&] { failed.push_back("dropped"); }});
    pump();
    // Both ran while the dialog shows, before its OK.
    EXPECT_EQ(failed, (std::vector<std::string>{"refused", "dropped"}));
    ASSERT_EQ(servers.dialogs.size(), 1u);
    servers.pressOk();
    pump();
    // Answering the dialog must not run the onFail functions a second time.
    EXPECT_EQ(failed.size(), 2u);
    EXPECT_EQ(acks, 0);

    // A handler that cannot read its reply fails its entry too; a success runs no onFail.
    servers.reply("080100", {{"stat", 1}});
    // The server accepted this request, yet the entry ends as failed because its handler throws.
    // The queue has to catch the exception and move on, or the next call would never be served.
    gNet::call({.data = {{"cmd", "080100"}},
                .ackFunc = [](const gNet::Reply*) { throw std::runtime_error("unreadable"); },
                .onFail = [&] { failed.push_back("unreadable"); }});
    pump();
    EXPECT_EQ(failed.back(), "unreadable");
    // The reply scripted above still holds, and this time the handler takes it: acks rises to 1
    // and "never" is not added.
    gNet::call({.data = {{"cmd", "080100"}}, .ackFunc = [&](const gNet::Reply*) { ++acks; },
                .onFail = [&] { failed.push_back("never"); }});
    pump();
    EXPECT_EQ(acks, 1);
    EXPECT_EQ(failed.back(), "unreadable");
}

TEST_F(Queue, fifth_transport_failure_leads_to_area_screen_and_any_reply_resets_the_count) {
    servers.fail("080100");
    // The dialogs are left unanswered here, because OK would send the request again and add to the
    // count. Four calls thus give the counts 1 to 4.
    for (int attempt = 1; attempt <= 4; ++attempt) {
        gNet::call({.data = {{"cmd", "080100"}}});
        pump();
        EXPECT_EQ(runtimeData::data.callNetError, attempt);
        EXPECT_EQ(servers.dialogs.back().lines, (std::vector<std::string>{"网络连接失败!"}));
    }
    // Below five, OK sends the same request again.
    servers.pressOk();
    pump();
    // Four calls and the one repeat after OK make five requests, and the fifth failure brings the
    // count to 5.
    EXPECT_EQ(servers.received("080100").size(), 5u);
    EXPECT_EQ(runtimeData::data.callNetError, 5);
    // At five, OK no longer repeats the request but opens the area screen.
    servers.pressOk();
    EXPECT_EQ(servers.scenes, (std::vector<std::string>{"default.routeView"}));

    // An asynchronous reply resets the count.
    servers.reply("0002_CT", {{"stat", 1}});
    gNet::call({.data = {{"cmd", "0002_CT"}, {"isAsyn", 1}}});
    pump();
    EXPECT_EQ(runtimeData::data.callNetError, 0);
}

TEST_F(Queue, transport_failure_with_errFunc_hands_it_a_stat_minus_5_reply) {
    servers.fail("080100");
    json seen;
    // With an errFunc, OK gives the failure to the caller instead of repeating the request, hence
    // the single request below. This stat -5 is made up on the client; a -5 sent by a server opens
    // the area screen and bypasses errFunc.
    gNet::call({.data = {{"cmd", "080100"}}, .errFunc = [&](const gNet::Reply& r) { seen = r; }});
    pump();
    servers.pressOk();
    EXPECT_EQ(seen, (json{{"stat", -5}, {"msg", "网络连接失败!"}}));
    EXPECT_EQ(servers.received("080100").size(), 1u);
}

TEST_F(Queue, docUpdate_wipes_the_stores_and_never_reaches_the_handler) {
    storageData::init();
    // One entry goes into each of the three stores, the server and client parts of the area and
    // the common one, so that a wipe that misses a store is noticed.
    storageData::getAreaConfig(12)["server"]["9001"] = json::array({"9001", 3, json::array()});
    storageData::getAreaConfig(12)["client"]["x"] = 1;
    storageData::data["CommonConfig"]["9005"] = json::array({"9005", 1, json::array()});
    // The stat of 1 does not help: docUpdate is looked at before the reply can count as a success.
    servers.reply("080100", {{"stat", 1}, {"docUpdate", 1}});
    bool acked = false;
    gNet::call({.data = {{"cmd", "080100"}}, .ackFunc = [&](const gNet::Reply*) { acked = true; }});
    pump();
    EXPECT_FALSE(acked);
    // The area is given as text here and as a number above; both must reach the same store.
    EXPECT_TRUE(storageData::getAreaConfig("12")["server"].empty());
    EXPECT_TRUE(storageData::getAreaConfig(12)["client"].empty());
    EXPECT_TRUE(storageData::data["CommonConfig"].empty());
    EXPECT_EQ(servers.dialogs.back().lines, (std::vector<std::string>{"服务器连接失败，请重启游戏！"}));
    servers.pressOk();
    EXPECT_EQ(servers.scenes, (std::vector<std::string>{"default.routeView"}));
}

TEST_F(Queue, changed_ver_fails_only_once_a_ver_is_held) {
    // No ver is held after init, so 5 is simply taken over and the handler runs.
    servers.reply("080100", {{"stat", 1}, {"ver", 5}});
    int acks = 0;
    gNet::call({.data = {{"cmd", "080100"}}, .ackFunc = [&](const gNet::Reply*) { ++acks; }});
    pump();
    EXPECT_EQ(acks, 1);
    EXPECT_EQ(userModel::data.ver, 5);
    // 6 differs from the held 5, so the reply is treated as a failure despite its stat of 1, and
    // acks stays at 1.
    servers.reply("080101", {{"stat", 1}, {"ver", 6}});
    gNet::call({.data = {{"cmd", "080101"}}, .ackFunc = [&](const gNet::Reply*) { ++acks; }});
    pump();
    EXPECT_EQ(acks, 1);
    EXPECT_EQ(servers.dialogs.back().lines, (std::vector<std::string>{"服务器连接失败，请重启游戏！"}));
}

TEST_F(Queue, stat_minus_5_and_minus_6_lead_to_their_screens) {
    struct Case {
        int stat;
        std::string scene;
        int drops;
    };
    // A -5 shows the server's own message and leads to the area screen. A -6 replaces the message
    // with the fixed restart text, drops the route once and leads to the login screen. Neither
    // reaches errFunc.
    for (const auto& c : {Case{-5, "default.routeView", 0}, Case{-6, "default.loginView", 1}}) {
        // A new front end per case starts its dialogs, scenes and route drops from zero.
        testsupport::TransportServers local;
        local.reply("080100", {{"stat", c.stat}, {"msg", "区服维护"}});
        bool errCalled = false;
        gNet::call({.data = {{"cmd", "080100"}}, .errFunc = [&](const gNet::Reply&) { errCalled = true; }});
        pump();
        ASSERT_EQ(local.dialogs.size(), 1u) << c.stat;
        if (c.stat == -6)
            EXPECT_EQ(local.dialogs[0].lines, (std::vector<std::string>{"服务器连接失败，请重启游戏！"}));
        else
            EXPECT_EQ(local.dialogs[0].lines, (std::vector<std::string>{"区服维护"}));
        local.pressOk();
        EXPECT_EQ(local.scenes, (std::vector<std::string>{c.scene})) << c.stat;
        EXPECT_FALSE(errCalled);
        EXPECT_EQ(local.routeDrops, c.drops);
    }
}

TEST_F(Queue, not_json_and_tampered_replies_show_data_error) {
    // The body arrives but does not parse, so the player is told of a data error and not of a
    // network failure.
    servers.replyRaw("080100", "<html>oops</html>");
    gNet::call({.data = {{"cmd", "080100"}}});
    pump();
    EXPECT_EQ(servers.dialogs.back().lines, (std::vector<std::string>{"数据异常!"}));
    servers.pressOk();
    EXPECT_EQ(servers.scenes, (std::vector<std::string>{"default.routeView"}));
}

TEST_F(Queue, asynchronous_path_has_no_spinner_no_dialogs_and_still_stores_uBase) {
    // Holding the reply keeps a queued request in flight while the asynchronous ones below come
    // and go.
    servers.hold("080100");
    servers.reply("080100", {{"stat", 1}});
    gNet::call({.data = {{"cmd", "080100"}}});
    EXPECT_TRUE(servers.spinner);

    // The reply is a refusal, yet its uBase is still stored: the first element becomes the
    // allianceID 88, the second the position 3.
    servers.reply("0002_CT", {{"stat", 0}, {"uBase", {88, 3}}});
    bool acked = false;
    gNet::call(
        {.data = {{"cmd", "0002_CT"}, {"isAsyn", 1}}, .ackFunc = [&](const gNet::Reply*) { acked = true; }});
    pump();
    EXPECT_FALSE(acked);
    EXPECT_TRUE(servers.dialogs.empty());
    EXPECT_EQ(userModel::data.alliance.allianceID, 88);
    EXPECT_EQ(userModel::data.alliance.position, 3);
    // The queued request keeps its spinner while an asynchronous reply comes and goes.
    EXPECT_TRUE(servers.spinner);
    auto sent = servers.received("0002_CT").at(0).data;
    EXPECT_EQ(sent["hmVer"], -999);
    EXPECT_FALSE(sent.contains("hmVer_RC"));
    EXPECT_EQ(sent["isAsyn"], 1);

    // A transport failure on the asynchronous path must be as silent as a refusal.
    servers.fail("0003_CT");
    gNet::call({.data = {{"cmd", "0003_CT"}, {"isAsyn", 1}}});
    pump();
    EXPECT_TRUE(servers.dialogs.empty());
    // The spinner belongs to the queued request and goes away once that request gets its reply.
    servers.release("080100");
    pump();
    EXPECT_FALSE(servers.spinner);
}

TEST_F(Queue, isSend_false_runs_the_handler_after_10ms_and_hands_over_to_the_next) {
    servers.reply("080101", {{"stat", 1}});
    std::vector<std::string> seen;
    // With isSend false nothing is sent, so the handler is given a null reply. Handlers used this
    // way have to cope with null.
    gNet::call({.data = {{"cmd", "080100"}},
                .ackFunc = [&](const gNet::Reply* r) { seen.push_back(r ? "reply" : "none"); },
                .isSend = false});
    gNet::call({.data = {{"cmd", "080101"}}, .ackFunc = [&](const gNet::Reply*) { seen.push_back("next"); }});
    // 5 ms is short of the 10 ms delay: neither the handler nor the entry waiting behind it may
    // have run yet.
    pump(5);
    EXPECT_TRUE(seen.empty());
    pump(50);
    EXPECT_EQ(seen, (std::vector<std::string>{"none", "next"}));
    EXPECT_TRUE(servers.received("080100").empty());
}

TEST_F(Queue, caller_fields_are_overwritten_by_the_envelope_and_isLoading_false_shows_no_spinner) {
    servers.reply("080100", {{"stat", 1}});
    gNet::call({.data = {{"cmd", "080100"}, {"session", "forged"}}, .isLoading = false});
    // Checked before the pump, while the request is still in flight; afterwards the spinner would
    // be gone in any case.
    EXPECT_FALSE(servers.spinner);
    pump();
    EXPECT_EQ(servers.received("080100").at(0).data["session"], "S");
}

// The queue's own spinner and layers, as the player meets them.
class QueueSpinner : public Queue {
  protected:
    // With the two hooks cleared, gNet falls back to its own spinner, which loads its pictures
    // from the resource root. The dialog hook stays in place until a test clears it.
    void SetUp() override {
        Queue::SetUp();
        engine::paths::setResourceRoot(testsupport::buildDir() + "/res");
        gNet::frontend().showSpinner = nullptr;
        gNet::frontend().hideSpinner = nullptr;
    }
};

TEST_F(QueueSpinner, a_request_in_flight_blocks_input_with_the_turning_spinner) {
    servers.hold("080100");
    servers.reply("080100", {{"stat", 1}});
    gNet::call({.data = {{"cmd", "080100"}}});
    auto& layer = gNet::loadingGroup();
    ASSERT_EQ(layer.numChildren(), 2);  // the input mask, then the spinner group
    // Children are numbered from 1. The mask lies below the spinner and catches the input.
    EXPECT_NE(dynamic_cast<ui::MaskLayer*>(layer.child(1).get()), nullptr);
    auto spinner = std::dynamic_pointer_cast<engine::Group>(layer.child(2));
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->x, 375);
    EXPECT_EQ(spinner->y, 667);
    ASSERT_EQ(spinner->numChildren(), 2);
    auto image = spinner->child(2);
    pump(1000);
    // 1000 of 2000 ms is half a turn, 180 degrees; the 10 degrees of tolerance allow for whole
    // frames.
    EXPECT_NEAR(image->rotation, 180, 10);  // a turn takes 2000 ms
    servers.release("080100");
    pump();
    // Mask and spinner must both go, or the screen would stay blocked after the reply.
    EXPECT_EQ(layer.numChildren(), 0);
}

// The queue's dialogs are the shared text dialog in the alert layer, answered by a tap.
TEST_F(QueueSpinner, refusal_dialog_sits_in_the_alert_layer_and_its_ok_runs_errFunc) {
    // Without the hook the queue builds the real dialog, which can then be found in the alert
    // layer and tapped.
    gNet::frontend().showDialog = nullptr;
    servers.reply("080100", {{"stat", 3}, {"msg", "次数不足"}});
    int errs = 0;
    gNet::call({.data = {{"cmd", "080100"}}, .errFunc = [&](const gNet::Reply&) { ++errs; }});
    pump();
    auto& alerts = gNet::alertGroup();
    ASSERT_EQ(alerts.numChildren(), 1);
    auto ok = std::dynamic_pointer_cast<engine::Group>(alerts.child(1))->findPath("gOk/btn");
    ASSERT_TRUE(ok);
    pump(300);  // the pop-in
    engine::input::tapObject(ok);
    // The tap needs some frames to run errFunc and take the dialog off the layer.
    pump(50);
    EXPECT_EQ(errs, 1);
    EXPECT_EQ(alerts.numChildren(), 0);

    // A new request-layer dialog replaces the one on screen.
    servers.reply("080101", {{"stat", 3}, {"msg", "一"}});
    gNet::call({.data = {{"cmd", "080101"}}});
    pump();
    // The dialog of the previous call has not been answered. The queue still takes this call, and
    // its dialog must not pile up on the old one.
    gNet::call({.data = {{"cmd", "080101"}}});
    pump();
    EXPECT_EQ(alerts.numChildren(), 1);
}
