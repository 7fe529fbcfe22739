// The tour's table: one stop for every registered screen, in the order a player meets them,
// each opened the way a player reaches it, its enter command answered by the local server's
// world (devserver/modules/).
#include "data/fixationConfig.h"
#include "data/runtimeData.h"
#include "data/serverData.h"
#include "gamelib/gFunc.h"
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
#include "client/contest_support.h"
#include "client/allianceFight_support.h"
#include "client/feast_support.h"
#include "client/taofa_support.h"
#include "client/trade_support.h"
#include "engine/scene/Composer.h"
#include "scene/map/tradeView.h"
#include "engine/input/Input.h"
#include "tools/timelib.h"
#include "ui/module/inputField.h"

namespace tour {

namespace {

// The voyage at city `cur` (a best day of `best` wins), with what the player does on it.
Stop voyageStop(const std::string& guid, int64_t cur, int64_t best, std::function<void(harness::ClientHarness&)> act,
                std::string picture) {
    // Built as data for the static table, so the lambda copies guid, cur and best: it runs long
    // after this function has returned. City 1 settles for 1,500 ms, any other for 800 ms, and the
    // same time runs again after an act.
    return {.screen = "map.tradeView",
            .prepare =
                [guid, cur, best](harness::ClientHarness& app) {
                    tradetest::loginVoyager(app, guid);
                    // City 1 without a best day is the voyage as loginVoyager leaves it, so
                    // voyageAt is skipped. With cur 6 and best 5, or cur 2 and best 0, the voyage
                    // is moved first.
                    if (cur > 1 || best > 0) tradetest::voyageAt(app, cur, best);
                },
            .settleMs = cur == 1 ? 1500.0 : 800.0,
            .act = std::move(act),
            .picture = std::move(picture)};
}

// Trades with the current city and watches the contest: to its result panel and `afterMs`
// more, or for 1,600 ms when afterMs is negative (the coins falling).
void tradeCity(harness::ClientHarness& app, double afterMs) {
    // The cast gives null when the scene is missing or of another type; city 1 is tried then, and
    // a wrong guess shows up as a tap that finds no node.
    auto screen = std::dynamic_pointer_cast<scene::map::tradeView>(engine::composer::getScene("scene.map.tradeView"));
    const int64_t n = screen ? screen->shownCity() : 1;
    // The house's node is named by the shown city: at city 10 the path ends in "house10/gPlate".
    // The dialog needs the 400 ms below before its button is pressed.
    app.tap("trade/gMap/gWindow/gStrip/gHouse/house" + std::to_string(n) + "/gPlate");
    app.advance(400);
    yamentest::press(app, "tradeDialog/panel/btnTrade");
    // Returns in the middle of the contest, without waiting for a result. The stop's own settling
    // time still follows, so with 800 ms the picture is taken about 2,400 ms after the press.
    if (afterMs < 0) {
        app.advance(1600);
        return;
    }
    // Polls in steps of 100 ms, 6,000 ms at most, because the contest's length is not fixed here.
    // If no result panel comes, the wait simply ends and afterMs runs on whatever is shown.
    for (int k = 0; k < 60 && !app.find("tradeResult"); ++k) app.advance(100);
    app.advance(afterMs);
}

// Presses a button of the voyage screen and gives its panel 800 ms to come up; open() then adds
// the stop's settling time before the picture.
void pressAndWait(harness::ClientHarness& app, const std::string& path) {
    yamentest::press(app, path);
    app.advance(800);
}

// The road's client, with the channel start-up sets up before the login screen.
void onTheRoad(harness::ClientHarness& app) {
    // The harness's reset of the channel comes first; sdk::init() then sets the channel up on top
    // of it, and in the other order its work would be reset.
    app.onTheRoad();
    sdk::init({.isOurSDK = 1});
}

// What the login screen fetched before the area screen opens: the route and its areas.
void withRouteData(harness::ClientHarness& app) {
    onTheRoad(app);
    app.loginAs({});
    bool fetched = false;
    // The reply is delivered while the clock advances, so the callback has not run when this call
    // returns; `fetched` tells the loop below when it has.
    sdk::_requestRouteData([&fetched](const nlohmann::json& route) {
        runtimeData::data.routeData = route;
        fetched = true;
    });
    // Stops at the first step after the reply, or gives up after 100 steps of 50 ms, 5,000 ms in
    // all. On giving up, routeData stays as it was and the screen opens with that.
    for (int i = 0; i < 100 && !fetched; ++i) app.advance(50);
    // Its offer of a patch was answered on the way: the screen itself is pictured.
    runtimeData::data.hadCheckHotUpdate = true;
}

// A player with ingots and a VIP level, and the configuration tables the login fetched.
void householdPlayer(harness::ClientHarness& app) {
    // This record is a small one on purpose: the stops that need items, such as the bag's, add
    // them on top through withItems().
    app.loginAs({{"gold", 5000}, {"vipLV", 3}, {"RMB", 120}});
    // The versions are read from the role login reply of the same guid, so loginAs has to come
    // first. A reply without "ver" counts as version 0.
    const auto login = app.roleLogin(userModel::data.guid);
    bool done = false;
    // The sync sends requests of its own and calls back when it has finished, which takes several
    // frames at least if tables have to be fetched.
    serverData::checkConfigTotalVer(login.value("ver", nlohmann::json(0)), [&done] { done = true; });
    // At most 100 steps of 20 ms, 2,000 ms in all; the stop goes on after that even if the sync
    // has not called back.
    for (int i = 0; i < 100 && !done; ++i) app.advance(20);
}

// The household player holding a few items of each kind the bag lists, and two costumes
// gained today.
void withItems(harness::ClientHarness& app) {
    householdPlayer(app);
    // Called once the tables are in place and before the items are written, so the counts below
    // are what finally stands in the record.
    userModel::initUserData();
    // The first element spells out std::pair so that the compiler can deduce the list's type; the
    // bare braces after it are then read as pairs too. The first number is the item's id, the
    // second its count.
    for (const auto& [id, count] : {std::pair{1, 10}, {2, 4}, {5, 3}, {17, 2}, {20, 3}, {31, 2}, {62, 1}, {99, 1}}) {
        userModel::data.props[id].number = count;
        // The time is the game clock's, read after the login has set it, so the costumes among
        // these items count as gained on the road's own day.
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
    // Set after loginAs, like the fields below, so that the login does not put its own values over
    // them.
    userModel::sceneData.homeScrollX = -285;
    // Fills the tables directly from the local server's reply, with no requests and no waiting,
    // unlike householdPlayer(), which goes through the client's own sync.
    harness::loadServerTables();
    userModel::data.childs[1] = std::make_shared<childModel::Child>();
    userModel::data.needShowServantRed = {5};
    userModel::data.isVip = 1;
    runtimeData::data.hadHomeNotice = true;
}

// A logged-in role with its servants: the local server's configuration tables and its role
// login reply, mapped as the road maps them; the tutorial over.
void withServants(harness::ClientHarness& app) {
    // The order matters: loginAs sets the guid that roleLogin() is asked with, the tables are in
    // place when the reply is mapped, and the mapping then fills the record. Helpers built on this
    // one change the record afterwards.
    app.loginAs({});
    harness::loadServerTables();
    scene::default_::routeViewModel().roleDataMapping(app.roleLogin(userModel::data.guid));
    // Comes after the mapping, because the mapping initialises the tutorial from the login; marked
    // done any earlier, the last step could be set back.
    gGuide::setHadDoneGuideID(gGuide::lastStepID());
}

// A role with wives, its grown children of the login and four minors born since, whom the local
// server's "150100" fills at every stage: training, unnamed, at the level cap, out of vitality.
void withChildren(harness::ClientHarness& app) {
    withServants(app);
    // Ids and mothers in pairs: 104 and 106 belong to wife 1, 105 and 107 to wife 2. Nothing else
    // is set here, as the reply to "150100" brings the rest.
    for (const auto& [id, mommy] : {std::pair{104, 1}, {105, 2}, {106, 1}, {107, 2}}) {
        // Every child gets an object of its own, since the record keeps shared pointers: one
        // object under four keys would show the last id and mother four times.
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
    // withServants() comes first because its mapping fills the same record; the office, the
    // resources and the items below would otherwise be replaced by the login's.
    withServants(app);
    auto& d = userModel::data;
    auto grown = std::make_shared<childModel::Child>(childModel::create());
    // The same number as the key in `childs` a few lines down; the two have to agree for the child
    // to be found under its own id.
    grown->childID = 1;
    grown->isAdult = 1;
    grown->political = 260;
    grown->charm = 180;
    d.childs[1] = grown;
    // The numbers from here on exist in the client's record alone at first. open() shares the
    // record with the world after the preparation, so the server reckons with office 10 and these
    // resources too.
    d.officeLV = 10;
    d.exp = 300000;
    d.money = 1234567;
    d.food = 2345678;
    d.soldier = 34567;
    d.gold = 5000;
    for (const auto& [id, count] : {std::pair{72, 3}, {21, 2}, {20, 2}}) {
        // Each item is built complete, id and count, and then stored under that id, so it replaces
        // an item of the same id that the login may have given.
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
    // Indexing creates an item the login did not give and overwrites the count of one it did:
    // afterwards item 22 stands at 3, item 29 at 1 and item 53 at 2 in either case.
    for (const auto& [id, count] : {std::pair{22, 3}, {29, 1}, {53, 2}}) userModel::data.props[id].number = count;
    userModel::data.gold = 5000;
}

// A player some way along the campaign (chapter 12: five prisoners caught, the invasion's
// windows closed), with every unlock hint seen, the tables the login brought and an unread mail.
void onTheMap(harness::ClientHarness& app) {
    // The map field holds the campaign position, with chapter 12 as its second value. The scenes 1
    // to 11 in tLockScene are the unlock hints already seen, so none of them pops up over the map.
    app.loginAs({{"nickName", "林大人"}, {"officeLV", 6}, {"vipLV", 3}, {"money", 123456}, {"food", 234567},
                 {"soldier", 34567}, {"map", {"0120101", 12, 1, 0}}, {"tLockScene", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}});
    harness::loadServerTables();
    // Must follow loadServerTables(), which empties serverData::data first. It puts the built-in
    // row 9006 in as the map table even if the server sent a row under that id, which
    // loadServerTables() would have preferred.
    serverData::data["map"] = serverData::mapConfig(fixationConfig::data()["9006"]);
    // Runs after both the record and the tables are in place; the switches below are set last so
    // that they stand as written.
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
    // addAdults() works on the record withChildren() leaves, so the four minors stay beside the
    // grown children.
    withChildren(app);
    marriagetest::addAdults();
}

// A role at the office that opens city visits, reached from the city map, guide pages seen.
void onTheStreet(harness::ClientHarness& app) {
    // The values below are written over what the login's mapping put into the record, which is why
    // they come after it. open() shares them with the world before the screen is opened.
    withServants(app);
    userModel::data.officeLV = 6;
    userModel::data.vipLV = 3;
    userModel::data.money = 500000;
    userModel::data.food = 500000;
    userModel::data.isFindGuide = 1;
    // This belongs to the scene's state, not to the player's record: it tells the client that the
    // player is out on the map and not at home.
    userModel::sceneData.inHome = false;
}

// A player on the campaign's first chapter: the local server's tables with the built-in chapters,
// the role's servants and soldiers; the campaign's local-server state is its own per guid.
void onTheCampaign(harness::ClientHarness& app) {
    withServants(app);
    // withServants() has already loaded the server's tables; this puts the built-in chapters over
    // the map table, whatever the server sent for it.
    serverData::data["map"] = serverData::mapConfig(fixationConfig::data()["9006"]);
    // Changed after withServants() has mapped the first role's login, so the servants stay in the
    // client's record while the campaign is played under a guid no other row here uses.
    userModel::data.guid = "G-TOUR-CAMPAIGN";
    // The start of chapter 1. The boss stop replaces this position with one of its own after
    // calling this helper.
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
    // Shared at once, because the play below runs against the world during the preparation and
    // cannot wait for the sharing open() does at the end of it.
    app.shareRecord();
    // Position 0 stops here: the gold is in the world, but the role has joined nothing, which the
    // screens for founding and ranking need.
    if (position == 0) return;
    alliancetest::Play play(app);
    // The role has to be a member before the alliance is made lively, so these two calls keep this
    // order.
    play.memberAt(position);
    play.lively();
}

// The main screen (a deputy's by default) with a tap or two on the way to one of its screens.
Stop allianceStop(const std::string& picture, std::vector<std::string> taps, int64_t position = 2) {
    // Copies the taps and the position into the lambdas, since the stop lives in the static table
    // long after this call. The "manage" stop, with two taps, runs 1,200 ms, then 2 x 700 ms, then
    // 1,200 ms again before its picture.
    return {.screen = "map.allianceView",
            .prepare = [position](harness::ClientHarness& app) { inAlliance(app, position); },
            .settleMs = 1200,
            .act =
                [taps](harness::ClientHarness& app) {
                    // The taps go in order, each on a node that the one before may have brought
                    // up; the 700 ms between them let that panel open.
                    for (const auto& t : taps) {
                        app.tap(t);
                        app.advance(700);
                    }
                },
            .picture = "map.allianceView." + picture};
}

// The scholar at that hour of the road's day (the invasion's windows: 12 to 14, 20 to 22).
void raidPlayer(harness::ClientHarness& app, const std::string& guid, int hour, int minute = 0) {
    academytest::loginScholar(app, guid);
    // get24Sec() is used as the end of the current day, so a day less is its midnight. On the
    // road's day that is 347155200 - 86400 = 347068800.
    const int64_t day = timelib::get24Sec() - 86400;
    // The target is an absolute time, so whatever the login used up cancels out. For 12:30 it lies
    // 45,000 s after midnight; from a clock still at 10:00, or 36,000 s, the jump is 9,000 s.
    app.jumpClock(day + hour * 3600 + minute * 60 - timelib::getCurTime());
}

// A holder of the contest's token on the map, entering the contest list; taps on the way.
Stop contestStop(const std::string& picture, std::vector<std::string> taps, double settleMs = 1000) {
    // An empty picture name stays empty, and visit() then falls back to the screen's name;
    // "details" becomes "active.multiListRankView.details". The stop without taps still runs its
    // act and so settles twice.
    return {.screen = "active.multiListRankView",
            .prepare =
                [](harness::ClientHarness& app) {
                    onTheMap(app);
                    // The token is written after onTheMap(), whose login and initUserData() fill
                    // the record first, and is then shared so that the world counts the role as a
                    // holder as well.
                    userModel::data.props[contesttest::kToken].number = 1;
                    app.shareRecord();
                },
            .settleMs = settleMs,
            .act =
                [taps](harness::ClientHarness& app) {
                    // Each tap is given 1,500 ms, more than in the alliance stops, before the next
                    // one looks for its node.
                    for (const auto& t : taps) {
                        app.tap(t);
                        app.advance(1500);
                    }
                },
            .picture = picture.empty() ? std::string() : "active.multiListRankView." + picture};
}

// The scholar at the contest list an hour before the yamen contest ends (the list bound the
// contest and named the area-rank server), holding the contest's token or not; taps on the way.
Stop areaYamenStop(const std::string& picture, bool token, std::vector<std::string> taps) {
    // The token decides three things together: which guid logs in, whether the item is held, and
    // the value of isPlayer. Holder and outsider are thus two different roles of the world.
    return {.screen = "map.areaYamenView",
            .prepare =
                [token](harness::ClientHarness& app) {
                    academytest::loginScholar(app, token ? "G-AREA-YAMEN" : "G-AREA-YAMEN-OUT");
                    userModel::data.isYamenGuide = 1;
                    if (token) {
                        // The id is set along with the count, so the entry is a complete item even
                        // when indexing has just created it.
                        userModel::data.props[contesttest::kToken].setPropID(contesttest::kToken);
                        userModel::data.props[contesttest::kToken].number = 1;
                    }
                    app.shareRecord();
                    // 347090400 is the contest's end, and an hour less gives 347086800. That is
                    // 18,000 s before the time the harness starts at, so from there the clock is
                    // moved back by five hours, not forward.
                    app.jumpClock(347090400 - 3600 - timelib::getCurTime());
                    // This visit to the list belongs to the preparation: open() goes on to the
                    // court itself afterwards. The 1,000 ms give the list time to receive its
                    // reply, without which the court would have no contest bound.
                    gFunc::gotoScene("active.multiListRankView");
                    app.advance(1000);
                    // What the list's entry button decides from the token before it opens the court.
                    userModel::data.isPlayer = token ? 1 : 2;
                },
            .settleMs = 1200,
            .act =
                [taps](harness::ClientHarness& app) {
                    // The court opens with the contest's details over it, which is why the stops
                    // that go further begin by closing that panel.
                    for (const auto& t : taps) {
                        app.tap(t);
                        app.advance(1500);
                    }
                },
            .picture = picture.empty() ? std::string() : "map.areaYamenView." + picture};
}

// The scholar at the banquets holding two invitations, guid of its own.
void atTheBanquets(harness::ClientHarness& app, const std::string& guid) {
    // The login comes first, as it fills the record the items are added to. The two pieces of item
    // 57 are what the host dialog takes its invitations from.
    academytest::loginScholar(app, guid);
    feasttest::hold(57, 2);
}

// Hosts a family banquet from the host dialog; closes the ready notice and, unless kept, the hall.
void hostFamilyBanquet(harness::ClientHarness& app, bool keepNotice = false) {
    // Expects the banquet screen with no dialog open. Tapping imgHost brings up the host dialog,
    // and its first row is the family banquet.
    app.tap("imgHost");
    app.advance(500);
    app.tap("holdView/row1/btnHold");
    app.advance(800);
    // With the notice kept, the ready notice stays on top for its picture and the hall stays open
    // behind it.
    if (keepNotice) return;
    // The notice is closed before the hall, from the top down. Stops that tap imgHost again
    // afterwards rely on both being gone.
    app.tap("feastReady/mask");
    app.advance(200);
    app.tap("feastHall/btnClose");
    app.advance(300);
}

// Into the newest house's banquet, past the travel overlay, and the take-a-seat dialog of seat 1.
void toFirstSeat(harness::ClientHarness& app) {
    app.tap("gHouses/house1/gCurrent");
    // Longer than the travel overlay lasts. The travel stop takes its picture 1,800 ms after its
    // tap, 1,000 in the act and 800 settling, and still finds the overlay there.
    app.advance(3200);
    // The seats belong to the hall, so this tap finds its node only once the journey is over.
    app.tap("seat1");
    app.advance(500);
}

// A player at VIP 3 with 100 yuan paid, the welfare switches on, the tables synced.
void welfarePlayer(harness::ClientHarness& app) {
    // One guid serves all the stops of the welfare screens; they differ in the tab they open or in
    // the tap that follows.
    app.loginAs({{"guid", "G-TOUR-WELFARE"}, {"vipLV", 3}, {"RMB", 100}, {"officeLV", 3}, {"gold", 800}});
    const auto login = app.roleLogin(userModel::data.guid);
    bool done = false;
    // The same waiting as in householdPlayer(): the callback ends the loop, and 2,000 ms is the
    // longest it runs.
    serverData::checkConfigTotalVer(login.value("ver", nlohmann::json(0)), [&done] { done = true; });
    for (int i = 0; i < 100 && !done; ++i) app.advance(20);
    auto& d = userModel::data;
    // A chained assignment sets all six to 1. It follows the login, which learns the switches from
    // its own record and could otherwise turn them off again.
    d.isFirstChat = d.isVip = d.isOpenWelfare = d.isOpenJoinGroup = d.isOpenVX = d.isOpenYearCard = 1;
}

// The welfare hub opened on one tab.
Stop welfareStop(int tab, const std::string& picture) {
    // The tab travels as the navigation parameter activeType, so no tap is needed to reach it. An
    // empty picture name leaves the file under the screen's own name, as for tab 1.
    return {.screen = "active.activeView",
            .prepare = welfarePlayer,
            .params = {{"activeType", tab}},
            .settleMs = 1200,
            .picture = picture.empty() ? "" : "active.activeView." + picture};
}

}  // namespace

const std::vector<Stop>& stops() {
    // Built on the first call and kept for the whole run, so references to its rows stay valid.
    // walk() takes the rows in this order. Rows that share a screen need different picture names,
    // and a row without settleMs runs for 1,500 ms.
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
             // Opens the third box of the points bar; 400 ms here and the 1,000 ms settling after
             // it bring the box's panel to rest.
             app.tap("gPoints/gBox3/imgBox");
             app.advance(400);
         },
         .picture = "home.missionView.box"},
        {.screen = "home.mailView", .prepare = householdPlayer, .settleMs = 1000},
        {.screen = "home.mailView",
         .prepare = withItems,
         .settleMs = 1000,
         .act = [](harness::ClientHarness& app) {
             // The local server's mails fill the list while the screen settles, so the first slot
             // can be tapped by the time the act runs.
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
                 // The announced wedding is closed before the tab is touched, as it lies over the
                 // screen. The stop above pictures that wedding, while this one goes on to the
                 // unmarried children and takes the screen's own name.
                 app.tap("wedding1/btnCloseWedding");
                 app.advance(100);
                 app.tap("tabUnmarried/btn");
             }},
        {.screen = "map.allianceFightView",
         .prepare = [](harness::ClientHarness& app) { alliancefighttest::loginMember(app, alliancefighttest::kPreparing); },
         .settleMs = 1000,
         .picture = "map.allianceFightView.prepare"},
        {.screen = "map.allianceFightView",
         .prepare = [](harness::ClientHarness& app) { alliancefighttest::loginMember(app, alliancefighttest::kPreparing); },
         .settleMs = 500,
         .act = [](harness::ClientHarness& app) {
             // What the building opens depends on the state the member logged in to: the roster
             // while the fight is being prepared, the playback once it is fought, and a waiting
             // panel while it is pending.
             app.tap("imgBuilding");
             app.advance(800);
         },
         .picture = "map.allianceFightView.roster"},
        {.screen = "map.allianceFightView",
         .prepare = [](harness::ClientHarness& app) { alliancefighttest::loginMember(app, alliancefighttest::kFought); },
         .settleMs = 1000},
        {.screen = "map.allianceFightView",
         .prepare = [](harness::ClientHarness& app) { alliancefighttest::loginMember(app, alliancefighttest::kFought); },
         .settleMs = 500,
         .act = [](harness::ClientHarness& app) {
             // With the 500 ms settling after the act, the picture shows the playback 7,500 ms
             // after the tap.
             app.tap("imgBuilding");
             app.advance(7000);
         },
         .picture = "map.allianceFightView.playback"},
        {.screen = "map.allianceFightView",
         .prepare = [](harness::ClientHarness& app) { alliancefighttest::loginMember(app, alliancefighttest::kFought, 1); },
         .settleMs = 500,
         .act = [](harness::ClientHarness& app) {
             // The records panel has to be open before its first row can be played; the picture
             // then comes 1,500 ms after the play button.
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
             // This stop and the one before log in with an extra argument of 1, unlike the plain
             // view of the fought state.
             app.tap("btnAward");
             app.advance(800);
         },
         .picture = "map.allianceFightView.award"},
        {.screen = "map.allianceFightView",
         .prepare = [](harness::ClientHarness& app) { alliancefighttest::loginMember(app, alliancefighttest::kPending); },
         .settleMs = 500,
         .act = [](harness::ClientHarness& app) {
             // The same tap as in the roster and playback stops; the pending state alone makes the
             // difference.
             app.tap("imgBuilding");
             app.advance(800);
         },
         .picture = "map.allianceFightView.waiting"},
        {.screen = "map.collegeView",
         .prepare =
             [](harness::ClientHarness& app) {
                 // The login goes first, since studied() works on the role it puts in place. The
                 // academy's first stop is prepared with the same two calls, so both screens show
                 // the same progress.
                 academytest::loginScholar(app);
                 academytest::studied(app, 3, 650);
             },
         .settleMs = 1000},
        {.screen = "map.yamenView",
         .prepare = [](harness::ClientHarness& app) {
             academytest::loginScholar(app, "G-YAMEN");
             // Set after the login so that it is not overwritten; with the guide marked as seen,
             // nothing covers the court. The yamen stops all do this, each under a guid of its
             // own.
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
             // The bubble is the way into a challenge, and a tap on it brings the rival's panel
             // up.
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
             // Two steps of one path: the bubble brings the rival, and btnApprove on that panel
             // leads to the choice before the fight. Without the first wait the second button
             // would not be there yet.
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
             // The notice board is part of the court; its toggle unfolds it, and the 600 ms cover
             // the movement.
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
             // The visit panel opens on its defence tab, so no tab has to be tapped here, unlike
             // in the two stops that follow.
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
             // The tabs are nodes of the visit panel, so they can be found only after btnVisit has
             // opened it. The second one lists the enemies.
             app.tap("visitView/tab2");
             app.advance(400);
         },
         .picture = "map.yamenView.enemies"},
        {.screen = "map.yamenView",
         .prepare = [](harness::ClientHarness& app) {
             academytest::loginScholar(app, "G-YAMEN-HUNT");
             userModel::data.isYamenGuide = 1;
             // The hunt is behind a switch that the other yamen stops leave alone; it is set here,
             // before the screen is opened.
             userModel::data.isOpenYamenChase = 1;
         },
         .settleMs = 1200,
         .act = [](harness::ClientHarness& app) {
             app.tap("btnVisit");
             app.advance(600);
             app.tap("visitView/tab3");
             app.advance(400);
             // The cast guards against a missing field or a node of another type: the number is
             // then not typed and the query goes out with what the field holds. Text is set
             // directly, as no keyboard takes part.
             if (auto input = std::dynamic_pointer_cast<ui::InputField>(app.find("inputHunt"))) input->setText("880002");
             // The number has to be in the field before the query button is tapped, since the
             // button sends what stands there.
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
                 // The role is seated in a room before the screen opens, so the academy shows the
                 // room and not the list. The longer settling of 2,500 ms leaves time for that.
                 academytest::seated(app);
             },
         .settleMs = 2500,
         .picture = "map.academyView.room"},
        {.screen = "map.findView", .prepare = onTheStreet, .settleMs = 1200},
        {.screen = "map.findView",
         .prepare = onTheStreet,
         .settleMs = 1200,
         .act = [](harness::ClientHarness& app) {
             // Opens the relief dialog and leaves it standing; nothing is confirmed, so the role's
             // resources stay as they were set.
             app.tap("btnRelief");
             app.advance(600);
         },
         .picture = "map.findView.relief"},
        {.screen = "map.findView",
         .prepare = onTheStreet,
         .settleMs = 1200,
         .act = [](harness::ClientHarness& app) {
             // The visit plays out before its result is shown: 3,500 ms here and 1,200 ms settling
             // make 4,700 ms before the picture.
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
             // A first visit to a stronghold tells its story page by page. The loop taps until the
             // story is gone, eight pages at most, and taps nothing when there is no story.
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
                 // Brings its own campaign position, 1, too; the line below moves the role on to
                 // the fourth pin of the chapter, the one the act taps.
                 onTheCampaign(app);
                 // At chapter 1's boss with its story seen, two servants already at it.
                 userModel::data.map = userModel::MapPosition{"0010401", 1, 4, 1};
                 // Set during the preparation, so that it is in place whenever the screen asks,
                 // and good for this client alone. The servant rows hold three numbers each, which
                 // nlohmann reads as arrays and not as keys with values.
                 app.server().reply("100100", {{"stat", 1},
                                               {"info", {4, 6500, "00104"}},
                                               {"servant", {{1, 1, 1}, {2, 2, 1}}}});
             },
         .settleMs = 1000,
         .act =
             [](harness::ClientHarness& app) {
                 // Pin 4 matches the position set in the preparation. Its story counts as seen, so
                 // there is none to tap away here, unlike at pin 1.
                 app.tap("gMap/pin4");
                 app.advance(700);
             },
         .picture = "map.fightView.boss"},
        {.screen = "map.raidView", .prepare = [](harness::ClientHarness& app) { raidPlayer(app, "G-RAID", 11); },
         .settleMs = 1000},
        {.screen = "map.raidView",
         .prepare = [](harness::ClientHarness& app) { raidPlayer(app, "G-RAID-LEGION", 12, 30); },
         .settleMs = 1000,
         .act = [](harness::ClientHarness& app) {
             // At 12:30 the first window, 12 to 14, is open, so the button leads to the legion.
             // The stop above stands at 11:00, before it opens.
             app.tap("btnEnter");
             app.advance(1200);
         },
         .picture = "map.raidView.legion"},
        {.screen = "map.raidView",
         .prepare = [](harness::ClientHarness& app) { raidPlayer(app, "G-RAID-BOSS", 20, 30); },
         .settleMs = 1000,
         .act = [](harness::ClientHarness& app) {
             // The same button at 20:30, inside the evening window, leads to the boss; the hour
             // set in the preparation makes the whole difference.
             app.tap("btnEnter");
             app.advance(1200);
         },
         .picture = "map.raidView.boss"},
        {.screen = "map.raidView",
         .prepare = [](harness::ClientHarness& app) { raidPlayer(app, "G-RAID-SHOP", 15); },
         .settleMs = 1000,
         .act = [](harness::ClientHarness& app) {
             // At 15:00 both windows are closed. The exchange and the ranking are reached from the
             // closed screen as well.
             app.tap("btnExchange");
             app.advance(800);
         },
         .picture = "map.raidView.exchange"},
        {.screen = "map.raidView",
         .prepare = [](harness::ClientHarness& app) { raidPlayer(app, "G-RAID-RANK", 15); },
         .settleMs = 1000,
         .act = [](harness::ClientHarness& app) {
             app.tap("btnRank");
             app.advance(800);
         },
         .picture = "map.raidView.rank"},
        contestStop("", {}),
        contestStop("details", {"contest1/btnEnter"}),
        contestStop("rank", {"contest1/btnEnter", "gContestDetails/panel/btnRank"}),
        contestStop("award", {"contest1/btnEnter", "gContestDetails/panel/btnAward"}),
        contestStop("personal", {"contest1/btnEnter", "gContestDetails/panel/btnAward", "gContestAward/view/tab2"}),
        contestStop("result", {"contest1/btnEnter", "gContestDetails/panel/btnClose"}),
        [] {
            // The helper takes no skip list, so the stop is built first and changed afterwards,
            // inside a lambda that is called on the spot. The details panel is closed before the
            // chat bar under it is tapped.
            Stop chat = contestStop("chat", {"contest1/btnEnter", "gContestDetails/panel/btnClose", "gChat/gBar/imgBar"});
            // The name of a node the drawn checks are to leave out; visit() adds it to the checks'
            // own list and does not replace that.
            chat.skip = {"txtWarning"};
            return chat;
        }(),
        {.screen = "map.rankView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-HALL"); },
         .settleMs = 800},
        {.screen = "map.rankView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-HALL-LOCAL"); },
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             // The hall shows two doors, and the panel behind one exists only after its door has
             // been tapped and the 1,200 ms have passed.
             app.tap("localDoor/btnDoor");
             app.advance(1200);
         },
         .picture = "map.rankView.local"},
        {.screen = "map.rankView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-HALL-CROSS"); },
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             app.tap("crossDoor/btnDoor");
             app.advance(1200);
             // The tab's path runs through the cross panel, so the door has to be opened first.
             // The picture shows the second tab and not the one the panel opens on.
             app.tap("crossPanel/body/content/gTabs/tab2/btn");
             app.advance(400);
         },
         .picture = "map.rankView.cross"},
        {.screen = "map.rankView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-HALL-WORSHIP"); },
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             app.tap("localDoor/btnDoor");
             app.advance(1200);
             // Worship is a button inside the local panel, reached through the door. It sets off a
             // scene of its own, which 2,500 ms and the settling let play on.
             app.tap("localPanel/body/content/btnWorship");
             app.advance(2500);
         },
         .picture = "map.rankView.worship"},
        {.screen = "map.archiveView",
         .prepare = [](harness::ClientHarness& app) {
             // The role has to exist before enter() adds to it. Marks go in for achievements 1, 2,
             // 4 and 5 while 3 is passed over, and the screen's request then finds them in the
             // world.
             academytest::loginScholar(app, "G-ARCHIVE");
             // Some levels claimed: the rings stand at different shares.
             app.server().enter(harness::ClientHarness::area(), "G-ARCHIVE",
                                {{"modules", {{"achieve", {{"claimed", {{"1", 1}, {"2", 1}, {"4", 1}, {"5", 1}}}}}}}});
         },
         .settleMs = 800},
        {.screen = "map.archiveView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-ARCHIVE-LIST"); },
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             // Opens the levels of the second achievement, for a role with nothing claimed
             // beforehand, unlike the stop above.
             app.tap("grid/cell2/gIcon/btnIcon");
             app.advance(500);
         },
         .picture = "map.archiveView.levels"},
        {.screen = "map.palaceView",
         .prepare = [](harness::ClientHarness& app) {
             academytest::loginScholar(app, "G-PALACE");
             // Scene state, not a part of the shared record, and set after the login. The card
             // stop leaves it alone and waits longer instead.
             userModel::sceneData.isGetSalary = 1;
         },
         .settleMs = 1000},
        {.screen = "map.palaceView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-PALACE-CARD"); },
         .settleMs = 6500,
         .act = [](harness::ClientHarness& app) {
             // The settling time of 6,500 ms runs before this tap and again after it, so the
             // picture comes 13,600 ms after the screen was opened.
             app.tap("figure/btnHolder");
             app.advance(600);
         },
         .picture = "map.palaceView.card"},
        {.screen = "map.feastView", .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-FEAST"); },
         .settleMs = 1200},
        {.screen = "map.feastView",
         .prepare = [](harness::ClientHarness& app) { atTheBanquets(app, "G-FEAST-HOLD"); },
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             // The same dialog hostFamilyBanquet() goes through, left open here without hosting
             // anything, so the two invitations are still held in the picture.
             app.tap("imgHost");
             app.advance(500);
         },
         .picture = "map.feastView.hold"},
        {.screen = "map.feastView",
         .prepare = [](harness::ClientHarness& app) { atTheBanquets(app, "G-FEAST-READY"); },
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) { hostFamilyBanquet(app, true); },
         .picture = "map.feastView.ready"},
        {.screen = "map.feastView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-FEAST-TRAVEL"); },
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             // Caught on the road: the picture follows 1,800 ms after the tap, before the 3,200 ms
             // that the hall stop allows for the journey.
             app.tap("gHouses/house3/gCurrent");
             app.advance(1000);
         },
         .picture = "map.feastView.travel"},
        {.screen = "map.feastView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-FEAST-HALL"); },
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             // The full journey, so the hall itself is shown; no seat is tapped.
             app.tap("gHouses/house3/gCurrent");
             app.advance(3200);
         },
         .picture = "map.feastView.hall"},
        {.screen = "map.feastView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-FEAST-JOIN"); },
         .settleMs = 800,
         .act = toFirstSeat,
         .picture = "map.feastView.join"},
        {.screen = "map.feastView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-FEAST-THANKS"); },
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             // Ends with the dialog of seat 1 open, which holds the join rows. The second row is
             // taken, and 2,400 ms let the thanks appear.
             toFirstSeat(app);
             app.tap("joinView/join2/btnJoin");
             app.advance(2400);
         },
         .picture = "map.feastView.thanks"},
        {.screen = "map.feastView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-FEAST-SEARCH"); },
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             app.tap("gBottom/btnSearch");
             app.advance(400);
             // As at the yamen's hunt, the number is set on the field directly, and only if the
             // node is an input field; the query tapped next sends it.
             if (auto in = std::dynamic_pointer_cast<ui::InputField>(app.find("searchView/inputNumber"))) in->setText("880101");
             app.tap("searchView/btnQuery");
             app.advance(600);
         },
         .picture = "map.feastView.search"},
        {.screen = "map.feastView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-FEAST-MY"); },
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             app.tap("gMessage");
             app.advance(600);
         },
         .picture = "map.feastView.messages"},
        {.screen = "map.feastView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-FEAST-ENEMY"); },
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             // The messages open first, and the second tab inside them lists the enemies. The stop
             // before this one stays on the first tab.
             app.tap("gMessage");
             app.advance(600);
             app.tap("messageView/tab2");
             app.advance(300);
         },
         .picture = "map.feastView.enemies"},
        {.screen = "map.feastView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-FEAST-SHOP"); },
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             // The exchange shop opens over the banquets; the role is a plain scholar without the
             // two invitations.
             app.tap("gExchange");
             app.advance(600);
         },
         .picture = "map.feastView.shop"},
        {.screen = "map.feastView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-FEAST-RANK"); },
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             app.tap("btnRank");
             app.advance(600);
         },
         .picture = "map.feastView.rank"},
        {.screen = "map.feastView",
         .prepare = [](harness::ClientHarness& app) { atTheBanquets(app, "G-FEAST-AWAY"); },
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             // Closes the notice and the hall behind it, so the host really is away from the
             // banquet when the guests arrive and can come back to it below.
             hostFamilyBanquet(app);
             // Two roles of the world come while the host is away.
             const auto area = harness::ClientHarness::area();
             // Asked as the logged-in host. The fourth value of the reply's info is the banquet's
             // start, which the guests must send as holdTime so that the world finds this very
             // banquet.
             const auto found = app.server().ask("190105", {{"userID", std::to_string(userModel::data.userID)}});
             const struct {
                 const char* guid;
                 int64_t userID;
                 const char* name;
                 int64_t joinType;
             } guests[] = {{"G-FEAST-AWAY-A", 90131, "沈落雁", 2}, {"G-FEAST-AWAY-B", 90132, "赵无忌", 4}};
             // Counted up before use, so the first guest takes seat 1 and the second seat 2; both
             // start from the same banquet and must not ask for the same seat.
             int64_t seat = 0;
             for (const auto& g : guests) {
                 // Each guest is made a role of the world before joining, with gold and one piece
                 // of item 33 to pay for the gift that comes with its joinType.
                 app.server().world().enter(area, g.guid, {{"userID", g.userID}, {"nickName", g.name}, {"gold", 5000}, {"props", {{"33", 1}}}});
                 // Goes straight to the world, under the guest's guid and past the client, whose
                 // own role stays logged in. The host's userID says whose banquet is meant.
                 app.server().world().handle(area, {{"cmd", "190107"}, {"guid", g.guid}, {"joinType", g.joinType}, {"seatID", ++seat},
                                                    {"userID", userModel::data.userID}, {"holdTime", found["info"][3]}});
             }
             // The host comes back, and the summary tells what happened meanwhile; tapped before
             // the guests had joined, it would have nothing to tell.
             app.tap("imgHost");
             app.advance(900);
         },
         .picture = "map.feastView.summary"},
        {.screen = "map.feastView",
         .prepare = [](harness::ClientHarness& app) { atTheBanquets(app, "G-FEAST-SETTLE"); },
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             // The banquet must be running, with its panels closed, before the clock is moved past
             // its end.
             hostFamilyBanquet(app);
             // 10,801 s is three hours and one second. Client and server jump together, so both
             // take the banquet as over, and the next tap on imgHost brings its settlement.
             app.jumpClock(10801);
             app.tap("imgHost");
             app.advance(800);
         },
         .picture = "map.feastView.settlement"},
        {.screen = "map.taofaView",
         .prepare = [](harness::ClientHarness& app) { taofatest::loginExpedition(app, "G-TOUR-TAOFA"); },
         .settleMs = 1200},
        {.screen = "map.taofaView",
         .prepare = [](harness::ClientHarness& app) { taofatest::loginExpedition(app, "G-TOUR-TAOFA-FIGHT"); },
         .settleMs = 1200,
         .act = [](harness::ClientHarness& app) {
             // Goes for the first card; the picture follows 3,700 ms after the press, 2,500 here
             // and 1,200 settling, while the melee is on.
             yamentest::press(app, "taofa/gMid/card1/btnFight");
             app.advance(2500);
         },
         .picture = "map.taofaView.melee"},
        {.screen = "map.taofaView",
         .prepare =
             [](harness::ClientHarness& app) {
                 taofatest::loginExpedition(app, "G-TOUR-TAOFA-KEY");
                 // The ten fights are won during the preparation, before the screen opens, so that
                 // it already offers the one-key button pressed in the act.
                 taofatest::winFights(app, 10);
             },
         .settleMs = 1200,
         .act = [](harness::ClientHarness& app) {
             yamentest::press(app, "taofa/btnOneKey");
             app.advance(800);
         },
         .picture = "map.taofaView.oneKey"},
        {.screen = "map.taofaView",
         .prepare = [](harness::ClientHarness& app) { taofatest::loginExpedition(app, "G-TOUR-TAOFA-RANK"); },
         .settleMs = 1200,
         .act = [](harness::ClientHarness& app) {
             // The ranking needs no fights won beforehand, so the login alone prepares it.
             yamentest::press(app, "taofa/btnRank");
             app.advance(800);
         },
         .picture = "map.taofaView.rank"},
        {.screen = "active.multiActiveView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-BOSS"); },
         .params = {{"activeID", 1}},
         .settleMs = 800},
        {.screen = "active.multiActiveView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-BOSS-FIGHT"); },
         .params = {{"activeID", 1}},
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             // The buttons lie in mainView, the event's first page. The event itself is chosen by
             // the parameter activeID, not by a tap.
             app.tap("mainView/btnEnter");
             app.advance(800);
         },
         .picture = "active.multiActiveView.fight"},
        {.screen = "active.multiActiveView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-BOSS-SHOP"); },
         .params = {{"activeID", 1}},
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             // The same event as in the fight stop, under another guid, so its shop is shown for a
             // role that has not fought.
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
             // Opened on event 2, where the stops before it use event 1 and the countdown after it
             // event 3.
             app.tap("mainView/btnRank");
             app.advance(800);
         },
         .picture = "active.multiActiveView.rank"},
        {.screen = "active.multiActiveView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-BOSS-NIGHT"); },
         .params = {{"activeID", 3}},
         .settleMs = 800,
         .picture = "active.multiActiveView.countdown"},
        welfareStop(1, ""),
        welfareStop(2, "first"),
        welfareStop(3, "monthCard"),
        welfareStop(13, "yearCard"),
        welfareStop(4, "vip3"),
        welfareStop(15, "vip9"),
        welfareStop(5, "group"),
        welfareStop(17, "weChat"),
        welfareStop(6, "miracle"),
        welfareStop(14, "unlock"),
        {.screen = "active.limitAwardView", .prepare = welfarePlayer, .settleMs = 1200},
        {.screen = "active.limitAwardView",
         .prepare = welfarePlayer,
         .settleMs = 1200,
         .act = [](harness::ClientHarness& app) {
             // Enters the first award of the list; its goals are fetched on the way, hence the
             // 1,200 ms before the settling time.
             app.tap("row1/btnEnter");
             app.advance(1200);
         },
         .picture = "active.limitAwardView.goals"},
        {.screen = "active.atlistRankView", .prepare = welfarePlayer, .settleMs = 1200},
        {.screen = "active.atlistRankView",
         .prepare = welfarePlayer,
         .settleMs = 1200,
         .act = [](harness::ClientHarness& app) {
             // The third row leads to the page that is pictured; the list itself has the stop
             // above.
             app.tap("row3/btnEnter");
             app.advance(800);
         },
         .picture = "active.atlistRankView.page"},
        {.screen = "active.rechargeAwardView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-RECHARGE"); },
         .settleMs = 800},
        {.screen = "active.rechargeAwardView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-RECHARGE-REBATE"); },
         .settleMs = 800,
         .act = [](harness::ClientHarness& app) {
             // The screen opens on its first tab. This stop and the next one change tabs by a tap,
             // where the welfare hub takes its tab as a parameter.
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
        {.screen = "active.recruitingView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-RECRUIT"); },
         .params = {{"openType", 4}},
         .settleMs = 800},
        {.screen = "active.recruitingView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-RECRUIT-6"); },
         .params = {{"openType", 6}},
         .settleMs = 800,
         .picture = "active.recruitingView.6"},
        {.screen = "active.recruitingView",
         .prepare = [](harness::ClientHarness& app) { academytest::loginScholar(app, "G-RECRUIT-7"); },
         .params = {{"openType", 7}},
         .settleMs = 800,
         .picture = "active.recruitingView.7"},
        areaYamenStop("", true, {}),
        areaYamenStop("hall", true, {"gContestDetails/panel/btnClose"}),
        areaYamenStop("rival", true, {"gContestDetails/panel/btnClose", "gBubble"}),
        areaYamenStop("board", true, {"gContestDetails/panel/btnClose", "noticeBoard/btnBoardToggle"}),
        areaYamenStop("outsider", false, {"gContestDetails/panel/btnClose"}),
        areaYamenStop("enemies", true, {"gContestDetails/panel/btnClose", "gContent/btnVisit", "visitView/tab2"}),
        voyageStop("G-TOUR-TRADE", 1, 0, {}, ""),
        voyageStop("G-TOUR-TRADE-SAIL", 10, 0,
                   [](harness::ClientHarness& app) {
                       // Waits for the result panel and 400 ms more, so that the tap below has a
                       // panel to close; closing it is what sets the ship sailing.
                       tradeCity(app, 400);
                       engine::input::tapAt(40, 1250);  // beside the panel: its middle holds an award
                       app.advance(1200);  // on route 10's first leg, before the view moves up
                   },
                   "map.tradeView.sailing"),
        voyageStop("G-TOUR-TRADE-CONTEST", 2, 0, [](harness::ClientHarness& app) { tradeCity(app, -1); },
                   "map.tradeView.contest"),
        voyageStop("G-TOUR-TRADE-RESULT", 2, 0, [](harness::ClientHarness& app) { tradeCity(app, 800); },
                   "map.tradeView.result"),
        voyageStop("G-TOUR-TRADE-KEY", 6, 5, [](harness::ClientHarness& app) { pressAndWait(app, "trade/gFrame/btnOneKey"); },
                   "map.tradeView.oneKey"),
        voyageStop("G-TOUR-TRADE-RANK", 8, 0, [](harness::ClientHarness& app) { pressAndWait(app, "trade/gFrame/btnRank"); },
                   "map.tradeView.rank"),
    };
    return table;
}

// Empty now, so every registered screen has to have a row in stops(), or walk() reports it as a
// failure. An entry here needs the name of a registered screen, as any other name is reported too.
const std::vector<LeftOut>& leftOut() {
    static const std::vector<LeftOut> list = {};
    return list;
}

}  // namespace tour
