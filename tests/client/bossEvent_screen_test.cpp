// The boss event as a player plays it against the local server: the art fetched from the home
// column, the shop, the fight with its uses until the boss falls, the box, the exchange, and a
// rank tier claimed once the event has settled.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFileCache.h"
#include "data/runtimeData.h"
#include "data/serverData.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "academy_support.h"
#include "home_hub_support.h"

using nlohmann::json;

namespace {

// Every test builds this fixture anew, so counts of received requests start from its own harness.
// The app is declared before the hub because members are built in that order and the hub is handed
// a reference to it.
class BossScreen : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    hubtest::Hub hub{app};
    void SetUp() override {
        // The cache is static and outlives a single test. Art kept from an earlier one would spoil
        // the column test, where the first tap has to fetch it.
        gFileCache::resetForTests();
        // Logged in as the road does, the item table synced first.
        academytest::loginScholar(app, "G-BOSS-PLAY");
        userModel::data.isFirstChat = 0;
    }
    // Goes straight to the event's screen by its id, without the home column. The tests rely on
    // three ids: 1 is running, 2 is over and 3 has not reached its hours.
    void open(int event) {
        engine::composer::Params p;
        gFunc::SceneOptions o;
        o.params.values["activeID"] = event;
        gFunc::gotoScene("active.multiActiveView", o);
        app.advance(600);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.active.multiActiveView");
    }
    // A tap beside the popup's panel: the dimming layer closes it.
    void tapBeside() {
        engine::input::tapAt(375, 60);
        app.advance(400);
    }
    // Counts the requests of one command that reached the server so far in this test. A count of 0
    // after a tap therefore shows that the client itself refused.
    std::size_t sent(const std::string& cmd) { return app.server().received(cmd).size(); }
};

TEST_F(BossScreen, the_column_fetches_the_art_and_enters_the_event) {
    runtimeData::data.hadHomeNotice = true;
    runtimeData::data.canPrint = 1;
    userModel::sceneData.monthOvertime = userModel::sceneData.yearOvertime = harness::kGameStart + 100;
    // The configured archive, as the local server serves it.
    for (auto& row : serverData::data["allpowerful"]) {
        // Keeps the path from "/files/" on and puts the local server's base in front. Each row's
        // address must contain that part, because substr throws when find comes back with npos.
        std::string url = row["activityUrl"];
        row["activityUrl"] = app.server().baseUrl() + url.substr(url.find("/files/"));
    }
    hub.open();
    ASSERT_TRUE(app.tap("gBoss1"));
    // The first tap only brings the art in. The second tap has to wait until the image hangs on
    // the button, since that is the one that enters the event.
    ASSERT_TRUE(hub.pump([&] { return app.find("gBoss1/gIcon/imgArt") != nullptr; }));
    ASSERT_TRUE(app.tap("gBoss1"));
    ASSERT_TRUE(hub.until([&] { return engine::composer::getSceneName("current") == "scene.active.multiActiveView"; }));
    app.advance(300);
    EXPECT_EQ(app.server().received("091300").back()["activityID"], 1);
    EXPECT_EQ(app.text("mainView/txtName"), "天降神兵");
    EXPECT_TRUE(hubtest::Hub::drawn(app.find("mainView/btnEnter")));
    EXPECT_FALSE(hubtest::Hub::drawn(app.find("mainView/gCountdown")));
    EXPECT_TRUE(drawn::frameIsHonest("scene.active.multiActiveView"));
}

TEST_F(BossScreen, bought_props_bring_the_boss_down_and_the_box_opens_once) {
    open(1);
    ASSERT_TRUE(app.tap("mainView/btnShop"));
    app.advance(500);
    // Eight is the number the fight below needs: one prop is spent per use, and the eighth use
    // fells the boss.
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(app.tap("shopList/row2/btnBuy"));
        app.advance(300);
    }
    EXPECT_EQ(sent("091308"), 8u);
    // The label shows what may still be bought: 2 left after eight purchases, so the row began at
    // 10.
    EXPECT_EQ(app.text("shopList/row2/txtLimit"), "限购数：2");
    // The login leaves 5000 gold, and eight props at 150 cost 1200, which makes 3800.
    EXPECT_EQ(userModel::data.gold, 5000 - 8 * 150);
    EXPECT_EQ(userModel::data.props[210].number, 8);
    ASSERT_TRUE(app.tap("propPopup/panel/btnClose"));
    app.advance(500);

    ASSERT_TRUE(app.tap("mainView/btnEnter"));
    app.advance(600);
    ASSERT_TRUE(app.find("fightView/gMiddle/gBoss"));
    // The boss is already wounded when the fight opens, which is why eight uses are enough to
    // finish it.
    EXPECT_EQ(app.text("gBoss/txtHp"), "40%");
    EXPECT_TRUE(drawn::frameIsHonest("scene.active.multiActiveView"));
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(app.tap("btnUse"));
        app.advance(400);
        // Before its first half second a tap does not end the rain.
        engine::input::tapAt(375, 600);
        // This tap came 400 ms after the use, inside the half second, so the layer must still be
        // there.
        app.advance(50);
        ASSERT_TRUE(app.find("useLayer"));
        // Now 400 + 50 + 200 = 650 ms have passed since the use, so the next tap does end the rain
        // and brings up the gain popup.
        app.advance(200);
        engine::input::tapAt(375, 600);
        app.advance(300);
        EXPECT_EQ(app.find("useLayer"), nullptr);
        ASSERT_TRUE(app.find("gainPopup"));
        EXPECT_EQ(app.text("gainPopup/panel/txtPoints"), "活动积分 +1000       活动分数 +1000");
        // The popup is closed at the end of each round so that the next one starts from the bare
        // fight view.
        tapBeside();
    }
    // One request per use: the taps that end the rain or close the popup must not send another.
    EXPECT_EQ(sent("091302"), 8u);
    // The ticker holds the three rows it opened with and each use once, the same row repeated too.
    EXPECT_EQ(app.texts("gTicker/strip/txtNotice").size(), 3u + 8u);
    EXPECT_EQ(app.server().received("091302").back()["propID"], 210);
    EXPECT_EQ(userModel::data.props[210].number, 0);
    // The eighth use felled it: the box stands where the boss was.
    EXPECT_EQ(app.find("gMiddle/gBoss"), nullptr);
    ASSERT_TRUE(app.find("gBox/imgClosed"));
    EXPECT_FALSE(hubtest::Hub::drawn(app.find("btnUse")));
    // Read just before the box is opened, so that the 100 gold checked below can only come from
    // the box.
    const auto gold = userModel::data.gold;
    ASSERT_TRUE(app.tap("gBox/imgClosed"));
    app.advance(800);
    EXPECT_EQ(sent("091307"), 1u);
    EXPECT_TRUE(app.find("gainPopup"));
    EXPECT_EQ(userModel::data.gold, gold + 100);
    tapBeside();
    EXPECT_TRUE(app.find("gBox/imgOpen"));
    EXPECT_TRUE(drawn::frameIsHonest("scene.active.multiActiveView"));
}

TEST_F(BossScreen, a_prop_chosen_in_the_storage_opens_the_fight_with_it_in_the_slot) {
    open(1);
    ASSERT_TRUE(app.tap("mainView/btnShop"));
    app.advance(500);
    ASSERT_TRUE(app.tap("propPopup/panel/btnTab2"));
    app.advance(300);
    // The storage starts empty, so the rows seen later are exactly the two purchases made in
    // between.
    EXPECT_EQ(app.text("propPopup/panel/gContent/txtEmpty"), "无道具可供使用");
    ASSERT_TRUE(app.tap("propPopup/panel/btnTab1"));
    app.advance(300);
    ASSERT_TRUE(app.tap("shopList/row1/btnBuy"));  // 20 ingots
    app.advance(300);
    ASSERT_TRUE(app.tap("shopList/row3/btnBuy"));  // free
    app.advance(300);
    EXPECT_EQ(app.text("shopList/row3/txtPrice/txtPart2"), "免费");
    // Only the first purchase costs anything: 5000 - 20 = 4980, and the free prop leaves the gold
    // alone.
    EXPECT_EQ(userModel::data.gold, 5000 - 20);
    ASSERT_TRUE(app.tap("propPopup/panel/btnTab2"));
    app.advance(300);
    // Shop row 2 was not bought and so has no row here, which moves the prop of shop row 3 up to
    // second place.
    ASSERT_TRUE(app.tap("storageList/row2/btnChoose"));  // the free one, second in the shop's order
    app.advance(600);
    EXPECT_EQ(app.find("propPopup"), nullptr);
    ASSERT_TRUE(app.find("fightView/gMiddle/gSlot"));
    // Choosing a prop enters the fight without the enter button, and the fight must still be
    // requested just once.
    EXPECT_EQ(sent("091301"), 1u);
    ASSERT_TRUE(app.tap("btnUse"));
    app.advance(100);
    // Prop 211 is the free one, so the use took the chosen prop and not the first in the storage.
    EXPECT_EQ(app.server().received("091302").back()["propID"], 211);
}

TEST_F(BossScreen, points_are_exchanged_within_the_limit_and_refusals_send_nothing) {
    open(1);
    ASSERT_TRUE(app.tap("mainView/btnExchange"));
    app.advance(500);
    EXPECT_EQ(app.text("exchangePopup/panel/txtPoints/txtPart2"), "600");
    ASSERT_TRUE(app.tap("exchangeList/cell4/btnExchange"));  // 800 points
    app.advance(300);
    EXPECT_TRUE(app.shows("积分不足"));
    // 800 points against the 600 held is refused on the client, before any request goes out.
    EXPECT_EQ(sent("091309"), 0u);
    ASSERT_TRUE(app.tap("exchangeList/cell1/btnExchange"));
    app.advance(400);
    EXPECT_EQ(sent("091309"), 1u);
    // The first cell costs 200 points: 600 - 200 = 400. Its badge then shows the exchanges that
    // remain.
    EXPECT_EQ(app.text("exchangePopup/panel/txtPoints/txtPart2"), "400");
    EXPECT_EQ(app.text("exchangeList/cell1/gBadge/txtLeft"), "4");
}

TEST_F(BossScreen, a_settled_event_pays_its_tier_and_stamps_the_bar) {
    open(2);
    EXPECT_EQ(app.text("mainView/gCountdown/txtCountdown"), "活动已结束");
    EXPECT_FALSE(hubtest::Hub::drawn(app.find("mainView/btnEnter")));
    ASSERT_TRUE(app.tap("mainView/btnRank"));
    app.advance(600);
    EXPECT_EQ(sent("091303"), 1u);
    EXPECT_EQ(app.text("rankPopup/panel/gContent/gBar/txtMyRank"), "我的排名：6");
    EXPECT_TRUE(drawn::frameIsHonest("scene.active.multiActiveView"));
    ASSERT_TRUE(app.tap("gBar/btnClaim"));
    // The wait covers both the reply to the claim and the congratulation checked below.
    app.advance(1200);
    EXPECT_EQ(sent("091305"), 1u);
    EXPECT_TRUE(app.find("gBar/gState/imgClaimed"));
    EXPECT_FALSE(hubtest::Hub::drawn(app.find("gBar/btnClaim")));
    ASSERT_TRUE(app.find("congratulation"));
    // The rank in the title must agree with the 6 shown in the bar before the claim.
    EXPECT_EQ(app.text("congratulation/panel/txtTitle"), "恭喜大人夺得排行第6名");
    // The alliance tab: not in an alliance, so nothing to claim.
    tapBeside();
    ASSERT_TRUE(app.tap("rankPopup/panel/btnTab2"));
    app.advance(300);
    EXPECT_EQ(app.text("gBar/gState/txtState"), "尚未达到领奖要求");
    // The full list: my name and rank under the rows.
    ASSERT_TRUE(app.tap("rankPopup/panel/btnTab1"));
    app.advance(300);
    ASSERT_TRUE(app.tap("gBar/btnList"));
    app.advance(600);
    EXPECT_EQ(sent("091304"), 1u);
    // The full list comes with a request of its own, yet has to give the same rank as the bar.
    EXPECT_EQ(app.text("rankList/panel/txtMine/txtPart2"), "6");
    // With no matching text, at(0) throws and fails the test instead of reading past the end.
    EXPECT_EQ(app.texts("rankRows/row1/txtName").at(0), "司马长风");
}

TEST_F(BossScreen, an_event_that_is_over_sells_nothing) {
    open(2);
    ASSERT_TRUE(app.tap("mainView/btnShop"));
    app.advance(500);
    // The free row is used on purpose: a lack of gold cannot be what stops the purchase, only the
    // end of the event.
    ASSERT_TRUE(app.tap("shopList/row3/btnBuy"));
    app.advance(300);
    EXPECT_TRUE(app.shows("活动已结束"));
    EXPECT_EQ(sent("091308"), 0u);
}

TEST_F(BossScreen, before_the_days_hours_the_countdown_leads_to_the_enter_button) {
    open(3);
    EXPECT_FALSE(hubtest::Hub::drawn(app.find("mainView/btnEnter")));
    // Only the fixed words are compared, because the time that follows them depends on the clock.
    EXPECT_EQ(app.text("mainView/gCountdown/txtCountdown/txtPart1"), "活动开始倒计时：");
    EXPECT_TRUE(drawn::frameIsHonest("scene.active.multiActiveView"));
}

}  // namespace
