// The contest model's rules: the contest states at the windows' edges, which contests are
// listed, the personal tier of a rank, the claim states, the enter mapping and the result
// banner's sides.
#include <gtest/gtest.h>

#include "data/runtimeData.h"
#include "model_fixture.h"
#include "scene/active/multiListRankViewModel.h"
#include "scene/active/multiUI.h"
#include "tools/timelib.h"

using nlohmann::json;
using scene::active::multiListRankViewModel;
namespace contest = scene::active::contest;
namespace multiUI = scene::active::multiUI;

namespace {

// The contest window 2000 to 5000 lies inside the listing window 1000 to 9000, so a time can be
// listed without the contest running. The edge tests below rely on this order of the four values.
constexpr int64_t kIStart = 1000, kAStart = 2000, kAEnd = 5000, kIEnd = 9000;
constexpr int kProp = 213;

// Builds one entry of the activity's detail list. Only the listing window can be varied; the
// contest window stays at 2000 to 5000, so a test can take a contest off the list without touching
// its running time.
json record(int64_t type, int64_t iStart = kIStart, int64_t iEnd = kIEnd) {
    return {{"smallType", type}, {"name", "跨服"}, {"iStart", iStart}, {"aStart", kAStart}, {"aEnd", kAEnd}, {"iEnd", iEnd}};
}

class ContestModel : public modeltest::ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        // All three types share the same windows, so whatever the model leaves out here is left
        // out for its type and not for its time.
        serverData::data["activeTime"] = {{"9", {{"activeDetail", json::array({record(1), record(2), record(3)})}}}};
        serverData::data["multiAreaConfig"] = {{"3", {{"type", 3}, {"areaID", 7}}}};
        // Type 3 points to area 7, whose award tiers are these. Tiers 2 and 3 overlap on purpose
        // at ranks 4 and 5, which shows which of the two wins.
        serverData::data["multiPerRankAward"] = {
            {"7", {{"areaID", 7},
                   {"rankDetail", json::array({tier(1, 1, 500), tier(2, 5, 300), tier(4, 10, 200), tier(11, 50, 100)})}}}};
        auto& p = userModel::data.props[kProp];
        p.propID = kProp;
        p.name = "跨服衙门令";
        p.number = 1;
        // Neither award is claimed yet, and the prop set up above is the one that qualifies. Tests
        // change one of these at a time.
        m.data.awardState[3] = {{0, 0}, kProp};
    }
    // The test clock goes back to 0 first, so a time set in one test does not reach the next.
    void TearDown() override {
        timelib::setCurTime(0);
        ModelTest::TearDown();
    }
    static json tier(int64_t min, int64_t max, int64_t gold) {
        return {{"min", min}, {"max", max}, {"rewardFormat", json::array({json::array({1, 4, 0, gold})})}};
    }
    // The personal rank as 010111_RC brings it.
    void rankFrom(const json& info) {
        // The model takes the reply by pointer, so it needs a named object that lives through the
        // call.
        const json reply = {{"stat", 1}, {"info", info}};
        m.mappingAwardList(&reply);
    }
    multiListRankViewModel m;
};

TEST_F(ContestModel, the_state_of_a_contest_at_the_edges_of_its_windows) {
    // The fields go by position: type, listing start, contest start, contest end, listing end.
    const contest::Record r{3, kIStart, kAStart, kAEnd, kIEnd};
    // Each end belongs to the window it closes: 5000 is still state 3 and 5001 is 4, while 9000 is
    // still 4 and 9001 is 5. A start belongs to the window it opens.
    const std::pair<int64_t, int> cases[] = {{kIStart - 1, 1}, {kIStart, 2},  {kAStart - 1, 2}, {kAStart, 3},
                                             {kAEnd, 3},       {kAEnd + 1, 4}, {kIEnd, 4},       {kIEnd + 1, 5}};
    for (auto [now, state] : cases) {
        SCOPED_TRACE(now);
        EXPECT_EQ(contest::checkTime(now, r), state);
    }
}

TEST_F(ContestModel, only_the_yamen_contest_is_listed_and_only_inside_its_listing_window) {
    const std::pair<int64_t, bool> cases[] = {{kIStart - 1, false}, {kIStart, true}, {kIEnd, true}, {kIEnd + 1, false}};
    for (auto [now, listed] : cases) {
        SCOPED_TRACE(now);
        timelib::setCurTime(now);
        EXPECT_EQ(m.getIsOpen(), listed);
        // This has to be an ASSERT, because the next line reads element 0.
        ASSERT_EQ(m.getOpenActive().size(), listed ? 1u : 0u);
        if (listed) EXPECT_EQ(m.getOpenActive()[0].smallType, 3);
    }
    // Another contest type inside its window, the yamen one outside its own: nothing is listed.
    serverData::data["activeTime"]["9"]["activeDetail"] = json::array({record(1, 0, 99999), record(2), record(3, 0, 10)});
    // 3000 is within the yamen contest's own 2000 to 5000 but past its listing end of 10, so the
    // listing window alone keeps it out.
    timelib::setCurTime(3000);
    EXPECT_FALSE(m.getIsOpen());
    // The lookup by type still finds a record that the list leaves out.
    EXPECT_EQ(m.getRankActiveConfig(1)->iEnd, 99999);
}

TEST_F(ContestModel, the_personal_tier_of_a_rank_is_the_last_tier_covering_it) {
    struct Case {
        const char* name;
        json info;
        int tier;
    };
    // Tiers count from 1, and 0 means none. Rank 4 fits both 2 to 5 and 4 to 10 and gets the later
    // one, 3. Text gives 0 even when it reads as a covered number, as "4" does.
    const Case cases[] = {
        {"first place", json::array({1}), 1},
        {"covered by two tiers", json::array({4}), 3},
        {"last of a tier", json::array({50}), 4},
        {"beyond the last tier", json::array({51}), 0},
        {"outside the ranking", json::array({"10000+"}), 0},
        {"a rank sent as text", json::array({"4"}), 0},
        {"not taken part", json::array(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rankFrom(c.info);
        EXPECT_EQ(m.getMyRankType(3), c.tier);
        // The second argument picks the award: 1 is the district's, 2 the personal one. State 1 is
        // open, 2 is closed and 0 is claimed, so a missing tier closes only the personal award.
        EXPECT_EQ(m.rankState(3, 2), c.tier > 0 ? 1 : 2);
        EXPECT_EQ(m.rankState(3, 1), 1);
    }
    // A tier missing a bound covers nobody, and the later tiers keep their places.
    serverData::data["multiPerRankAward"]["7"]["rankDetail"][1].erase("max");
    // Rank 2 was covered by the second tier alone, which has just lost its upper bound.
    rankFrom(json::array({2}));
    EXPECT_EQ(m.getMyRankType(3), 0);
    // The answer stays 3, not 2: the broken tier is passed over but still counted.
    rankFrom(json::array({4}));
    EXPECT_EQ(m.getMyRankType(3), 3);
}

TEST_F(ContestModel, claim_states_follow_the_flags_and_the_qualifying_prop) {
    // Rank 2 falls in a tier, so the personal award starts out open and only the flags and the
    // prop can change it below.
    rankFrom(json::array({2}));
    // A district claim leaves the personal claim as it was.
    m.data.awardState[3].claimed = {1, 0};
    EXPECT_EQ(m.rankState(3, 1), 0);
    EXPECT_EQ(m.rankState(3, 2), 1);
    // Any flag other than zero counts as claimed, as 7 shows.
    m.data.awardState[3].claimed = {1, 7};
    EXPECT_EQ(m.rankState(3, 2), 0);
    // Without the prop: the district award stays open, the personal one is closed whatever the rank.
    m.data.awardState[3].claimed = {0, 0};
    userModel::data.props[kProp].number = 0;
    EXPECT_EQ(m.rankState(3, 1), 1);
    EXPECT_EQ(m.rankState(3, 2), 2);
    // The call leaves its answer in the shared user data: 2 without the prop, 1 with it, however
    // many are held.
    m.getIsCanJoin(3);
    EXPECT_EQ(userModel::data.isPlayer, 2);
    userModel::data.props[kProp].number = 3;
    m.getIsCanJoin(3);
    EXPECT_EQ(userModel::data.isPlayer, 1);
    EXPECT_EQ(m.getActiveDetailsText(3).notJoined[0], "大人未拥有【跨服衙门令】");
}

TEST_F(ContestModel, the_enter_reply_names_the_rank_server_and_keeps_an_earlier_contest_area) {
    // With no contest area stored, a new model falls back on the runtime area, 12.
    userModel::data.myArea.reset();
    runtimeData::data.areaType = 12;
    multiListRankViewModel first;
    EXPECT_EQ(first.areaType, 12);
    // Rows of rankInfo belong to contest types by position, starting at 1: the third row, with its
    // second flag set, becomes the state of type 3.
    const json withArea = {{"stat", 1}, {"info", {"http://rank.test/rank", 40}}, {"rankInfo", {{0, {0, 0}, 213}, {0, {1, 0}, 213}, {0, {0, 1}, 213}}}};
    first.mappingEnter(&withArea);
    EXPECT_EQ(runtimeData::data.areaRankUrl, "http://rank.test/rank");
    EXPECT_EQ(userModel::data.myArea, 40);
    EXPECT_EQ(first.data.awardState.at(3).claimed[1], 1);
    EXPECT_EQ(first.data.awardState.at(2).claimed[0], 1);
    EXPECT_EQ(first.data.awardState.at(3).propID, 213);
    // Without info[2] the contest area stays; a model made now plays for it.
    const json without = {{"stat", 1}, {"info", {"http://rank.test/rank"}}, {"rankInfo", json::array()}};
    first.mappingEnter(&without);
    EXPECT_EQ(userModel::data.myArea, 40);
    // The stored area 40 goes before the runtime area 12.
    EXPECT_EQ(multiListRankViewModel().areaType, 40);
    // No address at all: none is kept, so no contest command can go anywhere.
    const json noAddress = {{"stat", 1}, {"info", {5}}};
    // A number in the address's place clears the address kept from the earlier replies.
    first.mappingEnter(&noAddress);
    EXPECT_FALSE(runtimeData::data.areaRankUrl);
    // Both values are global, so they are emptied for the tests that follow.
    userModel::data.myArea.reset();
    runtimeData::data.areaRankUrl.reset();
}

TEST_F(ContestModel, the_banner_puts_the_players_district_left_and_ties_go_to_the_right) {
    struct Case {
        const char* name;
        std::vector<multiUI::AreaTotal> data;
        multiUI::AreaTotal left, right;
        bool leftWins;
    };
    // The player's district is 12. When it is missing, the order of the data decides the sides. At
    // 700 each the left side does not win, even though it is the player's.
    const Case cases[] = {
        {"own district first", {{12, 900}, {13, 500}}, {12, 900}, {13, 500}, true},
        {"own district second", {{13, 900}, {12, 500}}, {12, 500}, {13, 900}, false},
        {"own district in neither", {{14, 100}, {13, 900}}, {14, 100}, {13, 900}, false},
        {"equal totals", {{13, 700}, {12, 700}}, {12, 700}, {13, 700}, false},
        {"own district leads", {{13, 1}, {12, 2}}, {12, 2}, {13, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = multiUI::sidesOf(c.data, 12);
        EXPECT_EQ(s.left, c.left);
        EXPECT_EQ(s.right, c.right);
        EXPECT_EQ(s.leftWins, c.leftWins);
    }
}

}  // namespace
