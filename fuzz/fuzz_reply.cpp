// Fuzz target: a game server's reply, through the request queue's decoder and the mappings that
// follow it. The input is decoded under the light and the native bridge (as it stands, and
// sealed with the bridge's key so that the native road reaches the JSON too), then answers every
// request of a role check and a role login: the session, the configuration sync ("020100",
// "020101") and the mapping of the login reply into the player record. Replies come from servers
// and must never crash the client.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "data/clientData.h"
#include "data/runtimeData.h"
#include "data/serverData.h"
#include "data/storageData.h"
#include "engine/backend/Backend.h"
#include "engine/codec/Json.h"
#include "engine/core/Loop.h"
#include "engine/core/Paths.h"
#include "fuzz/fuzz_keys.h"
#include "gamelib/gNet.h"
#include "hotModel/requireFix.h"
#include "main/wiring.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "scene/default/routeViewModel.h"
#include "sdks/nativeBridge.h"
#include "sdks/nativeBridgeStub.h"
#include "tools/netModule.h"

namespace {

namespace fs = std::filesystem;

struct Env {
    fs::path root = fs::temp_directory_path() / ("fuzz-reply-" + std::to_string(::getpid()));
    nativeBridge::Bridge light = nativeBridgeStub::make();
    nativeBridge::Bridge native = nativeBridge::makeNative(fuzzkeys::wireKey());
    Env() {
        fs::remove_all(root);
        fs::create_directories(root / "docs");
        engine::backend::initHeadless();
        engine::paths::setDocumentsDir((root / "docs").string());
        engine::paths::setResourceRoot(CLIENT_SOURCE_DIR);
        // The configuration sync reaches the request queue only as start-up wires it.
        startup::wire();
    }
    ~Env() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A fresh client with an area chosen, whose every request the reply `body` answers.
    void start(const std::string& body) {
        engine::loop::resetForTests();
        requireFix::unloadAll();
        serverData::resetForTests();
        storageData::resetForTests();
        storageData::init();
        runtimeData::data = runtimeData::Data{};
        clientData::init();
        modelTables::clientTables = &clientData::data;
        userModel::init();
        gNet::resetForTests();
        gNet::Frontend quiet;
        quiet.showDialog = [](const std::vector<std::string>&, std::function<void()>) {
            return std::shared_ptr<engine::DisplayObject>();
        };
        quiet.showSpinner = [] {};
        quiet.hideSpinner = [] {};
        quiet.currentScene = [] { return std::string("scene.default.routeView"); };
        quiet.gotoScene = [](const std::string&) {};
        quiet.toast = [](const std::string&) {};
        quiet.dropRouteData = [] {};
        gNet::setFrontend(std::move(quiet));
        runtimeData::data.routeData = {{"url", {{{"areaType", 1}, {"ser_Url", "http://127.0.0.1/game/1"}}}},
                                       {"other", nlohmann::json::object()}};
        runtimeData::setAreaType(1);
        // Answers on the next frame, as the network does.
        netModule::setPoster([body](const std::string&, const std::string&, netModule::Callback callback) {
            engine::loop::post([body, callback] { callback({false, 200, body}); });
        });
    }

    // Frames until the queue is idle (the sync makes a bounded number of passes).
    static void settle() {
        for (int i = 0; i < 200 && (gNet::queueSize() > 0 || i < 2); ++i) engine::loop::advance(20);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Env env;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto* bridge : {&env.light, &env.native}) {
        nativeBridge::install(*bridge);
        auto reply = gNet::decodeReply(text);
        if (!reply.is_null() && !reply.is_object()) __builtin_trap();
        // Sealed as a server of this bridge would send it, the text must come back unchanged.
        const std::string body = nativeBridge::aes(nativeBridge::gzip(text));
        const auto sealed = gNet::decodeReply(body);
        if (sealed.is_object() != codec::parseJson(text).is_object()) __builtin_trap();

        env.start(body);
        scene::default_::routeViewModel model;
        model.reqRole([] {}, [] {});
        Env::settle();
        model.reqRoleLogin([](const nlohmann::json& reply) {
            if (!reply.is_object()) __builtin_trap();
        });
        Env::settle();
    }
    netModule::setPoster(nullptr);
    gNet::resetForTests();
    engine::loop::resetForTests();
    return 0;
}
