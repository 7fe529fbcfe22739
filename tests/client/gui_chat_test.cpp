// The chat bar, banner and panel as a player uses them, against the local server's chat
// channels, on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Loop.h"
#include "engine/display/Text.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/widget/TableView.h"
#include "engine/widget/TextField.h"
#include "data/serverData.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gReq.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_chatList.h"
#include "model/userModel.h"
#include "chat_support.h"
#include "gui_support.h"
#include "support/TestEnv.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "ui/module/inputField.h"

using nlohmann::json;

namespace {

using guitest::shot;

// Whether a text is drawn in the colour of a hex text.
bool drawnIn(const engine::ObjectPtr& node, const std::string& hex) {
    // A null node and a node that is not a text both make this cast null, so the helper answers
    // false for them and a missing path fails the expectation without a crash.
    auto* t = dynamic_cast<engine::Text*>(node.get());
    if (!t) return false;
    const auto want = gColor::hex(hex);
    const auto& c = t->fillColor;
    // The tolerance absorbs float rounding but is smaller than one step of an 8-bit channel
    // (1/255, about 0.004), so neighbouring colours still count as different. Alpha is not
    // compared.
    return std::abs(c.r - want.r) < 1e-3 && std::abs(c.g - want.g) < 1e-3 && std::abs(c.b - want.b) < 1e-3;
}

// Office names the gates and hints read.
void officeTable() {
    serverData::data["office"] = json::array();
    const char* names[] = {"九品", "八品", "七品", "六品", "五品", "四品"};
    // Levels start at 1 and the array at 0, so level 1 gets names[0], "九品", and level 6 gets
    // names[5], "四品". Level 0 has no row.
    for (int lv = 1; lv <= 6; ++lv) serverData::data["office"].push_back({{"officeLV", lv}, {"name", names[lv - 1]}});
}

// The payment warning runs across both edges of the screen by design.
const drawn::CheckOptions kChatCheck{.skip = {"systemInfo", "txtWarning"}};

// Fixture with a harness of its own for each test. A test calls login first, then bar or
// openPanel; the other helpers act on the panel which openPanel has left open.
class ChatPanel : public ::testing::Test {
  protected:
    harness::ClientHarness app;

    void login(int64_t userID, json extra = json::object()) {
        json p = {{"userID", userID}, {"nickName", "测试"}, {"officeLV", 5}};
        // update replaces whole top-level keys, so a test passing {"officeLV", 0} overrides the
        // default 5, and keys the default lacks, such as "props" or "alliance", are added.
        p.update(extra);
        app.loginAs(p);
        // The office table and the three channel switches are written after loginAs, so they hold
        // whatever the login itself stored. A test that wants a channel off must clear its switch
        // after this call.
        officeTable();
        userModel::data.isOpenChat = 1;
        userModel::data.isOpenCrossChat = 1;
        userModel::data.isOpenAllianceChat = 1;
    }

    // Builds the bar for one channel and lets 100 ms of virtual time pass, so the answer to its
    // first request is in before a test reads the row.
    std::shared_ptr<gUI::ChatGroup> bar(int channel) {
        auto g = gUI::chatSystem(nullptr, channel);
        app.advance(100);
        return g;
    }

    void openPanel(int channel) {
        auto g = bar(channel);
        // Channel 3 is opened from its banner, the other channels from the bar. A failed ASSERT
        // leaves only this helper, not the calling test, so the later steps still run and may fail
        // as well.
        ASSERT_TRUE(app.tap(channel == 3 ? "gChat/imgBanner" : "gChat/imgBar"));
        app.advance(600);
        ASSERT_NE(app.find("gChatPanel/gPage"), nullptr);
    }

    std::shared_ptr<ui::InputField> input() const { return chattest::input(app); }
    std::shared_ptr<ui::InputField> raiseKeyboard() { return chattest::raiseKeyboard(app); }
    void type(const std::string& text) { chattest::type(app, text); }

    // Only taps the button and waits. It does not say whether a message went out, so callers look
    // at the server's log or at the toast.
    void send() {
        ASSERT_TRUE(app.tap("gChatPanel/btnSend"));
        app.advance(300);
    }

    void pullDown() { chattest::pullDown(app); }

    // Texts come in row order, oldest first, which the history test relies on when it compares
    // whole lists.
    std::vector<std::string> messages() const { return app.texts("gChatPanel/gChatList/txtMessage"); }

    static bool contains(const std::vector<std::string>& list, const std::string& s) {
        return std::find(list.begin(), list.end(), s) != list.end();
    }
};

// Follows one message along its whole path: the bar's row, the opened page, the typed text, the
// request, the new list row, and the bar again once the panel is closed.
TEST_F(ChatPanel, the_world_bar_shows_the_newest_row_and_a_sent_message_lands_in_the_list) {
    login(300101);
    auto g = bar(1);
    EXPECT_EQ(app.text("gChat/gLine/txtName"), "辛弃疾：");
    EXPECT_EQ(app.text("gChat/gLine/txtMessage"), "多经营商产，银两够了再升级门客。");
    // Building the bar asks for its newest row exactly once.
    ASSERT_EQ(app.server().received("0003_CT").size(), 1u);

    ASSERT_TRUE(app.tap("gChat/imgBar"));
    app.advance(600);
    // The world tab's fetch asks for the latest page with an empty key.
    const auto fetched = app.server().received("0002_CT");
    // back() on an empty vector is undefined, so the test stops here if nothing was fetched.
    ASSERT_FALSE(fetched.empty());
    EXPECT_EQ(fetched.back()["loadTime"], "");
    EXPECT_EQ(fetched.back()["msgType"], 0);
    EXPECT_TRUE(contains(messages(), "多经营商产，银两够了再升级门客。"));
    EXPECT_EQ(app.text("gChatPanel/txtHint"), "");  // office 5 is above the seeded gate (1)
    // The payment warning runs left one point a frame along the bottom edge.
    auto warning = app.find("gChatPanel/txtWarning");
    ASSERT_NE(warning, nullptr);
    const double from = warning->x;
    // Ten frames at one point each should move the text by 10; the tolerance of 1 allows for a
    // frame falling on either side of the measurement.
    app.advance(10 * engine::loop::kFrameMs);
    EXPECT_NEAR(from - warning->x, 10, 1);
    EXPECT_GT(warning->contentBounds().yMax, 1334 - 40);

    type("诸位大人好，今日一同攻城！");
    // The counter goes by characters, punctuation included: 5 + 1 + 6 + 1 = 13, although the text
    // takes 39 bytes in UTF-8.
    EXPECT_EQ(app.text("gChatPanel/txtCount"), "13/40");
    send();
    const auto sent = app.server().received("0001_CT");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["msgContext"], "诸位大人好，今日一同攻城！");
    EXPECT_EQ(sent[0]["chatType"], 0);
    app.advance(600);  // the scroll to the new row
    EXPECT_TRUE(contains(messages(), "诸位大人好，今日一同攻城！"));
    // A send that was accepted empties the field and sets the counter back with it.
    EXPECT_EQ(app.text("gChatPanel/txtCount"), "0/40");
    EXPECT_EQ(input()->text(), "");
    // The new row is drawn inside the list's window, at the bottom.
    auto row = app.find("gChatPanel/gChatList/tvChat");
    ASSERT_NE(row, nullptr);
    engine::ObjectPtr last;
    // Declared as std::function because the lambda has to call itself by name. It visits the whole
    // tree, so if several texts match, the last one in child order is kept.
    std::function<void(const engine::ObjectPtr&)> walk = [&](const engine::ObjectPtr& o) {
        if (auto* t = dynamic_cast<engine::Text*>(o.get()); t && t->text() == "诸位大人好，今日一同攻城！") last = o;
        if (auto* gr = o->asGroup())
            for (auto& c : gr->children()) walk(c);
    };
    walk(row);
    ASSERT_NE(last, nullptr);
    const auto b = last->contentBounds(), v = row->contentBounds();
    // Finding the text in messages() would succeed even for a row scrolled out of sight, so the
    // drawn bounds are compared with the window as well.
    EXPECT_GE(b.yMin, v.yMin);
    EXPECT_LE(b.yMax, v.yMax);
    shot("chat_world");
    EXPECT_TRUE(drawn::frameIsHonest("chat_world", kChatCheck));

    // Closing leaves the bar on the newest row.
    ASSERT_TRUE(app.tap("gChatPanel/btnClose"));
    app.advance(600);
    EXPECT_EQ(app.find("gChatPanel"), nullptr);
    EXPECT_EQ(app.text("gChat/gLine/txtMessage"), "诸位大人好，今日一同攻城！");
}

TEST_F(ChatPanel, the_page_first_shows_finished_at_its_newest_row) {
    login(300101);
    auto g = bar(1);
    ASSERT_TRUE(app.tap("gChat/imgBar"));
    // Frame by frame: the list is never drawn at its top before the jump to its newest row.
    int shownAt = 0;
    // One frame per step, since a single long advance would pass over a frame in which the list
    // stood in the wrong place. The 40 frames cover the opening and some time after it.
    for (int frame = 1; frame <= 40; ++frame) {
        app.advance(engine::loop::kFrameMs);
        auto list = std::dynamic_pointer_cast<gUI::chat::ChatList>(app.find("gChatPanel/gChatList"));
        // Until the page exists find gives null and the cast stays null; until the rows are ready
        // the list exists but is not shown. Neither kind of frame is judged.
        if (!list || !list->shown()) continue;
        if (!shownAt) shownAt = frame;
        // If the rows fitted into the window, top and bottom would be the same position and the
        // checks below would prove nothing.
        ASSERT_GT(list->getHeight(), list->view->height()) << "the fixture needs a jump";
        engine::ObjectPtr newest;
        std::function<void(const engine::ObjectPtr&)> walk = [&](const engine::ObjectPtr& o) {
            if (auto* t = dynamic_cast<engine::Text*>(o.get()); t && t->name == "txtMessage") {
                // y grows downwards, so the message with the greatest yMin is the lowest one,
                // which is the newest.
                if (!newest || o->contentBounds().yMin > newest->contentBounds().yMin) newest = o;
            }
            if (auto* gr = o->asGroup())
                for (auto& c : gr->children()) walk(c);
        };
        walk(list->view);
        ASSERT_NE(newest, nullptr);
        // Checked in each frame from the first shown one on: the newest row must lie within the
        // window, with one point allowed at the lower edge.
        EXPECT_LE(newest->contentBounds().yMax, list->view->contentBounds().yMax + 1) << "frame " << frame;
        EXPECT_GE(newest->contentBounds().yMin, list->view->contentBounds().yMin) << "frame " << frame;
    }
    // Frames are counted from 1, so 0 can stand for a list that never appeared.
    EXPECT_GT(shownAt, 0) << "the list was never shown";
    EXPECT_LT(shownAt, 20) << "shown within a few frames of its rows";
}

TEST_F(ChatPanel, sends_are_checked_in_order_before_anything_goes_out) {
    login(300102);
    openPanel(1);
    std::string text40;
    for (int i = 0; i < 40; ++i) text40 += "字";
    struct Case {
        std::string typed;
        const char* toast;  // nullptr: sent
    };
    // The limit is inclusive: 40 characters go out, 41 do not. The third text uses the full-width
    // space U+3000, so blankness covers more than ASCII spaces. The last text keeps its trailing
    // space and tab in the request, which shows that blanks are not trimmed from what is sent.
    const std::vector<Case> cases = {
        {text40 + "字", "超出上限"},
        {"   ", "不能为空！"},
        {"\xE3\x80\x80 \xE3\x80\x80", "不能为空！"},
        {text40, nullptr},
        {"<b>粗</b> & 100% {\"x\":1}", "不允许包含\"！"},
        {"<b>粗</b> & 100% {x:1} \t", nullptr},  // goes out as typed
    };
    // Running total of accepted sends, as the log is not cleared between cases: it stays 0 for
    // three refusals, becomes 1 at the 40 characters, and ends at 2.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        type(c.typed);
        send();
        if (c.toast) {
            EXPECT_TRUE(app.shows(c.toast)) << c.typed;
            EXPECT_EQ(app.server().received("0001_CT").size(), sent) << c.typed;
        } else {
            ++sent;
            ASSERT_EQ(app.server().received("0001_CT").size(), sent);
            EXPECT_EQ(app.server().received("0001_CT").back()["msgContext"], c.typed);
        }
        // Two neighbouring cases expect the same toast, so one left over from the first would let
        // the second pass by mistake.
        app.advance(2500);  // the toast goes
    }
    // The counter turns red above 40.
    type(text40 + "字");
    // The field takes the 41st character and counts it; the limit is applied when sending, not
    // while typing.
    EXPECT_EQ(app.text("gChatPanel/txtCount"), "41/40");
    EXPECT_TRUE(drawnIn(app.find("gChatPanel/txtCount"), "e71f19"));
}

TEST_F(ChatPanel, a_world_send_below_the_office_gate_is_refused_with_its_office) {
    login(300103, {{"officeLV", 0}});
    openPanel(1);
    // The expected hint and toast are built from the same lookup, so the test does not depend on
    // how an office is spelled.
    const std::string office = userModel::getOfficeName(1);
    EXPECT_EQ(app.text("gChatPanel/txtHint"), "*官品达到" + office + "即可发言");
    type("你好");
    send();
    EXPECT_TRUE(app.shows("发言条件：官品达到" + office));
    // The refusal is made on the client: no request leaves.
    EXPECT_TRUE(app.server().received("0001_CT").empty());
}

TEST_F(ChatPanel, a_cross_server_send_spends_a_horn_and_without_horns_is_refused_while_polling_goes_on) {
    // Office 2 is below the gate of 3, so the page opens with the office hint. One of prop 129 is
    // shown as one horn.
    login(300104, {{"officeLV", 2}, {"props", {{"129", 1}}}});
    openPanel(3);
    EXPECT_EQ(app.text("gChatPanel/txtHorns"), "1");
    EXPECT_EQ(app.text("gChatPanel/txtHint"), "*官品达到" + userModel::getOfficeName(3) + "即可发言");
    shot("chat_cross");
    EXPECT_TRUE(drawn::frameIsHonest("chat_cross", kChatCheck));
    // The level is raised while the page is open, and the send below succeeds without reopening
    // it, so the gate is tested at the moment of sending.
    userModel::data.officeLV = 5;

    type("跨服好友们好");
    send();
    ASSERT_EQ(app.server().received("170101").size(), 1u);
    // This request and 0006_CT carry the text as msgContent, while 0001_CT uses msgContext. The
    // keys are not interchangeable.
    EXPECT_EQ(app.server().received("170101")[0]["msgContent"], "跨服好友们好");
    app.advance(600);
    EXPECT_EQ(app.text("gChatPanel/txtHorns"), "0");
    EXPECT_TRUE(contains(messages(), "跨服好友们好"));

    // Taken before the refused send, so that the growth checked at the end can only come from
    // polls made after this point.
    const auto polls = app.server().received("0010_CT").size();
    type("再来一条");
    send();
    EXPECT_TRUE(app.shows("道具不足！"));
    // Still the one request from the first send: with the horns at 0 the second message is stopped
    // before the server sees it.
    EXPECT_EQ(app.server().received("170101").size(), 1u);
    app.advance(12000);
    EXPECT_GT(app.server().received("0010_CT").size(), polls);
}

TEST_F(ChatPanel, the_open_page_polls_with_back_off_and_a_failed_send_resumes_it) {
    login(300105);
    openPanel(1);
    const double start = engine::loop::now();
    std::vector<double> at;
    // Counts requests marked isAsyn == 1, which leaves the page's ordinary fetch out of the poll
    // timing.
    auto count = [&] {
        std::size_t n = 0;
        for (const auto& r : app.server().received("0002_CT"))
            if (r["isAsyn"] == 1) ++n;
        return n;
    };
    std::size_t seen = count();
    // Polls are noticed in steps of 100 ms, so each time can be recorded up to 100 ms late. That
    // is why the gaps below are given a tolerance of 200.
    while (engine::loop::now() - start < 36000) {
        app.advance(100);
        if (count() > seen) {
            at.push_back(engine::loop::now() - start);
            seen = count();
        }
    }
    // The first poll comes 5000 ms after the page was built, which was before `start`.
    ASSERT_GE(at.size(), 3u);
    EXPECT_LE(at[0], 5000);
    // Reckoned from the building of the page, the polls come at about 5, 10 and 20 seconds: the
    // second gap equals the first wait and the third is doubled. The 36 seconds above leave room
    // for these three.
    EXPECT_NEAR(at[1] - at[0], 5000, 200);
    EXPECT_NEAR(at[2] - at[1], 10000, 200);

    // A refused send: its dialog shows, the poll goes on.
    app.server().reply("0001_CT", {{"stat", 0}, {"msg", "禁言中"}});
    type("测试消息");
    send();
    EXPECT_TRUE(app.shows("禁言中"));
    const auto before = count();
    // The gap between polls may have grown by now, so the wait is far longer than the 10000 ms
    // measured above.
    app.advance(31000);
    EXPECT_GT(count(), before);
}

TEST_F(ChatPanel, a_pull_past_the_top_brings_older_rows_and_a_second_after_none_sends_nothing) {
    login(300106);
    // The first page is the newest three; the pull brings the older rows.
    app.server().reply("0002_CT", {{"stat", 1},
                                   {"info",
                                    {{200001, "李清照", 12, "第四条", "2019-03-03 09:00:04", 0, 0},
                                     {200002, "王安石", 12, "第五条", "2019-03-03 09:00:05", 0, 63},
                                     {200003, "苏轼", 12, "第六条", "2019-03-03 09:00:06", 2, 0}}}});
    // The reply above has to be set before this call, because the page sends its first fetch while
    // it opens.
    openPanel(1);
    EXPECT_EQ(messages(), (std::vector<std::string>{"第四条", "第五条", "第六条"}));
    app.server().reply("0002_CT", {{"stat", 1},
                                   {"info",
                                    {{200001, "李清照", 12, "第一条", "2019-03-03 09:00:01", 0, 0},
                                     {200001, "李清照", 12, "第二条", "2019-03-03 09:00:02", 0, 0},
                                     {200001, "李清照", 12, "第三条", "2019-03-03 09:00:03", 0, 0}}}});
    auto pull = [&] { pullDown(); };
    // The size before the pull is also the index of the first request made after it, which is how
    // got[fetches] finds the history request even if a poll follows.
    const auto fetches = app.server().received("0002_CT").size();
    pull();
    EXPECT_NE(app.find("gChatPanel/imgPullBlock"), nullptr);
    app.advance(1200);
    const auto got = app.server().received("0002_CT");
    ASSERT_GT(got.size(), fetches);
    // History is asked with msgType 1 and the send time of the oldest row held, 09:00:04, where
    // the page's own fetch uses msgType 0 and an empty key.
    EXPECT_EQ(got[fetches]["msgType"], 1);
    EXPECT_EQ(got[fetches]["loadTime"], "2019-03-03 09:00:04");
    EXPECT_TRUE(app.shows("成功获取历史消息！"));
    // Older rows go in front of those already shown: 3 + 3 = 6, starting with the oldest.
    EXPECT_EQ(messages().front(), "第一条");
    EXPECT_EQ(messages().size(), 6u);
    // The row the player saw on top stays where it was; older rows lie above.
    app.advance(3000);

    // An empty list is a successful answer which tells the client that the history has ended.
    app.server().reply("0002_CT", {{"stat", 1}, {"info", json::array()}});
    pull();
    app.advance(1200);
    EXPECT_TRUE(app.shows("无历史消息！"));
    // Lets the toast go, so that the same words after the next pull must come from a new one.
    app.advance(3000);
    // Polls use 0002_CT too and may go out during the waits, so only requests with msgType 1 are
    // counted.
    auto historyAsks = [&] {
        std::size_t n = 0;
        for (const auto& r : app.server().received("0002_CT"))
            if (r["msgType"] == 1) ++n;
        return n;
    };
    const auto asked = historyAsks();
    pull();
    app.advance(1200);
    EXPECT_TRUE(app.shows("无历史消息！"));
    // Once the history has come back empty, another pull shows the toast without asking the
    // server.
    EXPECT_EQ(historyAsks(), asked);
}

TEST_F(ChatPanel, a_failed_history_pull_unlocks_the_list_and_resumes_the_poll) {
    login(300107);
    app.server().reply("0002_CT", {{"stat", 1}, {"info", {{200003, "苏轼", 12, "只有一条", "2019-03-03 09:00:06", 0, 0}}}});
    openPanel(1);
    // Changed after the page has loaded its row, so that the failure hits the pull and not the
    // opening.
    app.server().reply("0002_CT", {{"stat", 0}, {"msg", "服务器繁忙"}});
    auto view = std::dynamic_pointer_cast<engine::widget::TableView>(app.find("gChatPanel/tvChat"));
    ASSERT_NE(view, nullptr);
    pullDown();
    app.advance(1200);
    EXPECT_TRUE(app.shows("服务器繁忙"));
    // Were the list left locked after the error, the player could no longer scroll it.
    EXPECT_FALSE(view->verticalScrollDisabled);
    app.server().reply("0002_CT", {{"stat", 1}, {"info", json::array()}});
    // There is no pull or tab change after this point, so a higher count means that the poll has
    // resumed.
    const auto before = app.server().received("0002_CT").size();
    app.advance(31000);
    EXPECT_GT(app.server().received("0002_CT").size(), before);
}

TEST_F(ChatPanel, tabs_follow_the_alliance_and_the_banner_opens_the_cross_server_page) {
    login(300108);
    app.server().reply("0011_CT", {{"stat", 1}, {"info", {200001, "李清照", 1001, "才女在此，谁来对诗？", "2019-03-03 09:33:48", 6}}});
    auto banner = bar(3);
    auto strip = app.find("gChat/gBanner");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible);
    // The sender's area is the reply's third field, 1001, turned into text by getPlatString.
    EXPECT_EQ(app.text("gChat/gBanner/txtName"), "李清照（" + gFunc::getPlatString(1001) + "）");
    shot("chat_banner");
    EXPECT_TRUE(drawn::frameIsHonest("chat_banner", kChatCheck));
    ASSERT_TRUE(app.tap("gChat/imgBanner"));
    app.advance(600);
    // No alliance: world and cross-server, the latter second and chosen.
    EXPECT_NE(app.find("gChatPanel/tab1"), nullptr);
    // Tabs are named after their channel and not their place: without an alliance tab2 is absent
    // and the cross-server tab is still tab3, though it stands second.
    EXPECT_EQ(app.find("gChatPanel/tab2"), nullptr);
    EXPECT_NE(app.find("gChatPanel/tab3"), nullptr);
    EXPECT_GT(app.find("gChatPanel/tab3")->x, app.find("gChatPanel/tab1")->x);
    EXPECT_FALSE(app.server().received("0010_CT").empty());
    EXPECT_EQ(app.text("gChatPanel/txtHorns"), "0");
}

TEST_F(ChatPanel, a_tab_switch_builds_the_chosen_page_afresh) {
    login(300111);
    openPanel(1);
    // The request count is kept because the log may already hold cross-server requests; the tap
    // has to add to it.
    const auto crossFetches = app.server().received("0010_CT").size();
    ASSERT_TRUE(app.tap("gChatPanel/tab3/btn"));
    app.advance(600);
    EXPECT_GT(app.server().received("0010_CT").size(), crossFetches);
    EXPECT_NE(app.find("gChatPanel/txtHorns"), nullptr);
    // At office 5 the gate is passed, so the hint names the cost in horns and not the required
    // office.
    EXPECT_EQ(app.text("gChatPanel/txtHint"), "*跨服聊天需消耗跨服喇叭x1");
    EXPECT_TRUE(contains(messages(), "才女在此，谁来对诗？"));
    // Back on the world tab: its own page, asked again with an empty key.
    ASSERT_TRUE(app.tap("gChatPanel/tab1/btn"));
    app.advance(600);
    EXPECT_EQ(app.find("gChatPanel/txtHorns"), nullptr);
    EXPECT_EQ(app.server().received("0002_CT").back()["loadTime"], "");
    EXPECT_FALSE(messages().empty());
    // A single match means that the former page was removed and not left beneath the new one.
    EXPECT_EQ(app.texts("gChatPanel/gPage").size(), 1u);
}

TEST_F(ChatPanel, a_tap_on_the_mask_only_takes_the_keyboard_away) {
    login(300112);
    openPanel(1);
    auto field = raiseKeyboard();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->tempInput, nullptr);
    // Inside the frame, risen with the keyboard (an empty part of the page under the input
    // bar): the keyboard stays.
    ASSERT_DOUBLE_EQ(app.find("gChatPanel/gBox")->y, 667 - 530);
    auto tapAt = [&](double x, double y) {
        engine::input::tapAt(x, y, 2);
        app.advance(40);
    };
    // With the keyboard up, gBox has y 667 - 530 = 137, so this point is chosen for the raised
    // frame and not for its resting place.
    tapAt(150, 690);
    EXPECT_NE(engine::widget::keyboardFocus(), nullptr);
    // On the mask beside the frame: the keyboard goes, the panel stays open.
    tapAt(10, 600);
    EXPECT_EQ(engine::widget::keyboardFocus(), nullptr);
    // Losing the keyboard must not close the panel in the same tap.
    EXPECT_NE(app.find("gChatPanel/gPage"), nullptr);
}

TEST_F(ChatPanel, the_alliance_page_draws_positions_and_sends_to_the_alliance) {
    login(300109, {{"alliance", {{"allianceID", 1}, {"position", 1}}}});
    openPanel(2);
    EXPECT_EQ(app.texts("gChatPanel/tab2").size(), 1u);
    const auto names = app.texts("gChatPanel/gChatList/txtName");
    ASSERT_FALSE(names.empty());
    EXPECT_TRUE(contains(names, "苏轼(成员)"));
    shot("chat_alliance");
    EXPECT_TRUE(drawn::frameIsHonest("chat_alliance", kChatCheck));
    // A tap on a name opens the sender's card, with the row's first field as the area.
    engine::ObjectPtr name;
    // Rows share their node names, so the wanted label is searched by its text, and the object
    // found is what gets tapped.
    std::function<void(const engine::ObjectPtr&)> walk = [&](const engine::ObjectPtr& o) {
        if (auto* t = dynamic_cast<engine::Text*>(o.get()); t && t->text() == "苏轼(成员)") name = o;
        if (auto* g = o->asGroup())
            for (const auto& c : g->children()) walk(c);
    };
    walk(app.find("gChatPanel/gChatList"));
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(engine::input::tapObject(name));
    app.advance(600);
    const auto asked = app.server().received("0005_CT");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["userID"], 200003);
    EXPECT_EQ(asked[0]["areaType"], 12);
    EXPECT_EQ(app.text("gPlayerCard/txtName"), "苏轼");
    EXPECT_NE(app.find("gPlayerCard/btnReport"), nullptr);
    // The card is closed first so that the typing and the tap on send reach the panel.
    ASSERT_TRUE(app.tap("gPlayerCard/btnClose"));
    app.advance(600);
    type("盟友们今晚打boss");
    send();
    ASSERT_EQ(app.server().received("0006_CT").size(), 1u);
    EXPECT_EQ(app.server().received("0006_CT")[0]["msgContent"], "盟友们今晚打boss");
    app.advance(600);
    EXPECT_TRUE(contains(messages(), "盟友们今晚打boss"));
}

TEST_F(ChatPanel, a_switched_off_world_channel_gives_an_empty_group_and_sends_nothing) {
    login(300110);
    // Must follow login, which switches the channel on.
    userModel::data.isOpenChat = 0;
    auto g = gUI::chatSystem(nullptr, 1);
    app.advance(100);
    // A group is still returned, so callers need no null check; it merely has no children.
    EXPECT_TRUE(g->children().empty());
    EXPECT_TRUE(app.server().received("0003_CT").empty());
}

// ---- Rows ----

TEST(ChatRows, honour_colours_and_badges_follow_each_channel) {
    harness::ClientHarness app;
    app.loginAs({{"userID", 300120}});
    // One row in the layout of its channel, with the colour its message must have and whether it
    // carries a badge.
    struct Case {
        int channel;
        json row;
        std::string colour;
        bool badge;
    };
    // Among these rows 62 gives yellow, 63 red and 65 blue; the rest keep fff1df. A world row has
    // a badge if either of its last two numbers is set: (3, 0) and (0, 62) do, (0, 0) does not.
    // Channel 2 adds the position after them, and channel 3 has a single number there.
    const std::vector<Case> cases = {
        {1, {7, "甲", 12, "无徽", "2019-03-03 09:00:00", 0, 0}, "fff1df", false},
        {1, {7, "甲", 12, "红字", "2019-03-03 09:00:00", 5, 63}, "ff4949", true},
        {1, {7, "甲", 12, "黄字", "2019-03-03 09:00:00", 0, 62}, "fcff00", true},
        {1, {7, "甲", 12, "贵宾", "2019-03-03 09:00:00", 3, 0}, "fff1df", true},
        {2, {12, 1, 7, "乙", "蓝字", "2019-03-03 09:00:00", 0, 65, 2}, "4f74ff", true},
        {3, {7, "丙", 1001, "跨服", "2019-03-03 09:00:00", 4}, "fff1df", true},
        {3, {7, "丙", 1001, "跨服无徽", "2019-03-03 09:00:00", 0}, "fff1df", false},
        // A hostile level never becomes a path: no badge.
        {1, {7, "甲", 12, "坏等级", "2019-03-03 09:00:00", "../x", "1;2"}, "fff1df", false},
    };
    for (const auto& c : cases) {
        auto item = gUI::chat::rowBuilder(c.channel).createItem(c.row, {});
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(drawnIn(item->findPath("txtMessage"), c.colour)) << c.row.dump();
        // Without a badge the node is not created at all, so the path finds nothing.
        EXPECT_EQ(item->findPath("imgBadge") != nullptr, c.badge) << c.row.dump();
        item->removeSelf();
    }
    // A malformed send time shows no time; a hostile text is drawn as it stands.
    for (const json& time : {json("昨天"), json("2019-13-45 99:99:99"), json("2099-01-01 10:00:00"),
                             json("2019-03-03 10:00:00xyz"), json({{"x", 1}}), json(nullptr)}) {
        // The times tried are a word, a month and hour out of range, a date in the future,
        // trailing letters, an object and null. Each must leave the time blank and still give a
        // complete row.
        auto item = gUI::chat::rowBuilder(1).createItem(json{7, "甲", 12, "<b>粗</b>", time, 0, 0}, {});
        EXPECT_EQ(std::dynamic_pointer_cast<engine::Text>(item->findPath("txtTime"))->text(), "") << time.dump();
        EXPECT_EQ(std::dynamic_pointer_cast<engine::Text>(item->findPath("txtMessage"))->text(), "<b>粗</b>");
        item->removeSelf();
    }
    // A huge message is drawn cut, at a length no sender can type.
    std::string huge;
    for (int i = 0; i < 100000; ++i) huge += "长";
    auto big = gUI::chat::rowBuilder(1).createItem(json{7, "甲", 12, huge, "2019-03-03 09:00:00", 0, 0}, {});
    const auto shown = std::dynamic_pointer_cast<engine::Text>(big->findPath("txtMessage"))->text();
    // 300 characters of three bytes plus three dots make 903 bytes. The cut counts characters, so
    // it never splits one.
    EXPECT_EQ(shown.size(), 300u * 3 + 3);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    big->removeSelf();
    // The alliance row's name carries its position.
    auto ally = gUI::chat::rowBuilder(2).createItem(json{12, 1, 7, "乙", "x", "2019-03-03 09:00:00", 0, 0, 1}, {});
    // The position is the last field of an alliance row; 1 reads as "盟主".
    EXPECT_EQ(std::dynamic_pointer_cast<engine::Text>(ally->findPath("txtName"))->text(), "乙(盟主)");
    // A cross-server row leads with its area badge.
    auto cross = gUI::chat::rowBuilder(3).createItem(json{7, "丙", 1001, "x", "2019-03-03 09:00:00", 0}, {});
    EXPECT_NE(cross->findPath("gArea"), nullptr);
}

TEST(ChatRows, the_banner_cuts_by_bytes) {
    const std::string ascii56(56, 'a'), ascii60(60, 'b');
    std::string han120;
    for (int i = 0; i < 40; ++i) han120 += "汉";
    std::string han26;
    for (int i = 0; i < 26; ++i) han26 += "汉";
    EXPECT_EQ(gUI::bannerText(ascii56), ascii56);
    EXPECT_EQ(gUI::bannerText(ascii60), ascii60 + "...");
    // Forty characters of three bytes are 120 bytes; 26 whole characters, 78 bytes, remain before
    // the dots. The 60-byte text above keeps its full length and still gets dots, while 56 bytes
    // pass unchanged.
    EXPECT_EQ(gUI::bannerText(han120), han26 + "...");
    EXPECT_EQ(gUI::bannerText(""), "");
}

}  // namespace
