// The campaign screen as a player uses it, against the local server: the chapter map and its
// pins, the stories, the stronghold panel with its melee, the boss panel, the result panel,
// the no-soldier hint, the chapter intro and the prisoner reveal.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "gamelib/gUI_melee.h"
#include "scene/map/fightView.h"
#include "scene/map/fightViewModel.h"
#include "model/modelTables.h"
#include "data/serverData.h"
#include "data/storageData.h"
#include "model/servantModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "campaign_support.h"

using nlohmann::json;

namespace {

class CampaignScreen : public ::testing::Test {
  protected:
    void open(const campaigntest::Player& p = {}) {
        campaigntest::login(app, p);
        gFunc::gotoScene("map.fightView");
        app.advance(600);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.map.fightView");
    }
    bool visible(const std::string& path) { return app.drawn(path); }
    // `skip`: subtrees left out of the drawn checks.
    void shot(const std::string& name, std::vector<std::string> skip = {}) {
        EXPECT_FALSE(drawn::screenshot(name).empty());
        drawn::CheckOptions o;
        o.skip.insert(o.skip.end(), skip.begin(), skip.end());
        EXPECT_TRUE(drawn::frameIsHonest(name, o));
    }
    // The shared award icons write their amounts on the icon's own placeholder face.
    static std::vector<std::string> awardIcons() { return {"gAward"}; }
    // Taps through the story dialogue; the lines it showed.
    std::vector<std::string> readStory() {
        std::vector<std::string> lines;
        for (int i = 0; i < 30 && app.find("passStory"); ++i) {
            lines.push_back(app.text("passStory/txtContent"));
            EXPECT_TRUE(app.tap("passStory/storyMask"));
            app.advance(50);
        }
        return lines;
    }
    void openPin(int64_t stronghold) {
        ASSERT_TRUE(visible("gMap/pin" + std::to_string(stronghold)));
        ASSERT_TRUE(app.tap("gMap/pin" + std::to_string(stronghold)));
        app.advance(100);
        readStory();
        app.advance(300);
    }
    // Runs until the result panel shows; the time it took.
    double untilResult(double limit = 15000) {
        double t = 0;
        while (!app.find("fightResult") && t < limit) {
            app.advance(100);
            t += 100;
        }
        app.advance(300);  // its pop-in
        return t;
    }
    void closeResult() {
        ASSERT_TRUE(app.find("fightResult"));
        ASSERT_TRUE(app.tap("fightResult"));
        app.advance(200);
        EXPECT_FALSE(app.find("fightResult"));
    }
    std::shared_ptr<scene::map::fightView> screen() {
        return std::dynamic_pointer_cast<scene::map::fightView>(engine::composer::getScene("scene.map.fightView"));
    }
    harness::ClientHarness app;
};

TEST_F(CampaignScreen, opens_on_the_chapter_map_with_the_current_pin_and_the_synopsis) {
    open();
    ASSERT_EQ(app.server().received("100100").size(), 1u);
    EXPECT_EQ(app.text("gBottom/txtTitle"), "1.剿灭山匪");
    EXPECT_TRUE(visible("gMap/pin1"));
    EXPECT_TRUE(visible("gMap/pin1/imgLight"));
    EXPECT_FALSE(visible("gMap/pin2"));
    shot("campaign_map");
}

TEST_F(CampaignScreen, a_stronghold_is_fought_step_by_step_with_the_melee_watched_and_then_skipped) {
    open({.guid = "G-CAMPAIGN-WALK"});
    userModel::sceneData.oneKeySwitch.oneKeyMap = 1;
    ASSERT_TRUE(app.tap("gMap/pin1"));
    app.advance(100);
    // The story is marked seen before it shows.
    ASSERT_EQ(app.server().received("100103").size(), 1u);
    ASSERT_TRUE(app.find("passStory"));
    shot("campaign_story");
    const auto lines = readStory();
    const json& story = *modelTables::clientTable("passStory");
    ASSERT_EQ(lines.size(), story["passText"][0][0].size());
    EXPECT_EQ(lines.front(), story["passText"][0][0][0]["content"]);
    app.advance(300);
    ASSERT_TRUE(app.find("fightStronghold"));
    const json* row = scene::map::fightViewModel::getStrongholdConfig(1, 1);
    EXPECT_EQ(app.text("fightStronghold/txtStrongholdName"), "1." + (*row)["addressName"].get<std::string>());
    EXPECT_EQ(app.text("gEnemy/txtProgress"), "士兵：2000");
    EXPECT_EQ(app.text("gUser/txtProgress"), "士兵：600000");
    EXPECT_EQ(app.text("gEnemy/txtOffice"), "无");
    // The player's bar is full: more soldiers than the enemy's full army.
    EXPECT_NEAR(drawn::fill(app.find("gUser/imgProgress")).fraction, 1.0, 0.03);
    EXPECT_NEAR(drawn::fill(app.find("gEnemy/imgProgress")).fraction, 1.0, 0.03);
    EXPECT_TRUE(app.find("gSkip/chkSkip"));
    shot("campaign_stronghold");

    // Watched: the enemy's count falls with its figures while the melee runs.
    ASSERT_TRUE(app.tap("gRole/btnStart"));
    app.advance(100);
    ASSERT_EQ(app.server().received("100101").size(), 1u);
    EXPECT_FALSE(visible("gRole/btnStart"));
    std::set<std::string> seen;
    for (int i = 0; i < 150 && !app.find("fightResult"); ++i) {
        seen.insert(app.text("gEnemy/txtProgress"));
        if (i == 20) shot("campaign_melee");
        app.advance(100);
    }
    EXPECT_GT(seen.size(), 2u);
    app.advance(300);
    EXPECT_EQ(app.text("gEnemy/txtProgress"), "士兵：0");
    EXPECT_EQ(app.text("gUser/txtProgress"), "士兵：598400");
    ASSERT_TRUE(app.find("fightResult/imgTitle"));
    EXPECT_TRUE(app.find("fightResult/gAward"));
    shot("campaign_result_win", awardIcons());
    closeResult();
    // The next step: the first circle filled, the step's full army.
    EXPECT_TRUE(app.find("gProgress/circle1/imgFill"));
    EXPECT_FALSE(app.find("gProgress/circle2/imgFill"));
    EXPECT_EQ(app.text("gEnemy/txtProgress"), "士兵：3000");
    EXPECT_EQ(app.text("gUser/txtProgress"), "士兵：598400");

    // Skipped: the result follows the reply at once and the cards keep their counts.
    ASSERT_TRUE(app.tap("gSkip/chkSkip"));
    app.advance(50);
    EXPECT_TRUE(userModel::data.isSkipMapAnimations);
    ASSERT_TRUE(app.tap("gRole/btnStart"));
    app.advance(100);
    EXPECT_TRUE(app.find("fightResult"));
    EXPECT_FALSE(app.find("meleeBlocker"));
    EXPECT_EQ(app.text("gEnemy/txtProgress"), "士兵：3000");
    app.advance(300);
    closeResult();
    // Stronghold 1 cleared: the panel closes and the stamp lands while pin 2 is still hidden.
    EXPECT_FALSE(app.find("fightStronghold"));
    EXPECT_TRUE(app.find("stampBlocker"));
    EXPECT_FALSE(visible("gMap/pin2"));
    app.advance(1200);
    EXPECT_FALSE(app.find("stampBlocker"));
    EXPECT_TRUE(visible("gMap/pin1/imgCleared"));
    EXPECT_TRUE(visible("gMap/pin2/imgLight"));
    EXPECT_EQ(userModel::data.map->mapDetailID, "0010201");
}

TEST_F(CampaignScreen, the_boss_falls_to_servants_one_at_a_time_with_a_restore_between) {
    open({.guid = "G-CAMPAIGN-BOSS"});
    userModel::data.isSkipMapAnimations = true;
    userModel::data.props[71].number = 2;
    int64_t tokens = 0;
    // Through the three strongholds of chapter 1, two steps each.
    for (int64_t s = 1; s <= 3; ++s) {
        openPin(s);
        for (int step = 0; step < 2; ++step) {
            ASSERT_TRUE(app.tap("gRole/btnStart")) << s;
            app.advance(100);
            untilResult();
            closeResult();
        }
        app.advance(1200);
    }
    ASSERT_EQ(userModel::data.map->mapDetailID, "0010401");
    openPin(4);
    ASSERT_TRUE(app.find("fightBoss"));
    // The main view is gone while the boss panel is open.
    EXPECT_FALSE(app.find("gCenter")->parent()->isVisible);
    EXPECT_EQ(app.text("fightBoss/txtHp"), "100%");
    EXPECT_EQ(app.text("fightBoss/txtBossName"), "钱大彪");
    ASSERT_TRUE(app.find("fightBoss/gSlot/btnAttack"));
    shot("campaign_boss");
    ASSERT_TRUE(app.tap("fightBoss/gSlot/btnAttack"));
    app.advance(100);
    ASSERT_EQ(app.server().received("100102").size(), 1u);
    const int attacker = app.server().received("100102")[0]["servantID"];
    untilResult(4000);
    EXPECT_EQ(app.text("fightBoss/txtHp"), "65%");
    EXPECT_TRUE(app.shows("对 钱大彪 造成 10500 伤害"));
    shot("campaign_boss_hurt");
    closeResult();
    // The slot shows the best servant still free.
    ASSERT_TRUE(app.find("fightBoss/gSlot/btnAttack"));

    // Restore the spent servant from the selection: its row turns to 出战 in place.
    ASSERT_TRUE(app.tap("fightBoss/gSlot/gPlate"));
    app.advance(300);
    ASSERT_TRUE(app.find("servantSelect"));
    shot("campaign_servant_select");
    std::string restoreRow;
    for (int k = 1; k <= 12 && restoreRow.empty(); ++k) {
        const std::string row = "servantSelect/servant" + std::to_string(k);
        if (app.text(row + "/btnAction/txtLabel") == "恢复") restoreRow = row;
    }
    ASSERT_FALSE(restoreRow.empty());
    tokens = userModel::data.props[71].number;
    ASSERT_TRUE(app.tap(restoreRow + "/btnAction"));
    app.advance(300);
    EXPECT_TRUE(app.shows("是否消耗"));
    ASSERT_TRUE(app.tap("gOk"));
    app.advance(200);
    ASSERT_EQ(app.server().received("100000").size(), 1u);
    EXPECT_EQ(app.server().received("100000")[0]["servantID"], attacker);
    EXPECT_EQ(app.server().received("100000")[0]["propID"], 71);
    EXPECT_TRUE(app.shows("恢复成功！"));
    EXPECT_EQ(userModel::data.props[71].number, tokens - 1);
    EXPECT_EQ(app.text(restoreRow + "/btnAction/txtLabel"), "出战");  // in place, same row
    shot("campaign_servant_restored");
    // Chosen from the list: it takes the slot and attacks once more.
    ASSERT_TRUE(app.tap(restoreRow + "/btnAction"));
    app.advance(200);
    EXPECT_FALSE(app.find("servantSelect"));
    for (int attack = 0; attack < 2; ++attack) {
        ASSERT_TRUE(app.tap("fightBoss/gSlot/btnAttack")) << attack;
        app.advance(100);
        untilResult(4000);
        if (attack > 0) break;
        closeResult();
        // Twice now: its row has no button for the rest of this boss.
        ASSERT_TRUE(app.tap("fightBoss/gSlot/gPlate"));
        app.advance(300);
        const std::string name = servantModel::getName(attacker);
        bool found = false;
        for (int k = 1; k <= 12; ++k) {
            const std::string row = "servantSelect/servant" + std::to_string(k);
            if (app.text(row + "/txtName") != name) continue;
            found = true;
            EXPECT_FALSE(app.find(row + "/btnAction"));
        }
        EXPECT_TRUE(found);
        ASSERT_TRUE(app.tap("selectBox/btnClose"));
        app.advance(300);
        EXPECT_FALSE(app.find("servantSelect"));
    }
    EXPECT_EQ(app.server().received("100102")[1]["servantID"], attacker);
    // The third blow felled it: the chapter is cleared, the next chapter's prestige shown.
    EXPECT_EQ(app.text("fightBoss/txtHp"), "0%");
    EXPECT_TRUE(app.find("fightResult/txtPrestige"));
    EXPECT_EQ(app.text("fightResult/txtPrestige"), "名望+14,每日名望产出+14");
    shot("campaign_chapter_cleared", awardIcons());
    closeResult();
    // Chapter 1 sends no prisoner: the intro of chapter 2 comes at once.
    EXPECT_FALSE(app.find("prisonerCaught"));
    ASSERT_TRUE(app.find("chapterIntro"));
    app.advance(1100);
    shot("campaign_chapter_intro");
    ASSERT_TRUE(app.tap("chapterIntro/introMask"));
    app.advance(200);
    EXPECT_FALSE(app.find("chapterIntro"));
    EXPECT_FALSE(app.find("fightBoss"));
    EXPECT_EQ(app.text("gBottom/txtTitle"), "2.夺回渡口");
    EXPECT_TRUE(visible("gMap/pin1/imgLight"));
}

TEST_F(CampaignScreen, a_chapter_whose_boss_goes_to_prison_shows_the_reveal_then_the_next_intro) {
    // Chapter 2's boss, its story seen, one blow from falling.
    app.server().reply("100100", {{"stat", 1}, {"info", {9, 1, "00205"}}, {"servant", json::array()}});
    app.server().reply("100102", {{"stat", 1},
                                  {"info", {500000}},
                                  {"map", {"0030101", 3, 1, 1}},
                                  {"npc", {13, 6000, "00205"}},
                                  {"randReward", {{1, 2, 0, 4000}}},
                                  {"sourceReward", json::array()}});
    open({.guid = "G-CAMPAIGN-PRISON", .map = {"0020501", 2, 5, 1}});
    userModel::data.isSkipMapAnimations = true;
    // A sliver of HP reads 0.01% at the opening.
    openPin(5);
    EXPECT_TRUE(app.server().received("100103").empty());  // seen: no request
    ASSERT_TRUE(app.find("fightBoss"));
    EXPECT_EQ(app.text("fightBoss/txtHp"), "0.01%");
    ASSERT_TRUE(app.tap("fightBoss/gSlot/btnAttack"));
    app.advance(100);
    untilResult(4000);
    EXPECT_EQ(app.text("fightBoss/txtHp"), "0%");
    // Chapter 3's prestige less chapter 2's.
    EXPECT_EQ(app.text("fightResult/txtPrestige"), "名望+16,每日名望产出+16");
    closeResult();
    ASSERT_TRUE(app.find("prisonerCaught"));
    EXPECT_TRUE(app.find("bossDone"));
    app.advance(1400);
    EXPECT_TRUE(app.find("prisonerCaught/gCaption/imgPrisonerName"));
    shot("campaign_prisoner");
    engine::audio::clearRecords();
    ASSERT_TRUE(app.tap("prisonerCaught/prisonerMask"));
    app.advance(200);
    EXPECT_TRUE(app.find("prisonerCaught"));  // `time` ms after the touch ends
    app.advance(400);
    EXPECT_FALSE(app.find("prisonerCaught"));
    bool seal = false;
    for (const auto& r : engine::audio::records()) seal |= r.path.find("seal") != std::string::npos;
    EXPECT_TRUE(seal);
    ASSERT_TRUE(app.find("chapterIntro"));
    app.advance(1100);
    app.tap("chapterIntro/introMask");
    app.advance(200);
    EXPECT_EQ(app.text("gBottom/txtTitle"), "3.清查恶霸");
    // The next chapter's first enemy stands with the soldiers the boss reply gave it.
    openPin(1);
    ASSERT_TRUE(app.find("fightStronghold"));
    EXPECT_EQ(app.text("gEnemy/txtProgress"), "士兵：6000");
    EXPECT_GT(drawn::fill(app.find("gEnemy/imgProgress")).fraction, 0.05);
}

TEST_F(CampaignScreen, without_soldiers_the_field_shows_only_the_enemy_and_start_gives_the_hint) {
    open({.guid = "G-CAMPAIGN-EMPTY", .soldier = 0});
    openPin(1);
    ASSERT_TRUE(app.find("soldierBattle"));
    auto battle = std::dynamic_pointer_cast<gUI::melee::SoldierBattle>(app.find("soldierBattle"));
    ASSERT_TRUE(battle);
    EXPECT_EQ(battle->side("left").size(), 0u);
    EXPECT_EQ(battle->side("right").size(), 3u);
    EXPECT_NEAR(drawn::fill(app.find("gUser/imgProgress")).fraction, 0.0, 0.03);
    EXPECT_FALSE(app.find("gSkip"));  // the one-key switch is off by default
    ASSERT_TRUE(app.tap("gRole/btnStart"));
    app.advance(100);
    EXPECT_TRUE(app.shows("兵力不足，无法开战！"));
    EXPECT_TRUE(app.server().received("100101").empty());
    ASSERT_TRUE(app.find("warmHint"));
    EXPECT_TRUE(app.shows("3.经营资产可获得士兵哦！"));
    shot("campaign_no_soldiers");
    // Once the toast has gone, a touch on the mask beside the box takes the hint away.
    app.advance(1500);
    engine::input::tapAt(375, 60);
    app.advance(300);
    EXPECT_FALSE(app.find("warmHint"));
    EXPECT_TRUE(app.find("fightStronghold"));
}

TEST_F(CampaignScreen, a_lost_battle_shows_the_failure_with_the_hint_and_the_same_step_again) {
    app.server().reply("100101", {{"stat", 1},
                                  {"info", {0}},
                                  {"map", {"0010101", 1, 1, 1}},
                                  {"npc", {1, 700, "00101"}},
                                  {"randReward", json::array()},
                                  {"sourceReward", json::array()}});
    open({.guid = "G-CAMPAIGN-LOST", .soldier = 1500});
    openPin(1);
    ASSERT_TRUE(app.tap("gRole/btnStart"));
    app.advance(100);
    untilResult();
    // The player's side fell: its card counted down to nothing, the enemy's to what it kept.
    EXPECT_EQ(app.text("gUser/txtProgress"), "士兵：0");
    EXPECT_EQ(app.text("gEnemy/txtProgress"), "士兵：700");
    EXPECT_TRUE(app.shows("战斗失败"));
    EXPECT_TRUE(app.shows("请官老爷再接再厉哦！"));
    EXPECT_TRUE(app.find("warmHint"));
    shot("campaign_lost");
    engine::input::tapAt(375, 60);
    app.advance(300);
    EXPECT_FALSE(app.find("warmHint"));
    closeResult();
    EXPECT_EQ(app.text("gEnemy/txtProgress"), "士兵：700");
    EXPECT_FALSE(app.find("gProgress/circle1/imgFill"));
    // The bar measures the 700 left against the step's full 2000.
    EXPECT_NEAR(drawn::fill(app.find("gEnemy/imgProgress")).fraction, 0.35, 0.03);
}

// Tables the local server does not share with the client: what would divide by nothing shows a
// bar full or empty and "0%", and identifiers that are not whole numbers name no image.
json& strongholdRow(int64_t mapID, int64_t strongholdID) {
    for (auto& row : serverData::data["mapStronghold"])
        if (row["mapID"] == mapID && row["strongholdID"] == strongholdID) return row;
    ADD_FAILURE() << mapID << "/" << strongholdID;
    static json none;
    return none;
}

struct SpoiledTables {
    const char* guid;
    void (*spoil)();
    bool boss;
};

const SpoiledTables kSpoiledTables[] = {
    // No multiplier for the step: the enemy's full army is 0.
    {"G-CAMPAIGN-NOSTEP", [] { serverData::data["mapStrongholdAddition"] = json::array(); }, false},
    // The boss stronghold's row without its soldiers: no full HP.
    {"G-CAMPAIGN-NOHP", [] { strongholdRow(1, 4).erase("initSoldier"); }, true},
    // Image identifiers that are not whole numbers.
    {"G-CAMPAIGN-BADID",
     [] {
         serverData::data["map"][0]["bossID"] = "../../1";
         serverData::data["map"][0]["imageID"] = -3;
     },
     true},
};

class CampaignSpoiledTables : public CampaignScreen, public ::testing::WithParamInterface<SpoiledTables> {};

TEST_P(CampaignSpoiledTables, still_draw_the_bars_and_fight) {
    const auto& c = GetParam();
    if (c.boss) {
        // At the boss with its story seen; each blow takes 10500 of its 30000.
        app.server().reply("100100", {{"stat", 1}, {"info", {4, 30000, "00104"}}, {"servant", json::array()}});
        app.server().reply("100102", {{"stat", 1},
                                      {"info", {600000}},
                                      {"map", {"0010401", 1, 4, 1}},
                                      {"npc", {4, 19500, "00104"}},
                                      {"randReward", json::array()}});
    }
    campaigntest::login(app, {.guid = c.guid, .map = c.boss ? json{"0010401", 1, 4, 1} : json{"0010101", 1, 1, 1}});
    c.spoil();
    gFunc::gotoScene("map.fightView");
    app.advance(600);
    const std::string guid = c.guid;
    if (!c.boss) {
        openPin(1);
        ASSERT_TRUE(app.find("fightStronghold"));
        EXPECT_EQ(app.text("gEnemy/txtForce"), "武力：0");
        // Soldiers against no full army: both bars full while anything is left.
        EXPECT_NEAR(drawn::fill(app.find("gEnemy/imgProgress")).fraction, 1.0, 0.03);
        EXPECT_NEAR(drawn::fill(app.find("gUser/imgProgress")).fraction, 1.0, 0.03);
        ASSERT_TRUE(app.tap("gRole/btnStart"));
        app.advance(100);
        untilResult();
        EXPECT_EQ(app.text("gEnemy/txtProgress"), "士兵：0");
        EXPECT_NEAR(drawn::fill(app.find("gEnemy/imgProgress")).fraction, 0.0, 0.03);
        closeResult();
        return;
    }
    const bool badID = guid == "G-CAMPAIGN-BADID";
    EXPECT_EQ(static_cast<bool>(app.find("gMap/imgMap")), !badID);
    EXPECT_EQ(static_cast<bool>(app.find("gMap/pin4/imgBoss")), !badID);
    openPin(4);
    ASSERT_TRUE(app.find("fightBoss"));
    const bool noHp = guid == "G-CAMPAIGN-NOHP";
    EXPECT_EQ(app.text("fightBoss/txtHp"), noHp ? "0%" : "100%");
    EXPECT_NEAR(drawn::fill(app.find("fightBoss/imgHp")).fraction, noHp ? 0.0 : 1.0, 0.03);
    EXPECT_EQ(static_cast<bool>(app.find("fightBoss/imgBoss")), !badID);
    ASSERT_TRUE(app.tap("fightBoss/gSlot/btnAttack"));
    app.advance(100);
    untilResult(4000);
    EXPECT_EQ(app.text("fightBoss/txtHp"), noHp ? "0%" : "65%");
    closeResult();
}

INSTANTIATE_TEST_SUITE_P(Cases, CampaignSpoiledTables, ::testing::ValuesIn(kSpoiledTables),
                         [](const auto& info) {
                             std::string name = info.param.guid + std::string("G-CAMPAIGN-").size();
                             return name;
                         });

TEST_F(CampaignScreen, a_finished_campaign_shows_the_last_chapter_cleared_and_nothing_to_tap) {
    open({.guid = "G-CAMPAIGN-DONE", .map = {"0810101", 81, 1, 1}});
    EXPECT_TRUE(app.server().received("100100").empty());
    EXPECT_EQ(app.text("gBottom/txtTitle"), "80.辅佐圣君");
    for (int s = 1; s <= 6; ++s) {
        const std::string pin = "gMap/pin" + std::to_string(s);
        EXPECT_TRUE(visible(pin + "/imgCleared")) << s;
        EXPECT_FALSE(visible(pin + "/imgLight")) << s;
        app.tap(pin);
        app.advance(100);
    }
    EXPECT_FALSE(app.find("passStory"));
    EXPECT_FALSE(app.find("fightStronghold"));
    EXPECT_FALSE(app.find("fightBoss"));
    auto view = screen();
    ASSERT_TRUE(view);
    bool followed = false;
    view->showChapterIntro([&] { followed = true; });
    EXPECT_TRUE(followed);
    EXPECT_FALSE(app.find("chapterIntro"));
    shot("campaign_done");
}

TEST_F(CampaignScreen, the_intro_keeps_a_synopsis_of_135_bytes_and_cuts_one_of_136) {
    open({.guid = "G-CAMPAIGN-INTRO"});
    const std::string han45 = [] {
        std::string t;
        for (int i = 0; i < 45; ++i) t += "山";
        return t;
    }();
    struct Case {
        std::string synopsis, shown;
    } cases[] = {
        {han45, han45},                                      // 135 bytes: whole
        {han45 + "a", std::string(han45, 0, 38 * 3) + "..."},  // 136: the first 75 units (38 wide characters)
        {"a" + han45, "a" + std::string(han45, 0, 37 * 3) + "..."},  // a cut on a character boundary
    };
    for (const auto& c : cases) {
        serverData::data["map"][0]["bossSynopsis"] = c.synopsis;
        screen()->showChapterIntro();
        app.advance(50);
        EXPECT_EQ(app.text("chapterIntro/txtSynopsis"), c.shown) << c.synopsis.size();
        app.find("chapterIntro")->removeSelf();
    }
}

TEST_F(CampaignScreen, leaving_the_screen_mid_melee_stops_it_and_leaves_nothing_behind) {
    open({.guid = "G-CAMPAIGN-LEAVE"});
    openPin(1);
    ASSERT_TRUE(app.tap("gRole/btnStart"));
    app.advance(600);
    auto battle = std::dynamic_pointer_cast<gUI::melee::SoldierBattle>(app.find("soldierBattle"));
    ASSERT_TRUE(battle);
    ASSERT_TRUE(battle->running());
    const int ticks = battle->ticks();
    gFunc::gotoScene("home.homeView");
    app.advance(3000);
    EXPECT_NE(engine::composer::getSceneName("current"), "scene.map.fightView");
    EXPECT_EQ(battle->ticks(), ticks);
    EXPECT_FALSE(battle->running());
    EXPECT_FALSE(app.find("meleeBlocker"));
    EXPECT_FALSE(app.find("fightResult"));
    app.advance(10000);
    EXPECT_EQ(battle->ticks(), ticks);
}

TEST_F(CampaignScreen, the_current_pins_knives_swing_and_the_cleared_ones_stand_crossed) {
    open({.guid = "G-CAMPAIGN-KNIVES", .map = {"0010301", 1, 3, 1}});
    auto still = app.find("gMap/pin1/gKnives/imgKnifeLeft");
    ASSERT_TRUE(still);
    EXPECT_DOUBLE_EQ(still->rotation, 45);
    EXPECT_DOUBLE_EQ(app.find("gMap/pin1/gKnives")->xScale, 0.9);
    auto swinging = app.find("gMap/pin3/gKnives/imgKnifeLeft");
    ASSERT_TRUE(swinging);
    double widest = 0;
    for (int i = 0; i < 12; ++i) {
        app.advance(50);
        widest = std::max(widest, swinging->rotation);
    }
    EXPECT_GT(widest, 40);
    EXPECT_LE(widest, 50);
    EXPECT_FALSE(visible("gMap/pin4"));  // the boss, later: not shown
}

TEST_F(CampaignScreen, the_order_switch_redraws_the_list_and_is_remembered) {
    open({.guid = "G-CAMPAIGN-ORDER", .map = {"0010401", 1, 4, 1}});
    openPin(4);
    ASSERT_TRUE(app.tap("fightBoss/gSlot/gPlate"));
    app.advance(300);
    EXPECT_EQ(app.text("servantSelect/btnOrder/txtLabel"), "战力降序");
    const std::string strongest = app.text("servantSelect/servant1/txtName");
    ASSERT_TRUE(app.tap("servantSelect/btnOrder"));
    app.advance(300);
    EXPECT_EQ(app.text("servantSelect/btnOrder/txtLabel"), "战力升序");
    EXPECT_NE(app.text("servantSelect/servant1/txtName"), strongest);
    EXPECT_EQ(storageData::data["UserData"]["fightViewUpDown"], 1);
    // The next opening of the campaign starts in that order.
    EXPECT_EQ(gFunc::getModel<scene::map::fightViewModel>("map.fightView")->data.upDown, 1);
    // 出战 puts the servant in the slot.
    ASSERT_TRUE(app.tap("servantSelect/servant1/btnAction"));
    app.advance(200);
    EXPECT_FALSE(app.find("servantSelect"));
    EXPECT_TRUE(app.find("fightBoss/gSlot/btnAttack"));
    // The back button puts the main view back.
    ASSERT_TRUE(app.tap("fightBoss/btnBack"));
    app.advance(200);
    EXPECT_FALSE(app.find("fightBoss"));
    EXPECT_TRUE(app.find("gCenter")->parent()->isVisible);
    EXPECT_TRUE(visible("gMap/pin4/imgLight"));
}

TEST_F(CampaignScreen, a_refused_story_keeps_the_stronghold_closed_until_a_later_tap) {
    app.server().reply("100103", {{"stat", 0}, {"msg", "请稍后再试"}});
    open({.guid = "G-CAMPAIGN-STORY"});
    ASSERT_TRUE(app.tap("gMap/pin1"));
    app.advance(200);
    EXPECT_TRUE(app.shows("请稍后再试"));
    EXPECT_FALSE(app.find("passStory"));
    EXPECT_FALSE(app.find("fightStronghold"));
    app.server().clearReply("100103");
    // The queue's dialog closes with its OK; the pin tries again.
    app.advance(300);
    ASSERT_TRUE(app.tap("gOk/btn"));
    app.advance(300);
    ASSERT_TRUE(app.tap("gMap/pin1"));
    app.advance(200);
    EXPECT_TRUE(app.find("passStory"));
    EXPECT_EQ(app.server().received("100103").size(), 2u);
}

TEST_F(CampaignScreen, a_servants_line_carries_the_servant_tables_name_and_the_panel_closes) {
    open({.guid = "G-CAMPAIGN-ROLES", .map = {"0010301", 1, 3, 1}});
    const json& story = *modelTables::clientTable("passStory");
    ASSERT_TRUE(app.tap("gMap/pin3"));
    app.advance(100);
    int servantLines = 0;
    for (const auto& line : story["passText"][0][2]) {
        const json& role = story["roleIndex"][line["roleIndex"].get<std::size_t>() - 1];
        if (role["roleType"] == 2) {
            ++servantLines;
            EXPECT_EQ(app.text("passStory/txtName"), servantModel::getName(role["roleID"].get<int>()));
            EXPECT_TRUE(app.find("passStory/gRole/imgRole"));
        }
        ASSERT_TRUE(app.tap("passStory/storyMask"));
        app.advance(50);
    }
    EXPECT_GT(servantLines, 0);
    app.advance(300);
    ASSERT_TRUE(app.find("fightStronghold"));
    ASSERT_TRUE(app.tap("fightStronghold/imgClose"));
    app.advance(300);
    EXPECT_FALSE(app.find("fightStronghold"));
    EXPECT_TRUE(visible("gMap/pin3/imgLight"));
}

TEST_F(CampaignScreen, a_chapter_beyond_the_stories_opens_its_strongholds_without_a_request) {
    open({.guid = "G-CAMPAIGN-LATE", .map = {"0110101", 11, 1, 1}});
    EXPECT_EQ(app.text("gBottom/txtTitle").substr(0, 3), "11.");
    ASSERT_TRUE(app.tap("gMap/pin1"));
    app.advance(400);
    EXPECT_TRUE(app.server().received("100103").empty());
    EXPECT_FALSE(app.find("passStory"));
    EXPECT_TRUE(app.find("fightStronghold"));
}

}  // namespace
