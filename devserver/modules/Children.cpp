// Children: the role's children in the rows "150100" sends ([childID, nickName, imageID, sex,
// mommy, talentLV, lv, exp, force, brains, political, charm, special, identityID, trainTimes,
// trainTime, isAdult, twinID, requestID, [marriage status, detail]]), listed by the login.
#include "devserver/Module.h"

namespace devserver {
namespace {

// The login's child rows: [childID, mommy, force, brains, political, charm, status, spouse], the
// spouse of a married child as [childID, identity, force, brains, political, charm].
void loginPart(Player& p, World&, json& reply) {
    json rows = json::array();
    const json& children = field(p.module("children"), "children");
    for (const auto& c : listOf(children)) {
        const json& marriage = at(c, 20);
        const std::int64_t status = whole(at(marriage, 1));
        const json& d = at(marriage, 2);
        json spouse = status == 5 || status == 6
                          ? json::array({at(d, 1), at(d, 3), at(d, 4), at(d, 5), at(d, 6), at(d, 7)})
                          : json::array();
        rows.push_back({at(c, 1), at(c, 5), at(c, 9), at(c, 10), at(c, 11), at(c, 12), status, spouse});
    }
    reply["child"] = rows;
    if (reply["lock"].is_array() && !reply["lock"].empty()) {
        bool adult = false;
        for (const auto& c : listOf(children)) adult = adult || whole(at(c, 17)) == 1;
        reply["lock"][0] = adult ? 1 : 0;
    }
}

const Module children{"children", {}, loginPart};

}  // namespace
}  // namespace devserver
