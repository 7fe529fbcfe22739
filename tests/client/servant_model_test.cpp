// The servant screen's model against the local server: what each command sends, what its reply
// changes in the records, what a refused or malformed reply leaves alone, and the screen's
// questions (order, red dots, promotion, book items, voice lines).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/serverData.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "scene/home/servantViewModel.h"
#include "servant_support.h"
#include "support/harness/ClientHarness.h"
#include "util/tablelib.h"

using nlohmann::json;
using scene::home::servantViewModel;

namespace {

// Each test gets its own harness, logged in with the prepared servants, and compares three things:
// the request the server logged, the record afterwards and what the callback was told.
// app.advance() follows each request so that its reply can arrive before anything is checked.
class ServantModel : public ::testing::Test {
  protected:
    void SetUp() override { servanttest::loginWithServants(app); }
    // A reference into the live collection: an unknown id throws, and the reference dangles as
    // soon as servants is cleared or rebuilt.
    servantModel::Servant& servant(int id) { return userModel::data.servants.at(id); }
    // Books are a list without a key, so the id is searched for in turn. A missing book throws and
    // ends the test, rather than handing back some other record.
    bookModel::Book& book(int servantID, int bookID) {
        for (auto& b : servant(servantID).books)
            if (b.bookID == bookID) return b;
        throw std::runtime_error("no book");
    }
    std::shared_ptr<servantViewModel> model() { return gFunc::getModel<servantViewModel>("home.servantView"); }

    harness::ClientHarness app;
};

// The first call reaches the server and hands its reply to the callback. The second runs the
// callback with null and sends nothing, so a caller must be ready for a null reply.
TEST_F(ServantModel, the_enter_request_goes_once_per_login_and_maps_twice_to_the_same_records) {
    auto m = model();
    ASSERT_TRUE(m);
    int calls = 0;
    const gNet::Reply* got = nullptr;
    json kept;
    m->reqEnter([&](const gNet::Reply* r) {
        ++calls;
        got = r;
        // The reply is copied while the callback runs, because the pointer is not relied on
        // afterwards; later lines only compare it with null.
        if (r) kept = *r;
    });
    app.advance(100);
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(userModel::getIsServantCallPort(), 1);
    EXPECT_EQ(servant(1).exp, 12);
    // Mapping assigns the experience and does not add it: a second pass leaves 12, where adding
    // would give 24.
    model()->mappingEnter(&kept);  // the view's own instance maps it again
    EXPECT_EQ(servant(1).exp, 12);

    m->reqEnter([&](const gNet::Reply* r) {
        ++calls;
        got = r;
    });
    app.advance(100);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(got, nullptr);
    // Two callbacks against one logged request show that the second answer was given locally.
    EXPECT_EQ(app.server().received("040100").size(), 1u);

    // A new login rebuilds the record: the flag is 0 again.
    userModel::init();
    EXPECT_EQ(userModel::getIsServantCallPort(), 0);
}

// One bad row must not stop the rows after it: the good row for servant 1 stands last, behind all
// the bad ones, and still has to arrive.
TEST_F(ServantModel, enter_rows_that_are_not_two_numbers_or_name_no_servant_are_skipped) {
    auto m = model();
    // The JSON library reads a braced list as an object only if every element is a pair starting
    // with a string. These rows start with numbers, so they stay arrays. 1e300 is a number but
    // fits no integer count, so servant 39 keeps 0.
    const json reply = {{"servant",
                         {{1, "77"}, {3, "x"}, {5}, "junk", {{1, 2}}, {9999, 5}, {-1, 5}, {39, 1e300}, {1, 88}}}};
    m->mappingEnter(&reply);
    EXPECT_EQ(servant(1).exp, 88);  // listed twice: the later value
    EXPECT_EQ(servant(3).exp, 0);
    EXPECT_EQ(servant(5).exp, 0);
    EXPECT_EQ(servant(39).exp, 0);
    // Whole replies of the wrong shape: null, an object without the key, text where the list
    // belongs, and an array in place of the object. None may throw or touch the 88 mapped above.
    for (const json& odd : {json(), json::object(), json{{"servant", "many"}}, json::array()})
        m->mappingEnter(&odd);
    m->mappingEnter(nullptr);
    EXPECT_EQ(servant(1).exp, 88);
}

TEST_F(ServantModel, a_refused_reply_changes_no_record_and_calls_nothing_back) {
    // A stat of 0 is a refusal. All six changing commands get one, so a single counter and one
    // snapshot can cover them together.
    for (const char* cmd : {"040101", "040102", "040103", "040104", "040105", "040106"})
        app.server().reply(cmd, {{"stat", 0}, {"msg", "操作失败"}});
    auto m = model();
    int calls = 0;
    // make_tuple copies the values, so the snapshot does not follow the records when they change.
    const auto before = std::make_tuple(servant(1).lv, servant(1).exp, servant(1).bookExp, servant(1).skillExp,
                                        servant(3).honorID, userModel::data.money, userModel::data.props.at(24).number);
    m->reqUpServantLV(servant(1), [&] { ++calls; });
    app.advance(100);
    // Each refusal opens a notice, which is tapped away before the next command. The last one is
    // left open for the check of its text.
    app.tap("gOk/btn");
    m->reqUpBookLv(book(1, 14), userModel::data.props.at(24), [&](bool) { ++calls; });
    app.advance(100);
    app.tap("gOk/btn");
    m->reqBookUPByExp(book(1, 14), [&](bool) { ++calls; });
    app.advance(100);
    app.tap("gOk/btn");
    m->reqPromote(3, serverData::data["servantHonor"][1]["needFormat"], [&] { ++calls; });
    app.advance(100);
    app.tap("gOk/btn");
    m->reqUpSkill(1, 1, [&](int) { ++calls; });
    app.advance(100);
    app.tap("gOk/btn");
    // In a price row the fourth number is the amount, here 100 silver, which the player can pay.
    // The request therefore goes out and it is the server that refuses it.
    m->reqUpHaloLV(servant(39), servant(39).halos[0], {1, 2, 0, 100}, [&] { ++calls; });
    app.advance(100);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(app.shows("操作失败"));
    EXPECT_EQ(before, std::make_tuple(servant(1).lv, servant(1).exp, servant(1).bookExp, servant(1).skillExp,
                                      servant(3).honorID, userModel::data.money, userModel::data.props.at(24).number));
    EXPECT_EQ(book(1, 14).bookLV, 2);
    EXPECT_EQ(servant(39).halos[0].haloLV, 1);
}

// The two commands share a reply shape, level first and then what is left: the item count for
// 040102, the book experience for 040103. Held at level 2, a reply of 1 is ignored by item but
// taken over by experience.
TEST_F(ServantModel, book_replies_by_item_keep_a_higher_level_and_by_experience_set_it_as_sent) {
    auto m = model();
    struct Case {
        const char* cmd;
        json info;
        int wantLV;
        bool wantResult;
    } cases[] = {
        {"040102", {3, 2}, 3, true},    // rose
        {"040102", {2, 1}, 2, false},   // failed: the level stays, the count is replaced
        {"040102", {1, 0}, 2, false},   // lower than held: kept
        {"040103", {1, 50}, 1, true},   // by experience: set as sent, even lower
        {"040103", {2, 50}, 2, false},  // unchanged
    };
    for (const auto& c : cases) {
        // Level and count are put back before each case, so no case depends on the one before it.
        book(1, 14).bookLV = 2;
        userModel::data.props.at(24).number = 3;
        app.server().reply(c.cmd, {{"stat", 1}, {"info", c.info}});
        std::optional<bool> result;
        // Converted to std::string because comparing two char pointers would compare addresses,
        // not text.
        if (std::string(c.cmd) == "040102")
            m->reqUpBookLv(book(1, 14), userModel::data.props.at(24), [&](bool r) { result = r; });
        else
            m->reqBookUPByExp(book(1, 14), [&](bool r) { result = r; });
        app.advance(100);
        // The optional tells a callback that never ran from one that answered false.
        ASSERT_TRUE(result) << c.cmd << c.info;
        EXPECT_EQ(*result, c.wantResult) << c.cmd << c.info;
        EXPECT_EQ(book(1, 14).bookLV, c.wantLV) << c.cmd << c.info;
        if (std::string(c.cmd) == "040102")
            EXPECT_EQ(userModel::data.props.at(24).number, c.info[1].get<int64_t>());
        else
            EXPECT_EQ(servant(1).bookExp, 50);
    }
    const auto sent = app.server().received("040102").at(0);
    EXPECT_EQ(sent["servantID"], 1);
    EXPECT_EQ(sent["bookID"], 14);
    EXPECT_EQ(sent["propID"], 24);
    EXPECT_EQ(sent["guid"], "G-SERVANT");
}

// The count is checked before anything is sent. The callback stays silent too, so a caller must
// not wait for it to learn of the shortage.
TEST_F(ServantModel, an_item_upgrade_without_the_item_sends_nothing) {
    auto m = model();
    userModel::data.props.at(24).number = 0;
    bool called = false;
    m->reqUpBookLv(book(1, 14), userModel::data.props.at(24), [&](bool) { called = true; });
    app.advance(100);
    EXPECT_FALSE(called);
    EXPECT_TRUE(app.shows("道具不足！"));
    EXPECT_TRUE(app.server().received("040102").empty());
}

// The four slots are level, experience, silver and miracle, each read on its own. "12" and "777"
// are taken as numbers, the object in the second slot leaves the experience at 12, and the null
// leaves the miracle at 0.
TEST_F(ServantModel, level_up_replies_may_carry_numbers_as_text_and_leave_unreadable_slots_alone) {
    servant(1).exp = 12;
    app.server().reply("040101", {{"stat", 1}, {"info", {"12", {{"x", 1}}, "777", nullptr}}});
    bool done = false;
    auto m = model();
    m->reqUpServantLV(servant(1), [&] { done = true; });
    app.advance(100);
    ASSERT_TRUE(done);
    EXPECT_EQ(servant(1).lv, 12);
    EXPECT_EQ(servant(1).exp, 12);  // kept
    EXPECT_EQ(userModel::data.money, 777);
    EXPECT_EQ(m->data.miracle, 0);
    app.server().reply("040101", {{"stat", 1}});  // no info at all
    m->reqUpServantLV(servant(1), [] {});
    app.advance(100);
    EXPECT_EQ(servant(1).lv, 12);
}

// The reference passed to reqUpServantLV dangles once the collection is cleared, so the reply has
// to be applied without it. The missing servant is not created again, yet the silver, which
// belongs to the player, is still updated.
TEST_F(ServantModel, a_reply_for_a_record_rebuilt_meanwhile_changes_the_new_record_safely) {
    auto m = model();
    m->reqUpServantLV(servant(1), [] {});
    userModel::data.servants.clear();  // a new login emptied the collection while it was on the wire
    app.advance(100);
    EXPECT_TRUE(userModel::data.servants.empty());
    EXPECT_EQ(userModel::data.money, 60000 - 5155);  // ten levels of servant 1 from level 3
}

// Needs are taken from what the player holds: 60000 - 50000 leaves 10000 silver and 5 - 2 leaves 3
// files. Servant 3 moves from honour 1 to 2, which lifts its level cap from 100 to 150.
TEST_F(ServantModel, promotion_pays_a_copy_of_the_needs_raises_the_honour_and_credits_the_reward) {
    auto m = model();
    const json needs = serverData::data["servantHonor"][1]["needFormat"];
    bool done = false;
    m->reqPromote(3, needs, [&] { done = true; });
    app.advance(100);
    ASSERT_TRUE(done);
    EXPECT_EQ(servant(3).honorID, 2);
    EXPECT_EQ(servant(3).getMaxLv(), 150);
    EXPECT_EQ(userModel::data.money, 10000);
    EXPECT_EQ(userModel::data.props.at(19).number, 3);
    EXPECT_EQ(userModel::data.props.at(27).number, 2);
    // Paying must not write into the table, or the next promotion would see changed prices. The
    // literal amount below also catches the case where copy and table had changed alike.
    EXPECT_EQ(needs, serverData::data["servantHonor"][1]["needFormat"]);
    EXPECT_EQ(serverData::data["servantHonor"][1]["needFormat"][0][3], 50000);
}

// The first case is open; the next three each miss one condition by a little: one level, one
// silver, one file. The last has plenty of everything but no rank above 6.
TEST_F(ServantModel, a_promotion_is_open_only_at_the_cap_with_a_next_rank_and_every_need_held) {
    auto m = model();
    struct Case {
        int honor, lv;
        int64_t money, files;
        bool want;
    } cases[] = {
        {1, 100, 60000, 5, true},  {1, 99, 60000, 5, false}, {1, 100, 49999, 5, false},
        {1, 100, 60000, 1, false}, {6, 400, 1000000000, 100, false},  // the last rank
    };
    for (const auto& c : cases) {
        servant(3).honorID = c.honor;
        servant(3).lv = c.lv;
        userModel::data.money = c.money;
        userModel::data.props.at(19).number = c.files;
        EXPECT_EQ(m->isCanUpHonnor(3), c.want) << c.honor << " " << c.lv << " " << c.money << " " << c.files;
    }
    // A need of a kind the player's counts do not hold counts as none held.
    servant(3).honorID = 1;
    servant(3).lv = 100;
    userModel::data.money = 60000;
    userModel::data.props.at(19).number = 5;
    // Levels and amounts were just set back to the open case, so this added row alone closes the
    // promotion. It goes into the shared table because isCanUpHonnor takes only an id.
    serverData::data["servantHonor"][1]["needFormat"].push_back({3, 1, 0, 1});
    EXPECT_FALSE(m->isCanUpHonnor(3));
    EXPECT_FALSE(m->isCanUpHonnor(9999));
}

// The reply holds the experience left and the full list of skill levels. The gain is the new level
// against the old: 5 to 7 answers 2, 5 to 5 answers 0, and "6" as text answers 1.
TEST_F(ServantModel, skill_replies_rebuild_the_skills_and_answer_the_levels_gained) {
    auto m = model();
    struct Case {
        json info;
        int gained;
    } cases[] = {{{50, {{1, 7}, {2, 5}}}, 2}, {{40, {{1, 5}, {2, 5}}}, 0}, {{30, {{1, "6"}, {2, 5}}}, 1}};
    for (const auto& c : cases) {
        // The previous reply replaced the skills, so both go back to level 5; otherwise the gain
        // would be counted from the wrong start.
        servant(1).initSkills({{1, 5}, {2, 5}});
        app.server().reply("040105", {{"stat", 1}, {"info", c.info}});
        std::optional<int> gained;
        m->reqUpSkill(1, 1, [&](int g) { gained = g; });
        app.advance(100);
        ASSERT_TRUE(gained) << c.info;
        EXPECT_EQ(*gained, c.gained) << c.info;
        EXPECT_EQ(servant(1).skillExp, c.info[0].get<int64_t>());
    }
    EXPECT_EQ(app.server().received("040105").at(0)["skillType"], 1);
}

// The price is the fourth number of the row: 300000 - 200000 leaves 100000.
TEST_F(ServantModel, a_halo_rises_by_one_and_its_price_is_paid) {
    auto m = model();
    userModel::data.money = 300000;
    bool done = false;
    m->reqUpHaloLV(servant(39), servant(39).halos[0], {1, 2, 0, 200000}, [&] { done = true; });
    app.advance(100);
    ASSERT_TRUE(done);
    EXPECT_EQ(servant(39).halos[0].haloLV, 2);
    EXPECT_EQ(userModel::data.money, 100000);
    EXPECT_EQ(app.server().received("040106").at(0)["haloID"], 3);
    EXPECT_EQ(app.server().received("040106").at(0)["servantID"], 39);
}

TEST_F(ServantModel, red_dots_count_books_and_skills_by_experience_only) {
    auto m = model();
    EXPECT_TRUE(m->isCanUpBookByExp(1));  // star 3 costs 400 of 450
    EXPECT_TRUE(m->isCanUpSkill(1));      // 600 of 650
    EXPECT_TRUE(m->isCanShowRed(1));
    // Books all at the cap and too little skill experience: no dot however much book experience.
    servant(3).bookExp = 1000000;
    EXPECT_FALSE(m->isCanUpBookByExp(3));
    // Servant 3 has the level, silver and files for a promotion here, and still gets no dot:
    // promotion is not part of this question.
    EXPECT_FALSE(m->isCanShowRed(3));
    // Skills at their last level have no next need.
    servant(39).skillExp = 1000000;
    EXPECT_FALSE(m->isCanUpSkill(39));
    EXPECT_FALSE(m->isCanShowRed(9999));
}

// Servants 1, 5 and 7 share sort 2, and 3 and 39 share sort 1. The order within a tie is whatever
// tablelib::bubbleSort leaves, so the expected list is made with that same sort instead of being
// written out.
TEST_F(ServantModel, the_list_is_by_sort_with_ties_as_the_exchange_sort_leaves_them) {
    auto m = model();
    for (auto& [id, s] : userModel::data.servants) s.isLock = 1;
    EXPECT_TRUE(m->getUnLockServantsBySort().empty());
    const int sorts[][2] = {{1, 2}, {3, 1}, {5, 2}, {39, 1}, {7, 2}};
    for (const auto& [id, sort] : sorts) {
        servant(id).isLock = 0;
        servant(id).sort = sort;
    }
    std::vector<int> ids;
    for (const auto* s : m->getUnLockServantsBySort()) ids.push_back(s->servantID);
    // Taken in id order (1, 3, 5, 7, 39) and sorted by the exchange sort from the back.
    std::vector<servantModel::Servant*> list;
    for (int id : {1, 3, 5, 7, 39}) list.push_back(&servant(id));
    tablelib::bubbleSort(list, [](const auto* a, const auto* b) { return a->sort < b->sort; });
    std::vector<int> want;
    for (const auto* s : list) want.push_back(s->servantID);
    EXPECT_EQ(ids, want);
    // Checked apart from the helper, so that a fault in the sort itself would not pass by agreeing
    // with itself.
    EXPECT_EQ(servant(ids[0]).sort, 1);
    EXPECT_EQ(servant(ids[1]).sort, 1);
}

TEST_F(ServantModel, lookups_for_book_items_experience_hints_and_voices) {
    auto m = model();
    auto* prop = m->getStrongBookProp(2);
    ASSERT_TRUE(prop);
    EXPECT_EQ(prop->propID, 24);
    EXPECT_EQ(m->getStrongBookProp(9), nullptr);
    const auto table = m->getBookExpUpConfig();
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table.at(3)["exp"], 400);
    EXPECT_EQ(m->getWarmHintText(), std::vector<std::string>{"经营商产可以获得大量银两哦！"});
    const auto voice = m->getVoice(1);
    ASSERT_TRUE(voice);
    // Zero is a valid answer, so callers must test the optional and not the number in it.
    EXPECT_GE(*voice, 0);
    EXPECT_EQ(servanttest::played("servant1"), 1);
    EXPECT_FALSE(m->getVoice(52));  // no voice line for this id
    EXPECT_FALSE(m->getVoice(0));
}

}  // namespace
