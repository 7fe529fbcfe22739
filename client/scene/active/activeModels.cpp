// The answers the home activity column asks of the activity models. Every answer comes from the
// configuration tables and the player record: the column loads each model afresh.
#include "data/serverData.h"
#include "gamelib/Screen.h"
#include "gamelib/gNet.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/active/activeTime.h"
#include "scene/active/activeViewModel.h"
#include "scene/active/atlistRankViewModel.h"
#include "scene/active/limitAwardViewModel.h"
#include "scene/active/multiActiveViewModel.h"
#include "scene/active/multiListRankViewModel.h"
#include "scene/active/rechargeAwardViewModel.h"
#include "scene/active/recruitingViewModel.h"
#include "tools/timelib.h"

using nlohmann::json;

namespace scene::active {

namespace {
bool anyWithin(int category, const char* lo, const char* hi) {
    const auto now = timelib::getCurTime();
    for (const auto& r : activeTime::records(category))
        if (activeTime::within(r, lo, hi, now)) return true;
    return false;
}
bool contains(const std::vector<int64_t>& list, int64_t v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}
}  // namespace

bool rechargeAwardViewModel::getIsOpen() const {
    const auto now = timelib::getCurTime();
    for (int category : {3, 5})
        for (const auto& r : activeTime::records(category))
            if (activeTime::strictlyWithin(r, "aStart", "aEnd", now)) return true;
    return false;
}

bool atlistRankViewModel::getIsOpen() const { return anyWithin(1, "aStart", "iEnd"); }
bool limitAwardViewModel::getIsOpen() const { return anyWithin(2, "aStart", "iEnd"); }

bool multiListRankViewModel::getIsOpen() const {
    const auto now = timelib::getCurTime();
    for (const auto& r : activeTime::records(9))
        if (reply::Value(r).num("smallType") == 3 && activeTime::within(r, "iStart", "iEnd", now))
            return true;
    return false;
}

bool recruitingViewModel::getIsOpen(int category) const {
    if (category != 4 && category != 6 && category != 7) return false;
    return anyWithin(category, "aStart", "iEnd");
}

bool recruitingViewModel::getIsAddRed(int category) const {
    if (category != 4 && category != 6 && category != 7) return false;
    const auto now = timelib::getCurTime();
    const json& servants = serverData::data.is_object() ? serverData::data.value("servants", json()) : json();
    for (const auto& r : activeTime::records(category)) {
        if (!activeTime::within(r, "aStart", "iEnd", now)) continue;
        const auto id = reply::Value(r).num("smallType");
        if (!id || *id < 1 || *id > INT32_MAX) continue;
        auto held = userModel::data.servants.find(static_cast<int>(*id));
        if (held != userModel::data.servants.end() && held->second.isLock == 0) continue;
        if (!servants.is_array() || *id > static_cast<int64_t>(servants.size())) continue;
        const json& row = servants[*id - 1];
        const json cost = row.is_object() ? row.value("unLockFormat", json()) : json();
        if (!cost.is_array() || cost.empty()) continue;
        auto first = userModel::toAwardEntry(cost[0]);
        if (first && userModel::getCurNumber(*first) >= (*first)[3]) return true;
    }
    return false;
}

int activeViewModel::isOpenVipIcon() const {
    const auto& d = userModel::data;
    const auto& flush = userModel::sceneData.firstFlush;
    if (d.isFirstChat == 1 && (flush.size() < 2 || flush[0] < 0 || flush[1] == 0)) return -1;
    if (d.isVip == 0) return 0;
    for (int lv = 2; lv <= 10; ++lv)
        if (!contains(userModel::sceneData.vipWelfare, lv)) return lv;
    return 0;
}

bool activeViewModel::getVipAward(int64_t level) const { return !contains(userModel::sceneData.vipWelfare, level); }

std::vector<json> multiActiveViewModel::getAllOpenActive() const {
    std::vector<json> out;
    const auto now = timelib::getCurTime();
    for (const auto& r : activeTime::records(8))
        if (activeTime::within(r, "iStart", "iEnd", now)) out.push_back(r);
    return out;
}

bool multiActiveViewModel::getIsOpen(int64_t activeID) const {
    for (const auto& r : activeTime::records(8))
        if (reply::Value(r).num("smallType") == activeID) return true;
    return false;
}

std::optional<json> multiActiveViewModel::getMultiActiveConfig(int64_t activeID) const {
    const json& rows = serverData::data.is_object() ? serverData::data.value("allpowerful", json()) : json();
    if (!rows.is_array()) return std::nullopt;
    for (const auto& row : rows)
        if (reply::Value(row).num("activeID") == activeID) return row;
    return std::nullopt;
}

void multiActiveViewModel::reqPowerfulEnter(int64_t activityID, std::function<void(const json&)> done) {
    gNet::call({.data = {{"cmd", "091300"}, {"guid", userModel::data.guid}, {"activityID", activityID}},
                .ackFunc = bind([this, done](const gNet::Reply* r) {
                    mappingEnter(r);
                    if (done) done(r ? *r : json::object());
                })});
}

void multiActiveViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply || !reply->is_object()) return;
    const reply::Value info = reply::Value(*reply)["info"];
    if (info.isList()) {
        if (info.size() >= 1) data.surIntegral = info.num(1).value_or(0);
        if (info.size() >= 2) data.isPrize = info.num(2).value_or(0);
    }
    const json ex = reply->value("exchange", json::array()), buy = reply->value("buy", json::array());
    data.exchange = ex.is_array() ? ex : json::array();
    data.buy = buy.is_array() ? buy : json::array();
}

REGISTER_MODEL("active.rechargeAwardView", rechargeAwardViewModel);
REGISTER_MODEL("active.multiListRankView", multiListRankViewModel);
REGISTER_MODEL("active.recruitingView", recruitingViewModel);
REGISTER_MODEL("active.multiActiveView", multiActiveViewModel);

}  // namespace scene::active
