/*
 * Sells the gifts of the configuration tables and keeps balances and bought counts per player in
 * memory. load() has to fill offers and limits first. apply() then takes a finished reply and, for
 * three commands, completes it from the player's state or replaces it with a refusal.
 */
#include "devserver/Shop.h"

namespace devserver {

namespace {
// Fractions are cut toward zero, so 3.7 gives 3; text and null count as 0.
std::int64_t whole(const nlohmann::json& v) {
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number()) return static_cast<std::int64_t>(v.get<double>());
    return 0;
}
std::int64_t at(const nlohmann::json& row, std::size_t i) {
    return row.is_array() && i < row.size() ? whole(row[i]) : 0;
}
nlohmann::json refused(const char* why) {
    return {{"stat", 0}, {"msg", why}};
}
}  // namespace

void Shop::load(const nlohmann::json& tables, const nlohmann::json& config) {
    if (config.is_object()) {
        startGold_ = whole(config.value("startGold", nlohmann::json(0)));
        packageMax_ = whole(config.value("packageMaxBuyTimes", nlohmann::json(0)));
    }
    if (!tables.is_object() || !tables.contains("info") || !tables["info"].is_array()) return;
    for (const auto& table : tables["info"]) {
        if (!table.is_array() || table.size() < 3 || !table[0].is_string() || !table[2].is_array()) continue;
        const std::string id = table[0].get<std::string>();
        for (const auto& row : table[2]) {
            // Positions as the schema names them: 9012 [giftID, propFormat, startTime, endTime, cost,
            // buyTimes, ...]; 9013 [giftID, name, giftFormat, cost, startTime, endTime, sort, buyTimes, ...].
            if (id == "9012") singles_[at(row, 0)] = {at(row, 4), at(row, 2), at(row, 3), at(row, 5)};
            if (id == "9013") packages_[at(row, 0)] = {at(row, 3), at(row, 4), at(row, 5), at(row, 7)};
        }
    }
}

// A guid that is not a string is keyed by its JSON text, so requests without one share the player
// "null". A known player is returned unchanged; a new one gets the starting gold.
Shop::Player& Shop::player(const nlohmann::json& request) {
    const auto& g = request.value("guid", nlohmann::json());
    const std::string guid = g.is_string() ? g.get<std::string>() : g.dump();
    return players_.try_emplace(guid, Player{startGold_, 0, {}, {}}).first->second;
}

nlohmann::json Shop::apply(const std::string& cmd, const nlohmann::json& request, nlohmann::json reply,
                           std::int64_t now) {
    if (cmd != "090100" && cmd != "090101" && cmd != "090102") return reply;
    if (!reply.is_object() || reply.value("stat", 0) != 1 || !request.is_object()) return reply;
    Player& p = player(request);
    if (cmd == "090100") {
        nlohmann::json one = nlohmann::json::array(), favour = nlohmann::json::array();
        for (const auto& [id, n] : p.single) one.push_back({id, n});
        for (const auto& [id, n] : p.packages) favour.push_back({id, n});
        reply["one"] = one;
        reply["two"] = {packageMax_, p.packagesBought};
        reply["favour"] = favour;
        return reply;
    }
    const std::int64_t giftID = whole(request.value("giftID", nlohmann::json()));
    const bool single = cmd == "090101";
    const auto& offers = single ? singles_ : packages_;
    const auto it = offers.find(giftID);
    if (it == offers.end()) return refused("商品不存在");
    const Offer& o = it->second;
    // Both ends of the sale period still sell.
    if (now < o.startTime || now > o.endTime) return refused("不在出售时间内");
    auto& counts = single ? p.single : p.packages;
    // A negative limit means no limit, and 0 sells nothing.
    if (o.buyTimes >= 0 && counts[giftID] >= o.buyTimes) return refused("购买次数已达上限");
    // This limit counts all packages together, on top of the limit of each one.
    if (!single && p.packagesBought >= packageMax_) return refused("购买次数已达上限");
    if (p.gold < o.cost) return refused("元宝不足");
    // All checks are done by now, so a refusal takes no gold. With 100 gold and a cost of 30, a
    // first single item answers [70, 1].
    p.gold -= o.cost;
    ++counts[giftID];
    if (!single) ++p.packagesBought;
    reply["info"] = {p.gold, single ? counts[giftID] : p.packagesBought};
    return reply;
}

}  // namespace devserver
