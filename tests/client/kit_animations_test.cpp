/*
 * Drives the animation helpers on a rectangle and checks scale, alpha, position and callbacks at
 * chosen moments. The clock moves only when a test calls advance, so each check reads the state at
 * the sum of the waits before it. The fixture prepares a fresh box per test, samples motion frame
 * by frame for extremes, and counts the mask layers that block touches during a pop. Several tests
 * release or cancel an object halfway, to pin down that no callback fires and no blocker stays
 * behind.
 */
#include <gtest/gtest.h>

#include "engine/core/Loop.h"
#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/time/Transition.h"
#include "kit_support.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "ui/module/maskLayer.h"

namespace {

// Shared fixture: the box is held by a shared pointer, so a test can still ask about it after it
// has been removed from the stage.
class Animations : public kittest::KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        // The seal test expects this file to be played, so it has to be set up before any
        // animation runs.
        sound("assets/music/common/seal.wav", 50);
        box = engine::display::newRect(375, 667, 200, 100);
    }
    // The extreme a property reaches over ms, frame by frame.
    static double peak(const engine::DisplayObject& o, double (*pick)(const engine::DisplayObject&),
                       double ms, bool highest = true) {
        // The starting value counts as a sample too. The loop moves whole frames, so it can run up
        // to a frame past ms, and the time it uses is spent: waits after a call to peak start from
        // there.
        double best = pick(o);
        for (double t = 0; t < ms; t += engine::loop::kFrameMs) {
            advance(engine::loop::kFrameMs);
            best = highest ? std::max(best, pick(o)) : std::min(best, pick(o));
        }
        return best;
    }
    static double getX(const engine::DisplayObject& o) { return o.x; }
    static double getY(const engine::DisplayObject& o) { return o.y; }
    // Mask layers on the stage (the pop blockers).
    static int blockers() {
        // Looks at direct children of the stage only; a mask nested inside a group would not be
        // counted.
        int n = 0;
        for (const auto& c : engine::stage()->children())
            if (ui::className(c) == "MaskLayer") ++n;
        return n;
    }
    std::shared_ptr<engine::Rect> box;
};

// The growth peaks at about 1.1 near 102 ms (50 + 52) and is back at exactly 1.0 by 187 ms. The
// callback must wait for the settling, which is why done is still 0 at the peak.
TEST_F(Animations, pop_in_grows_past_full_size_then_settles) {
    int done = 0;
    animations::popIn(box, {.onComplete = [&] { ++done; }});
    EXPECT_DOUBLE_EQ(box->xScale, 0.01);
    EXPECT_DOUBLE_EQ(box->alpha, 0);
    EXPECT_EQ(blockers(), 1);
    advance(50);
    EXPECT_GT(box->xScale, 0.4);
    EXPECT_LT(box->xScale, 0.7);
    advance(52);
    EXPECT_NEAR(box->xScale, 1.1, 0.02);
    EXPECT_NEAR(box->alpha, 1, 1e-9);
    EXPECT_EQ(done, 0);
    advance(85);
    EXPECT_DOUBLE_EQ(box->xScale, 1.0);
    EXPECT_DOUBLE_EQ(box->yScale, 1.0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(blockers(), 0);
}

// The touch lands at the centre of the box, so only the mask can keep it from the listener. After
// 220 ms the mask is gone and the same spot counts a tap.
TEST_F(Animations, pop_in_blocks_touches_while_it_runs) {
    int taps = 0;
    box->addEventListener("touch", [&](engine::Event& e) {
        if (e.phase == "began") ++taps;
        return true;
    });
    animations::popIn(box);
    engine::input::injectTouch("began", 375, 667);
    advance(20);
    EXPECT_EQ(taps, 0);
    advance(200);
    // Ends the press that the mask took, so that the next "began" is a new press.
    engine::input::injectTouch("ended", 375, 667);
    engine::input::injectTouch("began", 375, 667);
    advance(20);
    EXPECT_EQ(taps, 1);
}

// Covers three ways to be left without a blocker: none requested, the transition cancelled, and
// the object released during the pop.
TEST_F(Animations, pop_in_without_mask_and_cancelled_pops_leave_no_blocker) {
    int done = 0;
    animations::popIn(box, {.noMask = true, .onComplete = [&] { ++done; }});
    EXPECT_EQ(blockers(), 0);
    advance(190);
    EXPECT_EQ(done, 1);

    animations::popIn(box, {.onComplete = [&] { ++done; }});
    advance(50);
    // Cancelling takes the mask away at once, with no frame in between, and done stays at 1
    // because a cancelled pop does not report completion.
    engine::transition::cancel(box.get());
    EXPECT_EQ(blockers(), 0);
    advance(300);
    EXPECT_EQ(done, 1);

    // The animated object released mid-way (its transitions are dropped without callbacks).
    animations::popOut(box);
    advance(50);
    EXPECT_EQ(blockers(), 1);
    // Unlike a cancel, a release is given a short advance before the blocker is expected to be
    // gone.
    common::cleanGroups(box);
    advance(20);
    EXPECT_EQ(blockers(), 0);
}

// Swells to 1.1 by 84 ms and ends at 0.01, not at zero, by 184 ms.
TEST_F(Animations, pop_out_swells_then_shrinks) {
    int done = 0;
    animations::popOut(box, {.onComplete = [&] { ++done; }});
    advance(84);
    EXPECT_NEAR(box->xScale, 1.1, 0.01);
    advance(100);
    EXPECT_DOUBLE_EQ(box->xScale, 0.01);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(common::isExist(box));  // the caller removes it
    EXPECT_EQ(blockers(), 0);
}

// The start is relative to the object's own scale: 0.8 times 5 gives 4, and the motion ends back
// at 0.8 rather than at 1.
TEST_F(Animations, seal_comes_down_from_five_times_and_plays_its_sound) {
    box->xScale = 0.8;
    int done = 0;
    animations::seal(box, {.onComplete = [&] { ++done; }});
    EXPECT_DOUBLE_EQ(box->xScale, 4);
    EXPECT_DOUBLE_EQ(box->alpha, 0);
    advance(200);
    // Still above 3 means that less than 1 of the 3.2 between 4 and 0.8 has been covered by 200
    // ms.
    EXPECT_GT(box->xScale, 3);  // quartic ease-in: slow start
    EXPECT_TRUE(played().empty());
    advance(210);
    EXPECT_DOUBLE_EQ(box->xScale, 0.8);
    ASSERT_EQ(played().size(), 1u);
    EXPECT_TRUE(played()[0].ends_with("assets/music/common/seal.wav"));
    EXPECT_EQ(done, 1);
    // A null object is accepted and adds no second sound.
    animations::seal(nullptr);
    advance(500);
    EXPECT_EQ(played().size(), 1u);
}

// The resting place is the position held at the call, so x or y must be set first. The overshoot
// is a tenth of it: 400 goes to 440, and from the bottom 600 goes up to 540, hence the search for
// the lowest y.
TEST_F(Animations, slide_in_overshoots_and_comes_back) {
    box->x = 400;
    int done = 0;
    animations::slideIn(box, {.onComplete = [&] { ++done; }});
    EXPECT_DOUBLE_EQ(box->x, 0);
    EXPECT_NEAR(peak(*box, getX, 130), 440, 2);
    advance(75);
    EXPECT_DOUBLE_EQ(box->x, 400);
    EXPECT_EQ(done, 1);
    box->y = 600;
    animations::slideIn(box, {.from = "bottom"});
    EXPECT_DOUBLE_EQ(box->y, 1334);
    EXPECT_NEAR(peak(*box, getY, 130, false), 540, 2);
}

// At 250 of 500 ms the value is near 50, with a tolerance of 4 for frame steps. The last change
// and the completion both carry exactly 100.
TEST_F(Animations, change_value_rolls_and_stops_with_its_object) {
    std::vector<double> values;
    double final = -1;
    animations::changeValue(box,
                            {.fromValue = 0,
                             .toValue = 100,
                             .time = 500,
                             .onChange = [&](const animations::ValueEvent& e) { values.push_back(e.value); },
                             .onComplete = [&](const animations::ValueEvent& e) { final = e.value; }});
    advance(250);
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.back(), 50, 4);
    advance(300);
    EXPECT_DOUBLE_EQ(values.back(), 100);
    EXPECT_DOUBLE_EQ(final, 100);

    auto other = engine::display::newRect(0, 0, 1, 1);
    // Both callbacks raise the same counter, so an unchanged count after the removal rules out a
    // late completion as well as further changes.
    int calls = 0;
    animations::changeValue(other, {.toValue = 10,
                                    .onChange = [&](const animations::ValueEvent&) { ++calls; },
                                    .onComplete = [&](const animations::ValueEvent&) { ++calls; }});
    advance(100);
    const int before = calls;
    other->removeSelf();
    advance(600);
    EXPECT_EQ(calls, before);
}

TEST_F(Animations, change_text_value_shows_whole_numbers_and_ends_exactly) {
    engine::TextOptions t;
    t.text = "0";
    auto text = engine::display::newText(t);
    std::vector<std::string> shown;
    animations::changeTextValue(text, {.text = "1000", .time = 1000});
    // Twelve samples of 100 ms run past the 1000 ms roll, so the later ones also cover the text at
    // rest. Entries 2 and 6 are taken at 300 and 700 ms, both during the roll.
    for (int i = 0; i < 12; ++i) {
        advance(100);
        shown.push_back(text->text());
    }
    for (const auto& s : shown) EXPECT_EQ(s.find('.'), std::string::npos) << s;
    EXPECT_EQ(text->text(), "1000");
    EXPECT_LT(std::stoi(shown[2]), std::stoi(shown[6]));
}

// Fades in within about 100 ms, rises 200 from 500 to 300, and is hidden only afterwards: still
// visible at 1102 ms, hidden by 1222 ms.
TEST_F(Animations, up_to_disappera_rises_fades_and_hides) {
    box->y = 500;
    int done = 0;
    animations::upToDisappera(box, {.time = 1000, .onComplete = [&] { ++done; }});
    EXPECT_DOUBLE_EQ(box->alpha, 0);
    advance(102);
    EXPECT_DOUBLE_EQ(box->alpha, 1);
    advance(1000);
    EXPECT_NEAR(box->y, 300, 1e-9);
    EXPECT_TRUE(box->isVisible);
    advance(120);
    EXPECT_FALSE(box->isVisible);
    EXPECT_EQ(done, 1);

    auto gone = engine::display::newRect(0, 0, 1, 1);
    gone->removeSelf();
    // An object already removed is ignored, completion included, so done keeps the 1 from the
    // first run.
    animations::upToDisappera(gone, {.onComplete = [&] { ++done; }});
    advance(1500);
    EXPECT_EQ(done, 1);
}

// Endless motions have no completion of their own, so the transition count is what shows that they
// stopped.
TEST_F(Animations, endless_motions_end_with_their_object_and_cancel_spares_groups) {
    animations::breathingScale(box);
    advance(900);
    EXPECT_GT(engine::transition::countOf(box.get()), 0);
    box->removeSelf();
    advance(1700);
    EXPECT_EQ(engine::transition::countOf(box.get()), 0);

    auto group = engine::display::newGroup();
    auto light = engine::display::newRect(group.get(), 0, 0, 10, 10);
    animations::breathingAlpha(light);
    engine::transition::to(group, {.props = {{"x", 100}}, .time = 1000});
    advance(100);
    // Cancelling through the group stops the child's breathing but leaves the group's own move
    // running. The child keeps the alpha it had at that moment.
    animations::cancel(group);
    EXPECT_EQ(engine::transition::countOf(light.get()), 0);
    EXPECT_EQ(engine::transition::countOf(group.get()), 1);
    const double alpha = light->alpha;
    advance(2000);
    EXPECT_DOUBLE_EQ(light->alpha, alpha);
}

// Half a turn from 30 gives 210. At 520 ms the second turn is 20 ms old, about 14 degrees past 30,
// so the angle is below 60 instead of above 390.
TEST_F(Animations, circle_and_bobbing_cycles) {
    box->rotation = 30;
    animations::circle(box, {.time = 500});
    advance(250);
    EXPECT_NEAR(box->rotation, 210, 12);
    advance(270);
    EXPECT_LT(box->rotation, 60);  // reset at the start of each turn
    auto bob = engine::display::newRect(0, 100, 1, 1);
    animations::upDownAction(bob, {.time = 100});
    EXPECT_NEAR(peak(*bob, getY, 110), 105, 0.5);  // down first
    EXPECT_NEAR(peak(*bob, getY, 110, false), 95, 0.5);
}

// The fighter first draws back from y 900 to 1000, away from the enemy at 300, and "hurt" is
// reported once, between about 835 and 975 ms. By then the fighter is hidden; the enemy then jumps
// and must land exactly where it stood.
TEST_F(Animations, fighter_lunges_and_reports_the_hit) {
    auto enemy = engine::display::newRect(375, 300, 10, 10);
    box->y = 900;
    std::vector<std::string> phases;
    animations::fightAminitions(
        {.myObj = box, .enemyObj = enemy, .listener = [&](const animations::FightEvent& e) {
             phases.push_back(e.phase);
         }});
    advance(505);
    EXPECT_NEAR(box->xScale, 1.1, 0.01);
    EXPECT_NEAR(peak(*box, getY, 330), 1000, 0.5);
    EXPECT_TRUE(phases.empty());
    advance(140);
    EXPECT_EQ(phases, (std::vector<std::string>{"hurt"}));
    EXPECT_FALSE(box->isVisible);
    EXPECT_NEAR(box->y, -450, 1e-9);
    EXPECT_NEAR(box->xScale, 0.6, 1e-9);
    advance(60);
    EXPECT_LT(enemy->y, 300);  // the target jumps
    advance(200);
    EXPECT_DOUBLE_EQ(enemy->y, 300);
}

}  // namespace
