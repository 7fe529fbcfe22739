#pragma once
// The road's test fixture: a fresh documents folder, the light bridge, the facade and the
// request queue reset, a recording frontend for the facade, and one local server for the
// whole run (stopping it would wait out pooled keep-alive connections).
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devserver/Server.h"
#include "sdks/nativeBridge.h"
#include "support/transport_env.h"

namespace roadtest {

class RoadEnv : public testsupport::TransportEnv {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Frames until done() holds or about ten seconds of network idling passed.
    void runUntil(const std::function<bool()>& done);
    void advance(double ms);
    // A fresh account name on this run's server.
    static std::string uniqueName(const std::string& stem);

    struct Dialog {
        std::vector<std::string> lines;
        int showType = 1;
        std::function<void()> onOk, onCancel;
    };
    struct Alert {
        std::string title, message;
        std::vector<std::string> buttons;
        std::function<void(int)> done;
    };
    std::vector<Dialog> dialogs;
    std::vector<Dialog> queueDialogs;  // the request queue's
    std::vector<Alert> alerts;
    std::vector<std::string> toasts;
    std::vector<std::pair<std::string, nlohmann::json>> scenes;  // gotoScene requests
    std::vector<std::pair<std::string, std::string>> funnel;     // code, message
    std::vector<nlohmann::json> extraData;
    std::string currentScene = "scene.default.loginView";
    int exits = 0;
    // Wires the funnel and role reports into the lists above on the current bridge.
    void recordReports(nativeBridge::Bridge& bridge);

    static devserver::Server& server();
    static codec::Key& key();
};

}  // namespace roadtest
