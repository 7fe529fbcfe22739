// The welfare hub as a player uses it against the local server: the tabs in the server's order,
// the day's sign-in, the first-recharge gift, a month card bought (and a payment cancelled), a VIP
// gift with its wife gate, the group number copied and the fan page opened.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "engine/scene/Composer.h"
#include "engine/system/System.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "scene/active/activeViewModel.h"
#include "scene/active/welfareLinks.h"
#include "sdks/nativeBridge.h"
#include "sdks/sdk.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "tests/client/home_support.h"

using nlohmann::json;

namespace {

// Plays the hub through taps on the running client and follows each action to the local server and
// back. A test logs in, opens a tab, taps and advances the clock, then compares what is drawn,
// which requests the server received, the server's role and the client's userModel record. login
// must come before open, because the scene is built from the tables and switches it sets. Some
// claims are also sent straight to the server, to check that it refuses them without help from the
// screen.
class WelfareHub : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    // The sdk state is global and one test starts it on another channel, so it is reset after each
    // test.
    void TearDown() override { sdk::resetForTests(); }

    // The given fields decide the player's level, payments and purse; the guid is filled in only
    // if the test gave none. The six switches are set after loginAs, so that no tab is missing
    // because of a switch.
    void login(json player) {
        if (!player.contains("guid")) player["guid"] = "G-WELFARE";
        app.loginAs(player);
        hometest::loadServerTables(app);
        hometest::useOwnChannel(runtimeData::data.routeData);
        auto& d = userModel::data;
        d.isFirstChat = d.isVip = d.isOpenWelfare = d.isOpenJoinGroup = d.isOpenVX = d.isOpenYearCard = 1;
    }
    // Takes a tab ID, not a place in the strip; without one the hub picks its own tab. Tests call
    // it a second time to enter again and see what survives a new entry.
    void open(std::optional<int> tab = std::nullopt) {
        gFunc::SceneOptions o;
        if (tab) o.params.values["activeType"] = *tab;
        gFunc::gotoScene("active.activeView", o);
        app.advance(400);
        ASSERT_EQ(engine::composer::getSceneName("current"), "scene.active.activeView");
    }
    // Asks the server for its own copy of the role each time, so a test can tell whether a change
    // reached the server or only the client's record.
    json role() { return app.server().player(harness::ClientHarness::area(), userModel::data.guid); }
    // An object can exist without being drawn. A false result covers both hidden and absent, while
    // a failed app.find means the object is not there at all.
    bool shown(const std::string& path) const {
        auto n = app.find(path);
        return n && harness::ClientHarness::isDrawn(n);
    }
    void shot(const std::string& name) { EXPECT_TRUE(drawn::shotAndCheck(name)); }
};

TEST_F(WelfareHub, the_player_signs_in_once_and_the_day_is_stamped_without_a_new_strip) {
    login({{"vipLV", 1}, {"money", 1000}});
    open();
    ASSERT_TRUE(app.find("gTitle/imgTitle"));
    // The server's order: the sign-in first, its dot on.
    EXPECT_TRUE(shown("tab1/imgRed"));
    ASSERT_TRUE(app.find("day1/btnSign"));
    EXPECT_FALSE(app.find("day1/imgRope"));
    EXPECT_TRUE(app.find("day2/imgRope"));
    EXPECT_TRUE(app.find("day2/rectDark"));
    shot("active.activeView.sign");
    // Held so that the check after the claim can show the stamp was put on this strip and not on a
    // rebuilt one.
    auto strip = app.find("gSign");
    ASSERT_TRUE(app.tap("day1/btnSign"));
    app.advance(100);
    ASSERT_EQ(app.server().received("090201").size(), 1u);
    app.advance(600);
    EXPECT_TRUE(shown("day1/imgStamp"));
    EXPECT_FALSE(shown("day1/gAwards"));
    EXPECT_FALSE(shown("tab1/imgRed"));
    EXPECT_EQ(app.find("gSign"), strip);  // the same strip
    // The first day's reward reached the role on the server and the record alike.
    EXPECT_EQ(role()["money"], 21000);
    EXPECT_EQ(userModel::data.money, 21000);
    // A second tap on the same day sends nothing.
    app.tap("day1/btnSign");
    app.advance(300);
    EXPECT_EQ(app.server().received("090201").size(), 1u);
    // Entering again: signed today, the stamp and no button.
    open();
    EXPECT_TRUE(shown("day1/imgStamp"));
    EXPECT_FALSE(shown("day1/btnSign"));
}

TEST_F(WelfareHub, the_sign_in_strip_and_the_tab_strip_fade_out_at_their_ends) {
    login({{"vipLV", 1}});
    open();
    // How much a strip adds to the frame in a band: the band drawn with and without it.
    auto added = [](const engine::ObjectPtr& strip, const engine::Bounds& band) {
        const auto with = drawn::meanColour(band), without = drawn::meanColour(band, {strip});
        return std::abs(with.r - without.r) + std::abs(with.g - without.g) + std::abs(with.b - without.b);
    };
    struct Case {
        const char* strip;
        engine::Bounds edge, inner;  // the last columns at the right end, and columns further in
    };
    // The edge bands are four columns wide and the inner ones ten. Means are compared, so the
    // widths need not match.
    for (const Case& c : {Case{"gTabs", {683, 1200, 687, 1290}, {615, 1200, 625, 1290}},
                          Case{"gSign", {745, 300, 749, 900}, {700, 300, 710, 900}}}) {
        SCOPED_TRACE(c.strip);
        auto strip = app.find(c.strip);
        ASSERT_TRUE(strip);
        const double inner = added(strip, c.inner), edge = added(strip, c.edge);
        // Ensures that the strip really draws something in the inner band, or the ratio below
        // would mean nothing. With an inner share of 0.2, the edge must stay under 0.05.
        EXPECT_GT(inner, 0.05);
        EXPECT_LT(edge, inner * 0.25);
    }
}

TEST_F(WelfareHub, the_first_recharge_gift_is_claimed_once_after_a_recharge) {
    login({{"vipLV", 1}, {"RMB", 6}, {"gold", 0}});
    open(2);
    ASSERT_TRUE(app.find("btnClaim"));
    EXPECT_FALSE(app.find("btnRecharge"));
    EXPECT_TRUE(shown("tab2/imgRed"));
    shot("active.activeView.first");
    ASSERT_TRUE(app.tap("btnClaim"));
    app.advance(800);
    ASSERT_EQ(app.server().received("090300").size(), 1u);
    EXPECT_TRUE(shown("imgStamp"));
    EXPECT_FALSE(shown("tab2/imgRed"));
    EXPECT_EQ(userModel::data.gold, 200);
    EXPECT_EQ(role()["gold"], 200);
    // The same pair the model reads as a claimed gift: the amount paid, then the mark 1.
    EXPECT_EQ(userModel::sceneData.firstFlush, (std::vector<int64_t>{6, 1}));
    EXPECT_TRUE(role()["servants"].contains("24"));
    // After two seconds the servant's presentation.
    app.advance(2200);
    EXPECT_FALSE(app.find("unlockMask"));
    // The server refuses a second claim.
    EXPECT_EQ(app.server().ask("090300", {{"guid", userModel::data.guid}})["stat"], 0);
}

TEST_F(WelfareHub, a_player_who_never_paid_is_sent_to_recharge) {
    login({{"vipLV", 1}, {"RMB", 0}});
    open(2);
    ASSERT_TRUE(app.find("btnRecharge"));
    EXPECT_FALSE(app.find("btnClaim"));
    // The recharge button is only the client's side of the rule; the server must turn the claim
    // down too.
    EXPECT_EQ(app.server().ask("090300", {{"guid", userModel::data.guid}})["stat"], 0);
}

TEST_F(WelfareHub, a_month_card_is_bought_through_the_payment_server_and_then_runs) {
    login({{"vipLV", 1}, {"RMB", 0}, {"gold", 0}});
    open(3);
    ASSERT_TRUE(app.find("btnBuy"));
    EXPECT_FALSE(shown("txtExpiry"));
    shot("active.activeView.monthCard");
    ASSERT_TRUE(app.tap("btnBuy"));
    app.advance(1200);
    // The order goes out first and 990100 follows once the payment has gone through. The cancelled
    // payment below shows the first without the second.
    const auto placed = app.server().received("000003_R");
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]["productID"], "7");
    ASSERT_EQ(app.server().received("990100").size(), 1u);
    EXPECT_EQ(userModel::data.gold, 280);
    EXPECT_EQ(userModel::data.RMB, 28);
    // The end time must lie in the server's future, and the client must hold the same value, since
    // the expiry line depends on the card still running.
    const int64_t end = role()["monthCardEnd"];
    EXPECT_GT(end, app.server().gameTime());
    EXPECT_EQ(userModel::sceneData.monthOvertime, end);
    EXPECT_FALSE(shown("btnBuy"));
    EXPECT_TRUE(shown("imgBought"));
    EXPECT_TRUE(shown("txtExpiry"));
    // Entering again: still running, no buy button.
    open(3);
    // Right after the purchase the button is only required to be out of sight; on a new entry it
    // must not be there at all.
    EXPECT_FALSE(app.find("btnBuy"));
    EXPECT_TRUE(shown("txtExpiry"));
}

TEST_F(WelfareHub, a_cancelled_payment_leaves_the_card_as_it_was) {
    login({{"vipLV", 1}, {"RMB", 0}, {"gold", 0}});
    // The phone channel's payment, which the player cancels.
    sdk::resetForTests();
    // The route data is put in place before init starts the sdk on the other channel.
    sdk::state._routeData = runtimeData::data.routeData;
    auto& bridge = nativeBridge::current();
    const auto heldPay = bridge.pay;
    int asked = 0;
    // Stands in for the phone's payment and answers 0 at once, which counts as cancelled. It holds
    // a reference to the local asked, so the bridge's own function must be put back before the
    // test ends.
    bridge.pay = [&asked](const json&, std::function<void(int, const std::string&)> done) {
        ++asked;
        done(0, "");
    };
    sdk::init({.isOurSDK = 0});
    sdk::shareChannel();
    open(13);
    ASSERT_TRUE(app.tap("btnBuy"));
    app.advance(1200);
    EXPECT_EQ(asked, 1);
    // The order is placed before the player is asked to pay, so one order remains even though
    // nothing was bought.
    EXPECT_EQ(app.server().received("000003_R").size(), 1u);
    EXPECT_TRUE(app.server().received("990100").empty());
    EXPECT_TRUE(shown("btnBuy"));
    EXPECT_FALSE(shown("imgBought"));
    EXPECT_EQ(userModel::data.gold, 0);
    EXPECT_EQ(role()["yearCardEnd"], 0);
    bridge.pay = heldPay;
}

TEST_F(WelfareHub, a_vip_gift_is_claimed_once_and_its_servant_is_presented) {
    login({{"vipLV", 3}, {"RMB", 100}, {"officeLV", 3}, {"gold", 0}});
    // 4 is the tab's ID, while the names tab1, tab2 and so on count places in the strip. The two
    // numbers differ here.
    open(4);
    EXPECT_TRUE(shown("tab6/imgRed"));  // VIP 3 stands sixth in the server's order
    ASSERT_TRUE(app.find("btnClaim"));
    EXPECT_TRUE(app.shows("距离VIP3还需充值：0元"));
    shot("active.activeView.vip3");
    ASSERT_TRUE(app.tap("btnClaim"));
    app.advance(800);
    const auto sent = app.server().received("091100");
    ASSERT_EQ(sent.size(), 1u);
    // The request carries the VIP level, not the tab ID, which is 4 for this gift.
    EXPECT_EQ(sent[0]["vipLV"], 3);
    EXPECT_TRUE(shown("imgStamp"));
    EXPECT_EQ(userModel::data.gold, 200);
    EXPECT_EQ(userModel::sceneData.vipWelfare, (std::vector<int64_t>{3}));
    EXPECT_TRUE(role()["servants"].contains("22"));
    EXPECT_TRUE(app.find("unlockMask"));
    app.advance(2200);
    EXPECT_FALSE(app.find("unlockMask"));
    EXPECT_EQ(app.server().ask("091100", {{"guid", userModel::data.guid}, {"vipLV", 3}})["stat"], 0);
}

TEST_F(WelfareHub, a_gift_with_a_wife_waits_for_the_office_and_a_higher_gift_for_the_level) {
    // The level is high enough for the VIP 4 gift but the office is not, so only the office can
    // hold it back.
    login({{"vipLV", 4}, {"RMB", 200}, {"officeLV", 1}});
    open(8);
    ASSERT_TRUE(app.find("btnClaim"));
    EXPECT_TRUE(app.shows("距离VIP4还需充值：0元（官品达到正九品可领取）"));
    // The button stays in place and can be tapped while the office is too low; the tap brings a
    // notice and sends no request.
    ASSERT_TRUE(app.tap("btnClaim"));
    app.advance(200);
    EXPECT_TRUE(app.shows("官品达到正九品即可领取"));
    EXPECT_TRUE(app.server().received("091100").empty());
    EXPECT_EQ(app.server().ask("091100", {{"guid", userModel::data.guid}, {"vipLV", 4}})["stat"], 0);
    // VIP 5 one level up: the line with what is missing and the recharge button.
    open(9);
    // With 200 already paid, 300 more to go puts VIP 5 at 500 in all.
    EXPECT_TRUE(app.shows("距离VIP5还需充值：300元"));
    ASSERT_TRUE(app.find("btnRecharge"));
    // VIP 6 two levels up: no line.
    open(10);
    EXPECT_FALSE(shown("txtNeed"));
    ASSERT_TRUE(app.find("btnRecharge"));
    EXPECT_EQ(app.server().ask("091100", {{"guid", userModel::data.guid}, {"vipLV", 6}})["stat"], 0);
}

TEST_F(WelfareHub, the_group_number_is_copied_and_the_fan_page_opens_only_a_web_address) {
    login({{"vipLV", 1}});
    open(5);
    ASSERT_TRUE(app.find("btnCopy"));
    EXPECT_TRUE(app.shows("官方QQ群：634521879"));
    shot("active.activeView.group");
    // A known old text, so that the number found afterwards can only have come from the tap.
    engine::system::setClipboardText("old");
    ASSERT_TRUE(app.tap("btnCopy"));
    app.advance(100);
    EXPECT_EQ(engine::system::clipboardText(), "634521879");
    EXPECT_TRUE(app.shows("已复制群号"));

    auto& bridge = nativeBridge::current();
    const auto heldGame = bridge.getGameID;
    bridge.getGameID = [] { return int64_t{2003}; };
    // The list of opened addresses keeps growing, so the test counts from here and expects exactly
    // one more.
    const auto before = engine::system::openedURLs().size();
    // The hub is entered again after the game ID is swapped, so that the view is built with the
    // new ID.
    open(5);
    ASSERT_TRUE(app.find("btnFan"));
    ASSERT_TRUE(app.tap("btnFan"));
    app.advance(100);
    ASSERT_EQ(engine::system::openedURLs().size(), before + 1);
    EXPECT_EQ(engine::system::openedURLs().back(), "https://fans.example.com/tarnvale");
    bridge.getGameID = heldGame;
}

TEST_F(WelfareHub, a_vip_claim_unlocks_what_its_level_brings) {
    // Level 9 covers all three claims, and office 3 is enough for the wife in the VIP 4 gift.
    login({{"vipLV", 9}, {"RMB", 10000}, {"officeLV", 3}});
    userModel::initUserData();  // a record of every servant and wife, as the road's login makes them
    // Kind 3 brings a servant and kind 4 a wife, each in id. Kind 5 brings both, with the servant
    // in id and the wife in otherID: level 9 gives servant 48 and wife 24.
    const struct {
        int64_t level;
        int kind, id, otherID;
    } cases[] = {{9, 5, 48, 24}, {3, 3, 22, 0}, {4, 4, 17, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Emptied for each case, so that the front entry can only be the servant of this claim.
        userModel::data.unLockServantList.clear();
        scene::active::activeViewModel m;
        // Stays at -1 if the callback never runs. The callback writes to these locals by
        // reference, so they and the model must live until the clock has advanced.
        int kind = -1;
        scene::active::welfare::Unlock got;
        m.reqVIP3(c.level, scene::active::activeViewModel::vipAwards(c.level), [&](int k, scene::active::welfare::Unlock u) {
            kind = k;
            got = u;
        });
        app.advance(300);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(got.id, c.id);
        EXPECT_EQ(got.otherID, c.otherID);
        const bool servant = c.kind == 3 || c.kind == 5;
        EXPECT_EQ(!userModel::data.unLockServantList.empty(), servant);
        if (servant) EXPECT_EQ(userModel::data.unLockServantList.front(), c.id);
        // Gives 24 for level 9, 17 for level 4 and 0 for level 3, where the wife checks are
        // skipped.
        const int wife = c.kind == 5 ? c.otherID : c.kind == 4 ? c.id : 0;
        if (wife) EXPECT_EQ(userModel::data.wives[wife].isLock, 0);
        // The role on the server holds them too.
        if (servant) EXPECT_TRUE(role()["servants"].contains(std::to_string(c.id)));
        if (wife) EXPECT_TRUE(role()["wives"].contains(std::to_string(wife)));
    }
    // Claimed levels are kept in the order of the claims, not sorted.
    EXPECT_EQ(userModel::sceneData.vipWelfare, (std::vector<int64_t>{9, 3, 4}));
}

TEST(WelfareLinks, only_web_addresses_reach_the_opener) {
    // The scheme must be http or https in either case, and something must follow it. A space or
    // line break refuses the link even when its start is right.
    const struct {
        const char* link;
        bool opens;
    } cases[] = {
        {"https://fans.example.com/page", true}, {"HTTP://fans.example.com", true},
        {"javascript:alert(1)", false},          {"file:///etc/passwd", false},
        {"-oProxyCommand=x", false},             {"https://a.com/x\ny", false},
        {"https://a.com/ b", false},             {"https://", false},
        {"", false},                             {"ftp://a.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(welfareLinks::isOpenable(c.link), c.opens) << c.link;
}

}  // namespace
