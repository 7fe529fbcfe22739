// The district court's model: the two districts' totals, the leader and the own place, the
// event's windows, the hint texts, and what each command sends and keeps.
#include <gtest/gtest.h>

#include "data/runtimeData.h"
#include "model_fixture.h"
#include "scene/map/areaYamenViewModel.h"

using nlohmann::json;
using scene::map::areaYamenViewModel;
namespace areaYamen = scene::map::areaYamen;

namespace {

// Checks the court's rules without a server: the free functions run over tables of cases, and the
// view model is fed hand-made replies through mappingEnter and refreshData. Both of these fill the
// same district totals, from which the leader, the hint texts and the other district follow. The
// own district comes from userModel, so tests set it before they construct a model. Shared route
// data is cleared after each test.
class AreaYamenModel : public modeltest::ModelTest {
  protected:
    // routeData is global: a base count left behind would change the district numbers in later
    // tests. It is cleared before the base class tears down.
    void TearDown() override {
        runtimeData::data.routeData = json();
        ModelTest::TearDown();
    }
};

TEST_F(AreaYamenModel, totals_give_the_leader_and_the_own_place) {
    constexpr int64_t A = 112, B = 113, C = 199;
    struct Case {
        const char* name;
        areaYamen::Totals totals;
        int64_t own;
        std::optional<int64_t> winner;
        int place;
    };
    // With two rows the second leads unless the first is strictly ahead, so 120 against 120 gives
    // B. A tie still puts both districts in place 2. Place 0 means the own district has no row,
    // and a winner needs two rows.
    const Case cases[] = {
        {"equal totals, own first: the second row leads", {{A, 120}, {B, 120}}, A, B, 2},
        {"equal totals, own second", {{A, 120}, {B, 120}}, B, B, 2},
        {"own behind", {{A, 90}, {B, 150}}, A, B, 2},
        {"own ahead in the second row", {{A, 90}, {B, 150}}, B, B, 1},
        {"first row ahead", {{A, 150}, {B, 90}}, A, A, 1},
        {"own district absent", {{A, 150}, {B, 90}}, C, A, 0},
        {"one row: no winner", {{A, 150}}, A, std::nullopt, 1},
        {"no rows", {}, A, std::nullopt, 0},
        {"negative totals", {{A, -5}, {B, -7}}, B, A, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(areaYamen::winAreaType(c.totals), c.winner);
        EXPECT_EQ(areaYamen::areaRank(c.totals, c.own), c.place);
    }
}

TEST_F(AreaYamenModel, the_reward_period_holds_aEnd_and_iEnd_both) {
    const int64_t aEnd = 5000, iEnd = 9000;
    // Both borders belong to the reward period: 4999 is still running, 5000 and 9000 are reward,
    // 9001 is over.
    const std::pair<int64_t, areaYamen::Window> cases[] = {{aEnd - 1, areaYamen::Window::running},
                                                           {aEnd, areaYamen::Window::reward},
                                                           {iEnd, areaYamen::Window::reward},
                                                           {iEnd + 1, areaYamen::Window::over}};
    for (auto [now, window] : cases) {
        SCOPED_TRACE(now);
        EXPECT_EQ(areaYamen::windowAt(now, aEnd, iEnd), window);
    }
}

TEST_F(AreaYamenModel, hint_texts_name_the_leading_district_by_its_number) {
    // The shown number is the district less this base count: 102 reads as 2, 105 as 5.
    runtimeData::data.routeData = {{"other", {{"basecount", 100}}}};
    userModel::data.myArea = 102;
    areaYamenViewModel m;
    EXPECT_EQ(m.areaType, 102);
    // Without totals there is no leader: the number stays empty.
    EXPECT_EQ(m.getNoEntryHint(1)[1][1].text, "");
    // 105 leads with 90 against 40, so the hint names 5, and that piece alone is orange.
    m.area.aeraTotalInfo = {{102, 40}, {105, 90}};
    const auto kind1 = m.getNoEntryHint(1);
    ASSERT_EQ(kind1.size(), 3u);
    EXPECT_EQ(kind1[0], (scene::map::yamen::Pieces{{"区服衙门活动已结束！", ""}}));
    EXPECT_EQ(kind1[1], (scene::map::yamen::Pieces{{"恭喜 ", ""}, {"5", "orange"}, {" 区取得胜利！", ""}}));
    EXPECT_EQ(kind1[2], (scene::map::yamen::Pieces{{"请参赛区服所有玩家领取奖励哦~", ""}}));
    const auto kind2 = m.getNoEntryHint(2);
    ASSERT_EQ(kind2.size(), 3u);
    // Joining the pieces checks the wording alone, wherever the lines break.
    EXPECT_EQ(scene::map::yamen::joined(kind2[0]) + scene::map::yamen::joined(kind2[1]) +
                  scene::map::yamen::joined(kind2[2]),
              "大人并未参与本次区服衙门活动但所在区服获胜后全体玩家均可领取奖励，请大人为参赛者呐喊助威哦~");
    EXPECT_TRUE(m.getNoEntryHint(3).empty());
    m.area.enemyAreaType = 105;
    EXPECT_EQ(m.districtLabel(), "【5区】");
}

TEST_F(AreaYamenModel, the_enter_reply_gives_totals_board_and_the_other_district) {
    struct Case {
        const char* name;
        json totals;
        int64_t enemy;
    };
    // The other district is the last row that differs from the own 12: 13 in either order, and 15
    // when only 14 and 15 are listed.
    const Case cases[] = {
        {"own first", json{{12, 300}, {13, 500}}, 13},
        {"own second", json{{13, 500}, {12, 300}}, 13},
        {"own absent: the last row that differs", json{{14, 1}, {15, 2}}, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        userModel::data.myArea = 12;
        areaYamenViewModel m;
        // The board is read from the second part of base; the text placed in info must not disturb
        // it.
        const json reply = {
            {"info", {7, 2, 1, 0, 0, 88, 0, 1, json::array(), "not a board", 0, 5, 1}},
            {"base", {c.totals, {{913002, "司马南山", 12, 0, "沈长风", 6, "2026-12-31", 1, 62, 4, 1, 13}}}}};
        m.mappingEnter(&reply);
        EXPECT_EQ(m.area.enemyAreaType, c.enemy);
        EXPECT_EQ(m.area.aeraTotalInfo.size(), 2u);
        ASSERT_EQ(m.data.noticeInfo.size(), 1u);
        // The row's area is its last field, 13, not the 12 that stands third.
        EXPECT_EQ(m.data.noticeInfo[0].area, 13);
        EXPECT_EQ(m.data.yamenIntegral, 88);
    }
}

TEST_F(AreaYamenModel, hostile_totals_are_skipped_and_a_reply_without_them_keeps_them) {
    userModel::data.myArea = 12;
    areaYamenViewModel m;
    // Four rows of totals, of which two survive, and a number where the board's list belongs,
    // which leaves the board empty.
    const json reply = {{"info", json::array()},
                        {"base", {{{"12", "300"}, "x", {nullptr, 4}, {13, "many"}}, 7}}};
    m.mappingEnter(&reply);
    // Numbers as text are read, rows without a district skipped, an unreadable total is 0.
    ASSERT_EQ(m.area.aeraTotalInfo, (areaYamen::Totals{{12, 300}, {13, 0}}));
    EXPECT_TRUE(m.data.noticeInfo.empty());
    m.refreshData(reply::Value(json{{"stat", 1}}));
    EXPECT_EQ(m.area.aeraTotalInfo.size(), 2u);
    // In aInfo the totals are the first element of a list, hence the extra pair of braces; they
    // replace the old ones whole.
    m.refreshData(reply::Value(json{{"aInfo", {{{12, 1}, {13, 2}}}}}));
    EXPECT_EQ(m.area.aeraTotalInfo, (areaYamen::Totals{{12, 1}, {13, 2}}));
}

}  // namespace
