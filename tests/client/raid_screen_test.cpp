// The daily invasion as a player plays it against the local server: the main screen through the
// day's windows, a legion wave fought, a servant restored, the boss struck, the shop, the
// rankings, the five result panels and a client left running into the next day.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "devserver/Module.h"
#include "engine/scene/Composer.h"
#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "model/userModel.h"
#include "scene/map/raidView.h"
#include "scene/map/raidViewModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "tools/timelib.h"
#include "ui/module/listView.h"
#include "academy_support.h"

using nlohmann::json;
using scene::map::raidView;
using scene::map::raidViewModel;

namespace {

// Each test gets its own client and local server and moves time by hand: advance plays the frames
// of that many milliseconds, while jumpClock shifts the clock alone. The hour chosen before
// opening decides what the screen shows.
class RaidScreen : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    // The item count is set after the login has filled the record. Kept models are dropped last,
    // because a model outlives its screen and would otherwise carry points and boss data over from
    // an earlier test.
    void SetUp() override {
        academytest::loginScholar(app, "G-RAID");
        userModel::data.props[71].number = 2;
        app.shareRecord();
        screens::freeKeptModels();
    }
    // Drops the reply hook a test may have installed, so its lambda is not called after the test
    // has ended.
    void TearDown() override { app.server().world().afterHandler({}); }
    // The game clock to that time of today (seconds into the day).
    void clockTo(int h, int m = 0, int s = 0) {
        // get24Sec is the midnight ending the current day, so a day less is its start. The jump is
        // a difference and may go backwards: from 21:00, clockTo(20, 30) jumps by -1800.
        const int64_t day = timelib::get24Sec() - 86400;
        app.jumpClock(day + h * 3600 + m * 60 + s - timelib::getCurTime());
    }
    void open() {
        gFunc::gotoScene("map.raidView");
        app.advance(500);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.map.raidView");
    }
    // The screen's own model, kept for the run.
    raidViewModel* model() {
        // The pointer is borrowed from the kept entry and is null when there is none or it holds
        // another type. Leaving the screen does not end it; freeing the kept models does.
        auto* e = screens::find("map.raidView");
        return e ? dynamic_cast<raidViewModel*>(e->kept.get()) : nullptr;
    }
    // Borrowed from the composer and tied to the scene now shown, so it is fetched anew after a
    // scene change rather than stored.
    raidView* view() { return dynamic_cast<raidView*>(engine::composer::getScene("scene.map.raidView").get()); }
    // Needs the screen open inside a window. The same button leads to the legion at midday and to
    // the boss in the evening.
    void enter() {
        ASSERT_TRUE(app.tap("btnEnter"));
        app.advance(600);
    }
    // Taps the result panel's mask away.
    void closeResult() {
        // The wait after the tap lets the panel go and whatever follows it appear, such as the
        // next wave or the boss notice.
        ASSERT_TRUE(app.find("raidResult"));
        app.tap("raidResult/mask");
        app.advance(600);
    }
    void shot(const std::string& name) { EXPECT_TRUE(drawn::shotAndCheck(name)); }
};

TEST_F(RaidScreen, the_main_screen_counts_down_announces_each_window_and_ends_it_with_a_dialog) {
    clockTo(11, 59, 57);
    open();
    ASSERT_EQ(app.server().received("140000").size(), 1u);
    EXPECT_EQ(app.text("txtLegionTip"), "预计来袭时间：");
    EXPECT_EQ(app.text("txtLegionValue"), "00:00:03");
    // Only the nearest window is announced. The boss line stays empty while the legion is still to
    // come and fills once the legion's window is over.
    EXPECT_EQ(app.text("txtBossTip"), "");
    EXPECT_EQ(app.text("txtLegionTime"), "袭击时间：每日12:00 - 14:00");
    EXPECT_EQ(app.text("txtBossTime"), "围剿时间：每日20:00 - 22:00");
    EXPECT_EQ(gMusic::currentBGM, "raid");
    EXPECT_TRUE(app.drawn("imgCalm"));
    EXPECT_FALSE(app.find("gEntry"));
    shot("raid_main_before");
    // The window opens while the player looks: the entry fades in with its toast.
    app.advance(3500);
    // The 3.5 seconds just played carry the clock from a few seconds before noon past the opening.
    ASSERT_TRUE(app.find("gEntry"));
    EXPECT_TRUE(app.shows("蒙古军团来袭！"));
    EXPECT_EQ(app.text("txtLegionTip"), "蒙古军已抵达战场");
    EXPECT_EQ(gMusic::currentBGM, "raidFight");
    EXPECT_FALSE(app.drawn("imgCalm"));
    // And closes: one dialog, the texts stand still until its OK rebuilds the screen.
    app.jumpClock(2 * 3600 - 5);
    // The jump lands a few seconds before 14:00, so the closing is reached by playing frames, with
    // the screen watching, instead of being skipped over.
    app.advance(6000);
    EXPECT_TRUE(app.shows("蒙古军来袭活动已结束"));
    ASSERT_TRUE(app.tap("gOk/btn"));
    app.advance(800);
    EXPECT_FALSE(app.shows("蒙古军来袭活动已结束"));
    EXPECT_EQ(app.text("txtBossTip"), "预计围剿时间：");
    EXPECT_FALSE(app.find("gEntry"));
    EXPECT_EQ(gMusic::currentBGM, "raid");
}

// The hook writes a killer's name into each main reply, so the same data is shown under two hours:
// at 12:30 it must be ignored, at 21:00 it must be displayed.
TEST_F(RaidScreen, opening_inside_a_window_shows_its_entry_at_once_and_a_killer_only_from_the_boss_window) {
    app.server().world().afterHandler([](devserver::Call& c, json& reply) {
        if (c.cmd == "140000") reply["info"][5] = "南宫问天";
    });
    clockTo(12, 30);
    open();
    EXPECT_TRUE(app.find("gEntry"));
    // The toast belongs to an opening the player witnesses. Arriving half an hour into the window
    // brings the entry without it.
    EXPECT_FALSE(app.shows("蒙古军团来袭！"));
    EXPECT_TRUE(app.drawn("imgBattle"));
    EXPECT_FALSE(app.shows("南宫问天"));  // dropped before the boss window
    // Leaving for the map first makes the following open build the raid screen again with a fresh
    // reply for the new hour.
    gFunc::gotoScene("map.mapView");
    app.advance(500);
    clockTo(21, 0);
    open();
    EXPECT_EQ(app.text("txtBossTip"), "击杀者：");
    EXPECT_EQ(app.text("txtBossValue"), "南宫问天");
    clockTo(23, 0);
    gFunc::gotoScene("map.mapView");
    app.advance(500);
    // Without the hook the reply names no killer, and at 23:00, after the boss window, that reads
    // as an escape.
    app.server().world().afterHandler({});
    open();
    EXPECT_EQ(app.text("txtBossTip"), "Dravok已逃跑");
}

TEST_F(RaidScreen, the_kill_records_name_each_beaten_wave_along_the_bottom_and_build_rows_as_they_come_into_view) {
    clockTo(12, 10);
    // Twelve records in a strip three rows high.
    json kills = json::array();
    // Each record holds a name, the wave, the award entry and a closing 0. The amount of 100 times
    // the wave makes every row's award distinct, so a row built from the wrong record shows.
    for (int k = 1; k <= 12; ++k) kills.push_back({"将军" + std::to_string(k), k, {1, 4, 0, 100 * k}, 0});
    app.server().reply("140100", {{"stat", 1}, {"info", {1, 0, json::array(), kills}}});
    open();
    enter();
    auto list = std::dynamic_pointer_cast<ui::ListView>(app.find("legionView/killList"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 12);
    // All twelve rows are counted but only those near the visible strip exist, so looking up a row
    // further down finds nothing until it is scrolled to.
    EXPECT_LT(list->rowsBuilt(), 12);
    EXPECT_FALSE(app.find("killList/kill12"));
    EXPECT_EQ(app.text("killList/kill1/txtHead"), "1.将军1");
    EXPECT_EQ(app.text("killList/kill1/txtRest/txtPart1"), "击败了第1波蒙古军获得了");
    EXPECT_EQ(app.text("killList/kill1/txtRest/txtPart2"), userModel::getFormatName({1, 4, 0, 100}));
    // The first line stands 20 under the strip's top (1165), from its left edge (35).
    EXPECT_TRUE(drawn::liesInside(app.find("killList/kill1/txtHead"), {30, 1168, 200, 1202}));
    // Rows are 40 high, so the third lies 80 below the first: 1168 + 80 = 1248.
    EXPECT_TRUE(drawn::liesInside(app.find("killList/kill3/txtHead"), {30, 1248, 200, 1282}));
    shot("raid_kill_records");
    // The scroll range covers all twelve at once; the last comes when scrolled to.
    list->setViewPosition(0, -1e6);
    // The far too large offset is clamped to the end of the range: twelve rows of 40 less the
    // strip's 120 leave 360. The last row then stands at 11 * 40 - 360 = 80, exactly where the
    // third stood before, hence the same rectangle below.
    EXPECT_EQ(list->getContentPosition().y, -(12 * 40 - 120));
    // The newly visible rows are looked up only after a short run of frames.
    app.advance(50);
    EXPECT_EQ(app.text("killList/kill12/txtHead"), "12.将军12");
    EXPECT_TRUE(drawn::liesInside(app.find("killList/kill12/txtHead"), {30, 1248, 200, 1282}));
}

TEST_F(RaidScreen, a_legion_wave_is_fought_with_the_preselected_servant_and_the_panel_leads_to_the_next) {
    clockTo(12, 10);
    open();
    enter();
    ASSERT_EQ(app.server().received("140100").size(), 1u);
    ASSERT_TRUE(app.find("legionView"));
    EXPECT_EQ(app.text("txtWave"), "第1波 蒙古先锋");
    EXPECT_EQ(app.text("gBlood/txtBlood"), "血量：30000");
    ASSERT_TRUE(app.find("gSlot/imgServant"));
    shot("raid_legion");
    // Asked before the attack, because fighting tires the servant and the list would then begin
    // with another.
    const int64_t chosen = model()->getNotCombat(1, 1).front();
    ASSERT_TRUE(app.tap("btnAttack"));
    app.advance(3500);
    const auto sent = app.server().received("140101");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["legionID"], 1);
    EXPECT_EQ(sent[0]["servantID"], chosen);
    ASSERT_TRUE(app.find("raidResult"));
    // Whether the wave falls depends on the servant's strength, so the test takes the outcome from
    // the model and follows it: a beaten wave shows 0 health and leads to wave 2, a surviving one
    // keeps 30000 less the damage and stays. The 10 points come either way.
    const bool beaten = model()->data.attackResult.outcome != 0;
    EXPECT_TRUE(app.shows(beaten ? "击败【第1波蒙古先锋】" : "战斗失败"));
    // The health counted down to what the wave has left.
    EXPECT_EQ(app.text("gBlood/txtBlood"),
              "血量：" + std::to_string(beaten ? 0 : 30000 - model()->data.intoCropsData.dealt));
    EXPECT_EQ(model()->data.myPoint, 10);
    shot("raid_legion_result");
    closeResult();
    ASSERT_TRUE(app.find("legionView"));
    EXPECT_EQ(app.text("txtWave"), beaten ? "第2波 蒙古轻骑" : "第1波 蒙古先锋");
    // The servant that fought is tired: another one stands ready, or none.
    EXPECT_NE(model()->getNotCombat(1, 2).front(), chosen);
}

TEST_F(RaidScreen, points_entries_of_an_attack_award_are_split_off_before_the_record_takes_it) {
    app.server().world().afterHandler([](devserver::Call& c, json& reply) {
        // Puts both kinds of points entry around one item, so the split has something to remove
        // before and after what must remain.
        if (c.cmd == "140101") reply["result"][2] = json{{1, 8, 0, 50}, {2, 71, 0, 1}, {1, 9, 0, 3}};
    });
    clockTo(12, 10);
    open();
    enter();
    const int64_t held = userModel::data.props[71].number;
    ASSERT_TRUE(app.tap("btnAttack"));
    app.advance(3500);
    ASSERT_TRUE(app.find("raidResult"));
    EXPECT_EQ(userModel::data.props[71].number, held + 1);
    EXPECT_EQ(model()->data.attackResult.award, (userModel::AwardList{{2, 71, 0, 1}}));
    // The panel shows the item alone; the balance takes the outcome's points only.
    EXPECT_TRUE(app.find("icon1"));
    EXPECT_FALSE(app.find("icon2"));
    // Adding the award's own 50 as well would make this 60.
    EXPECT_EQ(model()->data.myPoint, 10);
}

TEST_F(RaidScreen, a_tired_servant_is_restored_for_the_item_and_shows_its_fight_button_again) {
    clockTo(12, 10);
    open();
    enter();
    ASSERT_TRUE(app.tap("btnAttack"));
    app.advance(3500);
    closeResult();
    // Taken from the request that was sent, so the later check compares the restored servant with
    // the one that really fought.
    const int64_t tired = app.server().received("140101")[0]["servantID"].get<int64_t>();
    ASSERT_TRUE(app.find("gSlot"));
    // The picker from the slot.
    ASSERT_TRUE(app.tap(app.find("gSlot/imgServant") ? "gSlot/imgServant" : "gSlot/btnChoose"));
    app.advance(600);
    ASSERT_TRUE(app.find("servantPicker"));
    EXPECT_EQ(app.text("btnOrder/txtLabel"), "战力降序");
    std::string row;
    // The tired servant's row depends on its strength, so the rows are searched for the one
    // offering a restore. Its number is kept, because the same row must show the fight button
    // afterwards.
    for (int k = 1; k <= 20 && row.empty(); ++k)
        if (app.find("pick" + std::to_string(k) + "/btnRestore")) row = "pick" + std::to_string(k);
    ASSERT_FALSE(row.empty());
    shot("raid_picker");
    ASSERT_TRUE(app.tap(row + "/btnRestore"));
    app.advance(600);
    EXPECT_TRUE(app.shows("是否消耗"));
    const int64_t held = userModel::data.props[71].number;  // a beaten wave may have brought one
    ASSERT_TRUE(app.tap("gOk"));
    app.advance(800);
    const auto restore = app.server().received("100000");
    ASSERT_EQ(restore.size(), 1u);
    EXPECT_EQ(restore[0]["servantID"], tired);
    EXPECT_EQ(restore[0]["attackType"], 2);
    EXPECT_EQ(restore[0]["propID"], 71);
    EXPECT_TRUE(app.shows("恢复成功！"));
    EXPECT_TRUE(app.find(row + "/btnFight"));
    // One item is spent and the servant's status is back to 0, so it may fight again.
    EXPECT_EQ(userModel::data.props[71].number, held - 1);
    EXPECT_EQ(model()->getServantStatus(tired, 1), 0);
    // The order flips, is saved, and the next model reads it.
    ASSERT_TRUE(app.tap("btnOrder"));
    app.advance(300);
    EXPECT_EQ(app.text("btnOrder/txtLabel"), "战力升序");
    EXPECT_EQ(raidViewModel().data.upDown, 1);
}

TEST_F(RaidScreen, the_boss_is_struck_its_damage_strip_names_the_player_and_the_result_shows_the_damage) {
    clockTo(20, 30);
    open();
    ASSERT_TRUE(app.find("gEntry"));
    enter();
    ASSERT_EQ(app.server().received("140200").size(), 1u);
    ASSERT_TRUE(app.find("bossView"));
    EXPECT_EQ(app.text("txtName"), "Dravok");
    EXPECT_TRUE(app.shows("伤害排行："));
    shot("raid_boss");
    ASSERT_TRUE(app.tap("btnAttack"));
    app.advance(3500);
    ASSERT_EQ(app.server().received("140201").size(), 1u);
    ASSERT_TRUE(app.find("raidResult"));
    EXPECT_TRUE(app.shows("对【Dravok】造成了"));
    // A strike at the boss earns 20 points, twice what a wave attack brings.
    EXPECT_EQ(model()->data.myPoint, 20);
    closeResult();
    EXPECT_GT(model()->data.myInfo[1], 0);
    EXPECT_TRUE(app.find("damageList"));
    // The player's row in the strip names the player at its place.
    const auto& rank = model()->data.bossDamageRank;
    // The list counts places from 0 and the row names from 1, so entry 0 is damage1 with the text
    // starting "1.".
    for (std::size_t i = 0; i < rank.size(); ++i)
        if (rank[i].userID == userModel::data.userID)
            EXPECT_EQ(app.text("damageList/damage" + std::to_string(i + 1) + "/txtHead"),
                      std::to_string(i + 1) + "." + userModel::data.nickName);
    // The loop above checks nothing if the player is absent from the ranking. This search over all
    // the texts makes such an absence fail.
    bool own = false;
    for (const auto& t : app.allTexts()) own = own || t.find(userModel::data.nickName) != std::string::npos;
    EXPECT_TRUE(own);
}

TEST_F(RaidScreen, the_killing_blow_brings_the_notice_the_damage_ranking_and_its_award_once) {
    // The regulars strike 300,000 a minute from 20:00 and would finish the boss at 21:40.
    clockTo(21, 39);
    open();
    enter();
    // By 21:39 the regulars have dealt 99 * 300,000 = 29,700,000 of the 30,000,000 they would need
    // until 21:40. At most 300,000 is left, little enough for one blow of the player's servant to
    // finish.
    ASSERT_TRUE(app.tap("btnAttack"));
    app.advance(3500);
    ASSERT_EQ(model()->data.killBoss, 1);
    EXPECT_TRUE(app.shows("恭喜大人成功击杀了【Dravok】"));
    closeResult();
    ASSERT_TRUE(app.find("gNotice"));
    EXPECT_TRUE(app.shows("参与人数："));
    // With the boss dead the notice takes the place of the servant slot, so no further attack can
    // be prepared.
    EXPECT_FALSE(app.find("gSlot/imgServant"));
    // The ranking opens by itself, then its award.
    app.advance(1500);
    ASSERT_EQ(app.server().received("140202").size(), 1u);
    ASSERT_TRUE(app.find("raidDamage"));
    // The place is decided by the server's ranking, so it is read from the model and then used to
    // find the player's row.
    const int64_t place = model()->data.myDamageRank;
    ASSERT_GT(place, 0);
    EXPECT_EQ(app.text("damageRank/rank" + std::to_string(place) + "/txtName"), userModel::data.nickName);
    EXPECT_EQ(app.text("txtMyRank"), "排名：" + std::to_string(place));
    EXPECT_TRUE(app.shows("恭喜大人在【围剿Dravok】活动中获得第"));
    shot("raid_damage_award");
    closeResult();
    // The award is emptied once shown. This is what keeps a second opening of the ranking from
    // presenting it again.
    EXPECT_TRUE(model()->data.bossAward.empty());
    // Again from the notice: the same rows, no request, no award.
    app.tap("raidDamage/btnClose");
    app.advance(600);
    ASSERT_TRUE(app.tap("btnDamage"));
    app.advance(800);
    // The count is still one: the rows come from the model, which remembers that the ranking was
    // already fetched.
    EXPECT_EQ(app.server().received("140202").size(), 1u);
    EXPECT_TRUE(app.find("raidDamage"));
    EXPECT_FALSE(app.find("raidResult"));
}

TEST_F(RaidScreen, an_attack_on_a_boss_killed_meanwhile_names_the_killer_and_earns_nothing) {
    clockTo(21, 39, 50);
    open();
    enter();
    ASSERT_TRUE(app.find("btnAttack"));
    // Remembered before the late attack, to show that it adds nothing.
    const int64_t points = model()->data.myPoint;
    // The screen was opened shortly before 21:40, with the boss alive. Two minutes later the
    // regulars have finished it on the server, while the client still offers the attack because it
    // has not asked since.
    app.jumpClock(120);
    ASSERT_TRUE(app.tap("btnAttack"));
    app.advance(600);
    EXPECT_TRUE(app.shows("BOSS已被 燕云十八骑 击杀！"));
    EXPECT_EQ(model()->data.myPoint, points);
    EXPECT_FALSE(app.find("raidResult"));
    ASSERT_TRUE(app.tap("gOk/btn"));
    app.advance(1500);
    ASSERT_TRUE(app.find("gNotice"));
    EXPECT_FALSE(app.find("btnAttack"));
    EXPECT_TRUE(app.find("raidDamage"));  // the reply showed the boss dead: the ranking follows
}

TEST_F(RaidScreen, a_client_left_running_across_midnight_fights_the_next_days_boss) {
    clockTo(20, 30);
    open();
    auto* m = model();
    // The state of a finished day is written straight into the model: no health left of
    // 30,000,000, the ranking fetched, and the day stamped with its closing midnight. All three
    // are needed, since the stamp ties the other two to this day.
    m->data.bossBlood = {0, 30000000};  // known dead on this day
    m->data.hadCall140202 = true;
    m->data.bossDay = timelib::get24Sec();
    m->reqBoss({});
    app.advance(200);
    // A boss known to be dead today is not asked for again, so nothing was sent.
    EXPECT_EQ(app.server().received("140200").size(), 0u);
    // The next day's boss window, the same model.
    clockTo(20, 30);
    // Exactly one day on from 20:30, so the hour is again inside the boss window and only the date
    // differs.
    app.jumpClock(86400);
    gFunc::gotoScene("map.mapView");
    app.advance(500);
    open();
    enter();
    // The stamp no longer matches the current day, so the old death is forgotten and the boss is
    // requested once.
    EXPECT_EQ(app.server().received("140200").size(), 1u);
    EXPECT_FALSE(model()->bossDead());
    EXPECT_TRUE(app.find("btnAttack"));
    // The mark that the ranking was fetched belonged to yesterday as well. The first call
    // therefore sends a request, and the second, on the same day, does not.
    model()->reqDamage({});
    app.advance(200);
    EXPECT_EQ(app.server().received("140202").size(), 1u);
    model()->reqDamage({});
    app.advance(200);
    EXPECT_EQ(app.server().received("140202").size(), 1u);
}

TEST_F(RaidScreen, the_shop_buys_at_rising_prices_and_refuses_what_the_points_do_not_cover) {
    app.server().world().afterHandler([](devserver::Call& c, json&) {
        if (c.cmd == "140000") c.state("raid")["points"] = 250;
    });
    // The hook runs after the handler, so the first opening only stores the 250 points while its
    // reply is already made. The second opening is the one whose reply carries them.
    gFunc::gotoScene("map.raidView");
    app.advance(500);
    gFunc::gotoScene("map.mapView");
    app.advance(500);
    open();
    ASSERT_EQ(model()->data.myPoint, 250);
    ASSERT_TRUE(app.tap("btnExchange"));
    app.advance(600);
    EXPECT_EQ(app.text("txtPoints"), "您目前可用积分：250");
    EXPECT_EQ(app.text("article1/txtPrice/txtPart2"), "100");
    shot("raid_exchange");
    ASSERT_TRUE(app.tap("article1/btnExchange"));
    app.advance(600);
    ASSERT_EQ(app.server().received("140002").size(), 1u);
    EXPECT_EQ(app.server().received("140002")[0]["sort"], 1);
    EXPECT_EQ(app.text("txtPoints"), "您目前可用积分：150");
    // The price follows the purchase at once: 100 grows by half to 150, and one fewer is left. The
    // second article keeps its price, because purchases are counted per article.
    EXPECT_EQ(app.text("article1/txtPrice/txtPart2"), "150");
    EXPECT_EQ(app.text("article1/txtLeft/txtPart2"), "4");
    EXPECT_EQ(app.text("article2/txtPrice/txtPart2"), "60");
    // Exactly the price buys; then too few points.
    ASSERT_TRUE(app.tap("article1/btnExchange"));
    app.advance(600);
    EXPECT_EQ(app.text("txtPoints"), "您目前可用积分：0");
    ASSERT_TRUE(app.tap("article2/btnExchange"));
    app.advance(300);
    EXPECT_TRUE(app.shows("积分不足，无法兑换!"));
    // Still two: with 0 points against a price of 60 the client refuses by itself and sends
    // nothing.
    EXPECT_EQ(app.server().received("140002").size(), 2u);
}

TEST_F(RaidScreen, the_rankings_show_both_tabs_and_an_empty_kill_list_says_so) {
    open();
    ASSERT_TRUE(app.tap("btnRank"));
    app.advance(600);
    ASSERT_EQ(app.server().received("140001").size(), 1u);
    EXPECT_EQ(app.text("scoreList/rank1/txtName"), "燕云十八骑");
    EXPECT_TRUE(app.find("scoreList/rank4/txtPlace"));
    // The first place carries no written number, while the fourth does.
    EXPECT_FALSE(app.find("scoreList/rank1/txtPlace"));
    shot("raid_rank");
    ASSERT_TRUE(app.tap("btnKill"));
    app.advance(300);
    EXPECT_TRUE(app.shows("无人击杀"));
    // The tabs replace each other, so the score list must be gone once the kills are shown.
    EXPECT_FALSE(app.find("scoreList"));
}

TEST_F(RaidScreen, the_result_panel_shows_each_of_its_five_kinds) {
    open();
    struct Case {
        int index;
        int64_t points;
        const char* head;
        bool pointsShown, failed;
    } cases[] = {
        {1, 20, "对【Dravok】造成了", true, false},
        {2, 10, "击败【第1波蒙古先锋】", true, false},
        {3, 20, "恭喜大人成功击杀了【Dravok】", true, false},
        {4, 0, "恭喜大人在【围剿Dravok】活动中获得第", false, false},
        {5, 10, "对【第1波蒙古先锋】造成了", false, true},
    };
    ASSERT_TRUE(view());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // The panel is built directly, without a fight, and each kind gets the same award and
        // damage. Differences in what appears therefore come from the index and the points alone.
        view()->createRaidResultView({.index = c.index, .nPoint = c.points, .tAward = {{2, 71, 0, 1}, {1, 8, 0, 5}},
                                      .hurtValue = -1234, .level = 1});
        app.advance(400);
        bool head = false;
        // The heads are searched as parts of texts, since some go on with values, such as the
        // place after kind 4.
        for (const auto& t : app.allTexts()) head = head || t.find(c.head) != std::string::npos;
        EXPECT_TRUE(head);
        EXPECT_EQ(app.find("txtScore") != nullptr, c.pointsShown);
        EXPECT_EQ(app.shows("战斗失败"), c.failed);
        // Kinds 2 to 4 show the award. Kinds 1 and 5 leave it out although it was passed to them
        // too.
        EXPECT_EQ(app.find("icon1") != nullptr, c.index >= 2 && c.index <= 4);
        if (c.index == 5) EXPECT_TRUE(app.shows("1234"));
        // Each panel is closed before the next is made, so the lookups cannot find pieces of the
        // previous kind.
        closeResult();
        EXPECT_FALSE(app.find("raidResult"));
    }
}

}  // namespace
