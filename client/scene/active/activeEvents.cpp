// The models of the timed events: rank-climb (category 1) and limited-time goals (category 2).
#include <algorithm>

#include "gamelib/gNet.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/active/atlistRankViewModel.h"
#include "scene/active/limitAwardViewModel.h"
#include "tools/timelib.h"

using nlohmann::json;

namespace scene::active {

namespace {
// An event stays listed after its aEnd until iEnd. The time is read once, before the loop, so that
// the records are judged against the same moment.
std::vector<activeTime::Record> listedFromStart(int category) {
    std::vector<activeTime::Record> out;
    const auto now = timelib::getCurTime();
    for (const auto& r : activeTime::list(category))
        if (r.listedFromStart(now)) out.push_back(r);
    return out;
}
}  // namespace

// ---- rank-climb ----

namespace rankClimb {
// Types 1 to 9 index the array one lower, so 1 gives 势力涨幅; other values give an empty string. The
// 9 has to grow with the array.
std::string typeName(int64_t type) {
    static const char* const names[] = {"势力涨幅",     "亲密度涨幅", "衙门涨幅", "关卡涨幅", "经验涨幅",
                                        "宴会分数涨幅", "银两消耗",   "粮食消耗", "士兵消耗"};
    return type >= 1 && type <= 9 ? names[type - 1] : "";
}
// An empty string counts as unranked. The type test must come first, because get_ref throws when
// the value is not a string.
std::optional<int64_t> rankOf(const json& rank) {
    if (rank.is_string() && rank.get_ref<const std::string&>().empty()) return std::nullopt;
    return reply::Value(rank).num();
}
}  // namespace rankClimb

void atlistRankViewModel::reqEnter(EnterCallback done) {
    gNet::call({.data = request("090700"), .ackFunc = bind([this, done](const gNet::Reply* r) {
                    mappingEnter(r);
                    if (done) done(r);
                })});
}

// A null reply leaves the former rows in place; otherwise the map is emptied first, so types
// absent from the reply disappear. Rows are [type, rank, state], counted from 1: [3, 12, 0] stores
// rank 12 and state 0 under type 3. An absent rank is kept as null.
void atlistRankViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply) return;
    data.atListinfo.clear();
    for (const reply::Value row : reply::Value(*reply)["info"]) {
        const auto type = row.num(1);
        if (!type) continue;
        data.atListinfo[*type] = {row.at(2).present() ? row.at(2).json() : json(), row.num(3).value_or(0)};
    }
}

std::vector<activeTime::Record> atlistRankViewModel::getOpenAcctive() const { return listedFromStart(1); }

std::optional<activeTime::Record> atlistRankViewModel::getRankActiveConfig(int64_t type) const {
    return activeTime::firstOfType(1, type);
}

const json* atlistRankViewModel::getRankActiveAwardConfig(int64_t type) const {
    for (const json* row : modelTables::cfgRows(type == rankClimb::kAllianceType ? "rankGrowth2" : "rankGrowth"))
        if (modelTables::intField(row, "rankType") == type) return row;
    return nullptr;
}

// The worst rank that still earns an award is the max of the last tier, so the tiers have to be in
// rising order: max 1, 10 and 100 give 100. Without tiers it is 0, which no rank from 1 up can
// meet.
int64_t atlistRankViewModel::bound(int64_t type) const {
    const json* tiers = modelTables::field(getRankActiveAwardConfig(type), "rankDetail");
    if (!tiers || !tiers->is_array() || tiers->empty()) return 0;
    return modelTables::intField(&tiers->back(), "max").value_or(0);
}

// Ordinary types pass when rank <= bound: with bound 100, rank 100 passes and 101 does not. The
// alliance type also depends on its claim state: 3 passes whatever the rank, 2 needs a rank within
// the bound, and other states fail.
bool atlistRankViewModel::checkInRank(const json& rank, int64_t bound, int64_t type) const {
    const auto r = rankClimb::rankOf(rank);
    const bool inTiers = r && *r <= bound;
    if (type != rankClimb::kAllianceType) return inTiers;
    const int64_t state = claimState(type);
    if (state == 3) return true;
    return state == 2 && inTiers;
}

// State 1 is what reqClaim writes for an ordinary type, so an award already taken no longer counts
// as in rank.
bool atlistRankViewModel::checkInRankByRankType(const json& rank, int64_t type) const {
    if (claimState(type) == 1) return false;
    return checkInRank(rank, bound(type), type);
}

// The two kinds mark an open award differently: the alliance type by state 2 with a rank in the
// tiers, the others by state 0 alone, which is also what claimState gives for a type without a
// row.
bool atlistRankViewModel::rankState(int64_t type) const {
    if (type == rankClimb::kAllianceType) return claimState(type) == 2 && checkInRank(myRank(type), bound(type), type);
    return claimState(type) == 0;
}

json atlistRankViewModel::myRank(int64_t type) const {
    auto it = data.atListinfo.find(type);
    return it == data.atListinfo.end() ? json() : it->second.rank;
}

int64_t atlistRankViewModel::claimState(int64_t type) const {
    auto it = data.atListinfo.find(type);
    return it == data.atListinfo.end() ? 0 : it->second.state;
}

// Both lists replace the former ones, whichever type they were for. The first field of info is the
// player's current rank and is copied into atListinfo, so that myRank agrees with the list just
// loaded.
void atlistRankViewModel::reqRankList(int64_t type, std::function<void(const gNet::Reply&)> done) {
    auto req = request(type == rankClimb::kAllianceType ? "090703" : "090701");
    req["rankType"] = type;
    gNet::call({.data = req, .ackFunc = bind([this, type, done](const gNet::Reply* r) {
                    const reply::Value in(r);
                    data.tPlayerData = in["rank"].isList() ? in["rank"].json() : json::array();
                    data.tMyData = in["info"].isList() ? in["info"].json() : json::array();
                    if (in["info"].at(1).present()) data.atListinfo[type].rank = in["info"].at(1).json();
                    if (done) done(r ? *r : json::object());
                })});
}

// The state is written before done runs, so a redraw from the callback sees the award as taken.
// The codes 3 and 1 are the ones checkInRank and checkInRankByRankType test for. done gets null
// when the reply carries no reward list.
void atlistRankViewModel::reqClaim(int64_t type, std::function<void(const json& reward)> done) {
    const bool alliance = type == rankClimb::kAllianceType;
    auto req = request(alliance ? "090704" : "090702");
    req["rankType"] = type;
    gNet::call({.data = req, .ackFunc = bind([this, type, alliance, done](const gNet::Reply* r) {
                    data.atListinfo[type].state = alliance ? 3 : 1;
                    const reply::Value reward = reply::Value(r)["reward"];
                    if (reward.isList()) userModel::award(reward.json());
                    if (done) done(reward.isList() ? reward.json() : json());
                })});
}

// ---- limited-time goals ----

void limitAwardViewModel::reqEnter(EnterCallback done) {
    gNet::call({.data = request("090500"), .ackFunc = bind([this, done](const gNet::Reply* r) {
                    mappingEnter(r);
                    if (done) done(r);
                })});
}

// Unlike the rank-climb model, the map is not emptied: a row replaces its own type and the others
// stay. Rows are [type, progress, claimed goals], so [2, 500, [100, 200]] means progress 500 with
// goals 100 and 200 taken.
void limitAwardViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply) return;
    for (const reply::Value row : reply::Value(*reply)["info"]) {
        const auto type = row.num(1);
        if (!type) continue;
        Progress p{row.num(2).value_or(0), {}};
        for (const reply::Value g : row.at(3))
            if (auto v = g.num()) p.claimed.push_back(*v);
        data.limit[*type] = std::move(p);
    }
}

std::vector<activeTime::Record> limitAwardViewModel::getOpenAcctive() const { return listedFromStart(2); }

const json* limitAwardViewModel::getLimitActiveConfig(int64_t type) const {
    for (const json* row : modelTables::cfgRows("activeLimit"))
        if (modelTables::intField(row, "acitveType") == type) return row;
    return nullptr;
}

// Entries that toAwardEntry rejects are dropped, but their goal stays in the list, so positions
// still match the configuration; getIsGetAward relies on that.
std::vector<limitAwardViewModel::Goal> limitAwardViewModel::goals(int64_t type) const {
    std::vector<Goal> out;
    const json* list = modelTables::field(getLimitActiveConfig(type), "reward");
    if (!list || !list->is_array()) return out;
    for (const auto& g : *list) {
        Goal goal{modelTables::intField(&g, "goal").value_or(0), {}};
        if (const json* awards = modelTables::field(&g, "rewardFormat"); awards && awards->is_array())
            for (const auto& e : *awards)
                if (auto a = userModel::toAwardEntry(e)) goal.awards.push_back(*a);
        out.push_back(std::move(goal));
    }
    return out;
}

// Drops everything up to and including 年, so a date written 2024年5月1日 becomes 5月1日. The character
// takes several bytes, hence its size and not 1.
std::string limitAwardViewModel::getLimitActiveDate(const activeTime::Record& r) const {
    auto monthDay = [](int64_t t) {
        const std::string s = timelib::formatDate(t);
        const auto year = s.find("年");
        return year == std::string::npos ? s : s.substr(year + std::string("年").size());
    };
    return monthDay(r.aStart) + "-" + monthDay(r.aEnd);
}

// The first unclaimed goal alone decides, so the goals have to be in rising order. With goals 100,
// 200 and 300 and 100 claimed, progress 250 gives true and 150 gives false. The lookup may insert
// an entry, which is why the method is not const.
bool limitAwardViewModel::getRed(const activeTime::Record& r) {
    const auto list = goals(r.smallType);
    if (list.empty()) return false;
    Progress& p = data.limit[r.smallType];  // a type without a row counts as nothing done
    for (const auto& g : list)
        if (std::find(p.claimed.begin(), p.claimed.end(), g.goal) == p.claimed.end()) return g.goal <= p.progress;
    return false;
}

// Positions count from 1, but claimed holds goal values, so the position is turned into its value
// first: with goals 100 and 200, position 2 searches for 200.
bool limitAwardViewModel::getIsGetAward(int64_t type, int goalPosition) const {
    const auto list = goals(type);
    if (goalPosition < 1 || goalPosition > static_cast<int>(list.size())) return false;
    auto it = data.limit.find(type);
    if (it == data.limit.end()) return false;
    const auto& claimed = it->second.claimed;
    return std::find(claimed.begin(), claimed.end(), list[goalPosition - 1].goal) != claimed.end();
}

int64_t limitAwardViewModel::progressOf(int64_t type) const {
    auto it = data.limit.find(type);
    return it == data.limit.end() ? 0 : it->second.progress;
}

void limitAwardViewModel::reqGetLimitRank(int64_t type, std::function<void(const gNet::Reply&)> done) {
    auto req = request("090501");
    req["limitType"] = type;
    gNet::call({.data = req, .ackFunc = bind([this, done](const gNet::Reply* r) {
                    const reply::Value in(r);
                    data.limitRank = in["rank"].isList() ? in["rank"].json() : json::array();
                    data.limitInfo = in["info"].isList() ? in["info"].json() : json::array();
                    if (done) done(r ? *r : json::object());
                })});
}

// goal is the threshold itself, not its position. It joins the claimed list before done runs, so
// getRed and getIsGetAward are up to date in the callback.
void limitAwardViewModel::reqGetLimitAward(int64_t type, int64_t goal, std::function<void(const json& reward)> done) {
    auto req = request("090502");
    req["limitType"] = type;
    req["goal"] = goal;
    gNet::call({.data = req, .ackFunc = bind([this, type, goal, done](const gNet::Reply* r) {
                    const reply::Value reward = reply::Value(r)["reward"];
                    if (reward.isList()) userModel::award(reward.json());
                    data.limit[type].claimed.push_back(goal);
                    if (done) done(reward.isList() ? reward.json() : json());
                })});
}

}  // namespace scene::active
