// Alliances: the alliances of each area kept in the world's shared state ("alliance", by area),
// their rules in devserver/AllianceState.*, the players' own records (ingots, items, servants,
// names, influence) read and changed on the world's roles, so costs and awards reach the ledger.
// The tables are the client's ("alliance", "allianceBuild", "allianceExchange", "allianceBoss");
// content/alliance.json holds the terms, the kill awards, the seeded alliances of every area and
// the battle ranking.
#include "devserver/modules/Alliance.h"

#include <ctime>

#include "devserver/Alliance.h"
#include "devserver/AllianceState.h"
#include "devserver/Attributes.h"

namespace devserver {
namespace {

namespace al = devserver::alliance;

// Wraps the single entry in a list so that awardsOf() can read it, then takes the first award out
// of the result. An entry that yields no award becomes a default Award, so the loops in tablesOf()
// need no test of their own.
al::Award awardOf(const json& v) {
    const Awards list = awardsOf(json::array({v}));
    return list.empty() ? al::Award{} : al::Award{list[0][0], list[0][1], list[0][2], list[0][3]};
}

// Built anew for each onAlliances() call. at() counts columns from 1, so at(r, 2) is the second
// cell of a row. The braces fill the al:: structs by position, so a reordered member there means
// reordering the cells here too.
al::Tables tablesOf(const Call& c) {
    al::Tables t;
    for (const auto& r : listOf(c.config().rows("9250")))
        t.levels.push_back({whole(at(r, 2)), whole(at(r, 3)), whole(at(r, 4)), whole(at(r, 5))});
    for (const auto& r : listOf(c.config().rows("9251"))) {
        al::Build b{text(at(r, 2)), awardOf(at(r, 3)), {}};
        for (const auto& a : awardsOf(at(r, 4))) b.reward.push_back({a[0], a[1], a[2], a[3]});
        t.builds.push_back(std::move(b));
    }
    for (const auto& r : listOf(c.config().rows("9252")))
        t.exchanges.push_back({whole(at(r, 1)), whole(at(r, 2)), awardOf(at(r, 3)), whole(at(r, 4)), whole(at(r, 5))});
    const json& content = c.content("alliance");
    // The kill awards are an object keyed by the boss level as text: the boss of level 3 takes the
    // entry "3".
    const json& kills = field(content, "killAwards");
    for (const auto& r : listOf(c.config().rows("9253"))) {
        const std::int64_t lv = whole(at(r, 1));
        t.bosses.push_back({lv, text(at(r, 2)), whole(at(r, 3)), whole(at(r, 4)), whole(at(r, 5)), whole(at(r, 6)),
                            whole(at(r, 7)), whole(at(r, 8)), awardOf(field(kills, std::to_string(lv).c_str()))});
    }
    const json& terms = field(content, "terms");
    auto& d = t.terms;
    // whole() gets the slot's present value as its fallback, so a term that the content leaves out
    // keeps the default it was built with.
    const auto term = [&](const char* name, std::int64_t& slot) { slot = whole(field(terms, name), slot); };
    term("createCost", d.createCost);
    term("renameCost", d.renameCost);
    term("coolTime", d.coolTime);
    term("transferWealth", d.transferWealth);
    term("transferDays", d.transferDays);
    term("fightOpenLv", d.fightOpenLv);
    term("absentLeaderDays", d.absentLeaderDays);
    // Starts at 1, so needContribution[0] keeps its built-in value. The array counts from 0 and
    // at() from 1, hence k + 1: slot 1 is filled from the second number of the content's list.
    for (std::size_t k = 1; k < d.needContribution.size(); ++k)
        d.needContribution[k] = whole(at(field(terms, "needContribution"), k + 1));
    return t;
}

// al::State gets this as its time formatter. The text is in the time zone of the server process,
// month first, such as "03-07 09:05".
std::string recordTime(std::int64_t gameTime) {
    const std::time_t t = static_cast<std::time_t>(epochOfGameTime(gameTime));
    std::tm local{};
    localtime_r(&t, &local);
    char out[32];
    std::strftime(out, sizeof out, "%m-%d %H:%M", &local);
    return out;
}

// The roles of the caller's area, and the seeded players of the chat content, as the alliances
// need them.
class WorldPlayers : public al::Players {
  public:
    // Keeps a reference to the call, so it must not outlive the command it was made for.
    explicit WorldPlayers(Call& c) : c_(c) {}

    // Null for a role of another area and for a seeded player, who exists only as a card in the
    // chat content. The methods below take null to mean that there is no role to read or charge.
    Player* role(std::int64_t userID) const {
        if (c_.player.userID == userID) return &c_.player;
        for (Player* p : c_.world.players())
            if (p->userID == userID && p->area == c_.player.area) return p;
        return nullptr;
    }

    std::optional<al::Profile> profile(std::int64_t userID) const override {
        if (const Player* p = role(userID)) {
            const json& part = field(p->modules, "alliance");
            // onAlliances() writes "seen" after each command. A role without that mark counts as
            // seen now, and so does the caller, whose own mark is still the one from the previous
            // command.
            const std::int64_t seen = p == &c_.player ? c_.now : whole(field(part, "seen"), c_.now);
            return al::Profile{userID,     text(p->nickName), attributesOf(*p, c_.world).influence(),
                               p->officeLV, p->honorID,        p->vipLV,
                               p->figureID, seen};
        }
        const json& card = field(field(c_.content("chat"), "players"), std::to_string(userID).c_str());
        if (!card.is_array()) return std::nullopt;
        // Seeded players are always about.
        return al::Profile{userID, text(at(card, 2)), whole(at(card, 5)), whole(at(card, 3), 1), 0,
                           whole(at(card, 4)), whole(at(card, 13), 1), c_.now};
    }
    // A seeded player has no role and so holds 0 of everything.
    std::int64_t holds(std::int64_t userID, const al::Award& what) const override {
        const Player* p = role(userID);
        return p ? p->amountOf({what[0], what[1], what[2], what[3]}) : 0;
    }
    // Costs arrive as positive amounts and are negated here: a cost of 50 is applied as -50.
    void pay(std::int64_t userID, const al::Award& cost) override { change(userID, cost, -cost[3]); }
    void give(std::int64_t userID, const al::Award& award) override { change(userID, award, award[3]); }
    std::vector<std::pair<std::int64_t, std::int64_t>> servants(std::int64_t userID) const override {
        std::vector<std::pair<std::int64_t, std::int64_t>> out;
        if (const Player* p = role(userID))
            for (const auto& [id, s] : p->servants) out.emplace_back(id, servantAttribute(*p, c_.world, id, 1));
        return out;
    }

  private:
    void change(std::int64_t userID, const al::Award& what, std::int64_t amount) {
        Player* p = role(userID);
        // Paying or rewarding a seeded player ends here without any change.
        if (!p || amount == 0) return;
        c_.world.apply(*p, {{what[0], what[1], what[2], amount}}, c_.cmd);
        // Only other roles are saved here; the caller's own role is changed but not saved by this
        // class.
        if (p != &c_.player) c_.world.save(*p);
    }
    Call& c_;
};

// One command on the caller's area's alliances, saved back into the world.
template <class Run>
json onAlliances(Call& c, Run&& run) {
    WorldPlayers players(c);
    // The state is handed players, which is declared first and so outlives it. The random source
    // returns a number below n, for example 2 for a draw of 17 with n = 5; n = 0 gives 0, since a
    // modulo by zero is undefined.
    al::State state(
        tablesOf(c), players, [&c](std::uint64_t n) { return n ? c.random().next() % n : 0; }, recordTime);
    json& areas = c.world.shared("alliance");
    json& saved = areas[c.player.area];
    // Anything but an object means that this area has no saved alliances yet, so its first command
    // seeds them.
    if (saved.is_object()) {
        state.load(saved);
    } else {
        json seeds = field(c.content("alliance"), "alliances");
        for (auto& s : seeds.is_array() ? seeds : json::array())
            if (s.is_object() && s.contains("records"))
                for (auto& r : s["records"])
                    if (r.is_array() && r.size() > 2) r[2] = recordTime(c.now - whole(r[2]));
        state.seed(seeds, c.now);
    }
    // The command must run before save(), or its changes would miss the stored copy. The state is
    // written back even when the reply is a refusal.
    json reply = run(state);
    saved = state.save();
    c.world.saveShared();
    // Stamped after the command has run; other members' commands read it through profile().
    c.state("alliance")["seen"] = c.now;
    // Each role's alliance block follows the alliances.
    for (Player* p : c.world.players()) {
        if (p->area != c.player.area || p->userID == 0) continue;
        const auto [contribution, all] = state.contributionOf(p->userID);
        const std::int64_t id = state.allianceOf(p->userID);
        // Roles whose block already matches are passed over, so one command saves only the other
        // roles it really changed.
        if (p->allianceID == id && p->contribution == contribution && p->contributionAll == all) continue;
        p->allianceID = id;
        p->contribution = contribution;
        p->contributionAll = all;
        if (p != &c.player) c.world.save(*p);
    }
    return reply;
}

// Every command number of the module ends up here, and al::Commands picks the action by c.cmd. A
// new number therefore needs an entry in the table below as well as an answer there.
json command(Call& c) {
    return onAlliances(c, [&](al::State& state) {
        al::Commands commands(state, field(c.content("alliance"), "warRank"));
        auto reply = commands.answer(c.cmd, c.request, c.player.userID, c.now);
        return reply ? *reply : refused("devserver: no such alliance command " + c.cmd);
    });
}

const Module alliance{"alliance",
                      {{"180000", command}, {"180100", command}, {"180101", command}, {"180102", command},
                       {"180103", command}, {"180104", command}, {"180105", command}, {"180200", command},
                       {"180201", command}, {"180202", command}, {"180203", command}, {"180204", command},
                       {"180205", command}, {"180206", command}, {"180207", command}, {"180208", command},
                       {"180209", command}, {"180300", command}, {"180301", command}, {"180302", command},
                       {"180303", command}, {"180400", command}, {"180500", command}, {"180501", command},
                       {"180502", command}, {"180503", command}, {"180504", command}, {"180505", command},
                       {"180800", command}, {"180801", command}}};

}  // namespace

// Goes through onAlliances() like a command, so asking for the ranking also saves the area and
// stamps the caller's "seen".
json allianceRanking(Call& c) {
    return onAlliances(c, [](al::State& state) { return state.ranking(); });
}

json allianceRestore(Call& c) {
    return onAlliances(c, [&](al::State& state) {
        // restore() is given no time, so the state has to be rolled to c.now first.
        state.roll(c.now);
        return al::Commands(state).restore(c.request, c.player.userID);
    });
}

// The lambda fills seat by reference. The empty object it returns only satisfies onAlliances(),
// which needs a reply, and is dropped. Without an alliance the id and position stay 0 and the name
// empty.
AllianceSeat allianceSeat(Call& c) {
    AllianceSeat seat;
    onAlliances(c, [&](al::State& state) {
        state.roll(c.now);
        seat.allianceID = state.allianceOf(c.player.userID);
        if (seat.allianceID) {
            seat.name = text(at(state.aBase(seat.allianceID), 2));
            seat.position = state.positionOf(c.player.userID);
        }
        return json::object();
    });
    return seat;
}

}  // namespace devserver
