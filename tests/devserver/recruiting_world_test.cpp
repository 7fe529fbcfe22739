// Recruiting in the world: a listed servant once, for its whole unlock cost.
#include "devserver/world_support.h"

namespace {

using worldtest::json;

class RecruitingWorld : public worldtest::WorldTest {};

TEST_F(RecruitingWorld, a_listed_servant_is_recruited_once_for_its_tokens) {
    server_->enter("12", "G1", {{"props", {{"61", 3}}}});
    const json recruit = {{"servantID", 50}, {"recruitType", 6}};
    EXPECT_EQ(ask("090600", recruit)["msg"], "招募道具不足");
    EXPECT_FALSE(state()["servants"].contains("50"));
    server_->enter("12", "G2", {{"props", {{"61", 6}}}});
    EXPECT_EQ(ask("090600", recruit, "G2")["stat"], 1);
    EXPECT_TRUE(state("G2")["servants"].contains("50"));
    EXPECT_EQ(ask("090600", recruit, "G2")["msg"], "已招募该门客");
    EXPECT_EQ(ask("090600", {{"servantID", 50}, {"recruitType", 4}})["msg"], "活动尚未开启！");  // not of that kind
    EXPECT_EQ(ask("090600", {{"servantID", 50}, {"recruitType", 9}})["msg"], "活动尚未开启！");
}

}  // namespace
