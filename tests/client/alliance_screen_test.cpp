// The alliance scene as a player uses it, against the local server's alliances: the no-alliance
// screen and a random join, the grid by position, the deputy's menu and an application answered,
// the ranking, the daily build, the exchange shop and the boss raid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "scene/default/routeViewModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "support/harness/ServerTables.h"
#include "ui/module/inputField.h"
#include "client/alliance_play.h"

using nlohmann::json;

namespace {

// Each test drives the client through the harness: it arranges membership in the server's world,
// opens the scene, taps controls by their path and lets the harness clock run so that replies and
// transitions finish. It then compares up to four things: the commands the server received, what
// the screen shows, the server's record of the player, and the client's own copy in userModel.
// World state has to stand before open(), and grid() needs the main screen of a player who already
// has an alliance. Picture checks close the main stages.
constexpr int64_t kMe = 7001, kApplicant = 9001;
// Every feature's unlock already seen, so that no unlock notice stands over the scene.
const json kSeen = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

class AllianceScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sums in the tests start from these 1000 gold: 900 are left after the daily build,
        // 300 after an alliance and a boss.
        app.loginAs({{"guid", "G-ALLY"}, {"userID", kMe}, {"nickName", "林大人"}, {"officeLV", 7}, {"gold", 1000}, {"tLockScene", kSeen}});
        harness::loadServerTables();
    }
    // A failed ASSERT in this helper, as in grid() and memberAt(), ends only the helper; the
    // calling test goes on with its next line.
    void open() {
        gFunc::gotoScene("map.allianceView");
        app.advance(600);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.map.allianceView");
    }
    void grid() {
        ASSERT_TRUE(app.tap("mainScreen/btnSteward"));
        app.advance(600);
    }
    // Positions run from 1, the leader, through 2, the deputy, and 3, the elite, to 4, the plain
    // member. The alliance's number is copied for tests that apply to it or compare with it.
    void memberAt(int64_t position) {
        ASSERT_TRUE(play.memberAt(position));
        allianceID = play.allianceID;
    }
    // Sends a command as another user of the world, such as the leader G-LEAD when the player is
    // only a deputy.
    json as(const std::string& guid, const std::string& cmd, json fields = json::object()) {
        return play.as(guid, cmd, std::move(fields));
    }
    // The server's record of the player. Checks on it are separate from those on userModel, which
    // show whether the client followed.
    json world() const { return play.mine(); }

    harness::ClientHarness app;
    // Built from app, so it must stay declared after it: members are initialised in order of
    // declaration.
    alliancetest::Play play{app};
    int64_t allianceID = 0;
};

TEST_F(AllianceScreen, a_player_without_an_alliance_joins_at_random_and_sees_the_main_screen) {
    open();
    EXPECT_TRUE(app.drawn("noAlliance/btnCreate"));
    EXPECT_TRUE(app.drawn("noAlliance/btnSearch"));
    // find also returns objects that are hidden, so a false here says more than a false from
    // drawn: the main screen does not exist at all.
    EXPECT_FALSE(app.find("mainScreen"));
    EXPECT_TRUE(drawn::shotAndCheck("alliance_none"));

    ASSERT_TRUE(app.tap("noAlliance/btnRandom"));
    app.advance(600);
    ASSERT_EQ(app.server().received("180101").size(), 1u);
    // The one seeded alliance that takes random joins.
    EXPECT_TRUE(app.drawn("mainScreen/gHeader"));
    EXPECT_EQ(app.text("mainScreen/gHeader/txtName"), "天下盟");
    EXPECT_EQ(app.text("mainScreen/gHeader/txtID"), "联盟ID:1");
    EXPECT_EQ(app.text("mainScreen/gHeader/txtMembers"), "成员:5/30");
    EXPECT_TRUE(app.shows("恭喜大人成功加入联盟"));
    ASSERT_TRUE(app.find("joined"));
    EXPECT_EQ(world()["alliance"]["allianceID"], 1);
}

TEST_F(AllianceScreen, the_steward_brings_the_grid_whose_entries_follow_the_position) {
    struct Case {
        int64_t position;
        bool management;
    } cases[] = {{1, true}, {2, true}, {3, false}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // Every round needs a fresh world, since the player would otherwise still hold the
        // position of the round before; the login is repeated because the reset comes after the
        // one in SetUp.
        app.server().world().resetWorld();
        app.loginAs({{"guid", "G-ALLY"}, {"userID", kMe}, {"nickName", "林大人"}, {"officeLV", 7}, {"gold", 1000}, {"tLockScene", kSeen}});
        memberAt(c.position);
        open();
        EXPECT_TRUE(app.drawn("mainScreen/gNotice/txtPosition"));
        EXPECT_TRUE(app.shows(std::string("我的职位:") + (c.position == 1   ? "盟主"
                                                         : c.position == 2 ? "副盟主"
                                                         : c.position == 3 ? "精英"
                                                                           : "成员")));
        grid();
        EXPECT_TRUE(app.drawn("mainScreen/gOperate/entry2"));
        EXPECT_TRUE(app.drawn("mainScreen/gOperate/entry3"));
        // The management entry is drawn for positions 1 and 2 and for no other, while entries 2
        // and 3 stand for all four.
        EXPECT_EQ(app.drawn("mainScreen/gOperate/entry1"), c.management);
        if (c.position == 2) {
            EXPECT_TRUE(drawn::shotAndCheck("alliance_grid"));
        }
        // Leaves the alliance scene before the next round resets the world beneath it.
        gFunc::gotoScene("map.mapView");
        app.advance(600);
    }
}

TEST_F(AllianceScreen, a_deputy_opens_the_menu_with_two_entries_and_accepts_an_application) {
    memberAt(2);
    ASSERT_EQ(as("G-LEAD", "180202")["stat"], 1);  // applications wait for an answer
    play.role("G-APPL", kApplicant, "王五");
    // The application is made before the scene opens, so the badge already counts 1 when the grid
    // appears.
    ASSERT_EQ(as("G-APPL", "180103", {{"allianceID", allianceID}})["stat"], 1);
    open();
    grid();
    EXPECT_EQ(app.text("mainScreen/gOperate/entry1/gBadge/txtBadge"), "1");
    ASSERT_TRUE(app.tap("mainScreen/gOperate/entry1"));
    app.advance(400);
    EXPECT_TRUE(app.find("manage"));
    EXPECT_TRUE(app.shows("联盟信息"));
    EXPECT_TRUE(app.shows("入盟申请"));
    // Transfer and disbanding are absent for a deputy; the leader's menu is checked in the notice
    // test.
    EXPECT_FALSE(app.shows("盟主转让"));
    EXPECT_FALSE(app.shows("解散联盟"));

    ASSERT_TRUE(app.tap("manage/btnApplications"));
    app.advance(400);
    ASSERT_EQ(app.server().received("180200").size(), 1u);
    // A row is named after the applicant's user number, here kApplicant, so the path changes with
    // that constant.
    EXPECT_TRUE(app.drawn("applications/apply9001"));
    EXPECT_TRUE(app.shows("王五"));
    EXPECT_TRUE(app.shows("申请人数：1"));
    EXPECT_TRUE(drawn::shotAndCheck("alliance_applications"));

    ASSERT_TRUE(app.tap("applications/apply9001/btnAccept"));
    app.advance(600);
    const auto sent = app.server().received("180201");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["requestUserID"], kApplicant);
    EXPECT_EQ(sent[0]["opType"], 1);
    // The answered row goes and the count falls from 1 to 0 without the list being opened again.
    EXPECT_FALSE(app.drawn("applications/apply9001"));
    EXPECT_TRUE(app.shows("申请人数：0"));
    // The applicant's own view confirms the acceptance: the alliance's number, then position 4, a
    // plain member.
    EXPECT_EQ(as("G-APPL", "180000")["uBase"], json({allianceID, 4}));
}

TEST_F(AllianceScreen, the_ranking_marks_pending_applications) {
    // Sent straight to the server as the player, before the scene opens, so that the ranking
    // arrives with the application already pending.
    ASSERT_EQ(app.server().ask("180103", {{"allianceID", 2}})["stat"], 1);  // 江湖客 lets applications wait
    open();
    ASSERT_TRUE(app.tap("noAlliance/btnRank"));
    app.advance(600);
    ASSERT_EQ(app.server().received("180800").size(), 1u);
    EXPECT_TRUE(app.shows("天下盟(Lv:3)"));
    EXPECT_TRUE(app.shows("江湖客(Lv:2)"));
    EXPECT_TRUE(app.shows("已申请"));
    EXPECT_TRUE(app.shows("人数：2/25"));
    // A pending application is not membership: the player's own line still names no alliance.
    EXPECT_TRUE(app.shows("联盟：暂无联盟"));
    EXPECT_TRUE(drawn::shotAndCheck("alliance_ranking"));
}

TEST_F(AllianceScreen, the_daily_build_is_paid_once_and_shows_what_it_brought) {
    memberAt(4);
    open();
    grid();
    ASSERT_TRUE(app.tap("mainScreen/gOperate/entry2"));
    app.advance(400);
    EXPECT_TRUE(app.drawn("build/build1/btnBuild"));
    EXPECT_TRUE(app.drawn("build/build4/btnBuild"));
    ASSERT_TRUE(app.tap("build/build2/btnBuild"));
    app.advance(1500);
    const auto sent = app.server().received("180104");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["buildID"], 2);
    EXPECT_TRUE(app.drawn("build/build2/txtBuilt"));
    // One build uses up the day, so the button of a build that was not chosen disappears too.
    EXPECT_FALSE(app.drawn("build/build1/btnBuild"));
    // Build 2 costs 100: 1000 - 100 = 900. The gold and the contribution are read from the
    // server's record first, then from the client's copy and the panel.
    EXPECT_EQ(world()["gold"], 900);
    EXPECT_EQ(world()["alliance"]["contribution"], 60);
    EXPECT_EQ(userModel::data.alliance.contribution, 60);
    EXPECT_EQ(app.text("build/gGold/txtGold"), "900");
    EXPECT_TRUE(drawn::shotAndCheck("alliance_build"));
}

TEST_F(AllianceScreen, the_shop_spends_contribution_within_the_limit) {
    memberAt(3);  // 200 contribution from the build
    open();
    grid();
    ASSERT_TRUE(app.tap("mainScreen/gOperate/entry4"));
    app.advance(400);
    EXPECT_TRUE(app.drawn("shop/cell3/btnExchange"));
    EXPECT_TRUE(app.find("shop/cell7/imgLocked"));  // the next level's new award, shown locked
    EXPECT_FALSE(app.find("shop/cell4"));           // more of an award on offer now: not previewed
    // The count is taken before the exchange, so the check below rests on the gain of one and not
    // on what the login gave.
    const int64_t before = userModel::data.props[71].number;
    ASSERT_TRUE(app.tap("shop/cell1/btnExchange"));
    app.advance(600);
    const auto sent = app.server().received("180400");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["exchangeID"], 1);
    // The first exchange costs 20 contribution: 200 - 20 = 180.
    EXPECT_EQ(world()["alliance"]["contribution"], 180);
    EXPECT_EQ(userModel::data.props[71].number, before + 1);
    EXPECT_TRUE(app.shows("180"));
    // The gain rises from the pressed button, over the list rather than inside its clipped cell.
    const auto gain = app.find("shop/gGain");
    ASSERT_TRUE(gain);
    // Both points are taken in content coordinates, because the gain and the button have different
    // parents and their local positions cannot be compared.
    const auto button = app.find("shop/cell1/btnExchange")->contentBounds();
    const auto at = gain->localToContent(0, 0);
    EXPECT_NEAR(at.x, button.center().x, 1);
    EXPECT_NEAR(at.y, button.center().y, 1);
    EXPECT_FALSE(app.find("shop/cell1/gGain"));
    EXPECT_TRUE(drawn::shotAndCheck("alliance_shop"));
    // The gain is temporary and must have removed itself by now.
    app.advance(1600);
    EXPECT_FALSE(app.find("shop/gGain"));
}

TEST_F(AllianceScreen, the_leader_opens_a_boss_for_ingots_and_the_list_shows_it_open) {
    memberAt(1);
    open();
    grid();
    ASSERT_TRUE(app.tap("mainScreen/gOperate/entry5"));
    app.advance(600);
    ASSERT_EQ(app.server().received("180500").size(), 1u);
    EXPECT_TRUE(app.drawn("bossList/boss1/btnBoss"));
    EXPECT_FALSE(app.find("bossList/boss2"));  // offered from level 2
    ASSERT_TRUE(app.tap("bossList/boss1/btnBoss"));
    app.advance(400);
    ASSERT_TRUE(app.drawn("bossOpening/option2/btnChoose"));
    ASSERT_TRUE(app.tap("bossOpening/option2/btnChoose"));
    app.advance(800);
    const auto sent = app.server().received("180501");
    ASSERT_EQ(sent.size(), 1u);
    // The option's number in the dialog is the openType sent, so the second option sends 2.
    EXPECT_EQ(sent[0]["openType"], 2);
    EXPECT_EQ(world()["gold"], 300);  // 500 for the alliance, 200 for the boss
    EXPECT_TRUE(app.drawn("bossList/boss1/txtCountdown"));
    EXPECT_TRUE(app.shows("进入副本"));
    EXPECT_TRUE(drawn::shotAndCheck("alliance_boss_open"));
}

TEST_F(AllianceScreen, a_servant_strikes_the_open_boss_and_the_result_tells_its_damage) {
    memberAt(1);
    // The role login brings the world's servants, as on the road.
    scene::default_::routeViewModel().roleDataMapping(app.roleLogin("G-ALLY"));
    ASSERT_FALSE(userModel::data.servants.empty());
    // Opening the boss on the server skips the opening dialog: the tap on its button below then
    // enters the fight, where for a closed boss it brings the options.
    ASSERT_EQ(app.server().ask("180501", {{"bossLV", 1}, {"openType", 2}})["stat"], 1);
    open();
    grid();
    ASSERT_TRUE(app.tap("mainScreen/gOperate/entry5"));
    app.advance(600);
    ASSERT_TRUE(app.tap("bossList/boss1/btnBoss"));
    app.advance(600);
    ASSERT_EQ(app.server().received("180502").size(), 1u);
    EXPECT_TRUE(app.drawn("fight/effBoss"));
    EXPECT_TRUE(app.drawn("fight/imgBossFight"));
    EXPECT_FALSE(app.find("bossList/boss1"));  // the list empties under the fight screen
    ASSERT_TRUE(app.drawn("fight/gServant/btnAttack"));
    // Kept to prove after the blow that the figure changed, whatever the damage was.
    const std::string full = app.text("fight/gBlood/txtBlood");

    ASSERT_TRUE(app.tap("fight/gServant/btnAttack"));
    // A short step only, so that the next checks fall after the command is sent but before the
    // blow lands.
    app.advance(100);
    const auto sent = app.server().received("180505");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(app.find("fight/gServant/btnAttack"));  // the blow is under way
    EXPECT_FALSE(app.find("fightResult"));
    // At the blow the bar drops at once and its yellow under-bar follows over a second.
    const auto bar = app.find("fight/gBlood/imgBlood");
    const auto trail = app.find("fight/gBlood/imgBloodTrail");
    ASSERT_TRUE(bar && trail);
    const double start = bar->maskX;
    EXPECT_EQ(trail->maskX, start);
    // Times in milliseconds, with -1 for not seen yet: hurtAt is the step where the bar first
    // drops, caught the step where the trail meets it, lagging the longest delay at which the
    // trail was still behind.
    double hurtAt = -1, caught = -1, lagging = 0;
    // Samples every 50 ms. If the bar drops at t = 600 and the trail meets it at t = 1600, the
    // difference is 1000. A trail that never arrives leaves caught at -1, and the check on the
    // difference fails.
    for (double t = 0; t < 2500; t += 50) {
        app.advance(50);
        if (hurtAt < 0 && bar->maskX < start) hurtAt = t;
        // The small margin keeps rounding in the mask positions from counting as lag.
        if (hurtAt >= 0 && trail->maskX > bar->maskX + 1e-9) lagging = std::max(lagging, t - hurtAt);
        if (hurtAt >= 0 && caught < 0 && std::abs(trail->maskX - bar->maskX) < 1e-6) caught = t;
    }
    ASSERT_GE(hurtAt, 0);
    EXPECT_GE(lagging, 800);
    EXPECT_NEAR(caught - hurtAt, 1000, 100);
    ASSERT_TRUE(app.find("fightResult"));
    // The expected texts come from the server's own row, which holds the user first, the damage at
    // index 2 and the contribution at index 3, so no fixed damage is assumed.
    const json hits = app.server().ask("180503", {{"bossLV", 1}})["damage"];
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0][0], kMe);
    EXPECT_TRUE(app.shows("对山贼头领造成了" + hits[0][2].dump() + "点伤害"));
    EXPECT_EQ(app.text("fightResult/gContribution/txtPart2"), hits[0][3].dump());
    EXPECT_NE(app.text("fight/gBlood/txtBlood"), full);
    EXPECT_TRUE(drawn::shotAndCheck("alliance_fight_result"));
}

TEST_F(AllianceScreen, the_leader_edits_the_notice_and_a_text_with_a_forbidden_character_is_kept_back) {
    memberAt(1);
    open();
    grid();
    ASSERT_TRUE(app.tap("mainScreen/gOperate/entry1"));
    app.advance(400);
    EXPECT_TRUE(app.shows("解散联盟"));
    // For the leader the transfer entry depends on a switch in the user data, so the test follows
    // the switch instead of assuming its value.
    EXPECT_EQ(app.shows("盟主转让"), userModel::data.isOpenAllianceAssign != 0);
    ASSERT_TRUE(app.tap("manage/btnInfo"));
    app.advance(400);
    auto notice = std::dynamic_pointer_cast<ui::InputField>(app.find("info/inputNotice"));
    ASSERT_TRUE(notice);
    // The C++ escape puts a single backslash into the text, and that is the forbidden character.
    notice->setText("今晚\\集合");
    ASSERT_TRUE(app.tap("info/btnSave"));
    app.advance(300);
    EXPECT_TRUE(app.server().received("180203").empty());
    EXPECT_TRUE(app.find("info"));

    // The panel stayed open after the refusal, so the same input field is used again.
    notice->setText("明日辰时集合");
    ASSERT_TRUE(app.tap("info/btnSave"));
    app.advance(600);
    const auto sent = app.server().received("180203");
    // One command in all also shows that the refused text was never sent later.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["notice"], "明日辰时集合");
    EXPECT_TRUE(app.shows("保存成功！"));
    EXPECT_EQ(app.server().ask("180000")["aBase"][9], "明日辰时集合");
    EXPECT_EQ(app.text("mainScreen/gNotice/txtNotice"), "明日辰时集合");  // the panel behind the grid too
}

}  // namespace
