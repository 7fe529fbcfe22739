// Hostile replies against the running client, in plain and in encrypted mode: a server of the
// test's own stands in front of the local server and, for one request at a time, answers with a
// fault in place of the local server's reply (long strings, deep nesting, an endless stream, a
// server error with a valid body, a redirect to another host). The client must not crash, must
// end the request as the queue's rules say (a dialog, or the route's toast), must leave no
// spinner up, and must answer the next request.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "config/settings.h"
#include "data/runtimeData.h"
#include "data/storageData.h"
#include "engine/core/Loop.h"
#include "gamelib/gDebug.h"
#include "gamelib/gNet.h"
#include "model/userModel.h"
#include "road_support.h"
#include "scene/default/routeViewModel.h"
#include "sdks/model/netMod.h"
#include "sdks/sdk.h"
#include "sdks/tools.h"
#include "support/harness/ClientHarness.h"
#include "support/TestEnv.h"
#include "wire/Body.h"

using nlohmann::json;

namespace {

enum class Fault { none, longStrings, deepNesting, endless, serverError, redirectAway, replace };

const std::string kLong(1 << 20, 'k');
const std::string kDeep = "{\"stat\":1,\"info\":" + std::string(100000, '[') + std::string(100000, ']') + "}";

// The server in front: forwards every POST to the local server, except the next one of an armed
// target (the command code, "Route" for the route line), which gets the fault.
class HostileServer {
  public:
    HostileServer(int upstreamPort, const codec::Key& key) : upstream_(upstreamPort), key_(key) {
        http_.Post(R"(.*)",
                   [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
        // Headers and body go out in two writes: without this each reply waits for a delayed ACK.
        http_.set_tcp_nodelay(true);
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running()) std::this_thread::yield();
    }
    ~HostileServer() {
        stopping_ = true;
        http_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void arm(const std::string& target, Fault fault, json replacement = nullptr) {
        std::lock_guard lock(mutex_);
        target_ = target;
        fault_ = fault;
        replacement_ = std::move(replacement);
    }
    std::int64_t streamed() const { return streamed_; }

  private:
    void handle(const httplib::Request& req, httplib::Response& res) {
        const auto body = codec::decodeBody(req.body, key_);
        std::string target = req.path.rfind("/Lines_KORVAST/lines", 0) == 0 ? "Route" : "";
        if (target.empty() && body) {
            const auto request = json::parse(body->text, nullptr, false);
            if (request.is_object() && request.contains("cmd") && request["cmd"].is_string())
                target = request["cmd"].get<std::string>();
        }
        Fault fault = Fault::none;
        json replacement;
        {
            std::lock_guard lock(mutex_);
            if (target == target_) {
                fault = fault_;
                replacement = replacement_;
                target_.clear();
            }
        }
        if (fault == Fault::redirectAway) {
            // The same local server under another host name: a POST must never follow.
            res.set_redirect("http://localhost:" + std::to_string(upstream_) + req.path, 307);
            return;
        }
        if (fault == Fault::endless) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                static const std::string chunk(256 * 1024, '[');
                if (stopping_ || streamed_ >= (std::int64_t{1} << 30)) {
                    sink.done();
                    return true;
                }
                if (!sink.write(chunk.data(), chunk.size())) return false;
                streamed_ += static_cast<std::int64_t>(chunk.size());
                return true;
            });
            return;
        }
        const auto encoding = body ? body->encoding : codec::Encoding::light;
        auto send = [&](const std::string& text) {
            res.set_content(codec::encodePayload(text, encoding, key_), "text/plain");
        };
        if (fault == Fault::deepNesting) return send(kDeep);
        if (fault == Fault::replace) return send(replacement.dump());
        httplib::Client local("127.0.0.1", upstream_);
        local.set_tcp_nodelay(true);
        auto answer = local.Post(req.path, req.body, "application/x-www-form-urlencoded");
        if (!answer) {
            res.status = 502;
            return;
        }
        if (fault == Fault::serverError) {
            res.status = 500;  // with the local server's valid reply as its body
            res.set_content(answer->body, "text/plain");
            return;
        }
        if (fault == Fault::longStrings) {
            auto reply =
                json::parse(codec::decodePayload(answer->body, encoding, key_).value_or(""), nullptr, false);
            if (reply.is_object()) {
                // Kept within the reply limit: the secrets of the old crash, the message and two more texts.
                reply["session"] = kLong;
                reply["msg"] = kLong;
                int more = 2;
                for (auto& [key, value] : reply.items())
                    if (value.is_string() && key != "session" && key != "msg" && more-- > 0) value = kLong;
                return send(reply.dump());
            }
        }
        res.status = answer->status;
        res.set_content(answer->body, "text/plain");
    }

    httplib::Server http_;
    std::thread thread_;
    int port_ = 0;
    int upstream_;
    codec::Key key_;
    std::mutex mutex_;
    std::string target_;
    Fault fault_ = Fault::none;
    json replacement_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::int64_t> streamed_{0};
};

class Hostile : public roadtest::RoadEnv, public ::testing::WithParamInterface<bool> {
  protected:
    bool encrypted() const { return GetParam(); }
    void SetUp() override {
        RoadEnv::SetUp();
        if (encrypted()) {
            auto bridge = nativeBridge::makeNative(key().toBase64());
            recordReports(bridge);
            nativeBridge::install(bridge);
        }
        hostile = std::make_unique<HostileServer>(server().port(), key());
        auto settings = config::current();
        settings.lineUrl = hostile->base() + "/Lines_KORVAST/lines";
        config::setCurrent(settings);
        storageData::init();
        userModel::services = userModel::clientServices();
        runtimeData::init(runtimeData::platformDevice("android"));
        // Plain mode prints every reply: the masking runs over every one of them.
        runtimeData::data.canPrint = encrypted() ? 0 : 1;
        gDebug::setFrontend({});
        sdk::init({.isOurSDK = 1});
        runUntil([] { return !sdk::state._routeData.is_null(); });
        ASSERT_FALSE(sdk::state._routeData.is_null());
        runtimeData::data.routeData = sdk::state._routeData;
        // The user centre and the area's game server behind the hostile one too.
        sdk::state._userCenterUrl = hostile->base() + "/uc";
        userModel::setGuid("G-hostile");
        runtimeData::setAreaType(1002);
        server().enter("1002", "G-hostile", {{"nickName", "老玩家"}});  // the role the logins log in
        runtimeData::data.areaUrlData["ser_Url"] = hostile->base() + "/game/1002";
    }
    void TearDown() override {
        hostile.reset();
        runtimeData::data.canPrint = 0;
        RoadEnv::TearDown();
    }

    // What one request came to: answered, or the text of the dialog or toast that ended it.
    struct Outcome {
        bool answered = false;
        std::string shown;
    };
    Outcome send(const std::string& target) {
        const auto dialogsBefore = dialogs.size(), queueBefore = queueDialogs.size(),
                   toastsBefore = toasts.size();
        bool answered = false;
        if (target == "Route") {
            netMod::callRoute(hostile->base() + "/Lines_KORVAST/lines.aspx",
                              [&](const json&) { answered = true; });
        } else if (target == "Login") {
            netMod::call({.data = netMod::userCenterFields(
                              {{"cmd", "Login"}, {"userName", "test001"}, {"passWord", "123456"}}),
                          .listener = [&](const json&) { answered = true; }});
        } else {
            json data = {{"cmd", target}};
            if (target == "020101") data["action"] = json::array({"9001"});
            if (target == "010101") {
                // A role is made once per account and name: every try makes a new one.
                static int made = 0;
                ++made;
                userModel::setGuid("G-hostile-made-" + std::to_string(made));
                data["nickName"] = "无名" + std::to_string(made);
            }
            gNet::call(
                {.data = data, .ackFunc = [&](const gNet::Reply* reply) { answered = reply != nullptr; }});
        }
        runUntil([&] {
            return answered || dialogs.size() > dialogsBefore || queueDialogs.size() > queueBefore ||
                   toasts.size() > toastsBefore;
        });
        Outcome out{answered, ""};
        if (queueDialogs.size() > queueBefore) out.shown = queueDialogs.back().lines.at(0);
        if (dialogs.size() > dialogsBefore) out.shown = dialogs.back().lines.at(0);
        if (toasts.size() > toastsBefore) out.shown = toasts.back();
        return out;
    }

    std::unique_ptr<HostileServer> hostile;
};

TEST_P(Hostile, every_fault_ends_as_the_rules_say_and_the_next_request_is_answered) {
    struct Expect {
        const char *transport, *data;  // what a transport failure and a reply that is not JSON show
    };
    const std::map<std::string, Expect> targets = {
        {"Route", {"网络连接错误,是否重新连接？", "数据错误！"}},
        {"Login", {"网络连接错误！", "数据错误！"}},
        {"010100", {"网络连接失败!", "数据异常!"}},
        {"010101", {"网络连接失败!", "数据异常!"}},
        {"020101", {"网络连接失败!", "数据异常!"}},
    };
    const Fault faults[] = {Fault::longStrings, Fault::deepNesting, Fault::endless, Fault::serverError,
                            Fault::redirectAway};
    for (const auto& [target, expect] : targets) {
        for (const Fault fault : faults) {
            SCOPED_TRACE(target + " fault " + std::to_string(static_cast<int>(fault)));
            const auto before = server().requests().size();
            hostile->arm(target, fault);
            const auto outcome = send(target);
            if (fault == Fault::longStrings) {
                EXPECT_TRUE(outcome.answered);
            } else {
                EXPECT_FALSE(outcome.answered);
                EXPECT_EQ(outcome.shown, fault == Fault::deepNesting ? expect.data : expect.transport);
            }
            if (fault == Fault::redirectAway) {
                EXPECT_EQ(server().requests().size(), before);  // never re-sent
            }
            EXPECT_FALSE(gNet::isLoadingShown());
            EXPECT_FALSE(tools::isLoadingShown());
            // The next request goes through.
            EXPECT_TRUE(send(target).answered);
        }
    }
    // The endless reply was cut off near the limit, far from its gigabyte.
    EXPECT_GT(hostile->streamed(), 0);
    EXPECT_LT(hostile->streamed(), std::int64_t{200} * 1024 * 1024);
}

TEST_P(Hostile, wrong_types_in_every_field_of_the_login_reply) {
    scene::default_::routeViewModel model;
    json good = harness::fixture("login/role_login.json");
    const json wrong[] = {"text", 1e300, json::object(), json::array({nullptr, true, "x"})};
    int cases = 0;
    for (const auto& [key, original] : good.items()) {
        for (const auto& value : wrong) {
            // The field itself of the wrong type, and (for lists) every entry of it.
            for (bool entries : {false, true}) {
                if (entries && !original.is_array()) continue;
                json reply = good;
                if (entries)
                    for (auto& item : reply[key]) item = value;
                else
                    reply[key] = value;
                SCOPED_TRACE(key + (entries ? "[*] = " : " = ") + value.dump());
                ++cases;
                const auto queueBefore = queueDialogs.size();
                bool done = false;
                hostile->arm("010102", Fault::replace, reply);
                model.reqRoleLogin([&](const json&) { done = true; });
                runUntil([&] { return done || queueDialogs.size() > queueBefore; });
                EXPECT_TRUE(done || queueDialogs.size() > queueBefore);
                EXPECT_FALSE(gNet::isLoadingShown());
                // The next login is answered and mapped.
                done = false;
                model.reqRoleLogin([&](const json&) { done = true; });
                runUntil([&] { return done; });
                ASSERT_TRUE(done);
                EXPECT_EQ(userModel::data.nickName, "老玩家");
            }
        }
    }
    EXPECT_GE(cases, 100);
}

INSTANTIATE_TEST_SUITE_P(Modes, Hostile, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "encrypted" : "plain"; });

}  // namespace
