// The recruitment screen as a player uses it against the local server: opened from the home
// activity column, refused for too few tokens, refused by the server, then recruited with the
// unlock show; and the cards' heights by their books.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "data/serverData.h"
#include "engine/display/Image.h"
#include "engine/input/Input.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "gamelib/gUI_celebrate.h"
#include "model/userModel.h"
#include "scene/active/recruitingView.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "academy_support.h"
#include "home_hub_support.h"

using nlohmann::json;

namespace {

constexpr const char* kScene = "scene.active.recruitingView";

std::string imagePath(const engine::ObjectPtr& node) {
    auto img = std::dynamic_pointer_cast<engine::Image>(node);
    return img && img->asset() ? img->asset()->path : "";
}

class RecruitingScreen : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    hubtest::Hub hub{app};
    void SetUp() override {
        academytest::loginScholar(app, "G-RECRUIT");
        userModel::data.isFirstChat = 0;
        runtimeData::data.hadHomeNotice = true;
    }
    void tokens(int64_t n) {
        auto& t = userModel::data.props[19];
        t.setPropID(19);
        t.number = n;
    }
    // From the home hub's activity column, as the player opens it.
    void openFromColumn(const char* icon) {
        hub.open();
        ASSERT_TRUE(app.tap(std::string("gIcons/") + icon));
        ASSERT_TRUE(hub.until([&] { return engine::composer::getSceneName("current") == kScene; }));
        app.advance(500);
    }
    bool drawn(const std::string& path) { return hubtest::Hub::drawn(app.find(path)); }
    // Taps through the unlock show until it is over.
    void sitThroughUnlockShow() {
        for (int i = 0; i < 200 && gUI::isUnLockShowRunning(); ++i) {
            app.advance(300);
            for (const char* top : {"typingMask", "recruitEffect"})
                if (auto node = app.find(top)) {
                    auto* g = node->asGroup();
                    engine::input::tapObject(g && g->numChildren() > 1 ? g->child(1).get() : node.get());
                }
        }
    }
};

TEST_F(RecruitingScreen, too_few_tokens_toast_a_refusal_frees_the_list_and_a_recruit_plays_the_unlock_show) {
    tokens(3);
    openFromColumn("gActive3");
    EXPECT_TRUE(imagePath(app.find("imgTitle")).ends_with("assets/image/title/title76.png"));
    EXPECT_TRUE(drawn("imgTitle"));
    EXPECT_TRUE(drawn("gCards/card1/imgFigure"));
    EXPECT_TRUE(drawn("gCards/card1/book5"));
    EXPECT_EQ(app.text("gCards/card1/gCountdown/txtPart1"), "倒计时：");
    EXPECT_EQ(app.text("gCards/card1/txtNeed/txtPart1"), "3");
    EXPECT_EQ(app.text("gCards/card1/txtNeed/txtPart2"), "/5");
    EXPECT_TRUE(drawn::frameIsHonest(kScene));
    hubtest::Hub::shot("recruiting_card");

    // Three of five: the cost question, then only the toast.
    ASSERT_TRUE(app.tap("gCards/card1/btnRecruit"));
    app.advance(400);
    EXPECT_TRUE(app.shows("招募门客"));
    ASSERT_TRUE(app.tap("gOk"));
    app.advance(100);
    EXPECT_TRUE(app.shows("招募道具不足"));
    EXPECT_TRUE(app.server().received("090600").empty());
    EXPECT_EQ(app.find("inputMask"), nullptr);
    app.advance(1500);

    // The card counted five the server does not hold: its refusal frees the screen.
    app.shareAutomatically(false);
    tokens(5);
    openFromColumn("gActive3");
    ASSERT_TRUE(app.tap("gCards/card1/btnRecruit"));
    app.advance(400);
    ASSERT_TRUE(app.tap("gOk"));
    app.advance(300);
    ASSERT_EQ(app.server().received("090600").size(), 1u);
    EXPECT_TRUE(app.shows("招募道具不足"));
    EXPECT_EQ(app.find("inputMask"), nullptr);
    auto list = std::dynamic_pointer_cast<ui::CusScrollView>(app.find("gCards"));
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->verticalScrollDisabled);
    EXPECT_EQ(userModel::data.props[19].number, 5);
    EXPECT_EQ(userModel::data.servants[45].isLock, 1);
    EXPECT_TRUE(drawn("gCards/card1/btnRecruit"));
    ASSERT_TRUE(app.tap("gOk"));  // the queue's message
    app.advance(300);

    // With the tokens in the world too, the recruit goes through.
    app.shareRecord();
    ASSERT_TRUE(app.tap("gCards/card1/btnRecruit"));
    app.advance(400);
    ASSERT_TRUE(app.tap("gOk"));
    app.advance(100);
    ASSERT_EQ(app.server().received("090600").size(), 2u);
    const json sent = app.server().received("090600").back();
    EXPECT_EQ(sent["servantID"], 45);
    EXPECT_EQ(sent["recruitType"], 4);
    EXPECT_TRUE(drawn("gCards/card1/imgRecruited"));
    EXPECT_EQ(app.find("gCards/card1/btnRecruit"), nullptr);
    EXPECT_TRUE(app.find("inputMask"));  // while the seal comes down
    EXPECT_EQ(userModel::data.props[19].number, 0);
    EXPECT_EQ(userModel::data.servants[45].isLock, 0);
    app.advance(500);
    EXPECT_EQ(app.find("inputMask"), nullptr);
    EXPECT_TRUE(gUI::isUnLockShowRunning());
    sitThroughUnlockShow();
    EXPECT_FALSE(gUI::isUnLockShowRunning());
    app.advance(300);
    EXPECT_TRUE(drawn("gCards/card1/imgRecruited"));
    EXPECT_EQ(app.find("gCards/card1/txtNeed"), nullptr);
    EXPECT_EQ(app.texts("gCards/card1").size(), 1u);  // rebuilt, not added to
    const json world = app.server().player(harness::ClientHarness::area(), userModel::data.guid);
    EXPECT_TRUE(world["servants"].contains("45")) << world["servants"].dump();
    EXPECT_TRUE(drawn::frameIsHonest(kScene));
    hubtest::Hub::shot("recruiting_recruited");
}

TEST_F(RecruitingScreen, each_kind_draws_its_own_art_and_cards_grow_by_a_line_of_books) {
    const struct {
        const char* icon;
        int kind;
        const char* title;
    } kinds[] = {{"gActive4", 6, "title114.png"}, {"gActive5", 7, "title115.png"}};
    for (const auto& k : kinds) {
        openFromColumn(k.icon);
        EXPECT_TRUE(imagePath(app.find("imgTitle")).ends_with(std::string("assets/image/title/") + k.title)) << k.icon;
        EXPECT_TRUE(imagePath(app.find("imgCardFrame")).ends_with(scene::active::recruitArt(k.kind).cardFrame)) << k.icon;
        EXPECT_TRUE(drawn("gCards/card1/btnRecruit")) << k.icon;
    }
    // Past aEnd and still listed: the card stays, its countdown reads the end, the button still works.
    app.jumpClock(518400 + 60);
    app.advance(1100);
    EXPECT_EQ(app.text("gCards/card1/gCountdown/txtPart1"), "活动已结束");
    EXPECT_EQ(app.find("gCards/card1/gCountdown/txtPart2"), nullptr);
    EXPECT_TRUE(drawn("gCards/card1/btnRecruit"));
    ASSERT_TRUE(app.tap("gCards/card1/btnRecruit"));
    app.advance(400);
    EXPECT_TRUE(app.shows("招募门客"));

    const std::pair<std::size_t, double> heights[] = {{0, 465}, {3, 465}, {4, 520}, {6, 520}, {7, 575}};
    for (auto [books, h] : heights) EXPECT_EQ(scene::active::recruitingView::cardHeight(books), h) << books;
}

}  // namespace
