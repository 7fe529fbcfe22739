// The district court as a player meets it, against the local server: entered from the contest
// list, the details on the first entry and the result box after them, a rival of the other
// district fought to the end of its replay, the totals and the board, the reward period's
// switch, the hint box of a player without the token, and the end dialog leading home.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "academy_support.h"
#include "contest_support.h"
#include "data/runtimeData.h"
#include "devserver/Module.h"
#include "engine/scene/Composer.h"
#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "model/propModel.h"
#include "model/userModel.h"
#include "scene/active/multiUI.h"
#include "scene/map/areaYamenViewModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "tools/timelib.h"
#include "ui/module/inputField.h"
#include "yamen_support.h"

using nlohmann::json;

namespace {

constexpr int64_t kAEnd = 347090400, kIEnd = 347709600;  // the world's yamen contest

class AreaYamenScreen : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    void login(bool token, int64_t at) {
        academytest::loginScholar(app, token ? "G-AREA" : "G-AREA-OUT");
        userModel::data.isYamenGuide = 1;
        if (token) {
            userModel::data.props[contesttest::kToken].setPropID(contesttest::kToken);
            userModel::data.props[contesttest::kToken].number = 1;
        }
        app.shareRecord();
        screens::freeKeptModels();
        app.jumpClock(at - timelib::getCurTime());
    }
    // From the contest list's yamen row into the court.
    void enter() {
        gFunc::gotoScene("active.multiListRankView");
        app.advance(800);
        ASSERT_TRUE(app.tap("contest1/btnEnter"));
        app.advance(800);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.map.areaYamenView");
    }
    std::string rival() const { return gFunc::getPlatString(13); }
    void shot(const std::string& name) { EXPECT_TRUE(drawn::shotAndCheck(name)); }
    void TearDown() override { app.server().world().afterHandler({}); }
};

TEST_F(AreaYamenScreen,
       a_player_fights_the_other_district_reads_totals_and_board_and_is_sent_home_at_the_end) {
    login(true, kAEnd - 3600);
    enter();
    const auto sent = app.server().received("010100_RC");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["isPlayer"], 1);
    EXPECT_EQ(sent[0]["areaType"], 12);
    EXPECT_EQ(sent[0]["userID"], userModel::data.userID);
    // The first entry opens the details over the hall, with no result box behind them yet.
    ASSERT_TRUE(app.drawn("mainGroup/gContestDetails/panel"));
    EXPECT_FALSE(app.find("gResult/gContestResult"));
    shot("areaYamen_details");
    ASSERT_TRUE(app.tap("gContestDetails/panel/btnClose"));
    app.advance(1500);
    ASSERT_TRUE(app.drawn("gResult/gContestResult"));
    EXPECT_FALSE(app.drawn("gResult/gContestResult/imgWin")) << "no winner while the contest runs";
    EXPECT_TRUE(app.drawn("gContent/imgServant"));
    EXPECT_TRUE(app.drawn("gContent/btnVisit"));
    EXPECT_FALSE(app.find("gHint/txtHint1")) << "a participant has no hint while the contest runs";
    shot("areaYamen_hall");

    // The day's rival comes from the other district and is named with its label.
    ASSERT_TRUE(app.tap("gBubble"));
    app.advance(700);
    ASSERT_EQ(app.server().received("010101_RC").size(), 1u);
    EXPECT_EQ(app.server().received("010101_RC")[0]["areaType"], 12);
    ASSERT_TRUE(app.find("rivalDialog"));
    // The rival's name follows the other district's label (the dialog wraps it where it must).
    std::string all;
    for (const auto& t : app.allTexts()) all += t;
    EXPECT_NE(all.find("是否要将【" + rival() + "】"), std::string::npos) << all;
    ASSERT_TRUE(app.tap("btnApprove"));
    app.advance(600);
    const auto ready = app.server().received("010103_RC");
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0]["enemyAreaType"], 13);
    EXPECT_EQ(ready[0]["areaType"], 12);
    EXPECT_EQ(ready[0]["fightType"], 1);
    EXPECT_FALSE(ready[0].contains("noticeDate"));
    ASSERT_TRUE(app.find("preFight"));
    EXPECT_EQ(app.text("preFight/txtEnemy").rfind("【" + rival() + "】", 0), 0u);
    EXPECT_EQ(app.text("preFight/txtEnemy").find("分数"), std::string::npos);

    // The server's record disagrees with every attack: the district replay does not check it.
    app.server().world().afterHandler([](devserver::Call& c, json& reply) {
        if (c.cmd != "010104_RC" || reply.value("stat", 0) != 1) return;
        for (auto& a : reply["sequence"][3]) a[3] = a[3].get<int64_t>() + 7;
    });
    ASSERT_TRUE(app.tap("slot1"));
    app.advance(200);
    ASSERT_TRUE(app.tap("gOk/btn"));
    app.advance(2500);
    ASSERT_TRUE(app.find("replay"));
    EXPECT_FALSE(app.find("fightEnd")) << "the replay goes on past the disagreeing record";
    std::ifstream errors(app.docs() + "/error.txt");
    EXPECT_FALSE(errors.good());
    ASSERT_EQ(app.server().received("010104_RC").size(), 1u);
    const json fight = app.server().received("010104_RC")[0];
    EXPECT_EQ(fight["areaType"], 12);
    EXPECT_EQ(fight["index"], 1);
    ASSERT_TRUE(app.tap("btnSkip"));
    app.advance(1200);
    ASSERT_TRUE(app.find("fightEnd"));

    // Leave the battle: the board shows the districts' rows, challengeable only for the other one.
    for (int i = 0; i < 20 && app.find("fightEnd"); ++i) {
        app.tap("fightEnd");
        app.advance(700);
        if (app.find("rivalDialog/btnApprove")) {
            app.tap("rivalDialog/btnApprove");
            app.advance(700);
        }
        if (app.find("preFight/btnBack")) {
            app.tap("preFight/btnBack");
            app.advance(700);
        }
    }
    ASSERT_TRUE(app.find("mainGroup/gContent"));
    ASSERT_TRUE(app.tap("noticeBoard/btnBoardToggle"));
    app.advance(900);
    ASSERT_FALSE(app.server().received("010108_RC").empty());
    ASSERT_TRUE(app.find("noticeList"));
    int rivalsRows = 0, ownRows = 0;
    for (int k = 1; k <= 3; ++k) {
        const std::string row = "noticeList/notice" + std::to_string(k);
        if (!app.find(row)) continue;
        const bool challengeable = app.find(row + "/btnChallenge") != nullptr;
        const bool own = app.text(row + "/txtName") == "沈长风";
        (own ? ownRows : rivalsRows) += 1;
        EXPECT_EQ(challengeable, !own) << row;
    }
    EXPECT_GT(rivalsRows, 0);
    EXPECT_GT(ownRows, 0);
    shot("areaYamen_board");
    ASSERT_TRUE(app.tap("noticeBoard/btnBoardToggle"));
    app.advance(600);

    // One second past iEnd the end dialog shows, once, and leads home.
    app.jumpClock(kIEnd + 1 - timelib::getCurTime());
    app.advance(2500);
    int dialogs = 0;
    for (const auto& t : app.allTexts()) dialogs += t == "跨服衙门活动已结束" ? 1 : 0;
    EXPECT_EQ(dialogs, 1);
    shot("areaYamen_end");
    ASSERT_TRUE(app.tap("gOk/btn"));
    app.advance(1500);
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.home.homeView");
}

TEST_F(AreaYamenScreen, at_aEnd_the_court_closes_its_battles_and_shows_the_reward_countdown) {
    login(true, kAEnd - 10);
    userModel::data.isOpenYamenChase = 1;
    enter();
    ASSERT_TRUE(app.tap("gContestDetails/panel/btnClose"));
    app.advance(800);
    ASSERT_LT(timelib::getCurTime(), kAEnd);
    EXPECT_TRUE(app.drawn("gContent/gBubble"));
    EXPECT_TRUE(app.drawn("gContent/imgServant"));
    app.jumpClock(kAEnd - timelib::getCurTime());
    app.advance(1100);  // the check finds aEnd itself in the reward period
    EXPECT_FALSE(app.find("gContent/gBubble"));
    EXPECT_FALSE(app.find("gContent/imgServant"));
    EXPECT_TRUE(app.drawn("gContent/btnVisit")) << "the visits stay in the reward period";
    EXPECT_EQ(app.text("gHint/txtHint1"), "区服衙门活动已结束！");
    EXPECT_EQ(app.text("gHint/txtCountdown").rfind("领奖倒计时：", 0), 0u);
    EXPECT_TRUE(app.drawn("gResult/gContestResult/imgWin"));
    // Visits stay, without revenge or hunt.
    ASSERT_TRUE(app.tap("gContent/btnVisit"));
    app.advance(600);
    ASSERT_TRUE(app.tap("visitView/tab2"));
    app.advance(300);
    ASSERT_TRUE(app.find("enemyList/enemy1"));
    EXPECT_FALSE(app.find("enemyList/enemy1/btnRevenge"));
    ASSERT_TRUE(app.tap("visitView/tab3"));
    app.advance(300);
    EXPECT_FALSE(app.find("gHunt/btnHunt"));
    ASSERT_TRUE(app.tap("visitView/btnClose"));
    app.advance(600);
    // At iEnd itself the reward period still holds: no end dialog through a whole second of iEnd
    // (the second is run twice over, so that the 1-second check falls inside it).
    for (int pass = 0; pass < 2; ++pass) {
        app.jumpClock(kIEnd - timelib::getCurTime());
        for (int i = 0; i < 12 && timelib::getCurTime() == kIEnd; ++i) app.advance(100);
    }
    EXPECT_FALSE(app.shows("跨服衙门活动已结束"));
    shot("areaYamen_reward");
}

TEST_F(AreaYamenScreen, a_player_without_the_token_reads_the_hint_and_cannot_start_a_battle) {
    login(false, kAEnd - 3600);
    enter();
    EXPECT_EQ(app.server().received("010100_RC")[0]["isPlayer"], 2);
    ASSERT_TRUE(app.tap("gContestDetails/panel/btnClose"));
    app.advance(1200);
    EXPECT_FALSE(app.find("gContent/imgServant"));
    EXPECT_FALSE(app.find("gContent/gBubble"));
    EXPECT_FALSE(app.find("gContent/btnVisit"));
    EXPECT_EQ(app.text("gHint/txtHint1"), "大人并未参与本次区服衙门活动");
    EXPECT_EQ(app.text("gHint/txtCountdown").rfind("活动倒计时：", 0), 0u);
    ASSERT_TRUE(app.tap("noticeBoard/btnBoardToggle"));
    app.advance(900);
    ASSERT_TRUE(app.find("noticeList/notice1"));
    EXPECT_FALSE(app.find("noticeList/notice1/btnChallenge"));
    EXPECT_FALSE(app.find("noticeList/notice3/btnChallenge"));
    shot("areaYamen_outsider");
    ASSERT_TRUE(app.tap("noticeBoard/btnBoardToggle"));
    app.advance(600);

    // Back to the contest list and in again: the kept model opens no details, the result box stands.
    ASSERT_TRUE(app.tap("gContent/btnBack"));
    app.advance(800);
    ASSERT_EQ(engine::composer::getSceneName("current"), "scene.active.multiListRankView");
    ASSERT_TRUE(app.tap("contest1/btnEnter"));
    app.advance(800);
    ASSERT_EQ(engine::composer::getSceneName("current"), "scene.map.areaYamenView");
    EXPECT_EQ(app.server().received("010100_RC").size(), 2u);
    EXPECT_FALSE(app.find("gContestDetails"));
    EXPECT_TRUE(app.drawn("gResult/gContestResult"));
}

TEST_F(AreaYamenScreen, the_hunt_looks_in_the_other_district_and_an_empty_board_still_opens) {
    login(true, kAEnd - 3600);
    userModel::data.isOpenYamenChase = 1;
    enter();
    ASSERT_TRUE(app.tap("gContestDetails/panel/btnClose"));
    app.advance(800);
    ASSERT_TRUE(app.tap("gContent/btnVisit"));
    app.advance(600);
    ASSERT_EQ(app.server().received("010107_RC").size(), 1u);
    // The other district's raids: named with its label, without the yamen's score.
    EXPECT_EQ(app.text("defenceList/defence1/txtName"), "【" + rival() + "】司马南山");
    ASSERT_TRUE(app.tap("visitView/tab2"));
    app.advance(300);
    EXPECT_EQ(app.text("enemyList/enemy1/txtName"), "【" + rival() + "】司马南山");
    EXPECT_TRUE(app.drawn("enemyList/enemy1/btnRevenge"));
    shot("areaYamen_enemies");
    ASSERT_TRUE(app.tap("visitView/tab3"));
    app.advance(300);
    EXPECT_TRUE(app.drawn("gHunt/btnHunt")) << "the hunt is open while the contest runs";
    auto input = std::dynamic_pointer_cast<ui::InputField>(app.find("inputHunt"));
    ASSERT_TRUE(input);
    input->setText("913002");  // a player of the other district's court
    ASSERT_TRUE(app.tap("gHunt/btnQuery"));
    app.advance(500);
    const auto hunt = app.server().received("010110_RC");
    ASSERT_EQ(hunt.size(), 1u);
    EXPECT_EQ(hunt[0]["goalAreaType"], 13);
    EXPECT_EQ(hunt[0]["goalUserID"], 913002);
    EXPECT_EQ(app.text("huntCard/txtName"), "司马南山");
    // The card's plate shows the district as number pictures: "13" and the mark for 区.
    ASSERT_TRUE(app.drawn("huntCard/gDistrict/imgPlate"));
    auto digits = app.find("huntCard/gDistrict/gNum");
    ASSERT_TRUE(digits && digits->asGroup());
    EXPECT_EQ(digits->asGroup()->children().size(), 3u);
    shot("areaYamen_hunt");
    ASSERT_TRUE(app.tap("visitView/btnClose"));
    app.advance(600);

    app.server().world().afterHandler([](devserver::Call& c, json& reply) {
        if (c.cmd == "010108_RC" && reply.value("stat", 0) == 1) reply["info"] = json::array();
    });
    ASSERT_TRUE(app.tap("noticeBoard/btnBoardToggle"));
    app.advance(900);
    ASSERT_TRUE(app.find("boardList/noticeList")) << "the emptied board opens all the same";
    EXPECT_FALSE(app.find("noticeList/notice1"));
    EXPECT_TRUE(app.find("mainGroup/gContent/gResult")) << "the hall is not rebuilt";
}

// What the court's commands send and keep, against replies pinned for the test.
class AreaYamenRequests : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    void SetUp() override {
        academytest::loginScholar(app, "G-AREA-REQ");
        runtimeData::data.areaRankUrl = app.server().baseUrl() + "/rank";
        userModel::data.myArea = 12;
    }
    static json rivalReply(int64_t district, int64_t own, int64_t other) {
        return {
            {"stat", 1}, {"enemy", {913001, "慕容秋水", district}}, {"aInfo", {{{12, own}, {13, other}}}}};
    }
};

TEST_F(AreaYamenRequests,
       the_rival_names_the_district_every_later_command_sends_and_its_cache_keeps_its_totals) {
    scene::map::areaYamenViewModel m;
    m.area.enemyAreaType = 13;
    app.server().reply("010101_RC", rivalReply(14, 100, 200));
    int done = 0;
    m.reqRival([&] { ++done; });
    app.advance(200);
    ASSERT_EQ(done, 1);
    EXPECT_EQ(m.area.enemyAreaType, 14);
    EXPECT_EQ(m.area.aeraTotalInfo, (scene::map::areaYamen::Totals{{12, 100}, {13, 200}}));

    // A later reply moves the totals; the cached rival puts back the ones it carried.
    app.server().reply("010107_RC", {{"stat", 1},
                                     {"enemy", json::array()},
                                     {"defend", json::array()},
                                     {"aInfo", {{{12, 150}, {13, 260}}}}});
    m.reqVisit([&] { ++done; });
    app.advance(200);
    EXPECT_EQ(m.area.aeraTotalInfo, (scene::map::areaYamen::Totals{{12, 150}, {13, 260}}));
    m.reqRival([&] { ++done; });
    app.advance(200);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(app.server().received("010101_RC").size(), 1u) << "the rival came from the cache";
    EXPECT_EQ(m.area.aeraTotalInfo, (scene::map::areaYamen::Totals{{12, 100}, {13, 200}}));

    // The hunt lookup of a number looks in the rival's district.
    app.server().reply("010110_RC", {{"stat", 1}, {"enemy", {"慕容秋水", 0, 3, 7, 1000, 6, 410, 2}}});
    m.reqEnemy(913001, [&] { ++done; });
    app.advance(200);
    const auto hunt = app.server().received("010110_RC");
    ASSERT_EQ(hunt.size(), 1u);
    EXPECT_EQ(hunt[0]["goalAreaType"], 14);
    EXPECT_EQ(hunt[0]["goalUserID"], 913001);
    EXPECT_EQ(hunt[0]["areaType"], 12);

    // A fresh rival without a district keeps the one known.
    m.data.hasRival = false;
    app.server().reply("010101_RC",
                       {{"stat", 1}, {"enemy", {913003, "上官云起"}}, {"aInfo", {{{12, 100}, {13, 200}}}}});
    m.reqRival([&] { ++done; });
    app.advance(200);
    EXPECT_EQ(m.data.enemyUserID, 913003);
    EXPECT_EQ(m.area.enemyAreaType, 14);

    // A refused command keeps the totals; a reply without aInfo keeps them too.
    app.server().reply("010108_RC", {{"stat", 0}, {"msg", "稍后再试"}});
    m.reqNotice([&](bool) { ++done; });
    app.advance(300);
    EXPECT_EQ(m.area.aeraTotalInfo, (scene::map::areaYamen::Totals{{12, 100}, {13, 200}}));
}

TEST_F(AreaYamenRequests, battles_name_the_other_district_and_a_board_challenge_no_notice_row) {
    auto token = propModel::create();
    token.setPropID(45);
    token.number = 2;
    userModel::data.props[45] = token;
    app.shareRecord();
    scene::map::areaYamenViewModel m;
    m.area.enemyAreaType = 13;
    scene::map::yamen::Notice row;
    row.userID = 913002;
    row.date = "2026-12-31 08:40:12";
    m.data.noticeInfo = {row};
    app.server().reply(
        "010103_RC",
        {{"stat", 1}, {"servant", json::array()}, {"info", json::array()}, {"enemy", json::array()}});
    namespace yamen = scene::map::yamen;
    m.reqReady({.fightType = yamen::kRival, .enemyUserID = 913001, .servantID = 1}, [] {});
    app.advance(200);
    m.data.haveAccept = 0;
    // The board's challenge spends its token once confirmed, and names no notice row.
    m.reqReady({.fightType = yamen::kChallenge, .enemyUserID = 913002, .servantID = 2, .index = 1}, [] {});
    app.advance(300);
    ASSERT_TRUE(app.shows("是否消耗"));
    yamentest::press(app, "gOk");
    app.advance(300);
    const auto sent = app.server().received("010103_RC");
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& r : sent) {
        EXPECT_EQ(r["enemyAreaType"], 13);
        EXPECT_EQ(r["areaType"], 12);
        EXPECT_FALSE(r.contains("noticeDate"));
        EXPECT_FALSE(r.contains("index"));
    }
    EXPECT_EQ(sent[1]["fightType"], 3);
    EXPECT_EQ(sent[1]["enemyUserID"], 913002);
}

}  // namespace
