// The contests in the world: the enter names this server as the area-rank server, the ranking
// of both districts, the claims once each inside the claim window, and the contest chat's pages.
#include "world_support.h"

namespace {

using nlohmann::json;

// The claim window as the claim test uses it: a claim at kAEnd - 1 is too early, one at kAEnd is
// paid, and one at kIEnd + 1 is refused as over.
constexpr std::int64_t kAEnd = 347090400, kIEnd = 347709600;  // the fixture's yamen contest
constexpr int kToken = 213;                                  // content/contest.json "propID"

class ContestWorld : public worldtest::WorldTest {
  protected:
    // With props 0 the record gets no "props" key at all, which makes a role without the token.
    void role(const std::string& guid, std::int64_t userID, int props) {
        json record = {{"userID", userID}, {"nickName", "林大人"}};
        if (props > 0) record["props"] = {{std::to_string(kToken), props}};
        server_->enter("12", guid, record);
    }
    json rank(const std::string& cmd, json fields, const std::string& guid = "G1") {
        fields["cmd"] = cmd;
        fields["guid"] = guid;
        fields["areaType"] = 12;
        return post("/rank", fields);
    }
    // The userID sent is 1 whatever the role's own is, so a claim that succeeds was settled by the
    // guid. Kind 1 is the district award, kind 2 the personal one.
    json claim(int kind, const std::string& guid = "G1") {
        return rank("010112_RC", {{"rankType", 3}, {"rewardType", kind}, {"userID", 1}}, guid);
    }
    json chat(const std::string& cmd, json fields) {
        fields["cmd"] = cmd;
        fields["guid"] = "G1";
        fields["areaType"] = 12;
        fields["rankType"] = 3;
        return post(std::string(devserver::kChatPath), fields);
    }
};

TEST_F(ContestWorld, the_enter_names_this_server_for_the_contests_and_the_ranking_spans_both_districts) {
    role("G1", 8001, 1);
    const json enter = ask("200200");
    ASSERT_EQ(enter["stat"], 1);
    EXPECT_EQ(enter["info"][0], server_->baseUrl() + "/rank");
    EXPECT_EQ(enter["info"][1], 12);
    ASSERT_EQ(enter["rankInfo"].size(), 3u);
    // The middle pair holds the claimed flags of the two awards: {0, 0} here, {1, 1} once the
    // claim test has taken both.
    EXPECT_EQ(enter["rankInfo"][2], json::array({0, {0, 0}, kToken}));

    const json list = rank("010113_RC", {{"rankType", 3}});
    ASSERT_EQ(list["stat"], 1);
    const json& rows = list["rank"];
    ASSERT_EQ(rows.size(), 13u);
    std::set<std::int64_t> areas;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        areas.insert(rows[i][0].get<std::int64_t>());
        // Neighbours may tie; only a row that outscores the one before it breaks the order.
        if (i > 0) EXPECT_GE(rows[i - 1][3].get<std::int64_t>(), rows[i][3].get<std::int64_t>());
    }
    EXPECT_EQ(areas, (std::set<std::int64_t>{12, 13}));
    // Index 6 counts from zero, hence the seventh place, which the list's info gives as the text
    // "7" and 010111_RC as the number 7.
    EXPECT_EQ(rows[6][4], 8001);  // the role's seeded growth places it seventh
    EXPECT_EQ(list["info"], json::array({"7", 3456789}));
    EXPECT_EQ(rank("010111_RC", {{"rankType", 3}})["info"], json::array({7}));
}

TEST_F(ContestWorld, claims_are_taken_once_each_and_only_inside_the_claim_window) {
    role("G1", 8001, 1);
    now = kAEnd - 1;
    EXPECT_EQ(claim(1)["msg"], "尚未到达领奖时间");
    now = kAEnd;
    const json area = claim(1);
    ASSERT_EQ(area["stat"], 1);
    // The role's district leads: the winners' list, into the ledger.
    EXPECT_EQ(area["reward"][0], json::array({1, 4, 0, 500}));
    EXPECT_EQ(claim(1)["msg"], "奖励已领取");
    const json personal = claim(2);
    ASSERT_EQ(personal["stat"], 1);
    EXPECT_EQ(personal["reward"][0], json::array({1, 4, 0, 400}));  // seventh: ranks 4 to 10
    EXPECT_EQ(claim(2)["msg"], "奖励已领取");
    EXPECT_EQ(ask("200200")["rankInfo"][2][1], json::array({1, 1}));
    // Sums the ingots booked under the claim command. Each award was asked for twice, so 500 + 400
    // = 900 also shows that the refused repeats booked nothing.
    int gold = 0;
    for (const auto& line : server_->ledger("12", "G1"))
        if (line[0] == "010112_RC" && line[1] == 1 && line[2] == 4) gold += line[4].get<int>();
    EXPECT_EQ(gold, 900);

    // Without the prop: the district award, never the personal one; after the window nothing.
    role("G2", 8002, 0);
    EXPECT_EQ(rank("010111_RC", {{"rankType", 3}}, "G2")["info"], json::array());
    EXPECT_EQ(claim(2, "G2")["msg"], "没有领奖资格");
    EXPECT_EQ(claim(1, "G2")["stat"], 1);
    // G3 holds the token and has claimed nothing, so only the clock can be the reason for the
    // refusal.
    role("G3", 8003, 1);
    now = kIEnd + 1;
    EXPECT_EQ(claim(1, "G3")["msg"], "活动已结束");
}

TEST_F(ContestWorld, the_contest_chat_holds_several_pages_of_both_districts_and_grows_by_sends) {
    role("G1", 8001, 1);
    const json newest = chat("0203_CT", {});
    ASSERT_EQ(newest["info"].size(), 6u);
    // An empty loadTime with msgType 0 asks for the newest page. Rows run from oldest to newest,
    // so its last row is the one 0203_CT returns.
    json page = chat("0202_CT", {{"msgType", 0}, {"loadTime", ""}});
    ASSERT_EQ(page["info"].size(), 20u);
    EXPECT_EQ(page["info"].back(), newest["info"]);
    std::set<std::int64_t> areas;
    int pages = 1;
    // Walks back through the history by sending the time of the oldest row held, info[0][4]. The
    // loop ends only on an empty page, so a reply that repeated its boundary row would keep it
    // running.
    while (true) {
        for (const auto& r : page["info"]) areas.insert(r[2].get<std::int64_t>());
        page = chat("0202_CT", {{"msgType", 1}, {"loadTime", page["info"][0][4]}});
        if (page["info"].empty()) break;
        ++pages;
    }
    EXPECT_GE(pages, 3);
    EXPECT_EQ(areas, (std::set<std::int64_t>{12, 13}));
    // With loadTime set to the newest row already known, the reply holds just what came after it:
    // the sent message alone.
    const json sent = chat("0201_CT", {{"msgContent", "同僚们加把劲"}, {"nickName", "林大人"}, {"userID", 8001},
                                        {"loadTime", newest["info"][4]}});
    ASSERT_EQ(sent["info"].size(), 1u);
    EXPECT_EQ(sent["info"][0][3], "同僚们加把劲");
    EXPECT_EQ(chat("0203_CT", {})["info"][3], "同僚们加把劲");
}

}  // namespace
