/*
 * Turns a successful fixture reply into one that reflects stored campaign progress. load() fills
 * the stronghold and step tables, then apply() looks up the player by guid, settles the fight and
 * writes position, soldiers and enemy into the reply. The tables must be loaded before a player's
 * first command, because a new player's enemy is sized from them at once. Every won step goes
 * through advance(), which moves the position and sizes the next enemy.
 */
#include "devserver/Campaign.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace devserver {

namespace {

using nlohmann::json;

std::int64_t num(const json& v, std::int64_t fallback = 0) {
    return v.is_number() ? v.get<std::int64_t>() : fallback;
}

json refused(const std::string& msg) {
    return {{"stat", 0}, {"msg", msg}};
}

}  // namespace

void Campaign::load(const json& tables, const json& config) {
    if (config.is_object()) {
        startSoldier_ = num(config.value("startSoldier", json()), 0);
        winLoss_ = config.value("winLoss", winLoss_);
        loseDamage_ = config.value("loseDamage", loseDamage_);
        bossShare_ = config.value("bossShare", bossShare_);
    }
    if (!tables.is_object() || !tables.contains("info") || !tables["info"].is_array()) return;
    for (const auto& table : tables["info"]) {
        if (!table.is_array() || table.size() < 3 || !table[2].is_array()) continue;
        const std::string id = table[0].is_string() ? table[0].get<std::string>() : "";
        if (id == "9008") {
            for (const auto& r : table[2]) {
                if (!r.is_array() || r.size() < 10) continue;
                const auto key = std::pair{num(r[0]), num(r[1])};
                // A step count below 1 or not numeric is raised to 1, so every stronghold has a
                // step to win. A repeated key replaces the earlier row.
                strongholds_[key] = {std::max<std::int64_t>(num(r[2], 1), 1), num(r[5]), num(r[9]) == 1};
                chapterSize_[key.first] = std::max(chapterSize_[key.first], key.second);
            }
        } else if (id == "9090") {
            // A non-numeric multiplier still takes a slot as 0, because full() finds multipliers
            // by position.
            for (const auto& v : table[2]) addition_.push_back(v.is_number() ? v.get<double>() : 0);
        }
    }
}

// Requests without a text guid all share one entry.
Campaign::Player& Campaign::player(const json& request) {
    const auto found = request.find("guid");
    const std::string guid = found != request.end() && found->is_string() ? found->get<std::string>() : "";
    auto [it, fresh] = players_.try_emplace(guid);
    if (fresh) {
        it->second.soldier = startSoldier_;
        it->second.left = full(it->second);
    }
    return it->second;
}

const Campaign::Stronghold* Campaign::at(std::int64_t mapID, std::int64_t strongholdID) const {
    auto it = strongholds_.find({mapID, strongholdID});
    return it == strongholds_.end() ? nullptr : &it->second;
}

// A boss ignores the step multiplier. Otherwise 1000 soldiers at a multiplier of 1.25 give 1250,
// and a step past the end of the list counts as 1.
std::int64_t Campaign::full(const Player& p) const {
    const auto* s = at(p.mapID, p.strongholdID);
    if (!s) return 0;
    if (s->isBoss) return s->initSoldier;
    const auto k = static_cast<std::size_t>(p.progress - 1);
    const double factor = k < addition_.size() ? addition_[k] : 1;
    return static_cast<std::int64_t>(std::floor(static_cast<double>(s->initSoldier) * factor));
}

// Cycles through 1 to 20, counting six strongholds a chapter: map 4, stronghold 3 gives (18 + 2) %
// 20 + 1 = 1.
std::int64_t Campaign::npcID(const Player& p) const {
    return ((p.mapID - 1) * 6 + (p.strongholdID - 1)) % 20 + 1;
}

// Tries the next step, then the next stronghold, then the next chapter. After the last chapter the
// position matches no stronghold, so the enemy is 0 and apply() refuses further fights.
void Campaign::advance(Player& p) const {
    const auto* s = at(p.mapID, p.strongholdID);
    if (s && p.progress < s->maxProgress) {
        ++p.progress;
    } else if (at(p.mapID, p.strongholdID + 1)) {
        ++p.strongholdID;
        p.progress = 1;
    } else {
        ++p.mapID;
        p.strongholdID = 1;
        p.progress = 1;
        // Attack counts last for one chapter, so its servants can fight again at the next boss.
        p.servants.clear();
    }
    p.left = full(p);
}

json Campaign::position(const Player& p) const {
    // Map 1, stronghold 2, step 3 reads "0010203".
    char id[16];
    std::snprintf(id, sizeof id, "%03lld%02lld%02lld", static_cast<long long>(p.mapID),
                  static_cast<long long>(p.strongholdID), static_cast<long long>(p.progress));
    return json::array({id, p.mapID, p.strongholdID, p.progress});
}

json Campaign::npc(const Player& p) const {
    return json::array({npcID(p), p.left, p.passID});
}

json Campaign::apply(const std::string& cmd, const json& request, json reply) {
    if (!reply.is_object() || num(reply.value("stat", json()), 0) != 1) return reply;
    if (cmd != "100100" && cmd != "100101" && cmd != "100102" && cmd != "100103" && cmd != "100000") return reply;
    Player& p = player(request);
    const auto* here = at(p.mapID, p.strongholdID);
    // Reads the player when called, so calling it after advance() reports the new position and
    // enemy.
    auto answer = [&](json rand, json source) {
        reply["info"] = json::array({p.soldier});
        reply["map"] = position(p);
        reply["npc"] = npc(p);
        reply["randReward"] = std::move(rand);
        reply["sourceReward"] = std::move(source);
        return reply;
    };
    if (cmd == "100100") {
        reply["info"] = npc(p);
        json servants = json::array();
        for (const auto& [id, a] : p.servants) servants.push_back({id, a.count, a.spent});
        reply["servant"] = servants;
        return reply;
    }
    if (cmd == "100103") {
        char mark[8];
        std::snprintf(mark, sizeof mark, "%03lld%02lld", static_cast<long long>(p.mapID),
                      static_cast<long long>(p.strongholdID));
        p.passID = mark;
        return reply;
    }
    if (cmd == "100000") {
        const auto id = num(request.value("servantID", json()), 0);
        auto it = p.servants.find(id);
        if (num(request.value("attackType", json()), 0) != 1) return reply;
        // A servant recovers once: attack, recover, attack again, and then its count of 2 blocks
        // both recovery and attack.
        if (it == p.servants.end() || it->second.spent != 1 || it->second.count > 1) return refused("该门客无需恢复");
        it->second.spent = 0;
        return reply;
    }
    if (!here) return refused("关卡已全部攻克");
    if (cmd == "100101") {
        if (here->isBoss) return refused("请挑战关底首领");
        if (p.soldier <= 0) return refused("兵力不足，无法开战！");
        // Equal numbers lose. With 1000 soldiers against 500 and a winLoss of 0.8, the win costs
        // 400 and leaves 600.
        if (p.soldier > p.left) {
            p.soldier = std::max<std::int64_t>(
                p.soldier - static_cast<std::int64_t>(std::ceil(static_cast<double>(p.left) * winLoss_)), 0);
            const std::int64_t silver = 200 * p.mapID;
            // Taken before advance(), which resets the step.
            const bool cleared = p.progress >= here->maxProgress;
            advance(p);
            return answer(json::array({json::array({1, 2, 0, silver})}),
                          cleared ? json::array({json::array({2, 71, 0, 1})}) : json::array());
        }
        // A lost fight wears the enemy down but leaves at least 1: 500 soldiers at 0.9 cut 1000 to
        // 550. The damage needs the soldier count, so that is zeroed afterwards.
        p.left = std::max<std::int64_t>(
            p.left - static_cast<std::int64_t>(std::floor(static_cast<double>(p.soldier) * loseDamage_)), 1);
        p.soldier = 0;
        return answer(json::array(), json::array());
    }
    // "100102": one servant's attack on the boss.
    if (!here->isBoss) return refused("尚未到达关底首领");
    const auto id = num(request.value("servantID", json()), 0);
    if (id <= 0) return refused("请选择门客");
    auto& a = p.servants[id];
    if (a.count > 1) return refused("该门客已无法出战");
    if (a.spent == 1) return refused("门客需要恢复后才能再次出战");
    ++a.count;
    a.spent = 1;
    // A share of the boss's full strength, not of what is left: at 0.35 a boss of 1000 goes to
    // 650, 300 and then 0.
    const auto damage = static_cast<std::int64_t>(std::ceil(static_cast<double>(here->initSoldier) * bossShare_));
    p.left = std::max<std::int64_t>(p.left - damage, 0);
    if (p.left > 0) return answer(json::array({json::array({1, 2, 0, 100 * p.mapID})}), json::array());
    // Priced before advance(), which may raise mapID.
    const std::int64_t silver = 2000 * p.mapID;
    advance(p);
    return answer(json::array({json::array({1, 2, 0, silver})}), json::array({json::array({2, 71, 0, 2})}));
}

}  // namespace devserver
