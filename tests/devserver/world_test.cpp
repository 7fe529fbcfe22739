// The local server's world: one state per role that every module changes by the game's rules, kept
// across a restart, its tables by file, its time and its dice.
#include <filesystem>
#include <fstream>
#include <set>

#include "devserver/world_support.h"

namespace {

using worldtest::json;
using worldtest::kStart;

class World : public worldtest::WorldTest {
  protected:
    // A role in the world as a login leaves it (area 12), with these record fields.
    json enter(const json& record, const std::string& guid = "G1") { return server_->enter("12", guid, record); }
    std::int64_t gold(const std::string& guid = "G1") { return state(guid)["gold"].get<std::int64_t>(); }
};

TEST_F(World, one_ingot_balance_runs_through_login_shop_payment_and_mail) {
    EXPECT_EQ(enter(json::object())["base"][10], 300);  // a new role's ingots, as its login says
    // The shop takes them (item offer 3: 50 ingots) and gives the item.
    const json bought = ask("090101", {{"giftID", 3}});
    ASSERT_EQ(bought["stat"], 1);
    EXPECT_EQ(bought["info"][0], 250);
    // A pack's first purchase is doubled, as its tag says; the second is not.
    const json pay = {{"cmd", "000003_R"}, {"userID", state()["userID"]}, {"productID", "1"}, {"areaType", 12}};
    for (const char* order : {"o-1", "o-2"}) {
        json placed = pay;
        placed["orderID"] = order;
        ASSERT_EQ(post("/pay", placed)["stat"], 1);
    }
    EXPECT_EQ(ask("990100", {{"orderList", "o-1"}})["info"][0], 250 + 120);
    EXPECT_EQ(ask("990100", {{"orderList", "o-2"}})["info"][0], 250 + 120 + 60);
    EXPECT_EQ(ask("990100", {{"orderList", "o-2"}})["msg"], "订单未支付");  // credited once
    // A mail's 100 ingots land in the same balance.
    ASSERT_EQ(ask("080101", {{"mailID", 301}})["stat"], 1);
    EXPECT_EQ(gold(), 530);
    EXPECT_EQ(ask("010102")["base"][10], 530);
    EXPECT_EQ(ask("010102")["base"][13], json({1}));  // the pack bought once: its double is spent
}

TEST_F(World, claims_are_remembered_and_a_second_one_is_refused) {
    enter(json::object());
    struct Claim {
        std::string cmd;
        json fields;
    } claims[] = {{"080101", {{"mailID", 301}}},          // a mail's awards
                  {"070101", {{"missionID", 3}}},         // a daily mission reached
                  {"070102", {{"goal", 40}}},             // a box of the day's points
                  {"091000", {{"code", "XINCHUN2027"}}}};  // a gift code
    for (const auto& c : claims) {
        const json first = ask(c.cmd, c.fields);
        ASSERT_EQ(first["stat"], 1) << c.cmd << " " << first.dump();
        if (c.cmd == "091000") ASSERT_EQ(first["codeStat"][0], 0);
        const json before = state();
        const json again = ask(c.cmd, c.fields);
        if (c.cmd == "091000")
            EXPECT_EQ(again["codeStat"][0], -3);
        else
            EXPECT_EQ(again["stat"], 0) << c.cmd;
        EXPECT_EQ(state()["gold"], before["gold"]) << c.cmd;
        EXPECT_EQ(state()["money"], before["money"]) << c.cmd;
    }
    // The main mission, once claimed, moves on to the next one.
    EXPECT_EQ(ask("030100")["mission"][1], 3);
    ASSERT_EQ(ask("070200")["mission"][1], 4);
    EXPECT_EQ(ask("030100")["mission"][1], 4);
    // A read mail is read in the next list too.
    const json list = ask("080100");  // kept: the loop must not outlive the reply
    for (const auto& mail : list["mail"])
        if (mail[0] == 301) EXPECT_EQ(mail[5], 1);
}

TEST_F(World, a_restart_on_the_same_data_folder_continues_the_world) {
    keepData();
    const json reg = post("/uc", {{"cmd", "Register"}, {"userName", "老朋友"}, {"firstPwd", "pw"}});
    ASSERT_EQ(reg["stat"], 1);
    const std::string guid = reg["info"][0].dump();
    ASSERT_EQ(ask("010101", {{"nickName", "林大人"}, {"figureID", 3}}, guid)["stat"], 1);
    ASSERT_EQ(ask("080101", {{"mailID", 301}}, guid)["stat"], 1);
    ASSERT_EQ(ask("090101", {{"giftID", 3}}, guid)["stat"], 1);
    const json before = state(guid);
    now = kStart + 5000;
    restart();
    EXPECT_EQ(post("/uc", {{"cmd", "Login"}, {"userName", "老朋友"}, {"passWord", "pw"}})["info"], reg["info"]);
    EXPECT_EQ(post("/uc", {{"cmd", "Login"}, {"userName", "老朋友"}, {"passWord", "wrong"}})["stat"], 0);
    EXPECT_EQ(ask("010100", {}, guid)["info"][0], 1);
    const json login = ask("010102", {}, guid);
    EXPECT_EQ(login["base"][1], "林大人");
    EXPECT_EQ(login["base"][10], before["gold"]);
    EXPECT_EQ(ask("080101", {{"mailID", 301}}, guid)["stat"], 0);  // still claimed
    EXPECT_EQ(ask("090100", {}, guid)["one"], json({{3, 1}}));
    // Files are written whole: nothing half-written is left, and no password is kept.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data_)) {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(text.find("\"pw\""), std::string::npos) << entry.path();
    }
}

TEST_F(World, a_guid_never_makes_a_path_of_its_own) {
    keepData();
    ask("080100", {}, "../../outside");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data_)) {
        const auto rel = std::filesystem::relative(entry.path(), data_).string();
        EXPECT_EQ(rel.find(".."), std::string::npos) << rel;
        names.insert(rel);
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(data_).parent_path().parent_path() / "outside.json"));
    EXPECT_TRUE(names.contains("players"));
}

TEST_F(World, each_table_is_a_file_and_the_sync_lists_and_sends_them_by_version) {
    const json versions = ask("020100");
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::sourceDir() + "/devserver/fixtures/config"))
        files.insert(entry.path().stem().string());
    std::set<std::string> listed;
    std::int64_t total = 0;
    for (const auto& t : versions["info_Area"]) {
        listed.insert(t[0]);
        total += t[1].get<std::int64_t>();
    }
    EXPECT_EQ(listed, files);
    EXPECT_EQ(enter(json::object())["ver"], total);  // the login names the same total
    const json two = ask("020101", {{"action", {"9001", "9141"}}});
    ASSERT_EQ(two["info"].size(), 2u);
    EXPECT_EQ(two["info"][0][0], "9001");
    EXPECT_EQ(two["info"][0][2].size(), 18u);  // every office
    EXPECT_EQ(two["ver"], total);
    EXPECT_TRUE(ask("020101", {{"action", json::array()}})["info"].empty());
}

TEST_F(World, a_new_role_starts_with_the_seed_dated_from_its_own_start) {
    now = kStart + 12345;
    enter(json::object());
    // The seed's silver row was last gained 1000 s before the role was made.
    const json rows = ask("030200")["info"];
    EXPECT_EQ(rows[0][1], kStart + 12345 - 1000);
    // Counters regain with the world's time: affairs a unit per 1800 s up to the office's cap.
    const json affairs = ask("030300")["affairs"];
    now = kStart + 12345 + 1800;
    EXPECT_EQ(ask("030300")["affairs"][0], affairs[0].get<std::int64_t>() + 1);
}

TEST_F(World, the_dice_vary_from_request_to_request_and_repeat_with_the_seed) {
    auto draws = [this] {
        enter({{"props", {{"30", 40}}}});
        std::vector<json> got;
        for (int i = 0; i < 40; ++i) got.push_back(ask("050100", {{"propID", 30}, {"num", 1}})["info"][1]);
        return got;
    };
    const auto first = draws();
    std::set<std::string> kinds;
    for (const auto& d : first) kinds.insert(d.dump());
    EXPECT_GT(kinds.size(), 1u);  // a box gives one of its pills, not the same every time
    restart();                     // the same seed, the same requests: the same draws
    EXPECT_EQ(draws(), first);
    seed_ = 8;
    restart();
    EXPECT_NE(draws(), first);
}

TEST_F(World, the_ledger_accounts_for_every_award_and_cost) {
    const json start = enter({{"gold", 1000}});
    ask("090101", {{"giftID", 3}});
    ask("080101", {{"mailID", 302}});
    ask("030201", {{"typeID", 2}});
    const json ledger = server_->ledger("12", "G1");
    std::int64_t gold = 0, money = 0;
    for (const auto& line : ledger) {
        if (line[1] == 1 && line[2] == 4) gold += line[4].get<std::int64_t>();
        if (line[1] == 1 && line[2] == 2) money += line[4].get<std::int64_t>();
    }
    EXPECT_EQ(gold, -50);
    EXPECT_EQ(state()["gold"], 1000 + gold);
    EXPECT_EQ(state()["money"], start["base"][8].get<std::int64_t>() + money);
    EXPECT_EQ(ledger[0], json({"090101", 1, 4, 0, -50}));
}

}  // namespace
