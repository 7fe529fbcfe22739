// The alliance battle overlay as a member uses it, against the local server's battles: the
// preparation (dispatch, plan), the fight day and its waiting screen, the playback live, skipped
// and replayed, the hurt ranking, the awards, and battles without a real opponent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/display/Rect.h"
#include "engine/input/Input.h"
#include "engine/display/Text.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "gamelib/gGuide.h"
#include "gamelib/gHint.h"
#include "model/propModel.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "tools/timelib.h"
#include "util/numlib.h"
#include "scene/default/routeViewModel.h"
#include "scene/map/allianceFightPlayback.h"
#include "scene/map/allianceFightViewModel.h"
#include "scene/map/allianceViewModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "support/harness/ServerTables.h"
#include "allianceFight_support.h"

using nlohmann::json;

namespace {

using namespace alliancefighttest;

class AllianceBattle : public ::testing::Test {
  protected:
    void login(int64_t allianceID, int position = 4) { loginMember(app, allianceID, position); }
    void open() {
        gFunc::gotoScene("map.allianceFightView");
        app.advance(600);
        ASSERT_EQ(engine::composer::getSceneName("overlay"), "scene.map.allianceFightView");
    }
    // Runs the virtual clock until the node appears (at most `seconds`).
    // Notice lines seen so far are kept by their number, as a player reads the stream scroll by.
    bool waitFor(const std::string& path, int seconds = 600) {
        for (int k = 0; k < seconds * 4 && !app.find(path); ++k) {
            app.advance(250);
            note();
        }
        return app.find(path) != nullptr;
    }
    void note() {
        for (const auto& t : app.texts("gNotice/gLines/txtLine")) seen[std::stoi(t)] = t;
    }
    // The roster comes by a tap on the preparation's figure.
    void openRoster() {
        ASSERT_TRUE(app.tap("imgBuilding"));
        app.advance(500);
        ASSERT_TRUE(app.find("gRoster"));
    }
    std::map<int, std::string> seen;
    std::shared_ptr<scene::map::allianceFightViewModel> model() {
        return gFunc::getModel<scene::map::allianceFightViewModel>("map.allianceFightView");
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& t : app.texts("gNotice/gLines/txtLine")) out.push_back(t);
        return out;
    }
    static int plays(const std::string& name) {
        int n = 0;
        for (const auto& r : engine::audio::records())
            if (r.kind == engine::audio::Record::Kind::Play && r.path.find("/" + name + ".") != std::string::npos) ++n;
        return n;
    }
    void shot(const std::string& name) { EXPECT_TRUE(drawn::shotAndCheck(name)); }
    harness::ClientHarness app;
};

TEST_F(AllianceBattle, a_member_dispatches_a_servant_and_uses_a_plan_on_the_preparation_day) {
    login(kPreparing);
    open();
    ASSERT_TRUE(app.drawn("gPrepare"));
    EXPECT_EQ(app.text("gPrepare/txtCount"), "02:00:00");
    // The roster is asked for only by a tap on the figure or its bubble.
    EXPECT_TRUE(app.server().received("180903").empty());
    EXPECT_FALSE(app.find("gRoster"));
    EXPECT_EQ(app.text("txtServant"), "门客：无");
    // Rank 8 with three dispatched of the three needed: the opponent is named.
    EXPECT_EQ(app.text("gPrepare/gBubble/txtPart1"), " 本轮对手");
    EXPECT_EQ(app.text("gPrepare/gBubble/txtPart2").rfind("【", 0), 0u);
    EXPECT_NE(app.text("gPrepare/gBubble/txtPart2").find("区】凌霄殿"), std::string::npos);
    EXPECT_EQ(app.text("gPrepare/gBubble/txtPart3"), "，我方已成功参战，请等待本轮盟战开战。");

    const int clicks = plays("button");
    ASSERT_TRUE(app.tap("imgBuilding"));
    app.advance(500);
    EXPECT_EQ(plays("button"), clicks + 1);
    ASSERT_EQ(app.server().received("180903").size(), 1u);
    ASSERT_TRUE(app.drawn("gRoster"));
    EXPECT_EQ(app.text("gRoster/txtJoinNum"), "参战人数：3");
    EXPECT_EQ(app.texts("gRoster/listRoster/member1/txtName").size(), 1u);
    EXPECT_EQ(app.text("gRoster/btnDispatch"), "派遣");
    ASSERT_TRUE(app.tap("gRoster/btnDispatch"));
    app.advance(500);
    ASSERT_TRUE(app.find("gPicker/row1/btnSend"));
    const auto order = model()->getServantOrder(0);
    ASSERT_FALSE(order.empty());
    ASSERT_TRUE(app.tap("gPicker/row1/btnSend"));
    app.advance(300);
    ASSERT_EQ(app.server().received("180904").size(), 1u);
    const int64_t sent = app.server().received("180904")[0]["servantID"];
    EXPECT_EQ(sent, order.front());
    EXPECT_EQ(app.text("txtServant"), "门客：" + servantModel::getName(static_cast<int>(sent)));
    // The world holds the player's row now, at the end of the roster.
    const json roster = app.server().ask("180903")["send"];
    ASSERT_EQ(roster.size(), 4u);
    EXPECT_EQ(roster[3][0], 100001);
    EXPECT_EQ(roster[3][3], sent);
    // The world counts the servant's fight value as the client does, so the totals agree.
    EXPECT_EQ(roster[3][4], servantModel::getFightValue(static_cast<int>(sent)));
    EXPECT_EQ(app.text("txtValue"), "战斗力：" + numlib::Y(servantModel::getFightValue(static_cast<int>(sent))));

    // The dispatch rebuilt the roster from the model: the player's row is in it, no new request.
    EXPECT_EQ(app.server().received("180903").size(), 1u);
    ASSERT_TRUE(app.drawn("gRoster"));
    EXPECT_EQ(app.text("gRoster/txtJoinNum"), "参战人数：4");
    EXPECT_EQ(app.text("gRoster/btnDispatch"), "变更");
    ASSERT_TRUE(app.tap("gRoster/btnPlan"));
    app.advance(500);
    ASSERT_TRUE(app.tap("gPlans/plan2/btnUse"));
    app.advance(300);
    ASSERT_EQ(app.server().received("180905").size(), 1u);
    EXPECT_EQ(app.server().received("180905")[0]["planID"], 2);
    EXPECT_EQ(app.server().received("180905")[0]["servantID"], 0);
    EXPECT_EQ(userModel::data.props[202].number, 1);
    EXPECT_EQ(app.server().ask("180903")["send"][3][5][0], 2);
    bool spent = false;
    for (const auto& line : app.server().ledger(harness::ClientHarness::area(), "G-BATTLE"))
        if (line[0] == "180905" && line[1] == 2 && line[2] == 202 && line[4] == -1) spent = true;
    EXPECT_TRUE(spent);
    // The plan rebuilt the roster and its mask again without asking: the plan's name is on the row.
    EXPECT_EQ(app.server().received("180903").size(), 1u);
    ASSERT_TRUE(app.drawn("gRoster"));
    bool named = false;
    for (const auto& t : app.texts("gRoster/txtPlan")) named = named || t.find("激将") != std::string::npos;
    EXPECT_TRUE(named);
    shot("allianceFight_prepare");
}

TEST_F(AllianceBattle, before_the_result_the_fight_day_opens_the_waiting_screen_with_both_sides) {
    login(kPending);
    open();
    ASSERT_TRUE(app.drawn("gFightDay"));
    EXPECT_EQ(app.text("gFightDay/txtCount"), "01:30:00");
    ASSERT_TRUE(app.tap("imgBuilding"));
    app.advance(300);
    ASSERT_EQ(app.server().received("180906").size(), 1u);
    ASSERT_TRUE(app.drawn("gWait"));
    EXPECT_EQ(app.text("gWait/txtCount"), "01:30:00");
    EXPECT_EQ(app.text("gWait/gVersus/gLeft/txtName"), "青云盟");
    EXPECT_EQ(app.text("gWait/gVersus/gRight/txtName"), "紫霞宫");
    EXPECT_EQ(app.text("gWait/gVersus/gRight/txtLine"), "参战人数：3");
    shot("allianceFight_waiting");
    ASSERT_TRUE(app.tap("gWait/btnClose"));
    app.advance(100);
    EXPECT_FALSE(app.find("gWait"));
    EXPECT_TRUE(app.drawn("gFightDay"));
}

TEST_F(AllianceBattle, a_fought_battle_plays_live_to_its_result_and_a_replay_writes_the_same_notices) {
    login(kFought);
    open();
    EXPECT_EQ(app.text("gFightDay/txtCountLabel"), "盟战已结束");
    ASSERT_TRUE(app.tap("imgBuilding"));
    app.advance(300);
    ASSERT_TRUE(app.find("gPlayback"));
    // Mid-battle: the rosters follow the fighters and the notices grow.
    app.advance(6000);
    EXPECT_TRUE(app.drawn("gRosterLeft"));
    EXPECT_GT(lines().size(), 2u);
    shot("allianceFight_playback_live");
    ASSERT_TRUE(waitFor("gResult"));
    app.advance(500);
    note();
    std::vector<std::string> first;
    for (const auto& [n, t] : seen) first.push_back(t);
    ASSERT_EQ(seen.rbegin()->first, static_cast<int>(seen.size()));  // none missed
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(first[0].rfind("1. 联盟【天下会】进入战场！总战斗力：", 0), 0u) << first[0];
    EXPECT_EQ(first[1].rfind("2. 联盟【无双城】进入战场！", 0), 0u) << first[1];
    const std::string winner = app.find("gResult/txtMain") ? app.text("gResult/txtMain") : "";
    EXPECT_FALSE(winner.empty());
    shot("allianceFight_result");

    // The closing lines: the loser has no one left, the winner takes the battle.
    EXPECT_NE(first[first.size() - 2].find("再无可上场门客！遗憾告败！"), std::string::npos);
    EXPECT_NE(first.back().find("所向披靡，取得本次盟战胜利！"), std::string::npos);

    ASSERT_TRUE(app.tap("gResult/btnReplay"));
    seen.clear();
    for (int k = 0; k < 40 && app.find("gResult"); ++k) app.advance(50);
    ASSERT_FALSE(app.find("gResult"));
    ASSERT_TRUE(waitFor("gResult"));
    app.advance(500);
    note();
    std::vector<std::string> again;
    for (const auto& [n, t] : seen) again.push_back(t);
    EXPECT_EQ(again, first);

    ASSERT_TRUE(app.tap("gResult/btnHurt"));
    app.advance(500);
    ASSERT_TRUE(app.find("gHurtRank/txtSide"));
    EXPECT_EQ(app.text("gHurtRank/txtSide").rfind("获胜联盟：【", 0), 0u);
    const auto names = app.texts("gHurtRank/gList/txtName");
    EXPECT_FALSE(names.empty());
}

TEST_F(AllianceBattle, the_same_battle_skipped_shows_the_same_result_at_once) {
    login(kFought);
    open();
    ASSERT_TRUE(app.tap("imgBuilding"));
    ASSERT_TRUE(waitFor("gResult"));
    const std::string live = app.text("gResult/txtMain"), liveScore = app.text("gResult/txtScore");
    ASSERT_TRUE(app.tap("gPlayback/btnClose"));
    app.advance(100);
    EXPECT_FALSE(app.find("gPlayback"));

    json skipped = app.server().ask("180906");
    skipped["info"][2] = 1;
    app.server().reply("180906", skipped);
    ASSERT_TRUE(app.tap("imgBuilding"));
    app.advance(500);
    ASSERT_TRUE(app.find("gResult"));
    EXPECT_FALSE(app.drawn("gRosterLeft"));
    EXPECT_EQ(app.text("gResult/txtMain"), live);
    EXPECT_EQ(app.text("gResult/txtScore"), liveScore);
}

TEST_F(AllianceBattle, leaving_mid_battle_stops_every_step_and_sound) {
    login(kFought);
    open();
    ASSERT_TRUE(app.tap("imgBuilding"));
    app.advance(4000);
    ASSERT_TRUE(app.find("gPlayback"));
    ASSERT_TRUE(app.tap("gPlayback/btnClose"));
    app.advance(100);
    const int hits = plays("raidHit");
    app.advance(60000);
    EXPECT_FALSE(app.find("gPlayback"));
    EXPECT_FALSE(app.find("gResult"));
    EXPECT_EQ(plays("raidHit"), hits);
    EXPECT_FALSE(std::filesystem::exists(app.docs() + "/error.txt"));
}

TEST_F(AllianceBattle, a_recorded_battle_opens_skipped_on_its_result) {
    login(kFought);
    open();
    ASSERT_TRUE(app.tap("btnRecords"));
    app.advance(500);
    ASSERT_EQ(app.server().received("180907").size(), 1u);
    // The newest record is the world's own battle, decided when the overlay first asked.
    EXPECT_EQ(app.text("gRecords/row1/txtTitle").find("天下会") != std::string::npos ||
                  app.text("gRecords/row1/txtTitle").find("无双城") != std::string::npos,
              true);
    ASSERT_TRUE(app.tap("gRecords/row1/btnPlay"));
    app.advance(500);
    ASSERT_EQ(app.server().received("180908").size(), 1u);
    const json asked = app.server().received("180908")[0];
    EXPECT_TRUE(asked["winAllianceID"] == 503 || asked["winAllianceID"] == 603);
    ASSERT_TRUE(app.find("gResult"));
    EXPECT_TRUE(app.find("gResult/btnReplay"));
}

TEST_F(AllianceBattle, members_claim_the_personal_award_once_and_the_leader_the_alliance_award) {
    login(kFought, 1);
    open();
    ASSERT_TRUE(app.tap("btnAward"));
    app.advance(500);
    ASSERT_EQ(app.server().received("180901").size(), 1u);
    ASSERT_TRUE(app.find("gAward/gPersonalAward/btnClaim"));
    ASSERT_TRUE(app.tap("gAward/gPersonalAward/btnClaim"));
    app.advance(300);
    ASSERT_EQ(app.server().received("180902").size(), 1u);
    EXPECT_EQ(app.server().received("180902")[0]["receiveType"], 2);
    EXPECT_FALSE(app.find("gAward/gPersonalAward/btnClaim"));
    ASSERT_TRUE(app.tap("gAward/gAllianceAward/btnClaim"));
    app.advance(300);
    ASSERT_EQ(app.server().received("180902").size(), 2u);
    EXPECT_EQ(app.server().received("180902")[1]["receiveType"], 1);
    // The world gave each once: contribution to the member, experience and wealth to the alliance.
    const json player = app.server().player(harness::ClientHarness::area(), "G-BATTLE");
    EXPECT_GT(player["alliance"]["contribution"].get<int64_t>(), 0);
    EXPECT_GT(player["alliance"]["exp"].get<int64_t>(), 0);
    EXPECT_EQ(app.server().ask("180902", {{"receiveType", 2}})["stat"], 0);
    shot("allianceFight_award");
}

TEST_F(AllianceBattle, the_close_button_leaves_the_overlay_and_refreshes_the_alliance_screen) {
    login(kFought);
    int refreshed = 0;
    engine::composer::Params params;
    params.callbacks["refreshExp"] = [&refreshed] { ++refreshed; };
    gFunc::gotoScene("map.allianceFightView", {.params = params});
    app.advance(600);
    ASSERT_EQ(engine::composer::getSceneName("overlay"), "scene.map.allianceFightView");
    ASSERT_TRUE(app.tap("gFight/btnClose"));
    app.advance(500);
    EXPECT_EQ(refreshed, 1);
    EXPECT_NE(engine::composer::getSceneName("overlay"), "scene.map.allianceFightView");
}

TEST_F(AllianceBattle, a_claim_before_the_battle_toasts_and_sends_nothing) {
    login(kPreparing, 1);
    open();
    ASSERT_TRUE(app.tap("btnAward"));
    app.advance(500);
    ASSERT_TRUE(app.tap("gAward/gAllianceAward/btnClaim"));
    app.advance(50);
    EXPECT_TRUE(app.shows("盟战尚未开始！"));
    EXPECT_TRUE(app.server().received("180902").empty());
}

// The picker orders its servants strongest or weakest first at the press of its order button, and
// the dispatched servant's row withdraws it.
TEST_F(AllianceBattle, the_picker_flips_its_order_and_withdraws_the_dispatched_servant) {
    login(kPreparing);
    open();
    openRoster();
    ASSERT_TRUE(app.tap("gRoster/btnDispatch"));
    app.advance(500);
    EXPECT_EQ(app.text("gPicker/btnOrder"), "战力降序");
    const auto strongest = app.texts("gPicker/gRows/txtName");
    ASSERT_GE(strongest.size(), 2u);
    ASSERT_TRUE(app.tap("gPicker/btnOrder"));
    app.advance(500);
    EXPECT_EQ(app.text("gPicker/btnOrder"), "战力升序");
    auto weakest = app.texts("gPicker/gRows/txtName");
    std::reverse(weakest.begin(), weakest.end());
    EXPECT_EQ(weakest, strongest);
    EXPECT_TRUE(app.server().received("180904").empty());

    ASSERT_TRUE(app.tap("gPicker/row1/btnSend"));
    app.advance(300);
    ASSERT_EQ(app.server().received("180904").size(), 1u);
    EXPECT_TRUE(app.shows("派遣成功"));
    EXPECT_FALSE(app.find("gPicker"));
    // Open again: the dispatched servant offers the withdrawal, the others a change.
    app.advance(2500);  // the toast goes
    ASSERT_TRUE(app.tap("gRoster/btnDispatch"));
    app.advance(500);
    EXPECT_EQ(app.text("gPicker/row1/btnSend"), "撤销");
    EXPECT_EQ(app.text("gPicker/row2/btnSend"), "变更");
    EXPECT_TRUE(drawn::frameIsHonest("allianceFight_picker"));
    ASSERT_TRUE(app.tap("gPicker/row1/btnSend"));
    app.advance(300);
    ASSERT_EQ(app.server().received("180904").size(), 2u);
    EXPECT_EQ(app.server().received("180904")[1]["servantID"], 0);
    EXPECT_TRUE(app.shows("撤销成功"));
    EXPECT_EQ(app.text("txtServant"), "门客：无");
    EXPECT_EQ(app.server().ask("180903")["send"].size(), 3u);
}

// A roster longer than its eight visible rows scrolls under the player's finger.
TEST_F(AllianceBattle, a_long_roster_scrolls) {
    login(kPreparing);
    json rows = json::array();
    for (int k = 1; k <= 14; ++k) rows.push_back({200000 + k, 4, "成员" + std::to_string(k), 3, 90000 + k, {0, 0, 0, 0}});
    app.server().reply("180903", {{"stat", 1}, {"send", rows}, {"servant", json::array()}});
    open();
    openRoster();
    const auto shown = app.texts("gRoster/gRows/txtName");
    ASSERT_EQ(shown.size(), 14u);
    const auto window = drawn::landing(app.find("gRoster/listRoster"));
    const auto row = [&](int k) { return app.find("gRoster/gRows/member" + std::to_string(k)); };
    EXPECT_TRUE(drawn::liesInside(row(9), window));
    EXPECT_FALSE(drawn::liesInside(row(14), window));
    const auto centre = window.center();
    engine::input::drag(centre, {centre.x, centre.y - 500}, 10, 1);
    app.advance(1500);
    EXPECT_TRUE(drawn::liesInside(row(14), window));
    EXPECT_FALSE(drawn::liesInside(row(1), window));
    shot("allianceFight_roster_scrolled");
}

// Opened from the alliance screen, the overlay's commands go through that screen's model: push
// messages before the battle's handler (an expulsion ends the operation), the dispatch lights the
// screen's battle button off.
TEST_F(AllianceBattle, commands_go_through_the_alliance_screens_wrapper) {
    login(kPreparing);
    auto alliance = gFunc::getModel<scene::map::allianceViewModel>("map.allianceView");
    ASSERT_TRUE(alliance);
    alliance->data.allianceInfo.isHintAllianceFight = 0;
    gFunc::SceneOptions options;
    options.params.extra = alliance;
    gFunc::gotoScene("map.allianceFightView", std::move(options));
    app.advance(600);
    ASSERT_EQ(engine::composer::getSceneName("overlay"), "scene.map.allianceFightView");
    openRoster();
    ASSERT_TRUE(app.tap("gRoster/btnDispatch"));
    app.advance(500);
    ASSERT_TRUE(app.tap("gPicker/row1/btnSend"));
    app.advance(300);
    ASSERT_EQ(app.server().received("180904").size(), 1u);
    EXPECT_EQ(alliance->data.allianceInfo.isHintAllianceFight, 1);
    // The rebuilt roster closes with its mask, the overlay is there again.
    ASSERT_TRUE(app.tap("gRoster/btnClose"));
    app.advance(500);
    ASSERT_FALSE(app.find("gRoster"));

    const json side = {12, 501, "风云阁", 0, 431000};
    const json other = {15, 601, "凌霄殿", 0, 508000};
    struct Case {
        json myMsg;
        const char* dialog;
        bool handled;  // the records list opened
    } cases[] = {
        {{6, {"3"}}, "大人被任命为 精英", true},
        {{2, json::array()}, "大人已被  逐出联盟！", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.myMsg.dump());
        app.server().reply("180907", {{"stat", 1}, {"myMsg", c.myMsg}, {"notice", {{other, side, "昨日 12:30"}}}});
        ASSERT_TRUE(app.tap("gRecord/btnRecords"));
        app.advance(300);
        EXPECT_TRUE(app.shows(c.dialog));
        EXPECT_EQ(app.find("gRecords/row1") != nullptr, c.handled);
        if (c.handled) {
            EXPECT_NE(app.text("gRecords/row1/txtTitle").find("凌霄殿"), std::string::npos);
            ASSERT_TRUE(app.tap("gOk/btn"));
            app.advance(300);
            ASSERT_TRUE(app.tap("gRecords/mask"));
            app.advance(300);
        }
    }
}

// The phase screens end with their dialog when their time runs out, and its OK closes the
// overlay. The world's enter reply with the battle's time moved near the moment asked for.
TEST_F(AllianceBattle, each_phase_ends_with_its_dialog_which_closes_the_overlay) {
    constexpr int64_t kCalc = 1800;  // the content's calcResultTime
    struct Case {
        const char* what;
        int64_t fightIn;    // openFightTime - now
        int64_t toMidnight; // the clock set this far before the day's end (0: as the harness starts)
        const char* phase;
        int64_t wait;       // seconds run before the dialog is due
        const char* dialog;
    } cases[] = {
        {"preparation at its end", 43200 + kCalc, 0, "gPrepare", 0, "已达开战日..."},
        {"preparation two seconds before", 43200 + kCalc + 2, 0, "gPrepare", 2, "已达开战日..."},
        {"fight day before the battle", 2, 0, "gFightDay", 2, "盟战已结束..."},
        {"fight day after the battle", -60, 10, "gFightDay", 10, "开战日已结束..."},
    };
    login(kPreparing);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.toMidnight > 0) timelib::setCurTime(timelib::get24Sec() - c.toMidnight);
        const int64_t now = timelib::getCurTime();
        json enter = app.server().ask("180900");
        enter["info"][0] = {now + c.fightIn - kCalc, kCalc};
        app.server().reply("180900", enter);
        open();
        ASSERT_TRUE(app.drawn(c.phase));
        if (c.wait > 0) {
            app.advance(static_cast<double>(c.wait - 1) * 1000);
            EXPECT_FALSE(app.shows(c.dialog));
            if (std::string(c.phase) == "gFightDay")
                EXPECT_EQ(app.text("gFightDay/txtCountLabel"), c.fightIn > 0 ? "开战倒计时：" : "盟战已结束");
            app.advance(1500);
        }
        ASSERT_TRUE(app.shows(c.dialog));
        if (std::string(c.phase) == "gFightDay") EXPECT_EQ(app.text("gFightDay/txtCountLabel"), "盟战已结束");
        ASSERT_TRUE(app.tap("gOk/btn"));
        app.advance(500);
        EXPECT_NE(engine::composer::getSceneName("overlay"), "scene.map.allianceFightView");
        app.server().clearReply("180900");
        gFunc::gotoScene("map.mapView");
        app.advance(600);
    }
}

// A battle that is not fought: the versus panel and the result panel without its buttons.
class UnfoughtBattle : public AllianceBattle, public ::testing::WithParamInterface<std::tuple<int64_t, const char*, const char*>> {};

TEST_P(UnfoughtBattle, shows_the_versus_panel_and_the_result_without_buttons) {
    const auto [alliance, rightLine, main] = GetParam();
    login(alliance);
    open();
    ASSERT_TRUE(app.tap("imgBuilding"));
    app.advance(800);
    ASSERT_TRUE(app.find("gPlayback/gVersus"));
    EXPECT_EQ(app.text("gPlayback/gVersus/gRight/txtLine"), rightLine);
    EXPECT_EQ(app.text("gResult/txtMain").rfind(main, 0), 0u) << app.text("gResult/txtMain");
    EXPECT_FALSE(app.find("gResult/btnReplay"));
    shot("allianceFight_unfought_" + std::to_string(alliance));
}

INSTANTIATE_TEST_SUITE_P(Sides, UnfoughtBattle,
                         ::testing::Values(std::tuple{kUnopposed, "本轮盟战为空", "无联盟敢来应战，本轮盟战不战而胜！"},
                                           std::tuple{kDissolved, "该联盟已解散\n本轮盟战失败", "恭喜本轮盟战战胜 "}));

// A battle of two sides of `members` each, member k of a side fighting with value(side, k), and
// its duels worked out.
std::shared_ptr<scene::map::allianceFightViewModel> battleOf(int members, const std::function<int64_t(int, int)>& value) {
    auto m = std::make_shared<scene::map::allianceFightViewModel>();
    m->data.minJoinPerNum = 1;
    for (int side = 0; side < 2; ++side) {
        auto& team = m->data.tFightList[static_cast<std::size_t>(side)];
        team.present = true;
        team.allianceID = 900 + side;
        team.areaType = 12 + side;
        team.name = side == 0 ? "左盟" : "右盟";
        team.lv = 3;
        for (int k = 0; k < members; ++k)
            team.members.push_back({side * 10000 + k + 1, 4, "将" + std::to_string(side) + "-" + std::to_string(k), 1,
                                    value(side, k), {}});
    }
    m->data.fight = allianceDuel::calculateFightStream(m->data.tFightList[0].team(), m->data.tFightList[1].team(), m->rules);
    return m;
}

// Several hundred duels skipped run from the queue, not down the stack, and end on the result.
TEST(AllianceBattlePlayback, a_skipped_battle_of_hundreds_of_duels_runs_flat_to_its_result) {
    harness::ClientHarness app;
    // Equal strengths alternate winners, so almost every member fights.
    auto m = battleOf(400, [](int, int k) { return 1000 + (k % 7); });
    ASSERT_GT(m->data.fight.stream.size(), 500u);
    auto parent = engine::display::newGroup(engine::stage().get());
    auto playback = scene::map::allianceFightPlayback::open(parent.get(), m, true, {});
    playback->doPlay(0);
    EXPECT_TRUE(app.find("gPlayback/gResult"));
    EXPECT_EQ(app.text("gResult/txtMain").empty(), false);
    parent->removeSelf();
}

}  // namespace

// Past seven rows the hurt ranking scrolls; the first three wear medals, the rest a numbered badge.
TEST(AllianceBattlePlayback, the_hurt_ranking_past_seven_rows_scrolls_and_medals_the_first_three) {
    harness::ClientHarness app;
    // Ten fighters a side of equal strength: every member fights, so each side ranks ten.
    auto m = battleOf(10, [](int, int k) { return 1000 + (k % 3); });
    const auto winner = m->data.fight.hurtRank[m->data.fight.isLeftWin ? 0 : 1];
    ASSERT_EQ(winner.size(), 10u);
    auto parent = engine::display::newGroup(engine::stage().get());
    auto playback = scene::map::allianceFightPlayback::open(parent.get(), m, true, {});
    playback->doPlay(0);
    app.advance(1500);
    ASSERT_TRUE(app.tap("gResult/btnHurt"));
    app.advance(500);
    EXPECT_EQ(app.texts("gHurtRank/gList/txtName").size(), 10u);
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        const std::string row = "gHurtRank/gRows/row" + std::to_string(k);
        EXPECT_EQ(app.find(row + "/imgMedal") != nullptr, k <= 3);
        EXPECT_EQ(app.find(row + "/imgBadge") != nullptr, k > 3);
        if (k > 3) EXPECT_EQ(app.text(row + "/txtRank"), std::to_string(k));
        EXPECT_EQ(app.text(row + "/txtName"), winner[static_cast<std::size_t>(k - 1)].name);
    }
    const auto list = app.find("gHurtRank/listHurt");
    ASSERT_TRUE(list);
    const auto window = drawn::landing(list);
    EXPECT_TRUE(drawn::liesInside(app.find("gHurtRank/gRows/row7/txtName"), window));
    EXPECT_FALSE(drawn::liesInside(app.find("gHurtRank/gRows/row10/txtName"), window));
    EXPECT_TRUE(drawn::shotAndCheck("allianceFight_hurtRank_top"));
    // A finger drags the list up: the last rows come into the window, the first leave it.
    const auto centre = window.center();
    engine::input::drag(centre, {centre.x, centre.y - 400}, 10, 1);
    app.advance(1500);
    EXPECT_TRUE(drawn::liesInside(app.find("gHurtRank/gRows/row10/txtName"), window));
    EXPECT_FALSE(drawn::liesInside(app.find("gHurtRank/gRows/row1/txtName"), window));
    EXPECT_TRUE(drawn::shotAndCheck("allianceFight_hurtRank_scrolled"));
    parent->removeSelf();
}

// One live duel on the virtual clock: both lunge, the arena shakes for 100 ms at the impact, the
// loser spins 1080 degrees off the screen in 750 ms, the winner's blood number counts down over
// 700 ms while its bar drops at once and the under-bar trails it for 500 ms.
TEST(AllianceBattlePlayback, a_live_clash_shakes_spins_the_loser_off_and_trails_the_bar) {
    harness::ClientHarness app;
    auto m = battleOf(1, [](int side, int) { return side == 0 ? 3000 : 1000; });
    ASSERT_EQ(m->data.fight.stream.size(), 1u);
    auto parent = engine::display::newGroup(engine::stage().get());
    auto playback = scene::map::allianceFightPlayback::open(parent.get(), m, false, {});
    playback->doPlay(1);
    const auto stage = app.find("gPlayback/gArena");
    double t = 0, impact = -1, shakeEnd = -1, spun = -1, trailing = -1, settled = -1, base = -1;
    std::set<std::string> counted;
    bool grownFirst = false;
    for (; t < 8000 && (settled < 0 || spun < 0); t += 25) {
        app.advance(25);
        auto winner = app.find("gRoleLeft/gRole1");
        auto loser = app.find("gRoleRight/gRole2/imgRole");
        auto picture = app.find("gRoleLeft/gRole1/imgRole");
        if (picture && base < 0) base = picture->xScale;
        if (impact < 0 && picture && picture->xScale > base + 0.05) grownFirst = true;
        if (impact < 0 && (stage->x != 0 || stage->y != 0)) impact = t;
        if (impact >= 0 && shakeEnd < 0 && stage->x == 0 && stage->y == 0) shakeEnd = t;
        if (loser && spun < 0 && std::abs(loser->rotation) >= 1080) {
            spun = t;
            EXPECT_LE(loser->y, -900);
            EXPECT_GE(loser->x, 900);
        }
        if (impact >= 0 && winner) {
            const auto bar = app.find("gRoleLeft/gRole1/gProgress/imgBar");
            const auto trail = app.find("gRoleLeft/gRole1/gProgress/imgTrail");
            ASSERT_TRUE(bar && trail);
            if (bar->xScale < 0.99 && trail->xScale > bar->xScale + 0.05 && trailing < 0) trailing = t;
            if (trailing >= 0 && settled < 0 && std::abs(trail->xScale - bar->xScale) < 1e-3) settled = t;
            counted.insert(app.text("gRoleLeft/gRole1/gProgress/txtProgressValue"));
        }
    }
    EXPECT_TRUE(grownFirst);
    ASSERT_GE(impact, 0);
    EXPECT_LE(shakeEnd - impact, 125);
    ASSERT_GE(spun, 0);
    EXPECT_NEAR(spun - impact, 750, 50);
    ASSERT_GE(trailing, 0);
    ASSERT_GE(settled, 0);
    EXPECT_NEAR(settled - trailing, 500, 50);
    // From 3000 down to 2000 in steps the player sees.
    EXPECT_GE(counted.size(), 5u);
    for (int k = 0; k < 40; ++k) app.advance(25);
    EXPECT_EQ(app.text("gRoleLeft/gRole1/gProgress/txtProgressValue"), "2000");
    parent->removeSelf();
}
