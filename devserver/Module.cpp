/*
 * Keeps one registry of command handlers and login parts, and gives handlers the means to charge,
 * award and answer. Module objects fill the registry as they are constructed, and handlerOf and
 * loginParts read it afterwards. A charge is checked by canPay first, then reaches the role as
 * negated awards by the same path as give.
 */
#include "devserver/Module.h"

#include <map>

namespace devserver {

namespace {

struct Registry {
    std::map<std::string, Handler> handlers;
    std::map<std::string, LoginPart> logins;  // by module name
};

// Built on first use: modules register from static initialisers in any order.
Registry& registry() {
    static Registry r;
    return r;
}

const char* shortOf(const Award& cost) {
    if (cost[0] == 2) return "道具不足";
    switch (cost[1]) {
        case 1: return "兵力不足";
        case 2: return "银两不足";
        case 3: return "粮草不足";
        case 4: return "元宝不足";
        default: return "资源不足";
    }
}

}  // namespace

Module::Module(std::string name, std::initializer_list<std::pair<std::string, Handler>> commands, LoginPart login) {
    auto& r = registry();
    for (const auto& [cmd, handler] : commands) {
        // A command has one owner, so a second registration throws instead of replacing the first
        // handler.
        if (r.handlers.contains(cmd)) throw std::logic_error("devserver: two modules answer " + cmd);
        r.handlers[cmd] = handler;
    }
    if (login) r.logins[name] = std::move(login);
}

const Handler* handlerOf(const std::string& cmd) {
    const auto& h = registry().handlers;
    auto it = h.find(cmd);
    return it == h.end() ? nullptr : &it->second;
}

std::vector<LoginPart> loginParts() {
    std::vector<LoginPart> out;
    for (const auto& [name, part] : registry().logins) out.push_back(part);
    return out;
}

void Call::give(const Awards& entries) {
    world.apply(player, entries, cmd);
}

bool Call::canPay(const Awards& costs) const {
    // Costs of one kind add up: two entries of silver ask for their sum.
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> asked;
    for (const auto& c : costs) {
        // pay negates the amounts, so a cost of -5 would otherwise hand out 5.
        if (c[3] < 0) return false;
        if (c[0] == 1 || c[0] == 2) asked[{c[0], c[1]}] += c[3];
    }
    for (const auto& [what, amount] : asked)
        if (player.amountOf({what.first, what.second, 0, 0}) < amount) return false;
    return true;
}

std::optional<json> Call::pay(const Awards& costs) {
    if (!canPay(costs)) {
        for (const auto& c : costs)
            if (c[3] < 0 || player.amountOf(c) < c[3]) return refused(shortOf(c));
        // Reached when each entry is covered alone but their sum is not, such as 60 and 60 of
        // silver against 100 held.
        return refused(shortOf(costs.front()));
    }
    Awards negated = costs;
    for (auto& c : negated) c[3] = -c[3];
    give(negated);
    return std::nullopt;
}

json ok(json fields) {
    json out = {{"stat", 1}};
    // A field named stat replaces the 1 set above; anything but an object adds nothing.
    if (fields.is_object())
        for (auto& [k, v] : fields.items()) out[k] = std::move(v);
    return out;
}

json refused(const std::string& why) {
    return {{"stat", 0}, {"msg", why}};
}

Counter regain(Counter c, std::int64_t cap, std::int64_t interval, std::int64_t now) {
    if (c.count >= cap || interval <= 0 || now - c.last < interval) return c;
    const std::int64_t n = (now - c.last) / interval;
    const std::int64_t next = std::min(c.count + n, cap);
    // With count 3, cap 10, interval 60, last 1000 and now 1150, two units are due: count 5 and
    // last 1120, so the 30 seconds left over still count. Reaching the cap sets last to now.
    return {next, next >= cap ? now : c.last + n * interval};
}

}  // namespace devserver
