// Failures are contained where they happen, and nothing runs for what is gone: every kind of
// callback that throws once leaves its module working, and replies, timers and widget
// callbacks that come after their owner went do nothing (the sanitizer build checks that no
// freed screen, model or closure is touched).
#include <gtest/gtest.h>

#include <malloc.h>

#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of live heap bytes (GCC ships the function, not its header).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "data/runtimeData.h"
#include "engine/core/Loop.h"
#include "engine/display/Display.h"
#include "engine/display/Text.h"
#include "engine/fs/Fs.h"
#include "engine/input/Input.h"
#include "engine/input/Runtime.h"
#include "engine/net/Net.h"
#include "engine/render/Texture.h"
#include "engine/scene/Composer.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gNet.h"
#include "gamelib/Screen.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_chatList.h"
#include "gamelib/gUI_dialog.h"
#include "model/userModel.h"
#include "scene/default/routeViewModel.h"
#include "support/harness/ClientHarness.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/scene.h"

using nlohmann::json;

namespace {

using Handler = std::function<void()>;

class Safety : public ::testing::Test {
  protected:
    void SetUp() override {
        app.loginAs({{"guid", "G-safety-" + std::to_string(++players)}});
        app.server().reply("990001", {{"stat", 1}});
        runtimeData::data.routeData["other"]["nStatus"] = 0;  // no notice over the area screen
    }
    std::string errors() const { return engine::fs::readFile(app.docs() + "/error.txt").value_or(""); }
    // A queued request of the probe command: true once its handler ran.
    std::shared_ptr<bool> probe(std::optional<life::Owner> owner = std::nullopt) {
        auto answered = std::make_shared<bool>(false);
        gNet::call({.data = {{"cmd", "990001"}},
                    .ackFunc = [answered](const gNet::Reply* r) { *answered = r != nullptr; },
                    .owner = owner});
        return answered;
    }
    // The queue is idle, its spinner and mask are gone and it answers the next request.
    void expectQueueWorks(const std::string& row) {
        EXPECT_FALSE(gNet::isLoadingShown()) << row;
        EXPECT_EQ(gNet::loadingGroup().numChildren(), 0) << row;
        auto answered = probe();
        app.advance(100);
        EXPECT_TRUE(*answered) << row;
    }
    static inline int players = 0;
    harness::ClientHarness app;
};

// Throws the first time it runs, as a handler meeting data it cannot read does.
Handler failing(const std::string& message) {
    auto thrown = std::make_shared<bool>(false);
    return [thrown, message] {
        if (*thrown) return;
        *thrown = true;
        throw std::runtime_error(message);
    };
}

struct Kind {
    std::string name;
    std::string what;  // what "error.txt" says was being done
    // Makes two callbacks of this kind due, running first and second.
    std::function<void(Handler first, Handler second)> arm;
    bool dataFailure = false;  // the queue shows its data error
};

TEST_F(Safety, a_callback_that_throws_once_stops_neither_its_module_nor_its_siblings) {
    const std::vector<Kind> kinds = {
        {"network completion", "net listener",
         [&](Handler first, Handler second) {
             for (auto& h : {first, second})
                 engine::net::request(app.server().baseUrl() + "/none", "GET",
                                      [h](const engine::net::Event&) { h(); });
         }},
        {"timer", "timer",
         [](Handler first, Handler second) {
             timelib::after(10, life::Owner::run(), first);
             timelib::after(10, life::Owner::run(), second);
         }},
        {"transition", "transition onComplete",
         [](Handler first, Handler second) {
             for (auto& h : {first, second})
                 engine::transition::to(engine::display::newRect(nullptr, 0, 0, 10, 10),
                                        {.props = {{"alpha", 0.5}}, .time = 20, .onComplete = h});
         }},
        {"frame listener", "frame listener",
         [](Handler first, Handler second) {
             for (auto& h : {first, second})
                 timelib::onFrame(life::Owner::run(), [h](const engine::frame::FrameEvent&) { h(); });
         }},
        {"display listener", "tap listener",
         [](Handler first, Handler second) {
             auto rect = engine::display::newRect(nullptr, 100, 100, 50, 50);
             for (auto& h : {first, second})
                 rect->addEventListener("tap", [h](engine::Event&) {
                     h();
                     return false;
                 });
             engine::input::tapObject(rect);
         }},
        {"key listener", "key listener",
         [](Handler first, Handler second) {
             for (auto& h : {second, first})  // the newest hears a key first
                 engine::runtime::addKeyListener([h](engine::Event&) {
                     h();
                     return false;
                 });
             engine::input::injectKey("back", "down");
         }},
        {"posted task", "posted task",
         [](Handler first, Handler second) {
             engine::loop::post(first);
             engine::loop::post(second);
         }},
        {"scene create", "scene create scene.test.failing",
         [](Handler first, Handler second) {
             struct Failing : engine::composer::Scene {
                 Handler run;
                 void create(const engine::composer::Params&) override { run(); }
             };
             auto made = std::make_shared<int>(0);
             engine::composer::registerScene("scene.test.failing", [=] {
                 auto s = std::make_shared<Failing>();
                 s->run = ++*made == 1 ? first : second;
                 return s;
             });
             engine::composer::gotoScene("scene.test.failing");
             // The next scene change still happens.
             timelib::after(50, life::Owner::run(),
                            [] { engine::composer::gotoScene("scene.test.failing"); });
         }},
        {"queued reply handler", "reply handler 990001",
         [](Handler first, Handler second) {
             for (auto& h : {first, second})
                 gNet::call({.data = {{"cmd", "990001"}}, .ackFunc = [h](const gNet::Reply*) { h(); }});
         },
         true},
        {"unsent-entry handler", "reply handler 990001",
         [](Handler first, Handler second) {
             gNet::call({.data = {{"cmd", "990001"}},
                         .ackFunc = [first](const gNet::Reply*) { first(); },
                         .isSend = false});
             gNet::call({.data = {{"cmd", "990001"}}, .ackFunc = [second](const gNet::Reply*) { second(); }});
         },
         true},
    };
    for (const auto& kind : kinds) {
        engine::fs::writeFile(app.docs() + "/error.txt", "");
        bool secondRan = false;
        kind.arm(failing("bad data in " + kind.name), [&] { secondRan = true; });
        app.advance(200);
        EXPECT_TRUE(secondRan) << kind.name;
        const std::string log = errors();
        EXPECT_NE(log.find("\t" + kind.what + ": bad data in " + kind.name + "\nstack traceback:"),
                  std::string::npos)
            << kind.name << "\n"
            << log;
        if (kind.dataFailure) {
            EXPECT_TRUE(app.shows("数据异常!")) << kind.name;
            gNet::alertGroup().removeSelf();  // the dialog is answered
        }
        expectQueueWorks(kind.name);
    }
}

struct OwnerKind {
    std::string name;
    // Makes an owner and ties a reply, a timer or a stored callback to it, each of which sets
    // ran; answers what makes the owner go.
    std::function<Handler(bool& ran)> make;
};

TEST_F(Safety, what_comes_after_its_owner_went_does_nothing) {
    const std::vector<OwnerKind> kinds = {
        {"screen left",
         [&](bool& ran) -> Handler {
             gFunc::gotoScene("default.routeView");
             app.advance(100);
             // The role check leaves; its reply would open the role dialog on the screen.
             EXPECT_TRUE(app.tap("gRoute/btnEnter"));
             probe();  // one more request of the screen, waiting behind it
             auto answered = probe(life::shownScreen());
             return [&ran, answered] {
                 engine::composer::registerScene("scene.test.elsewhere",
                                                 [] { return std::make_shared<engine::composer::Scene>(); });
                 engine::composer::gotoScene("scene.test.elsewhere");
                 // Read once the replies have come.
                 timelib::after(150, life::Owner::run(), [&ran, answered] { ran = *answered; });
             };
         }},
        {"model gone",
         [&](bool& ran) -> Handler {
             app.server().reply("010102", {{"stat", 1}, {"session", "S-late"}, {"ver", 0}});
             auto model = gFunc::getModel<scene::default_::routeViewModel>("default.routeView");
             model->reqRoleLogin([&ran](const json&) { ran = true; });
             return [model]() mutable {
                 model.reset();
                 // The model's mapping does not run either: the record keeps its session.
                 timelib::after(150, life::Owner::run(),
                                [] { EXPECT_NE(userModel::data.session, "S-late"); });
             };
         }},
        {"widget removed",
         [&](bool& ran) -> Handler {
             auto button = ui::newButton({.default_ = "assets/image/button/btn4.png",
                                          .over = "assets/image/button/btn4_over.png",
                                          .x = 375,
                                          .y = 667,
                                          .onRelease = [&ran](const engine::Event&) { ran = true; }});
             timelib::after(50, button, [&ran] { ran = true; });
             gNet::call({.data = {{"cmd", "990001"}},
                         .ackFunc = [&ran](const gNet::Reply*) { ran = true; },
                         .owner = button});
             return [button] {
                 button->removeSelf();
                 EXPECT_FALSE(button->_onRelease);  // dropped with the widget
                 engine::input::tapAt(375, 667);
             };
         }},
        {"dialog closed",
         [&](bool& ran) -> Handler {
             auto dialog = gUI::showTextOption({.texts = {"确定吗？"}, .showType = 2});
             gNet::call({.data = {{"cmd", "990001"}},
                         .ackFunc = [&ran](const gNet::Reply*) { ran = true; },
                         .errFunc = [&ran](const gNet::Reply&) { ran = true; },
                         .owner = dialog});
             timelib::every(
                 20, dialog, [&ran](const engine::timer::TimerEvent&) { ran = true; }, 0);
             return [dialog] { common::cleanGroups(dialog); };
         }},
    };
    for (const auto& kind : kinds) {
        bool ran = false;
        auto leave = kind.make(ran);
        leave();
        app.advance(300);
        EXPECT_FALSE(ran) << kind.name;
        EXPECT_EQ(errors(), "") << kind.name;
        expectQueueWorks(kind.name);
    }
    EXPECT_EQ(app.find("roleCreate"), nullptr);
}

// A screen of this test, with nothing on it.
class plainSafetyView : public Screen {
    void create(const engine::composer::Params&) override {}
};
REGISTER_VIEW("safetytest.plainView", plainSafetyView);

TEST_F(Safety, beneath_an_overlay_a_screens_own_requests_and_popups_serve_that_screen) {
    gFunc::gotoScene("safetytest.plainView");
    app.advance(100);
    auto beneath = std::dynamic_pointer_cast<Screen>(engine::composer::getScene("scene.safetytest.plainView"));
    ASSERT_TRUE(beneath);
    engine::composer::registerScene("scene.safetytest.overlay", [] { return std::make_shared<ui::Scene>(); });
    engine::composer::showOverlay("scene.safetytest.overlay");
    app.advance(50);
    ASSERT_EQ(engine::composer::getSceneName("overlay"), "scene.safetytest.overlay");
    // A timer of the screen beneath asks the server and opens a dialog while the overlay shows.
    std::shared_ptr<bool> answered;
    std::shared_ptr<ui::Group> dialog;
    beneath->owned([&] {
        answered = probe();
        dialog = gUI::showTextOption({.texts = {"仍在"}, .showType = 2});
    })();
    // The overlay goes before the reply comes: the reply and the dialog are the screen's.
    engine::composer::hideOverlay();
    app.advance(300);
    ASSERT_TRUE(answered);
    EXPECT_TRUE(*answered);
    EXPECT_FALSE(dialog->isDead());
    // Its own callbacks' requests go with the overlay's own screen as before: the overlay's.
    engine::composer::showOverlay("scene.safetytest.overlay");
    app.advance(50);
    auto fromOverlay = probe();
    engine::composer::hideOverlay();
    app.advance(300);
    EXPECT_FALSE(*fromOverlay);
}

TEST_F(Safety, a_dialog_or_a_chat_list_removed_without_a_close_lets_go_of_its_closures) {
    auto held = std::make_shared<int>(1);
    const std::weak_ptr<int> watch = held;
    auto dialog = gUI::openDialog({.owner = life::Owner::run(), .onShown = [held](gUI::Dialog&) {},
                                   .onClose = [held] {}});
    dialog->keep(std::make_shared<std::function<void()>>([held] {}));
    auto list = gUI::chat::createChatList(
        {.builder = {.createItem = [held](const json&, const ui::ScrollRef&) { return std::shared_ptr<ui::Group>(); },
                     .itemHeight = [held](const json&) { return 40.0; }},
         .downRefreshFunc = [held] {}});
    // More rows than are measured in a frame: the call waits for the rest.
    std::vector<json> rows;
    for (int i = 0; i < gUI::chat::kMeasuredPerFrame + 6; ++i) rows.push_back(json::array({i, "某人", 1, "你好"}));
    list->addRow(rows, 3);
    ASSERT_GT(list->waiting(), 0);
    list->whenPlaced([held] {});
    held.reset();
    // Their parents went: neither was closed.
    dialog->removeSelf();
    list->removeSelf();
    EXPECT_TRUE(watch.expired());
    app.advance(100);
    EXPECT_EQ(errors(), "");
}

TEST_F(Safety, a_callback_given_its_object_runs_while_the_object_lives_and_never_after) {
    auto text = fix::newText({.text = "前"});
    auto show = life::with(text, [](engine::Text& t, const std::string& s) { t.setText(s); });
    auto width = life::with(text, [](engine::Text& t) { return t.text().size(); });
    show(std::string("后"));
    EXPECT_EQ(text->text(), "后");
    EXPECT_EQ(width(), 3u);
    text->removeSelf();  // gone from the display, though still held here
    show(std::string("再"));
    EXPECT_EQ(text->text(), "后");
    EXPECT_EQ(width(), 0u);

    auto count = std::make_shared<int>(1);
    auto bump = life::with(count, [](int& n) { ++n; });
    bump();
    EXPECT_EQ(*count, 2);
    std::weak_ptr<int> weak = count;
    count.reset();  // the callback does not keep it
    EXPECT_TRUE(weak.expired());
    bump();
}

TEST_F(Safety, a_callback_given_several_objects_runs_only_while_every_one_lives) {
    // Gone by removal (a display object) and gone by release (any other object) each stop it.
    for (const bool removeText : {true, false}) {
        SCOPED_TRACE(removeText ? "the text removed" : "the count released");
        auto text = fix::newText({.text = "0"});
        auto count = std::make_shared<int>(0);
        std::weak_ptr<int> weakCount = count;
        auto bump = life::with(text, weakCount, [](engine::Text& t, int& n, int by) {
            n += by;
            t.setText(std::to_string(n));
            return n;
        });
        EXPECT_EQ(bump(2), 2);
        EXPECT_EQ(text->text(), "2");
        if (removeText) {
            text->removeSelf();
        } else {
            count.reset();
            EXPECT_TRUE(weakCount.expired());  // the callback does not keep it
        }
        EXPECT_EQ(bump(5), 0);  // nothing ran: a value-initialised answer
        EXPECT_EQ(text->text(), "2");
        if (count) {
            EXPECT_EQ(*count, 2);
        }
    }

    auto a = std::make_shared<int>(1), b = std::make_shared<int>(2), c = std::make_shared<int>(3);
    int sum = 0;
    auto add = life::with(a, b, c, [&sum](int& x, int& y, int& z) { sum = x + y + z; });
    add();
    EXPECT_EQ(sum, 6);
    std::weak_ptr<int> weakB = b;
    b.reset();  // not kept by the callback
    EXPECT_TRUE(weakB.expired());
    *a = 10;
    add();
    EXPECT_EQ(sum, 6);
}

TEST_F(Safety, a_release_handler_may_replace_its_own_handler) {
    auto button = ui::newButton({.default_ = "assets/image/button/btn4.png",
                                 .over = "assets/image/button/btn4_over.png",
                                 .x = 375,
                                 .y = 667});
    std::vector<std::string> seen;
    const std::string label(64, 'a');  // on the heap: the running closure's own state
    ui::Button* raw = button.get();
    button->_onRelease = [&seen, raw, label](const engine::Event&) {
        raw->_onRelease = [&seen](const engine::Event&) { seen.push_back("second"); };
        seen.push_back(label.substr(0, 3));  // read after the slot was replaced
    };
    for (int i = 0; i < 2; ++i) {
        engine::input::tapAt(375, 667);
        app.advance(50);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"aaa", "second"}));
    EXPECT_EQ(errors(), "");
}

// Heap in use, mapped blocks included (decoded images are large).
size_t liveBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// The live heap with no picture kept for later: a picture the dialog loaded but never drew is
// decoded on a worker whenever the machine lets it, so the images no screen uses are let go
// (which waits for their decodes) before each count.
size_t settledBytes() {
    engine::render::releaseRetainedImages();
    return liveBytes();
}

TEST_F(Safety, the_role_dialog_shown_and_closed_fifty_times_leaves_memory_where_it_was) {
    userModel::data.guid = "G-safety-without-a-role";  // the area screen asks to create one
    gFunc::gotoScene("default.routeView");
    app.advance(100);
    std::vector<std::weak_ptr<engine::DisplayObject>> closed;
    size_t before = 0;
    for (int shown = 0; shown <= 50; ++shown) {
        if (shown == 1) before = settledBytes();  // the first showing fills the caches
        ASSERT_TRUE(app.tap("gRoute/btnEnter")) << shown;
        app.advance(100);
        auto dialog = app.find("roleCreate");
        ASSERT_TRUE(dialog) << shown;
        // The player taps around in it before it goes.
        ASSERT_TRUE(app.tap("roleCreate/tab2"));
        ASSERT_TRUE(app.tap("gCreateBtn/btnRandomName"));
        closed.push_back(dialog);
        dialog->removeSelf();
        dialog.reset();
        // The screen's input block lifts after 12 s.
        app.advance(12100);
    }
    const size_t after = settledBytes();
    for (const auto& d : closed) EXPECT_TRUE(d.expired());
    // What remains is the local server's record of the requests (it runs in this process).
    EXPECT_LT(after, before + 1024 * 1024) << "before " << before << ", after " << after;
}

}  // namespace
