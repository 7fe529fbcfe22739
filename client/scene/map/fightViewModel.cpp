/*
 * Keeps the campaign's state in step with the server's replies and derives the battle and boss
 * figures from it. The position lives in userModel::data.map, shared with the rest of the player
 * record, while the opponent, the boss entries and the servant order live in data. A reply handler
 * updates these first and calls the screen's callback last, so the callback reads the new state.
 * Battle and boss replies are also compared with the old position, which therefore has to stay in
 * place until the result kind is known. The figures are computed from the config tables on each
 * call and fall back to null, empty or zero when the position or a row is absent.
 */
#include "scene/map/fightViewModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/storageData.h"
#include "gamelib/Screen.h"
#include "gamelib/gDebug.h"
#include "gamelib/gFunc.h"
#include "gamelib/gNet.h"
#include "gamelib/gReq.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/servantModel.h"

namespace scene::map {

namespace {

using nlohmann::json;
using modelTables::asInt;
using modelTables::atPosition;

constexpr int kRestoreProp = 71;

// A story mark as five digits; a number loses its leading zeros on the wire.
std::string toPassID(const json* v) {
    if (!v) return "";
    std::string text;
    if (v->is_string()) {
        text = v->get<std::string>();
    } else if (auto n = asInt(v); n && *n >= 0 && *n <= 99999) {
        // Pads 1002 to "01002", chapter 10 and stronghold 2. The range test above holds the result
        // to five characters, which fit the buffer with their terminator.
        char buf[8];
        std::snprintf(buf, sizeof buf, "%05lld", static_cast<long long>(*n));
        text = buf;
    }
    // Text passes only as exactly five digits. getPassID later tests just the length and hands the
    // parts to std::stoll, which throws when it finds no digits.
    if (text.size() != 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return "";
    return text;
}

// Stronghold taunts, boss taunts and pin layouts live in fightTexts.cpp.
}  // namespace

// Takes over the saved servant order. A missing value, or one other than 0 and 1, leaves upDown at
// 0.
fightViewModel::fightViewModel() {
    const auto& user = storageData::data["UserData"];
    if (user.is_object())
        if (auto v = asInt(modelTables::field(&user, "fightViewUpDown")); v && (*v == 0 || *v == 1))
            data.upDown = static_cast<int>(*v);
}

// ---- Position ----

std::optional<userModel::MapPosition> fightViewModel::toPosition(const json& map) {
    if (!map.is_array() || map.empty()) return std::nullopt;
    userModel::MapPosition pos;
    const json& first = map[0];
    if (first.is_string()) {
        pos.mapDetailID = first.get<std::string>();
    } else if (auto n = asInt(&first); n && *n >= 0 && *n <= 9999999) {
        // The identifier has seven digits and is padded like the story mark: 100203 becomes
        // "0100203".
        char buf[12];
        std::snprintf(buf, sizeof buf, "%07lld", static_cast<long long>(*n));
        pos.mapDetailID = buf;
    }
    // The split has to succeed even when slots 2 to 4 are all given, because it supplies their
    // defaults.
    const auto detail = gFunc::splitMapDetailID(pos.mapDetailID);
    if (!detail) return std::nullopt;
    // Slots 2 to 4 default to the identifier's; one present but not a number spoils the whole.
    const auto slot = [&map](int64_t k, int64_t fallback) -> std::optional<int64_t> {
        const json* v = atPosition(map, k);
        return v ? asInt(v) : std::optional<int64_t>(fallback);
    };
    const auto mapID = slot(2, detail->mapID), strongholdID = slot(3, detail->strongholdID),
               progress = slot(4, detail->progress);
    if (!mapID || !strongholdID || !progress) return std::nullopt;
    pos.mapID = *mapID;
    pos.strongholdID = *strongholdID;
    pos.progress = *progress;
    // Chapters, strongholds and steps count from 1. A zero or negative part refuses the whole
    // position, and takePosition then keeps the stored one.
    if (pos.mapID < 1 || pos.strongholdID < 1 || pos.progress < 1) return std::nullopt;
    return pos;
}

// The later tests override the earlier ones, so the widest change wins: going from chapter 1,
// stronghold 5, step 3 to chapter 2, stronghold 1, step 1 changes all three parts and gives
// kNewChapter. If either position is missing, the kind is kUnchanged.
int fightViewModel::getJumType(const std::optional<userModel::MapPosition>& next) {
    const auto& cur = userModel::data.map;
    if (!next || !cur) return kUnchanged;
    int kind = kUnchanged;
    if (next->progress != cur->progress) kind = kNewStep;
    if (next->strongholdID != cur->strongholdID) kind = kNewStronghold;
    if (next->mapID != cur->mapID) kind = kNewChapter;
    return kind;
}

// The campaign is over once the chapter number exceeds the count of map rows: with 30 rows,
// chapter 30 is still being played and 31 means complete. This relies on chapters being numbered
// from 1 without gaps. No position counts as not complete.
bool fightViewModel::isComplete() {
    const auto& pos = userModel::data.map;
    if (!pos) return false;
    return pos->mapID > static_cast<int64_t>(modelTables::cfgRows("map").size());
}

std::optional<userModel::MapPosition> fightViewModel::getCurMap() {
    return userModel::data.map;
}

const json* fightViewModel::getCurMapConfg() {
    if (!userModel::data.map || isComplete()) return nullptr;
    return modelTables::cfgRow("map", userModel::data.map->mapID);
}

// Has no isComplete test, unlike getCurMapConfg, so after the last chapter it still asks for the
// row of the chapter just finished.
const json* fightViewModel::getPreCurMapConfg() {
    if (!userModel::data.map) return nullptr;
    return modelTables::cfgRow("map", userModel::data.map->mapID - 1);
}

const json* fightViewModel::getStrongholdConfig(int64_t mapID, int64_t strongholdID) {
    for (const auto* row : modelTables::cfgRows("mapStronghold"))
        if (modelTables::intField(row, "mapID") == mapID && modelTables::intField(row, "strongholdID") == strongholdID)
            return row;
    return nullptr;
}

// Keeps the table's order; a chapter without rows gives an empty list.
std::vector<const json*> fightViewModel::getChapterStrongholds(int64_t mapID) {
    std::vector<const json*> out;
    for (const auto* row : modelTables::cfgRows("mapStronghold"))
        if (modelTables::intField(row, "mapID") == mapID) out.push_back(row);
    return out;
}

const json* fightViewModel::getCurStrongholdConfig() {
    const auto& pos = userModel::data.map;
    return pos ? getStrongholdConfig(pos->mapID, pos->strongholdID) : nullptr;
}

const json* fightViewModel::getNpcConfig(int64_t npcID) {
    return modelTables::cfgRow("mapNPC", npcID);
}

// The enemy's full soldiers at the current step: the stronghold's initSoldier times the factor
// that mapStrongholdAddition holds for this progress, rounded down. A base of 1000 and a factor of
// 1.25 give 1250. Without a position, a base or a factor the answer is 0.
int64_t fightViewModel::getCurProgressSoldier() {
    const auto& pos = userModel::data.map;
    const auto initSoldier = modelTables::numField(getCurStrongholdConfig(), "initSoldier");
    if (!pos || !initSoldier) return 0;
    const auto factor = modelTables::asNum(atPosition(modelTables::cfgTable("mapStrongholdAddition"), pos->progress));
    if (!factor) return 0;
    const double full = std::floor(*initSoldier * *factor);
    // Hostile tables: keep the product a count the bars and texts can hold.
    return static_cast<int64_t>(std::clamp(full, 0.0, 1e15));
}

// A tenth of the step's soldiers, raised by 1% per step and rounded down: 2000 soldiers at step 5
// give 200 * 1.05 = 210.
int64_t fightViewModel::getCurProgressForce() {
    const auto& pos = userModel::data.map;
    if (!pos) return 0;
    // With soldiers capped at 1e15, this bound keeps the result near 1e18 at most, which int64_t
    // can hold. Converting a double beyond its range would be undefined behaviour.
    const double step = static_cast<double>(std::clamp<int64_t>(pos->progress, 0, 1000000));
    return static_cast<int64_t>(std::floor(static_cast<double>(getCurProgressSoldier()) / 10 * (1 + step * 0.01)));
}

// Finds the row through the identifier, not through mapID and strongholdID, which a reply can set
// separately. The boss has the plain initSoldier as its HP, without the step factor that
// getCurProgressSoldier applies.
int64_t fightViewModel::getBossBlood() {
    const auto& pos = userModel::data.map;
    if (!pos) return 0;
    const auto detail = gFunc::splitMapDetailID(pos->mapDetailID);
    if (!detail) return 0;
    const auto hp = modelTables::intField(getStrongholdConfig(detail->mapID, detail->strongholdID), "initSoldier");
    return std::max<int64_t>(hp.value_or(0), 0);
}

// Splits the mark into its numbers: "01203" gives chapter 12 and stronghold 3. No opponent or an
// empty mark gives nullopt.
std::optional<std::pair<int64_t, int64_t>> fightViewModel::getPassID() const {
    if (!data.npc || data.npc->passID.size() != 5) return std::nullopt;
    return std::pair<int64_t, int64_t>{std::stoll(data.npc->passID.substr(0, 3)),
                                       std::stoll(data.npc->passID.substr(3, 2))};
}

// ---- Records ----

fightViewModel::Npc fightViewModel::toNpc(const json& info, const std::optional<Npc>& before) {
    // Values the list leaves out keep what they had in `before`, so a partial record changes only
    // what it carries. With nullopt, as on entering, they start from zero and an empty mark.
    Npc npc = before.value_or(Npc{});
    if (!info.is_array()) return npc;
    if (auto v = asInt(atPosition(info, 1))) npc.npcID = *v;
    if (auto v = asInt(atPosition(info, 2))) npc.soldier = std::max<int64_t>(*v, 0);
    // A mark that is present but malformed clears the old one; only an absent mark keeps it.
    if (const auto* mark = atPosition(info, 3)) npc.passID = toPassID(mark);
    return npc;
}

void fightViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply || !reply->is_object()) return;
    data.npc = toNpc(reply::Value(*reply)["info"].json(), std::nullopt);
    // Cleared before the list is examined, so a reply without servants leaves no entries of an
    // earlier boss behind.
    data.servants.clear();
    const json& list = reply::Value(*reply)["servant"].json();
    if (!list.is_array()) return;
    for (const auto& row : list) {
        const auto id = asInt(atPosition(row, 1));
        // The range is tested while the id is still 64 bits wide, so the cast to int below cannot
        // change it.
        if (!id || *id < 1 || *id > 1000000) continue;
        data.servants.push_back({static_cast<int>(*id), std::max<int64_t>(asInt(atPosition(row, 2)).value_or(0), 0),
                                 asInt(atPosition(row, 3)).value_or(0) == 1 ? 1 : 0});
    }
}

// A finished campaign has no opponent to ask for: done runs at once with null and the records stay
// as they are. When the request itself yields a null reply, done is not called.
void fightViewModel::reqEnter(EnterCallback done) {
    if (isComplete()) {
        if (done) done(nullptr);
        return;
    }
    gNet::call({.data = request("100100"), .ackFunc = bind([this, done](const gNet::Reply* reply) {
                    if (!reply) return;
                    mappingEnter(reply);
                    if (done) done(reply);
                })});
}

namespace {

// What every battle and attack reply does to the player record first, and the awards shown.
userModel::AwardList takeAwards(const gNet::Reply& reply) {
    // Both lists are credited to the player, then joined for display with the random awards first.
    // An item found in both lists is shown twice, not summed.
    const auto rand = userModel::toAwardList(reply::Value(reply)["randReward"].json());
    const auto source = userModel::toAwardList(reply::Value(reply)["sourceReward"].json());
    userModel::award(rand);
    userModel::award(source);
    auto shown = rand;
    shown.insert(shown.end(), source.begin(), source.end());
    return shown;
}

// Without a usable position the stored one stays, and a `map` that was sent but refused is logged.
// The soldier count is taken either way, and has to come after takeAwards for the reason given
// below.
void takePosition(const gNet::Reply& reply, const std::optional<userModel::MapPosition>& next) {
    if (next) {
        userModel::data.map = next;
    } else if (reply.contains("map")) {
        gDebug::print("campaign: reply position ignored: " + reply::Value(reply)["map"].json().dump());
    }
    // The reply's count wins over whatever the award lists did to the soldiers.
    if (auto soldier = reply::Value(reply)["info"].num(1))
        userModel::data.soldier = std::max<int64_t>(*soldier, 0);
}

}  // namespace

void fightViewModel::reqFight(std::function<void(int, const Awards&)> done) {
    gNet::call({.data = request("100101"), .ackFunc = bind([this, done](const gNet::Reply* reply) {
                    if (!reply || !reply->is_object()) return;
                    const auto shown = takeAwards(*reply);
                    const auto next = toPosition(reply::Value(*reply)["map"].json());
                    // Has to run before takePosition: once the new position is stored, the
                    // comparison would find no difference and report kUnchanged for every win.
                    const int kind = getJumType(next);
                    data.npc = toNpc(reply::Value(*reply)["npc"].json(), data.npc);
                    takePosition(*reply, next);
                    if (done) done(kind, shown);
                })});
}

void fightViewModel::reqBoss(int servantID, std::function<void(const BossResult&)> done) {
    auto req = request("100102");
    req["servantID"] = servantID;
    gNet::call({.data = req, .ackFunc = bind([this, servantID, done](const gNet::Reply* reply) {
                    if (!reply || !reply->is_object()) return;
                    BossResult r;
                    r.awards = takeAwards(*reply);
                    // The attack is counted here, not read from the reply. A known servant gets
                    // one more fight and is spent; a new one starts with one fight and spent.
                    if (auto* e = entryOf(servantID)) {
                        ++e->fightCount;
                        e->spent = 1;
                    } else {
                        data.servants.push_back({servantID, 1, 1});
                    }
                    // Read before data.npc is replaced, since the damage is the difference: 500
                    // before and 320 in the reply give 180. A reply without HP falls back to this
                    // value and shows no damage.
                    const int64_t before = data.npc ? data.npc->soldier : 0;
                    const json& npc = reply::Value(*reply)["npc"].json();
                    const int64_t replyHp = std::max<int64_t>(asInt(atPosition(npc, 2)).value_or(before), 0);
                    r.hpLeft = replyHp;
                    // A reply that raised the HP shows no damage rather than a negative one.
                    r.damage = std::max<int64_t>(before - r.hpLeft, 0);
                    const auto next = toPosition(reply::Value(*reply)["map"].json());
                    r.kind = getJumType(next);
                    // A new chapter means the boss fell, and the count in the reply is no longer
                    // its HP. With 300 HP before and 1200 in the reply, the lines above would give
                    // 1200 left and no damage; here it becomes 0 left and 300 damage.
                    if (r.kind == kNewChapter) {
                        r.hpLeft = 0;
                        r.damage = before;
                    }
                    // The opponent keeps the reply's count: after a fallen boss it is the next
                    // chapter's first enemy, whatever the panel shows of the boss.
                    Npc kept = data.npc.value_or(Npc{});
                    // Only the id and the count are replaced; the story mark carries over.
                    if (auto v = asInt(atPosition(npc, 1))) kept.npcID = *v;
                    kept.soldier = replyHp;
                    data.npc = kept;
                    takePosition(*reply, next);
                    // The entries belong to one boss, so they go when it falls. The test uses
                    // hpLeft because replyHp may already count the next enemy.
                    if (r.hpLeft == 0) data.servants.clear();
                    if (done) done(r);
                })});
}

void fightViewModel::reqPassDrama(std::function<void()> done) {
    gNet::call({.data = request("100103"), .ackFunc = bind([this, done](const gNet::Reply* reply) {
                    if (!reply) return;
                    // Moves the story mark to the current stronghold by taking the identifier
                    // without its last two digits: "0120304" gives "01203". An identifier of
                    // another length leaves the mark alone, but done still runs.
                    if (userModel::data.map && userModel::data.map->mapDetailID.size() == 7) {
                        Npc npc = data.npc.value_or(Npc{});
                        npc.passID = userModel::data.map->mapDetailID.substr(0, 5);
                        data.npc = npc;
                    }
                    if (done) done();
                })});
}

void fightViewModel::reqRestore(int servantID, std::function<void()> done) {
    gReq::reqRestoreServant(servantID, 1, kRestoreProp, bind([this, servantID, done] {
                                // Looked up again when the reply arrives, since a pointer kept
                                // across the request would dangle once the vector grows or is
                                // cleared. Only the spent flag is reset; the fight count stays.
                                if (auto* e = entryOf(servantID)) e->spent = 0;
                                if (done) done();
                            }));
}

// ---- Servants against the boss ----

fightViewModel::BossEntry* fightViewModel::entryOf(int servantID) {
    // The pointer leads into data.servants and is good only until an entry is added or the list is
    // cleared.
    for (auto& e : data.servants)
        if (e.servantID == servantID) return &e;
    return nullptr;
}
const fightViewModel::BossEntry* fightViewModel::entryOf(int servantID) const {
    return const_cast<fightViewModel*>(this)->entryOf(servantID);
}

// 0 is ready, 1 is spent after one fight, 2 has fought more than once. A first attack gives 1, a
// restore brings the servant back to 0, and a second attack gives 2, which no restore changes
// because the fight count is tested first.
int fightViewModel::getServantStatus(int servantID) const {
    const auto* e = entryOf(servantID);
    if (!e) return 0;
    if (e->fightCount > 1) return 2;
    return e->spent == 1 ? 1 : 0;
}

// Collects the servants whose spent flag is set; getNotCombat uses the set to leave them out.
std::set<int> fightViewModel::canBattle() const {
    std::set<int> out;
    for (const auto& e : data.servants)
        if (e.spent == 1) out.insert(e.servantID);
    return out;
}

// The values are limited to 1 and 2 because getServantOrder uses them as indexes into its three
// groups.
std::map<int, int> fightViewModel::isBattle() const {
    std::map<int, int> out;
    for (const auto& e : data.servants)
        if (e.spent == 1 && (e.fightCount == 1 || e.fightCount == 2)) out[e.servantID] = static_cast<int>(e.fightCount);
    return out;
}

namespace {

// Looks up each fight value once, before sorting, instead of in every comparison. Order 1 puts the
// weakest first, any other value the strongest, and equal servants keep their incoming order.
void byFight(std::vector<int>& ids, int order) {
    std::vector<std::pair<int64_t, int>> keyed;
    keyed.reserve(ids.size());
    for (int id : ids) keyed.emplace_back(servantModel::getFightValue(id), id);
    std::stable_sort(keyed.begin(), keyed.end(), [order](const auto& a, const auto& b) {
        return order == 1 ? a.first < b.first : a.first > b.first;
    });
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = keyed[i].second;
}

std::vector<int> unlockedServants() {
    std::vector<int> out;
    for (const auto& [id, s] : userModel::data.servants)
        if (s.isLock == 0) out.push_back(id);
    return out;
}

}  // namespace

// Servants without a mark in isBattle come first, then those marked 1, then those marked 2. Each
// group is sorted by itself, so a strong spent servant still stands behind a weak ready one.
std::vector<int> fightViewModel::getServantOrder(int order) const {
    const auto marks = isBattle();
    std::vector<int> groups[3];
    for (int id : unlockedServants()) {
        const auto it = marks.find(id);
        groups[it == marks.end() ? 0 : it->second].push_back(id);
    }
    std::vector<int> out;
    for (auto& g : groups) {
        byFight(g, order);
        out.insert(out.end(), g.begin(), g.end());
    }
    return out;
}

std::vector<int> fightViewModel::getNotCombat() const {
    const auto spent = canBattle();
    std::vector<int> out;
    for (int id : unlockedServants())
        if (!spent.count(id)) out.push_back(id);
    byFight(out, data.upDown);
    // The result is never empty: a single 0 says that no unlocked servant is left to send.
    if (out.empty()) out.push_back(0);
    return out;
}

gUI::melee::Figures fightViewModel::getRoleFigure(int64_t mySoldier, int64_t enemySoldier) {
    return gUI::melee::getRoleFigure(mySoldier, enemySoldier, userModel::data.soldier);
}

void fightViewModel::setUpDown(int upDown) {
    data.upDown = upDown == 1 ? 1 : 0;
    auto& user = storageData::data["UserData"];
    // A string key on a JSON value that is neither an object nor null throws, so an unusable
    // UserData is replaced before the write.
    if (!user.is_object()) user = json::object();
    user["fightViewUpDown"] = data.upDown;
    storageData::saveStroage();
}

}  // namespace scene::map
