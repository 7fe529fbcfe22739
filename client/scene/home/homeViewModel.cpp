/*
 * Maps the hub's enter reply onto the model and the player record, and settles the claim of the
 * main mission. The reply's info array passes through readFlags into data and is copied from there
 * to userModel::sceneData. hubFlag reads the record's copy, while getIsNeedShowChat reads the
 * model's. The claim takes its rewards from sceneData.mainMission, so an enter reply has to have
 * filled that first.
 */
#include "scene/home/homeViewModel.h"

#include "gamelib/Screen.h"
#include "gamelib/gNet.h"
#include "model/reply.h"
#include "model/userModel.h"

using nlohmann::json;

namespace scene::home {

std::vector<int64_t> readFlags(const json& info) {
    std::vector<int64_t> flags(kHubFlagSlots, 0);
    if (!info.is_array()) return flags;
    // Slots beyond the usual count are kept, but no more than 64: an array of 70 gives 64 flags
    // and the last 6 are dropped.
    if (info.size() > flags.size()) flags.resize(std::min<std::size_t>(info.size(), 64), 0);
    for (std::size_t i = 0; i < flags.size() && i < info.size(); ++i)
        flags[i] = reply::Value(info[i]).num().value_or(0);
    return flags;
}

std::vector<int64_t> readNumbers(const json& list) {
    std::vector<int64_t> out;
    for (const reply::Value v : reply::Value(list))
        if (auto n = v.num()) out.push_back(*n);
    return out;
}

int64_t hubFlag(std::size_t slot) {
    const auto& flags = userModel::sceneData.isAddRed;
    // Slot 0 is ruled out first, since slot - 1 would wrap round to a huge index.
    return slot >= 1 && slot <= flags.size() ? flags[slot - 1] : 0;
}

void homeViewModel::reqEnter(EnterCallback done) { sendEnter(std::move(done), {{"guid", userModel::data.guid}}); }

void homeViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply || !reply->is_object()) return;
    const json info = reply->value("info", json::array());
    data.centerButtonTip = readFlags(info);
    data.unLockWives.clear();
    // The range is checked before the cast, as a larger number would be narrowed to some other id.
    for (auto id : readNumbers(reply->value("wives", json::array())))
        if (id > 0 && id <= INT32_MAX) data.unLockWives.push_back(static_cast<int>(id));
    for (int id : data.unLockWives) {
        auto it = userModel::data.wives.find(id);
        if (it != userModel::data.wives.end()) it->second.setUnLock();
    }
    // The record keeps its own flags: later writers ("030102", the missions screen) change
    // slots in place, and a redraw reads them from here.
    auto& sd = userModel::sceneData;
    sd.isAddRed = data.centerButtonTip;
    // Index 1 is slot 2. It can be read unchecked because readFlags gives at least kHubFlagSlots
    // entries.
    sd.isGetSalary = static_cast<int>(data.centerButtonTip[1]);
    const json mission = reply->value("mission", json::array());
    sd.mainMission = mission.is_array() ? mission : json::array();
    // This slot holds a list, which has become 0 in the flags, so it is read from the raw info.
    sd.vipWelfare = info.is_array() && info.size() >= kVipWelfareSlot ? readNumbers(info[kVipWelfareSlot - 1])
                                                                      : std::vector<int64_t>{};
}

std::optional<homeViewModel::Chat> homeViewModel::getIsNeedShowChat(int key) const {
    auto slot = [&](std::size_t s) {
        return s >= 1 && s <= data.centerButtonTip.size() ? data.centerButtonTip[s - 1] : 0;
    };
    switch (key) {
        case 1:
            if (slot(1) == 1) return Chat{true, "大人尚有资产可打理"};
            return std::nullopt;
        case 3:
            if (slot(3) == 1) return Chat{true, "有政务等大人审批"};
            return std::nullopt;
        case 4:
            if (slot(4) == 1) return Chat{true, "相公，还不来看我？"};
            return std::nullopt;
        // Keys 5 and 6 answer with a text even when hidden and put the flag in shown. Key 5 looks
        // at slot 7, not 5.
        case 5: return Chat{slot(7) == 1, "老爷，有新消息啦~ "};
        case 6: return Chat{slot(6) == 1, "爹爹~~"};
        default: return Chat{false, ""};
    }
}

int homeViewModel::isLight(const json& target) {
    const reply::Value t(target);
    if (t.size() < 2) return 0;
    // A place without a number gives an empty optional, which equals none of these values. {2, 11}
    // answers 1, {2, 13} and {3, 11} answer 0.
    const auto a = t.num(1), b = t.num(2);
    return a == 2 && (b == 11 || b == 12 || b == 29) ? 1 : 0;
}

void homeViewModel::reqMainMission(std::function<void(bool)> done, std::function<void()> onFail) {
    // The claim's rewards belong to the player whether or not the strip is still shown.
    gNet::call({.data = {{"cmd", "070200"}, {"guid", userModel::data.guid}},
                .ackFunc =
                    [done](const gNet::Reply* r) {
                        auto& sd = userModel::sceneData;
                        // Read before the record is overwritten with the next mission below. A
                        // mission of fewer than seven entries carries no rewards.
                        const json rewards =
                            sd.mainMission.is_array() && sd.mainMission.size() >= 7 ? sd.mainMission[6] : json();
                        bool found = false;
                        for (const auto& e : userModel::toAwardList(rewards))
                            if (e[0] == 3 && e[2] == 17) found = true;
                        userModel::award(rewards);
                        const json next = r && r->is_object() ? r->value("mission", json::array()) : json::array();
                        sd.mainMission = next.is_array() ? next : json::array();
                        if (done) done(found);
                    },
                .errFunc = [onFail](const gNet::Reply&) {
                    if (onFail) onFail();
                },
                .owner = life::Owner::run()});
}

}  // namespace scene::home
