// The profile as a player uses it, against the local server: the panels, the expansion with
// item 20, the promotion view, the promotion with its animation and the channel's reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "data/serverData.h"
#include "household_support.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "model/wifeModel.h"
#include "sdks/nativeBridge.h"
#include "sdks/sdk.h"
#include "ui/module/button.h"

using nlohmann::json;
namespace ht = householdtest;

namespace {

// Each test gets its own login at office 1 with 50 merit, and its own list of channel reports. The
// bridge is shared beyond the fixture, so SetUp swaps its report function and TearDown puts the
// former one back.
class Profile : public ::testing::Test {
  protected:
    void SetUp() override {
        ht::login(app, {{"nickName", "林大人"},
                        {"userID", 90017},
                        {"vipLV", 2},
                        {"money", 1000},
                        {"food", 2000},
                        {"soldier", 300},
                        {"exp", 50}});
        // The four values add up to 10 + 300 + 200 + 150 = 660, the power that the profile's title
        // shows.
        ht::setAttributes(10, 300, 200, 150);
        // The channel reports of this test, as the own-account channel hands them to the bridge.
        runtimeData::data.isInGame = true;
        saved_ = nativeBridge::current().submitExtraData;
        // Only element 9 of a report is kept, the kind that the promotion tests compare. The const
        // operator[] of nlohmann does not check the range, so a report must have at least ten
        // elements.
        nativeBridge::current().submitExtraData = [this](const json& values) {
            reports.push_back(values[9]);
        };
    }
    // GoogleTest runs this even after a fatal failure in the test body. The hook holds this
    // fixture's address and writes to reports, which is destroyed before app, so it has to be gone
    // by then.
    void TearDown() override { nativeBridge::current().submitExtraData = saved_; }

    // A failed ASSERT in this or another helper leaves only that helper; the test that called it
    // runs on.
    void openProfile() {
        ht::open(app, "home.userView");
        ASSERT_EQ(ht::current(), "scene.home.userView");
    }
    void openUp() {
        openProfile();
        ASSERT_TRUE(app.tap("gTop/btn"));
        app.advance(100);
        ASSERT_TRUE(app.find("gUp"));
    }
    // Puts a locked servant into the player's record under its ID, replacing one already there, so
    // that a promotion has something to unlock. Call it before promote.
    static void lockedServant(int id) {
        auto s = servantModel::create();
        s.servantID = id;
        s.isLock = 1;
        userModel::data.servants[id] = s;
    }
    static void lockedWife() {
        auto w = wifeModel::create();
        w.wifeID = 1;
        w.isLock = 1;
        userModel::data.wives[1] = w;
    }
    // Promotes with the given reply and lets the bar run; the animation is then shown.
    void promote(const json& info) {
        // info is the pair of new office and merit left, so {2, 20} means office 2 with 20 merit.
        // The reply has to be queued before the tap that asks for it.
        app.server().reply("030400", {{"stat", 1}, {"info", info}});
        ASSERT_TRUE(app.tap("gUp/btnUp"));
        app.advance(800);
    }
    // Needs a promotion whose animation is already up; tapping its mask is what dismisses it.
    void closeAnimation() {
        ASSERT_TRUE(app.find("gUpEffect"));
        ASSERT_TRUE(app.tap("gUpEffect/effectMask"));
        app.advance(100);
    }
    harness::ClientHarness app;
    std::vector<json> reports;
    std::function<void(const json&)> saved_;
};

TEST_F(Profile, shows_the_player_the_attributes_and_the_resources) {
    // The login has made requests of its own, so the count is compared with the one before opening
    // and not with zero.
    const auto before = app.server().requests().size();
    openProfile();
    EXPECT_EQ(app.server().requests().size(), before);  // no enter request
    EXPECT_EQ(app.text("gTop/txtName"), "林大人");
    EXPECT_EQ(app.text("gTop/txtOfficeName"), "从九品");
    EXPECT_EQ(app.text("gTop/txtServantNum"), "编号：90017");
    EXPECT_TRUE(app.find("gTop/gRole/body"));
    EXPECT_TRUE(app.find("gTop/gRole/imgVip"));
    EXPECT_EQ(app.text("gCenter/txtTitle"), "我的势力：660");
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"gCenter/txtField1", "武力：10"},   {"gCenter/txtField2", "智力：300"},
        {"gCenter/txtField3", "政治：200"},  {"gCenter/txtField4", "魅力：150"},
        {"gBottom/txtField1", "银两：1000"}, {"gBottom/txtField2", "粮草：2000"},
        {"gBottom/txtField3", "士兵：300"},  {"gBottom/txtField4", "政绩：50/100"}};
    for (const auto& [path, text] : lines) EXPECT_EQ(app.text(path), text) << path;
    // Merit short of the next office: the button is there without its glow.
    EXPECT_TRUE(ht::visible(app, "gTop/btn"));
    EXPECT_FALSE(app.find("gTop/gGlow"));
    ht::shot("household_profile");
}

TEST_F(Profile, the_glow_shows_while_a_promotion_is_possible_and_the_top_office_has_no_button) {
    // Office 1 asks for 100 merit, so exactly 100 is already enough for the glow.
    userModel::data.exp = 100;
    openProfile();
    EXPECT_TRUE(app.find("gTop/gGlow"));
    // Office 18 is the last: there is no next requirement, and the merit line puts MAX in its
    // place.
    userModel::data.officeLV = 18;
    openProfile();
    EXPECT_FALSE(ht::visible(app, "gTop/btn"));
    EXPECT_FALSE(ht::visible(app, "gTop/btnTip"));
    EXPECT_FALSE(app.find("gTop/gGlow"));
    EXPECT_EQ(app.text("gBottom/txtField4"), "政绩：100/MAX");
}

TEST_F(Profile, expansion_spends_item_20_for_the_line_tapped) {
    openProfile();
    ASSERT_TRUE(app.tap("gBottom/imgAddMoney"));
    app.advance(500);
    EXPECT_TRUE(app.shows("是否使用"));
    ASSERT_TRUE(app.tap("gOk"));
    app.advance(100);
    // The question comes up even with no item held; the count is checked only once it is
    // confirmed.
    EXPECT_TRUE(app.shows("道具不足"));  // none held: nothing sent
    EXPECT_TRUE(app.server().received("050100").empty());

    ht::giveItem(20, 3);
    app.advance(1500);
    const struct {
        const char* node;
        const char* attach;
        int64_t userModel::Data::*level;
    } cases[] = {{"gBottom/imgAddMoney", "1", &userModel::Data::moneyLV},
                 {"gBottom/imgAddFood", "2", &userModel::Data::foodLV}};
    for (const auto& c : cases) {
        // The level is read afresh for each line, so the check is on a rise by one and does not
        // depend on the level the login gives.
        const int64_t before = userModel::data.*c.level;
        ASSERT_TRUE(app.tap(c.node));
        app.advance(500);
        ASSERT_TRUE(app.tap("gOk"));
        app.advance(100);
        const auto sent = app.server().received("050100");
        ASSERT_FALSE(sent.empty());
        // The server keeps the requests of earlier passes, so the last one belongs to this tap.
        EXPECT_EQ(sent.back()["propID"], 20);
        EXPECT_EQ(sent.back()["num"], 1);
        EXPECT_EQ(sent.back()["attach"], c.attach);
        EXPECT_TRUE(app.shows("扩建成功！"));
        EXPECT_EQ(userModel::data.*c.level, before + 1) << c.node;
        app.advance(1500);
    }
    EXPECT_EQ(ht::itemCount(20), 1);  // three held, one spent on each line
}

TEST_F(Profile, the_promotion_view_lists_both_offices_and_the_merit) {
    openUp();
    EXPECT_EQ(app.text("gUp/gLeft/txtLongName"), "从九品");
    EXPECT_EQ(app.text("gUp/gRight/txtLongName"), "正九品");
    EXPECT_EQ(app.text("gUp/gRight/gDetail/txtLine1"), "1、解锁门客-" + servantModel::getName(2));
    // Office 1 allows three collections, office 2 four. The lines tell what the next office
    // brings, not the present one.
    EXPECT_EQ(app.text("gUp/gRight/gDetail/txtLine2"), "2、经营商产累积上限提升至4");
    EXPECT_EQ(app.text("gUp/gRight/gDetail/txtLine5"), "5、处理政务累计上限提升至3");
    EXPECT_EQ(app.text("gUp/gRight/gDetail/txtLine6"), "6、每日官品俸禄2000元宝");
    EXPECT_EQ(app.text("txtProgress"), "政绩：50/100");
    EXPECT_NEAR(drawn::fill(app.find("gUp/imgProgress")).fraction, 0.5, 0.03);
    EXPECT_TRUE(app.find("gUp/gRole/bodyNow"));
    EXPECT_TRUE(app.find("gUp/gRole/bodyNext"));
    ht::shot("household_profile_up");
    // An office that unlocks no servant numbers its lines from the silver line.
    serverData::data["office"][1]["unLockServantID"] = 0;
    // Entry 1 of the office table is office 2, the one on the right. The view is closed and opened
    // again so that its lines are built from the changed table.
    ASSERT_TRUE(app.tap("gUp/btnClose"));
    app.advance(100);
    EXPECT_FALSE(app.find("gUp"));
    ASSERT_TRUE(app.tap("gTop/btn"));
    app.advance(100);
    EXPECT_EQ(app.text("gUp/gRight/gDetail/txtLine1"), "1、经营商产累积上限提升至4");
    // With the servant line gone every number moves up by one: the salary goes from 6 to 5 and no
    // sixth line is made.
    EXPECT_EQ(app.text("gUp/gRight/gDetail/txtLine5"), "5、每日官品俸禄2000元宝");
    EXPECT_FALSE(app.find("gUp/gRight/gDetail/txtLine6"));
}

TEST_F(Profile, too_little_merit_is_refused_with_the_dialog_and_nothing_sent) {
    openUp();
    // The button takes the tap even with 50 of 100 merit; the refusal comes from the client before
    // any request.
    ASSERT_TRUE(app.tap("gUp/btnUp"));
    app.advance(300);
    EXPECT_TRUE(app.shows("政绩不足，无法升官！"));
    EXPECT_TRUE(app.server().received("030400").empty());
}

TEST_F(Profile, the_first_promotion_brings_the_first_wife_and_the_offices_servant) {
    // 120 is above the 100 needed, and the reply leaves 20. The locked wife and servant must be in
    // the record before the promotion.
    userModel::data.exp = 120;
    lockedWife();
    lockedServant(2);
    openUp();
    promote({2, 20});
    ASSERT_EQ(app.server().received("030400").size(), 1u);
    EXPECT_EQ(userModel::data.officeLV, 2);
    EXPECT_EQ(userModel::data.exp, 20);
    EXPECT_EQ(userModel::data.wives[1].isLock, 0);
    EXPECT_EQ(userModel::data.servants[2].isLock, 0);
    // The braces make a list holding the one ID 2, not a list of two entries.
    EXPECT_EQ(userModel::data.unLockServantList, std::vector<int64_t>{2});
    EXPECT_EQ(reports, std::vector<json>{1});
    // The button waits for the animation, which lists the gains of office 2.
    auto btn = std::dynamic_pointer_cast<ui::Button>(app.find("gUp/btnUp"));
    ASSERT_TRUE(btn);
    EXPECT_FALSE(btn->isEnabled);
    ASSERT_TRUE(app.find("gUpEffect"));
    EXPECT_EQ(app.text("gUpEffect/line1/txtText"), "1、解锁门客-");
    // The animation has an order of its own: the salary is second here but sixth in the promotion
    // view, and its label and value are separate texts.
    EXPECT_EQ(app.text("gUpEffect/line2/txtText"), "2、每日官品俸禄");
    EXPECT_EQ(app.text("gUpEffect/line2/txtValue"), "2000");
    EXPECT_EQ(app.text("gUpEffect/line6/txtText"), "6、处理政务累积上限提升至");
    // The new robes lie between the old robes and the head, all but transparent, then fade in.
    auto robes = app.find("gUpEffect/bodyOld/newRobes");
    ASSERT_TRUE(robes);
    EXPECT_LT(robes->alpha, 0.05);
    app.advance(1000);  // half way through the gains' reveal
    EXPECT_FALSE(drawn::screenshot("household_profile_promotion_reveal").empty());
    auto head = app.find("gUpEffect/bodyOld/head");
    ASSERT_TRUE(head && head->parent());
    // The head must stay the last child, so that the new robes fade in beneath it.
    EXPECT_EQ(head->parent()->children().back(), head);
    app.advance(2500);
    EXPECT_TRUE(ht::visible(app, "gUpEffect/imgNewName"));
    EXPECT_FALSE(ht::visible(app, "gUpEffect/imgOldName"));
    app.advance(500);
    EXPECT_NEAR(robes->alpha, 1.0, 0.01);
    ht::shot("household_profile_promotion");
    closeAnimation();
    EXPECT_FALSE(app.find("gUpEffect"));
    // This is the same button object that was found disabled above, so the promotion must not
    // replace it with a new one.
    EXPECT_TRUE(btn->isEnabled);
    EXPECT_EQ(app.text("gUp/gLeft/txtLongName"), "正九品");
    // The left side has moved on to office 2, whose next step asks for 300 merit.
    EXPECT_EQ(app.text("txtProgress"), "政绩：20/300");
}

// The first wife comes only with the step from office 1 to 2; from 2 to 3 she stays locked.
TEST_F(Profile, a_later_promotion_leaves_the_wives_alone) {
    userModel::data.officeLV = 2;
    userModel::data.exp = 400;
    lockedWife();
    openUp();
    promote({3, 100});
    EXPECT_EQ(userModel::data.officeLV, 3);
    EXPECT_EQ(userModel::data.wives[1].isLock, 1);
}

TEST_F(Profile, offices_five_and_ten_report_both_kinds_to_the_channel) {
    const struct {
        int64_t from;
        // The order counts too: kind 1 comes before kind 10. Starting from 5 and 10 shows that the
        // second kind belongs to reaching those offices, not to leaving them.
        std::vector<json> kinds;
    } cases[] = {{4, {1, 10}}, {9, {1, 10}}, {5, {1}}, {10, {1}}};
    for (const auto& c : cases) {
        // Reports pile up over the passes, and each promotion sets the merit to the reply's 0, so
        // both are set anew for every case.
        reports.clear();
        userModel::data.officeLV = c.from;
        userModel::data.exp = 99999999;
        openUp();
        promote({c.from + 1, 0});
        EXPECT_EQ(reports, c.kinds) << "to office " << c.from + 1;
        closeAnimation();
    }
}

TEST_F(Profile, reaching_the_last_office_closes_the_view_when_its_animation_closes) {
    userModel::data.officeLV = 17;
    userModel::data.exp = 50000000;
    openUp();
    promote({18, 10000000});
    closeAnimation();
    // After an earlier promotion the view stays open for the next office; at 18 there is none, so
    // it goes together with the animation.
    EXPECT_FALSE(app.find("gUp"));
    EXPECT_FALSE(ht::visible(app, "gTop/btn"));
    EXPECT_EQ(app.text("gBottom/txtField4"), "政绩：10000000/MAX");
    EXPECT_EQ(app.text("gTop/txtOfficeName"), "正一品");
}

TEST_F(Profile, a_refused_promotion_changes_nothing_and_keeps_the_button) {
    // With 120 merit the client's own check passes, so this refusal comes from the server. Office
    // and merit may change only on a reply that grants the promotion.
    userModel::data.exp = 120;
    openUp();
    app.server().reply("030400", {{"stat", 0}, {"msg", "升官失败"}});
    ASSERT_TRUE(app.tap("gUp/btnUp"));
    app.advance(500);
    EXPECT_TRUE(app.shows("升官失败"));
    EXPECT_EQ(userModel::data.officeLV, 1);
    EXPECT_EQ(userModel::data.exp, 120);
    EXPECT_TRUE(reports.empty());
    auto btn = std::dynamic_pointer_cast<ui::Button>(app.find("gUp/btnUp"));
    ASSERT_TRUE(btn);
    // The button has to be usable again after a refusal, or the player could not try once more.
    EXPECT_TRUE(btn->isEnabled);
    EXPECT_FALSE(app.find("gUpEffect"));
}

TEST_F(Profile, the_close_button_returns_to_where_the_player_stood) {
    const struct {
        bool inHome;
        const char* back;
    } cases[] = {{false, "scene.map.mapView"}, {true, "scene.home.homeView"}};
    for (const auto& c : cases) {
        // The flag is set before the profile opens, and closing leads to the map or the hub
        // according to it.
        userModel::sceneData.inHome = c.inHome;
        openProfile();
        ASSERT_TRUE(app.tap("btnClose"));
        app.advance(2000);
        EXPECT_EQ(ht::current(), c.back) << c.inHome;
    }
}

}  // namespace
