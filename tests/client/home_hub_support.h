#pragma once
// The home hub as a player meets it: a logged-in player with the local server's configuration
// tables, entering the hub through navigation.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObject.h"
#include "support/harness/ClientHarness.h"

namespace hubtest {

// Maps the local server's configuration reply into the client's tables.
void loadServerTables();
// What the local server answers the logged-in role for `cmd` now.
nlohmann::json serverReply(harness::ClientHarness& app, const std::string& cmd);

class Hub {
  public:
    explicit Hub(harness::ClientHarness& app) : app(app) {}
    // Logs the player in (fields as ClientHarness::loginAs), loads the tables and opens the hub.
    void enter(nlohmann::json player = nlohmann::json::object());
    void open();
    std::string current() const;
    bool until(const std::function<bool()>& done, double ms = 5000);
    // The same in real time, for work off the main thread (unpacking archives).
    bool pump(const std::function<bool()>& done, double seconds = 5);
    std::string output() const;
    // Where the node's drawn box is centred on screen, and whether it is drawn at all.
    static engine::Point centre(const engine::ObjectPtr& node);
    static bool drawn(const engine::ObjectPtr& node);
    // Writes the screen to build/<preset>/screenshots/<name>.png for review.
    static bool shot(const std::string& name);

    harness::ClientHarness& app;
};

}  // namespace hubtest
