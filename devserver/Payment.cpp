/*
 * Follows recharge orders in memory from placing to crediting. apply rewrites successful replies
 * for three commands: one records an order under its id, one lists a player's open orders, and one
 * credits a comma-separated list of them. orders_ and placedBy_ gain and lose an order together,
 * which is why an order is credited only once. load has to run first, since an order for an
 * unknown product is refused.
 */
#include "devserver/Payment.h"

#include <sstream>

namespace devserver {

namespace {
// Ids may be numbers or text: dump turns the number 7 into the text 7, so both forms reach the
// same map key.
std::string text(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    return v.dump();
}
bool succeeded(const nlohmann::json& reply) {
    return reply.is_object() && reply.value("stat", 0) == 1;
}
constexpr std::int64_t kDay = 86400;
}  // namespace

void Payment::load(const nlohmann::json& config) {
    if (!config.is_object()) return;
    for (const auto& p : config.value("products", nlohmann::json::array()))
        if (p.is_object())
            products_[text(p.value("id", nlohmann::json()))] = {p.value("gold", std::int64_t{0}),
                                                                p.value("price", std::int64_t{0})};
    for (const auto& v : config.value("vipMinRMB", nlohmann::json::array()))
        if (v.is_number_integer()) vipMinRMB_.push_back(v.get<std::int64_t>());
    startGold_ = config.value("startGold", std::int64_t{0});
}

nlohmann::json Payment::apply(const std::string& cmd, const nlohmann::json& request, nlohmann::json reply,
                              std::int64_t now) {
    if (!succeeded(reply) || !request.is_object()) return reply;
    if (cmd == "000003_R") {
        const std::string product = text(request.value("productID", nlohmann::json()));
        if (!products_.contains(product)) return {{"stat", 0}, {"msg", "商品不存在"}};
        const std::string order = text(request.value("orderID", nlohmann::json()));
        orders_[order] = product;
        placedBy_[order] = text(request.value("userID", nlohmann::json()));
        return reply;
    }
    if (cmd == "000001_R") {
        // The player's orders that were placed (and so, here, paid) but never verified.
        const std::string userID = text(request.value("userID", nlohmann::json()));
        nlohmann::json open = nlohmann::json::array();
        for (const auto& [order, by] : placedBy_)
            if (by == userID && orders_.contains(order)) open.push_back(order);
        reply["unVerify"] = open;
        return reply;
    }
    if (cmd != "990100") return reply;
    std::string userID;
    Player* player = nullptr;
    std::stringstream list(text(request.value("orderList", nlohmann::json())));
    for (std::string order; std::getline(list, order, ',');) {
        auto it = orders_.find(order);
        if (it == orders_.end()) continue;  // unknown or already credited
        // The owner is the part before the first dash, so 12-345 belongs to 12; an id without a
        // dash is taken whole.
        const std::string owner = order.substr(0, order.find('-'));
        if (!player) {
            userID = owner;
            // The first open order fixes the player for the whole request, and startGold_ is given
            // only to a player not yet in the map.
            player = &players_.try_emplace(owner, Player{startGold_}).first->second;
        }
        // Another owner's order is left open, not credited to this player.
        if (owner != userID) continue;
        const Product& p = products_[it->second];
        player->gold += p.gold;
        player->rmb += p.price / 100;
        // A card still running is extended from its end, an expired one from now.
        if (it->second == "7") player->monthEnd = std::max(player->monthEnd, now) + 30 * kDay;
        if (it->second == "8") player->yearEnd = std::max(player->yearEnd, now) + 365 * kDay;
        // placedBy_ goes first because it->first belongs to the entry that the next line destroys.
        placedBy_.erase(it->first);
        orders_.erase(it);
    }
    // This is also the answer when every listed order was credited before.
    if (!player) return {{"stat", 0}, {"msg", "订单未支付"}};
    // Position k (from 1) of the list holds the total recharge of VIP level k - 1, as the VIP table does.
    std::int64_t vip = 0;
    // Keeps the last position reached: with thresholds 0, 10 and 50, a total of 30 gives level 1.
    for (std::size_t i = 0; i < vipMinRMB_.size(); ++i)
        if (player->rmb >= vipMinRMB_[i]) vip = static_cast<std::int64_t>(i);
    reply["info"] = {player->gold, vip, player->rmb, player->monthEnd, player->yearEnd};
    return reply;
}

}  // namespace devserver
