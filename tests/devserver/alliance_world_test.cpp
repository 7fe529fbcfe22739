// Alliances in the world: the commands answered from the one state (costs and awards in the
// roles' ledgers), other roles of the area meeting in one alliance, the raid's restore riding on
// the campaign's restore command, and everything surviving a restart.
#include <filesystem>
#include <fstream>

#include "devserver/world_support.h"

namespace {

using worldtest::json;
using worldtest::kStart;

class AllianceWorld : public worldtest::WorldTest {
  protected:
    json enter(const json& record, const std::string& guid) { return server_->enter("12", guid, record); }
    // The ledger lines of one command: [kind, id, sub, amount].
    json spent(const std::string& cmd, const std::string& guid) {
        json out = json::array();
        for (const auto& l : server_->ledger("12", guid))
            if (l[0] == cmd) out.push_back({l[1], l[2], l[3], l[4]});
        return out;
    }
    void leaderAndMember() {
        enter({{"userID", 7001}, {"nickName", "林大人"}, {"gold", 2000}}, "G1");
        enter({{"userID", 7002}, {"nickName", "周大人"}, {"gold", 400}, {"props", {{"71", 1}}}}, "G2");
        const json made = ask("180100", {{"name", "青云阁"}, {"pwd", "abc123"}, {"isRandom", 1}}, "G1");
        ASSERT_EQ(made["stat"], 1) << made;
        id = made["aBase"][0].get<std::int64_t>();
        ASSERT_EQ(ask("180103", {{"allianceID", id}}, "G2")["stat"], 1);
    }
    std::int64_t id = 0;
};

TEST_F(AllianceWorld, two_roles_meet_in_one_alliance_whose_leader_paid_for_it) {
    leaderAndMember();
    EXPECT_EQ(spent("180100", "G1"), json({{1, 4, 0, -500}}));
    EXPECT_EQ(state("G1")["gold"], 1500);
    const json enter = ask("180000", {}, "G1");
    EXPECT_EQ(enter["aBase"][1], "青云阁");
    EXPECT_EQ(enter["aBase"][6], 2);
    EXPECT_EQ(enter["uBase"], json({id, 1}));
    EXPECT_EQ(enter["notice"][0][0], 2);  // the member's joining is the newest record

    // The appointment, once the member has earned enough, reaches it with its next command.
    EXPECT_EQ(ask("180301", {{"goalUserID", 7002}, {"position", 2}}, "G1")["msg"], "被变更者个人贡献需大于100");
    ASSERT_EQ(ask("180104", {{"buildID", 3}}, "G2")["stat"], 1);
    ASSERT_EQ(ask("180301", {{"goalUserID", 7002}, {"position", 2}}, "G1")["stat"], 1);
    const json told = ask("180000", {}, "G2");
    EXPECT_EQ(told["uBase"], json({id, 2}));
    EXPECT_EQ(told["myMsg"][0], 3);
    // A deputy may not act on the leader.
    EXPECT_EQ(ask("180302", {{"goalUserID", 7001}}, "G2")["stat"], 0);
    // The seeded alliances of the area stand in the ranking beside it.
    const json rank = ask("180800", {}, "G2");
    ASSERT_GE(rank["alliance"].size(), 3u);
    EXPECT_EQ(rank["alliance"][0][0], "天下盟");
}

TEST_F(AllianceWorld, the_build_the_shop_and_the_raid_change_the_roles_by_the_rules) {
    leaderAndMember();
    ASSERT_EQ(ask("180104", {{"buildID", 1}}, "G2")["stat"], 1);
    EXPECT_EQ(spent("180104", "G2"), json({{1, 4, 0, -20}}));
    EXPECT_EQ(ask("180104", {{"buildID", 2}}, "G2")["msg"], "今日已建设");
    EXPECT_EQ(ask("180400", {{"exchangeID", 2}}, "G2")["msg"], "贡献值不足");
    ASSERT_EQ(ask("180400", {{"exchangeID", 1}}, "G2")["stat"], 0);  // 10 of 20
    EXPECT_EQ(state("G2")["alliance"]["contribution"], 10);

    // The leader opens the first boss for ingots; the member's servant hits it once, then needs a rest.
    ASSERT_EQ(ask("180501", {{"bossLV", 1}, {"openType", 2}}, "G1")["stat"], 1);
    EXPECT_EQ(spent("180501", "G1"), json({{1, 4, 0, -200}}));
    const json hit = ask("180505", {{"bossLV", 1}, {"servantID", 1}}, "G2");
    ASSERT_EQ(hit["stat"], 1) << hit;
    EXPECT_GT(hit["my"][1].get<std::int64_t>(), 0);
    EXPECT_GT(hit["my"][2].get<std::int64_t>(), 0);
    EXPECT_EQ(ask("180505", {{"bossLV", 1}, {"servantID", 1}}, "G2")["msg"], "该门客需要恢复");
    const json restored = ask("100000", {{"servantID", 1}, {"attackType", 4}, {"propID", 71}}, "G2");
    EXPECT_EQ(restored["stat"], 1) << restored;
    EXPECT_EQ(spent("100000", "G2"), json({{2, 71, 0, -1}}));
    EXPECT_EQ(ask("180505", {{"bossLV", 1}, {"servantID", 1}}, "G2")["stat"], 1);
    EXPECT_EQ(ask("180505", {{"bossLV", 1}, {"servantID", 1}}, "G2")["msg"], "该门客今日已无出战次数");

    // A new day: the build and the servants are free again.
    now = kStart + 86400;
    EXPECT_EQ(ask("180104", {{"buildID", 1}}, "G2")["stat"], 1);
    EXPECT_EQ(ask("180500", {}, "G2")["servant"], json::array());
}

TEST_F(AllianceWorld, the_alliances_survive_a_restart_and_no_file_holds_the_password) {
    keepData();
    leaderAndMember();
    restart();
    const json enter = ask("180000", {}, "G2");
    EXPECT_EQ(enter["uBase"], json({id, 4}));
    EXPECT_EQ(enter["aBase"][6], 2);
    EXPECT_EQ(ask("180208", {{"pwd", "abc123"}}, "G1")["pwdMsg"][0], 1);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data_)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(text.find("abc123"), std::string::npos) << entry.path();
    }
}

}  // namespace
