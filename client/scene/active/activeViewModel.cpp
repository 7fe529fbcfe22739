// The welfare hub's model: the tab filter and order, the sign-in arithmetic, the claims and the
// card purchase. Everything is derived from the enter reply, the player record and the tables at
// the moment it is asked.
#include "scene/active/activeViewModel.h"

#include <algorithm>

#include "data/runtimeData.h"
#include "gamelib/gNet.h"
#include "gamelib/gReq.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "sdks/sdk.h"

using nlohmann::json;

namespace scene::active {

namespace welfare {

// The table is built once, on the first call, and the returned reference stays valid for the rest
// of the run. Rows without a dot get an empty red path, which is how a tab says it shows none.
const std::vector<Tab>& tabTable() {
    static const std::vector<Tab> tabs = [] {
        // [tab id, VIP level, has a dot]: the VIP tabs carry their level, the others 1.
        const int rows[17][3] = {{1, 1, 1},  {2, 1, 1},  {3, 1, 0},  {4, 3, 1},  {5, 1, 0},  {6, 1, 0},
                                 {7, 2, 1},  {8, 4, 1},  {9, 5, 1},  {10, 6, 1}, {11, 7, 1}, {12, 8, 1},
                                 {13, 1, 0}, {14, 1, 0}, {15, 9, 1}, {16, 10, 1}, {17, 1, 0}};
        std::vector<Tab> out;
        for (const auto& r : rows)
            out.push_back({r[0], "assets/image/active/tab" + std::to_string(r[0]) + ".png", r[1],
                           r[2] ? "assets/image/other/red.png" : ""});
        return out;
    }();
    return tabs;
}

// Kind decides how the two ids are read: level 9 gives {5, 48, 24}, servant 48 together with wife
// 24, while level 2 gives {4, 16, 0}, wife 16 alone. Levels outside 2 to 10 have no entry, so
// callers must handle nullopt.
std::optional<Unlock> vipUnlock(int64_t level) {
    switch (level) {
        case 2: return Unlock{4, 16, 0};
        case 3: return Unlock{3, 22, 0};
        case 4: return Unlock{4, 17, 0};
        case 5: return Unlock{3, 46, 0};
        case 6: return Unlock{4, 18, 0};
        case 7: return Unlock{3, 47, 0};
        case 8: return Unlock{4, 19, 0};
        case 9: return Unlock{5, 48, 24};
        case 10: return Unlock{5, 49, 26};
        default: return std::nullopt;
    }
}

bool isVipTab(int id) {
    return id == 4 || (id >= 7 && id <= 12) || id == 15 || id == 16;
}

// The isVipTab test matters because ordinary tabs also carry level 1 in the table; without it
// level 1 would answer tab 1 instead of 0. Level 9 gives tab 15.
int vipTabOf(int64_t level) {
    for (const auto& t : tabTable())
        if (isVipTab(t.id) && t.vipLV == level) return t.id;
    return 0;
}

}  // namespace welfare

namespace {
using welfare::isVipTab;
// A null or non-array list gives an empty result. Entries that toAwardEntry cannot turn into an
// award are dropped, so the result may be shorter than the list.
userModel::AwardList awardsOf(const json* list) {
    userModel::AwardList out;
    if (!list || !list->is_array()) return out;
    for (const auto& e : *list)
        if (auto a = userModel::toAwardEntry(e)) out.push_back(*a);
    return out;
}
// k is a 1-based row number; out of range gives nullptr, which awardsOf and vipAwards both accept.
const json* rechargeRow(int64_t k) {
    const auto rows = modelTables::cfgRows("rechargeReward");
    return k >= 1 && k <= static_cast<int64_t>(rows.size()) ? modelTables::field(rows[k - 1], "rewardFormat") : nullptr;
}
}  // namespace

// The reply is mapped before done runs, so the callback already sees the new tabs and sign-in
// state.
void activeViewModel::reqEnter(EnterCallback done) {
    gNet::call({.data = request("090000"), .ackFunc = bind([this, done](const gNet::Reply* r) {
                    mappingEnter(r);
                    if (done) done(r);
                })});
}

// A null reply, or one whose info is not a list, leaves all earlier data in place. Positions read
// through reply::Value are 1-based, while direct indexing of activeInfo is 0-based: info.at(2)
// here is activeInfo[1].
void activeViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply) return;
    const reply::Value info = reply::Value(*reply)["info"];
    if (!info.isList()) return;
    data.activeInfo = info.json();
    data.curDay = info.at(2).num(1).value_or(0);
    data.isSign = info.at(2).num(2).value_or(0) == 1 ? 1 : 0;
    // curDay ends up as the day the player is on, not the count of days signed. With 3 days signed
    // and today still open it becomes 4; with today already signed it stays 3.
    if (data.isSign != 1) data.curDay += 1;
    if (data.curDay < 1) data.curDay = 1;
    const std::string wx = info.text(10);
    data.wxChat = info.at(10).isText() && !wx.empty() ? wx : welfare::kDefaultWeChat;
    // Cleared first because the hub can be entered again and the ids would otherwise pile up. Ids
    // that are not numbers are skipped.
    data.buttonSort.clear();
    for (const reply::Value id : info.at(4))
        if (auto n = id.num()) data.buttonSort.push_back(*n);
}

// The order comes from buttonSort and the switches only remove tabs from it. Ids unknown to the
// table vanish, and an id listed twice would appear twice. The switches are read on every call, so
// the list can differ between two calls.
std::vector<welfare::Tab> activeViewModel::getButtonPath() const {
    const auto& d = userModel::data;
    const bool channelOpen = runtimeData::getChannelOpen() != 0;
    auto hidden = [&](int id) {
        switch (id) {
            case 17: return d.isOpenVX == 0 || !channelOpen;
            case 13: return d.isOpenYearCard == 0;
            case 7:
            case 8: return d.isOpenWelfare == 0;
            case 5: return d.isOpenJoinGroup == 0 || !channelOpen;
            case 4: return d.isVip == 0;
            case 2: return d.isFirstChat == 0;
            default: return false;
        }
    };
    std::vector<welfare::Tab> out;
    for (int64_t id : data.buttonSort)
        for (const auto& t : welfare::tabTable())
            if (t.id == id && !hidden(t.id)) out.push_back(t);
    return out;
}

// The position counts visible tabs only: with tabs 1, 4 and 7 showing, tab 7 gives 3. No id, 0 or
// a hidden tab falls back to 1, and so does an empty strip, so 1 does not prove that a tab exists.
int activeViewModel::getActiveOrder(std::optional<int64_t> tabID) const {
    if (!tabID || *tabID == 0) return 1;
    const auto tabs = getButtonPath();
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].id == *tabID) return static_cast<int>(i) + 1;
    return 1;
}

// Up to day 6 the columns show days 1, 2, 3 and so on. After that the window slides to keep the
// current day in column 6: on day 10, column 1 shows day 5 and column 6 shows day 10.
int64_t activeViewModel::getItemDay(int column) const {
    return data.curDay > 6 ? column + data.curDay - 6 : column;
}

// Wraps a running day into 1..n, where n is the number of reward rows. With 30 rows, day 30 stays
// 30 and day 31 becomes 1; a remainder of 0 must map to n because the rows are counted from 1. An
// empty table returns 0, which getSignAwards answers with no awards.
int64_t activeViewModel::getSignDay(int64_t day) const {
    const auto n = static_cast<int64_t>(modelTables::cfgRows("signReward").size());
    if (n == 0) return 0;
    const int64_t r = day % n;
    return r <= 0 ? r + n : r;
}

// Expects a day already wrapped by getSignDay; a running day beyond the table gives an empty list
// instead of wrapping.
userModel::AwardList activeViewModel::getSignAwards(int64_t cycleDay) const {
    const auto rows = modelTables::cfgRows("signReward");
    if (cycleDay < 1 || cycleDay > static_cast<int64_t>(rows.size())) return {};
    return awardsOf(modelTables::field(rows[cycleDay - 1], "rewardFormat"));
}

// Tab 2 needs money spent and the gift unclaimed. VIP tabs need the level reached and its award
// unclaimed. Other tabs have nothing to claim here.
bool activeViewModel::getIsCanGetAward(int tabID, int vipLV) const {
    if (tabID == 1) return data.isSign == 0;
    if (tabID == 2) return firstClaimed() == 0 && userModel::data.RMB > 0;
    if (isVipTab(tabID)) return vipLV <= userModel::data.vipLV && getVipAward(vipLV);
    return false;
}

// Rows are copied into the two lists and keep their table order within each. A missing cNum counts
// as 0.
std::pair<std::vector<json>, std::vector<json>> activeViewModel::getUnlockTable() const {
    std::pair<std::vector<json>, std::vector<json>> out;
    const json* rows = modelTables::clientTable("sceneUnlockConfig");
    if (!rows || !rows->is_array()) return out;
    const auto& d = userModel::data;
    for (const auto& row : *rows) {
        const reply::Value cond = reply::Value(row)["condition"];
        const auto type = cond.num("cType");
        const int64_t n = cond.num("cNum").value_or(0);
        bool open = false;
        switch (type.value_or(0)) {
            case 1: open = d.officeLV >= n; break;
            // Strictly greater, unlike the other conditions: with cNum 3, a player on map 3 is
            // still locked and map 4 opens the row. Without map data the row stays locked.
            case 2: open = d.map && d.map->mapID > n; break;
            case 3: open = static_cast<int64_t>(userModel::getExistServants().size()) >= n; break;
            case 4: open = d.isHadAdultChild >= n; break;
            case 5: open = static_cast<int64_t>(d.childs.size()) >= n; break;
            default: continue;  // an unknown condition is in neither list
        }
        (open ? out.second : out.first).push_back(row);
    }
    return out;
}

// Both positions are 1-based, which leaves sub 0 free to mean that the entry itself is the number.
// A missing or non-numeric value reads as 0.
int64_t activeViewModel::infoNum(int64_t k, int64_t sub) const {
    const reply::Value v = reply::Value(data.activeInfo).at(k);
    return (sub ? v.num(sub) : v.num()).value_or(0);
}
int64_t activeViewModel::firstRecharged() const { return infoNum(1, 1); }
int64_t activeViewModel::firstClaimed() const { return infoNum(1, 2); }
// Positions 8 and 3 are the slots reqMonthCardInfo writes as activeInfo[7] and activeInfo[2];
// change them together.
int64_t activeViewModel::cardEnd(bool yearCard) const { return infoNum(yearCard ? 8 : 3); }
std::string activeViewModel::groupNumber() const { return reply::Value(data.activeInfo).text(6); }

std::optional<std::pair<std::string, std::string>> activeViewModel::fanPage() const {
    const reply::Value v = reply::Value(data.activeInfo).at(9);
    if (!v.isList()) return std::nullopt;
    return std::make_pair(v.text(1), v.text(2));
}

userModel::AwardList activeViewModel::firstRechargeAwards() { return awardsOf(rechargeRow(1)); }

// Unlike row 1, which is a plain award list, row 3 holds [level, awards] pairs, so the level is
// searched for rather than used as an index.
userModel::AwardList activeViewModel::vipAwards(int64_t level) {
    const json* rows = rechargeRow(3);
    if (!rows || !rows->is_array()) return {};
    for (const auto& row : *rows)
        if (reply::Value(row).num(1) == level) return awardsOf(modelTables::atPosition(row, 2));
    return {};
}

void activeViewModel::reqSignInfo(std::function<void(const gNet::Reply&)> done) {
    gNet::call({.data = request("090201"), .ackFunc = bind([this, done](const gNet::Reply* r) {
                    const reply::Value info = reply::Value(r)["info"];
                    data.isSign = 1;
                    // Without a day in the reply curDay is kept, which already counts today
                    // because mappingEnter moved it forward.
                    if (auto day = info.num(1)) data.curDay = *day;
                    if (info.at(2).isList()) userModel::award(info.at(2).json());
                    // A null reply reaches done as an empty object, so the callback can take a
                    // plain reference.
                    if (done) done(r ? *r : json::object());
                })});
}

void activeViewModel::reqFirstChargeInfo(std::function<void()> done) {
    gNet::call({.data = request("090300"), .ackFunc = bind([this, done](const gNet::Reply* r) {
                    // The first entry must be a pair before its second half can be written, so a
                    // missing or malformed one is replaced by [0, 0].
                    if (!data.activeInfo.is_array() || data.activeInfo.empty()) data.activeInfo = json::array({{0, 0}});
                    if (!data.activeInfo[0].is_array() || data.activeInfo[0].size() < 2) data.activeInfo[0] = {0, 0};
                    // This is the slot firstClaimed reads, so getIsCanGetAward stops offering tab
                    // 2 from here on.
                    data.activeInfo[0][1] = 1;
                    userModel::unLockServant(welfare::kFirstRechargeServant);
                    const reply::Value info = reply::Value(r)["info"];
                    if (info.isList()) userModel::award(info.json());
                    userModel::sceneData.firstFlush = {userModel::data.RMB, 1};
                    if (done) done();
                })});
}

// The gift added is the list the caller passes, not something read from the reply, so it should
// come from vipAwards for the same level. The list is captured by copy and may go out of scope
// before the answer arrives.
void activeViewModel::reqVIP3(int64_t vipLV, const userModel::AwardList& award,
                              std::function<void(int kind, welfare::Unlock)> done) {
    auto req = request("091100");
    req["vipLV"] = vipLV;
    gNet::call({.data = req, .ackFunc = bind([vipLV, award, done](const gNet::Reply*) {
                    // A level without an entry gives kind 0, which skips every unlock below; the
                    // awards are still added.
                    const auto unlock = welfare::vipUnlock(vipLV).value_or(welfare::Unlock{});
                    auto wife = [](int id) {
                        // Only a wife already present in the player's map is unlocked; an absent
                        // id is passed over without creating an entry.
                        auto it = userModel::data.wives.find(id);
                        if (it != userModel::data.wives.end()) it->second.setUnLock();
                    };
                    if (unlock.kind == 3 || unlock.kind == 5) userModel::unLockServant(unlock.id);
                    if (unlock.kind == 4) wife(unlock.id);
                    if (unlock.kind == 5) wife(unlock.otherID);
                    userModel::award(award);
                    auto& claimed = userModel::sceneData.vipWelfare;
                    // The level is added once, so a repeated acknowledgement does not leave
                    // duplicates.
                    if (std::find(claimed.begin(), claimed.end(), vipLV) == claimed.end()) claimed.push_back(vipLV);
                    if (done) done(unlock.kind, unlock);
                })});
}

// Three steps run in sequence, each started from the callback of the one before: the order is
// created, the payment is made with its id, then the orders the payment returned are checked. Card
// data changes only in the last step.
void activeViewModel::reqMonthCardInfo(int rechargeIndex, std::function<void(bool vipChanged)> done) {
    gReq::reqBefoRecharge(rechargeIndex, bind([this, rechargeIndex, done](const std::string& orderID) {
        sdk::payByIndex(rechargeIndex, orderID, bind([this, done](const sdk::PayResult& paid) {
            gReq::checkRecharge(paid.orderList, bind([this, done](bool changed, std::optional<int64_t> monthEnd,
                                                                  std::optional<int64_t> yearEnd) {
                if (!data.activeInfo.is_array()) data.activeInfo = json::array();
                while (data.activeInfo.size() < 8) data.activeInfo.push_back(0);
                // Each end is written only if the check returned one, so buying one card keeps the
                // other's end. The value goes to both activeInfo and sceneData, which must agree.
                if (monthEnd) {
                    data.activeInfo[2] = *monthEnd;
                    userModel::sceneData.monthOvertime = *monthEnd;
                }
                if (yearEnd) {
                    data.activeInfo[7] = *yearEnd;
                    userModel::sceneData.yearOvertime = *yearEnd;
                }
                // An existing pair is kept so that its claimed half survives: [0, 0] becomes [1,
                // 0], and [1, 1] stays as it is.
                if (!data.activeInfo[0].is_array() || data.activeInfo[0].size() < 2) data.activeInfo[0] = {0, 0};
                data.activeInfo[0][0] = 1;
                if (done) done(changed);
            }));
        }));
    }));
}

}  // namespace scene::active
