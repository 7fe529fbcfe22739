// The boss event's rules and commands. Every reply is read defensively: a refused command runs
// neither the mapping nor the completion, and a malformed field reads as its default.
#include "scene/active/multiActiveViewModel.h"

#include <algorithm>
#include <cmath>

#include "data/serverData.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/active/activeTime.h"
#include "tools/timelib.h"
#include "util/numlib.h"

using nlohmann::json;

namespace scene::active {

namespace {

using reply::Value;

// HP, points and scores a server may send: held so that sums cannot overflow.
constexpr reply::Range kAmount{-1000000000000000, 1000000000000000};
constexpr int64_t kBossCategory = 8;

// Falls back to the given value when the field gives no number, so a caller can pass the stored
// amount to keep it, as mapPropUse and mapExchange do with the points.
int64_t amount(const Value& v, int64_t fallback = 0) { return v.num(kAmount).value_or(fallback); }

// The first row of a table whose activeID is the event's (null when none).
json rowOf(const char* table, int64_t activeID) {
    const json& rows = serverData::data.is_object() ? serverData::data.value(table, json()) : json();
    if (!rows.is_array()) return nullptr;
    // A row without a readable activeID compares as an empty optional and never matches, so it is
    // skipped instead of being taken for event 0.
    for (const auto& row : rows)
        if (Value(row).num("activeID") == activeID) return row;
    return nullptr;
}

// The result is an array in each case, so callers can loop over it unchecked. The object test
// comes first because json's value() throws on anything else, including the null that rowOf
// returns.
json listOf(const json& row, const char* name) {
    if (!row.is_object()) return json::array();
    const json l = row.value(name, json());
    return l.is_array() ? l : json::array();
}

json listField(const json& reply, const char* name) {
    const json l = reply.is_object() ? reply.value(name, json()) : json();
    return l.is_array() ? l : json::array();
}

// Rows are [id, count] pairs, and Value counts positions from 1, so num(2) reads the element that
// json indexing calls [1]. In [[5,2],[7,1]], id 7 gives 1 and id 9 gives 0. The first matching row
// wins.
int64_t countOf(const json& pairs, int64_t id) {
    for (const Value p : Value(pairs))
        if (p.num(1) == id) return std::max<int64_t>(0, p.num(2, {0, 1000000000}).value_or(0));
    return 0;
}

// Keeps the local count in step after a purchase or exchange, without asking the server again.
// With [[5,2]], counting 5 gives [[5,3]], and counting 7 then appends [7,1].
void countOne(json& pairs, int64_t id) {
    if (!pairs.is_array()) pairs = json::array();
    for (auto& p : pairs)
        if (Value(p).num(1) == id) {
            // The row is wrapped in a one-row list so that countOf applies its range and default
            // here too; a pair with no usable count becomes 1.
            p[1] = countOf(json::array({p}), id) + 1;
            return;
        }
    pairs.push_back({id, 1});
}

}  // namespace

namespace bossEvent {

// midnight is the end of the current day, and the hours are counted back from it. With pStart 10
// and pEnd 22, the window runs from midnight - 50400 to midnight - 7200. Hour 24 is midnight
// itself. A record without hours gives a window of no length at the start of the day.
Window dailyWindow(const json& record, int64_t midnight) {
    const Value r(record);
    const int64_t ps = std::clamp<int64_t>(r.num("pStart").value_or(0), 0, 24);
    const int64_t pe = std::clamp<int64_t>(r.num("pEnd").value_or(0), 0, 24);
    return {midnight - (24 - ps) * 3600, midnight - (24 - pe) * 3600};
}

namespace {
double share(int64_t left, int64_t full) {
    // Guards the division: a boss with no known full HP shows as 0 percent.
    if (full <= 0) return 0;
    return std::clamp(static_cast<double>(left) / static_cast<double>(full) * 100.0, 0.0, 100.0);
}
std::string trimmed(std::string s) {
    // For a string of nothing but spaces the search returns npos, and erase then clears it all.
    s.erase(0, s.find_first_not_of(' '));
    return s;
}
}  // namespace

std::string hpText(int64_t left, int64_t full) {
    const double p = share(left, full);
    // Whole percentages take the integer path: 50 of 200 is passed on as the integer 25, while 1
    // of 3 goes on as a fraction.
    if (p == std::floor(p)) return trimmed(numlib::pointTwo(static_cast<int64_t>(p)));
    return trimmed(numlib::pointTwo(p));
}

int rolePicture(int64_t left, int64_t full) {
    // Reads the number back from the displayed text, so that the picture and the percentage on
    // screen cannot disagree after rounding.
    const double shown = std::strtod(hpText(left, full).c_str(), nullptr);
    // One picture per quarter of HP, with the upper bound included: 75 gives 3, 75.5 gives 4. The
    // tiny subtraction stops a rounding error from lifting an exact quarter into the next picture.
    // 0 percent would give 0 and is raised to 1.
    return std::clamp(static_cast<int>(std::ceil(shown / 25.0 - 1e-9)), 1, 4);
}

// Replaces the first %s or %d and leaves later ones alone: "%d of %d" with "3" becomes "3 of %d".
// A format with no placeholder comes back unchanged.
std::string fill(const std::string& format, const std::string& value) {
    // Written as i + 1 < size because size() - 1 would wrap around on an empty string.
    for (std::size_t i = 0; i + 1 < format.size(); ++i)
        if (format[i] == '%' && (format[i + 1] == 's' || format[i + 1] == 'd'))
            return format.substr(0, i) + value + format.substr(i + 2);
    return format;
}

}  // namespace bossEvent

// ---- Entry ----

std::vector<json> multiActiveViewModel::getAllOpenActive() const {
    std::vector<json> out;
    const auto now = timelib::getCurTime();
    for (const auto& r : activeTime::records(kBossCategory))
        if (activeTime::within(r, "iStart", "iEnd", now)) out.push_back(r);
    return out;
}

// Asks whether a time record exists for the event; the iStart and iEnd test is made in
// getAllOpenActive, not here.
bool multiActiveViewModel::getIsOpen(int64_t activeID) const { return !getMultiActiveTimeConfig(activeID).is_null(); }

std::optional<json> multiActiveViewModel::getMultiActiveConfig(int64_t activeID) const {
    json row = rowOf("allpowerful", activeID);
    if (row.is_null()) return std::nullopt;
    return row;
}

void multiActiveViewModel::reqPowerfulEnter(int64_t activityID, std::function<void(const json&)> done) {
    gNet::call({.data = {{"cmd", "091300"}, {"guid", userModel::data.guid}, {"activityID", activityID}},
                .ackFunc = bind([this, done](const gNet::Reply* r) {
                    mappingEnter(r);
                    // The callback runs even when there is no reply object to map, and then gets
                    // an empty object instead of a null pointer.
                    if (done) done(r ? *r : json::object());
                })});
}

void multiActiveViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply || !reply->is_object()) return;
    const Value info = Value(*reply)["info"];
    // A short or missing info leaves the stored points and prize flag as they were, whereas the
    // two count lists below are replaced in any case and become empty when absent.
    if (info.isList()) {
        if (info.size() >= 1) data.surIntegral = amount(info.at(1));
        if (info.size() >= 2) data.isPrize = info.num(2, {0, 1}).value_or(0);
    }
    data.exchange = listField(*reply, "exchange");
    data.buy = listField(*reply, "buy");
}

// ---- Lookups ----

json multiActiveViewModel::getMultiActiveTimeConfig(int64_t activeID) const {
    for (const auto& r : activeTime::records(kBossCategory))
        if (Value(r).num("smallType") == activeID) return r;
    return nullptr;
}

json multiActiveViewModel::getActivePropConfig(int64_t activeID) const { return listOf(rowOf("buyItem", activeID), "buy"); }

json multiActiveViewModel::getActiveExchageConfig(int64_t activeID) const {
    return listOf(rowOf("exchangeItem", activeID), "exchange");
}

json multiActiveViewModel::getListAwardConfig(int64_t activeID, int rankType) const {
    // Any rankType other than 1 reads the alliance table.
    return listOf(rowOf(rankType == 1 ? "onceAward" : "allianceAward", activeID), "rankDetail");
}

int64_t multiActiveViewModel::getPropHurt(int64_t activeID, int64_t propID) const {
    const json buy = getActivePropConfig(activeID);
    for (const Value p : Value(buy))
        if (p.num("propID") == propID) return std::max<int64_t>(0, amount(p["integral"]));
    return 0;
}

// Lists the event's props that the player holds, in the order of the buy table. That order
// matters, because propIndex and getSelectPropID take the front entry as the default.
std::vector<int> multiActiveViewModel::getStoragePorpList(int64_t activeID) const {
    std::vector<int> out;
    const json buy = getActivePropConfig(activeID);
    for (const Value p : Value(buy)) {
        // The range keeps the ID within int for the casts below, and its lower bound of 1 keeps 0
        // free to mean "nothing chosen" in getSelectPropID.
        const auto id = p.num("propID", {1, 1000000000});
        if (!id) continue;
        auto held = userModel::data.props.find(static_cast<int>(*id));
        if (held != userModel::data.props.end() && held->second.number > 0 &&
            std::find(out.begin(), out.end(), *id) == out.end())
            out.push_back(static_cast<int>(*id));
    }
    return out;
}

std::optional<int> multiActiveViewModel::propIndex(int64_t activeID) const {
    const auto list = getStoragePorpList(activeID);
    if (list.empty()) return std::nullopt;
    return list.front();
}

// A selection of 0 means no choice yet and yields the first held prop. A chosen prop that has run
// out yields nothing instead of silently switching to another one.
std::optional<int> multiActiveViewModel::getSelectPropID(int64_t activeID) const {
    const auto list = getStoragePorpList(activeID);
    if (data.selectPropID == 0 && !list.empty()) return list.front();
    if (std::find(list.begin(), list.end(), data.selectPropID) != list.end()) return data.selectPropID;
    return std::nullopt;
}

int64_t multiActiveViewModel::getBuyPropNum(int64_t propID) const { return countOf(data.buy, propID); }
int64_t multiActiveViewModel::getExchangeNum(int64_t exchangeID) const { return countOf(data.exchange, exchangeID); }

// rankType counts from 1 here, matching index rankType - 1 where the replies are stored. The pair
// holds the player's own rank first and the claim state second.
json multiActiveViewModel::myInfoOf(int rankType) const {
    const Value pair = Value(data.myInfo).at(rankType);
    return pair.isList() ? pair.json() : json::array();
}

int multiActiveViewModel::claimStateOf(int rankType) const {
    return static_cast<int>(Value(myInfoOf(rankType)).num(2, {0, 100}).value_or(0));
}

// ---- Rules ----

std::optional<std::string> multiActiveViewModel::dropRefusal(int64_t activeID) const {
    // The reasons are worded for today because the window is rebuilt from the current day's
    // midnight at each call.
    const auto w = bossEvent::dailyWindow(getMultiActiveTimeConfig(activeID), timelib::get24Sec());
    const auto now = timelib::getCurTime();
    if (now < w.start) return "今日活动尚未开启！";
    if (now > w.end) return "今日活动已结束！";
    return std::nullopt;
}

// Shows a toast when it refuses, so it belongs to a player's action; dropRefusal answers the same
// question without touching the screen.
bool multiActiveViewModel::checkCanDropPropTime(int64_t activeID) const {
    if (auto refusal = dropRefusal(activeID)) {
        gUI::toast(*refusal);
        return false;
    }
    return true;
}

// The order decides: an opened box outranks the HP, and a boss without HP is dead whatever the
// hour. The HP is the value stored by the last enter or prop reply, so reqIntoActive has to
// complete first.
int multiActiveViewModel::getBossStatus(int64_t activeID) const {
    if (data.isPrize == 1) return kBoxOpened;
    if (data.txtBloodValue > 0) {
        const auto w = bossEvent::dailyWindow(getMultiActiveTimeConfig(activeID), timelib::get24Sec());
        return timelib::getCurTime() < w.end ? kAlive : kHoursOver;
    }
    return kDead;
}

// Returns 2 when the event has ended or has no aEnd, 0 with the seconds left before today's
// opening, and 1 from the opening on. With an opening at 10:00, a call at 09:30 gives {0, 1800}.
// Status 1 also covers the time after the daily end, which getBossStatus tells apart.
multiActiveViewModel::TimeStatus multiActiveViewModel::getTimeStatus(int64_t activeID) const {
    const json record = getMultiActiveTimeConfig(activeID);
    const auto now = timelib::getCurTime();
    const auto aEnd = Value(record).num("aEnd");
    if (!aEnd || now > *aEnd) return {2, 0};
    const auto w = bossEvent::dailyWindow(record, timelib::get24Sec());
    if (now < w.start) return {0, w.start - now};
    return {1, 0};
}

// ---- Commands ----

void multiActiveViewModel::send(const char* cmd, json fields, std::function<void(const json&)> onReply) {
    json body = request(cmd);
    // Fields are laid over the base request, so one with the same key replaces the base value.
    for (auto& [k, v] : fields.items()) body[k] = v;
    gNet::call({.data = std::move(body), .ackFunc = bind([onReply](const gNet::Reply* r) {
                    // Handlers receive an object in every case, which lets the mappings look up
                    // fields without testing the reply themselves.
                    onReply(r && r->is_object() ? *r : json::object());
                })});
}

void multiActiveViewModel::reqIntoActive(int64_t activityID, Done done) {
    send("091301", {{"activityID", activityID}}, [this, done](const json& r) {
        const Value info = Value(r)["info"];
        data.perDataInfo = info.isList() ? info.json() : json::array();
        data.txtBloodValue = amount(info.at(1));
        // The mapping is finished before done runs, so a view redrawn from the callback sees the
        // new HP and lists.
        mapTopLists(r);
        if (done) done(r);
    });
}

// Shared by the enter and prop replies. The lists are replaced, not merged, so one that the reply
// lacks becomes empty.
void multiActiveViewModel::mapTopLists(const json& reply) {
    data.rankOneTopTen = listField(reply, "rank");
    data.allianceRankTopTen = listField(reply, "aRank");
    data.todoNotice = listField(reply, "notice");
}

void multiActiveViewModel::reqPropAck(int64_t activityID, int propID, Done done) {
    send("091302", {{"activityID", activityID}, {"propID", propID}}, [this, done, propID](const json& r) {
        mapPropUse(r, propID);
        if (done) done(r);
    });
}

void multiActiveViewModel::mapPropUse(const json& reply, int propID) {
    const Value info = Value(reply)["info"];
    json per = json::array();
    // Pads with null to exactly three entries, so positions stay fixed when info is shorter.
    for (int k = 1; k <= 3; ++k) per.push_back(info.at(k) ? info.at(k).json() : json());
    data.perDataInfo = per;
    data.txtBloodValue = amount(info.at(1));
    data.tReward = info.at(4).isList() ? info.at(4).json() : json::array();
    data.surIntegral = amount(info.at(6), data.surIntegral);
    data.isMykill = info.num(7, kAmount).value_or(0);
    data.killText = info.text(8);
    mapTopLists(reply);
    userModel::award(data.tReward);
    // Takes the one used prop out of the local stock; getStoragePorpList drops it once its number
    // reaches 0.
    userModel::reduce(userModel::AwardList{{2, propID, 0, 1}});
}

void multiActiveViewModel::reqMyInfo(int64_t activityID, Done done) {
    send("091303", {{"activityID", activityID}}, [this, done](const json& r) {
        data.myInfo = listField(r, "my");
        if (done) done(r);
    });
}

void multiActiveViewModel::reqlookRankListDetails(int64_t activityID, int rankType, Done done) {
    send("091304", {{"activityID", activityID}, {"rankType", rankType}}, [this, done, rankType](const json& r) {
        data.myRankInfo = listField(r, "my");
        data.rankList = listField(r, "rank");
        if (!data.myInfo.is_array()) data.myInfo = json::array();
        while (data.myInfo.size() < static_cast<std::size_t>(rankType)) data.myInfo.push_back(json::array());
        // rankType must be at least 1. The padding above makes this index exist: for rankType 2
        // and an empty myInfo, two empty arrays are added first.
        json& pair = data.myInfo[rankType - 1];
        if (!pair.is_array()) pair = json::array();
        if (pair.empty()) pair.push_back(nullptr);
        // Overwrites the rank alone, so a claim state already held in the second slot survives
        // opening the rank list.
        pair[0] = data.myRankInfo.empty() ? json() : data.myRankInfo[0];
        if (done) done(r);
    });
}

void multiActiveViewModel::mapClaim(const json& reply, int rankType) {
    data.tReward = listField(reply, "reward");
    userModel::award(data.tReward);
    // 0 stands for the box, which has no entry in myInfo. Returning here also keeps the index
    // rankType - 1 below from going negative.
    if (rankType == 0) {
        data.isPrize = 1;
        return;
    }
    if (!data.myInfo.is_array()) data.myInfo = json::array();
    while (data.myInfo.size() < static_cast<std::size_t>(rankType)) data.myInfo.push_back(json::array());
    json& pair = data.myInfo[rankType - 1];
    if (!pair.is_array()) pair = json::array();
    while (pair.size() < 2) pair.push_back(nullptr);
    // The second slot is the one claimStateOf reads, so the award counts as claimed without
    // another reqMyInfo. An unknown rank stays null in the first slot.
    pair[1] = kClaimed;
}

void multiActiveViewModel::reqOnceAward(int64_t activityID, Done done) {
    send("091305", {{"activityID", activityID}}, [this, done](const json& r) {
        mapClaim(r, 1);
        if (done) done(r);
    });
}

void multiActiveViewModel::reqAllianceAward(int64_t activityID, Done done) {
    send("091306", {{"activityID", activityID}}, [this, done](const json& r) {
        mapClaim(r, 2);
        if (done) done(r);
    });
}

void multiActiveViewModel::reqAllclothingAward(int64_t activityID, Done done) {
    send("091307", {{"activityID", activityID}}, [this, done](const json& r) {
        // Type 0 sets isPrize, after which getBossStatus reports kBoxOpened.
        mapClaim(r, 0);
        if (done) done(r);
    });
}

void multiActiveViewModel::reqBuyItem(int64_t activityID, int propID, const json& format, Done done) {
    // format is captured by value because the reply arrives after the caller's reference may be
    // gone.
    send("091308", {{"activityID", activityID}, {"propID", propID}}, [this, done, propID, format](const json& r) {
        mapPurchase(propID, format);
        if (done) done(r);
    });
}

// Applies the purchase locally: the bought count goes up, the price comes off and one prop is
// added. An empty or unreadable price takes nothing off.
void multiActiveViewModel::mapPurchase(int propID, const json& format) {
    countOne(data.buy, propID);
    if (format.is_array() && !format.empty()) {
        if (auto cost = userModel::toAwardEntry(format)) userModel::reduce(userModel::AwardList{*cost});
    }
    userModel::award(userModel::AwardList{{2, propID, 0, 1}});
}

void multiActiveViewModel::reqExchangeItem(int64_t activityID, int64_t exchangeID, Done done) {
    send("091309", {{"activityID", activityID}, {"exchangeID", exchangeID}}, [this, done, exchangeID](const json& r) {
        mapExchange(r, exchangeID);
        if (done) done(r);
    });
}

void multiActiveViewModel::mapExchange(const json& reply, int64_t exchangeID) {
    const Value info = Value(reply)["info"];
    // Takes the balance from the server instead of subtracting the price here, and keeps the old
    // one if the reply has none.
    data.surIntegral = amount(info.at(1), data.surIntegral);
    countOne(data.exchange, exchangeID);
    // The gained item comes from the reply; if it cannot be read as an award entry, nothing is
    // added, though the exchange is still counted.
    if (auto gain = userModel::toAwardEntry(info.at(2) ? info.at(2).json() : json()))
        userModel::award(userModel::AwardList{*gain});
}

}  // namespace scene::active
