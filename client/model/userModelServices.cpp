// The client's own modules behind userModel::services: game clock, local save and the debug log
// directly; the request queue and navigation as start-up wired them (wireQueue).
#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "data/storageData.h"
#include "engine/scene/Composer.h"
#include "gamelib/gMusic.h"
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

decltype(Services::call) gCall;
decltype(Services::gotoScene) gGotoScene;

}  // namespace

Services clientServices() {
    Services s;
    s.save = &storageSave;
    s.now = [] { return timelib::getCurTime(); };
    s.setGameTime = [](int64_t t) { timelib::setCurTime(t); };
    s.isInGame = [] { return runtimeData::data.isInGame; };
    s.call = [](const nlohmann::json& request, std::function<void(const nlohmann::json&)> onReply) {
        if (gCall) gCall(request, std::move(onReply));
    };
    // Scene navigation as the request queue reaches it; the engine's scene manager before that.
    s.gotoScene = [](const std::string& scene) {
        if (gGotoScene) {
            gGotoScene(scene);
        } else {
            engine::composer::gotoScene(scene);
        }
    };
    s.log = [](const std::string& line) { debugLine(line); };
    s.playEffect = [](const std::string& name) { gMusic::playEffect(name); };
    return s;
}

void wireQueue(decltype(Services::call) call, decltype(Services::gotoScene) gotoScene) {
    gCall = std::move(call);
    gGotoScene = std::move(gotoScene);
}

void bindClock() {
    timelib::bindServerTime(&data.serverTime);
}

}  // namespace userModel
