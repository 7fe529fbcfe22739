// The tutorial's resume and save rules and the unlock hints, against the local server.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/display/Image.h"
#include "engine/render/Texture.h"
#include "gamelib/gGuide.h"
#include "gamelib/gHint.h"
#include "model/userModel.h"
#include "support/harness/ClientHarness.h"

namespace {

// A later screen's steps, registered beside it the way every screen registers its own.
REGISTER_GUIDE_STEPS(
    {{.id = 101,
      .sceneID = 6,
      .actions = {{.guidFunc = "dialogue",
                   .roleName = "王昭君",
                   .wifeID = 1,
                   .plain = {"大人，妾身在此等候多时了。"}},
                  {.guidFunc = "doAction", .canTouchArea = std::array<double, 4>{375, 600, 200, 100}}}},
     {.id = 102,
      .sp = 9,
      .actions = {{.guidFunc = "doAction", .canTouchArea = std::array<double, 4>{375, 900, 200, 100}}}}});

class Guide : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    // The first seven steps and the test's own, without the steps later screens register.
    static void onlyFirstAndTestSteps() {
        std::vector<gGuide::Step> steps;
        for (const auto& step : gGuide::data())
            if (step.id <= 7 || step.id >= 101) steps.push_back(step);
        gGuide::replaceForTests(steps);
    }
};

TEST_F(Guide, resumes_by_the_last_saved_step) {
    struct Case {
        int64_t last;
        int want;
    } cases[] = {{0, 1}, {2, 1}, {4, 5}, {1, 1}, {6, 5}, {7, 101}, {101, 101}, {102, -1}, {99, -1}};
    onlyFirstAndTestSteps();
    for (const auto& c : cases) {
        gGuide::setHadDoneGuideID(c.last);
        EXPECT_EQ(gGuide::guideID(), c.want) << "last saved " << c.last;
    }
}

TEST_F(Guide, a_grouped_step_is_saved_and_the_next_is_current_only_after_the_reply) {
    app.loginAs({{"lastGuideID", 2}});
    ASSERT_EQ(gGuide::guideID(), 1);
    EXPECT_TRUE(gGuide::checkRun({1}));  // no save group: nothing sent, skips the saved step 2
    EXPECT_EQ(gGuide::guideID(), 3);
    bool ran = false;
    EXPECT_TRUE(gGuide::checkRun({3}, [&](bool on) { ran = on; }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(gGuide::guideID(), 3);  // waits for the reply
    app.advance(100);
    ASSERT_EQ(app.server().received("010103").size(), 1u);
    EXPECT_EQ(app.server().received("010103")[0]["guideID"], 3);
    EXPECT_EQ(gGuide::guideID(), 4);
    EXPECT_FALSE(gGuide::checkRun({5}));
}

TEST_F(Guide, a_refused_save_leaves_the_step_current) {
    app.server().reply("010103", {{"stat", 0}, {"msg", "保存失败"}});
    app.loginAs({{"lastGuideID", 3}});
    ASSERT_EQ(gGuide::guideID(), 1);  // the lead-in is shown again, then the saved steps are skipped
    gGuide::checkRun({1});
    ASSERT_EQ(gGuide::guideID(), 4);
    gGuide::checkRun({4});
    app.advance(200);
    EXPECT_EQ(gGuide::guideID(), 4);
}

TEST_F(Guide, steps_without_a_group_send_nothing) {
    app.loginAs({{"lastGuideID", 4}});
    ASSERT_EQ(gGuide::guideID(), 5);
    gGuide::checkRun({5});
    app.advance(100);
    EXPECT_EQ(gGuide::guideID(), 6);
    EXPECT_TRUE(app.server().received("010103").empty());
}

TEST_F(Guide, the_channel_report_comes_before_the_save_of_step_14) {
    std::vector<std::string> order;
    gGuide::replaceForTests({{.id = 13, .actions = {{.guidFunc = "doAction"}}},
                             {.id = 14, .sp = 9, .actions = {{.guidFunc = "dialogue", .plain = {"..."}}}}});
    gGuide::setExtraDataHook([&](int event) {
        order.push_back("event " + std::to_string(event) + " sent " +
                        std::to_string(app.server().received("010103").size()));
    });
    app.loginAs({{"lastGuideID", 13}});
    ASSERT_EQ(gGuide::guideID(), 13);
    gGuide::checkRun({13});
    ASSERT_EQ(gGuide::guideID(), 14);
    gGuide::goNext();
    app.advance(100);
    EXPECT_EQ(order, std::vector<std::string>{"event 2 sent 0"});
    EXPECT_EQ(app.server().received("010103").at(0)["guideID"], 14);
    EXPECT_EQ(gGuide::guideID(), -1);  // the last step ends the tutorial
}

TEST_F(Guide, a_step_waits_for_its_office_level) {
    gGuide::replaceForTests({{.id = 1,
                              .officeLV = 5,
                              .actions = {{.guidFunc = "doAction",
                                           .plain = {"第一行", "第二行"},
                                           .canTouchArea = std::array<double, 4>{375, 1200, 100, 100}}}}});
    app.loginAs({{"lastGuideID", 0}, {"officeLV", 4}});
    gGuide::checkTrigger({1});
    EXPECT_EQ(gGuide::group()->numChildren(), 0);
    userModel::data.officeLV = 5;
    gGuide::checkTrigger({1});
    ASSERT_TRUE(app.find("guideLayer/guideTouch"));
    // Near the bottom: the lines go above the area.
    auto line = app.find("guideLayer/txtGuideLine");
    ASSERT_TRUE(line);
    EXPECT_LT(line->contentBounds().yMax, 1200 - 50);
}

TEST_F(Guide, a_dialogue_goes_on_by_a_tap_after_its_entrance_then_the_touch_action_waits_for_its_control) {
    app.loginAs({{"lastGuideID", 0}});
    gGuide::checkTrigger({2, 3});  // not the current step
    EXPECT_EQ(gGuide::group()->numChildren(), 0);
    gGuide::checkTrigger({1});
    EXPECT_EQ(app.text("guideLayer/txtRoleName"), "管家");
    ASSERT_TRUE(app.tap("guideLayer/guideMask"));  // during the fade-in: ignored
    EXPECT_TRUE(app.find("guideLayer/guideMask"));
    app.advance(250);
    ASSERT_TRUE(app.tap("guideLayer/guideMask"));
    EXPECT_FALSE(app.find("guideLayer/guideMask"));
    EXPECT_TRUE(app.find("guideLayer/guideAction/guideTouch"));
    EXPECT_EQ(gGuide::guideID(), 1);
    EXPECT_TRUE(gGuide::checkRun({1}));
    EXPECT_EQ(gGuide::group()->numChildren(), 0);
    EXPECT_EQ(gGuide::guideID(), 2);
    app.advance(100);
    EXPECT_TRUE(app.server().received("010103").empty());
}

TEST_F(Guide, a_step_that_ends_with_a_dialogue_completes_by_itself) {
    gGuide::replaceForTests(
        {{.id = 12, .actions = {{.guidFunc = "dialogue", .roleName = "我", .plain = {"大人威武"}}}},
         {.id = 13, .actions = {{.guidFunc = "doAction"}}}});
    app.loginAs({{"lastGuideID", 0}});
    gGuide::checkTrigger({12});
    app.advance(250);
    EXPECT_EQ(app.text("guideLayer/txtGuide"), "大人威武");
    EXPECT_TRUE(app.find("guideLayer/guideSpeaker"));  // the player's own figure
    app.tap("guideLayer/guideMask");
    EXPECT_EQ(gGuide::guideID(), 13);
    EXPECT_EQ(gGuide::group()->numChildren(), 0);
}

TEST_F(Guide, a_later_modules_steps_join_the_table_and_run_after_the_saved_step_7) {
    std::vector<int> ids;
    for (const auto& step : gGuide::data()) ids.push_back(step.id);
    ASSERT_GE(ids.size(), 9u);
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 7), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(std::vector<int>(ids.end() - 2, ids.end()), (std::vector<int>{101, 102}));
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    onlyFirstAndTestSteps();
    app.loginAs({{"lastGuideID", 7}});
    ASSERT_EQ(gGuide::guideID(), 101);
    gGuide::checkTrigger({101});
    app.advance(250);
    // The wife speaks with her record's full figure, standing on the screen.
    auto speaker = std::dynamic_pointer_cast<engine::Image>(app.find("guideLayer/guideSpeaker"));
    ASSERT_TRUE(speaker);
    ASSERT_TRUE(speaker->asset());
    EXPECT_TRUE(speaker->asset()->path.ends_with("assets/image/wives/role/1.png")) << speaker->asset()->path;
    const auto b = speaker->contentBounds();
    EXPECT_GT(b.xMax - b.xMin, 300);
    EXPECT_GT((b.xMin + b.xMax) / 2, 375);
    EXPECT_LT((b.xMin + b.xMax) / 2, 750);
    EXPECT_GT(b.yMax, 667);
    EXPECT_LT(b.yMin, 667);
    EXPECT_EQ(app.text("guideLayer/txtRoleName"), "王昭君");
    ASSERT_TRUE(app.tap("guideLayer/guideMask"));
    EXPECT_TRUE(app.find("guideLayer/guideAction/guideTouch"));
    EXPECT_TRUE(gGuide::checkRun({101}));
    EXPECT_EQ(gGuide::guideID(), 102);
    EXPECT_TRUE(gGuide::checkRun({102}));
    app.advance(100);
    EXPECT_EQ(app.server().received("010103").at(0)["guideID"], 102);
    EXPECT_EQ(gGuide::guideID(), -1);
}

TEST(GuideSteps, a_step_id_registered_twice_keeps_the_first) {
    const auto before = gGuide::data();
    gGuide::registerSteps({{.id = 7, .actions = {{.guidFunc = "doAction", .plain = {"别的第七步"}}}}});
    ASSERT_EQ(gGuide::data().size(), before.size());
    EXPECT_EQ(gGuide::data()[6].actions.front().plain, before[6].actions.front().plain);
}

class Hints : public ::testing::Test {
  protected:
    harness::ClientHarness app;
};

TEST_F(Hints, the_first_eligible_hint_shows_and_is_recorded_after_the_reply) {
    app.loginAs({{"officeLV", 3}, {"map", {"0030101", 3, 1, 1}}});  // hints 4 (map above 2) and 5 (office 3)
    int shown = 0;
    gHint::checkTrigger({4, 5, 6, 7, 8, 9, 10, 11}, [&](int id) { shown = id; });
    EXPECT_EQ(shown, 4);
    EXPECT_TRUE(app.find("hintLayer/guideTouch"));
    EXPECT_FALSE(gHint::tIsFinish().contains(4));
    app.advance(100);
    ASSERT_EQ(app.server().received("010105").size(), 1u);
    EXPECT_EQ(app.server().received("010105")[0]["sceneID"], 4);
    EXPECT_TRUE(gHint::tIsFinish().contains(4));
    EXPECT_EQ(userModel::data.tLockScene, std::vector<int64_t>{4});
    EXPECT_TRUE(app.tap("hintLayer/guideAction/guideHighlight"));  // a tap on the hint puts it away
    app.advance(50);
    EXPECT_EQ(gHint::group()->numChildren(), 0);
    bool closed = false;
    gHint::checkRun([&](bool on) { closed = on; });
    EXPECT_TRUE(closed);
    EXPECT_EQ(gHint::group()->numChildren(), 0);
}

TEST_F(Hints, shown_hints_and_unmet_conditions_are_passed_over) {
    app.loginAs({{"officeLV", 3}, {"map", {"0800101", 80, 1, 1}}, {"tLockScene", {4}}});
    int shown = 0;
    gHint::checkTrigger({4, 9, 5}, [&](int id) { shown = id; });
    EXPECT_EQ(shown, 5);  // 4 was shown, 9 needs a map above 80
    EXPECT_EQ(userModel::data.isFindGuide, 0);
    shown = 0;
    gHint::checkTrigger({6}, [&](int id) { shown = id; });  // 15 servants needed
    EXPECT_EQ(shown, 0);
}

TEST_F(Hints, an_unconfirmed_hint_shows_again) {
    app.server().reply("010105", {{"stat", 0}, {"msg", "记录失败"}});
    app.loginAs({{"officeLV", 3}});
    int shown = 0;
    gHint::checkTrigger({5}, [&](int id) { shown = id; });
    app.advance(100);
    shown = 0;
    gHint::checkTrigger({5}, [&](int id) { shown = id; });
    EXPECT_EQ(shown, 5);
}

}  // namespace
