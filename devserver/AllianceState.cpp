/*
 * Holds the alliances and each player's alliance data and carries out the commands that change
 * them. The two maps are linked by ids, so a member row and that player's allianceID have to
 * change together, which join() and leave() take care of. A command typically finds the caller's
 * alliance, checks rights and costs, and either returns a refusal text or makes the change and
 * returns nullopt; record() then logs it and push() queues messages for other players. roll()
 * brings bosses, daily counters and absent leaders up to the given time, and the replies that
 * compare days rely on it having run. save() and load() turn both maps into JSON and back.
 */
#include "devserver/AllianceState.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace devserver::alliance {

namespace {

using json = nlohmann::json;

constexpr std::int64_t kDay = kDaySeconds;
// record() drops the oldest entries beyond the first limit; apply() refuses new applicants at the
// second.
constexpr std::size_t kKeptRecords = 50, kMaxApplications = 30;

// Writes two lowercase digits per byte, high half first, so 0x1f becomes "1f". matches() decodes
// only this lowercase form.
std::string hex(const unsigned char* data, std::size_t n) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 15];
    }
    return out;
}

// Looks for the blank, the full-width blank U+3000, the backslash and the double quote. The
// full-width one is several bytes long, so it is searched as a string.
bool hasForbidden(const std::string& t) {
    return t.find(' ') != std::string::npos || t.find("\u3000") != std::string::npos ||
           t.find('\\') != std::string::npos || t.find('"') != std::string::npos;
}

// True for empty text, which is why a form may leave qq empty.
bool digitsOnly(const std::string& t) {
    return std::all_of(t.begin(), t.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

bool lettersAndDigits(const std::string& t) {
    return std::all_of(t.begin(), t.end(), [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

// size() counts bytes, which equals characters here because only ASCII letters and digits pass.
Refusal checkPassword(const std::string& pwd) {
    if (pwd.empty()) return "密码不能为空!";
    if (pwd.size() < 6 || pwd.size() > 15 || !lettersAndDigits(pwd)) return "密码格式错误！";
    return std::nullopt;
}

Refusal checkName(const std::string& name) {
    const int n = characters(name);
    if (n < 1 || n > 8) return "联盟名称长度错误！";
    if (hasForbidden(name)) return "联盟名称不允许包含特殊字符！";
    return std::nullopt;
}

// The sign of b picks the limit, because a sum overflows only when both operands have the same
// sign: INT64_MAX + 1 stays INT64_MAX, and INT64_MIN + -1 stays INT64_MIN.
std::int64_t saturated(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? INT64_MAX : INT64_MIN;
    return out;
}

}  // namespace

// Counts UTF-8 characters by skipping the continuation bytes 0x80 to 0xBF. "联盟" is six bytes and
// counts as 2, so the length limits treat Chinese and Latin text alike.
int characters(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        if (c < 0x80 || c > 0xBF) ++n;
    return n;
}

// Returns the first problem found, so the order of the checks decides which message a form with
// several mistakes gets. create() calls it before taking any money.
Refusal checkForm(const CreateForm& f) {
    if (auto e = checkName(f.name)) return e;
    for (const auto* t : {&f.VX, &f.qq, &f.pwd, &f.declaration})
        if (hasForbidden(*t)) return "不允许包含特殊字符！";
    if (characters(f.VX) > 15) return "VX格式过长！";
    if (characters(f.qq) > 15) return "QQ格式过长！";
    if (!digitsOnly(f.qq)) return "QQ格式错误！";
    if (auto e = checkPassword(f.pwd)) return e;
    if (characters(f.declaration) > 40) return "对外宣言超过40个字符！";
    return std::nullopt;
}

Refusal checkInfo(const InfoForm& f) {
    for (const auto* t : {&f.VX, &f.qq, &f.notice, &f.declaration})
        if (hasForbidden(*t)) return "不允许包含特殊字符！";
    if (characters(f.VX) > 15) return "VX格式过长！";
    if (characters(f.qq) > 15) return "QQ格式过长！";
    if (!digitsOnly(f.qq)) return "QQ格式错误！";
    if (characters(f.notice) > 40) return "对内公告超过40个字符！";
    if (characters(f.declaration) > 40) return "对外宣言超过40个字符！";
    return std::nullopt;
}

// The values fill Rights in the order its fields are declared, so reordering those fields would
// silently change who may do what. Any other position, such as the 0 of a player without an
// alliance, gets a value-initialised Rights.
Rights rightsOf(int position) {
    switch (position) {
        case kLeader: return {true, true, true, true, true, false};
        case kDeputy: return {true, true, true, false, false, true};
        case kElite: return {true, false, false, false, false, true};
        case kMember: return {false, false, false, false, false, true};
        default: return {};
    }
}

State::State(Tables tables, Players& players, std::function<std::uint64_t(std::uint64_t)> pick,
             std::function<std::string(std::int64_t)> timeText)
    : tables_(std::move(tables)), players_(players), pick_(std::move(pick)), timeText_(std::move(timeText)) {
    // sodium_init() has to run before hash() and matches() use the library. It returns 1 when it
    // was initialised already, so only a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

// ---- Lookups ----

State::Alliance* State::find(std::int64_t id) {
    auto it = alliances_.find(id);
    return it == alliances_.end() ? nullptr : &it->second;
}
const State::Alliance* State::find(std::int64_t id) const {
    auto it = alliances_.find(id);
    return it == alliances_.end() ? nullptr : &it->second;
}
State::Alliance* State::allianceOfUser(std::int64_t userID) {
    auto it = people_.find(userID);
    // A player outside any alliance has allianceID 0. Ids given out by create() come from nextID_,
    // and find() answers nullptr when no alliance has the id.
    return it == people_.end() ? nullptr : find(it->second.allianceID);
}
const State::Alliance* State::allianceOfUser(std::int64_t userID) const {
    const auto* p = playerIfAny(userID);
    return p ? find(p->allianceID) : nullptr;
}
State::Member* State::memberOf(Alliance& a, std::int64_t userID) {
    for (auto& m : a.members)
        if (m.userID == userID) return &m;
    return nullptr;
}
const State::Member* State::memberOf(const Alliance& a, std::int64_t userID) const {
    for (const auto& m : a.members)
        if (m.userID == userID) return &m;
    return nullptr;
}
// Creates an empty entry for an unknown player. Code that only reads uses playerIfAny(), which
// leaves the map as it is and works on a const State.
State::Player& State::player(std::int64_t userID) {
    return people_[userID];
}
const State::Player* State::playerIfAny(std::int64_t userID) const {
    auto it = people_.find(userID);
    return it == people_.end() ? nullptr : &it->second;
}
std::string State::nick(std::int64_t userID) const {
    auto p = players_.profile(userID);
    return p ? p->nickName : std::string();
}
// Summed afresh from the profiles on each call, so it follows the players' current influence.
// Members without a profile add nothing, and the sum stops at the largest number instead of
// wrapping.
std::int64_t State::influence(const Alliance& a) const {
    std::int64_t sum = 0;
    for (const auto& m : a.members)
        if (auto p = players_.profile(m.userID)) sum = saturated(sum, p->influence);
    return sum;
}
// Levels count from 1, so level 1 is levels[0]. Outside the table the result is a default Level.
Level State::level(std::int64_t lv) const {
    if (lv < 1 || lv > static_cast<std::int64_t>(tables_.levels.size())) return {};
    return tables_.levels[static_cast<std::size_t>(lv - 1)];
}
std::int64_t State::count(const Alliance& a, int position) const {
    return std::count_if(a.members.begin(), a.members.end(), [&](const Member& m) { return m.position == position; });
}
std::int64_t State::allianceOf(std::int64_t userID) const {
    const auto* a = allianceOfUser(userID);
    return a ? a->id : 0;
}
int State::positionOf(std::int64_t userID) const {
    const auto* a = allianceOfUser(userID);
    const auto* m = a ? memberOf(*a, userID) : nullptr;
    return m ? m->position : 0;
}

std::pair<std::int64_t, std::int64_t> State::contributionOf(std::int64_t userID) const {
    const auto* p = playerIfAny(userID);
    return p ? std::pair{p->contribution, p->contributionAll} : std::pair<std::int64_t, std::int64_t>{0, 0};
}

// ---- Time ----

void State::rollPlayer(Player& p, std::int64_t now) {
    if (p.day == dayOf(now)) return;
    p.day = dayOf(now);
    p.exchanged.clear();
    p.uses.clear();
}

void State::roll(std::int64_t now) {
    const std::int64_t today = dayOf(now);
    for (auto& [id, a] : alliances_) {
        // Brings the list to the table's length first, because the loop below reads tables_.bosses
        // with the same index.
        a.bosses.resize(tables_.bosses.size());
        for (std::size_t i = 0; i < a.bosses.size(); ++i) {
            auto& b = a.bosses[i];
            // Not killed by 23:30 of its day: fled.
            if (b.state == 1 && (a.day != today || now >= midnightAfter(now) - 1800)) {
                b.state = 3;
                record(a, 9, {tables_.bosses[i].bossLV}, now);
            }
        }
        // Has to follow the loop above: freshDay() resets every boss, and a fight left open from
        // yesterday would then vanish without its "fled" record.
        if (a.day != today) freshDay(a, now);
        // A leader away too long hands the alliance to the member who earned most.
        Member* leader = nullptr;
        for (auto& m : a.members)
            if (m.position == kLeader) leader = &m;
        const auto seen = leader ? players_.profile(leader->userID) : std::nullopt;
        // A leader without a profile is left in place, since there is no last login to judge by.
        if (leader && seen && seen->lastLogin < now - tables_.terms.absentLeaderDays * kDay) {
            Member* heir = nullptr;
            for (auto& m : a.members) {
                if (&m == leader) continue;
                // The strict comparison keeps the earlier member when two have earned the same. It
                // looks at contributionAll, which spending in exchangeItem() does not lower.
                if (!heir || player(m.userID).contributionAll > player(heir->userID).contributionAll) heir = &m;
            }
            // A leader who is the only member has no heir and keeps the position.
            if (heir) {
                leader->position = kMember;
                heir->position = kLeader;
                // Remembered until takeAssign() reports the appointment to the new leader.
                player(heir->userID).assigned = true;
                record(a, 15, {nick(leader->userID), nick(heir->userID)}, now);
            }
        }
    }
    for (auto& [id, p] : people_) rollPlayer(p, now);
}

// ---- Records and messages ----

void State::record(Alliance& a, int type, json params, std::int64_t now) {
    a.records.insert(a.records.begin(), json{type, std::move(params), timeText_ ? timeText_(now) : std::string()});
    if (a.records.size() > kKeptRecords) a.records.resize(kKeptRecords);
}

void State::push(std::int64_t userID, int type, json params) {
    player(userID).pushes.push_back({type, std::move(params)});
}

// Takes the oldest message and removes it, one per call, so several queued messages reach the
// player over several replies.
std::optional<json> State::takePush(std::int64_t userID, bool onEnter) {
    auto it = people_.find(userID);
    if (it == people_.end() || it->second.pushes.empty()) return std::nullopt;
    json msg = it->second.pushes.front();
    it->second.pushes.erase(it->second.pushes.begin());
    // Type 0, which answer() queues for an admitted applicant, is only a placeholder. It goes out
    // as 5 when the player is entering and as 1 otherwise; other types are sent unchanged.
    if (msg.is_array() && !msg.empty() && msg[0] == 0) msg[0] = onEnter ? 5 : 1;
    return msg;
}

std::optional<int> State::takeAssign(std::int64_t userID) {
    auto it = people_.find(userID);
    // The flag counts only while the player is still leader; otherwise it stays set and nothing is
    // reported.
    if (it == people_.end() || !it->second.assigned || positionOf(userID) != kLeader) return std::nullopt;
    it->second.assigned = false;
    return 1;
}

// ---- Replies ----

json State::aBase(std::int64_t id) const {
    const auto* a = find(id);
    if (!a) return json::array();
    std::string leader;
    for (const auto& m : a->members)
        if (m.position == kLeader) leader = nick(m.userID);
    const bool open = std::any_of(a->bosses.begin(), a->bosses.end(), [](const BossDay& b) { return b.state == 1; });
    return {a->id,      a->name,       a->lv,    a->exp,        leader,      a->wealth, a->members.size(),
            influence(*a), a->declaration, a->notice, a->VX, a->qq, open ? 1 : 0, a->applications.size()};
}

json State::info(std::int64_t userID) const {
    const auto* a = allianceOfUser(userID);
    const auto* m = a ? memberOf(*a, userID) : nullptr;
    const auto* p = playerIfAny(userID);
    if (!a || !m || !p) return json::array();
    const bool open = std::any_of(a->bosses.begin(), a->bosses.end(), [](const BossDay& b) { return b.state == 1; });
    // Compares with the alliance's own day rather than the clock, so yesterday's build shows as 0
    // only after roll() has moved a->day on.
    const bool builtToday = m->buildDay == a->day;
    return {a->isRandom ? 1 : 0,
            a->notice,
            m->position,
            p->contribution,
            p->contributionAll,
            builtToday ? m->buildID : 0,
            open ? 1 : 0,
            a->isHintFight ? 1 : 0};
}

json State::base(std::int64_t userID) const {
    const auto* p = playerIfAny(userID);
    const auto& t = tables_.terms;
    json need = json::array();
    // Positions 1 to 4 index needContribution directly, as in appoint(), so the table needs at
    // least five entries.
    for (int k = 1; k <= 4; ++k) need.push_back({k, t.needContribution[static_cast<std::size_t>(k)]});
    return {p ? p->exitTime : 0, t.createCost, t.renameCost, t.coolTime, need, t.fightOpenLv};
}

json State::notice(std::int64_t id) const {
    const auto* a = find(id);
    return a ? json(a->records) : json::array();
}

json State::exchange(std::int64_t userID) const {
    json out = json::array();
    if (const auto* p = playerIfAny(userID))
        for (const auto& [id, times] : p->exchanged) out.push_back({id, times});
    return out;
}

// ---- Joining ----

Refusal State::mayJoin(std::int64_t userID, std::int64_t now) {
    if (allianceOf(userID)) return "大人已有联盟";
    const auto& p = player(userID);
    // An exitTime of 0 means the player never left an alliance. With an exit at 1000 and a
    // coolTime of 3600, joining is refused up to 4599 and allowed from 4600. The saturated sum
    // keeps a huge coolTime from wrapping into the past.
    if (p.exitTime > 0 && now < saturated(p.exitTime, tables_.terms.coolTime)) return "退出联盟后冷却中，无法加入联盟";
    return std::nullopt;
}

// Sets both sides of a membership and withdraws the player's applications everywhere, so no other
// alliance can still accept them. It checks nothing; callers test membership and free places
// first.
void State::join(Alliance& a, std::int64_t userID, int position) {
    a.members.push_back({userID, position});
    auto& p = player(userID);
    p.allianceID = a.id;
    p.applied.clear();
    for (auto& [id, other] : alliances_) std::erase(other.applications, userID);
}

void State::admit(Alliance& a, std::int64_t userID, std::int64_t now) {
    join(a, userID, kMember);
    record(a, 2, {nick(userID)}, now);
}

// Starts the alliance's day with unopened bosses at full blood. Replacing the whole entries also
// drops yesterday's hits, notices and killers.
void State::freshDay(Alliance& a, std::int64_t now) const {
    a.day = dayOf(now);
    a.bosses.assign(tables_.bosses.size(), {});
    for (std::size_t i = 0; i < a.bosses.size(); ++i) a.bosses[i].blood = tables_.bosses[i].maxBlood;
}

// Removes the member row, starts the cooldown that mayJoin() checks and takes half of the
// spendable contribution, rounding the rest up: 101 becomes 51. contributionAll stays.
void State::leave(Alliance& a, std::int64_t userID, std::int64_t now) {
    std::erase_if(a.members, [&](const Member& m) { return m.userID == userID; });
    auto& p = player(userID);
    p.allianceID = 0;
    p.exitTime = now;
    p.contribution -= p.contribution / 2;
}

Refusal State::create(std::int64_t userID, const CreateForm& form, std::int64_t now) {
    if (allianceOf(userID)) return "大人已有联盟";
    if (auto e = checkForm(form)) return e;
    // Names are compared byte for byte, so two names differing only in letter case are both
    // allowed.
    for (const auto& [id, a] : alliances_)
        if (a.name == form.name) return "联盟名称已存在";
    const Award cost{1, 4, 0, tables_.terms.createCost};
    // Payment is the last thing that can refuse; everything after it succeeds by design of the
    // order, so nobody pays for a founding that is turned down.
    if (players_.holds(userID, cost) < cost[3]) return "元宝不足";
    players_.pay(userID, cost);
    Alliance a;
    a.id = nextID_++;
    a.name = form.name;
    a.VX = form.VX;
    a.qq = form.qq;
    a.declaration = form.declaration;
    a.isRandom = form.isRandom;
    a.pwdHash = hash(form.pwd);
    freshDay(a, now);
    // The key is read before the move assignment empties a. From here on only `made` may be used.
    Alliance& made = alliances_[a.id] = std::move(a);
    join(made, userID, kLeader);
    record(made, 0, {nick(userID)}, now);
    return std::nullopt;
}

// Finding no alliance with a free place is not a refusal: the call returns nullopt and `joined`
// stays 0.
Refusal State::randomJoin(std::int64_t userID, std::int64_t now, std::int64_t& joined) {
    joined = 0;
    if (auto e = mayJoin(userID, now)) return e;
    std::vector<Alliance*> open;
    for (auto& [id, a] : alliances_)
        if (a.isRandom && static_cast<std::int64_t>(a.members.size()) < level(a.lv).maxNum) open.push_back(&a);
    if (open.empty()) return std::nullopt;
    // The remainder keeps the index inside the list whatever pick_ returns. Without a pick_
    // function the first open alliance is taken.
    Alliance& a = *open[static_cast<std::size_t>(pick_ ? pick_(open.size()) % open.size() : 0)];
    admit(a, userID, now);
    joined = a.id;
    return std::nullopt;
}

bool State::hasApplied(std::int64_t userID, std::int64_t allianceID) const {
    const auto* p = playerIfAny(userID);
    return p && std::find(p->applied.begin(), p->applied.end(), allianceID) != p->applied.end();
}

std::vector<std::int64_t> State::applied(std::int64_t userID) const {
    const auto* p = playerIfAny(userID);
    return p ? p->applied : std::vector<std::int64_t>{};
}

Refusal State::apply(std::int64_t userID, std::int64_t allianceID, std::int64_t now) {
    if (auto e = mayJoin(userID, now)) return e;
    Alliance* a = find(allianceID);
    if (!a) return "联盟不存在";
    if (static_cast<std::int64_t>(a->members.size()) >= level(a->lv).maxNum) return "联盟人数已满，无法申请";
    // An alliance with isRandom set admits at once; the others only note the application for
    // answer().
    if (a->isRandom) {
        admit(*a, userID, now);
        return std::nullopt;
    }
    // Applying twice succeeds without a second entry. It is tested before the limit, so an earlier
    // applicant is not refused by a full list.
    if (hasApplied(userID, allianceID)) return std::nullopt;
    if (a->applications.size() >= kMaxApplications) return "该联盟申请人数过多，请稍后再试";
    a->applications.push_back(userID);
    player(userID).applied.push_back(allianceID);
    return std::nullopt;
}

// ---- Management ----

Refusal State::rightTo(std::int64_t userID, bool Rights::*right, Alliance*& a) {
    a = allianceOfUser(userID);
    if (!a) return "大人尚未加入联盟";
    const auto* m = memberOf(*a, userID);
    if (!m || !(rightsOf(m->position).*right)) return "您没有此权限";
    return std::nullopt;
}

Refusal State::applications(std::int64_t userID, json& rows) const {
    const auto* a = allianceOfUser(userID);
    const auto* m = a ? memberOf(*a, userID) : nullptr;
    if (!m || !rightsOf(m->position).changeInfo) return "您没有此权限";
    rows = json::array();
    for (auto id : a->applications)
        if (auto p = players_.profile(id))
            rows.push_back({p->userID, p->nickName, p->influence, p->vipLV, p->officeLV, p->honorID, 0, p->figureID});
    return std::nullopt;
}

Refusal State::answer(std::int64_t userID, std::int64_t applicant, int opType, std::int64_t now) {
    Alliance* a = nullptr;
    if (auto e = rightTo(userID, &Rights::changeInfo, a)) return e;
    // Removes both sides of an application; dropping just one would leave hasApplied() and the
    // alliance's list disagreeing.
    const auto dropApplication = [&](std::int64_t who) {
        std::erase(a->applications, who);
        std::erase(player(who).applied, a->id);
    };
    if (opType == 3) {
        // Walks over a copy, because dropApplication() erases from a->applications during the
        // loop.
        for (auto who : std::vector<std::int64_t>(a->applications)) dropApplication(who);
        return std::nullopt;
    }
    if (std::find(a->applications.begin(), a->applications.end(), applicant) == a->applications.end())
        return "该申请已失效";
    if (opType == 2) {
        dropApplication(applicant);
        return std::nullopt;
    }
    if (opType != 1) return "操作类型错误";
    // The applicant may have joined elsewhere since applying, so membership is tested again and
    // the stale entry removed.
    if (allianceOf(applicant)) {
        dropApplication(applicant);
        return "该玩家已加入其他联盟";
    }
    if (static_cast<std::int64_t>(a->members.size()) >= level(a->lv).maxNum) return "联盟人数已满";
    // join() inside admit() also deletes the application, so it is not dropped here. The message
    // tells the new member at the next reply.
    admit(*a, applicant, now);
    push(applicant, 0, json::array());
    return std::nullopt;
}

Refusal State::toggleRandom(std::int64_t userID, std::int64_t now) {
    Alliance* a = nullptr;
    if (auto e = rightTo(userID, &Rights::changeInfo, a)) return e;
    a->isRandom = !a->isRandom;
    record(*a, 11, {nick(userID), a->isRandom ? "1" : "0"}, now);
    return std::nullopt;
}

Refusal State::changeInfo(std::int64_t userID, const InfoForm& form, std::int64_t now) {
    Alliance* a = nullptr;
    if (auto e = rightTo(userID, &Rights::changeInfo, a)) return e;
    if (auto e = checkInfo(form)) return e;
    // Compared before the fields are overwritten; afterwards the two notices would always be equal
    // and no record would be written.
    const bool newNotice = form.notice != a->notice;
    a->VX = form.VX;
    a->qq = form.qq;
    a->notice = form.notice;
    a->declaration = form.declaration;
    if (newNotice) record(*a, 6, {nick(userID)}, now);
    return std::nullopt;
}

Refusal State::rename(std::int64_t userID, const std::string& name, std::int64_t now) {
    Alliance* a = nullptr;
    if (auto e = rightTo(userID, &Rights::changeInfo, a)) return e;
    // Tested before the search for taken names, which would otherwise find the alliance itself and
    // give the wrong message.
    if (name == a->name) return "请输入不同的联盟名";
    if (auto e = checkName(name)) return e;
    for (const auto& [id, other] : alliances_)
        if (other.name == name) return "联盟名称已存在";
    const Award cost{1, 4, 0, tables_.terms.renameCost};
    if (players_.holds(userID, cost) < cost[3]) return "元宝不足";
    players_.pay(userID, cost);
    a->name = name;
    record(*a, 10, {nick(userID), 0, name}, now);
    return std::nullopt;
}

Refusal State::dissolve(std::int64_t userID, const std::string& pwd, std::int64_t now) {
    Alliance* a = nullptr;
    if (auto e = rightTo(userID, &Rights::close, a)) return e;
    if (!matches(a->pwdHash, pwd)) return "密码错误";
    // Copied because a->name goes away with the alliance while the messages need it.
    const std::string who = nick(userID), name = a->name;
    // leave() erases from a->members, so the loop runs over a copy. The leader gets no message but
    // the same cooldown and loss of contribution as the others.
    for (const auto& m : std::vector<Member>(a->members)) {
        if (m.userID != userID) push(m.userID, 4, {who, name});
        leave(*a, m.userID, now);
    }
    // Clears the players' side of open applications while `a` still exists; the erase below
    // destroys it.
    for (auto id : a->applications) std::erase(player(id).applied, a->id);
    alliances_.erase(a->id);
    return std::nullopt;
}

Refusal State::transferList(std::int64_t userID, std::int64_t now, json& admins, json& attach) const {
    const auto* a = allianceOfUser(userID);
    const auto* m = a ? memberOf(*a, userID) : nullptr;
    if (!m || m->position != kLeader) return "您没有此权限";
    const auto& t = tables_.terms;
    admins = json::array();
    for (const auto& d : a->members) {
        if (d.position != kDeputy) continue;
        const auto p = players_.profile(d.userID);
        const auto* own = playerIfAny(d.userID);
        if (!p || !own) continue;
        // Only marks whether the deputy logged in recently enough; transfer() applies the same
        // limit again, so the list is no promise.
        const bool recent = p->lastLogin >= now - t.transferDays * kDay;
        admins.push_back({p->userID, p->nickName, p->influence, p->officeLV, p->honorID, d.position, own->contribution,
                          own->contributionAll, p->lastLogin, p->figureID, recent ? 1 : 0});
    }
    attach = {t.transferWealth, t.transferDays};
    return std::nullopt;
}

// Only a caller who is not leader is refused. Other failures go into assignState as [0, reason],
// and a success as [1, text].
Refusal State::transfer(std::int64_t userID, std::int64_t goal, const std::string& pwd, std::int64_t now,
                        json& assignState) {
    Alliance* a = allianceOfUser(userID);
    Member* own = a ? memberOf(*a, userID) : nullptr;
    if (!own || own->position != kLeader) return "您没有此权限";
    const auto& t = tables_.terms;
    Member* heir = memberOf(*a, goal);
    const auto seen = players_.profile(goal);
    if (!matches(a->pwdHash, pwd)) assignState = {0, "密码错误"};
    else if (!heir || heir->position != kDeputy) assignState = {0, "转让对象须为副盟主"};
    else if (!seen || seen->lastLogin < now - t.transferDays * kDay) assignState = {0, "该副盟主近期未登录"};
    else if (a->wealth < t.transferWealth) assignState = {0, "联盟财富不足"};
    else {
        // Both positions change together, so the alliance keeps exactly one leader from this step.
        // The old leader takes the deputy place that the heir frees, and the number of deputies
        // stays the same.
        a->wealth -= t.transferWealth;
        own->position = kDeputy;
        heir->position = kLeader;
        record(*a, 14, {nick(userID), nick(goal)}, now);
        push(goal, 6, {kLeader});
        assignState = {1, "转让成功"};
    }
    return std::nullopt;
}

json State::verifyPassword(std::int64_t userID, const std::string& pwd) const {
    const auto* a = allianceOfUser(userID);
    const auto* m = a ? memberOf(*a, userID) : nullptr;
    if (!m || m->position != kLeader) return {0, "您没有此权限"};
    if (!matches(a->pwdHash, pwd)) return {0, "密码错误"};
    return {1, ""};
}

// Problems come back as [0, reason] rather than as a Refusal. The old hash is replaced only once
// the new password has passed checkPassword().
json State::resetPassword(std::int64_t userID, const std::string& pwd) {
    Alliance* a = nullptr;
    if (auto e = rightTo(userID, &Rights::password, a)) return {0, *e};
    if (auto e = checkPassword(pwd)) return {0, *e};
    a->pwdHash = hash(pwd);
    return {1, "重置成功"};
}

// ---- Members ----

Refusal State::members(std::int64_t userID, json& rows) const {
    const auto* a = allianceOfUser(userID);
    if (!a) return "大人尚未加入联盟";
    rows = json::array();
    for (const auto& m : a->members) {
        const auto p = players_.profile(m.userID);
        const auto* own = playerIfAny(m.userID);
        // A member lacking a profile or an entry of their own is left out, so there may be fewer
        // rows than a->members.
        if (!p || !own) continue;
        rows.push_back({p->userID, p->nickName, p->influence, p->officeLV, p->honorID, m.position,
                        m.buildDay == a->day ? m.buildID : 0, own->contribution, own->contributionAll, p->lastLogin,
                        p->figureID});
    }
    return std::nullopt;
}

Refusal State::appoint(std::int64_t userID, std::int64_t goal, int position, std::int64_t now) {
    Alliance* a = nullptr;
    if (auto e = rightTo(userID, &Rights::changeInfo, a)) return e;
    const int own = memberOf(*a, userID)->position;
    Member* m = memberOf(*a, goal);
    if (!m) return "该玩家不在联盟中";
    // A smaller number is a higher position. The caller has to rank above both the member's
    // present and new position, so a deputy can neither appoint a deputy nor change one.
    if (m->position <= own || position <= own || position < kDeputy || position > kMember) return "您没有此权限";
    if (m->position == position) return "已是该职位";
    const Level caps = level(a->lv);
    if (position == kDeputy && count(*a, kDeputy) >= caps.deputyNum) return "副盟主人数已满";
    if (position == kElite && count(*a, kElite) >= caps.eliteNum) return "精英人数已满";
    // Measured by contributionAll, so points spent in exchanges still count. The range check above
    // keeps the index valid.
    const std::int64_t need = tables_.terms.needContribution[static_cast<std::size_t>(position)];
    if (need > player(goal).contributionAll) return "被变更者个人贡献需大于" + std::to_string(need);
    // When the right to changeInfo is gained or lost the message type is 3, otherwise 6. A deputy
    // made elite gets 3, an elite made member gets 6.
    const bool menuChanges = rightsOf(m->position).changeInfo != rightsOf(position).changeInfo;
    m->position = position;
    record(*a, 5, {nick(goal), position, nick(userID), own}, now);
    push(goal, menuChanges ? 3 : 6, {position});
    return std::nullopt;
}

Refusal State::expel(std::int64_t userID, std::int64_t goal, std::int64_t now) {
    Alliance* a = nullptr;
    if (auto e = rightTo(userID, &Rights::changeInfo, a)) return e;
    const Member* m = memberOf(*a, goal);
    if (!m) return "该玩家不在联盟中";
    if (m->position <= memberOf(*a, userID)->position) return "您没有此权限";
    const std::string who = nick(userID);
    // Erases from a->members, so `m` must not be used after this call; the lines below work with
    // `goal` instead.
    leave(*a, goal, now);
    record(*a, 4, {who, 0, nick(goal)}, now);
    push(goal, 2, {who});
    return std::nullopt;
}

Refusal State::quit(std::int64_t userID, std::int64_t now) {
    Alliance* a = nullptr;
    if (auto e = rightTo(userID, &Rights::quit, a)) return e;
    leave(*a, userID, now);
    record(*a, 3, {nick(userID)}, now);
    return std::nullopt;
}

// ---- Economy ----

void State::gainExp(Alliance& a, std::int64_t exp, std::int64_t now) {
    a.exp = saturated(a.exp, exp);
    while (a.lv < static_cast<std::int64_t>(tables_.levels.size()) && a.exp >= level(a.lv + 1).exp) {
        ++a.lv;
        record(a, 12, {a.lv}, now);
    }
}

Refusal State::build(std::int64_t userID, std::int64_t buildID, std::int64_t now) {
    Alliance* a = allianceOfUser(userID);
    Member* m = a ? memberOf(*a, userID) : nullptr;
    if (!m) return "大人尚未加入联盟";
    if (buildID < 1 || buildID > static_cast<std::int64_t>(tables_.builds.size())) return "建设不存在";
    // One build per member and day. It compares with the clock, so it holds even when a->day has
    // not moved on yet.
    if (m->buildDay == dayOf(now)) return "今日已建设";
    const Build& row = tables_.builds[static_cast<std::size_t>(buildID - 1)];
    if (players_.holds(userID, row.cost) < row.cost[3]) return "费用不足";
    players_.pay(userID, row.cost);
    // Marked together with the payment and before the rewards are handed out.
    m->buildDay = dayOf(now);
    m->buildID = buildID;
    record(*a, 1, {nick(userID), buildID}, now);
    auto& p = player(userID);
    for (const auto& r : row.reward) {
        // Three rewards belong to the alliance system and are booked here: 12 to the player's
        // contribution, 13 to the alliance's experience through gainExp(), 14 to its wealth.
        // Anything else goes to players_.
        if (r[0] == 1 && r[1] == 12) {
            p.contribution = saturated(p.contribution, r[3]);
            p.contributionAll = saturated(p.contributionAll, r[3]);
        } else if (r[0] == 1 && r[1] == 13) {
            gainExp(*a, r[3], now);
        } else if (r[0] == 1 && r[1] == 14) {
            a->wealth = saturated(a->wealth, r[3]);
        } else {
            players_.give(userID, r);
        }
    }
    return std::nullopt;
}

Refusal State::exchangeItem(std::int64_t userID, std::int64_t exchangeID, std::int64_t now) {
    Alliance* a = allianceOfUser(userID);
    if (!a) return "大人尚未加入联盟";
    const auto row = std::find_if(tables_.exchanges.begin(), tables_.exchanges.end(),
                                  [&](const Exchange& e) { return e.exchangeID == exchangeID; });
    if (row == tables_.exchanges.end()) return "兑换物品不存在";
    if (row->lv != a->lv) return "联盟等级不足";
    auto& p = player(userID);
    // Yesterday's exchanges must not count against today's limit, so the counts are rolled before
    // they are read.
    rollPlayer(p, now);
    if (p.exchanged[exchangeID] >= row->limitTimes) return "已无可兑换次数！";
    if (p.contribution < row->contribution) return "贡献值不足";
    // Lowers only the spendable contribution; contributionAll keeps the lifetime total used for
    // appointments and for choosing an heir.
    p.contribution -= row->contribution;
    ++p.exchanged[exchangeID];
    players_.give(userID, row->reward);
    return std::nullopt;
}

// ---- Passwords ----

std::string State::hash(const std::string& pwd) const {
    unsigned char salt[16];
    randombytes_buf(salt, sizeof salt);
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(pwd.data()), pwd.size(), salt,
                       sizeof salt);
    return hex(salt, sizeof salt) + "$" + hex(out, sizeof out);
}

bool State::matches(const std::string& stored, const std::string& pwd) const {
    const auto cut = stored.find('$');
    // Anything but the 97 characters of hash() fails here, which also keeps the fixed offsets
    // below inside the string.
    if (cut != 32 || stored.size() != 32 + 1 + 64) return false;
    unsigned char salt[16];
    for (std::size_t i = 0; i < sizeof salt; ++i) {
        const auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
        // Turns two hex digits back into a byte: "1f" is 1 * 16 + 15 = 31.
        salt[i] = static_cast<unsigned char>(digit(stored[2 * i]) * 16 + digit(stored[2 * i + 1]));
    }
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(pwd.data()), pwd.size(), salt,
                       sizeof salt);
    const std::string want = hex(out, sizeof out);
    // Offset 33 skips the salt and the "$". sodium_memcmp returns 0 for equal data and takes the
    // same time wherever the first difference lies.
    return sodium_memcmp(want.data(), stored.data() + 33, want.size()) == 0;
}

// ---- Rankings and details ----

json State::ranking() const {
    std::vector<const Alliance*> order;
    for (const auto& [id, a] : alliances_) order.push_back(&a);
    // Highest influence first; equal alliances keep the order of the map. The comparison adds up
    // the members anew each time, so the cost grows with alliances and members.
    std::stable_sort(order.begin(), order.end(),
                     [this](const Alliance* x, const Alliance* y) { return influence(*x) > influence(*y); });
    json rows = json::array();
    for (const auto* a : order) {
        std::string leader;
        for (const auto& m : a->members)
            if (m.position == kLeader) leader = nick(m.userID);
        rows.push_back({a->name, influence(*a), a->lv, a->id, 0, leader, a->members.size()});
    }
    return rows;
}

// Builds the whole ranking and looks for the id in column 3, so a change to the columns of
// ranking() has to be followed here. Places start at 1, and 0 means the alliance is unknown.
std::int64_t State::placeOf(std::int64_t allianceID) const {
    const json rows = ranking();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i][3] == allianceID) return static_cast<std::int64_t>(i + 1);
    return 0;
}

// Never refuses: an unknown id gives two empty arrays.
Refusal State::detail(std::int64_t allianceID, json& alliance, json& members) const {
    alliance = aBase(allianceID);
    members = json::array();
    if (const auto* a = find(allianceID))
        for (const auto& m : a->members) members.push_back({m.userID, nick(m.userID), m.position});
    return std::nullopt;
}

// ---- Saving ----

json State::save() const {
    json alliances = json::array(), people = json::object();
    for (const auto& [id, a] : alliances_) alliances.push_back(a);
    // JSON object keys are text, so the user ids are written as strings and load() reads them back
    // with std::stoll.
    for (const auto& [id, p] : people_) people[std::to_string(id)] = p;
    return {{"nextID", nextID_}, {"alliances", alliances}, {"people", people}};
}

void State::load(const json& saved) {
    // The present state is dropped first, so a save that is not an object leaves no alliances and
    // no players.
    alliances_.clear();
    people_.clear();
    if (!saved.is_object()) return;
    try {
        nextID_ = saved.value("nextID", nextID_);
        const json alliances = saved.value("alliances", json::array());
        // Held in a named copy because items() only refers to its object; calling it on a
        // temporary in the loop header would leave that reference dangling.
        const json people = saved.value("people", json::object());
        for (const auto& a : alliances) {
            auto one = a.get<Alliance>();
            alliances_[one.id] = std::move(one);
        }
        // A key that is not a number makes std::stoll throw, which the handler below treats like
        // any other damaged save.
        for (const auto& [id, p] : people.items()) people_[std::stoll(id)] = p.get<Player>();
    } catch (const std::exception&) {
        // A damaged save starts the alliances afresh rather than half read.
        alliances_.clear();
        people_.clear();
    }
}

}  // namespace devserver::alliance
