// The local server's chat channels: pages by paging key, sends dated by the client's clock,
// horns spent by the cross-server send, reports and player information.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "devserver/Chat.h"
#include "support/TestEnv.h"

namespace {

using nlohmann::json;

const json kOk = {{"stat", 1}};

// The index feeds the user ID, the text and the seconds, so row(3) is user 200003 saying 第3条 at
// 09:00:03. The zero-padded seconds keep every time string the same length, which lets text order
// stand for time order.
json row(int i) {
    char time[32];
    std::snprintf(time, sizeof time, "2019-03-03 09:00:%02d", i);
    return json::array({200000 + i, "甲", 12, "第" + std::to_string(i) + "条", time, 0, 0});
}

class LocalChat : public ::testing::Test {
  protected:
    // Runs before each test on a fresh fixture object, so rows sent and horns spent in one test
    // never reach the next.
    void SetUp() override {
        json world = json::array();
        for (int i = 1; i <= 5; ++i) world.push_back(row(i));
        // The values are small on purpose: two rows a page against five seeded rows makes paging
        // visible, and a single horn makes the second cross-server send fail.
        chat.load({{"config", {5000, 5000, 1, 3}},
                   {"pageSize", 2},
                   {"startHorns", 1},
                   {"players", {{"200001", json::array({200001, "甲"})}}},
                   {"world", {{"12", world}}}});
    }
    json ask(const std::string& cmd, json request) { return chat.apply(cmd, request, kOk, 100); }
    devserver::Chat chat;
};

TEST_F(LocalChat, fetches_page_by_their_key) {
    struct Case {
        std::string key;
        int msgType;
        std::vector<std::string> texts;
    };
    // The row dated exactly at the key is left out in both directions. Type 0 with a key is not
    // cut to the page size, so key 09:00:02 gives three rows. Type 1 is cut to the two rows
    // nearest the key, oldest first, so key 09:00:04 gives rows 2 and 3 but not row 1.
    const std::vector<Case> cases = {
        {"", 0, {"第4条", "第5条"}},                     // the latest page
        {"2019-03-03 09:00:02", 0, {"第3条", "第4条", "第5条"}},  // everything newer
        {"2019-03-03 09:00:04", 1, {"第2条", "第3条"}},   // the page before
        {"2019-03-03 09:00:01", 1, {}},                  // nothing older
    };
    for (const auto& c : cases) {
        const auto reply = ask("0002_CT", {{"areaType", 12}, {"loadTime", c.key}, {"msgType", c.msgType}});
        std::vector<std::string> texts;
        for (const auto& r : reply["info"]) texts.push_back(r[3]);
        EXPECT_EQ(texts, c.texts) << c.key << " " << c.msgType;
        EXPECT_EQ(reply["config"], json({5000, 5000, 1, 3}));
    }
    // An area without rows answers an empty page.
    EXPECT_TRUE(ask("0002_CT", {{"areaType", 99}, {"loadTime", ""}})["info"].empty());
}

TEST_F(LocalChat, a_send_is_dated_after_the_newest_row_and_answered_with_the_rows_after_the_key) {
    const auto reply = ask("0001_CT", {{"areaType", 12},
                                       {"userID", 300001},
                                       {"nickName", "乙"},
                                       {"msgContext", "\"引号\" 与 \\ 反斜杠"},
                                       {"loadTime", "2019-03-03 09:00:05"},
                                       {"cTime", 0}});
    // The key is the time of the fifth seeded row, so only the row just sent counts as newer.
    ASSERT_EQ(reply["info"].size(), 1u);
    const auto& sent = reply["info"][0];
    EXPECT_EQ(sent[3], "\"引号\" 与 \\ 反斜杠");  // as typed
    // A client pages by the last time it saw, so a new row dated at or before 09:00:05 would never
    // be fetched. Comparing as text works because the format is fixed-width with the year first.
    EXPECT_GT(sent[4].get<std::string>(), "2019-03-03 09:00:05");
    // Here info is one row rather than a list of rows, so index 3 is the text itself.
    EXPECT_EQ(ask("0003_CT", {{"areaType", 12}})["info"][3], "\"引号\" 与 \\ 反斜杠");
}

TEST_F(LocalChat, the_cross_server_send_spends_horns_and_refuses_without) {
    // This send uses up the player's only horn.
    EXPECT_EQ(ask("170101", {{"userID", 300002}, {"msgContent", "一"}, {"areaType", 12}})["stat"], 1);
    const auto refused = ask("170101", {{"userID", 300002}, {"msgContent", "二"}, {"areaType", 12}});
    EXPECT_EQ(refused["stat"], 0);
    EXPECT_EQ(refused["msg"], "道具不足！");
    const auto cross = ask("0010_CT", {{"loadTime", ""}});
    // One row shows that the refused send left nothing behind in the channel.
    ASSERT_EQ(cross["info"].size(), 1u);
    EXPECT_EQ(cross["info"][0][3], "一");
    // Cross-server rows have six fields, one fewer than world rows.
    EXPECT_EQ(cross["info"][0].size(), 6u);
}

TEST_F(LocalChat, player_information_and_hostile_requests) {
    EXPECT_EQ(ask("0005_CT", {{"userID", 200001}})["info"][1], "甲");
    EXPECT_EQ(ask("0005_CT", {{"userID", 1}})["stat"], 0);
    // Wrong types and a refused reply pass through without a crash.
    EXPECT_EQ(ask("0002_CT", {{"areaType", {{"x", 1}}}, {"loadTime", json::array()}, {"msgType", "x"}})["stat"], 1);
    // A request that is not an object gets the base reply back unchanged.
    EXPECT_EQ(chat.apply("0002_CT", json::array(), kOk, 0), kOk);
    // A base reply that already refuses must not be turned into a success.
    EXPECT_EQ(chat.apply("0002_CT", {{"areaType", 12}}, {{"stat", 0}}, 0)["stat"], 0);
    EXPECT_EQ(ask("0007_CT", {{"allianceID", 0}})["sessionState"], 0);
}

// Rows are read by position, so a missing field would shift the ones after it; hence the exact
// sizes. The seed is const, and operator[] on a const object needs the key to exist, so the file
// must hold all four sections.
TEST(LocalChatSeed, the_shipped_seed_is_complete_and_positional) {
    std::ifstream in(testsupport::sourceDir() + "/devserver/fixtures/_chat.json");
    const json seed = json::parse(in);
    for (const auto& [id, info] : seed["players"].items()) {
        ASSERT_EQ(info.size(), 15u) << id;
        // The lookup key and the ID inside the entry must agree.
        EXPECT_EQ(std::to_string(info[0].get<int64_t>()), id);
        EXPECT_TRUE(info[14].is_array()) << id;
    }
    for (const auto& [area, rows] : seed["world"].items())
        for (const auto& r : rows) EXPECT_EQ(r.size(), 7u) << area;
    for (const auto& [id, rows] : seed["alliance"].items())
        for (const auto& r : rows) EXPECT_EQ(r.size(), 9u) << id;
    for (const auto& r : seed["cross"]) EXPECT_EQ(r.size(), 6u);
}

}  // namespace
