// The servant recruitment events (categories 4, 6 and 7): a servant a listed record names is
// recruited once for its whole unlock cost.
#include "devserver/Module.h"

namespace devserver {
namespace {

json recruit(Call& c) {
    const std::int64_t servantID = c.num("servantID"), kind = c.num("recruitType");
    if (kind != 4 && kind != 6 && kind != 7) return refused("活动尚未开启！");
    bool listed = false;
    if (const json* cat = c.config().row("9016", kind))
        for (json r : listOf(at(*cat, 2))) {
            fillTimes(r, c.now);
            if (whole(at(r, 1)) == servantID && whole(at(r, 5)) <= c.now && c.now <= whole(at(r, 7))) listed = true;
        }
    if (!listed) return refused("活动尚未开启！");
    const json* row = c.config().row("9002", servantID);
    if (!row) return refused("没有这位门客");
    if (c.player.servants.count(servantID)) return refused("已招募该门客");
    if (auto short_ = c.pay(awardsOf(at(*row, 7)))) return refused("招募道具不足");
    c.give({{3, servantID, 17, 1}});
    return ok();
}

const Module recruiting{"recruiting", {{"090600", recruit}}};

}  // namespace
}  // namespace devserver
