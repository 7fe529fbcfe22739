// Accounts and the role: the user centre's "Register", "Login" and "LoginVerify", the role check
// "010100", creation "010101", the role login "010102" (the player's whole record: base values,
// servants, items, wives, switches; other modules add their parts), the tutorial step "010103",
// the server time "010104" and the unlock hints seen "010105".
#include <algorithm>

#include "devserver/Module.h"

namespace devserver {
namespace {

// Turns an id-to-number map into [key, value] rows. roleLogin uses it for a servant's pills,
// books, skills and halos, and for a wife's skills.
json pairs(const std::map<std::int64_t, std::int64_t>& m) {
    return rowsOf(m, [](const auto& e) { return json::array({e.first, e.second}); });
}

// The academy level the login reports (its books' bonus holds from login on).
std::int64_t academyLevel(const Player& p) {
    // A role whose "academy" part holds no level yet reports level 1.
    return whole(field(field(p.modules, "academy"), "level"), 1);
}

// Shared by the three account commands. The second place of "info" carries the ucID after Register
// and Login, but the channel's own uid after LoginVerify.
json accountReply(std::int64_t guid, const json& second) {
    return ok({{"msg", ""}, {"special", {0, 0}}, {"info", {guid, second}}});
}

json registerAccount(Call& c) {
    std::string why;
    // The reason for a failure comes back through `why` and becomes the refusal text when there is
    // no account.
    auto account = c.world.registerAccount(c.str("userName"), c.str("firstPwd"), &why);
    return account ? accountReply(account->guid, account->ucID) : refused(why);
}

json login(Call& c) {
    std::string why;
    auto account = c.world.login(c.str("userName"), c.str("passWord"), &why);
    return account ? accountReply(account->guid, account->ucID) : refused(why);
}

json loginVerify(Call& c) {
    const std::string uid = c.str("uid");
    if (uid.empty() || c.str("token").empty()) return refused("登录验证失败");
    return accountReply(c.world.guidOfChannelUser(uid), uid);
}

json roleCheck(Call& c) {
    return ok({{"info", {c.player.hasRole ? 1 : 0, c.now}}});
}

// The hints seen and the adult-child flag of the "lock" part.
json& hints(Call& c) {
    // The result is a reference into the role's stored state, so what hintSeen appends is kept
    // without writing the list back.
    json& part = c.state("login");
    if (!part["tLockScene"].is_array()) part["tLockScene"] = json::array();
    return part["tLockScene"];
}

json roleLogin(Call& c) {
    Player& p = c.player;
    if (!p.hasRole) return refused("角色不存在");
    const json& login = c.content("login");
    // Entries with a count of 0 or less stay in the role's map but are left out of the reply.
    json items = json::array();
    for (const auto& [id, item] : p.items)
        if (item.count > 0) items.push_back({id, item.count, item.getTime});
    json servants = json::array();
    for (const auto& [id, s] : p.servants)
        servants.push_back({id, s.lv, pairs(s.pills), pairs(s.books), s.honorID, s.bookExp, s.skillExp,
                            pairs(s.skills), pairs(s.halos)});
    json wives = json::array();
    for (const auto& [id, w] : p.wives) wives.push_back({id, w.favor, pairs(w.skills)});
    // The 0 at index 14 of "base" is filled in later: Mail.cpp's login part overwrites that
    // position with the number of unread mails. A value inserted before it would shift the count
    // into the wrong field.
    json reply = ok(
        {{"session", "S-" + p.guid + "-" + std::to_string(c.now)},
         {"ver", c.config().totalVersion()},
         {"base",
          {p.userID,        p.nickName, p.figureID, p.vipLV,     p.officeLV, p.foodLV,       p.moneyLV,
           p.soldier,       p.money,    p.food,     p.gold,      p.exp,      p.rmb,          p.firstRecharge,
           0,               p.guideID,  p.isFirstLogin, p.honorID, p.createTime, p.huaAnFigureID, academyLevel(p)}},
         {"fuli", {json::array({0, 0}), 0, 0, 0, 0, 0, 0, 0}},
         {"conn", field(login, "service").is_array() ? login["service"] : json::array()},
         {"servant", servants},
         {"props", items},
         {"wives", wives},
         {"child", json::array()},
         {"notice", c.content("notices").is_array() ? c.content("notices") : json::array()},
         {"keys", p.keys},
         {"lock", {0, whole(field(login, "findOpenOfficeLV"), 0), hints(c)}}});
    // The parts edit the finished reply in place, so they must run after it is built.
    for (const auto& part : loginParts()) part(p, c.world, reply);
    // Cleared after the reply has copied it, so the first login reports 1 and the next one 0.
    p.isFirstLogin = 0;
    return reply;
}

bool nameTaken(World& world, const Player& self, const json& name) {
    // Names must differ only within one area and among players who have a role. The role itself is
    // skipped.
    for (const Player* other : world.players())
        if (other != &self && other->hasRole && other->area == self.area && other->nickName == name) return true;
    return false;
}

json createRole(Call& c) {
    Player& p = c.player;
    if (p.hasRole) return refused("角色已存在");
    const json& name = field(c.request, "nickName");
    // The type test has to come first, because get_ref throws on a value that is not a string.
    if (!name.is_string() || name.get_ref<const std::string&>().empty()) return refused("昵称不能为空");
    if (nameTaken(c.world, p, name)) return refused("该昵称已被使用");
    // Must be set before the call to roleLogin below, which refuses a player without a role.
    p.hasRole = true;
    p.nickName = name;
    p.figureID = c.num("figureID", p.figureID);
    p.createTime = c.now;
    p.isFirstLogin = 1;
    // Creation answers with the full login record, which also uses up the first-login flag set
    // above.
    return roleLogin(c);
}

json saveGuide(Call& c) {
    // The tutorial step never goes back: with 7 stored, a request for 5 leaves 7, and a request
    // without the field changes nothing.
    c.player.guideID = std::max(c.player.guideID, c.num("guideID", c.player.guideID));
    return ok();
}

json serverTime(Call& c) {
    return ok({{"dt", c.now}});
}

json hintSeen(Call& c) {
    json& seen = hints(c);
    const std::int64_t id = c.num("sceneID", -1);
    if (id < 0) return refused("参数错误");
    // A hint seen twice is stored once, and the repeat still answers ok.
    if (std::find(seen.begin(), seen.end(), json(id)) == seen.end()) seen.push_back(id);
    return ok();
}

const Module accounts{"login",
                      {{"Register", registerAccount},
                       {"Login", login},
                       {"LoginVerify", loginVerify},
                       {"010100", roleCheck},
                       {"010101", createRole},
                       {"010102", roleLogin},
                       {"010103", saveGuide},
                       {"010104", serverTime},
                       {"010105", hintSeen}}};

}  // namespace
}  // namespace devserver
