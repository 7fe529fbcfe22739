// The yamen: the day's cases against a rival, extra cases for a token, revenge, board challenges and
// hunts; each battle a row of duels decided by the same duel rules the client replays from the seed.
// Rivals are the world's other roles with servants of level 60 and the court's regulars
// (content/yamen.json). The board is world-wide; defence records and enemies are the attacked role's.
#include <algorithm>

#include "devserver/Attributes.h"
#include "devserver/Module.h"
#include "devserver/modules/Contest.h"
#include "wire/Duel.h"

namespace devserver {
namespace {

// Lowest servant level that may fight, on either side: ready refuses the player's weaker servants
// and opponentOf leaves a role's weaker ones out of its row.
constexpr std::int64_t kLevel = 60;
constexpr std::int64_t kNormalTimes = 4;
// In seconds, as it is added to c.now: a case opened at 10000 sets nextFightTime to 13600.
constexpr std::int64_t kCoolDown = 3600;
// Kills in one battle from which the attacker is entered in the attacked role's enemy list.
constexpr std::int64_t kEnemyKills = 5;
constexpr std::int64_t kNoticeKills = 5;
constexpr std::size_t kBoardRows = 20;
constexpr std::size_t kRecordRows = 30;

// Which court a command serves: the role's own, or its district's court in the cross-server
// contest, where every opponent is a player of the other district (content/contest.json "court")
// and the board rows carry the poster's district at [12].
struct Bench {
    const char* key;  // the role's part and the world's shared part
    bool district;
};
// Both benches are namespace constants because Court keeps a reference to the one it is given.
constexpr Bench kOwn{"yamen", false};
constexpr Bench kDistrict{"areaYamen", true};

// One servant a battle meets: [id, lv, honour, hp, critAdd, critRatio, books].
json fighterRow(std::int64_t id, std::int64_t lv, std::int64_t honor, std::int64_t hp, double critAdd, double critRatio,
                json books) {
    // The order is a contract. at() counts from 1, so slots() and fight() read the level as field
    // 2, hp as field 4 and the books as field 7. A regular's servants come from the content
    // unchanged and need the same seven fields.
    return {id, lv, honor, hp, critAdd, critRatio, std::move(books)};
}

// Column 4 of the skill's row times the skill's level: a value of 3 at level 20 gives about 60. A
// skill the servant lacks, or one without a row in table 9062, counts as 0.
double skillPercent(const Call& c, const Servant& s, std::int64_t skillID) {
    auto it = s.skills.find(skillID);
    const json* row = c.config().row("9062", skillID);
    if (it == s.skills.end() || !row) return 0;
    return static_cast<double>(whole(at(*row, 4))) / 100 * static_cast<double>(it->second) * 100;
}

json booksOf(const Servant& s) {
    json out = json::array();
    for (const auto& [id, lv] : s.books) out.push_back({id, lv});
    return out;
}

// Adds the servant's four attributes. The floor of 1 keeps a servant without any from entering a
// duel already beaten.
std::int64_t hpOf(Call& c, const Player& p, std::int64_t id) {
    std::int64_t hp = 0;
    for (int i = 1; i <= 4; ++i) hp += servantAttribute(p, c.world, id, i);
    return std::max<std::int64_t>(hp, 1);
}

double bookAttr(const Call& c, const json& books) {
    double sum = 0;
    for (const auto& b : listOf(books)) {
        const json* row = c.config().row("9003", whole(at(b, 1)));
        if (row) sum += static_cast<double>(whole(at(b, 2))) * at(*row, 5).get<double>();
    }
    return sum;
}

// Reads the own court's part whatever the bench. That fits its one use, since opponentOf builds an
// opponent from a role only outside the district court.
std::int64_t scoreOf(Player& p) {
    return whole(field(p.module("yamen"), "score"));
}

// A player the court can send servants against: a role of the world or a regular.
struct Opponent {
    std::int64_t userID = 0;
    std::string name;
    std::int64_t officeLV = 1, influence = 0, score = 0, figureID = 1, honor = 0;
    json servants = json::array();  // fighter rows
    // Null for a regular. It decides where the score lives: in the role's own module when set,
    // otherwise in the world's shared "scores".
    Player* role = nullptr;
};

// Looks the id up among the world's roles first, then in the content list of the bench. The result
// can have an empty servants list, so callers that start or offer a battle must check for that as
// well as for nullopt.
std::optional<Opponent> opponentOf(Call& c, std::int64_t userID, const Bench& bench = kOwn) {
    if (userID <= 0) return std::nullopt;
    // The district court skips the role lookup, so an id there can only match a row of the
    // contest's content.
    if (Player* p = bench.district ? nullptr : c.world.findByUserID(userID)) {
        Opponent o{userID, p->nickName, p->officeLV, attributesOf(*p, c.world).influence(), scoreOf(*p), p->figureID,
                   p->honorID};
        o.role = p;
        for (const auto& [id, s] : p->servants) {
            if (s.lv < kLevel) continue;
            // Skill 2 goes into field 5 and skill 1 into field 6. fight() swaps them back when it
            // fills a Fighter.
            o.servants.push_back(fighterRow(id, s.lv, s.honorID, hpOf(c, *p, id), skillPercent(c, s, 2),
                                            skillPercent(c, s, 1), booksOf(s)));
        }
        return o;
    }
    const json& regulars = bench.district ? field(c.content("contest"), "court") : field(c.content("yamen"), "regulars");
    for (const auto& r : listOf(regulars)) {
        if (whole(field(r, "userID")) != userID) continue;
        Opponent o{userID, text(field(r, "name")), whole(field(r, "officeLV"), 1), whole(field(r, "influence")),
                   whole(field(r, "score")), whole(field(r, "figureID"), 1), whole(field(r, "honor"))};
        for (const auto& s : listOf(field(r, "servants"))) o.servants.push_back(s);
        // The content holds a regular's starting score. Once addScore has stored a changed one
        // under the user id, that one replaces it.
        json& scores = c.world.shared(bench.key)["scores"];
        if (scores.contains(std::to_string(userID))) o.score = whole(scores[std::to_string(userID)]);
        return o;
    }
    return std::nullopt;
}

// The candidates for draws and rankings. For the own court these are the roles of the player's
// area, the player included, followed by the regulars, so callers that look for a rival must leave
// the player out.
std::vector<Opponent> everyone(Call& c, const Bench& bench = kOwn) {
    std::vector<Opponent> out;
    if (bench.district) {
        for (const auto& r : listOf(field(c.content("contest"), "court")))
            if (auto o = opponentOf(c, whole(field(r, "userID")), bench)) out.push_back(*o);
        return out;
    }
    for (Player* p : c.world.players())
        if (auto o = opponentOf(c, p->userID); o && p->area == c.player.area) out.push_back(*o);
    for (const auto& r : listOf(field(c.content("yamen"), "regulars")))
        if (auto o = opponentOf(c, whole(field(r, "userID")))) out.push_back(*o);
    return out;
}

// Scores stop at 0: a score of 3 with a change of -5 becomes 0.
void addScore(Call& c, const Opponent& o, std::int64_t change, const Bench& bench) {
    if (o.role) {
        json& s = o.role->module(bench.key);
        s["score"] = std::max<std::int64_t>(whole(field(s, "score")) + change, 0);
        return;
    }
    json& scores = c.world.shared(bench.key)["scores"];
    // A regular's new score is worked out from o.score, not from the stored value, so the Opponent
    // must be freshly looked up. endBattle does this just before the call; using the copy kept
    // since the battle's start would undo losses from other battles in between.
    scores[std::to_string(o.userID)] = std::max<std::int64_t>(o.score + change, 0);
}

std::string timeText(std::int64_t gameTime) {
    return gameTimeText(gameTime, "%Y-%m-%d %H:%M:%S");
}

// A command's view of the role's court state. Constructing it brings the state up to date, so
// every command builds one first and may then read the counters, lists and notices without
// checking that they exist.
struct Court {
    Call& c;
    const Bench& bench;
    json& s;

    explicit Court(Call& call, const Bench& b = kOwn) : c(call), bench(b), s(call.state(b.key)) {
        const std::int64_t today = dayEnd(c.now);
        // True on the first visit too, when there is no dayEnd yet. The new day clears the case
        // count and the list of servants sent out, but a running battle, the drawn rival and the
        // cooldown carry over.
        if (whole(field(s, "dayEnd")) < today) {
            s["dayEnd"] = today;
            s["fightTimes"] = 0;
            s["hadFightList"] = json::array();
            if (!s.contains("nextFightTime")) s["nextFightTime"] = 0;
        }
        for (const char* k : {"score", "lastCombo", "streak", "noRead"})
            if (!s.contains(k)) s[k] = 0;
        // 1 means no chest is waiting; fight sets it to 0 when a kill count earns one.
        if (!s.contains("haveReceive")) s["haveReceive"] = 1;
        // The absence of "defend" marks the first visit, so this has to run before the loop below
        // creates the empty list.
        if (bench.district && !s.contains("defend")) seedDistrictRecords();
        for (const char* k : {"defend", "enemy"})
            if (!s.contains(k)) s[k] = json::array();
        json& shared = c.world.shared(bench.key);
        // The first visitor to a court fills its shared board from the content; from then on
        // endBattle keeps it.
        if (!shared.contains("notices"))
            shared["notices"] = listOf(bench.district ? field(c.content("contest"), "courtNotices")
                                                      : field(c.content("yamen"), "notices"));
    }

    // A role's first visit to its district court finds the other district's raids of the night
    // (content/contest.json "courtDefend", "courtEnemies", their times as seconds ago).
    void seedDistrictRecords() {
        const json& content = c.content("contest");
        json defend = json::array(), enemy = json::array();
        // Each row is a copy, so turning its age into a time leaves the content as it was.
        for (json row : listOf(field(content, "courtDefend"))) {
            if (!row.is_array() || row.size() < 9) continue;
            // Plain [] counts from 0, so this is the fifth of nine fields, the same place where
            // endBattle writes c.now. An age of 600 at time 10000 becomes 9400.
            row[4] = c.now - whole(row[4]);
            defend.push_back(row);
        }
        for (json row : listOf(field(content, "courtEnemies"))) {
            if (!row.is_array() || row.size() < 6) continue;
            // The time is the sixth and last field of an enemy row, as in the rows endBattle adds.
            row[5] = c.now - whole(row[5]);
            enemy.push_back(row);
        }
        s["defend"] = defend;
        s["enemy"] = enemy;
        s["noRead"] = static_cast<std::int64_t>(defend.size());
    }

    std::vector<std::int64_t> qualified() const {
        std::vector<std::int64_t> out;
        for (const auto& [id, sv] : c.player.servants)
            if (sv.lv >= kLevel) out.push_back(id);
        return out;
    }
    // The day's servant: the strongest of level 60 by books, -1 without one.
    std::int64_t daysServant() const {
        std::int64_t best = -1;
        // Starting below 0 lets a servant without books, whose sum is 0, still be chosen. On a tie
        // the one met first stays.
        double bestAttr = -1;
        for (auto id : qualified()) {
            const double a = bookAttr(c, booksOf(c.player.servants.at(id)));
            if (a > bestAttr) best = id, bestAttr = a;
        }
        return best;
    }
    // One extra case for every five qualified servants, rounded down: 12 servants give 2. It is
    // counted afresh at each call, so a servant reaching level 60 during the day can add one at
    // once.
    std::int64_t propTimes() const { return static_cast<std::int64_t>(qualified().size()) / 5; }
    std::int64_t fightTimes() const { return whole(field(s, "fightTimes")); }
    bool inBattle() const { return s.contains("battle") && s["battle"].is_object(); }
    // Call only after inBattle(): [] on a missing key would insert a null "battle" into the saved
    // state.
    json& battle() { return s["battle"]; }

    json slots() {
        json out = json::array();
        // A slot holds a position in the enemy's servants counted from 1, and 0 stands for an
        // empty slot. The client gets id, level and honour for each slot, or three zeros for an
        // empty one.
        for (const auto& k : listOf(battle()["slots"])) {
            const json& f = at(battle()["enemy"]["servants"], static_cast<std::size_t>(whole(k)));
            out.push_back(f.is_null() ? json{0, 0, 0} : json{at(f, 1), at(f, 2), at(f, 3)});
        }
        return out;
    }
    json ownServant() {
        const std::int64_t id = whole(battle()["servantID"]);
        auto it = c.player.servants.find(id);
        // The battle stores just the servant's id, so level, books and skills are read live and an
        // id the player no longer has yields an empty list.
        if (it == c.player.servants.end()) return json::array();
        json skills = json::array();
        for (const auto& [k, lv] : it->second.skills) skills.push_back({k, lv});
        return {it->second.lv, json::array(), booksOf(it->second), it->second.honorID, skills};
    }
    json myInfo() {
        json& b = battle();
        return {b["fightAdd"], b["skillAdd"], b["curHP"], b["maxHP"], b["star"], b["buyLevel"], b["buff"]};
    }
    json enemyInfo() {
        json& b = battle();
        const json& e = b["enemy"];
        // The score is the one copied when the battle began; the loss is booked in endBattle.
        return {e["name"], slots(), listOf(b["dead"]).size(), listOf(e["servants"]).size(), e["score"]};
    }
    json notices() { return listOf(c.world.shared(bench.key)["notices"]); }
    std::vector<Opponent> opponents() { return everyone(c, bench); }
    std::optional<Opponent> opponent(std::int64_t userID) { return opponentOf(c, userID, bench); }

    // Three offers for the coming duel: one of each level, of a drawn type.
    json offers() {
        json out = json::array();
        // The values are 5, 10 and 15 for levels 1 to 3. The types are drawn independently, so two
        // offers may share one. Type 1 raises fightAdd, 2 raises skillAdd and 3 restores hp, as
        // buff() applies them.
        for (int level = 1; level <= 3; ++level) out.push_back({c.random().between(1, 3), 5 * level});
        return out;
    }

    json enterInfo() {
        // During a battle the stored servant is the one fighting and must stay. Otherwise the
        // choice is made again, as levels and books may have changed.
        if (!inBattle()) s["servant"] = daysServant();
        return {whole(field(s, "servant")),
                whole(s["noRead"]),
                fightTimes(),
                whole(field(s, "nextFightTime")),
                inBattle() ? 1 : 0,
                whole(s["score"]),
                whole(field(s, "fightType")),
                whole(s["haveReceive"]),
                listOf(s["hadFightList"]),
                notices(),
                whole(s["lastCombo"]),
                kNoticeKills,
                propTimes()};
    }
};

json enter(Call& c, const Bench& bench) {
    Court y(c, bench);
    return ok({{"info", y.enterInfo()}});
}

json rival(Call& c, const Bench& bench) {
    Court y(c, bench);
    // The draw is kept until ready starts a battle, so asking again returns the same rival and
    // cannot be used to pick a weaker one.
    if (!y.s.contains("rival")) {
        std::vector<Opponent> all;
        for (auto& o : y.opponents())
            if (o.userID != c.player.userID && !o.servants.empty()) all.push_back(o);
        if (all.empty()) return ok({{"enemy", {0, ""}}});
        const auto& o = all[static_cast<std::size_t>(c.random().between(0, static_cast<std::int64_t>(all.size()) - 1))];
        y.s["rival"] = {o.userID, o.name};
        // In the district court the rival's area follows as a third field.
        if (bench.district) y.s["rival"].push_back(contest::rivalArea(c));
    }
    return ok({{"enemy", y.s["rival"]}});
}

json preFight(Call& c, const Bench& bench) {
    Court y(c, bench);
    if (!y.inBattle()) return refused("当前没有进行中的战斗");
    return ok({{"servant", y.ownServant()}, {"info", y.myInfo()}, {"enemy", y.enemyInfo()}});
}

bool hadFight(const json& s, std::int64_t id) {
    for (const auto& v : listOf(field(s, "hadFightList")))
        if (whole(v) == id) return true;
    return false;
}

// Starts a battle. The type decides who may be attacked and what it costs: 1 a normal case, 4 an
// extra case, 2 a listed enemy, 3 someone from the board or the last challenger, 5 a role named by
// id. Everything that can refuse comes before the first change of state.
json ready(Call& c, const Bench& bench) {
    Court y(c, bench);
    if (y.inBattle()) return refused("已有门客正在战斗中！");
    const std::int64_t type = c.num("fightType");
    const std::int64_t servantID = c.num("servantID");
    std::int64_t enemyID = c.num("enemyUserID");
    auto own = c.player.servants.find(servantID);
    if (own == c.player.servants.end() || own->second.lv < kLevel) return refused("门客等级不足60级");
    std::int64_t token = 0;
    switch (type) {
        case 1:
            if (y.fightTimes() >= kNormalTimes) return refused("今日审案已达上限");
            // The end of the cooldown is still refused: with nextFightTime 13600 the next case can
            // open at 13601.
            if (whole(field(y.s, "nextFightTime")) >= c.now) return refused("退堂休息中");
            // The rival must be the one rival() drew and stored, so the client cannot name its own
            // opponent. The test for 0 is needed because a missing rival also reads as 0.
            if (enemyID == 0 || enemyID != whole(at(field(y.s, "rival"), 1))) return refused("对手已变更");
            break;
        case 4: {
            // Extra cases open once the four normal ones are used. With 2 of them they run at
            // counts 4 and 5, and a count of 6 is refused.
            if (y.fightTimes() < kNormalTimes || y.fightTimes() >= kNormalTimes + y.propTimes())
                return refused("今日已无额外次数");
            token = 46;
            std::vector<Opponent> all;
            for (auto& o : y.opponents())
                if (o.userID != c.player.userID && !o.servants.empty()) all.push_back(o);
            if (all.empty()) return refused("暂时未获取对手，请稍后再试！");
            // The opponent is drawn here, in place of whatever enemyUserID the client sent.
            enemyID = all[static_cast<std::size_t>(c.random().between(0, static_cast<std::int64_t>(all.size()) - 1))].userID;
            break;
        }
        case 2: {
            bool listed = false;
            for (const auto& e : listOf(y.s["enemy"])) listed = listed || whole(at(e, 1)) == enemyID;
            if (!listed) return refused("该玩家不在仇人列表中");
            token = 45;
            break;
        }
        case 3: {
            // The last challenger may be answered even without a place on the board. With no
            // challenge stored an id of 0 matches here, but opponent() rejects it below.
            bool listed = whole(at(field(y.s, "lastChallenge"), 1)) == enemyID;
            const json board = y.notices();  // held: a list read from a temporary would be gone
            for (const auto& n : board) listed = listed || whole(at(n, 1)) == enemyID;
            if (!listed) return refused("该玩家已不在榜上");
            token = 45;
            break;
        }
        case 5:
            token = 115;
            break;
        default:
            return refused("未知的出使类型");
    }
    // These three types share one list, so a servant sent out for any of them is spent for the day
    // for all three. Cases of types 1 and 4 neither check nor fill it.
    if ((type == 2 || type == 3 || type == 5) && hadFight(y.s, servantID)) return refused("该门客今日已出使");
    if (enemyID == c.player.userID) return refused("追杀对象不能为自己");
    auto opp = y.opponent(enemyID);
    if (!opp || opp->servants.empty()) return refused("玩家编号不存在");
    // Payment is the last check, so a token is not taken for a battle that is then refused.
    if (token != 0)
        if (auto refusal = c.pay({{2, token, 0, 1}})) return *refusal;

    if (type == 1 || type == 4) {
        y.s["fightTimes"] = y.fightTimes() + 1;
        // Just the normal case starts the cooldown; an extra case counts towards the day's total
        // but leaves the time alone.
        if (type == 1) y.s["nextFightTime"] = c.now + kCoolDown;
    }
    if (type == 2 || type == 3 || type == 5) y.s["hadFightList"].push_back(servantID);
    // The drawn rival is dropped whatever the type of battle, so the next call of rival() draws
    // again.
    y.s.erase("rival");
    y.s["servant"] = servantID;
    y.s["fightType"] = type;
    const std::int64_t hp = hpOf(c, c.player, servantID);
    json slots = json::array();
    // The first three enemy servants stand in front, by position from 1. With two servants the
    // list is [1, 2].
    for (std::size_t k = 1; k <= std::min<std::size_t>(3, opp->servants.size()); ++k) slots.push_back(k);
    // The enemy's servants are copied in with their hp and books, so changes to that role during
    // the battle do not alter the duels still to come. curHP carries over from duel to duel.
    y.s["battle"] = {{"type", type},       {"servantID", servantID}, {"curHP", hp},  {"maxHP", hp},
                     {"fightAdd", 0},      {"skillAdd", 0},          {"star", 0},    {"buyLevel", 0},
                     {"buff", y.offers()}, {"dead", json::array()},  {"slots", slots},
                     {"enemy", {{"userID", opp->userID}, {"name", opp->name}, {"score", opp->score},
                                {"servants", opp->servants}}}};
    // Lets the attacked role answer with a type 3 battle of its own.
    if (type == 3 && opp->role) opp->role->module(bench.key)["lastChallenge"] = {c.player.userID, c.player.nickName};
    return ok({{"servant", y.ownServant()}, {"info", y.myInfo()}, {"enemy", y.enemyInfo()}});
}

// Table 9301 maps a kill count to the number of a chest in table 9302. 0 means that this count
// earns none.
std::int64_t comboTarget(Call& c, std::int64_t kills) {
    for (const auto& r : c.config().rows("9301"))
        if (whole(at(r, 1)) == kills) return whole(at(r, 2));
    return 0;
}

// The battle's end: the attacked role's records, the board, the attacker's streak.
void endBattle(Call& c, Court& y) {
    json& b = y.battle();
    const std::int64_t kills = static_cast<std::int64_t>(listOf(b["dead"]).size());
    const std::int64_t total = static_cast<std::int64_t>(listOf(b["enemy"]["servants"]).size());
    const std::int64_t type = whole(b["type"]);
    const bool all = kills >= total;
    // One point per kill, two in a hunt: 7 kills cost the attacked side 7 or 14.
    const std::int64_t loss = kills * (type == 5 ? 2 : 1);
    // Looked up again rather than taken from the battle, because the opponent's score may have
    // moved since it began. If the opponent is gone, the loss and the records are skipped and the
    // board is still served.
    auto opp = y.opponent(whole(b["enemy"]["userID"]));
    if (opp) addScore(c, *opp, -loss, y.bench);
    if (opp && opp->role) {
        json& t = opp->role->module(y.bench.key);
        json& defend = t["defend"];
        if (!defend.is_array()) defend = json::array();
        // Written even for a battle without kills. Nine fields with the time fifth, the layout
        // seedDistrictRecords relies on.
        defend.push_back({c.player.nickName, whole(y.s["score"]), b["servantID"], kills, c.now, -loss, type,
                          all ? 1 : 0, whole(y.s["streak"])});
        while (defend.size() > kRecordRows) defend.erase(defend.begin());
        t["noRead"] = whole(field(t, "noRead")) + 1;
        if (kills >= kEnemyKills) {
            json& enemies = t["enemy"];
            if (!enemies.is_array()) enemies = json::array();
            // Removes the attacker's older entry first, so the list holds one row per attacker,
            // with the latest data at the end.
            for (auto it = enemies.begin(); it != enemies.end();)
                it = whole(at(*it, 1)) == c.player.userID ? enemies.erase(it) : it + 1;
            enemies.push_back({c.player.userID, c.player.nickName, whole(y.s["score"]), c.player.officeLV,
                               attributesOf(c.player, c.world).influence(), c.now});
        }
    }
    if (kills >= kNoticeKills) {
        json& board = c.world.shared(y.bench.key)["notices"];
        if (!board.is_array()) board = json::array();
        // Counted from 1, ready reads the user id at 1, and notice reads the name at 2, the beaten
        // name at 5, the streak at 10 and the district at 12. Inserting a field in the middle
        // would shift them all.
        json row{c.player.userID, c.player.nickName, b["servantID"], 0, b["enemy"]["name"], kills,
                 timeText(c.now), all ? 1 : 0, c.player.honorID, whole(y.s["streak"]), type};
        if (y.bench.district) row.push_back(whole(json(c.player.area)));
        // Newest first, the opposite of the defence records, so the surplus is cut from the back.
        board.insert(board.begin(), std::move(row));
        if (board.size() > kBoardRows) board.erase(board.begin() + kBoardRows, board.end());
    }
    // Must stay last: b refers into this object and is dead afterwards.
    y.s.erase("battle");
}

// Fights one duel against the servant in the chosen slot, books the result and either prepares the
// next duel or ends the battle.
json fight(Call& c, const Bench& bench) {
    Court y(c, bench);
    if (!y.inBattle()) return refused("当前没有进行中的战斗");
    json& b = y.battle();
    const std::int64_t index = c.num("index");
    if (index < 1 || index > static_cast<std::int64_t>(listOf(b["slots"]).size())) return refused("该位置没有门客");
    const std::int64_t k = whole(at(b["slots"], static_cast<std::size_t>(index)));
    const json foe = at(b["enemy"]["servants"], static_cast<std::size_t>(k));
    // An emptied slot holds 0, which is no position in the list.
    if (foe.is_null()) return refused("该位置没有门客");
    const auto own = c.player.servants.find(whole(b["servantID"]));
    if (own == c.player.servants.end()) return refused("门客不存在");

    // The last two values are skill 1, then skill 2. A stored row has them the other way round,
    // hence field 6 before field 5 for the enemy.
    const duel::Fighter me{own->second.lv, whole(b["curHP"]), bookAttr(c, booksOf(own->second)),
                           skillPercent(c, own->second, 1), skillPercent(c, own->second, 2)};
    const duel::Fighter them{whole(at(foe, 2)), whole(at(foe, 4)), bookAttr(c, at(foe, 7)), at(foe, 6).get<double>(),
                             at(foe, 5).get<double>()};
    // The seed goes back in the reply so that the client can replay the same duel. The range
    // leaves out 0.
    const std::int64_t seed = c.random().between(1, duel::kModulus - 1);
    const duel::Outcome out = duel::fight(me, them, {b["fightAdd"].get<double>(), b["skillAdd"].get<double>()}, seed);
    const bool won = out.ownWon();
    const std::int64_t type = whole(b["type"]);
    // Book experience, score and stars. Beating a level 65 servant gives 20 + 65 / 10 = 26
    // experience, 2 points (4 in a hunt) and 10 stars; a lost duel gives 5 experience and nothing
    // else.
    const json result = won ? json{20 + whole(at(foe, 2)) / 10, type == 5 ? 4 : 2, 10} : json{5, 0, 0};

    // A duel stopped at the attack limit with both standing is lost: the servant leaves the court
    // at 0, so that the client, which reads a standing servant as a kill, ends the battle too.
    const std::int64_t ownHP = won ? out.ownHP : 0;
    b["curHP"] = ownHP;
    // Opens the next purchase. The bonuses already bought in fightAdd and skillAdd are kept for
    // the rest of the battle.
    b["buyLevel"] = 0;
    b["star"] = whole(b["star"]) + whole(at(result, 3));
    y.s["score"] = whole(y.s["score"]) + whole(at(result, 2));
    own->second.bookExp += whole(at(result, 1));
    if (won) {
        b["dead"].push_back(k);
        // The beaten slot takes the next servant not yet met, or stays empty.
        std::int64_t next = 0;
        // Takes the lowest position found neither in a slot nor among the dead. With five servants
        // and slots [1, 2, 3], beating the second leaves [1, 4, 3]. When none is left, next stays
        // 0 and the slot is empty.
        for (std::int64_t j = 1; j <= static_cast<std::int64_t>(listOf(b["enemy"]["servants"]).size()); ++j) {
            bool used = false;
            for (const auto& v : listOf(b["slots"])) used = used || whole(v) == j;
            for (const auto& v : listOf(b["dead"])) used = used || whole(v) == j;
            if (!used) {
                next = j;
                break;
            }
        }
        b["slots"][static_cast<std::size_t>(index - 1)] = next;
        y.s["streak"] = whole(y.s["streak"]) + 1;
        const std::int64_t kills = static_cast<std::int64_t>(listOf(b["dead"]).size());
        y.s["lastCombo"] = kills;
        // Each win sets this anew, so a chest can be claimed until the next win replaces it or, at
        // a count without a chest, withdraws it. A lost duel changes neither value, so the chest
        // stays open after the battle.
        y.s["haveReceive"] = comboTarget(c, kills) != 0 ? 0 : 1;
    } else {
        y.s["streak"] = 0;
    }
    b["buff"] = y.offers();
    const bool over = !won || listOf(b["dead"]).size() >= listOf(b["enemy"]["servants"]).size();
    // Built before endBattle, which erases the battle that b and slots() read from.
    json reply = {{"info", {whole(b["servantID"]), ownHP, seed, whole(y.s["noRead"]),
                            whole(field(y.s, "nextFightTime")), y.fightTimes(), whole(b["enemy"]["score"])}},
                  {"servant", y.slots()},
                  {"enemyServant", {at(foe, 4), {at(foe, 5), at(foe, 6)}, at(foe, 7)}},
                  {"buff", b["buff"]},
                  {"result", result},
                  {"sequence", duel::sequenceOf(out, seed)}};
    if (over) endBattle(c, y);
    // Read after endBattle, so a battle that has just reached the board is already in the list.
    reply["notice"] = y.notices();
    return ok(reply);
}

json buff(Call& c, const Bench& bench) {
    Court y(c, bench);
    if (!y.inBattle()) return refused("当前没有进行中的战斗");
    json& b = y.battle();
    const std::int64_t level = c.num("index");
    if (level < 1 || level > 3) return refused("没有该加成");
    // One purchase per duel; fight sets buyLevel back to 0.
    if (whole(b["buyLevel"]) != 0) return refused("本场已购买加成");
    const json offer = at(b["buff"], static_cast<std::size_t>(level));
    const std::int64_t type = whole(at(offer, 1));
    const json* price = nullptr;
    // The prices change once the first enemy servant has fallen: table 9303 before, 9304 after. A
    // row is found by type and level together.
    for (const auto& r : c.config().rows(b["dead"].empty() ? "9303" : "9304"))
        if (whole(at(r, 1)) == type && whole(at(r, 2)) == level) price = &r;
    if (!price) return refused("费用不足，无法购买");
    // A star price in column 4 takes precedence, and column 3 is then not charged. Both ways
    // refuse before any bonus is applied.
    if (whole(at(*price, 4)) != 0) {
        if (whole(b["star"]) < whole(at(*price, 4))) return refused("星星不足");
        b["star"] = whole(b["star"]) - whole(at(*price, 4));
    } else if (auto refusal = c.pay({{1, 4, 0, whole(at(*price, 3))}})) {
        return *refusal;
    }
    const double value = at(offer, 2).get<double>();
    if (type == 1) b["fightAdd"] = b["fightAdd"].get<double>() + value;
    if (type == 2) b["skillAdd"] = b["skillAdd"].get<double>() + value;
    if (type == 3)
        b["curHP"] = std::min(whole(b["maxHP"]),
                              whole(b["curHP"]) + static_cast<std::int64_t>(static_cast<double>(whole(b["maxHP"])) * value / 100));
    b["buyLevel"] = level;
    return ok({{"info", {b["curHP"], b["fightAdd"], b["skillAdd"], b["star"], c.player.gold}}});
}

// Opens the chest earned by the last kill count, giving one entry of its pool with equal chances.
// haveReceive goes back to 1 once the award is given, so a second call is refused.
json award(Call& c, const Bench& bench) {
    Court y(c, bench);
    const std::int64_t tier = comboTarget(c, whole(y.s["lastCombo"]));
    if (whole(y.s["haveReceive"]) != 0 || tier == 0) return refused("宝箱已领取");
    const json* row = c.config().row("9302", tier);
    const Awards pool = row ? awardsOf(at(*row, 2)) : Awards{};
    if (pool.empty()) return refused("宝箱已领取");
    const Award got = pool[static_cast<std::size_t>(c.random().between(0, static_cast<std::int64_t>(pool.size()) - 1))];
    c.give({got});
    y.s["haveReceive"] = 1;
    return ok({{"reward", toJson({got})[0]}});
}

json visit(Call& c, const Bench& bench) {
    Court y(c, bench);
    // Opening the records counts as reading them; endBattle raises the number again with each new
    // attack.
    y.s["noRead"] = 0;
    return ok({{"enemy", y.s["enemy"]}, {"defend", y.s["defend"]}});
}

json notice(Call& c, const Bench& bench) {
    Court y(c, bench);
    json board = y.notices();
    json headline = json::array();
    // A headline needs a streak of at least 3. The board runs newest first and the comparison is
    // strict, so among equal streaks the newest row wins.
    std::int64_t best = 2;
    for (const auto& n : board)
        if (whole(at(n, 10)) > best) best = whole(at(n, 10)), headline = {best, at(n, 2), at(n, 5)};
    if (bench.district) {
        // The headline's two names with their districts: the beaten one is of the other district.
        const std::int64_t own = whole(json(c.player.area)), rival = contest::rivalArea(c);
        for (const auto& n : board)
            if (!headline.empty() && whole(at(n, 10)) == best && at(n, 2) == headline[1]) {
                const std::int64_t area = whole(at(n, 12));
                headline.push_back(area);
                headline.push_back(area == own ? rival : own);
                break;
            }
        return ok({{"info", board}, {"canRankList", headline}});
    }
    return ok({{"info", board}, {"canRankList", headline}, {"lastChallenge", y.s.value("lastChallenge", json{0, ""})}});
}

json rank(Call& c, const Bench& bench) {
    Court y(c, bench);
    std::vector<Opponent> all = y.opponents();
    // A stable sort keeps equal scores in the order everyone() lists them, so places do not jump
    // between calls.
    std::stable_sort(all.begin(), all.end(), [](const Opponent& a, const Opponent& b) { return a.score > b.score; });
    json rows = json::array();
    std::int64_t mine = 0;
    for (std::size_t k = 0; k < all.size(); ++k) {
        // Counted over the whole list, so a player below the 50 rows sent still learns the place.
        // It stays 0 if the player is not in the list.
        if (all[k].userID == c.player.userID) mine = static_cast<std::int64_t>(k) + 1;
        if (k < 50) rows.push_back({all[k].name, all[k].officeLV, all[k].score, 0, all[k].honor});
    }
    return ok({{"rank", {mine, whole(y.s["score"])}}, {"school", rows}});
}

// Shows a target before a hunt and changes nothing about it; the battle itself is started by ready
// with type 5.
json hunt(Call& c, const Bench& bench) {
    Court y(c, bench);
    const std::int64_t goal = c.num("goalUserID");
    auto o = y.opponent(goal);
    if (!o || goal == c.player.userID) return refused("玩家编号不存在");
    std::vector<Opponent> all = y.opponents();
    std::int64_t place = 1;
    // One plus the number of higher scores, so equals share a place: among 90, 80 and 80, both
    // with 80 are second. rank() gives them different places.
    for (const auto& x : all) place += x.score > o->score ? 1 : 0;
    return ok({{"enemy", {o->name, o->honor, o->figureID, o->officeLV, o->influence,
                          static_cast<std::int64_t>(o->servants.size()), o->score, place}}});
}

using Command = json (*)(Call&, const Bench&);

Handler own(Command fn) {
    return [fn](Call& c) { return fn(c, kOwn); };
}

// The district court's commands: each answers the two districts' totals beside its own fields.
// Battles start only while the contest runs and only for a role holding the contest's token;
// what the client says of itself (isPlayer) is not taken on trust.
Handler district(Command fn, bool startsBattle = false) {
    return [fn, startsBattle](Call& c) {
        if (startsBattle) {
            if (!contest::takesPart(c)) return refused("大人并未参与本次区服衙门活动");
            const contest::Window w = contest::windowOf(c, 3);
            // The contest runs from aStart up to but not including aEnd.
            if (!w.known || c.now < w.aStart) return refused("活动尚未开始");
            if (c.now >= w.aEnd) return refused("活动已结束");
        }
        json reply = fn(c, kDistrict);
        // Refusals go out without the totals.
        if (whole(field(reply, "stat")) == 1) reply["aInfo"] = json::array({contest::totals(c)});
        return reply;
    };
}

json districtEnter(Call& c, const Bench& bench) {
    Court y(c, bench);
    return ok({{"info", y.enterInfo()}, {"base", {contest::totals(c), y.notices()}}});
}

const Module yamen{"yamen",
                   {{"130100", own(enter)},
                    {"130101", own(rival)},
                    {"130102", own(preFight)},
                    {"130103", own(ready)},
                    {"130104", own(fight)},
                    {"130105", own(buff)},
                    {"130106", own(award)},
                    {"130107", own(visit)},
                    {"130108", own(notice)},
                    {"130109", own(rank)},
                    {"130110", own(hunt)}}};

// Just the draw of a rival and the start of a battle carry the contest check, so a battle begun
// before the end can still be fought out, and its chest and records stay within reach.
const Module districtYamen{"areaYamen",
                           {{"010100_RC", district(districtEnter)},
                            {"010101_RC", district(rival, true)},
                            {"010102_RC", district(preFight)},
                            {"010103_RC", district(ready, true)},
                            {"010104_RC", district(fight)},
                            {"010105_RC", district(buff)},
                            {"010106_RC", district(award)},
                            {"010107_RC", district(visit)},
                            {"010108_RC", district(notice)},
                            {"010110_RC", district(hunt)}}};

}  // namespace
}  // namespace devserver
