/*
 * Tells whether a raid window is open, copies red-dot replies into the player record and redeems
 * gift codes. Both requests write their results straight into userModel, so screens read the
 * record and use the callback just as a signal to redraw or to show the award. A refused code
 * leaves a time stamp in the shared scene data, and reqCDKey checks that stamp before it sends the
 * next code.
 */
#include "scene/map/mapViewModel.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_celebrate.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/home/homeViewModel.h"
#include "scene/map/raidViewModel.h"
#include "tools/timelib.h"

using nlohmann::json;

namespace scene::map {

bool mapViewModel::isOpenRaid() {
    const auto t = raidViewModel::getStartOverTimeTable();
    const int64_t now = timelib::getCurTime();
    // Both bounds are strict, so a clock equal to a start or an end counts as closed.
    return (t[2] < now && now < t[3]) || (t[4] < now && now < t[5]);
}

void mapViewModel::mappingRed(const gNet::Reply& reply) {
    if (!reply.is_object()) return;
    // A missing info becomes a null value, which fails the array test below, so the old flags stay
    // as they are.
    const json info = reply.value("info", json());
    if (!info.is_array()) return;
    // Slots count from 1 while the vector counts from 0: info[2] belongs to slot 8 and lands in
    // flags[7]. A reply shorter than ten entries leaves the remaining slots alone, and an entry
    // that gives no number clears its flag to 0.
    static constexpr std::size_t kSlots[] = {2, 5, 8, 9, 10, 14, 15, 16, 17, 18};
    auto& flags = userModel::sceneData.isAddRed;
    if (flags.size() < home::kHubFlagSlots) flags.resize(home::kHubFlagSlots, 0);
    for (std::size_t i = 0; i < std::size(kSlots) && i < info.size(); ++i)
        flags[kSlots[i] - 1] = reply::Value(info[i]).num().value_or(0);
    if (info.size() >= 11) userModel::sceneData.vipWelfare = home::readNumbers(info[10]);
}

void mapViewModel::reqRed(std::function<void()> cb) {
    // The flags belong to the record: the reply lands even when the map was left meanwhile.
    // The caller binds cb to its own screen. The transport adds session, guid and cTime.
    gNet::call({.data = {{"cmd", "030102"}, {"hmVer", -999}, {"isAsyn", 1}},
                .ackFunc =
                    [cb](const gNet::Reply* r) {
                        // cb follows even when mappingRed ignores the reply for its shape.
                        if (r) mappingRed(*r);
                        if (cb) cb();
                    },
                .owner = life::Owner::run()});
}

namespace {

// Null means there is no text for this status; the caller then shows no toast.
const char* codeToast(int64_t codeStat) {
    switch (codeStat) {
        case 0:
            return "兑换完成";
        case -1:
            return "兑换码不存在";
        case -2:
            return "兑换礼包不存在";
        case -3:
            return "兑换码已经使用";
        default:
            return nullptr;
    }
}

}  // namespace

void mapViewModel::reqCDKey(const json& args, std::function<void(const userModel::AwardList&)> done) {
    const json code = args.is_object() && args.contains("code") && !args["code"].is_null() ? args["code"] : json(0);
    auto& cool = userModel::sceneData.CDKeyCoolTime;
    // The stamp holds the moment the wait ends. After a refusal at 1000 it is 1005: a try at 1004
    // gets the toast, a try at 1005 is sent. done is not called for a held-back code.
    if (cool > timelib::getCurTime()) {
        gUI::toast("输入太频繁，请稍后再试");
        return;
    }
    // The redemption is the player's: it lands even when the box was closed meanwhile.
    gNet::call({.data = {{"cmd", "091000"}, {"guid", userModel::data.guid}, {"code", code}},
                .ackFunc =
                    [done](const gNet::Reply* reply) {
                        if (!reply || !reply->is_object()) return;
                        const auto codeStat = reply::Value(*reply)["codeStat"].num(1);
                        if (const char* t = codeStat ? codeToast(*codeStat) : nullptr) gUI::toast(t);
                        // An empty optional also differs from 0, so a status that could not be
                        // read counts as a refusal and starts the wait.
                        if (codeStat != 0) {
                            userModel::sceneData.CDKeyCoolTime = timelib::getCurTime() + kCDKeyCoolSeconds;
                            return;
                        }
                        const auto list = userModel::toAwardList(reply->value("info", json::array()));
                        std::optional<int64_t> wifeID;
                        // In an award entry, e[0] is the kind and e[1] the identifier.
                        for (const auto& e : list)
                            if (e[0] == 4) wifeID = e[1];
                        userModel::award(list);
                        if (!wifeID) {
                            gUI::showUnLockServant(true);
                        } else {
                            // Only an identifier that names a record unlocks anyone.
                            const bool valid = *wifeID > 0 && *wifeID <= std::numeric_limits<int>::max();
                            // The range is checked before the cast, because narrowing a larger
                            // number could hit another record. An invalid identifier yields end(),
                            // so the test below covers both cases.
                            auto wife = valid ? userModel::data.wives.find(static_cast<int>(*wifeID))
                                              : userModel::data.wives.end();
                            if (wife != userModel::data.wives.end()) {
                                wife->second.setUnLock();
                                gUI::marryAnimations(wife->first);
                            }
                        }
                        // By now the award and the unlock are in the record, so done can read the
                        // new state.
                        if (done) done(list);
                    },
                .owner = life::Owner::run()});
}

}  // namespace scene::map
