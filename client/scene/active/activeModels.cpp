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
// Works on the raw records, not on activeTime::list, so a record counts as soon as the two named
// fields hold numbers, even if its other times are absent.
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

// Categories other than 4, 6 and 7 give an empty list. A record needs aStart and iEnd to pass the
// window; an absent type or other time becomes 0 instead of dropping the record, and the fields
// not named here keep the defaults of Record.
std::vector<activeTime::Record> recruitingViewModel::getOpenAcctive(int category) {
    std::vector<activeTime::Record> out;
    if (category != 4 && category != 6 && category != 7) return out;
    const auto now = timelib::getCurTime();
    for (const auto& j : activeTime::records(category)) {
        if (!activeTime::within(j, "aStart", "iEnd", now)) continue;
        const reply::Value in(j);
        out.push_back({.smallType = in.num("smallType").value_or(0),
                       .iStart = in.num("iStart").value_or(0),
                       .aStart = in.num("aStart").value_or(0),
                       .aEnd = in.num("aEnd").value_or(0),
                       .iEnd = in.num("iEnd").value_or(0)});
    }
    return out;
}

// A positive answer also stores the category in data.openType; a negative one leaves the former
// value, so the last open category asked about stays selected.
bool recruitingViewModel::getIsOpen(int category) const {
    if (getOpenAcctive(category).empty()) return false;
    data.openType = category;
    return true;
}

// True as soon as one listed servant that is not yet unlocked can be paid for: with a first cost
// of 10, holding exactly 10 is enough.
bool recruitingViewModel::getIsAddRed(int category) const {
    for (const auto& r : getOpenAcctive(category)) {
        // The range is tested before the cast to int. It also drops a type of 0, which
        // getOpenAcctive gives when the field is absent.
        if (r.smallType < 1 || r.smallType > INT32_MAX) continue;
        const int id = static_cast<int>(r.smallType);
        auto held = userModel::data.servants.find(id);
        if (held != userModel::data.servants.end() && held->second.isLock == 0) continue;
        auto first = firstCost(id);
        if (first && userModel::getCurNumber(*first) >= (*first)[3]) return true;
    }
    return false;
}

// Gives -1, 0 or a level. The size test guards the two reads of flush, so it has to stay first.
// Otherwise the answer is the lowest level from 2 to 10 not in vipWelfare: with 2 and 3 taken it
// is 4, with all nine taken it is 0.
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


}  // namespace scene::active
