// Celebrations as the player sees them, on the virtual clock over the local server's tables:
// the halo popup, the recruit effect, the unlock show, the miracle banner, the wife arrival,
// one blow of a fight and the sliders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "engine/audio/Audio.h"
#include "engine/core/Loop.h"
#include "engine/display/Display.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/input/Input.h"
#include "gamelib/gFunc.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_fight.h"
#include "gui_support.h"
#include "model/userModel.h"
#include "scene/home/servantViewModel.h"
#include "support/harness/ClientHarness.h"
#include "support/TestEnv.h"
#include "support/drawn/DrawnFrame.h"
#include "tools/common.h"
#include "ui/module/strokeText.h"
#include "ui/ui.h"

namespace {

using guitest::GuiTest;
using nlohmann::json;

// The length of one loop step in virtual milliseconds. Tests add it where an effect shows only on
// the step after its time has come.
constexpr double kFrame = engine::loop::kFrameMs;

// Fills the global tables and the player's data before each test and empties them afterwards. The
// helpers look nodes up by name on the stage, so the tests need no pointers into the popups they
// check.
class Celebrate : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The player's servants and wives as the local server's tables make them.
        const json& reply = harness::serverTables();
        // Emptied first, so no table from an earlier test is left among the new ones.
        serverData::data = json::object();
        for (const auto& row : reply["info"]) {
            const auto& schema = serverData::schema();
            auto entry = schema.find(row[0].get<std::string>());
            // A row begins with its table's id, and the schema gives the name under which the
            // table is stored. Ids unknown to the schema are passed over.
            if (entry == schema.end()) continue;
            serverData::data[(*entry)["name"].get<std::string>()] = serverData::mapConfig(row);
        }
        // Has to follow the loop above, since the servants and wives are made from the tables it
        // stores.
        userModel::initUserData();
        // All servants start locked, so a test owns just those it names through own(), and the set
        // popups count from a known state.
        for (auto& [id, s] : userModel::data.servants) s.isLock = 1;
        // Taken last, so whatever is on the stage at this point survives TearDown.
        base_ = engine::stage()->numChildren();
    }
    void TearDown() override {
        // A show that is removed before its end keeps its waiting servants in this list, so it is
        // emptied by hand for the next test.
        userModel::data.unLockServantList.clear();
        // Children are numbered from 1, so the one at numChildren() is the topmost. They are taken
        // off from the top until the count from SetUp is reached.
        while (engine::stage()->numChildren() > base_)
            engine::stage()->child(engine::stage()->numChildren())->removeSelf();
        serverData::data = json::object();
        userModel::init();
        GuiTest::TearDown();
    }

    static void own(std::initializer_list<int> ids) {
        // at() throws for an unknown id, so a mistyped servant fails the test instead of adding an
        // empty one to the map.
        for (int id : ids) userModel::data.servants.at(id).isLock = 0;
    }
    static engine::ObjectPtr one(const std::string& name) {
        // With several matches the last one found is taken; without a match the result is null.
        auto all = named(name);
        return all.empty() ? nullptr : all.back();
    }
    static std::string textOf(const std::string& name) {
        auto o = one(name);
        if (auto t = engine::as<engine::Text>(o)) return t->text();
        if (auto s = engine::as<ui::StrokeText>(o)) return s->text();
        return "<none>";
    }
    static bool onScreen(const engine::ObjectPtr& o) {
        // Null and removed objects count as not visible, so callers may pass the result of one()
        // unchecked.
        if (!o || o->isDead()) return false;
        const auto b = o->contentBounds();
        return b.width() > 0 && b.xMin >= 0 && b.xMax <= ui::_W && b.yMin >= 0 && b.yMax <= ui::_H;
    }
    // Sounds played whose file lies at `path` (folder and name, no extension).
    static int playedFile(const std::string& path) {
        // The dot after the path ends the number: "servant/1." does not match a file such as
        // servant/12 with its extension.
        const auto& records = engine::audio::records();
        return static_cast<int>(std::count_if(records.begin(), records.end(), [&](const auto& r) {
            return r.kind == engine::audio::Record::Kind::Play &&
                   r.path.find(path + ".") != std::string::npos;
        }));
    }
    int soundCount(const std::string& name) {
        const auto played = sounds();
        return static_cast<int>(
            std::count_if(played.begin(), played.end(), [&](const auto& s) { return s.first == name; }));
    }
    // The stage's position of an object among the stage's children (1-based), 0 when absent.
    static int layerOf(const engine::ObjectPtr& o) {
        // Later children are drawn over earlier ones, so of two objects the one with the greater
        // position lies on top.
        auto& stage = *engine::stage();
        for (int i = 1; i <= stage.numChildren(); ++i)
            if (stage.child(i) == o) return i;
        return 0;
    }
    // The number of stage children at the end of SetUp, and the level to which TearDown brings the
    // stage back.
    int base_ = 0;
};

// ---- Halo popup ----

TEST_F(Celebrate, every_halo_kind_waits_a_second_before_a_touch_closes_it) {
    for (int kind = 1; kind <= 5; ++kind) {
        // The set kinds 4 and 5 need a servant belonging to their set, here 30 and 35; the other
        // three take 39.
        auto popup = gUI::upgradeHalo(kind, 2, kind == 4 ? 30 : kind == 5 ? 35 : 39);
        ASSERT_TRUE(popup) << kind;
        advance(900);
        // The popup's first child is the one that takes the touches. This touch comes at 900 ms,
        // the next at 900 + 200 + 100 = 1200 ms.
        press(popup->child(1));
        advance(200);
        EXPECT_FALSE(popup->isDead()) << kind << ": a touch in the first second is swallowed";
        advance(100);
        press(popup->child(1));
        EXPECT_FALSE(popup->isDead()) << kind << ": it goes 100 ms after the finger lifts";
        advance(100);
        EXPECT_TRUE(popup->isDead()) << kind;
    }
    // Kinds run from 1 to 5; a number on either side of them gives null.
    EXPECT_FALSE(gUI::upgradeHalo(6, 1, 1));
    EXPECT_FALSE(gUI::upgradeHalo(0, 1, 1));
}

TEST_F(Celebrate, the_halo_popup_reads_levels_and_percentages_on_its_bar) {
    struct Case {
        int kind, level, servantID;
        std::vector<int> owned;
        const char *from, *to, *pctFrom, *pctTo, *setName, *effect;
    };
    // Kinds 1 to 3 show the level passed and the one before it, at 5% a level: level 3 reads 10%
    // to 15%. Kind 4 gives 20% for each member owned, so three owned read 40% to 60%. Kind 5 gives
    // 15% each, so four read 45% to 60%.
    const std::vector<Case> cases = {
        {2, 3, 35, {}, "Lv : 2", "Lv : 3", "10%", "15%", "奸臣当道", "全属性增加"},
        {1, 1, 30, {}, "Lv : 0", "Lv : 1", "0%", "5%", "巾帼英雄", "全属性增加"},
        {3, 4, 39, {}, "Lv : 3", "Lv : 4", "15%", "20%", "称雄西域", "全属性增加"},
        // The set popups count the members owned, whatever level is passed.
        {4, 1, 32, {30, 31, 32}, "Lv : 2", "Lv : 3", "40%", "60%", "巾帼五虎", "武力属性增加"},
        {5, 9, 38, {35, 36, 37, 38}, "Lv : 3", "Lv : 4", "45%", "60%", "四大奸臣", "武力、政治属性增加"},
    };
    for (const auto& c : cases) {
        // Locks everyone again, since servants owned in an earlier case would be counted in the
        // next one.
        for (auto& [id, s] : userModel::data.servants) s.isLock = 1;
        for (int id : c.owned) own({id});
        auto popup = gUI::upgradeHalo(c.kind, c.level, c.servantID);
        EXPECT_EQ(one("txtLvFrom")->alpha, 0) << c.kind << ": the lines wait for the title's stamp";
        advance(700);
        EXPECT_EQ(textOf("txtLvFrom"), c.from) << c.kind;
        EXPECT_EQ(textOf("txtLvTo"), c.to) << c.kind;
        EXPECT_EQ(textOf("txtPctFrom"), c.pctFrom) << c.kind;
        EXPECT_EQ(textOf("txtPctTo"), c.pctTo) << c.kind;
        EXPECT_EQ(textOf("txtSetName"), c.setName) << c.kind;
        EXPECT_EQ(textOf("txtEffect"), c.effect) << c.kind;
        // The lines lie on the bar, in view and readable.
        for (const char* n : {"txtSetName", "txtLvFrom", "txtLvTo", "txtEffect", "txtPctFrom", "txtPctTo"}) {
            // By 700 ms the lines must be fully opaque and lie within 40 of the bar's middle at y
            // 903.
            auto line = one(n);
            EXPECT_TRUE(onScreen(line)) << c.kind << " " << n;
            EXPECT_NEAR(line->alpha, 1, 1e-9) << c.kind << " " << n;
            EXPECT_NEAR(line->contentBounds().center().y, 903, 40) << c.kind << " " << n;
        }
        if (c.kind == 2) shot("halo_kind2");
        EXPECT_TRUE(drawn::frameIsHonest("halo_kind2"));
        if (c.kind == 4) shot("halo_set_kind4");
        EXPECT_TRUE(drawn::frameIsHonest("halo_set_kind4"));
        popup->removeSelf();
    }
}

TEST_F(Celebrate, the_set_popup_puts_the_new_member_last_and_greys_those_not_yet_gained) {
    // Servant 32 is owned before the popup opens, as a set popup counts members already unlocked.
    own({30, 31, 32});
    auto popup = gUI::upgradeHalo(4, 1, 32);
    advance(700);
    // Order 30, 31, 32, 33, 34 with 32 swapped into the last place.
    struct Place {
        int id;
        double x, seenAt;  // where it stands, and a column where no later figure covers it
    };
    // After the swap the order is 30, 31, 34, 33, 32, and the places in that order are x 100, 650,
    // 256, 540 and 400. The new member comes last, so its figure covers the others.
    for (const auto& [id, x, seenAt] :
         std::vector<Place>{{30, 100, 60}, {31, 650, 720}, {34, 256, 200}, {33, 540, 560}, {32, 400, 400}}) {
        auto figure = one("servant" + std::to_string(id));
        ASSERT_TRUE(figure) << id;
        EXPECT_NEAR(figure->contentBounds().center().x, x, 1) << id;
        // Drawn grey: the colour channels of a locked member's figure are equal (at its robe, below the shoulders).
        const auto c = guitest::pixelAt(static_cast<int>(seenAt), 620);
        const bool grey = std::abs(c.r - c.g) < 4 && std::abs(c.g - c.b) < 4;
        EXPECT_EQ(grey, id == 33 || id == 34) << id << ": " << c.r << "," << c.g << "," << c.b;
    }
    // A single halo shows its servant alone at the centre.
    popup->removeSelf();
    // Checks the other layout: with a kind that belongs to no set, one figure stands in the middle
    // and no set member is drawn.
    gUI::upgradeHalo(3, 2, 39);
    EXPECT_EQ(named("servant39").size(), 1u);
    EXPECT_NEAR(one("servant39")->contentBounds().center().x, ui::_MW, 1);
    EXPECT_TRUE(named("servant30").empty());
}

// ---- Recruit effect ----

TEST_F(Celebrate, the_recruit_effect_plays_its_music_until_the_player_dismisses_it) {
    own({1});
    int done = 0;
    // The option is an address into the global map of servants, so the entry has to stay there
    // while the effect is shown.
    auto effect = gUI::showRecruitingEffect(
        {.tServantModel = &userModel::data.servants.at(1), .onComplete = [&] { ++done; }, .showTitle = true});
    ASSERT_TRUE(effect);
    EXPECT_EQ(soundCount("up_bgm"), 1);
    advance(300);
    // Taps are ignored during the fade. At 300 ms the tap does nothing; the same tap after 600 ms
    // closes the effect.
    tap(effect->child(1));
    EXPECT_FALSE(effect->isDead()) << "still fading in";
    advance(300);
    shot("recruit_effect");
    EXPECT_TRUE(drawn::frameIsHonest("recruit_effect"));
    EXPECT_TRUE(onScreen(one("imgRecruitTitle")));
    EXPECT_TRUE(onScreen(one("servant1")));
    tap(effect->child(1));
    EXPECT_TRUE(effect->isDead());
    EXPECT_EQ(done, 1);
    const auto& records = engine::audio::records();
    // The music is tied to its stop by the channel: first the play record is found, then a stop on
    // that same channel. A stop of some other sound would not do.
    const auto music = std::find_if(records.begin(), records.end(), [](const auto& r) {
        return r.kind == engine::audio::Record::Kind::Play && r.path.find("up_bgm") != std::string::npos;
    });
    // music is dereferenced in the search below, so it must not be end().
    ASSERT_NE(music, records.end());
    const bool stopped = std::any_of(records.begin(), records.end(), [&](const auto& r) {
        return r.kind == engine::audio::Record::Kind::Stop && r.channel == music->channel;
    });
    EXPECT_TRUE(stopped) << "the music stops with the effect, while still playing";
}

TEST_F(Celebrate, the_recruit_effect_lists_the_servants_books_and_their_total) {
    own({1});
    // A reference, so clearing the books further down changes the player's own servant, from which
    // the second effect is built.
    auto& servant = userModel::data.servants.at(1);
    // The checks below read the first book and the first txtBook, which needs at least one.
    ASSERT_FALSE(servant.books.empty());
    gUI::showRecruitingEffect({.tServantModel = &servant});
    advance(600);
    EXPECT_EQ(named("book").size(), servant.books.size());
    EXPECT_TRUE(named("imgRecruitTitle").empty()) << "no title without the flag";
    auto first = engine::as<engine::Text>(named("txtBook").front());
    EXPECT_EQ(first->text(),
              "《" + servant.books[0].name + "》 Lv" + std::to_string(servant.books[0].bookLV));
    EXPECT_TRUE(onScreen(one("numBookTotal")));
    // The total is drawn as one image per digit, so its child count tells how many digits it has.
    EXPECT_GT(engine::as<engine::Group>(one("numBookTotal"))->numChildren(), 0);
    for (const auto& cell : named("book")) EXPECT_TRUE(onScreen(cell));
    // No pointer was kept, so the effect is removed as the topmost child of the stage. It must go
    // before the second one is opened, or its books would be counted too.
    engine::stage()->child(engine::stage()->numChildren())->removeSelf();

    // A servant without books: an empty list and a total of 0 (one digit image).
    servant.books.clear();
    gUI::showRecruitingEffect({.tServantModel = &servant});
    advance(600);
    EXPECT_TRUE(named("book").empty());
    EXPECT_EQ(engine::as<engine::Group>(one("numBookTotal"))->numChildren(), 1);
    // Without a servant there is nothing to present and the result is null.
    EXPECT_FALSE(gUI::showRecruitingEffect({}));
}

// ---- Unlock show ----

class UnlockShow : public Celebrate {
  protected:
    // Runs the typed line to its end with a tap and continues with another.
    // Lets the show run until a line is being typed.
    void waitForLine() {
        // Gives up after sixty frames, so a line that never comes shows up as a failed check in
        // the caller and not as an endless loop.
        for (int i = 0; i < 60 && named("typingMask").empty(); ++i) advance(kFrame);
    }
    // The first tap fills in the rest of the line, the second goes on to what follows. The local
    // pointer keeps the mask alive over both.
    void finishLine() {
        waitForLine();
        auto mask = one("typingMask");
        ASSERT_TRUE(mask);
        tap(mask);
        tap(mask);
    }
    // Dismisses the recruit effect on top once it has faded in.
    void dismissRecruit() {
        // The effect takes no tap until its fade is over, so this wait has to come first.
        advance(520);
        auto effect = named("recruitEffect");
        ASSERT_FALSE(effect.empty());
        tap(engine::as<engine::Group>(effect.back())->child(1));
    }
    // The speakers in the order heard. A name is added only when it differs from the last, so
    // reading the same line twice adds nothing.
    std::vector<std::string> speakers;
    void hearSpeaker() {
        const std::string s = textOf("txtSpeaker");
        if (!s.empty() && (speakers.empty() || speakers.back() != s)) speakers.push_back(s);
    }
    // One servant greeted: the servant's line, then the player's answer.
    void greet() {
        // The speaker has to be read before finishLine(), because its second tap already moves the
        // show to the next speaker.
        waitForLine();
        hearSpeaker();
        finishLine();
        waitForLine();
        hearSpeaker();
        finishLine();
    }
};

TEST_F(UnlockShow, types_a_line_at_50_ms_a_character_and_a_tap_completes_it) {
    userModel::data.unLockServantList = {1};
    auto stage = gUI::showUnLockServant();
    ASSERT_TRUE(stage);
    advance(200 + 100 + kFrame);  // fade in, then the servant slides in
    EXPECT_EQ(textOf("txtSpeaker"), "张良");
    EXPECT_EQ(playedFile("servant/1"), 1) << "the servant's voice";
    // At 50 ms a character, 150 ms make three characters. One more or less is allowed for where
    // the frames fall.
    advance(150);
    // Counts characters and not bytes, since a Chinese character takes three bytes in UTF-8.
    const auto typed = common::ustring(textOf("txtSpeech"));
    EXPECT_GE(typed.size(), 2u);
    EXPECT_LE(typed.size(), 4u);
    shot("unlock_show_dialogue");
    EXPECT_TRUE(drawn::frameIsHonest("unlock_show_dialogue"));
    EXPECT_TRUE(onScreen(one("txtSpeech")));
    // Two points tell the figures apart: (520, 500) on the servant and (230, 880) on the player.
    // The second must be empty now and filled once the player answers.
    EXPECT_TRUE(guitest::drawnAt(520, 500)) << "the servant stands in the right half";
    EXPECT_FALSE(guitest::drawnAt(230, 880));
    tap(one("typingMask"));
    const std::string whole = textOf("txtSpeech");
    EXPECT_GT(common::ustring(whole).size(), 10u) << "a tap shows the whole line";
    // Ten more characters could have been typed in this time, so an unchanged text means that
    // typing has ended.
    advance(500);
    EXPECT_EQ(textOf("txtSpeech"), whole) << "the timer stopped";
    tap(one("typingMask"));
    advance(150);
    EXPECT_EQ(textOf("txtSpeaker"), "我");
    EXPECT_TRUE(named("imgServant").empty()) << "the servant left for the player";
    shot("unlock_show_answer");
    EXPECT_TRUE(drawn::frameIsHonest("unlock_show_answer"));
    ASSERT_TRUE(one("imgPlayer"));
    EXPECT_TRUE(guitest::drawnAt(230, 880)) << "the player's figure stands above the dialogue box";
}

TEST_F(UnlockShow, two_servants_are_greeted_then_presented_in_list_order) {
    userModel::data.unLockServantList = {1, 2};
    int done = 0;
    auto stage = gUI::showUnLockServant(false, [&] { ++done; });
    // All greetings come first and the presentations after them, so both servants are greeted
    // before the first recruit effect appears.
    greet();
    greet();
    EXPECT_EQ(speakers, (std::vector<std::string>{"张良", "我", "萧何", "我"}));
    advance(100);
    EXPECT_TRUE(onScreen(one("servant1"))) << "the first recruit effect";
    // The first argument decides whether the recruit effects carry their title; it is false here.
    EXPECT_TRUE(named("imgRecruitTitle").empty());
    dismissRecruit();
    EXPECT_TRUE(onScreen(one("servant2")));
    EXPECT_EQ(userModel::data.unLockServantList.size(), 2u) << "emptied only at the end";
    EXPECT_EQ(done, 0);
    dismissRecruit();
    // The show ends a little after the last effect is dismissed, and only then empties the list
    // and calls onDone.
    advance(100 + 2 * kFrame);
    EXPECT_TRUE(userModel::data.unLockServantList.empty());
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(stage->isDead());
    EXPECT_FALSE(gUI::isUnLockShowRunning());
}

TEST_F(UnlockShow, servants_listed_during_the_show_are_greeted_after_the_others_and_not_lost) {
    struct Case {
        const char* when;
        bool duringRecruit;
    };
    // Servant 3 arrives either between the two greetings or after the first presentation. In the
    // second case the show has to go back to the dialogue after servant 2 and then present once
    // more.
    for (const auto& c :
         std::vector<Case>{{"during the dialogue", false}, {"during the presentations", true}}) {
        // The list belongs to the fixture and would otherwise still hold the speakers of the first
        // case.
        speakers.clear();
        userModel::data.unLockServantList = {1, 2};
        int done = 0;
        gUI::showUnLockServant(true, [&] { ++done; });
        greet();
        // Called after servant 1 has been greeted, so 3 must wait behind 2, both in the dialogue
        // and in the presentations.
        if (!c.duringRecruit) userModel::unLockServant(3);
        greet();
        if (!c.duringRecruit) greet();
        advance(100);
        dismissRecruit();
        if (c.duringRecruit) userModel::unLockServant(3);
        dismissRecruit();
        if (!c.duringRecruit) {
            EXPECT_TRUE(onScreen(one("servant3"))) << c.when;
            dismissRecruit();
        } else {
            // Here the late servant is greeted only after the two presentations, which is why one
            // more greeting stands in this branch.
            greet();
            advance(100);
            dismissRecruit();
        }
        EXPECT_EQ(speakers, (std::vector<std::string>{"张良", "我", "萧何", "我", "韩信", "我"})) << c.when;
        advance(100 + 2 * kFrame);
        EXPECT_TRUE(userModel::data.unLockServantList.empty()) << c.when;
        EXPECT_EQ(done, 1) << c.when;
        EXPECT_FALSE(gUI::isUnLockShowRunning()) << c.when;
    }
}

TEST_F(UnlockShow, a_second_call_during_a_show_greets_nobody_twice) {
    userModel::data.unLockServantList = {1, 2};
    int second = 0;
    gUI::showUnLockServant();
    advance(350);
    // While a show runs, a further call returns null and its callback is dropped. The voice count
    // below confirms that no second greeting was started.
    EXPECT_FALSE(gUI::showUnLockServant(false, [&] { ++second; }));
    greet();
    greet();
    EXPECT_EQ(std::count(speakers.begin(), speakers.end(), "张良"), 1);
    EXPECT_EQ(playedFile("servant/1"), 1);
    EXPECT_EQ(second, 0);
}

TEST_F(UnlockShow, an_empty_list_shows_nothing_and_calls_nothing) {
    int done = 0;
    const int before = engine::stage()->numChildren();
    // An empty list gives null, and the callback is not called even later, so a caller cannot
    // count on it to go on.
    EXPECT_FALSE(gUI::showUnLockServant(true, [&] { ++done; }));
    advance(1000);
    EXPECT_EQ(engine::stage()->numChildren(), before);
    EXPECT_EQ(done, 0);
}

TEST_F(UnlockShow, a_set_member_brings_its_set_popup_under_the_next_recruit_effect) {
    own({30, 31});
    userModel::unLockServant(32);  // the caller has unlocked it
    // Sets the list outright, so the order is fixed: the set member first, servant 1 after it.
    userModel::data.unLockServantList = {32, 1};
    // With 30, 31 and 32 owned the set has three members, which is the level read from the popup
    // below.
    own({32});
    gUI::showUnLockServant(true);
    greet();
    greet();
    advance(100);
    EXPECT_TRUE(onScreen(one("imgRecruitTitle")));
    dismissRecruit();
    // The popup appears once the set member's own effect is dismissed, together with the effect
    // for the next servant.
    auto halo = one("haloPopup");
    ASSERT_TRUE(halo) << "the five-member set popup";
    auto next = named("recruitEffect");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_GT(layerOf(next.back()), layerOf(halo)) << "the next recruit effect lies above it";
    EXPECT_TRUE(onScreen(one("imgRecruitTitle")));
    // The popup runs on under the effect that covers it, so its level can be read before that
    // effect is dismissed.
    advance(700);
    EXPECT_EQ(textOf("txtLvTo"), "Lv : 3");
    dismissRecruit();
    advance(200);
    EXPECT_FALSE(gUI::isUnLockShowRunning());
    EXPECT_FALSE(halo->isDead()) << "the set popup stays until the player closes it";
}

TEST_F(UnlockShow, an_id_without_a_servant_is_passed_over) {
    userModel::data.unLockServantList = {999, 1};
    int done = 0;
    gUI::showUnLockServant(false, [&] { ++done; });
    // A single greeting is enough, as 999 takes up neither a line nor a presentation.
    greet();
    EXPECT_EQ(speakers, (std::vector<std::string>{"张良", "我"}));
    advance(100);
    dismissRecruit();
    advance(100 + 2 * kFrame);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(userModel::data.unLockServantList.empty());
}

TEST_F(UnlockShow, a_show_removed_from_the_stage_stops_and_loses_nobody) {
    userModel::data.unLockServantList = {1, 2};
    int done = 0;
    auto stage = gUI::showUnLockServant(false, [&] { ++done; });
    waitForLine();
    advance(100);
    // Removes the show in the middle of a line. The long wait after it would bring out a timer
    // that still runs.
    stage->removeSelf();  // everything above the scenes was cleared
    advance(3000);
    EXPECT_EQ(done, 0);
    // Nobody is struck from the list before the show is complete, so the next call starts again
    // with both servants.
    EXPECT_EQ(userModel::data.unLockServantList, (std::vector<int64_t>{1, 2}));
    EXPECT_FALSE(gUI::isUnLockShowRunning());
    // The next call greets them.
    ASSERT_TRUE(gUI::showUnLockServant(false, [&] { ++done; }));
    greet();
    greet();
    advance(100);
    dismissRecruit();
    dismissRecruit();
    advance(100 + 2 * kFrame);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(userModel::data.unLockServantList.empty());
}

TEST_F(Celebrate, popups_removed_by_others_run_nothing_more) {
    own({1});
    int calls = 0;
    auto recruit = gUI::showRecruitingEffect(
        {.tServantModel = &userModel::data.servants.at(1), .onComplete = [&] { ++calls; }});
    const auto& records = engine::audio::records();
    // The effect has just started, so the newest record is its music. The channel is copied now,
    // as later sounds add further records.
    const int music = records.back().channel;
    advance(100);
    recruit->removeSelf();
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [&](const auto& r) {
        return r.kind == engine::audio::Record::Kind::Stop && r.channel == music;
    })) << "its music stops with it";
    // Removed at 500 ms, while its opening animation is still under way.
    auto halo = gUI::upgradeHalo(1, 2, 30);
    advance(500);
    halo->removeSelf();
    gUI::marryAnimations(1, [&] { ++calls; });
    advance(500);
    // Removed before the greeting, so the bubble must not appear in the three seconds that follow.
    one("wifeArrival")->removeSelf();
    advance(3000);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(named("bubble").empty());
    EXPECT_EQ(engine::stage()->numChildren(), base_);
}

// ---- Voice lines ----

TEST_F(Celebrate, a_servant_speaks_its_own_line_and_one_without_a_line_stays_silent) {
    auto model = gFunc::getModel<scene::home::servantViewModel>("home.servantView");
    ASSERT_TRUE(model);
    // The result is optional: a channel when a line was played, and nothing for ids without one,
    // such as 0, 52, 999 and -1.
    auto channel = model->getVoice(5);
    ASSERT_TRUE(channel.has_value());
    EXPECT_GE(*channel, 0);
    EXPECT_EQ(playedFile("servant/5"), 1);
    for (int id : {0, 52, 999, -1}) EXPECT_FALSE(model->getVoice(id).has_value()) << id;
    // Counts every sound played, so the four silent ids have not played some other file either.
    EXPECT_EQ(sounds().size(), 1u);
}

// ---- Miracle banner ----

TEST_F(Celebrate, the_miracle_banner_runs_its_timeline_and_leaves_nothing_behind) {
    // Stands for the screen that shows the banner. gUI::miracle returns the banner and the test
    // inserts it.
    auto view = engine::display::newGroup(engine::stage().get());
    const int before = view->numChildren();
    auto banner = gUI::miracle(1);
    view->insert(banner);
    EXPECT_EQ(soundCount("miracle"), 1);
    // The strip crosses from -_MW to _MW in about half a second, which puts it near 0 after 250
    // ms. The wide tolerance there allows for frame steps.
    EXPECT_NEAR(one("imgStrip")->x, -ui::_MW, 1);
    advance(250);
    EXPECT_NEAR(one("imgStrip")->x, 0, 30) << "halfway";
    advance(260);
    EXPECT_NEAR(one("imgStrip")->x, ui::_MW, 1);
    EXPECT_FALSE(one("imgTrigger")->isVisible);
    EXPECT_NEAR(one("imgLabel")->contentBounds().center().y, 135, 2);
    advance(800);  // 1310
    EXPECT_TRUE(one("imgTrigger")->isVisible);
    EXPECT_TRUE(onScreen(one("imgLabel"))) << "stamped down";
    EXPECT_TRUE(named("txtMiracle").empty());
    // Times add up from the start: 510, 1310, then 2110 and one frame for the text, and after the
    // next 850 the box has risen to its place.
    advance(800 + kFrame);  // the text box has faded in
    EXPECT_EQ(textOf("txtMiracle"), "天降祥瑞，商产收益翻倍！");
    advance(850);  // risen
    EXPECT_NEAR(one("imgTextBox")->y, 250, 1);
    EXPECT_NEAR(one("txtMiracle")->contentBounds().center().y, 246, 3);
    EXPECT_TRUE(onScreen(one("txtMiracle")));
    shot("miracle_banner");
    EXPECT_TRUE(drawn::frameIsHonest("miracle_banner"));
    EXPECT_EQ(soundCount("seal"), 2);
    // The banner is now on its way out: it still exists but is no longer fully opaque. 600 ms
    // later it has removed itself.
    advance(1300 + 500);
    EXPECT_FALSE(banner->isDead());
    EXPECT_LT(banner->alpha, 0.9);
    advance(600);
    EXPECT_TRUE(banner->isDead());
    EXPECT_EQ(view->numChildren(), before);
    EXPECT_TRUE(named("imgStrip").empty());
}

TEST_F(Celebrate, two_miracles_run_side_by_side_and_a_left_screen_ends_its_banner_quietly) {
    auto view = engine::display::newGroup(engine::stage().get());
    auto first = gUI::miracle(1);
    view->insert(first);
    advance(300);
    auto second = gUI::miracle(3);
    view->insert(second);
    // The first banner is at 2700 ms and the second at 2400 ms, so both show their text at the
    // same time.
    advance(2400);
    EXPECT_EQ(named("txtMiracle").size(), 2u);
    advance(3200);
    EXPECT_TRUE(first->isDead());
    EXPECT_TRUE(second->isDead());
    EXPECT_EQ(view->numChildren(), 0);

    // The banner takes no input: a tap on it reaches the screen below.
    int taps = 0;
    auto button = engine::display::newRect(view.get(), ui::_MW, 150, 300, 100);
    button->addEventListener("tap", [&](engine::Event&) {
        ++taps;
        return true;
    });
    view->insert(gUI::miracle(1));
    advance(1500);
    // The banner is on view at this moment and the button lies beneath it, so the count tells
    // whether the tap went through.
    engine::input::tapAt(ui::_MW, 150);
    advance(2 * kFrame);
    EXPECT_EQ(taps, 1);
    // Lets the banner finish before the button is taken away, so nothing of this part runs into
    // the next.
    advance(5000);
    button->removeSelf();

    // Leaving the screen after a second: nothing more runs, not even the second stamp.
    engine::audio::clearRecords();
    // With the sound records cleared, the stamps counted below belong to this banner alone. Its
    // first one falls within the second it is left to run; the other must not follow.
    auto screen = engine::display::newGroup(engine::stage().get());
    screen->insert(gUI::miracle(2));
    advance(1000);
    screen->removeSelf();
    advance(6000);
    EXPECT_EQ(soundCount("seal"), 1);
    EXPECT_TRUE(named("miracleBanner").empty());
    // An id without a row still runs and removes itself, with an empty line.
    auto unknown = gUI::miracle(99);
    engine::stage()->insert(unknown);
    advance(6000);
    EXPECT_TRUE(unknown->isDead());
}

// ---- Wife arrival ----

TEST_F(Celebrate, the_wife_arrival_fades_in_greets_and_closes_from_100_ms) {
    const auto& wife = userModel::data.wives.at(1);
    int done = 0;
    gUI::marryAnimations(1, [&] { ++done; });
    auto popup = engine::as<ui::Group>(one("wifeArrival"));
    ASSERT_TRUE(popup);
    auto content = one("content");
    advance(50);
    // Comes 50 ms after opening, when the popup does not yet accept a closing tap.
    tap(popup->child(1));
    EXPECT_FALSE(popup->isDead()) << "a tap in the first 100 ms does nothing";
    EXPECT_GT(content->alpha, 0);
    EXPECT_LT(content->alpha, 0.2);
    // 530 ms in. The content fades over about a second, so its alpha is a little above one half,
    // and the bubble waits for the end of the fade.
    advance(480);
    EXPECT_NEAR(content->alpha, 0.55, 0.1);
    EXPECT_FALSE(one("bubble")->isVisible);
    advance(500 + kFrame);
    EXPECT_NEAR(content->alpha, 1, 1e-9);
    EXPECT_TRUE(one("bubble")->isVisible);
    // Gives the bubble time to open fully before its text is checked to lie on the screen.
    advance(400);
    EXPECT_EQ(textOf("txtIdentity"), wife.sIdentity);
    EXPECT_EQ(textOf("txtCharm"), std::to_string(wife.charm));
    EXPECT_EQ(textOf("txtInfo"), wife.info);
    for (const char* n : {"txtIdentity", "txtCharm", "txtInfo", "imgWife", "bubble"})
        EXPECT_TRUE(onScreen(one(n))) << n;
    shot("wife_arrival");
    EXPECT_TRUE(drawn::frameIsHonest("wife_arrival"));
    tap(popup->child(1));
    EXPECT_TRUE(popup->isDead());
    EXPECT_EQ(done, 1);
}

TEST_F(Celebrate, wives_in_a_row_follow_one_another_and_an_early_close_skips_the_greeting) {
    std::vector<int> closed;
    // The function opens the next popup from inside the callback of the last, so it holds itself
    // by reference and must outlive all three. The id is captured by value, as it differs for each
    // popup.
    std::function<void(int)> show = [&](int id) {
        gUI::marryAnimations(id, [&, id] {
            closed.push_back(id);
            if (id < 3) show(id + 1);
        });
    };
    show(1);
    // Each popup is closed at 150 ms, past the first 100 ms but long before the greeting. Exactly
    // one must be open each time.
    for (int i = 0; i < 3; ++i) {
        advance(150);
        ASSERT_EQ(named("wifeArrival").size(), 1u) << i;
        tap(engine::as<ui::Group>(one("wifeArrival"))->child(1));
    }
    EXPECT_EQ(closed, (std::vector<int>{1, 2, 3}));
    // Long enough for the greetings of the closed popups to have come, had their timers gone on.
    advance(2000);
    EXPECT_TRUE(named("wifeArrival").empty());
    EXPECT_TRUE(named("bubble").empty());
    // Without onDone it closes calling nothing; an unknown wife shows nothing.
    gUI::marryAnimations(2);
    advance(150);
    tap(engine::as<ui::Group>(one("wifeArrival"))->child(1));
    EXPECT_TRUE(named("wifeArrival").empty());
    int unknown = 0;
    gUI::marryAnimations(999, [&] { ++unknown; });
    // The callback runs at once, without any advance of the clock, so a row of wives does not stop
    // at an id that is missing.
    EXPECT_EQ(unknown, 1);
    EXPECT_TRUE(named("wifeArrival").empty());
}

// ---- Fight animation ----

class Fight : public Celebrate {
  protected:
    void SetUp() override {
        // Has to run first: it records the stage's child count, so the scene made below is removed
        // again by TearDown.
        Celebrate::SetUp();
        scene = engine::display::newGroup(engine::stage().get());
        me = engine::display::newRect(scene.get(), 375, 900, 120, 200);
        enemy = engine::display::newRect(scene.get(), 375, 400, 120, 200);
        // An unusual scale, so that the impact effect can be seen to take over the target's own.
        enemy->xScale = 1.2;
    }
    // Builds the options for one blow. The listener notes each phase with its time since start.
    // With isJump 1 the target hops when hit, with 0 it stands still.
    gUI::FightAnimationOptions blow(double hurt, int isJump = 1) {
        return {.myObj = me,
                .enemyObj = enemy,
                .hurtValue = hurt,
                .listener =
                    [this](const gUI::FightAnimationEvent& e) {
                        phases.emplace_back(e.phase, engine::loop::now() - start);
                    },
                .isJump = isJump};
    }
    // Set when the fixture is made. Most tests compare only the distance between two phases, in
    // which this value cancels out.
    double start = engine::loop::now();
    engine::GroupPtr scene;
    // The fixture holds its own references, so a test that wants a figure really gone has to reset
    // the pointer as well as remove it.
    engine::ObjectPtr me, enemy;
    std::vector<std::pair<std::string, double>> phases;
};

TEST_F(Fight, the_blow_hurts_raises_the_number_and_ends_a_second_later) {
    start = engine::loop::now();
    auto group = gUI::createFightAnimation(blow(-1234));
    // The impact falls between 900 and 940 ms: nothing has been reported before, and "hurt" is
    // there after.
    advance(900);
    EXPECT_TRUE(phases.empty());
    advance(40);
    ASSERT_EQ(phases.size(), 1u);
    EXPECT_EQ(phases[0].first, "hurt");
    EXPECT_EQ(soundCount("raidHit"), 1);
    EXPECT_FALSE(me->isVisible) << "the attacker is hidden after its lunge";
    auto number = one("numHurt");
    ASSERT_TRUE(number);
    const auto b = number->contentBounds();
    EXPECT_NEAR(b.center().x, ui::_MW, 1);
    // The number starts with its top near 300 and has risen to about 200 some 500 ms later.
    EXPECT_NEAR(b.yMin, 300, 3);
    auto bong = one("bong");
    ASSERT_TRUE(bong);
    EXPECT_NEAR(bong->x, 375, 1);
    EXPECT_NEAR(bong->y, 400, 1);
    // One image for the minus and one for each digit of 1234 make the five children checked below;
    // a second minus for the negative input would make six.
    EXPECT_NEAR(bong->xScale, 1.2, 1e-9);
    // "-" and four digits, whatever the damage's sign.
    EXPECT_EQ(engine::as<engine::Group>(number)->numChildren(), 5);
    advance(150);
    EXPECT_LT(enemy->y, 400) << "the target hops";
    advance(350);
    EXPECT_NEAR(number->contentBounds().yMin, 200, 25);
    shot("fight_blow");
    EXPECT_TRUE(drawn::frameIsHonest("fight_blow"));
    advance(550);
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_EQ(phases[1].first, "ended");
    // Both phases are reported on a frame, so their distance may be off by up to two frames from
    // the second.
    EXPECT_NEAR(phases[1].second - phases[0].second, 1000, 2 * kFrame);
    // The hop must end exactly where it began, or repeated blows would shift the target.
    EXPECT_NEAR(enemy->y, 400, 1e-9);
    EXPECT_TRUE(group->isDead()) << "nothing of the blow stays on the stage";
}

TEST_F(Fight, a_still_target_and_a_positive_damage_show_the_same) {
    gUI::createFightAnimation(blow(1234, 0));
    for (int i = 0; i < 120; ++i) {
        advance(kFrame);
        // Checked on every frame, since a hop that returns to its place would not be seen at the
        // end.
        EXPECT_NEAR(enemy->y, 400, 1e-9);
    }
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_NEAR(phases[1].second - phases[0].second, 1000, 2 * kFrame);
}

TEST_F(Fight, the_number_shows_the_minus_sign_and_the_absolute_damage) {
    struct Case {
        double hurt;
        int images;  // "-" and the digits
    };
    // Zero gives the minus and one digit. Values that are not finite are shown in the same two
    // images and must not break the conversion into digits.
    for (const auto& c : std::vector<Case>{{1234, 5}, {-1234, 5}, {0, 2}, {std::nan(""), 2}, {INFINITY, 2}}) {
        // The blow before left the striking figure hidden, so it is shown again here; its scale
        // and place are put back at the end of the loop.
        me->isVisible = true;
        auto group = gUI::createFightAnimation(blow(c.hurt));
        advance(950);
        auto number = one("numHurt");
        ASSERT_TRUE(number) << c.hurt;
        EXPECT_EQ(engine::as<engine::Group>(number)->numChildren(), c.images) << c.hurt;
        EXPECT_TRUE(onScreen(number)) << c.hurt;
        advance(1100);
        EXPECT_TRUE(group->isDead()) << c.hurt;
        me->xScale = me->yScale = 1;
        me->x = 375;
        me->y = 900;
    }
}

TEST_F(Fight, no_touch_reaches_the_screen_until_the_blow_has_ended) {
    int taps = 0;
    // Placed below both figures, so neither of them can be what takes the tap.
    auto button = engine::display::newRect(scene.get(), 375, 1200, 200, 80);
    button->addEventListener("tap", [&](engine::Event&) {
        ++taps;
        return true;
    });
    gUI::createFightAnimation(blow(10));
    // The taps are spread over the whole blow. That it has ended is checked before the last tap,
    // the only one that may count.
    for (int i = 0; i < 10; ++i) {
        tap(button);
        advance(180);
    }
    EXPECT_EQ(taps, 0);
    ASSERT_EQ(phases.size(), 2u);
    tap(button);
    EXPECT_EQ(taps, 1);
}

TEST_F(Fight, a_target_or_attacker_gone_mid_blow_ends_it_without_harm) {
    // The target goes before the impact: "hurt" and "ended" come, no effect is played.
    gUI::createFightAnimation(blow(50));
    // The impact is still ahead, so the target is missing at the moment it would be hit.
    advance(500);
    enemy->removeSelf();
    enemy.reset();
    advance(1600);
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_EQ(phases[1].first, "ended");
    EXPECT_TRUE(named("bong").empty());
    EXPECT_TRUE(named("fightAnimation").empty());

    // The target goes while the number rises: the blow ends on time.
    phases.clear();
    // The first blow hid and scaled this figure, so it is restored before it strikes again.
    me->isVisible = true;
    me->xScale = me->yScale = 1;
    enemy = engine::display::newRect(scene.get(), 375, 400, 120, 200);
    gUI::createFightAnimation(blow(50));
    // Between the impact and the end, while the number is rising.
    advance(1100);
    enemy->removeSelf();
    advance(1000);
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_NEAR(phases[1].second - phases[0].second, 1000, 2 * kFrame);

    // The attacker goes (its screen closed): the blow ends at once and frees the screen.
    phases.clear();
    enemy = engine::display::newRect(scene.get(), 375, 400, 120, 200);
    gUI::createFightAnimation(blow(50));
    advance(300);
    me->removeSelf();
    me.reset();
    // A few frames are enough. "hurt" is left out here, as the impact was never reached.
    advance(3 * kFrame);
    ASSERT_EQ(phases.size(), 1u);
    EXPECT_EQ(phases[0].first, "ended");
    EXPECT_TRUE(named("fightAnimation").empty());
    // Runs past the time at which the impact and the end would have come, to show that neither is
    // reported late.
    advance(2000);
    EXPECT_EQ(phases.size(), 1u);

    // No attacker at all: the same.
    phases.clear();
    // The pointer was reset above, so the blow is started with a null striking figure.
    gUI::createFightAnimation(blow(50));
    advance(3 * kFrame);
    ASSERT_EQ(phases.size(), 1u);
    EXPECT_EQ(phases[0].first, "ended");
}

// ---- Sliders ----

class Sliders : public Celebrate {
  protected:
    // The two builders share one signature and differ in travel, the distance the knob covers from
    // value 0 to value 1. Keeping both in a list lets each test run over the two.
    struct Kind {
        const char* name;
        std::shared_ptr<gUI::Slider> (*make)(const gUI::SliderOptions&);
        double travel;
    };
    const std::vector<Kind> kinds = {{"newSliderNew", gUI::newSliderNew, 460},
                                     {"newSlider", gUI::newSlider, 440}};
    // The listener adds each reported value to the fixture's list, so tests clear that list before
    // the step they want to look at.
    std::shared_ptr<gUI::Slider> build(const Kind& k, double value = 0) {
        auto slider = k.make(
            {.value = value, .listener = [this](const gUI::SliderEvent& e) { reported.push_back(e.value); }});
        engine::stage()->insert(slider);
        return slider;
    }
    static engine::Point knobAt(const gUI::Slider& s) { return s._imgCircle->contentBounds().center(); }
    // Starts at the knob's present centre and keeps its height, so only the horizontal way counts.
    // Each drag goes on from where the last one left the knob.
    void drag(const gUI::Slider& s, double toX) {
        const auto from = knobAt(s);
        engine::input::drag(from, {toX, from.y}, 8, 1);
        advance(20 * kFrame);
    }
    std::vector<double> reported;
};

TEST_F(Sliders, dragging_the_knob_reports_the_value_and_stops_at_either_end) {
    for (const auto& k : kinds) {
        auto slider = build(k);
        // The slider is centred on the screen, so for a travel of 460 the knob's centre runs from
        // 230 left of the middle to 230 right of it.
        const double left = ui::_MW - k.travel / 2, right = ui::_MW + k.travel / 2;
        struct Step {
            double toX, value, knobX;
        };
        // The first and third step pull 30 past an end and must stop there. The last one goes a
        // quarter of the way, 460 * 0.25 = 115 from the left end, and reports 0.25.
        for (const auto& s : std::vector<Step>{{right + 30, 1, right},
                                               {ui::_MW, 0.5, ui::_MW},
                                               {left - 30, 0, left},
                                               {left + k.travel * 0.25, 0.25, left + k.travel * 0.25}}) {
            reported.clear();
            drag(*slider, s.toX);
            ASSERT_FALSE(reported.empty()) << k.name << " " << s.toX;
            EXPECT_NEAR(reported.back(), s.value, 1e-6) << k.name << " " << s.toX;
            EXPECT_NEAR(slider->value, s.value, 1e-6) << k.name;
            EXPECT_NEAR(knobAt(*slider).x, s.knobX, 0.5) << k.name << " " << s.toX;
            // The values on the way count too: a drag beyond an end must not report an overshoot
            // before it settles.
            for (double v : reported) {
                EXPECT_GE(v, 0) << k.name;
                EXPECT_LE(v, 1) << k.name;
            }
        }
        slider->removeSelf();
    }
}

TEST_F(Sliders, a_tap_on_the_track_puts_the_knob_there) {
    for (const auto& k : kinds) {
        auto slider = build(k, 0.5);
        const double left = ui::_MW - k.travel / 2, right = ui::_MW + k.travel / 2;
        // One pixel right of the middle gives 0.5 + 1 / 460, about 0.502, so a tap is not rounded
        // to coarser steps. Taps just outside the travel are held to 0 and 1.
        for (const auto& [x, value] :
             std::vector<std::pair<double, double>>{{right + 5, 1},
                                                    {left - 5, 0},
                                                    {ui::_MW + 1, 0.5 + 1 / k.travel},
                                                    {left + 10, 10 / k.travel}}) {
            reported.clear();
            engine::input::tapAt(x, ui::_MH);
            advance(2 * kFrame);
            // A tap reports once, not once for the press and again for the lift.
            ASSERT_EQ(reported.size(), 1u) << k.name << " " << x;
            EXPECT_NEAR(reported[0], value, 1e-6) << k.name << " " << x;
            EXPECT_NEAR(knobAt(*slider).x, left + value * k.travel, 0.5) << k.name;
        }
        slider->removeSelf();
    }
}

TEST_F(Sliders, the_bar_is_drawn_up_to_the_value_and_setValue_keeps_quiet) {
    for (const auto& k : kinds) {
        auto slider = build(k, 0.4);
        EXPECT_NEAR(slider->value, 0.4, 1e-9);
        // Drawn: the bar's colour up to 40 % of its width, the track's beyond (knob aside).
        const auto bar = slider->_imgProgress->contentBounds();
        // The bar is told from the track by strong red and green with little blue.
        auto isBar = [](const guitest::Rgb& c) { return c.r > 150 && c.g > 120 && c.b < 110; };
        const int y = static_cast<int>(bar.center().y);
        EXPECT_TRUE(isBar(guitest::pixelAt(static_cast<int>(bar.xMin + bar.width() * 0.2), y))) << k.name;
        EXPECT_TRUE(isBar(guitest::pixelAt(static_cast<int>(bar.xMin + bar.width() * 0.35), y))) << k.name;
        EXPECT_FALSE(isBar(guitest::pixelAt(static_cast<int>(bar.xMin + bar.width() * 0.55), y))) << k.name;
        EXPECT_FALSE(isBar(guitest::pixelAt(static_cast<int>(bar.xMin + bar.width() * 0.9), y))) << k.name;
        if (k.travel == 460) shot("slider_40");
        EXPECT_TRUE(drawn::frameIsHonest("slider_40"));

        // Values outside 0 to 1 are held to the nearer end. The knob's x is counted from the
        // slider's middle: with a travel of 460, 0.75 gives 0.75 * 460 - 230 = 115.
        for (const auto& [v, expect] :
             std::vector<std::pair<double, double>>{{1.5, 1}, {-0.2, 0}, {0.75, 0.75}}) {
            slider->setValue(v);
            EXPECT_NEAR(slider->value, expect, 1e-9) << k.name << " " << v;
            EXPECT_NEAR(slider->_imgCircle->x, expect * k.travel - k.travel / 2, 1e-9) << k.name << " " << v;
        }
        EXPECT_TRUE(reported.empty()) << "setValue never calls the listener";
        // At 0 no bar shows at all.
        slider->setValue(0);
        EXPECT_FALSE(isBar(guitest::pixelAt(static_cast<int>(bar.xMin + 12), y))) << k.name;
        slider->removeSelf();
    }
}

TEST_F(Sliders, a_range_of_one_is_fixed_and_a_slider_without_travel_divides_by_nothing) {
    // With equal ends the range has no length, and the result is 0 instead of a division by zero.
    // Otherwise (5 - 1) / (9 - 1) = 0.5, while 20 gives 19 / 8 and is held to 1.
    EXPECT_EQ(gUI::sliderFraction(1, 1, 1), 0);
    EXPECT_EQ(gUI::sliderFraction(5, 1, 9), 0.5);
    EXPECT_EQ(gUI::sliderFraction(20, 1, 9), 1);
    // At this width no travel is left for the knob. Turning a drag into a value would divide by
    // that travel, so value and position are checked to have stayed finite.
    auto narrow = gUI::newSlider({.width = 30, .value = 0.5});
    engine::stage()->insert(narrow);
    EXPECT_EQ(narrow->_iWidthCircle, 0);
    drag(*narrow, ui::_MW + 100);
    EXPECT_TRUE(std::isfinite(narrow->value));
    EXPECT_TRUE(std::isfinite(narrow->_imgCircle->x));
}

}  // namespace
