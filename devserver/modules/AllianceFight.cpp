// The alliance battle: one battle per pair of alliances, anchored on the game time the world first
// meets it (content "allianceFight": each alliance's opponent, fellow members, schedule and awards),
// so its preparation, fight and award windows run on the world's clock. Members dispatch a servant,
// use one plan (its item spent), and the battle is decided once, when first asked after it closes,
// by the same duel chain the client plays back. The alliance award is claimed once per alliance,
// the personal award once per member who fought.
#include <algorithm>

#include "devserver/Attributes.h"
#include "devserver/Module.h"
#include "wire/AllianceDuel.h"

namespace devserver {
namespace {

// Stands in for an opponent's id when an alliance has none. It is also sent to the client and
// becomes part of the pair key, so it must never equal a real alliance id.
constexpr std::int64_t kNoOpponent = -999;
constexpr std::int64_t kHalfDay = 43200;
// 36 hours, counted from the battle's start; see claim().
constexpr std::int64_t kAwardWindow = 129600;

const json& content(Call& c) { return c.content("allianceFight"); }

const json& allianceOf(Call& c, std::int64_t id) { return field(field(content(c), "alliances"), std::to_string(id).c_str()); }

// The smaller id goes first, so both alliances reach the same battle: 7 against 3 and 3 against 7
// both give "3:7".
std::string pairKey(std::int64_t a, std::int64_t b) {
    return std::to_string(std::min(a, b)) + ":" + std::to_string(std::max(a, b));
}

// The battle of the player's alliance, made on first contact; null when the alliance takes no part.
json* battleOf(Call& c) {
    // The player's allianceID is kept in step with the area's alliances by onAlliances() in
    // Alliance.cpp.
    const json& own = allianceOf(c, c.player.allianceID);
    if (c.player.allianceID <= 0 || !own.is_object()) return nullptr;
    const std::int64_t enemy = whole(field(own, "opponent"), kNoOpponent);
    json& battles = c.world.shared("allianceFight")["battles"];
    json& b = battles[pairKey(c.player.allianceID, enemy)];
    // Looking up a key with [] inserts a null, so the test is for an object and not for the key's
    // presence. The "startIn" of whichever alliance comes first sets the start for both sides.
    if (!b.is_object()) {
        b = {{"start", c.now + whole(field(own, "startIn"))},
             {"rosters", json::object()},
             {"claims", json::object()},
             {"decided", false}};
        // The rosters are copies of the content's members, so later dispatches change the battle
        // and leave the content alone.
        for (std::int64_t id : {c.player.allianceID, enemy})
            b["rosters"][std::to_string(id)] = listOf(field(allianceOf(c, id), "members"));
    }
    return &b;
}

std::int64_t enemyOf(Call& c) { return whole(field(allianceOf(c, c.player.allianceID), "opponent"), kNoOpponent); }
std::int64_t calc(Call& c) { return whole(field(content(c), "calcResultTime")); }
std::int64_t minJoin(Call& c) { return whole(field(content(c), "minJoinPerNum"), 1); }
// The fight opens once the calculation time after the start is over: start 100000 and calc 600
// give 100600. decide(), claim() and the ready flag of enterFight() all hang on this moment.
std::int64_t openFightTime(Call& c, const json& b) { return whole(field(b, "start")) + calc(c); }
// Servants and plans are accepted until 12 hours before the start, that moment included: with a
// start of 100000 the last second is 56800.
bool preparing(Call& c, const json& b) { return c.now <= whole(field(b, "start")) - kHalfDay; }

// An alliance without a roster gets a null entry, whose size is 0 and which loops as empty.
json& rosterOf(json& b, std::int64_t allianceID) { return b["rosters"][std::to_string(allianceID)]; }

// Roster rows are [userID, position, name, servant, fight value, plan], the order in which
// dispatch() writes them. The pointer leads into the array itself, so adding or erasing a row
// makes it invalid.
json* ownRow(json& roster, std::int64_t userID) {
    for (auto& row : roster)
        if (whole(at(row, 1)) == userID) return &row;
    return nullptr;
}

// Sums the fight values in column 5: rows with 300 and 450 give 750. An ambush servant's value
// sits inside the plan and is not counted.
std::int64_t totalOf(const json& roster) {
    std::int64_t total = 0;
    for (const auto& row : listOf(roster)) total += whole(at(row, 5));
    return total;
}

std::int64_t fightValueOf(Call& c, std::int64_t servantID) {
    return servantFightValue(c.player, c.world, servantID);
}

// Positions run from 1 to 4. A missing or out-of-range value counts as 4, the ordinary member, who
// may not claim the alliance award.
std::int64_t positionOf(Call& c) {
    const std::int64_t p = whole(field(c.state("alliance"), "position"), 4);
    return p >= 1 && p <= 4 ? p : 4;
}

json enemyBlock(Call& c, json& b, bool awardInfo) {
    const std::int64_t id = enemyOf(c);
    const json& e = allianceOf(c, id);
    // Without an opponent the client still gets a block of the same seven cells, filled with
    // blanks and the no-opponent id.
    if (id == kNoOpponent || !e.is_object()) return {0, kNoOpponent, "", 0, 0, 0, 0};
    const json& roster = rosterOf(b, id);
    (void)awardInfo;
    return {field(e, "areaType"), id, field(e, "name"), field(e, "lv"), field(e, "rank"), whole(field(e, "state")),
            roster.size()};
}

// Turns roster rows into the duel's own types. A plan is [planID, number, ambush servant, ambush
// value], all zero while no plan is in use; usePlan() fills it.
allianceDuel::Team teamOf(const json& lv, const json& roster) {
    allianceDuel::Team team{whole(lv), {}};
    for (const auto& r : listOf(roster)) {
        const json& p = at(r, 6);
        team.members.push_back({whole(at(r, 1)), whole(at(r, 2), 4), text(at(r, 3)), whole(at(r, 4)), whole(at(r, 5)),
                                {whole(at(p, 1)), whole(at(p, 2)), whole(at(p, 3)), whole(at(p, 4))}});
    }
    return team;
}

allianceDuel::Rules rulesOf(Call& c) {
    allianceDuel::Rules rules;
    for (const auto& row : c.config().rows("9310"))
        rules.plans[whole(at(row, 1))] = allianceDuel::planRuleOf(whole(at(row, 3)), whole(at(row, 4)));
    for (const auto& row : c.config().rows("9311")) {
        const json& add = at(row, 2);
        // Each row of "9311" gives one addition for each of the four positions, and the map is
        // keyed by the row's id and then by position 1 to 4.
        for (std::size_t k = 1; k <= 4; ++k) rules.positionAdd[whole(at(row, 1))][static_cast<std::int64_t>(k)] = whole(at(add, k));
    }
    return rules;
}

// One side as the client needs it to play the duel back: the alliance's head data, its whole
// roster and its leader. recordSide() is the short form for the list of results, with the total in
// place of the roster.
json teamRecord(Call& c, json& b, std::int64_t id) {
    const json& a = allianceOf(c, id);
    if (id == kNoOpponent || !a.is_object()) return {0, kNoOpponent, "", 0, json::array(), {0, 0, 0, 0, 0}};
    return {field(a, "areaType"), id, field(a, "name"), field(a, "lv"), rosterOf(b, id), listOf(field(a, "leader"))};
}

json recordSide(Call& c, json& b, std::int64_t id) {
    const json& a = allianceOf(c, id);
    return {field(a, "areaType"), id, field(a, "name"), 0, totalOf(rosterOf(b, id))};
}

// Decides the battle once, after it closed: the winner by the roster minimum first, then the chain.
void decide(Call& c, json& b) {
    // Handlers call this before they read the result, because nothing decides a battle on its own
    // when its time comes. Later calls return here, so the winner stays fixed and only one record
    // is written.
    if (b["decided"] == true || c.now < openFightTime(c, b)) return;
    const std::int64_t own = c.player.allianceID, enemy = enemyOf(c);
    const std::int64_t m = minJoin(c);
    // A side counts only with at least m rows. With m = 3, rosters of 5 and 2 give the first side
    // the win without a duel. If neither side has enough, the winner stays 0.
    auto ok = [&](std::int64_t id) { return id != kNoOpponent && static_cast<std::int64_t>(rosterOf(b, id).size()) >= m; };
    std::int64_t winner = 0;
    if (ok(own) && ok(enemy)) {
        // The alliance of the player who asks is the left team, so isLeftWin means that this
        // player's side won.
        const auto outcome = allianceDuel::calculateFightStream(
            teamOf(field(allianceOf(c, own), "lv"), rosterOf(b, own)),
            teamOf(field(allianceOf(c, enemy), "lv"), rosterOf(b, enemy)), rulesOf(c));
        winner = outcome.isLeftWin ? own : enemy;
    } else if (ok(own)) {
        winner = own;
    } else if (ok(enemy)) {
        winner = enemy;
    }
    b["decided"] = true;
    b["winner"] = winner;
    // A battle without a winner or without an opponent leaves no record.
    if (winner != 0 && enemy != kNoOpponent) {
        const std::int64_t loser = winner == own ? enemy : own;
        json& records = c.world.shared("allianceFight")["records"];
        if (!records.is_array()) records = json::array();
        // New records go to the front, so the list runs from newest to oldest.
        records.insert(records.begin(), json{recordSide(c, b, winner), recordSide(c, b, loser), field(content(c), "recordTime")});
    }
}

// The world's own results come first, then the content's history. A history entry also carries
// both teams for playback(), so only its first cell, the record itself, is listed.
json records(Call& c) {
    json out = json::array();
    for (const auto& r : listOf(c.world.shared("allianceFight")["records"])) out.push_back(r);
    for (const auto& r : listOf(field(content(c), "records"))) out.push_back(at(r, 1));
    return out;
}

// The award lists of the player's alliance, by the battle's result (before it: the winner's).
json awardsFor(Call& c, json& b) {
    const json& a = field(content(c), "awards");
    // With winner 0 the battle is decided but the winner is no one's id, so both alliances get the
    // losing awards.
    const bool lost = b["decided"] == true && whole(b["winner"]) != c.player.allianceID;
    const json& set = field(a, lost ? "lose" : "win");
    return {listOf(field(set, "alliance")), listOf(field(set, "personal"))};
}

// 1 means claimed, 0 means the player has a row in the roster and may claim, -1 means there is no
// such row. The claimed mark is tested first, so it outweighs the roster.
std::int64_t personalState(Call& c, json& b) {
    if (c.state("allianceFight")["claimed"] == true) return 1;
    return ownRow(rosterOf(b, c.player.allianceID), c.player.userID) ? 0 : -1;
}

json status(Call& c, json& b) {
    // The claim entry is null until claim() stores the claimer's name there; until then the client
    // gets an empty string.
    const json& claimer = b["claims"][std::to_string(c.player.allianceID)];
    const bool takesPart = enemyOf(c) != kNoOpponent || !rosterOf(b, c.player.allianceID).empty();
    return {openFightTime(c, b), claimer.is_string() ? claimer : json(""), personalState(c, b),
            takesPart ? json::array({1}) : json::array(), whole(field(content(c), "banner"), 1)};
}

json enter(Call& c) {
    json* b = battleOf(c);
    if (!b) return refused("尚未加入联盟");
    // Must come before the reply is built, since both the status and the notices depend on the
    // result.
    decide(c, *b);
    const json& own = allianceOf(c, c.player.allianceID);
    json& roster = rosterOf(*b, c.player.allianceID);
    const json* mine = ownRow(roster, c.player.userID);
    return ok({{"info",
                {{whole((*b)["start"]), calc(c)}, listOf(field(content(c), "weekDays")), roster.size(), totalOf(roster),
                 mine ? at(*mine, 4) : json(0), mine ? at(*mine, 5) : json(0), field(own, "rank"), minJoin(c),
                 field(own, "lv")}},
               {"enemy", enemyBlock(c, *b, false)},
               {"status", status(c, *b)},
               {"notice", records(c)}});
}

json awardInfo(Call& c) {
    json* b = battleOf(c);
    if (!b) return refused("尚未加入联盟");
    decide(c, *b);
    return ok({{"status", status(c, *b)}, {"reward", awardsFor(c, *b)}, {"enemy", enemyBlock(c, *b, true)}});
}

json claim(Call& c) {
    json* b = battleOf(c);
    if (!b) return refused("尚未加入联盟");
    decide(c, *b);
    const std::int64_t open = openFightTime(c, *b);
    // decide() already acts at the opening second, while claims start one second later. Past this
    // test the battle is therefore decided and awardsFor() gives the real result, not the winner's
    // preview.
    if (c.now <= open) return refused("盟战尚未开始！");
    // The opening is start + calc, so calc cancels out and the limit is start + 36 hours: a start
    // of 100000 allows claims up to 229600.
    if (c.now > open + kAwardWindow - calc(c)) return refused("领奖时间已过");
    const json lists = awardsFor(c, *b);
    const std::int64_t type = c.num("receiveType");
    json reward;
    if (type == 1) {
        if (positionOf(c) > 2) return refused("联盟奖励仅由盟主/副盟主领取");
        // The stored name is both the mark that the award is gone and the text shown to the other
        // members, so one claim closes it for the whole alliance.
        json& claimer = (*b)["claims"][std::to_string(c.player.allianceID)];
        if (claimer.is_string()) return refused("联盟奖励已被领取");
        claimer = text(c.player.nickName);
        reward = at(lists, 1);
    } else if (type == 2) {
        const std::int64_t state = personalState(c, *b);
        if (state == -1) return refused("未达领取要求！");
        if (state == 1) return refused("个人奖励已领取");
        // Kept on the role and not in the battle; personalState() reads it on the next claim and
        // refuses.
        c.state("allianceFight")["claimed"] = true;
        reward = at(lists, 2);
    } else {
        return refused("领取类型有误");
    }
    c.give(awardsOf(reward));
    return ok({{"status", status(c, *b)}, {"reward", reward}});
}

// The player's servants tied up in this battle: the dispatched one, and the ambush servant if the
// plan has one.
json usedServants(Call& c, json& b) {
    json out = json::array();
    if (const json* mine = ownRow(rosterOf(b, c.player.allianceID), c.player.userID)) {
        out.push_back(at(*mine, 4));
        if (whole(at(at(*mine, 6), 3)) > 0) out.push_back(at(at(*mine, 6), 3));
    }
    return out;
}

json checkJoin(Call& c) {
    json* b = battleOf(c);
    if (!b) return refused("尚未加入联盟");
    return ok({{"send", rosterOf(*b, c.player.allianceID)}, {"servant", usedServants(c, *b)}});
}

json dispatch(Call& c) {
    json* b = battleOf(c);
    if (!b) return refused("尚未加入联盟");
    if (!preparing(c, *b)) return refused("备战阶段已结束");
    json& roster = rosterOf(*b, c.player.allianceID);
    const std::int64_t servant = c.num("servantID", -1);
    json* mine = ownRow(roster, c.player.userID);
    // Servant 0 withdraws the player. The row goes as a whole, and the plan in it goes too. A
    // request without a servant yields -1, which fails the ownership test below.
    if (servant == 0) {
        if (!mine) return refused("尚未派遣门客");
        // The distance from the first element is the row's index, which erase() needs as an
        // iterator. mine is dead after this line, and usedServants() looks the row up again.
        roster.erase(roster.begin() + (mine - &roster[0]));
    } else {
        if (!c.player.servants.contains(servant)) return refused("门客不存在");
        if (mine && whole(at(at(*mine, 6), 3)) == servant) return refused("该门客已作为伏兵");
        // A plan already in use moves over to the new row, so changing servants does not lose it.
        const json plan = mine ? at(*mine, 6) : json{0, 0, 0, 0};
        // Position and fight value are taken as they are now. A servant who grows stronger later
        // counts with the old value until dispatched again.
        const json row = {c.player.userID, positionOf(c), c.player.nickName, servant, fightValueOf(c, servant), plan};
        if (mine)
            *mine = row;
        else
            roster.push_back(row);
    }
    return ok({{"send", roster}, {"servant", usedServants(c, *b)}});
}

json usePlan(Call& c) {
    json* b = battleOf(c);
    if (!b) return refused("尚未加入联盟");
    if (!preparing(c, *b)) return refused("备战阶段已结束");
    json* mine = ownRow(rosterOf(*b, c.player.allianceID), c.player.userID);
    if (!mine) return refused("请先派遣门客");
    // One plan per roster row: an id above 0 in the plan's first cell means that it is taken.
    if (whole(at(at(*mine, 6), 1)) > 0) return refused("本轮已使用锦囊");
    const std::int64_t planID = c.num("planID");
    const json* row = c.config().row("9310", planID);
    if (!row) return refused("锦囊不存在");
    json plan = {planID, 0, 0, 0};
    // Only plan 1 names a second servant, who must be the player's own and not the one already
    // dispatched. That servant's fight value is fixed here, as in dispatch().
    if (planID == 1) {
        const std::int64_t ambush = c.num("servantID");
        if (!c.player.servants.contains(ambush) || ambush == whole(at(*mine, 4))) return refused("请选择伏兵门客");
        plan = {planID, 0, ambush, fightValueOf(c, ambush)};
    }
    // The item is charged after the checks above, so a refused plan costs nothing, and before the
    // plan is stored, so an unpaid one has no effect. The store below counts from 0: index 5 is
    // the column read elsewhere as at(row, 6).
    if (auto refusal = c.pay({{2, whole(at(*row, 5)), 0, 1}})) return *refusal;
    (*mine)[5] = plan;
    return ok({{"plan", plan}});
}

json enterFight(Call& c) {
    json* b = battleOf(c);
    if (!b) return refused("尚未加入联盟");
    decide(c, *b);
    // The same moment at which decide() begins to act, so a ready fight has already been decided.
    const bool ready = c.now >= openFightTime(c, *b);
    return ok({{"info", {1, ready ? 1 : 0, 0}},
               {"team", {teamRecord(c, *b, c.player.allianceID), teamRecord(c, *b, enemyOf(c))}}});
}

json notices(Call& c) {
    // A player without a battle still gets the list of results.
    if (json* b = battleOf(c)) decide(c, *b);
    return ok({{"notice", records(c)}});
}

// A recorded battle: the world's own battles by their pair, the content's history by its ids.
json playback(Call& c) {
    // The content's history is searched first, by the id in the second cell of each side's record.
    // Only then is the pair looked up among the world's battles, and there only a decided one can
    // be played back.
    const std::int64_t win = c.num("winAllianceID"), fail = c.num("failAllianceID");
    for (const auto& r : listOf(field(content(c), "records")))
        if (whole(at(at(at(r, 1), 1), 2)) == win && whole(at(at(at(r, 1), 2), 2)) == fail)
            return ok({{"send", {at(r, 2), at(r, 3)}}});
    json& battles = c.world.shared("allianceFight")["battles"];
    json& b = battles[pairKey(win, fail)];
    if (!b.is_object() || b["decided"] != true) return refused("战报不存在");
    // The teams come in the order in which the request names them, because the pair key itself
    // does not tell winner from loser.
    return ok({{"send", {teamRecord(c, b, win), teamRecord(c, b, fail)}}});
}

const Module allianceFight{"allianceFight",
                           {{"180900", enter},
                            {"180901", awardInfo},
                            {"180902", claim},
                            {"180903", checkJoin},
                            {"180904", dispatch},
                            {"180905", usePlan},
                            {"180906", enterFight},
                            {"180907", notices},
                            {"180908", playback}}};

}  // namespace
}  // namespace devserver
