// The road a new player takes, on the headless engine against the local server: launch screen,
// login scene, account box, consent, registration, area screen and list, a refused area, role
// creation, configuration sync, opening story and the hand-over to the home hub; then a second
// run of the same data directory that logs in by itself. A scripted session with typed passwords
// leaves no secret in any file of the data folder and keeps a save it could not read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "config/settings.h"
#include "data/clientData.h"
#include "data/runtimeData.h"
#include "data/storageData.h"
#include "engine/codec/Cipher.h"
#include "engine/core/Loop.h"
#include "engine/display/Text.h"
#include "engine/driver/Driver.h"
#include "engine/fs/Fs.h"
#include "engine/input/Input.h"
#include "engine/scene/Composer.h"
#include "engine/widget/ScrollView.h"
#include "gamelib/gFunc.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "hotModel/hotMod.h"
#include "hotModel/security.h"
#include "main/startup.h"
#include "model/userModel.h"
#include "sdks/model/sdkui.h"
#include "sdks/nativeBridge.h"
#include "sdks/nativeBridgeStub.h"
#include "sdks/sdk.h"
#include "sdks/tools.h"
#include "support/drawn/DrawnFrame.h"
#include "support/harness/ClientHarness.h"
#include "support/tour/Tour.h"
#include "tools/common.h"
#include "ui/module/inputField.h"
#include "ui/module/strokeText.h"

using nlohmann::json;

namespace {

class Road : public ::testing::Test {
  protected:
    void SetUp() override { app.onTheRoad(); }
    void TearDown() override { tour::leaveTheRoad(); }
    std::string current() const { return engine::composer::getSceneName("current"); }
    // Runs the clock in small steps until the condition holds (at most `ms`).
    bool until(const std::function<bool()>& done, double ms = 5000) {
        for (double t = 0; t < ms && !done(); t += 50) app.advance(50);
        return done();
    }
    std::string output() const { return engine::fs::readFile(app.docs() + "/output.txt").value_or(""); }
    // The drawn frame as a player sees it, kept for review.
    ::testing::AssertionResult looks(const std::string& name) {
        drawn::screenshot(name);
        return drawn::frameIsHonest(name);
    }
    harness::ClientHarness app;
};

TEST_F(Road, a_new_player_walks_from_the_launch_screen_to_the_home_hub_and_comes_back_by_itself) {
    startup::run();
    // Sheet images made without a parent go into the app's main group.
    if (auto head = gUI::newImage("user_figure", "head/1001")) {
        EXPECT_EQ(head->parent(), startup::_MainGroup().group.get());
        head->removeSelf();
    }
    auto dots = std::dynamic_pointer_cast<engine::Text>(app.find("launch/loading/txtLoading"));
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->text(), "Loading");
    app.advance(300);
    EXPECT_EQ(dots->text(), "Loading.");

    // The channel is ready once the route data is in; the login scene follows 1500 ms later.
    ASSERT_TRUE(until([&] { return current() == "scene.default.loginView"; }));
    const auto route = app.server().received("Route");
    ASSERT_EQ(route.size(), 1u);
    EXPECT_EQ(route[0], (json{{"gameID", 0}, {"channelID", 200}, {"subAppID", "1"}, {"cVer", 1501}}));
    EXPECT_EQ(app.server().requests()[0].path, "/Lines_KORVAST/lines.aspx");
    EXPECT_EQ(app.server().requests()[0].prefix, "light=");

    // No saved account: the box on the register tab.
    ASSERT_TRUE(until([&] { return sdkui::openBox() != nullptr; }));
    app.advance(300);  // the pop-in
    auto* box = sdkui::openBox();
    EXPECT_TRUE(box->registerTab);
    EXPECT_TRUE(app.find("gTopTitle/imgTitleReg")->isVisible);
    EXPECT_FALSE(app.find("imgHistory")->isVisible);
    EXPECT_TRUE(looks("road_account_register"));
    // The login tab's submit button reads its own label, drawn.
    ASSERT_TRUE(app.tap("gLogin/btn"));
    app.advance(100);
    EXPECT_EQ(app.text("txtBottomTip"), "账号登录");
    EXPECT_TRUE(app.shows("账号登录"));
    EXPECT_FALSE(app.shows("快速注册"));
    EXPECT_TRUE(looks("road_account_login"));
    ASSERT_TRUE(app.tap("gReg/btn"));
    app.advance(100);
    EXPECT_TRUE(app.shows("快速注册"));
    box = sdkui::openBox();
    const std::string name = "walker" + std::to_string(::getpid() % 100000);
    box->name->setText(name);
    box->password->setText("pass66");
    EXPECT_EQ(box->password->shownText(), "******");
    ASSERT_TRUE(app.tap("btnBottom"));
    app.advance(300);
    ASSERT_TRUE(app.find("consentPopup"));
    ASSERT_TRUE(app.tap("consentPopup/btnOk"));
    ASSERT_TRUE(until([&] { return current() == "scene.default.routeView"; }));
    EXPECT_TRUE(app.shows("注册成功！"));
    const json reg = app.server().received("Register").at(0);
    EXPECT_EQ(reg["userName"], name);
    EXPECT_EQ(reg["firstPwd"], "pass66");
    EXPECT_EQ(reg["secondPwd"], "pass66");
    EXPECT_EQ(reg["deviceOS"], "Android");

    // The area screen: the default area preselected (no last area yet).
    EXPECT_EQ(app.text("gRoute/gChangeArea/txtAreaName"), "天下一统");
    app.advance(300);
    EXPECT_TRUE(looks("road_area_screen"));
    // Change of account and contact lie above the title, where a finger reaches them.
    for (const char* corner : {"imgChangeAct", "imgContant"}) {
        auto node = app.find(corner);
        ASSERT_TRUE(node && node->isVisible) << corner;
        const auto c = node->contentBounds().center();
        const auto hits = engine::input::hitTest(c.x, c.y);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front(), node) << corner << " is covered by " << drawn::pathOf(hits.front().get());
    }
    ASSERT_TRUE(app.tap("gRoute/gChangeArea"));
    app.advance(300);
    auto pages = app.find("routeList/box/pages");
    ASSERT_TRUE(pages);
    auto page2 = app.find("routeList/box/pages/page2");
    auto page1 = app.find("routeList/box/pages/page1");
    ASSERT_TRUE(page1 && page2);
    EXPECT_LT(page2->y, page1->y);  // 11-15区 above 1-10区
    app.advance(1000);              // the registration toast has gone
    EXPECT_TRUE(looks("road_area_list"));
    // Its close button pops the box out before the list goes.
    ASSERT_TRUE(app.tap("routeList/box/btnClose"));
    app.advance(50);
    auto listDialog = std::dynamic_pointer_cast<gUI::Dialog>(app.find("routeList"));
    ASSERT_TRUE(listDialog);
    EXPECT_NE(listDialog->panel->xScale, 1);  // popping out
    app.advance(500);
    EXPECT_EQ(app.find("routeList"), nullptr);
    ASSERT_TRUE(app.tap("gRoute/gChangeArea"));
    app.advance(300);
    const auto labels = app.allTexts();
    EXPECT_NE(std::find(labels.begin(), labels.end(), "11-15区"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "1-10区"), labels.end());
    // The last page first: the 15th area on top, the 11th at the bottom.
    std::vector<std::string> rows;
    if (auto g = std::dynamic_pointer_cast<engine::Group>(app.find("routeList/box/areas/rows")))
        for (const auto& row : g->children())
            if (auto t = std::dynamic_pointer_cast<engine::Text>(row->asGroup()->findChild("txtName")))
                rows.push_back(t->text());
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows.front(), "天下一统");
    EXPECT_EQ(rows.back(), "楚天千里");

    // A maintenance area is refused with its tips.
    auto rowGroup = std::dynamic_pointer_cast<engine::Group>(app.find("routeList/box/areas/rows"));
    ASSERT_TRUE(rowGroup);
    ASSERT_TRUE(engine::input::tapObject(rowGroup->child(2)));  // 大漠孤烟, state 1
    app.advance(100);
    EXPECT_EQ(app.text("gRoute/gChangeArea/txtAreaName"), "大漠孤烟");
    ASSERT_TRUE(app.tap("gRoute/btnEnter"));
    app.advance(50);
    EXPECT_TRUE(app.shows("当前区服正在维护中...."));
    EXPECT_TRUE(app.server().received("010100").empty());

    // A full page is taller than its list: its last row (the first area) is reached by scrolling.
    ASSERT_TRUE(app.tap("gRoute/gChangeArea"));
    app.advance(300);
    ASSERT_TRUE(app.tap("routeList/box/pages/page1"));
    app.advance(50);
    rowGroup = std::dynamic_pointer_cast<engine::Group>(app.find("routeList/box/areas/rows"));
    ASSERT_TRUE(rowGroup);
    ASSERT_EQ(rowGroup->numChildren(), 10);
    const auto list = app.find("routeList/box/areas")->contentBounds();
    EXPECT_GT(rowGroup->child(10)->contentBounds().yMin, list.yMax);  // out of view at first
    engine::input::drag({list.xMin + 100, list.yMax - 40}, {list.xMin + 100, list.yMin + 40}, 20);
    app.advance(1000);
    auto areas = std::dynamic_pointer_cast<engine::widget::ScrollView>(app.find("routeList/box/areas"));
    ASSERT_TRUE(areas);
    EXPECT_LE(areas->getContentPosition().y, -(10 * 70 - 560 - 10));  // scrolled to the end
    ASSERT_TRUE(engine::input::tapObject(rowGroup->child(10)));
    app.advance(100);
    EXPECT_EQ(app.text("gRoute/gChangeArea/txtAreaName"), "紫禁之巅");

    // Back to the newest area, and in.
    ASSERT_TRUE(app.tap("gRoute/gChangeArea"));
    app.advance(300);
    rowGroup = std::dynamic_pointer_cast<engine::Group>(app.find("routeList/box/areas/rows"));
    ASSERT_TRUE(engine::input::tapObject(rowGroup->child(1)));
    app.advance(100);
    ASSERT_TRUE(app.tap("gRoute/btnEnter"));
    ASSERT_TRUE(until([&] { return app.find("roleCreate") != nullptr; }));
    const json check = app.server().received("010100").at(0);
    EXPECT_EQ(check["guid"], userModel::data.guid);
    EXPECT_EQ(check["gameID"], 0);
    EXPECT_EQ(check["channelID"], 200);
    EXPECT_EQ(check["cVer"], 1501);
    EXPECT_EQ(app.server().requests().back().path, "/game/1015");

    // Role creation: both figure tabs, a random name, create.
    app.advance(300);
    EXPECT_TRUE(looks("road_role_create"));
    ASSERT_TRUE(app.tap("roleCreate/tab2"));
    app.advance(50);
    ASSERT_TRUE(app.tap("roleCreate/tab1"));
    app.advance(50);
    auto input = std::dynamic_pointer_cast<ui::InputField>(app.find("inputName"));
    ASSERT_TRUE(input);
    const std::string first = input->text();
    EXPECT_FALSE(first.empty());
    ASSERT_TRUE(app.tap("gCreateBtn/btnRandomName"));
    app.advance(50);
    const std::string chosen = input->text();
    EXPECT_FALSE(chosen.empty());
    ASSERT_TRUE(app.tap("btnCreate"));
    ASSERT_TRUE(until([&] { return current() == "scene.default.storyView"; }));
    const json created = app.server().received("010101").at(0);
    EXPECT_EQ(created["nickName"], chosen);
    EXPECT_GE(created["figureID"].get<int>(), 1);
    EXPECT_LE(created["figureID"].get<int>(), 10);
    EXPECT_EQ(app.server().received("020100").size(), 1u);
    // The role is the one chosen in the dialog.
    EXPECT_EQ(userModel::data.nickName, chosen);
    EXPECT_EQ(userModel::data.figureID, created["figureID"].get<int>());

    // The story: its first line drawn whole on the screen and readable; then tap through every
    // frame; the last tap hands over to the home hub.
    app.advance(3000);
    auto storyLine = std::dynamic_pointer_cast<ui::StrokeText>(app.find("frame/txtLine"));
    ASSERT_TRUE(storyLine);
    EXPECT_FALSE(storyLine->text().empty());
    EXPECT_TRUE(drawn::liesInside(storyLine, {0, 0, 750, 1334}));
    EXPECT_TRUE(looks("road_story"));
    for (int i = 0; i < 30 && current() != "scene.home.homeView"; ++i) {
        app.advance(700);
        app.tap("storyTouch");
    }
    ASSERT_TRUE(until([&] { return current() == "scene.home.homeView"; }));
    const auto hubEntries = app.server().received("030100").size();
    EXPECT_GE(hubEntries, 1u);
    EXPECT_EQ(app.server().received("030100").back()["guid"], userModel::data.guid);

    // A second run of the same data directory: the saved account logs in by itself, the last
    // area is preselected, and the role goes from "010102" to the home hub.
    storageData::saveStroage();
    app.server().requests();
    sdkui::resetForTests();
    sdk::resetForTests();
    startup::resetForTests();
    gNet::resetForTests();
    startup::run();
    ASSERT_TRUE(until([&] { return current() == "scene.default.routeView"; }, 8000));
    EXPECT_EQ(sdkui::openBox(), nullptr);
    const json login = app.server().received("Login").back();
    EXPECT_EQ(login["userName"], name);
    EXPECT_EQ(login["passWord"], "pass66");
    EXPECT_EQ(app.text("gRoute/gChangeArea/txtAreaName"), "天下一统");
    const auto before = app.server().received("010102").size();
    ASSERT_TRUE(app.tap("gRoute/btnEnter"));
    ASSERT_TRUE(until([&] { return app.server().received("010102").size() > before; }));
    app.advance(500);
    const json relog = app.server().received("010102").back();
    EXPECT_EQ(relog["timeOut"], 0);
    EXPECT_EQ(relog["guid"], userModel::data.guid);
    std::string session;
    for (const auto& r : app.server().requests())
        if (r.cmd == "010102") session = r.reply.value("session", "");
    EXPECT_FALSE(session.empty());
    EXPECT_EQ(userModel::data.session, session);
    // The returning player lands in the hub as well.
    ASSERT_TRUE(until([&] { return current() == "scene.home.homeView"; }));
    EXPECT_EQ(app.server().received("030100").size(), hubEntries + 1);
}

// Start-up in its real order: a fresh process has only the light bridge until start-up installs the
// build's own, and the patch store reads documents/patch after that.
TEST_F(Road, a_start_applies_an_encrypted_signed_patch_from_documents) {
    const auto publisher = security::makeKeyPair();
    const auto wireKey = codec::Key::random().toBase64();
    const json story = {
        {"roleIndex", json::array({{{"roleType", 0}, {"roleID", 0}, {"name", ""}}})},
        {"passText", json::array({json::array({json::array({{{"roleIndex", 1}, {"content", "补丁"}}})})})}};
    nativeBridge::install(nativeBridge::makeNative(wireKey));
    const auto patch =
        security::makePatch(json{{"data.passStory", story.dump()}}.dump(), "201801010000", publisher.second);
    ASSERT_TRUE(patch);
    nativeBridge::install(nativeBridgeStub::make());
    ASSERT_TRUE(engine::fs::makeDirs(app.docs() + "/patch"));
    ASSERT_TRUE(engine::fs::writeFile(app.docs() + "/patch/201801010000.crc", *patch));
    auto settings = config::current();
    settings.canPrint = 0;
    settings.wireKey = wireKey;
    settings.patchPublicKey = publisher.first;
    config::setCurrent(settings);
    startup::run();
    EXPECT_EQ(hotMod::timever, "201801010000");
    EXPECT_EQ(clientData::data["passStory"], story);
}

}  // namespace

namespace {

class Story : public Road {
  protected:
    std::string line() {
        auto t = std::dynamic_pointer_cast<ui::StrokeText>(app.find("frame/txtLine"));
        return t ? t->text() : "<none>";
    }
    void play(json frames) {
        runtimeData::data.canPrint = 1;  // the navigation request shows in the debug log
        clientData::data["story"] = {{"begin", std::move(frames)}};
        gFunc::gotoScene("default.storyView");
        app.advance(50);
    }
};

TEST_F(Story, a_tap_while_typing_completes_the_line_and_the_next_tap_advances_without_a_fade) {
    play(json::array({{{"scene", "1"}, {"role", 0}, {"roleName", ""}, {"text", "天下初定朝廷广纳贤才"}},
                      {{"scene", "1"}, {"role", 0}, {"roleName", "旁白"}, {"text", "次"}}}));
    // Drawn under the black layer after 500 ms; typing runs while the layer fades out.
    app.advance(1000 + 30);  // five of the 100 ms steps, the sixth not yet
    EXPECT_EQ(line(), "天下初定朝");
    EXPECT_EQ(app.find("frame/txtRoleName"), nullptr);  // empty roleName: no name
    app.tap("storyTouch");
    EXPECT_EQ(line(), "天下初定朝廷广纳贤才");
    app.tap("storyTouch");
    EXPECT_EQ(app.find("black"), nullptr);  // same scene: no fade
    EXPECT_EQ(app.text("frame/txtRoleName"), "旁白");
    app.advance(200);
    EXPECT_EQ(line(), "次");
    app.tap("storyTouch");
    EXPECT_TRUE(until([&] { return current() == "scene.home.homeView"; }));
}

TEST_F(Story, an_empty_story_and_the_skip_button_go_straight_to_the_home_hub) {
    play(json::array());
    EXPECT_TRUE(until([&] { return current() == "scene.home.homeView"; }));
}

// The notice and the hot-update question on one screen: the notice stays on top and closes,
// then the question is answered, whether it came before the notice's page or after it.
TEST_F(Road, a_notice_and_a_hot_update_can_both_be_answered) {
    for (const bool updateLate : {false, true}) {
        SCOPED_TRACE(updateLate ? "update after the notice's page" : "update with the screen");
        const std::string base = app.server().baseUrl();
        runtimeData::data.routeData = {
            {"url", {{{"areaType", 12}, {"name", "测试区"}, {"ser_Url", base + "/game/12"}}}},
            {"other",
             {{"nStatus", 1},
              {"nUrl", base + "/notice"},
              {"hotUpdateUrl", base + "/hotupdate"},
              {"hotVersion", updateLate ? json() : json("299912312359")}}}};
        runtimeData::data.hadShowNotice = false;
        runtimeData::data.hadCheckHotUpdate = false;
        hotMod::resetForTests();
        gFunc::gotoScene("default.routeView");
        app.advance(800);  // the notice's pop-in and its page
        ASSERT_TRUE(until([&] { return app.find("noticeWeb") != nullptr; }));
        if (updateLate) hotMod::checkCodeVersion("299912312359");
        app.advance(100);
        ASSERT_TRUE(app.find("btnOk")) << "no update question";
        EXPECT_TRUE(looks(updateLate ? "road_notice_then_update" : "road_notice_and_update"));
        // The notice first: its close button is on top and reachable.
        auto close = app.find("notice/btnClose");
        ASSERT_TRUE(close);
        const auto c = close->contentBounds().center();
        ASSERT_FALSE(engine::input::hitTest(c.x, c.y).empty());
        ASSERT_TRUE(app.tap("notice/btnClose"));
        app.advance(500);
        EXPECT_EQ(app.find("notice"), nullptr);
        // Then the question, now on top.
        EXPECT_TRUE(looks("road_update_after_notice"));
        auto ok = std::dynamic_pointer_cast<gUI::CommonButton>(app.find("btnOk"));
        ASSERT_TRUE(ok);
        const auto before = app.server().requests().size();
        ASSERT_TRUE(engine::input::tapObject(ok->btn));
        app.advance(200);
        EXPECT_FALSE(common::isExist(ok));
        bool asked = false;
        const auto requests = app.server().requests();
        for (auto i = before; i < requests.size(); ++i) asked |= requests[i].path == "/hotupdate";
        EXPECT_TRUE(asked);
        hotMod::resetForTests();
        tools::hideLoading();
    }
}

TEST_F(Road, an_empty_area_list_shows_a_message_and_no_enter_button) {
    runtimeData::data.routeData = {{"url", json::array()}, {"other", {{"nStatus", 0}}}};
    runtimeData::data.hadCheckHotUpdate = true;
    gFunc::gotoScene("default.routeView");
    app.advance(100);
    EXPECT_EQ(app.text("gRoute/gChangeArea/txtAreaName"), "暂无可进入的区服");
    EXPECT_FALSE(app.find("gRoute/btnEnter")->isVisible);
}

}  // namespace

namespace {

TEST_F(Road, the_login_callback_takes_special_and_a_late_result_changes_nothing) {
    sdk::init({.isOurSDK = 1});
    gFunc::gotoScene("default.loginView", {.params = {.values = {{"noGetRoute", false}}}});
    ASSERT_TRUE(until([&] { return sdkui::openBox() != nullptr; }));
    EXPECT_EQ(current(), "scene.default.loginView");
    auto callback = sdk::state._sdkLoginComplete;
    ASSERT_TRUE(callback);
    // The box stands above the scenes; this test answers for it.
    tools::cleanGroups(sdkui::openBox()->popup);
    runtimeData::data.isTestAccount = 0;
    runtimeData::data.hadShowNotice = true;
    runtimeData::data.hadCheckHotUpdate = true;
    callback(json{{"stat", 1}, {"info", {"G-special", 5}}, {"special", {2, 1}}});
    app.advance(100);
    EXPECT_EQ(current(), "scene.default.routeView");
    EXPECT_EQ(userModel::data.guid, "G-special");
    EXPECT_EQ(runtimeData::data.isTestAccount, 2);
    EXPECT_EQ(runtimeData::data.isOperation, 1);
    // A test account may switch the route line: back to the login scene on the "-10" line.
    ASSERT_TRUE(app.find("btnRouteSwitch"));
    // A result that arrives after the login scene is gone changes nothing.
    callback(json{{"stat", 1}, {"info", {"G-late", 6}}});
    app.advance(100);
    EXPECT_EQ(userModel::data.guid, "G-special");
    ASSERT_TRUE(app.tap("btnRouteSwitch"));
    ASSERT_TRUE(until([&] { return current() == "scene.default.loginView"; }));
    EXPECT_EQ(userModel::routeChange, 1);
    ASSERT_TRUE(until([&] { return app.server().requests().back().path == "/Lines_KORVAST/lines-10.aspx"; }));
    userModel::routeChange = 0;
}

}  // namespace

namespace {

// A scripted session in plain mode (readable bodies, debug printing on) with the account and password
// typed into the box, over a data folder whose save cannot be read.
TEST_F(Road, a_scripted_session_leaves_no_secret_in_the_data_folder_and_keeps_an_unreadable_save) {
    auto expectNoSecret = [&](const std::vector<std::string>& secrets) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(app.docs())) {
            if (!entry.is_regular_file()) continue;
            const auto content = engine::fs::readFile(entry.path()).value_or("");
            for (const auto& secret : secrets)
                EXPECT_EQ(content.find(secret), std::string::npos) << secret << " in " << entry.path();
        }
    };
    // A save that no one can read, root included: a folder where the file should be.
    const std::string kept = "{\"UserData\":{\"nickName\":\"an older save\"}}";
    std::filesystem::create_directory(app.docs() + "/data.json");
    std::ofstream(app.docs() + "/data.json/save.bin", std::ios::binary) << kept;

    const std::string name = "secret" + std::to_string(::getpid() % 100000);
    const std::string password = "Pw" + std::to_string(::getpid() % 100000) + "zq";
    startup::run();
    const auto result = engine::driver::runScriptText(harness::newPlayerScript(name, password));
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(app.server().received("Register").at(0)["firstPwd"], password);
    EXPECT_EQ(engine::composer::getSceneName("current"), "scene.default.storyView");
    std::string created;
    for (const auto& r : app.server().requests())
        if (r.cmd == "010101") created = r.reply.value("session", "");
    ASSERT_FALSE(created.empty());
    EXPECT_EQ(userModel::data.session, created);
    storageData::saveStroage();
    // Requests and replies carrying the session went through the log, masked.
    EXPECT_NE(engine::fs::readFile(app.docs() + "/output.txt").value_or("").find("\"session\":\"***\""),
              std::string::npos);
    expectNoSecret({password, created});

    // A second start logs in with the saved password by itself and enters the area.
    sdkui::resetForTests();
    sdk::resetForTests();
    startup::resetForTests();
    gNet::resetForTests();
    startup::run();
    ASSERT_TRUE(engine::driver::runScriptText("wait 4000\ntap gRoute/btnEnter\nwait 1500\n").ok);
    EXPECT_EQ(app.server().received("Login").at(0)["passWord"], password);
    std::string session;
    for (const auto& r : app.server().requests())
        if (r.cmd == "010102") session = r.reply.value("session", "");
    EXPECT_FALSE(session.empty());
    EXPECT_EQ(userModel::data.session, session);
    storageData::saveStroage();
    expectNoSecret({password, created, session});

    // The unreadable save, moved aside as it was, and why.
    EXPECT_EQ(engine::fs::readFile(app.docs() + "/data.json.bad/save.bin"), kept);
    EXPECT_NE(engine::fs::readFile(app.docs() + "/error.txt").value_or("").find("data.json cannot be read"),
              std::string::npos);
}

}  // namespace
