// Account registration and role entry against the local server: what the client sends, field
// by field, and how the login reply lands in the player record.
#include <gtest/gtest.h>

#include <fstream>

#include "data/runtimeData.h"
#include "data/serverData.h"
#include "data/storageData.h"
#include "engine/input/Input.h"
#include "gamelib/gNet.h"
#include "model/userModel.h"
#include "road_support.h"
#include "scene/default/routeViewModel.h"
#include "sdks/model/sdkui.h"
#include "sdks/sdk.h"
#include "sdks/tools.h"
#include "support/harness/ClientHarness.h"
#include "support/TestEnv.h"

using nlohmann::json;

namespace {

class RoleEntry : public roadtest::RoadEnv {
  protected:
    void SetUp() override {
        RoadEnv::SetUp();
        storageData::init();
        userModel::services = userModel::clientServices();
        runtimeData::init(runtimeData::platformDevice("android"));
        sdk::init({.isOurSDK = 1});
        runUntil([] { return !sdk::state._routeData.is_null(); });
        runtimeData::data.routeData = sdk::state._routeData;
    }
    // Registers a fresh account through the box and answers the user-centre reply.
    json registerThroughTheBox(const std::string& name) {
        json reply;
        sdk::setSdkLoginComplete([&](const json& r) { reply = r; });
        sdkui::showView(true);
        auto* box = sdkui::openBox();
        EXPECT_NE(box, nullptr);
        if (!box) return reply;
        EXPECT_TRUE(box->registerTab);  // no saved account: the register tab, even with auto login
        box->name->setText(name);
        box->password->setText("abc123");
        sdkui::submit();
        EXPECT_NE(sdkui::openConsent(), nullptr);
        sdkui::tapConsentCheck();  // unchecked: refused
        sdkui::consentOk();
        EXPECT_EQ(toasts.back(), "请先同意该协议！");
        EXPECT_TRUE(server().received("Register").empty());
        sdkui::tapConsentCheck();
        sdkui::consentOk();
        runUntil([&] { return !reply.is_null(); });
        return reply;
    }
    void expectDeviceFields(const json& r) {
        EXPECT_EQ(r["channelID"], 200);
        EXPECT_EQ(r["gameID"], 2000);
        EXPECT_EQ(r["subAppID"], "1");
        EXPECT_EQ(r["cVer"], 1501);
        EXPECT_EQ(r["deviceID"], runtimeData::data.deviceID);
        EXPECT_EQ(r["idfa"], runtimeData::data.idfa);
        EXPECT_EQ(r["deviceType"], runtimeData::data.deviceType);
        EXPECT_EQ(r["deviceOS"], runtimeData::data.deviceOS);
    }
    scene::default_::routeViewModel model;
};

TEST_F(RoleEntry, a_new_account_registers_creates_a_role_and_is_mapped) {
    const std::string name = uniqueName("road");
    const json uc = registerThroughTheBox(name);
    ASSERT_EQ(uc["stat"], 1);
    EXPECT_EQ(toasts.back(), "注册成功！");
    EXPECT_EQ(sdkui::openBox(), nullptr);
    EXPECT_EQ(sdkui::currentAccount(), (std::pair<std::string, std::string>{name, "abc123"}));
    EXPECT_EQ(sdk::getUID(),
              uc["info"][1].is_string() ? uc["info"][1].get<std::string>() : uc["info"][1].dump());
    const json reg = server().received("Register").at(0);
    EXPECT_EQ(reg["cmd"], "Register");
    EXPECT_EQ(reg["userName"], name);
    EXPECT_EQ(reg["firstPwd"], "abc123");
    EXPECT_EQ(reg["secondPwd"], "abc123");
    EXPECT_FALSE(reg.contains("passWord"));
    expectDeviceFields(reg);
    EXPECT_EQ(server().requests().back().prefix, "light=");

    userModel::setGuid(uc["info"][0].is_string() ? uc["info"][0].get<std::string>() : uc["info"][0].dump());
    ASSERT_EQ(model.preselectArea(), 1015);  // other.defaultArea
    runtimeData::setAreaType(1015);
    bool noRole = false, hasRole = false;
    model.reqRole([&] { noRole = true; }, [&] { hasRole = true; });
    runUntil([&] { return noRole || hasRole; });
    EXPECT_TRUE(noRole);
    EXPECT_TRUE(runtimeData::data.isInGame);
    EXPECT_EQ(storageData::getLastArea(), 1015);
    const json check = server().received("010100").at(0);
    for (const char* f : {"guid", "gameID", "subAppID", "cVer", "channelID", "recentTask", "runingTask",
                          "session", "hmVer", "hmVer_RC", "cTime"})
        EXPECT_TRUE(check.contains(f)) << f;
    EXPECT_EQ(check["guid"], userModel::data.guid);
    EXPECT_EQ(check["recentTask"], json::object());
    EXPECT_EQ(server().requests().back().path, "/game/1015");

    json created;
    model.reqRoleReg({.nickName = "无名", .figureID = 1004}, [&](const json& r) { created = r; });
    runUntil([&] { return !created.is_null(); });
    ASSERT_EQ(created["stat"], 1);
    const json reg2 = server().received("010101").at(0);
    EXPECT_EQ(reg2["nickName"], "无名");
    EXPECT_EQ(reg2["figureID"], 1004);
    for (const char* f : {"guid", "deviceType", "deviceOS", "deviceVer", "deviceID", "channelID", "gameID",
                          "subAppID", "cVer", "isOperation", "idfa", "session", "hmVer", "hmVer_RC", "cTime"})
        EXPECT_TRUE(reg2.contains(f)) << f;
    EXPECT_EQ(reg2["deviceID"], runtimeData::data.deviceID);
    EXPECT_EQ(reg2["isOperation"], 0);
    EXPECT_EQ(server().received("020100").size(), 1u);
    EXPECT_EQ(userModel::data.session, created["session"]);
    EXPECT_EQ(userModel::data.nickName, "无名");
    EXPECT_EQ(userModel::data.figureID, 1004);
    EXPECT_EQ(userModel::data.childs.size(), created["child"].size());  // the children a new role starts with
    // Funnel 312 after the check and 150 before the creation; role events 3 then 0.
    std::vector<std::string> codes;
    for (const auto& [c, m] : funnel) codes.push_back(c);
    EXPECT_EQ(std::vector<std::string>(codes.end() - 2, codes.end()),
              (std::vector<std::string>{"312", "150"}));
    ASSERT_EQ(extraData.size(), 2u);
    EXPECT_EQ(extraData[0][9], 3);
    EXPECT_EQ(extraData[1][9], 0);

    // The server now knows the role: the next check takes the has-role road.
    noRole = hasRole = false;
    model.reqRole([&] { noRole = true; }, [&] { hasRole = true; });
    runUntil([&] { return noRole || hasRole; });
    EXPECT_TRUE(hasRole);
    // and its login names the role as it was created.
    json login;
    model.reqRoleLogin([&](const json& r) { login = r; });
    runUntil([&] { return !login.is_null(); });
    EXPECT_EQ(userModel::data.nickName, "无名");
    EXPECT_EQ(userModel::data.figureID, 1004);
}

TEST_F(RoleEntry, the_login_reply_fills_the_record_position_by_position) {
    userModel::setGuid("G-login");
    runtimeData::setAreaType(1002);
    // The local server's login, with entries that no configuration table lists.
    json fixture = harness::fixture("login/role_login.json");
    fixture["servant"].push_back(
        {99, 1, json::array(), json::array(), 1, 0, 0, json::array(), json::array()});
    fixture["props"].push_back({777, 1, 0});
    fixture["wives"].push_back({55, 1, json::array()});
    fixture["child"].push_back({104, 99, 1, 1, 1, 1, 0, json::array()});
    server().reply("010102", fixture);
    json reply;
    model.reqRoleLogin([&](const json& r) { reply = r; });
    runUntil([&] { return !reply.is_null(); });
    ASSERT_EQ(reply["stat"], 1);
    const json login = server().received("010102").at(0);
    EXPECT_EQ(login["timeOut"], 0);
    for (const char* f :
         {"channelID", "gameID", "subAppID", "cVer", "guid", "deviceType", "deviceOS", "deviceVer", "idfa",
          "deviceID", "isOperation", "session", "hmVer", "hmVer_RC", "cTime"})
        EXPECT_TRUE(login.contains(f)) << f;
    EXPECT_EQ(login["guid"], "G-login");
    EXPECT_EQ(login["cVer"], 1501);

    const auto& d = userModel::data;
    EXPECT_EQ(d.session, "SESS-OLD");
    EXPECT_EQ(d.userID, 90017);
    EXPECT_EQ(d.nickName, "老玩家");
    EXPECT_EQ(d.figureID, 5);
    EXPECT_EQ(d.officeLV, 3);
    EXPECT_EQ(d.money, 12000);
    EXPECT_EQ(d.gold, 300);
    EXPECT_GT(d.roleCreateTime.value_or(0), 0);
    ASSERT_TRUE(d.map);
    EXPECT_EQ(d.map->mapDetailID, "0010101");
    EXPECT_EQ(d.kefu.size(), 2u);
    EXPECT_EQ(userModel::sceneData.gameNotice.size(), 1u);
    // Servants: 1 and 3 unlocked with their books; 99 is not configured and is skipped, as are
    // item 777, wife 55 and the child of wife 99.
    EXPECT_EQ(d.servants.at(1).isLock, 0);
    EXPECT_EQ(d.servants.at(1).lv, 3);
    EXPECT_EQ(d.servants.at(1).books.size(), 2u);
    EXPECT_EQ(d.servants.at(1).props.at(0).count, 2);
    EXPECT_EQ(d.servants.at(2).isLock, 1);
    EXPECT_FALSE(d.servants.contains(99));
    EXPECT_FALSE(d.props.contains(777));
    // The synced tables name every record by its own row.
    struct Named {
        int id;
        const char* name;
    };
    for (const auto& [id, name] : {Named{1, "银票"}, Named{5, "武力丸"}, Named{20, "扩建令"},
                                   Named{71, "休养丹"}, Named{200, "神秘礼包"}})
        EXPECT_EQ(d.props.at(id).name, name) << id;
    EXPECT_EQ(d.props.size(), 213u);  // the item table, the alliance battle's eight plans, the boss event's four props, the contest token last
    EXPECT_EQ(userModel::getOfficeName(1), "从九品");
    EXPECT_EQ(userModel::getOfficeName(3), "从八品");
    EXPECT_EQ(userModel::getOfficeName(18), "正一品");
    EXPECT_EQ(d.servants.at(60).name, "于谦");
    EXPECT_EQ(d.wives.at(26).name, "冯小怜");
    EXPECT_FALSE(d.wives.contains(55));
    EXPECT_EQ(d.props.at(1).number, 10);
    EXPECT_EQ(d.props.at(5).getTime, 0);  // absent getTime
    EXPECT_EQ(d.wives.at(1).isLock, 0);
    EXPECT_EQ(d.wives.at(1).favor, 50);
    EXPECT_EQ(d.wives.at(3).isLock, 1);
    // Children: one unmarried, one with a spouse, one of wife 2; the child of an unknown mother is skipped.
    ASSERT_EQ(d.childs.size(), 3u);
    EXPECT_EQ(d.childs.at(101)->family.childID, 0);
    EXPECT_EQ(d.childs.at(102)->family.childID, 9001);
    EXPECT_EQ(d.childs.at(102)->family.charm, 14);
    EXPECT_EQ(d.wives.at(1).childs.size(), 2u);
    // 19 keys: 20 to 32 take their defaults of 0.
    EXPECT_EQ(d.isOpenChat, 1);
    EXPECT_EQ(userModel::sceneData.oneKeySwitch.oneKeyRestoreAffairs, 0);
    EXPECT_EQ(userModel::sceneData.oneKeySwitch.oneKeyMap, 0);
    EXPECT_EQ(d.isOpenFeast, 0);
    EXPECT_EQ(d.isOpenCrossRealmRank, 0);
    EXPECT_EQ(d.findOpenOfficeLV, 5);
    EXPECT_EQ(d.tLockScene, (std::vector<int64_t>{3, 4}));
    ASSERT_EQ(extraData.size(), 1u);
    EXPECT_EQ(extraData[0][9], 0);
}

TEST_F(RoleEntry, keys_of_32_and_an_absent_lock_and_a_ver_n_total) {
    json reply = {{"stat", 1},
                  {"session", "S"},
                  {"ver", 8},
                  {"ver_n", 8},
                  {"base", {1, "甲", 2}},
                  {"keys", json::array()},
                  {"servant", json::array()}};
    json keys = json::array();
    for (int i = 1; i <= 32; ++i) keys.push_back(i % 2);
    reply["keys"] = keys;
    model.roleDataMapping(reply);
    const auto& d = userModel::data;
    EXPECT_EQ(d.isOpenChat, 1);                                       // 1
    EXPECT_EQ(d.isOpenVX, 0);                                         // 32
    EXPECT_EQ(d.isOpenAcademy, 1);                                    // 31
    EXPECT_EQ(userModel::sceneData.oneKeySwitch.oneKeyProducing, 1);  // 11
    EXPECT_EQ(d.isHadAdultChild, 0);
    EXPECT_EQ(d.findOpenOfficeLV, 0);
    EXPECT_TRUE(d.tLockScene.empty());
}

TEST_F(RoleEntry, a_table_listed_and_never_sent_ends_the_login_with_the_data_failure_and_the_next_try_works) {
    userModel::setGuid("G-missing-table");
    runtimeData::setAreaType(1004);
    server().enter("1004", "G-missing-table", json::object());  // a role to log in
    auto fixture = [this](const std::string& cmd) { return server().handle("1004", {{"cmd", cmd}}); };
    // The server lists a table of version 1 and counts it in its total, but never sends it.
    json listed = fixture("020100");
    listed["info_Area"].push_back({"9999", 1});
    server().reply("020100", listed);
    json sent = fixture("020101");
    sent["ver_n"] = sent["ver"].get<int>() + 1;  // the sync's total; ver stays the queue's
    server().reply("020101", sent);
    json reply;
    model.reqRoleLogin([&](const json& r) { reply = r; });
    runUntil([&] { return !queueDialogs.empty(); });
    ASSERT_EQ(queueDialogs.size(), 1u);
    EXPECT_EQ(queueDialogs[0].lines, std::vector<std::string>{"数据异常!"});
    EXPECT_TRUE(reply.is_null());  // the login did not go on without the table
    // The first fetch brings the other tables; then 9999 alone, until two passes in a row make
    // no progress.
    EXPECT_EQ(server().received("020101").size(), 4u);
    currentScene = "scene.default.routeView";
    queueDialogs[0].onOk();
    EXPECT_EQ(gNet::queueSize(), 0u);
    // The server lists what it sends now: the enter button's next press logs in.
    server().clearReply("020100");
    server().clearReply("020101");
    model.reqRoleLogin([&](const json& r) { reply = r; });
    runUntil([&] { return !reply.is_null(); });
    EXPECT_EQ(reply["stat"], 1);
    EXPECT_EQ(queueDialogs.size(), 1u);
}

TEST_F(RoleEntry, a_refused_role_check_reports_314_with_the_message_after_the_dialog) {
    userModel::setGuid("G-refused");
    runtimeData::setAreaType(1003);
    server().reply("010100", {{"stat", 0}, {"msg", "账号被封#请联系客服"}});
    bool ran = false;
    model.reqRole([&] { ran = true; }, [&] { ran = true; });
    runUntil([&] { return !queueDialogs.empty(); });
    server().clearReply("010100");
    ASSERT_EQ(queueDialogs.size(), 1u);
    queueDialogs[0].onOk();
    EXPECT_FALSE(ran);
    EXPECT_EQ(funnel.back(), (std::pair<std::string, std::string>{"314", "账号被封#请联系客服"}));
}

TEST_F(RoleEntry, a_saved_account_logs_in_without_the_box_and_a_refusal_opens_the_login_tab) {
    const std::string name = uniqueName("auto");
    registerThroughTheBox(name);
    json reply;
    sdk::setSdkLoginComplete([&](const json& r) { reply = r; });
    EXPECT_EQ(sdkui::showView(true), nullptr);
    runUntil([&] { return !reply.is_null(); });
    EXPECT_EQ(toasts.back(), "登录成功！");
    const json login = server().received("Login").back();
    EXPECT_EQ(login["userName"], name);
    EXPECT_EQ(login["passWord"], "abc123");
    expectDeviceFields(login);

    // A wrong saved password: the server's message, then the box on the login tab, filled in.
    sdkui::storeAccount(name, "wrong1");
    sdkui::showView(true);
    runUntil([&] { return !dialogs.empty(); });
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].lines, std::vector<std::string>{"密码错误"});
    dialogs[0].onOk();
    auto* box = sdkui::openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->registerTab);
    EXPECT_EQ(box->name->text(), name);
    EXPECT_EQ(box->password->shownText(), "******");
    // Switching tabs empties the inputs; back on the login tab they come from the saved account.
    box->name->setText("typed");
    sdkui::selectTab(true);
    EXPECT_EQ(box->name->text(), "");
    sdkui::selectTab(false);
    EXPECT_EQ(box->name->text(), name);
}

}  // namespace
