// Payment: an order placed on the payment server ("000003_R") is priced by its product, the game
// server's verification ("990100") credits each of the player's placed orders once (a recharge
// pack's first purchase doubled, as its tag promises; the cards run on from their end), and the
// recharge screen's entry ("000001_R") lists the orders placed and not yet verified. Ingots are
// the role's own, the same the shop and every other module spend.
#include <algorithm>
#include <sstream>

#include "devserver/Module.h"

namespace devserver {
namespace {

const json* product(const Call& c, const std::string& id) {
    for (const auto& p : listOf(field(c.content("payment"), "products")))
        if (text(field(p, "id")) == id) return &p;
    return nullptr;
}

json& orders(Call& c) {
    json& part = c.state("payment");
    if (!part["orders"].is_object()) part["orders"] = json::object();
    return part["orders"];
}

json placeOrder(Call& c) {
    const std::string id = c.str("productID");
    if (!product(c, id)) return refused("商品不存在");
    const std::string order = c.str("orderID");
    if (order.empty() || orders(c).contains(order)) return refused("订单号无效");
    orders(c)[order] = id;
    return ok();
}

json openOrders(Call& c) {
    json list = json::array();
    for (const auto& [order, id] : orders(c).items()) list.push_back(order);
    return ok({{"unVerify", list}});
}

// The highest VIP level whose total recharge the role has reached; a level is never lost.
std::int64_t vipFor(const Call& c, std::int64_t rmb, std::int64_t held) {
    std::int64_t level = held;
    for (const auto& row : c.config().rows("9011"))
        if (rmb >= whole(at(row, 2), INT64_MAX)) level = std::max(level, whole(at(row, 1)));
    return level;
}

json verify(Call& c) {
    Player& p = c.player;
    json& open = orders(c);
    bool credited = false;
    std::stringstream list(c.str("orderList"));
    for (std::string order; std::getline(list, order, ',');) {
        if (!open.contains(order)) continue;  // unknown or credited already
        const std::string id = text(open[order]);
        open.erase(order);
        const json* bought = product(c, id);
        if (!bought) continue;
        credited = true;
        const std::int64_t productID = whole(json(id));
        const bool first = std::find(p.firstRecharge.begin(), p.firstRecharge.end(), productID) == p.firstRecharge.end();
        std::int64_t gold = whole(field(*bought, "gold"));
        if (first && field(*bought, "firstDouble") == true) gold *= 2;
        if (first) p.firstRecharge.push_back(productID);
        c.give({{1, 4, 0, gold}});
        p.rmb += whole(field(*bought, "price")) / 100;
        // Each recharge with its time: the recharge-award events count days and amounts from it.
        json& log = c.state("payment")["recharges"];
        if (!log.is_array()) log = json::array();
        log.push_back({c.now, whole(field(*bought, "price")) / 100});
        if (const std::int64_t days = whole(field(*bought, "cardDays")); days > 0) {
            std::int64_t& end = days >= 365 ? p.yearCardEnd : p.monthCardEnd;
            end = std::max(end, c.now) + days * kDay;
        }
    }
    if (!credited) return refused("订单未支付");
    p.vipLV = vipFor(c, p.rmb, p.vipLV);
    return ok({{"info", {p.gold, p.vipLV, p.rmb, p.monthCardEnd, p.yearCardEnd}}});
}

void loginPart(Player& p, World&, json& reply) {
    json& fuli = reply["fuli"];
    if (!fuli.is_array() || fuli.size() < 8) return;
    fuli[2] = p.monthCardEnd;
    fuli[7] = p.yearCardEnd;
}

const Module payment{"payment", {{"000003_R", placeOrder}, {"000001_R", openOrders}, {"990100", verify}}, loginPart};

}  // namespace
}  // namespace devserver
