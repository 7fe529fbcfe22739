// A recruit pays the servant's whole unlock cost and queues the unlock show; the dot looks at the
// first cost entry only.
#include <gtest/gtest.h>

#include "model_fixture.h"
#include "scene/active/recruitingViewModel.h"
#include "tools/timelib.h"

using nlohmann::json;
using scene::active::recruitingViewModel;

namespace {

class RecruitingModel : public modeltest::ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        json servants = json::array();
        for (int id = 1; id <= 45; ++id) servants.push_back({{"servantID", id}, {"unLockFormat", json::array()}});
        servants[44]["unLockFormat"] = {{2, 19, 0, 5}, {1, 2, 0, 100}};
        serverData::data["servants"] = servants;
        serverData::data["activeTime"]["4"] = {
            {"activeDetail", json::array({{{"smallType", 45}, {"aStart", 1000}, {"aEnd", 2000}, {"iEnd", 3000}}})}};
        addServant(45, 1, 0, 0, false);
        userModel::data.props[19].propID = 19;
    }
    void TearDown() override {
        timelib::setCurTime(0);
        ModelTest::TearDown();
    }
    recruitingViewModel m;
};

TEST_F(RecruitingModel, the_dot_needs_the_first_entry_and_a_recruit_pays_both) {
    const std::pair<int64_t, bool> listed[] = {{999, false}, {1000, true}, {3000, true}, {3001, false}};
    userModel::data.props[19].number = 5;
    for (auto [now, open] : listed) {
        timelib::setCurTime(now);
        m.data.openType = 7;
        EXPECT_EQ(m.getIsOpen(4), open) << now;
        EXPECT_EQ(m.data.openType, open ? 4 : 7) << now;  // a closed kind leaves the last one
        EXPECT_EQ(m.getIsAddRed(4), open) << now;
    }
    timelib::setCurTime(1500);
    userModel::data.props[19].number = 4;  // the first entry short, the silver plenty
    userModel::data.money = 1000;
    EXPECT_FALSE(m.getIsAddRed(4));

    userModel::data.props[19].number = 6;
    recruitingViewModel::applyRecruit(45);
    EXPECT_EQ(userModel::data.props[19].number, 1);
    EXPECT_EQ(userModel::data.money, 900);
    EXPECT_EQ(userModel::data.servants[45].isLock, 0);
    EXPECT_EQ(userModel::data.unLockServantList, std::vector<int64_t>{45});
    EXPECT_FALSE(m.getIsAddRed(4));  // the player's now
}

}  // namespace
