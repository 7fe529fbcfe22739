// The palace: the first title shown, the holders and the strip's order from the enter reply, the
// salary claimed once; the screen as a player uses it (stepping with the arrows and the strip,
// wrapping at both ends, a holder's card, the salary) against the local server.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/Composer.h"
#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "scene/map/palaceView.h"
#include "scene/map/palaceViewModel.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "academy_support.h"

using nlohmann::json;
using scene::map::palaceView;
using scene::map::palaceViewModel;

namespace {

// Feeds enter replies straight into the view model and checks which title it opens on: one of the
// held emperors 192 to 194 if there is any, otherwise any held title, and none when nobody holds
// one.
TEST(PalaceModel, the_first_title_prefers_the_emperors_and_needs_a_holder) {
    struct Case {
        const char* name;
        json info;
        std::vector<int64_t> allowed;  // empty: no title
    };
    const Case cases[] = {
        {"no holders", json::array(), {}},
        {"only empty rows", {json::array(), json::array()}, {}},
        {"an emperor among others", {{62, 1, "a", 1, ""}, json::array(), {193, 2, "b", 2, ""}, {64, 3, "c", 3, ""}}, {193}},
        {"two emperors", {{192, 1, "a", 1, ""}, {194, 2, "b", 2, ""}, {65, 3, "c", 3, ""}}, {192, 194}},
        {"no emperor", {{62, 1, "a", 1, ""}, {67, 3, "c", 3, ""}}, {62, 67}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        palaceViewModel m;
        const json reply = {{"info", c.info}, {"sort", {192, 193, 194, 62}}, {"sly", {{1, 4, 0, 500}, 84}}};
        m.mappingEnter(&reply);
        m.mappingEnter(&reply);  // again on the screen's own copy: the same state
        // Empty rows are kept in palaceInfo, so the size matches the reply, but they do not count
        // as holders. A second mapping must not add the rows again.
        EXPECT_EQ(m.data.palaceInfo.size(), c.info.size());
        for (int64_t drawn = 1; drawn <= 3; ++drawn) {
            // Replaces the random draw with a fixed one, capped at the number of choices. Draws 1
            // to 3 therefore reach each allowed title: with two candidates, draw 3 picks the
            // second.
            m.setDraw([drawn](int64_t n) { return std::min(drawn, n); });
            const auto first = m.getHonorID();
            if (c.allowed.empty()) {
                EXPECT_FALSE(first);
                // Without a title to open on, the index falls back to the first place.
                EXPECT_EQ(m.getIndex(first), 1);
            } else {
                ASSERT_TRUE(first);
                EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), *first), c.allowed.end()) << *first;
            }
        }
        EXPECT_EQ(m.chooseRole(66), nullptr) << "vacant";
        // Indexes are 1-based positions in the reply's sort list, so 62 is fourth.
        EXPECT_EQ(m.getIndex(62), 4);
        EXPECT_EQ(m.getIndex(66), 1) << "not in the strip";
        // The 84 comes from the second element of sly and is written to the shared player record.
        EXPECT_EQ(userModel::data.honorID, 84);
    }
}

TEST(PalaceModel, a_holders_card_keeps_what_the_server_wrote_and_holds_the_numbers) {
    // Fields are read by position. Office and vip become numbers, with vip 99 held to 15, while
    // force and politics stay text exactly as sent.
    const auto card = palaceViewModel::readCard({7001, "甲", "12", 99, "荆州", 1.5, 300, "400", 500, 600, 70, "3-2"});
    EXPECT_EQ(card.id, "7001");
    EXPECT_EQ(card.name, "甲");
    EXPECT_EQ(card.office, 12) << "digit text";
    EXPECT_EQ(card.vip, 15) << "held";
    EXPECT_EQ(card.force, "1.5") << "a fraction as sent";
    EXPECT_EQ(card.politics, "400");
    EXPECT_EQ(card.point, "3-2");
    // An object instead of an array must give an empty card rather than an error.
    const auto none = palaceViewModel::readCard(json::object());
    EXPECT_EQ(none.name, "");
    EXPECT_EQ(none.office, 0);
    EXPECT_EQ(none.vip, 0);
}

// Logs a player in and drives the palace through taps and simulated time. isGetSalary is set to 1
// so that the salary is still there to claim.
class PalaceScreen : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    void SetUp() override {
        academytest::loginScholar(app, "G-PALACE");
        userModel::sceneData.isGetSalary = 1;
    }
    // Enters by a normal scene change and lets it finish. The result is null if the scene is
    // missing or of another type, so tests that use the view assert it first.
    std::shared_ptr<palaceView> open() {
        gFunc::gotoScene("map.palaceView");
        app.advance(500);
        EXPECT_EQ(engine::composer::getSceneName("current"), "scene.map.palaceView");
        return std::dynamic_pointer_cast<palaceView>(engine::composer::getScene("scene.map.palaceView"));
    }
    void step(const std::string& arrow) {
        app.tap(arrow);
        app.advance(450);
    }
    // False both for a missing picture and for a hidden one, so a false result does not show that
    // the title is in the strip.
    bool lit(int k) {
        auto img = app.find("strip/title" + std::to_string(k) + "/imgLight");
        return img && img->isVisible;
    }
};

TEST_F(PalaceScreen, the_arrows_and_the_strip_step_through_the_titles_wrapping_at_both_ends) {
    auto view = open();
    ASSERT_TRUE(view);
    const int count = static_cast<int>(view->titles().size());
    ASSERT_EQ(count, 10);
    // An emperor is held, so the palace opens on one of 192-194.
    EXPECT_LE(view->currentIndex(), 3);
    EXPECT_TRUE(lit(view->currentIndex()));
    // To the first title, then left: the last one, entering from the left.
    while (view->currentIndex() != 1) step("btnLeft");
    step("btnLeft");
    EXPECT_EQ(view->currentIndex(), count);
    EXPECT_TRUE(lit(count));
    EXPECT_FALSE(lit(1));
    step("btnRight");
    EXPECT_EQ(view->currentIndex(), 1);
    // A title of the strip: 62 is held by a seeded holder, 63 is vacant.
    app.tap("strip/title4/btn");
    app.advance(450);
    EXPECT_EQ(view->currentIndex(), 4);
    EXPECT_TRUE(app.find("figure/body"));
    app.tap("strip/title5/btn");
    app.advance(450);
    EXPECT_TRUE(app.find("figure/imgShade"));
    EXPECT_FALSE(app.find("figure/btnHolder")) << "a vacant title opens no card";
    EXPECT_TRUE(drawn::shotAndCheck("palace_vacant"));
}

TEST_F(PalaceScreen, a_holders_card_shows_the_palace_title_and_the_salary_is_claimed_once) {
    auto view = open();
    ASSERT_TRUE(view);
    app.advance(6500);  // the greeting has faded
    app.tap("figure/btnHolder");
    app.advance(500);
    // Opening the card asks the server exactly once.
    ASSERT_EQ(app.server().received("120102").size(), 1u);
    ASSERT_TRUE(app.find("holderCard"));
    EXPECT_TRUE(app.shows("势力：") || !app.texts("holderCard/txtLine3").empty());
    // The holder's campaign point is named from the client's chapters: each emperor is seeded far
    // along the campaign, past the first chapter a new role stands on.
    const std::map<int64_t, std::string> points = {
        {192, "关卡：78.翰林院(十)"}, {193, "关卡：45.福州(七)"}, {194, "关卡：60.山海关(六)"}};
    // currentIndex() counts from 1, while titles() is a vector counted from 0.
    const int64_t shown = view->titles().at(static_cast<size_t>(view->currentIndex() - 1));
    ASSERT_TRUE(points.contains(shown)) << shown;
    EXPECT_TRUE(app.drawn("holderCard/txtLine10"));
    EXPECT_EQ(app.text("holderCard/txtLine10"), points.at(shown));
    EXPECT_TRUE(drawn::shotAndCheck("palace_card"));
    app.tap("holderCard/btnClose");
    app.advance(500);
    EXPECT_FALSE(app.find("holderCard"));

    const int64_t gold = userModel::data.gold;
    app.tap("gSalary/btnSalary");
    app.advance(100);
    ASSERT_EQ(app.server().received("030101").size(), 1u);
    EXPECT_EQ(userModel::sceneData.isGetSalary, 0);
    EXPECT_GT(userModel::data.gold, gold);
    // The client's gold must equal the server's own record, not merely have grown.
    EXPECT_EQ(app.server().player(harness::ClientHarness::area(), "G-PALACE")["gold"], userModel::data.gold);
    app.advance(600);
    EXPECT_TRUE(app.find("gSalary/imgClaimed")->isVisible);
    EXPECT_FALSE(app.find("gSalary/btnSalary")->isVisible);
    // The world remembers the day's claim.
    EXPECT_EQ(app.server().ask("030101").value("stat", 1), 0);
}

TEST_F(PalaceScreen, a_refused_salary_keeps_the_button_hidden_for_the_visit_and_the_flag_set) {
    // The scripted refusal has stat 0, so nothing may be credited: gold and isGetSalary stay as
    // they were and no claimed mark appears, although the button is gone.
    app.server().reply("030101", {{"stat", 0}, {"msg", "今日已领取俸禄"}});
    open();
    const int64_t gold = userModel::data.gold;
    app.tap("gSalary/btnSalary");
    app.advance(300);
    EXPECT_FALSE(app.find("gSalary/btnSalary")->isVisible);
    EXPECT_FALSE(app.find("gSalary/imgClaimed")->isVisible);
    EXPECT_EQ(userModel::sceneData.isGetSalary, 1);
    EXPECT_EQ(userModel::data.gold, gold);
}

TEST_F(PalaceScreen, a_title_without_art_is_left_out_of_the_strip_without_shifting_the_others) {
    // 195 and the text "../x" drop out of the strip, and the rest close up in order. Positions
    // count only what is left, so 193 is second, 62 third, and a step right from there wraps to
    // 192.
    app.server().reply("091200", {{"stat", 1},
                                  {"info", {{193, 200002, "王安石", 5, ""}, {62, 200001, "李清照", 1003, ""}}},
                                  {"sort", {192, 195, 193, "../x", 62}},
                                  {"sly", {{1, 4, 0, 800}, 66}}});
    auto view = open();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->titles(), (std::vector<int64_t>{192, 193, 62}));
    EXPECT_EQ(view->currentIndex(), 2) << "193 is held";
    step("btnRight");
    EXPECT_EQ(view->currentIndex(), 3);
    EXPECT_TRUE(app.find("figure/body"));
    step("btnRight");
    EXPECT_EQ(view->currentIndex(), 1);
    EXPECT_TRUE(app.find("figure/imgShade")) << "192 is vacant";
    // Title 66 is a prince's: the title's picture and the prince's salary.
    EXPECT_TRUE(app.find("gSalary/imgTitle"));
    EXPECT_EQ(app.text("gSalary/txtSalary"), "王爷俸禄：800元宝");
}

TEST_F(PalaceScreen, a_player_without_a_princes_title_sees_the_office_and_its_salary) {
    for (int64_t honor : {67, 84, 195}) {
        SCOPED_TRACE(honor);
        // The reply has to be in place before open(), because the palace reads it on entering.
        app.server().reply("091200", {{"stat", 1}, {"info", json::array()}, {"sort", {62, 63}}, {"sly", {{1, 4, 0, 400}, honor}}});
        open();
        EXPECT_FALSE(app.find("gSalary/imgTitle"));
        EXPECT_EQ(app.text("gSalary/txtOffice"), userModel::getOfficeName());
        EXPECT_EQ(app.text("gSalary/txtSalary"), "俸禄：400元宝");
        // Leaves the palace so that the next round enters it anew and picks up its own reply.
        gFunc::gotoScene("home.homeView");
        app.advance(300);
    }
}

}  // namespace
