// The soldier melee on the headless engine: figures in formation, a melee run to its end, the
// same seed replaying the same melee, the time limit (the campaign's and the expedition's), the
// skip switch, lanes that empty, and a melee whose screen goes midway.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Loop.h"
#include "engine/display/DisplayObject.h"
#include "gamelib/gUI_melee.h"
#include "gamelib/gUI_sheet.h"
#include "scene/map/taofaViewModel.h"
#include "support/harness/ClientHarness.h"
#include "ui/module/group.h"

namespace melee = gUI::melee;

namespace {

class CampaignMelee : public ::testing::Test {
  protected:
    struct Run {
        std::vector<std::string> strikes;
        int ends = 0;
        std::shared_ptr<melee::SoldierBattle> battle;
    };
    // A battle in its own field (the screen's stand-in), left and right counts of figures.
    std::shared_ptr<Run> build(int left, int right, melee::Options o = {}) {
        auto run = std::make_shared<Run>();
        o.lFigure.assign(static_cast<std::size_t>(left), 1);
        o.rFigure.assign(static_cast<std::size_t>(right), 3);
        std::weak_ptr<Run> weak = run;
        o.onRoleDeadFunc = [weak](const std::string& side) {
            if (auto r = weak.lock()) r->strikes.push_back(side);
        };
        o.blockerParent = field;
        run->battle = melee::createSoldierBattle(o);
        field->insert(run->battle);
        return run;
    }
    void start(const std::shared_ptr<Run>& run, bool leftWins) {
        std::weak_ptr<Run> weak = run;
        run->battle->showAnimations(leftWins, [weak] {
            if (auto r = weak.lock()) ++r->ends;
        });
    }
    // Runs until the end callback or the limit; the time it took.
    double finish(const std::shared_ptr<Run>& run, double limit = 20000) {
        double t = 0;
        while (run->ends == 0 && t < limit) {
            app.advance(100);
            t += 100;
        }
        return t;
    }
    static int living(const std::vector<melee::FigurePtr>& side) {
        return static_cast<int>(std::count_if(side.begin(), side.end(), [](const auto& f) { return f->alive; }));
    }
    void SetUp() override {
        app.loginAs({});
        field = ui::newGroup();
        field->x = 375;
        field->y = 600;
    }
    harness::ClientHarness app;
    std::shared_ptr<ui::Group> field;
};

TEST_F(CampaignMelee, figures_stand_in_columns_of_eight_and_never_more_than_48_a_side) {
    auto run = build(60, 9);
    const auto& left = run->battle->side("left");
    const auto& right = run->battle->side("right");
    ASSERT_EQ(left.size(), 48u);
    ASSERT_EQ(right.size(), 9u);
    struct Case {
        const melee::Figure* f;
        double x, y;
        int lane;
    } cases[] = {{right[0].get(), 70, -150, 0},  {right[1].get(), 110, -130, 1}, {right[8].get(), 110, -170, 0},
                 {left[0].get(), -330, 110, 0},  {left[7].get(), -50, 250, 7},   {left[8].get(), -370, 130, 0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.f->x(), c.x) << c.f->roleID;
        EXPECT_DOUBLE_EQ(c.f->y(), c.y) << c.f->roleID;
        EXPECT_EQ(c.f->lane, c.lane) << c.f->roleID;
    }
    EXPECT_EQ(left[0]->roleID, "left1");
    EXPECT_EQ(left[0]->sDirection, "b");
    EXPECT_EQ(right[0]->sDirection, "f");
    for (const auto& f : left) {
        EXPECT_GE(f->speed, 14);
        EXPECT_LE(f->speed, 19);
        EXPECT_EQ(f->action, "fight");
        ASSERT_TRUE(f->sprite);
        EXPECT_FALSE(f->sprite->isPlaying());
    }
    // Stacked by height: the higher on the screen behind the lower.
    double lastY = -1e9;
    for (const auto& child : run->battle->children()) {
        EXPECT_GE(child->y, lastY);
        lastY = child->y;
    }
}

TEST_F(CampaignMelee, the_loser_falls_the_winner_keeps_its_immortals_and_nothing_runs_after) {
    engine::audio::clearRecords();
    auto run = build(7, 5);
    start(run, true);
    ASSERT_TRUE(app.find("meleeBlocker"));
    // One of seven winners is immortal.
    const auto& left = run->battle->side("left");
    const int immortal = static_cast<int>(std::count_if(left.begin(), left.end(), [](const auto& f) { return f->noDead; }));
    EXPECT_EQ(immortal, 1);
    finish(run);
    ASSERT_EQ(run->ends, 1);
    EXPECT_EQ(living(run->battle->side("right")), 0);
    EXPECT_GE(living(left), 1);
    // Every strike named a side; the losing side was struck at least once per figure.
    EXPECT_GE(std::count(run->strikes.begin(), run->strikes.end(), "right"), 5);
    EXPECT_FALSE(app.find("meleeBlocker"));
    const int ticks = run->battle->ticks();
    app.advance(2000);
    EXPECT_EQ(run->battle->ticks(), ticks);
    EXPECT_EQ(run->ends, 1);
    // Each side acts every other tick, so the ticks came 33 ms apart until the end.
    EXPECT_FALSE(run->battle->running());
    bool fightSound = false;
    for (const auto& r : engine::audio::records()) fightSound |= r.path.find("fight.wav") != std::string::npos;
    EXPECT_TRUE(fightSound);
}

TEST_F(CampaignMelee, the_same_seed_replays_the_same_melee) {
    // Both armies still stand at the limit, so the tick that meets it decides where they stop.
    auto play = [&](std::uint32_t seed) {
        auto run = build(20, 20, {.timeLimitMs = 1000, .seed = seed});
        start(run, true);
        finish(run);
        std::vector<double> at;
        for (const auto* side : {&run->battle->side("left"), &run->battle->side("right")})
            for (const auto& f : *side) at.push_back(f->x() + f->y() * 1000 + (f->noDead ? 0.5 : 0) + f->speed * 1e6);
        auto out = std::make_tuple(run->strikes, living(run->battle->side("left")), at, run->battle->ticks());
        run->battle->removeSelf();
        return out;
    };
    const auto first = play(7);
    // Started at other moments of the frame clock (as after other suites in one process).
    for (int frames = 0; frames < 6; ++frames) {
        app.advance(engine::loop::kFrameMs * frames);
        const auto again = play(7);
        EXPECT_EQ(std::get<0>(first), std::get<0>(again)) << frames;
        EXPECT_EQ(std::get<1>(first), std::get<1>(again)) << frames;
        EXPECT_EQ(std::get<2>(first), std::get<2>(again)) << frames;
        EXPECT_EQ(std::get<3>(first), std::get<3>(again)) << frames;
    }
    EXPECT_FALSE(std::get<0>(first).empty());
    // Another seed draws other speeds.
    EXPECT_NE(std::get<2>(play(8)), std::get<2>(first));
}

TEST_F(CampaignMelee, figures_that_cross_lanes_stay_in_the_fight_so_an_even_melee_ends_by_the_fall) {
    // Losers crossing to a lane that still holds winners once dropped out of every lane and
    // stood unreachable until the time limit.
    for (std::uint32_t seed : {1u, 5u, 11u, 16u}) {
        auto run = build(48, 48, {.seed = seed});
        start(run, false);
        finish(run);
        EXPECT_EQ(living(run->battle->side("left")), 0) << seed;
        EXPECT_LT(run->battle->ticks(), 300) << seed;
        run->battle->removeSelf();
    }
}

TEST_F(CampaignMelee, the_time_limit_ends_a_melee_that_still_stands) {
    auto run = build(20, 20, {.timeLimitMs = 300});
    start(run, true);
    const double took = finish(run);
    ASSERT_EQ(run->ends, 1);
    EXPECT_LT(took, 2000);  // 300 ms and the 1000 ms pause
    EXPECT_GT(living(run->battle->side("right")), 0);
    for (const auto* side : {&run->battle->side("left"), &run->battle->side("right")})
        for (const auto& f : *side) EXPECT_NE(f->action, "walk");
}

TEST_F(CampaignMelee, with_the_skip_switch_a_tap_ends_it_at_once_and_without_it_the_tap_is_swallowed) {
    for (bool allow : {false, true}) {
        auto run = build(10, 10, {.allowSkip = allow});
        start(run, true);
        app.advance(200);
        ASSERT_TRUE(app.tap("meleeBlocker"));
        app.advance(50);
        EXPECT_EQ(run->ends, allow ? 1 : 0) << allow;
        EXPECT_EQ(static_cast<bool>(app.find("meleeBlocker")), !allow) << allow;
        run->battle->removeSelf();
        app.advance(100);
    }
}

TEST_F(CampaignMelee, a_figure_whose_lane_is_empty_crosses_to_the_first_lane_with_opponents) {
    auto run = build(1, 3);
    start(run, false);
    app.advance(80);  // the left tick, then the right one
    const auto& right = run->battle->side("right");
    EXPECT_EQ(right[1]->lane, 0);
    EXPECT_EQ(right[2]->lane, 0);
}

TEST_F(CampaignMelee, a_melee_whose_screen_goes_midway_stops_with_nothing_left_running) {
    // Armies small enough that their strike sounds leave a channel for the fight sound.
    auto run = build(12, 12);
    start(run, true);
    using Kind = engine::audio::Record::Kind;
    const auto fight = [](Kind kind) {
        int n = 0;
        for (const auto& r : engine::audio::records())
            n += r.kind == kind && r.path.ends_with("common/fight.wav");
        return n;
    };
    // Leave while the fight sound plays: it is short, so step until it starts.
    for (int ms = 0; ms < 3000 && !(fight(Kind::Play) == 1 && !run->strikes.empty()); ms += 16) app.advance(16);
    ASSERT_FALSE(run->strikes.empty());
    ASSERT_EQ(fight(Kind::Play), 1);
    ASSERT_EQ(fight(Kind::Complete), 0);
    const int ticks = run->battle->ticks();
    field->removeSelf();
    EXPECT_FALSE(app.find("meleeBlocker"));
    // The battle's channel was stopped with it.
    EXPECT_EQ(fight(Kind::Stop), 1);
    app.advance(12000);
    EXPECT_EQ(run->battle->ticks(), ticks);
    EXPECT_EQ(run->ends, 0);
    EXPECT_FALSE(run->battle->running());
}

TEST(CampaignMeleeSheets, an_enemy_without_a_sheet_takes_the_placeholder_of_the_same_sequences) {
    harness::ClientHarness app;
    struct Case {
        int64_t n;
        std::string sheet;
    } cases[] = {{3, "enemy3"}, {7, "enemy7"}, {8, "enemy0"}, {0, "enemy0"}, {-4, "enemy0"}, {INT64_MAX, "enemy0"}};
    for (const auto& c : cases) EXPECT_EQ(melee::enemySheet(c.n), c.sheet) << c.n;
    auto a = gUI::createRole("enemy0");
    auto b = gUI::createRole("enemy1");
    auto* sa = dynamic_cast<gUI::RoleSprite*>(a.get());
    auto* sb = dynamic_cast<gUI::RoleSprite*>(b.get());
    ASSERT_TRUE(sa && sb);
    for (const char* seq : {"f_walk", "f_fight", "f_dead", "b_walk", "b_fight", "b_dead"}) {
        sa->setSequence(seq);
        sb->setSequence(seq);
        EXPECT_EQ(sa->sequence(), seq);
        EXPECT_EQ(sa->numFrames(), sb->numFrames()) << seq;
    }
}

TEST_F(CampaignMelee, the_expeditions_melee_runs_on_past_ten_seconds_within_its_thirty_and_replays_by_seed) {
    const melee::Options expedition{.timeLimitMs = scene::map::taofaViewModel::kMeleeMs, .allowSkip = false};
    auto run = build(48, 12, [&] {
        auto o = expedition;
        o.seed = 11;
        return o;
    }());
    start(run, false);
    finish(run, 12000);
    EXPECT_TRUE(run->battle->running());
    EXPECT_EQ(run->ends, 0);
    finish(run, 21000);
    ASSERT_EQ(run->ends, 1);
    EXPECT_LE(run->battle->ticks(), static_cast<int>(30000 / melee::kTickMs) + 2);
    EXPECT_GT(living(run->battle->side("right")), 0);
    // One seed, one melee.
    auto play = [&](std::uint32_t seed) {
        auto o = expedition;
        o.seed = seed;
        auto r = build(20, 8, o);
        start(r, true);
        finish(r, 4000);
        return r->strikes;
    };
    const auto first = play(5);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(play(5), first);
}

}  // namespace
