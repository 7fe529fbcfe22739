/*
 * Checks the values that runtimeData works out from the device and the route data, and the text
 * codecs behind nativeBridge. Both keep global state: the codec functions go through the bridge
 * installed last, and the readers look at whatever route data is set at the time. A bridge must
 * therefore be installed before the code that asks it, and later steps of a test build on the
 * state left by earlier ones.
 */
#include <gtest/gtest.h>

#include "data/runtimeData.h"
#include "engine/codec/Cipher.h"
#include "sdks/nativeBridge.h"
#include "sdks/nativeBridgeStub.h"
#include "support/transport_env.h"

using nlohmann::json;

class Runtime : public testsupport::TransportEnv {};

TEST_F(Runtime, idfa_falls_back_to_the_device_identifier) {
    struct Case {
        std::string name;
        std::function<std::string()> getDeviceID;
        std::string idfa;
    };
    // An operation that is missing and one that returns an identifier of zeros both count as no
    // identifier, so the deviceID takes its place. Any other text, such as AD-7, is used as it is.
    for (const auto& c :
         {Case{"absent", nullptr, "dev-1"},
          Case{"all zero", [] { return std::string("00000000-0000-0000-0000-000000000000"); }, "dev-1"},
          Case{"given", [] { return std::string("AD-7"); }, "AD-7"}}) {
        auto bridge = nativeBridgeStub::make();
        bridge.getDeviceID = c.getDeviceID;
        // Has to come before init, which asks the installed bridge for the identifier.
        nativeBridge::install(bridge);
        runtimeData::init({.deviceID = "dev-1", .deviceOS = "iPhone OS"});
        EXPECT_EQ(runtimeData::data.idfa, c.idfa) << c.name;
        EXPECT_TRUE(runtimeData::isIOS());
        // The number and the text give the same version in two forms, 1501 and V1.5.01, so they
        // have to change together.
        EXPECT_EQ(runtimeData::data.ver, 1501);
        EXPECT_EQ(runtimeData::data.sVersion, "V1.5.01");
    }
}

TEST_F(Runtime, route_data_readers) {
    EXPECT_EQ(runtimeData::getIsOpenContantUS(), 0);  // no route data yet
    EXPECT_TRUE(runtimeData::getContantUS().empty());
    // Area 6 is listed as text and area 5 twice, because lookups must accept both spellings and
    // settle on one entry. The setting cont_o is absent at first.
    runtimeData::data.routeData = {
        {"url",
         {{{"areaType", 5}, {"ser_Url", "a"}},
          {{"areaType", "6"}, {"ser_Url", "b"}},
          {{"areaType", 5}, {"ser_Url", "c"}}}},
        {"other", {{"exceptChannel", {"200", 3}}, {"cont", "QQ:1#电话:2"}, {"basecount", 4}, {"state", 2}}}};
    EXPECT_EQ(runtimeData::getIsOpenContantUS(), std::nullopt);  // neither 1 nor 0
    // The contact text is split at #, one entry per contact.
    EXPECT_EQ(runtimeData::getContantUS(), (std::vector<std::string>{"QQ:1", "电话:2"}));
    EXPECT_EQ(runtimeData::getChannelOpen(), 0);  // channel 200 of the light bridge, listed as text
    EXPECT_EQ(runtimeData::getAreaTypeBaseCount(), 4);
    EXPECT_EQ(runtimeData::getOtherState(), 2);
    runtimeData::setAreaType(5);
    EXPECT_EQ(runtimeData::data.areaUrlData["ser_Url"], "c");  // listed twice: the later entry
    runtimeData::setAreaType(6);
    EXPECT_EQ(runtimeData::data.areaUrlData["ser_Url"], "b");
    runtimeData::setAreaType(99);  // unlisted: the previous entry stays
    EXPECT_EQ(runtimeData::data.areaType, 99);
    EXPECT_EQ(runtimeData::data.areaUrlData["ser_Url"], "b");
    // The text "1" counts like the number 1.
    runtimeData::data.routeData["other"]["cont_o"] = "1";
    EXPECT_EQ(runtimeData::getIsOpenContantUS(), 1);
    // With 200 gone from the list, the channel is open again.
    runtimeData::data.routeData["other"]["exceptChannel"] = {7};
    EXPECT_EQ(runtimeData::getChannelOpen(), 1);
}

TEST_F(Runtime, native_codecs_round_trip_and_tampered_text_decrypts_to_nothing) {
    nativeBridge::install(nativeBridge::makeNative(codec::Key::random().toBase64()));
    EXPECT_FALSE(nativeBridge::isLight());
    const std::string text = R"({"cmd":"080100","名":"值"})";
    EXPECT_EQ(nativeBridge::ungzip(nativeBridge::gzip(text)), text);
    auto sealed = nativeBridge::aes(text);
    // The command must not be readable in the encrypted text.
    EXPECT_EQ(sealed.find("080100"), std::string::npos);
    EXPECT_EQ(nativeBridge::unaes(sealed), text);
    // Changes one character in the middle. The choice between A and B makes sure that it really
    // differs from what was there.
    sealed[sealed.size() / 2] = sealed[sealed.size() / 2] == 'A' ? 'B' : 'A';
    // Altered text gives an empty result, not damaged JSON, so callers can recognise the failure
    // by the empty string.
    EXPECT_EQ(nativeBridge::unaes(sealed), "");
    EXPECT_EQ(nativeBridge::unaes(sealed.substr(0, 10)), "");

    // A missing or malformed key never lets readable text leave.
    nativeBridge::install(nativeBridge::makeNative("short"));
    EXPECT_EQ(nativeBridge::aes(text), "");

    // The second switch selects the light mode, in which text passes through unchanged, even
    // though the bridge installed above has an unusable key.
    nativeBridge::applyCodecSwitches(false, true);
    EXPECT_TRUE(nativeBridge::isLight());
    EXPECT_EQ(nativeBridge::aes(text), text);
}

TEST_F(Runtime, light_bridge_passes_through_and_offers_no_optional_operations) {
    const auto bridge = nativeBridgeStub::make();
    EXPECT_TRUE(bridge.isLight);
    EXPECT_EQ(bridge.gzip("x"), "x");
    EXPECT_EQ(bridge.unaes("y"), "y");
    EXPECT_EQ(bridge.getGameID(), 2000);
    EXPECT_EQ(bridge.getChannelID(), 200);
    EXPECT_EQ(bridge.getSubAppID(), "1");
    EXPECT_TRUE(bridge.isSupportLogout());
    // These operations are empty functions on this bridge, so callers have to test one before they
    // call it.
    EXPECT_FALSE(bridge.getDeviceID || bridge.sdkExit || bridge.sdkRelease || bridge.download ||
                 bridge.goStore || bridge.showUserCenter || bridge.isCanShowUserCenter ||
                 bridge.getRunProgress || bridge.getLastProgress || bridge.setSdkLogout || bridge.pay);
}
