/*
 * Runs text fields, alerts and web views without a window, feeding them script commands, synthetic
 * SDL events, taps and pages from a local HTTP server. Listeners append the events they get to
 * vectors, and the tests compare these with the expected phases and results. Taps take effect when
 * a frame runs, so loop::advance follows them, while direct calls on a field or an alert report at
 * once. The web view tests also wait for real network activity, alternating between that and
 * frames until a result arrives. The final test calls the HTML conversion on its own.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <thread>

#include "display_fixture.h"
#include "engine/LocalHttp.h"
#include "engine/display/Display.h"
#include "engine/driver/Driver.h"
#include "engine/input/Input.h"
#include "engine/net/Net.h"
#include "engine/widget/Widget.h"

using namespace engine;
using namespace engine::widget;

namespace {

class TextFieldTest : public enginetest::HeadlessTest {
  protected:
    std::shared_ptr<TextField> makeField(bool multiline = false) {
        auto form = display::newGroup(nullptr);
        form->name = "gForm";
        TextFieldOptions o;
        // `parent` is a raw pointer and the local `form` goes away on return, so the later lookups
        // of gForm/txtName depend on the display tree keeping the group alive.
        o.parent = form.get();
        o.x = 375;
        o.y = 400;
        o.width = 300;
        o.height = 55;
        o.multiline = multiline;
        o.placeholder = "请输入昵称";
        // Each event is kept twice: whole for checking details, and as its phase alone so that a
        // sequence can be compared in one line.
        o.listener = [this](const UserInputEvent& e) {
            events.push_back(e);
            phases.push_back(e.phase);
        };
        auto field = newTextField(o);
        field->name = "txtName";
        return field;
    }
    std::vector<UserInputEvent> events;
    std::vector<std::string> phases;
};

TEST_F(TextFieldTest, DriverTypeFiresThePhasesAndExpectReadsTheText) {
    auto field = makeField();
    installDriverHooks();
    const auto result = driver::runScriptText("type gForm/txtName 张三\nexpect gForm/txtName 张三\n");
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(field->text(), "张三");
    // The script's text arrives as one edit, hence a single "editing" whose newCharacters is the
    // whole string.
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "editing", "submitted"}));
    EXPECT_EQ(events[1].newCharacters, "张三");
    EXPECT_EQ(events[1].oldText, "");
    EXPECT_EQ(events[1].text, "张三");
    // A wrong expectation names what the field holds.
    const auto wrong = driver::runScriptText("expect gForm/txtName 李四");
    EXPECT_FALSE(wrong.ok);
    // Looks for the actual content, not the expected text, in the message.
    EXPECT_NE(wrong.message.find("张三"), std::string::npos);
}

TEST_F(TextFieldTest, TextBoxTypedThroughDriverEndsInsteadOfSubmitting) {
    auto box = makeField(true);
    installDriverHooks();
    EXPECT_TRUE(driver::runScriptText("type gForm/txtName 第一行").ok);
    // Return means a new line in a multi-line box, so typing there closes with "ended", and the
    // box gives up the focus.
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "editing", "ended"}));
    EXPECT_FALSE(box->hasFocus());
}

TEST_F(TextFieldTest, KeyboardEditingReportsWhatChanged) {
    auto field = makeField();
    // Set before the field has focus. It reports no event, as the last check shows: the first
    // phase is "began".
    field->setText("ab");
    setKeyboardFocus(field);
    field->insertText("张");
    ASSERT_EQ(events.back().phase, "editing");
    EXPECT_EQ(events.back().newCharacters, "张");
    EXPECT_EQ(events.back().oldText, "ab");
    // The new character is the third in "ab张", and the position is 3.
    EXPECT_EQ(events.back().startPosition, 3);
    field->backspace();  // removes the whole character, not one byte
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(events.back().numDeleted, 1);
    field->insertText("c\nd");  // a single-line field drops line breaks
    EXPECT_EQ(field->text(), "abcd");
    // Return submits but leaves the focus where it is; "ended" comes only when the focus is taken
    // away on the next line.
    field->pressReturn();
    EXPECT_EQ(phases.back(), "submitted");
    setKeyboardFocus(nullptr);
    EXPECT_EQ(phases.back(), "ended");
    EXPECT_EQ(phases.front(), "began");
}

TEST_F(TextFieldTest, WindowTextEventsWithInputMethod) {
    auto field = makeField();
    setKeyboardFocus(field);
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, "zhang", sizeof e.edit.text);
    // Text still being composed is shown but not yet part of the field's value, and it fires no
    // event: the phases at the end contain one "editing" for the commit and one for the deletion.
    handleTextEvent(e);
    EXPECT_EQ(field->shownText(), "zhang");
    EXPECT_EQ(field->text(), "");
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    handleTextEvent(key);  // the input method's, while it composes
    EXPECT_EQ(field->shownText(), "zhang");
    // SDL_Event is a union, so the composition text is wiped before the same storage is filled as
    // another event type.
    e = {};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "张", sizeof e.text.text);
    handleTextEvent(e);
    EXPECT_EQ(field->text(), "张");
    EXPECT_EQ(field->shownText(), "张");
    // The same key event as before, but with no composition open it now reaches the field and
    // deletes the committed character.
    handleTextEvent(key);
    EXPECT_EQ(field->text(), "");
    key.key.keysym.sym = SDLK_RETURN;
    handleTextEvent(key);
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "editing", "editing", "submitted"}));
}

TEST_F(TextFieldTest, SecurePlaceholderAndComposition) {
    auto field = makeField();
    EXPECT_TRUE(field->showsPlaceholder());
    EXPECT_EQ(field->shownText(), "请输入昵称");
    field->setSecure(true);
    field->setText("abc");
    EXPECT_EQ(field->shownText(), "***");
    field->setText("张三");  // one mark per character
    // The two characters take six bytes in UTF-8, so masking by bytes would show six marks.
    EXPECT_EQ(field->shownText(), "**");
    field->setSecure(false);
    field->setComposition("li");
    EXPECT_EQ(field->shownText(), "张三li");
    EXPECT_EQ(field->text(), "张三");
    field->setText("");
    field->setComposition("");
    // The placeholder returns once both the text and the composition are empty.
    EXPECT_EQ(field->shownText(), "请输入昵称");
}

TEST_F(TextFieldTest, TapGivesKeyboardFocusAndRemovalTakesItAway) {
    auto field = makeField();
    input::tapAt(375, 400);
    loop::advance(loop::kFrameMs);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(phases, (std::vector<std::string>{"began"}));
    auto other = makeField();
    setKeyboardFocus(other);
    // The old field hears "ended" before the new one hears "began". Both write to the same vector,
    // so the order between them is visible.
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "ended", "began"}));
    other->removeSelf();
    EXPECT_EQ(keyboardFocus(), nullptr);
}

class AlertTest : public enginetest::HeadlessTest {};

TEST_F(AlertTest, AnsweredAlertReportsItsButtonAndBlocksInputBeneath) {
    int beneath = 0;
    auto under = display::newRect(nullptr, 375, 667, 750, 1334);
    // The increment makes the result true, so the listener counts the tap and also reports it as
    // handled.
    under->addEventListener("tap", [&](Event&) { return ++beneath > 0; });
    std::vector<AlertEvent> got;
    showAlert("提示", "确定退出游戏吗?", {"确定", "取消"}, [&](const AlertEvent& e) { got.push_back(e); });
    ASSERT_EQ(openAlerts().size(), 1u);
    EXPECT_EQ(openAlerts()[0].buttons[1], "取消");
    // A layer made later still lies beneath the alert.
    auto later = display::newRect(nullptr, 375, 200, 750, 100);
    input::tapAt(375, 200);
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(beneath, 0);
    EXPECT_TRUE(got.empty());
    // Tapping the second button as a player would.
    ASSERT_TRUE(input::tapObject(stage()->findPath("nativeAlert/button2")));
    loop::advance(loop::kFrameMs);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].action, "clicked");
    // The index counts from 1, while the `buttons` vector counts from 0: button 2 is buttons[1].
    EXPECT_EQ(got[0].index, 2);
    EXPECT_TRUE(openAlerts().empty());
    // With the alert gone the same rectangle gets taps again. The count of exactly 1 also shows
    // that the earlier tap was dropped and not held back.
    input::tapAt(375, 667);
    loop::advance(loop::kFrameMs);
    EXPECT_EQ(beneath, 1);
}

TEST_F(AlertTest, AnswerAndCancelFromTests) {
    std::vector<AlertEvent> got;
    const AlertId first =
        showAlert("下载失败", "", {"确定", "取消"}, [&](const AlertEvent& e) { got.push_back(e); });
    showAlert("支付", "支付失败！！", {}, [&](const AlertEvent& e) { got.push_back(e); });
    // An empty button list is replaced by a single "OK".
    EXPECT_EQ(openAlerts().back().buttons, (std::vector<std::string>{"OK"}));
    // answerAlert speaks to the newest alert. An index it does not have returns false and leaves
    // it open, so the next call can still answer it.
    EXPECT_FALSE(answerAlert(2));  // the newest has one button
    EXPECT_TRUE(answerAlert(1));
    // The older alert is reached by its id. Its listener still hears of the end, with index 0
    // because no button was chosen.
    cancelAlert(first);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].index, 1);
    EXPECT_EQ(got[1].action, "cancelled");
    EXPECT_EQ(got[1].index, 0);
    EXPECT_FALSE(answerAlert(1));
}

// A page server on 127.0.0.1.
struct PageServer : testsupport::LocalHttp {
    PageServer() {
        // Routes are registered before start() so that the first request already finds them.
        server.Get("/notice", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                "<html><head><title>t</title><style>p{color:red}</style></head><body>"
                "<h1>公告</h1><p>服务器 &amp; 维护<br>今晚&#20108;十点</p><script>var a='<p>x</p>';</script>"
                "<div>  more   text </div></body></html>",
                "text/html; charset=utf-8");
        });
        server.Get("/gone", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("gone", "text/plain");
        });
        server.set_keep_alive_max_count(1);  // no idle connection keeps stop() waiting
        start();
    }
};

class WebViewTest : public enginetest::HeadlessTest {
  protected:
    std::shared_ptr<WebView> load(const std::string& url) {
        auto view = newWebView({.x = 375,
                                .y = 667,
                                .width = 609,
                                .height = 601,
                                .transparent = true,
                                .refusedText = "refused",
                                .failedText = "failed"});
        view->setListener([this](const WebEvent& e) { results.push_back(e); });
        view->request(url);
        const auto start = std::chrono::steady_clock::now();
        // Ends on the first event or after five seconds of real time, since the network does not
        // follow the virtual clock. A timeout returns normally, so callers check the size of
        // `results` before they read it.
        while (results.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
            net::waitForActivity(5);
            loop::advance(loop::kFrameMs);
        }
        return view;
    }
    std::vector<WebEvent> results;
};

TEST_F(WebViewTest, ShowsThePageText) {
    PageServer server;
    auto view = load(server.url("/notice"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].type, "loaded");
    // Title, style and script contribute nothing, not even the tag inside the script's string.
    // Headings, paragraphs and <br> break lines, &#20108; becomes 二, and the spaces in the last
    // block shrink to one.
    EXPECT_EQ(view->shownText(), "公告\n服务器 & 维护\n今晚二十点\nmore text");
}

TEST_F(WebViewTest, FailedAndRefusedAddressesShowAnError) {
    PageServer server;
    auto missing = load(server.url("/gone"));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].type, "failed");
    EXPECT_EQ(missing->shownText(), "failed");
    // load() stops waiting as soon as `results` holds something, so a leftover event would make it
    // return before the second view had reported.
    results.clear();
    auto local = load("file:///etc/passwd");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].type, "failed");
    // A refused address gives the same "failed" event as a 404; only the text shown tells them
    // apart.
    EXPECT_EQ(local->shownText(), "refused");
}

TEST_F(WebViewTest, RemovedWhileLoadingHearsNothing) {
    PageServer server;
    auto view = newWebView({.width = 300, .height = 300});
    view->setListener([this](const WebEvent& e) { results.push_back(e); });
    view->request(server.url("/notice"));
    view->removeSelf();
    // Checked before another frame runs: removal itself ends the request.
    EXPECT_EQ(net::activeCount(), 0u);
    // Gives a late reply ten chances to be delivered before the silence is checked.
    for (int i = 0; i < 10; ++i) {
        net::waitForActivity(5);
        loop::advance(loop::kFrameMs);
    }
    EXPECT_TRUE(results.empty());
}

TEST(HtmlToText, EntitiesCommentsAndBrokenMarkup) {
    // An unknown entity stays as written, and a comment disappears together with the tags inside
    // it.
    EXPECT_EQ(htmlToText("a&lt;b&gt;&quot;&#x4E00;&bogus;<!-- <p>hidden</p> -->c"), "a<b>\"一&bogus;c");
    // Empty paragraphs add no blank lines of their own.
    EXPECT_EQ(htmlToText("<p>one</p><p></p><p></p><p>two</p>"), "one\ntwo");
    EXPECT_EQ(htmlToText("text <b"), "text");
    // Zero and a number above the last Unicode code point, 0x10FFFF, each become U+FFFD, written
    // here as its three UTF-8 bytes.
    EXPECT_EQ(htmlToText("&#0;&#99999999;"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
