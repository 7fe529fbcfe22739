/*
 * Checks the system services in headless mode: the device identifier, work held back until a frame
 * is drawn, the platform name, app events, web addresses, exit requests and the clipboard. The
 * state under test lives in the engine's modules, not in the fixture, so the tests move it on with
 * loop::runFrame and clear it with loop::resetForTests. The fixture resets the loop before and
 * after each test and gives it a temporary folder.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/TempDir.h"
#include "engine/core/Loop.h"
#include "engine/fs/Fs.h"
#include "engine/system/System.h"

using namespace engine;
using testsupport::TempDir;

namespace {
struct SystemTest : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        loop::resetForTests();
        system::setHeadless(true);
    }
    // The platform and simulator settings survive a loop reset, so they must be undone by hand or
    // they would leak into the next test.
    void TearDown() override {
        system::setPlatform(std::nullopt);
        system::setSimulator(false);
        loop::resetForTests();
    }
};
}  // namespace

TEST_F(SystemTest, device_id_is_made_once_and_kept_in_the_documents_folder) {
    const std::string id = system::deviceId();
    // A UUID in text form has 36 characters; index 14, after 8 + 1 + 4 + 1 others, holds the
    // version digit, and 4 marks a random one.
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id[14], '4');
    EXPECT_EQ(system::deviceId(), id);
    // A new identifier reaches its file after the first frame, or when the loop goes down.
    EXPECT_FALSE(fs::readFile(dir / "docs/device.id"));
    loop::resetForTests();  // forget the cached copy: the file answers
    EXPECT_EQ(system::deviceId(), id);
    // The file ends in a newline that the identifier read back from it does not have.
    EXPECT_EQ(fs::readFile(dir / "docs/device.id"), id + "\n");

    ASSERT_TRUE(fs::writeFile(dir / "docs/device.id", "garbage"));
    // Without this reset the cached identifier would answer and the damaged file would not be
    // read.
    loop::resetForTests();
    const std::string fresh = system::deviceId();
    EXPECT_NE(fresh, id);
    EXPECT_EQ(fresh.size(), 36u);

    TempDir other;  // another documents folder, another device
    // No reset comes before this call, so a cached identifier must not be reused once the
    // documents folder has changed.
    EXPECT_NE(system::deviceId(), fresh);
}

TEST_F(SystemTest, work_after_the_first_frame_waits_for_a_drawn_frame_then_runs_at_once) {
    std::vector<int> ran;
    system::afterFirstFrame([&] { ran.push_back(1); });
    loop::runFrame();
    EXPECT_TRUE(ran.empty());  // no frame drawn yet
    system::noteFrameDrawn();
    // The drawn frame is noted but the queue has not run yet; running this at once would give 2,
    // 1.
    system::afterFirstFrame([&] { ran.push_back(2); });  // behind the first, not before it
    EXPECT_TRUE(ran.empty());
    loop::runFrame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // The queue is now empty and a frame has been drawn, so the work runs inside the call.
    system::afterFirstFrame([&] { ran.push_back(3); });
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(SystemTest, platform_name_follows_the_setting_and_simulator_is_off_by_default) {
    EXPECT_EQ(system::platformName(), "Linux");
    EXPECT_FALSE(system::isSimulator());
    EXPECT_FALSE(system::platformVersion().empty());
    EXPECT_FALSE(system::deviceModel().empty());
    system::setPlatform("iPhone OS");
    system::setSimulator(true);
    loop::resetForTests();  // start-up's settings outlast a reset
    EXPECT_EQ(system::platformName(), "iPhone OS");
    EXPECT_TRUE(system::isSimulator());
}

TEST_F(SystemTest, app_events_and_memory_warnings_reach_listeners_in_order) {
    std::vector<std::string> seen;
    // Declared before the first listener, which captures it by reference and reads the id assigned
    // further down.
    system::ListenerId second = 0;
    system::addAppListener([&](system::AppEvent e) {
        seen.push_back("a" + std::to_string(static_cast<int>(e)));
        system::removeAppListener(second);  // takes effect from the next event
    });
    second = system::addAppListener(
        [&](system::AppEvent e) { seen.push_back("b" + std::to_string(static_cast<int>(e))); });
    system::emitAppEvent("suspend");
    system::emitAppEvent("resume");
    system::emitAppEvent("no-such-event");
    // The first listener removes the second during suspend, yet b1 still arrives; resume reaches
    // the first alone, and the unknown name reaches nobody.
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "a2"}));

    int warnings = 0;
    const auto id = system::addMemoryWarningListener([&] { ++warnings; });
    system::emitMemoryWarning();
    system::removeMemoryWarningListener(id);
    system::emitMemoryWarning();
    EXPECT_EQ(warnings, 1);
}

TEST_F(SystemTest, openURL_records_only_web_addresses_in_headless_mode) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The refused entries include a bare scheme, an address behind an option, and one with a space
    // in it.
    const Case cases[] = {
        {"https://example.invalid/download", true},
        {"http://example.invalid/a?b=c", true},
        {"file:///etc/passwd", false},
        {"ftp://example.invalid/x", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"-n https://x", false},
        {"https://a b", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(system::openURL(c.url), c.opened) << c.url;
    EXPECT_EQ(system::openedURLs(),
              (std::vector<std::string>{"https://example.invalid/download", "http://example.invalid/a?b=c"}));
}

TEST_F(SystemTest, exit_request_calls_the_handler_once_and_clipboard_works_headless) {
    int calls = 0;
    system::setExitHandler([&] { ++calls; });
    EXPECT_FALSE(system::exitRequested());
    system::requestExit();
    system::requestExit();
    EXPECT_TRUE(system::exitRequested());
    EXPECT_EQ(calls, 1);

    system::setClipboardText("群号 12345");
    EXPECT_EQ(system::clipboardText(), "群号 12345");
    system::clearClipboard();
    EXPECT_EQ(system::clipboardText(), "");
}
