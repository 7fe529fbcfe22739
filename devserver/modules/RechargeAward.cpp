// The recharge-award events: what a role has recharged today, since the rebate event began and on
// how many days of the accumulated event, from the payment module's log of verified orders (and the
// role's seed, recharges from before this world); tiers claimed once (the daily ones once a day).
#include <algorithm>

#include "devserver/Module.h"

namespace devserver {
namespace {

const char* const kTime = "9016", *const kDaily = "9445", *const kRebate = "9446", *const kDays = "9447";

// [time, yuan] of every recharge the role made.
std::vector<std::pair<std::int64_t, std::int64_t>> recharges(Call& c) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    // The seed and the payment log are joined one after the other, so callers must not expect the
    // result in time order.
    for (const char* module : {"rechargeAward", "payment"})
        for (const auto& r : listOf(field(c.state(module), "recharges"))) out.emplace_back(whole(at(r, 1)), whole(at(r, 2)));
    return out;
}

// The first record of a category, times filled for now; null when it has none.
json record(Call& c, std::int64_t category) {
    const json* cat = c.config().row(kTime, category);
    if (!cat) return nullptr;
    const json& list = listOf(at(*cat, 2));
    if (list.empty()) return nullptr;
    // Copied before the times are filled in, so the loaded config stays as it is and each call
    // fills them for its own now.
    json r = list[0];
    fillTimes(r, c.now);
    return r;
}

std::int64_t yuanBetween(Call& c, std::int64_t from, std::int64_t to) {
    std::int64_t sum = 0;
    for (auto [t, yuan] : recharges(c))
        if (from <= t && t <= to) sum += yuan;
    return sum;
}

// A day spans 86400 seconds, so with the day ending at 172800 the count starts at 86400.
std::int64_t today(Call& c) { return yuanBetween(c, dayEnd(c.now) - 86400, c.now); }

std::int64_t sinceRebate(Call& c) {
    const json r = record(c, 3);
    // Column 5 is the event's start. Its end does not limit the sum; rebate checks that separately
    // through running.
    return r.is_null() ? 0 : yuanBetween(c, whole(at(r, 5)), c.now);
}

std::int64_t rechargeDays(Call& c) {
    const json r = record(c, 10);
    if (r.is_null()) return 0;
    std::vector<std::int64_t> days;
    for (auto [t, yuan] : recharges(c))
        if (yuan > 0 && whole(at(r, 5)) <= t && t <= std::min(c.now, whole(at(r, 6)))) days.push_back(dayEnd(t));
    // Each recharge was turned into its day's end, so those of one day are equal. Sorting puts
    // them side by side, which std::unique needs: recharges on Monday, Monday and Wednesday count
    // 2.
    std::sort(days.begin(), days.end());
    return static_cast<std::int64_t>(std::unique(days.begin(), days.end()) - days.begin());
}

json& part(Call& c) { return c.state("rechargeAward"); }

// The thresholds claimed under a key; the daily ones are kept per game day.
json& claimed(Call& c, const std::string& key) {
    json& p = part(c);
    // The day's first access empties the earlier daily claims. dailyDay must be set along with it,
    // or each later call would clear the list again.
    if (key == "daily" && whole(field(p, "dailyDay")) != dayEnd(c.now)) {
        p["dailyDay"] = dayEnd(c.now);
        p["daily"] = json::array();
    }
    if (!p[key].is_array()) p[key] = json::array();
    // This is a reference into the module's state, so the caller's push_back is what records a
    // claim.
    return p[key];
}

bool has(const json& list, std::int64_t v) {
    return std::any_of(list.begin(), list.end(), [v](const json& x) { return whole(x) == v; });
}

json enter(Call& c) {
    return ok({{"info", {sinceRebate(c), claimed(c, "rebate")}},
               {"day", {today(c), claimed(c, "daily")}},
               {"totalCharge", {rechargeDays(c), claimed(c, "days")}}});
}

// The two forms differ only on the boundary seconds: an event from 100 to 200 is open at time 100
// for days, but not yet for daily or rebate.
bool running(Call& c, std::int64_t category, bool inclusive) {
    const json r = record(c, category);
    if (r.is_null()) return false;
    const std::int64_t a = whole(at(r, 5)), b = whole(at(r, 6));
    return inclusive ? a <= c.now && c.now <= b : a < c.now && c.now < b;
}

json daily(Call& c) {
    const std::int64_t rmb = c.num("rmb");
    const json& rows = c.config().rows(kDaily);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (whole(at(rows[i], 1)) != rmb) continue;
        // A row with 1 in column 5 can be claimed with no event running; the others need category
        // 5.
        if (whole(at(rows[i], 5)) != 1 && !running(c, 5, false)) return refused("活动尚未开启！");
        json& done = claimed(c, "daily");
        if (has(done, rmb)) return refused("奖励已领取");
        if (today(c) < rmb) return refused("今日充值金额不足");
        // Column 2 above 0 ties a tier to the row before it in the table: with rows 6 and 30, 30
        // waits until 6 is among today's claims.
        if (whole(at(rows[i], 2)) > 0 && i > 0 && !has(done, whole(at(rows[i - 1], 1)))) return refused("请先领取上一档奖励");
        const Awards awards = awardsOf(at(rows[i], 4));
        done.push_back(rmb);
        c.give(awards);
        return ok({{"reward", toJson(awards)}});
    }
    return refused("没有这一档奖励");
}

json rebate(Call& c) {
    const std::int64_t rmb = c.num("rmb");
    for (const auto& row : c.config().rows(kRebate)) {
        if (whole(at(row, 1)) != rmb) continue;
        if (!running(c, 3, false)) return refused("活动尚未开启！");
        json& done = claimed(c, "rebate");
        if (has(done, rmb)) return refused("奖励已领取");
        if (sinceRebate(c) < rmb) return refused("累计充值金额不足");
        const Award gold{1, 4, 0, whole(at(row, 2))};
        done.push_back(rmb);
        c.give({gold});
        // Sends the single award itself, where daily and days send the whole list.
        return ok({{"reward", toJson({gold})[0]}});
    }
    return refused("没有这一档奖励");
}

json days(Call& c) {
    const std::int64_t day = c.num("day");
    for (const auto& row : c.config().rows(kDays)) {
        if (whole(at(row, 2)) != day) continue;
        // Inclusive to match rechargeDays, which also counts recharges made on either boundary
        // second.
        if (!running(c, 10, true)) return refused("活动尚未开启！");
        json& done = claimed(c, "days");
        if (has(done, day)) return refused("奖励已领取");
        if (rechargeDays(c) < day) return refused("累计充值天数不足");
        const Awards awards = awardsOf(at(row, 4));
        done.push_back(day);
        c.give(awards);
        return ok({{"reward", toJson(awards)}});
    }
    return refused("没有这一档奖励");
}

const Module rechargeAward{"rechargeAward", {{"090001", enter}, {"090801", daily}, {"090901", rebate}, {"091400", days}}};

}  // namespace
}  // namespace devserver
