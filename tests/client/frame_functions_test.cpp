// Shared game functions: counters, countdowns, the press handler, texts and checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "data/serverData.h"
#include "engine/core/Loop.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/input/Input.h"
#include "gamelib/gFunc.h"
#include "support/harness/ClientHarness.h"
#include "tools/timelib.h"
#include "ui/module/cusScrollView.h"

namespace {

// Checks the shared helper functions one by one, partly as plain calls with tables of inputs and
// partly with objects on the stage. The harness supplies the running loop: timers and injected
// touches take effect as app.advance moves time on, so the amounts advanced decide which state a
// check sees. Some tests overwrite the shared route data, map table or clock first, because the
// functions read those rather than taking them as arguments.
class Functions : public ::testing::Test {
  protected:
    harness::ClientHarness app;
};

// Points grow by one per full 1800 seconds. After 2000 seconds 3 becomes 4 and the stored time
// moves on by 1800, so the remaining 200 count towards the next point. Reaching the cap sets the
// time to now and drops the remainder.
TEST_F(Functions, calPoint_at_below_and_above_its_cap) {
    timelib::setCurTime(100000);
    struct Case {
        int64_t count, cap, ago;
        gFunc::Point want;
    } cases[] = {
        {3, 5, 4000, {5, 100000}},  // capped: last time now
        {3, 5, 3700, {5, 100000}},
        {3, 5, 2000, {4, 100000 - 2000 + 1800}},  // part of an interval still counts
        {3, 5, 1799, {3, 100000 - 1799}},
        {5, 5, 90000, {5, 100000 - 90000}},  // at the cap: unchanged
        {7, 5, 90000, {7, 100000 - 90000}},  // above it too
    };
    for (const auto& c : cases)
        EXPECT_EQ(gFunc::calPoint(c.count, c.cap, 100000 - c.ago, 1800), c.want) << c.count << " " << c.ago;
}

TEST_F(Functions, displayCountdown_calls_back_one_second_after_zero) {
    auto txt = engine::display::newText({.text = ""});
    int done = 0;
    gFunc::displayCountdown({.txtObj = txt, .iCountSeconds = 2, .onComplete = [&] { ++done; }});
    EXPECT_EQ(txt->text(), "00:00:02");
    app.advance(2000);
    EXPECT_EQ(txt->text(), "00:00:00");
    // At zero the text reads 00:00:00 but the callback waits one more tick, so done changes at
    // 3000 ms for a count of 2.
    EXPECT_EQ(done, 0);
    app.advance(1000);
    EXPECT_EQ(done, 1);

    auto zero = engine::display::newText({.text = ""});
    gFunc::displayCountdown({.txtObj = zero, .iCountSeconds = 0, .onComplete = [&] { ++done; }});
    EXPECT_EQ(zero->text(), "00:00:00");
    EXPECT_EQ(done, 1);  // no callback without isCallback
    gFunc::displayCountdown(
        {.txtObj = zero, .iCountSeconds = 0, .isCallback = true, .onComplete = [&] { ++done; }});
    // With isCallback set, a count of zero calls back at once, before the loop has moved.
    EXPECT_EQ(done, 2);

    auto gone = engine::display::newText({.text = ""});
    gFunc::displayCountdown({.txtObj = gone, .iCountSeconds = 1, .onComplete = [&] { ++done; }});
    // Removing the text has to end its countdown. 3000 ms would be enough for one second and the
    // extra tick, yet done stays at 2.
    gone->removeSelf();
    app.advance(3000);
    EXPECT_EQ(done, 2);
}

TEST_F(Functions, setTap_calls_10_ms_after_a_release_inside_and_locks_meanwhile) {
    auto box = engine::display::newRect(375, 667, 100, 100);
    int calls = 0;
    gFunc::setTap(box, [&] { ++calls; });
    engine::input::injectTouch("began", 375, 667);
    app.advance(20);
    EXPECT_DOUBLE_EQ(box->xScale, 0.8);
    engine::input::injectTouch("ended", 375, 667);
    // One frame is enough to handle the release and restore the size, but not to run the delayed
    // call. That gap is where the button has to be locked.
    app.advance(engine::loop::kFrameMs);
    EXPECT_DOUBLE_EQ(box->xScale, 1.0);
    EXPECT_FALSE(gFunc::tapFields(box).isEnabled);  // a second tap now is ignored
    app.advance(20);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gFunc::tapFields(box).isEnabled);

    // Slid out and released outside: nothing.
    engine::input::injectTouch("began", 375, 667);
    app.advance(20);
    // The box spans x from 325 to 425, so 600 lies outside it; sliding out restores the size
    // before the finger lifts.
    engine::input::injectTouch("moved", 600, 667);
    app.advance(20);
    EXPECT_DOUBLE_EQ(box->xScale, 1.0);
    engine::input::injectTouch("ended", 600, 667);
    app.advance(30);
    EXPECT_EQ(calls, 1);
}

// Stands in for a scrolling list and counts the two calls a button can make on it.
struct FakeList : ui::ScrollHost {
    int held = 0, taken = 0;
    void takeFocus(const engine::Event&) override { ++taken; }
    void holdPosition() override { ++held; }
};

TEST_F(Functions, setTap_hands_a_drag_of_more_than_10_points_to_its_list) {
    auto box = engine::display::newRect(375, 667, 200, 200);
    auto list = std::make_shared<FakeList>();
    int calls = 0;
    gFunc::setTap(box, [&] { ++calls; });
    gFunc::tapFields(box).view = ui::ScrollRef(list);
    engine::input::injectTouch("began", 375, 667);
    app.advance(20);
    EXPECT_EQ(list->held, 1);                       // pressing stops the list where it stands
    engine::input::injectTouch("moved", 375, 677);  // 10 points: still the button's
    app.advance(20);
    EXPECT_EQ(list->taken, 0);
    EXPECT_DOUBLE_EQ(box->xScale, 0.8);
    // From 667 to 678 is 11 points, one over the limit. The list takes the touch, the button
    // returns to full size, and the later release does not count as a tap.
    engine::input::injectTouch("moved", 375, 678);
    app.advance(20);
    EXPECT_EQ(list->taken, 1);
    EXPECT_DOUBLE_EQ(box->xScale, 1.0);
    engine::input::injectTouch("ended", 375, 678);
    app.advance(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(Functions, scrollToItem_shows_the_item_at_the_bottom_or_top_edge) {
    auto view = ui::newCusScrollView({.width = 300, .height = 400});
    std::vector<engine::ObjectPtr> rows;
    for (int i = 0; i < 10; ++i) {
        auto r = engine::display::newRect(0, 0, 300, 100);
        // With the anchor at the top left, y is the row's upper edge, which the sums below rely
        // on.
        r->anchorX = r->anchorY = 0;
        r->y = i * 100;
        view->insert(r);
        rows.push_back(r);
    }
    // Row 5 starts at 500 and is 100 high, so its lower edge meets the bottom of the 400 high view
    // at -200. At the top edge it would be -500.
    EXPECT_DOUBLE_EQ(gFunc::scrollTarget(*view, *rows[5], false, false), 400 - 100 - 500);
    EXPECT_DOUBLE_EQ(gFunc::scrollTarget(*view, *rows[5], true, false), -500);
    // Row 9 reaches the top edge at -900. That is 300 beyond -600, where the 1000 of content ends
    // in a view of 400.
    EXPECT_DOUBLE_EQ(gFunc::scrollTarget(*view, *rows[9], true, true), 400 - 1000 - 300);
    EXPECT_DOUBLE_EQ(gFunc::scrollTarget(*view, *rows[0], false, false), 0);  // above the start: stays
    bool done = false;
    gFunc::scrollToItem({.view = view, .item = rows[5], .time = 200, .onComplete = [&] { done = true; }});
    app.advance(300);
    EXPECT_TRUE(done);
    EXPECT_NEAR(view->getContentPosition().y, -200, 0.5);
}

TEST_F(Functions, area_numbers_and_campaign_positions) {
    // The area number shown is the given one less basecount: 112 - 100 = 12.
    runtimeData::data.routeData["other"]["basecount"] = 100;
    EXPECT_EQ(gFunc::getPlatString(112), "12区");
    serverData::data["map"] =
        nlohmann::json::array({{{"mapID", 1}, {"name", "京城"}}, {{"mapID", 2}, {"name", "江南"}}});
    // The first three digits choose the map and the next two the number in brackets: 002 and 03
    // give map 2 and 三. A 12 stays in digits.
    EXPECT_EQ(gFunc::getPointName("0020305"), "2.江南(三)");
    EXPECT_EQ(gFunc::getPointName("0090105"), "2.江南(一)");  // past the last map: the last one
    EXPECT_EQ(gFunc::getPointName("0011205"), "1.京城(12)");
    // A row without a name names nothing (reading it is never an error); a number stands as its digits.
    serverData::data["map"] = nlohmann::json::array({{{"mapID", 1}}, {{"mapID", 2}, {"name", 7}}});
    EXPECT_EQ(gFunc::getPointName("0010105"), "1.(一)");
    EXPECT_EQ(gFunc::getPointName("0020105"), "2.7(一)");
}

TEST_F(Functions, conbineFormat_sums_in_order_of_first_appearance) {
    // Entries with the same first two values are summed in the fourth. The third differs between
    // the merged ones, 7 and 3, and becomes 0, while an entry without a partner keeps its 2.
    const userModel::AwardList in = {{2, 5, 0, 1}, {1, 2, 7, 100}, {2, 5, 0, 2}, {1, 2, 3, 50}, {3, 1, 2, 4}};
    const userModel::AwardList want = {{2, 5, 0, 3}, {1, 2, 0, 150}, {3, 1, 2, 4}};
    EXPECT_EQ(gFunc::conbineFormat(in), want);
    EXPECT_EQ(gFunc::getAwardToStr({}), "");
}

TEST_F(Functions, map_positions_areas_chat_times_and_checks) {
    // Seven digits split into three, two and two. A shorter text or one with a letter gives no
    // result.
    EXPECT_EQ(gFunc::splitMapDetailID("0120305"), (gFunc::MapDetail{12, 3, 5}));
    EXPECT_FALSE(gFunc::splitMapDetailID("12030"));
    EXPECT_FALSE(gFunc::splitMapDetailID("01a0305"));

    struct Match {
        const char* text;
        gFunc::CharClass cls;
        bool want;
    } matches[] = {{"", gFunc::CharClass::Digits, true},        {"0123", gFunc::CharClass::Digits, true},
                   {"12a", gFunc::CharClass::Digits, false},    {"ab12Z", gFunc::CharClass::AlphaNum, true},
                   {"ab_1", gFunc::CharClass::AlphaNum, false}, {"一二", gFunc::CharClass::AlphaNum, false}};
    for (const auto& m : matches) EXPECT_EQ(gFunc::isStringMatch(m.text, m.cls), m.want) << m.text;

    // isCheck accepts whole numbers from 1 to 2147483647 and tolerates spaces around them. Unlike
    // isStringMatch it refuses an empty text, and full-width digits do not count as digits.
    struct Check {
        const char* text;
        bool want;
    } checks[] = {{"1", true},
                  {" 42 ", true},
                  {"2147483647", true},
                  {"2147483648", false},
                  {"0", false},
                  {"-5", false},
                  {"1e3", false},
                  {"12.0", false},
                  {"", false},
                  {"１２", false},
                  {"99999999999999999999", false}};
    for (const auto& c : checks) EXPECT_EQ(gFunc::isCheck(std::string_view(c.text)), c.want) << c.text;

    const int64_t now = timelib::getCurTime();
    EXPECT_EQ(gFunc::getChatTime(timelib::formatDebugDate(now)), timelib::getTimePass(now));
    EXPECT_EQ(gFunc::getChatTime("not a time"), "");
}

TEST_F(Functions, unlock_texts_by_condition_type) {
    EXPECT_EQ(gFunc::getSceneUnlockStr(6), "解锁15名门客");
    EXPECT_EQ(gFunc::getSceneUnlockStr(2), "拥有1个子嗣");
    EXPECT_EQ(gFunc::getSceneUnlockStr(3), "子嗣科举次数达1次");
    // value_or turns a missing text into a failed comparison instead of a read of an empty
    // optional, and the prefix test leaves the rest of the text open.
    EXPECT_EQ(gFunc::getSceneUnlockStr(1).value_or("").rfind("官品达", 0), 0u);
    EXPECT_FALSE(gFunc::getSceneUnlockStr(99));
}

TEST_F(Functions, names_come_from_the_tables) {
    const auto& sur = gFunc::surnames();
    const auto& given = gFunc::givenNames();
    // 252 surnames, 16 of them of two characters; 684 given-name characters, nine of them twice.
    EXPECT_EQ(sur.size(), 252u);
    EXPECT_EQ(std::set<std::string>(sur.begin(), sur.end()).size(), 252u);
    // These characters take three bytes each in UTF-8, so more than 3 bytes means a surname of two
    // characters.
    EXPECT_EQ(std::count_if(sur.begin(), sur.end(), [](const std::string& s) { return s.size() > 3; }), 16);
    EXPECT_EQ(given.size(), 684u);
    std::map<std::string, int> seen;
    for (const auto& g : given) {
        EXPECT_EQ(g.size(), 3u) << g;  // one character of the CJK block
        ++seen[g];
    }
    // 684 entries with nine characters listed twice leave 675 different ones.
    EXPECT_EQ(seen.size(), 675u);
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const auto& e) { return e.second == 2; }), 9);
    // getName picks at random, so 200 samples are checked for form and not for particular names.
    for (int i = 0; i < 200; ++i) {
        const std::string name = gFunc::getName();
        bool ok = false;
        // Every surname that fits the start is tried, since a short one may also begin a longer
        // one. The name passes if any split leaves one or two given-name characters.
        for (const auto& s : sur) {
            if (name.rfind(s, 0) != 0) continue;
            std::string rest = name.substr(s.size());
            int chars = 0;
            while (!rest.empty()) {
                bool found = false;
                for (const auto& g : given)
                    if (rest.rfind(g, 0) == 0) {
                        rest = rest.substr(g.size());
                        found = true;
                        break;
                    }
                // Without this break a remainder that no given-name character matches would keep
                // the loop running forever.
                if (!found) break;
                ++chars;
            }
            if (rest.empty() && chars >= 1 && chars <= 2) ok = true;
        }
        EXPECT_TRUE(ok) << name;
    }
}

}  // namespace
