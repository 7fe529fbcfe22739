#include "main/wiring.h"

#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "data/serverData.h"
#include "engine/scene/Composer.h"
#include "gamelib/fix.h"
#include "gamelib/gDebug.h"
#include "gamelib/gImgCache.h"
#include "gamelib/gMusic.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "hotModel/hotMod.h"
#include "model/userModel.h"

namespace startup {

namespace {

// A request of a module that keeps the run's state (configuration tables, the player record):
// what the server did always lands, whatever screen is shown; the handler sees successes only.
void runCall(const nlohmann::json& request, std::function<void(const nlohmann::json&)> onReply) {
    gNet::Request r;
    r.data = request;
    r.ackFunc = [onReply = std::move(onReply)](const gNet::Reply* reply) {
        if (reply && onReply) onReply(*reply);
    };
    r.owner = life::Owner::run();
    gNet::call(std::move(r));
}

}  // namespace

void wire() {
    gDebug::Frontend debug;
    debug.canPrint = [] { return std::optional<int>(runtimeData::data.canPrint); };
    debug.isOperatorOrTester = [] {
        return runtimeData::data.isOperation == 1 || runtimeData::data.isTestAccount == 1;
    };
    // The request layer calls back only when the upload succeeded.
    debug.upload = [](const std::string& name, std::function<void(bool ok)> done) {
        gNet::upload(name, [done = std::move(done)] { done(true); });
    };
    gDebug::wire(std::move(debug));

    fix::setImageCacheHook(gImgCache::throughCache);
    fix::wireToast([](const std::string& text) { gUI::toast(text); });
    runtimeData::wireSoundSwitch(gMusic::applySoundSwitch);
    serverData::setFetch(runCall, gNet::reportDataFailure);
    // Navigation as the request queue reaches it (start-up routes it through the screens' enter
    // requests); the engine's scene manager before that.
    userModel::wireQueue(runCall, [](const std::string& scene) {
        if (auto& go = gNet::frontend().gotoScene)
            go(scene);
        else
            engine::composer::gotoScene(scene);
    });
    userModel::wireBodyBuilder(
        [](std::optional<int64_t> figureID, std::optional<int64_t> officeLV, std::optional<int64_t> honorID) {
            return gUI::createBody(figureID, officeLV, honorID);
        });
    hotMod::wire(gUI::patchFrontend());
}

}  // namespace startup
