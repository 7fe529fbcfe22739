// Mail: the role's mails [mailID, title, content, awards, type, read, time] ("080100"); reading
// one ("080101") marks it read and gives its awards, once. The login counts the unread ones.
#include "devserver/Module.h"

namespace devserver {
namespace {

json& mails(Player& p) {
    json& part = p.module("mail");
    if (!part["mails"].is_array()) part["mails"] = json::array();
    return part["mails"];
}

json enter(Call& c) {
    return ok({{"mail", mails(c.player)}});
}

json read(Call& c) {
    const std::int64_t id = c.num("mailID", -1);
    for (auto& mail : mails(c.player)) {
        if (!mail.is_array() || mail.size() < 7 || whole(mail[0], -2) != id) continue;
        const Awards awards = awardsOf(mail[3]);
        if (whole(mail[5]) == 1) return refused(awards.empty() ? "邮件已读" : "奖励已领取");
        mail[5] = 1;
        c.give(awards);
        return ok();
    }
    return refused("邮件不存在");
}

void loginPart(Player& p, World&, json& reply) {
    std::int64_t unread = 0;
    for (const auto& mail : mails(p))
        if (whole(at(mail, 6)) == 0) ++unread;
    if (reply["base"].is_array() && reply["base"].size() >= 15) reply["base"][14] = unread;
}

const Module mail{"mail", {{"080100", enter}, {"080101", read}}, loginPart};

}  // namespace
}  // namespace devserver
