// The request queue and the transport against the local server over real HTTP on 127.0.0.1.
#include <gtest/gtest.h>

#include "config/settings.h"
#include "data/runtimeData.h"
#include "devserver/Server.h"
#include "engine/core/Loop.h"
#include "engine/net/Net.h"
#include "gamelib/gNet.h"
#include "model/userModel.h"
#include "sdks/nativeBridge.h"
#include "support/TestEnv.h"
#include "support/transport_env.h"
#include "support/transport_servers.h"

using nlohmann::json;

// The server and its key are static and outlast the single test, while the front end, user model
// and route data are built anew in SetUp. A test therefore starts with its own dialogs and toasts
// but talks to the same running server.
class LocalServer : public testsupport::TransportEnv {
  protected:
    void SetUp() override {
        TransportEnv::SetUp();
        if (!server) {
            // One server for the whole run, never stopped: stopping waits out the keep-alive
            // connections that the network layer pools.
            server = new devserver::Server({testsupport::sourceDir() + "/devserver/fixtures", key, "", 0});
            std::string error;
            ASSERT_TRUE(server->start(&error)) << error;
        }
        // Requests recorded for an earlier test would otherwise show up in received() and
        // requests() and upset the counts.
        server->clearReceived();
        const auto base = server->baseUrl();
        userModel::init();
        userModel::data.session = "S1";
        userModel::data.guid = "G1";
        userModel::data.userID = 77;
        // The addresses are built from baseUrl, so this has to come after the server has started.
        // The area entry has no rec_Url of its own, which leaves payment commands to the one under
        // "other".
        runtimeData::data.routeData = {{"url", {{{"areaType", 12}, {"ser_Url", base + "/game/12"}}}},
                                       {"other", {{"rec_Url", base + "/pay"}, {"chatUrl", base + "/chat"}}}};
        runtimeData::data.areaRankUrl = base + "/rank";
        // Looks the area up in the route data, so the route data must be in place first.
        runtimeData::setAreaType(12);
        // Built before the poster is reset below, so that the front end goes on recording dialogs,
        // toasts and the spinner while the requests themselves travel over the network.
        frontend = std::make_unique<testsupport::TransportServers>();
        // Real HTTP: take the engine network again.
        netModule::setPoster(nullptr);
    }
    void TearDown() override {
        frontend.reset();
        TransportEnv::TearDown();
    }
    // Runs frames until `done` holds or the network has been idle for a while.
    void runUntil(const std::function<bool()>& done) {
        // The bound is 2000 rounds, and running out of them is not reported: callers have to check
        // their condition again afterwards. A condition that already holds runs no frame at all.
        for (int i = 0; i < 2000 && !done(); ++i) {
            engine::net::waitForActivity(5);
            engine::loop::advance(engine::loop::kFrameMs);
        }
    }
    // The device system is set first because isIOS() reads it when the codec switches are chosen.
    // The bridge gets the server's own key, without which neither side could decode the other.
    void useNative(const std::string& os) {
        runtimeData::data.deviceOS = os;
        nativeBridge::install(nativeBridge::makeNative(key.toBase64()));
        nativeBridge::applyCodecSwitches(runtimeData::isIOS(), false);
    }

    static inline codec::Key key = codec::Key::random();
    static inline devserver::Server* server = nullptr;
    std::unique_ptr<testsupport::TransportServers> frontend;
};

TEST_F(LocalServer, queued_requests_go_in_order_with_their_envelope) {
    useNative("Android");
    // The hmVer of 11 has to turn up in the second request, although that one is queued before
    // this reply arrives: the envelope is filled in when an entry is sent, not when it is queued.
    server->reply("080100", {{"stat", 1}, {"hmVer", 11}, {"info", json::array({1, 2})}});
    server->reply("080101", {{"stat", 1}});
    std::vector<std::string> seen;
    gNet::call({.data = {{"cmd", "080100"}}, .ackFunc = [&](const gNet::Reply* r) {
                    seen.push_back("first " + (*r)["info"].dump() + " " +
                                   std::to_string(server->received("080101").size()));
                }});
    gNet::call({.data = {{"cmd", "080101"}, {"mailID", 9}},
                .ackFunc = [&](const gNet::Reply*) { seen.push_back("second"); }});
    runUntil([&] { return seen.size() == 2; });
    ASSERT_EQ(seen.size(), 2u);
    // The 12 characters cover "first ", "[1,2]" and a space. The count printed after them depends
    // on how fast the real server receives the second request, so it is left out of the check.
    EXPECT_EQ(seen[0].substr(0, 12), "first [1,2] ");
    EXPECT_EQ(seen[1], "second");
    const auto second = server->received("080101").at(0);
    EXPECT_EQ(second["hmVer"], 11);
    EXPECT_EQ(second["session"], "S1");
    EXPECT_EQ(second["mailID"], 9);
    EXPECT_TRUE(frontend->dialogs.empty());
}

TEST_F(LocalServer, raw_bodies_carry_the_platform_prefix_and_commands_reach_their_servers) {
    struct Case {
        std::string name, os;
        bool native;
        std::string prefix;
    };
    // The plain case has to come first: it relies on the light bridge that is in place at the
    // start, and useNative is not undone between cases.
    for (const auto& c : {Case{"plain", "Android", false, "light="}, Case{"iOS", "iPhone OS", true, "shade="},
                          Case{"Android", "Android", true, "zsdat="}}) {
        SCOPED_TRACE(c.name);
        server->clearReceived();
        if (c.native) useNative(c.os);
        // One command for each route, in the order of the servers list below: no suffix, _R, _CT
        // and _RC.
        for (const auto& cmd : {"080100", "000003_R", "0002_CT", "010105_RC"}) {
            server->reply(cmd, {{"stat", 1}});
            bool acked = false;
            gNet::call({.data = {{"cmd", cmd}}, .ackFunc = [&](const gNet::Reply*) { acked = true; }});
            // A dialog ends the wait too, so a failed request is reported at once instead of after
            // all the rounds.
            runUntil([&] { return acked || !frontend->dialogs.empty(); });
            EXPECT_TRUE(acked) << cmd;
        }
        const auto requests = server->requests();
        ASSERT_EQ(requests.size(), 4u);
        const std::vector<std::string> servers = {"game", "payment", "chat", "areaRank"};
        for (std::size_t i = 0; i < requests.size(); ++i) {
            EXPECT_EQ(requests[i].prefix, c.prefix);
            EXPECT_EQ(requests[i].server, servers[i]);
        }
        // Index 1 is the payment command, which goes out with the userID and without the guid.
        EXPECT_FALSE(requests[1].request.contains("guid"));
        EXPECT_EQ(requests[1].request["userID"], 77);
        EXPECT_EQ(requests[0].request["guid"], "G1");
    }
}

TEST_F(LocalServer, refusal_from_the_server_shows_its_message_and_a_dead_port_counts_as_transport_failure) {
    // The # splits the message into the two dialog lines expected below.
    server->reply("080100", {{"stat", 2}, {"msg", "元宝不足#请充值"}});
    gNet::call({.data = {{"cmd", "080100"}}});
    runUntil([&] { return !frontend->dialogs.empty(); });
    ASSERT_EQ(frontend->dialogs.size(), 1u);
    EXPECT_EQ(frontend->dialogs[0].lines, (std::vector<std::string>{"元宝不足", "请充值"}));

    // A port that nothing listens on any more.
    devserver::Server gone({testsupport::sourceDir() + "/devserver/fixtures", key, "", 0});
    // Starting a server and stopping it again yields an address that was really in use a moment
    // ago, so the connection is refused instead of reaching some other service.
    ASSERT_TRUE(gone.start());
    const auto base = gone.baseUrl();
    gone.stop();
    runtimeData::data.areaUrlData["ser_Url"] = base + "/game/12";
    gNet::call({.data = {{"cmd", "080100"}}});
    // The first dialog is still unanswered. The refusal has already emptied the queue, so the new
    // call goes out and its failure adds a second dialog.
    runUntil([&] { return frontend->dialogs.size() == 2; });
    ASSERT_EQ(frontend->dialogs.size(), 2u);
    EXPECT_EQ(frontend->dialogs[1].lines, (std::vector<std::string>{"网络连接失败!"}));
    // The refusal was a reply that arrived, so the dead port alone is counted.
    EXPECT_EQ(runtimeData::data.callNetError, 1);
}

TEST_F(LocalServer, log_upload_sends_the_file_with_its_info_header) {
    config::Settings settings;
    settings.logUploadHost = "127.0.0.1:" + std::to_string(server->port());
    config::setCurrent(settings);
    writeDoc("output.txt", "line one\n");
    bool completed = false;
    // An empty name stands for output.txt. The info header checked below joins the name without
    // its extension, the area type 12 and the userID 77.
    gNet::upload("", [&] { completed = true; });
    runUntil([&] { return !frontend->toasts.empty(); });
    // The settings are global, and the assertion on the next line may leave the test early, so
    // they are put back before it.
    config::setCurrent({});
    ASSERT_EQ(frontend->toasts, (std::vector<std::string>{"上传成功！"}));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(frontend->spinner);
    const auto received = server->received("FileUpload");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]["info"], "output;12;77");

    gNet::upload("missing.txt");
    runUntil([&] { return frontend->toasts.size() == 2; });
    EXPECT_EQ(frontend->toasts.back(), "上传失败！");
}
