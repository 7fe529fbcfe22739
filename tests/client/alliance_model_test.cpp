// The alliance's model against the local server: the request wrapper's push messages, the
// mapping of the alliance records into the model and the player's alliance block, what the
// joining commands refuse before sending, the query cache and the cool-downs on the clocks,
// and passwords kept out of the debug log.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "data/serverData.h"
#include "engine/fs/Fs.h"
#include "engine/scene/Composer.h"
#include "gamelib/gFunc.h"
#include "model/userModel.h"
#include "scene/map/allianceViewModel.h"
#include "support/harness/ClientHarness.h"
#include "tools/timelib.h"

using nlohmann::json;
using scene::map::allianceViewModel;

namespace {

// The base record is a bare list, so meaning depends on position: ID, name and level come first,
// then experience 150, with wealth 900 in the sixth slot, the notice in the tenth and enterNum in
// the last. Keep the order when adding a slot, or the checks below compare the wrong values.
json aBase(int64_t id, const std::string& name, int64_t lv = 2) {
    return {id, name, lv, 150, "盟主甲", 900, 12, 123456789, "对外宣言", "今晚集合", "wx1", "12345", 0, 3};
}

class AllianceModel : public ::testing::Test {
  protected:
    void SetUp() override {
        // The login has to come before the model is made, because the commands and the mapping
        // both work on the logged-in player in userModel. The 1000 ingots are the start of the
        // gold sums below.
        app.loginAs({{"guid", "G-ALLY"}, {"userID", 7001}, {"nickName", "林大人"}, {"officeLV", 7}, {"gold", 1000}});
        serverData::data["alliance"] = json::array({{{"maxNum", 20}, {"exp", 0}}, {{"maxNum", 25}, {"exp", 200}}});
        model = fresh();
    }
    // Each call gives a model without any records. The enter test relies on this when it expects
    // no rights from a new one while the older model still holds a position.
    std::shared_ptr<allianceViewModel> fresh() { return gFunc::getModel<allianceViewModel>("map.allianceView"); }
    // Runs until the queue is idle.
    void settle() { app.advance(100); }

    // Declared before the model, so that the client and its server are built first and are
    // destroyed after the fixture has let go of the model.
    harness::ClientHarness app;
    std::shared_ptr<allianceViewModel> model;
};

TEST_F(AllianceModel, push_messages_run_before_the_handler_and_types_one_to_four_end_the_operation) {
    // A message is a type followed by its arguments. Type 3 and type 6 carry a position number,
    // which may arrive as text: 2 reads 副盟主 and "3" reads 精英. An empty list means no message.
    struct Case {
        json myMsg;
        const char* dialog;  // null: none
        bool handled;        // the handler ran and the aBase was mapped
    } cases[] = {
        {{1, json::array()}, "大人已加入联盟！", false},
        {{2, json::array()}, "大人已被  逐出联盟！", false},
        {{3, {2}}, "大人被任命为 副盟主 请重进联盟!", false},
        {{4, {"王五", "天下会"}}, "天下会 已被 王五 解散！", false},
        {{5, json::array()}, nullptr, true},
        {{6, {"3"}}, "大人被任命为 精英", true},
        {json::array(), nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.myMsg.dump());
        // Every case starts again from the map, because the one before may have ended in the home
        // scene. The model is fetched anew after the change.
        gFunc::gotoScene("map.mapView");
        settle();
        model = fresh();
        // The ID is cleared so that 77 afterwards can only come from this reply's base record.
        // Without that, a case that should not map would still see the value of an earlier one.
        userModel::data.alliance.allianceID = 0;
        app.server().reply("180105", {{"stat", 1}, {"myMsg", c.myMsg}, {"aBase", aBase(77, "天下")},
                                      {"noticeAll", json::array({{2, {"甲"}, "10:00"}})}});
        bool handled = false;
        model->reqNotice([&](const std::vector<json>&) { handled = true; });
        settle();
        EXPECT_EQ(handled, c.handled);
        // When the message ends the operation, the base record in the same reply is dropped as
        // well: neither the model nor the player's block may change.
        EXPECT_EQ(model->data.allianceInfo.allianceID, c.handled ? 77 : 0);
        EXPECT_EQ(userModel::data.alliance.allianceID, c.handled ? 77 : 0);
        if (!c.dialog) {
            // Type 5 and the empty list open no dialog, so there is no button to press and the
            // rest of the case is skipped.
            EXPECT_FALSE(app.find("gOk/btn"));
            continue;
        }
        ASSERT_TRUE(app.shows(c.dialog));
        // Types 1 to 4 leave for the hub (the player came from it); 6 only closes.
        userModel::sceneData.inHome = true;
        app.advance(300);
        ASSERT_TRUE(app.tap("gOk/btn"));
        app.advance(1500);
        // Among the cases with a dialog only type 6 reaches the handler, so the handled flag also
        // tells which scene must be current after the button.
        EXPECT_EQ(engine::composer::getSceneName("current"), handled ? "scene.map.mapView" : "scene.home.homeView");
    }
}

TEST_F(AllianceModel, the_enter_reply_lands_in_the_record_and_the_players_alliance_block) {
    const json enter = {{"stat", 1},
                        {"info", {1, "内部公告", 2, "350", 900, 3, 1, 0}},
                        {"aBase", aBase(77, "天下")},
                        {"base", {400000000, 500, 200, 3600, {{1, 0}, {2, 2000}, {3, "500"}, {4, 0}}}},
                        {"exchange", {{5, 1}, {5, 2}, {"x", 1}}},
                        {"notice", {{2, {"甲"}, "10:00"}, {3, {"乙"}, "11:00"}}},
                        {"myMsg", {5, json::array()}},
                        {"isAssign", 1}};
    // Mapping the same reply again must replace the lists, not add to them. The two notices would
    // otherwise count as four below.
    for (int run = 0; run < 2; ++run) model->mappingEnter(&enter);  // twice: the same record
    const auto& a = model->data.allianceInfo;
    EXPECT_EQ(a.allianceID, 77);
    EXPECT_EQ(a.name, "天下");
    EXPECT_EQ(a.lv, 2);
    // The position comes from the third slot of the member record, the contribution from the
    // fourth, sent here as the text "350", and buildID from the sixth.
    EXPECT_EQ(a.position, 2);
    EXPECT_EQ(a.isRandom, 1);
    EXPECT_EQ(a.buildID, 3);
    EXPECT_EQ(a.notice, "今晚集合");  // the base record wins over the member record
    EXPECT_EQ(a.enterNum, 3);
    EXPECT_EQ(userModel::data.alliance.allianceName, "天下");
    EXPECT_EQ(userModel::data.alliance.contribution, 350);
    EXPECT_EQ(userModel::data.alliance.contributionAll, 900);
    EXPECT_EQ(userModel::data.alliance.exp, 150);
    EXPECT_EQ(userModel::data.alliance.wealth, 900);
    // Rights follow from the position. A deputy, position 2, may change the alliance's details but
    // may not dissolve it.
    EXPECT_TRUE(model->rights().isChangeInfo);
    EXPECT_FALSE(model->rights().isAllianceClose);
    EXPECT_EQ(model->getPositionName(), "副盟主");
    EXPECT_EQ(model->getPositionName(4), "成员");
    EXPECT_EQ(model->data.coolTime, 3600);
    // The moment of leaving plus the cool-down: 400000000 + 3600. Both come from the base terms,
    // slots one and four.
    EXPECT_EQ(model->getExitCanEnterTime(), 400003600);
    EXPECT_EQ(model->data.allianceFightOpenLv, 3);  // no sixth slot
    ASSERT_EQ(model->data.needContribution.size(), 4u);
    // Entries are pairs of position and needed contribution, stored by position less one, so index
    // 2 is position 3. Its "500" is text and still read as a number.
    EXPECT_EQ(model->data.needContribution[2], 500);
    // Two of the three pairs remain, because the one whose ID is "x" is dropped without losing its
    // neighbours.
    EXPECT_EQ(model->data.exchange.size(), 2u);
    EXPECT_EQ(model->data.tRecord.size(), 2u);
    EXPECT_EQ(model->data.myMsgType, 5);
    EXPECT_EQ(model->data.isAssign, 1);

    // An absent base record is no alliance: every slot at its default, the player's too.
    model->mappintAllianceBaseInfo(json());
    // The reference taken above still sees the change, since the record is reset in place. The
    // level and member count fall back to 1, not 0.
    EXPECT_EQ(a.allianceID, 0);
    EXPECT_EQ(a.name, "");
    EXPECT_EQ(a.lv, 1);
    EXPECT_EQ(a.curMemberNum, 1);
    EXPECT_EQ(a.enterNum, 0);
    EXPECT_EQ(userModel::data.alliance.allianceID, 0);
    EXPECT_EQ(userModel::data.alliance.allianceName, "");
    // A reply without isAssign leaves it absent; rights stay nothing before any member record.
    const json bare = {{"stat", 1}};
    // Mapping a reply that lacks a field sets isAssign to absent instead of keeping the 1 of the
    // reply before.
    model->mappingEnter(&bare);
    EXPECT_FALSE(model->data.isAssign);
    EXPECT_FALSE(fresh()->rights().isAllianceQuit);
}

TEST_F(AllianceModel, hostile_records_keep_to_their_defaults_and_ranges) {
    // Every field has a wrong type, sign or size, or is a number written as text. The mapping must
    // take what can be read and use the default for the rest, without throwing.
    const json enter = {{"stat", 1},
                        {"info", "很多"},
                        {"aBase", {"77", {"天下"}, -5, nullptr, 1, 2, 1e30, "x", 1, 2, 3, 4, 5, -9}},
                        {"base", {-1, "500", nullptr, 1e300, "none", "6"}},
                        {"notice", "乱码"},
                        {"myMsg", "2"}};
    model->mappingEnter(&enter);
    const auto& a = model->data.allianceInfo;
    // "77" is a number in text form and counts. The level of -5 becomes 1, the lowest level, and
    // an enterNum of -9 becomes 0.
    EXPECT_EQ(a.allianceID, 77);
    EXPECT_EQ(a.name, "");
    EXPECT_EQ(a.lv, 1);
    EXPECT_EQ(a.enterNum, 0);
    EXPECT_EQ(a.position, 4);  // an info that is no list: the defaults
    EXPECT_EQ(model->data.exitTime, 0);
    // Slots are judged one by one: "500" and "6" are taken although the first slot is negative and
    // the fourth far too large.
    EXPECT_EQ(model->data.createCost, 500);
    EXPECT_EQ(model->data.allianceFightOpenLv, 6);
    EXPECT_TRUE(model->data.needContribution.empty());
    EXPECT_TRUE(model->data.tRecord.empty());
    EXPECT_EQ(model->data.myMsgType, 0);
}

TEST_F(AllianceModel, joining_waits_for_the_cool_downs_on_the_game_clock) {
    const int64_t now = timelib::getCurTime();
    // One second of the 3600 is still to run, the last moment at which joining must be refused.
    model->data.exitTime = now - 3599;
    model->data.coolTime = 3600;
    model->reqAllianceApply([] {});
    settle();
    EXPECT_TRUE(app.shows("退出联盟后1小时无法加入联盟"));
    // An application to a chosen alliance keeps the same wait as a random join, so neither command
    // may reach the server.
    model->reqApply(5, [](const json&) {});
    settle();
    EXPECT_TRUE(app.server().received("180101").empty());
    EXPECT_TRUE(app.server().received("180103").empty());

    // At exactly the end a random join is sent; finding nothing starts its own 10 s.
    app.advance(1000);
    // An empty base record is how the server says that no alliance was found, although stat is 1.
    // The success handler must stay silent then.
    app.server().reply("180101", {{"stat", 1}, {"aBase", json::array()}, {"info", json::array()}});
    int joined = 0;
    model->reqAllianceApply([&] { ++joined; });
    settle();
    ASSERT_EQ(app.server().received("180101").size(), 1u);
    EXPECT_TRUE(app.shows("暂无联盟开启随机加入"));
    EXPECT_EQ(joined, 0);
    // With the 100 ms of the settle before it, this is about 8.9 s after the first request, still
    // inside the wait, so the count of requests stays at one.
    app.advance(8800);
    model->reqAllianceApply([&] { ++joined; });
    settle();
    EXPECT_EQ(app.server().received("180101").size(), 1u);
    // The waits now add up to a little over 10 s and the second request goes out.
    app.advance(1100);
    app.server().reply("180101", {{"stat", 1}, {"aBase", aBase(77, "天下")}, {"info", {0, "", 4}}});
    model->reqAllianceApply([&] { ++joined; });
    settle();
    EXPECT_EQ(app.server().received("180101").size(), 2u);
    EXPECT_EQ(joined, 1);
    EXPECT_EQ(userModel::data.alliance.allianceID, 77);
}

TEST_F(AllianceModel, a_query_answers_from_the_cache_for_ten_seconds_and_remembers_the_application) {
    app.server().reply("180102", {{"stat", 1}, {"alliance", aBase(88, "江湖")}, {"request", {0}}});
    std::vector<json> answers;
    // The handler stores only the request part, the flag that tells whether the player has
    // applied. The list grows by one for each answer, whether it came from the server or the
    // cache.
    const auto ask = [&] {
        model->reqCheck(88, 2, [&](const json&, const json& request) { answers.push_back(request); });
        settle();
    };
    ask();
    app.advance(9700);
    ask();
    // Two answers but one request: the second was served from the cache.
    EXPECT_EQ(app.server().received("180102").size(), 1u);
    ASSERT_EQ(answers.size(), 2u);
    // An application meanwhile shows in the cached answer.
    app.server().reply("180103", {{"stat", 1}, {"aBase", json::array()}, {"info", json::array()}});
    model->reqApply(88, [](const json&) {});
    settle();
    ask();
    EXPECT_EQ(app.server().received("180102").size(), 1u);
    // The server's last word was {0}. The 1 was written into the cached answer when the
    // application succeeded, so the player sees it without another query.
    EXPECT_EQ(answers.back(), json::array({1}));
    // This carries the clock beyond ten seconds since the first answer, and the next question goes
    // to the server again.
    app.advance(400);
    ask();
    EXPECT_EQ(app.server().received("180102").size(), 2u);
    // No such alliance: the toast, no answer.
    app.server().reply("180102", {{"stat", 1}, {"alliance", json::array()}, {"request", {0}}});
    model->reqCheck(99, 2, [&](const json&, const json&) { answers.push_back(nullptr); });
    settle();
    EXPECT_TRUE(app.shows("联盟不存在"));
    // The four answers are those of the four calls to ask. The query for alliance 99 must not call
    // its handler, which would have made it five.
    EXPECT_EQ(answers.size(), 4u);
}

TEST_F(AllianceModel, creating_takes_the_cost_the_reply_sets_and_checks_before_sending) {
    // The fields are name, WeChat, QQ, password, declaration and the random-join switch. A space
    // inside the name is enough to refuse it.
    EXPECT_FALSE(model->isCreate({"天 下", "", "", "abc123", ""}));
    model->data.createCost = 2000;
    // This name is also too long with nine characters, but the player holds 1000 of the 2000
    // ingots, and the cost is what gets told.
    EXPECT_EQ(model->isCreate({"一二三四五六七八九", "", "", "abc123", ""}), false);
    EXPECT_TRUE(app.shows("费用不足"));
    // 2147483648 is one more than a signed 32-bit number can hold, so the text is no valid ID.
    // Spaces around a number are trimmed.
    EXPECT_EQ(model->isCheck("2147483648"), std::nullopt);
    EXPECT_TRUE(app.shows("联盟不存在"));
    EXPECT_EQ(model->isCheck(" 12 "), 12);

    app.server().reply("180100", {{"stat", 1},
                                  {"info", {1, "", 1, 0, 0, 0, 0, 1}},
                                  {"aBase", aBase(77, "天下", 1)},
                                  {"base", {0, 600, 200, 3600, json::array(), 3}}});
    bool done = false;
    model->reqCreateAlliance({"天下", "wx", "123", "abc123", "欢迎", false}, [&] { done = true; });
    settle();
    ASSERT_TRUE(done);
    // 1000 less the 600 in the reply's second base slot. The 2000 set above is replaced by the
    // mapping before the payment, so the order of the two matters.
    EXPECT_EQ(userModel::data.gold, 400);  // the cost the reply's terms name
    const auto sent = app.server().received("180100").at(0);
    // The switch goes out as 0 or 1, not as true or false. The guid was not given by the caller;
    // it is added to the command on the way.
    EXPECT_EQ(sent["isRandom"], 0);
    EXPECT_EQ(sent["pwd"], "abc123");
    EXPECT_EQ(sent["guid"], "G-ALLY");
}

TEST_F(AllianceModel, alliance_passwords_never_reach_the_debug_log) {
    // Printing is switched on for the test. With nothing written, a search for the password would
    // find nothing and prove nothing.
    runtimeData::data.canPrint = 1;
    const std::string pwd = "Secret9876";
    // One reply carries the result fields of all five commands, so each request completes
    // whichever of them it reads.
    for (const char* cmd : {"180100", "180205", "180207", "180208", "180209"})
        app.server().reply(cmd, {{"stat", 1}, {"aBase", aBase(77, "天下")}, {"pwdMsg", {1, ""}},
                                 {"assignState", {1, ""}}, {"base", json::array()}});
    model->reqCreateAlliance({"天下", "", "", pwd, "", true}, [] {});
    model->reqClose(pwd, [] {});
    model->reqAllianceTransfer(7002, pwd, [](int64_t, const std::string&) {});
    model->reqPassWordVerify(pwd, [](int64_t, const std::string&) {});
    model->reqResetPassWord(pwd, [](int64_t, const std::string&) {});
    app.advance(500);
    // A missing log reads as empty text, and then the search for the command numbers fails. The
    // test cannot pass on a log that was never written.
    const std::string log = engine::fs::readFile(app.docs() + "/output.txt").value_or("");
    for (const char* cmd : {"180100", "180205", "180207", "180208", "180209"}) {
        // The password has to satisfy the client's own checks, or the request would be refused
        // before sending and never logged.
        EXPECT_EQ(app.server().received(cmd).size(), 1u) << cmd;
        EXPECT_NE(log.find(cmd), std::string::npos) << cmd;
    }
    EXPECT_EQ(log.find(pwd), std::string::npos);
}

// A leader of alliance 77 at level 2 with 1000 ingots, 300 contribution of 900, 500 wealth.
class AllianceLeader : public AllianceModel {
  protected:
    void SetUp() override {
        AllianceModel::SetUp();
        // The third slot makes the player the leader. The terms name 200 for a rename and 2000
        // contribution for position 2, which the tests below use.
        const json enter = {{"stat", 1},
                            {"info", {0, "", 1, 300, 900, 0, 0, 1}},
                            {"aBase", aBase(77, "天下")},
                            {"base", {0, 500, 200, 3600, {{1, 0}, {2, 2000}, {3, 500}, {4, 0}}, 3}}};
        model->mappingEnter(&enter);
    }
    // What every request counted sends.
    std::size_t sent(const char* cmd) { return app.server().received(cmd).size(); }
};

TEST_F(AllianceLeader, checks_refuse_before_sending_and_a_refused_reply_changes_nothing) {
    // Each call breaks one rule: a letter in the QQ number, the name already in use, nine
    // characters where eight are the limit, a password of three characters, and an underscore in a
    // password.
    model->reqChangeInfo({"wx", "12a", "公告", "宣言"}, [] {});
    model->reqChangeName("天下", [] {});
    model->reqChangeName("一二三四五六七八九", [] {});
    model->reqClose("abc", [] {});
    model->reqPassWordVerify("abc_123", [](int64_t, const std::string&) {});
    settle();
    EXPECT_TRUE(app.shows("QQ格式错误！"));
    EXPECT_TRUE(app.shows("请输入不同的联盟名"));
    EXPECT_TRUE(app.shows("长度不能超过8个字符！"));
    EXPECT_TRUE(app.shows("密码长度错误！"));
    EXPECT_TRUE(app.shows("密码格式错误！"));
    for (const char* cmd : {"180203", "180204", "180205", "180208"}) EXPECT_EQ(sent(cmd), 0u) << cmd;

    // The server refuses a crafted command: no handler, the record as it was.
    app.server().reply("180205", {{"stat", 0}, {"msg", "您没有此权限"}});
    bool closed = false;
    model->reqClose("abc123", [&] { closed = true; });
    settle();
    // With stat 0 only the server's text is shown. Emptying the record at sending time would leave
    // a leader without an alliance that still exists.
    EXPECT_FALSE(closed);
    EXPECT_EQ(model->data.allianceInfo.allianceID, 77);
    EXPECT_EQ(userModel::data.alliance.allianceID, 77);
    EXPECT_TRUE(app.shows("您没有此权限"));
}

TEST_F(AllianceLeader, management_replies_land_in_the_record) {
    app.server().reply("180204", {{"stat", 1}, {"aBase", aBase(77, "新天下")}, {"notice", {{10, {"甲", 0, "新天下"}, ""}}}});
    model->reqChangeName("新天下", [] {});
    settle();
    // 1000 less the rename cost of 200 from the third slot of the terms. The reply names no price,
    // so the client subtracts it.
    EXPECT_EQ(userModel::data.gold, 800);  // the rename cost, on the client
    EXPECT_EQ(model->data.allianceInfo.name, "新天下");
    EXPECT_EQ(model->data.tRecord.size(), 1u);

    app.server().reply("180202", {{"stat", 1}, {"aBase", aBase(77, "新天下")}});
    model->reqIsON([] {});
    settle();
    EXPECT_EQ(model->data.allianceInfo.isRandom, 1);

    // The reply contradicts itself on purpose: the member record still says position 1 while uBase
    // says 2. The checks want 2, so uBase has to be applied after it.
    app.server().reply("180207", {{"stat", 1},
                                  {"uBase", {77, 2}},
                                  {"aBase", aBase(77, "新天下")},
                                  {"info", {0, "", 1, 300, 900, 0, 0, 1}},
                                  {"assignState", {1, "转让成功"}}});
    int64_t result = 0;
    model->reqAllianceTransfer(7002, "abc123", [&](int64_t r, const std::string&) { result = r; });
    settle();
    // The handler gets the first part of assignState, not the stat of the reply.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(model->data.allianceInfo.position, 2);
    EXPECT_FALSE(model->rights().isAllianceClose);
    EXPECT_EQ(userModel::data.alliance.position, 2);

    // The terms come with three slots only and the leaving time as text. Slots that are present
    // overwrite, and a missing fourth must not reset the cool-down to a default.
    app.server().reply("180205", {{"stat", 1}, {"uBase", {0, 0}}, {"aBase", json::array()}, {"base", {"400000000", 600, 250}}});
    model->reqClose("abc123", [] {});
    settle();
    EXPECT_EQ(model->data.allianceInfo.allianceID, 0);
    EXPECT_EQ(model->data.exitTime, 400000000);
    EXPECT_EQ(model->data.createCost, 600);
    EXPECT_EQ(model->data.coolTime, 3600);  // the dissolve leaves the rest of the terms
}

TEST_F(AllianceLeader, appointments_and_expulsions_change_the_shown_list_in_place) {
    app.server().reply("180300", {{"stat", 1},
                                  {"aBase", aBase(77, "天下")},
                                  {"member", {{7001, "林大人", 900, 7, 0, 1, 2, 300, 900, 0, 1},
                                              {7002, "乙", "500", 5, 0, 3, 0, 10, 600, 0, 2},
                                              "坏行",
                                              {7003, "丙", 100, 4, 0, 4, 0, 0, 0, 0, 1}}}});
    model->reqMember([] {});
    settle();
    // Four rows were sent. The one that is plain text is dropped and the others keep their order.
    ASSERT_EQ(model->data.members.size(), 3u);
    EXPECT_EQ(model->data.members[1].influence, 500);
    // The sixth slot of a row is the position, so only 7002 counts as an elite here.
    EXPECT_EQ(model->countOf(3), 1);
    EXPECT_EQ(model->needOf(2), 2000);
    // The terms list four positions. Asking for a fifth gives nothing rather than 0, which would
    // read as no contribution needed.
    EXPECT_FALSE(model->needOf(5));
    app.server().reply("180301", {{"stat", 1}, {"aBase", aBase(77, "天下")}});
    model->reqPosition(7003, 3, [] {});
    settle();
    // The reply holds no member list, so the client moves 7003 from position 4 to 3 itself and the
    // count rises from 1 to 2.
    EXPECT_EQ(model->countOf(3), 2);
    app.server().reply("180302", {{"stat", 1}, {"aBase", aBase(77, "天下")}});
    model->reqOut(7002, [] {});
    settle();
    EXPECT_EQ(model->data.members.size(), 2u);
    // Of the two elites 7002 has left the list and 7003 remains.
    EXPECT_EQ(model->countOf(3), 1);
}

TEST_F(AllianceLeader, a_build_and_an_exchange_pay_and_gain_as_the_record_counts) {
    serverData::data["allianceBuild"] = json::array({
        {{"buildName", "初级建设"}, {"costFormat", {1, 4, 0, 100}}, {"rewardFormat", {{1, 12, 0, 20}, {1, 13, 0, 20}, {1, 14, 0, 20}}}},
    });
    // The reply's record holds the alliance's own experience and wealth, the contribution stays local.
    app.server().reply("180104", {{"stat", 1}, {"aBase", aBase(77, "天下")}, {"notice", {{1, {"林大人", 1}, ""}}}});
    model->reqBuild(1, [] {});
    settle();
    EXPECT_EQ(userModel::data.gold, 900);
    EXPECT_EQ(model->data.allianceInfo.buildID, 1);
    EXPECT_EQ(userModel::data.alliance.contribution, 320);
    EXPECT_EQ(userModel::data.alliance.contributionAll, 920);
    // The build's own reward would make these 170 and 920. The reply's base record is applied
    // after it and already holds the server's figures, so adding the reward last would count it
    // twice.
    EXPECT_EQ(userModel::data.alliance.exp, 150);
    EXPECT_EQ(userModel::data.alliance.wealth, 900);
    // One ingot below the price of 100. The refusal comes before sending, and the count of build
    // requests stays at the one from before.
    userModel::data.gold = 99;
    model->reqBuild(1, [] {});
    settle();
    EXPECT_TRUE(app.shows("费用不足！"));
    EXPECT_EQ(sent("180104"), 1u);

    // The player has 320 contribution after the build, 80 short of the 400 asked.
    scene::map::allianceEconomy::ExchangeRow row{5, 2, {1, 2, 0, 1000}, 400, 2};
    model->reqExchange(row, [] {});
    settle();
    EXPECT_TRUE(app.shows("贡献值不足"));
    EXPECT_EQ(sent("180400"), 0u);
    row.contribution = 120;
    app.server().reply("180400", {{"stat", 1}, {"aBase", aBase(77, "天下")}});
    model->reqExchange(row, [] {});
    settle();
    // 320 less 120. The total earned stays at 920, because spending does not undo earning.
    EXPECT_EQ(userModel::data.alliance.contribution, 200);
    EXPECT_EQ(userModel::data.alliance.contributionAll, 920);
    // The reply carries no counts. The client records the exchange itself, which leaves one of the
    // two allowed.
    EXPECT_EQ(model->remainingOf(row), 1);
}

TEST_F(AllianceLeader, the_raid_opens_in_its_window_and_an_attack_lands_once) {
    // The boss stands first in the list but has level 10, so a mix-up of place and level shows in
    // the opening request.
    serverData::data["allianceBoss"] = json::array({
        {{"bossLV", 10}, {"bossName", "山贼"}, {"maxBlood", 1000}, {"wealth", 300}, {"gold", 800}, {"openLV", 1}},
    });
    app.server().reply("180500", {{"stat", 1}, {"aBase", aBase(77, "天下")},
                                  {"boss", {{1, 0, 1000, 0, 0, ""}}}, {"servant", {{1, 1, 1}, "x"}}});
    model->reqRaid([] {});
    settle();
    EXPECT_EQ(model->data.allianceInfo.isOpenBoss, 0);
    // The servant entry says one attack and exhausted, which is status 1. The text "x" beside it
    // is dropped.
    EXPECT_EQ(model->getServantStatus(1), 1);
    // The opening sends the boss's level, pays its wealth and leaves the server's wealth last.
    const int64_t day = timelib::getCurTime() / 86400 * 86400;
    // The game clock is set to 00:59:59, the last refused second, and later to noon. The day is
    // cut to a multiple of 86400 so that the hours are exact.
    timelib::setCurTime(day + 3600 - 1);
    model->reqOpenRaid(1, 1, [] {});
    settle();
    EXPECT_TRUE(app.shows("副本BOSS休息，请在1点后开启！"));
    EXPECT_EQ(sent("180501"), 0u);
    timelib::setCurTime(day + 12 * 3600);
    app.server().reply("180501", {{"stat", 1}, {"aBase", aBase(77, "天下")}});
    model->reqOpenRaid(1, 1, [] {});
    settle();
    ASSERT_EQ(sent("180501"), 1u);
    // The caller names the boss by its place, 1, and the command carries the level found in that
    // row.
    EXPECT_EQ(app.server().received("180501")[0]["bossLV"], 10);
    // The reply has no boss list, so the client marks the boss as open itself.
    EXPECT_EQ(model->bossState(*model->bossAt(1)), 1);
    EXPECT_EQ(userModel::data.alliance.wealth, 900);

    // A kill: the award once, the contribution to both counts.
    app.server().reply("180505", {{"stat", 1},
                                  {"aBase", aBase(77, "天下")},
                                  {"boss", {1, 2, 0, 0, 0, "林大人"}},
                                  {"firstNotice", {{0, "林大人", 2, 0, 600, "12:00"}}},
                                  {"my", {1, 600, 40, {1, 4, 0, 50}}}});
    allianceViewModel::Attack got;
    // The arguments are the boss's place and the servant. In the reply, "my" holds the kill flag,
    // the damage, the contribution and one award in the flat form, which becomes a list of one.
    model->reqFight(1, 2, [&](const allianceViewModel::Attack& a) { got = a; });
    settle();
    EXPECT_EQ(got.kill, 1);
    EXPECT_EQ(got.bloodLeft, 0);
    EXPECT_EQ(got.award, (userModel::AwardList{{1, 4, 0, 50}}));
    // 1000 and the award of 50. Contribution goes from 300 to 340 and the total from 900 to 940;
    // paying twice would show as 1100 and 380.
    EXPECT_EQ(userModel::data.gold, 1050);
    EXPECT_EQ(userModel::data.alliance.contribution, 340);
    EXPECT_EQ(userModel::data.alliance.contributionAll, 940);
    EXPECT_EQ(model->getServantStatus(2), 1);
    EXPECT_EQ(model->data.tBossRecord.size(), 1u);
    EXPECT_EQ(model->bossState(*model->bossAt(1)), 2);
    // A kill with an empty award.
    app.server().reply("180505", {{"stat", 1}, {"boss", {1, 2, 0, 0, 0, "林大人"}}, {"my", {1, 1, 5, json::array()}}});
    // The same variable is filled again on purpose: it still holds the award of the first attack,
    // so an empty list afterwards shows that the new result replaced it.
    model->reqFight(1, 3, [&](const allianceViewModel::Attack& a) { got = a; });
    settle();
    EXPECT_TRUE(got.award.empty());
    EXPECT_EQ(userModel::data.gold, 1050);
}

}  // namespace
