/*
 * Holds the player's state in the globals data and sceneData, and changes or queries it. Awards
 * and costs share one path: JSON lists become entries of four numbers, reduce negates the amounts,
 * and awardEntry picks a handler by the first number. Attribute sums are recomputed from the
 * servant and child records on demand and written back into data. Configuration rows come from
 * modelTables; clock, save, log and server calls come through services. initUserData has to fill
 * the records before awards can reach a servant, prop or wife, because the handlers skip
 * identifiers they do not find.
 */
#include "model/userModel.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <type_traits>

#include <utf8.h>

#include "model/modelTables.h"

namespace userModel {

Data data;
SceneData sceneData;
int routeChange = 0;
Services services = clientServices();

namespace {
// The game clock keeps its offset in the record's serverTime from module load on.
const bool kClockBound = (bindClock(), true);
}  // namespace

using namespace modelTables;

// Replaces both records whole, so pointers handed out earlier by getExistServants or getExistProps
// dangle afterwards. services and routeChange keep their values.
void init() {
    data = Data{};
    sceneData = SceneData{};
}

int64_t now() {
    // Without a clock the time is 0, which the term checks below compare like any other time.
    return services.now ? services.now() : 0;
}

namespace {

void log(const std::string& line) {
    if (services.log) {
        services.log(line);
    } else {
        std::clog << line << '\n';
    }
}

// Walks a collection from identifier 1 and stops at the first gap.
template <typename Map, typename Fn>
void walk(Map& m, Fn fn) {
    // Identifiers have to run on without a gap from 1: with records 1, 2 and 4 only 1 and 2 are
    // visited.
    for (int id = 1;; ++id) {
        auto it = m.find(id);
        if (it == m.end()) return;
        fn(it->second);
    }
}

template <typename Map>
auto* findRecord(Map& m, int64_t id) {
    using Record = std::remove_reference_t<decltype(m.begin()->second)>;
    // The range is checked before narrowing to int; otherwise an identifier such as 4294967297
    // could wrap to 1 and change the wrong record.
    if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max()) {
        return static_cast<Record*>(nullptr);
    }
    auto it = m.find(static_cast<int>(id));
    return it == m.end() ? nullptr : &it->second;
}

// The pill credited for a servant award sub-code, when it is one.
const nlohmann::json* pillForCode(int64_t sub) {
    // Codes 9 to 12 mean level and the three experiences in awardServant and getFormatName, so
    // they are kept from the pill table before it is read.
    if (sub >= 9 && sub <= 12) return nullptr;
    return clientRow("servantPropsIndex", sub);
}

// Server amounts are outside input: sums stop at the int64 range instead of overflowing.
int64_t satAdd(int64_t a, int64_t b) {
    int64_t r = 0;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    // An overflow needs two operands of the same sign, so the sign of b alone tells which end of
    // the range was passed.
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

void add(int64_t& v, int64_t amount) {
    v = satAdd(v, amount);
}

// The player's own counts: soldiers, silver, grain and gold never fall below nothing.
void awardBase(int64_t id, int64_t amount) {
    // The shortfall is dropped, not owed: 30 with an amount of -50 becomes 0, and a later 20 gives
    // 20.
    auto floorAdd = [amount](int64_t& v) { v = std::max<int64_t>(satAdd(v, amount), 0); };
    switch (id) {
        case 1:
            floorAdd(data.soldier);
            break;
        case 2:
            floorAdd(data.money);
            break;
        case 3:
            floorAdd(data.food);
            break;
        case 4:
            floorAdd(data.gold);
            break;
        case 5:
            add(data.exp, amount);
            break;
        case 6:
            add(data.officeLV, amount);
            break;
        case 11:
            // The amount is the title's identifier and replaces the current one; it is not added.
            data.honorID = amount;
            break;
        case 12:
            add(data.alliance.contribution, amount);
            add(data.alliance.contributionAll, amount);
            break;
        case 13:
            add(data.alliance.exp, amount);
            break;
        case 14:
            add(data.alliance.wealth, amount);
            break;
        default:
            break;
    }
}

void awardProp(int64_t id, int64_t amount) {
    if (auto* p = findRecord(data.props, id)) {
        add(p->number, amount);
        // termEnd counts from getTime, so this restarts the prop's term.
        p->getTime = now();
    }
    // This runs even when the player has no record of the prop. The range check has to come before
    // the cast, and try_emplace keeps a text already entered under the identifier.
    if (id >= 0 && id <= std::numeric_limits<int>::max() && isHonorSay(static_cast<int>(id)) &&
        sceneData.propSceneEnterData) {
        sceneData.propSceneEnterData->decl.try_emplace(static_cast<int>(id), "");
    }
}

// An owned servant's pills, level and experiences; a locked one can only be unlocked.
void awardServant(int64_t id, int64_t sub, int64_t amount) {
    auto* s = findRecord(data.servants, id);
    if (!s) return;
    if (s->isLock == 0) {
        // The pill table is asked first, so the codes below are reached only when it gives no
        // propID. A pill already in props has its count raised; a new one is appended, which keeps
        // one entry per propID.
        if (auto pillID = intField(pillForCode(sub), "propID")) {
            auto it = std::find_if(s->props.begin(), s->props.end(),
                                   [&](const servantModel::Pill& p) { return p.propID == *pillID; });
            if (it != s->props.end()) {
                add(it->count, amount);
            } else {
                s->props.push_back({static_cast<int>(*pillID), amount});
            }
        } else if (sub == 9) {
            // Levels are ints: the sum stops at their range like every other sum.
            s->lv = static_cast<int>(std::clamp<int64_t>(
                satAdd(s->lv, amount), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        } else if (sub == 10) {
            add(s->exp, amount);
        } else if (sub == 11) {
            add(s->bookExp, amount);
        } else if (sub == 12) {
            add(s->skillExp, amount);
        }
    } else if (sub == 17) {
        unLockServant(static_cast<int>(id));
    }
}

void awardWife(int64_t id, int64_t sub, int64_t amount) {
    auto* w = findRecord(data.wives, id);
    if (!w || w->isLock != 0) return;
    if (sub == 1) {
        add(w->favor, amount);
        // The servants' wife bonuses are rebuilt from zero, not adjusted, and only after the new
        // favor is stored. The other two codes leave the bonuses alone.
        initWifeAdd();
    } else if (sub == 2) {
        add(w->charm, amount);
    } else if (sub == 3) {
        add(w->exp, amount);
    }
}

void awardEntry(const AwardEntry& e) {
    // Kinds without a branch, 5 among them, change nothing and are not logged.
    const auto [kind, id, sub, amount] = e;
    if (kind == 1) {
        awardBase(id, amount);
    } else if (kind == 2) {
        awardProp(id, amount);
    } else if (kind == 3) {
        awardServant(id, sub, amount);
    } else if (kind == 4) {
        awardWife(id, sub, amount);
    } else if (kind == 6) {
        if (id == 1) add(data.moneyLV, amount);
        if (id == 2) add(data.foodLV, amount);
    }
}

// Day end after a prop's term: the next multiple of 86400 strictly above getTime + term.
std::optional<int64_t> termEnd(const propModel::Prop& p) {
    if (p.isExpired != 1) return std::nullopt;  // no term
    int64_t last = p.getTime + p.expiredSeconds;
    // Integer division drops the part day. A prop got at 100000 with a term of 86400 lasts to
    // 186400, giving (2 + 1) * 86400 = 259200. A term ending exactly on 172800 also gives 259200,
    // a full day more.
    return (last / 86400 + 1) * 86400;
}

const std::set<int> kHonorProps{62, 63, 64, 65, 66, 67, 68, 192, 193, 194, 195, 196, 197};
const std::set<int> kHonorSayProps{62, 63, 64, 65, 66, 192, 193, 194};

const std::string kIdeographicSpace = "\u3000";

bool hasSpace(const std::string& s) {
    return s.find(' ') != std::string::npos || s.find(kIdeographicSpace) != std::string::npos;
}

std::optional<std::string> forbiddenChar(const std::string& s) {
    if (s.find('\\') != std::string::npos) return "不允许包含\\！";
    if (s.find('"') != std::string::npos) return "不允许包含\"！";
    return std::nullopt;
}

size_t charCount(const std::string& s) {
    std::string valid;
    // utf8::distance throws on malformed input, so broken sequences are replaced first. The result
    // counts code points, not bytes: a three-byte Chinese character counts as one.
    utf8::replace_invalid(s.begin(), s.end(), std::back_inserter(valid));
    return utf8::distance(valid.begin(), valid.end());
}

}  // namespace

// ---- Award format ----

std::optional<AwardEntry> toAwardEntry(const nlohmann::json& entry) {
    // Elements past the fourth are ignored, but one unreadable value among the first four rejects
    // the whole entry.
    if (!entry.is_array() || entry.size() < 4) return std::nullopt;
    AwardEntry e{};
    for (size_t k = 0; k < 4; ++k) {
        auto v = asInt(&entry[k]);
        if (!v) return std::nullopt;
        e[k] = *v;
    }
    return e;
}

AwardList toAwardList(const nlohmann::json& list) {
    AwardList out;
    if (!list.is_array()) return out;
    for (const auto& e : list) {
        if (auto a = toAwardEntry(e)) {
            out.push_back(*a);
        } else {
            log("award entry skipped: " + e.dump());
        }
    }
    return out;
}

void award(const AwardList& list) {
    // Entries apply in order and see the effects of those before them: code 17 followed by code 9
    // unlocks a servant and then raises its level, while the reverse order loses the level.
    for (const auto& e : list) awardEntry(e);
}

void award(const nlohmann::json& list) {
    award(toAwardList(list));
}

void reduce(const AwardList& list) {
    for (const auto& e : list) {
        // The lowest int64 has no positive counterpart, so negating it would overflow; the highest
        // value stands in. The entry then goes through award and meets the same floors and lock
        // rules as a gain.
        const int64_t negated =
            e[3] == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -e[3];
        award(AwardList{{e[0], e[1], e[2], negated}});
    }
}

void reduce(const nlohmann::json& list) {
    reduce(toAwardList(list));
}

int64_t getCurNumber(const AwardEntry& e) {
    // Kinds and identifiers without a count here read as 0, as does a prop the player has no
    // record of.
    if (e[0] == 1) {
        switch (e[1]) {
            case 1:
                return data.soldier;
            case 2:
                return data.money;
            case 3:
                return data.food;
            case 4:
                return data.gold;
            case 5:
                return data.exp;
            default:
                return 0;
        }
    }
    if (e[0] == 2) {
        if (auto* p = findRecord(data.props, e[1])) return p->number;
    }
    return 0;
}

std::string getFormatName(const AwardEntry& e) {
    const auto [kind, id, sub, amount] = e;
    if (kind == 1) return textField(clientRow("baseAttr", id), "name");
    if (kind == 2) {
        auto* p = findRecord(data.props, id);
        return p ? p->name : "";
    }
    if (kind == 3) {
        // A pill is named by its total effect: a value of 5 with an amount of 3 ends in +15. For
        // codes 9 to 12 pillForCode gives null, so they reach the switch below.
        if (const auto* pill = pillForCode(sub)) {
            auto specialty = intField(pill, "specialtyID").value_or(0);
            auto value = intField(pill, "value").value_or(0);
            return servantModel::getSpecialtyName(static_cast<int>(specialty)) + "属性+" +
                   std::to_string(value * amount);
        }
        switch (sub) {
            case 9:
                return "等级";
            case 10:
                return "经验";
            case 11:
                return "书籍经验";
            case 12:
                return "技能经验";
            default: {
                auto* s = findRecord(data.servants, id);
                return s ? s->name : "";
            }
        }
    }
    if (kind == 4) {
        switch (sub) {
            case 1:
                return "亲密度";
            case 2:
                return "魅力值";
            case 3:
                return "红颜经验";
            default:
                return "";
        }
    }
    return "";
}

// ---- Attributes and influence ----

int64_t getAttr(int i) {
    int64_t sum = 0;
    walk(data.servants, [&](servantModel::Servant& s) {
        // Locked servants add nothing. The servant's getAttr is not const and works on the record
        // itself, hence the mutable reference.
        if (s.isLock == 0) sum += s.getAttr(i).total;
    });
    return sum + getChildAttr(i);
}

int64_t getChildAttr(int i) {
    auto attr = [i](const childModel::Record& r) -> int64_t {
        switch (i) {
            case 1:
                return r.force;
            case 2:
                return r.brains;
            case 3:
                return r.political;
            case 4:
                return r.charm;
            default:
                return 0;
        }
    };
    int64_t sum = 0;
    walk(data.childs, [&](const std::shared_ptr<childModel::Child>& c) {
        if (!c) return;
        sum += attr(*c);
        // A married child also brings in the attributes of its family record.
        if (c->getIsMarriage()) sum += attr(c->family);
    });
    return sum;
}

int64_t getForce() {
    // The field in data is only as fresh as the last call, so code that needs the current value
    // has to call the getter. getBrains, getPolitical and getCharm work the same way.
    return data.force = getAttr(1);
}
int64_t getBrains() {
    return data.brains = getAttr(2);
}
int64_t getPolitical() {
    return data.political = getAttr(3);
}
int64_t getCharm() {
    return data.charm = getAttr(4);
}

int64_t getInfluence() {
    // Refreshes the four attribute fields as well as influence, walking servants and children once
    // for each attribute.
    return data.influence = getForce() + getBrains() + getPolitical() + getCharm();
}

int64_t getFavor() {
    int64_t sum = 0;
    walk(data.wives, [&](const wifeModel::Wife& w) {
        if (w.isLock == 0) sum += w.favor;
    });
    data.favor = sum;
    return sum;
}

int64_t getFightValue(std::optional<int64_t> soldier, std::optional<int64_t> force) {
    double s = static_cast<double>(soldier.value_or(data.soldier));
    // Passing a force skips the recount and leaves data.force untouched. With 1000 soldiers and a
    // force of 500 the result is 1000 * (1 + 0.5) = 1500.
    double f = static_cast<double>(force ? *force : getForce());
    return static_cast<int64_t>(std::trunc(s * (1 + f / 1000)));
}

int64_t getProducingNumber(int kind) {
    switch (kind) {
        case 1:
            return getCharm();
        case 2:
            return getBrains();
        case 3:
            return getPolitical();
        default:
            return 0;
    }
}

// ---- Office, VIP, campaign and producing rows ----

std::string getOfficeName(std::optional<int64_t> lv) {
    const auto* row = getOfficeCfg(lv);
    return row ? textField(row, "name") : "无";
}

const nlohmann::json* getOfficeCfg(std::optional<int64_t> lv) {
    return cfgRow("office", lv.value_or(data.officeLV));
}

const nlohmann::json* getNextOfficeCfg(std::optional<int64_t> lv) {
    return cfgRow("office", lv.value_or(data.officeLV) + 1);
}

bool getIsCanUp() {
    const auto* next = getNextOfficeCfg();
    if (!next) return false;
    auto need = intField(next, "exp");
    // At the last office there is no next row, and a row without an exp cost also blocks the
    // promotion.
    return need && data.exp >= *need;
}

std::optional<int64_t> getProducingMax(int kind) {
    static const char* const kFields[] = {"moneyMaxTimes", "foodMaxTimes", "soldierMaxTimes",
                                          "affairsMaxTimes"};
    const auto* name = itemAt(kFields, kind);
    // An unlisted kind gives nothing, which callers must tell apart from a limit of 0.
    if (!name) return std::nullopt;
    return intField(getOfficeCfg(), *name);
}

int64_t getProducingCoolTime() {
    const auto rows = cfgRows("warehouseRuleList");
    const int64_t brains = getBrains();
    // Searching from the end finds the highest bracket first, which relies on rows sorted by
    // rising min. The bound is strict: with mins 0, 100 and 500, brains of exactly 500 still take
    // the row of 100.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        auto min = intField(*it, "min");
        if (min && *min < brains) return intField(*it, "seconds").value_or(kProducingCoolDefault);
    }
    return kProducingCoolDefault;
}

const nlohmann::json* getVipConfig(std::optional<int64_t> lv) {
    return cfgRow("vip", lv.value_or(data.vipLV));
}
std::optional<int64_t> getEnergy() {
    return intField(getVipConfig(), "energy");
}
std::optional<int64_t> getVitalityMax() {
    return intField(getVipConfig(), "vitality");
}
std::optional<int64_t> getPhysicalMax() {
    return intField(getVipConfig(), "physical");
}

const nlohmann::json* getCurMapConfig(std::optional<int64_t> mapID) {
    if (!mapID && data.map) mapID = data.map->mapID;
    if (!mapID) return nullptr;
    if (const auto* row = cfgRow("map", *mapID)) return row;
    // When the map has no row of its own, such as one step past the last, the row before it is
    // used.
    return cfgRow("map", *mapID - 1);
}

const nlohmann::json* getPreMapConfig() {
    return data.map ? cfgRow("map", data.map->mapID - 1) : nullptr;
}

// ---- Collections ----

std::vector<servantModel::Servant*> getExistServants() {
    // The pointers lead into data.servants, so changes through them reach the player's records.
    std::vector<servantModel::Servant*> out;
    walk(data.servants, [&](servantModel::Servant& s) {
        if (s.isLock == 0) out.push_back(&s);
    });
    return out;
}

std::vector<servantModel::Servant*> getUnLockServant() {
    return getExistServants();
}

std::vector<servantModel::Servant*> getExistServantByType(int type) {
    auto all = getExistServants();
    // Only pointers are removed from the list; the servants stay in data.
    std::erase_if(all, [type](const servantModel::Servant* s) { return s->servantType != type; });
    return all;
}

void unLockServant(int servantID) {
    auto* s = findRecord(data.servants, servantID);
    if (!s) return;
    s->isLock = 0;
    auto& listed = data.unLockServantList;
    // The lock is opened on every call, but a servant enters the two lists once, so a repeated
    // unlock does not put it into needShowServantRed again.
    if (std::find(listed.begin(), listed.end(), servantID) != listed.end()) return;
    listed.push_back(servantID);
    data.needShowServantRed.push_back(servantID);
}

std::vector<propModel::Prop*> getExistProps() {
    std::vector<propModel::Prop*> out;
    walk(data.props, [&](propModel::Prop& p) {
        // Props of status -2 are left out here; getClothProps returns those.
        if (p.number != 0 && p.status >= -1) out.push_back(&p);
    });
    return out;
}

std::vector<propModel::Prop*> getClothProps() {
    std::vector<propModel::Prop*> out;
    walk(data.props, [&](propModel::Prop& p) {
        if (p.status == -2) out.push_back(&p);
    });
    return out;
}

int getIsServantCallPort() {
    return data.isServantCallPort;
}
void setIsServantCallPort(int v) {
    data.isServantCallPort = v;
}

// ---- Costumes and titles ----

int64_t getHonorID(int64_t id) {
    return id == kNoTitleHonor ? 0 : id;
}
int64_t getClothID(int64_t id) {
    return id;
}

// Returns true while the title still holds, despite the name. The title needs an owned record of
// status -2 with the same propID, and one without a term never runs out. At the exact second of
// the end it still holds. Otherwise honorID is cleared in data, so the call is not a plain query.
bool getHonorPast() {
    if (data.honorID != 0) {
        for (const auto* p : getClothProps()) {
            if (p->propID != data.honorID) continue;
            auto end = termEnd(*p);
            if (!end || *end - now() >= 0) return true;
        }
    }
    data.honorID = 0;
    return false;
}

int64_t getHonor() {
    // getHonorPast has to run first, since it may clear honorID.
    return getHonorPast() ? getHonorID(data.honorID) : 0;
}

// One prop, kStewardCostume, carries the term for whichever figure is set. When its record is
// missing or the end is reached, the figure is cleared in data too; here the exact second of the
// end already counts as over.
int64_t getHuaAnFigureID() {
    if (data.huaAnFigureID <= 0) return 0;
    if (const auto* p = findRecord(data.props, kStewardCostume)) {
        auto end = termEnd(*p);
        if (!end || now() < *end) return data.huaAnFigureID;
    }
    data.huaAnFigureID = 0;
    return 0;
}

const std::set<int>& getAllHonorProps() {
    return kHonorProps;
}
bool isHonorSay(int propID) {
    return kHonorSayProps.contains(propID);
}

// ---- Name and text checks ----

std::optional<std::string> checkNickName(const std::string& text, int limit) {
    // A negative limit is raised to 0 before the cast, since as size_t it would become huge and
    // let every length through.
    if (charCount(text) > static_cast<size_t>(std::max(limit, 0))) {
        return "长度不能超过" + std::to_string(limit) + "个字符！";
    }
    if (text.empty()) return "不能为空！";
    if (hasSpace(text)) return "不允许包含空格！";
    return forbiddenChar(text);
}

std::optional<std::string> checkContent(const std::string& text) {
    // Spaces are allowed here, unlike in checkNickName. They are dropped only from this copy, so
    // that a text made of nothing but spaces counts as empty; the caller's text stays as it is.
    std::string rest;
    for (size_t k = 0; k < text.size();) {
        if (text[k] == ' ') {
            ++k;
        } else if (text.compare(k, kIdeographicSpace.size(), kIdeographicSpace) == 0) {
            k += kIdeographicSpace.size();
        } else {
            rest += text[k++];
        }
    }
    if (rest.empty()) return "不能为空！";
    return forbiddenChar(rest);
}

bool checkLimit(int kind, int64_t value) {
    switch (kind) {
        case 1:
            return value >= 10;
        case 2:
            return value >= 2;
        case 3:
            return value >= 5;
        case 4:
            return value >= 3;
        case 5:
            return value >= 4;
        case 6:
            return value >= 5;
        default:
            // A kind without a threshold passes at any value.
            return true;
    }
}

// ---- Record builders and clock ----

void setGuid(const std::string& guid) {
    if (auto* save = services.save) {
        std::string stored = save->storedGuid();
        // An empty stored guid means nobody was recorded yet, so existing data is kept; only a
        // different guid resets it. The new guid is stored after the reset and written out last.
        if (!stored.empty() && stored != guid) {
            log("重置用户的存储数据");
            save->resetUserData();
        }
        save->setStoredGuid(guid);
    }
    data.guid = guid;
    if (services.save) services.save->write();
}

void initUserData() {
    // The row in hand is passed on, so the record need not look it up again. A record already
    // present under an identifier is replaced and loses its progress, so this belongs before
    // player data is filled in. Props and wives below follow the same pattern.
    for (const auto* row : cfgRows("servants")) {
        auto id = intField(row, "servantID");
        if (!id) continue;
        auto s = servantModel::create();
        s.isUserServant = 1;
        s.setServantRow(static_cast<int>(*id), row);
        data.servants[static_cast<int>(*id)] = std::move(s);
    }
    for (const auto* row : cfgRows("props")) {
        auto id = intField(row, "propID");
        if (!id) continue;
        auto p = propModel::create();
        p.setPropRow(static_cast<int>(*id), row);
        data.props[static_cast<int>(*id)] = std::move(p);
    }
    for (const auto* row : cfgRows("wife")) {
        auto id = intField(row, "wifeID");
        if (!id) continue;
        auto w = wifeModel::create();
        w.setWifeRow(static_cast<int>(*id), row);
        data.wives[static_cast<int>(*id)] = std::move(w);
    }
}

void initWifeAdd() {
    // Every servant is cleared, even beyond a gap in the identifiers, before any wife runs
    // callSkill. Clearing inside the second loop would wipe bonuses that earlier wives had given.
    for (auto& [id, s] : data.servants) {
        s.wifeForce = s.wifeBrains = s.wifePolitical = s.wifeCharm = 0;
        s.wifeForceAdd = s.wifeBrainsAdd = s.wifePoliticalAdd = s.wifeCharmAdd = 0;
    }
    walk(data.wives, [](const wifeModel::Wife& w) {
        if (w.isLock == 0) w.callSkill();
    });
}

void initUnlockWife(const std::vector<int>& ids) {
    // The list is the complete set: a wife not named in it ends up locked. The servants' bonuses
    // are not rebuilt here; that takes a call to initWifeAdd.
    for (auto& [id, w] : data.wives) w.isLock = 1;
    for (int id : ids) {
        if (auto* w = findRecord(data.wives, id)) w->isLock = 0;
    }
}

void initHanlinAdd(int64_t academyLevel) {
    // Starting empty keeps a second call from counting levels twice. Each row up to the given
    // level adds one for its book: if rows 1 to 3 name books 5, 6 and 5, level 3 gives 2 for book
    // 5 and 1 for book 6.
    data.tHanlinBookLVAdd.clear();
    for (const auto* row : cfgRows("academyLv")) {
        auto lv = intField(row, "academyLv");
        if (!lv || *lv > academyLevel) continue;
        const auto* first = atPosition(field(row, "rewardFormat"), 1);
        if (auto book = asInt(atPosition(first, 2))) data.tHanlinBookLVAdd[static_cast<int>(*book)] += 1;
    }
}

void initServerTime() {
    // The hook is tested before it is called, since an empty std::function throws. Outside the
    // game no request is sent.
    if (!services.isInGame || !services.isInGame() || !services.call) return;
    services.call({{"cmd", "010104"}}, [](const nlohmann::json& reply) {
        auto dt = intField(&reply, "dt");
        if (!dt) {
            log("server time reply without dt");
            return;
        }
        // Only a server clock ahead by the limit or more leads to the route scene, and the game
        // time then stays as it was. A server clock behind gives a negative difference and is
        // simply adopted.
        if (*dt - now() >= kClockDriftLimit) {
            if (services.gotoScene) services.gotoScene("default.routeView");
        } else if (services.setGameTime) {
            services.setGameTime(*dt);
        }
    });
}

}  // namespace userModel
