// The contest chat as a player uses it from the contest screens, against the local server's
// contest channel on the virtual clock: the bar, the panel's polls and their back-off, sending
// with the 40-character counter, pulling history, and carrying on after each kind of failure.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Loop.h"
#include "engine/display/Text.h"
#include "engine/input/Input.h"
#include "engine/widget/TableView.h"
#include "gamelib/gColor.h"
#include "gamelib/gReq.h"
#include "gamelib/gUI_chatList.h"
#include "model/userModel.h"
#include "chat_support.h"
#include "contest_support.h"
#include "home_hub_support.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"

using nlohmann::json;

namespace {

const drawn::CheckOptions kChatCheck{.skip = {"systemInfo", "txtWarning"}};

class ContestChat : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    hubtest::Hub hub{app};
    void SetUp() override {
        gReq::data = gReq::Data{};
        hub.enter({{"guid", "G-CONTEST-CHAT"}, {"userID", 81002}, {"nickName", "周大人"}, {"officeLV", 6},
                   {"props", {{contesttest::kTokenKey, 1}}}});
    }
    // The list, the contest's details and their close: the result and the chat bar stand.
    void toBar() {
        ASSERT_TRUE(app.tap("gActive9"));
        ASSERT_TRUE(hub.until([this] { return hub.current() == "scene.active.multiListRankView"; }));
        app.advance(300);
        ASSERT_TRUE(app.tap("contest1/btnEnter"));
        app.advance(400);
        ASSERT_TRUE(app.tap("gContestDetails/panel/btnClose"));
        app.advance(600);
        ASSERT_TRUE(app.find("gChat/gBar"));
    }
    void openPanel() {
        toBar();
        ASSERT_TRUE(app.tap("gChat/gBar/imgBar"));
        app.advance(300);
        ASSERT_TRUE(app.find("gChatPanel/gPage"));
    }
    std::size_t fetches() { return app.server().received("0202_CT").size(); }
    void send() {
        ASSERT_TRUE(app.tap("gChatPanel/btnSend"));
        app.advance(300);
    }
    std::vector<std::string> messages() const { return app.texts("gChatPanel/gChatList/txtMessage"); }
    bool counterIs(const std::string& text, const std::string& hex) const {
        auto node = app.find("gChatPanel/txtCount");
        if (!node || app.text("gChatPanel/txtCount") != text) return false;
        const auto want = gColor::hex(hex);
        return std::abs(node->fillColor.r - want.r) < 1e-3 && std::abs(node->fillColor.g - want.g) < 1e-3;
    }
    // Pulls the list down so that its content stands `offset` points below its top (within a
    // hundredth below it), then lets go.
    void pullTo(double offset) {
        auto view = std::dynamic_pointer_cast<engine::widget::ScrollView>(app.find("gChatPanel/tvChat"));
        ASSERT_TRUE(view);
        view->setContentPosition(0, 0);  // the player has scrolled up to the oldest row
        app.advance(20);
        const auto b = view->contentBounds();
        const double x = (b.xMin + b.xMax) / 2, y = b.yMin + 60;
        engine::input::injectTouch("began", x, y, 1);
        app.advance(20);
        double lo = 0, hi = 1500;
        for (int k = 0; k < 60; ++k) {
            const double mid = (lo + hi) / 2;
            engine::input::injectTouch("moved", x, y + mid, 1);
            app.advance(engine::loop::kFrameMs);
            (view->getContentPosition().y > offset ? hi : lo) = mid;
        }
        engine::input::injectTouch("moved", x, y + lo, 1);
        app.advance(engine::loop::kFrameMs);
        ASSERT_LE(view->getContentPosition().y, offset);
        ASSERT_GT(view->getContentPosition().y, offset - 0.01);
        app.advance(200);  // holds still, so the release flings nowhere
        engine::input::injectTouch("ended", x, y + lo, 1);
        app.advance(20);
    }
};

TEST_F(ContestChat, an_empty_channel_is_polled_from_five_seconds_backing_off_to_thirty) {
    app.server().reply("0202_CT", {{"stat", 1}, {"sessionState", 1}, {"info", json::array()}});
    app.server().reply("0203_CT", {{"stat", 1}, {"sessionState", 1}, {"info", json::array()}});
    toBar();
    EXPECT_EQ(app.texts("gChat/gBar/gLine/txtName").size(), 0u);
    ASSERT_TRUE(app.tap("gChat/gBar/imgBar"));
    app.advance(100);
    ASSERT_EQ(fetches(), 1u);
    const json first = app.server().received("0202_CT")[0];
    EXPECT_EQ(first["msgType"], 0);
    EXPECT_EQ(first["loadTime"], "");
    EXPECT_EQ(first["rankType"], 3);
    EXPECT_EQ(first["areaType"], 12);
    std::vector<double> gaps;
    double waited = 0, last = 0;
    while (gaps.size() < 8 && waited < 200000) {
        app.advance(100);
        waited += 100;
        if (fetches() > gaps.size() + 1) {
            gaps.push_back(std::round((waited - last) / 1000));
            last = waited;
        }
    }
    EXPECT_EQ(gaps, (std::vector<double>{5, 5, 10, 15, 20, 25, 30, 30}));
    for (const auto& poll : app.server().received("0202_CT")) EXPECT_EQ(poll["msgType"], 0);
}

TEST_F(ContestChat, both_districts_talk_in_the_panel_and_sends_are_counted_in_characters) {
    toBar();
    EXPECT_EQ(app.text("gChat/gBar/gLine/txtName"), "沈长风：");
    ASSERT_TRUE(app.tap("gChat/gBar/imgBar"));
    app.advance(600);
    EXPECT_FALSE(messages().empty());
    EXPECT_TRUE(drawn::frameIsHonest("contest_chat_panel", kChatCheck));
    drawn::screenshot("contest_chat_panel");

    std::string chinese40;
    for (int i = 0; i < 40; ++i) chinese40 += "衙";
    chattest::type(app, chinese40 + "门");
    EXPECT_TRUE(counterIs("41/40", "e71f19"));
    send();
    EXPECT_TRUE(app.shows("超出上限"));
    EXPECT_TRUE(app.server().received("0201_CT").empty());
    chattest::input(app)->setText("");
    chattest::type(app, " \u3000 ");
    send();
    EXPECT_TRUE(app.shows("不能为空！"));
    EXPECT_TRUE(app.server().received("0201_CT").empty());
    chattest::input(app)->setText("");
    chattest::type(app, chinese40);
    EXPECT_TRUE(counterIs("40/40", "e4e539"));
    send();
    ASSERT_EQ(app.server().received("0201_CT").size(), 1u);
    EXPECT_EQ(app.server().received("0201_CT")[0]["msgContent"], chinese40);
    EXPECT_EQ(app.server().received("0201_CT")[0]["rankType"], 3);
    EXPECT_EQ(messages().back(), chinese40);
    EXPECT_TRUE(counterIs("0/40", "e4e539"));
    // Closing shows the newest message on the bar.
    ASSERT_TRUE(app.tap("gChatPanel/gBox/btnClose"));
    app.advance(400);
    // The bar shows as much of it as its line holds.
    const std::string onBar = app.text("gChat/gBar/gLine/txtMessage");
    EXPECT_EQ(onBar.rfind("衙衙衙衙衙衙衙衙衙衙", 0), 0u) << onBar;
    EXPECT_TRUE(onBar.ends_with("...")) << onBar;
    EXPECT_TRUE(drawn::frameIsHonest("contest_chat_bar", kChatCheck));
    drawn::screenshot("contest_chat_bar");
}

TEST_F(ContestChat, a_pull_asks_for_history_only_past_its_threshold_and_stops_at_the_end) {
    openPanel();
    app.advance(500);
    const auto before = fetches();
    pullTo(150);
    app.advance(700);
    EXPECT_EQ(fetches(), before);
    pullTo(151);
    app.advance(700);
    ASSERT_EQ(fetches(), before + 1);
    EXPECT_EQ(app.server().received("0202_CT").back()["msgType"], 1);
    EXPECT_TRUE(app.shows("成功获取历史消息！"));
    // Pull until the channel has nothing older, then once more: nothing is asked.
    for (int k = 0; k < 6 && !app.shows("无历史消息！"); ++k) {
        app.advance(1500);
        pullTo(300);
        app.advance(800);
    }
    ASSERT_TRUE(app.shows("无历史消息！"));
    app.advance(1500);
    const auto atEnd = fetches();
    pullTo(300);
    app.advance(800);
    EXPECT_EQ(fetches(), atEnd);
    EXPECT_TRUE(app.shows("无历史消息！"));
}

TEST_F(ContestChat, a_failed_poll_a_failed_pull_and_a_refused_send_each_leave_the_chat_working) {
    openPanel();
    auto view = std::dynamic_pointer_cast<engine::widget::ScrollView>(app.find("gChatPanel/tvChat"));
    ASSERT_TRUE(view);
    const json rival = {913009, "对面的人", 13, "贵区还在吗", "2026-12-31 09:59:59", 0};
    auto arrives = [&](const std::string& text) {
        app.server().reply("0202_CT", {{"stat", 1}, {"sessionState", 1}, {"info", {{913009, "对面的人", 13, text, "2026-12-31 10:30:00", 0}}}});
        // In the list (drawn once the reader scrolls to it: rows out of view are not built).
        for (int k = 0; k < 400; ++k) {
            app.advance(100);
            auto list = std::dynamic_pointer_cast<gUI::chat::ChatList>(app.find("gChatPanel/gChatList"));
            if (!list) continue;
            for (const auto& row : list->rows())
                if (row.is_array() && row.size() > 3 && row[3] == text) return true;
        }
        return false;
    };
    // A failed poll says nothing; the next poll is armed all the same.
    app.server().reply("0202_CT", {{"stat", 0}, {"msg", "busy"}});
    const auto before = fetches();
    app.advance(6000);
    EXPECT_GT(fetches(), before);
    EXPECT_FALSE(app.shows("busy"));
    EXPECT_TRUE(arrives("贵区还在吗"));

    // A failed pull: no toast, the list unlocked, polling on.
    app.server().reply("0202_CT", {{"stat", 0}, {"msg", "busy"}});
    pullTo(300);
    app.advance(800);
    EXPECT_FALSE(app.shows("无历史消息！"));
    EXPECT_FALSE(app.shows("成功获取历史消息！"));
    EXPECT_FALSE(view->verticalScrollDisabled);
    int older = 0;
    for (const auto& r : app.server().received("0202_CT")) older += r["msgType"] == 1;
    EXPECT_EQ(older, 1);
    EXPECT_TRUE(arrives("还在，一直都在"));

    // A refused send: the queue's dialog, the typed text kept, polling on.
    app.server().reply("0201_CT", {{"stat", 0}, {"msg", "发言过于频繁"}});
    chattest::type(app, "同僚们好");
    send();
    EXPECT_TRUE(app.shows("发言过于频繁"));
    EXPECT_EQ(chattest::input(app)->text(), "同僚们好");
    EXPECT_TRUE(arrives("那便再战一场"));
}

}  // namespace
