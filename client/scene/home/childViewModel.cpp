#include "scene/home/childViewModel.h"

#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "util/numText.h"
#include "gamelib/Screen.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "model/modelTables.h"
#include "model/userModel.h"

namespace scene::home {

bool childViewModel::isSameName(const std::string& name) const {
    for (const auto& [id, child] : userModel::data.childs)
        if (child && child->nickName == name) return true;
    return false;
}

void childViewModel::reqChangeName(std::function<void()> callback, const ChangeName& args,
                                   std::function<void()> onUnchanged) {
    auto it = userModel::data.childs.find(args.childID);
    if (it != userModel::data.childs.end() && it->second && it->second->nickName == args.nickName) {
        if (onUnchanged) onUnchanged();
        return;
    }
    if (isSameName(args.nickName)) {
        gUI::toast("已有孩子叫这个名字！");
        return;
    }
    const int childID = args.childID;
    const std::string nickName = args.nickName;
    gNet::call({.data = {{"cmd", "150101"}, {"childID", childID}, {"nickName", nickName}, {"guid", userModel::data.guid}},
                .ackFunc =
                    [childID, nickName, callback](const gNet::Reply* reply) {
                        if (!reply) return;
                        static const nlohmann::json none;
                        const auto found = reply->find("info");
                        const auto& info = found != reply->end() ? *found : none;
                        if (const auto* gold = modelTables::atPosition(info, 1))
                            if (auto value = numText::toInt(*gold)) userModel::data.gold = *value;
                        auto child = userModel::data.childs.find(childID);
                        if (child != userModel::data.childs.end() && child->second) child->second->nickName = nickName;
                        if (callback) callback();
                    },
                // The ingots and the name are the player's, whatever screen is shown when the reply comes.
                .owner = life::Owner::run()});
}

}  // namespace scene::home

REGISTER_MODEL("home.childView", scene::home::childViewModel);
