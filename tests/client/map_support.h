#pragma once
// The city map as a player meets it: a logged-in player with the local server's tables and
// the built-in chapters, entering the map through navigation.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObject.h"
#include "support/harness/ClientHarness.h"

namespace scene::map {
class mapView;
}

namespace maptest {

class Map {
  public:
    explicit Map(harness::ClientHarness& app) : app(app) {}
    // Logs in (fields as ClientHarness::loginAs; every unlock hint seen unless tLockScene is
    // given) and loads the tables.
    void login(nlohmann::json player = nlohmann::json::object());
    // Opens the map through navigation and waits until it stands.
    void open();
    void enter(nlohmann::json player = nlohmann::json::object()) {
        login(std::move(player));
        open();
    }
    std::shared_ptr<scene::map::mapView> view() const;
    std::string current() const;
    // Scrolls the map so that content point x lies at the screen's centre (as far as it goes)
    // and taps the content point (x, y) where it is drawn.
    void tapCity(double x, double y);
    // The screen point where content point x is drawn now.
    double screenX(double contentX) const;
    std::string output() const;
    bool until(const std::function<bool()>& done, double ms = 3000);
    static bool drawn(const engine::ObjectPtr& node);

    harness::ClientHarness& app;
};

}  // namespace maptest
