// The bag: item use ("050100": what each item does is content/items.json), synthesis ("050101",
// recipes of "9131" and the limited ones of "9132"), the bag's entry ("050102": the honour titles'
// declarations and the recipes' counts) and a title's declaration ("050103").
//
// An item's effect: "gives" (awards per item), "oneOf" (one of the lists, drawn per item),
// "servant" [sub, amount] (per item, on the servant named by `attach`), "unlocks" (a servant),
// "wear" (an honour costume, put on or taken off, never spent), "steward" (the steward's costume),
// "buff" {"name", "seconds"} (an effect for a while: "merit" doubles the merit affairs pay),
// "levy" (producing collections of the type in `attach`), "affairs" (answers), "expand" (a
// production level of `attach`: 1 silver, 2 grain), "rename" and "figure" (the name or figure in
// `attach`).
#include <algorithm>

#include "devserver/Module.h"
#include "devserver/modules/Household.h"

namespace devserver {
namespace {

json useReply(Call& c, std::int64_t propID, const Awards& awards) {
    return ok({{"info", {c.player.itemCount(propID), toJson(awards)}}});
}

bool nameTaken(Call& c, const std::string& name) {
    for (const Player* other : c.world.players())
        if (other != &c.player && other->hasRole && other->area == c.player.area && other->nickName == name) return true;
    return false;
}

json use(Call& c) {
    const std::int64_t propID = c.num("propID", -1);
    const std::int64_t num = std::max<std::int64_t>(1, c.num("num", 1));
    const json& effect = field(c.content("items"), std::to_string(propID).c_str());
    if (!effect.is_object()) return refused("该道具无法使用");
    if (c.player.itemCount(propID) < num) return refused("道具不足");
    Player& p = c.player;
    const std::string attach = c.str("attach");

    if (field(effect, "wear") == true) {
        const bool worn = p.honorID == propID;
        const Awards change = {{1, 11, 0, worn ? 0 : propID}};
        c.give(change);
        return useReply(c, propID, change);
    }
    if (field(effect, "steward") == true) {
        p.huaAnFigureID = p.huaAnFigureID == propID ? 0 : propID;
        return useReply(c, propID, {});
    }

    Awards awards;
    if (const json& gives = field(effect, "gives"); gives.is_array()) awards = times(awardsOf(gives), num);
    if (const json& options = field(effect, "oneOf"); options.is_array() && !options.empty())
        for (std::int64_t i = 0; i < num; ++i) {
            const auto pick = c.random().between(0, static_cast<std::int64_t>(options.size()) - 1);
            for (const auto& a : awardsOf(options[static_cast<std::size_t>(pick)])) awards.push_back(a);
        }
    if (const json& servant = field(effect, "servant"); servant.is_array()) {
        const std::int64_t id = whole(json(attach), -1);
        if (!p.servants.contains(id)) return refused("请选择门客");
        awards.push_back({3, id, whole(at(servant, 1)), whole(at(servant, 2)) * num});
    }
    if (const std::int64_t servant = whole(field(effect, "unlocks")); servant > 0) awards.push_back({3, servant, 17, 1});
    if (field(effect, "expand") == true) {
        const std::int64_t kind = whole(json(attach), -1);
        if (kind != 1 && kind != 2) return refused("扩建类型有误");
        awards.push_back({6, kind, 0, num});
    }
    if (field(effect, "rename") == true) {
        if (attach.empty()) return refused("名字不能为空");
        if (nameTaken(c, attach)) return refused("该昵称已被使用");
        p.nickName = attach;
    }
    if (field(effect, "figure") == true) {
        const std::int64_t figure = whole(json(attach), -1);
        if (!((figure >= 1 && figure <= 10) || (figure >= 1001 && figure <= 1010))) return refused("形象有误");
        p.figureID = figure;
    }
    if (const json& buff = field(effect, "buff"); buff.is_object()) {
        json& until = c.state("buffs")[text(field(buff, "name"))];
        until = std::max(whole(until), c.now) + whole(field(buff, "seconds")) * num;
    }
    if (const std::int64_t n = whole(field(effect, "levy")); n > 0) restoreProducing(c, static_cast<int>(whole(json(attach))), num * n);
    if (const std::int64_t n = whole(field(effect, "affairs")); n > 0) addAffairs(c, num * n);

    c.give({{2, propID, 0, -num}});
    c.give(awards);
    return useReply(c, propID, awards);
}

json& bag(Call& c, const char* part) {
    json& b = c.state("bag")[part];
    if (!b.is_object()) b = json::object();
    return b;
}

json enter(Call& c) {
    json decl = json::array(), mix = json::array();
    for (const auto& [id, line] : bag(c, "decl").items()) decl.push_back({whole(json(id)), line});
    for (const auto& [id, n] : bag(c, "mix").items()) mix.push_back({whole(json(id)), n});
    return ok({{"decl", decl}, {"mix", mix}});
}

// [mixID, configType, productFormat, materialFormat, maxTimes, sort, canTimeout, aStart, aEnd]
json compound(Call& c) {
    const std::int64_t mixID = c.num("mixID", -1);
    const json* recipe = c.config().row(c.num("mixType") == 2 ? "9132" : "9131", mixID);
    if (!recipe) return refused("配方不存在");
    if (whole(at(*recipe, 7)) == 1 && (c.now < whole(at(*recipe, 8)) || c.now > whole(at(*recipe, 9))))
        return refused("限时合成时间已过");
    json& counts = bag(c, "mix");
    const std::string key = std::to_string(mixID);
    const std::int64_t done = whole(field(counts, key.c_str()));
    const std::int64_t limit = whole(at(*recipe, 5));
    if (limit > 0 && done >= limit) return refused("合成次数已达上限");
    if (c.pay(awardsOf(at(*recipe, 4)))) return refused("材料不足！");
    const Awards product = awardsOf(json::array({at(*recipe, 3)}));
    c.give(product);
    if (limit > 0) counts[key] = done + 1;
    return ok({{"info", product.empty() ? json::array() : toJson(product)[0]}});
}

json declare(Call& c) {
    const std::int64_t propID = c.num("propID", -1);
    if (c.player.itemCount(propID) <= 0) return refused("尚未获得该称号");
    const std::string line = c.str("attach");
    if (line.empty()) return refused("宣言不能为空！");
    bag(c, "decl")[std::to_string(propID)] = line;
    return ok();
}

const Module bagModule{"bag", {{"050100", use}, {"050101", compound}, {"050102", enter}, {"050103", declare}}};

}  // namespace
}  // namespace devserver
