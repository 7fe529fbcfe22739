// The achievements: the next level and the ring of every stage (none claimed, some, all, no levels
// at all), the level list's order, claims strictly in order in the world, and the screen as a
// player uses it: the grid, a level list, a claim and the next level taking its place.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "engine/input/Input.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "scene/map/archiveViewModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "support/harness/ServerTables.h"
#include "academy_support.h"

using nlohmann::json;
using scene::map::archiveViewModel;

namespace {

class ArchiveModel : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    archiveViewModel m;
    void SetUp() override {
        harness::loadServerTables();
        // An achievement without levels.
        serverData::data["achieve"]["6"] = {{"achieveID", 6}, {"title", "空"}, {"name", "空"}, {"reward", json::array()}};
    }
};

TEST_F(ArchiveModel, the_next_level_and_the_ring_at_every_stage) {
    struct Case {
        const char* name;
        int64_t a, progress, claimed;
        std::pair<int64_t, int64_t> level;
        int ring;
    };
    const Case cases[] = {
        {"none claimed", 3, 50, 0, {1, 100}, 0},
        {"one of three claimed", 3, 500, 1, {2, 1000}, 33},
        {"all claimed", 3, 50000, 3, {3, 10000}, 100},
        {"claimed beyond the table", 3, 50000, 9, {3, 10000}, 100},
        {"no levels", 6, 10, 0, {0, 0}, 100},
        {"office levels", 2, 8, 2, {3, 9}, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m.data.archivement.assign(6, {});
        m.data.archivement[static_cast<size_t>(c.a - 1)] = {c.progress, c.claimed};
        EXPECT_EQ(m.getArchiveLevel(c.a), c.level);
        EXPECT_EQ(m.ringPercent(c.a), c.ring);
    }
    EXPECT_EQ(archiveViewModel::valueText(2, 9), userModel::getOfficeName(9));
    EXPECT_EQ(archiveViewModel::valueText(1, 9), "9");
}

TEST_F(ArchiveModel, the_level_list_puts_claimed_levels_last) {
    m.data.archivement.assign(5, {});
    m.data.archivement[1] = {8, 2};
    std::vector<int64_t> order;
    for (const auto& l : m.getArchiveDetailList(2)) order.push_back(l.level);
    EXPECT_EQ(order, (std::vector<int64_t>{3, 4, 5, 6, 1, 2}));
    m.data.archivement[1] = {18, 6};
    order.clear();
    for (const auto& l : m.getArchiveDetailList(2)) order.push_back(l.level);
    EXPECT_EQ(order, (std::vector<int64_t>{1, 2, 3, 4, 5, 6})) << "all claimed: in level order";
    EXPECT_EQ(archiveViewModel::getAwardToStr({{1, 4, 0, 100}, {1, 2, 0, 5000}}).find("、") != std::string::npos, true);
}

TEST(ArchiveWorld, levels_are_claimed_strictly_in_order) {
    harness::ClientHarness app;
    academytest::loginScholar(app, "G-ARCHIVE");  // office 8, four servants
    auto model = gFunc::getModel<archiveViewModel>("map.archiveView");
    ASSERT_TRUE(model);
    archiveViewModel& m = *model;
    bool entered = false;
    m.reqEnter([&](const gNet::Reply*) { entered = true; });
    app.advance(50);
    ASSERT_TRUE(entered);
    ASSERT_GE(m.data.archivement.size(), 4u);
    EXPECT_EQ(m.record(2)->progress, 8);
    // Level 2 while level 1 is open: refused, nothing given.
    const int64_t silver = userModel::data.money;
    m.reqArchiveAwards(2, 2, [](const userModel::AwardList&) { FAIL() << "out of order"; });
    app.advance(50);
    EXPECT_TRUE(app.shows("请先领取上一级成就"));
    EXPECT_EQ(m.record(2)->claimed, 0);
    // Then 1 and 2 in turn; 3 needs office 9.
    for (int64_t level : {1, 2}) {
        std::optional<userModel::AwardList> got;
        m.reqArchiveAwards(2, level, [&](const userModel::AwardList& a) { got = a; });
        app.advance(50);
        ASSERT_TRUE(got) << level;
        EXPECT_EQ(m.record(2)->claimed, level);
    }
    EXPECT_EQ(userModel::data.money, silver + 25000);
    m.reqArchiveAwards(2, 3, [](const userModel::AwardList&) { FAIL() << "not reached"; });
    app.advance(50);
    EXPECT_EQ(m.record(2)->claimed, 2);
    EXPECT_EQ(m.getArchiveLevel(2), (std::pair<int64_t, int64_t>{3, 9}));
}

TEST(ArchiveScreen, a_player_claims_a_level_and_the_next_one_takes_its_turn) {
    harness::ClientHarness app;
    academytest::loginScholar(app, "G-ARCHIVE-SCREEN");
    gFunc::gotoScene("map.archiveView");
    app.advance(500);
    ASSERT_EQ(engine::composer::getSceneName("current"), "scene.map.archiveView");
    EXPECT_TRUE(app.find("grid/cell2/imgRed")->isVisible) << "office 8 reaches level 1";
    EXPECT_TRUE(drawn::shotAndCheck("archive_grid"));
    app.tap("grid/cell2/gIcon/btnIcon");
    app.advance(400);
    ASSERT_TRUE(app.find("archiveList"));
    EXPECT_TRUE(app.find("levels/level1/btnClaim")->isVisible);
    EXPECT_FALSE(app.find("levels/level2/btnClaim")->isVisible) << "only the next level";
    EXPECT_TRUE(app.find("levels/level2/txtUndone")->isVisible);
    EXPECT_TRUE(drawn::shotAndCheck("archive_levels"));
    app.tap("levels/level1/btnClaim");
    app.advance(2000);
    ASSERT_EQ(app.server().received("110101").size(), 1u);
    EXPECT_EQ(app.server().received("110101")[0]["index"], 1);
    EXPECT_TRUE(app.find("levels/level1/imgStamp")->isVisible);
    EXPECT_TRUE(app.find("levels/level2/btnClaim")->isVisible) << "the second level is next now, reached at office 8";
    app.tap("levels/level2/btnClaim");
    app.advance(2000);
    EXPECT_EQ(app.server().received("110101").size(), 2u);
    EXPECT_TRUE(app.find("levels/level2/imgStamp")->isVisible);
    EXPECT_TRUE(app.find("levels/level3/imgNotReached")->isVisible);
    app.tap("archiveList/box/btnClose");
    app.advance(500);
    EXPECT_FALSE(app.find("archiveList"));
    EXPECT_FALSE(app.find("grid/cell2/imgRed")->isVisible) << "level 3 needs office 9";
    // Two of six levels: the ring is drawn a third of the way round, from 6 o'clock through 9.
    auto ring = app.find("grid/cell2/gRing/ring");
    ASSERT_TRUE(ring);
    const auto at = drawn::landing(ring);
    EXPECT_NEAR(at.width(), 150, 2);
    const double cx = at.center().x, cy = at.center().y;
    const auto lit = [&](double x, double y) {
        const engine::Bounds box{x - 2, y - 2, x + 2, y + 2};
        const auto shown = drawn::meanColour(box), bare = drawn::meanColour(box, {ring});
        return std::abs(shown.r - bare.r) + std::abs(shown.g - bare.g) + std::abs(shown.b - bare.b) > 0.15;
    };
    EXPECT_TRUE(lit(cx - 12, at.yMax - 6)) << "just past 6 o'clock";
    EXPECT_TRUE(lit(at.xMin + 6, cy)) << "9 o'clock";
    EXPECT_FALSE(lit(cx + 12, at.yMin + 6)) << "just past 12 o'clock";
    EXPECT_FALSE(lit(at.xMax - 6, cy)) << "3 o'clock";
}

// The claim's blocker lasts only while the table stops: the request runs behind the queue's
// spinner, so two quick taps send one claim and a refused one leaves the list to be used again.
TEST(ArchiveScreen, a_claim_is_sent_once_and_a_refused_one_leaves_the_list_usable) {
    harness::ClientHarness app;
    academytest::loginScholar(app, "G-ARCHIVE-TWICE");
    gFunc::gotoScene("map.archiveView");
    app.advance(500);
    app.tap("grid/cell2/gIcon/btnIcon");
    app.advance(400);
    ASSERT_TRUE(app.drawn("levels/level1/btnClaim"));
    // Meanwhile the world has the first level claimed (another device): the claim is refused.
    const auto claimed = [&](int64_t level) {
        app.server().enter(harness::ClientHarness::area(), "G-ARCHIVE-TWICE",
                           {{"modules", {{"achieve", {{"claimed", {{"2", level}}}}}}}});
    };
    claimed(1);
    ASSERT_TRUE(app.tap("levels/level1/btnClaim"));
    app.advance(400);
    ASSERT_EQ(app.server().received("110101").size(), 1u);
    EXPECT_TRUE(app.shows("已领取"));
    ASSERT_TRUE(app.tap("gOk/btn"));
    app.advance(400);
    EXPECT_FALSE(app.drawn("claimBlocker"));
    EXPECT_TRUE(app.drawn("levels/level1/btnClaim")) << "the button stays";
    EXPECT_FALSE(app.find("levels/level1/imgStamp")->isVisible);
    // The world as it was; two taps in one frame: the second meets the spinner.
    claimed(0);
    ASSERT_TRUE(engine::input::tapObject(app.find("levels/level1/btnClaim")));
    ASSERT_TRUE(engine::input::tapObject(app.find("levels/level1/btnClaim")));
    app.advance(2000);
    ASSERT_EQ(app.server().received("110101").size(), 2u);
    EXPECT_TRUE(app.drawn("levels/level1/imgStamp"));
    EXPECT_FALSE(app.find("claimBlocker")) << "gone once the table is reloaded";
    EXPECT_TRUE(app.drawn("levels/level2/btnClaim"));
    EXPECT_FALSE(app.shows("已领取"));
}

}  // namespace
