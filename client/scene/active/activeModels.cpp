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

bool atlistRankViewModel::getIsOpen() const { return anyWithin(1, "aStart", "iEnd"); }
bool limitAwardViewModel::getIsOpen() const { return anyWithin(2, "aStart", "iEnd"); }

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

REGISTER_MODEL("active.recruitingView", recruitingViewModel);

}  // namespace scene::active
