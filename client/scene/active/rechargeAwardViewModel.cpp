// The recharge-award events' rules and claims. Tiers are known by their thresholds, never by
// their rows: a tier is claimed when its threshold is in the matching claimed list.
#include "scene/active/rechargeAwardViewModel.h"

#include <algorithm>

#include "gamelib/gNet.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/active/activeTime.h"
#include "tools/timelib.h"

using nlohmann::json;

namespace scene::active {

namespace {

using reply::Value;

// Passed with the RMB, totalDay and claimed-list reads: one trillion either way. The charge-day
// count has its own, narrower range.
constexpr reply::Range kAmount{-1000000000000, 1000000000000};

std::vector<const json*> rows(const char* table) { return modelTables::cfgRows(table); }

// Row numbers start at 1 while the vector starts at 0, so index 1 reads r[0]. Index 0 or one past
// the last row gives nullopt, which lets callers ask for a neighbouring row without checking
// first.
std::optional<int64_t> keyOf(const char* table, int index, const char* field) {
    const auto r = rows(table);
    if (index < 1 || index > static_cast<int>(r.size())) return std::nullopt;
    return Value(r[index - 1]).num(field, kAmount);
}

bool contains(const std::vector<int64_t>& list, int64_t v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// Entries that don't read as a number are dropped, so the result can be shorter than the list in
// the reply.
std::vector<int64_t> numbers(const Value& list) {
    std::vector<int64_t> out;
    for (const Value v : list)
        if (auto n = v.num(kAmount)) out.push_back(*n);
    return out;
}

// The clock is read once, so the records are all tested against the same moment. One running
// record is enough; no records gives false.
bool anyStrictlyRunning(int category) {
    const auto now = timelib::getCurTime();
    for (const auto& r : activeTime::records(category))
        if (activeTime::strictlyWithin(r, "aStart", "aEnd", now)) return true;
    return false;
}

}  // namespace

bool rechargeAwardViewModel::checkDayRechargeOpen() const { return anyStrictlyRunning(5); }
bool rechargeAwardViewModel::checkRechargeRebateOpen() const { return anyStrictlyRunning(3); }

bool rechargeAwardViewModel::accumulativeRechargeOpen() const {
    // No record: the event does not run (its tab hides).
    const auto records = activeTime::records(10);
    // The empty test has to come first, because front() needs a record to exist. Later records of
    // the category are not looked at.
    return !records.empty() && activeTime::within(records.front(), "aStart", "aEnd", timelib::getCurTime());
}

bool rechargeAwardViewModel::getIsOpen() const { return checkRechargeRebateOpen() || checkDayRechargeOpen(); }

std::optional<int64_t> rechargeAwardViewModel::dailyRMB(int index) const { return keyOf("activityDayRecharge", index, "RMB"); }
std::optional<int64_t> rechargeAwardViewModel::rebateRMB(int index) const { return keyOf("activityRecharge", index, "RMB"); }
std::optional<int64_t> rechargeAwardViewModel::daysNeeded(int index) const {
    return keyOf("accumulativeRechargeConfig", index, "totalDay");
}

// Returns row numbers from 1 in table order. While the daily event runs every row is listed,
// otherwise just those with isDaily 1: of three rows where only the second has it, the result is
// {2}.
std::vector<int> rechargeAwardViewModel::getOpenActiveIndexs() const {
    std::vector<int> out;
    const bool open = checkDayRechargeOpen();
    const auto r = rows("activityDayRecharge");
    for (std::size_t i = 0; i < r.size(); ++i)
        if (open || Value(r[i]).num("isDaily") == 1) out.push_back(static_cast<int>(i + 1));
    return out;
}

// Row 1 has no row before it: dailyRMB(0) is absent, so the answer is false.
bool rechargeAwardViewModel::getIsPreAward(int index) const {
    const auto before = dailyRMB(index - 1);
    return before && contains(data.rechargeLevel, *before);
}

// Gives the next row's number rather than a flag, and 0 when there is none. With five rows, 4
// gives 5, 5 gives 0, and 0 gives 1.
int rechargeAwardViewModel::isHadNextLevel(int index) const {
    return index >= 0 && index + 1 <= static_cast<int>(rows("activityDayRecharge").size()) ? index + 1 : 0;
}

// Takes the day threshold itself, whereas getIsToReceive takes a row number; don't swap the two.
bool rechargeAwardViewModel::getIsAward(int64_t totalDay) const { return totalDay <= data.chargeDays; }

// True means the row's award has already been claimed, so a claimable row is one where getIsAward
// holds and this does not.
bool rechargeAwardViewModel::getIsToReceive(int index) const {
    const auto day = daysNeeded(index);
    return day && contains(data.daysClaimed, *day);
}

// Divides by five, rounding up: 5 gives (5+4)/5 = 1 and 6 gives 10/5 = 2.
int rechargeAwardViewModel::getAwardLayer(int64_t count) {
    return count <= 0 ? 0 : static_cast<int>((count + 4) / 5);
}

// Picks the first reached row still unclaimed, else the row after the last claimed one. With
// thresholds 1, 3, 7, 15 and 7 days charged, claiming only 1 gives row 2; claiming 1, 3 and 7
// gives row 4. If the last row is claimed too, it stays there.
int rechargeAwardViewModel::getScrollLayer() const {
    if (data.chargeDays == 0) return 1;
    const int n = static_cast<int>(rows("accumulativeRechargeConfig").size());
    int lastClaimed = 0;
    for (int i = 1; i <= n; ++i) {
        const auto day = daysNeeded(i);
        // Skips instead of stopping, so the scan doesn't depend on thresholds rising from row to
        // row.
        if (!day || !getIsAward(*day)) continue;
        if (!getIsToReceive(i)) return i;
        lastClaimed = i;
    }
    if (lastClaimed == 0) return 1;
    return lastClaimed == n ? lastClaimed : lastClaimed + 1;
}

std::string rechargeAwardViewModel::getDateStr(int64_t start, int64_t end) {
    auto monthDay = [](int64_t t) {
        const std::string s = timelib::formatDate(t);
        // The cut counts bytes, not characters: in UTF-8 four digits and one Chinese character
        // make seven. A string of seven bytes or fewer is kept whole.
        return s.size() > 7 ? s.substr(7) : s;
    };
    return monthDay(start) + "-" + monthDay(end);
}

// Looks for a threshold reached but unclaimed. With 30 recharged, thresholds 6, 30, 68 and only 6
// claimed, row 30 makes it true.
bool rechargeAwardViewModel::isAddRedEvery() const {
    for (const auto* r : rows("activityDayRecharge")) {
        const auto rmb = Value(r).num("RMB", kAmount);
        if (rmb && *rmb <= data.rechargeRMB && !contains(data.rechargeLevel, *rmb)) return true;
    }
    return false;
}

bool rechargeAwardViewModel::isAddRed() const {
    for (const auto* r : rows("activityRecharge")) {
        const auto rmb = Value(r).num("RMB", kAmount);
        if (rmb && *rmb <= data.rebateRMB && !contains(data.rebateClaimed, *rmb)) return true;
    }
    return false;
}

// Unlike the other two dots this one also needs its event window to be open, and zero charged days
// ends it before the table is read.
bool rechargeAwardViewModel::isAccumulativeRedEvery() const {
    if (data.chargeDays == 0 || !accumulativeRechargeOpen()) return false;
    const int n = static_cast<int>(rows("accumulativeRechargeConfig").size());
    for (int i = 1; i <= n; ++i) {
        const auto day = daysNeeded(i);
        if (day && getIsAward(*day) && !getIsToReceive(i)) return true;
    }
    return false;
}

void rechargeAwardViewModel::reqEnter(EnterCallback done) {
    gNet::call({.data = {{"cmd", "090001"}, {"guid", userModel::data.guid}},
                .ackFunc = bind([this, done](const gNet::Reply* r) {
                    // Mapped before done runs, so done already sees the new data.
                    mappingEnter(r);
                    if (done) done(r);
                })});
}

// A reply that isn't an object leaves the old data as it was. Otherwise each list is replaced, not
// merged, and a number that can't be read becomes 0.
void rechargeAwardViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply || !reply->is_object()) return;
    const Value in(*reply);
    data.rebateRMB = in["info"].num(1, kAmount).value_or(0);
    data.rebateClaimed = numbers(in["info"].at(2));
    data.rechargeRMB = in["day"].num(1, kAmount).value_or(0);
    data.rechargeLevel = numbers(in["day"].at(2));
    data.chargeDays = in["totalCharge"].num(1, {0, 100000}).value_or(0);
    data.daysClaimed = numbers(in["totalCharge"].at(2));
}

// The threshold counts as claimed even if the reply carries no reward; award then gets an empty
// list.
void rechargeAwardViewModel::mapDailyClaim(int64_t rmb, const json& reply) {
    data.rechargeLevel.push_back(rmb);
    userModel::award(reply.is_object() ? reply.value("reward", json::array()) : json::array());
}

void rechargeAwardViewModel::mapRebateClaim(int64_t rmb, const json& reply) {
    data.rebateClaimed.push_back(rmb);
    const json entry = reply.is_object() ? reply.value("reward", json()) : json();
    // Here reward is a single entry, so it is wrapped: [a, b] becomes [[a, b]]. The other two
    // claims pass their reward list on unwrapped.
    userModel::award(json::array({entry}));
}

void rechargeAwardViewModel::mapDaysClaim(int64_t day, const json& reply) {
    // getIsToReceive looks for this value, so the row reads as claimed and getScrollLayer moves on
    // without a new reqEnter.
    data.daysClaimed.push_back(day);
    userModel::award(reply.is_object() ? reply.value("reward", json::array()) : json::array());
}

namespace {
// The common path of the three claims, which differ in command, field name and mapping. The
// mapping runs before done, so done sees the updated claimed list.
template <class Map>
void claim(const SceneModel& m, const char* cmd, const char* field, int64_t value, Map map,
           std::function<void(const json&)> done, std::function<void()> refused) {
    json body = {{"cmd", cmd}, {"guid", userModel::data.guid}, {field, value}};
    std::function<void()> fail;
    if (refused) fail = m.bind(std::move(refused));
    gNet::call({.data = std::move(body),
                .ackFunc = m.bind([map, done](const gNet::Reply* r) {
                    // A reply that isn't an object becomes an empty one, so the claim is still
                    // recorded.
                    const json reply = r && r->is_object() ? *r : json::object();
                    map(reply);
                    if (done) done(reply);
                }),
                .onFail = std::move(fail)});
}
}  // namespace

void rechargeAwardViewModel::reqRechargeAward(int64_t rmb, Done done, Refused refused) {
    // The threshold is both sent and captured: the mapping records the value asked for, not one
    // read from the reply.
    claim(*this, "090801", "rmb", rmb, [this, rmb](const json& r) { mapDailyClaim(rmb, r); }, std::move(done), std::move(refused));
}

void rechargeAwardViewModel::reqRechargeRebateGetAward(int64_t rmb, Done done, Refused refused) {
    claim(*this, "090901", "rmb", rmb, [this, rmb](const json& r) { mapRebateClaim(rmb, r); }, std::move(done), std::move(refused));
}

void rechargeAwardViewModel::reqAccumulativeRechargeAward(int64_t day, Done done, Refused refused) {
    claim(*this, "091400", "day", day, [this, day](const json& r) { mapDaysClaim(day, r); }, std::move(done), std::move(refused));
}

}  // namespace scene::active
