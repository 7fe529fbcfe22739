// The client's own modules behind userModel::services: game clock, request queue, local save,
// navigation and the debug log.
#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "data/storageData.h"
#include "engine/scene/Composer.h"
#include "gamelib/gMusic.h"
#include "gamelib/gNet.h"
#include "model/userModel.h"
#include "tools/debugLine.h"
#include "tools/timelib.h"

namespace userModel {

namespace {

class StorageUserSave : public UserSave {
  public:
    std::string storedGuid() override {
        const auto& user = storageData::data["UserData"];
        if (!user.is_object()) return "";
        auto it = user.find("guid");
        return it != user.end() && it->is_string() ? it->get<std::string>() : "";
    }
    void resetUserData() override { storageData::resetUserData(); }
    void setStoredGuid(const std::string& guid) override {
        auto& user = storageData::data["UserData"];
        if (!user.is_object()) storageData::resetUserData();
        storageData::data["UserData"]["guid"] = guid;
    }
    void write() override { storageData::saveStroage(); }
};

StorageUserSave storageSave;

}  // namespace

Services clientServices() {
    Services s;
    s.save = &storageSave;
    s.now = [] { return timelib::getCurTime(); };
    s.setGameTime = [](int64_t t) { timelib::setCurTime(t); };
    s.isInGame = [] { return runtimeData::data.isInGame; };
    s.call = [](const nlohmann::json& request, std::function<void(const nlohmann::json&)> onReply) {
        gNet::Request r;
        r.data = request;
        r.ackFunc = [onReply = std::move(onReply)](const gNet::Reply* reply) {
            if (reply && onReply) onReply(*reply);
        };
        // The record's own requests: their replies land whatever screen is shown.
        r.owner = life::Owner::run();
        gNet::call(std::move(r));
    };
    // Scene navigation as the request queue reaches it; the engine's scene manager before that.
    s.gotoScene = [](const std::string& scene) {
        if (auto& go = gNet::frontend().gotoScene) {
            go(scene);
        } else {
            engine::composer::gotoScene(scene);
        }
    };
    s.log = [](const std::string& line) { debugLine(line); };
    s.playEffect = [](const std::string& name) { gMusic::playEffect(name); };
    return s;
}

void bindClock() {
    timelib::bindServerTime(&data.serverTime);
}

}  // namespace userModel
