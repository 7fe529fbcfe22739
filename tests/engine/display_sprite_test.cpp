/*
 * Plays sprite sequences on a four-frame sheet and checks the events, frame numbers and playing
 * state they produce. The fixture draws the sheet itself, and sprites from its helper log each
 * event as phase plus frame, such as "next2". Time moves through loop::advance, so the frame a
 * sprite has reached follows from the sequence's time divided by its frame count.
 */
#include <string>
#include <vector>

#include "display_fixture.h"
#include "engine/display/Display.h"

using namespace engine;

namespace {

class DisplaySprite : public enginetest::HeadlessTest {
  protected:
    void SetUp() override {
        // The base must run first: it creates the assets folder and points the resource root at
        // it, which the image writing and loading below depend on.
        HeadlessTest::SetUp();
        writeStripes("walk.png", 40, 10, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
        SheetOptions opts;
        // Four stripes across 40 pixels are 10 wide each, so every frame covers exactly one
        // colour.
        for (int i = 0; i < 4; ++i) opts.frames.push_back({i * 10, 0, 10, 10});
        sheet = display::newImageSheet("assets/walk.png", opts);
        ASSERT_NE(sheet, nullptr);
    }

    std::shared_ptr<Sprite> make(SpriteSequence seq) {
        auto s = display::newSprite(nullptr, sheet, {std::move(seq)});
        // The listener is owned by the sprite, so a shared pointer in it would keep the sprite
        // alive through itself. The weak one can be locked because the sprite exists while its
        // event runs.
        s->addEventListener("sprite", [this, w = std::weak_ptr<Sprite>(s)](Event& e) {
            events.push_back(e.phase + std::to_string(w.lock()->frame()));
            return true;
        });
        return s;
    }

    SheetPtr sheet;
    std::vector<std::string> events;
};

TEST_F(DisplaySprite, sequences_run_forward_bounce_and_by_frame_list) {
    struct Case {
        const char* what;
        SpriteSequence seq;
        double runFor;
        std::vector<std::string> events;
        int frameAtEnd;
        bool playingAtEnd;
    };
    // A 400 ms sequence of 4 frames changes every 100 ms. Bouncing visits 1 2 3 4 3 2 1, six
    // changes or 600 ms. Frame numbers are positions in the sequence: the list {4, 2} reports 1
    // and 2.
    const Case cases[] = {
        {"forward twice",
         {.name = "walk", .start = 1, .count = 4, .time = 400, .loopCount = 2},
         1000,
         {"began1", "next2", "next3", "next4", "loop1", "next2", "next3", "next4", "ended4"},
         4,
         false},
        {"bounce once",
         {.name = "walk", .start = 1, .count = 4, .time = 400, .loopCount = 1, .loopDirection = "bounce"},
         1000,
         {"began1", "next2", "next3", "next4", "next3", "next2", "ended1"},
         1,
         false},
        {"frame list for ever",
         {.name = "blink", .frames = {4, 2}, .time = 200},
         450,
         {"began1", "next2", "loop1", "next2", "loop1"},
         1,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        auto s = make(c.seq);
        s->play();
        loop::advance(c.runFor);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(s->frame(), c.frameAtEnd);
        EXPECT_EQ(s->isPlaying(), c.playingAtEnd);
        s->removeSelf();
    }
}

TEST_F(DisplaySprite, pause_keeps_position_and_set_frame_and_sequence_jump) {
    auto s = display::newSprite(
        nullptr, sheet,
        {{.name = "a", .start = 1, .count = 4, .time = 400}, {.name = "b", .frames = {3, 4}, .time = 100}});
    s->play();
    loop::advance(150);
    EXPECT_EQ(s->frame(), 2);
    s->pause();
    loop::advance(1000);
    EXPECT_EQ(s->frame(), 2);
    s->play();
    // The pause came at 150 ms, so 100 more make 250 and frame 3.
    loop::advance(100);
    EXPECT_EQ(s->frame(), 3);
    s->setFrame(1);
    EXPECT_EQ(s->frame(), 1);
    loop::advance(101);
    EXPECT_EQ(s->frame(), 2);
    s->setSequence("b");
    EXPECT_EQ(s->sequence(), "b");
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->numFrames(), 2);
    s->setSequence("missing");
    EXPECT_EQ(s->sequence(), "b");
    // A sprite removed from inside its own event stops without harm.
    s->addEventListener("sprite", [s](Event& e) {
        if (e.phase == "next") s->removeSelf();
        return true;
    });
    // Sequence "b" changes every 50 ms, so the removal comes early and the clock then runs on over
    // a removed sprite.
    s->play();
    loop::advance(200);
    EXPECT_TRUE(s->isDead());
}

}  // namespace
