// The boss events in the world: one boss per event and area hit by every role, points, score and
// silver per use, the box once after the boss falls, purchases and exchanges within their limits
// and the rank tiers claimed once after the settlement.
#include "devserver/world_support.h"

namespace {

using worldtest::json;
using worldtest::kStart;

class BossWorld : public worldtest::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        server_->enter("12", "G1", {{"gold", 1000}, {"nickName", "我方"}});
        server_->enter("12", "G2", {{"gold", 5000}, {"nickName", "友军"}});
    }
    json on(const std::string& cmd, int event, json fields = json::object(), const std::string& guid = "G1") {
        fields["activityID"] = event;
        return ask(cmd, fields, guid);
    }
    std::int64_t gold(const std::string& guid = "G1") { return state(guid)["gold"].get<std::int64_t>(); }
};

TEST_F(BossWorld, every_role_hits_one_boss_until_it_falls_and_each_opens_the_box_once) {
    const json enter = on("091300", 1);
    EXPECT_EQ(enter["info"], json({600, 0}));  // the seed's points
    json into = on("091301", 1);
    EXPECT_EQ(into["info"][0], 8000);  // the regulars have struck 12000 of 20000
    EXPECT_EQ(into["rank"][0], json({"司马长风", 0, 4200}));
    EXPECT_EQ(into["info"][1], json({"未上榜", 0}));
    EXPECT_EQ(into["notice"].size(), 3u);

    EXPECT_EQ(on("091302", 1, {{"propID", 210}})["msg"], "道具不足");
    EXPECT_EQ(on("091307", 1)["msg"], "首领尚未被击败");
    // Ten of the 1000-point prop for ingots, the eleventh refused; a free one three times.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(on("091308", 1, {{"propID", 210}}, "G2")["stat"], 1) << i;
    EXPECT_EQ(on("091308", 1, {{"propID", 210}}, "G2")["msg"], "已达到购买上限");
    EXPECT_EQ(gold("G2"), 5000 - 10 * 150);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(on("091308", 1, {{"propID", 211}})["stat"], 1);
    EXPECT_EQ(on("091308", 1, {{"propID", 211}})["msg"], "已达到购买上限");
    EXPECT_EQ(on("091308", 1, {{"propID", 212}})["msg"], "该道具不能购买");
    EXPECT_EQ(gold(), 1000);
    EXPECT_EQ(on("091300", 1)["buy"], json({{211, 3}}));

    // My use: 50 points, 500 silver, the ticker names me.
    const json mine = on("091302", 1, {{"propID", 211}});
    ASSERT_EQ(mine["stat"], 1);
    EXPECT_EQ(mine["info"][0], 7950);
    EXPECT_EQ(mine["info"][3], json({{1, 2, 0, 500}}));
    EXPECT_EQ(mine["info"][5], 650);
    EXPECT_EQ(mine["info"][1][1], 50);
    EXPECT_EQ(mine["notice"].back()[0], "我方");

    // The other role's eight hits take the boss down: the eighth reports the kill.
    for (int i = 0; i < 7; ++i) ASSERT_EQ(on("091302", 1, {{"propID", 210}}, "G2")["info"][6], 0);
    const json kill = on("091302", 1, {{"propID", 210}}, "G2");
    EXPECT_LE(kill["info"][0].get<std::int64_t>(), 0);
    EXPECT_EQ(kill["info"][6], 1);
    EXPECT_EQ(kill["rank"][0], json({"友军", 0, 8000}));
    // A use after the fall: the prop is spent, the points come, the server says who fell it.
    const json late = on("091302", 1, {{"propID", 211}});
    EXPECT_EQ(late["info"][6], 0);
    EXPECT_FALSE(late["info"][7].get<std::string>().empty());

    const json box = on("091307", 1);
    EXPECT_EQ(box["reward"], json({{1, 4, 0, 100}, {2, 210, 0, 1}, {1, 2, 0, 50000}}));
    EXPECT_EQ(gold(), 1100);
    EXPECT_EQ(on("091307", 1)["msg"], "宝箱已开启");
    EXPECT_EQ(on("091300", 1)["info"][1], 1);
    EXPECT_EQ(on("091307", 1, {}, "G2")["stat"], 1);  // every role once
}

TEST_F(BossWorld, the_day_hours_and_the_events_end_refuse_what_they_should) {
    server_->enter("12", "G1", {{"gold", 1000}, {"props", {{"211", 2}}}});
    EXPECT_EQ(on("091302", 3, {{"propID", 211}})["msg"], "今日活动尚未开启！");  // hours from midnight
    EXPECT_EQ(on("091302", 2, {{"propID", 211}})["msg"], "活动已结束");
    EXPECT_EQ(on("091308", 2, {{"propID", 209}})["msg"], "活动已结束");
    EXPECT_EQ(on("091300", 9)["msg"], "活动尚未开启！");
    EXPECT_EQ(on("091305", 1)["msg"], "不在领奖时间内");  // still running
}

TEST_F(BossWorld, exchanges_take_points_within_their_limits) {
    EXPECT_EQ(on("091309", 1, {{"exchangeID", 4}})["msg"], "积分不足");  // 800 > 600
    const json x = on("091309", 1, {{"exchangeID", 1}});
    EXPECT_EQ(x["info"], json({400, {2, 5, 0, 1}}));
    const json again = on("091300", 1);
    EXPECT_EQ(again["info"][0], 400);
    EXPECT_EQ(again["exchange"], json({{1, 1}}));
    on("091309", 1, {{"exchangeID", 1}});
    EXPECT_EQ(on("091309", 1, {{"exchangeID", 1}})["info"][0], 0);  // exactly the cost left
    EXPECT_EQ(on("091309", 1, {{"exchangeID", 1}})["msg"], "积分不足");
    EXPECT_EQ(on("091300", 1)["exchange"], json({{1, 3}}));
    EXPECT_EQ(on("091309", 1, {{"exchangeID", 77}})["msg"], "没有这个兑换");
}

TEST_F(BossWorld, a_settled_event_pays_each_rank_tier_once) {
    const json my = on("091303", 2);
    EXPECT_EQ(my["my"], json({{6, 2}, {"未上榜", 1}}));  // the seed's score ranks sixth
    const json list = on("091304", 2, {{"rankType", 1}});
    EXPECT_EQ(list["my"], json({6, 2600, "我方"}));
    EXPECT_EQ(list["rank"].size(), 7u);
    EXPECT_EQ(on("091304", 2, {{"rankType", 2}})["rank"][0], json({"群英会", 0, 28000}));
    const json claim = on("091305", 2);
    EXPECT_EQ(claim["reward"].size(), 5u);
    EXPECT_EQ(gold(), 1200);
    EXPECT_EQ(on("091305", 2)["msg"], "奖励已领取");
    EXPECT_EQ(on("091303", 2)["my"][0], json({6, 3}));
    EXPECT_EQ(on("091306", 2)["msg"], "尚未达到领奖要求");
}

}  // namespace
