/*
 * Runs short text scripts against a small counter scene and checks the outcome, the number of
 * steps and the wording of failures. The fixture sets up a headless backend, resets the loop and
 * the driver's hooks, then enters the scene, so a test only has to supply a script. The driver
 * moves the loop forward itself while it runs the steps. Hooks and loop are shared by the whole
 * process, which is why both are reset before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/core/Loop.h"
#include "engine/display/Display.h"
#include "engine/driver/Driver.h"
#include "engine/scene/Composer.h"

using namespace engine;

namespace {

// A counter: "gMain/btnAdd" adds one to "gMain/txtCount"; "gMain/gLabel" is a widget-like group.
class CounterScene : public composer::Scene {
  public:
    // Creates the nodes the scripts address by name. The button is centred on (375, 600), so a tap
    // at those coordinates reaches it just as a tap by name does.
    void create(const composer::Params&) override {
        auto main = display::newGroup(view().get());
        main->name = "gMain";
        TextOptions text;
        text.parent = main.get();
        text.text = "0";
        text.x = text.y = 100;
        auto count = display::newText(text);
        count->name = "txtCount";
        auto button = display::newRect(main.get(), 375, 600, 200, 80);
        button->name = "btnAdd";
        button->addEventListener("tap", [this, count](Event&) {
            // Counts up before showing the number, so the first tap turns "0" into "1".
            count->setText(std::to_string(++taps));
            return true;
        });
        auto label = display::newGroup(main.get());
        label->name = "gLabel";
    }
    int taps = 0;
};

class DriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        backend::initHeadless();
        loop::resetForTests();
        driver::resetHooks();
        // The name must be registered before gotoScene can ask for it.
        composer::registerScene("scene.t.counter", [] { return std::make_shared<CounterScene>(); });
        composer::gotoScene("scene.t.counter");
        // The process id keeps test processes running side by side out of one another's folder.
        // The folder is cleared but not created here.
        dir = std::filesystem::temp_directory_path() / ("driver_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        // Hooks installed by a test capture its local variables by reference, so they must not
        // survive it.
        driver::resetHooks();
        loop::resetForTests();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(DriverTest, road_with_taps_expects_waits_and_a_screenshot) {
    const double start = loop::now();
    const auto r = driver::runScript(
        "# counting road\n"
        "\n"
        "tap gMain/btnAdd\n"
        "expect gMain/txtCount 1\n"
        "  wait 250  \r\n"
        "tap 375 600\n"
        "expect txtCount 2\n"
        "shot counter.png\n",
        (dir / "shots").string());
    EXPECT_TRUE(r.ok) << r.message;
    // Eight lines, of which the comment and the blank one are not steps. The indented wait with
    // trailing spaces and a carriage return still counts.
    EXPECT_EQ(r.steps, 6);
    // Measured on the loop's own clock, which the wait step has to move forward.
    EXPECT_GE(loop::now() - start, 250);
    std::ifstream png(dir / "shots" / "counter.png", std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of
    // one. The buffer starts zeroed, so a missing file fails the comparison.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(DriverTest, failing_step_is_named_by_line_and_text) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"tap btnAdd\nexpect txtCount 5\ntap btnAdd\n", 2, "line 2: expect txtCount 5: shows \"1\""},
        {"# only a comment\n\nexpect gMain/txtNone 0\n", 3,
         "line 3: expect gMain/txtNone 0: no node gMain/txtNone"},
        {"expect gLabel x\n", 1, "line 1: expect gLabel x: gLabel shows no text"},
        {"tap gNowhere\n", 1, "line 1: tap gNowhere: no node gNowhere"},
        {"wait soon\n", 1, "line 1: wait soon: wait needs a number of milliseconds"},
        {"wait -5\n", 1, "line 1: wait -5: wait needs a number of milliseconds"},
        {"jump 3\n", 1, "line 1: jump 3: unknown step"},
        {"type txtCount hello\n", 1, "line 1: type txtCount hello: no text input is available"},
        {"shot ../escape.png\n", 1,
         "line 1: shot ../escape.png: shot needs a file name ending in .png, without folders"},
        {"shot picture.jpg\n", 1,
         "line 1: shot picture.jpg: shot needs a file name ending in .png, without folders"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Without a fresh scene the tap made by the first script would carry over into the later
        // ones.
        composer::gotoScene("scene.t.counter");  // fresh counter
        const auto r = driver::runScriptText(c.script, dir.string());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failedStepLine, c.line);
        EXPECT_EQ(r.message, c.message);
    }
    // This is where "../escape.png" would land if it were joined to the output folder, so the
    // refusal must come before anything is written.
    EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "escape.png"));
}

TEST_F(DriverTest, type_and_text_readers_plug_in) {
    std::string labelText = "标签";
    // An empty optional means the reader does not know the node. The label shows no text by
    // itself, so the first expect passes through this reader alone.
    driver::addTextReader([&](DisplayObject& node) -> std::optional<std::string> {
        if (node.name == "gLabel") return labelText;
        return std::nullopt;
    });
    // The text is the rest of the line with its inner space kept. Returning false becomes the
    // "takes no text" failure checked at the end.
    driver::setTypeHandler([&](DisplayObject& node, const std::string& text) {
        if (node.name != "gLabel") return false;
        labelText = text;
        return true;
    });
    std::string shotPath;
    driver::setScreenshotHandler([&](const std::string& path) {
        shotPath = path;
        return true;
    });
    auto r = driver::runScriptText(
        "expect gLabel 标签\ntype gLabel 你好 世界\nexpect gLabel 你好 世界\nshot a.png\n", dir.string());
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(shotPath, (dir / "a.png").string());
    r = driver::runScriptText("type txtCount 1\n");
    EXPECT_EQ(r.message, "line 1: type txtCount 1: txtCount takes no text");
}

TEST_F(DriverTest, runs_a_script_file_and_reports_a_missing_one) {
    std::filesystem::create_directories(dir);
    const auto file = (dir / "road.txt").string();
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the driver reads it.
    std::ofstream(file) << "tap btnAdd\nexpect txtCount 1\n";
    EXPECT_TRUE(driver::runScript(file).ok);
    const auto missing = driver::runScriptFile((dir / "none.txt").string());
    EXPECT_FALSE(missing.ok);
    // Lines count from one, so 0 marks a failure that belongs to no step.
    EXPECT_EQ(missing.failedStepLine, 0);
    EXPECT_NE(missing.message.find("cannot read script"), std::string::npos);
}
