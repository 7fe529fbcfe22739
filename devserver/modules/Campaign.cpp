// The campaign: the role's position, the enemy of its step, the boss's HP and the servants that
// attacked it. Battles are decided here, as a game server would: the role's soldiers against the
// enemy's, a boss falling after a few servants' attacks. Tables "9008" (strongholds) and "9090"
// (the steps' multipliers); content/campaign.json holds the rules' shares.
#include <cmath>
#include <cstdio>

#include "devserver/Module.h"
#include "devserver/modules/Alliance.h"
#include "devserver/modules/Raid.h"

namespace devserver {
namespace {

// Each command builds a Campaign over the role's saved state, which restores the position and
// fills in what is missing. Ordinary steps are fought with the role's soldiers, bosses with single
// servants; a win pays awards and moves the position on, a failed attempt leaves the enemy
// weakened. Enemy strength and servant records are written straight into the state, but the
// position lives in the object until save(), which battleReply() calls. Values that depend on the
// current place must be read before advance().
struct Stronghold {
    std::int64_t maxProgress = 1, initSoldier = 0;
    bool isBoss = false;
};

// 9008 [mapID, strongholdID, maxProgress, initForce, forceAddition, initSoldier, soldierAddition,
// addressID, addressName, isBoss, battleImageID]
std::optional<Stronghold> stronghold(const Call& c, std::int64_t mapID, std::int64_t id) {
    for (const auto& r : c.config().rows("9008"))
        if (whole(at(r, 1)) == mapID && whole(at(r, 2)) == id)
            return Stronghold{std::max<std::int64_t>(whole(at(r, 3), 1), 1), whole(at(r, 6)), whole(at(r, 10)) == 1};
    return std::nullopt;
}

// Shares come from content, with the caller's fallback when the entry is missing or not a number.
double rule(const Call& c, const char* name, double fallback) {
    const json& v = field(c.content("campaign"), name);
    return v.is_number() ? v.get<double>() : fallback;
}

struct Place {
    std::int64_t mapID = 1, strongholdID = 1, progress = 1;
};

class Campaign {
  public:
    explicit Campaign(Call& c) : c_(c), s_(c.state("campaign")) {
        const json& map = field(s_, "map");
        // The saved map is [id, mapID, strongholdID, progress], indexed from 0 here, while at()
        // counts from 1. Anything shorter leaves the starting place.
        if (map.is_array() && map.size() >= 4)
            place_ = {std::max<std::int64_t>(whole(map[1], 1), 1), std::max<std::int64_t>(whole(map[2], 1), 1),
                      std::max<std::int64_t>(whole(map[3], 1), 1)};
        // Needs the place restored above, because full() looks up the current stronghold. A
        // present value is kept, so damage lasts between requests.
        if (!s_.contains("left")) s_["left"] = full();
        if (!s_["servants"].is_object()) s_["servants"] = json::object();
    }

    std::optional<Stronghold> here() const { return stronghold(c_, place_.mapID, place_.strongholdID); }

    // Enemy strength at full. A boss uses its table value; other steps multiply it by the factor
    // at their progress, or by 1 when there is none: 1001 soldiers at 1.5 give 1501. Past the last
    // stronghold it is 0.
    std::int64_t full() const {
        const auto s = here();
        if (!s) return 0;
        if (s->isBoss) return s->initSoldier;
        const json& factors = c_.config().rows("9090");
        const auto k = static_cast<std::size_t>(place_.progress);
        const double factor = at(factors, k).is_number() ? at(factors, k).get<double>() : 1;
        return static_cast<std::int64_t>(std::floor(static_cast<double>(s->initSoldier) * factor));
    }

    std::int64_t left() const { return whole(s_["left"]); }
    void setLeft(std::int64_t v) { s_["left"] = v; }

    json position() const {
        char id[32];
        // Fixed widths of 3, 2 and 2 digits: map 12, stronghold 3, step 4 gives "0120304".
        std::snprintf(id, sizeof id, "%03lld%02lld%02lld", static_cast<long long>(place_.mapID),
                      static_cast<long long>(place_.strongholdID), static_cast<long long>(place_.progress));
        return json::array({id, place_.mapID, place_.strongholdID, place_.progress});
    }
    json npc() const {
        // Cycles through ids 1 to 20, counting six strongholds to a map: map 4, stronghold 3 gives
        // 20 % 20 + 1 = 1.
        const std::int64_t id = ((place_.mapID - 1) * 6 + (place_.strongholdID - 1)) % 20 + 1;
        return json::array({id, left(), text(field(s_, "passID"))});
    }
    std::string mark() const {
        char id[16];
        std::snprintf(id, sizeof id, "%03lld%02lld", static_cast<long long>(place_.mapID),
                      static_cast<long long>(place_.strongholdID));
        return id;
    }

    // Tries the next step, then the next stronghold, then the next map. After the last map the
    // place names no stronghold, so here() is empty and the battle commands refuse.
    void advance() {
        const auto s = here();
        if (s && place_.progress < s->maxProgress) {
            ++place_.progress;
        } else if (stronghold(c_, place_.mapID, place_.strongholdID + 1)) {
            ++place_.strongholdID;
            place_.progress = 1;
        } else {
            ++place_.mapID;
            place_.strongholdID = 1;
            place_.progress = 1;
            // Servants' attacks count per map, so a new map frees them all.
            s_["servants"] = json::object();
        }
        // Must follow the move, as it takes the strength of the new place.
        setLeft(full());
    }

    json& servants() { return s_["servants"]; }
    const Place& place() const { return place_; }
    void save() { s_["map"] = position(); }

  private:
    Call& c_;
    json& s_;
    Place place_;
};

// Call it last, after awards and movement: it saves the position and reports the soldiers and
// enemy as they now stand.
json battleReply(Call& c, Campaign& k, const Awards& rand, const Awards& source) {
    k.save();
    return ok({{"info", {c.player.soldier}},
               {"map", k.position()},
               {"npc", k.npc()},
               {"randReward", toJson(rand)},
               {"sourceReward", toJson(source)}});
}

json enter(Call& c) {
    Campaign k(c);
    json servants = json::array();
    for (const auto& [id, a] : k.servants().items()) servants.push_back({whole(json(id)), at(a, 1), at(a, 2)});
    k.save();
    return ok({{"info", k.npc()}, {"servant", servants}});
}

// Winning takes strictly more soldiers than the enemy has left. With 1500 against 1000 and a share
// of 0.8, 800 fall and 700 remain.
json fight(Call& c) {
    Campaign k(c);
    const auto here = k.here();
    if (!here) return refused("关卡已全部攻克");
    if (here->isBoss) return refused("请挑战关底首领");
    Player& p = c.player;
    if (p.soldier <= 0) return refused("兵力不足，无法开战！");
    if (p.soldier > k.left()) {
        const auto lost = static_cast<std::int64_t>(std::ceil(static_cast<double>(k.left()) * rule(c, "winLoss", 0.8)));
        c.give({{1, 1, 0, -std::min(lost, p.soldier)}});
        // Judged before advance(), which would already have reset the progress.
        const bool cleared = k.place().progress >= here->maxProgress;
        const Awards rand = {{1, 2, 0, 200 * k.place().mapID}};
        const Awards source = cleared ? Awards{{2, 71, 0, 1}} : Awards{};
        c.give(rand);
        c.give(source);
        k.advance();
        return battleReply(c, k, rand, source);
    }
    const auto damage = static_cast<std::int64_t>(std::floor(static_cast<double>(p.soldier) * rule(c, "loseDamage", 0.9)));
    // A defeat spends all the soldiers but wears the enemy down: 500 against 1000 at 0.9 leaves
    // 550. At least 1 stays, so the step still has to be won.
    k.setLeft(std::max<std::int64_t>(k.left() - damage, 1));
    c.give({{1, 1, 0, -p.soldier}});
    return battleReply(c, k, {}, {});
}

json attackBoss(Call& c) {
    Campaign k(c);
    const auto here = k.here();
    if (!here) return refused("关卡已全部攻克");
    if (!here->isBoss) return refused("尚未到达关底首领");
    const std::int64_t id = c.num("servantID");
    if (id <= 0 || !c.player.servants.contains(id)) return refused("请选择门客");
    // The record is [attacks made, spent flag]. It goes from [0, 0] to [1, 1], restore() makes it
    // [1, 0], a second attack [2, 1], and then the servant is out until the next map.
    json& a = k.servants()[std::to_string(id)];
    if (!a.is_array() || a.size() < 2) a = {0, 0};
    if (whole(a[0]) > 1) return refused("该门客已无法出战");
    if (whole(a[1]) == 1) return refused("门客需要恢复后才能再次出战");
    a = {whole(a[0]) + 1, 1};
    // Damage is a share of the boss's full strength, whichever servant strikes: at 0.35 a boss of
    // 1000 goes to 650, 300 and 0.
    const auto damage = static_cast<std::int64_t>(std::ceil(static_cast<double>(here->initSoldier) * rule(c, "bossShare", 0.35)));
    k.setLeft(std::max<std::int64_t>(k.left() - damage, 0));
    if (k.left() > 0) {
        const Awards rand = {{1, 2, 0, 100 * k.place().mapID}};
        c.give(rand);
        return battleReply(c, k, rand, {});
    }
    const Awards rand = {{1, 2, 0, 2000 * k.place().mapID}}, source = {{2, 71, 0, 2}};
    c.give(rand);
    c.give(source);
    // May replace the servants object, so the record referenced above must not be used afterwards.
    k.advance();
    return battleReply(c, k, rand, source);
}

json storySeen(Call& c) {
    Campaign k(c);
    // This is the same state the Campaign object holds, so npc() returns the mark from now on.
    c.state("campaign")["passID"] = k.mark();
    k.save();
    return ok();
}

// "100000": a spent servant back to the boss (attack type 1), for a restore token.
json restore(Call& c) {
    if (c.num("attackType") == 4) return allianceRestore(c);
    if (c.num("attackType") == 2 || c.num("attackType") == 3) return raidRestore(c);
    if (c.num("attackType") != 1) return ok();
    Campaign k(c);
    json& servants = k.servants();
    const std::string id = std::to_string(c.num("servantID"));
    if (!servants.contains(id)) return refused("该门客无需恢复");
    json& a = servants[id];
    // Checked before payment, so no token goes on a servant that is still fresh or has used both
    // attacks.
    if (whole(at(a, 2)) != 1 || whole(at(a, 1)) > 1) return refused("该门客无需恢复");
    if (auto refusal = c.pay({{2, 71, 0, 1}})) return *refusal;
    // Only the spent flag is cleared; the attack count stays and keeps the limit of two.
    a[1] = 0;
    return ok();
}

void loginPart(Player& p, World&, json& reply) {
    const json& map = field(p.module("campaign"), "map");
    // A role that has not yet saved a position gets the first step, in the same form position()
    // produces.
    reply["map"] = map.is_array() && map.size() >= 4 ? map : json::array({"0010101", 1, 1, 1});
}

const Module campaign{"campaign",
                      {{"100100", enter}, {"100101", fight}, {"100102", attackBoss}, {"100103", storySeen}, {"100000", restore}},
                      loginPart};

}  // namespace
}  // namespace devserver
