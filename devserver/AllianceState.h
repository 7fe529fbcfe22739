#pragma once
// The alliances of the local server: who belongs where with which right, their texts,
// applications, records and passwords (salted hashes only), the daily build, the exchange counts
// and the bosses of the day. Whatever the client shows, what a position may not do is refused
// here. Players are known by userID; what belongs to a player's own record (ingots, items,
// servants, name and influence) is asked of `Players`.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver::alliance {

using Award = std::array<std::int64_t, 4>;  // kind, id, sub, amount

inline constexpr int kLeader = 1, kDeputy = 2, kElite = 3, kMember = 4;
inline constexpr std::int64_t kDaySeconds = 86400;

// Game days end at the multiples of 86400.
inline std::int64_t dayOf(std::int64_t t) {
    return t >= 0 ? t / kDaySeconds : -((-t + kDaySeconds - 1) / kDaySeconds);
}
inline std::int64_t midnightAfter(std::int64_t t) {
    return (dayOf(t) + 1) * kDaySeconds;
}

struct Level {
    std::int64_t exp = 0;  // needed to reach this level
    std::int64_t maxNum = 0, deputyNum = 0, eliteNum = 0;
};
struct Build {
    std::string name;
    Award cost{};
    std::vector<Award> reward;  // kind 1: 12 contribution, 13 alliance experience, 14 alliance wealth
};
struct Exchange {
    std::int64_t exchangeID = 0, lv = 0;
    Award reward{};
    std::int64_t contribution = 0, limitTimes = 0;
};
struct Boss {
    std::int64_t bossLV = 0;
    std::string name;
    std::int64_t maxBlood = 0, wealth = 0, gold = 0, exp = 0, contribution = 0, openLV = 0;
    Award killAward{};  // the killer's, besides the contribution; amount 0: none
};
struct Terms {
    std::int64_t createCost = 500, renameCost = 200, coolTime = 3600;
    std::array<std::int64_t, 5> needContribution{};  // by position 1 to 4
    std::int64_t transferWealth = 1000, transferDays = 3, fightOpenLv = 3;
    std::int64_t absentLeaderDays = 15;
};
struct Tables {
    std::vector<Level> levels;  // level k at k - 1
    std::vector<Build> builds;  // buildID k at k - 1
    std::vector<Exchange> exchanges;
    std::vector<Boss> bosses;  // list position k at k - 1
    Terms terms;
};

struct Profile {
    std::int64_t userID = 0;
    std::string nickName;
    std::int64_t influence = 0, officeLV = 1, honorID = 0, vipLV = 0, figureID = 1, lastLogin = 0;
};

// A player's own record, as the alliances need it.
class Players {
  public:
    virtual ~Players() = default;
    virtual std::optional<Profile> profile(std::int64_t userID) const = 0;
    // How much the player holds of what the award names (ingots, an item).
    virtual std::int64_t holds(std::int64_t userID, const Award& what) const = 0;
    virtual void pay(std::int64_t userID, const Award& cost) = 0;
    virtual void give(std::int64_t userID, const Award& award) = 0;
    // (servantID, fight value) of the servants the player owns.
    virtual std::vector<std::pair<std::int64_t, std::int64_t>> servants(std::int64_t userID) const = 0;
};

struct Rights {
    bool openBossGold = false, openBossWealth = false, changeInfo = false, close = false, password = false,
         quit = false;
};
Rights rightsOf(int position);

// A refusal the client shows as the server's message; nothing on success.
using Refusal = std::optional<std::string>;

struct CreateForm {
    std::string name, VX, qq, pwd, declaration;
    bool isRandom = true;
};
struct InfoForm {
    std::string VX, qq, notice, declaration;
};

class State {
  public:
    // pick(n): a number below n, from the server's seeded random; timeText(t): a game time as
    // the records show it.
    State(Tables tables, Players& players, std::function<std::uint64_t(std::uint64_t)> pick,
          std::function<std::string(std::int64_t)> timeText);

    const Tables& tables() const { return tables_; }

    // Brings every alliance to the game time: a new day's builds, counts and bosses, bosses that
    // fled at 23:30, leaders absent too long replaced. Every command runs it first.
    void roll(std::int64_t now);

    // Alliances from a seed (the local server's "_alliances.json"): members are seeded players.
    void seed(const nlohmann::json& alliances, std::int64_t now);
    nlohmann::json save() const;
    void load(const nlohmann::json& saved);

    // ---- What replies carry ----
    std::int64_t allianceOf(std::int64_t userID) const;
    int positionOf(std::int64_t userID) const;
    // The player's alliance block: contribution spendable and in all.
    std::pair<std::int64_t, std::int64_t> contributionOf(std::int64_t userID) const;
    nlohmann::json aBase(std::int64_t allianceID) const;  // [] for none
    nlohmann::json info(std::int64_t userID) const;       // the 8-slot member record
    nlohmann::json base(std::int64_t userID) const;       // the 6-slot terms record
    nlohmann::json notice(std::int64_t allianceID) const;  // ticker records, newest first
    nlohmann::json exchange(std::int64_t userID) const;    // [exchangeID, times] of today
    // The next push message for the player, taken: on the enter command an accepted application
    // reads as type 5, elsewhere as type 1.
    std::optional<nlohmann::json> takePush(std::int64_t userID, bool onEnter);
    // 1 once, on the next enter, for a leader the alliance chose itself.
    std::optional<int> takeAssign(std::int64_t userID);

    // ---- Joining ----
    Refusal create(std::int64_t userID, const CreateForm& form, std::int64_t now);
    // The alliance joined, or 0 when none takes random joins.
    Refusal randomJoin(std::int64_t userID, std::int64_t now, std::int64_t& joined);
    bool hasApplied(std::int64_t userID, std::int64_t allianceID) const;
    // Admitted at once where random joining is on; else the application waits.
    Refusal apply(std::int64_t userID, std::int64_t allianceID, std::int64_t now);
    std::vector<std::int64_t> applied(std::int64_t userID) const;

    // ---- Management ----
    Refusal applications(std::int64_t userID, nlohmann::json& rows) const;
    // opType 1 accept, 2 reject, 3 reject all.
    Refusal answer(std::int64_t userID, std::int64_t applicant, int opType, std::int64_t now);
    Refusal toggleRandom(std::int64_t userID, std::int64_t now);
    Refusal changeInfo(std::int64_t userID, const InfoForm& form, std::int64_t now);
    Refusal rename(std::int64_t userID, const std::string& name, std::int64_t now);
    Refusal dissolve(std::int64_t userID, const std::string& pwd, std::int64_t now);
    Refusal transferList(std::int64_t userID, std::int64_t now, nlohmann::json& admins, nlohmann::json& attach) const;
    // A wrong password or a refused candidate is a result [0, why], not a refusal.
    Refusal transfer(std::int64_t userID, std::int64_t goal, const std::string& pwd, std::int64_t now,
                     nlohmann::json& assignState);
    nlohmann::json verifyPassword(std::int64_t userID, const std::string& pwd) const;  // [result, message]
    nlohmann::json resetPassword(std::int64_t userID, const std::string& pwd);

    // ---- Members ----
    Refusal members(std::int64_t userID, nlohmann::json& rows) const;
    Refusal appoint(std::int64_t userID, std::int64_t goal, int position, std::int64_t now);
    Refusal expel(std::int64_t userID, std::int64_t goal, std::int64_t now);
    Refusal quit(std::int64_t userID, std::int64_t now);

    // ---- Economy ----
    Refusal build(std::int64_t userID, std::int64_t buildID, std::int64_t now);
    Refusal exchangeItem(std::int64_t userID, std::int64_t exchangeID, std::int64_t now);

    // ---- Bosses (list positions from 1) ----
    nlohmann::json bossRows(std::int64_t userID) const;   // [position, state, blood, 0, 0, killer]
    nlohmann::json servantUses(std::int64_t userID) const;  // [servantID, attacks, exhausted]
    // The opening names the boss by its bossLV, the later commands by its list position.
    Refusal openBoss(std::int64_t userID, std::int64_t bossLV, int openType, std::int64_t now);
    Refusal bossRow(std::int64_t userID, std::int64_t position, nlohmann::json& row) const;
    nlohmann::json bossNotices(std::int64_t userID, std::int64_t position) const;
    Refusal bossDamage(std::int64_t userID, std::int64_t position, nlohmann::json& rows) const;
    // my: [kill flag, damage, contribution, kill award or []].
    Refusal fight(std::int64_t userID, std::int64_t position, std::int64_t servantID, std::int64_t now,
                  nlohmann::json& my);
    // A servant restored with the raid's item may attack again (once).
    Refusal restore(std::int64_t userID, std::int64_t servantID);

    // ---- Rankings and details ----
    nlohmann::json ranking() const;  // alliance rows, by total influence
    std::int64_t placeOf(std::int64_t allianceID) const;
    Refusal detail(std::int64_t allianceID, nlohmann::json& alliance, nlohmann::json& members) const;

  private:
    struct Member {
        std::int64_t userID = 0;
        int position = kMember;
        std::int64_t buildDay = -1, buildID = 0;
        bool seeded = false;  // a seeded player, who attacks an opened boss by himself
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Member, userID, position, buildDay, buildID, seeded)
    };
    struct Hit {
        std::int64_t damage = 0, contribution = 0;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Hit, damage, contribution)
    };
    struct BossDay {
        int state = 0;  // 0 closed, 1 open, 2 killed, 3 fled
        std::int64_t blood = 0;
        std::string killer;
        std::map<std::int64_t, Hit> hits;  // by userID
        std::vector<nlohmann::json> notices;  // newest first
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(BossDay, state, blood, killer, hits, notices)
    };
    struct Alliance {
        std::int64_t id = 0;
        std::string name, declaration, notice, VX, qq;
        std::int64_t lv = 1, exp = 0, wealth = 0;
        bool isRandom = true;
        std::string pwdHash;
        std::vector<Member> members;  // in joining order
        std::vector<std::int64_t> applications;
        std::vector<nlohmann::json> records;  // newest first
        std::int64_t day = -1;
        std::vector<BossDay> bosses;
        bool isHintFight = true;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Alliance, id, name, declaration, notice, VX, qq, lv, exp, wealth,
                                                    isRandom, pwdHash, members, applications, records, day, bosses,
                                                    isHintFight)
    };
    struct Use {
        std::int64_t servantID = 0, attacks = 0, exhausted = 0;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Use, servantID, attacks, exhausted)
    };
    struct Player {
        std::int64_t allianceID = 0, exitTime = 0;
        std::int64_t contribution = 0, contributionAll = 0;
        std::vector<std::int64_t> applied;
        std::vector<nlohmann::json> pushes;  // [type, params]; type 0 stands for "accepted"
        bool assigned = false;
        std::int64_t day = -1;
        std::map<std::int64_t, std::int64_t> exchanged;
        std::vector<Use> uses;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Player, allianceID, exitTime, contribution, contributionAll, applied,
                                                    pushes, assigned, day, exchanged, uses)
    };

    Alliance* find(std::int64_t allianceID);
    const Alliance* find(std::int64_t allianceID) const;
    Alliance* allianceOfUser(std::int64_t userID);
    const Alliance* allianceOfUser(std::int64_t userID) const;
    Member* memberOf(Alliance& a, std::int64_t userID);
    const Member* memberOf(const Alliance& a, std::int64_t userID) const;
    Player& player(std::int64_t userID);
    const Player* playerIfAny(std::int64_t userID) const;
    void rollPlayer(Player& p, std::int64_t now);
    std::string nick(std::int64_t userID) const;
    std::int64_t influence(const Alliance& a) const;
    Level level(std::int64_t lv) const;
    std::int64_t count(const Alliance& a, int position) const;
    void record(Alliance& a, int type, nlohmann::json params, std::int64_t now);
    void push(std::int64_t userID, int type, nlohmann::json params);
    // In the alliance at that position, every application elsewhere withdrawn.
    void join(Alliance& a, std::int64_t userID, int position);
    // A new member, told in the records.
    void admit(Alliance& a, std::int64_t userID, std::int64_t now);
    void freshDay(Alliance& a, std::int64_t now) const;
    // Out of the alliance, half the contribution kept, the cool-down started.
    void leave(Alliance& a, std::int64_t userID, std::int64_t now);
    void gainExp(Alliance& a, std::int64_t exp, std::int64_t now);
    Refusal mayJoin(std::int64_t userID, std::int64_t now);
    Refusal rightTo(std::int64_t userID, bool Rights::*right, Alliance*& a);
    std::string hash(const std::string& pwd) const;
    bool matches(const std::string& stored, const std::string& pwd) const;
    void othersAttack(Alliance& a, BossDay& boss, const Boss& row, std::int64_t opener, std::int64_t now);
    void hit(BossDay& boss, std::int64_t userID, std::int64_t servantID, std::int64_t damage,
             std::int64_t contribution, std::int64_t now);
    const BossDay* bossOf(std::int64_t userID, std::int64_t position) const;

    Tables tables_;
    Players& players_;
    std::function<std::uint64_t(std::uint64_t)> pick_;
    std::function<std::string(std::int64_t)> timeText_;
    std::map<std::int64_t, Alliance> alliances_;
    std::map<std::int64_t, Player> people_;
    std::int64_t nextID_ = 1001;
};

// Rules both sides keep: lengths in characters, the password's letters and digits, the
// characters no text may hold.
int characters(const std::string& text);
Refusal checkForm(const CreateForm& form);
Refusal checkInfo(const InfoForm& form);

}  // namespace devserver::alliance
