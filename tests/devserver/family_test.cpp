// The world's wives and children: energy spent and regained, wives drawn by the dice, births that
// join the children, training paid in vitality.
#include <set>

#include "devserver/world_support.h"

namespace {

using worldtest::json;
using worldtest::kStart;

class Family : public worldtest::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Vip 3: six energy and six vitality; five wives won.
        server_->enter("12", "G1",
                       {{"vipLV", 3},
                        {"gold", 10000},
                        {"wives",
                         {{"1", {{"favor", 50}}}, {"2", {{"favor", 20}}}, {"3", {{"favor", 10}}},
                          {"4", {{"favor", 10}}}, {"6", {{"favor", 10}}}}}});
    }
    std::size_t children() { return state()["modules"]["children"]["children"].size(); }
};

TEST_F(Family, summons_spend_energy_draw_among_the_wives_and_energy_regains_with_time) {
    const json enter = ask("060100");
    EXPECT_EQ(enter["unLock"], json({1, 2, 3, 4, 6}));
    EXPECT_EQ(enter["energy"][0], 0);  // the seed's, spent
    EXPECT_EQ(ask("060103")["msg"], "精力不足");
    now = kStart + 3 * 1800;  // three units back
    EXPECT_EQ(ask("060100")["energy"][0], 3);
    std::set<std::int64_t> drawn;
    for (int i = 0; i < 3; ++i) {
        const json s = ask("060103");
        ASSERT_EQ(s["stat"], 1);
        EXPECT_EQ(s["energy"][0][0], 2 - i);
        drawn.insert(s["energy"][1].get<std::int64_t>());
    }
    EXPECT_GT(drawn.size(), 1u);
    // A full restore for a pill; then one key spends it all.
    EXPECT_EQ(ask("060104")["msg"], "道具不足");
    server_->enter("12", "G1", {{"props", {{"53", 1}}}});
    EXPECT_EQ(ask("060104")["energy"][0], 6);
    const json all = ask("060106");
    EXPECT_EQ(all["energy"][0], 0);
    std::int64_t rows = 0;
    for (const auto& r : all["exp"]) rows += r[0].get<std::int64_t>() > 0;
    EXPECT_GE(rows, 1);
}

TEST_F(Family, an_intimate_visit_costs_ingots_raises_favour_and_now_and_then_brings_a_child) {
    const std::size_t before = children();
    std::int64_t favour = 50, born = 0, gold = 10000;
    for (int i = 0; i < 12; ++i) {
        const json r = ask("060101", {{"wifeID", 1}});
        ASSERT_EQ(r["stat"], 1);
        gold -= 10 * favour;  // ten ingots a point of favour before the visit
        EXPECT_EQ(r["info"][0], ++favour);
        EXPECT_EQ(r["info"][1], gold);
        born += static_cast<std::int64_t>(r["child"].size());
    }
    EXPECT_GT(born, 0);
    EXPECT_EQ(children(), before + static_cast<std::size_t>(born));
    // The newborn is in the children's list and the login, unnamed, its mother wife 1.
    const json list = ask("150100")["child"];
    EXPECT_EQ(list.back()[1], "");
    EXPECT_EQ(list.back()[4], 1);
    EXPECT_EQ(ask("010102")["child"].size(), children());
    EXPECT_EQ(ask("060101", {{"wifeID", 5}})["msg"], "红颜尚未结识");
}

TEST_F(Family, a_name_is_free_once_and_training_is_paid_in_vitality) {
    // 105 is unnamed; 104 trains with four of six vitality.
    ASSERT_EQ(ask("150101", {{"childID", 105}, {"nickName", "林小鹿"}})["info"][0], 10000);
    EXPECT_EQ(ask("150101", {{"childID", 105}, {"nickName", "林大郎"}})["msg"], "已有孩子叫这个名字！");
    EXPECT_EQ(ask("150101", {{"childID", 105}, {"nickName", "林小鹤"}})["info"][0], 10000 - 20);
    const json trained = ask("150102", {{"childID", 104}});
    ASSERT_EQ(trained["stat"], 1);
    EXPECT_EQ(trained["child"][6], 3);  // one vitality spent
    for (int i = 0; i < 3; ++i) ask("150102", {{"childID", 104}});
    EXPECT_EQ(ask("150102", {{"childID", 104}})["msg"], "培养次数不足！");
    now = kStart + 10800;  // one back after three hours
    EXPECT_EQ(ask("150102", {{"childID", 104}})["stat"], 1);
    EXPECT_EQ(ask("150103", {{"childID", 104}})["msg"], "子嗣尚未长大");
}

}  // namespace
