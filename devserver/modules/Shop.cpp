// The shop: the single items ("9012") and packages ("9013") of the configuration tables, sold
// for the role's ingots within their sale times, VIP levels and limits, with the total of
// packages set by content/shop.json. "090100" answers the role's counts, "090101" and "090102"
// sell one and answer [ingots, count] (packages: [ingots, packages bought in all]).
#include "devserver/Module.h"

namespace devserver {
namespace {

json& counts(Call& c, const char* kind) {
    json& part = c.state("shop");
    if (!part[kind].is_object()) part[kind] = json::object();
    return part[kind];
}

json pairsOf(const json& m) {
    json out = json::array();
    for (const auto& [id, n] : m.items()) out.push_back({whole(json(id)), n});
    return out;
}

json enter(Call& c) {
    return ok({{"one", pairsOf(counts(c, "single"))},
               {"two", {whole(field(c.content("shop"), "packageMaxBuyTimes")), whole(field(c.state("shop"), "bought"))}},
               {"favour", pairsOf(counts(c, "packages"))}});
}

// 9012 [giftID, propFormat, startTime, endTime, cost, buyTimes, vip, sort];
// 9013 [giftID, name, giftFormat, cost, startTime, endTime, sort, buyTimes, vip].
struct Offer {
    Awards goods;
    std::int64_t cost, start, end, limit, vip;
};

std::optional<Offer> offer(const Call& c, bool single, std::int64_t giftID) {
    const json* row = c.config().row(single ? "9012" : "9013", giftID);
    if (!row) return std::nullopt;
    if (single) {
        const json& format = at(*row, 2);
        Awards goods = awardsOf(format.is_array() && !format.empty() && format[0].is_array() ? format : json::array({format}));
        return Offer{goods, whole(at(*row, 5)), whole(at(*row, 3)), whole(at(*row, 4)), whole(at(*row, 6), -1),
                     whole(at(*row, 7))};
    }
    return Offer{awardsOf(at(*row, 3)), whole(at(*row, 4)), whole(at(*row, 5)), whole(at(*row, 6)),
                 whole(at(*row, 8), -1), whole(at(*row, 9))};
}

json buy(Call& c, bool single) {
    const std::int64_t giftID = c.num("giftID", -1);
    const auto o = offer(c, single, giftID);
    if (!o) return refused("商品不存在");
    if (c.now < o->start || c.now > o->end) return refused("不在出售时间内");
    if (c.player.vipLV < o->vip) return refused("VIP等级不足");
    json& bought = counts(c, single ? "single" : "packages");
    const std::string key = std::to_string(giftID);
    const std::int64_t had = whole(field(bought, key.c_str()));
    if (o->limit >= 0 && had >= o->limit) return refused("购买次数已达上限");
    json& part = c.state("shop");
    const std::int64_t packages = whole(field(part, "bought"));
    if (!single && packages >= whole(field(c.content("shop"), "packageMaxBuyTimes"))) return refused("购买次数已达上限");
    if (auto refusal = c.pay({{1, 4, 0, o->cost}})) return *refusal;
    c.give(o->goods);
    bought[key] = had + 1;
    if (!single) part["bought"] = packages + 1;
    return ok({{"info", {c.player.gold, single ? had + 1 : packages + 1}}});
}

const Module shop{"shop",
                  {{"090100", enter},
                   {"090101", [](Call& c) { return buy(c, true); }},
                   {"090102", [](Call& c) { return buy(c, false); }}}};

}  // namespace
}  // namespace devserver
