// The district court on the area-rank server: its enter with both districts' totals and the
// board, rivals only of the other district, battles only for a holder of the contest's token and
// only while the contest runs, and what a won duel adds to the own district's total.
#include "world_support.h"

namespace {

using nlohmann::json;

constexpr std::int64_t kAStart = 346586400, kAEnd = 347090400,
                       kIEnd = 347709600;  // the fixture's yamen contest
constexpr int kToken = 213;

class AreaYamenWorld : public worldtest::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        now = kAEnd - 3600;
    }
    void role(const std::string& guid, int props) {
        json record = {{"userID", 8101}, {"nickName", "林大人"}};
        if (props > 0) record["props"] = {{std::to_string(kToken), props}};
        server_->enter("12", guid, record);
    }
    json court(const std::string& cmd, json fields = json::object(), const std::string& guid = "G1") {
        fields["cmd"] = cmd;
        fields["guid"] = guid;
        fields["areaType"] = 12;
        return post("/rank", fields);
    }
    std::int64_t ownTotal(const json& reply) { return reply["aInfo"][0][0][1].get<std::int64_t>(); }
    // The first servant of level 60 the court would send.
    std::int64_t daysServant() {
        const json enter = court("010100_RC", {{"isPlayer", 1}, {"userID", 8101}});
        return enter["info"][0].get<std::int64_t>();
    }
};

TEST_F(AreaYamenWorld, the_enter_answers_both_districts_and_a_board_marked_by_district) {
    role("G1", 1);
    const json enter = court("010100_RC", {{"isPlayer", 1}, {"userID", 8101}});
    ASSERT_EQ(enter["stat"], 1);
    ASSERT_EQ(enter["base"][0].size(), 2u);
    EXPECT_EQ(enter["base"][0][0][0], 12);
    EXPECT_EQ(enter["base"][0][1][0], 13);
    ASSERT_FALSE(enter["base"][1].empty());
    for (const auto& row : enter["base"][1]) EXPECT_TRUE(row[11] == 12 || row[11] == 13) << row;
    EXPECT_EQ(enter["info"].size(), 13u);
}

TEST_F(AreaYamenWorld, battles_need_the_token_whatever_the_client_says_and_a_running_contest) {
    role("G1", 0);
    const std::int64_t servant = daysServant();
    ASSERT_GT(servant, 0);
    // A client that calls itself a participant is not believed.
    json r = court("010103_RC", {{"isPlayer", 1},
                                 {"fightType", 4},
                                 {"enemyUserID", 0},
                                 {"servantID", servant},
                                 {"enemyAreaType", 13}});
    EXPECT_EQ(r["stat"], 0);
    EXPECT_EQ(court("010101_RC")["stat"], 0);

    role("G2", 1);
    struct Case {
        std::int64_t at;
        bool allowed;
    };
    for (const Case c : {Case{kAStart - 1, false}, Case{kAEnd, false}, Case{kIEnd, false},
                         Case{kIEnd + 1, false}, Case{kAEnd - 1, true}}) {
        SCOPED_TRACE(c.at);
        now = c.at;
        EXPECT_EQ(court("010101_RC", {}, "G2")["stat"], c.allowed ? 1 : 0);
    }
}

TEST_F(AreaYamenWorld, a_rival_of_the_other_district_is_fought_and_the_own_total_grows_by_the_score_won) {
    role("G1", 1);
    const std::int64_t servant = daysServant();
    ASSERT_GT(servant, 0);
    const json rival = court("010101_RC");
    ASSERT_EQ(rival["stat"], 1);
    ASSERT_EQ(rival["enemy"].size(), 3u);
    EXPECT_EQ(rival["enemy"][2], 13);
    EXPECT_EQ(rival["enemy"][0].get<std::int64_t>() / 1000, 913) << "a player of the other district's court";
    const std::int64_t before = ownTotal(rival);

    const json ready = court("010103_RC", {{"fightType", 1},
                                           {"enemyUserID", rival["enemy"][0]},
                                           {"servantID", servant},
                                           {"enemyAreaType", 13}});
    ASSERT_EQ(ready["stat"], 1) << ready;
    EXPECT_EQ(ownTotal(ready), before);
    const json fight = court("010104_RC", {{"index", 1}});
    ASSERT_EQ(fight["stat"], 1) << fight;
    EXPECT_EQ(ownTotal(fight), before + fight["result"][1].get<std::int64_t>());
    // The role's own yamen is another court: its day is untouched.
    EXPECT_EQ(ask("130100")["info"][2], 0);
}

}  // namespace
