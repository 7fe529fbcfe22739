#pragma once
// What the banquet tests share: the scholar (office 8, player 90017, 5000 ingots) logged in as the
// road logs in, items held by hand, the district opened and left, a house entered, other roles of
// the world taking seats at a banquet.
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/Composer.h"
#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "model/propModel.h"
#include "model/userModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "academy_support.h"
#include "yamen_support.h"

namespace feasttest {

inline void hold(int id, int64_t count) {
    auto p = propModel::create();
    p.setPropID(id);
    p.number = count;
    userModel::data.props[id] = p;
}

class FeastTest : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    int64_t silver = 0;
    void SetUp() override {
        academytest::loginScholar(app, guid());
        screens::freeKeptModels();
        silver = userModel::data.money;
    }
    virtual std::string guid() const { return "G-FEAST"; }
    void hold(int id, int64_t count) { feasttest::hold(id, count); }
    void open() {
        gFunc::gotoScene("map.feastView");
        app.advance(400);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.map.feastView");
    }
    void leave() {
        gFunc::gotoScene("map.mapView");
        app.advance(400);
    }
    // The OK of the shared dialogs (text and item cost), held and lifted as a finger does.
    void confirm() {
        yamentest::press(app, "gOk");
        app.advance(400);
    }
    void shot(const std::string& name) { EXPECT_TRUE(drawn::shotAndCheck(name)); }
    void enterHouse(int k) {
        ASSERT_TRUE(app.tap("gHouses/house" + std::to_string(k) + "/gCurrent"));
        app.advance(300);
    }
    nlohmann::json ledger() { return app.server().ledger(harness::ClientHarness::area(), guid()); }
    // Hosts a family banquet from the host dialog and closes the ready notice and the hall.
    void hostFamilyBanquet() {
        app.tap("imgHost");
        app.advance(300);
        app.tap("holdView/row1/btnHold");
        app.advance(400);
        app.tap("feastReady/mask");
        app.advance(100);
        app.tap("feastHall/btnClose");
        app.advance(300);
    }
    int64_t ownOpenTime() {
        return app.server().ask("190105", {{"userID", std::to_string(userModel::data.userID)}})["info"][3].get<int64_t>();
    }
    // Another role of the world takes a seat at the player's banquet.
    void guestOf(const std::string& guestGuid, int64_t userID, const std::string& name, int64_t joinType, int64_t seat,
                 int64_t openTime) {
        auto& world = app.server().world();
        const std::string area = harness::ClientHarness::area();
        world.enter(area, guestGuid, {{"userID", userID}, {"nickName", name}, {"gold", 5000}, {"props", {{"33", 3}, {"180", 3}}}});
        const nlohmann::json reply = world.handle(area, {{"cmd", "190107"}, {"guid", guestGuid}, {"joinType", joinType}, {"seatID", seat},
                                                         {"userID", userModel::data.userID}, {"holdTime", openTime}});
        ASSERT_EQ(reply["stat"], 1) << reply.dump();
    }
};

}  // namespace feasttest
