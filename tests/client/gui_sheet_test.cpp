/*
 * Follows sprite sheets from their descriptors to the screen. The first tests load descriptors and
 * check frame bounds and name lookup, the next check the play orders derived from them, and the
 * later ones build sprites and run them on the virtual clock. The last tests choose a player
 * figure's frames, from arguments or from userModel::data, and stack them. Frame numbers count
 * from 1, and a play order lists positions in the sheet, not the numbers in the frame names.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "assets/sheet/sheetDescriptor.h"
#include "engine/display/Display.h"
#include "gamelib/gUI_sheet.h"
#include "gui_support.h"
#include "model/userModel.h"

namespace {

using guitest::GuiTest;

// Both ends are included: run(2, 7) gives the six values 2 to 7. The size is a subtraction turned
// unsigned, so `to` must not lie more than one below `from`.
std::vector<int> run(int from, int to) {
    std::vector<int> v(to - from + 1);
    std::iota(v.begin(), v.end(), from);
    return v;
}

class Sheets : public GuiTest {};

TEST_F(Sheets, every_descriptor_loads_with_its_frames_inside_the_image) {
    struct Case {
        std::string path;
        size_t frames;
        int width, height;
    };
    const std::vector<Case> cases = {
        {"assets/sheet/effect/bong1", 7, 512, 1326},
        {"assets/sheet/effect/hudie1", 72, 127, 462},
        {"assets/sheet/effect/zhuwei", 12, 1076, 377},
        {"assets/sheet/effect/maque", 8, 958, 55},
        {"assets/sheet/role/enemy6", 59, 1124, 504},
        {"assets/sheet/role/enemy3", 26, 256, 512},
        {"assets/sheet/role/soldier1", 60, 1588, 256},
        {"assets/sheet/user_figure/user_figure", 53, 3357, 2027},
    };
    for (const auto& c : cases) {
        auto d = sheetDescriptor::load(c.path);
        ASSERT_TRUE(d) << c.path;
        EXPECT_EQ(d->sheet.frames.size(), c.frames) << c.path;
        EXPECT_EQ(d->frameIndex.size(), c.frames) << c.path;
        EXPECT_EQ(d->sheet.sheetContentWidth, c.width) << c.path;
        EXPECT_EQ(d->sheet.sheetContentHeight, c.height) << c.path;
        for (const auto& f : d->sheet.frames) {
            // Frames keep two pixels clear of the left and top edges, but may touch the right and
            // bottom ones.
            EXPECT_GE(f.x, 2);
            EXPECT_GE(f.y, 2);
            EXPECT_LE(f.x + f.width, c.width) << c.path;
            EXPECT_LE(f.y + f.height, c.height) << c.path;
            // A source width of 0 means there is none to check against.
            if (f.sourceWidth) {
                EXPECT_LE(f.sourceX + f.width, f.sourceWidth) << c.path;
            }
        }
    }
    // A missing descriptor answers null, which createEffectSprite and its like must handle.
    EXPECT_EQ(sheetDescriptor::load("assets/sheet/effect/noSuchEffect"), nullptr);
}

// Names sort as text, so "10" and "11" come before "2". The same holds under a folder:
// body/normal/0 is 15, then 1 and 10 to 18 follow, which puts body/normal/2 at 26.
TEST_F(Sheets, frame_numbers_follow_the_byte_order_of_the_names) {
    auto up = sheetDescriptor::load("assets/sheet/effect/up");
    ASSERT_TRUE(up);
    EXPECT_EQ(up->getFrameIndex("1"), 1);
    EXPECT_EQ(up->getFrameIndex("10"), 2);
    EXPECT_EQ(up->getFrameIndex("11"), 3);
    EXPECT_EQ(up->getFrameIndex("2"), 4);
    // The lookup matches the exact text, not the number it spells.
    EXPECT_EQ(up->getFrameIndex("01"), std::nullopt);

    auto figure = sheetDescriptor::load("assets/sheet/user_figure/user_figure");
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->getFrameIndex("body/honor/192"), 1);
    EXPECT_EQ(figure->getFrameIndex("body/honor/84"), 14);
    EXPECT_EQ(figure->getFrameIndex("body/normal/0"), 15);
    EXPECT_EQ(figure->getFrameIndex("body/normal/2"), 26);
    EXPECT_EQ(figure->getFrameIndex("head/1"), 34);
    EXPECT_EQ(figure->getFrameIndex("head/1001"), 36);
    EXPECT_EQ(figure->getFrameIndex("head/9"), 53);
    // Body and head frames share one source size, which lets them line up when stacked.
    for (const auto& f : figure->sheet.frames) {
        EXPECT_EQ(f.sourceWidth, 750);
        EXPECT_EQ(f.sourceHeight, 1334);
    }
}

TEST_F(Sheets, effects_play_their_frames_in_numeric_order) {
    struct Case {
        std::string name;
        std::vector<int> frames;
    };
    // Ten names sort as 1, 10, 2 to 9, so position 2 holds "10" and must play last, after
    // positions 3 to 10.
    std::vector<int> box = {1};
    for (int i = 3; i <= 10; ++i) box.push_back(i);
    box.push_back(2);
    const std::vector<Case> cases = {
        {"up", {1, 4, 5, 6, 7, 8, 9, 10, 11, 2, 3}},
        {"box_light", box},
        {"hudie", run(2, 16)},  // "00" is never shown
        {"fight_boom", {2, 7, 8, 9, 10, 11, 12, 13, 14, 3, 4, 5, 6}},
        {"bong1", run(2, 7)},
        {"xianhe", run(1, 12)},  // two-digit names: list order is numeric order
        {"hudie1", run(1, 72)},
    };
    for (const auto& c : cases) {
        auto d = sheetDescriptor::load("assets/sheet/effect/" + c.name);
        ASSERT_TRUE(d) << c.name;
        EXPECT_EQ(gUI::effectFrames(*d), c.frames) << c.name;
    }
}

// Each sequence is a block of neighbouring frames, and the blocks follow the alphabet: in enemy6
// f_dead starts at 31, f_fight at 40 and f_walk at 50.
TEST_F(Sheets, battle_figures_have_six_sequences_in_position_order) {
    auto soldier = sheetDescriptor::load("assets/sheet/role/soldier1");
    ASSERT_TRUE(soldier);
    auto seqs = gUI::roleSequences(*soldier);
    EXPECT_EQ(seqs.size(), 6u);
    // The second frame of a ten-frame block plays last, the same reordering as for effects with
    // ten numbered names.
    EXPECT_EQ(seqs["f_walk"], (std::vector<int>{51, 53, 54, 55, 56, 57, 58, 59, 60, 52}));
    EXPECT_EQ(seqs["b_dead"], (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 2}));

    auto enemy6 = gUI::roleSequences(*sheetDescriptor::load("assets/sheet/role/enemy6"));
    // Nine frames have no tenth to move, so list order is play order.
    EXPECT_EQ(enemy6["f_dead"], run(31, 39));
    EXPECT_EQ(enemy6["f_fight"].front(), 40);
    EXPECT_EQ(enemy6["f_walk"].front(), 50);

    auto enemy3 = gUI::roleSequences(*sheetDescriptor::load("assets/sheet/role/enemy3"));
    EXPECT_EQ(enemy3["b_walk"], run(8, 13));
    EXPECT_EQ(enemy3["f_fight"], run(17, 20));
    EXPECT_EQ(enemy3["f_dead"], run(14, 16));
}

TEST_F(Sheets, a_finite_effect_removes_itself_and_reports_the_end) {
    int done = 0;
    auto sprite = engine::as<engine::Sprite>(
        gUI::createEffectSprite({.name = "bong1", .time = 500, .onComplete = [&] { ++done; }}));
    // An unknown name gives a group instead of a sprite, so the cast is checked before use.
    ASSERT_TRUE(sprite);
    // The sheet has seven frames, but the play order leaves out the first.
    EXPECT_EQ(sprite->numFrames(), 6);
    EXPECT_TRUE(sprite->isPlaying());
    // The 500 ms cover the whole run, not one frame: the sprite is alive at 450 and gone at 600.
    advance(450);
    EXPECT_FALSE(sprite->isDead());
    advance(150);
    EXPECT_TRUE(sprite->isDead());
    EXPECT_EQ(done, 1);

    // With noRemove the callback still fires, taking the shared count to 2, but the sprite stays
    // on frame 4.
    auto kept = engine::as<engine::Sprite>(gUI::createEffectSprite(
        {.name = "plank", .time = 300, .onComplete = [&] { ++done; }, .noRemove = true}));
    advance(400);
    EXPECT_FALSE(kept->isDead());
    EXPECT_EQ(kept->frame(), 4);
    EXPECT_EQ(done, 2);
}

TEST_F(Sheets, an_endless_effect_never_ends_and_a_delayed_one_stands_still_first) {
    // A loop of 0 means without end, so this count must stay 0.
    int done = 0;
    auto endless = engine::as<engine::Sprite>(gUI::createEffectSprite(
        {.name = "box_light", .time = 600, .loop = 0, .onComplete = [&] { ++done; }}));
    auto delayed =
        engine::as<engine::Sprite>(gUI::createEffectSprite({.name = "plank", .time = 300, .delayTime = 300}));
    // The delay is 300 ms: at 200 the sprite still stands on frame 1, at 350 it plays.
    advance(200);
    EXPECT_FALSE(delayed->isPlaying());
    EXPECT_EQ(delayed->frame(), 1);
    advance(150);
    EXPECT_TRUE(delayed->isPlaying());
    // More than eight rounds of the endless effect's 600 ms.
    advance(5000);
    EXPECT_FALSE(endless->isDead());
    EXPECT_TRUE(endless->isPlaying());
    EXPECT_EQ(done, 0);

    auto started =
        engine::as<engine::Sprite>(gUI::createEffectSprite({.name = "flag_1", .loop = 0, .start = 5}));
    EXPECT_EQ(started->frame(), 5);
}

// Callers get an empty group rather than null, so they can place the result without a check. The
// final count shows that both placeholders from newImage were put into the parent.
TEST_F(Sheets, unknown_names_give_empty_groups) {
    auto effect = gUI::createEffectSprite({.name = "../secret"});
    EXPECT_STREQ(effect->typeName(), "group");
    EXPECT_EQ(effect->asGroup()->numChildren(), 0);
    EXPECT_STREQ(gUI::createRole("enemy8")->typeName(), "group");
    auto parent = engine::display::newGroup(nullptr);
    EXPECT_STREQ(gUI::newImage(parent.get(), "user_figure", "head/77")->typeName(), "group");
    EXPECT_STREQ(gUI::newImage(parent.get(), "hero", "head/1")->typeName(), "group");
    EXPECT_EQ(parent->numChildren(), 2);
}

TEST_F(Sheets, a_battle_figure_ends_its_fight_and_death_but_walks_for_ever) {
    auto role = engine::as<gUI::RoleSprite>(gUI::createRole("enemy3"));
    ASSERT_TRUE(role);
    EXPECT_FALSE(role->isPlaying());
    int ended = 0;
    // Fires once for each finished run: one death and two fights make 3, and the walk adds none.
    role->onSpriteComplete = [&](const engine::Event&) { ++ended; };
    role->setSequence("f_dead");
    EXPECT_EQ(role->numFrames(), 3);
    role->play();
    advance(600);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(role->isPlaying());
    // The frame counts within the sequence: 3 is the last of f_dead, which is frame 16 of the
    // sheet.
    EXPECT_EQ(role->frame(), 3);
    role->setSequence("f_fight");
    role->play();
    advance(600);
    // A finished sequence plays again from a bare play(), without setting it anew.
    role->play();
    advance(600);
    EXPECT_EQ(ended, 3);
    role->setSequence("b_walk");
    role->play();
    advance(3000);
    EXPECT_TRUE(role->isPlaying());
    EXPECT_EQ(ended, 3);
    EXPECT_FALSE(role->isDead());
}

TEST_F(Sheets, figure_frames_follow_figure_office_and_honour) {
    // These differ from the values passed in the cases, so a result taken from the player's record
    // by mistake would show.
    userModel::data.figureID = 1004;
    userModel::data.officeLV = 9;
    userModel::data.honorID = 193;
    struct Case {
        std::optional<int64_t> figure, office, honor;
        std::string body, head;
    };
    // The player's record is used when all three arguments are absent. With a figure given, a
    // missing office counts as 1 and a missing honour as none, so figure 5 alone wears
    // body/normal/1, not the player's office 9. An honour with a costume goes before the office.
    const std::vector<Case> cases = {
        {7, 12, 84, "body/honor/84", "head/7"},
        {5, std::nullopt, std::nullopt, "body/normal/1", "head/5"},
        {1003, 0, std::nullopt, "body/normal/0", "head/1003"},
        {std::nullopt, std::nullopt, std::nullopt, "body/honor/193", "head/1004"},
        {2, 18, 0, "body/normal/18", "head/2"},
        {2, 12, 3, "body/normal/12", "head/2"},  // an honour without a costume keeps the office's robe
    };
    for (const auto& c : cases) {
        auto f = gUI::figureFrames(c.figure, c.office, c.honor);
        EXPECT_EQ(f.body, c.body);
        EXPECT_EQ(f.head, c.head);
    }
    // Without an honour the body falls back to the player's office, 9.
    userModel::data.honorID = 0;
    EXPECT_EQ(gUI::figureFrames().body, "body/normal/9");
}

TEST_F(Sheets, a_figure_is_a_body_under_a_head_on_one_canvas) {
    auto figure = gUI::createBody(7, 12, 84);
    ASSERT_EQ(figure->numChildren(), 2);
    // Children count from 1 and later ones are drawn on top, so the head must come second.
    EXPECT_EQ(figure->child(1)->name, "body");
    EXPECT_EQ(figure->child(2)->name, "head");
    for (int i = 1; i <= 2; ++i) {
        // A missing frame would leave a group here, so the type shows that both were found.
        EXPECT_STREQ(figure->child(i)->typeName(), "image");
        EXPECT_EQ(figure->child(i)->width(), 750);
        EXPECT_EQ(figure->child(i)->height(), 1334);
    }
    // An id without a frame leaves its place empty.
    auto odd = gUI::createBody(42, 30, 0);
    EXPECT_STREQ(odd->child(1)->typeName(), "group");

    // Without a parent argument the image goes into the main group.
    auto head = gUI::newImage("user_figure", "head/1001");
    EXPECT_EQ(head->parent(), gUI::mainGroup().get());

    figure->x = 375;
    figure->y = 667;
    shot("player_figure");
    // The head lies above the robe on the shared canvas; the canvas around them is clear.
    EXPECT_TRUE(guitest::drawnAt(375, 560));
    EXPECT_TRUE(guitest::drawnAt(375, 900));
    EXPECT_FALSE(guitest::drawnAt(375, 300));
}

}  // namespace
