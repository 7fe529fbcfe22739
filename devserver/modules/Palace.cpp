// The palace: the holders of the court's honour titles (the content's seated holders, replaced by a
// role of the area that wears the title), the strip's order and the daily salary: the title's
// salary for the princes and emperors, else the office's.
#include "devserver/Module.h"

namespace devserver {
namespace {

const json& palace(const Call& c) {
    return c.content("palace");
}

std::int64_t salaryOf(const Call& c) {
    const json& bySalary = field(palace(c), "salary");
    const std::string honor = std::to_string(c.player.honorID);
    if (c.player.honorID > 0 && bySalary.contains(honor)) return whole(bySalary[honor]);
    return whole(field(palace(c), "officeSalary"), 50) * std::max<std::int64_t>(c.player.officeLV, 1);
}

json enter(Call& c) {
    json holders = json::array();
    for (const auto& title : listOf(field(palace(c), "sort"))) {
        json row = json::array();
        for (const auto& h : listOf(field(palace(c), "holders")))
            if (whole(at(h, 1)) == whole(title)) row = h;
        for (Player* p : c.world.players())
            if (p->hasRole && p->area == c.player.area && p->honorID == whole(title))
                row = {p->honorID, p->userID, p->nickName, p->figureID, ""};
        if (!row.empty()) holders.push_back(row);
    }
    return ok({{"info", holders},
               {"sort", field(palace(c), "sort")},
               {"sly", {{1, 4, 0, salaryOf(c)}, c.player.honorID}}});
}

json salary(Call& c) {
    json& part = c.state("palace");
    if (whole(field(part, "salaryDay")) > c.now) return refused("今日已领取俸禄");
    c.give({{1, 4, 0, salaryOf(c)}});
    part["salaryDay"] = dayEnd(c.now);
    return ok({{"info", {c.player.gold}}});
}

const Module palaceModule{"palace", {{"091200", enter}, {"030101", salary}}};

}  // namespace

bool salaryDue(Call& c) {
    return whole(field(c.state("palace"), "salaryDay")) <= c.now;
}

}  // namespace devserver
