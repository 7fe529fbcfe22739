// The tour's table: one stop for every registered screen, in the order a player meets them,
// each opened the way a player reaches it, its enter command answered by the local server's
// world (devserver/modules/).
#include "data/fixationConfig.h"
#include "data/runtimeData.h"
#include "data/serverData.h"
#include "gamelib/gGuide.h"
#include "model/propModel.h"
#include "model/userModel.h"
#include "scene/default/routeViewModel.h"
#include "sdks/sdk.h"
#include "support/TestEnv.h"
#include "support/harness/ServerTables.h"
#include "support/harness/ClientHarness.h"
#include "support/tour/Tour.h"
#include "client/marriage_support.h"
#include "client/alliance_play.h"
#include "client/academy_support.h"
#include "client/allianceFight_support.h"
#include "tools/timelib.h"
#include "ui/module/inputField.h"

namespace tour {

namespace {

// The road's client, with the channel start-up sets up before the login screen.
void onTheRoad(harness::ClientHarness& app) {
    app.onTheRoad();
    sdk::init({.isOurSDK = 1});
}

// What the login screen fetched before the area screen opens: the route and its areas.
void withRouteData(harness::ClientHarness& app) {
    onTheRoad(app);
    app.loginAs({});
    bool fetched = false;
    sdk::_requestRouteData([&fetched](const nlohmann::json& route) {
        runtimeData::data.routeData = route;
        fetched = true;
    });
    for (int i = 0; i < 100 && !fetched; ++i) app.advance(50);
    // Its offer of a patch was answered on the way: the screen itself is pictured.
    runtimeData::data.hadCheckHotUpdate = true;
}

// A player with ingots and a VIP level, and the configuration tables the login fetched.
void householdPlayer(harness::ClientHarness& app) {
    app.loginAs({{"gold", 5000}, {"vipLV", 3}, {"RMB", 120}});
    const auto login = app.roleLogin(userModel::data.guid);
    bool done = false;
    serverData::checkConfigTotalVer(login.value("ver", nlohmann::json(0)), [&done] { done = true; });
    for (int i = 0; i < 100 && !done; ++i) app.advance(20);
}

// The household player holding a few items of each kind the bag lists, and two costumes
// gained today.
void withItems(harness::ClientHarness& app) {
    householdPlayer(app);
    userModel::initUserData();
    for (const auto& [id, count] : {std::pair{1, 10}, {2, 4}, {5, 3}, {17, 2}, {20, 3}, {31, 2}, {62, 1}, {99, 1}}) {
        userModel::data.props[id].number = count;
        userModel::data.props[id].getTime = timelib::getCurTime();
    }
}

// A player some way into the game, with every bar dot, a running boss event and a claimable
// main mission (the local server's "030100"), the tables the configuration sync brings, and
// the notice board and the unlock hints already seen. The courtyard stands where the player
// left it, near the beauty, every figure there wholly in view.
void inTheHub(harness::ClientHarness& app) {
    app.loginAs({{"nickName", "林大人"}, {"officeLV", 3}, {"vipLV", 3}, {"RMB", 30}, {"money", 123456},
                 {"food", 234567890}, {"soldier", 34567}, {"tLockScene", {2, 3}}});
    userModel::sceneData.homeScrollX = -285;
    harness::loadServerTables();
    userModel::data.childs[1] = std::make_shared<childModel::Child>();
    userModel::data.needShowServantRed = {5};
    userModel::data.isVip = 1;
    runtimeData::data.hadHomeNotice = true;
}

// A logged-in role with its servants: the local server's configuration tables and its role
// login reply, mapped as the road maps them; the tutorial over.
void withServants(harness::ClientHarness& app) {
    app.loginAs({});
    harness::loadServerTables();
    scene::default_::routeViewModel().roleDataMapping(app.roleLogin(userModel::data.guid));
    gGuide::setHadDoneGuideID(gGuide::lastStepID());
}

// A role with wives, its grown children of the login and four minors born since, whom the local
// server's "150100" fills at every stage: training, unnamed, at the level cap, out of vitality.
void withChildren(harness::ClientHarness& app) {
    withServants(app);
    for (const auto& [id, mommy] : {std::pair{104, 1}, {105, 2}, {106, 1}, {107, 2}}) {
        auto c = std::make_shared<childModel::Child>(childModel::create());
        c->childID = id;
        c->mommy = mommy;
        userModel::data.childs[id] = c;
    }
}

// A role with its servants at office 10 (one-key producing), resources, and levy and affairs
// orders and expansion items with their records. A grown child adds politics and charm, which
// the servants of the login lack, so that every producing row yields something.
void household(harness::ClientHarness& app) {
    withServants(app);
    auto& d = userModel::data;
    auto grown = std::make_shared<childModel::Child>(childModel::create());
    grown->childID = 1;
    grown->isAdult = 1;
    grown->political = 260;
    grown->charm = 180;
    d.childs[1] = grown;
    d.officeLV = 10;
    d.exp = 300000;
    d.money = 1234567;
    d.food = 2345678;
    d.soldier = 34567;
    d.gold = 5000;
    for (const auto& [id, count] : {std::pair{72, 3}, {21, 2}, {20, 2}}) {
        auto item = propModel::create();
        item.setPropID(id);
        item.number = count;
        d.props[id] = item;
    }
}

// A role with wives, some of them won, with gift items and energy pills; the local server's
// "060100" unlocks five of them and leaves the energy empty.
void withWives(harness::ClientHarness& app) {
    withServants(app);
    for (const auto& [id, count] : {std::pair{22, 3}, {29, 1}, {53, 2}}) userModel::data.props[id].number = count;
    userModel::data.gold = 5000;
}

// A player some way along the campaign (chapter 12: five prisoners caught, the invasion's
// windows closed), with every unlock hint seen, the tables the login brought and an unread mail.
void onTheMap(harness::ClientHarness& app) {
    app.loginAs({{"nickName", "林大人"}, {"officeLV", 6}, {"vipLV", 3}, {"money", 123456}, {"food", 234567},
                 {"soldier", 34567}, {"map", {"0120101", 12, 1, 0}}, {"tLockScene", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}});
    harness::loadServerTables();
    serverData::data["map"] = serverData::mapConfig(fixationConfig::data()["9006"]);
    userModel::initUserData();
    userModel::data.isOpenAlliance = 1;
    userModel::data.isOpenCDKey = 1;
    userModel::data.readState = 1;
    runtimeData::data.isTestAccount = 1;
    userModel::data.kefu = {"客服QQ：800012345", "客服电话：400-100-2000", "工作时间：每日 9:00 - 21:00"};
}

// The children's player with grown children at every marriage status, whom the local server's
// "150100" fills and whose "150200" announces one wedding.
void withAdults(harness::ClientHarness& app) {
    withChildren(app);
    marriagetest::addAdults();
}

// A role at the office that opens city visits, reached from the city map, guide pages seen.
void onTheStreet(harness::ClientHarness& app) {
    withServants(app);
    userModel::data.officeLV = 6;
    userModel::data.vipLV = 3;
    userModel::data.money = 500000;
    userModel::data.food = 500000;
    userModel::data.isFindGuide = 1;
    userModel::sceneData.inHome = false;
}

// A player on the campaign's first chapter: the local server's tables with the built-in chapters,
// the role's servants and soldiers; the campaign's local-server state is its own per guid.
void onTheCampaign(harness::ClientHarness& app) {
    withServants(app);
    serverData::data["map"] = serverData::mapConfig(fixationConfig::data()["9006"]);
    userModel::data.guid = "G-TOUR-CAMPAIGN";
    userModel::data.map = userModel::MapPosition{"0010101", 1, 1, 1};
    userModel::data.soldier = 600000;
}

}  // namespace

namespace {

// A player on the map without an alliance (0), or a member of a lively one at that position,
// put there by play against the world's alliances.
void inAlliance(harness::ClientHarness& app, int64_t position) {
    onTheMap(app);
    userModel::data.gold = 3000;
    app.shareRecord();
    if (position == 0) return;
    alliancetest::Play play(app);
    play.memberAt(position);
    play.lively();
}

// The main screen (a deputy's by default) with a tap or two on the way to one of its screens.
Stop allianceStop(const std::string& picture, std::vector<std::string> taps, int64_t position = 2) {
    return {.screen = "map.allianceView",
            .prepare = [position](harness::ClientHarness& app) { inAlliance(app, position); },
            .settleMs = 1200,
            .act =
                [taps](harness::ClientHarness& app) {
                    for (const auto& t : taps) {
                        app.tap(t);
                        app.advance(700);
                    }
                },
            .picture = "map.allianceView." + picture};
}

}  // namespace

const std::vector<Stop>& stops() {
    static const std::vector<Stop> table = {
        {.screen = "default.loginView", .prepare = onTheRoad, .settleMs = 3000},
        {.screen = "default.routeView", .prepare = withRouteData, .settleMs = 1500},
        {.screen = "default.storyView",
         .prepare = [](harness::ClientHarness& app) { app.loginAs({{"figureID", 3}}); },
         .settleMs = 2500},
        {.screen = "home.homeView", .prepare = inTheHub, .settleMs = 2000},
        {.screen = "home.shopView", .prepare = householdPlayer},
        {.screen = "home.rechargeView", .prepare = householdPlayer},
        {.screen = "home.propsView", .prepare = withItems},
        {.screen = "home.propsView",
         .prepare = withItems,
         .act = [](harness::ClientHarness& app) { app.tap("gMaterial/btn"); },
         .picture = "home.propsView.synthesis"},
        {.screen = "home.propsView",
         .prepare = withItems,
         .act = [](harness::ClientHarness& app) { app.tap("gCloth/btn"); },
         .picture = "home.propsView.costumes"},
        {.screen = "home.servantView", .prepare = withServants, .settleMs = 1000},
        {.screen = "home.servantView",
         .prepare = withServants,
         .settleMs = 1000,
         .act = [](harness::ClientHarness& app) { app.tap("servantGrid/card1"); },
         .picture = "home.servantView.detail"},
        {.screen = "home.childView", .prepare = withChildren, .settleMs = 1000},
        {.screen = "home.missionView", .prepare = withItems, .settleMs = 1000},
        {.screen = "home.missionView",
         .prepare = withItems,
         .settleMs = 1000,
         .act = [](harness::ClientHarness& app) {
             app.tap("gPoints/gBox3/imgBox");
             app.advance(400);
         },
         .picture = "home.missionView.box"},
        {.screen = "home.mailView", .prepare = householdPlayer, .settleMs = 1000},
        {.screen = "home.mailView",
         .prepare = withItems,
         .settleMs = 1000,
         .act = [](harness::ClientHarness& app) {
             app.tap("mailBox/list/slot1/btn");
             app.advance(600);
         },
         .picture = "home.mailView.detail"},
        {.screen = "home.producingView", .prepare = household, .settleMs = 1500},
        {.screen = "home.affairsView", .prepare = household, .settleMs = 1500},
        {.screen = "home.userView", .prepare = household, .settleMs = 1000},
        {.screen = "home.userView",
         .prepare = household,
         .settleMs = 1000,
         .act = [](harness::ClientHarness& app) { app.tap("gTop/btn"); },
         .picture = "home.userView.up"},
        {.screen = "home.wifeView", .prepare = withWives, .settleMs = 1000},
        {.screen = "home.wifeView",
         .prepare = withWives,
         .settleMs = 1000,
         .act = [](harness::ClientHarness& app) { app.tap("wifeList/row1"); },
         .picture = "home.wifeView.detail"},
        {.screen = "map.mapView", .prepare = onTheMap, .settleMs = 1000},
        {.screen = "map.mapView",
         .prepare = onTheMap,
         .settleMs = 1000,
         .act = [](harness::ClientHarness& app) { app.tap("gLittleBtns/gSetting/imgBtn"); },
         .picture = "map.mapView.setting"},
        {.screen = "map.allianceView",
         .prepare = [](harness::ClientHarness& app) { inAlliance(app, 0); },
         .settleMs = 1200,
         .picture = "map.allianceView.none"},
        allianceStop("create", {"noAlliance/btnCreate"}, 0),
        allianceStop("ranking", {"noAlliance/btnRank"}, 0),
        {.screen = "map.allianceView",
         .prepare = [](harness::ClientHarness& app) { inAlliance(app, 2); },
         .settleMs = 1200},
        allianceStop("grid", {"mainScreen/btnSteward"}),
        allianceStop("manage", {"mainScreen/btnSteward", "mainScreen/gOperate/entry1"}, 1),
        allianceStop("applications",
                     {"mainScreen/btnSteward", "mainScreen/gOperate/entry1", "manage/btnApplications"}),
        allianceStop("build", {"mainScreen/btnSteward", "mainScreen/gOperate/entry2"}),
        allianceStop("members", {"mainScreen/btnSteward", "mainScreen/gOperate/entry3"}),
        allianceStop("shop", {"mainScreen/btnSteward", "mainScreen/gOperate/entry4"}),
        allianceStop("boss", {"mainScreen/btnSteward", "mainScreen/gOperate/entry5"}),
        allianceStop("fight", {"mainScreen/btnSteward", "mainScreen/gOperate/entry5", "bossList/boss1/btnBoss"}),
        {.screen = "map.prisonerView", .prepare = onTheMap, .settleMs = 2500},
        {.screen = "home.marriageView", .prepare = withAdults, .settleMs = 2500, .picture = "home.marriageView.wedding"},
        {.screen = "home.marriageView",
         .prepare = withAdults,
         .settleMs = 2000,
         .act =
             [](harness::ClientHarness& app) {
                 app.tap("wedding1/btnCloseWedding");
                 app.advance(100);
                 app.tap("tabUnmarried/btn");
             }},
        {.screen = "map.allianceFightView",
         .prepare = [](harness::ClientHarness& app) { alliancefighttest::loginMember(app, alliancefighttest::kPreparing); },
         .settleMs = 1000,
         .picture = "map.allianceFightView.prepare"},
        {.screen = "map.allianceFightView",
         .prepare = [](harness::ClientHarness& app) { alliancefighttest::loginMember(app, alliancefighttest::kFought); },
         .settleMs = 1000},
        {.screen = "map.allianceFightView",
         .prepare = [](harness::ClientHarness& app) { alliancefighttest::loginMember(app, alliancefighttest::kFought); },
         .settleMs = 500,
         .act = [](harness::ClientHarness& app) {
             app.tap("imgBuilding");
             app.advance(7000);
         },
         .picture = "map.allianceFightView.playback"},
        {.screen = "map.allianceFightView",
         .prepare = [](harness::ClientHarness& app) { alliancefighttest::loginMember(app, alliancefighttest::kFought, 1); },
         .settleMs = 500,
         .act = [](harness::ClientHarness& app) {
             app.tap("btnRecords");
             app.advance(500);
             app.tap("gRecords/row1/btnPlay");
             app.advance(1000);
         },
         .picture = "map.allianceFightView.result"},
        {.screen = "map.allianceFightView",
         .prepare = [](harness::ClientHarness& app) { alliancefighttest::loginMember(app, alliancefighttest::kFought, 1); },
         .settleMs = 500,
         .act = [](harness::ClientHarness& app) {
             app.tap("btnAward");
             app.advance(800);
         },
         .picture = "map.allianceFightView.award"},
        {.screen = "map.allianceFightView",
         .prepare = [](harness::ClientHarness& app) { alliancefighttest::loginMember(app, alliancefighttest::kPending); },
         .settleMs = 500,
         .act = [](harness::ClientHarness& app) {
             app.tap("imgBuilding");
             app.advance(800);
         },
         .picture = "map.allianceFightView.waiting"},
        {.screen = "map.collegeView",
         .prepare =
             [](harness::ClientHarness& app) {
                 academytest::loginScholar(app);
                 academytest::studied(app, 3, 650);
             },
         .settleMs = 1000},
        {.screen = "map.yamenView",
         .prepare = [](harness::ClientHarness& app) {
             academytest::loginScholar(app, "G-YAMEN");
             userModel::data.isYamenGuide = 1;
         },
         .settleMs = 1200},
        {.screen = "map.yamenView",
         .prepare = [](harness::ClientHarness& app) {
             academytest::loginScholar(app, "G-YAMEN-RIVAL");
             userModel::data.isYamenGuide = 1;
         },
         .settleMs = 1200,
         .act = [](harness::ClientHarness& app) {
             app.tap("gBubble");
             app.advance(800);
         },
         .picture = "map.yamenView.rival"},
        {.screen = "map.yamenView",
         .prepare = [](harness::ClientHarness& app) {
             academytest::loginScholar(app, "G-YAMEN-FIGHT");
             userModel::data.isYamenGuide = 1;
         },
         .settleMs = 1200,
         .act = [](harness::ClientHarness& app) {
             app.tap("gBubble");
             app.advance(800);
             app.tap("btnApprove");
             app.advance(600);
         },
         .picture = "map.yamenView.preFight"},
        {.screen = "map.yamenView",
         .prepare = [](harness::ClientHarness& app) {
             academytest::loginScholar(app, "G-YAMEN-BOARD");
             userModel::data.isYamenGuide = 1;
         },
         .settleMs = 1200,
         .act = [](harness::ClientHarness& app) {
             app.tap("noticeBoard/btnBoardToggle");
             app.advance(600);
         },
         .picture = "map.yamenView.board"},
        {.screen = "map.yamenView",
         .prepare = [](harness::ClientHarness& app) {
             academytest::loginScholar(app, "G-YAMEN-RANK");
             userModel::data.isYamenGuide = 1;
         },
         .settleMs = 1200,
         .act = [](harness::ClientHarness& app) {
             app.tap("btnRank");
             app.advance(600);
         },
         .picture = "map.yamenView.rank"},
        {.screen = "map.yamenView",
         .prepare = [](harness::ClientHarness& app) {
             academytest::loginScholar(app, "G-YAMEN-DEFENCE");
             userModel::data.isYamenGuide = 1;
         },
         .settleMs = 1200,
         .act = [](harness::ClientHarness& app) {
             app.tap("btnVisit");
             app.advance(600);
         },
         .picture = "map.yamenView.defence"},
        {.screen = "map.yamenView",
         .prepare = [](harness::ClientHarness& app) {
             academytest::loginScholar(app, "G-YAMEN-ENEMY");
             userModel::data.isYamenGuide = 1;
         },
         .settleMs = 1200,
         .act = [](harness::ClientHarness& app) {
             app.tap("btnVisit");
             app.advance(600);
             app.tap("visitView/tab2");
             app.advance(400);
         },
         .picture = "map.yamenView.enemies"},
        {.screen = "map.yamenView",
         .prepare = [](harness::ClientHarness& app) {
             academytest::loginScholar(app, "G-YAMEN-HUNT");
             userModel::data.isYamenGuide = 1;
             userModel::data.isOpenYamenChase = 1;
         },
         .settleMs = 1200,
         .act = [](harness::ClientHarness& app) {
             app.tap("btnVisit");
             app.advance(600);
             app.tap("visitView/tab3");
             app.advance(400);
             if (auto input = std::dynamic_pointer_cast<ui::InputField>(app.find("inputHunt"))) input->setText("880002");
             app.tap("gHunt/btnQuery");
             app.advance(600);
         },
         .picture = "map.yamenView.hunt"},
        {.screen = "map.academyView",
         .prepare =
             [](harness::ClientHarness& app) {
                 academytest::loginScholar(app);
                 academytest::studied(app, 3, 650);
             },
         .settleMs = 1000},
        {.screen = "map.academyView",
         .prepare =
             [](harness::ClientHarness& app) {
                 academytest::loginScholar(app, "G-ACADEMY-IN");
                 academytest::seated(app);
             },
         .settleMs = 2500,
         .picture = "map.academyView.room"},
        {.screen = "map.findView", .prepare = onTheStreet, .settleMs = 1200},
        {.screen = "map.findView",
         .prepare = onTheStreet,
         .settleMs = 1200,
         .act = [](harness::ClientHarness& app) {
             app.tap("btnRelief");
             app.advance(600);
         },
         .picture = "map.findView.relief"},
        {.screen = "map.findView",
         .prepare = onTheStreet,
         .settleMs = 1200,
         .act = [](harness::ClientHarness& app) {
             app.tap("btnVisit");
             app.advance(3500);
         },
         .picture = "map.findView.result"},
        {.screen = "map.fightView", .prepare = onTheCampaign, .settleMs = 1000},
        {.screen = "map.fightView",
         .prepare = onTheCampaign,
         .settleMs = 1000,
         .act = [](harness::ClientHarness& app) {
             app.tap("gMap/pin1");
             app.advance(300);
             for (int i = 0; i < 8 && app.find("passStory"); ++i) {
                 app.tap("passStory/storyMask");
                 app.advance(100);
             }
             app.advance(400);
         },
         .picture = "map.fightView.stronghold"},
        {.screen = "map.fightView",
         .prepare =
             [](harness::ClientHarness& app) {
                 onTheCampaign(app);
                 // At chapter 1's boss with its story seen, two servants already at it.
                 userModel::data.map = userModel::MapPosition{"0010401", 1, 4, 1};
                 app.server().reply("100100", {{"stat", 1},
                                               {"info", {4, 6500, "00104"}},
                                               {"servant", {{1, 1, 1}, {2, 2, 1}}}});
             },
         .settleMs = 1000,
         .act =
             [](harness::ClientHarness& app) {
                 app.tap("gMap/pin4");
                 app.advance(700);
             },
         .picture = "map.fightView.boss"},
        {.screen = "active.multiActiveView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-BOSS"); },
         .params = {{"activeID", 1}},
         .settleMs = 800},
        {.screen = "active.multiActiveView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-BOSS-FIGHT"); },
         .params = {{"activeID", 1}},
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             app.tap("mainView/btnEnter");
             app.advance(800);
         },
         .picture = "active.multiActiveView.fight"},
        {.screen = "active.multiActiveView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-BOSS-SHOP"); },
         .params = {{"activeID", 1}},
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             app.tap("mainView/btnShop");
             app.advance(800);
         },
         .picture = "active.multiActiveView.shop"},
        {.screen = "active.multiActiveView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-BOSS-EXCHANGE"); },
         .params = {{"activeID", 1}},
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             app.tap("mainView/btnExchange");
             app.advance(800);
         },
         .picture = "active.multiActiveView.exchange"},
        {.screen = "active.multiActiveView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-BOSS-RANK"); },
         .params = {{"activeID", 2}},
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             app.tap("mainView/btnRank");
             app.advance(800);
         },
         .picture = "active.multiActiveView.rank"},
        {.screen = "active.multiActiveView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-BOSS-NIGHT"); },
         .params = {{"activeID", 3}},
         .settleMs = 800,
         .picture = "active.multiActiveView.countdown"},
        {.screen = "active.rechargeAwardView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-RECHARGE"); },
         .settleMs = 800},
        {.screen = "active.rechargeAwardView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-RECHARGE-REBATE"); },
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             app.tap("tab2");
             app.advance(800);
         },
         .picture = "active.rechargeAwardView.rebate"},
        {.screen = "active.rechargeAwardView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-RECHARGE-DAYS"); },
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             app.tap("tab3");
             app.advance(800);
         },
         .picture = "active.rechargeAwardView.days"},
    };
    return table;
}

const std::vector<LeftOut>& leftOut() {
    static const std::vector<LeftOut> list = {};
    return list;
}

}  // namespace tour
