// The academy's and the college's models: derived answers as tables, the mapping of hostile
// replies, and each command's change to the model and the player record against the local
// server.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "gamelib/gFunc.h"
#include "gamelib/homeContract.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "scene/map/academyViewModel.h"
#include "scene/map/collegeViewModel.h"
#include "tools/timelib.h"
#include "support/harness/ClientHarness.h"
#include "academy_support.h"

using nlohmann::json;
using scene::map::academyViewModel;
using scene::map::collegeViewModel;

namespace {

// Tests the two models in three ways: static rules run as plain tables, mappings are handed a
// reply directly, and commands go through a logged-in client to the local server. For a command
// the test may first script the answer with reply(), then sends inside run(), which advances the
// frames that bring the answer, and last reads the model, the player record and the requests
// received. The player record and the server data are globals that the models read too, so a test
// sets the values its answer depends on before it asks.
class AcademyModel : public ::testing::Test {
  protected:
    void SetUp() override { academytest::loginScholar(app); }
    std::shared_ptr<academyViewModel> fresh() { return gFunc::getModel<academyViewModel>("map.academyView"); }
    // Sends through the model and waits for the reply.
    template <class F>
    void run(F&& send) {
        send();
        app.advance(100);
    }
    harness::ClientHarness app;
};

TEST(AcademyRules, sections_for_the_rooms_list) {
    // Up to six rooms fit one section, and each further pair, even a half-filled one, adds
    // another: 9 rooms are 3 over, which makes 2 more sections and 3 in all. Zero and negative
    // counts still give one section.
    const std::pair<int64_t, int64_t> cases[] = {{0, 1}, {1, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 3}, {10, 3}, {11, 4}, {-3, 1}};
    for (const auto& [rooms, sections] : cases) EXPECT_EQ(academyViewModel::getMapNum(rooms), sections) << rooms;
}

TEST(AcademyRules, a_player_number_reads_as_digits_from_1_to_2147483647) {
    // Spaces around the number and leading zeros pass, while signs, inner spaces, fractions,
    // exponents and hex do not. The upper limit is the largest signed 32-bit value, so one more
    // fails. The last entry is a full-width nine, which is not an ASCII digit.
    const std::pair<const char*, bool> cases[] = {
        {"1", true},     {"2147483647", true}, {" 90017 ", true}, {"0123", true},  {"0", false},
        {"-5", false},   {"abc", false},       {"", false},       {"1.5", false},  {"1e3", false},
        {"0x10", false}, {"2147483648", false}, {"+5", false},   {"12 34", false}, {"９", false}};
    for (const auto& [typed, ok] : cases) {
        // The general check and the model's own must agree on each text, so a change to one of
        // them alone fails here.
        EXPECT_EQ(gFunc::isCheck(std::string_view(typed)), ok) << typed;
        EXPECT_EQ(academyViewModel::isCheck(typed), ok) << typed;
    }
}

TEST(CollegeRules, study_time_in_words) {
    // Times round up to a whole unit, and the larger unit starts only above 60 of the smaller:
    // 3600 is still 60 minutes, 3601 is already 2 hours, 60 stays in seconds and 61 becomes 2
    // minutes. Negative times read as 0 seconds.
    const std::pair<int64_t, const char*> cases[] = {{3601, "2小时"}, {3600, "60分"}, {7200, "2小时"}, {61, "2分"},
                                                     {60, "60秒"},    {1, "1秒"},      {0, "0秒"},      {-5, "0秒"}};
    for (const auto& [sec, text] : cases) EXPECT_EQ(collegeViewModel::getSecToUp(sec), text) << sec;
}

TEST_F(AcademyModel, the_map_asks_whether_the_academy_is_open_by_office_alone) {
    const std::pair<int64_t, bool> cases[] = {{1, false}, {6, false}, {7, true}, {18, true}};
    for (const auto& [office, open] : cases) {
        userModel::data.officeLV = office;
        // The stored flag is held at 0, so an open answer can come only from the office, whose
        // threshold is 7.
        userModel::data.isOpenAcademy = 0;
        // Fetched by name without its type and then cast, so this also proves that the model
        // behind the name implements the contract.
        auto entry = std::dynamic_pointer_cast<homeContract::OpenEntry>(gFunc::getModel("map.academyView"));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->getIsOpen(), open) << office;
    }
}

TEST_F(AcademyModel, enter_mapping_reads_positions_and_survives_hostile_values) {
    auto m = fresh();
    // Fields are read by position and numbers may come as text: the "4" in info becomes level 4.
    // The nested list at the end of info is the account, with the state first, the time second and
    // the enemy's name fourth.
    const json reply = {{"stat", 1},
                        {"info", {0, "4", 650, 0, 3, 123, {1, 119, 30, "某人"}}},
                        {"teamInfo", {{0, 20001, "甲", 1, 9, 1, 0, 5}, "oops", {}, {3, "x", 7}, {4, 1}}},
                        {"teamList", {{501, 9, "甲", 9, 5000}, "bad", {}, {502}}},
                        {"teamNotice", {{1, "甲", "", "t"}, 5, {3, "乙", "丙"}}}};
    m->mappingEnter(&reply);
    // The lists must be replaced and not appended to; otherwise the two rooms and two notices
    // expected below would be four of each.
    m->mappingEnter(&reply);  // twice gives the same state
    const auto& d = m->data;
    EXPECT_EQ(d.isInRoom, 0);
    EXPECT_EQ(d.academyLevel, 4);
    EXPECT_EQ(d.accountInfo.state, 1);
    EXPECT_EQ(d.accountInfo.time, 119);
    EXPECT_EQ(d.accountInfo.enemyName, "某人");
    // Always the owner and three desks; what is no member is an empty desk.
    EXPECT_TRUE(d.tRoomInfo[0]);
    EXPECT_FALSE(d.tRoomInfo[1]);
    EXPECT_FALSE(d.tRoomInfo[2]);
    ASSERT_TRUE(d.tRoomInfo[3]);
    // A number where the nickname stands is written out; missing positions take defaults.
    EXPECT_EQ(d.tRoomInfo[3]->userID, 0);
    EXPECT_EQ(d.tRoomInfo[3]->nickName, "7");
    EXPECT_EQ(d.tRoomInfo[3]->officeLV, 1);
    // Rooms need their team number; people stay within 1 to 4.
    ASSERT_EQ(d.roomList.size(), 2u);
    // The reply says 9 people, which is cut to 4. The text entry and the empty one are dropped,
    // while the entry holding only 502 is kept because the team number is all a room needs.
    EXPECT_EQ(d.roomList[0].people, 4);
    EXPECT_EQ(d.roomList[1].teamID, 502);
    ASSERT_EQ(d.tNotice.size(), 2u);
    // The notice of kind 3 arrived last and leads the sorted list; the bare 5 between the two
    // notices was dropped.
    EXPECT_EQ(m->getNoticeSort()[0].kind, 3);
    const auto desks = academyViewModel::getTeamInfo(d.tRoomInfo).second;
    // Here 1 marks an empty desk and 0 a taken one. The owner is not among the three, so the last
    // value belongs to the member at index 3.
    EXPECT_EQ(academyViewModel::getDeskEmpty(desks), (std::array<int, 3>{1, 1, 0}));

    const json inRoom = {{"stat", 1}, {"info", {77}}};
    m->mappingEnter(&inRoom);
    EXPECT_EQ(m->data.isInRoom, 1);
    // With info of the wrong type the room number of the reply before, 77, stays, while teamInfo
    // that is no list leaves the owner's place empty.
    const json garbage = {{"stat", 1}, {"info", "nothing"}, {"teamInfo", 5}};
    m->mappingEnter(&garbage);
    EXPECT_EQ(m->data.myRoomID, 77);
    EXPECT_FALSE(m->data.tRoomInfo[0]);
}

TEST_F(AcademyModel, raising_the_next_level_wants_its_rows_exp_and_stops_at_the_last_row) {
    auto m = fresh();
    const int64_t rows = static_cast<int64_t>(modelTables::cfgRows("academyLv").size());
    ASSERT_EQ(rows, 20);
    // Row n needs 50 n (n - 1): level 3 to 4 needs 600.
    struct Case {
        int64_t level, exp;
        bool can;
    } cases[] = {{3, 600, true}, {3, 599, false}, {1, 100, true}, {19, 19000, true}, {20, 99999999, false}, {25, 99999999, false}};
    for (const auto& c : cases) {
        m->data.academyLevel = c.level;
        m->data.academyExp = c.exp;
        EXPECT_EQ(m->getIsBookUpgrade(), c.can) << c.level << " " << c.exp;
    }
    EXPECT_EQ(academyViewModel::getMinuteAward(8), 80);
    // A level without a row awards nothing instead of failing.
    EXPECT_EQ(academyViewModel::getMinuteAward(40), 0);
    const auto books = m->getBookInfo();
    ASSERT_EQ(books.size(), 20u);
    // There is one book for each level row, so index 1 is the book of level 2, whose number is 11
    // and not 2.
    EXPECT_EQ(books[1].bookID, 11);
    EXPECT_EQ(books[1].name, "鬼谷子");
    EXPECT_EQ(books[1].specialtyID, 2);
}

TEST_F(AcademyModel, quarrel_outcomes_and_their_five_lines) {
    userModel::data.officeLV = 8;
    userModel::data.nickName = "我";
    userModel::data.exp = 4321;
    academyViewModel::Member same{.nickName = "他", .officeLV = 8};
    academyViewModel::Member lower{.nickName = "他", .officeLV = 5};
    // The first argument is the server's success code. A win is outcome 1 against an equal office
    // and 2 against a lower one, a loss is 3, and code 3 stands for no quarrel outcome at all.
    EXPECT_EQ(academyViewModel::getVictorydefeat(1, same), 1);
    EXPECT_EQ(academyViewModel::getVictorydefeat(1, lower), 2);
    EXPECT_EQ(academyViewModel::getVictorydefeat(2, same), 3);
    EXPECT_FALSE(academyViewModel::getVictorydefeat(3, same));
    const std::string office = userModel::getOfficeName(8);
    struct Case {
        int outcome;
        std::string last, lastColour;
    } cases[] = {{1, "我官斗胜利", "blue1"}, {2, "我官斗胜利", "blue1"}, {3, "他官斗胜利", "red"}};
    for (const auto& c : cases) {
        const auto lines = academyViewModel::getDialogue(c.outcome, same);
        ASSERT_EQ(lines.size(), 5u) << c.outcome;
        for (int i : {0, 2}) {
            EXPECT_EQ(lines[i].color, "blue1");
            EXPECT_EQ(lines[i].content.rfind("我：“", 0), 0u) << lines[i].content;
        }
        for (int i : {1, 3}) {
            EXPECT_EQ(lines[i].color, "red");
            EXPECT_EQ(lines[i].content.rfind("他：“", 0), 0u) << lines[i].content;
        }
        EXPECT_EQ(lines[4].content, c.last);
        EXPECT_EQ(lines[4].color, c.lastColour);
    }
    const auto won = academyViewModel::getDialogue(1, same);
    // Both sides hold office 8 here, so the same title must appear in the player's first line and
    // in the opponent's answer; the player's second line quotes the exp set above.
    EXPECT_NE(won[0].content.find(office), std::string::npos);
    EXPECT_NE(won[1].content.find(office), std::string::npos);
    EXPECT_NE(won[2].content.find("4321"), std::string::npos);
    EXPECT_NE(academyViewModel::getDialogue(2, lower)[0].content.find(office), std::string::npos);
    EXPECT_TRUE(academyViewModel::getDialogue(4, same).empty());
}

TEST_F(AcademyModel, a_desk_quarrel_seats_the_player_only_when_accepted_and_taken) {
    struct Case {
        int64_t success, state;
        int inRoom;
    } cases[] = {{1, 0, 1}, {3, 0, 1}, {2, 0, 0}, {1, 2, 0}, {3, 3, 0}, {1, 4, 0}, {1, 5, 0}, {1, 7, 0}};
    for (const auto& c : cases) {
        auto m = fresh();
        app.server().reply("210103", {{"stat", 1},
                                      {"info", {c.success, 501, c.state, 999}},
                                      {"teamInfo", {{0, 1, "甲"}, {}, {}, {}}},
                                      {"teamNotice", {{2, "乙"}}}});
        run([&] { m->reqRobSit(501, 2, 30001, {}); });
        EXPECT_EQ(m->data.isInRoom, c.inRoom) << c.success << "/" << c.state;
        // The reply names room 501 in each case, so the model must not take the number over unless
        // the player was really seated.
        EXPECT_EQ(m->data.myRoomID, c.inRoom ? 501 : 0) << c.success << "/" << c.state;
        EXPECT_EQ(m->data.sitState, c.state);
        EXPECT_EQ(m->data.sitSuccess, c.success);
        EXPECT_EQ(m->data.robCoolTime, 999);
        // The room is replaced whatever the code.
        EXPECT_TRUE(m->data.tRoomInfo[0]);
        EXPECT_EQ(m->data.tNotice.size(), 1u);
    }
    const auto sent = app.server().received("210103").back();
    EXPECT_EQ(sent["teamID"], 501);
    EXPECT_EQ(sent["seatID"], 2);
    EXPECT_EQ(sent["userID"], 30001);
    EXPECT_EQ(sent["guid"], "G-ACADEMY");
}

TEST_F(AcademyModel, sitting_down_by_code_and_a_reply_without_a_code) {
    struct Case {
        json info;
        int64_t state;
        int inRoom;
    } cases[] = {{{501, 0}, 0, 1}, {{501, 1}, 1, 0}, {{501, 2}, 2, 0}, {{501}, -1, 0}, {{501, "x"}, -1, 0}};
    for (const auto& c : cases) {
        auto m = fresh();
        app.server().reply("210102", {{"stat", 1}, {"info", c.info}, {"teamInfo", json::array()}});
        run([&] { m->reqSitDown(501, 3, {}); });
        EXPECT_EQ(m->data.sitState, c.state) << c.info.dump();
        EXPECT_EQ(m->data.isInRoom, c.inRoom) << c.info.dump();
    }
    EXPECT_EQ(app.server().received("210102").back()["seatID"], 3);
}

TEST_F(AcademyModel, creating_a_room_spends_one_token_only_on_success) {
    auto m = fresh();
    // The refusal comes first: both tokens must still be there and the player still outside before
    // the same command is tried with the server's own answer.
    app.server().reply("210104", {{"stat", 0}, {"msg", "翰林令不足"}});
    run([&] { m->reqCreateRoom({}); });
    EXPECT_EQ(academyViewModel::tokenCount(), 2);
    EXPECT_EQ(m->data.isInRoom, 0);
    app.server().clearReply("210104");
    app.advance(1500);
    run([&] { m->reqCreateRoom({}); });
    EXPECT_EQ(academyViewModel::tokenCount(), 1);
    EXPECT_EQ(m->data.isInRoom, 1);
    // Success makes the player the owner at once, so the model fills index 0 from the player
    // record without waiting for an enter reply.
    EXPECT_EQ(m->data.sitSuccess, 1);
    EXPECT_EQ(m->data.myRoomID, 0);  // the next enter reply names the room
    ASSERT_TRUE(m->data.tRoomInfo[0]);
    EXPECT_EQ(m->data.tRoomInfo[0]->nickName, "老玩家");
    EXPECT_GT(m->data.roomTime, timelib::getCurTime());
}

TEST_F(AcademyModel, a_raised_level_gives_every_servant_its_book_bonus) {
    auto m = fresh();
    m->data.academyLevel = 3;
    // The reply carries the new level and the exp. The bonus is built from all levels reached and
    // not only from the step just made, so raising 3 to 4 yields four books.
    app.server().reply("210105", {{"stat", 1}, {"info", {4, 650}}});
    run([&] { m->reqReserch({}); });
    EXPECT_EQ(m->data.academyLevel, 4);
    EXPECT_EQ(m->data.academyExp, 650);
    // Levels 1 to 4 raise books 1, 11, 21 and 31 by one each.
    EXPECT_EQ(userModel::data.tHanlinBookLVAdd, (std::map<int, int>{{1, 1}, {11, 1}, {21, 1}, {31, 1}}));
}

TEST_F(AcademyModel, an_inquiry_keeps_the_typed_text_and_an_empty_answer_means_no_room) {
    auto m = fresh();
    // The number goes out as text with its zeros kept. The local server finds nobody under
    // "0020001", which must leave the answer unset, whereas "20001" finds room 501.
    run([&] { m->reqInquire("0020001", {}); });
    EXPECT_EQ(app.server().received("210106").back()["userID"], "0020001");
    EXPECT_FALSE(m->data.inquireInfo);
    run([&] { m->reqInquire("20001", {}); });
    ASSERT_TRUE(m->data.inquireInfo);
    EXPECT_EQ(m->data.inquireInfo->state, 0);
    EXPECT_EQ(m->data.inquireInfo->teamID, 501);
    EXPECT_EQ(m->data.inquireInfo->rate, 90);
}

// Takes over the login, the harness and run() from the academy's fixture, and adds the typed
// access to the college's model.
class CollegeModel : public AcademyModel {
  protected:
    std::shared_ptr<collegeViewModel> college() { return gFunc::getModel<collegeViewModel>("map.collegeView"); }
};

TEST_F(CollegeModel, seats_map_from_tuples_and_bad_tuples_are_no_seats) {
    auto m = college();
    // The text and the empty tuple are dropped, and numbers written as text are read. The last
    // seat is kept, but its servant -4 becomes 0, so three seats remain with two of them taken.
    const json reply = {{"stat", 1}, {"info", {{1, 3, 100}, "x", {2, "5", "200"}, {}, {3, -4, 0}}}};
    m->mappingEnter(&reply);
    ASSERT_EQ(m->data.seatStatus.size(), 3u);
    EXPECT_EQ(m->data.seatStatus[1].servantID, 5);
    EXPECT_EQ(m->data.seatStatus[1].endTime, 200);
    EXPECT_EQ(m->data.seatStatus[2].servantID, 0);
    EXPECT_EQ(m->getSecNumState(), 2);
    EXPECT_EQ(m->getHadSetServant(), (std::set<int64_t>{3, 5}));
    // A reply whose info is no list must leave the known seats as they were.
    const json notAList = {{"stat", 1}, {"info", 7}};
    m->mappingEnter(&notAList);
    EXPECT_EQ(m->data.seatStatus.size(), 3u);
}

TEST_F(CollegeModel, dispatch_order_puts_free_servants_first_each_group_by_book_total) {
    auto m = college();
    auto all = userModel::getExistServants();
    // With one servant seated, at least two free ones are needed for the loop below to compare a
    // pair.
    ASSERT_GE(all.size(), 3u);
    const int seated = all.front()->servantID;
    m->data.seatStatus = {{.seatID = 1, .servantID = seated, .endTime = 1}};
    const auto order = m->getServantWithSort();
    ASSERT_EQ(order.size(), all.size());
    EXPECT_EQ(order.back()->servantID, seated);
    // The bound leaves out the last entry, the seated servant, whose book total may be higher than
    // that of the free one before it.
    for (std::size_t i = 1; i + 1 < order.size(); ++i)
        EXPECT_GE(order[i - 1]->getBookTotalAttr(), order[i]->getBookTotalAttr());
}

TEST_F(CollegeModel, the_next_seat_and_its_price_follow_the_seats_owned) {
    auto m = college();
    // Four seats owned make the fifth the next one, at 500 gold. After the purchase the sixth is
    // next, at 1000, and with eight seats there is nothing left to buy.
    m->data.seatStatus.assign(4, {});
    ASSERT_TRUE(m->getNextSeatConfig());
    EXPECT_EQ(modelTables::intField(m->getNextSeatConfig(), "gold"), 500);
    // The reply holds only the gold that remains, as text. The model appends the empty seat 5 by
    // itself and takes over 4200 as it stands instead of subtracting the price.
    app.server().reply("040202", {{"stat", 1}, {"info", {"4200"}}});
    run([&] { m->reqAddSeat({}); });
    ASSERT_EQ(m->data.seatStatus.size(), 5u);
    EXPECT_EQ(m->data.seatStatus.back().seatID, 5);
    EXPECT_EQ(m->data.seatStatus.back().servantID, 0);
    EXPECT_EQ(userModel::data.gold, 4200);
    EXPECT_EQ(modelTables::intField(m->getNextSeatConfig(), "gold"), 1000);
    m->data.seatStatus.assign(8, {});
    EXPECT_FALSE(m->getNextSeatConfig());
}

TEST_F(CollegeModel, one_key_wants_an_end_before_now_and_the_miracle_factor_is_at_least_1) {
    auto m = college();
    const int64_t now = timelib::getCurTime();
    // Neither seat counts: the first ends exactly now, which is finished but not before now, and
    // the second ended long ago but holds no servant. So the command must send nothing.
    m->data.seatStatus = {{1, 3, now}, {2, 0, now - 100}};
    EXPECT_FALSE(m->hasFinishedBeforeNow());
    EXPECT_TRUE(collegeViewModel::isFinished(m->data.seatStatus[0]));
    run([&] { m->reqOneGetReward({}); });
    EXPECT_TRUE(app.server().received("040204").empty());
    m->data.seatStatus[0].endTime = now - 1;
    EXPECT_TRUE(m->hasFinishedBeforeNow());
    // The rows are global server data, so they are copied here and put back after the loop has
    // changed them.
    const json rows = serverData::data["miracle"];
    // A factor below 1 or one that is no number counts as 1, so a reward is never multiplied down
    // to zero or below.
    for (const auto& [multiple, want] : std::vector<std::pair<json, int64_t>>{{2, 2}, {5, 5}, {0, 1}, {-3, 1}, {"x", 1}}) {
        serverData::data["miracle"][1]["multiple"] = multiple;
        EXPECT_EQ(collegeViewModel::miracleMultiple(), want) << multiple.dump();
    }
    serverData::data["miracle"] = rows;
    // Braces make a one-element list and parentheses a plain number. Only a list that starts with
    // 1 is a miracle; an empty list and a bare number are not.
    EXPECT_TRUE(collegeViewModel::isMiracle(json{1}));
    EXPECT_FALSE(collegeViewModel::isMiracle(json{0}));
    EXPECT_FALSE(collegeViewModel::isMiracle(json::array()));
    EXPECT_FALSE(collegeViewModel::isMiracle(json(3)));
}

}  // namespace
