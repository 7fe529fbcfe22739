// Every kind of engine callback: one that throws is reported through the loop's guard with what
// was being done, its siblings in the same dispatch still run, and so does the next one.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/LocalHttp.h"
#include "engine/core/Loop.h"
#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/input/Runtime.h"
#include "engine/net/Net.h"
#include "engine/scene/Composer.h"
#include "engine/time/Frame.h"
#include "engine/time/Timer.h"
#include "engine/time/Transition.h"
#include "display_fixture.h"

using namespace engine;

namespace {

// A scene that runs a callback from its create.
class FnScene : public composer::Scene {
  public:
    explicit FnScene(std::function<void()> fn) : fn_(std::move(fn)) {}
    void create(const composer::Params&) override { fn_(); }

  private:
    std::function<void()> fn_;
};

class Guard : public enginetest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        loop::setGuard([this](std::string_view what, const std::function<void()>& fn) {
            try {
                fn();
            } catch (const std::exception& e) {
                caught.push_back(std::string(what) + ": " + e.what());
            }
        });
    }
    void TearDown() override {
        loop::setGuard({});
        HeadlessTest::TearDown();
    }
    std::vector<std::string> caught;
};

// How a kind of callback is made to run: schedule() adds one that calls fn, fire() runs every
// one scheduled (in one dispatch, and for repeating kinds once).
struct Kind {
    const char* name;
    std::string what;  // what the guard hears
    std::function<void(std::function<void()> fn)> schedule;
    std::function<void()> fire;
};

}  // namespace

TEST_F(Guard, a_callback_that_throws_spares_its_siblings_and_the_next_one_of_its_kind) {
    testsupport::LocalHttp reply;
    reply.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    reply.start();
    const std::string url = reply.url("/ok");
    auto oneFrame = [] { loop::advance(loop::kFrameMs); };
    // Display listeners all sit on one object; scenes chain: each create asks for the next one
    // (queued while the change in progress runs), and fire() enters the first.
    std::shared_ptr<Rect> target;
    std::vector<std::string> pending, chain;
    int sceneCount = 0;
    const std::vector<Kind> kinds = {
        {"network completion", "net listener",
         [&](auto fn) { net::request(url, "GET", [fn](const net::Event&) { fn(); }); },
         [] { loop::advanceWaiting(loop::kFrameMs); }},
        {"timer", "timer", [](auto fn) { timer::performWithDelay(5, [fn](const timer::TimerEvent&) { fn(); }); },
         oneFrame},
        {"transition", "transition onComplete",
         [&](auto fn) {
             if (!target) target = display::newRect(100, 100, 50, 50);
             transition::to(target, {.props = {{"x", 120}}, .time = 10, .onComplete = fn});
         },
         oneFrame},
        {"frame listener", "frame listener",
         [](auto fn) { frame::addListener([fn](const frame::FrameEvent&) { fn(); }); }, oneFrame},
        {"display listener", "tap listener",
         [&](auto fn) {
             if (!target) target = display::newRect(100, 100, 50, 50);
             target->addEventListener("tap", [fn](Event&) {
                 fn();
                 return false;
             });
         },
         [&] {
             input::tapAt(100, 100);
             loop::advance(loop::kFrameMs);
         }},
        {"key listener", "key listener",
         // Newest first, and a failing listener takes the key: its sibling is the newer one.
         [](auto fn) {
             runtime::addKeyListener([fn](Event&) {
                 fn();
                 return false;
             });
         },
         [] {
             input::injectKey("back", "down");
             loop::advance(loop::kFrameMs);
         }},
        {"posted task", "posted task", [](auto fn) { loop::post(fn); }, oneFrame},
        {"scene create", "scene create guard.scene",
         [&](auto fn) {
             const std::string name = "guard.scene" + std::to_string(++sceneCount);
             const size_t next = pending.size() + 1;
             composer::registerScene(name, [fn, next, &chain] {
                 return std::make_shared<FnScene>([fn, next, &chain] {
                     if (next < chain.size()) composer::gotoScene(chain[next]);
                     fn();
                 });
             });
             pending.push_back(name);
         },
         [&] {
             chain = std::move(pending);
             pending.clear();
             composer::gotoScene(chain.front());
         }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        loop::resetForTests();
        caught.clear();
        target.reset();
        int thrown = 0, sibling = 0, next = 0;
        kind.schedule([&] {
            if (thrown++ == 0) throw std::runtime_error("bad reply field");
        });
        kind.schedule([&] { ++sibling; });
        kind.fire();
        ASSERT_EQ(caught.size(), 1u);
        EXPECT_EQ(caught[0].rfind(kind.what, 0), 0u) << caught[0];
        EXPECT_TRUE(caught[0].ends_with(": bad reply field")) << caught[0];
        EXPECT_EQ(sibling, 1);
        kind.schedule([&] { ++next; });
        kind.fire();
        EXPECT_EQ(next, 1);
        EXPECT_EQ(caught.size(), 1u);
    }
}
