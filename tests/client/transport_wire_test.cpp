/*
 * Checks what leaves the client: the address chosen for a command, the prefix and encoding of the
 * body, the fields added or removed, and what the debug output shows of it. Most tests go through
 * send, which scripts a success, makes the call and pumps until it is done, and then read the
 * recorded request. Addresses, banners and masking are also asked of netModule directly. The
 * outcome depends on global state, namely the route data, the current area, the settings and the
 * installed bridge, which has to be set before a call is made.
 */
#include <gtest/gtest.h>

#include "config/settings.h"
#include "data/runtimeData.h"
#include "engine/codec/Cipher.h"
#include "gamelib/gNet.h"
#include "model/userModel.h"
#include "sdks/nativeBridge.h"
#include "support/transport_env.h"
#include "support/transport_servers.h"
#include "tools/debugLine.h"
#include "tools/netModule.h"

using nlohmann::json;
using testsupport::pump;

class Wire : public testsupport::TransportEnv {
  protected:
    void SetUp() override {
        TransportEnv::SetUp();
        userModel::init();
        userModel::data.guid = "G1";
        userModel::data.userID = 4242;
        // Area 12 has a payment address of its own and area 13 has none, so both the area's
        // address and the general one can be tested.
        runtimeData::data.routeData = {
            {"url",
             {{{"areaType", 12},
               {"ser_Url", "http://127.0.0.1:1/game/12"},
               {"rec_Url", "http://127.0.0.1:1/pay12"}},
              {{"areaType", 13}, {"ser_Url", "http://127.0.0.1:1/game/13"}}}},
            {"other", {{"rec_Url", "http://127.0.0.1:1/pay"}, {"chatUrl", "http://127.0.0.1:1/chat"}}}};
        runtimeData::setAreaType(12);
        config::setCurrent({});
    }
    void TearDown() override {
        // The allowed hosts set by a test would otherwise reach the tests that run later.
        config::setCurrent({});
        TransportEnv::TearDown();
    }
    // The reply is scripted before the call because the fake server looks it up by command. The
    // pump completes the request, so that the next send does not wait behind it in the queue.
    void send(const std::string& cmd, json fields = json::object()) {
        fields["cmd"] = cmd;
        servers.reply(cmd, {{"stat", 1}});
        gNet::call({.data = fields});
        pump();
    }
    testsupport::TransportServers servers;
};

TEST_F(Wire, body_prefix_and_payload_by_mode_and_platform) {
    struct Case {
        std::string name, os;
        bool native;
        std::string prefix;
    };
    const auto key = codec::Key::random().toBase64();
    for (const auto& c :
         {Case{"plain", "Android", false, "light="}, Case{"plain iOS", "iPhone OS", false, "light="},
          Case{"iOS", "iPhone OS", true, "shade="}, Case{"Android", "Android", true, "zsdat="}}) {
        SCOPED_TRACE(c.name);
        runtimeData::data.deviceOS = c.os;
        // The plain cases keep the bridge that is already in place, so they must stand before the
        // native ones: nothing here goes back to the light bridge.
        nativeBridge::install(c.native ? nativeBridge::makeNative(key) : nativeBridge::current());
        if (c.native) nativeBridge::applyCodecSwitches(runtimeData::isIOS(), false);
        send("080100", {{"note", "读"}});
        // The requests of all cases gather in the same list, so the newest one is taken.
        const auto got = servers.all().back();
        EXPECT_EQ(got.prefix, c.prefix);
        EXPECT_EQ(got.data["note"], "读");
        // All three prefixes are six characters long, including the equals sign.
        const auto payload = got.body.substr(6);
        if (!c.native) {
            EXPECT_EQ(json::parse(payload)["note"], "读");  // readable JSON
        } else {
            // shade= is never compressed: the decrypted text is the JSON itself; zsdat= is compressed.
            const bool readable = !json::parse(nativeBridge::unaes(payload), nullptr, false).is_discarded();
            EXPECT_EQ(readable, c.prefix == "shade=");
        }
        EXPECT_TRUE(servers.dialogs.empty());  // the reply came back in the same encoding
    }
}

TEST_F(Wire, routes_by_suffix_and_adjusts_payment_fields) {
    // The rank address is not part of the route data, but its host is, and that is what allows it.
    runtimeData::data.areaRankUrl = "http://127.0.0.1:1/rank";
    send("080100");
    send("000003_R");
    send("0002_CT");
    send("010105_RC");
    EXPECT_EQ(servers.received("080100").at(0).url, "http://127.0.0.1:1/game/12");
    EXPECT_EQ(servers.received("080100").at(0).data["guid"], "G1");
    auto pay = servers.received("000003_R").at(0);
    EXPECT_EQ(pay.url, "http://127.0.0.1:1/pay12");
    // Payment requests identify the player by userID, and the guid is taken out.
    EXPECT_FALSE(pay.data.contains("guid"));
    EXPECT_EQ(pay.data["userID"], 4242);
    EXPECT_EQ(servers.received("0002_CT").at(0).url, "http://127.0.0.1:1/chat");
    EXPECT_EQ(servers.received("010105_RC").at(0).url, "http://127.0.0.1:1/rank");

    // An area without its own payment address uses the route data's.
    runtimeData::setAreaType(13);
    // A command not used before, so that at(0) finds this request and not the earlier one for area
    // 12.
    send("000001_R");
    EXPECT_EQ(servers.received("000001_R").at(0).url, "http://127.0.0.1:1/pay");
}

TEST_F(Wire, area_rank_address_must_be_http_on_an_allowed_host_and_missing_addresses_send_nothing) {
    struct Case {
        std::string url;
        std::vector<std::string> hosts;
        bool sent;
    };
    // With no hosts set, those of the route data are allowed. In the disguised address the part
    // before the @ is user information and the real host is evil.example, so the host must be
    // parsed out and compared, not searched for in the text.
    const std::vector<Case> cases = {
        {"http://127.0.0.1:1/rank", {}, true},          // a host of the route data
        {"https://evil.example/rank", {}, false},       // not in the route data
        {"file:///etc/passwd", {}, false},              // not http(s)
        {"http://127.0.0.1@evil.example/", {}, false},  // disguised host
        {"http://rank.example.org:8080/r", {"rank.example.org"}, true},
        {"http://127.0.0.1:1/rank", {"rank.example.org"}, false},  // the setting replaces the default
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // A new recorder per case lets the counts below start from zero.
        testsupport::TransportServers local;
        config::Settings settings;
        settings.areaRankHosts = c.hosts;
        config::setCurrent(settings);
        runtimeData::data.areaRankUrl = c.url;
        EXPECT_EQ(netModule::addressFor("010100_RC").has_value(), c.sent);
        local.reply("010100_RC", {{"stat", 1}});
        gNet::call({.data = {{"cmd", "010100_RC"}}});
        pump();
        // A refused address sends nothing, and the player sees the same dialog as for a failed
        // connection.
        EXPECT_EQ(local.all().size(), c.sent ? 1u : 0u);
        if (!c.sent) {
            EXPECT_EQ(local.dialogs.at(0).lines, (std::vector<std::string>{"网络连接失败!"}));
        }
    }
    // No chat address yet: a transport failure, nothing sent.
    runtimeData::data.routeData["other"].erase("chatUrl");
    testsupport::TransportServers local;
    // The refused cases above have raised the count, so it is cleared to see this single failure.
    runtimeData::data.callNetError = 0;
    gNet::call({.data = {{"cmd", "0002_CT"}}});
    pump();
    EXPECT_TRUE(local.all().empty());
    EXPECT_EQ(runtimeData::data.callNetError, 1);
}

TEST_F(Wire, banners_are_80_columns_and_debug_output_masks_secrets) {
    // The longest label has 73 characters: with " REQ: " before it and a space after it, that
    // makes 80 and leaves no room for filling.
    for (const auto& label :
         {std::string("080100"), std::string("0002_CT"), std::string("x"), std::string(78 - 5, 'y')}) {
        for (int kind : {1, 2}) {
            const auto line = netModule::banner(label, kind);
            EXPECT_EQ(line.size(), 80u) << label;
        }
    }
    // The text takes 13 of the 80 columns and leaves 67, so the odd column goes to the right: 33
    // and 34. The next label is one longer and leaves 66, 33 on each side.
    EXPECT_EQ(netModule::banner("080100", 1), std::string(33, '=') + " REQ: 080100 " + std::string(34, '='));
    EXPECT_EQ(netModule::banner("0002_CT", 2),
              std::string(33, '-') + " RES: 0002_CT " + std::string(33, '-'));

    // Masking has to reach into nested objects too, while harmless fields such as userName stay
    // readable.
    const auto masked = netModule::maskSecrets({{"cmd", "Login"},
                                                {"pwd", "hunter2"},
                                                {"session", "S-123"},
                                                {"nested", {{"firstPwd", "p1"}}},
                                                {"userName", "wang"}});
    EXPECT_EQ(masked.find("hunter2"), std::string::npos);
    EXPECT_EQ(masked.find("S-123"), std::string::npos);
    EXPECT_EQ(masked.find("p1"), std::string::npos);
    EXPECT_NE(masked.find("wang"), std::string::npos);

    std::vector<std::string> lines;
    // The hook holds a reference to the local lines, so it must be cleared before the test ends.
    debugLineHook = [&](const std::string& line) { lines.push_back(line); };
    runtimeData::data.canPrint = 1;
    userModel::data.session = "S-secret";
    send("080100", {{"pwd", "hunter2"}});
    debugLineHook = nullptr;
    runtimeData::data.canPrint = 0;
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    EXPECT_NE(all.find(netModule::banner("080100", 1)), std::string::npos);
    EXPECT_NE(all.find(netModule::banner("080100", 2)), std::string::npos);
    // The raw body is printed too, so the masking has to cover the body text and the session that
    // the envelope adds.
    EXPECT_NE(all.find("light="), std::string::npos);
    EXPECT_EQ(all.find("hunter2"), std::string::npos);
    EXPECT_EQ(all.find("S-secret"), std::string::npos);
    EXPECT_EQ(servers.received("080100").at(0).data["pwd"], "hunter2");  // only the output is masked
}

TEST_F(Wire, suffix_is_the_text_after_the_first_underscore) {
    EXPECT_EQ(netModule::suffixOf("080100"), "");
    EXPECT_EQ(netModule::suffixOf("000003_R"), "R");
    // The split is at the first underscore and the rest is kept whole, so this suffix is RC_x and
    // not RC.
    EXPECT_EQ(netModule::suffixOf("0001_RC_x"), "RC_x");
    EXPECT_EQ(netModule::addressFor("0001_XY"), "http://127.0.0.1:1/game/12");  // unknown suffix: game server
}
