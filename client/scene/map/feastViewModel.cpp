/*
 * Holds the district's data, turns server replies into it and answers the views' questions about
 * it. Each request works alike: when a reply arrives, its values are mapped into data or userModel
 * and then done is called, if one was given; without a reply nothing changes and done is not
 * called. Replies are lists read by position, with a range for each number and a default where
 * none results. The look-ups combine this data with the configuration tables, which are read again
 * on each call, so they need the matching request to have been answered first.
 */
#include "scene/map/feastViewModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "gamelib/gNet.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "tools/timelib.h"

namespace scene::map {

using namespace modelTables;
using reply::Value;

namespace {

// Scores, points and counts a server may send: held so that sums cannot overflow.
constexpr reply::Range kAmount{-1000000000000, 1000000000000};
// These limits are passed along with each read, so the code that later adds and multiplies works
// with numbers of known size.
constexpr reply::Range kCount{0, 1000000};
constexpr reply::Range kType{0, 1000};
constexpr reply::Range kID{0, 100000000000};

// Accepts null because a configuration row may lack the field; the result is then an empty list,
// the same as for no items.
userModel::AwardList awardsOf(const nlohmann::json* list) {
    return list ? userModel::toAwardList(*list) : userModel::AwardList{};
}
userModel::AwardList awardsOf(const Value& list) {
    return userModel::toAwardList(list.json());
}

// The braces fill the struct by position, so the values must stay in the order in which it
// declares its members. Missing numbers become 0, and the main screen draws no house for a type of
// 0.
feast::HouseEntry entryOf(const Value& e) {
    return {e.text(1), e.num(2, kID).value_or(0), e.num(3, kType).value_or(0), e.num(4, reply::kTimes).value_or(0),
            e.num(5, {0, 1}).value_or(0)};
}

feast::Banquet banquetOf(const Value& b) {
    return {b.text(1),
            b.num(2, kType).value_or(0),
            b.num(3, kID).value_or(0),
            b.num(4, reply::kTimes).value_or(0),
            b.num(5, {0, 100000}).value_or(0),
            b.num(6, {0, 1000}).value_or(0),
            b.num(7, {0, 100000}).value_or(0)};
}

// Keeps the order of the reply, and keeps a guest even if some of the numbers are missing.
std::vector<feast::Guest> guestsOf(const Value& list) {
    std::vector<feast::Guest> out;
    for (const Value g : list)
        out.push_back({g.text(1), g.num(2, kCount).value_or(0), g.num(3, kID).value_or(0), g.num(4, kType).value_or(0),
                       g.num(5, {0, 100000}).value_or(0), g.num(6, {0, 1000}).value_or(0), g.num(7, {0, 100000}).value_or(0)});
    return out;
}

std::vector<feast::HouseSlot> slotsOf(const Value& list) {
    std::vector<feast::HouseSlot> out;
    for (const Value s : list) {
        feast::HouseSlot slot{s.num(1, kCount).value_or(0), entryOf(s.at(2)), std::nullopt};
        // The third element is there only while a slot changes hands. Without a list in it leaving
        // stays empty, and the house is drawn without the slide.
        if (s.at(3).isList()) slot.leaving = entryOf(s.at(3));
        out.push_back(std::move(slot));
    }
    return out;
}

std::vector<int64_t> numbersOf(const Value& list, reply::Range range) {
    std::vector<int64_t> out;
    // An unreadable entry becomes 0 instead of being dropped, because the readers pick entries by
    // position and a gap would shift the later ones.
    for (const Value v : list) out.push_back(v.num(range).value_or(0));
    return out;
}

}  // namespace

std::string feast::priceText(double price) {
    // Whole prices are written without a fraction, so 12.0 gives 12.
    if (price == std::floor(price)) return std::to_string(static_cast<int64_t>(price));
    char out[32];
    // Two decimals first, then the zeros at the end are cut: 17.5 becomes 17.50 and then 17.5,
    // while 12.25 stays as it is.
    std::snprintf(out, sizeof out, "%.2f", price);
    std::string s = out;
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

bool feastViewModel::getIsOpen() const {
    // The level must be above 4, so 5 is the first that opens the district.
    return userModel::data.officeLV > 4;
}

// Builds a new list on each call, in the order of the table. Missing numbers are read as 0 and
// missing item lists as empty, so a caller gets a full row in any case.
std::vector<feast::BaseRow> feastViewModel::baseRows() {
    std::vector<feast::BaseRow> out;
    for (const auto* row : cfgRows("feastBase"))
        out.push_back({intField(row, "feastType").value_or(0), textField(row, "name"), intField(row, "seatNum").value_or(0),
                       intField(row, "holdGold").value_or(0), awardsOf(field(row, "holdFormat")),
                       intField(row, "expiredSeconds").value_or(0)});
    return out;
}

std::vector<feast::JoinRow> feastViewModel::joinRows() {
    std::vector<feast::JoinRow> out;
    for (const auto* row : cfgRows("feastJoin"))
        out.push_back({intField(row, "joinType").value_or(0), textField(row, "name"), awardsOf(field(row, "joinFormat")),
                       intField(row, "holdScore").value_or(0)});
    return out;
}

std::optional<feast::BaseRow> feastViewModel::getFeastConfig(int64_t feastType) {
    for (auto& row : baseRows())
        if (row.feastType == feastType && feastType > 0) return row;
    return std::nullopt;
}

std::string feastViewModel::getFeastTypeName(int64_t feastType) {
    auto row = getFeastConfig(feastType);
    return row ? row->name : "无";
}

// Returns the price of a way to join together with the score it brings the host. The first row
// with the type wins.
std::optional<std::pair<userModel::AwardList, int64_t>> feastViewModel::getFeastTotal(int64_t joinType) {
    for (auto& row : joinRows())
        if (row.joinType == joinType) return std::make_pair(row.joinFormat, row.holdScore);
    return std::nullopt;
}

int64_t feastViewModel::holdScoreOf(int64_t joinType) {
    auto total = getFeastTotal(joinType);
    // An unknown type scores 0, so the sums below can add up guests without checking each one.
    return total ? total->second : 0;
}

std::optional<feast::ExchangeRow> feastViewModel::exchangeRow(int64_t exchangeID) {
    for (const auto* row : cfgRows("feastExchangeDic"))
        if (intField(row, "exchangeID") == exchangeID)
            return feast::ExchangeRow{exchangeID, awardsOf(field(row, "exchangeFormat")), awardsOf(field(row, "costFormat"))};
    return std::nullopt;
}

// Adds up the host's score from the guests in the hall loaded last: two guests whose ways to join
// score 100 and 50 give 150.
int64_t feastViewModel::getFeastCalInfo() const {
    int64_t sum = 0;
    for (const auto& g : data.tNotice) sum += holdScoreOf(g.joinType);
    return sum;
}

// The same sum over the guests in leave, which reqGoMyFeast fills and reqOpenFeast empties.
int64_t feastViewModel::getLeaveScore() const {
    int64_t sum = 0;
    for (const auto& g : data.leave) sum += holdScoreOf(g.joinType);
    return sum;
}

// The player can't join their own banquet, nor one where they already have a seat. The second test
// reads tNotice, so the hall of this host must be the one loaded.
bool feastViewModel::getIsCanJoin(int64_t hostUserID) const {
    const int64_t me = userModel::data.userID;
    if (hostUserID == me) return false;
    for (const auto& g : data.tNotice)
        if (g.userID == me) return false;
    return true;
}

// False only when the player sits on this very seat. It is true for an empty seat and also for one
// that another guest holds, so it must not be read as a test for a free seat.
bool feastViewModel::getIsOccupy(int64_t seat) const {
    for (const auto& g : data.tNotice)
        if (g.seatID == seat && g.userID == userModel::data.userID) return false;
    return true;
}

// A slot that is listed without a name is over. A slot missing from the list is not reported as
// over.
bool feastViewModel::getIsFeastOver(int64_t slot) const {
    for (const auto& s : data.feastList)
        if (s.slot == slot) return s.current.name.empty();
    return false;
}

bool feastViewModel::isCheck(std::string_view text) {
    return gFunc::isCheck(text);
}

// Returns the message to show, or nothing when the typed number may be searched for.
std::optional<std::string> feastViewModel::searchRefusal(std::string_view typed) {
    const auto number = gFunc::checkedNumber(typed);
    if (number && *number == userModel::data.userID) return "不能查询自己宴会！";
    if (!number) return "玩家编号错误！";
    return std::nullopt;
}

// Only a good that is found and marked as bought gives false; an unknown position counts as open
// for exchange.
bool feastViewModel::isChange(int64_t position) const {
    const auto* good = itemAt(data.exchangeList, position);
    return !(good && good->bought == 1);
}

int64_t feastViewModel::getDiscountValue(int64_t position) const {
    const auto* good = itemAt(data.exchangeList, position);
    // The discount is in tenths of the price, so 10 is the full price and the right default for a
    // position without a good.
    return good ? good->discount : 10;
}

std::map<int64_t, feast::Offer> feastViewModel::getExchangeProp() const {
    std::map<int64_t, feast::Offer> out;
    for (const auto& good : data.exchangeList) {
        auto row = exchangeRow(good.exchangeID);
        // Goods without a usable table row are left out. The tests for empty lists are needed
        // because front is undefined on an empty vector.
        if (!row || row->exchangeFormat.empty() || row->costFormat.empty()) continue;
        // Only the first item and the first cost of a row make up the offer. Should two goods
        // share a position, the later one stands.
        out[good.position] = {row->exchangeFormat.front(), row->costFormat.front()};
    }
    return out;
}

std::optional<double> feastViewModel::getPrice(int64_t position) const {
    const auto offers = getExchangeProp();
    auto it = offers.find(position);
    if (it == offers.end()) return std::nullopt;
    // Worked out in floating point to keep the fraction: a price of 25 at discount 7 is 17.5.
    // Dividing whole numbers would cut it to 17.
    return static_cast<double>(it->second.price[3]) * static_cast<double>(getDiscountValue(position)) / 10;
}

// The opening time plus the duration of the type, so 1000 and 7200 seconds give 8200. For a type
// without a table row the end is the opening time itself.
int64_t feastViewModel::endTimeOf(int64_t feastType, int64_t openTime) {
    auto row = getFeastConfig(feastType);
    return openTime + (row ? row->expiredSeconds : 0);
}

int64_t feastViewModel::getEndTime() const {
    return endTimeOf(data.feastInfo.feastType, data.feastInfo.openTime);
}

int64_t feastViewModel::attendancesAllowed() const {
    // itemAt counts from 1: the first entry is the number allowed, the second the number used.
    // Before a reply has filled the list this gives 0.
    const auto* n = itemAt(data.joinFeastInfo.joinNumList, 1);
    return n ? *n : 0;
}

int64_t feastViewModel::attendancesLeft() const {
    const auto* used = itemAt(data.joinFeastInfo.joinNumList, 2);
    // With 5 allowed and 2 used, 3 are left. The number used is the one reqJoinFeast updates as
    // counts[1].
    return attendancesAllowed() - (used ? *used : 0);
}

int64_t feastViewModel::refreshesAllowed() const {
    const auto* n = itemAt(data.exchangeInfo.exchangeRefNumInfo, 1);
    return n ? *n : 0;
}

int64_t feastViewModel::refreshesLeft() const {
    const auto* used = itemAt(data.exchangeInfo.exchangeRefNumInfo, 2);
    return refreshesAllowed() - (used ? *used : 0);
}

int64_t feastViewModel::nextRefreshPrice() const {
    const auto* used = itemAt(data.exchangeInfo.exchangeRefNumInfo, 2);
    const auto* step = itemAt(data.exchangeInfo.exchangeRefNumInfo, 3);
    // The price grows with each refresh: after 2 refreshes at a step of 10 the next costs (2 + 1)
    // * 10 = 30. With no step in the list it is 0.
    return ((used ? *used : 0) + 1) * (step ? *step : 0);
}

// The server sends this moment in parts, which are added up here: 1000 and 500 give 1500. An empty
// list gives 0.
int64_t feastViewModel::nextAutoRefresh() const {
    int64_t sum = 0;
    for (int64_t v : data.exchangeInfo.refreshInfo) sum += v;
    return sum;
}

void feastViewModel::mappingEnter(const gNet::Reply* reply) {
    // With no reply, or with one that has no info list, everything mapped earlier stays, the
    // houses included.
    if (!reply) return;
    const Value in(*reply);
    const Value info = in["info"];
    if (!info.isList()) return;
    auto& j = data.joinFeastInfo;
    j.joinNumList = numbersOf(info.at(1), kCount);
    j.isOpenFeast = info.num(2, kCount).value_or(0);
    j.openFeastTime = info.num(3, reply::kTimes).value_or(0);
    j.visitIsRed = info.num(4, kCount).value_or(0);
    j.isHaveEnemyFeast = info.num(5, kCount).value_or(0);
    data.feastList = slotsOf(in["list"]);
}

// Serves the three shop requests, so opening, refreshing and buying leave the shop in the same
// form. Points and gold change only if the reply has them, while the lists are replaced in full.
void feastViewModel::mappingExchange(const gNet::Reply& reply) {
    const Value in(reply);
    const Value info = in["info"];
    auto& x = data.exchangeInfo;
    if (auto points = info.real(1)) x.surTotal = std::clamp(*points, -1e12, 1e12);
    if (auto gold = info.num(2, {0, kAmount.high})) userModel::data.gold = *gold;
    x.refreshInfo = numbersOf(info.at(3), reply::kTimes);
    x.exchangeRefNumInfo = numbersOf(info.at(4), kCount);
    data.exchangeList.clear();
    // A missing discount becomes 10, the full price; 0 would turn the price into nothing.
    for (const Value g : in["list"])
        data.exchangeList.push_back({g.num(1, kCount).value_or(0), g.num(2, kID).value_or(0), g.num(3, {0, 10}).value_or(10),
                                     g.num(4, {0, 1}).value_or(0)});
}

// Replaces the banquet and its guests together, so that getIsCanJoin and the score sum don't mix
// the guests of one hall with the host of another.
void feastViewModel::mappingHall(const gNet::Reply& reply) {
    const Value in(reply);
    data.feastInfo = banquetOf(in["info"]);
    data.tNotice = guestsOf(in["notice"]);
}

void feastViewModel::reqIntoExchange(Done done) {
    gNet::call({.data = request("190101"), .ackFunc = bind([this, done](const gNet::Reply* r) {
                    if (!r) return;
                    mappingExchange(*r);
                    // Comes after the mapping in this and the other requests, because the view
                    // opens or redraws from data inside the callback.
                    if (done) done();
                })});
}

void feastViewModel::reqRefExchange(int64_t iType, Done done) {
    auto req = request("190102");
    req["iType"] = iType;
    gNet::call({.data = req, .ackFunc = bind([this, done](const gNet::Reply* r) {
                    if (!r) return;
                    mappingExchange(*r);
                    if (done) done();
                })});
}

void feastViewModel::reqExchange(int64_t exchangeID, int64_t exchangeIndex, Done done) {
    auto req = request("190103");
    req["exchangeIndex"] = exchangeIndex;
    req["exchangeID"] = exchangeID;
    gNet::call({.data = req, .ackFunc = bind([this, done](const gNet::Reply* r) {
                    if (!r) return;
                    mappingExchange(*r);
                    // Runs after mappingExchange, which may have set the gold to the total in the
                    // reply.
                    userModel::award(awardsOf(Value(*r)["reward"]));
                    if (done) done();
                })});
}

void feastViewModel::reqVisitMessage(Done done) {
    gNet::call({.data = request("190104"), .ackFunc = bind([this, done](const gNet::Reply* r) {
                    if (!r) return;
                    const Value in(*r);
                    // Both lists are cleared only once a reply is there, so a failed request
                    // leaves the earlier messages readable.
                    data.myFeastListInfo.clear();
                    for (const Value row : in["my"])
                        data.myFeastListInfo.push_back({row.text(1), row.num(2, kType).value_or(0), row.num(3, kCount).value_or(0),
                                                        row.num(4, kAmount).value_or(0), row.num(5, kCount).value_or(0)});
                    data.myEnemyListInfo.clear();
                    for (const Value row : in["enemy"])
                        data.myEnemyListInfo.push_back({row.num(1, kID).value_or(0), row.text(2), awardsOf(row.at(3)),
                                                        row.num(4, reply::kTimes).value_or(0), row.num(5, kType).value_or(0),
                                                        row.num(6, reply::kTimes).value_or(0)});
                    if (done) done();
                })});
}

void feastViewModel::reqInquire(const std::string& userID, Done done) {
    auto req = request("190105");
    req["userID"] = userID;
    gNet::call({.data = req, .ackFunc = bind([this, done, userID](const gNet::Reply* r) {
                    if (!r) return;
                    const Value info = Value(*r)["info"];
                    // Emptied first, so that an answer without a banquet doesn't leave the result
                    // of the previous search standing.
                    data.inquireInfo.info.reset();
                    if (info.isList() && info.size() > 0)
                        data.inquireInfo.info = feast::SearchResult{info.text(1), info.num(2, kType).value_or(0),
                                                                    info.num(3, kCount).value_or(0),
                                                                    info.num(4, reply::kTimes).value_or(0)};
                    // Kept even when nothing was found, and done runs in that case too, so an
                    // empty result can be told by its empty info.
                    data.inquireInfo.userID = userID;
                    if (done) done();
                })});
}

void feastViewModel::reqIntoFeast(const Into& into, Done done) {
    auto req = request("190106");
    req["userID"] = into.userID;
    req["holdTime"] = into.openTime;
    // Sent only when the caller names one. A tap on a house passes the number of its slot here.
    if (into.deskID) req["seatID"] = *into.deskID;
    gNet::call({.data = req, .ackFunc = bind([this, done](const gNet::Reply* r) {
                    if (!r) return;
                    mappingHall(*r);
                    // The new house list must be in place before done, as the main screen checks
                    // there whether the slot it tapped is over.
                    data.feastList = slotsOf(Value(*r)["list"]);
                    if (done) done();
                })});
}

void feastViewModel::reqJoinFeast(const Join& join, std::function<void(bool, const userModel::AwardList&)> done) {
    auto req = request("190107");
    req["joinType"] = join.iFoodType;
    req["seatID"] = join.deskIndex;
    req["userID"] = join.userID;
    req["holdTime"] = join.holdTime;
    gNet::call({.data = req, .ackFunc = bind([this, done, join](const gNet::Reply* r) {
                    if (!r) return;
                    const Value in(*r);
                    const Value info = in["info"];
                    auto& counts = data.joinFeastInfo.joinNumList;
                    // The list may still be empty or short, so it is filled up with zeros to make
                    // counts[1] exist. The number allowed in counts[0] is left alone.
                    if (counts.size() < 2) counts.resize(2, 0);
                    // The number of visits used; if the reply has none, the old one stays.
                    counts[1] = info.num(3, kCount).value_or(counts[1]);
                    // Must be renewed before the seat test below, which looks for the player in
                    // this list.
                    data.tNotice = guestsOf(in["notice"]);
                    const auto awards = awardsOf(info.at(2));
                    // Whether the join went through is read from the new guest list: it did if the
                    // player now sits on the seat asked for. If another guest was faster,
                    // getIsOccupy returns true and taken is false.
                    const bool taken = !getIsOccupy(join.deskIndex);
                    // Costs and awards are booked only for a seat that was really taken; otherwise
                    // the player keeps the items and done gets false with an empty list.
                    if (taken) {
                        userModel::reduce(join.consumeFormort);
                        userModel::award(awards);
                        // Set last, so that the total from the server stands whatever the two
                        // calls before it did to the gold.
                        if (auto gold = info.num(1, {0, kAmount.high})) userModel::data.gold = *gold;
                    }
                    if (done) done(taken, taken ? awards : userModel::AwardList{});
                })});
}

void feastViewModel::reqOpenFeast(const Open& open, Done done) {
    auto req = request("190108");
    req["partyType"] = open.feastType;
    req["isOpen"] = open.isOpen;
    gNet::call({.data = req, .ackFunc = bind([this, done, open](const gNet::Reply* r) {
                    if (!r) return;
                    // The cost is taken off locally and can't push the gold below 0: 100 less a
                    // cost of 500 gives 0.
                    userModel::data.gold = std::max<int64_t>(userModel::data.gold - open.costGold, 0);
                    userModel::reduce(open.costProp);
                    data.feastInfo = banquetOf(Value(*r)["info"]);
                    // A new banquet starts without guests, so those of the previous one, and their
                    // scores, must go.
                    data.tNotice.clear();
                    data.leave.clear();
                    // A first entry other than 1 stands for a banquet that is still running, the
                    // same test that reqGoMyFeast makes.
                    data.result = {0};
                    // Lets the main screen show the banquet as open right away, without asking the
                    // server again.
                    data.joinFeastInfo.isOpenFeast = 1;
                    data.joinFeastInfo.openFeastTime = data.feastInfo.openTime;
                    if (done) done();
                })});
}

void feastViewModel::reqRankList(Done done) {
    gNet::call({.data = request("190109"), .ackFunc = bind([this, done](const gNet::Reply* r) {
                    if (!r) return;
                    const Value in(*r);
                    data.myRankInfo = {in["rank"].text(1), in["rank"].text(2)};
                    data.feastScoreRank.clear();
                    // The first and third elements of a row are kept as text, in the order of the
                    // reply.
                    for (const Value row : in["partyScore"]) data.feastScoreRank.push_back({row.text(1), row.text(3)});
                    if (done) done();
                })});
}

void feastViewModel::reqGoMyFeast(Done done) {
    gNet::call({.data = request("190110"), .ackFunc = bind([this, done](const gNet::Reply* r) {
                    if (!r) return;
                    const Value in(*r);
                    // Loads the player's own hall the same way as a foreign one, then adds what
                    // only the host gets: the guests in leave and the result.
                    mappingHall(*r);
                    data.leave.clear();
                    for (const Value row : in["leave"]) data.leave.push_back({row.text(1), row.num(2, kType).value_or(0)});
                    data.result = numbersOf(in["result"], {0, 1});
                    // A first entry of 1 means the banquet has ended. The open flag and its time
                    // are cleared, so the next tap on the host leads to the dialog for holding a
                    // banquet, while feastInfo still describes the one that ended.
                    if (!data.result.empty() && data.result[0] == 1) {
                        data.joinFeastInfo.isOpenFeast = 0;
                        data.joinFeastInfo.openFeastTime = 0;
                    }
                    if (done) done();
                })});
}

}  // namespace scene::map
