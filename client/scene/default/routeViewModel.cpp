/*
 * Turns the route data into what an area screen shows, and the game server's replies into the
 * player record. The route helpers read shared runtime state at each call and fall back to empty
 * JSON. Creation and login both end in afterLogin, which stores the session, waits for the
 * configuration check and only then runs roleDataMapping. That mapping resets the record before
 * filling it, and matches owned servants, props and wives to records already in the maps. reqRole
 * stands apart: it saves the chosen area, sets the server clock and picks one of two callbacks.
 */
#include "scene/default/routeViewModel.h"

#include <algorithm>
#include <cmath>

#include "data/clientData.h"
#include "data/runtimeData.h"
#include "data/serverData.h"
#include "data/storageData.h"
#include "engine/time/Clock.h"
#include "gamelib/gFileCache.h"
#include "gamelib/gGuide.h"
#include "gamelib/gHint.h"
#include "gamelib/gNet.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "sdks/sdk.h"

using nlohmann::json;

namespace scene::default_ {

namespace {

// An entry without a number is skipped, so the result can be shorter than the list and an index in
// it need not match the position in the reply.
std::vector<int64_t> numbers(const reply::Value& v) {
    std::vector<int64_t> out;
    for (const reply::Value e : v)
        if (auto n = e.num()) out.push_back(*n);
    return out;
}

// Positions in reply entries count from 1, and an entry needs both numbers to be kept: [[5,2],[7]]
// gives the single pair {5,2}.
std::vector<std::array<int, 2>> pairs(const reply::Value& v) {
    std::vector<std::array<int, 2>> out;
    for (const reply::Value e : v) {
        auto a = e.num(1), b = e.num(2);
        if (a && b) out.push_back({static_cast<int>(*a), static_cast<int>(*b)});
    }
    return out;
}

// Returns a reference into shared runtime state, not a copy, so a caller must not hold it, or
// anything taken from it, across a change of the route.
const json& route() {
    return runtimeData::data.routeData;
}

const json& areaList() {
    // Static because the function returns a reference: the empty fallback has to outlive the call.
    static const json kEmpty = json::array();
    const json& r = route();
    // On a const json, operator[] must not be used with a missing key, so contains has to come
    // first.
    if (r.is_object() && r.contains("url") && r["url"].is_array()) return r["url"];
    return kEmpty;
}

const json& other() {
    static const json kEmpty = json::object();
    const json& r = route();
    if (r.is_object() && r.contains("other") && r["other"].is_object()) return r["other"];
    return kEmpty;
}

bool listed(int64_t areaType) {
    // An entry without an areaType yields an empty optional, which equals no number and so never
    // matches.
    for (const auto& a : areaList())
        if (reply::Value(a).num("areaType") == areaType) return true;
    return false;
}

// Whole seconds, rounded down: 2999 ms gives 2.
int64_t secondsSinceStart() {
    return static_cast<int64_t>(std::floor(engine::clock::msSinceStart() / 1000.0));
}

// Builds a fresh object each time, so each request can add its own cmd and fields without touching
// another's.
json common() {
    return {{"channelID", sdk::getChannel()},
            {"gameID", sdk::getGameID()},
            {"subAppID", sdk::getSubAppID()},
            {"cVer", runtimeData::data.ver},
            {"guid", userModel::data.guid}};
}

// Merged over the common fields for creation and login only; the role check goes without them.
json device() {
    const auto& d = runtimeData::data;
    return {{"deviceType", d.deviceType}, {"deviceOS", d.deviceOS}, {"deviceVer", d.deviceVer},
            {"deviceID", d.deviceID},     {"idfa", d.idfa},         {"isOperation", d.isOperation}};
}

std::string replyMessage(const json& reply) {
    return reply::Value(reply).text("msg");
}

// The player record's base fields, by position.
void mapBase(const reply::Value& base) {
    auto& d = userModel::data;
    // Most fields fall back to their present value, so a short base list leaves them as they were.
    // Positions 14, 16, 19 and 21 differ: when missing, they give an empty list or 0.
    d.userID = base.num(1).value_or(d.userID);
    if (base.at(2).isText()) d.nickName = base.text(2);
    d.figureID = static_cast<int>(base.num(3).value_or(d.figureID));
    d.vipLV = base.num(4).value_or(d.vipLV);
    d.officeLV = base.num(5).value_or(d.officeLV);
    d.foodLV = base.num(6).value_or(d.foodLV);
    d.moneyLV = base.num(7).value_or(d.moneyLV);
    d.soldier = base.num(8).value_or(d.soldier);
    d.money = base.num(9).value_or(d.money);
    d.food = base.num(10).value_or(d.food);
    d.gold = base.num(11).value_or(d.gold);
    d.exp = base.num(12).value_or(d.exp);
    d.RMB = base.num(13).value_or(d.RMB);
    d.firstRecharge = numbers(base.at(14));
    d.readState = base.num(15).value_or(d.readState);
    gGuide::setHadDoneGuideID(base.num(16).value_or(0));
    d.isFirstLogin = static_cast<int>(base.num(17).value_or(d.isFirstLogin));
    d.honorID = base.num(18).value_or(d.honorID);
    d.roleCreateTime = base.num(19).value_or(0);
    d.huaAnFigureID = base.num(20).value_or(d.huaAnFigureID);
    userModel::initHanlinAdd(base.num(21).value_or(0));
}

// The record an entry names at its position 1, among those the player has; nothing when absent.
template <class Map>
typename Map::mapped_type* entryOf(Map& records, const reply::Value& entry) {
    auto id = entry.num(1);
    if (!id) return nullptr;
    auto it = records.find(static_cast<int>(*id));
    // Points into the map itself, so writing through it changes the player record. find adds
    // nothing, and an unknown id gives null, which makes the callers skip that entry.
    return it == records.end() ? nullptr : &it->second;
}

// A child's four gifts, at positions 3 to 6 (a child's own entry and its spouse's alike).
void readGifts(childModel::Child& child, const reply::Value& entry) {
    child.force = entry.num(3).value_or(0);
    child.brains = entry.num(4).value_or(0);
    child.political = entry.num(5).value_or(0);
    child.charm = entry.num(6).value_or(0);
}

// Owned servants: level, props, books, honour, experience, skills and halos.
void mapServants(const reply::Value& list) {
    auto& d = userModel::data;
    for (const reply::Value e : list) {
        auto* found = entryOf(d.servants, e);
        if (!found) continue;
        auto& servant = *found;
        servant.lv = static_cast<int>(e.num(2).value_or(servant.lv));
        // Emptied before the refill, so mapping the same servant twice doesn't double its props.
        servant.props.clear();
        for (const auto& [propID, count] : pairs(e.at(3))) servant.props.push_back({propID, count});
        // Being in the reply's list is what unlocks a servant; one that isn't listed keeps its
        // lock as it was.
        servant.isLock = 0;
        servant.initBooks(pairs(e.at(4)));
        servant.honorID = static_cast<int>(e.num(5).value_or(servant.honorID));
        servant.bookExp = e.num(6).value_or(servant.bookExp);
        servant.skillExp = e.num(7).value_or(servant.skillExp);
        servant.initSkills(pairs(e.at(8)));
        std::vector<std::array<int, 2>> halos = pairs(e.at(9));
        servant.initHalo(halos);
    }
}

// The bag's counts and the times they were got.
void mapProps(const reply::Value& list) {
    auto& d = userModel::data;
    for (const reply::Value e : list) {
        auto* prop = entryOf(d.props, e);
        if (!prop) continue;
        prop->number = e.num(2).value_or(0);
        prop->getTime = e.num(3).value_or(0);
    }
}

// Unlocked wives: favour and skills.
void mapWives(const reply::Value& list) {
    auto& d = userModel::data;
    for (const reply::Value e : list) {
        auto* wife = entryOf(d.wives, e);
        if (!wife) continue;
        wife->isLock = 0;
        // Goes through setFavor even when the reply has no favour, passing the present value back
        // in.
        wife->setFavor(e.num(2).value_or(wife->favor));
        wife->initSkill(e.at(3).isList() ? e.at(3).json() : json::array());
    }
}

// Children, each under its mother, with a married one's spouse.
void mapChildren(const reply::Value& list) {
    auto& d = userModel::data;
    for (const reply::Value e : list) {
        auto id = e.num(1);
        auto mommy = e.num(2);
        // A child needs its own id, a mother's id and a mother found in the wives map; otherwise
        // it is dropped, as there is no record to hang it on.
        if (!id || !mommy) continue;
        auto wife = d.wives.find(static_cast<int>(*mommy));
        if (wife == d.wives.end()) continue;
        auto child = std::make_shared<childModel::Child>(childModel::create());
        child->childID = static_cast<int>(*id);
        child->mommy = static_cast<int>(*mommy);
        readGifts(*child, e);
        child->status = static_cast<int>(e.num(7).value_or(0));
        const reply::Value family = e.at(8);
        // An empty or absent list at position 8 means no spouse, and child->family stays as
        // childModel::create left it.
        if (family.size() > 0) {
            childModel::Child spouse = childModel::create();
            spouse.childID = static_cast<int>(family.num(1).value_or(0));
            spouse.mommy = static_cast<int>(family.num(2).value_or(0));
            readGifts(spouse, family);
            child->family = static_cast<childModel::Record>(spouse);
        }
        wife->second.addChild(child);
    }
}

}  // namespace

// The keys list: positions 11 to 19 fill the one-key switches, the others the record.
void mapLoginKeys(const json& keys) {
    auto& d = userModel::data;
    auto& k = userModel::sceneData.oneKeySwitch;
    // field is the switch to write. fallback applies when the reply has no number there: empty
    // leaves the switch alone, 0 turns it off.
    struct Slot {
        int* field;
        std::optional<int> fallback;
    };
    // The row order is the reply's order, so a row added or removed in the middle shifts the
    // meaning of all rows after it.
    const Slot slots[32] = {
        {&d.isOpenChat, {}},
        {&d.isOpenCrossChat, {}},
        {&d.isOpenStrip, {}},
        {&d.isFirstChat, {}},
        {&d.isVip, {}},
        {&d.isOpenJoinGroup, 0},
        {&d.isOpenCDKey, 0},
        {&d.isOpenAlliance, {}},
        {&d.isOpenWelfare, {}},
        {&d.isOpenServantHonor, {}},
        {&k.oneKeyProducing, {}},
        {&k.oneKeyFind, {}},
        {&k.oneKeyChild, {}},
        {&k.oneKeyWife, {}},
        {&k.oneKeyPrisoner, {}},
        {&k.oneKeyUseProp, {}},
        {&k.oneKeyCollege, {}},
        {&k.oneKeyRestorePruducing, {}},
        {&k.oneKeyRestoreAffairs, {}},
        {&d.isOpenFeast, 0},
        {&d.isOpenTaofa, 0},
        {&d.isOpenYamenChase, 0},
        {&d.isOpenServantIntensify, 0},
        {&d.isOpenAllianceChat, 0},
        {&d.isOpenDeath, 0},
        {&d.isOpenYearCard, 0},
        {&d.isOpenAllianceFight, 0},
        {&d.isOpenCrossRealmRank, 0},
        {&d.isOpenAllianceAssign, 0},
        {&d.isOpenTrade, 0},
        {&d.isOpenAcademy, 0},
        {&d.isOpenVX, 0},
    };
    // Index i reads position i + 1. With position 6 missing, i = 5 sets isOpenJoinGroup to its
    // fallback 0; with position 1 missing, isOpenChat keeps its value.
    for (std::size_t i = 0; i < 32; ++i) {
        if (auto v = reply::Value(keys).num(static_cast<int64_t>(i) + 1))
            *slots[i].field = static_cast<int>(*v);
        else if (slots[i].fallback)
            *slots[i].field = *slots[i].fallback;
    }
}

StateLook stateLook(int64_t state) {
    switch (state) {
        case 1:
            return {"维护", "gray"};
        case 2:
            return {"新区", "green"};
        case 3:
            return {"火爆", "red"};
        case 4:
            return {"推荐", "green"};
        default:
            return {};
    }
}

int64_t areaState(const json& area) {
    if (auto s = reply::Value(area).num("state")) return *s;
    // With no state in either place the result is 0, for which stateLook gives an empty label and
    // colour.
    return reply::Value(other()).num("state").value_or(0);
}

// Tries the area's own text, then the route-wide one, then a fixed sentence. An empty string still
// counts as a text and is returned.
std::string maintenanceTips(const json& area) {
    if (area.is_object() && area.contains("tips") && area["tips"].is_string()) return area["tips"];
    if (other().contains("tips") && other()["tips"].is_string()) return other()["tips"];
    return "当前区服正在维护中....";
}

std::vector<std::vector<json>> routeViewModel::getAreaListPages() const {
    std::vector<std::vector<json>> pages;
    const json& list = areaList();
    // At least 1, since the loop divides by it.
    const std::size_t size = std::max(1, data.pageNum);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A page opens at each multiple of size, starting with i = 0, so pages.back() has a page
        // to return. With 23 areas and size 10, pages open at 0, 10 and 20 and hold 10, 10 and 3;
        // an empty list gives no pages.
        if (i % size == 0) pages.emplace_back();
        pages.back().push_back(list[i]);
    }
    return pages;
}

std::string routeViewModel::pageLabel(int page) const {
    const int count = static_cast<int>(areaList().size());
    const int first = (page - 1) * data.pageNum + 1;
    // The last page may be short: with 23 areas and 10 a page, page 3 runs from 21 to min(30, 23)
    // and reads "21-23区". Pages count from 1.
    const int last = std::min(page * data.pageNum, count);
    return std::to_string(first) + "-" + std::to_string(last) + "区";
}

LastLogin routeViewModel::getLastLogin() const {
    LastLogin out;
    const auto current = runtimeData::data.areaType;
    if (!current) return out;
    for (const auto& a : areaList()) {
        // The first entry with the current areaType wins; later duplicates are not looked at.
        if (reply::Value(a).num("areaType") != current) continue;
        out.name = reply::Value(a).text("name");
        out.state = areaState(a);
        out.areaType = current;
        return out;
    }
    return out;
}

std::optional<int64_t> routeViewModel::preselectArea() const {
    const json& list = areaList();
    // Also protects list.back() below, which needs at least one element.
    if (list.empty()) return std::nullopt;
    // Tests whether a value is present, not whether it is nonzero, so an area numbered 0 would
    // still count if the route lists it.
    if (auto current = runtimeData::data.areaType; current && listed(*current)) return current;
    if (auto def = reply::Value(other()).num("defaultArea"); def && listed(*def)) return def;
    return reply::Value(list.back()).num("areaType");
}

// The callbacks are copied into the acknowledgement, so they outlive this call. Exactly one is
// chosen per reply, and an empty one is skipped.
void routeViewModel::reqRole(std::function<void()> noRole, std::function<void()> hasRole) {
    json data = common();
    data["cmd"] = "010100";
    data["recentTask"] = sdk::getLastProgress();
    data["runingTask"] = sdk::getRunProgress();
    gNet::call(
        {.data = std::move(data),
         .ackFunc = bind([noRole, hasRole](const gNet::Reply* reply) {
             // Without a reply nothing is saved and neither callback runs.
             if (!reply) return;
             runtimeData::data.isInGame = true;
             // The area is remembered only now that its server has answered, and before
             // saveStroage is called.
             if (auto area = runtimeData::data.areaType) {
                 runtimeData::setAreaType(*area);
                 storageData::saveLastArea(*area);
             }
             storageData::saveStroage();
             const reply::Value info = reply::Value(*reply)["info"];
             const int64_t since = secondsSinceStart();
             // Stores the server's time as it was at the app's start, so that adding the seconds
             // since start gives the server's time now. A reply of 1000 arriving 40 seconds in
             // stores 960.
             userModel::data.serverTime = info.num(2).value_or(0) - since;
             userModel::data.enterAppTime = since;
             sdk::submitOlExtraEvent(312);
             // A missing flag counts as 0 and so as having no role.
             if (info.num(1).value_or(0) == 0) {
                 if (noRole) noRole();
             } else if (hasRole) {
                 hasRole();
             }
         }),
         .errFunc = [](const gNet::Reply& reply) { sdk::submitOlExtraEvent(314, replyMessage(reply)); }});
}

// done runs only after the reply has been mapped; on an error just the event with the reply's
// message is sent.
void routeViewModel::reqRoleReg(const RoleRegInput& input, std::function<void(const json&)> done) {
    json data = common();
    data.update(device());
    data["cmd"] = "010101";
    data["nickName"] = input.nickName;
    data["figureID"] = input.figureID;
    sdk::submitOlExtraEvent(150);
    gNet::call(
        {.data = std::move(data),
         .ackFunc = bind([this, done](const gNet::Reply* reply) {
             if (reply) afterLogin(*reply, true, done);
         }),
         .errFunc = [](const gNet::Reply& reply) { sdk::submitOlExtraEvent(154, replyMessage(reply)); }});
}

// Takes the same path as creation, but with created false, so afterLogin skips submitExtraData(3).
void routeViewModel::reqRoleLogin(std::function<void(const json&)> done) {
    json data = common();
    data.update(device());
    data["cmd"] = "010102";
    data["timeOut"] = 0;
    gNet::call({.data = std::move(data), .ackFunc = bind([this, done](const gNet::Reply* reply) {
                                             if (reply) afterLogin(*reply, false, done);
                                         })});
}

void routeViewModel::afterLogin(const json& reply, bool created, std::function<void(const json&)> done) {
    userModel::data.session = reply::Value(reply).text("session");
    // ver_n takes precedence over ver; with neither, the version compared is 0.
    const json total = reply.contains("ver_n") ? reply["ver_n"] : reply.value("ver", json(0));
    // The mapping builds records from the configuration, so it waits for the sync.
    auto keep = std::make_shared<json>(reply);
    // The callback may run after this function has returned and its reply reference has gone, so
    // keep owns a copy. done is handed a reference to that same copy.
    serverData::checkConfigTotalVer(total, bind([this, keep, created, done] {
                                        roleDataMapping(*keep);
                                        if (created) sdk::submitExtraData(3);
                                        sdk::submitExtraData(0);
                                        if (done) done(*keep);
                                    }));
}

// The login reply written into the records field by field, in the reply's own order: a table
// read best whole.
void routeViewModel::roleDataMapping(const json& reply) {
    // Returns before the reset, so a reply that isn't an object leaves the present record whole.
    if (!reply.is_object()) return;
    auto& d = userModel::data;
    auto& s = userModel::sceneData;
    // Has to come before any filling: the fallbacks below then keep what this call leaves in the
    // record, and a later reset would wipe the mapped values.
    userModel::initUserData();
    const reply::Value in(reply);

    mapBase(in["base"]);

    const reply::Value fuli = in["fuli"];
    s.firstFlush = numbers(fuli.at(1));
    s.vipGet = static_cast<int>(fuli.num(5).value_or(s.vipGet));
    s.monthOvertime = fuli.num(3).value_or(s.monthOvertime);
    s.yearOvertime = fuli.num(8).value_or(s.yearOvertime);
    // Anything but an array becomes an empty one, so readers can loop over it without checking its
    // type.
    d.kefu = reply.contains("conn") && reply["conn"].is_array() ? reply["conn"] : json::array();
    // An empty map list leaves d.map untouched instead of storing a position of zeros.
    if (const reply::Value map = in["map"]; map.size() > 0) {
        userModel::MapPosition pos;
        pos.mapDetailID = map.text(1);
        pos.mapID = map.num(2).value_or(0);
        pos.strongholdID = map.num(3).value_or(0);
        pos.progress = map.num(4).value_or(0);
        d.map = pos;
    }

    gFileCache::initActiveZipPathCache(
        serverData::data.contains("allpowerful") ? serverData::data["allpowerful"] : json());

    mapServants(in["servant"]);
    mapProps(in["props"]);
    mapWives(in["wives"]);
    userModel::initWifeAdd();
    mapChildren(in["child"]);

    s.gameNotice = reply.contains("notice") && reply["notice"].is_array() ? reply["notice"] : json::array();
    storageData::saveStroage();

    mapLoginKeys(in["keys"].json());
    const reply::Value lock = in["lock"];
    d.isHadAdultChild = static_cast<int>(lock.num(1).value_or(0));
    d.findOpenOfficeLV = lock.num(2).value_or(0);
    d.tLockScene = numbers(lock.at(3));

    // Set, and the two initialisers run, only once the whole reply is in the record, so they can
    // read any part of it.
    runtimeData::data.isInGame = true;
    clientData::initData();
    gHint::init();
}

}  // namespace scene::default_
