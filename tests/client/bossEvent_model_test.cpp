// The boss event's rules on the game clock, its HP texts and the mapping of its replies.
#include <gtest/gtest.h>

#include "model_fixture.h"
#include "scene/active/multiActiveViewModel.h"
#include "tools/timelib.h"

using nlohmann::json;
using scene::active::multiActiveViewModel;
namespace bossEvent = scene::active::bossEvent;

namespace {

// A whole number of 86400-second days, so hours of the day can be added to it directly.
constexpr int64_t kDay = 3650 * 86400;       // a midnight, far from the epoch
constexpr int64_t kMidnight = kDay + 86400;  // the coming one
// 10:00 and 20:00 on that day, matching the pStart 10 and pEnd 20 that SetUp gives event 7. The
// two must change together.
constexpr int64_t kStart = kDay + 10 * 3600, kEnd = kDay + 20 * 3600;

// Fills the global serverData and userModel tables with one event and its three props, so each
// test works on known rows and can then bend them through event() and hold().
class BossModel : public modeltest::ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        // aEnd is 11:00, so the event as a whole ends while the daily hours still run to 20:00,
        // which lets the two limits be told apart.
        event(7, 10, 20, kStart + 3600);
        serverData::data["buyItem"] = json::array(
            {{{"activeID", 7},
              {"buy", {{{"propID", 301}, {"integral", 50}, {"limitTimes", 3}, {"costFormat", {1, 4, 0, 20}}, {"sceneID", 0}},
                       {{"propID", 302}, {"integral", 500}, {"limitTimes", 1}, {"costFormat", json::array()}, {"sceneID", 0}},
                       {{"propID", 303}, {"integral", 80}, {"limitTimes", 0}, {"costFormat", json::array()}, {"sceneID", 10}}}}}});
        // The record holds every configured item, held or not.
        for (int id : {301, 302, 303, 999}) userModel::data.props[id].propID = id;
    }
    // The game clock is shared by all tests in the process, so the instant a test set is cleared
    // here rather than left for the next one.
    void TearDown() override {
        timelib::setCurTime(0);
        ModelTest::TearDown();
    }
    // Replaces the whole activeDetail list, so only the latest event exists. pStart and pEnd are
    // hours of the day, while aEnd is an absolute second.
    void event(int64_t id, int pStart, int pEnd, int64_t aEnd) {
        serverData::data["activeTime"]["8"]["activeDetail"] = json::array(
            {{{"smallType", id}, {"name", "天降神兵"}, {"iStart", kDay - 86400}, {"aStart", kDay - 86400}, {"aEnd", aEnd},
              {"iEnd", aEnd + 86400}, {"computeTime", 3600}, {"pStart", pStart}, {"pEnd", pEnd}}});
    }
    // Sets the count rather than adding to it, so hold(id, 0) makes a prop run out.
    void hold(int propID, int64_t n) { userModel::data.props[propID].number = n; }
    multiActiveViewModel m;
};

// Refusals follow the daily hours, while the time status follows the event's own end. At 11:00:01
// the time status is already 2, yet a prop may still be used. At exactly 20:00 the living boss
// already reads 3, though use is refused only from the next second.
TEST_F(BossModel, windows_and_statuses_at_their_edges) {
    // aEnd lies inside today's hours, an hour after their start.
    struct Case {
        const char* name;
        int64_t now, hp;
        const char* refusal;  // "" when a prop may be used
        int boss, time;
        int64_t left;
    };
    const Case cases[] = {
        {"a second before today's start", kStart - 1, 10, "今日活动尚未开启！", 0, 0, 1},
        {"at today's start", kStart, 10, "", 0, 1, 0},
        {"at the event's end", kStart + 3600, 10, "", 0, 1, 0},
        {"a second after the event's end", kStart + 3601, 10, "", 0, 2, 0},
        {"at today's end, boss alive", kEnd, 10, "", 3, 2, 0},
        {"a second after today's end", kEnd + 1, 10, "今日活动已结束！", 3, 2, 0},
        {"boss dead before the end", kStart + 10, 0, "", 1, 1, 0},
        {"boss dead after the end", kEnd + 1, -5, "今日活动已结束！", 1, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        timelib::setCurTime(c.now);
        m.data.txtBloodValue = c.hp;
        const auto refusal = m.dropRefusal(7);
        // No refusal is an empty optional, folded into "" so that one comparison covers both
        // outcomes.
        EXPECT_EQ(refusal.value_or(""), c.refusal);
        EXPECT_EQ(m.getBossStatus(7), c.boss);
        const auto t = m.getTimeStatus(7);
        EXPECT_EQ(t.status, c.time);
        EXPECT_EQ(t.left, c.left);
    }
    // The opened box outranks every other state.
    m.data.isPrize = 1;
    // The clock still stands at kEnd + 1 from the last case, where a boss with HP left would
    // otherwise read 3.
    m.data.txtBloodValue = 10;
    EXPECT_EQ(m.getBossStatus(7), multiActiveViewModel::kBoxOpened);
}

TEST_F(BossModel, hours_to_midnight_and_an_event_without_a_record) {
    // Hour 24 must not wrap to 0: the window ends at kDay + 24 * 3600, which is kMidnight, so
    // 23:59:59 still lies inside it.
    event(7, 0, 24, kMidnight + 86400 * 3);
    timelib::setCurTime(kMidnight - 1);
    EXPECT_EQ(bossEvent::dailyWindow(m.getMultiActiveTimeConfig(7), timelib::get24Sec()).end, kMidnight);
    EXPECT_FALSE(m.dropRefusal(7));
    m.data.txtBloodValue = 1;
    EXPECT_EQ(m.getBossStatus(7), multiActiveViewModel::kAlive);

    EXPECT_FALSE(m.getIsOpen(8));
    EXPECT_TRUE(m.getIsOpen(7));
    // An event with no time record reads as ended, the same 2 as one past its aEnd.
    EXPECT_EQ(m.getTimeStatus(8).status, 2);
    EXPECT_FALSE(m.getMultiActiveConfig(7));  // a time record but no allpowerful row
}

// A quarter's upper edge belongs to the lower figure: 25% gives 1, 25.01% gives 2, 75% gives 3 and
// 76% gives 4. A sliver such as 1 of 1000000 shows "0.00", not "0". Negative HP and a full value
// of 0 both give "0" and figure 1, so nothing is divided by zero.
TEST_F(BossModel, hp_text_and_figure_by_quarter) {
    struct Case {
        int64_t left, full;
        const char* text;
        int role;
    };
    const Case cases[] = {
        {100, 100, "100", 4}, {1, 3, "33.33", 2},     {1, 8, "12.5", 1},  {25, 100, "25", 1},
        {2501, 10000, "25.01", 2}, {1, 1000000, "0.00", 1}, {0, 100, "0", 1}, {-3, 100, "0", 1},
        {75, 100, "75", 3}, {76, 100, "76", 4},       {5, 0, "0", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(bossEvent::hpText(c.left, c.full), c.text);
        EXPECT_EQ(bossEvent::rolePicture(c.left, c.full), c.role);
    }
}

// The first %s or %d takes the text, whatever its letter. Later placeholders and sequences such as
// %n stay as plain characters, since handing them to printf would make it look for arguments that
// were not passed.
TEST_F(BossModel, server_formats_take_one_placeholder_and_nothing_else) {
    const std::pair<const char*, const char*> cases[] = {
        {"%s 击中魔将！", "神兵 击中魔将！"}, {"积分 %d", "积分 神兵"}, {"%n%x %s %s", "%n%x 神兵 %s"},
        {"无占位", "无占位"}, {"%", "%"}, {"", ""},
    };
    for (auto [format, shown] : cases) EXPECT_EQ(bossEvent::fill(format, "神兵"), shown) << format;
}

TEST_F(BossModel, storage_and_the_chosen_prop) {
    EXPECT_FALSE(m.propIndex(7));
    EXPECT_FALSE(m.getSelectPropID(7));
    hold(303, 2);
    hold(302, 1);
    hold(999, 5);  // not an event prop
    // 303 was given first, yet 302 leads the list. 301 has a record but no count, so it is left
    // out.
    EXPECT_EQ(m.getStoragePorpList(7), (std::vector<int>{302, 303}));
    EXPECT_EQ(m.getSelectPropID(7), 302);
    m.data.selectPropID = 303;
    EXPECT_EQ(m.getSelectPropID(7), 303);
    hold(303, 0);  // the chosen one ran out: nothing, though 302 is held
    EXPECT_FALSE(m.getSelectPropID(7));
    EXPECT_EQ(m.propIndex(7), 302);
    // The damage is the integral of the prop's buy row; 999 has no row and gives 0.
    EXPECT_EQ(m.getPropHurt(7, 302), 500);
    EXPECT_EQ(m.getPropHurt(7, 999), 0);
}

TEST_F(BossModel, purchases_and_exchanges_count_and_move_the_record) {
    const json enter = {{"info", {120, 0}}, {"buy", {{302, 1}}}, {"exchange", {{5, 2}}}};
    m.mappingEnter(&enter);
    EXPECT_EQ(m.data.surIntegral, 120);
    userModel::data.gold = 100;

    m.mapPurchase(301, {1, 4, 0, 20});  // a first purchase the enter reply did not list
    EXPECT_EQ(m.getBuyPropNum(301), 1);
    m.mapPurchase(301, {1, 4, 0, 20});
    EXPECT_EQ(m.getBuyPropNum(301), 2);
    EXPECT_EQ(m.getBuyPropNum(302), 1);
    // Two purchases at 20 each, the last number of the cost, take 100 down to 60.
    EXPECT_EQ(userModel::data.gold, 60);
    EXPECT_EQ(userModel::data.props[301].number, 2);
    m.mapPurchase(302, json::array());  // free
    EXPECT_EQ(userModel::data.gold, 60);
    EXPECT_EQ(userModel::data.props[302].number, 1);

    m.mapExchange({{"info", {70, {2, 301, 0, 3}}}}, 5);
    m.mapExchange({{"info", {40, {2, 301, 0, 1}}}}, 6);
    EXPECT_EQ(m.data.surIntegral, 40);  // the server's total, nothing taken off here
    // The enter reply listed 2 exchanges for row 5, and this one makes 3; row 6 was not listed and
    // starts from nothing.
    EXPECT_EQ(m.getExchangeNum(5), 3);
    EXPECT_EQ(m.getExchangeNum(6), 1);
    // 2 bought, then 3 and 1 from the exchanges.
    EXPECT_EQ(userModel::data.props[301].number, 6);
}

TEST_F(BossModel, a_use_that_finds_the_boss_dead_still_pays_and_spends) {
    hold(301, 2);
    const json reply = {{"info", {0, {4, 900}, {"群英会", 2, 3000}, {{2, 302, 0, 1}}, 0, 450, 0, "魔将已被他人击杀"}},
                        {"rank", {{"甲", 0, 900}}}, {"aRank", json::array()}, {"notice", {{"甲", 301, {{2, 302, 0, 1}}}}}};
    m.mapPropUse(reply, 301);
    EXPECT_EQ(m.data.txtBloodValue, 0);
    EXPECT_EQ(m.data.isMykill, 0);
    EXPECT_EQ(m.data.killText, "魔将已被他人击杀");
    EXPECT_EQ(m.data.surIntegral, 450);
    EXPECT_EQ(userModel::data.props[301].number, 1);
    // The notice repeats the same reward row, but only the one in info is paid, so the count is 1
    // and not 2.
    EXPECT_EQ(userModel::data.props[302].number, 1);
    EXPECT_EQ(m.data.perDataInfo[1], json({4, 900}));
    EXPECT_EQ(m.data.todoNotice.size(), 1u);
    EXPECT_EQ(m.getBossStatus(7), multiActiveViewModel::kDead);

    // A hostile reply: wrong types read as defaults, nothing thrown.
    m.mapPropUse({{"info", "x"}, {"rank", 5}, {"notice", {{"a", "b"}}}}, 301);
    // nlohmann turns the braces {{"a", "b"}} into an object, not a list of rows, so notice has the
    // wrong shape too.
    EXPECT_EQ(m.data.txtBloodValue, 0);
    EXPECT_TRUE(m.data.rankOneTopTen.empty());
}

TEST_F(BossModel, claims_stamp_their_rank_type_and_the_box) {
    // One pair per rank type, type 1 first, with the claim state second. Claiming type 1 must
    // leave the pair of type 2 alone.
    m.data.myInfo = {{3, 2}, {"未上榜", 1}};
    m.mapClaim({{"reward", {{2, 302, 0, 2}}}}, 1);
    EXPECT_EQ(m.claimStateOf(1), multiActiveViewModel::kClaimed);
    EXPECT_EQ(m.claimStateOf(2), multiActiveViewModel::kNotQualified);
    EXPECT_EQ(userModel::data.props[302].number, 2);
    // Type 0 is the box: it sets isPrize instead of stamping a rank pair.
    m.mapClaim({{"reward", {{2, 302, 0, 1}}}}, 0);
    EXPECT_EQ(m.data.isPrize, 1);
    m.data.myInfo = json::array();  // claimed without a 091303 answer: the pair is made
    m.mapClaim({{"reward", json::array()}}, 2);
    EXPECT_EQ(m.claimStateOf(2), multiActiveViewModel::kClaimed);
}

}  // namespace
