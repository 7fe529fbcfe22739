// Banquets: a role hosts a family or official banquet for items and ingots, other roles take its seats
// (attending for ingots or an item, or sabotaging with an item), the host settles it once its time has
// run out and its score becomes banquet points, which buy the shop's goods. Banquets of an area are
// world-wide (shared "feast"), so what one role does at a banquet every other role sees; the court's
// regular hosts (content/feast.json) keep banquets running for a new world.
#include <algorithm>
#include <cmath>
#include <ctime>

#include "devserver/Module.h"

namespace devserver {
namespace {

constexpr std::size_t kHouses = 6;
// An offer holds fewer goods than this when table 9403 has fewer rows, since each pick is taken
// out of the draw.
constexpr std::size_t kOffer = 6;
// In seconds, counted from the visit that renewed the offer rather than on a fixed beat: renewed
// at 1000, the next is due from 8200, and a visit at 9000 makes the one after due from 16200.
constexpr std::int64_t kRefreshEvery = 7200;
constexpr std::int64_t kRefreshAllowed = 5;
// Each paid refresh of the day costs one step more than the last: 20, 40, 60, 80, 100, so using up
// the allowance costs 300.
constexpr std::int64_t kRefreshStep = 20;
constexpr std::int64_t kAttendances = 5;
// Caps both the host's own history and the list of saboteurs; new rows go in at the front and the
// oldest falls off the end.
constexpr std::size_t kHistory = 30;

const json* baseRow(const Call& c, std::int64_t type) {
    return type > 0 ? c.config().row("9401", type) : nullptr;
}
const json* joinRow(const Call& c, std::int64_t joinType) {
    return joinType > 0 ? c.config().row("9402", joinType) : nullptr;
}
// An unknown way of joining scores 0, so a guest row whose type has left the table does not upset
// the settling.
std::int64_t scoreOf(const Call& c, std::int64_t joinType) {
    const json* row = joinRow(c, joinType);
    return row ? whole(at(*row, 5)) : 0;
}

// The banquets of the role's area, by host number; the regulars' are opened when the world first
// looks, so their times are the world's.
json& banquets(Call& c) {
    // Seeded once per area: the test is on the key, so an area whose banquets have all been
    // settled stays empty and does not get its regulars back. Regulars without a positive type are
    // skipped. An openAgo of 600 puts the opening ten minutes before this first look.
    json& area = c.world.shared("feast")[c.player.area];
    if (!area.contains("banquets")) {
        area["banquets"] = json::object();
        for (const auto& r : listOf(field(c.content("feast"), "regulars"))) {
            const std::int64_t type = whole(field(r, "feastType"));
            if (type <= 0) continue;
            area["banquets"][std::to_string(whole(field(r, "userID")))] = {
                {"host", whole(field(r, "userID"))},     {"name", text(field(r, "name"))},
                {"figureID", whole(field(r, "figureID"), 1)}, {"officeLV", whole(field(r, "officeLV"), 1)},
                {"honorID", whole(field(r, "honorID"))}, {"type", type},
                {"openTime", c.now - whole(field(r, "openAgo"))}, {"isOpen", 1},
                {"flag", whole(field(r, "flag"))},       {"guests", field(r, "guests").is_array() ? field(r, "guests") : json::array()},
                {"leave", json::array()}};
        }
    }
    // A reference into the shared state: what a caller changes here is what the other roles of the
    // area see.
    return area["banquets"];
}

// Finds a banquet whether or not its time has run out, because an ended one stays until its host
// settles it; callers that need a live one must also ask running(). The pointer is no good once
// the entry is erased.
json* banquetOf(Call& c, std::int64_t host) {
    json& all = banquets(c);
    auto it = all.find(std::to_string(host));
    return it == all.end() ? nullptr : &*it;
}

// The duration is column 6 of the type's row. Without a row the end equals the opening, so a
// banquet of an unknown type counts as over at once.
std::int64_t endOf(const Call& c, const json& b) {
    const json* row = baseRow(c, whole(b["type"]));
    return whole(b["openTime"]) + (row ? whole(at(*row, 6)) : 0);
}
// The end itself is outside: opened at 1000 with a duration of 600, it runs through 1599 and is
// over at 1600.
bool running(const Call& c, const json& b) {
    return c.now < endOf(c, b);
}
std::int64_t seatsOf(const Call& c, const json& b) {
    const json* row = baseRow(c, whole(b["type"]));
    return row ? whole(at(*row, 3)) : 0;
}

json infoOf(const json& b) {
    return {b["name"], b["type"], b["host"], b["openTime"], b["figureID"], b["officeLV"], b["honorID"]};
}

// The role's own part: attendances by the day, points, history, enemies, the shop.
struct Mine {
    Call& c;
    json& s;
    explicit Mine(Call& call) : c(call), s(call.state("feast")) {
        // The day turns over lazily, when a command first builds Mine after the stored day end has
        // fallen behind. Only the two daily counters go back to 0; the allowance, points and lists
        // carry over. A new role has no dayEnd, reads as 0 and takes the same path.
        if (whole(field(s, "dayEnd")) < dayEnd(c.now)) {
            s["dayEnd"] = dayEnd(c.now);
            s["used"] = 0;
            s["refreshUsed"] = 0;
        }
        if (!s.contains("allowed")) s["allowed"] = kAttendances;
        for (const char* k : {"used", "points", "scoreAll", "refreshUsed"})
            if (!s.contains(k)) s[k] = 0;
        // Checked key by key because the state may exist before the role's first visit: join
        // writes "enemy" straight into a host's module without going through Mine.
        for (const char* k : {"my", "enemy", "slots"})
            if (!s[k].is_array()) s[k] = json::array();
    }
    // Also returns an ended banquet that still waits for goMine, which is why host refuses a new
    // one until then.
    json* own() { return banquetOf(c, c.player.userID); }
    json counts() const { return {whole(s["allowed"]), whole(s["used"])}; }
};

// The client's order, which differs from the record place() keeps in the slots: that one starts
// with host and openTime, the pair that identifies a banquet.
json entryOf(const json& b) {
    return {b["name"], b["host"], b["type"], b["openTime"], b["flag"]};
}

// The house slots: slots keep their banquet while it runs; an ended one leaves (sent once as the
// leaving entry) and the slot takes the next running public banquet or stands empty.
json houses(Call& c, Mine& m) {
    json& all = banquets(c);
    std::vector<json*> open;
    for (auto& [key, b] : all.items())
        if (whole(b["host"]) != c.player.userID && whole(b["isOpen"]) == 1 && running(c, b)) open.push_back(&b);
    // Newest first, so a freed slot goes to the latest banquet the role is not yet shown.
    std::stable_sort(open.begin(), open.end(),
                     [](const json* a, const json* b) { return whole((*a)["openTime"]) > whole((*b)["openTime"]); });
    json list = json::array();
    json kept = json::array();
    // Looks at the old slots as well as those already rebuilt, so a banquet standing in a later
    // slot is not also put into an earlier one. With slots A, B where A has ended and B, C are
    // running, slot 1 takes C. Host and opening time must both match, so a host's next banquet
    // counts as a new one.
    auto shown = [&](const json& b) {
        for (const json* slots : {&m.s["slots"], &kept})
            for (const auto& s : *slots)
                if (whole(at(s, 1)) == whole(b["host"]) && whole(at(s, 2)) == whole(b["openTime"])) return true;
        return false;
    };
    auto next = [&]() -> json* {
        for (json* b : open)
            if (!shown(*b)) return b;
        return nullptr;
    };
    std::int64_t k = 0;
    // Records the choice in kept and returns the matching client entry, so the two stay in step. A
    // null leaves a row of zeros that holds the slot's position until a later call fills it.
    auto place = [&](json* n) {
        kept.push_back(n ? json{(*n)["host"], (*n)["openTime"], (*n)["name"], (*n)["type"], (*n)["flag"]} : json{0, 0, "", 0, 0});
        return n ? entryOf(*n) : json{"", 0, 0, 0, 0};
    };
    for (const auto& slot : m.s["slots"]) {
        const std::int64_t host = whole(at(slot, 1)), openTime = whole(at(slot, 2));
        json* b = host ? banquetOf(c, host) : nullptr;
        ++k;
        // The opening time is compared too: a host may have settled the remembered banquet and
        // opened another, and the slot must then treat the old one as gone.
        if (b && whole((*b)["openTime"]) == openTime && running(c, *b)) {
            list.push_back({k, place(b)});
            continue;
        }
        json row = {k, place(next())};
        // The leaving entry comes from the slot's own record, as the banquet itself may already be
        // erased. It goes out once because the rebuilt slots no longer hold it.
        if (host) row.push_back({at(slot, 3), host, at(slot, 4), openTime, at(slot, 5)});
        list.push_back(row);
    }
    // Stored only after the loop, which walks the old slots and whose shown() still needs them.
    m.s["slots"] = kept;
    // Adds slots up to kHouses while there are unseen banquets. A new role starts with no slots,
    // so its list can be shorter than six.
    while (k < static_cast<std::int64_t>(kHouses)) {
        json* n = next();
        if (!n) break;
        list.push_back({++k, place(n)});
        m.s["slots"] = kept;
    }
    return list;
}

json enter(Call& c) {
    Mine m(c);
    json* own = m.own();
    // The own-banquet flag is 1 for an ended banquet too, until it is settled.
    return ok({{"info", {m.counts(), own ? 1 : 0, own ? (*own)["openTime"] : json(0), 0, m.s["enemy"].empty() ? 0 : 1}},
               {"list", houses(c, m)}});
}

// ---- The shop ----

json offerOf(Call& c) {
    std::vector<std::int64_t> ids;
    for (const auto& r : c.config().rows("9403")) ids.push_back(whole(at(r, 1)));
    json list = json::array();
    for (std::size_t k = 0; k < kOffer && !ids.empty(); ++k) {
        // Draws without repeats: the picked id leaves the pool, so the upper bound shrinks with
        // it.
        const auto pick = static_cast<std::size_t>(c.random().between(0, static_cast<std::int64_t>(ids.size()) - 1));
        // Tenths of the price, 10 being the full price; it stands twice, so it fills two of the
        // five places drawn from.
        static const std::int64_t kDiscounts[] = {10, 10, 9, 8, 7};
        const std::int64_t discount = kDiscounts[c.random().between(0, 4)];
        // The row is [position, exchange id, discount, bought]; buy checks the first three against
        // the request or the price and sets the last to 1.
        list.push_back({static_cast<std::int64_t>(k + 1), ids[pick], discount, 0});
        ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return list;
}

struct Shop {
    Call& c;
    json& s;
    explicit Shop(Mine& m) : c(m.c), s(m.s) {
        // Building a Shop may replace the offer, so it has to come before any command reads
        // m.s["offer"].
        if (!s["offer"].is_array() || c.now >= whole(field(s, "refreshAt")) + kRefreshEvery) renew(c.now);
    }
    void renew(std::int64_t from) {
        s["offer"] = offerOf(c);
        // The timer moves only when it was due: an offer made merely because none was stored
        // leaves a running period alone.
        if (from >= whole(field(s, "refreshAt")) + kRefreshEvery) s["refreshAt"] = from;
    }
    json reply(json extra = json::object()) const {
        json r = {{"info", {s["points"], c.player.gold, {whole(s["refreshAt"]), kRefreshEvery},
                            {kRefreshAllowed, whole(s["refreshUsed"]), kRefreshStep}}},
                  {"list", s["offer"]}};
        // Keys in extra replace those of the same name in the standard reply.
        r.update(extra);
        return ok(r);
    }
};

json shop(Call& c) {
    Mine m(c);
    return Shop(m).reply();
}

json refresh(Call& c) {
    Mine m(c);
    Shop shop(m);
    if (c.num("iType") != 1) return refused("刷新方式错误");
    const std::int64_t used = whole(m.s["refreshUsed"]);
    if (used >= kRefreshAllowed) return refused("刷新次数已达上限！");
    // The price uses the count before this refresh: with 2 used it is 3 * 20 = 60. A refusal
    // returns before the count or the offer changes.
    if (auto refusal = c.pay({{1, 4, 0, (used + 1) * kRefreshStep}})) return *refusal;
    m.s["refreshUsed"] = used + 1;
    // Sets the offer directly rather than through renew, so a paid refresh does not push back the
    // free one.
    m.s["offer"] = offerOf(c);
    return shop.reply();
}

json buy(Call& c) {
    Mine m(c);
    Shop shop(m);
    const std::int64_t index = c.num("exchangeIndex");
    json& offer = m.s["offer"];
    if (index < 1 || index > static_cast<std::int64_t>(offer.size())) return refused("兑换物品不存在");
    json& good = offer[static_cast<std::size_t>(index - 1)];
    // The client may still show an earlier offer, perhaps one that building the Shop has just
    // replaced; the id must match so that the role does not buy a different good at the same
    // position.
    if (whole(at(good, 2)) != c.num("exchangeID")) return refused("兑换列表已刷新");
    if (whole(at(good, 4)) == 1) return refused("兑换次数不足");
    const json* row = c.config().row("9403", whole(at(good, 2)));
    if (!row) return refused("兑换物品不存在");
    // Worked in doubles because a discount can leave a fraction: 45 at 7 tenths costs 31.5.
    const double price = static_cast<double>(whole(at(at(at(*row, 3), 1), 4))) * static_cast<double>(whole(at(good, 3))) / 10;
    const double points = m.s["points"].get<double>();
    if (points < price) return refused("积分不足");
    const double left = points - price;
    // A whole balance is stored as an integer, a fractional one as a double: 75 less 31.5 stays
    // 43.5, while 75 less 45 becomes 30.
    m.s["points"] = left == std::floor(left) ? json(static_cast<std::int64_t>(left)) : json(left);
    // Plain indexing counts from 0, at() from 1: this is the field the check above reads as
    // at(good, 4).
    good[3] = 1;
    const Awards reward = awardsOf(at(*row, 2));
    c.give(reward);
    return shop.reply({{"reward", toJson(reward)}});
}

// ---- Messages, search, ranking ----

json messages(Call& c) {
    Mine m(c);
    json enemy = json::array();
    for (const auto& e : m.s["enemy"]) {
        // Type and opening time are looked up at reading time, so they show the saboteur's banquet
        // as it is now, or zeros when none is running.
        json* theirs = banquetOf(c, whole(at(e, 1)));
        const bool live = theirs && running(c, *theirs);
        enemy.push_back({at(e, 1), at(e, 2), at(e, 3), at(e, 4), live ? (*theirs)["type"] : json(0),
                         live ? (*theirs)["openTime"] : json(0)});
    }
    return ok({{"my", m.s["my"]}, {"enemy", enemy}});
}

// A player of the area by number: a role or a regular host; its name.
std::optional<std::string> nameOf(Call& c, std::int64_t userID) {
    // A role of another area is not named here; the search falls through to the regulars and then
    // to nothing.
    if (Player* p = c.world.findByUserID(userID); p && p->area == c.player.area) return text(p->nickName);
    for (const auto& r : listOf(field(c.content("feast"), "regulars")))
        if (whole(field(r, "userID")) == userID) return text(field(r, "name"));
    return std::nullopt;
}

json search(Call& c) {
    banquets(c);
    const std::int64_t userID = c.num("userID");
    auto name = nameOf(c, userID);
    // Three answers: an empty info for an unknown number, the name with zeros for someone without
    // a banquet, and the full row otherwise, which includes an ended banquet not yet settled.
    if (!name || userID <= 0) return ok({{"info", json::array()}});
    json* b = banquetOf(c, userID);
    if (!b) return ok({{"info", {*name, 0, 0, 0}}});
    return ok({{"info", {*name, (*b)["type"], static_cast<std::int64_t>((*b)["guests"].size()), (*b)["openTime"]}}});
}

json rank(Call& c) {
    Mine m(c);
    struct Row {
        std::string name;
        std::int64_t score;
        bool me;
    };
    std::vector<Row> rows;
    for (Player* p : c.world.players())
        if (p->area == c.player.area)
            rows.push_back({text(p->nickName), whole(field(p->module("feast"), "scoreAll")), p->userID == c.player.userID});
    for (const auto& r : listOf(field(c.content("feast"), "regulars")))
        rows.push_back({text(field(r, "name")), whole(field(r, "scoreAll")), false});
    // Stable, so on equal scores roles stay ahead of regulars.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.score > b.score; });
    json list = json::array();
    std::int64_t mine = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // The role's place is taken over the whole list, not just the 50 rows sent: at 63rd it
        // gets 63 without appearing in the list.
        if (rows[k].me) mine = static_cast<std::int64_t>(k) + 1;
        if (k < 50) list.push_back({rows[k].name, 0, rows[k].score});
    }
    return ok({{"rank", {mine, whole(m.s["scoreAll"])}}, {"partyScore", list}});
}

// ---- Banquets ----

json into(Call& c) {
    Mine m(c);
    const std::int64_t host = c.num("userID");
    json* b = banquetOf(c, host);
    // holdTime ties the request to one banquet, so an old link does not lead into the same host's
    // next one. isOpen is not asked: a private banquet is only kept out of the houses and can
    // still be entered by number.
    const bool live = b && whole((*b)["openTime"]) == c.num("holdTime") && running(c, *b);
    if (!live) {
        // From a house: the slot shows the banquet as over and the houses move on.
        if (c.has("seatID")) {
            json list = houses(c, m);
            // Blanks the name in the reply's entry if that seat still carries this host after
            // houses() has moved on; the list is a copy, so the stored slots keep the name.
            for (auto& slot : list)
                if (whole(at(slot, 1)) == c.num("seatID") && whole(at(at(slot, 2), 2)) == host) slot[1][0] = "";
            return ok({{"info", json::array()}, {"notice", json::array()}, {"list", list}});
        }
        return refused("该宴会已结束");
    }
    return ok({{"info", infoOf(*b)}, {"notice", (*b)["guests"]}, {"list", houses(c, m)}});
}

json join(Call& c) {
    Mine m(c);
    const std::int64_t host = c.num("userID"), seat = c.num("seatID"), joinType = c.num("joinType");
    json* b = banquetOf(c, host);
    if (!b || whole((*b)["openTime"]) != c.num("holdTime") || !running(c, *b)) return refused("该宴会已结束");
    if (host == c.player.userID) return refused("不能在自己的宴会入席");
    const json* row = joinRow(c, joinType);
    if (!row) return refused("赴宴方式错误");
    if (seat < 1 || seat > seatsOf(c, *b)) return refused("席位不存在");
    json& guests = (*b)["guests"];
    for (const auto& g : guests)
        if (whole(at(g, 3)) == c.player.userID) return refused("您已在该宴会中入席");
    // Comes before the seat check, so a role with no attendances left is refused even when the
    // seat is taken.
    if (whole(m.s["used"]) >= whole(m.s["allowed"])) return refused("赴宴次数不足！");
    // Losing the seat to someone else is not an error: the reply carries no reward and the current
    // guests, and nothing is paid or counted.
    for (const auto& g : guests)
        if (whole(at(g, 2)) == seat) return ok({{"info", {c.player.gold, json::array(), whole(m.s["used"])}}, {"notice", guests}});
    const Awards cost = awardsOf(at(*row, 3));
    // Only the first entry of the cost column is charged; an empty column makes the seat free. A
    // refused payment returns before the reward, the count and the guest list are touched.
    if (!cost.empty())
        if (auto refusal = c.pay({cost.front()})) return *refusal;
    const Awards reward = awardsOf(at(*row, 4));
    c.give(reward);
    m.s["used"] = whole(m.s["used"]) + 1;
    const json me = text(c.player.nickName);
    // Later code reads this row by position: 2 is the seat, 3 the guest's number, 4 the way of
    // joining, from which goMine works out the score.
    guests.push_back({me, seat, c.player.userID, joinType, c.player.figureID, c.player.officeLV, c.player.honorID});
    (*b)["leave"].push_back({me, joinType});
    // A sabotage is remembered by the host's role.
    if (joinType == 4)
        if (Player* p = c.world.findByUserID(host)) {
            // The host need not be the caller, so this writes to that role's module directly and
            // has to make the list itself if it is not there. If no role has the host's number,
            // nothing is noted.
            json& enemies = p->module("feast")["enemy"];
            if (!enemies.is_array()) enemies = json::array();
            enemies.insert(enemies.begin(), json{c.player.userID, me, toJson({cost.empty() ? Award{} : cost.front()}), c.now});
            if (enemies.size() > kHistory) enemies.erase(enemies.size() - 1);
        }
    return ok({{"info", {c.player.gold, toJson(reward), whole(m.s["used"])}}, {"notice", guests}});
}

json host(Call& c) {
    Mine m(c);
    // An ended banquet blocks too. Without this the new one would overwrite it under the same key
    // and its score would be lost.
    if (m.own()) return refused("已有宴会正在举办");
    const std::int64_t type = c.num("partyType");
    const json* row = baseRow(c, type);
    if (!row) return refused("宴会类型错误");
    const Awards items = awardsOf(at(*row, 5));
    // Items are checked apart from the price so that missing ones get their own message; both are
    // then charged in a single pay call.
    if (!c.canPay(items)) return refused("未满足举办条件");
    Awards costs = items;
    costs.push_back({1, 4, 0, whole(at(*row, 4))});
    if (auto refusal = c.pay(costs)) return *refusal;
    // Name, figure, office and honor are copied as they are at the opening. Any isOpen other than
    // 0 counts as public.
    const json b = {{"host", c.player.userID}, {"name", text(c.player.nickName)}, {"figureID", c.player.figureID},
                    {"officeLV", c.player.officeLV}, {"honorID", c.player.honorID}, {"type", type},
                    {"openTime", c.now}, {"isOpen", c.num("isOpen") == 0 ? 0 : 1},
                    {"flag", c.player.vipLV > 0 ? 1 : 0}, {"guests", json::array()}, {"leave", json::array()}};
    banquets(c)[std::to_string(c.player.userID)] = b;
    return ok({{"info", infoOf(b)}});
}

json goMine(Call& c) {
    Mine m(c);
    json* b = m.own();
    if (!b) return refused("没有正在举办的宴会");
    // Copied before the leave list is emptied and the banquet erased, since the reply needs both.
    // The leave list thus holds only those who joined since the host last looked.
    const json reply = {{"info", infoOf(*b)}, {"notice", (*b)["guests"]}, {"leave", (*b)["leave"]}};
    (*b)["leave"] = json::array();
    if (running(c, *b)) {
        json r = reply;
        r["result"] = {0};
        return ok(r);
    }
    // Settled: the score becomes points, the banquet goes into the history.
    std::int64_t score = 0, saboteurs = 0;
    for (const auto& g : (*b)["guests"]) {
        score += scoreOf(c, whole(at(g, 4)));
        saboteurs += whole(at(g, 4)) == 4 ? 1 : 0;
    }
    // Spendable points stop at 0, while scoreAll below takes the score as it is: with 20 points
    // and a score of -50 the balance becomes 0 and scoreAll falls by 50.
    m.s["points"] = m.s["points"].get<double>() + static_cast<double>(score) >= 0
                        ? json(m.s["points"].get<double>() + static_cast<double>(score))
                        : json(0);
    // Same storage rule as in buy: 43.5 plus 10 stays 53.5, but a whole sum goes back to an
    // integer.
    if (m.s["points"].get<double>() == std::floor(m.s["points"].get<double>()))
        m.s["points"] = static_cast<std::int64_t>(m.s["points"].get<double>());
    m.s["scoreAll"] = whole(m.s["scoreAll"]) + score;
    m.s["my"].insert(m.s["my"].begin(), json{gameTimeText(whole((*b)["openTime"]), "%Y-%m-%d %H:%M:%S"), (*b)["type"],
                                             static_cast<std::int64_t>((*b)["guests"].size()), score, saboteurs});
    if (m.s["my"].size() > kHistory) m.s["my"].erase(m.s["my"].size() - 1);
    // Frees the host to open another banquet and keeps this one from being scored twice. From here
    // b points at nothing, so the reply uses the copy.
    banquets(c).erase(std::to_string(c.player.userID));
    json r = reply;
    r["result"] = {1};
    return ok(r);
}

// There is no login part: the daily reset happens in Mine and the shop's renewal in Shop, when a
// command needs them.
const Module feast{"feast",
                   {{"190100", enter},
                    {"190101", shop},
                    {"190102", refresh},
                    {"190103", buy},
                    {"190104", messages},
                    {"190105", search},
                    {"190106", into},
                    {"190107", join},
                    {"190108", host},
                    {"190109", rank},
                    {"190110", goMine}}};

}  // namespace
}  // namespace devserver
