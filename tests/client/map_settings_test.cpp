// The map's settings as a player uses them: who and where, the area change, the contact list,
// the sound switch, the user centre, the gift-code box with its cool time, and the log upload.
#include <gtest/gtest.h>

#include <algorithm>

#include "config/settings.h"
#include "data/runtimeData.h"
#include "data/storageData.h"
#include "engine/audio/Audio.h"
#include "engine/fs/Fs.h"
#include "engine/scene/Composer.h"
#include "gamelib/gDebug.h"
#include "engine/input/Input.h"
#include "gamelib/gFunc.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gMusic.h"
#include "map_support.h"
#include "model/userModel.h"
#include "scene/map/mapView.h"
#include "scene/map/mapViewModel.h"
#include "sdks/nativeBridge.h"
#include "support/drawn/DrawnFrame.h"
#include "ui/module/inputField.h"

using nlohmann::json;

namespace {

// gtest builds a new fixture for each test, so each one starts with its own client, local server
// and map. The player and runtime data are reached through globals instead, and the tests write
// the flags they depend on into them before the popup is opened.
class MapSettings : public ::testing::Test {
  protected:
    harness::ClientHarness app;
    // Keeps a reference to `app`, so it must stay declared after it: members are built in the
    // order of declaration.
    maptest::Map map{app};

    // Brings the client up to an open settings popup. `setUp` runs between login and the opening
    // of the map: login fills the player records, so a flag set earlier could be overwritten, and
    // one set later would come after the map was built. A failed ASSERT here ends only this
    // helper, which is why it returns void.
    void openSettings(json player = json::object(), const std::function<void()>& setUp = {}) {
        map.login(std::move(player));
        if (setUp) setUp();
        map.open();
        ASSERT_TRUE(app.tap("gLittleBtns/gSetting/imgBtn"));
        app.advance(400);
        ASSERT_TRUE(app.find("gSettingBox"));
    }
    // Tells whether the node is drawn, not just whether it exists. A button can be in the tree and
    // hidden, so this is a different question from the plain `find` used for the gift-code button.
    bool visible(const std::string& path) { return maptest::Map::drawn(app.find(path)); }
    // The flag has to be 1 before the popup is built; with 0 the button to tap does not exist, as
    // the first test checks.
    void openCDKeyBox() {
        openSettings({}, [] { userModel::data.isOpenCDKey = 1; });
        ASSERT_TRUE(app.tap("gSettingBox/btnCDKey"));
        app.advance(400);
        ASSERT_TRUE(app.find("gCDKeyBox"));
    }
    // Taps the field, types the code on the keyboard and taps the redeem button.
    void redeem(const std::string& code) {
        // The cast gives access to `tempInput`, the keyboard side of the field, which a plain
        // display object does not offer.
        auto field = std::dynamic_pointer_cast<ui::InputField>(app.find("gCDKeyBox/txtInput"));
        ASSERT_TRUE(field);
        // An empty code leaves the field untouched and goes straight to the button, so the box
        // sees what a player who typed nothing would send.
        if (!code.empty()) {
            ASSERT_TRUE(app.tap("gCDKeyBox/txtInput"));
            app.advance(50);
            // Looked at only after the tap and 50 ms, since the tap is what brings up the keyboard
            // input.
            ASSERT_TRUE(field->tempInput);
            // The box stays open after a code, so a second call in the same test may find the
            // earlier text still there.
            field->tempInput->setText("");
            field->tempInput->typeText(code);
            app.advance(50);
        }
        ASSERT_TRUE(app.tap("gCDKeyBox/btnBottom"));
        // Time for the request, the reply and its toast. The cool-time test counts these 300 ms,
        // and the two waits of 50 ms above, into its sums.
        app.advance(300);
    }
    // Counts the gift-code requests that reached the server. A code stopped in the client leaves
    // the number as it was, which is how the tests tell a local refusal from the server's.
    std::size_t sent() { return app.server().received("091000").size(); }
};

TEST_F(MapSettings, the_popup_says_who_and_where_and_changes_the_area) {
    // Either flag set to 1 brings up the upload button, as the two upload tests show, so both must
    // be 0 for it to stay hidden.
    runtimeData::data.isOperation = 0;
    runtimeData::data.isTestAccount = 0;
    openSettings({{"userID", 700123}, {"nickName", "周大人"}}, [] { userModel::data.isOpenCDKey = 0; });
    EXPECT_EQ(app.text("gSettingBox/txtVersion"), "版本：V1.5.01");
    EXPECT_EQ(app.text("gSettingBox/txtUserID"), "编号：700123");
    EXPECT_EQ(app.text("gSettingBox/txtNickName"), "昵称：周大人");
    EXPECT_EQ(app.text("gSettingBox/txtAreaName"), "区服：测试区");
    // Without the switch the gift-code button is absent; without the flags the upload too.
    EXPECT_FALSE(app.find("gSettingBox/btnCDKey"));
    EXPECT_FALSE(visible("gSettingBox/gBtn/btn"));
    EXPECT_FALSE(visible("gSettingBox/btnUserCenter"));
    EXPECT_TRUE(drawn::frameIsHonest("map.mapView"));
    ASSERT_FALSE(drawn::screenshot("map_settings").empty());
    ASSERT_TRUE(app.tap("gSettingBox/btnBottom"));
    // The scene change takes several frames, so it is polled; `until` gives up after 3000 ms and
    // the check below then reports the scene it stopped at.
    map.until([&] { return map.current() == "scene.default.routeView"; });
    EXPECT_EQ(map.current(), "scene.default.routeView");
}

// Each case runs in a client of its own, because the route data and the bridge have to be in place
// before the map is entered.
TEST_F(MapSettings, the_contact_button_follows_the_route_data_and_lists_every_line) {
    struct Case {
        json other;
        bool shown;
    };
    // Without `cont_o` the button is shown, 0 hides it and 1 shows it. The last case has 1 as well
    // but lists channel "7" as excepted: the bridge returns the number 7, so the match has to work
    // between a number and a text.
    const Case cases[] = {{json::object(), true},
                          {{{"cont_o", 0}}, false},
                          {{{"cont_o", 1}}, true},
                          {{{"cont_o", 1}, {"exceptChannel", {"7"}}}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other.dump());
        harness::ClientHarness fresh;
        maptest::Map m{fresh};
        // A copy of the bridge in use with one function replaced; the others keep working as
        // before once it is installed again.
        auto bridge = nativeBridge::current();
        bridge.getChannelID = [] { return 7; };
        nativeBridge::install(bridge);
        for (auto& [k, v] : c.other.items()) runtimeData::data.routeData["other"][k] = v;
        m.enter();
        // Set after `enter`, so that the login cannot replace it, and before the popup is opened.
        // Two lines are texts, the third is a number and the fourth an object: the number is shown
        // as "12345", while the object keeps its place in the list as an empty line.
        userModel::data.kefu = {"客服QQ：800012345", "客服电话：400-100-2000", 12345, {{"bad", 1}}};
        ASSERT_TRUE(fresh.tap("gLittleBtns/gSetting/imgBtn"));
        fresh.advance(400);
        EXPECT_EQ(maptest::Map::drawn(fresh.find("gSettingBox/btnBottomServer")), c.shown);
        EXPECT_EQ(maptest::Map::drawn(fresh.find("gSettingBox/txtBottomTipServer")), c.shown);
        // With the button hidden there is no list to open, so the case ends here.
        if (!c.shown) continue;
        ASSERT_TRUE(fresh.tap("gSettingBox/btnBottomServer"));
        fresh.advance(400);
        // One line under the other, in order; a line that is no text shows nothing.
        EXPECT_EQ(fresh.texts("serviceList/txtLine"),
                  (std::vector<std::string>{"客服QQ：800012345", "客服电话：400-100-2000", "12345", ""}));
        auto first = fresh.find("serviceList/txtLine");
        ASSERT_TRUE(first);
        EXPECT_TRUE(drawn::frameIsHonest("map.mapView"));
        ASSERT_TRUE(fresh.tap("gServiceBox/imgClose"));
        fresh.advance(400);
        EXPECT_FALSE(fresh.find("gServiceBox"));
    }
    // No lines: the popup opens without any.
    harness::ClientHarness fresh;
    maptest::Map m{fresh};
    m.enter();
    // An empty array, unlike the four entries above: the box itself must not depend on there being
    // a line to lay out.
    userModel::data.kefu = json::array();
    fresh.tap("gLittleBtns/gSetting/imgBtn");
    fresh.advance(400);
    ASSERT_TRUE(fresh.tap("gSettingBox/btnBottomServer"));
    fresh.advance(400);
    EXPECT_TRUE(fresh.find("gServiceBox"));
    EXPECT_TRUE(fresh.texts("gServiceBox/txtLine").empty());
}

TEST_F(MapSettings, the_sound_switch_is_saved_and_applied) {
    // The switch stores its state under "Application" and in data.json, so the storage has to be
    // set up before the first tap.
    storageData::init();
    // Connects the switch to the audio engine. The two volume checks rest on this hook, while the
    // saved value is checked separately.
    runtimeData::wireSoundSwitch(gMusic::applySoundSwitch);
    // Starting from on fixes what each tap means: the first gives false and volume 0, the second
    // true and volume 1.
    runtimeData::data.soundOpen = true;
    openSettings();
    auto sw = app.find("gSettingBox/soundSwitch");
    ASSERT_TRUE(sw);
    ASSERT_TRUE(app.tap("gSettingBox/soundSwitch"));
    app.advance(400);
    EXPECT_FALSE(runtimeData::data.soundOpen);
    EXPECT_EQ(storageData::data["Application"]["soundOpen"], false);
    EXPECT_TRUE(engine::fs::exists(app.docs() + "/data.json"));
    EXPECT_EQ(engine::audio::getVolume(), 0);
    ASSERT_TRUE(app.tap("gSettingBox/soundSwitch"));
    app.advance(400);
    EXPECT_TRUE(runtimeData::data.soundOpen);
    EXPECT_EQ(engine::audio::getVolume(), 1);
    // The hook is held outside the fixture and would outlive this test; an empty function
    // disconnects it.
    runtimeData::wireSoundSwitch({});
}

TEST_F(MapSettings, the_user_centre_opens_where_the_channel_offers_one) {
    int opened = 0;
    auto bridge = nativeBridge::current();
    // Counts the calls in place of opening a native screen, so the test can tell one opening from
    // none or two.
    bridge.showUserCenter = [&opened] { ++opened; };
    // This answer is what makes the button appear; the first test installs no bridge of its own
    // and expects the button not to be drawn. It must be installed before the popup is opened.
    bridge.isCanShowUserCenter = [] { return true; };
    nativeBridge::install(bridge);
    openSettings();
    ASSERT_TRUE(visible("gSettingBox/btnUserCenter"));
    EXPECT_TRUE(visible("gSettingBox/btnUserCenterTip"));
    ASSERT_TRUE(app.tap("gSettingBox/btnUserCenter"));
    app.advance(100);
    EXPECT_EQ(opened, 1);
}

// The toast alone would not prove that the client refused by itself, so the request count is
// checked to be 0 as well.
TEST_F(MapSettings, an_empty_gift_code_is_refused_before_anything_is_sent) {
    openCDKeyBox();
    ASSERT_FALSE(drawn::screenshot("map_cdkey").empty());
    redeem("");
    EXPECT_TRUE(app.shows("请输入兑换码"));
    EXPECT_EQ(sent(), 0u);
}

// Follows one refusal through its hold: a second code at 3 s is turned away in the client, and the
// same code is accepted once five seconds are over.
TEST_F(MapSettings, a_refused_code_holds_the_next_one_back_for_five_seconds_of_game_time) {
    openCDKeyBox();
    redeem(" no such code ");
    ASSERT_EQ(sent(), 1u);
    // Sent as typed, as a text.
    EXPECT_EQ(app.server().received("091000").at(0)["code"], " no such code ");
    EXPECT_EQ(app.server().received("091000").at(0)["guid"], userModel::data.guid);
    EXPECT_TRUE(app.shows("兑换码不存在"));
    const int64_t money = userModel::data.money;
    // Counted from tap to tap: 300 ms waited at the end of the first `redeem`, 2600 here and 100
    // for typing in the next one make 3000.
    app.advance(3000 - 300 - 100);  // 3 s after the refusal
    redeem("XINCHUN2027");
    EXPECT_TRUE(app.shows("输入太频繁，请稍后再试"));
    // Still one request: during the hold the code is stopped before sending, and the toast comes
    // from the client.
    EXPECT_EQ(sent(), 1u);
    // The next tap falls at 3000 + 300 + 2000 + 100 = 5400 ms, which leaves a margin for the
    // reply's own travel time. It also shows that the attempt at 3 s did not start the hold again,
    // since only 2400 ms have passed after that one.
    app.advance(2000);  // 5 s after the refusal
    redeem("XINCHUN2027");
    EXPECT_EQ(sent(), 2u);
    EXPECT_TRUE(app.shows("兑换完成"));
    EXPECT_EQ(userModel::data.money, money + 50000);
    // The box stays open for the next code, the pack's gains playing in it.
    EXPECT_TRUE(app.find("gCDKeyBox"));
    EXPECT_TRUE(app.find("gCDKeyBox/gAwardEffect"));
}

TEST_F(MapSettings, two_successes_in_a_row_are_both_sent_and_each_refusal_has_its_toast) {
    openCDKeyBox();
    redeem("XINCHUN2027");
    redeem("ZHONGQIU2027");
    EXPECT_EQ(sent(), 2u);
    // A success starts no cool time; otherwise the second code above would have been held back and
    // only one request counted.
    EXPECT_EQ(userModel::sceneData.CDKeyCoolTime, 0);
    // A code is the player's once: the same one again is refused as used.
    redeem("XINCHUN2027");
    EXPECT_EQ(sent(), 3u);
    EXPECT_TRUE(app.shows("兑换码已经使用"));

    struct Case {
        std::string code, toast;
    };
    // Every refusal starts the cool time, so each code needs a client of its own; in a shared one
    // the second would be answered with the toast about typing too often.
    const Case cases[] = {{"USED0001", "兑换码已经使用"}, {"NOPACK01", "兑换礼包不存在"}};
    for (const auto& c : cases) {
        harness::ClientHarness fresh;
        maptest::Map m{fresh};
        // Login and opening are called separately instead of through `enter`, to set the flag
        // between them.
        m.login();
        userModel::data.isOpenCDKey = 1;
        m.open();
        fresh.tap("gLittleBtns/gSetting/imgBtn");
        fresh.advance(400);
        fresh.tap("gSettingBox/btnCDKey");
        fresh.advance(400);
        auto field = std::dynamic_pointer_cast<ui::InputField>(fresh.find("gCDKeyBox/txtInput"));
        ASSERT_TRUE(field);
        fresh.tap("gCDKeyBox/txtInput");
        fresh.advance(50);
        ASSERT_TRUE(field->tempInput);
        field->tempInput->typeText(c.code);
        fresh.tap("gCDKeyBox/btnBottom");
        fresh.advance(300);
        EXPECT_TRUE(fresh.shows(c.toast)) << c.code;
        EXPECT_GT(userModel::sceneData.CDKeyCoolTime, 0) << c.code;
    }
}

TEST_F(MapSettings, a_pack_with_a_wife_unlocks_her_and_shows_her_arrival) {
    openCDKeyBox();
    // The record is given its id and locked by hand, so that the pack finds a wife it can unlock.
    // The item record 1 gets its id for the same reason: the pack's item is counted there.
    auto& wife = userModel::data.wives[3];
    wife.setWifeID(3);
    wife.isLock = 1;
    userModel::data.props[1].propID = 1;
    redeem("HONGYAN520");
    EXPECT_EQ(userModel::data.wives[3].isLock, 0);
    EXPECT_TRUE(app.find("wifeArrival"));
    ASSERT_FALSE(drawn::screenshot("map_cdkey_wife").empty());
    // Her kind-4 entry changed nothing before the unlock; the item came.
    EXPECT_EQ(userModel::data.props[1].number, 2);
}

TEST_F(MapSettings, a_wife_comes_at_once_and_a_servant_of_the_pack_at_the_next_visit_of_the_map) {
    // An entry begins with its kind and the id: {4, 3, 1, 10} names wife 3 and {3, 5, 17, 1}
    // servant 5. The `codeStat` of 0 marks the code as accepted.
    app.server().reply("091000", {{"stat", 1}, {"codeStat", {0}}, {"info", {{4, 3, 1, 10}, {3, 5, 17, 1}}}});
    openCDKeyBox();
    userModel::data.wives[3].isLock = 1;
    userModel::data.servants[5].isLock = 1;
    // Read before the code is sent, because the server's login data decides the starting value;
    // the check needs only that it does not move.
    const int64_t favor = userModel::data.wives[3].favor;
    redeem("PACK");
    EXPECT_EQ(userModel::data.wives[3].isLock, 0);
    EXPECT_EQ(userModel::data.wives[3].favor, favor);  // applied while she was still locked
    EXPECT_TRUE(app.find("wifeArrival"));
    EXPECT_EQ(userModel::data.servants[5].isLock, 0);
    // The servant is already unlocked in the records, yet his presentation does not start over the
    // open box: his id waits in the queue checked below.
    EXPECT_FALSE(gUI::isUnLockShowRunning());
    const auto& queued = userModel::data.unLockServantList;
    EXPECT_NE(std::find(queued.begin(), queued.end(), 5), queued.end());
    // The next visit of the map presents him.
    gFunc::gotoScene("default.storyView");
    app.advance(600);
    EXPECT_FALSE(gUI::isUnLockShowRunning());
    map.open();
    EXPECT_TRUE(gUI::isUnLockShowRunning());
}

// The two entries come in the order 3, 5. Only one wife is kept for the unlock, so the later entry
// replaces the earlier and wife 3 stays locked.
TEST_F(MapSettings, a_pack_with_two_wives_unlocks_the_last_one_only) {
    app.server().reply("091000", {{"stat", 1}, {"codeStat", {0}}, {"info", {{4, 3, 1, 10}, {4, 5, 1, 10}}}});
    openCDKeyBox();
    userModel::data.wives[3].isLock = 1;
    userModel::data.wives[5].isLock = 1;
    const int64_t favor3 = userModel::data.wives[3].favor, favor5 = userModel::data.wives[5].favor;
    redeem("TWO");
    EXPECT_EQ(userModel::data.wives[3].isLock, 1);
    EXPECT_EQ(userModel::data.wives[5].isLock, 0);
    // Both entries met locked wives: nothing of them was added.
    EXPECT_EQ(userModel::data.wives[3].favor, favor3);
    EXPECT_EQ(userModel::data.wives[5].favor, favor5);
}

TEST_F(MapSettings, a_wife_pack_naming_no_record_or_a_hostile_id_unlocks_nobody) {
    // 99999999999 does not fit into 32 bits, so a plain narrowing would turn it into some other
    // id; 88 is small enough but has no wife record. Wife 3 is locked as a witness that neither
    // entry reaches another record.
    app.server().reply("091000", {{"stat", 1}, {"codeStat", {0}}, {"info", {{4, 99999999999LL, 0, 1}, {4, 88, 0, 1}}}});
    openCDKeyBox();
    userModel::data.wives[3].isLock = 1;
    redeem("ANY");
    EXPECT_EQ(userModel::data.wives[3].isLock, 1);
    EXPECT_FALSE(app.find("wifeArrival"));
    // An unwritten file and an empty one both give "", so this holds exactly when no error was
    // logged.
    EXPECT_EQ(engine::fs::readFile(app.docs() + "/error.txt").value_or(""), "");
}

TEST_F(MapSettings, the_logs_go_to_the_log_server_without_secrets_in_the_clear) {
    auto settings = config::current();
    settings.logUploadHost = app.server().baseUrl().substr(std::string("http://").size());
    config::setCurrent(settings);
    storageData::init();
    // A printed request with secrets, the save and an error line.
    openSettings({{"session", "SESSION-SECRET-123"}}, [] { runtimeData::data.isTestAccount = 1; });
    const json secrets = {{"passWord", "pw-SECRET"}, {"token", "TOKEN-SECRET"}, {"session", "SESSION-SECRET-123"}};
    // Printed once as a JSON object and once as its dumped text: hiding the values must work for
    // both, as a key lookup alone would not find them inside a string.
    gDebug::print({"login", secrets});
    gDebug::print({"login", secrets.dump()});
    gDebug::writeError("a test error");
    // Makes sure the error log holds something, otherwise the check at the end that it was emptied
    // would pass without proving anything.
    ASSERT_NE(engine::fs::readFile(app.docs() + "/error.txt").value_or(""), "");
    ASSERT_TRUE(visible("gSettingBox/gBtn/btn"));
    ASSERT_TRUE(app.tap("gSettingBox/gBtn/btn"));
    // Adds 1 for each upload request and stops at three. The result is not looked at here: if one
    // fails to arrive, the comparison of the sorted names below reports it.
    map.until([&] {
        int n = 0;
        for (const auto& r : app.server().requests()) n += r.cmd == "FileUpload";
        return n >= 3;
    });
    std::vector<std::string> infos;
    for (const auto& r : app.server().requests()) {
        if (r.cmd != "FileUpload") continue;
        infos.push_back(r.request["info"]);
        const std::string content = r.request["files"].at(0)["content"];
        for (const char* secret : {"pw-SECRET", "TOKEN-SECRET", "SESSION-SECRET-123"})
            EXPECT_EQ(content.find(secret), std::string::npos) << r.request["info"] << " holds " << secret;
    }
    // The three go out together; the server may take them in any order.
    std::sort(infos.begin(), infos.end());
    const std::string id = std::to_string(userModel::data.userID);
    EXPECT_EQ(infos, (std::vector<std::string>{"data;12;" + id, "error;12;" + id, "output;12;" + id}));
    app.advance(300);
    EXPECT_TRUE(app.shows("上传成功！"));
    // The error log is emptied once its own upload went through.
    EXPECT_EQ(engine::fs::readFile(app.docs() + "/error.txt").value_or(""), "");
}

TEST_F(MapSettings, a_failed_upload_says_so_and_keeps_the_error_log) {
    auto settings = config::current();
    settings.logUploadHost = "127.0.0.1:1";  // nothing listens there
    config::setCurrent(settings);
    storageData::init();
    // This flag alone brings up the upload button; the test before used the test-account flag.
    openSettings({}, [] { runtimeData::data.isOperation = 1; });
    gDebug::writeError("an error to keep");
    ASSERT_TRUE(app.tap("gSettingBox/gBtn/btn"));
    // Waits up to 10000 ms instead of the usual 3000, as a refused connection may take longer to
    // be reported than a local reply.
    EXPECT_TRUE(map.until([&] { return app.shows("上传失败！"); }, 10000));
    EXPECT_FALSE(app.shows("上传成功！"));
    // The log is emptied only after a successful upload, so the line must still be there for
    // another try.
    EXPECT_NE(engine::fs::readFile(app.docs() + "/error.txt").value_or("").find("an error to keep"), std::string::npos);
    EXPECT_TRUE(app.server().received("FileUpload").empty());
}

}  // namespace

namespace {

// Works on the model directly, without opening the map, and feeds it replies whose `codeStat` is
// not the expected list with a 0.
TEST(MapGiftCodeHostile, replies_of_any_shape_give_no_award_and_start_the_cool_time) {
    // In turn: a text in place of the list, a list with a word in it, an unknown code with an
    // object for `info`, and neither field at all. The first two carry {2, 1, 0, 5}, which would
    // add 5 of item 1 if it were applied, so a count of 0 proves that nothing was given.
    const json replies[] = {
        {{"stat", 1}, {"codeStat", "0"}, {"info", {{2, 1, 0, 5}}}},
        {{"stat", 1}, {"codeStat", {"abc"}}, {"info", {{2, 1, 0, 5}}}},
        {{"stat", 1}, {"codeStat", {7}}, {"info", json::object()}},
        {{"stat", 1}},
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.dump());
        harness::ClientHarness app;
        maptest::Map map{app};
        app.server().reply("091000", reply);
        map.login();
        userModel::data.props[1].propID = 1;
        scene::map::mapViewModel model;
        bool done = false;
        // The callback belongs to an accepted code, so `done` has to stay false while the cool
        // time starts.
        model.reqCDKey({{"code", "X"}}, [&done](const userModel::AwardList&) { done = true; });
        app.advance(300);
        EXPECT_FALSE(done);
        EXPECT_EQ(userModel::data.props[1].number, 0);
        EXPECT_GT(userModel::sceneData.CDKeyCoolTime, 0);
        EXPECT_EQ(engine::fs::readFile(app.docs() + "/error.txt").value_or(""), "");
    }
    // A missing code goes out as 0; a success is not held back.
    harness::ClientHarness app;
    maptest::Map map{app};
    map.login();
    scene::map::mapViewModel model;
    // An empty callback is passed as well, so the model must cope with having nobody to tell.
    model.reqCDKey(json::object(), {});
    app.advance(300);
    ASSERT_EQ(app.server().received("091000").size(), 1u);
    EXPECT_EQ(app.server().received("091000").at(0)["code"], 0);
    // The server's own refusal is the queue's dialog and holds the next code back for nothing.
    userModel::sceneData.CDKeyCoolTime = 0;  // the missing code was refused
    // Here `stat` itself is 0, so the whole request was turned down. That differs from a refused
    // code, which comes with `stat` 1 and starts the cool time.
    app.server().reply("091000", {{"stat", 0}, {"msg", "服务器繁忙"}});
    bool done = false;
    model.reqCDKey({{"code", "X"}}, [&done](const userModel::AwardList&) { done = true; });
    app.advance(300);
    EXPECT_EQ(app.server().received("091000").size(), 2u);
    EXPECT_FALSE(done);
    EXPECT_TRUE(app.shows("服务器繁忙"));
    EXPECT_EQ(userModel::sceneData.CDKeyCoolTime, 0);
}

}  // namespace
