// The expedition as a player plays it, against the local server: a wave's cards, a fight watched
// as a melee to its result panel, a loss, the one-key chooser and its sweep, the ranking, and
// the day's end refusing every action.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/Composer.h"
#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "scene/map/taofaView.h"
#include "scene/map/taofaViewModel.h"
#include "support/drawn/DrawnFrame.h"
#include "tools/timelib.h"
#include "util/numlib.h"
#include "taofa_support.h"
#include "yamen_support.h"

using nlohmann::json;

namespace {

// Plays the expedition scene through the client harness and checks each step on several sides: the
// nodes on screen, the view's model and the requests the local server received. A test calls open
// first, since view and data need the scene to be up, then presses buttons and moves time on with
// app.advance. The server's received list keeps growing until it is cleared, so request counts run
// from the last clear.
class TaofaScreen : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    // The wins are fought before the scene opens, so it starts on the wave after them: 10 wins
    // open on wave 11. A failed ASSERT in here returns from open alone; the calling test still
    // runs on.
    void open(const std::string& guid, int64_t soldier = 100000000, int wins = 0) {
        taofatest::loginExpedition(app, guid, soldier);
        if (wins > 0) taofatest::winFights(app, wins);
        screens::freeKeptModels();
        gFunc::gotoScene("map.taofaView");
        app.advance(500);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.map.taofaView");
    }
    // Null when the scene is not up or is of another type. The callers use the result unchecked,
    // so call it only while the expedition is the open scene.
    std::shared_ptr<scene::map::taofaView> view() {
        return std::dynamic_pointer_cast<scene::map::taofaView>(engine::composer::getScene("scene.map.taofaView"));
    }
    // Looks the scene up on each call, so after the scene is reopened it reads the new view's
    // model. Don't hold the reference across a scene change.
    const scene::map::taofaViewModel::Data& data() {
        return view()->m()->data;
    }
    // Runs the clock until the node shows up; the virtual ms it took, or -1.
    double until(const std::string& path, double limitMs) {
        // Looks before it advances, so a node already there gives 0 and later ones a multiple of
        // 250. With a limit of 32000 the last look is at 32000, and a failed wait has moved the
        // clock 32250 ms.
        for (double t = 0; t <= limitMs; t += 250) {
            if (app.find(path)) return t;
            app.advance(250);
        }
        return -1;
    }
    // A file that was never written reads as an empty string, so comparing with "" passes both for
    // no log and for an empty one.
    std::string errors() {
        std::ifstream in(app.docs() + "/error.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(TaofaScreen, a_won_fight_plays_the_melee_shows_its_gains_and_brings_the_next_wave) {
    open("G-TAOFA-WIN");
    ASSERT_TRUE(app.find("taofa/gMid/gWaveBadge"));
    ASSERT_EQ(data().npcList.size(), 3u);
    EXPECT_EQ(app.text("taofa/gMid/card1/txtReward"), "奖励：分数 +10、政绩 +20");
    EXPECT_EQ(app.text("taofa/gTop/txtSoldier"), "士兵：1亿");
    // Card k drops k items: the rest of its five slots are empty frames without a glow.
    for (int k = 1; k <= 3; ++k)
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(app.find("taofa/gMid/card" + std::to_string(k) + "/slot" + std::to_string(i) + "/effLight") != nullptr,
                      i <= k)
                << k << " " << i;
    // Before ten wins the one-key is hidden and its hint says when it opens.
    EXPECT_FALSE(app.drawn("taofa/btnOneKey"));
    EXPECT_EQ(app.text("taofa/txtOneKeyHint"), "*玩家累计胜场数达10场，即可开启一键讨伐");
    EXPECT_TRUE(drawn::shotAndCheck("taofa_wave"));

    // Read before the fight, because the cards change with the next wave; the battle and result
    // panels must both show this name.
    const std::string name = app.text("taofa/gMid/card2/txtName");
    // Set before the press that starts the melee, so that the picture checked during it comes from
    // the same seed on every run.
    view()->meleeSeed = 7;
    yamentest::press(app, "taofa/gMid/card2/btnFight");
    app.advance(100);
    ASSERT_EQ(app.server().received("100301").size(), 1u);
    EXPECT_EQ(app.server().received("100301")[0]["enemyId"], 2);
    EXPECT_EQ(app.server().received("100301")[0]["guid"], "G-TAOFA-WIN");
    ASSERT_TRUE(app.find("taofaBattle"));
    EXPECT_EQ(app.text("taofaBattle/panel/gRole/gEnemy/txtName"), name);
    EXPECT_EQ(app.text("taofaBattle/panel/gRole/gEnemy/txtOffice"), "第1波");
    // The battle panel writes the count out in full, where the top bar shortens the same
    // 100,000,000 to 1亿.
    EXPECT_EQ(app.text("taofaBattle/panel/gRole/gUser/txtProgress"), "士兵：100000000");
    auto melee = view()->melee();
    ASSERT_TRUE(melee);
    EXPECT_DOUBLE_EQ(melee->timeLimit(), 30000);
    app.advance(1500);
    EXPECT_TRUE(melee->running());
    EXPECT_TRUE(drawn::shotAndCheck("taofa_melee"));
    // The melee cannot be cut short: a tap is swallowed.
    app.tap("meleeBlocker");
    EXPECT_TRUE(melee->running());
    // It ends within its thirty seconds (and the second after), then the result panel.
    ASSERT_GE(until("taofaResult", 32000), 0);
    app.advance(300);
    EXPECT_FALSE(melee->running());
    // The enemy's soldiers counted down to nothing; the player's to what the world left.
    EXPECT_EQ(app.text("taofaBattle/panel/gRole/gEnemy/txtProgress"), "士兵：0");
    EXPECT_EQ(app.text("taofaBattle/panel/gRole/gUser/txtProgress"), "士兵：" + std::to_string(userModel::data.soldier));
    EXPECT_EQ(app.text("taofaResult/panel/txtResult"), "成功讨伐第1波犯人 " + name);
    EXPECT_EQ(app.text("taofaResult/panel/txtScore"), "讨伐分数+10");
    EXPECT_EQ(app.text("taofaResult/panel/txtExp"), "政绩+20");
    EXPECT_TRUE(app.find("taofaResult/panel/awardScroll"));
    EXPECT_TRUE(drawn::shotAndCheck("taofa_result"));
    app.tap("taofaResult/mask");
    // Longer than the 600 ms given after a loss, as a win also brings in the next wave; the
    // blocker must be gone by the end of it.
    app.advance(1600);
    EXPECT_FALSE(app.find("taofaResult"));
    EXPECT_FALSE(app.find("taofaBattle"));
    EXPECT_FALSE(app.find("advanceBlocker"));
    EXPECT_EQ(data().curWaveNum, 2);
    EXPECT_EQ(data().myScore, 10);
    EXPECT_EQ(app.text("taofa/gTop/txtSoldier"), "士兵：" + numlib::Y(userModel::data.soldier));
    // The soldiers lost are not fixed here; what matters is that the client and the server's own
    // record agree on what is left.
    EXPECT_EQ(app.server().player(harness::ClientHarness::area(), "G-TAOFA-WIN")["soldier"], userModel::data.soldier);
    EXPECT_EQ(errors(), "");
}

TEST_F(TaofaScreen, a_lost_fight_shows_no_gains_and_keeps_the_wave) {
    // Ten soldiers are enough for the fight to be accepted but too few to win it, which leaves
    // none for the refusal checked at the end.
    open("G-TAOFA-LOSS", 10);
    yamentest::press(app, "taofa/gMid/card1/btnFight");
    ASSERT_GE(until("taofaResult", 32000), 0);
    app.advance(300);  // the panel's pop-in swallows taps
    EXPECT_EQ(app.text("taofaResult/panel/txtResult"), "请官老爷再接再厉哦");
    EXPECT_FALSE(app.find("taofaResult/panel/txtScore"));
    EXPECT_EQ(app.text("taofaBattle/panel/gRole/gUser/txtProgress"), "士兵：0");
    EXPECT_TRUE(drawn::shotAndCheck("taofa_lost"));
    app.tap("taofaResult/mask");
    app.advance(600);
    EXPECT_FALSE(app.find("taofaResult"));
    EXPECT_FALSE(app.find("taofaBattle"));
    EXPECT_EQ(data().curWaveNum, 1);
    EXPECT_EQ(data().isWin, 0);
    EXPECT_EQ(app.text("taofa/gTop/txtSoldier"), "士兵：0");
    // No soldiers left: the next fight is refused before anything is sent.
    app.server().clearReceived();
    yamentest::press(app, "taofa/gMid/card1/btnFight");
    EXPECT_TRUE(app.shows("兵力不足！"));
    // The lost fight sent a 100301 of its own, so this holds only because the list was cleared
    // before the second press.
    EXPECT_TRUE(app.server().received("100301").empty());
}

TEST_F(TaofaScreen, the_one_key_chooser_asks_its_prices_once_and_sweeps_to_the_chosen_wave) {
    open("G-TAOFA-KEY", 100000000, 10);
    EXPECT_TRUE(app.drawn("taofa/btnOneKey"));
    EXPECT_FALSE(app.drawn("taofa/txtOneKeyHint"));
    // A copy, not a reference: the sweep moves curWaveNum on, and the later checks count from the
    // starting wave, 11.
    const int64_t c = data().curWaveNum;
    EXPECT_EQ(c, 11);
    yamentest::press(app, "taofa/btnOneKey");
    app.advance(400);
    ASSERT_TRUE(app.find("taofaOneKey"));
    EXPECT_EQ(app.text("taofaOneKey/panel/gBubble/txtWave"), std::to_string(c));
    yamentest::press(app, "taofaOneKey/panel/btnMinus");  // held at the first wave
    EXPECT_EQ(app.text("taofaOneKey/panel/gBubble/txtWave"), std::to_string(c));
    yamentest::press(app, "taofaOneKey/panel/btnPlus");
    EXPECT_EQ(app.text("taofaOneKey/panel/gBubble/txtWave"), std::to_string(c + 1));
    // The price is optional and empty for a wave outside the list, so it is checked before being
    // dereferenced. The list starts at the current wave: with c at 11, wave 12 reads its second
    // entry.
    ASSERT_TRUE(view()->m()->oneKeyPrice(c + 1));
    EXPECT_EQ(app.text("taofaOneKey/panel/txtCost/txtPart2"), numlib::Y(*view()->m()->oneKeyPrice(c + 1)));
    EXPECT_EQ(app.text("taofaOneKey/panel/txtCost/txtPart3"), "/" + numlib::Y(userModel::data.soldier));
    EXPECT_TRUE(drawn::shotAndCheck("taofa_onekey"));
    // Closed and opened again: the prices are the ones asked before.
    yamentest::press(app, "taofaOneKey/panel/box/btnClose");
    app.advance(400);
    EXPECT_FALSE(app.find("taofaOneKey"));
    yamentest::press(app, "taofa/btnOneKey");
    app.advance(400);
    EXPECT_EQ(app.server().received("100302").size(), 1u);
    // The reopened chooser is back at wave 11, so one plus is needed again; had it kept 12, the
    // request would carry 13.
    yamentest::press(app, "taofaOneKey/panel/btnPlus");
    yamentest::press(app, "taofaOneKey/panel/btnGo");
    app.advance(200);
    ASSERT_EQ(app.server().received("100303").size(), 1u);
    // levelNum is the last wave to sweep, not how many: 12 here. Waves 11 and 12 make two fights
    // at 10 points each, hence the 20, and the next wave is 13.
    EXPECT_EQ(app.server().received("100303")[0]["levelNum"], c + 1);
    ASSERT_TRUE(app.find("taofaResult"));
    EXPECT_FALSE(app.find("taofaOneKey"));
    EXPECT_EQ(app.text("taofaResult/panel/txtResult"), "成功一键讨伐2波犯人,获得以下奖励");
    EXPECT_EQ(app.text("taofaResult/panel/txtScore"), "讨伐分数+20");
    app.tap("taofaResult/mask");
    app.advance(1600);
    EXPECT_EQ(data().curWaveNum, c + 2);
    // Mapping the sweep's reply drops the prices, which belonged to the old starting wave; that is
    // what makes the next opening send a second 100302.
    EXPECT_FALSE(data().oneKeyData);
    // After the sweep the prices are asked again.
    yamentest::press(app, "taofa/btnOneKey");
    app.advance(400);
    EXPECT_EQ(app.server().received("100302").size(), 2u);
}

TEST_F(TaofaScreen, the_ranking_lists_the_scores_and_the_players_own_line) {
    open("G-TAOFA-RANK", 100000000, 3);
    yamentest::press(app, "taofa/btnRank");
    app.advance(500);
    ASSERT_EQ(app.server().received("100304").size(), 1u);
    ASSERT_TRUE(app.find("taofaRank"));
    EXPECT_EQ(app.text("taofaRank/panel/txtTitle"), "讨伐排行");
    const auto names = app.texts("taofaRank/panel/rankList/txtName");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "龙城飞将");
    EXPECT_NE(std::find(names.begin(), names.end(), "老玩家"), names.end());
    // Three wins at 10 points each.
    EXPECT_EQ(app.text("taofaRank/panel/txtMine/txtPart6"), "30");
    EXPECT_TRUE(drawn::shotAndCheck("taofa_rank"));
}

TEST_F(TaofaScreen, past_the_days_end_every_action_shows_the_notice_and_sends_nothing) {
    // Ten wins are needed for the one-key button to be shown, as the loop presses it too.
    open("G-TAOFA-DAY", 100000000, 10);
    // The day counts as over at refTime itself, not only after it, so setting the clock to the
    // boundary is enough.
    timelib::setCurTime(data().refTime);
    app.server().clearReceived();
    for (const char* button : {"taofa/gMid/card1/btnFight", "taofa/btnOneKey"}) {
        SCOPED_TRACE(button);
        yamentest::press(app, button);
        app.advance(400);
        EXPECT_TRUE(app.shows("讨伐刷新中！"));
        EXPECT_TRUE(app.server().received("100301").empty());
        EXPECT_TRUE(app.server().received("100302").empty());
        // Confirming the notice leaves the expedition, so the scene has to be opened again before
        // the next button can be tried.
        yamentest::press(app, "gOk/btn");
        app.advance(1500);
        EXPECT_NE(engine::composer::getSceneName("current"), "scene.map.taofaView");
        gFunc::gotoScene("map.taofaView");
        app.advance(500);
        // The new day's enter reply moved the boundary on.
        timelib::setCurTime(data().refTime);
        app.server().clearReceived();
    }
}

TEST_F(TaofaScreen, leaving_mid_melee_stops_it_without_a_result) {
    open("G-TAOFA-LEAVE");
    yamentest::press(app, "taofa/gMid/card1/btnFight");
    app.advance(1500);
    // Taken while the scene is still up, since view() finds nothing to ask once it has been left.
    auto melee = view()->melee();
    ASSERT_TRUE(melee && melee->running());
    gFunc::gotoScene("map.mapView");
    // With the 1500 ms before it, 4500 ms in all, far short of the melee's 30000 ms limit, so the
    // time limit cannot be what stopped it.
    app.advance(3000);
    EXPECT_FALSE(melee->running());
    EXPECT_FALSE(app.find("taofaResult"));
    EXPECT_FALSE(app.find("meleeBlocker"));
    EXPECT_EQ(errors(), "");
}

}  // namespace
