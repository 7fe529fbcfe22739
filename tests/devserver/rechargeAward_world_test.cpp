// The recharge-award events in the world: today's yuan, the rebate's total and the recharge days
// from the role's recharges; each tier once (the daily ones once a day), within its event.
#include "devserver/world_support.h"

namespace {

using worldtest::json;
using worldtest::kStart;

class RechargeAwardWorld : public worldtest::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        server_->enter("12", "G1", {{"gold", 0}});
    }
    std::int64_t gold() { return state()["gold"].get<std::int64_t>(); }
};

TEST_F(RechargeAwardWorld, the_seeds_recharges_reach_their_tiers_once) {
    const json enter = ask("090001");
    EXPECT_EQ(enter["day"], json({30, json::array()}));
    EXPECT_EQ(enter["info"], json({104, json::array()}));
    EXPECT_EQ(enter["totalCharge"], json({3, json::array()}));

    struct Case {
        const char* cmd;
        const char* field;
        int value;
        const char* refusal;  // "" when paid
    };
    const Case cases[] = {
        {"090801", "rmb", 30, "请先领取上一档奖励"},  // chained behind the 6 tier
        {"090801", "rmb", 6, ""},
        {"090801", "rmb", 30, ""},
        {"090801", "rmb", 30, "奖励已领取"},
        {"090801", "rmb", 98, "今日充值金额不足"},
        {"090801", "rmb", 7, "没有这一档奖励"},
        {"090901", "rmb", 98, ""},
        {"090901", "rmb", 328, "累计充值金额不足"},
        {"091400", "day", 3, ""},
        {"091400", "day", 5, "累计充值天数不足"},
        {"091400", "day", 3, "奖励已领取"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cmd) + " " + std::to_string(c.value));
        const json r = ask(c.cmd, {{c.field, c.value}});
        if (*c.refusal) {
            EXPECT_EQ(r["msg"], c.refusal);
        } else {
            ASSERT_EQ(r["stat"], 1);
            EXPECT_FALSE(r["reward"].empty());
        }
    }
    EXPECT_EQ(ask("090901", {{"rmb", 98}})["msg"], "奖励已领取");
    EXPECT_EQ(gold(), 60 + 200 + 200 + 300);
    const json again = ask("090001");
    EXPECT_EQ(again["day"][1], json({6, 30}));
    EXPECT_EQ(again["info"][1], json({98}));
    EXPECT_EQ(again["totalCharge"][1], json({3}));
    // A new day: nothing recharged today, and the daily tiers are open again.
    now = kStart + 86400;
    EXPECT_EQ(ask("090001")["day"], json({0, json::array()}));
    EXPECT_EQ(ask("090801", {{"rmb", 6}})["msg"], "今日充值金额不足");
}

}  // namespace
