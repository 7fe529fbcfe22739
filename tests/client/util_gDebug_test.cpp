/*
 * Exercises the debug module: printing, masking of secrets, error capture with an offered upload,
 * and the on-screen system figures. The module reaches the game through a Frontend of callbacks,
 * which the fixture fills with lambdas that give fixed answers and record what was asked. Prints
 * go to docs/output.txt, which init empties, while errors go to docs/error.txt, which init leaves
 * alone. The tests read these files back after each step and capture stdout where the console
 * matters.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/TempDir.h"
#include "engine/core/Loop.h"
#include "engine/display/Display.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/fs/Fs.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "gamelib/gDebug.h"
#include "util/numlib.h"

namespace {

class GDebug : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::loop::resetForTests();
        wire(1);
        gDebug::init();
    }
    // The callbacks hold `this`, so they are dropped before the fixture is destroyed.
    void TearDown() override { gDebug::setFrontend({}); }

    // Replaces the whole frontend, so a test may call it again to change an answer midway. An
    // empty canPrint stands for a setting that is absent; operatorAccount decides whether an error
    // leads to the upload question.
    void wire(std::optional<int> canPrint, bool operatorAccount = false) {
        gDebug::Frontend f;
        f.canPrint = [canPrint] { return canPrint; };
        f.isOperatorOrTester = [operatorAccount] { return operatorAccount; };
        f.currentScene = [] { return std::string("scene.home.homeView"); };
        // The confirmation is stored, not run: a test plays the user's consent by calling confirm,
        // and may do so more than once.
        f.askQuestion = [this](const std::vector<std::string>& lines, std::function<void()> ok) {
            questions.push_back(lines);
            confirm = std::move(ok);
        };
        // Answers inside the call and reads uploadOk at that moment, so a test can switch between
        // failure and success from one confirm to the next.
        f.upload = [this](const std::string& name, std::function<void(bool)> done) {
            uploads.push_back(name);
            done(uploadOk);
        };
        gDebug::setFrontend(f);
    }
    std::string output() const { return engine::fs::readFile(dir / "docs/output.txt").value_or("<none>"); }
    std::string errors() const { return engine::fs::readFile(dir / "docs/error.txt").value_or(""); }

    testsupport::TempDir dir;
    std::vector<std::vector<std::string>> questions;
    std::vector<std::string> uploads;
    std::function<void()> confirm;
    bool uploadOk = true;
};

TEST_F(GDebug, print_is_off_unless_canPrint_is_one) {
    // 2 is in the list because only exactly 1 turns printing on; a test for any nonzero value
    // would let it through.
    for (std::optional<int> flag : {std::optional<int>(), std::optional<int>(0), std::optional<int>(2)}) {
        wire(flag);
        testing::internal::CaptureStdout();
        gDebug::print({"hello", 1});
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
    EXPECT_EQ(output(), "");
}

TEST_F(GDebug, one_line_per_print_with_a_tab_after_every_item) {
    testing::internal::CaptureStdout();
    // Must stay directly above the two prints, with nothing put between the three statements: each
    // log entry carries its caller's source line, and the expected text counts on line and line +
    // 1.
    const int line = __LINE__ + 1;
    gDebug::print({"a", 2.5, 7, true});
    gDebug::print({"x", std::nullopt, "after"});
    const std::string console = testing::internal::GetCapturedStdout();
    const std::string prefix = "util_gDebug_test.cpp   " + std::to_string(line) + " >>>  \t";
    // In the file an entry stops at the first empty item, so "after" is lost there and only "x"
    // remains.
    EXPECT_EQ(output(), prefix + "a\t2.5\t7\ttrue\t\n" + "util_gDebug_test.cpp   " +
                            std::to_string(line + 1) + " >>>  \tx\t\n");
    EXPECT_NE(console.find("x\tnil\tafter\t"), std::string::npos);  // the console gets it all

    gDebug::init();  // a new run starts an empty log
    EXPECT_EQ(output(), "");
}

TEST_F(GDebug, passwords_tokens_and_sessions_never_reach_the_log) {
    testing::internal::CaptureStdout();
    // The same kinds of secret are sent in four shapes: a JSON value with nested keys, JSON as
    // text, a query string, and dumped JSON behind other words.
    nlohmann::json request = {{"cmd", "Login"},
                              {"passWord", "hunter2"},
                              {"session", "S3SS10N"},
                              {"data", {{"firstPwd", "p1"}, {"secondPwd", "p2"}, {"token", "tk-77"}}}};
    gDebug::print({"request", request});
    gDebug::print(R"({"pwd":"clear1","sessionID":12345,"name":"ok"})");
    gDebug::print("light=&pwd=clear2&token=clear3&user=bob");
    gDebug::print(std::string("body ") + request.dump());
    const std::string console = testing::internal::GetCapturedStdout();
    const std::string log = output();
    // p1 and p2 are searched with their closing quote, which ties the match to the JSON value and
    // not to some other short text.
    for (const char* secret :
         {"hunter2", "S3SS10N", "p1\"", "p2\"", "tk-77", "clear1", "12345", "clear2", "clear3"}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        EXPECT_EQ(console.find(secret), std::string::npos) << secret;
    }
    // The neighbours of the secrets must survive; a log that dropped everything would also pass
    // the loop above.
    EXPECT_NE(log.find("\"cmd\":\"Login\""), std::string::npos);
    EXPECT_NE(log.find("user=bob"), std::string::npos);
    EXPECT_NE(log.find("\"name\":\"ok\""), std::string::npos);
}

TEST_F(GDebug, text_masking_reads_every_written_form_in_one_pass) {
    struct Case {
        std::string text, masked;
    };
    // Quotes around a value stay and its content becomes ***, while an object or array is replaced
    // whole, even with a "]" inside one of its strings. A key with no separator after it is left
    // alone, and so is a longer word such as "tokens". An empty value, as in "pwd=", is still
    // masked.
    const std::vector<Case> cases = {
        {"session: abc", "session: ***"},
        {"'pwd': 'x y', 'n': 1", "'pwd': '***', 'n': 1"},
        {R"({"passWord" : "a\"b", "user":"u"})", R"({"passWord" : "***", "user":"u"})"},
        {R"({"token":{"a":[1,"]"]},"k":2})", R"({"token":***,"k":2})"},
        {"x=1&SessionID=99&y=2", "x=1&SessionID=***&y=2"},
        {"pwd", "pwd"},
        {"\"pwd", "\"pwd"},
        {"tokens are fine, pwd=", "tokens are fine, pwd=***"},
        {"名字: 张三 pwd:秘密", "名字: 张三 pwd:***"},
    };
    for (const auto& c : cases) EXPECT_EQ(gDebug::maskText(c.text), c.masked) << c.text;

    // Long runs of letters or digits and deep nesting cost one pass, never a recursion.
    const std::string word(1 << 20, 'a');
    EXPECT_EQ(gDebug::maskText(word), word);
    EXPECT_EQ(gDebug::maskText("{\"session\":\"" + word + "\"}"), "{\"session\":\"***\"}");
    // A parser that called itself for every bracket would go 100000 levels deep here and could
    // exhaust the stack.
    const std::string deep = "{\"token\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_EQ(gDebug::maskText(deep), "{\"token\":***}");
    // The secret sits in a plain string under 1000 arrays, so masking JSON has to reach the text
    // of inner strings and not just look at keys.
    nlohmann::json nested = "pwd=inner";
    for (int i = 0; i < 1000; ++i) nested = nlohmann::json::array({nested});
    EXPECT_EQ(gDebug::maskJson(nested).dump().find("inner"), std::string::npos);
}

TEST_F(GDebug, an_error_at_the_top_of_the_loop_is_logged_and_the_client_goes_on) {
    int turns = 0;
    // Not hex digits: the trace below holds addresses.
    EXPECT_FALSE(gDebug::runGuarded("timer", [] { throw std::runtime_error("boom: session=qrsxyz"); }));
    // The guarded call returned false for the throw; a later one runs as usual and returns true.
    EXPECT_TRUE(gDebug::runGuarded("timer", [&] { ++turns; }));
    EXPECT_EQ(turns, 1);
    const std::string log = errors();
    // rfind with position 0 asks whether the text starts so. A failure stops the test here, before
    // the log is indexed below.
    ASSERT_EQ(log.rfind("\n[", 0), 0u);
    // Newline and bracket take 0 and 1, the 19 characters of the time take 2 to 20, so the closing
    // bracket is at 21.
    EXPECT_EQ(log[21], ']');  // "\n[YYYY-MM-DD hh:mm:ss]"
    EXPECT_NE(log.find("]\tscene.home.homeView\ttimer: boom: session=***\nstack traceback:"),
              std::string::npos);
    // The trace names its functions and their sources, not raw offsets.
    EXPECT_NE(log.find("\tgDebug::runGuarded("), std::string::npos) << log;
    EXPECT_NE(log.find("gamelib/gDebug.cpp:"), std::string::npos) << log;
    EXPECT_EQ(log.find("qrsxyz"), std::string::npos);
    EXPECT_TRUE(questions.empty());  // a normal player gets no upload offer

    gDebug::init();  // kept across runs
    EXPECT_EQ(errors(), log);
}

TEST_F(GDebug, operators_are_offered_the_upload_and_a_good_upload_empties_the_log) {
    // Printing is switched off here, which shows that error entries do not depend on canPrint.
    wire(0, true);
    EXPECT_TRUE(gDebug::reportError("bad", "\ntrace"));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], std::vector<std::string>{"异常出现，是否提交错误信息？"});
    EXPECT_TRUE(uploads.empty());
    uploadOk = false;
    confirm();
    // Both names are recorded although the first upload failed, so one failure does not hold back
    // the other file.
    EXPECT_EQ(uploads, (std::vector<std::string>{"output.txt", "error.txt"}));
    EXPECT_NE(errors(), "");  // failed upload: kept
    uploadOk = true;
    // The same stored confirmation runs again, this time with uploads that succeed.
    confirm();
    EXPECT_EQ(errors(), "");
}

TEST_F(GDebug, error_log_keeps_its_newest_megabyte) {
    std::string old;
    // Fills the file with half as much again as the megabyte that is kept, in entries of less than
    // 240 bytes.
    for (int i = 0; old.size() < 1536 * 1024; ++i)
        old += "\n[2016-01-01 00:00:00]\tscene\told " + std::to_string(i) + std::string(200, '.');
    engine::fs::writeFile(dir / "docs/error.txt", old);
    gDebug::reportError("newest", "");
    const std::string log = errors();
    EXPECT_LE(log.size(), gDebug::kErrorLogLimit);
    // The cut falls on the start of an entry, so at most part of one entry is given up and the
    // size stays within 300 bytes of the limit.
    EXPECT_GT(log.size(), gDebug::kErrorLogLimit - 300);
    EXPECT_EQ(log.rfind("\n[", 0), 0u);  // starts at an entry
    EXPECT_NE(log.find("\tnewest"), std::string::npos);
    // The dot after the digit is the start of the filler, so this matches entry 0 and not entry 10
    // or 100.
    EXPECT_EQ(log.find("\told 0."), std::string::npos);
}

TEST_F(GDebug, system_info_counts_frames) {
    auto group = gDebug::createSystemInfo();
    // Children are numbered from 1: memory, textures, then frame rate.
    ASSERT_EQ(group->numChildren(), 3);
    EXPECT_DOUBLE_EQ(group->alpha, 0.7);
    engine::loop::advance(1100);
    auto rate = engine::as<engine::Text>(group->child(3));
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->text().rfind("帧数：", 0), 0u);
    EXPECT_EQ(engine::as<engine::Text>(group->child(1))->text().rfind("内存：", 0), 0u);
    // Each text has to start below the end of the one above it, or the two would overlap.
    EXPECT_GE(group->child(2)->y, group->child(1)->y + group->child(1)->height());
    group->removeSelf();
}

TEST_F(GDebug, system_info_shows_the_texture_memory_of_the_engine) {
    auto group = gDebug::createSystemInfo();
    // A 500 × 500 image: one million bytes of texture once it has been drawn.
    auto image = std::make_shared<engine::Image>(engine::render::adoptSurface(
        SDL_CreateRGBSurfaceWithFormat(0, 500, 500, 32, SDL_PIXELFORMAT_ARGB8888), "big"));
    engine::stage()->insert(image);
    // Taken after the image is on the stage but before it is drawn, as the texture is counted only
    // from the first drawing: 500 × 500 pixels of 4 bytes make the 1000000.
    const auto before = engine::render::textureBytes();
    ASSERT_TRUE(engine::render::renderOffscreen());
    const auto drawn = engine::render::textureBytes();
    EXPECT_GE(drawn, before + 1000000);
    // A frame has to pass before the text shows the new figure, which is in units of 1000000
    // bytes.
    engine::loop::advance(20);
    auto texture = engine::as<engine::Text>(group->child(2));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->text(), "纹理：" + numlib::toText(static_cast<double>(drawn) / 1000000) + "   mb");
    image->removeSelf();
    // The test's own pointer would keep the image alive after it has left the stage, and its
    // texture with it.
    image.reset();
    engine::loop::advance(20);
    EXPECT_LE(engine::render::textureBytes(), drawn - 1000000);
    group->removeSelf();
}

}  // namespace
