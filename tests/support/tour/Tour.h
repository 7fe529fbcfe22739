#pragma once
// The tour: every registered screen opened through navigation on the headless client against
// the local server, pictured, and closed. A screen that cannot be opened, built or closed
// without an error (in "error.txt" or on screen) fails it, and so does a registered screen that
// has neither a stop in the table nor a place in the list of screens left out.
//
// A new screen joins by a row in tests/support/tour/stops.cpp (and the local server's fixtures
// for its enter command, devserver/modules/): docs/screens.md.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace harness {
class ClientHarness;
}

namespace tour {

struct Stop {
    std::string screen;  // "default.routeView"
    // What a player has done before reaching the screen (settings, the route data, a record).
    std::function<void(harness::ClientHarness&)> prepare{};
    nlohmann::json params = nlohmann::json::object();  // navigation's params.values
    double settleMs = 1500;                            // how long it runs before its picture
    // What the player does on the opened screen before its picture (a tap into a detail), and
    // the picture's name when one screen is pictured twice; empty: the screen's name.
    std::function<void(harness::ClientHarness&)> act{};
    std::string picture{};
    // Nodes the drawn checks leave out besides the debug overlay (a marquee that runs across
    // both edges of the screen by design).
    std::vector<std::string> skip{};
};

struct LeftOut {
    std::string screen;
    std::string reason;
};

// The game's table and the screens it leaves out.
const std::vector<Stop>& stops();
const std::vector<LeftOut>& leftOut();

// Registered screens with neither a stop nor a place among those left out, in name order.
std::vector<std::string> uncovered(const std::vector<std::string>& registered, const std::vector<Stop>& stops,
                                   const std::vector<LeftOut>& leftOut);

// Opens the stop's screen in the harness, writes its picture to shotsDir/<screen>.png (when
// shotsDir is not empty) and closes it; what went wrong, or "" when nothing did.
std::string visit(harness::ClientHarness& app, const Stop& stop, const std::string& shotsDir);

// The two halves of a visit, for walks that do something else between them (the screen
// benchmark): open() prepares and opens the stop's screen and lets it settle; close() leaves it
// and checks it is gone, and that nothing was logged since open() read the log into logBefore.
// Each answers what went wrong, or "".
std::string open(harness::ClientHarness& app, const Stop& stop, std::string& logBefore);
std::string close(harness::ClientHarness& app, const Stop& stop, const std::string& logBefore);

// What a stop's preparation set up goes with it: call after each stop, once its client is gone.
void leaveTheRoad();

struct Outcome {
    std::string screen;
    std::string failure;  // "" when it passed
};
// The whole walk over the registered screens (or only those named), a fresh client for each
// stop; every line of the report goes to `out`. Failures first name the screen.
std::vector<Outcome> walk(const std::string& shotsDir, std::ostream& out, const std::vector<std::string>& only = {});

}  // namespace tour
