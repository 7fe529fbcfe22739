// What a screen asked for goes with it: an enter reply that comes once the screen that asked was
// left opens nothing, and the shared popups (item detail, item frame, rules, text dialog, the
// account box) leave the stage with the screen they were opened on. Run under the asan preset
// too: nothing freed may be touched.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/fs/Fs.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_popups.h"
#include "model/propModel.h"
#include "sdks/model/sdkui.h"
#include "support/harness/ClientHarness.h"
#include "support/tour/Tour.h"
#include "ui/module/scene.h"

namespace {

constexpr const char* kAsker = "scene.leavingtest.asker";
constexpr const char* kElsewhere = "scene.leavingtest.elsewhere";

void registerScenes() {
    static const bool done = [] {
        for (const char* name : {kAsker, kElsewhere})
            engine::composer::registerScene(name, [] { return std::make_shared<ui::Scene>(); });
        return true;
    }();
    (void)done;
}

void run(harness::ClientHarness& app, double ms) {
    for (double t = 0; t < ms; t += 50) app.advance(50);
}

// The dialogs standing on the stage, by name.
std::set<std::string> dialogsShown() {
    std::set<std::string> out;
    for (const auto& child : engine::stage()->children()) {
        if (child->isDead() || !child->isVisible) continue;
        if (dynamic_cast<gUI::Dialog*>(child.get())) out.insert(child->name.empty() ? "(unnamed)" : child->name);
        if (auto* g = child->asGroup())
            for (const auto& inner : g->children())
                if (!inner->isDead() && dynamic_cast<gUI::Dialog*>(inner.get()))
                    out.insert(inner->name.empty() ? "(unnamed)" : inner->name);
    }
    return out;
}

std::string errors(const harness::ClientHarness& app) {
    return engine::fs::readFile(app.docs() + "/error.txt").value_or("");
}

TEST(ScreenLeft, a_late_enter_reply_of_any_screen_opens_nothing) {
    registerScenes();
    std::set<std::string> seen;
    int waited = 0;
    for (const auto& stop : tour::stops()) {
        if (!seen.insert(stop.screen).second) continue;
        SCOPED_TRACE(stop.screen);
        const std::string full = "scene." + stop.screen;
        {
            harness::ClientHarness app;
            if (stop.prepare) stop.prepare(app);
            engine::composer::gotoScene(kAsker);
            run(app, 100);
            const auto before = errors(app);
            gFunc::gotoScene(stop.screen, {.params = {.values = stop.params}});
            const bool atOnce = engine::composer::getSceneName("current") == full ||
                                engine::composer::getSceneName("overlay") == full;
            if (!atOnce) {
                ++waited;
                // Taken elsewhere while the enter request is on the wire.
                engine::composer::gotoScene(kElsewhere);
                run(app, 2000);
                EXPECT_EQ(engine::composer::getSceneName("current"), kElsewhere);
                EXPECT_EQ(engine::composer::getSceneName("overlay"), "");
                EXPECT_FALSE(engine::composer::getScene(full));
                EXPECT_EQ(dialogsShown(), std::set<std::string>{});
                EXPECT_FALSE(gNet::isLoadingShown());
                EXPECT_EQ(errors(app), before);
            }
        }
        tour::leaveTheRoad();
    }
    // Most screens ask the server first; those that open at once have nothing to be late.
    EXPECT_GT(waited, 15);
}

TEST(ScreenLeft, shared_popups_go_with_the_screen_they_were_opened_on) {
    registerScenes();
    harness::ClientHarness app;
    app.loginAs({{"guid", "G-leaving"}});
    const auto item = propModel::heldRecord(1);
    const struct {
        const char* what;
        std::function<void()> open;
    } popups[] = {
        {"item detail", [] { gUI::createPropDetail({2, 1, 0, 1}); }},
        {"newer item detail", [] { gUI::createPropDetail({2, 1, 0, 1}, true); }},
        {"resource detail", [] { gUI::createResourceDetail({1, 2, 0, 100}); }},
        {"item frame", [item] { gUI::createItemFrameNew({.prop = item, .text1 = "是否使用", .text2 = "？"}); }},
        {"rules", [] { gUI::systemRules(1); }},
        {"text dialog", [] { gUI::showTextOption({.texts = {"确定吗？"}}); }},
        {"account box", [] { sdkui::showView(false); }},
    };
    for (const auto& p : popups) {
        SCOPED_TRACE(p.what);
        engine::composer::gotoScene(kAsker);
        run(app, 100);
        p.open();
        run(app, 400);
        ASSERT_NE(dialogsShown(), std::set<std::string>{});
        engine::composer::gotoScene(kElsewhere);
        run(app, 100);
        // Gone, and the next screen takes touches again.
        EXPECT_EQ(dialogsShown(), std::set<std::string>{});
        EXPECT_EQ(errors(app), "");
    }
    sdkui::resetForTests();
}

}  // namespace
