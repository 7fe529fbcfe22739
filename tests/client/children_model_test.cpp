// The children model's queries and refusals against the local server: what is sent, what is
// refused before sending, and how replies land in the child records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "scene/home/childViewModel.h"
#include "tools/timelib.h"
#include "support/harness/ClientHarness.h"
#include "children_support.h"

using nlohmann::json;
using scene::home::childViewModel;

namespace {

// Calls the children model directly, without going to the children screen, and checks both the
// requests the local server receives and the records kept in userModel. SetUp logs in first,
// because the model works on that player's data, and waits for the answer to reqEnter, which fills
// in the minors. A test then changes records through child(id), calls the model and advances the
// clock so that a reply can land. The lists of received requests grow through a test, so their
// sizes are totals, not counts per call.
class ChildrenModel : public ::testing::Test {
  protected:
    void SetUp() override {
        childtest::loginWithChildren(app);
        model = gFunc::getModel<childViewModel>("home.childView");
        ASSERT_TRUE(model);
        bool entered = false;
        model->reqEnter([&](const gNet::Reply*) { entered = true; });
        app.advance(100);
        ASSERT_TRUE(entered);
    }
    // Gives the shared record the model itself reads, so a change made here is seen by the next
    // query. An id the player lacks throws.
    childModel::Child& child(int id) { return *userModel::data.childs.at(id); }

    harness::ClientHarness app;
    std::shared_ptr<childViewModel> model;
};

TEST_F(ChildrenModel, the_queries_count_only_named_minors_below_their_cap) {
    // Minors 104 (4 points), 105 (unnamed, 5), 106 (at its cap), 107 (0).
    EXPECT_EQ(childViewModel::getMinorList().size(), 4u);
    // Places count from 1 among the minors 104, 105, 106, 107, so 107 is at 4.
    EXPECT_EQ(childViewModel::getchildIdIndex(107), 4);
    EXPECT_FALSE(childViewModel::getchildIdIndex(101));  // an adult
    EXPECT_EQ(childViewModel::getFirstCanTransIndex(), 1);
    // Count and time are set together: with an old trainTime, elapsed intervals could give points
    // back and undo the 0.
    child(104).trainTimes = 0;
    child(104).trainTime = timelib::getCurTime();
    // The unnamed baby with vitality is skipped for 106 (named, with vitality, at its cap).
    EXPECT_EQ(childViewModel::getFirstCanTransIndex(), 3);
    child(106).trainTimes = 0;
    child(106).trainTime = timelib::getCurTime();
    EXPECT_EQ(childViewModel::getFirstCanTransIndex(), 1);  // none: seat 1
    // 105 still has points but no name, so nobody can train. 104, 106 and 107 are all at 0, yet
    // the need is 2, since 106 is at its level cap.
    EXPECT_FALSE(childViewModel::isCanTrain());
    EXPECT_TRUE(childViewModel::isCanRestore());
    EXPECT_EQ(childViewModel::getRestoreNeedValue(), 2);  // 104 and 107
    // Below 0 still counts for restoring, not for the item count.
    child(107).trainTimes = -1;
    child(107).trainTime = timelib::getCurTime();
    EXPECT_TRUE(childViewModel::isCanRestore());
    EXPECT_EQ(childViewModel::getRestoreNeedValue(), 1);
}

TEST_F(ChildrenModel, vitality_regains_one_point_per_interval_up_to_the_cap) {
    const int64_t cap = userModel::getVitalityMax().value_or(0);
    const int64_t now = timelib::getCurTime();
    // A point takes 10800 s, and trainTime moves on by whole intervals only, so a remainder counts
    // towards the next point: 1 point and 3 * 10800 + 5 s give 4 points, a shift of 32400 s and 5
    // s left over. One second short gives nothing. A count already above the cap is neither raised
    // nor cut. A wantShift of -1 leaves the time unchecked.
    struct Case {
        int64_t count, ago, wantCount, wantShift;
    } cases[] = {{0, 10799, 0, 0}, {0, 10800, 1, 10800}, {1, 3 * 10800 + 5, 4, 3 * 10800}, {0, 100 * 10800, cap, -1},
                 {cap + 1, 10 * 10800, cap + 1, 0}};
    for (const auto& c : cases) {
        childModel::Child k = childModel::create();
        k.trainTimes = c.count;
        k.trainTime = now - c.ago;
        childViewModel::calTrainTime(k);
        EXPECT_EQ(k.trainTimes, c.wantCount) << c.count << " " << c.ago;
        if (c.wantShift >= 0) {
            EXPECT_EQ(k.trainTime, now - c.ago + c.wantShift) << c.count << " " << c.ago;
        }
    }
}

TEST_F(ChildrenModel, one_key_training_with_no_trainable_minor_is_refused_before_sending) {
    child(104).nickName.clear();  // unnamed
    child(105).trainTimes = 9;    // unnamed too
    child(107).trainTimes = 0;    // no vitality, 106 at its cap
    child(107).trainTime = timelib::getCurTime();
    bool called = false;
    model->reqOneKey([&](const childViewModel::OneKeyResults&) { called = true; });
    app.advance(100);
    EXPECT_TRUE(app.shows("无可培养子嗣"));
    EXPECT_TRUE(app.server().received("150106").empty());
    EXPECT_FALSE(called);
}

TEST_F(ChildrenModel, one_key_training_updates_adults_without_a_result_entry) {
    childViewModel::OneKeyResults result;
    // The results are copied inside the callback, which gets them only by reference. They keep the
    // values from before the training: 104 was at level 12 with 4 points and gained 1 level.
    model->reqOneKey([&](const childViewModel::OneKeyResults& r) { result = r; });
    app.advance(100);
    ASSERT_EQ(app.server().received("150106").size(), 1u);
    EXPECT_EQ(child(101).lv, 30);
    EXPECT_FALSE(result.count(101));
    ASSERT_TRUE(result.count(104));
    EXPECT_EQ(result[104].levels, 1);
    EXPECT_EQ(result[104].trainTimesBefore, 4);
    EXPECT_EQ(result[104].lvBefore, 12);
    EXPECT_EQ(result[104].nickName, "林小虎");
    EXPECT_FALSE(result.count(107));  // no tuple, no entry
    EXPECT_TRUE(model->data.miracle.is_array());
}

TEST_F(ChildrenModel, one_key_restore_is_sent_with_exactly_enough_items_and_refused_with_one_fewer) {
    // The refused round runs first, so the total received is 0 and then 1; the other way round the
    // second check would fail.
    for (const auto& [items, sent] : {std::pair{1, false}, std::pair{2, true}}) {
        userModel::data.props[55].number = items;
        model->reqOneRestore({.propID = 55, .needValue = 2}, {});
        app.advance(100);
        EXPECT_EQ(app.server().received("150107").size(), sent ? 1u : 0u) << items;
        if (!sent) {
            EXPECT_TRUE(app.shows("道具不足！"));
        }
        app.advance(1500);
    }
    // The reply's count after (2) is what the player holds; 107 got its point.
    EXPECT_EQ(app.server().received("150107")[0]["propID"], 55);
    EXPECT_EQ(userModel::data.props[55].number, 2);
    EXPECT_EQ(child(107).trainTimes, 1);
}

TEST_F(ChildrenModel, renaming_refuses_the_present_name_and_a_name_another_child_bears) {
    int done = 0, same = 0;
    // The present name reaches the third argument, while a taken name only shows a message.
    // Neither runs the first callback or sends anything.
    model->reqChangeName([&] { ++done; }, {.childID = 104, .nickName = "林小虎"}, [&] { ++same; });
    // A married adult's name is taken like any other.
    model->reqChangeName([&] { ++done; }, {.childID = 104, .nickName = "林二郎"}, [&] { ++same; });
    app.advance(100);
    EXPECT_EQ(same, 1);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(app.shows("已有孩子叫这个名字！"));
    EXPECT_TRUE(app.server().received("150101").empty());
    model->reqChangeName([&] { ++done; }, {.childID = 105, .nickName = "林小鹿"}, {});
    app.advance(100);
    ASSERT_EQ(app.server().received("150101").size(), 1u);
    EXPECT_EQ(child(105).nickName, "林小鹿");
    EXPECT_EQ(userModel::data.gold, 980);
    EXPECT_EQ(done, 1);
}

TEST_F(ChildrenModel, training_at_zero_is_refused_and_a_failed_reply_changes_nothing) {
    child(107).trainTimes = 0;
    child(107).trainTime = timelib::getCurTime();
    bool called = false;
    model->reqCultivate([&](const gNet::Reply&) { called = true; }, 107);
    app.advance(100);
    EXPECT_TRUE(app.shows("培养次数不足！"));
    EXPECT_TRUE(app.server().received("150102").empty());
    // 106 has no training case at the local server: a failed reply.
    model->reqCultivate([&](const gNet::Reply&) { called = true; }, 106);
    app.advance(100);
    // 106 is at its level cap and the request still goes out, so only the reply stops this
    // training. Without success the callback stays silent and the level stays 20.
    EXPECT_EQ(app.server().received("150102").size(), 1u);
    EXPECT_FALSE(called);
    EXPECT_EQ(child(106).lv, 20);
}

TEST_F(ChildrenModel, a_seat_raises_the_count_by_one_whatever_else_and_an_exam_out_of_range_keeps_the_rank) {
    model->reqExtension({});
    app.advance(100);
    EXPECT_EQ(userModel::data.childSeat, 6);
    child(107).force = -500;  // a total no rank holds
    // The rank is set to a known value beforehand, so that an unchanged rank can be told from a
    // newly given one. The child becomes an adult all the same and leaves the minors, 4 to 3.
    child(107).identityID = 0;
    model->reqAdult({}, 107);
    app.advance(100);
    EXPECT_EQ(child(107).isAdult, 1);
    EXPECT_EQ(child(107).identityID, 0);
    EXPECT_EQ(childViewModel::getMinorList().size(), 3u);
}

}  // namespace
