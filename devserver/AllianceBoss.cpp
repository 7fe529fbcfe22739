// The alliance bosses of the local server, and the seeded alliances: opened in their daily
// window for wealth or ingots, fought by the members' servants (each twice a day, the second
// time after a restore), killed or fled by 23:30.
#include <algorithm>
#include <cmath>

#include "devserver/AllianceState.h"

namespace devserver::alliance {

namespace {

using json = nlohmann::json;

constexpr std::int64_t kDay = kDaySeconds;
// hit() cuts each boss's notices to this many entries, dropping the oldest.
constexpr std::size_t kKeptNotices = 50;
// Price of one restore(). The last field is the amount, as in the cost openBoss() builds for gold.
constexpr Award kRestoreItem{2, 71, 0, 1};

// Reads a seed number leniently: 3.9 becomes 3, while null, text or another type gives the
// fallback. A field left out of the seed arrives here as null, so it takes the fallback too.
std::int64_t whole(const json& v, std::int64_t fallback = 0) {
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number()) return static_cast<std::int64_t>(v.get<double>());
    return fallback;
}

// A missing or non-string seed field becomes empty text instead of throwing.
std::string text(const json& v) {
    return v.is_string() ? v.get<std::string>() : std::string();
}

}  // namespace

// Positions count from 1, so position 1 is bosses[0]. The range test comes before the cast because
// position 0 would wrap to a huge index. A player without an alliance and an unknown position both
// give nullptr, and the callers treat them alike.
const State::BossDay* State::bossOf(std::int64_t userID, std::int64_t position) const {
    const auto* a = allianceOfUser(userID);
    if (!a || position < 1 || position > static_cast<std::int64_t>(a->bosses.size())) return nullptr;
    return &a->bosses[static_cast<std::size_t>(position - 1)];
}

json State::bossRows(std::int64_t userID) const {
    json rows = json::array();
    if (const auto* a = allianceOfUser(userID))
        for (std::size_t i = 0; i < a->bosses.size(); ++i) {
            const auto& b = a->bosses[i];
            // The first column is the position that bossOf() and fight() take back, hence i + 1.
            rows.push_back({i + 1, b.state, b.blood, 0, 0, b.killer});
        }
    return rows;
}

json State::servantUses(std::int64_t userID) const {
    json rows = json::array();
    if (const auto* p = playerIfAny(userID))
        for (const auto& u : p->uses) rows.push_back({u.servantID, u.attacks, u.exhausted});
    return rows;
}

// Every check stands before the payment, so a refused opening costs nothing. openType 1 pays from
// the alliance's wealth, 2 from the player's own holdings, and each needs its own right.
Refusal State::openBoss(std::int64_t userID, std::int64_t bossLV, int openType, std::int64_t now) {
    Alliance* a = allianceOfUser(userID);
    const Member* m = a ? memberOf(*a, userID) : nullptr;
    if (!m) return "大人尚未加入联盟";
    const Rights r = rightsOf(m->position);
    if (openType == 1 && !r.openBossWealth) return "仅盟主、副盟主可用财富开启";
    if (openType == 2 && !r.openBossGold) return "仅盟主、副盟主及精英可元宝开启";
    if (openType != 1 && openType != 2) return "开启方式错误";
    // The index found in the table also selects the alliance's BossDay, so a->bosses has to keep
    // the order of tables_.bosses.
    std::size_t i = 0;
    while (i < tables_.bosses.size() && tables_.bosses[i].bossLV != bossLV) ++i;
    if (i == tables_.bosses.size() || i >= a->bosses.size()) return "副本不存在";
    const Boss& row = tables_.bosses[i];
    if (row.openLV > a->lv) return "提升联盟等级，将解锁更多副本！";
    const std::int64_t end = midnightAfter(now);
    // Opening runs from 01:00 to 23:00, both ends included: with midnight at end, 23:00:00 passes
    // and 23:00:01 is refused. roll() lets an open boss flee from 23:30, so even the latest
    // opening leaves half an hour to fight.
    if (now < end - kDay + 3600 || now > end - 3600) return "副本BOSS休息，请在1点后开启！";
    BossDay& b = a->bosses[i];
    // The states are 0 unopened, 1 open, 2 killed and 3 fled. Only freshDay() leads back to 0,
    // which makes an opening possible once a day.
    if (b.state != 0) return "副本今日已开启";
    if (openType == 1) {
        if (a->wealth < row.wealth) return "费用不足";
        a->wealth -= row.wealth;
    } else {
        const Award cost{1, 4, 0, row.gold};
        if (players_.holds(userID, cost) < row.gold) return "费用不足";
        players_.pay(userID, cost);
    }
    b = {1, row.maxBlood, "", {}, {}};
    record(*a, 7, {nick(userID), openType, row.bossLV}, now);
    othersAttack(*a, b, row, userID, now);
    return std::nullopt;
}

// Books an attack in the damage totals and the notices but leaves the blood alone; the callers
// subtract it themselves. Repeated hits by one player add up in a single entry, and the newest
// notice goes first.
void State::hit(BossDay& b, std::int64_t userID, std::int64_t servantID, std::int64_t damage,
                std::int64_t contribution, std::int64_t now) {
    auto& h = b.hits[userID];
    h.damage += damage;
    h.contribution += contribution;
    b.notices.insert(b.notices.begin(), json{0, nick(userID), servantID, 0, damage, timeText_ ? timeText_(now) : ""});
    if (b.notices.size() > kKeptNotices) b.notices.resize(kKeptNotices);
}

// Seeded members join the fight as soon as it opens: their share never kills the boss.
void State::othersAttack(Alliance& a, BossDay& b, const Boss& row, std::int64_t opener, std::int64_t now) {
    for (const auto& m : a.members) {
        if (!m.seeded || m.userID == opener || row.maxBlood <= 0) continue;
        const auto share = static_cast<std::int64_t>(pick_ ? pick_(6) : 0) + 3;  // 3 % to 8 %
        // The second limit keeps 30 % of the blood for real players. With maxBlood 1000 and a
        // share of 5 the damage is 50, but at 320 blood left it is cut to 20, and at 300 to 0.
        const std::int64_t damage = std::min(row.maxBlood * share / 100, b.blood - row.maxBlood * 3 / 10);
        // Once the blood is down to the 30 % floor no later member can do damage either, so the
        // loop ends.
        if (damage <= 0) break;
        // A share of the row's contribution, rounded down but at least 1: 50 damage out of 1000
        // with a contribution of 50 gives 2.5, so 2. fight() rounds up instead.
        const auto contribution =
            std::max<std::int64_t>(1, static_cast<std::int64_t>(static_cast<double>(row.contribution) *
                                                                static_cast<double>(damage) /
                                                                static_cast<double>(row.maxBlood)));
        b.blood -= damage;
        hit(b, m.userID, static_cast<std::int64_t>(pick_ ? pick_(30) : 0) + 1, damage, contribution, now);
        auto& p = player(m.userID);
        p.contribution += contribution;
        p.contributionAll += contribution;
    }
}

Refusal State::bossRow(std::int64_t userID, std::int64_t position, json& row) const {
    const BossDay* b = bossOf(userID, position);
    if (!b) return "副本不存在";
    row = {position, b->state, b->blood, 0, 0, b->killer};
    return std::nullopt;
}

json State::bossNotices(std::int64_t userID, std::int64_t position) const {
    const BossDay* b = bossOf(userID, position);
    return b ? json(b->notices) : json::array();
}

Refusal State::bossDamage(std::int64_t userID, std::int64_t position, json& rows) const {
    const BossDay* b = bossOf(userID, position);
    if (!b) return "副本不存在";
    // Copied into a vector because the hits are keyed by player and have to be sorted by damage.
    // The stable sort leaves equal damage in the order of b->hits.
    std::vector<std::pair<std::int64_t, Hit>> order(b->hits.begin(), b->hits.end());
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& x, const auto& y) { return x.second.damage > y.second.damage; });
    rows = json::array();
    for (const auto& [id, h] : order) rows.push_back({id, nick(id), h.damage, h.contribution});
    return std::nullopt;
}

Refusal State::fight(std::int64_t userID, std::int64_t position, std::int64_t servantID, std::int64_t now,
                     json& my) {
    Alliance* a = allianceOfUser(userID);
    if (!a) return "大人尚未加入联盟";
    if (position < 1 || position > static_cast<std::int64_t>(a->bosses.size())) return "副本不存在";
    BossDay& b = a->bosses[static_cast<std::size_t>(position - 1)];
    // The same index reads the alliance's boss and its table row. This relies on freshDay() and
    // roll() giving a->bosses the length of the table.
    const Boss& row = tables_.bosses[static_cast<std::size_t>(position - 1)];
    my = {0, 0, 0, json::array()};
    // Killed or fled meanwhile: the reply tells, the servant keeps its attack.
    if (b.state == 2 || b.state == 3) return std::nullopt;
    if (b.state != 1) return "副本尚未开启";
    const auto owned = players_.servants(userID);
    const auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& s) { return s.first == servantID; });
    if (it == owned.end()) return "门客不存在";
    auto& p = player(userID);
    // Clears yesterday's uses before the search below. Rolling after it would leave `use` pointing
    // into an emptied list.
    rollPlayer(p, now);
    auto use = std::find_if(p.uses.begin(), p.uses.end(), [&](const Use& u) { return u.servantID == servantID; });
    if (use != p.uses.end() && use->attacks >= 2) return "该门客今日已无出战次数";
    if (use != p.uses.end() && use->exhausted == 1) return "该门客需要恢复";
    const std::int64_t damage = std::max<std::int64_t>(0, it->second);
    // Only the blood that was left counts towards contribution, while the notices, the totals and
    // the reply carry the full damage. A hit of 500 on 30 blood deals 30 and shows 500.
    const std::int64_t dealt = std::min(damage, b.blood);
    // Rounded up and at least 1: 30 dealt out of 1000 with a contribution of 50 is 1.5, so 2. The
    // test for maxBlood avoids a division by zero.
    const auto contribution =
        row.maxBlood > 0 ? std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(
                                                          static_cast<double>(row.contribution) *
                                                          static_cast<double>(dealt) / static_cast<double>(row.maxBlood))))
                         : 1;
    b.blood -= dealt;
    hit(b, userID, servantID, damage, contribution, now);
    // Every attack leaves the servant exhausted, so a second one needs restore() first. push_back
    // may move the list, and `use` is not read again after it.
    if (use == p.uses.end()) p.uses.push_back({servantID, 1, 1});
    else {
        ++use->attacks;
        use->exhausted = 1;
    }
    p.contribution += contribution;
    p.contributionAll += contribution;
    json award = json::array();
    if (b.blood <= 0) {
        b.blood = 0;
        b.state = 2;
        b.killer = nick(userID);
        // A kill award with amount 0 means none; `award` then stays an empty array in both the
        // record and the reply.
        if (row.killAward[3] != 0) {
            award = row.killAward;
            players_.give(userID, row.killAward);
        }
        // Experience comes before the kill record. As record() puts the newest first, any level-up
        // entries end up below the kill.
        gainExp(*a, row.exp, now);
        record(*a, 8, {b.killer, row.bossLV, award}, now);
    }
    my = {b.state == 2 ? 1 : 0, damage, contribution, award};
    return std::nullopt;
}

Refusal State::restore(std::int64_t userID, std::int64_t servantID) {
    auto& p = player(userID);
    auto use = std::find_if(p.uses.begin(), p.uses.end(), [&](const Use& u) { return u.servantID == servantID; });
    // Only a servant with exactly one attack left to win back qualifies: after the second attack
    // `attacks` is 2 and the item is not taken.
    if (use == p.uses.end() || use->exhausted != 1 || use->attacks >= 2) return "该门客无需恢复";
    if (players_.holds(userID, kRestoreItem) < 1) return "道具不足";
    players_.pay(userID, kRestoreItem);
    use->exhausted = 0;
    return std::nullopt;
}

// ---- Seeded alliances ----

void State::seed(const json& list, std::int64_t now) {
    // Seeds only a world without alliances, so alliances already loaded are never mixed with
    // seeded ones.
    if (!alliances_.empty() || !list.is_array()) return;
    for (const auto& s : list) {
        if (!s.is_object()) continue;
        Alliance a;
        a.id = whole(s.value("allianceID", json()), nextID_);
        // Keeps later ids above the seeded ones. With nextID_ at 1, a seed with id 5 moves it to
        // 6, and a following seed without an id takes 6.
        nextID_ = std::max(nextID_, a.id + 1);
        a.name = text(s.value("name", json()));
        // With ten levels, 0 becomes 1 and 99 becomes 10. The inner max keeps the upper bound at 1
        // for an empty table, since std::clamp needs low <= high.
        a.lv = std::clamp<std::int64_t>(whole(s.value("lv", json()), 1), 1,
                                        std::max<std::int64_t>(1, static_cast<std::int64_t>(tables_.levels.size())));
        a.exp = whole(s.value("exp", json()));
        a.wealth = whole(s.value("wealth", json()));
        a.declaration = text(s.value("declaration", json()));
        a.notice = text(s.value("notice", json()));
        a.VX = text(s.value("VX", json()));
        a.qq = text(s.value("qq", json()));
        a.isRandom = whole(s.value("isRandom", json()), 1) != 0;
        a.pwdHash = hash(text(s.value("pwd", json("seeded1"))));
        // Has to run before the members are read, because a seeded build is dated with a.day.
        freshDay(a, now);
        for (const auto& m : s.value("members", json::array())) {
            if (!m.is_object()) continue;
            Member one{whole(m.value("userID", json())), static_cast<int>(whole(m.value("position", json()), kMember))};
            one.seeded = true;
            if (const auto build = whole(m.value("buildID", json())); build > 0) {
                one.buildDay = a.day;
                one.buildID = build;
            }
            // Writes the player's side directly instead of through join(), so the seeded
            // contributions are set and no join record appears.
            auto& p = player(one.userID);
            p.allianceID = a.id;
            p.contribution = whole(m.value("contribution", json()));
            p.contributionAll = whole(m.value("contributionAll", json()));
            a.members.push_back(one);
        }
        for (const auto& id : s.value("applications", json::array())) {
            // An application is kept on both sides, in the alliance and in the player; answer()
            // and join() remove both.
            a.applications.push_back(whole(id));
            player(whole(id)).applied.push_back(a.id);
        }
        for (const auto& r : s.value("records", json::array())) a.records.push_back(r);
        alliances_[a.id] = std::move(a);
    }
}

}  // namespace devserver::alliance
