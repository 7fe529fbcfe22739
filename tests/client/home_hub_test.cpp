// The home hub as a player meets it: arriving, the bars with the player's values, the
// courtyard and its figures, the red dots, the column and the strip opening what they name.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/clientData.h"
#include "data/runtimeData.h"
#include "data/serverData.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "gamelib/gGuide.h"
#include "gamelib/gUI_home.h"
#include "home_hub_support.h"
#include "model/downloadProgress.h"
#include "model/userModel.h"
#include "scene/active/activeViewModel.h"
#include "scene/active/atlistRankViewModel.h"
#include "scene/active/limitAwardViewModel.h"
#include "scene/active/multiListRankViewModel.h"
#include "scene/active/rechargeAwardViewModel.h"
#include "scene/active/recruitingViewModel.h"
#include "scene/home/homeView.h"
#include "scene/home/homeViewModel.h"
#include "scene/map/mapViewModel.h"
#include "support/TestEnv.h"
#include "support/drawn/DrawnFrame.h"
#include "tools/timelib.h"
#include "ui/module/cusScrollView.h"

using nlohmann::json;
using scene::home::homeViewModel;

namespace {

class HomeHub : public ::testing::Test {
  protected:
    // Declared before hub, which binds a reference to it at construction; members are built in
    // declaration order.
    harness::ClientHarness app;
    hubtest::Hub hub{app};
    // Looks the scene up at each call, so a test that reopens the hub gets the current one. The
    // cast gives null when that scene is not a homeView, so call this with the hub open.
    std::shared_ptr<scene::home::homeView> view() {
        return std::dynamic_pointer_cast<scene::home::homeView>(engine::composer::getScene("scene.home.homeView"));
    }
    // The assertion sits in a void helper: a failure is recorded and leaves this function, but the
    // calling test goes on.
    void shot(const std::string& name) {
        ASSERT_FALSE(drawn::screenshot(name).empty());
    }
    bool visible(const std::string& path) { return hubtest::Hub::drawn(app.find(path)); }
    // The hub's enter reply with one slot of the flags changed.
    json enterWithFlags(json flags) {
        // The served reply is the base, so everything except info stays as the server sends it.
        // The whole info array is replaced; callers therefore copy the served flags and alter
        // slots in the copy.
        json r = hubtest::serverReply(app, "030100");
        r["info"] = std::move(flags);
        return r;
    }
};

TEST_F(HomeHub, opens_with_the_players_values_in_the_top_bar) {
    hub.enter({{"money", 12345}, {"food", 123456789}, {"soldier", 99999999}, {"officeLV", 3}});
    ASSERT_EQ(hub.current(), "scene.home.homeView");
    EXPECT_EQ(app.text("gTop/txtNickName"), "林大人");
    EXPECT_EQ(app.text("gResource/money/txtValue"), "12345");
    // The value is cut to three decimals, not rounded: 123456789 is 1.23456789 hundred-millions,
    // and rounding would show 1.235. The soldiers' 99999999 is one below the limit and stays
    // written out.
    EXPECT_EQ(app.text("gResource/food/txtValue"), "1.234亿");  // hundred-millions from 100,000,000 on
    EXPECT_EQ(app.text("gResource/soldier/txtValue"), "99999999");
    for (const char* path : {"gTop/txtNickName", "gResource/money/txtValue", "gBtn1/imgBtn", "gMainMission"}) {
        auto node = app.find(path);
        ASSERT_TRUE(hubtest::Hub::drawn(node)) << path;
        const auto c = hubtest::Hub::centre(node);
        EXPECT_TRUE(c.x > 0 && c.x < 750 && c.y > 0 && c.y < 1334) << path;
    }
    EXPECT_TRUE(userModel::sceneData.inHome);
    shot("home_hub");

    // A change of silver shows after the screen's refresh.
    userModel::data.money = 777;
    view()->refreshTopMsg();
    EXPECT_EQ(app.text("gResource/money/txtValue"), "777");
}

TEST_F(HomeHub, a_second_mapping_of_the_enter_reply_leaves_the_record_as_the_first) {
    hub.enter();
    // Gives wife 20 a record before the mapping, so that there is a lock to open. The check of
    // isLock further down depends on it.
    userModel::data.wives[20].wifeID = 20;
    json reply = hubtest::serverReply(app, "030100");
    // Three kinds of entry: an id with a record, a text that is no id, and an id the test gives no
    // record. The mapping drops "x" but lists both 20 and 9999 in unLockWives.
    reply["wives"] = {20, "x", 9999};
    homeViewModel a, b;
    a.mappingEnter(&reply);
    // These four are copies taken between the two mappings. Both models write to the same
    // userModel::sceneData, so a mapping that appended instead of replacing would show as a
    // difference after the second call.
    const auto flags = userModel::sceneData.isAddRed;
    const json mission = userModel::sceneData.mainMission;
    const auto welfare = userModel::sceneData.vipWelfare;
    const int salary = userModel::sceneData.isGetSalary;
    b.mappingEnter(&reply);
    EXPECT_EQ(userModel::sceneData.isAddRed, flags);
    EXPECT_EQ(userModel::sceneData.mainMission, mission);
    EXPECT_EQ(userModel::sceneData.vipWelfare, welfare);
    EXPECT_EQ(userModel::sceneData.isGetSalary, salary);
    EXPECT_EQ(userModel::data.wives[20].isLock, 0);
    EXPECT_EQ(b.data.unLockWives, (std::vector<int>{20, 9999}));
    EXPECT_EQ(welfare, (std::vector<int64_t>{2}));  // slot 19 is the list of claimed levels
    EXPECT_EQ(flags.size(), 20u);
    // Index 18 is slot 19, as slots count from 1. The list in that slot goes to vipWelfare, and
    // the numeric flag itself stays 0.
    EXPECT_EQ(flags[18], 0);

    // Hostile replies: texts for numbers, nesting, a missing array; nothing is thrown.
    json deep = json::array();
    // Wraps an empty array 200 times, giving 201 levels of nesting inside one flag slot.
    for (int i = 0; i < 200; ++i) deep = json::array({deep});
    for (const json& r : {json{{"info", {"1", "x", deep, nullptr, 1e300}}, {"mission", "text"}, {"wives", {{1}}}},
                          json{{"info", "none"}}, json::array(), json{{"stat", 1}}}) {
        homeViewModel m;
        m.mappingEnter(&r);
        // Whatever the reply holds, the record keeps its shape: 20 flags and an array for the
        // mission. Code that indexes the flags by slot relies on this size.
        EXPECT_EQ(userModel::sceneData.isAddRed.size(), 20u);
        EXPECT_TRUE(userModel::sceneData.mainMission.is_array());
    }
    homeViewModel m;
    // Flags sent as text are read as numbers: "1" gives 1 and "0" gives 0. Only three slots are
    // sent, so slot 20 has no value of its own and reads 0.
    json textual = {{"info", {"1", "0", "1"}}};
    m.mappingEnter(&textual);
    EXPECT_EQ(scene::home::hubFlag(1), 1);
    EXPECT_EQ(scene::home::hubFlag(2), 0);
    EXPECT_EQ(scene::home::hubFlag(20), 0);
}

TEST_F(HomeHub, bubbles_and_the_highlight_answer_by_their_slots) {
    homeViewModel m;
    // All 20 slots start at zero, so each later change shows the effect of one slot. The vector
    // counts from 0 and slots from 1: index 4 is slot 5, index 6 is slot 7.
    m.data.centerButtonTip = std::vector<int64_t>(20, 0);
    EXPECT_FALSE(m.getIsNeedShowChat(1));  // keys 1, 3 and 4 answer nothing
    // Key 5 returns an answer even when its bubble is not shown, unlike key 1 above, which returns
    // none. The assertion stops the test before an empty answer could be dereferenced.
    ASSERT_TRUE(m.getIsNeedShowChat(5));
    EXPECT_FALSE(m.getIsNeedShowChat(5)->shown);
    EXPECT_EQ(m.getIsNeedShowChat(5)->text, "老爷，有新消息啦~ ");
    m.data.centerButtonTip[4] = 1;  // slot 5 alone gives the matchmaker nothing
    EXPECT_FALSE(m.getIsNeedShowChat(5)->shown);
    m.data.centerButtonTip[6] = 1;  // slot 7
    EXPECT_TRUE(m.getIsNeedShowChat(5)->shown);
    // With slot 1 set, key 1 now returns an answer with a text, where it returned nothing while
    // the slot was zero.
    m.data.centerButtonTip[0] = 1;
    EXPECT_EQ(m.getIsNeedShowChat(1)->text, "大人尚有资产可打理");
    // Slot 6 holds 2 here, and key 6 stays unshown: a nonzero flag is not enough.
    m.data.centerButtonTip[5] = 2;
    EXPECT_FALSE(m.getIsNeedShowChat(6)->shown);
    EXPECT_FALSE(m.getIsNeedShowChat(2)->shown);
    // The highlight needs a pair: 2 first, with 11, 12 or 29 lighting and 13 not. The same 11
    // after a 1 gives 0, as do a one-element list and the single text "2,11". Numbers written as
    // separate texts count, so "2" and "12" light.
    struct Case {
        json target;
        int light;
    } cases[] = {{{2, 29}, 1}, {{2, 11}, 1}, {{2, 12}, 1}, {{2, 13}, 0}, {{1, 11}, 0}, {{2}, 0}, {"2,11", 0},
                 {{"2", "12"}, 1}};
    for (const auto& c : cases) EXPECT_EQ(homeViewModel::isLight(c.target), c.light) << c.target.dump();
}

TEST_F(HomeHub, bottom_dots_follow_the_flags_exactly_at_one) {
    json flags = hubtest::serverReply(app, "030100")["info"];
    // Indexes 7, 8 and 9 are slots 8, 9 and 10. In this test they stand behind the dots of gBtn3,
    // gBtn4 and gBtn6, and the values 1, 2 and null show that just the exact 1 lights a dot.
    flags[7] = 1;        // missions
    flags[8] = 2;        // achievements: not 1
    flags[9] = nullptr;  // activities: nothing
    app.server().reply("030100", enterWithFlags(flags));
    hub.enter();
    // Set after the hub has opened, so the bottom bar has to be wired again by the homeBottom call
    // below before the dot can follow it.
    userModel::data.needShowServantRed = {4, 5, 6};
    gUI::homeBottom(view()->view().get(), std::dynamic_pointer_cast<engine::Group>(app.find("home/gBottom")));
    EXPECT_TRUE(visible("gBtn1/imgRed"));  // three new servants: one dot
    EXPECT_FALSE(visible("gBtn2/imgRed"));
    EXPECT_TRUE(visible("gBtn3/imgRed"));
    EXPECT_FALSE(visible("gBtn4/imgRed"));
    EXPECT_FALSE(visible("gBtn6/imgRed"));

    // The city map's red-dot reply rewrites its slots; a second wiring shows the new dots.
    scene::map::mapViewModel::mappingRed(json{{"info", {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, {3}}}});
    // The map's reply has its own layout. Its ones at indexes 3 and 4 light gBtn4 and gBtn6, which
    // the hub's reply feeds from indexes 8 and 9, and its list at index 10 becomes vipWelfare.
    // Slot 8, set to 1 before, is cleared.
    EXPECT_EQ(scene::home::hubFlag(8), 0);
    EXPECT_EQ(userModel::sceneData.vipWelfare, (std::vector<int64_t>{3}));
    userModel::data.needShowServantRed.clear();
    gUI::homeBottom(view()->view().get(), std::dynamic_pointer_cast<engine::Group>(app.find("home/gBottom")));
    EXPECT_FALSE(visible("gBtn1/imgRed"));
    EXPECT_FALSE(visible("gBtn3/imgRed"));
    EXPECT_TRUE(visible("gBtn4/imgRed"));
    EXPECT_TRUE(visible("gBtn6/imgRed"));

    // A button opens its scene once per tap: the achievements, after their enter request.
    ASSERT_TRUE(app.tap("gBtn4/imgBtn"));
    app.advance(50);
    EXPECT_EQ(hub.current(), "scene.map.archiveView");
    // homeBottom was called twice on this bar above. If each call added another tap handler, a
    // single tap could send more than one request.
    EXPECT_EQ(app.server().received("110100").size(), 1u);
}

TEST_F(HomeHub, the_courtyard_scrolls_within_its_limits_and_remembers_where_it_stood) {
    hub.enter({{"officeLV", 1}, {"isHadAdultChild", 0}});
    auto yard = view()->courtyard();
    ASSERT_TRUE(yard);
    // The content's x runs from 0 at the left end down to -586 at the right end; it is negative
    // because the content moves left.
    EXPECT_EQ(yard->getContentPosition().x, 0);
    EXPECT_FALSE(visible("imgArrowLeft"));
    EXPECT_TRUE(visible("imgArrowRight"));
    // Drag far to the left: held at the right end.
    engine::input::drag({600, 700}, {-400, 700}, 10);
    // The drag covers 1000 units, more than the 586 available. The wait lets the movement settle
    // before the position and the stored value are read.
    app.advance(2000);
    EXPECT_EQ(yard->getContentPosition().x, -586);
    EXPECT_EQ(userModel::sceneData.homeScrollX, -586);
    EXPECT_FALSE(visible("imgArrowRight"));
    EXPECT_TRUE(visible("imgArrowLeft"));
    // The figures: at office level 1 without children only the steward and the secretary.
    EXPECT_TRUE(visible("figures/figure1"));
    EXPECT_TRUE(visible("figures/figure3"));
    for (const char* hidden : {"figures/figure4", "figures/figure5", "figures/figure6"}) EXPECT_FALSE(visible(hidden));
    // The steward's figure stands where the table puts it, moved with the courtyard.
    const auto steward = hubtest::Hub::centre(app.find("figure1/imgRole"));
    // The table's 128 moves with the content: 128 - 586 = -458, left of the screen's edge. The
    // centre is still reported there and is not clamped to the screen.
    EXPECT_NEAR(steward.x, 128 - 586, 1);
    EXPECT_NEAR(steward.y, 170 + 657, 1);

    // Stored positions outside the range are pulled to the nearer end: 200 becomes 0 and -9000
    // becomes -586. The right arrow has a margin: at -447 there are 139 units left to scroll and
    // it is hidden, at -446 there are 140 and it shows.
    struct Case {
        int64_t stored;
        double placed;
        bool left, right;
    } cases[] = {{-500, -500, true, false}, {200, 0, false, true}, {-9000, -586, true, false},
                 {-447, -447, true, false}, {-446, -446, true, true}};
    for (const auto& c : cases) {
        // Written before open, because the courtyard takes its starting position from this value
        // when the hub is entered.
        userModel::sceneData.homeScrollX = c.stored;
        hub.open();
        EXPECT_EQ(view()->courtyard()->getContentPosition().x, c.placed) << c.stored;
        EXPECT_EQ(visible("imgArrowLeft"), c.left) << c.stored;
        EXPECT_EQ(visible("imgArrowRight"), c.right) << c.stored;
    }
}

TEST_F(HomeHub, figures_show_by_the_household_and_open_their_screens) {
    // Hints 2 and 3 already shown: nothing covers the courtyard.
    hub.enter({{"officeLV", 2}, {"isHadAdultChild", 1}, {"tLockScene", {2, 3}}});
    // Added after the login, so the hub is opened a second time to show the figures with this
    // child in the household.
    userModel::data.childs[7] = std::make_shared<childModel::Child>();
    hub.open();
    for (const char* f : {"figure1", "figure3", "figure4", "figure5", "figure6"}) EXPECT_TRUE(visible(f)) << f;
    EXPECT_EQ(app.text("figure3/gBubble/txtChat"), "有政务等大人审批");
    struct Case {
        const char* node;
        const char* scene;
    } cases[] = {{"figure1/gName", "home.producingView"}, {"figure3/btnRole", "home.affairsView"},
                 {"figure4/btnRole", "home.wifeView"}, {"figure5/btnRole", "home.marriageView"},
                 {"figure6/gBubble", "home.childView"}};
    for (const auto& c : cases) {
        // The tapped figure has to be on screen first. The steward stands near x 128, so at -300
        // he would be at -172 and out of reach; his case uses 0, and the marriage figure needs the
        // right end.
        userModel::sceneData.homeScrollX = c.scene == std::string("home.marriageView") ? -586 : -300;
        if (c.node == std::string("figure1/gName")) userModel::sceneData.homeScrollX = 0;
        hub.open();
        ASSERT_TRUE(app.tap(c.node)) << c.node;
        app.advance(100);
        if (c.scene == std::string("home.childView") || c.scene == std::string("home.marriageView") ||
            c.scene == std::string("home.producingView") || c.scene == std::string("home.affairsView") ||
            c.scene == std::string("home.wifeView")) {
            // A built screen: the figure opens it.
            app.advance(300);
            EXPECT_EQ(hub.current(), std::string("scene.") + c.scene);
            continue;
        }
        EXPECT_NE(hub.output().find(std::string("scene.") + c.scene), std::string::npos) << c.scene;
        EXPECT_EQ(hub.current(), "scene.home.homeView");
    }
}

TEST_F(HomeHub, tutorial_step_one_and_the_hints_lock_the_courtyard) {
    hub.enter({{"lastGuideID", 0}});
    ASSERT_EQ(gGuide::guideID(), 1);
    auto yard = view()->courtyard();
    // A drag of 400 units to the left, which would move an unlocked courtyard; x staying 0 shows
    // the lock.
    engine::input::drag({600, 700}, {200, 700}, 10);
    app.advance(1000);
    EXPECT_EQ(yard->getContentPosition().x, 0);  // cannot be dragged
    // The order of the cases matters, since the position carries over from one to the next. Hint 1
    // comes last and expects -560, the place where hint 4 has left the courtyard.
    struct Case {
        int id;
        double x;
    } cases[] = {{2, -360}, {3, -560}, {4, -560}, {1, -560}};
    for (const auto& c : cases) {
        view()->createHint(c.id);
        EXPECT_EQ(yard->getContentPosition().x, c.x) << c.id;
        // The stored position moves together with the content, so entering the hub again would
        // start from the hint's place.
        EXPECT_EQ(userModel::sceneData.homeScrollX, c.x) << c.id;
    }
}

TEST_F(HomeHub, tutorial_step_13_shows_the_beauty_from_office_level_two) {
    struct Case {
        int64_t officeLV;
        double x;
    } cases[] = {{2, -300}, {1, -120}};
    for (const auto& c : cases) {
        userModel::sceneData.homeScrollX = -120;
        hub.enter({{"officeLV", c.officeLV}});
        // The step is set up after enter, whose own visit to the hub is not the one under test.
        // With step 12 done, the two-row table makes 13 the current step.
        gGuide::replaceForTests({{.id = 12, .sp = 12}, {.id = 13, .sp = 13}});
        gGuide::setHadDoneGuideID(12);
        ASSERT_EQ(gGuide::guideID(), 13);
        // Set again because the visit inside enter may have changed it. From -120, level 2 moves
        // the courtyard to -300 and locks it, while level 1 leaves it at -120 and free to scroll.
        userModel::sceneData.homeScrollX = -120;
        hub.open();
        EXPECT_EQ(view()->courtyard()->getContentPosition().x, c.x) << c.officeLV;
        EXPECT_EQ(userModel::sceneData.homeScrollX, c.x);
        EXPECT_EQ(view()->courtyard()->horizontalScrollDisabled, c.officeLV >= 2);
        // The guide table outlives one pass of the loop, so it is restored before the next case
        // logs in.
        gGuide::resetForTests();
    }
}

TEST_F(HomeHub, clouds_drift_the_particle_is_renewed_and_both_stop_once_the_hub_is_left) {
    hub.enter();
    // The shared pointer keeps the cloud alive after its scene is gone, so its x can still be read
    // at the end of the test.
    auto cloud = app.find("clouds/imgCloud");
    ASSERT_TRUE(cloud);
    const double x0 = cloud->x;
    app.advance(1000);
    EXPECT_GT(cloud->x, x0);
    auto emitter = app.find("particles/emitter");
    ASSERT_TRUE(emitter);
    app.advance(8000);
    auto renewed = app.find("particles/emitter");
    ASSERT_TRUE(renewed);
    // Both emitters are held here, so the new one cannot reuse the old one's address, and
    // different pointers mean different objects.
    EXPECT_NE(renewed.get(), emitter.get());
    EXPECT_TRUE(emitter->isDead());

    // Leave for another screen: the old clouds stand still, the old particle layer is not renewed.
    clientData::data["story"] = {{"begin", json::array({{{"scene", "1"}, {"role", 0}, {"text", "别"}}})}};
    gFunc::gotoScene("default.storyView");
    app.advance(100);
    ASSERT_EQ(hub.current(), "scene.default.storyView");
    // Read after the new scene is confirmed, so that drifting before the change does not count.
    const double x1 = cloud->x;
    // As long as the 1000 and 8000 ms in which a renewal was seen above. A renewal timer that
    // outlived the hub would have produced a new emitter by then.
    app.advance(9000);
    EXPECT_EQ(cloud->x, x1);
    EXPECT_EQ(app.find("particles/emitter"), nullptr);
}

TEST_F(HomeHub, the_close_button_leads_to_the_city_map_and_the_way_back_follows_inHome) {
    hub.enter();
    ASSERT_TRUE(app.tap("home/btnClose"));
    // The result is not checked here: on a timeout the comparison below reports which scene was
    // current instead.
    hub.until([&] { return hub.current() == "scene.map.mapView"; });
    EXPECT_EQ(hub.current(), "scene.map.mapView");
    EXPECT_FALSE(userModel::sceneData.inHome);
    // The way back to the main screen follows inHome: from the map it is the map.
    gUI::homeORmap();
    app.advance(100);
    EXPECT_EQ(hub.current(), "scene.map.mapView");
    // Set by hand while the map is still the current scene, so the return to the hub can come just
    // from the flag and not from where the player stands.
    userModel::sceneData.inHome = true;
    gUI::homeORmap();
    hub.until([&] { return hub.current() == "scene.home.homeView"; });
    EXPECT_EQ(hub.current(), "scene.home.homeView");
}

}  // namespace
