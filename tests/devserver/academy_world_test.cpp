// The world's academy: rooms shared by an area's players, opened with a token, desks taken by
// sitting or by quarrel, studies settled once with whole minutes, levels raised on the exp total.
#include "devserver/world_support.h"

namespace {

using worldtest::json;
using worldtest::kStart;

class Academy : public worldtest::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Two scholars of office 8: G1 with two tokens and the higher merit.
        server_->enter("12", "G1", {{"userID", 91001}, {"nickName", "甲"}, {"officeLV", 8}, {"exp", 5000}, {"props", {{"184", 2}}}});
        server_->enter("12", "G2", {{"userID", 91002}, {"nickName", "乙"}, {"officeLV", 8}, {"exp", 3000}});
    }
    std::int64_t tokens() {
        const json held = state();
        for (const auto& row : held["items"])
            if (row[0] == 184) return row[1];
        return 0;
    }
    static const json* roomIn(const json& enter, std::int64_t teamID) {
        for (const auto& r : enter["teamList"])
            if (r[0] == teamID) return &r;
        return nullptr;
    }
};

TEST_F(Academy, a_room_opened_with_a_token_is_seen_and_joined_by_another_player_and_kept) {
    const json made = ask("210104");
    ASSERT_EQ(made["stat"], 1);
    EXPECT_EQ(made["info"][0], kStart + 7200);
    EXPECT_EQ(made["teamInfo"][0][2], "甲");
    EXPECT_EQ(made["teamNotice"][0][0], 1);
    EXPECT_EQ(tokens(), 1);  // one spent
    EXPECT_EQ(ask("210104")["msg"], "你已经在学习中");

    const json mine = ask("210100");
    const std::int64_t teamID = mine["info"][0];
    ASSERT_GT(teamID, 0);
    const json seen = ask("210100", {}, "G2");
    const json* row = roomIn(seen, teamID);
    ASSERT_TRUE(row) << seen.dump();
    EXPECT_EQ((*row)[2], "甲");
    EXPECT_EQ((*row)[3], 1);
    EXPECT_EQ(ask("210106", {{"userID", "91001"}}, "G2")["info"][1], teamID);
    EXPECT_EQ(ask("210106", {{"userID", "0091001"}}, "G2")["info"], json::array());

    now = kStart + 600;
    const json sat = ask("210102", {{"teamID", teamID}, {"seatID", 2}}, "G2");
    EXPECT_EQ(sat["info"], json({teamID, 0}));
    EXPECT_EQ(sat["teamInfo"][2][2], "乙");
    EXPECT_EQ(ask("210102", {{"teamID", teamID}, {"seatID", 2}}, "G2")["msg"], "你已经在学习中");
    // Ten minutes for the owner at office 8's 80 a minute; the one just seated none yet.
    const json room = ask("210101", {{"teamID", teamID}}, "G2");
    EXPECT_EQ(room["teamInfo"][0][7], 800);
    EXPECT_EQ(room["teamInfo"][2][7], 0);
    EXPECT_EQ(ask("210106", {{"userID", "91002"}}, "G1")["info"][0], 1);
}

TEST_F(Academy, a_study_is_settled_once_in_whole_minutes_when_its_room_ends) {
    const std::int64_t teamID = [&] {
        ask("210104");
        return ask("210100")["info"][0].get<std::int64_t>();
    }();
    now = kStart + 59;
    ask("210102", {{"teamID", teamID}, {"seatID", 1}}, "G2");
    now = kStart + 7200 + 5000;
    const json owner = ask("210100");
    EXPECT_EQ(owner["info"][0], 0);
    EXPECT_EQ(owner["info"][6], json({1, 7200, 120 * 80, 0}));
    EXPECT_EQ(owner["info"][2], 120 * 80);
    EXPECT_EQ(ask("210100")["info"][6], json({0, 0, 0, 0}));  // told once
    EXPECT_TRUE(roomIn(owner, teamID) == nullptr);
    // 7141 seconds at the desk: 119 whole minutes.
    EXPECT_EQ(ask("210100", {}, "G2")["info"][6], json({1, 7141, 119 * 80, 0}));
}

TEST_F(Academy, a_quarrel_goes_by_office_then_merit_and_the_one_forced_off_waits) {
    // 乙 sits first; 甲 (same office, more merit) takes the desk; 乙 is settled and waits an hour.
    ask("210102", {{"teamID", 502}, {"seatID", 2}}, "G2");
    now = kStart + 300;
    const json won = ask("210103", {{"teamID", 502}, {"seatID", 2}, {"userID", 91002}});
    EXPECT_EQ(won["info"], json({1, 502, 0, 0}));
    EXPECT_EQ(won["teamInfo"][2][2], "甲");
    EXPECT_EQ(won["teamNotice"].back()[0], 3);
    const json kicked = ask("210100", {}, "G2");
    EXPECT_EQ(kicked["info"][6], json({2, 300, 5 * 80, "甲"}));
    EXPECT_EQ(kicked["info"][3], kStart + 300 + 3600);
    EXPECT_EQ(ask("210102", {{"teamID", 503}, {"seatID", 1}}, "G2")["msg"], "冷却时间未到，先休息一下吧");

    // Against the regulars of room 504 (office 6 and 5, merit 20000): office decides for G2.
    now = kStart + 300 + 3601;
    const json lower = ask("210103", {{"teamID", 504}, {"seatID", 1}, {"userID", 31030}}, "G2");
    EXPECT_EQ(lower["info"][0], 1);
    // A member of higher office may not be quarrelled with; one no longer at that desk was taken
    // first; a lower office loses to a higher one whatever the merit.
    server_->enter("12", "G3", {{"userID", 91003}, {"nickName", "丙"}, {"officeLV", 9}, {"exp", 10}});
    EXPECT_EQ(ask("210103", {{"teamID", 505}, {"seatID", 1}, {"userID", 31040}}, "G3")["info"][2], 3);
    EXPECT_EQ(ask("210103", {{"teamID", 504}, {"seatID", 1}, {"userID", 31030}}, "G3")["info"][2], 2);
    EXPECT_EQ(ask("210103", {{"teamID", 501}, {"seatID", 1}, {"userID", 30001}}, "G3")["info"][0], 1);
}

TEST_F(Academy, a_lost_quarrel_keeps_the_member_safe_for_an_hour) {
    server_->enter("12", "G3", {{"userID", 91003}, {"nickName", "丙"}, {"officeLV", 6}, {"exp", 10}});
    const json lost = ask("210103", {{"teamID", 504}, {"seatID", 1}, {"userID", 31030}}, "G3");
    EXPECT_EQ(lost["info"], json({2, 504, 0, kStart + 3600}));
    EXPECT_EQ(lost["teamNotice"].back()[0], 4);
    now = kStart + 3599;
    EXPECT_EQ(ask("210103", {{"teamID", 504}, {"seatID", 1}, {"userID", 31030}}, "G3")["info"], json({0, 504, 5, kStart + 3600}));
}

TEST_F(Academy, levels_rise_on_the_exp_total_which_is_not_spent_and_reach_the_login) {
    EXPECT_EQ(ask("210105")["msg"], "经验不足，无法升级");
    server_->enter("12", "G1", {{"modules", {{"academy", {{"exp", 650}}}}}});
    EXPECT_EQ(ask("210105")["info"], json({2, 650}));
    EXPECT_EQ(ask("210105")["info"], json({3, 650}));
    EXPECT_EQ(ask("210105")["info"], json({4, 650}));
    EXPECT_EQ(ask("210105")["msg"], "经验不足，无法升级");
    EXPECT_EQ(ask("010102")["base"][20], 4);
    server_->enter("12", "G1", {{"modules", {{"academy", {{"exp", 99999}, {"level", 20}}}}}});
    EXPECT_EQ(ask("210105")["msg"], "翰林院已达最高等级");
}

TEST_F(Academy, the_regulars_rooms_open_again_once_theirs_have_ended) {
    const json first = ask("210100");
    ASSERT_EQ(first["teamList"].size(), 9u);
    now = kStart + 9001;
    const json later = ask("210100");
    ASSERT_EQ(later["teamList"].size(), 9u);
    for (const auto& r : later["teamList"]) EXPECT_GT(r[4].get<std::int64_t>(), kStart + 9001) << r.dump();
}

}  // namespace
