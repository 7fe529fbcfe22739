// The battle model's reading of the server's records: the enter reply into the week's state,
// team records and member rows of the fight replies, and replies a hostile server could send
// (numbers as text, wrong types, missing and empty records, huge values).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "scene/map/allianceFightViewModel.h"

using nlohmann::json;
using scene::map::allianceFightViewModel;

namespace {

TEST(AllianceFightModel, the_enter_reply_fills_the_weeks_state) {
    allianceFightViewModel m;
    const json reply = {
        {"stat", 1},
        {"info", {{400000000, 3600}, {1, 3, 5}, 12, 98765, 7, 4321, "100", 10, 4}},
        {"enemy", {1015, 77, "敌盟", 5, 3, 2, 9}},
        {"status", {"400090000", "副手", -1, {1}, 0}},
        {"notice", {{{1012, 1, "甲盟", 0, 900}, {1015, 77, "敌盟", 0, 1000}, "12:00"}, "not a record"}},
    };
    m.mappingEnter(&reply);
    m.mappingEnter(&reply);  // navigation's instance and the screen's: the same state
    const auto& d = m.data;
    EXPECT_EQ(d.openFightTime, 400003600);
    EXPECT_EQ(d.calcResultTime, 3600);
    EXPECT_EQ(d.getPreOverTime(), 400000000 - 43200);
    EXPECT_EQ(d.openFightWeekNum, (std::vector<int64_t>{1, 3, 5}));
    EXPECT_EQ(d.myAllianceJoinNum, 12);
    EXPECT_EQ(d.myAllianceTotalFightValue, 98765);
    EXPECT_EQ(d.myJoinServantID, 7);
    EXPECT_EQ(d.myJoinServantFightValue, 4321);
    EXPECT_EQ(d.myAllianceFightRank, 100);
    EXPECT_EQ(d.minJoinPerNum, 10);
    EXPECT_EQ(d.myAllianceLV, 4);
    EXPECT_EQ(d.enemyDistrict, 1015);
    EXPECT_EQ(d.enemyAllicaneID, 77);
    EXPECT_EQ(d.enemyAllicaneName, "敌盟");
    EXPECT_EQ(d.enemyAllicaneLv, 5);
    EXPECT_EQ(d.enemyAllicaneState, 2);
    EXPECT_EQ(d.enemyAllicaneSendNum, 9);
    EXPECT_EQ(d.awardGetInfo.openTime, 400090000);
    EXPECT_EQ(d.awardGetInfo.claimer, "副手");
    EXPECT_EQ(d.awardGetInfo.personal, -1);
    EXPECT_TRUE(d.awardGetInfo.hasAward);
    EXPECT_EQ(d.awardGetInfo.banner, 0);
    ASSERT_EQ(d.tNotice.size(), 1u);
    EXPECT_EQ(d.tNotice[0].winner.name, "甲盟");
    EXPECT_EQ(d.tNotice[0].loser.totalFightValue, 1000);
    EXPECT_EQ(d.tNotice[0].time, "12:00");
}

TEST(AllianceFightModel, hostile_enter_replies_leave_defaults_and_never_throw) {
    const json replies[] = {
        {{"stat", 1}},
        {{"info", "x"}, {"enemy", 5}, {"status", {{"a", 1}}}, {"notice", {{"x"}, {1, 2}}}},
        {{"info", {{"9999999999999999999999", -5}, "days", {1}, nullptr, true, {}, "rank one"}}},
        {{"info", {{1, 2}, {1, "三", 99}}}, {"status", {nullptr, 5, "1", "not a list"}}},
    };
    for (const auto& r : replies) {
        allianceFightViewModel m;
        EXPECT_NO_THROW(m.mappingEnter(&r)) << r.dump();
        // Times out of range and ranks that are not numbers count as none.
        EXPECT_GE(m.data.openFightTime, 0) << r.dump();
        EXPECT_EQ(m.data.myAllianceFightRank, allianceFight::kUnranked) << r.dump();
        EXPECT_FALSE(m.data.awardGetInfo.hasAward) << r.dump();
    }
    allianceFightViewModel m;
    m.mappingEnter(nullptr);
    EXPECT_EQ(m.data.openFightTime, 0);
}

TEST(AllianceFightModel, team_records_and_member_rows_read_their_positions) {
    const auto team = allianceFightViewModel::teamOf(json::parse(R"([1015, "77", "敌盟", 3,
        [[5, 1, "甲", 11, "1000", [1, 0, 12, 300]], "junk", [6, "4", "乙", 21, 700]],
        [0, 0, 3, 9, 18]])"));
    EXPECT_TRUE(team.present);
    EXPECT_EQ(team.allianceID, 77);
    EXPECT_EQ(team.lv, 3);
    ASSERT_EQ(team.members.size(), 2u);
    EXPECT_EQ(team.members[0].fightValue, 1000);
    EXPECT_EQ(team.members[0].plan.planID, 1);
    EXPECT_EQ(team.members[0].plan.ambushServantID, 12);
    EXPECT_EQ(team.members[0].plan.ambushFightValue, 300);
    EXPECT_EQ(team.members[1].position, 4);
    EXPECT_EQ(team.members[1].plan.planID, 0);
    EXPECT_EQ(team.figureID, 3);
    EXPECT_EQ(team.honorID, 9);
    EXPECT_EQ(team.officeLV, 18);
    // No opponent team at all, or one of the wrong kind.
    for (const char* text : {"[]", "{}", "null", "\"x\""}) {
        const auto none = allianceFightViewModel::teamOf(json::parse(text));
        EXPECT_FALSE(none.present) << text;
        EXPECT_TRUE(none.members.empty()) << text;
    }
}

}  // namespace
