/*
 * Keeps the voyage's state for the day and carries it to and from the server. The enter, contest
 * and one-key replies all go through mappingEnter, which reads the positional "info" list into
 * data; the ranking reply passes straight to its caller. A change of city or silver drops the
 * one-key costs, so they must be asked for again before oneKeyCost can answer. The questions about
 * the day, the map page and the one-key button only read data. The city points, boat routes and
 * coin spots are fixed tables, built on first use and shared.
 */
#include "scene/map/tradeViewModel.h"

#include <algorithm>
#include <cmath>

#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/map/oneKeyPrices.h"
#include "tools/timelib.h"

using nlohmann::json;

namespace scene::map {

namespace {

// Bounds handed to num for scores and silver; amounts of this size leave the subtractions in
// mappingEnter far inside int64_t.
constexpr reply::Range kCount{0, 1000000000000000};
constexpr reply::Range kCity{0, 1000000};

// An absent field or one that is not a list gives an empty list, so callers need no check of their
// own.
userModel::AwardList awardsOf(const reply::Value& v) {
    return v.isList() ? userModel::toAwardList(v.json()) : userModel::AwardList{};
}

}  // namespace

bool tradeViewModel::getIsOpen() const {
    return userModel::data.officeLV > 9;
}

std::vector<const json*> tradeViewModel::getCityConfig() {
    return modelTables::cfgRows("tradeLevel");
}

// A plain search from the top, so the first row wins if two share a number. A row without levelNum
// counts as 0 and cannot match a city from 1 up.
const json* tradeViewModel::getCity(int64_t n) {
    for (const json* row : getCityConfig())
        if (modelTables::intField(row, "levelNum").value_or(0) == n) return row;
    return nullptr;
}

double tradeViewModel::getMapY(double y) const {
    // Cities 1 to 20 lie on page 0 and city 21 opens page 1, whose points sit 2668 higher: y 1197
    // becomes -1471. The clamp keeps a cleared voyage (curMap 201) on the page of city 200 instead
    // of one page further.
    const int64_t c = std::clamp<int64_t>(data.curMap, 1, kMaxCities);
    return y - kPageHeight * static_cast<double>((c - 1) / kPerPage);
}

// One point for each place of a page, place 1 first. The first ten have positive y and fill the
// lower half page; the last ten are negative and lie in the half above.
const std::vector<std::pair<double, double>>& tradeViewModel::getCityPoint() {
    static const std::vector<std::pair<double, double>> points = {
        {388, 1197}, {134, 1032}, {429, 936},  {125, 804},  {651, 829},  {105, 559},  {340, 584},
        {658, 541},  {406, 418},  {213, 280},  {153, -177}, {528, -193}, {633, -301}, {503, -490},
        {266, -603}, {121, -755}, {509, -682}, {172, -917}, {563, -982}, {295, -1080}};
    return points;
}

// The frames are not in the order of the states: state 3 uses the fourth frame and state 0 the
// fifth, so a leg's state cannot index this list directly.
const std::vector<BoatFrame>& tradeViewModel::getBoatSheetInfo() {
    // Frame k is sequence: 1 "1" left, 2 "2" right, 3 "4" up-right, 4 "3" up-left, 5 "0" up.
    static const std::vector<BoatFrame> frames = {
        {2, 167, 79, 43}, {2, 122, 78, 43}, {41, 2, 60, 54}, {2, 73, 69, 47}, {2, 2, 37, 69}};
    return frames;
}

// Route k leads from place k to the next one. Route 0 comes in from below the screen, and route 20
// ends at y -1440, which on the next page is 1228, almost the start of route 1 (1230).
const std::vector<std::vector<BoatLeg>>& tradeViewModel::getBoatTravelInfo() {
    // Each leg: state, start, tState, end, objState, isMoveMap; a start of "same" is the end before.
    struct Row {
        int route, state;
        double x, y;
        // When set, the x and y of the row are ignored and the leg starts where the row before it
        // in the route ended.
        bool same;
        int tState;
        double objX, objY;
        int objState;
        // Set on two rows, at y -10 and y -1360: there the boat has just passed the top of a 1334
        // high half page.
        bool move;
    };
    static const Row rows[] = {
        {0, 0, 322, 1400, false, 0, 322, 1230, 0, false},   {1, 0, 322, 1230, false, 3, 199, 1056, 3, false},
        {2, 3, 190, 1045, false, 4, 375, 960, 4, false},    {3, 4, 370, 960, false, 3, 207, 858, 3, false},
        {4, 3, 200, 839, false, 2, 612, 840, 2, false},     {5, 2, 602, 840, false, 3, 169, 626, 3, false},
        {6, 3, 165, 615, false, 2, 270, 700, 2, false},     {6, 2, 0, 0, true, 2, 330, 700, 2, false},
        {6, 2, 0, 0, true, 4, 365, 640, 4, false},          {7, 4, 365, 635, false, 2, 600, 555, 2, false},
        {8, 2, 590, 555, false, 3, 470, 470, 3, false},     {9, 3, 455, 455, false, 0, 500, 360, 0, false},
        {9, 0, 0, 0, true, 0, 480, 330, 0, false},          {9, 3, 0, 0, true, 3, 265, 300, 3, false},
        {10, 3, 265, 300, false, 0, 275, -10, 0, true},     {10, 0, 0, 0, true, 0, 295, -135, 0, false},
        {10, 0, 275, -135, false, 3, 153, -177, 3, false},  {11, 2, 153, -177, false, 2, 480, -193, 4, false},
        {12, 4, 480, -193, false, 4, 535, -286, 4, false},  {12, 4, 0, 0, true, 4, 580, -300, 4, false},
        {13, 4, 580, -300, false, 0, 565, -430, 0, false},  {14, 0, 565, -430, false, 1, 450, -350, 1, false},
        {14, 1, 0, 0, true, 1, 300, -340, 1, false},        {14, 1, 0, 0, true, 3, 250, -400, 3, false},
        {14, 3, 0, 0, true, 3, 200, -458, 3, false},        {14, 3, 0, 0, true, 0, 195, -508, 0, false},
        {14, 0, 0, 0, true, 0, 195, -550, 0, false},        {15, 0, 195, -550, false, 0, 175, -720, 0, false},
        {16, 0, 180, -730, false, 2, 425, -720, 2, false},  {16, 2, 0, 0, true, 2, 500, -695, 2, false},
        {17, 2, 500, -695, false, 3, 220, -900, 3, false},  {18, 3, 220, -900, false, 2, 473, -927, 2, false},
        {19, 2, 485, -935, false, 3, 370, -1015, 3, false}, {20, 3, 370, -1020, false, 2, 400, -1020, 2, false},
        {20, 2, 0, 0, true, 2, 430, -1025, 4, false},       {20, 4, 0, 0, true, 4, 458, -1045, 4, false},
        {20, 4, 0, 0, true, 0, 455, -1360, 0, true},        {20, 0, 320, -1360, false, 0, 320, -1440, 0, false},
    };
    static const std::vector<std::vector<BoatLeg>> routes = [] {
        // Routes 0 to 20. The index below is unchecked, so a row for a further route needs a
        // larger count here.
        std::vector<std::vector<BoatLeg>> out(21);
        for (const auto& r : rows) {
            auto& route = out[static_cast<std::size_t>(r.route)];
            BoatLeg leg{.state = r.state, .x = r.x, .y = r.y, .tState = r.tState, .objX = r.objX, .objY = r.objY,
                        .objState = r.objState, .isMoveMap = r.move};
            // The rows of one route must stay in sailing order, since the start is taken from the
            // leg pushed last. Route 6's second leg thus starts at 270, 700.
            if (r.same && !route.empty()) {
                leg.x = route.back().objX;
                leg.y = route.back().objY;
            }
            route.push_back(leg);
        }
        return out;
    }();
    return routes;
}

double tradeViewModel::countCuttingAngle(std::pair<double, double> from, std::pair<double, double> to, int facing) {
    // The vector runs from the target back to the start, so that after the -90 a heading straight
    // up gives 0, left -90 and right 90.
    const double vx = from.first - to.first, vy = from.second - to.second;
    double r = std::atan2(vy, vx) * 180 / M_PI - 90;
    // Heading down and right, atan2 falls below -90; the full turn keeps the result between 90 and
    // 180. For equal steps right and down: -135 - 90 + 360 = 135.
    if (vx < 0 && vy < 0) r += 360;
    // Takes off the angle at which the frame is already drawn: a boat facing left (1) and heading
    // left gets -90 + 90 = 0, no rotation.
    switch (facing) {
        case 3: return r + 60;
        case 4: return r - 60;
        case 2: return r - 90;
        case 1: return r + 90;
        default: return r;
    }
}

const std::vector<std::pair<double, double>>& tradeViewModel::getAdjustPos(bool top) {
    static const std::vector<std::pair<double, double>> lower = {
        {-65, 10}, {-40, 16}, {-15, 18}, {0, 20},   {15, 20},  {40, 16},  {65, 10},  {-85, -8}, {-65, -8},
        {-45, -5}, {-25, -8}, {-5, -9},  {20, -8},  {40, -7},  {60, -8},  {78, -7},  {-85, -30}, {-65, -35},
        {-45, -40}, {-25, -41}, {-5, -42}, {20, -45}, {40, -42}, {58, -40}, {75, -35}};
    static const std::vector<std::pair<double, double>> upper = {{-60, -51}, {-30, -62}, {0, -73}, {30, -62}, {60, -51}};
    return top ? upper : lower;
}

// A winner with 1100 against 1000 has a clear win (11000 <= 11000), with 1099 a narrow one. Any
// isWin other than 1 is judged as a loss, with the two sides swapped.
int tradeViewModel::getAnimationsStatus(int isWin, int64_t myLastMoney, int64_t enemyMoney) {
    // Whole tenths: money × 11 against the other's × 10, so the tie at 1.1 is exact.
    const double mine = static_cast<double>(myLastMoney), theirs = static_cast<double>(enemyMoney);
    if (isWin == 1) return theirs * 11 <= mine * 10 ? 1 : 2;
    return mine * 11 <= theirs * 10 ? 3 : 4;
}

// curMap is the city still to be won, so it stands one past the last row when all are done. The
// second test ends a longer table at city 200.
bool tradeViewModel::allCleared() const {
    const auto rows = getCityConfig();
    return data.curMap > static_cast<int64_t>(rows.size()) || data.curMap > kMaxCities;
}

bool tradeViewModel::dayOver() const {
    // refTime is 0 until mappingEnter has taken a reply, so the day counts as over before the
    // first one.
    return data.refTime <= timelib::getCurTime();
}

bool tradeViewModel::oneKeyEarned() const {
    // A threshold of 0, the value before the server names one, leaves the button locked.
    return data.oneKeyNeedWave > 0 && data.hisMaxMapNum >= data.oneKeyNeedWave;
}

bool tradeViewModel::oneKeyUnlocked() const {
    return oneKeyEarned() && data.curMap <= data.maxMapNum;
}

// The costs are counted from the current city: with curMap 21, city 23 reads element 2. No answer
// comes for a city already passed, one beyond the list, or while no costs are loaded.
std::optional<int64_t> tradeViewModel::oneKeyCost(int64_t city) const {
    if (!data.oneKeyData) return std::nullopt;
    const int64_t k = city - data.curMap;
    if (k < 0 || k >= static_cast<int64_t>(data.oneKeyData->size())) return std::nullopt;
    return (*data.oneKeyData)[static_cast<std::size_t>(k)];
}

// done also runs when the reply is null, so the caller must test the pointer.
void tradeViewModel::reqEnter(EnterCallback done) {
    gNet::call({.data = request("100400"), .ackFunc = bind([this, done](const gNet::Reply* reply) {
                    mappingEnter(reply);
                    if (done) done(reply);
                })});
}

// A field that is missing or unreadable leaves the old value in place, apart from the gains, isWin
// and the next award, which are set anew from each info list. Without a reply object nothing
// changes at all.
void tradeViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply || !reply->is_object()) return;
    // The costs belong to the city and the silver of their moment: a new state asks again.
    data.oneKeyData.reset();
    const reply::Value info = reply::Value(reply)["info"];
    if (info.isList()) {
        data.isWin = 0;
        const auto myScore = info.num(6, kCount);
        const auto myMoney = info.num(7, kCount);
        // The differences and isWin compare with the state before this reply, so they must be
        // taken before the assignments further down. Silver going from 5000 to 4200 gives useMoney
        // 800.
        data.awardScore = myScore ? *myScore - data.myScore : 0;
        data.useMoney = myMoney ? data.myMoney - *myMoney : 0;
        const auto cur = info.num(1, kCity);
        if (cur && *cur != data.curMap) data.isWin = 1;
        if (cur) data.curMap = *cur;
        if (auto v = info.num(2, kCount)) data.score = *v;
        if (auto v = info.num(3, kCity)) data.hisMaxMapNum = *v;
        if (auto v = info.num(4, kCity)) data.oneKeyNeedWave = *v;
        if (auto v = info.num(5, kCity)) data.maxMapNum = *v;
        if (myScore) data.myScore = *myScore;
        if (myMoney) data.myMoney = *myMoney;
        data.nextAward = awardsOf(info.at(8));
    }
    // The next multiple of 86400 on the game clock. A time exactly on the boundary gets the
    // following one (172800 gives 259200), so a fresh reply never starts out as over.
    data.refTime = (timelib::getCurTime() / 86400 + 1) * 86400;
}

// The user's silver and data.myMoney are both overwritten before done runs; a caller that wants to
// show the silver from before the contest must keep it beforehand.
void tradeViewModel::reqFight(int64_t tradeID, std::function<void(const gNet::Reply&)> done) {
    auto body = request("100401");
    body["tradeID"] = tradeID;
    gNet::call({.data = body, .ackFunc = bind([this, done](const gNet::Reply* reply) {
                    const reply::Value in(reply);
                    const auto awards = awardsOf(in["pkInfo"].at(2));
                    userModel::award(awards);
                    data.awardWin = awards;
                    data.cityMoneyAfter = in["pkInfo"].num(1, kCount).value_or(0);
                    // The reply holds the balance itself, not a change, so it is set after the
                    // award and has the last word.
                    if (auto money = in["info"].num(7, kCount)) userModel::data.money = *money;
                    // mappingEnter leaves early without a reply object; dropping the costs here
                    // covers that case too.
                    data.oneKeyData.reset();
                    mappingEnter(reply);
                    if (done && reply) done(*reply);
                })});
}

void tradeViewModel::reqEnterOneKey(std::function<void()> done) {
    askOneKeyPrices(*this, data.oneKeyData, request("100402"), "银两不足一键通商！", std::move(done));
}

void tradeViewModel::reqOneKeyFight(int64_t levelNum, std::function<void(int64_t)> done) {
    auto body = request("100403");
    body["levelNum"] = levelNum;
    gNet::call({.data = body, .ackFunc = bind([this, done](const gNet::Reply* reply) {
                    const reply::Value in(reply);
                    const auto awards = gFunc::conbineFormat(awardsOf(in["pkReward"]));
                    userModel::award(awards);
                    data.awardWin = awards;
                    data.oneKeyData.reset();
                    // Kept because mappingEnter moves curMap. Going from city 21 to 26 reports 5
                    // cities won; a lost reply still calls done, with 0.
                    const int64_t before = data.curMap;
                    mappingEnter(reply);
                    if (auto money = in["info"].num(7, kCount)) userModel::data.money = *money;
                    if (done) done(data.curMap - before);
                })});
}

// Nothing is stored in data; without a reply done is not called.
void tradeViewModel::reqRank(std::function<void(const gNet::Reply&)> done) {
    gNet::call({.data = request("100404"), .ackFunc = bind([done](const gNet::Reply* reply) {
                    if (done && reply) done(*reply);
                })});
}

}  // namespace scene::map
