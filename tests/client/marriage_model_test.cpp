// The marriage shrine's model against the local server: the lists and costs, what each command
// sends or refuses before sending, and how replies land in the child and player records.
#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "scene/home/marriageViewModel.h"
#include "tools/timelib.h"
#include "support/harness/ClientHarness.h"
#include "marriage_support.h"

using nlohmann::json;
using scene::home::marriageViewModel;

namespace {

// Each test starts after a successful enter: the adults are logged in, the model is fetched and
// the first reply is mapped into the child records. The tests then call the model's commands, let
// the local server answer by advancing the clock, and compare the model's data with the player's
// records. Tests that need a special answer replace the server's reply for one command.
class MarriageModel : public ::testing::Test {
  protected:
    // The callback copies the reply into `enter`, so that a test can map it a second time. The
    // pointer `got` is only compared with null afterwards and never read through, as the reply
    // need not outlive the call.
    void SetUp() override {
        marriagetest::loginWithAdults(app);
        model = gFunc::getModel<marriageViewModel>("home.marriageView");
        ASSERT_TRUE(model);
        const gNet::Reply* got = nullptr;
        bool entered = false;
        model->reqEnter([&](const gNet::Reply* r) {
            entered = true;
            if (r) enter = *r;
            got = r;
        });
        app.advance(100);
        ASSERT_TRUE(entered);
        ASSERT_TRUE(got);
    }
    // `at` throws for an unknown id, where `[]` would quietly add an empty record and hide the
    // mistake.
    childModel::Child& child(int id) { return *userModel::data.childs.at(id); }
    // Reduces a list to its ids, so that order and content are compared in one check and a failure
    // prints readable numbers.
    std::vector<int> ids(const std::vector<childModel::Child*>& list) {
        std::vector<int> out;
        for (const auto* c : list) out.push_back(c->childID);
        return out;
    }
    int replies = 0;
    // Gives a callback that only counts. It holds `this`, so it may run in any later `advance` of
    // the same test; a count of 0 proves that a command never reported a success.
    std::function<void(const gNet::Reply&)> count() {
        return [this](const gNet::Reply&) { ++replies; };
    }

    harness::ClientHarness app;
    std::shared_ptr<marriageViewModel> model;
    json enter;
};

TEST_F(MarriageModel, the_enter_loads_the_children_first_then_announces_and_sets_statuses) {
    ASSERT_EQ(app.server().received("150100").size(), 1u);
    ASSERT_EQ(app.server().received("150200").size(), 1u);
    EXPECT_EQ(app.server().received("150200")[0]["guid"], "G-CHILD");
    const auto& d = model->data;
    ASSERT_EQ(d.tInformMarryChild.size(), 1u);
    EXPECT_EQ(d.tInformMarryChild[0].first, 115);
    EXPECT_EQ(child(115).status, 6);
    EXPECT_EQ(child(115).family.nickName, "孙公子");
    EXPECT_EQ(child(115).requestName, "孙大人");
    EXPECT_EQ(d.tMarryNum.count, 3);
    EXPECT_EQ(d.tMarryNum.days, 3);
    EXPECT_EQ(child(111).status, 4);
    // A second run gives the same state; a status 6 is never turned back to 5.
    model->mappingEnter(&enter);
    EXPECT_EQ(model->data.tInformMarryChild.size(), 1u);
    EXPECT_EQ(child(115).status, 6);
    EXPECT_EQ(child(115).family.getTotalAttr(), 300);
    EXPECT_TRUE(child(115).getIsMarriage());
    // A null reply keeps what is held.
    model->mappingEnter(nullptr);
    EXPECT_EQ(model->data.tMarryNum.count, 3);
}

TEST_F(MarriageModel, the_adult_lists_put_open_proposals_before_free_children_and_newest_weddings_first) {
    // Fixed times make the order of these two certain: 200 is later than 100, so 102 comes before
    // 113.
    child(113).family.marriageTime = 100;
    child(102).family.marriageTime = 200;
    const auto lists = marriageViewModel::getadultChildList();
    // Married: 102 (newest), 113, and 115 announced at this visit.
    auto married = ids(lists.married);
    ASSERT_EQ(married.size(), 3u);
    EXPECT_EQ(std::vector<int>(married.begin(), married.begin() + 1), std::vector<int>{115});
    EXPECT_EQ(std::vector<int>(married.begin() + 1, married.end()), (std::vector<int>{102, 113}));
    // Statuses 1 to 4 by total (109 600, 110 350, 111 140... 108 160), then the free ones by total.
    EXPECT_EQ(ids(lists.unmarried), (std::vector<int>{109, 110, 108, 111, 101, 112, 103, 114}));
}

TEST_F(MarriageModel, only_free_adults_of_the_other_sex_and_the_same_rank_may_answer) {
    // A copy of 112 under a new id. With a single free boy of rank 3 the two sort orders would
    // give the same list; the lower total of 421 makes them differ.
    auto another = std::make_shared<childModel::Child>(child(112));
    another->childID = 120;
    another->force = 1;  // total 421: below 112's 600
    userModel::data.childs[120] = another;
    // `sex` is that of the child who asks, so the result holds the opposite one. Order 0 puts the
    // highest total first, giving 112 before 120, and order 1 turns that round. No child has rank
    // 7, which gives an empty list.
    struct Case {
        int order, sex, identity;
        std::vector<int> expected;
    } cases[] = {
        {0, 2, 3, {112, 120}},   // a girl of rank 3: the free boys of rank 3, highest first
        {1, 2, 3, {120, 112}},   // lowest first
        {0, 1, 3, {}},           // a boy of rank 3: 109 is a girl but proposing
        {0, 2, 1, {114}},        // 108 is a boy of rank 1 but proposing
        {0, 1, 1, {}},           // 111 timed out: not free
        {0, 2, 7, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(marriageViewModel::getNoMarry(c.order, c.sex, c.identity)), c.expected)
            << c.order << " " << c.sex << " " << c.identity;
}

TEST_F(MarriageModel, costs_come_from_the_rank_row) {
    // Child 114 has rank 1, whose row asks for 100 ingots or one of item 55; 112 has rank 3 and a
    // row with ingots only. An unknown child gives an empty list.
    EXPECT_EQ(marriageViewModel::getChildMarryCost(114), (userModel::AwardList{{1, 4, 0, 100}, {2, 55, 0, 1}}));
    EXPECT_EQ(marriageViewModel::getChildMarryCost(112), (userModel::AwardList{{1, 4, 0, 300}}));
    EXPECT_TRUE(marriageViewModel::getChildMarryCost(9999).empty());
    // Takes the rank, not a child's id. The ingots stand before the slash and the item's name
    // after it, so rank 3, having no item, ends with the slash; an unknown rank gives an empty
    // text.
    EXPECT_EQ(marriageViewModel::getCostStr(1), "100/" + userModel::getFormatName({2, 55, 0, 1}));
    EXPECT_EQ(marriageViewModel::getCostStr(3), "300/");
    EXPECT_EQ(marriageViewModel::getCostStr(99), "");
}

TEST_F(MarriageModel, a_proposal_is_refused_before_sending_for_a_bad_number_ones_own_number_or_a_short_cost) {
    // 2147483648 is one more than a 32-bit integer can hold; the next test sends 2147483647 as the
    // largest number accepted. 70007 is the player's own number. The last two rows have a good
    // number and fail on the price, once in ingots and once in items.
    struct Case {
        std::string number;
        int useType;
        userModel::AwardEntry cost;
        const char* shown;
    } cases[] = {
        {"", 2, {1, 4, 0, 100}, "请输入正确玩家编号"},
        {"abc", 2, {1, 4, 0, 100}, "请输入正确玩家编号"},
        {"0", 2, {1, 4, 0, 100}, "请输入正确玩家编号"},
        {"-3", 2, {1, 4, 0, 100}, "请输入正确玩家编号"},
        {"2147483648", 2, {1, 4, 0, 100}, "请输入正确玩家编号"},
        {"70007", 2, {1, 4, 0, 100}, "不能向自己提亲！"},
        {"80001", 2, {1, 4, 0, 999999}, "元宝不足,是否前往充值"},
        {"80001", 1, {2, 55, 0, 99}, "数量不足！"},
    };
    for (const auto& c : cases) {
        // False means refused on the spot: nothing is sent and the callback does not run, which
        // the two checks after the loop confirm for all cases together.
        EXPECT_FALSE(model->reqMarry({.childID = 114, .useType = c.useType, .marryType = 2, .goalUserID = c.number,
                                      .costFormat = c.cost},
                                     count()))
            << c.number;
        app.advance(50);
        EXPECT_TRUE(app.shows(c.shown))
            << c.number << " " << c.shown;
        // Gives the toast time to go. The first five cases share one text, so a toast left over
        // could pass for the next case's.
        app.advance(1500);
    }
    EXPECT_TRUE(app.server().received("150201").empty());
    EXPECT_EQ(replies, 0);
}

TEST_F(MarriageModel, a_proposal_sends_the_typed_number_as_text_or_zero_for_the_whole_server_and_takes_the_cost) {
    const int64_t gold = userModel::data.gold;
    // The largest number that passes the check. It is typed as text and must arrive as text, not
    // as a JSON number.
    ASSERT_TRUE(model->reqMarry({.childID = 114, .useType = 2, .marryType = 2, .goalUserID = "2147483647",
                                 .costFormat = {1, 4, 0, 100}},
                                count()));
    app.advance(100);
    ASSERT_EQ(app.server().received("150201").size(), 1u);
    marriagetest::expectFields(app.server().received("150201")[0],
                               {{"goalUserID", "2147483647"}, {"marryType", 2}, {"useType", 2}, {"childID", 114}});
    EXPECT_EQ(userModel::data.gold, gold - 100);
    EXPECT_EQ(child(114).status, 2);
    // The number sent was 2147483647 but the record holds 80001, so name and number are taken from
    // the server's child row and not from the typed text.
    EXPECT_EQ(child(114).requestName, "王大人");
    EXPECT_EQ(child(114).requestUserID, 80001);
    // The whole server: the target is 0 whatever was typed, and one's own number does not matter.
    const int64_t items = userModel::data.props[55].number;
    // With `marryType` 1 the player's own number 70007 is no obstacle, although the same text is
    // refused with 2. The child ends in status 1 here, while the proposal to one player gave
    // status 2.
    ASSERT_TRUE(model->reqMarry({.childID = 112, .useType = 1, .marryType = 1, .goalUserID = "70007",
                                 .costFormat = {2, 55, 0, 1}},
                                count()));
    app.advance(100);
    ASSERT_EQ(app.server().received("150201").size(), 2u);
    marriagetest::expectFields(app.server().received("150201")[1], {{"goalUserID", 0}, {"marryType", 1}, {"useType", 1}});
    EXPECT_EQ(userModel::data.props[55].number, items - 1);
    EXPECT_EQ(child(112).status, 1);
    EXPECT_EQ(replies, 2);
}

TEST_F(MarriageModel, candidates_renew_free_or_for_exactly_one_hundred_ingots_whatever_the_reply_holds) {
    model->reqLookMarryObject(114, count());
    app.advance(100);
    ASSERT_EQ(model->data.lookMarryChildInfo.sideInfo.size(), 3u);
    const auto& first = model->data.lookMarryChildInfo.sideInfo[0];
    EXPECT_EQ(first.father, "王大人");
    EXPECT_EQ(first.nickName, "王小姐");
    EXPECT_EQ(first.sex, 2);
    EXPECT_EQ(first.identityID, 1);
    EXPECT_EQ(first.total, 150);
    EXPECT_EQ(first.requestID, 5001);
    // The free renewal comes an hour after the time in the reply: `downTime` + 3600 seconds.
    EXPECT_EQ(model->freeRefreshAt(), model->data.lookMarryChildInfo.downTime + 3600);
    // Exactly enough for one renewal. The reply claims 99999 gold, but the model takes its own 100
    // from the 100 held and ends at 0.
    userModel::data.gold = 100;
    // `info` is the new time followed by the candidates. The empty list must replace the three
    // held so far and not be taken as no answer.
    app.server().reply("150203", {{"stat", 1}, {"info", {123, json::array()}}, {"gold", 99999}});
    model->reqRefreshMarryObject(114, count());
    app.advance(100);
    EXPECT_EQ(app.server().received("150203").size(), 1u);
    EXPECT_EQ(userModel::data.gold, 0);
    EXPECT_EQ(model->data.lookMarryChildInfo.downTime, 123);
    EXPECT_TRUE(model->data.lookMarryChildInfo.sideInfo.empty());
    EXPECT_EQ(replies, 2);
}

TEST_F(MarriageModel, a_consent_drops_its_candidate_whatever_the_code_and_charges_only_a_marriage) {
    struct Case {
        int code;
        int index;
        const char* toast;
        size_t candidatesLeft;
    } cases[] = {{3, 1, "联姻请求已超时", 2}, {2, 2, "对方已与别人联姻", 2}, {7, 0, "对方已终止联姻", 3}, {4, 3, nullptr, 2}};
    for (const auto& c : cases) {
        // Fetches the list again so that every case starts with three candidates. The empty
        // callback keeps this call out of `replies`, which must end at 4, one for each consent.
        model->reqLookMarryObject(114, {});
        app.advance(100);
        const json married = {114, "林九郎", 1, 1, 2, 3, 30, 0, 30, 30, 30, 30, 0, 1, 0, 0, 1, 0, 0,
                              {5, {9101, "王小姐", 1, 40, 40, 35, 35, 9, "王大人", 1, 30, 1, 2}}};
        // Every case gets the same award of 5000 in its reply, so the unchanged money for codes 3,
        // 2 and 7 shows that the model looks at the code before crediting. Code 4 costs 100
        // ingots, adds the 5000 and brings the child's new row.
        app.server().reply("150204", {{"stat", 1},
                                      {"info", {c.code, {{1, 2, 0, 5000}}}},
                                      {"child", c.code == 4 ? married : json()}});
        const int64_t gold = userModel::data.gold, money = userModel::data.money;
        ASSERT_TRUE(model->reqConsentMarry({.childID = 114, .requestID = 5001, .useType = 2, .index = c.index,
                                            .costFormat = {1, 4, 0, 100}},
                                           count()));
        app.advance(50);
        marriagetest::expectFields(app.server().received("150204").back(), {{"index", c.index}, {"requestID", 5001}});
        EXPECT_EQ(model->data.tMarryResult.code, c.code);
        EXPECT_EQ(model->data.lookMarryChildInfo.sideInfo.size(), c.candidatesLeft) << c.code;
        if (c.toast) {
            EXPECT_TRUE(app.shows(c.toast)) << c.code;
            EXPECT_EQ(userModel::data.gold, gold) << c.code;
            EXPECT_EQ(userModel::data.money, money) << c.code;
        } else {
            EXPECT_EQ(userModel::data.gold, gold - 100);
            EXPECT_EQ(userModel::data.money, money + 5000);
            EXPECT_EQ(child(114).status, 5);
            EXPECT_EQ(child(114).family.nickName, "王小姐");
        }
        app.advance(1500);
    }
    EXPECT_EQ(replies, 4);
}

TEST_F(MarriageModel, a_withdrawal_credits_the_returned_list_even_when_empty_and_hands_on_the_result) {
    // The result goes to the callback as it came. Results 1 and 3 return 100 and 200 ingots and
    // free the child; with 2 nothing comes back and 109 ends in status 5, so the withdrawal came
    // too late; 112 had no proposal open.
    struct Case {
        int childID;
        int64_t result;
        int64_t goldBack;
        int status;
    } cases[] = {{108, 1, 100, 0}, {110, 3, 200, 0}, {109, 2, 0, 5}, {112, 0, 0, 0}};
    for (const auto& c : cases) {
        const int64_t gold = userModel::data.gold;
        // Starting values that no case here produces: if the callback did not run, -1 and 99 would
        // remain and the checks would fail.
        int64_t got = -1;
        size_t back = 99;
        model->reqStopMarry(c.childID, child(c.childID).requestID, [&](int64_t r, const userModel::AwardList& list) {
            got = r;
            back = list.size();
        });
        app.advance(100);
        EXPECT_EQ(got, c.result) << c.childID;
        EXPECT_EQ(userModel::data.gold, gold + c.goldBack) << c.childID;
        EXPECT_EQ(child(c.childID).status, c.status) << c.childID;
        // The list is empty exactly when no gold is returned. The callback still has to run then,
        // or the caller would not learn the result.
        EXPECT_EQ(back == 0, c.goldBack == 0) << c.childID;
    }
    EXPECT_EQ(app.server().received("150205")[0]["requestID"], 6001);
}

TEST_F(MarriageModel, refusing_drops_one_row_or_with_zero_every_row) {
    model->reqLookMarry(count());
    app.advance(100);
    ASSERT_EQ(model->data.tMarryInfo.size(), 3u);
    EXPECT_EQ(model->data.tMarryNum.count, 3);
    EXPECT_EQ(model->data.tMarryInfo[1].sex, 1);
    EXPECT_FALSE(model->data.tMarryInfo[1].imageID);  // not read for incoming rows
    // Removes the row by its request id, not by position: after 7002 goes, 7003 moves up to index
    // 1 and the row before it stays.
    model->reqTurnDownMarry(7002, count());
    app.advance(100);
    ASSERT_EQ(model->data.tMarryInfo.size(), 2u);
    EXPECT_EQ(model->data.tMarryInfo[1].requestID, 7003);
    // 0 is no request's id but stands for all of them, so both remaining rows go. It is sent to
    // the server as 0 too.
    model->reqTurnDownMarry(0, count());
    app.advance(100);
    EXPECT_TRUE(model->data.tMarryInfo.empty());
    EXPECT_EQ(app.server().received("150206").back()["requestID"], 0);
    EXPECT_EQ(replies, 3);
}

TEST_F(MarriageModel, a_refused_reply_changes_nothing_and_calls_nothing) {
    // Both replies are replaced before the commands are called. With `stat` 0 the model must not
    // touch its data, so the count, the child's status and the gold keep the values from the
    // enter.
    app.server().reply("150207", {{"stat", 0}, {"msg", "稍后再试"}});
    app.server().reply("150205", {{"stat", 0}, {"msg", "稍后再试"}});
    const int64_t gold = userModel::data.gold;
    model->reqLookMarry(count());
    model->reqStopMarry(108, 6001, [&](int64_t, const userModel::AwardList&) { ++replies; });
    app.advance(200);
    EXPECT_EQ(replies, 0);
    EXPECT_EQ(model->data.tMarryNum.count, 3);
    EXPECT_EQ(child(108).status, 1);
    EXPECT_EQ(userModel::data.gold, gold);
}

TEST_F(MarriageModel, hostile_rows_give_no_image_parts_and_no_overflow) {
    // Counted from zero, a row holds the father's name at 1, the nickname at 3, sex at 4, rank at
    // 5, image at 7 and request id at 8. The first row puts wrong types or texts there, the third
    // a fraction for sex and a negative image number.
    const json rows = {
        {1, {{"x", 1}}, 3, 42, "1", "../../etc", "9e99", "7", "abc"},
        "not a row",
        {1, "钱大人", 0, "钱小姐", 2.5, 3, std::numeric_limits<int64_t>::max(), -4, 5101},
    };
    app.server().reply("150202", {{"stat", 1}, {"info", {"later", rows}}});
    model->reqLookMarryObject(114, count());
    app.advance(100);
    const auto& side = model->data.lookMarryChildInfo.sideInfo;
    // The text in the middle still takes up a place as a blank candidate, so the rows after it
    // keep their positions.
    ASSERT_EQ(side.size(), 3u);
    EXPECT_EQ(side[0].father, "");
    EXPECT_EQ(side[0].nickName, "42");
    EXPECT_EQ(side[0].sex, 1);  // digits as text are a checked integer
    // A text that is not a whole number leaves the field unset instead of giving 0, so a path such
    // as this one cannot become part of an image name.
    EXPECT_FALSE(side[0].identityID);
    EXPECT_EQ(side[0].imageID, 7);
    EXPECT_FALSE(side[0].requestID);
    EXPECT_EQ(side[1].nickName, "");
    EXPECT_FALSE(side[2].sex);
    EXPECT_FALSE(side[2].imageID);
    EXPECT_EQ(model->data.lookMarryChildInfo.downTime, 0);
    // A lifetime or a time at the edge of the range saturates.
    model->data.tMarryNum.days = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(model->expiryOf(child(108)), std::numeric_limits<int64_t>::max());
    // Adding 3600 would go 3595 past the largest value, so the sum stops there.
    model->data.lookMarryChildInfo.downTime = std::numeric_limits<int64_t>::max() - 5;
    EXPECT_EQ(model->freeRefreshAt(), std::numeric_limits<int64_t>::max());
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min(), kMax = std::numeric_limits<int64_t>::max();
    child(108).requestTime = kMin;
    model->data.tMarryNum.days = -3;
    EXPECT_EQ(model->expiryOf(child(108)), kMin);
    // Subtracting the present time from the smallest value would leave the range, so it stays at
    // that value. From the largest value the subtraction fits and is exact.
    EXPECT_EQ(marriageViewModel::secondsUntil(kMin), kMin);
    EXPECT_EQ(marriageViewModel::secondsUntil(kMax), kMax - timelib::getCurTime());
    // What a countdown shows: 0 to a whole lifetime.
    struct Case {
        int64_t left, days;
        double shown;
    } cases[] = {{kMax, 3, 3 * 86400}, {-5, 3, 0}, {100, -2, 0}, {3600, 3, 3600}, {kMin, kMax, 0}};
    for (const auto& c : cases) EXPECT_EQ(marriageViewModel::clampLeft(c.left, c.days), c.shown) << c.left;
    // Notices and statuses of the wrong shape are passed over.
    const json odd = {{"notice", {"x", {115}, {"115", {9, "甲"}}}}, {"child", {{108}, "y", {"109", "3"}}}, {"info", "z"}};
    model->mappingEnter(&odd);
    ASSERT_EQ(model->data.tInformMarryChild.size(), 1u);
    EXPECT_EQ(child(115).family.nickName, "甲");
    EXPECT_EQ(child(109).status, 3);
    EXPECT_EQ(child(108).status, 1);
    EXPECT_EQ(model->data.tMarryNum.count, 0);
}

}  // namespace
