// The yamen as a player plays it, against the local server: the hall and its bubble, the day's
// rival, a battle's duels replayed from the server's seeds (watched and skipped), the result
// panel, the verdict, a disagreeing record and leaving mid-replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "devserver/Module.h"
#include "engine/scene/Composer.h"
#include "engine/time/Transition.h"
#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "model/userModel.h"
#include "scene/map/yamenViewModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "tools/timelib.h"
#include "academy_support.h"
#include "map_support.h"
#include "yamen_support.h"

using nlohmann::json;

namespace {

class YamenScreen : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    void SetUp() override {
        academytest::loginScholar(app, "G-YAMEN");
        userModel::data.isYamenGuide = 1;
        screens::freeKeptModels();
    }
    void open() {
        gFunc::gotoScene("map.yamenView");
        app.advance(400);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.map.yamenView");
    }
    // Starts the day's battle from the hall: the bubble, the rival, "1.准奏".
    void startRival() {
        app.tap("gBubble");
        app.advance(700);
        ASSERT_TRUE(app.find("rivalDialog"));
        app.tap("btnApprove");
        app.advance(400);
        ASSERT_TRUE(app.find("preFight"));
    }
    // Sends the first servant without a buff: the replay begins.
    void fightFirstSlot() {
        app.tap("slot1");
        app.advance(200);
        app.tap("gOk/btn");
        app.advance(300);
        ASSERT_TRUE(app.find("replay"));
    }
    std::string errors() {
        std::ifstream in(app.docs() + "/error.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Result panels open: each shows one score line.
    std::size_t panels() {
        std::size_t n = 0;
        for (const auto& t : app.allTexts()) n += t == "衙门分数" ? 1 : 0;
        return n;
    }
    void shot(const std::string& name) { EXPECT_TRUE(drawn::shotAndCheck(name)); }
    void TearDown() override { app.server().world().afterHandler({}); }
    // The last battle reached the first combo target (3 kills) and its chest is unclaimed: in the
    // enter reply, and in the world too unless only the reply says so.
    void chestDue(bool inWorld) {
        app.server().world().afterHandler([inWorld](devserver::Call& c, json& reply) {
            if (c.cmd != "130100" || reply.value("stat", 0) != 1) return;
            if (inWorld) {
                c.state("yamen")["lastCombo"] = 3;
                c.state("yamen")["haveReceive"] = 0;
            }
            reply["info"][10] = 3;
            reply["info"][7] = 0;
        });
    }
    // Until the chest has dropped to its place (its pictures may still be decoding at first).
    void chestStands() {
        for (int i = 0; i < 100; ++i) {
            auto panel = app.find("comboChest/panel");
            if (panel && panel->y == 667 && engine::transition::countOf(panel.get()) == 0) return;
            app.advance(50);
        }
        FAIL() << "the chest did not come to rest";
    }
    double xScaleOf(const std::string& path) {
        auto node = app.find(path);
        return node ? node->xScale : -1;
    }
};

TEST_F(YamenScreen, the_hall_greets_with_the_days_servant_and_the_rival_dialog_names_the_rival) {
    open();
    ASSERT_EQ(app.server().received("130100").size(), 1u);
    EXPECT_EQ(gMusic::currentBGM, "yamen");
    EXPECT_TRUE(app.shows("前来参见!"));
    EXPECT_EQ(app.text("gBadge/txtBadge"), "2");
    shot("yamen_hall");
    app.tap("gBubble");
    app.advance(700);
    ASSERT_EQ(app.server().received("130101").size(), 1u);
    EXPECT_TRUE(app.shows("所属门客缉拿!"));
    shot("yamen_rival");
    // "2.再议", then the bubble again: the same rival without a new request.
    app.tap("btnLater");
    app.advance(300);
    app.tap("gBubble");
    app.advance(700);
    EXPECT_EQ(app.server().received("130101").size(), 1u);
    EXPECT_TRUE(app.find("rivalDialog"));
}

TEST_F(YamenScreen, a_battle_is_started_a_duel_watched_to_its_end_and_the_result_panel_taps_away) {
    open();
    startRival();
    ASSERT_EQ(app.server().received("130103").size(), 1u);
    EXPECT_EQ(app.server().received("130103")[0]["fightType"], 1);
    auto* m = gFunc::getModel<scene::map::yamenViewModel>("map.yamenView").get();
    ASSERT_TRUE(m);
    EXPECT_EQ(gMusic::currentBGM, "yamenFight");
    shot("yamen_prefight");
    // The buff button's glow breathes behind it; its label reads at every moment of the breath.
    const auto glow = app.find("preFight/imgBuffGlow");
    ASSERT_TRUE(glow);
    std::set<double> alphas;
    for (int k = 0; k < 4; ++k) {
        app.advance(200);
        alphas.insert(glow->alpha);
        EXPECT_TRUE(drawn::frameIsHonest("yamen_prefight_breath" + std::to_string(k)));
    }
    EXPECT_GE(alphas.size(), 3u);
    app.tap("slot1");
    app.advance(200);
    EXPECT_TRUE(app.shows("未购买临时属性加成，是否继续战斗？"));
    app.tap("gOk/btn");
    app.advance(300);
    ASSERT_EQ(app.server().received("130104").size(), 1u);
    EXPECT_EQ(app.server().received("130104")[0]["index"], 1);
    ASSERT_TRUE(app.find("replay"));
    shot("yamen_replay");
    // The first blow (the opponent's crit) lands with its flash; the own servant answers with a hurt line.
    bool critFlash = false, normalFlash = false;
    for (int k = 0; k < 50; ++k) {
        app.advance(50);
        critFlash = critFlash || app.find("replay/gOwn/bong6");
        normalFlash = normalFlash || app.find("replay/gOwn/bong7");
    }
    EXPECT_TRUE(critFlash);
    EXPECT_FALSE(normalFlash);
    ASSERT_TRUE(app.drawn("replay/gOwn/gHurt/txtLine"));
    const std::string line = app.text("replay/gOwn/gHurt/txtLine");
    EXPECT_TRUE(std::any_of(scene::map::yamen::kHurtTexts.begin(), scene::map::yamen::kHurtTexts.end(),
                            [&](std::string_view t) { return line == "\u3000\u3000" + std::string(t); }))
        << line;
    // The damage in number images: the minus and at least one digit, no outlined text.
    const auto digits = app.find("replay/gOwn/numDamage");
    ASSERT_TRUE(digits && digits->asGroup());
    EXPECT_GE(digits->asGroup()->children().size(), 2u);
    EXPECT_FALSE(app.find("replay/gOwn/txtDamage"));
    shot("yamen_replay_hit");
    // Every attack takes at most 3.6 s; the duel ends with the result panel, once.
    for (int i = 0; i < 200 && !app.find("fightEnd"); ++i) app.advance(500);
    ASSERT_TRUE(app.find("fightEnd"));
    EXPECT_TRUE(app.shows("衙门分数"));
    // A won duel bursts into particles over its title; a lost one does not.
    EXPECT_EQ(app.find("fightEnd/particles") != nullptr, !app.shows("请官老爷再接再厉哦"));
    EXPECT_EQ(errors().find("服务端问题"), std::string::npos);
    shot("yamen_result");
    app.advance(600);
    app.tap("fightEnd");
    app.advance(600);
    EXPECT_FALSE(app.find("replay"));
}

// A won duel on a streak draws its kill hint in the blows' digits under caption pictures: the
// kills, then the chest when the target is reached or the kills still needed for it.
struct StreakCase {
    int64_t deadBefore;  // opponent servants beaten before this duel
    const char* second;  // the second line's picture
    std::string need;    // its digits, "" for none
    bool chest;
};
class YamenStreak : public YamenScreen, public ::testing::WithParamInterface<StreakCase> {};

TEST_P(YamenStreak, a_won_duel_on_a_streak_draws_the_kills_and_the_chest_or_the_kills_still_needed) {
    const auto& c = GetParam();
    // The server sends a strong servant on a streak against an opponent with servants enough
    // for every target, and the servant stands at the end of the duel.
    app.server().world().afterHandler([dead = c.deadBefore](devserver::Call& call, json& reply) {
        if (reply.value("stat", 0) != 1) return;
        if (call.cmd == "130103") {
            reply["info"][2] = reply["info"][3] = 100000;
            reply["enemy"][2] = dead;
            reply["enemy"][3] = 60;
        }
        if (call.cmd == "130104") reply["info"][1] = 100000;
    });
    open();
    startRival();
    fightFirstSlot();
    app.tap("btnSkip");
    app.advance(600);
    ASSERT_TRUE(app.find("fightEnd"));
    EXPECT_FALSE(app.shows("请官老爷再接再厉哦"));
    app.advance(600);  // the panel has popped in and its pictures are decoded
    ASSERT_TRUE(app.drawn("fightEnd/imgKills/imgCaption"));
    const auto kills = app.find("fightEnd/imgKills/gNum");
    ASSERT_TRUE(kills && kills->asGroup());
    EXPECT_EQ(kills->asGroup()->children().size(), 1u);  // "3" or "4"
    EXPECT_TRUE(app.drawn("fightEnd/imgKills/gNum"));
    EXPECT_FALSE(app.shows("已连杀"));  // no text line stands in for the pictures
    ASSERT_TRUE(app.drawn(std::string("fightEnd/") + c.second + "/imgCaption"));
    const auto need = app.find(std::string("fightEnd/") + c.second + "/gNum");
    EXPECT_EQ(need != nullptr, !c.need.empty());
    if (need) EXPECT_EQ(need->asGroup()->children().size(), c.need.size());
    shot(c.chest ? "yamen_result_chest" : "yamen_result_need");
    app.tap("fightEnd");
    app.advance(600);
    EXPECT_EQ(app.find("comboChest") != nullptr, c.chest);
}

INSTANTIATE_TEST_SUITE_P(Kills, YamenStreak,
                         ::testing::Values(StreakCase{2, "imgChest", "", true}, StreakCase{3, "imgNeed", "2", false}));

// Both duel servants hold 10^9 hit points: the duel runs to the attack limit with both standing.
TEST_F(YamenScreen, a_duel_of_a_billion_hit_points_a_side_is_replayed_and_skipped) {
    static constexpr int64_t kBillion = 1000000000;
    app.server().world().afterHandler([](devserver::Call& c, json& reply) {
        if (c.cmd != "130103" || reply.value("stat", 0) != 1) return;
        json& b = c.state("yamen")["battle"];
        b["curHP"] = b["maxHP"] = kBillion;
        for (auto& s : b["enemy"]["servants"]) s[3] = kBillion;
        reply["info"][2] = reply["info"][3] = kBillion;
    });
    open();
    startRival();
    EXPECT_NE(app.text("preFight/gOwn/txtHp").find("1000000000"), std::string::npos) << app.text("preFight/gOwn/txtHp");
    fightFirstSlot();
    app.advance(3000);
    EXPECT_TRUE(app.find("replay"));
    EXPECT_TRUE(errors().empty()) << errors();
    app.tap("btnSkip");
    app.advance(800);
    ASSERT_TRUE(app.find("fightEnd"));
    app.tap("fightEnd");
    app.advance(800);
    EXPECT_FALSE(app.find("replay"));
    // Neither servant fell: the battle is lost on both ends, and the hall gives the verdict.
    const json court = app.server().player(harness::ClientHarness::area(), "G-YAMEN")["modules"]["yamen"];
    ASSERT_TRUE(court.is_object());
    EXPECT_FALSE(court.contains("battle"));
    EXPECT_TRUE(app.find("rivalDialog"));
    EXPECT_FALSE(app.find("preFight"));
}

TEST_F(YamenScreen, a_skip_ends_the_replay_once_and_leaves_no_timer_behind) {
    open();
    startRival();
    app.tap("slot2");
    app.advance(200);
    app.tap("gOk/btn");
    app.advance(300);
    ASSERT_TRUE(app.find("replay"));
    app.tap("btnSkip");
    app.advance(100);
    app.tap("btnSkip");
    app.advance(300);
    EXPECT_EQ(panels(), 1u);
    EXPECT_FALSE(app.find("chain"));
}

TEST_F(YamenScreen, a_record_that_disagrees_is_logged_and_ends_the_duel_on_the_result_panel) {
    open();
    startRival();
    json reply = app.server().ask("130104", {{"index", 1}});
    ASSERT_EQ(reply["stat"], 1);
    reply["sequence"][3][0][3] = reply["sequence"][3][0][3].get<int64_t>() + 1;
    app.server().reply("130104", reply);
    app.tap("slot1");
    app.advance(200);
    app.tap("gOk/btn");
    app.advance(500);
    EXPECT_NE(errors().find("服务端问题！"), std::string::npos);
    EXPECT_EQ(panels(), 1u);
}

TEST_F(YamenScreen, leaving_mid_replay_leaves_nothing_running) {
    open();
    startRival();
    app.tap("slot1");
    app.advance(200);
    app.tap("gOk/btn");
    app.advance(1000);
    ASSERT_TRUE(app.find("replay"));
    gFunc::gotoScene("map.mapView");
    app.advance(3000);
    EXPECT_EQ(errors(), "");
}

TEST_F(YamenScreen, an_unclaimed_chest_on_entry_turns_the_tapped_card_then_the_other_five_on_the_clock) {
    chestDue(true);
    open();
    ASSERT_TRUE(app.find("comboChest"));
    chestStands();
    yamentest::press(app, "comboChest/panel/card2");
    // The claim goes out with the next frame; the tapped card shuts in 300 ms from its reply and
    // opens face up in 400 ms.
    app.advance(engine::loop::kFrameMs);
    ASSERT_EQ(app.server().received("130106").size(), 1u);
    app.advance(150 - engine::loop::kFrameMs);
    EXPECT_GT(xScaleOf("comboChest/panel/card2"), 0.3);
    EXPECT_LT(xScaleOf("comboChest/panel/card2"), 1.3);
    EXPECT_FALSE(app.find("comboChest/panel/face1"));
    app.advance(200);
    EXPECT_FALSE(app.find("comboChest/panel/card2"));
    ASSERT_TRUE(app.find("comboChest/panel/face2"));
    EXPECT_LT(xScaleOf("comboChest/panel/face2"), 0.6);
    EXPECT_TRUE(app.find("comboChest/panel/card1"));
    app.advance(400);
    EXPECT_NEAR(xScaleOf("comboChest/panel/face2"), 1.5, 0.16);  // breathing from 1.5 down to 1.35
    EXPECT_TRUE(app.shows("获得"));
    // Then the other five together, the same way; the dim closes the chest once all are up.
    app.advance(100);
    EXPECT_LT(xScaleOf("comboChest/panel/card1"), 1.5);
    app.tap("comboChest");
    app.advance(100);
    EXPECT_TRUE(app.find("comboChest"));
    app.advance(800);
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(app.find("comboChest/panel/face" + std::to_string(k))) << k;
    EXPECT_TRUE(app.find("comboChest/panel/face1/award"));
    shot("yamen_chest");
    app.tap("comboChest");
    app.advance(300);
    EXPECT_FALSE(app.find("comboChest"));
    // Claimed once in the world: a second claim is refused and the next entry offers none.
    EXPECT_EQ(app.server().ask("130106")["stat"], 0);
}

TEST_F(YamenScreen, a_refused_claim_leaves_the_cards_down_and_the_dim_closes_the_chest) {
    chestDue(false);  // the world holds no chest: it refuses the claim
    open();
    ASSERT_TRUE(app.find("comboChest"));
    chestStands();
    yamentest::press(app, "comboChest/panel/card1");
    app.advance(300);
    ASSERT_EQ(app.server().received("130106").size(), 1u);
    EXPECT_FALSE(app.find("comboChest/panel/face1"));
    if (app.find("gOk/btn")) app.tap("gOk/btn");
    app.advance(300);
    app.tap("comboChest");
    app.advance(300);
    EXPECT_FALSE(app.find("comboChest"));
    EXPECT_TRUE(app.drawn("gBubble"));
}

TEST_F(YamenScreen, a_buff_bought_in_the_shop_costs_its_ingots_in_the_world) {
    open();
    startRival();
    const int64_t before = app.server().player(harness::ClientHarness::area(), "G-YAMEN")["gold"];
    app.tap("btnBuff");
    app.advance(400);
    ASSERT_TRUE(app.find("buffShop"));
    shot("yamen_buff");
    app.tap("offer1/btnBuy");
    app.advance(400);
    ASSERT_EQ(app.server().received("130105").size(), 1u);
    EXPECT_EQ(app.server().received("130105")[0]["index"], 1);
    const int64_t after = app.server().player(harness::ClientHarness::area(), "G-YAMEN")["gold"];
    EXPECT_EQ(before - after, 20);  // the first duel's price of the lowest buff
    EXPECT_EQ(userModel::data.gold, after);
    EXPECT_FALSE(app.find("buffShop"));
}

TEST(YamenFromTheMap, the_city_maps_yamen_opens_the_hall) {
    harness::ClientHarness app;
    maptest::Map map{app};
    map.login({{"guid", "G-YAMEN-MAP"}, {"officeLV", 8}});
    for (int id = 1; id <= 20; ++id) {
        userModel::data.servants[id].servantID = id;
        userModel::data.servants[id].isLock = id <= 15 ? 0 : 1;
    }
    userModel::data.isYamenGuide = 1;
    screens::freeKeptModels();
    map.open();
    map.tapCity(890, 700);
    map.until([&] { return engine::composer::getSceneName("current") == "scene.map.yamenView"; }, 3000);
    ASSERT_EQ(engine::composer::getSceneName("current"), "scene.map.yamenView");
    EXPECT_EQ(app.server().received("130100").size(), 1u);
    EXPECT_TRUE(app.drawn("imgDesk"));
    EXPECT_TRUE(app.drawn("noticeBoard/imgBoard"));
}

TEST_F(YamenScreen, a_crit_darkens_the_court_and_a_skip_in_its_sweep_ends_the_duel_once) {
    open();
    startRival();
    // The world's dice open this duel with the opponent's crit.
    fightFirstSlot();
    ASSERT_EQ(app.server().received("130104").size(), 1u);
    auto banner = app.find("replay/imgBannerEnemy");
    ASSERT_TRUE(banner);
    const double home = banner->x;
    EXPECT_GT(home, 750);
    EXPECT_FALSE(app.drawn("replay/darkMask"));
    app.advance(300);
    EXPECT_TRUE(app.drawn("replay/gEnemy/gTalk"));  // the attacker speaks
    app.advance(1100);                            // the sweep is under way
    EXPECT_TRUE(app.drawn("replay/darkMask"));
    EXPECT_LT(banner->x, home);
    EXPECT_FALSE(app.find("replay/gOwn/numDamage"));
    app.tap("btnSkip");
    app.advance(100);
    EXPECT_EQ(panels(), 1u);
    EXPECT_FALSE(app.find("chain"));
    const double stopped = banner->x;
    app.advance(3000);
    EXPECT_EQ(banner->x, stopped);  // no step of the attack runs after the skip
    EXPECT_FALSE(app.find("replay/gOwn/numDamage"));
    EXPECT_EQ(panels(), 1u);
}

}  // namespace
