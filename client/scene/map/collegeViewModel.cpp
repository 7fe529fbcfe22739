/*
 * Keeps the player's study seats in step with the server. Entering replaces the seat list from the
 * reply, while the later commands change seats in place when their reply arrives, without fetching
 * the list again. Replies that carry gold or awards write them to the player record first, then
 * pass the seat change to a second callback made with bind. The remaining functions read the list
 * against the clock and the config tables to tell what is finished, which seat comes next and in
 * what order servants are offered.
 */
#include "scene/map/collegeViewModel.h"

#include <algorithm>

#include "gamelib/Screen.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "tools/timelib.h"
#include "util/tablelib.h"

namespace scene::map {

namespace {

using nlohmann::json;

// Seat numbers are positions in a short list; anything far beyond is no seat.
constexpr int64_t kMaxSeats = 10000;

// Whole hours, minutes or seconds rounded up, without overflow on huge values.
int64_t ceilDiv(int64_t a, int64_t b) {
    // Division drops the remainder, so a remainder adds one: 3601 over 3600 gives 1 + 1 = 2. This
    // rounds up for values of 0 and above, which getSecToUp ensures by clamping first.
    return a / b + (a % b != 0 ? 1 : 0);
}

}  // namespace

void collegeViewModel::reqEnter(EnterCallback done) {
    sendEnter(std::move(done), {{"guid", userModel::data.guid}});
}

void collegeViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply) return;
    const reply::Value info = reply::Value(*reply)["info"];
    if (!info.isList()) return;
    // The old seats go only after the reply has proved to hold a list, so a reply of another shape
    // leaves them as they were.
    data.seatStatus.clear();
    for (const reply::Value t : info) {
        // A tuple without its seat number is no seat.
        auto id = t.num(1, {0, kMaxSeats + 1});
        // The range asked for reaches one past each end of the valid numbers, so a 0 or 10001
        // coming back is still turned down here.
        if (!id || *id < 1 || *id > kMaxSeats) continue;
        data.seatStatus.push_back({.seatID = *id,
                                   .servantID = t.num(2, reply::kTimes).value_or(0),
                                   .endTime = t.num(3, reply::kTimes).value_or(0)});
    }
}

// The pointer leads into the seatStatus vector and goes stale when a seat is appended or the list
// is refilled. Look the seat up again in each reply instead of keeping it.
collegeViewModel::Seat* collegeViewModel::seat(int64_t seatID) {
    for (auto& s : data.seatStatus)
        if (s.seatID == seatID) return &s;
    return nullptr;
}

void collegeViewModel::reqSetServant(int64_t servantID, int64_t seatID, std::function<void()> done) {
    auto req = request("040201");
    req["servantID"] = servantID;
    req["seatID"] = seatID;
    gNet::call({.data = req, .ackFunc = bind([this, servantID, seatID, done](const gNet::Reply* reply) {
                    if (!reply) return;
                    if (auto* s = seat(seatID)) {
                        const auto* row = getSeatConfig(seatID);
                        s->servantID = servantID;
                        const auto seconds = modelTables::intField(row, "seconds").value_or(0);
                        // The end is worked out here from the config row and the current time. The
                        // length is clamped before the sum so that a huge config value cannot
                        // overflow it. A seat of 7200 seconds set at time 1000 ends at 8200.
                        s->endTime = timelib::getCurTime() +
                                     std::clamp<int64_t>(seconds, reply::kTimes.low, reply::kTimes.high);
                    }
                    if (done) done();
                })});
}

void collegeViewModel::reqAddSeat(std::function<void(const gNet::Reply&)> done) {
    auto grow = bind([this, done](const gNet::Reply& reply) {
        // The new seat is numbered one above the count, so after 3 seats comes seat 4, empty with
        // servant and end time at 0. getNextSeatConfig counts the same way, and the two must
        // agree.
        data.seatStatus.push_back({.seatID = static_cast<int64_t>(data.seatStatus.size()) + 1});
        if (done) done(reply);
    });
    gNet::call({.data = request("040202"),
                .ackFunc =
                    [grow](const gNet::Reply* reply) {
                        if (!reply) return;
                        if (auto gold = reply::Value(*reply)["info"].num(1)) userModel::data.gold = *gold;
                        grow(*reply);
                    },
                // The ingots are the player's, whatever is shown when the reply comes.
                .owner = life::Owner::run()});
}

void collegeViewModel::reqGetReward(int64_t seatID, std::function<void(const userModel::AwardList&)> done) {
    auto req = request("040203");
    req["seatID"] = seatID;
    auto clear = bind([this, seatID, done](const json& miracle, const userModel::AwardList& reward) {
        data.miracle = miracle;
        if (auto* s = seat(seatID)) s->servantID = s->endTime = 0;
        if (done) done(reward);
    });
    gNet::call({.data = req,
                .ackFunc =
                    [clear](const gNet::Reply* reply) {
                        if (!reply) return;
                        const auto reward = userModel::toAwardList(reply::Value(*reply)["reward"].json());
                        // Booked outside the bound callback, so the player's gain does not hang on
                        // the seat change that follows.
                        userModel::award(reward);
                        const reply::Value info = reply::Value(*reply)["info"];
                        clear(info.isList() ? info.json() : json::array(), reward);
                    },
                .owner = life::Owner::run()});
}

void collegeViewModel::reqOneGetReward(std::function<void(const std::vector<Collected>&)> done) {
    // This test is strict while isFinished is not: with an end time of 100 and a clock of 100, the
    // seat counts as finished but the one-key collect waits until 101.
    if (!hasFinishedBeforeNow()) {
        gUI::toast("暂无门客完成学习！");
        return;
    }
    auto clear = bind([this, done](const std::vector<Collected>& list) {
        for (const auto& c : list)
            if (auto* s = seat(c.seatID)) s->servantID = s->endTime = 0;
        if (done) done(list);
    });
    gNet::call({.data = request("040204"),
                .ackFunc =
                    [clear](const gNet::Reply* reply) {
                        if (!reply) return;
                        std::vector<Collected> list;
                        const reply::Value info = reply::Value(*reply)["info"];
                        for (const reply::Value e : info) {
                            auto id = e.num(1);
                            // An entry without a valid seat number is skipped whole, so its award
                            // is not booked either.
                            if (!id || *id < 1 || *id > kMaxSeats) continue;
                            Collected c{.seatID = *id,
                                        .award = userModel::toAwardList(e.at(2).json()),
                                        .miracle = e.at(3).isList() ? e.at(3).json() : json::array()};
                            userModel::award(c.award);
                            list.push_back(std::move(c));
                        }
                        clear(list);
                    },
                .owner = life::Owner::run()});
}

const nlohmann::json* collegeViewModel::getSeatConfig(int64_t seatID) {
    return modelTables::cfgRow("collegeSeat", seatID);
}

const nlohmann::json* collegeViewModel::getNextSeatConfig() const {
    return getSeatConfig(static_cast<int64_t>(data.seatStatus.size()) + 1);
}

std::set<int64_t> collegeViewModel::getHadSetServant() const {
    std::set<int64_t> ids;
    for (const auto& s : data.seatStatus)
        if (s.servantID > 0) ids.insert(s.servantID);
    return ids;
}

int64_t collegeViewModel::getSecNumState() const {
    return std::count_if(data.seatStatus.begin(), data.seatStatus.end(),
                         [](const Seat& s) { return s.servantID > 0; });
}

std::vector<servantModel::Servant*> collegeViewModel::getServantWithSort() const {
    auto all = userModel::getExistServants();
    tablelib::bubbleSort(all, [](const servantModel::Servant* a, const servantModel::Servant* b) {
        return a->getBookTotalAttr() > b->getBookTotalAttr();
    });
    const auto seated = getHadSetServant();
    std::vector<servantModel::Servant*> order;
    // The count in the set is 0 for a free servant and 1 for a seated one, so pass 0 picks the
    // free and pass 1 the seated. Both passes walk the sorted list, which keeps the order within
    // each group.
    for (int pass = 0; pass < 2; ++pass)
        for (auto* s : all)
            if (seated.count(s->servantID) == static_cast<std::size_t>(pass)) order.push_back(s);
    return order;
}

bool collegeViewModel::isFinished(const Seat& s) {
    return s.servantID > 0 && s.endTime <= timelib::getCurTime();
}

bool collegeViewModel::hasFinishedBeforeNow() const {
    const int64_t now = timelib::getCurTime();
    return std::any_of(data.seatStatus.begin(), data.seatStatus.end(),
                       [now](const Seat& s) { return s.servantID > 0 && s.endTime < now; });
}

std::string collegeViewModel::getSecToUp(int64_t seconds) {
    seconds = std::max<int64_t>(seconds, 0);
    // The limits are strict, so 3600 seconds reads as 60 minutes and 3601 as 2 hours; likewise 60
    // stays in seconds and 61 becomes 2 minutes.
    if (seconds > 3600) return std::to_string(ceilDiv(seconds, 3600)) + "小时";
    if (seconds > 60) return std::to_string(ceilDiv(seconds, 60)) + "分";
    return std::to_string(seconds) + "秒";
}

int64_t collegeViewModel::miracleMultiple() {
    const auto m = modelTables::intField(modelTables::cfgRow("miracle", 2), "multiple").value_or(1);
    return m > 0 ? m : 1;
}

bool collegeViewModel::isMiracle(const nlohmann::json& miracle) {
    return reply::Value(miracle).num(1).value_or(0) > 0;
}

}  // namespace scene::map
