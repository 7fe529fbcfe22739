/*
 * Holds the contest data behind the list: it reads time records and award tables, maps server
 * replies into data, and answers what the player may join or claim. The entry reply fills
 * awardState, which links a contest type to its claim marks and qualifying prop; the lookups on
 * holding, naming and claiming start from there. The player's own rank comes from a separate
 * award-list request, so the claim state of a personal reward depends on both replies. Some
 * results go to the shared userModel and runtimeData instead of staying here.
 */
#include "scene/active/multiListRankViewModel.h"

#include "data/runtimeData.h"
#include "data/serverData.h"
#include "gamelib/gNet.h"
#include "model/modelTables.h"
#include "model/propModel.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/active/activeTime.h"
#include "tools/timelib.h"

using nlohmann::json;

namespace scene::active {

namespace contest {

// All or nothing: a row lacking the type or one of the four times gives no record, so later code
// can use the fields without checking them.
std::optional<Record> recordOf(const json& row) {
    const reply::Value in(row);
    auto type = in.num("smallType");
    auto iStart = in.num("iStart", reply::kTimes), aStart = in.num("aStart", reply::kTimes);
    auto aEnd = in.num("aEnd", reply::kTimes), iEnd = in.num("iEnd", reply::kTimes);
    if (!type || !iStart || !aStart || !aEnd || !iEnd) return std::nullopt;
    return Record{*type, *iStart, *aStart, *aEnd, *iEnd};
}

// The tests run in time order and rely on iStart <= aStart <= aEnd <= iEnd. With 100, 200, 300 and
// 400: 99 gives 1, 199 gives 2, 200 and 300 give 3, 301 and 400 give 4, and 401 gives 5. Starts
// and ends both belong to their phase.
int checkTime(int64_t now, const Record& r) {
    if (now < r.iStart) return 1;
    if (now < r.aStart) return 2;
    if (now <= r.aEnd) return 3;
    if (now <= r.iEnd) return 4;
    return 5;
}

}  // namespace contest

namespace {

const json* tableRow(const char* table, int64_t key) {
    return modelTables::cfgRow(table, key);
}

// The award set of a contest type (multiAreaConfig's areaID).
std::optional<int64_t> awardSet(int64_t type) {
    return modelTables::intField(tableRow("multiAreaConfig", type), "areaID");
}

// Goes from the contest type to its award set, then to that set's row in the given table. The
// result points into the table and is not a copy; null means that a step found nothing or
// rankDetail is not an array.
const json* rankDetail(const char* table, int64_t type) {
    auto set = awardSet(type);
    if (!set) return nullptr;
    const json* detail = modelTables::field(tableRow(table, *set), "rankDetail");
    return detail && detail->is_array() ? detail : nullptr;
}

json awardList(const json* row) {
    const json* list = modelTables::field(row, "rewardFormat");
    return list && list->is_array() ? *list : json::array();
}

}  // namespace

// The player's own district wins over the one in runtimeData, and 0 stands in when neither is
// known. The choice is made once, at construction.
multiListRankViewModel::multiListRankViewModel()
    : areaType(userModel::data.myArea ? *userModel::data.myArea : runtimeData::data.areaType.value_or(0)) {}

bool multiListRankViewModel::getIsOpen() const {
    return !getOpenActive().empty();
}

std::vector<contest::Record> multiListRankViewModel::getOpenActive() const {
    std::vector<contest::Record> out;
    const auto now = timelib::getCurTime();
    for (const auto& row : activeTime::records(9)) {
        auto r = contest::recordOf(row);
        if (r && r->smallType == contest::kYamenContest && r->iStart <= now && now <= r->iEnd) out.push_back(*r);
    }
    return out;
}

// The first row of the type decides: if its times are incomplete the result is empty, and later
// rows are not tried. The listing window is not checked here.
std::optional<contest::Record> multiListRankViewModel::getRankActiveConfig(int64_t type) const {
    for (const auto& row : activeTime::records(9))
        if (reply::Value(row).num("smallType") == type) return contest::recordOf(row);
    return std::nullopt;
}

std::optional<contest::Record> multiListRankViewModel::getRecordAt(int64_t type) const {
    const auto rows = activeTime::records(9);
    // Here the argument is a position counted from 1, not a contest type. The check comes before
    // the cast, since 0 would otherwise wrap round to a huge index.
    if (type < 1 || type > static_cast<int64_t>(rows.size())) return std::nullopt;
    return contest::recordOf(rows[static_cast<std::size_t>(type - 1)]);
}

// Gives 0 when the type has no award state as well as when the prop is not held, so callers need
// just one test, >= 1.
int64_t multiListRankViewModel::heldQualifying(int64_t type) const {
    auto state = data.awardState.find(type);
    if (state == data.awardState.end()) return 0;
    auto prop = userModel::data.props.find(static_cast<int>(state->second.propID));
    return prop == userModel::data.props.end() ? 0 : prop->second.number;
}

// Prefers the name on the held prop. A player without the prop still needs its name for the
// refusal text, so a temporary Prop is set up from the ID instead.
std::string multiListRankViewModel::qualifyingName(int64_t type) const {
    auto state = data.awardState.find(type);
    if (state == data.awardState.end()) return "";
    auto prop = userModel::data.props.find(static_cast<int>(state->second.propID));
    if (prop != userModel::data.props.end() && !prop->second.name.empty()) return prop->second.name;
    propModel::Prop configured;
    configured.setPropID(static_cast<int>(state->second.propID));
    return configured.name;
}

// Although const, this writes to the shared userModel: 1 for a holder of the qualifying prop, 2
// for anyone else.
void multiListRankViewModel::getIsCanJoin(int64_t type) const {
    userModel::data.isPlayer = heldQualifying(type) >= 1 ? 1 : 2;
}

contest::DetailsText multiListRankViewModel::getActiveDetailsText(int64_t type) const {
    const std::string n = qualifyingName(type);
    const std::string g = "衙门分数涨幅";
    return {"活动期间内，拥有【" + n + "】的玩家，活动" + g + "将计入对应区服中，活动结束时将对比各区" + g + "判断胜负。",
            "活动期间，个人活动" + g + "在两个区服中的排名。",
            {"大人未拥有【" + n + "】", "无法参加本次活动"}};
}

// Tiers keep the table's order, because getMyRankType returns a position in this list.
std::vector<contest::Tier> multiListRankViewModel::getRankActiveAwardConfig(int64_t type) const {
    std::vector<contest::Tier> out;
    const json* detail = rankDetail("multiPerRankAward", type);
    if (!detail) return out;
    for (const auto& row : *detail) {
        const reply::Value in(row);
        auto min = in.num("min"), max = in.num("max");
        // A tier without both bounds covers nobody, and keeps its place for the tiers after it.
        if (!min || !max)
            out.push_back({1, 0, awardList(&row)});
        else
            out.push_back({*min, *max, awardList(&row)});
    }
    return out;
}

// Both slots are always there; one stays an empty array when the table has no list for it.
std::array<json, 2> multiListRankViewModel::getAreaAwardLists(int64_t type) const {
    std::array<json, 2> out{json::array(), json::array()};
    if (const json* detail = rankDetail("multiAreaRankAward", type))
        for (int k = 1; k <= 2; ++k) out[static_cast<std::size_t>(k - 1)] = awardList(modelTables::atPosition(*detail, k));
    return out;
}

// Returns the tier's position from 1, or 0 when the rank is unknown or outside the tiers. With
// tiers 1-1, one lacking bounds, and 2-10, rank 5 gives 3. The loop does not stop at a match, so
// of overlapping tiers the last one wins.
int multiListRankViewModel::getMyRankType(int64_t type) const {
    if (!data.perRank) return 0;
    const int64_t r = *data.perRank;
    int found = 0, k = 0;
    for (const auto& tier : getRankActiveAwardConfig(type)) {
        ++k;
        if (tier.min <= r && r <= tier.max) found = k;
    }
    return found;
}

// 0 means claimed, 1 claimable, 2 not available. The kind is checked first because it indexes the
// two claim marks. Kind 2 also needs the qualifying prop and a rank inside a tier, so it stays 2
// until mappingAwardList has stored a numeric rank.
int multiListRankViewModel::rankState(int64_t type, int kind) const {
    if (kind != 1 && kind != 2) return 2;
    auto state = data.awardState.find(type);
    if (state != data.awardState.end() && state->second.claimed[static_cast<std::size_t>(kind - 1)] != 0) return 0;
    if (kind == 1) return 1;
    return heldQualifying(type) >= 1 && getMyRankType(type) > 0 ? 1 : 2;
}

void multiListRankViewModel::reqEnter(EnterCallback done) {
    sendEnter(std::move(done), {{"guid", userModel::data.guid}});
}

// A null reply leaves the earlier state alone. Otherwise the states are built aside and replace
// the old map as a whole, so types absent from the reply disappear. In a row, the second element
// holds the two claim marks and the third the prop ID: [x, [1, 0], 700] means kind 1 is claimed
// and prop 700 qualifies.
void multiListRankViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply) return;
    const reply::Value in(reply);
    const reply::Value rows = in["rankInfo"];
    std::map<int64_t, contest::AwardState> states;
    auto take = [&](int64_t type, const reply::Value& row) {
        contest::AwardState s;
        for (int k = 1; k <= 2; ++k) s.claimed[static_cast<std::size_t>(k - 1)] = row.at(2).num(k).value_or(0);
        s.propID = row.num(3).value_or(0);
        states[type] = s;
    };
    // Rows stand under the contest type: a list by position, or an object keyed by the type.
    if (rows.isList()) {
        // An entry that is not a list is skipped but still uses up its position, so the entry
        // after it keeps its own type.
        for (int64_t t = 1; t <= static_cast<int64_t>(rows.size()); ++t)
            if (rows.at(t).isList()) take(t, rows.at(t));
    } else if (rows.isObject() && reply->is_object() && reply->contains("rankInfo")) {
        for (const auto& [key, row] : (*reply)["rankInfo"].items())
            if (auto t = reply::Value(json(key)).num(); t && reply::Value(row).isList()) take(*t, reply::Value(row));
    }
    data.awardState = std::move(states);
    const reply::Value info = in["info"];
    // A missing or foreign address is kept as it came: the transport refuses to post to it.
    runtimeData::data.areaRankUrl = info.at(1).isText() ? std::optional(info.text(1)) : std::nullopt;
    // Unlike the address, which is reset when missing, the known district is kept if the reply
    // names none.
    if (auto area = info.num(2)) userModel::data.myArea = *area;
}

// Keeps three views of one value: whether a rank came, its text for display, and the number for
// tier matching. For "10000+" the first two are set and perRank stays empty, so getMyRankType
// gives 0.
void multiListRankViewModel::mappingAwardList(const gNet::Reply* r) {
    const reply::Value first = reply::Value(r)["info"].at(1);
    data.perRankKnown = first.present();
    data.perRankShown = first.text();
    // Only a whole number is a rank: "10000+" and any other text are outside the list.
    data.perRank = first.present() && !first.isText() ? first.num() : std::nullopt;
}

void multiListRankViewModel::mappingRankList(const gNet::Reply* r) {
    const reply::Value in(r);
    data.myRankShown = in["info"].text(1);
    data.myGrowth = in["info"].num(2);
    // Each reply replaces the whole list, so asking again does not pile up duplicate rows.
    data.tPlayerData.clear();
    for (const reply::Value row : in["rank"]) data.tPlayerData.push_back({row.num(1), row.text(2), row.num(4), row.num(5)});
}

// The mapping runs before done, so the callback can read the new rank from the model; with no
// reply it gets an empty object. The rankType field carries the contest type.
void multiListRankViewModel::reqAwardList(int64_t activeType, Done done) {
    gNet::call({.data = {{"cmd", "010111_RC"}, {"areaType", areaType}, {"rankType", activeType}},
                .ackFunc = bind([this, done](const gNet::Reply* r) {
                    mappingAwardList(r);
                    if (done) done(r ? *r : json::object());
                })});
}

void multiListRankViewModel::reqRankList(int64_t activeType, Done done) {
    gNet::call({.data = {{"cmd", "010113_RC"}, {"areaType", areaType}, {"rankType", activeType}},
                .ackFunc = bind([this, done](const gNet::Reply* r) {
                    mappingRankList(r);
                    if (done) done(r ? *r : json::object());
                })});
}

void multiListRankViewModel::reqGetAtListAward(int64_t rankType, int awardType, Done done) {
    gNet::call({.data = {{"cmd", "010112_RC"},
                         {"guid", userModel::data.guid},
                         {"rankType", rankType},
                         {"areaType", areaType},
                         {"rewardType", awardType},
                         {"userID", userModel::data.userID}},
                .ackFunc = bind([this, rankType, awardType, done](const gNet::Reply* r) {
                    // Marks the reward as claimed locally, so rankState returns 0 without another
                    // entry request. The check keeps the index within the two slots: award type 2
                    // sets slot 1.
                    if (awardType == 1 || awardType == 2)
                        data.awardState[rankType].claimed[static_cast<std::size_t>(awardType - 1)] = 1;
                    // Credited before done runs, so the callback comes after the reward has been
                    // handed to userModel.
                    if (r && r->is_object() && r->contains("reward")) userModel::award((*r)["reward"]);
                    if (done) done(r ? *r : json::object());
                })});
}

}  // namespace scene::active
