/*
 * Keeps the count, last regain time and miracle mark of the three producing rows, regains counts
 * by the clock and sends the collect requests. A row is a position on the screen, while a type is
 * the number that requests and awards use; getResourseIndex leads from one to the other. A collect
 * reply is handled in two steps: the award goes to the user's record first, then applyProgress or
 * applyOneKey updates the rows and reports to the screen.
 */
#include "scene/home/producingViewModel.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "tools/timelib.h"
#include "util/intlib.h"

namespace scene::home {

namespace {

using nlohmann::json;

// A record from the server's three numbers; a position that is no number keeps its value.
void readRecord(ProducingRecord& r, const reply::Value& list) {
    if (!list.isList()) return;
    if (auto v = list.num(1)) r.count = *v;
    if (auto v = list.num(2)) r.lastTime = *v;
    // Unlike the two values above this one falls back to 0, so a reply without it cannot replay an
    // earlier miracle.
    r.miracle = list.num(3).value_or(0);
}

using intlib::satAdd;
using intlib::satMul;
using intlib::satSub;

void gain(int type, int64_t amount) {
    userModel::award(userModel::AwardList{{1, type, 0, amount}});
}

// Soldiers cost their number in grain.
void gainResource(int type, int64_t amount) {
    gain(type, amount);
    if (type == 1) userModel::reduce(userModel::AwardList{{1, 3, 0, amount}});
}

}  // namespace

void producingViewModel::reqEnter(EnterCallback done) {
    sendEnter(std::move(done), {{"guid", userModel::data.guid}});
}

void producingViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply) return;
    const reply::Value info = reply::Value(*reply)["info"];
    for (int row = 1; row <= kRows; ++row) readRecord(data.producing[row - 1], info.at(row));
}

int producingViewModel::getResourseIndex(int row) {
    return row >= 1 && row <= kRows ? indexToResIndex[row - 1] : 0;
}

// Points into data, so it must not outlive the model; a row outside 1 to kRows gives null, which
// callers have to check.
ProducingRecord* producingViewModel::record(int row) {
    return row >= 1 && row <= kRows ? &data.producing[row - 1] : nullptr;
}

// At least 1, because regain divides by it.
int64_t producingViewModel::coolTime() {
    return std::max<int64_t>(1, userModel::getProducingCoolTime());
}

// Time left to the next unit, negative when overdue: lastTime 1000, a cool time of 60 and now at
// 1150 give -90. The saturating steps hold extreme times from the server at the limits.
int64_t producingViewModel::getProducingCool(int row) const {
    if (row < 1 || row > kRows) return 0;
    return satSub(satAdd(data.producing[row - 1].lastTime, coolTime()), timelib::getCurTime());
}

// With 90 overdue and a cool time of 60, due is 90 / 60 + 1 = 2. lastTime then moves on by 120 and
// not to now, so the 30 already waited count towards the next unit. Returns the units added, 0 for
// a full row or one not yet due.
int64_t producingViewModel::regain(int row) {
    auto* r = record(row);
    if (!r || r->count >= cap(row)) return 0;
    const int64_t remaining = getProducingCool(row);
    if (remaining > 0) return 0;
    // Every unit due since, at once: the same as one unit per tick, without a tick per unit.
    const int64_t cool = coolTime();
    // The smallest int64 has no positive counterpart, so it is caught before the minus sign and
    // taken as enough to fill the row.
    const int64_t due = remaining == std::numeric_limits<int64_t>::min() ? cap(row) : -remaining / cool + 1;
    // A count below zero from the server regains from zero: units never leave it at or below it.
    const int64_t from = std::max<int64_t>(r->count, 0);
    const int64_t units = std::min(due, satSub(cap(row), from));
    r->count = from + units;
    r->lastTime = satAdd(r->lastTime, satMul(units, cool));
    return units;
}

int64_t producingViewModel::cap(int row) {
    return userModel::getProducingMax(row).value_or(0);
}

// A missing or non-positive factor becomes 1, so a miracle cannot wipe out or reverse a yield.
int64_t producingViewModel::miracleFactor() {
    const auto factor = modelTables::intField(modelTables::cfgRow("miracle", 1), "multiple");
    return factor && *factor > 0 ? *factor : 1;
}

// Soldiers are paid for in grain, so with 300 grain on hand a yield of 500 drops to 300.
int64_t producingViewModel::yieldOf(int row) {
    const int type = getResourseIndex(row);
    int64_t yield = userModel::getProducingNumber(type);
    if (type == 1) yield = std::min(yield, userModel::data.food);
    return yield;
}

void producingViewModel::reqProgress(int row, std::function<void(int64_t, int64_t)> done) {
    auto* r = record(row);
    if (!r) return;
    if (r->count <= 0) return void(gUI::toast("次数不足！"));
    const int type = getResourseIndex(row);
    const auto& d = userModel::data;
    // Fixed before sending and passed along, so award and display rest on the same amount even if
    // the grain changes before the reply.
    const int64_t yield = yieldOf(row);
    if (type == 2 && d.money >= userModel::getMoneyMax()) return void(gUI::toast("银两已达上限！"));
    if (type == 3 && d.food >= userModel::getFoodMax()) return void(gUI::toast("粮食已达上限！"));
    if (type == 1) {
        if (d.food <= 0) return void(gUI::toast("粮食不足！"));
        if (d.soldier >= userModel::getSoldierMax()) return void(gUI::toast("士兵已达上限！"));
    }
    auto req = request("030201");
    req["typeID"] = type;
    auto finish = bind([this, row, yield, done](const json& info) { applyProgress(row, yield, info, done); });
    gNet::call({.data = req,
                .ackFunc =
                    [type, yield, finish](const gNet::Reply* reply) {
                        if (!reply) return;
                        const reply::Value info = reply::Value(*reply)["info"];
                        // The resource is the player's whatever screen shows when the reply comes.
                        int64_t amount = yield;
                        if (type == 2 && info.num(3).value_or(0) > 0) amount = satMul(yield, miracleFactor());
                        // Runs before finish, because the screen's callback rolls the bar towards
                        // the record's values.
                        gainResource(type, amount);
                        finish(info.json());
                    },
                .owner = life::Owner::run()});
}

// Hands nothing out itself. It applies the factor again from the miracle mark just read, so done
// hears the total that was awarded: a yield of 1000 with factor 3 reports 3000 and 3.
void producingViewModel::applyProgress(int row, int64_t yield, const json& info,
                                       const std::function<void(int64_t, int64_t)>& done) {
    auto& r = data.producing[row - 1];
    readRecord(r, info);
    int64_t multiple = 1;
    if (getResourseIndex(row) == 2 && r.miracle > 0) {
        multiple = miracleFactor();
        yield = satMul(yield, multiple);
    }
    if (done) done(yield, multiple);
}

void producingViewModel::reqOneKey(std::function<void(const OneKeyResult&)> done) {
    const auto& p = data.producing;
    // While silver or grain has a count left the request goes out; lack of grain stops it just
    // when soldiers are the one row remaining.
    if (p[0].count < 1 && p[1].count < 1) {
        if (p[2].count < 1) return void(gUI::toast("次数不足！"));
        if (userModel::data.food < 1) return void(gUI::toast("粮食不足！"));
    }
    auto finish = bind([this, done](const json& entries) { applyOneKey(entries, done); });
    gNet::call({.data = request("030202"),
                .ackFunc =
                    [finish](const gNet::Reply* reply) {
                        if (!reply) return;
                        const reply::Value entries = reply::Value(*reply)["info"];
                        for (const reply::Value e : entries) {
                            const auto type = e.num(1);
                            // Checked before the narrowing cast, which could turn a huge number
                            // into a valid type.
                            if (!type || *type < 1 || *type > 3) continue;
                            gainResource(static_cast<int>(*type), e.num(3).value_or(0));
                        }
                        finish(entries.json());
                    },
                .owner = life::Owner::run()});
}

// An entry holds type, miracle flags, gain, new count and last time, in that order. The gain is
// passed on for display, as it has been awarded by now.
void producingViewModel::applyOneKey(const json& entries,
                                     const std::function<void(const OneKeyResult&)>& done) {
    OneKeyResult result{};
    for (const reply::Value e : reply::Value(entries)) {
        const auto type = e.num(1);
        int row = 0;
        for (int k = 1; k <= kRows; ++k)
            if (type && indexToResIndex[k - 1] == *type) row = k;
        if (row == 0) continue;
        auto& r = data.producing[row - 1];
        auto& out = result[row - 1];
        const int64_t old = r.count;
        // An entry without a count keeps the old one, so nothing counts as spent.
        const int64_t fresh = e.num(4).value_or(old);
        if (*type == 2) {
            for (const reply::Value f : e.at(2)) {
                if (f.num().value_or(0) != 1) continue;
                out.bursts = std::min<int64_t>(out.bursts + miracleFactor(), 1LL << 40);
                ++out.miracles;
            }
        }
        // The factor already covers the miracle's own collection, so miracles are taken off once:
        // 5 counts spent with one miracle of factor 3 give 3 + 5 - 1 = 7 bursts.
        out.bursts =
            std::max<int64_t>(0, out.bursts + std::clamp<int64_t>(old - fresh, 0, 1LL << 40) - out.miracles);
        out.gain = e.num(3).value_or(0);
        r.count = fresh;
        if (auto t = e.num(5)) r.lastTime = *t;
    }
    if (done) done(result);
}

void producingViewModel::restored(int row, int64_t n) {
    auto* r = record(row);
    if (!r) return;
    // Adds the restored counts from zero upwards and stops at the cap: 3 plus 4 with a cap of 5
    // ends at 5.
    r->count = std::min(cap(row), std::max<int64_t>(r->count, 0) + std::max<int64_t>(n, 0));
}

}  // namespace scene::home
