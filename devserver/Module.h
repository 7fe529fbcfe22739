#pragma once
// Game modules of the local server. A module is one source file under devserver/modules/ that
// registers its commands itself, so a new feature adds a file and touches nothing else:
//
//   namespace {
//   json enter(Call& c) { return ok({{"mail", rows(c)}}); }
//   json claim(Call& c) { ... c.give(awards); return ok(); }
//   const Module mail{"mail", {{"080100", enter}, {"080101", claim}}};
//   }
//
// A handler gets the request's role (made from the seed when new), the request, the game time,
// the world's dice and tables, and answers the reply. What it changes in the role is saved after
// the reply. docs/devserver.md has the whole vocabulary.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Player.h"
#include "devserver/Values.h"
#include "devserver/World.h"

namespace devserver {

class Call {
  public:
    Call(std::string cmd, const json& request, Player& player, World& world, std::string server)
        : cmd(std::move(cmd)), request(request), player(player), world(world), server(std::move(server)),
          now(world.now()) {}

    const std::string cmd;
    const json& request;
    Player& player;
    World& world;
    const std::string server;  // "game", "chat", "payment", "userCentre", ...
    const std::int64_t now;

    Random& random() { return world.random(); }
    const Config& config() const { return world.config(); }
    const json& content(const std::string& name) const { return world.content(name); }
    // The module's part of the role (an object, made empty when absent).
    json& state(const std::string& module) { return player.module(module); }

    // A request field as a whole number (numbers as text too) or as text.
    std::int64_t num(const char* name, std::int64_t fallback = 0) const { return whole(field(request, name), fallback); }
    std::string str(const char* name) const { return text(field(request, name)); }
    bool has(const char* name) const { return !field(request, name).is_null(); }

    // Awards the entries to the role (written in its ledger).
    void give(const Awards& entries);
    // Takes the costs when the role holds them all: nothing, or the refusal to send
    // ("元宝不足", "银两不足", ...), with nothing taken.
    std::optional<json> pay(const Awards& costs);
    // Whether the role holds every cost.
    bool canPay(const Awards& costs) const;
};

using Handler = std::function<json(Call&)>;

// A module's contribution to the role login reply ("010101", "010102"), for parts it owns.
using LoginPart = std::function<void(Player&, World&, json& reply)>;

struct Module {
    Module(std::string name, std::initializer_list<std::pair<std::string, Handler>> commands,
           LoginPart login = {});
};

// The handler of a command, or null when no module answers it.
const Handler* handlerOf(const std::string& cmd);
// Every module's login part, in the order of module names.
std::vector<LoginPart> loginParts();

// ---- Replies ----

// {"stat": 1, fields...}
json ok(json fields = json::object());
// {"stat": 0, "msg": why}: a refusal the client shows.
json refused(const std::string& why);
// Positional rows: [[a, b, ...], ...] from whatever a module keeps.
template <class Map, class Row>
json rowsOf(const Map& m, Row&& row) {
    json out = json::array();
    for (const auto& entry : m) out.push_back(row(entry));
    return out;
}

// The regaining counter's rule shared by producing, affairs, energy, vitality and stamina: `count`
// units with `last` the time of the last gain regain one unit every `interval` seconds up to `cap`.
struct Counter {
    std::int64_t count = 0, last = 0;
};
Counter regain(Counter c, std::int64_t cap, std::int64_t interval, std::int64_t now);

}  // namespace devserver
