// The recharge-award screen as a player uses it against the local server: the tabs the running
// events offer, a daily tier claimed revealing the tier chained behind it, a rebate and a days tier.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "academy_support.h"
#include "home_hub_support.h"

using nlohmann::json;

namespace {

constexpr const char* kScene = "scene.active.rechargeAwardView";

class RechargeAwardScreen : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    hubtest::Hub hub{app};
    void SetUp() override {
        academytest::loginScholar(app, "G-RECHARGE-AWARD");
        userModel::data.isFirstChat = 0;
    }
    void open() {
        gFunc::gotoScene("active.rechargeAwardView");
        ASSERT_TRUE(hub.until([&] { return engine::composer::getSceneName("current") == kScene; }));
        app.advance(500);
    }
    bool drawn(const std::string& path) { return hubtest::Hub::drawn(app.find(path)); }
    json last(const std::string& cmd) {
        const auto sent = app.server().received(cmd);
        return sent.empty() ? json() : sent.back();
    }
};

TEST_F(RechargeAwardScreen, a_claimed_daily_tier_is_sealed_and_reveals_the_tier_behind_it) {
    open();
    EXPECT_EQ(app.server().received("090001").size(), 1u);
    for (const char* tab : {"tab1", "tab2", "tab3"}) EXPECT_TRUE(drawn(tab)) << tab;
    EXPECT_TRUE(drawn("tabView1"));
    EXPECT_EQ(app.text("tabView1/txtToday"), "本日充值：30元");
    EXPECT_TRUE(drawn("tab1/imgRed"));
    // The 30 tier waits behind the 6 one, the 98 one behind the 30 one.
    EXPECT_EQ(app.text("dailyList/row1/txtProgress"), "30/6");
    EXPECT_TRUE(drawn("dailyList/row1/btnGet"));
    EXPECT_EQ(app.find("dailyList/row2"), nullptr);
    EXPECT_TRUE(drawn::frameIsHonest(kScene));

    ASSERT_TRUE(app.tap("dailyList/row1/btnGet"));
    app.advance(100);
    ASSERT_EQ(app.server().received("090801").size(), 1u);
    EXPECT_EQ(last("090801")["rmb"], 6);
    // The seal comes down behind a mask; the row's seal mark waits for it.
    EXPECT_TRUE(app.find("inputMask"));
    EXPECT_FALSE(drawn("dailyList/row1/btnGet"));
    EXPECT_FALSE(drawn("dailyList/row1/imgSeal"));
    app.advance(450);
    EXPECT_TRUE(drawn("dailyList/row1/imgSeal"));
    EXPECT_TRUE(app.find("gGain"));
    EXPECT_FALSE(drawn("dailyList/row1/icon1/imgGlint"));
    // The 30 tier behind it is revealed: the list scrolls down to it and it fades in.
    ASSERT_TRUE(app.find("dailyList/row2"));
    EXPECT_TRUE(app.find("inputMask"));
    app.advance(700);
    EXPECT_EQ(app.find("inputMask"), nullptr);
    EXPECT_EQ(app.find("dailyList/row2")->alpha, 1);
    EXPECT_TRUE(app.shows("恭喜你解锁新的档次"));
    ASSERT_TRUE(drawn("dailyList/row2/btnGet"));
    ASSERT_TRUE(app.tap("dailyList/row2/btnGet"));
    app.advance(1500);
    EXPECT_EQ(last("090801")["rmb"], 30);
    EXPECT_TRUE(drawn("dailyList/row2/imgSeal"));
    // Six rewards take two lines: the 98 tier's panel is a line taller.
    EXPECT_TRUE(drawn("dailyList/row3/btnRecharge"));
    EXPECT_TRUE(drawn("dailyList/row3/icon6"));
    EXPECT_NEAR(app.find("dailyList/row3/panel")->height(), 442, 1);
    EXPECT_NEAR(app.find("dailyList/row2/panel")->height(), 309, 1);
    EXPECT_EQ(app.find("dailyList/row4"), nullptr);
    EXPECT_FALSE(drawn("tab1/imgRed"));
    app.advance(1500);
    EXPECT_TRUE(drawn::frameIsHonest(kScene));
}

TEST_F(RechargeAwardScreen, rebate_and_days_tiers_are_claimed_on_their_tabs) {
    open();
    ASSERT_TRUE(app.tap("tab2"));
    app.advance(500);
    EXPECT_EQ(app.find("tabView1"), nullptr);
    // 104 yuan since the rebate began: 60 and 98 reached, 328 (chained) shown, 648 behind it.
    EXPECT_TRUE(drawn("rebateList/row1/btnGet"));
    EXPECT_TRUE(drawn("rebateList/row3/btnRecharge"));
    EXPECT_EQ(app.find("rebateList/row4"), nullptr);
    EXPECT_EQ(app.text("tabView2/txtStatus").rfind("距结束时间：", 0), 0u);
    // Refused once (the server busy): the button shows again and nothing is paid.
    const int64_t gold = userModel::data.gold;
    app.server().reply("090901", {{"stat", 0}, {"msg", "服务器繁忙"}});
    ASSERT_TRUE(app.tap("rebateList/row2/btnGet"));
    // On a busy machine the refusal can land within the tap's own frame; until it has, the
    // button is hidden.
    if (!app.shows("服务器繁忙")) {
        EXPECT_FALSE(drawn("rebateList/row2/btnGet"));
    }
    app.advance(300);
    EXPECT_TRUE(app.shows("服务器繁忙"));
    app.tap("gOk");
    app.advance(300);
    EXPECT_TRUE(drawn("rebateList/row2/btnGet"));
    EXPECT_FALSE(drawn("rebateList/row2/imgSeal"));
    EXPECT_EQ(userModel::data.gold, gold);
    app.server().clearReply("090901");
    ASSERT_TRUE(app.tap("rebateList/row2/btnGet"));
    app.advance(100);
    EXPECT_EQ(last("090901")["rmb"], 98);
    EXPECT_TRUE(app.find("inputMask"));
    app.advance(500);
    EXPECT_EQ(app.find("inputMask"), nullptr);
    EXPECT_TRUE(drawn("rebateList/row2/imgSeal"));
    EXPECT_TRUE(app.find("gGain"));
    EXPECT_EQ(userModel::data.gold, gold + 200);
    EXPECT_TRUE(drawn("rebateList/row1/btnGet"));
    // The next row (328) was shown already: nothing revealed.
    EXPECT_FALSE(app.shows("恭喜你解锁新的档次"));
    app.advance(800);

    ASSERT_TRUE(app.tap("tab3"));
    app.advance(500);
    // Three days recharged: the first reached tier is in view, the five-day one sends to recharge.
    EXPECT_EQ(app.text("daysList/row1/txtTitle"), "累计充值1天");
    EXPECT_TRUE(drawn("daysList/row2/btnGet"));
    ASSERT_TRUE(app.tap("daysList/row1/btnGet"));
    app.advance(100);
    EXPECT_EQ(last("091400")["day"], 1);
    EXPECT_TRUE(app.find("inputMask"));
    app.advance(500);
    EXPECT_TRUE(drawn("daysList/row1/imgSeal"));
    app.advance(400);
    EXPECT_TRUE(app.shows("领取成功"));
    EXPECT_TRUE(app.find("inputMask"));  // until the table has scrolled on
    app.advance(900);
    EXPECT_EQ(app.find("inputMask"), nullptr);
    // Six rewards: two lines, the panel 160 + 2 x 130.
    EXPECT_NEAR(app.find("daysList/row4/panel")->height(), 420, 1);
    app.advance(1500);
    EXPECT_TRUE(drawn::frameIsHonest(kScene));
}

TEST_F(RechargeAwardScreen, only_the_rebate_running_opens_on_it_with_the_daily_tab_hidden) {
    serverData::data["activeTime"].erase("5");
    open();
    EXPECT_EQ(app.find("tab1"), nullptr);
    EXPECT_TRUE(drawn("tab2"));
    EXPECT_TRUE(drawn("tab3"));
    EXPECT_TRUE(drawn("tabView2"));
}

}  // namespace
