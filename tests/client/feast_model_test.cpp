// The banquet model's rules on tables in hand: the score, who may take a seat, the seat a reply
// gives, the house over, the number check, shop prices and counts, the kinds' names and ends.
#include <gtest/gtest.h>

#include "model_fixture.h"
#include "gamelib/gNet.h"
#include "scene/map/feastViewModel.h"

using nlohmann::json;
using scene::map::feastViewModel;
namespace feast = scene::map::feast;

namespace {

// Set as the logged-in player's number in SetUp; a guest row belongs to the player when it carries
// this value.
constexpr int64_t kMe = 90017;

class FeastModel : public modeltest::ModelTest {
  protected:
    // The base SetUp runs first, then the tables are set by hand, so every score, price and
    // duration expected below can be worked out from these rows.
    void SetUp() override {
        ModelTest::SetUp();
        userModel::data.userID = kMe;
        serverData::data["feastBase"] = json::array(
            {{{"feastType", 1}, {"name", "家宴"}, {"seatNum", 10}, {"holdGold", 200}, {"holdFormat", {{2, 57, 0, 1}}}, {"expiredSeconds", 10800}},
             {{"feastType", 2}, {"name", "官宴"}, {"seatNum", 20}, {"holdGold", 800}, {"holdFormat", {{2, 57, 0, 2}}}, {"expiredSeconds", 86400}}});
        // The kinds score 50, 150, 100 and -80; kind 4 is the sabotage, the one that takes away.
        serverData::data["feastJoin"] = json::array({{{"joinType", 1}, {"name", "a"}, {"joinFormat", {{1, 4, 0, 50}}}, {"holdScore", 50}},
                                                     {{"joinType", 2}, {"name", "b"}, {"joinFormat", {{1, 4, 0, 200}}}, {"holdScore", 150}},
                                                     {{"joinType", 3}, {"name", "c"}, {"joinFormat", {{2, 180, 0, 1}}}, {"holdScore", 100}},
                                                     {{"joinType", 4}, {"name", "d"}, {"joinFormat", {{2, 33, 0, 1}}}, {"holdScore", -80}}});
        serverData::data["feastExchangeDic"] = json::array({{{"exchangeID", 11}, {"exchangeFormat", {{2, 5, 0, 2}}}, {"costFormat", {{1, 8, 0, 150}}}},
                                                            {{"exchangeID", 12}, {"exchangeFormat", {{2, 6, 0, 2}}}, {"costFormat", {{1, 8, 0, 125}}}}});
    }
    // The three arguments have the same type, so swapping seat and userID still compiles and only
    // shows as a wrong result.
    feast::Guest guest(int64_t seat, int64_t userID, int64_t joinType) { return {"客", seat, userID, joinType, 1, 5, 0}; }
    feastViewModel m;
};

TEST_F(FeastModel, the_score_sums_the_guests_kinds_and_a_sabotage_lowers_it) {
    EXPECT_EQ(m.getFeastCalInfo(), 0);
    m.data.tNotice = {guest(1, 1, 1), guest(2, 2, 2), guest(3, 3, 3), guest(4, 4, 4)};
    // Each guest's joinType is looked up in feastJoin and its holdScore added, which makes 270.
    EXPECT_EQ(m.getFeastCalInfo(), 50 + 150 + 100 - 80);
    // A kind without a row adds nothing; a lone sabotage is below 0.
    m.data.tNotice = {guest(1, 1, 4), guest(2, 2, 9)};
    EXPECT_EQ(m.getFeastCalInfo(), -80);
    m.data.leave = {{"甲", 1}, {"乙", 1}, {"丙", 4}};
    // The entries of leave pair a name with a kind and are scored by the same table: 50 + 50 - 80
    // = 20.
    EXPECT_EQ(m.getLeaveScore(), 20);
}

TEST_F(FeastModel, the_player_may_not_join_the_own_banquet_nor_one_seated_at) {
    m.data.tNotice = {guest(3, 880001, 1)};
    // The argument is the host's number. It is compared with the player's own, and the seated
    // guests are searched for the player as well.
    EXPECT_TRUE(m.getIsCanJoin(880101));
    EXPECT_FALSE(m.getIsCanJoin(kMe));
    m.data.tNotice.push_back(guest(5, kMe, 4));  // a sabotage is a seat too
    EXPECT_FALSE(m.getIsCanJoin(880101));
    // A seat is the player's only with the player's number on it.
    EXPECT_FALSE(m.getIsOccupy(5));
    // True means the seat is not the player's own: 3 holds another guest and 7 holds nobody, so it
    // does not prove that a seat is taken.
    EXPECT_TRUE(m.getIsOccupy(3));
    EXPECT_TRUE(m.getIsOccupy(7));
}

TEST_F(FeastModel, a_house_is_over_when_its_current_host_name_is_empty) {
    // A slot holds its number, the current host's entry and, optionally, a leaving one. In slot 2
    // the current entry is blank and the leaving one is filled.
    m.data.feastList = {{1, {"沈青岚", 880101, 2, 100, 0}, std::nullopt}, {2, {"", 0, 0, 0, 0}, feast::HouseEntry{"顾长风", 880103, 1, 50, 0}}};
    EXPECT_FALSE(m.getIsFeastOver(1));
    EXPECT_TRUE(m.getIsFeastOver(2));
    // False is also the answer for an unknown slot, so it does not show that a banquet is running
    // there.
    EXPECT_FALSE(m.getIsFeastOver(3));  // no such slot
}

TEST_F(FeastModel, the_number_check_takes_digits_from_1_below_2_to_the_31) {
    // 2147483647 is 2^31 - 1, the largest number let through. "0" and "2147483648" fail on range
    // alone; the sign, the point, the letter and the Chinese numerals fail as non-digits.
    const std::pair<const char*, bool> cases[] = {{"1", true},          {"2147483647", true}, {"90018", true}, {"0", false},
                                                  {"2147483648", false}, {"-5", false},        {"", false},     {"12a", false},
                                                  {"一二", false},       {"1.5", false}};
    for (auto [text, ok] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(feastViewModel::isCheck(text), ok);
    }
}

TEST_F(FeastModel, shop_prices_keep_their_half_and_counts_come_from_the_refresh_info) {
    // Each row gives its position, the good's exchangeID, the discount in tenths and a mark that
    // is 1 once exchanged.
    m.data.exchangeList = {{1, 11, 10, 0}, {2, 11, 8, 0}, {3, 12, 7, 1}, {4, 99, 10, 0}};
    EXPECT_EQ(m.getPrice(1), 150);
    EXPECT_EQ(m.getPrice(2), 120);
    // Good 12 costs 125, and 7 tenths of that is 87.5; rounding to a whole number would lose the
    // half.
    EXPECT_EQ(m.getPrice(3), 87.5);
    EXPECT_FALSE(m.getPrice(4));  // no row for the good
    // A whole price is written without a decimal part, and a fraction is shown only where there is
    // one.
    EXPECT_EQ(feast::priceText(*m.getPrice(2)), "120");
    EXPECT_EQ(feast::priceText(*m.getPrice(3)), "87.5");
    EXPECT_TRUE(m.isChange(1));
    EXPECT_FALSE(m.isChange(3));
    // The fourth row names good 99, which the shop table lacks, so it is left out. The map is
    // keyed by position, not by exchangeID.
    EXPECT_EQ(m.getExchangeProp().size(), 3u);
    EXPECT_EQ(m.getExchangeProp().at(3).good, (userModel::AwardEntry{2, 6, 0, 2}));

    m.data.exchangeInfo.exchangeRefNumInfo = {5, 2, 20};
    // Of 5 refreshes 2 are used, which leaves 3; the next one costs 3 × 20 = 60.
    EXPECT_EQ(m.refreshesLeft(), 3);
    EXPECT_EQ(m.nextRefreshPrice(), 60);
    m.data.exchangeInfo.refreshInfo = {1000, 7200};
    // The last refresh at 1000 plus the interval of 7200 seconds gives 8200.
    EXPECT_EQ(m.nextAutoRefresh(), 8200);
    m.data.joinFeastInfo.joinNumList = {5, 2};
    EXPECT_EQ(m.attendancesLeft(), 3);
}

TEST_F(FeastModel, kinds_name_themselves_and_end_after_their_duration) {
    EXPECT_EQ(feastViewModel::getFeastTypeName(1), "家宴");
    // Kinds 0 and 3 have no row in feastBase and get the placeholder name, not an empty text.
    EXPECT_EQ(feastViewModel::getFeastTypeName(0), "无");
    EXPECT_EQ(feastViewModel::getFeastTypeName(3), "无");
    EXPECT_EQ(feastViewModel::endTimeOf(1, 5000), 5000 + 10800);
    EXPECT_EQ(feastViewModel::endTimeOf(2, 5000), 5000 + 86400);
    // The result is optional and its second part is the kind's score. It is asserted before use,
    // since a kind without a row, such as 5, gives nothing.
    auto total = feastViewModel::getFeastTotal(4);
    ASSERT_TRUE(total);
    EXPECT_EQ(total->second, -80);
    EXPECT_FALSE(feastViewModel::getFeastTotal(5));
}

TEST_F(FeastModel, replies_of_the_wrong_shape_keep_what_is_held_and_read_numbers_given_as_text) {
    // This value acts as a marker: a reply that cannot be read must leave it at 1.
    m.data.joinFeastInfo.isOpenFeast = 1;
    const json hostile[] = {
        {{"stat", 1}, {"info", "x"}, {"list", 5}},
        {{"stat", 1}, {"info", json::object()}},
        {{"stat", 1}},
    };
    for (const auto& r : hostile) {
        SCOPED_TRACE(r.dump());
        // mappingEnter takes a pointer to a gNet::Reply, so the json is first turned into a named
        // one that outlives the call.
        const gNet::Reply reply = r;
        m.mappingEnter(&reply);
        EXPECT_EQ(m.data.joinFeastInfo.isOpenFeast, 1);
    }
    const gNet::Reply good = json{{"stat", 1},
                                  {"info", {{"5", "2"}, "1", 3000, 0, 1}},
                                  {"list", {{1, {"沈青岚", "880101", 2, 100, 0}}, {2, {"", 0, 0, 0, 0}, {"顾长风", 880103, 1, 50, "1"}}, "bad", {}}}};
    m.mappingEnter(&good);
    // The counts "5" and "2" came as text and are still subtracted as numbers.
    EXPECT_EQ(m.attendancesLeft(), 3);
    EXPECT_EQ(m.data.joinFeastInfo.openFeastTime, 3000);
    // Unreadable rows are kept as blank houses, so four rows stay four and the later ones do not
    // shift.
    ASSERT_EQ(m.data.feastList.size(), 4u);
    EXPECT_EQ(m.data.feastList[0].current.userID, 880101);
    // The third cell of a row fills the leaving entry. It is optional, so it is asserted before
    // its flag, sent as the text "1", is read.
    ASSERT_TRUE(m.data.feastList[1].leaving);
    EXPECT_EQ(m.data.feastList[1].leaving->flag, 1);
    EXPECT_EQ(m.data.feastList[2].current.feastType, 0);  // a row that is no list holds no banquet
}

}  // namespace
