// The world's chat and campaign: every area has players talking, a role's own card is found, sends
// are dated after the newest row and kept for everyone; battles are decided by the role's soldiers.
#include <fstream>

#include "devserver/world_support.h"

namespace {

using worldtest::json;
using worldtest::kStart;

class Channels : public worldtest::WorldTest {
  protected:
    json chat(json request) { return post(std::string(devserver::kChatPath), request); }
};

TEST_F(Channels, every_area_of_the_area_list_has_its_chat_dated_back_from_now) {
    std::ifstream in(testsupport::sourceDir() + "/devserver/fixtures/Route.json");
    const json route = json::parse(in);
    for (const auto& area : route["url"]) {
        const json page = chat({{"cmd", "0002_CT"}, {"areaType", area["areaType"]}, {"loadTime", ""}, {"guid", "G1"}});
        ASSERT_GE(page["info"].size(), 5u) << area["areaType"];
        for (const auto& row : page["info"]) {
            EXPECT_EQ(row[2], area["areaType"]);
            EXPECT_LE(row[4].get<std::string>(), "2026-12-31 10:00:00");  // stamped before now, not in 2019
            EXPECT_GE(row[4].get<std::string>(), "2026-12-31 08:00:00");
        }
    }
}

TEST_F(Channels, a_send_follows_the_newest_row_and_a_players_own_card_is_found) {
    server_->enter("12", "G1", {{"userID", 300001}, {"nickName", "林大人"}, {"officeLV", 4}});
    const json sent = chat({{"cmd", "0001_CT"},
                            {"guid", "G1"},
                            {"areaType", 12},
                            {"userID", 300001},
                            {"nickName", "林大人"},
                            {"msgContext", "\"引号\" 与 \\ 反斜杠"},
                            {"loadTime", ""},
                            {"cTime", kStart - 7200}});  // a client clock behind the rows
    ASSERT_EQ(sent["stat"], 1);
    const json newest = sent["info"].back();
    EXPECT_EQ(newest[3], "\"引号\" 与 \\ 反斜杠");
    EXPECT_GT(newest[4].get<std::string>(), sent["info"][sent["info"].size() - 2][4].get<std::string>());
    // Another player of the area reads it.
    EXPECT_EQ(chat({{"cmd", "0003_CT"}, {"guid", "G2"}, {"areaType", 12}})["info"][3], newest[3]);
    // Tapping one's own name finds one's own card; a seeded player's card names a chapter there is.
    const json mine = chat({{"cmd", "0005_CT"}, {"guid", "G1"}, {"userID", 300001}, {"areaType", 12}});
    ASSERT_EQ(mine["stat"], 1);
    EXPECT_EQ(mine["info"][1], "林大人");
    EXPECT_EQ(mine["info"][2], 4);
    EXPECT_EQ(chat({{"cmd", "0005_CT"}, {"guid", "G1"}, {"userID", 200001}})["info"][11], "0120305");
    EXPECT_EQ(chat({{"cmd", "0005_CT"}, {"guid", "G1"}, {"userID", 1}})["msg"], "玩家不存在");
    // The cross-server send spends a horn of the role's own.
    server_->enter("12", "G1", {{"props", {{"129", 1}}}});
    const json horn = {{"cmd", "170101"}, {"guid", "G1"}, {"userID", 300001}, {"msgContent", "一"}, {"areaType", 12}};
    EXPECT_EQ(ask("170101", horn)["stat"], 1);
    EXPECT_EQ(ask("170101", horn)["msg"], "道具不足！");
}

TEST_F(Channels, a_battle_spends_the_roles_soldiers_and_moves_its_place) {
    server_->enter("12", "G1", {{"soldier", 100000}});
    EXPECT_EQ(ask("100100")["info"], json({1, 2000, ""}));
    struct Step {
        std::string map;
        std::int64_t soldier, enemy;
    } steps[] = {
        {"0010102", 100000 - 1600, 3000},  // a new step: 2000 x 1.5
        {"0010201", 98400 - 2400, 2600},   // a new stronghold
    };
    for (const auto& s : steps) {
        const json r = ask("100101");
        EXPECT_EQ(r["map"][0], s.map);
        EXPECT_EQ(r["info"][0], s.soldier);
        EXPECT_EQ(r["npc"][1], s.enemy);
    }
    EXPECT_EQ(state()["soldier"], 98400 - 2400);
    EXPECT_EQ(ask("010102")["map"][0], "0010201");  // the login knows the place
    // A lost battle costs every soldier and leaves the enemy what it had, less 90 % of them.
    server_->enter("12", "G1", {{"soldier", 1000}});
    const json lost = ask("100101");
    EXPECT_EQ(lost["info"][0], 0);
    EXPECT_EQ(lost["npc"][1], 2600 - 900);
    EXPECT_EQ(ask("100101")["msg"], "兵力不足，无法开战！");
}

}  // namespace
