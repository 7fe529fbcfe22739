#include "scene/map/mapViewModel.h"

#include <nlohmann/json.hpp>

#include "gamelib/Screen.h"
#include "gamelib/gNet.h"
#include "model/userModel.h"
#include "scene/home/homeViewModel.h"
#include "util/numText.h"

using nlohmann::json;

namespace scene::map {

void mapViewModel::mappingRed(const gNet::Reply& reply) {
    if (!reply.is_object()) return;
    const json info = reply.value("info", json());
    if (!info.is_array()) return;
    static constexpr std::size_t kSlots[] = {2, 5, 8, 9, 10, 14, 15, 16, 17, 18};
    auto& flags = userModel::sceneData.isAddRed;
    if (flags.size() < home::kHubFlagSlots) flags.resize(home::kHubFlagSlots, 0);
    for (std::size_t i = 0; i < std::size(kSlots) && i < info.size(); ++i)
        flags[kSlots[i] - 1] = info[i].is_array() ? 0 : numText::toInt(info[i]).value_or(0);
    if (info.size() >= 11) userModel::sceneData.vipWelfare = home::readNumbers(info[10]);
}

void mapViewModel::reqRed(std::function<void()> cb) {
    // The flags belong to the record: the reply lands even when the map was left meanwhile.
    gNet::call({.data = {{"cmd", "030102"}, {"guid", userModel::data.guid}, {"isAsyn", 1}},
                .ackFunc =
                    [cb](const gNet::Reply* r) {
                        if (r) mappingRed(*r);
                        if (cb) cb();
                    },
                .owner = life::Owner::run()});
}

REGISTER_MODEL("map.mapView", mapViewModel);

}  // namespace scene::map
