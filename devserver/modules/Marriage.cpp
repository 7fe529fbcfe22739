// The marriage shrine: grown children of an area's players marry each other's. A free adult
// proposes ("150201") to the whole area or to one player by number, paying its rank's price
// ("9072": ingots, or the item instead); the others see the proposal among the candidates of a
// child of the other sex and the same rank ("150202", renewed free each hour or at once for
// ingots, "150203") or, when it names them, among their incoming ones ("150207"), and consent
// ("150204", the same price) or refuse ("150206"). A marriage brings both houses the rank's
// reward; the proposer learns of it with the next enter ("150200"). A proposal runs for
// "lifetimeDays"; withdrawn ("150205") before it married, its price comes back.
//
// Real proposals are world-wide state by area (shared "marriage"); the regular houses of
// content/marriage.json stand as proposals that never run out, answer a whole-area proposal of
// the player's after "answerSeconds", and a new role's incoming ones are seeded.
#include <algorithm>

#include "devserver/Module.h"
#include "devserver/modules/Children.h"

namespace devserver {
namespace {

using namespace child;

// The numbers are stored in the child's row and sent to the client. kToAll and kToOne must stay 1
// and 2, since propose stores the marriage type directly as the status, and withdraw tests the
// range from kToAll to kMarried.
enum Status : std::int64_t { kFree = 0, kToAll = 1, kToOne = 2, kRefused = 3, kTimedOut = 4, kMarried = 5 };

const json& rules(Call& c) {
    return c.content("marriage");
}
std::int64_t rule(Call& c, const char* name, std::int64_t fallback) {
    return whole(field(rules(c), name), fallback);
}
std::int64_t lifetime(Call& c) {
    return rule(c, "lifetimeDays", 3) * kDay;
}

// The role's own part: seeded incoming proposals, news not yet told, and the cached candidate
// lists by child. Missing pieces are created here, so callers can index them without checks.
json& mine(Call& c) {
    json& s = c.state("marriage");
    if (!s["incoming"].is_array()) s["incoming"] = json::array();
    if (!s["announce"].is_array()) s["announce"] = json::array();
    if (!s["looks"].is_object()) s["looks"] = json::object();
    return s;
}

// Proposals live per area, with "next" as the running request number. The list is a JSON array, so
// appending may move its elements: a reference to one proposal must not be used after another is
// added.
json& area(Call& c) {
    json& a = c.world.shared("marriage")[c.player.area];
    if (!a["proposals"].is_array()) a["proposals"] = json::array();
    if (!a["next"].is_number_integer()) a["next"] = rule(c, "firstRequestID", 20001);
    return a;
}

// Points into the stored row, so writes through it change the child itself. Rows too short to
// reach the marriage cell are skipped, and an unknown id gives null.
json* childOf(Player& p, std::int64_t id) {
    for (auto& row : childRows(p))
        if (row.is_array() && row.size() >= kMarriage && whole(row[kID - 1]) == id) return &row;
    return nullptr;
}
// Positions count from 1, as they do for at(), while the JSON index counts from 0.
json& cell(json& row, Pos k) {
    return row[k - 1];
}
// The marriage cell is [status, detail]. The detail is [time, goal, goal's name] for a proposal to
// one player, [time] for one to the area, and the family row once married.
std::int64_t statusOf(const json& row) {
    return whole(at(at(row, kMarriage), 1));
}
void setStatus(json& row, std::int64_t status, json detail = json::array()) {
    cell(row, kMarriage) = {status, std::move(detail)};
    // Only a free child loses its request number. Refused and timed-out children keep it, because
    // withdraw needs it to find the proposal and return the price.
    if (status == kFree) cell(row, kRequest) = 0;
}

// A child as proposals and families carry it.
json sideOf(const json& row) {
    // A copy taken at the moment of the call: later changes to the child's row do not reach a
    // proposal already made.
    return {{"childID", at(row, kID)}, {"name", at(row, kName)},         {"sex", at(row, kSex)},
            {"identityID", at(row, kIdentity)}, {"force", at(row, kForce)}, {"brains", at(row, kBrains)},
            {"political", at(row, kPolitical)}, {"charm", at(row, kCharm)}, {"imageID", at(row, kImage)},
            {"lv", at(row, kLv)}};
}
std::int64_t total(const json& side) {
    return whole(field(side, "force")) + whole(field(side, "brains")) + whole(field(side, "political")) +
           whole(field(side, "charm"));
}
// The 13-position family row of a spouse.
json familyRow(const json& side, const json& inLaw, std::int64_t time) {
    return {field(side, "childID"), field(side, "name"),  field(side, "identityID"), field(side, "force"),
            field(side, "brains"),  field(side, "political"), field(side, "charm"),  time,
            inLaw,                  field(side, "imageID"), field(side, "lv"),     1,
            field(side, "sex")};
}
// A candidate or incoming row: [n, father, 0, name, sex, identity, total, image, requestID].
json offerRow(std::size_t n, const json& proposal, bool image) {
    // Candidates are built with the image, incoming rows with 0 in its place. The requestID must
    // stay in position 9, where forgetCandidate looks for it.
    const json& side = field(proposal, "child");
    return {n,
            field(proposal, "father"),
            0,
            field(side, "name"),
            field(side, "sex"),
            field(side, "identityID"),
            total(side),
            image ? field(side, "imageID") : json(0),
            field(proposal, "requestID")};
}

const json* identityRow(Call& c, const json& row) {
    return c.config().row("9072", whole(at(row, kIdentity), 1));
}
// The price of marrying that child: ingots (useType 2) or the rank's item (useType 1).
std::optional<Awards> priceOf(Call& c, const json& row, std::int64_t useType) {
    // An empty result means the price cannot be named: no config row for the rank, an unknown
    // useType, or a rank without an item. If the rank lists several items, just the first is
    // taken.
    const json* rank = identityRow(c, row);
    if (!rank) return std::nullopt;
    if (useType == 2) return Awards{{1, 4, 0, whole(at(*rank, 4))}};
    Awards items = awardsOf(at(*rank, 5));
    if (useType != 1 || items.empty()) return std::nullopt;
    return Awards{items.front()};
}
Awards rewardOf(Call& c, const json& row) {
    const json* rank = identityRow(c, row);
    return rank ? awardsOf(at(*rank, 6)) : Awards{};
}

// Used both when candidates are drawn and again at consent. The child must be adult and free, so a
// refused or timed-out one has to be withdrawn before it can answer others.
bool canAnswer(const json& own, const json& side) {
    return whole(at(own, kAdult)) == 1 && statusOf(own) == kFree &&
           whole(at(own, kSex)) != whole(field(side, "sex")) &&
           whole(at(own, kIdentity)) == whole(field(side, "identityID"));
}

// Finds a proposal in whatever state it is, so the caller has to check state and time itself.
json* proposalOf(Call& c, std::int64_t requestID) {
    for (auto& p : area(c)["proposals"])
        if (whole(field(p, "requestID")) == requestID) return &p;
    return nullptr;
}
// The stored state may still say "open" after the lifetime has passed, because expire runs when
// the owner enters. The time is therefore tested as well; at exactly time + lifetime the proposal
// is closed.
bool open(Call& c, const json& p) {
    return text(field(p, "state")) == "open" && whole(field(p, "time")) + lifetime(c) > c.now;
}

// The proposal of the role's own child: the area's record, made for a seeded proposal that has
// none. Seeds share their numbers, so such a record takes a number of the area's and keeps the
// seeded one for the withdrawal the client sends with it.
json& ownProposal(Call& c, json& row) {
    const std::int64_t held = whole(at(row, kRequest));
    // The number alone is not enough, since seeded children of different roles can hold the same
    // one; the userID must match too.
    for (auto& p : area(c)["proposals"])
        if (whole(field(p, "requestID")) == held && whole(field(p, "userID")) == c.player.userID) return p;
    const json& detail = at(at(row, kMarriage), 2);
    const std::int64_t status = statusOf(row);
    // The child's row does not tell how a seeded proposal was paid, so its cost is taken as the
    // rank's price in ingots.
    auto price = priceOf(c, row, 2);
    json& a = area(c);
    // With "next" at 20001 the child gets 20001 and the counter moves to 20002, while the number
    // it held before goes into "seedID".
    const std::int64_t requestID = whole(a["next"]);
    a["next"] = requestID + 1;
    cell(row, kRequest) = requestID;
    a["proposals"].push_back({{"requestID", requestID},
                              {"seedID", held},
                              {"userID", c.player.userID},
                              {"father", c.player.nickName},
                              {"child", sideOf(row)},
                              {"type", status == kToOne ? 2 : 1},
                              {"goal", whole(at(detail, 2))},
                              {"time", whole(at(detail, 1), c.now)},
                              {"cost", toJson(price ? *price : Awards{})},
                              {"state", status == kRefused    ? "refused"
                                        : status == kTimedOut ? "expired"
                                                              : "open"}});
    // Taken after the append, so the reference is to the element in its final place. It holds
    // until the next append.
    return a["proposals"].back();
}

// A regular house's proposal of content/marriage.json by its request, or null.
const json* regularOf(Call& c, std::int64_t requestID) {
    for (const auto& r : listOf(field(rules(c), "regulars")))
        if (whole(field(r, "requestID")) == requestID) return &r;
    return nullptr;
}
bool isRegularFather(Call& c, std::int64_t userID) {
    for (const auto& r : listOf(field(rules(c), "regulars")))
        if (whole(field(r, "userID")) == userID) return true;
    return false;
}

// Marries the role's child to the side; both rows change, the reward goes to the role.
Awards marry(Call& c, json& own, const json& side, const json& inLaw) {
    setStatus(own, kMarried, familyRow(side, inLaw, c.now));
    Awards reward = rewardOf(c, own);
    c.give(reward);
    return reward;
}

// Whole-area proposals of the role a regular house of the same rank has answered by now.
void regularsAnswer(Call& c) {
    const std::int64_t after = rule(c, "answerSeconds", 1800);
    for (auto& row : childRows(c.player)) {
        if (statusOf(row) != kToAll) continue;
        json& proposal = ownProposal(c, row);
        // A proposal made at 10000 with the default delay of 1800 is answered from 11800 on. One
        // that has already run out is left alone.
        if (!open(c, proposal) || whole(field(proposal, "time")) + after > c.now) continue;
        for (const auto& r : listOf(field(rules(c), "regulars"))) {
            json side = field(r, "child");
            // The first house in content order with the other sex and the same rank wins; without
            // a match the proposal goes on waiting.
            if (whole(field(side, "sex")) == whole(at(row, kSex)) ||
                whole(field(side, "identityID")) != whole(at(row, kIdentity)))
                continue;
            // The spouse's id is built from the proposal's number, so one house can marry into
            // several families under different ids: 20001 gives 200011.
            side["childID"] = whole(field(proposal, "requestID")) * 10 + 1;
            proposal["state"] = "married";
            marry(c, row, side, field(r, "father"));
            // The second element is the family row that marry has just stored, so this line has to
            // follow it.
            mine(c)["announce"].push_back({at(row, kID), at(at(row, kMarriage), 2)});
            break;
        }
    }
}

void expire(Call& c) {
    for (auto& row : childRows(c.player)) {
        const std::int64_t status = statusOf(row);
        if (status != kToAll && status != kToOne) continue;
        json& proposal = ownProposal(c, row);
        // True just for a proposal still marked open whose time is up.
        if (text(field(proposal, "state")) == "open" && !open(c, proposal)) {
            proposal["state"] = "expired";
            // The request number survives this status, so the price can still be fetched with
            // withdraw.
            setStatus(row, kTimedOut);
        }
    }
}

json enter(Call& c) {
    json& s = mine(c);
    // Both steps come before the statuses and the news are collected, so this reply already shows
    // a timeout or a marriage that fell due while the player was away.
    expire(c);
    regularsAnswer(c);
    json statuses = json::array();
    for (const auto& row : childRows(c.player))
        if (whole(at(row, kAdult)) == 1 && statusOf(row) != kMarried) statuses.push_back({at(row, kID), statusOf(row)});
    json notice = s["announce"];
    s["announce"] = json::array();  // told once
    // The two steps above may have added proposals or changed their state in the shared data.
    c.world.saveShared();
    // Counts the seeded proposals plus the open ones other players aimed at this role, the same
    // set incomingList shows.
    std::int64_t incoming = static_cast<std::int64_t>(s["incoming"].size());
    for (const auto& p : area(c)["proposals"])
        if (whole(field(p, "type")) == 2 && whole(field(p, "goal")) == c.player.userID && open(c, p)) ++incoming;
    return ok({{"info", {incoming, rule(c, "lifetimeDays", 3)}}, {"notice", notice}, {"child", statuses}});
}

json propose(Call& c) {
    json* row = childOf(c.player, c.num("childID", -1));
    if (!row || whole(at(*row, kAdult)) != 1) return refused("该子嗣无法提亲");
    const std::int64_t status = statusOf(*row);
    // A refused or timed-out child may propose again; one still waiting or already married may
    // not.
    if (status != kFree && status != kRefused && status != kTimedOut) return refused("该子嗣无法提亲");
    // Any value other than 2 counts as a proposal to the whole area, which has goal 0.
    const std::int64_t type = c.num("marryType", 1) == 2 ? 2 : 1;
    const std::int64_t goal = type == 2 ? c.num("goalUserID", 0) : 0;
    json goalName = "";
    if (type == 2) {
        if (goal == c.player.userID) return refused("不能向自己提亲！");
        // The goal must be a player of the same area or, failing that, a regular house of the
        // content.
        if (const Player* p = c.world.findByUserID(goal); p && p->area == c.player.area) {
            goalName = p->nickName;
        } else if (isRegularFather(c, goal)) {
            for (const auto& r : listOf(field(rules(c), "regulars")))
                if (whole(field(r, "userID")) == goal) goalName = field(r, "father");
        } else {
            return refused("玩家不存在");
        }
    }
    auto price = priceOf(c, *row, c.num("useType", 2));
    if (!price) return refused("道具有误");
    // Payment comes after every other check, so a refused proposal costs nothing.
    if (auto refusal = c.pay(*price)) return *refusal;
    json& a = area(c);
    const std::int64_t requestID = whole(a["next"]);
    a["next"] = requestID + 1;
    cell(*row, kRequest) = requestID;
    // The type doubles as the status here. The time and goal stand where ownProposal reads them,
    // in places 1 and 2 of the detail.
    setStatus(*row, type, type == 2 ? json::array({c.now, goal, goalName}) : json::array({c.now}));
    // "cost" records what was really paid, ingots or item, and withdraw gives back exactly that.
    a["proposals"].push_back({{"requestID", requestID}, {"userID", c.player.userID}, {"father", c.player.nickName},
                              {"child", sideOf(*row)}, {"type", type}, {"goal", goal}, {"time", c.now},
                              {"cost", toJson(*price)}, {"state", "open"}});
    c.world.saveShared();
    return ok({{"child", *row}});
}

// Up to "candidates" open proposals the child could answer, drawn by the dice.
json drawCandidates(Call& c, const json& row) {
    std::vector<json> pool;
    for (const auto& p : area(c)["proposals"])
        if (whole(field(p, "type")) == 1 && whole(field(p, "userID")) != c.player.userID && open(c, p) &&
            canAnswer(row, field(p, "child")))
            pool.push_back(p);
    // Regular houses have no time limit, so they skip the open() test that players' proposals must
    // pass.
    for (const auto& r : listOf(field(rules(c), "regulars")))
        if (canAnswer(row, field(r, "child"))) pool.push_back(r);
    json rows = json::array();
    // A negative setting becomes 0 before the cast; as an unsigned number it would turn into a
    // huge limit.
    const std::size_t wanted = static_cast<std::size_t>(std::max<std::int64_t>(rule(c, "candidates", 5), 0));
    while (!pool.empty() && rows.size() < wanted) {
        const auto k = static_cast<std::size_t>(c.random().between(0, static_cast<std::int64_t>(pool.size()) - 1));
        rows.push_back(offerRow(rows.size() + 1, pool[k], true));
        // Removing the drawn entry keeps it from coming up twice. A pool of 3 with 5 wanted gives
        // 3 rows.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return rows;
}

json candidates(Call& c, bool paid) {
    json* row = childOf(c.player, c.num("childID", -1));
    if (!row || whole(at(*row, kAdult)) != 1) return refused("子嗣不存在");
    // Indexing creates an empty entry for a child that has not looked before, and that counts as
    // due.
    json& look = mine(c)["looks"][std::to_string(whole(at(*row, kID)))];
    // With the default of 3600, a list drawn at 10000 is renewed free from 13600 on. Until then
    // the cached list is returned, even if some of its proposals have ended since.
    const bool due = !look.is_object() || whole(field(look, "time")) + rule(c, "renewSeconds", 3600) <= c.now;
    if (paid)
        if (auto refusal = c.pay({{1, 4, 0, rule(c, "renewCost", 100)}})) return *refusal;
    // A paid renewal also sets the time, so the wait for the next free one starts over.
    if (paid || due) look = {{"time", c.now}, {"list", drawCandidates(c, *row)}};
    return ok({{"info", {look["time"], look["list"]}}});
}

json look(Call& c) {
    return candidates(c, false);
}
json renew(Call& c) {
    return candidates(c, true);
}

// Drops a consented candidate from every cached list of the role.
void forgetCandidate(Call& c, std::int64_t requestID) {
    // Goes through the lists of all the role's children, since two of the same sex and rank may
    // have been offered the same proposal.
    for (auto& [id, look] : mine(c)["looks"].items()) {
        json kept = json::array();
        for (const auto& r : listOf(field(look, "list")))
            if (whole(at(r, 9)) != requestID) kept.push_back(r);
        look["list"] = kept;
    }
}

json consent(Call& c) {
    json* row = childOf(c.player, c.num("childID", -1));
    const std::int64_t requestID = c.num("requestID", -1);
    if (!row) return refused("子嗣不存在");
    // Ends the cases in which the candidate is used up: code 1 no longer there, 2 already married,
    // 3 run out, 4 married now. Plain refusals bypass it and leave the candidate listed.
    auto done = [&](std::int64_t code, const Awards& reward) {
        forgetCandidate(c, requestID);
        c.world.saveShared();
        return ok({{"info", {code, toJson(reward)}}, {"child", *row}});
    };
    json& incoming = mine(c)["incoming"];
    const json* regular = regularOf(c, requestID);
    json* real = proposalOf(c, requestID);
    const json* held = nullptr;
    for (const auto& p : incoming)
        if (whole(field(p, "requestID")) == requestID) held = &p;
    // The order decides when a number occurs in more than one source: a regular house first, then
    // a seeded incoming proposal, then a player's.
    const json* side = regular ? &field(*regular, "child")
                       : held  ? &field(*held, "child")
                       : real  ? &field(*real, "child")
                               : nullptr;
    if (!side) return done(1, {});
    // State, lifetime and addressee are tested for players' proposals alone; the other two kinds
    // have no record in the area's list.
    if (real && !regular && !held) {
        if (whole(field(*real, "userID")) == c.player.userID) return refused("不能与自家子嗣联姻");
        if (text(field(*real, "state")) == "married") return done(2, {});
        if (text(field(*real, "state")) != "open") return done(1, {});
        if (!open(c, *real)) return done(3, {});
        // A proposal aimed at someone else is answered as if it did not exist.
        if (whole(field(*real, "type")) == 2 && whole(field(*real, "goal")) != c.player.userID) return done(1, {});
    }
    if (!canAnswer(*row, *side)) return refused("子嗣不符合联姻条件");
    auto price = priceOf(c, *row, c.num("useType", 2));
    if (!price) return refused("道具有误");
    if (auto refusal = c.pay(*price)) return *refusal;
    // A copy is needed: `side` may point into the incoming list, which is replaced further down.
    json spouse = *side;
    const json father = regular ? field(*regular, "father") : held ? field(*held, "father") : field(*real, "father");
    // A regular house can be married repeatedly, so its child gets a varying id: request 7 gives
    // 7001 to 7999.
    if (regular) spouse["childID"] = requestID * 1000 + c.random().between(1, 999);
    const json mySide = sideOf(*row);
    Awards reward = marry(c, *row, spouse, father);
    if (held) {
        json kept = json::array();
        for (const auto& p : incoming)
            if (whole(field(p, "requestID")) != requestID) kept.push_back(p);
        incoming = kept;
    }
    if (real && !regular && !held) {
        (*real)["state"] = "married";
        // The proposing house: its child married, the reward given, the news kept for its next visit.
        if (Player* other = c.world.findByUserID(whole(field(*real, "userID")))) {
            if (json* theirs = childOf(*other, whole(field(field(*real, "child"), "childID")))) {
                setStatus(*theirs, kMarried, familyRow(mySide, c.player.nickName, c.now));
                const json* rank = c.config().row("9072", whole(at(*theirs, kIdentity), 1));
                // c.give credits the calling role, so the proposer's reward goes through the
                // world, by the rank of the proposer's own child.
                c.world.apply(*other, rank ? awardsOf(at(*rank, 6)) : Awards{}, c.cmd);
                // mine() prepares the caller's part, not the other player's, so the news list may
                // have to be created here.
                json& news = other->module("marriage")["announce"];
                if (!news.is_array()) news = json::array();
                news.push_back({at(*theirs, kID), at(at(*theirs, kMarriage), 2)});
                // The other player is not the one making this request, so the changed record is
                // saved explicitly.
                c.world.save(*other);
            }
        }
    }
    return done(4, reward);
}

json withdraw(Call& c) {
    json* row = childOf(c.player, c.num("childID", -1));
    if (!row) return refused("子嗣不存在");
    const std::int64_t status = statusOf(*row);
    const json none = ok({{"info", {0, json::array()}}, {"child", *row}});
    if (status < kToAll || status > kMarried || whole(at(*row, kRequest)) == 0) return none;
    // A married child keeps the number of the proposal that married it: too late to withdraw.
    if (status == kMarried) {
        // The client may send the area's number or the seeded one. The defaults -2 and -3 differ
        // on purpose of the comparison: a request without a number must not match a proposal
        // without a seedID.
        for (const auto& p : area(c)["proposals"])
            if (whole(field(p, "requestID")) == whole(at(*row, kRequest)) && whole(field(p, "userID")) == c.player.userID &&
                (c.num("requestID", -2) == whole(field(p, "requestID")) || c.num("requestID", -2) == whole(field(p, "seedID"), -3)))
                return ok({{"info", {2, json::array()}}, {"child", *row}});
        return none;
    }
    // For a seeded child this may create the record and renumber the request, which is why the
    // seeded number is accepted below as well.
    json& proposal = ownProposal(c, *row);
    const std::int64_t asked = c.num("requestID", -2);
    if (asked != whole(field(proposal, "requestID")) && asked != whole(field(proposal, "seedID"), -3)) return none;
    const std::string state = text(field(proposal, "state"));
    // Worked out before the state is overwritten: 3 was refused, 4 ran out, 1 was still open. The
    // price goes back in all three cases.
    const std::int64_t code = state == "refused" ? 3 : state == "expired" || !open(c, proposal) ? 4 : 1;
    const Awards back = awardsOf(field(proposal, "cost"));
    c.give(back);
    proposal["state"] = "withdrawn";
    // Freeing the child clears its request number, so a second withdrawal stops at the early
    // return and pays nothing more.
    setStatus(*row, kFree);
    c.world.saveShared();
    return ok({{"info", {code, toJson(back)}}, {"child", *row}});
}

json refuse(Call& c) {
    const std::int64_t requestID = c.num("requestID", -1);
    json& incoming = mine(c)["incoming"];
    json kept = json::array();
    // Request 0 refuses everything, so nothing is kept; a missing number reads as -1.
    for (const auto& p : incoming)
        if (requestID != 0 && whole(field(p, "requestID")) != requestID) kept.push_back(p);
    incoming = kept;
    for (auto& p : area(c)["proposals"]) {
        if (whole(field(p, "type")) != 2 || whole(field(p, "goal")) != c.player.userID || !open(c, p)) continue;
        if (requestID != 0 && whole(field(p, "requestID")) != requestID) continue;
        p["state"] = "refused";
        if (Player* other = c.world.findByUserID(whole(field(p, "userID")))) {
            // The proposer's child keeps its request number. No price is returned here; the
            // proposer gets it back by withdrawing.
            if (json* theirs = childOf(*other, whole(field(field(p, "child"), "childID")))) setStatus(*theirs, kRefused);
            c.world.save(*other);
        }
    }
    c.world.saveShared();
    return ok();
}

json incomingList(Call& c) {
    json rows = json::array();
    for (const auto& p : mine(c)["incoming"]) rows.push_back(offerRow(rows.size() + 1, p, false));
    // Players' proposals follow the seeded ones, and the numbering runs on across both.
    for (const auto& p : area(c)["proposals"])
        if (whole(field(p, "type")) == 2 && whole(field(p, "goal")) == c.player.userID && open(c, p))
            rows.push_back(offerRow(rows.size() + 1, p, false));
    return ok({{"info", rows}});
}

const Module marriage{"marriage",
                      {{"150200", enter},
                       {"150201", propose},
                       {"150202", look},
                       {"150203", renew},
                       {"150204", consent},
                       {"150205", withdraw},
                       {"150206", refuse},
                       {"150207", incomingList}}};

}  // namespace
}  // namespace devserver
