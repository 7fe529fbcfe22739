// The record on the client's own modules: the local save's player block and the game clock.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/storageData.h"
#include "model/userModel.h"
#include "support/transport_env.h"
#include "tools/timelib.h"

namespace {

// Runs the player record against the real local save and clock. SetUp brings up the save and the
// record before installing clientServices(), so setGuid and now() reach storageData and timelib
// instead of fakes.
class ModelServicesTest : public testsupport::TransportEnv {
  protected:
    void SetUp() override {
        TransportEnv::SetUp();
        storageData::init();
        userModel::init();
        userModel::services = userModel::clientServices();
    }
    void TearDown() override {
        userModel::init();
        TransportEnv::TearDown();
    }
};

TEST_F(ModelServicesTest, SetGuidResetsTheSavedPlayerBlockForAnotherGuid) {
    storageData::data["UserData"]["guid"] = "a";
    storageData::data["UserData"]["nickName"] = "老张";
    userModel::setGuid("a");
    EXPECT_EQ(storageData::data["UserData"]["nickName"], "老张");
    // Guid "a" matched the save, so nickName stayed; "b" differs, so the name is blanked and the
    // new guid stored.
    userModel::setGuid("b");
    EXPECT_EQ(storageData::data["UserData"]["guid"], "b");
    EXPECT_EQ(storageData::data["UserData"]["nickName"], "");
    EXPECT_EQ(userModel::data.guid, "b");
    EXPECT_TRUE(std::filesystem::exists(doc("data.json")));
}

TEST_F(ModelServicesTest, GameClockKeepsItsOffsetInTheRecord) {
    timelib::setCurTime(5000);
    EXPECT_EQ(userModel::now(), timelib::getCurTime());
    // serverTime holds an offset: adding the elapsed seconds gives back 5000.
    EXPECT_EQ(userModel::data.serverTime + timelib::elapsedSeconds(), 5000);
}

}  // namespace
