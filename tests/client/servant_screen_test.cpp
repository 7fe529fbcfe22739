// The servant screen as a player uses it, against the local server: the grid, the detail with
// levelling and promotion, books, skills and halos, and the servant tutorial pages.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "engine/audio/Audio.h"
#include "engine/display/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "gamelib/gGuide.h"
#include "gamelib/gMusic.h"
#include "model/servantCard.h"
#include "model/userModel.h"
#include "ui/module/strokeText.h"
#include "scene/default/routeViewModel.h"
#include "scene/home/servantViewModel.h"
#include "support/TestEnv.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "servant_support.h"
#include "util/numlib.h"

using nlohmann::json;

namespace {

using servanttest::played;

// Every test plays through the screen by node paths and checks three sides: what is shown, what
// the server received and what the records hold. Records are changed before open() where the
// screen should be built from them.
class ServantScreen : public ::testing::Test {
  protected:
    void SetUp() override { servanttest::loginWithServants(app); }

    servantModel::Servant& servant(int id) { return userModel::data.servants.at(id); }

    // A failed ASSERT in a helper returns from the helper only; the test goes on and fails again
    // further down. The 300 ms spent here count toward any animation that starts with the screen.
    void open() {
        gFunc::gotoScene("home.servantView");
        app.advance(300);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.home.servantView");
    }
    // Needs the grid on screen with this servant unlocked, since it goes in by tapping the card as
    // a player would.
    void openDetail(int id) {
        ASSERT_TRUE(app.tap("servantGrid/card" + std::to_string(id)));
        app.advance(100);
        ASSERT_TRUE(app.find("servantDetail"));
    }
    bool visible(const std::string& path) { return app.drawn(path); }
    void shot(const std::string& name) { EXPECT_TRUE(drawn::shotAndCheck(name)); }

    harness::ClientHarness app;
};

TEST_F(ServantScreen, the_grid_lists_unlocked_servants_by_sort_three_to_a_row_and_asks_once_per_login) {
    servant(39).sort = 0;  // first by sort, though last by id
    open();
    // Asserted, not just expected, because the next line indexes the first request.
    ASSERT_EQ(app.server().received("040100").size(), 1u);
    EXPECT_EQ(app.server().received("040100")[0]["guid"], "G-SERVANT");
    EXPECT_EQ(app.text("txtCount"), "门客数量：4");
    // Cards stand left to right, then top to bottom, in sort order: 39, 1, 3 / 5.
    const auto at = [&](int id) { return app.find("servantGrid/card" + std::to_string(id))->contentBounds(); };
    // Positions are compared with one another, not with fixed numbers: 39, 1 and 3 run left to
    // right, 39 and 3 share a top edge, and 5 starts a new row under 39.
    EXPECT_LT(at(39).xMax, at(1).xMin);
    EXPECT_LT(at(1).xMax, at(3).xMin);
    EXPECT_DOUBLE_EQ(at(39).yMin, at(3).yMin);
    EXPECT_GT(at(5).yMin, at(39).yMax);
    EXPECT_DOUBLE_EQ(at(5).xMin, at(39).xMin);
    // The first card lies where the tutorial's step 6 points.
    EXPECT_LT(at(39).xMin, 140);
    EXPECT_GT(at(39).xMax, 140);
    // Each card shows its servant's level and name inside the card.
    for (const auto& [id, lv, name] : {std::tuple{1, "Lv:3", "张良"}, std::tuple{3, "Lv:100", "韩信"}}) {
        auto* cell = app.find("servantGrid/cell" + std::to_string(id))->asGroup();
        std::shared_ptr<servantModel::ServantCard> card;
        // The cell also holds nodes such as the red dot, so the card is picked out by its type.
        for (const auto& c : cell->children())
            if (auto sc = std::dynamic_pointer_cast<servantModel::ServantCard>(c)) card = sc;
        ASSERT_TRUE(card) << id;
        auto level = std::dynamic_pointer_cast<ui::StrokeText>(card->txtLv);
        auto label = std::dynamic_pointer_cast<engine::Text>(card->imgName);
        ASSERT_TRUE(level && label) << id;
        EXPECT_EQ(level->text(), lv);
        EXPECT_EQ(label->text(), name);
        const auto box = at(id);
        for (const auto& part : {card->txtLv, card->imgName}) {
            const auto b = part->contentBounds();
            // One pixel of slack on each side allows for rounding in the bounds.
            EXPECT_GE(b.xMin, box.xMin - 1) << id;
            EXPECT_LE(b.xMax, box.xMax + 1) << id;
            EXPECT_GE(b.yMin, box.yMin - 1) << id;
            EXPECT_LE(b.yMax, box.yMax + 1) << id;
        }
    }
    // The enter reply's exp is in the records.
    EXPECT_EQ(servant(1).exp, 12);
    EXPECT_EQ(servant(5).exp, 40);
    // Red dots: servant 1 can raise books and a skill by experience; servant 3 cannot.
    EXPECT_TRUE(visible("servantGrid/cell1/imgRed"));
    // Servant 3 has its books at the cap, so no amount of book experience would light this dot.
    EXPECT_FALSE(visible("servantGrid/cell3/imgRed"));
    shot("servant_grid");

    // A second opening in the same login sends nothing and keeps the records.
    app.tap("btnClose");
    app.advance(100);
    // The screen is built anew, but the once-per-login flag still holds: exp 12 comes from the
    // records and not from another reply.
    open();
    EXPECT_EQ(app.server().received("040100").size(), 1u);
    EXPECT_EQ(servant(1).exp, 12);
}

// The sorts run against the ids, so a grid laid out by id would fail. Seven cards make two full
// rows and one card over.
TEST_F(ServantScreen, seven_servants_stand_in_rows_of_three_three_and_one) {
    for (int id : {2, 4, 6}) servant(id).isLock = 0;
    const int sorts[][2] = {{1, 7}, {2, 6}, {3, 5}, {4, 4}, {5, 3}, {6, 2}, {39, 1}};
    for (const auto& [id, sort] : sorts) servant(id).sort = sort;
    open();
    EXPECT_EQ(app.text("txtCount"), "门客数量：7");
    std::vector<double> rows;
    for (int id : {39, 6, 5, 4, 3, 2, 1}) rows.push_back(app.find("servantGrid/card" + std::to_string(id))->contentBounds().yMin);
    // First and last card of a row share a top edge, and the next row starts lower: indexes 0 to
    // 2, 3 to 5, then 6 alone.
    EXPECT_EQ(rows[0], rows[2]);
    EXPECT_LT(rows[2], rows[3]);
    EXPECT_EQ(rows[3], rows[5]);
    EXPECT_LT(rows[5], rows[6]);
}

// Ten more unlocked beside 1, 3, 5 and 39 make fourteen cards in five rows, enough that the last
// card has to be scrolled to.
TEST_F(ServantScreen, a_newly_unlocked_servant_blinks_once_and_the_grid_goes_to_its_last_card) {
    for (int id : {2, 4, 6, 7, 8, 9, 10, 11, 12, 13}) servant(id).isLock = 0;
    userModel::data.needShowServantRed = {3};
    open();
    auto frame = app.find("servantGrid/cell3/imgBlink");
    ASSERT_TRUE(frame);
    EXPECT_FALSE(app.find("servantGrid/cell1/imgBlink"));
    // The list is emptied as the grid is built, which is what makes the blink happen once: the
    // reopening at the end finds nothing to mark.
    EXPECT_TRUE(userModel::data.needShowServantRed.empty());
    // Shown for 500 ms, out by 1000, in again by 1500, out by 2000.
    struct Sample {
        double at, alpha;
    } samples[] = {{400, 1}, {1000, 0}, {1500, 1}, {2000, 0}};
    double clock = 300;  // open() ran this long
    for (const auto& sample : samples) {
        // advance() takes a span, not a point in time, so only the difference is passed: 400 - 300
        // is 100 ms, then 600, 500 and 500.
        app.advance(sample.at - clock);
        clock = sample.at;
        EXPECT_NEAR(frame->alpha, sample.alpha, 0.05) << sample.at;
    }
    // The last card (servant 39, sort 39) was scrolled into view at the grid's bottom edge.
    const auto last = app.find("servantGrid/card39")->contentBounds();
    EXPECT_LE(last.yMax, 1334.5);
    EXPECT_GT(last.yMin, 224);
    app.tap("btnClose");
    app.advance(100);
    open();
    EXPECT_FALSE(app.find("servantGrid/cell3/imgBlink"));
}

TEST_F(ServantScreen, the_detail_shows_the_servant_and_levels_it_up_by_one) {
    // Level 4 still needs 148, which leaves 152, too little for the 223 of level 5. The press
    // therefore ends after one level with the rest banked as experience.
    userModel::data.money = 300;  // enough for one level
    app.shareRecord();
    open();
    openDetail(1);
    EXPECT_EQ(played("servant1"), 1);  // the voice line
    EXPECT_EQ(app.text("gCenter/txtName"), "张良");
    EXPECT_EQ(app.text("gCenter/txtLv"), "等级：3");
    EXPECT_EQ(app.text("money/txtValue"), numlib::Y(int64_t{300}));
    // Level 4 costs 160 silver; 12 are paid.
    EXPECT_EQ(app.text("gCenter/txtProgress"), "升级所需：148银两");
    // Kept for the second reading below, so the test also relies on the bar being updated in place
    // and not replaced.
    auto bar = app.find("gCenter/imgProgress");
    EXPECT_NEAR(drawn::fill(bar).fraction, 12.0 / 160, 0.02);
    // The level-up and promotion buttons exclude each other: below the cap only btnGet is drawn,
    // at the cap only btnTba.
    EXPECT_TRUE(visible("gCenter/btnGet"));
    EXPECT_FALSE(visible("gCenter/btnTba"));
    EXPECT_EQ(app.text("gCenter/txtBtnTip"), "升级");
    shot("servant_detail");

    ASSERT_TRUE(app.tap("gCenter/btnGet"));
    // Long enough for the request to be logged; the full second further down lets the count-up
    // finish before the texts are read.
    app.advance(50);
    ASSERT_EQ(app.server().received("040101").size(), 1u);
    EXPECT_EQ(app.server().received("040101")[0]["servantID"], 1);
    app.advance(1000);
    // 148 paid for level 4; the 152 left go toward level 5.
    EXPECT_EQ(servant(1).lv, 4);
    EXPECT_EQ(servant(1).exp, 152);
    EXPECT_EQ(userModel::data.money, 0);
    EXPECT_EQ(app.text("gCenter/txtLv"), "等级：4");
    EXPECT_EQ(app.text("money/txtValue"), numlib::Y(int64_t{0}));
    // The line shows the price less what is already paid in: 223 - 152 is 71.
    EXPECT_EQ(app.text("gCenter/txtProgress"), "升级所需：71银两");
    EXPECT_NEAR(drawn::fill(bar).fraction, 152.0 / 223, 0.02);
    EXPECT_EQ(played("up_success"), 1);

    // Closing stops the voice and rebuilds the grid.
    ASSERT_TRUE(app.tap("servantDetail/btnClose"));
    app.advance(50);
    EXPECT_FALSE(app.find("servantDetail"));
    EXPECT_TRUE(app.find("servantGrid/card1"));
}

// The reply jumps from level 10 to 20 at once, while the screen walks through the levels between.
// The sampling loop notes each new text, giving eleven entries: the starting level and ten steps.
TEST_F(ServantScreen, a_ten_level_reply_counts_up_through_every_level_with_a_flash_each) {
    open();
    openDetail(5);
    app.tap("gCenter/btnGet");
    std::vector<std::string> levels;
    for (int i = 0; i < 40; ++i) {
        // A level is seen only if it stays up for at least one sample, so a count-up faster than
        // 100 ms a level would break the list.
        app.advance(100);
        const auto t = app.text("gCenter/txtLv");
        if (levels.empty() || levels.back() != t) levels.push_back(t);
        // The record holds the server's level while the screen counts up to it.
        EXPECT_EQ(servant(5).lv, 20) << t;
    }
    ASSERT_EQ(levels.size(), 11u);
    EXPECT_EQ(levels.front(), "等级：10");
    EXPECT_EQ(levels[1], "等级：11");
    EXPECT_EQ(levels.back(), "等级：20");
    // One sound for each of levels 11 to 20; the starting level has none.
    EXPECT_EQ(played("up_success"), 10);
    // Ten levels a press: levels 11 to 20 cost 12,357, of which 40 were paid before.
    EXPECT_EQ(userModel::data.money, 60000 - 12317);
    EXPECT_EQ(app.text("gCenter/txtProgress"), "升级所需：1924银两");
}

// The count-up may change only what is shown. If it wrote its running level into the record,
// leaving halfway would store a number below the server's 20.
TEST_F(ServantScreen, a_screen_left_during_the_count_up_leaves_the_servers_level) {
    open();
    openDetail(5);
    app.tap("gCenter/btnGet");
    app.advance(1000);
    // Makes sure the test really leaves in the middle; after a finished count-up the checks below
    // would prove nothing.
    ASSERT_NE(app.text("gCenter/txtLv"), "等级：20");  // still counting
    // Navigation started elsewhere takes the player away mid count-up.
    gFunc::gotoScene("home.homeView");
    // Two more seconds, so that a step of the count-up still pending would have time to fire and
    // do its harm before the record is read.
    app.advance(2000);
    ASSERT_EQ(engine::composer::getSceneName("current"), "scene.home.homeView");
    EXPECT_EQ(servant(5).lv, 20);
    open();
    openDetail(5);
    EXPECT_EQ(app.text("gCenter/txtLv"), "等级：20");
}

TEST_F(ServantScreen, a_miracle_level_up_shows_the_banner_and_repeats_the_sound) {
    // The world's miracle comes by chance: this one is the reply's.
    app.server().reply("040101", {{"stat", 1}, {"info", {8, 10, 45000, 1}}});
    open();
    openDetail(39);
    app.tap("gCenter/btnGet");
    app.advance(200);
    EXPECT_TRUE(app.find("servantDetail/miracleBanner"));
    app.advance(2000);
    EXPECT_EQ(app.text("miracleBanner/txtMiracle"), "贵人相助，门客升级翻倍！");
    // The level is the reply's own: the miracle shows in the banner and the sounds, and the client
    // does not raise the level further for it.
    EXPECT_EQ(servant(39).lv, 8);
    // Two levels flash twice, and the miracle's factor 3 plays the sound twice more.
    EXPECT_EQ(played("up_success"), 4);
    app.advance(5000);
    EXPECT_FALSE(app.find("miracleBanner"));
}

// The shortage is found before sending. Two messages come up together: the refusal and the same
// hint text that the model's getWarmHintText gives.
TEST_F(ServantScreen, without_silver_the_level_up_sends_nothing_and_points_to_producing) {
    userModel::data.money = 0;
    open();
    openDetail(1);
    app.tap("gCenter/btnGet");
    app.advance(50);
    EXPECT_TRUE(app.shows("银两不足，无法升级"));
    EXPECT_TRUE(app.shows("经营商产可以获得大量银两哦！"));
    EXPECT_TRUE(app.server().received("040101").empty());
}

// Servant 3 starts at level 100, the cap of honour 1, with enough silver and files. The test
// follows one promotion from the button through the needs dialog and the reply to the closing
// show.
TEST_F(ServantScreen, at_the_level_cap_the_servant_is_promoted_and_the_show_names_the_new_caps) {
    open();
    openDetail(3);
    EXPECT_EQ(app.text("gCenter/txtProgress"), "升级所需：MAX");
    EXPECT_NEAR(drawn::fill(app.find("gCenter/imgProgress")).fraction, 1, 0.02);  // full at the cap
    EXPECT_FALSE(visible("gCenter/btnGet"));
    EXPECT_TRUE(visible("gCenter/btnTba"));
    EXPECT_EQ(app.text("gCenter/txtBtnTip"), "提拔");
    EXPECT_TRUE(visible("gCenter/imgRedTba"));  // 60000 silver and 5 files held, 50000 and 2 needed

    ASSERT_TRUE(app.tap("gCenter/btnTba"));
    app.advance(300);
    EXPECT_EQ(app.text("promotion/txtNextHonor"), "提拔身份：门生");
    // Held amount first, needed amount second.
    EXPECT_EQ(app.text("promotion/txtNeed1"), "(60000/50000)");
    EXPECT_EQ(app.text("promotion/txtNeed2"), "(5/2)");
    shot("servant_promotion");
    ASSERT_TRUE(app.tap("promotion/btnPromote"));
    // Covers the reply as well as the change of dialogs: by now the needs dialog is gone and the
    // show stands in its place.
    app.advance(400);
    ASSERT_EQ(app.server().received("040104").size(), 1u);
    EXPECT_EQ(app.server().received("040104")[0]["servantID"], 3);
    EXPECT_EQ(servant(3).honorID, 2);
    EXPECT_EQ(userModel::data.money, 10000);
    EXPECT_EQ(userModel::data.props.at(19).number, 3);
    EXPECT_EQ(userModel::data.props.at(27).number, 2);  // the reward
    EXPECT_EQ(userModel::data.props.at(28).number, 2);
    // The configuration keeps its amounts.
    EXPECT_EQ(serverData::data["servantHonor"][1]["needFormat"][0][3], 50000);
    EXPECT_FALSE(app.find("promotion"));
    EXPECT_EQ(app.text("promotionShow/txtShow1"), "布衣→门生");
    EXPECT_EQ(app.text("promotionShow/txtShow2"), "100级→150级");
    EXPECT_EQ(app.text("promotionShow/txtShow3"), "100级→150级");
    shot("servant_promotion_show");
    // The detail is levelled again under the new cap.
    EXPECT_TRUE(visible("gCenter/btnGet"));
    EXPECT_EQ(app.text("gCenter/txtBtnTip"), "升级");
    app.advance(700);
    app.tap("promotionShow/showMask");
    app.advance(400);
    EXPECT_FALSE(app.find("promotionShow"));
}

// The five files are enough and only the silver is short, so one missing need must be enough to
// refuse. The dialog still opens and shows the shortage; the refusal comes at its own button.
TEST_F(ServantScreen, a_promotion_with_a_need_short_is_refused_before_sending) {
    userModel::data.money = 10000;
    open();
    openDetail(3);
    EXPECT_FALSE(visible("gCenter/imgRedTba"));
    app.tap("gCenter/btnTba");
    app.advance(300);
    EXPECT_EQ(app.text("promotion/txtNeed1"), "(10000/50000)");
    app.tap("promotion/btnPromote");
    app.advance(100);
    EXPECT_TRUE(app.shows("道具不足！"));
    EXPECT_TRUE(app.server().received("040104").empty());
}

// Level 400 is the cap of honour 6 and no rank follows, so there is nothing to level and nothing
// to promote. The tip text takes the place of both.
TEST_F(ServantScreen, a_servant_at_the_last_honours_cap_shows_neither_button) {
    servant(3).honorID = 6;
    servant(3).lv = 400;
    open();
    openDetail(3);
    EXPECT_FALSE(visible("gCenter/btnGet"));
    EXPECT_FALSE(visible("gCenter/btnTba"));
    EXPECT_EQ(app.text("gCenter/txtBtnTip"), "等级已达上限");
}

TEST_F(ServantScreen, books_rise_by_item_and_by_experience_and_a_failed_try_spends_the_item) {
    // A page's try succeeds by chance: here the first does and the second fails.
    app.server().reply("040102", {{"$by", "bookID"},
                                  {"$cases", {{"14", {{"stat", 1}, {"info", {3, 2}}}}, {"15", {{"stat", 1}, {"info", {1, 2}}}}}}});
    open();
    openDetail(1);
    EXPECT_EQ(app.text("gBottom/txtTitle"), "综合资质：");
    // The dot on a book asks about book experience alone: 450 held covers 400 but not 1500. The
    // dot on the tab lights if a book below it has one.
    EXPECT_TRUE(visible("tabScroll/book14/imgRed"));   // star 3 costs 400 of 450
    EXPECT_FALSE(visible("tabScroll/book11/imgRed"));  // star 5 costs 1500
    EXPECT_TRUE(visible("gBtnAttr/imgRed"));
    EXPECT_EQ(app.text("tabScroll/book14/txtBookName"), "《道德经》 Lv2");

    ASSERT_TRUE(app.tap("tabScroll/book14/btnBook"));
    app.advance(300);
    EXPECT_EQ(app.text("bookUpLv/txtBookName"), "《道德经》Lv.2");
    EXPECT_EQ(app.text("bookUpLv/gItem1/txtNeedNum"), "谋略残页（3/1）");
    EXPECT_EQ(app.text("bookUpLv/gItem1/txtUpRatio"), "升级概率：60%");
    EXPECT_EQ(app.text("bookUpLv/gItem2/txtNeedNum"), "书籍经验（450/400）");
    // Each value is drawn after its label, not over it.
    for (const char* pair : {"Curt", "Up"}) {
        const auto label = drawn::landing(app.find(std::string("bookUpLv/txt") + pair + "Attr"));
        const auto value = drawn::landing(app.find(std::string("bookUpLv/txt") + pair + "AttrValue"));
        EXPECT_GE(value.xMin, label.xMax) << pair;
    }
    shot("servant_book");

    // The taps that led here made sounds of their own; clearing the log lets the counts below
    // speak for this one press.
    engine::audio::clearRecords();
    ASSERT_TRUE(app.tap("bookUpLv/gItem1/btnGet"));
    app.advance(100);
    ASSERT_EQ(app.server().received("040102").size(), 1u);
    const json sent = app.server().received("040102")[0];
    EXPECT_EQ(sent["servantID"], 1);
    EXPECT_EQ(sent["bookID"], 14);
    EXPECT_EQ(sent["propID"], 24);
    EXPECT_EQ(played("button"), 1);
    app.advance(2000);
    EXPECT_EQ(app.text("bookUpLv/txtBookName"), "《道德经》Lv.3");
    EXPECT_EQ(app.text("bookUpLv/gItem1/txtNeedNum"), "谋略残页（2/1）");
    // A success by item plays its sound three times, where the failed try further down plays
    // up_fail once.
    EXPECT_EQ(played("bookLvUp"), 3);

    // By experience: no sound of its own, the servant's book experience as the reply says.
    engine::audio::clearRecords();
    ASSERT_TRUE(app.tap("bookUpLv/gItem2/btnGet"));
    app.advance(100);
    ASSERT_EQ(app.server().received("040103").size(), 1u);
    EXPECT_EQ(played("button"), 0);
    app.advance(2000);
    // The try by experience cost 400 of 450. The 50 left are too few for another, so the tab's dot
    // goes out and the next tap is refused without a request.
    EXPECT_EQ(servant(1).bookExp, 50);
    EXPECT_EQ(app.text("bookUpLv/gItem2/txtNeedNum"), "书籍经验（50/400）");
    EXPECT_FALSE(visible("gBtnAttr/imgRed"));
    app.tap("bookUpLv/gItem2/btnGet");
    app.advance(100);
    EXPECT_TRUE(app.shows("书籍经验不足！"));
    EXPECT_EQ(app.server().received("040103").size(), 1u);

    // A failed item try: the level stays, the count is the reply's.
    app.tap("bookUpLv/btnClose");
    app.advance(300);
    EXPECT_FALSE(app.find("bookUpLv"));
    app.tap("tabScroll/book15/btnBook");
    app.advance(300);
    engine::audio::clearRecords();
    app.tap("bookUpLv/gItem1/btnGet");
    app.advance(100);
    EXPECT_EQ(played("up_fail"), 1);
    EXPECT_EQ(app.text("bookUpLv/txtBookName"), "《韩非子》Lv.1");
    // The count was already 2 after the first try and this reply says 2 again. A client that took
    // one off by itself as well would end at 1.
    EXPECT_EQ(userModel::data.props.at(24).number, 2);
}

// The cap on a book comes from the servant's honour, as the message says. With no next level to
// show, the lines for the next effect are hidden, and the refusal comes before any request.
TEST_F(ServantScreen, a_book_at_its_cap_hides_the_next_effect_and_both_rows_refuse) {
    open();
    openDetail(3);
    app.tap("tabScroll/book10/btnBook");
    app.advance(300);
    EXPECT_FALSE(visible("bookUpLv/gTopTxt/txtUpAttr"));
    EXPECT_FALSE(visible("bookUpLv/gTopTxt/txtUpAttrValue"));
    app.tap("bookUpLv/gItem2/btnGet");
    app.advance(50);
    EXPECT_TRUE(app.shows("等级已达上限，封爵后提升上限！"));
    EXPECT_TRUE(app.server().received("040103").empty());
    EXPECT_TRUE(app.server().received("040102").empty());
}

// One rise costs 600 of the 650 experience, so the first skill reaches level 6 with 50 left. That
// 50 is then too little for the second skill.
TEST_F(ServantScreen, skills_show_their_values_and_rise_with_skill_experience) {
    open();
    openDetail(1);
    ASSERT_TRUE(app.tap("gBtnSkill/btn"));
    app.advance(50);
    EXPECT_EQ(app.text("gBottom/txtTitle"), "技能经验：");
    EXPECT_EQ(app.text("gBottom/txtTitleValue"), "650");
    EXPECT_EQ(app.text("skill1/txtSkillValue"), "5%暴击几率");
    EXPECT_EQ(app.text("skill2/txtSkillValue"), "150%暴击伤害");
    EXPECT_EQ(app.text("skill2/txtSkillNext"), "160%暴击伤害");
    EXPECT_EQ(app.text("skill1/txtSkillCost"), "600技能经验");
    shot("servant_skills");

    ASSERT_TRUE(app.tap("skill1/btnSkillUp"));
    app.advance(200);
    ASSERT_EQ(app.server().received("040105").size(), 1u);
    EXPECT_EQ(app.server().received("040105")[0]["skillType"], 1);
    EXPECT_EQ(app.server().received("040105")[0]["servantID"], 1);
    EXPECT_TRUE(app.shows("升级成功！"));
    EXPECT_EQ(app.text("skill1/txtSkillName"), "暴击 Lv:6");
    EXPECT_EQ(app.text("gBottom/txtTitleValue"), "50");

    // Too little experience: nothing is sent.
    app.advance(1500);
    app.tap("skill2/btnSkillUp");
    app.advance(100);
    EXPECT_TRUE(app.shows("技能经验不足！"));
    EXPECT_EQ(app.server().received("040105").size(), 1u);

    // A reply without a gain says so.
    app.server().reply("040105", {{"stat", 1}, {"info", {50, {{1, 6}, {2, 5}}}}});
    servant(1).skillExp = 800;
    // The experience was written straight into the record, so the tab is left and opened again
    // before the next tap.
    app.tap("gBtnAttr/btn");
    app.tap("gBtnSkill/btn");
    app.advance(1500);
    app.tap("skill2/btnSkillUp");
    app.advance(200);
    EXPECT_TRUE(app.shows("升级失败！"));
}

// Servant 39 has no level left to buy, so the next value and the price are replaced by fixed texts
// instead of being looked up.
TEST_F(ServantScreen, a_skill_at_its_last_level_shows_max) {
    open();
    openDetail(39);
    app.tap("gBtnSkill/btn");
    app.advance(50);
    EXPECT_EQ(app.text("skill1/txtSkillNext"), "无");
    EXPECT_EQ(app.text("skill1/txtSkillCost"), "MAX");
    EXPECT_EQ(app.text("skill1/txtSkillMax"), "等级已达上限");
}

// The tab holds two kinds of row: the set bonus, which follows from how many of the set are
// unlocked, and the servant's own halo, which is bought with silver.
TEST_F(ServantScreen, the_halo_tab_shows_the_set_bonus_and_raises_a_halo_for_its_price) {
    userModel::data.isOpenServantIntensify = 1;
    // Two unlocked servants of one type put the set at level 2, with 30% now and 45% next. The
    // cost line therefore asks for a third servant, not for silver.
    for (int id : {39, 2}) servant(id).servantType = 6;
    servant(2).isLock = 0;
    open();
    openDetail(39);
    ASSERT_TRUE(visible("gBtnHalo"));
    ASSERT_TRUE(app.tap("gBtnHalo/btn"));
    app.advance(50);
    EXPECT_EQ(app.text("haloSet/txtHaloName"), "四大奸臣 Lv:2");
    EXPECT_EQ(app.text("haloSet/txtHaloValue"), "武力、政治属性增加30%");
    EXPECT_EQ(app.text("haloSet/txtHaloNext"), "武力、政治属性增加45%");
    EXPECT_EQ(app.text("haloSet/txtHaloCost"), "解锁3名四大奸臣");
    EXPECT_EQ(app.text("halo3/txtHaloName"), "定远之志 Lv:1");
    EXPECT_EQ(app.text("halo3/txtHaloCost"), "银两(60000/200000)");
    shot("servant_halo");

    // 60000 held against 200000 needed, so the tap is answered on the spot and nothing is sent.
    app.tap("halo3/btnHaloUp");
    app.advance(100);
    EXPECT_TRUE(app.shows("数量不足，无法升级"));
    EXPECT_TRUE(app.server().received("040106").empty());

    userModel::data.money = 300000;
    // The silver was changed in the record, not through the screen, so the tab is opened afresh
    // before the button is tried again.
    app.tap("gBtnAttr/btn");
    app.tap("gBtnHalo/btn");
    app.advance(1200);
    app.tap("halo3/btnHaloUp");
    app.advance(200);
    ASSERT_EQ(app.server().received("040106").size(), 1u);
    EXPECT_EQ(app.server().received("040106")[0]["haloID"], 3);
    EXPECT_EQ(servant(39).halos[0].haloLV, 2);
    EXPECT_EQ(userModel::data.money, 100000);
    EXPECT_EQ(app.text("halo3/txtHaloName"), "定远之志 Lv:2");
}

// A set's level is the number of its unlocked servants, and its table ends at a different length
// for each set. Four of type 6 reach the end at level 4, while one of type 7 still has a next step
// that needs two.
TEST_F(ServantScreen, set_rows_by_table_length_and_the_switches) {
    struct Case {
        int id, type, others;
        int intensify, honor;
        std::vector<std::string> want;  // name, value, next, cost
    } cases[] = {
        {39, 6, 3, 1, 1, {"四大奸臣 Lv:4", "武力、政治属性增加60%", "无", "MAX"}},
        {50, 0, 0, 0, 1, {"三朝元老 Lv:1", "全属性增加20%", "无", "MAX"}},
        {39, 7, 0, 0, 1, {"巾帼五虎 Lv:1", "武力属性增加20%", "武力属性增加40%", "解锁2名巾帼五虎"}},
    };
    for (const auto& c : cases) {
        // Every case starts from the same four unlocked servants with no type, so nothing from the
        // previous case adds to a set.
        for (auto& [id, s] : userModel::data.servants) {
            s.servantType = 0;
            s.isLock = (id == 1 || id == 3 || id == 5 || id == 39) ? 0 : 1;
        }
        servant(c.id).isLock = 0;
        // Servant 50 keeps type 0, which the loop has just given to everyone. Its level is still
        // 1, so the others of type 0 do not count as members of its set.
        servant(c.id).servantType = c.type;
        for (int k = 0; k < c.others; ++k) {
            // Ids 10 and up stand in as the other members, clear of the servants the cases open.
            servant(10 + k).servantType = c.type;
            servant(10 + k).isLock = 0;
        }
        userModel::data.isOpenServantIntensify = c.intensify;
        open();
        openDetail(c.id);
        app.tap("gBtnHalo/btn");
        app.advance(50);
        EXPECT_EQ(app.text("haloSet/txtHaloName"), c.want[0]) << c.id;
        EXPECT_EQ(app.text("haloSet/txtHaloValue"), c.want[1]) << c.id;
        EXPECT_EQ(app.text("haloSet/txtHaloNext"), c.want[2]) << c.id;
        EXPECT_EQ(app.text("haloSet/txtHaloCost"), c.want[3]) << c.id;
        // The halo row needs both the intensify switch and a servant that owns halo 3. The third
        // case opens servant 39 too, but with the switch off.
        EXPECT_EQ(app.find("halo3") != nullptr, c.intensify == 1 && c.id == 39) << c.id;
        app.tap("servantDetail/btnClose");
        app.advance(100);
    }
    userModel::data.isOpenServantHonor = 0;
    // No open() is needed: closing the last detail led back to the grid, where servant 39 is still
    // unlocked. With the honour switch off, the tab shows only the waiting text.
    openDetail(39);
    app.tap("gBtnHalo/btn");
    app.advance(50);
    EXPECT_EQ(app.text("txtWait"), "敬请期待");
}

// The sheet is closed and opened again after the switch changes, because its lines are read anew
// on opening. The four halo lines then disappear altogether instead of showing zero.
TEST_F(ServantScreen, the_attribute_sheet_lists_the_parts_and_the_halo_line_only_when_open) {
    open();
    openDetail(1);
    app.tap("gCenter/btnPart");
    app.advance(300);
    EXPECT_EQ(app.text("attrSheet/txtAttrTotal"), "综合属性：" + std::to_string(servant(1).getTotalAttr()));
    EXPECT_EQ(app.texts("attrSheet/txtHaloAdd").size(), 4u);
    app.tap("attrSheet/btnAttrClose");
    app.advance(300);
    EXPECT_FALSE(app.find("attrSheet"));
    userModel::data.isOpenServantHonor = 0;
    app.tap("gCenter/btnPart");
    app.advance(300);
    EXPECT_TRUE(app.texts("attrSheet/txtHaloAdd").empty());
}

// The guide moves on by what the player does: opening the screen passes step 5, tapping the first
// card passes 6, and the detail then shows its pages while the step stays at 7.
TEST_F(ServantScreen, tutorial_pages_eight_to_eleven_run_when_the_detail_opens_at_step_seven) {
    gGuide::setHadDoneGuideID(4);
    ASSERT_EQ(gGuide::guideID(), 5);
    open();
    app.advance(500);
    // Opening the screen passes step 5 and points at the first card (step 6); its tap passes 6.
    EXPECT_EQ(gGuide::guideID(), 6);
    openDetail(1);
    EXPECT_EQ(gGuide::guideID(), 7);
    ASSERT_TRUE(app.find("guidePagesMask"));
    EXPECT_FALSE(app.find("guidePage"));
    // The mask stands alone at first, and the page image appears only after this tap; that is why
    // the check before it expects no page.
    app.tap("guidePagesMask");  // the first tap only starts them
    app.advance(50);
    // Four pages, each sent on by a tap on itself. The number only counts the rounds and labels a
    // failure; which picture is shown is not checked.
    for (int page = 8; page <= 11; ++page) {
        auto img = std::dynamic_pointer_cast<engine::Image>(app.find("guidePage"));
        ASSERT_TRUE(img) << page;
        ASSERT_TRUE(app.tap("guidePage")) << page;
        app.advance(50);
    }
    EXPECT_FALSE(app.find("guidePage"));
    EXPECT_FALSE(app.find("guidePagesMask"));
    // Step 7 points at the level-up button; the level-up reply completes it and saves it.
    app.advance(500);
    app.tap("gCenter/btnGet");
    app.advance(500);
    EXPECT_EQ(app.server().received("040101").size(), 1u);
    const auto saves = app.server().received("010103");
    // back() on an empty list is undefined, so this must stop the test. The last save is the one
    // that counts, since earlier steps may have been saved before it.
    ASSERT_FALSE(saves.empty());
    EXPECT_EQ(saves.back()["guideID"], 7);
}

}  // namespace
