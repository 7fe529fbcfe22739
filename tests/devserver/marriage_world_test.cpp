// The world's marriage shrine: proposals of an area's players seen and answered by each other,
// prices paid and returned, the proposer told of a marriage once, refusals and time-outs reaching
// the proposing child, the regular houses answering whole-area proposals.
#include <algorithm>

#include "devserver/world_support.h"

namespace {

using worldtest::json;
using worldtest::kStart;

// Two roles share area 12, so what G1 proposes G2 can see and answer. The helpers read the
// server's own state, which lets a test check what a reply does not show.
class Shrine : public worldtest::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // G1 has the seeded children (林七郎, a boy of rank 3, is free); G2 one free girl of rank 3.
        server_->enter("12", "G1", {{"userID", 91001}, {"nickName", "甲"}, {"gold", 5000}});
        // The tests read the row's last two places: 18 holds the request number and 19 the pair of
        // marriage status and details, here 0 with nothing, a child free to marry.
        const json girl = {201, "钱三娘", 1, 2, 1, 3, 30, 0, 200, 150, 100, 100, 0, 3, 0, 0, 1, 0, 0, {0, json::array()}};
        server_->enter("12", "G2",
                       {{"userID", 91002}, {"nickName", "乙"}, {"gold", 5000}, {"modules", {{"children", {{"children", {girl}}}}}}});
    }
    // The state is held in a local because state() returns a copy, and looping over a part of that
    // temporary would leave the loop reading freed memory. An unknown id gives null.
    json child(std::int64_t id, const std::string& guid = "G1") {
        const json held = state(guid);
        for (const auto& row : held["modules"]["children"]["children"])
            if (row[0] == id) return row;
        return nullptr;
    }
    std::int64_t gold(const std::string& guid = "G1") { return state(guid)["gold"]; }
    // A role with no row for item 55 counts as 0, so a difference between two readings holds
    // either way.
    std::int64_t pills(const std::string& guid) {
        const json held = state(guid);
        for (const auto& row : held["items"])
            if (row[0] == 55) return row[1];
        return 0;
    }
    // Each notice pairs a child's id with the row of its spouse. Null means no notice for that
    // child, which is how the tests prove that a marriage is told once or not yet.
    static json announced(const json& enter, std::int64_t childID) {
        for (const auto& n : enter["notice"])
            if (n[0] == childID) return n[1];
        return nullptr;
    }
};

TEST_F(Shrine, a_proposal_to_the_area_is_answered_by_another_player_and_the_proposer_told_once) {
    ask("150200");  // the seeded proposals settle first
    const json made = ask("150201", {{"childID", 112}, {"useType", 2}, {"marryType", 1}, {"goalUserID", 0}});
    ASSERT_EQ(made["stat"], 1) << made.dump();
    // Place 19 starts with the status: 1 offered to the area, 2 offered to one player, 3 refused,
    // 4 timed out, 5 married, 0 free again.
    EXPECT_EQ(made["child"][19][0], 1);
    EXPECT_EQ(gold(), 5000 - 300);
    const std::int64_t requestID = made["child"][18];

    // The list may hold other candidates too, so the offer is found by its request number in place
    // 8. If it is missing, offer stays null and the test stops.
    const json seen = ask("150202", {{"childID", 201}}, "G2");
    json offer;
    for (const auto& r : seen["info"][1])
        if (r[8] == requestID) offer = r;
    ASSERT_FALSE(offer.is_null()) << seen.dump();
    EXPECT_EQ(offer[1], "甲");
    EXPECT_EQ(offer[3], "林七郎");
    EXPECT_EQ(offer[6], 180 + 160 + 150 + 110);

    // Read before the wedding, so the later check finds the proposer's three pills whether they
    // are paid at the answer or at his next visit.
    const std::int64_t before = pills("G1");
    const json wed = ask("150204", {{"childID", 201}, {"requestID", requestID}, {"useType", 2}, {"index", 1}}, "G2");
    EXPECT_EQ(wed["info"][0], 4);
    EXPECT_EQ(wed["info"][1], json({{2, 55, 0, 3}}));
    EXPECT_EQ(wed["child"][19][0], 5);
    EXPECT_EQ(wed["child"][19][1][1], "林七郎");
    // The accepting side pays as well: 300 here, on top of the proposer's 300.
    EXPECT_EQ(gold("G2"), 5000 - 300);
    // Taken: nobody marries it again, and the consented candidate is gone from the cached list.
    EXPECT_EQ(ask("150204", {{"childID", 201}, {"requestID", requestID}, {"useType", 2}}, "G2")["info"][0], 2);
    const json left = ask("150202", {{"childID", 201}}, "G2");
    for (const auto& r : left["info"][1]) EXPECT_NE(r[8], requestID);

    const json told = ask("150200");
    EXPECT_EQ(announced(told, 112)[1], "钱三娘");
    EXPECT_EQ(announced(told, 112)[8], "乙");
    EXPECT_EQ(pills("G1"), before + 3);
    EXPECT_TRUE(announced(ask("150200"), 112).is_null());
    EXPECT_EQ(ask("150205", {{"childID", 112}, {"requestID", requestID}})["info"][0], 2);
}

TEST_F(Shrine, a_proposal_to_one_player_is_listed_for_him_and_a_refusal_reaches_the_child) {
    // Both refused attempts must cost nothing and leave 114 free, or the proposal below and the
    // final balance of 5000 would fail.
    EXPECT_EQ(ask("150201", {{"childID", 114}, {"useType", 2}, {"marryType", 2}, {"goalUserID", 91001}})["msg"],
              "不能向自己提亲！");
    EXPECT_EQ(ask("150201", {{"childID", 114}, {"useType", 2}, {"marryType", 2}, {"goalUserID", 99999}})["msg"], "玩家不存在");
    const json made = ask("150201", {{"childID", 114}, {"useType", 2}, {"marryType", 2}, {"goalUserID", 91002}});
    EXPECT_EQ(made["child"][19], json({2, {kStart, 91002, "乙"}}));
    const std::int64_t requestID = made["child"][18];
    const json incoming = ask("150207", {}, "G2");
    ASSERT_EQ(incoming["info"].size(), 4u);  // three seeded, and 甲's
    EXPECT_EQ(incoming["info"][3][8], requestID);
    EXPECT_EQ(ask("150200", {}, "G2")["info"][0], 4);

    ask("150206", {{"requestID", requestID}}, "G2");
    EXPECT_EQ(ask("150207", {}, "G2")["info"].size(), 3u);
    // The refusal is written to the proposer's child before G1 sends anything. The price waits for
    // the 150205 call, which returns 100 and frees the child.
    EXPECT_EQ(child(114)[19][0], 3);
    const json back = ask("150205", {{"childID", 114}, {"requestID", requestID}});
    EXPECT_EQ(back["info"], json({3, {{1, 4, 0, 100}}}));
    EXPECT_EQ(back["child"][19][0], 0);
    EXPECT_EQ(gold(), 5000);
    // Request number 0 refuses every proposal still waiting, here the three seeded ones.
    ask("150206", {{"requestID", 0}}, "G2");
    EXPECT_EQ(ask("150207", {}, "G2")["info"], json::array());
}

TEST_F(Shrine, a_proposal_runs_three_days_and_its_price_comes_back_once_withdrawn) {
    const json made = ask("150201", {{"childID", 114}, {"useType", 2}, {"marryType", 2}, {"goalUserID", 80001}});
    ASSERT_EQ(made["stat"], 1);
    // The limit is inclusive: at exactly 259200 seconds the proposal has already timed out.
    now = kStart + 3 * 86400;
    json statuses = ask("150200")["child"];
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), json({114, 4})), statuses.end()) << statuses.dump();
    const json back = ask("150205", {{"childID", 114}, {"requestID", made["child"][18]}});
    EXPECT_EQ(back["info"][0], 4);
    // Withdrawn once: a second withdrawal finds nothing to return.
    EXPECT_EQ(ask("150205", {{"childID", 114}, {"requestID", made["child"][18]}})["info"][0], 0);
    EXPECT_EQ(gold(), 5000);
}

TEST_F(Shrine, the_regular_houses_answer_a_whole_area_proposal_after_half_an_hour) {
    // The seed's 林十娘 proposed an hour before the role was made: answered at the first visit.
    const json first = ask("150200");
    ASSERT_FALSE(announced(first, 115).is_null()) << first.dump();
    EXPECT_EQ(announced(first, 115)[12], 1);  // a boy of her rank
    EXPECT_EQ(announced(first, 115)[2], 2);
    const json made = ask("150201", {{"childID", 101}, {"useType", 2}, {"marryType", 1}});
    ASSERT_EQ(made["stat"], 1);
    // One second short of 1800 there is no answer yet; at 1800 exactly there is.
    now = kStart + 1799;
    EXPECT_TRUE(announced(ask("150200"), 101).is_null());
    now = kStart + 1800;
    EXPECT_EQ(announced(ask("150200"), 101)[2], 4);
    EXPECT_EQ(child(101)[19][0], 5);
}

TEST_F(Shrine, candidates_renew_free_each_hour_or_at_once_for_a_hundred_ingots) {
    const json first = ask("150202", {{"childID", 112}});
    ASSERT_FALSE(first["info"][1].empty());
    for (const auto& r : first["info"][1]) {
        EXPECT_EQ(r[4], 2);  // girls
        EXPECT_EQ(r[5], 3);  // of his rank
    }
    now = kStart + 3599;
    EXPECT_EQ(ask("150202", {{"childID", 112}})["info"][0], kStart);
    // A paid renewal also restarts the free hour: drawn at 3599, the list next renews free at 3599
    // + 3600 = 7199, not at 3600.
    EXPECT_EQ(ask("150203", {{"childID", 112}})["info"][0], kStart + 3599);
    EXPECT_EQ(gold(), 4900);
    now = kStart + 3599 + 3600;
    EXPECT_EQ(ask("150202", {{"childID", 112}})["info"][0], kStart + 3599 + 3600);
    EXPECT_EQ(gold(), 4900);
}

}  // namespace
