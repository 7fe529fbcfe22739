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
#include "model/userModel.h"
#include "sdks/sdk.h"
#include "util/numText.h"

using nlohmann::json;

namespace scene::default_ {

namespace {

// Position k (from 1) of a list, or null.
const json& at(const json& list, std::size_t position) {
    static const json kNull;
    if (!list.is_array() || position < 1 || position > list.size()) return kNull;
    return list[position - 1];
}

std::optional<int64_t> num(const json& v) {
    return numText::toInt(v);
}

int64_t num(const json& v, int64_t fallback) {
    return num(v).value_or(fallback);
}

std::string text(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return v.dump();
}

std::vector<int64_t> numbers(const json& v) {
    std::vector<int64_t> out;
    if (v.is_array())
        for (const auto& e : v)
            if (auto n = num(e)) out.push_back(*n);
    return out;
}

std::vector<std::array<int, 2>> pairs(const json& v) {
    std::vector<std::array<int, 2>> out;
    if (!v.is_array()) return out;
    for (const auto& e : v) {
        auto a = num(at(e, 1)), b = num(at(e, 2));
        if (a && b) out.push_back({static_cast<int>(*a), static_cast<int>(*b)});
    }
    return out;
}

const json& route() {
    return runtimeData::data.routeData;
}

const json& areaList() {
    static const json kEmpty = json::array();
    const json& r = route();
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
    for (const auto& a : areaList())
        if (a.is_object() && num(a.value("areaType", json())) == areaType) return true;
    return false;
}

int64_t secondsSinceStart() {
    return static_cast<int64_t>(std::floor(engine::clock::msSinceStart() / 1000.0));
}

json common() {
    return {{"channelID", sdk::getChannel()},
            {"gameID", sdk::getGameID()},
            {"subAppID", sdk::getSubAppID()},
            {"cVer", runtimeData::data.ver},
            {"guid", userModel::data.guid}};
}

json device() {
    const auto& d = runtimeData::data;
    return {{"deviceType", d.deviceType}, {"deviceOS", d.deviceOS}, {"deviceVer", d.deviceVer},
            {"deviceID", d.deviceID},     {"idfa", d.idfa},         {"isOperation", d.isOperation}};
}

std::string replyMessage(const json& reply) {
    return reply.is_object() && reply.contains("msg") ? text(reply["msg"]) : "";
}

}  // namespace

// The keys list: positions 11 to 19 fill the one-key switches, the others the record.
void mapLoginKeys(const json& keys) {
    auto& d = userModel::data;
    auto& k = userModel::sceneData.oneKeySwitch;
    struct Slot {
        int* field;
        std::optional<int> fallback;
    };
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
    for (std::size_t i = 0; i < 32; ++i) {
        if (auto v = num(at(keys, i + 1)))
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
    if (area.is_object() && area.contains("state"))
        if (auto s = num(area["state"])) return *s;
    return num(other().value("state", json()), 0);
}

std::string maintenanceTips(const json& area) {
    if (area.is_object() && area.contains("tips") && area["tips"].is_string()) return area["tips"];
    if (other().contains("tips") && other()["tips"].is_string()) return other()["tips"];
    return "当前区服正在维护中....";
}

std::vector<std::vector<json>> routeViewModel::getAreaListPages() const {
    std::vector<std::vector<json>> pages;
    const json& list = areaList();
    const std::size_t size = std::max(1, data.pageNum);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i % size == 0) pages.emplace_back();
        pages.back().push_back(list[i]);
    }
    return pages;
}

std::string routeViewModel::pageLabel(int page) const {
    const int count = static_cast<int>(areaList().size());
    const int first = (page - 1) * data.pageNum + 1;
    const int last = std::min(page * data.pageNum, count);
    return std::to_string(first) + "-" + std::to_string(last) + "区";
}

LastLogin routeViewModel::getLastLogin() const {
    LastLogin out;
    const auto current = runtimeData::data.areaType;
    if (!current) return out;
    for (const auto& a : areaList()) {
        if (!a.is_object() || num(a.value("areaType", json())) != current) continue;
        out.name = text(a.value("name", json("")));
        out.state = areaState(a);
        out.areaType = current;
        return out;
    }
    return out;
}

std::optional<int64_t> routeViewModel::preselectArea() const {
    const json& list = areaList();
    if (list.empty()) return std::nullopt;
    if (auto current = runtimeData::data.areaType; current && listed(*current)) return current;
    if (auto def = num(other().value("defaultArea", json())); def && listed(*def)) return def;
    return num(list.back().value("areaType", json()));
}

void routeViewModel::reqRole(std::function<void()> noRole, std::function<void()> hasRole) {
    json data = common();
    data["cmd"] = "010100";
    data["recentTask"] = sdk::getLastProgress();
    data["runingTask"] = sdk::getRunProgress();
    gNet::call(
        {.data = std::move(data),
         .ackFunc = bind([noRole, hasRole](const gNet::Reply* reply) {
             if (!reply) return;
             runtimeData::data.isInGame = true;
             if (auto area = runtimeData::data.areaType) {
                 runtimeData::setAreaType(*area);
                 storageData::saveLastArea(*area);
             }
             storageData::saveStroage();
             const json& info = reply->value("info", json::array());
             const int64_t since = secondsSinceStart();
             userModel::data.serverTime = num(at(info, 2), 0) - since;
             userModel::data.enterAppTime = since;
             sdk::submitOlExtraEvent(312);
             if (num(at(info, 1), 0) == 0) {
                 if (noRole) noRole();
             } else if (hasRole) {
                 hasRole();
             }
         }),
         .errFunc = [](const gNet::Reply& reply) { sdk::submitOlExtraEvent(314, replyMessage(reply)); }});
}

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
    userModel::data.session = text(reply.value("session", json("")));
    const json total = reply.contains("ver_n") ? reply["ver_n"] : reply.value("ver", json(0));
    // The mapping builds records from the configuration, so it waits for the sync.
    auto keep = std::make_shared<json>(reply);
    serverData::checkConfigTotalVer(total, bind([this, keep, created, done] {
                                        roleDataMapping(*keep);
                                        if (created) sdk::submitExtraData(3);
                                        sdk::submitExtraData(0);
                                        if (done) done(*keep);
                                    }));
}

void routeViewModel::roleDataMapping(const json& reply) {
    if (!reply.is_object()) return;
    auto& d = userModel::data;
    auto& s = userModel::sceneData;
    userModel::initUserData();

    const json& base = reply.value("base", json::array());
    d.userID = num(at(base, 1), d.userID);
    if (at(base, 2).is_string()) d.nickName = at(base, 2);
    d.figureID = static_cast<int>(num(at(base, 3), d.figureID));
    d.vipLV = num(at(base, 4), d.vipLV);
    d.officeLV = num(at(base, 5), d.officeLV);
    d.foodLV = num(at(base, 6), d.foodLV);
    d.moneyLV = num(at(base, 7), d.moneyLV);
    d.soldier = num(at(base, 8), d.soldier);
    d.money = num(at(base, 9), d.money);
    d.food = num(at(base, 10), d.food);
    d.gold = num(at(base, 11), d.gold);
    d.exp = num(at(base, 12), d.exp);
    d.RMB = num(at(base, 13), d.RMB);
    d.firstRecharge = numbers(at(base, 14));
    d.readState = num(at(base, 15), d.readState);
    gGuide::setHadDoneGuideID(num(at(base, 16), 0));
    d.isFirstLogin = static_cast<int>(num(at(base, 17), d.isFirstLogin));
    d.honorID = num(at(base, 18), d.honorID);
    d.roleCreateTime = num(at(base, 19), 0);
    d.huaAnFigureID = num(at(base, 20), d.huaAnFigureID);
    userModel::initHanlinAdd(num(at(base, 21), 0));

    const json& fuli = reply.value("fuli", json::array());
    s.firstFlush = numbers(at(fuli, 1));
    s.vipGet = static_cast<int>(num(at(fuli, 5), s.vipGet));
    s.monthOvertime = num(at(fuli, 3), s.monthOvertime);
    s.yearOvertime = num(at(fuli, 8), s.yearOvertime);
    d.kefu = reply.contains("conn") && reply["conn"].is_array() ? reply["conn"] : json::array();
    if (const json& map = reply.value("map", json()); map.is_array() && !map.empty()) {
        userModel::MapPosition pos;
        pos.mapDetailID = text(at(map, 1));
        pos.mapID = num(at(map, 2), 0);
        pos.strongholdID = num(at(map, 3), 0);
        pos.progress = num(at(map, 4), 0);
        d.map = pos;
    }

    gFileCache::initActiveZipPathCache(
        serverData::data.contains("allpowerful") ? serverData::data["allpowerful"] : json());

    for (const auto& e : reply.value("servant", json::array())) {
        auto id = num(at(e, 1));
        if (!id) continue;
        auto it = d.servants.find(static_cast<int>(*id));
        if (it == d.servants.end()) continue;
        auto& servant = it->second;
        servant.lv = static_cast<int>(num(at(e, 2), servant.lv));
        servant.props.clear();
        for (const auto& [propID, count] : pairs(at(e, 3))) servant.props.push_back({propID, count});
        servant.isLock = 0;
        servant.initBooks(pairs(at(e, 4)));
        servant.honorID = static_cast<int>(num(at(e, 5), servant.honorID));
        servant.bookExp = num(at(e, 6), servant.bookExp);
        servant.skillExp = num(at(e, 7), servant.skillExp);
        servant.initSkills(pairs(at(e, 8)));
        std::vector<std::array<int, 2>> halos = pairs(at(e, 9));
        servant.initHalo(halos);
    }

    for (const auto& e : reply.value("props", json::array())) {
        auto id = num(at(e, 1));
        if (!id) continue;
        auto it = d.props.find(static_cast<int>(*id));
        if (it == d.props.end()) continue;
        it->second.number = num(at(e, 2), 0);
        it->second.getTime = num(at(e, 3), 0);
    }

    for (const auto& e : reply.value("wives", json::array())) {
        auto id = num(at(e, 1));
        if (!id) continue;
        auto it = d.wives.find(static_cast<int>(*id));
        if (it == d.wives.end()) continue;
        it->second.isLock = 0;
        it->second.setFavor(num(at(e, 2), it->second.favor));
        it->second.initSkill(at(e, 3).is_array() ? at(e, 3) : json::array());
    }
    userModel::initWifeAdd();

    for (const auto& e : reply.value("child", json::array())) {
        auto id = num(at(e, 1));
        auto mommy = num(at(e, 2));
        if (!id || !mommy) continue;
        auto wife = d.wives.find(static_cast<int>(*mommy));
        if (wife == d.wives.end()) continue;
        auto child = std::make_shared<childModel::Child>(childModel::create());
        child->childID = static_cast<int>(*id);
        child->mommy = static_cast<int>(*mommy);
        child->force = num(at(e, 3), 0);
        child->brains = num(at(e, 4), 0);
        child->political = num(at(e, 5), 0);
        child->charm = num(at(e, 6), 0);
        child->status = static_cast<int>(num(at(e, 7), 0));
        const json& family = at(e, 8);
        if (family.is_array() && !family.empty()) {
            childModel::Child spouse = childModel::create();
            spouse.childID = static_cast<int>(num(at(family, 1), 0));
            spouse.mommy = static_cast<int>(num(at(family, 2), 0));
            spouse.force = num(at(family, 3), 0);
            spouse.brains = num(at(family, 4), 0);
            spouse.political = num(at(family, 5), 0);
            spouse.charm = num(at(family, 6), 0);
            child->family = static_cast<childModel::Record>(spouse);
        }
        wife->second.addChild(child);
    }

    s.gameNotice = reply.contains("notice") && reply["notice"].is_array() ? reply["notice"] : json::array();
    storageData::saveStroage();

    mapLoginKeys(reply.value("keys", json::array()));
    const json& lock = reply.value("lock", json::array());
    d.isHadAdultChild = static_cast<int>(num(at(lock, 1), 0));
    d.findOpenOfficeLV = num(at(lock, 2), 0);
    d.tLockScene = numbers(at(lock, 3));

    runtimeData::data.isInGame = true;
    clientData::initData();
    gHint::init();
}

}  // namespace scene::default_
