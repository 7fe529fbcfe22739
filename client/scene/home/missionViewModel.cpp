/*
 * Turns the mission and activity-box tables plus the server's reply into one state, data, from
 * which the display order, the red dot and the claims are worked out. mappingEnter has to run
 * first: it seeds the missions that the sort and the claims later look up. A claim's reply hands
 * out the award, marks the mission or box as claimed and then calls checkRed, which clears the
 * hub's dot once nothing is left to take. The text and bar helpers are static and do not touch
 * data.
 */
#include "scene/home/missionViewModel.h"

#include <algorithm>
#include <limits>

#include "gamelib/Screen.h"
#include "gamelib/gNet.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "util/numlib.h"

using nlohmann::json;

namespace scene::home {

namespace {

constexpr std::size_t kMissionFlag = 8;  // the hub's missions dot, from 1

// Points from the server are added without overflowing, whatever they hold.
int64_t plus(int64_t a, int64_t b) {
    int64_t sum = 0;
    // Signed addition overflows just when both operands share a sign, so the sign of b alone tells
    // which limit to return.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

}  // namespace

std::vector<missionViewModel::Config> missionViewModel::configs() {
    std::vector<Config> out;
    int position = 0;
    for (const auto* row : modelTables::cfgRows("mission")) {
        // Counted before the skip, so an unusable row still uses up its number: a valid, a null
        // and a valid row give IDs 1 and 3. Counting after the skip would shift the later IDs.
        ++position;
        if (!row || !row->is_object()) continue;
        Config c;
        // Missions are addressed by their place in the table.
        c.missionID = position;
        c.name = modelTables::textField(row, "name");
        c.goal = modelTables::intField(row, "goal").value_or(0);
        c.initGoal = modelTables::intField(row, "initGoal").value_or(0);
        if (const json* r = modelTables::field(row, "rewardFormat")) c.reward = userModel::toAwardList(*r);
        c.activePoint = modelTables::intField(row, "acitvePoint").value_or(0);
        out.push_back(std::move(c));
    }
    return out;
}

// Keeps the table's order and does not sort, while barFill counts reached goals from the front and
// relies on them ascending.
std::vector<missionViewModel::Box> missionViewModel::boxes() {
    std::vector<Box> out;
    for (const auto* row : modelTables::cfgRows("missionActive")) {
        if (!row || !row->is_object()) continue;
        Box b;
        b.goal = modelTables::intField(row, "goal").value_or(0);
        if (const json* r = modelTables::field(row, "rewardFormat")) b.reward = userModel::toAwardList(*r);
        out.push_back(std::move(b));
    }
    return out;
}

void missionViewModel::reqEnter(EnterCallback done) {
    sendEnter(std::move(done), {{"guid", userModel::data.guid}});
}

// Starts again from an empty state, so claims from an earlier reply do not linger. A null reply
// leaves the old state in place.
void missionViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply) return;
    data = Data{};
    // A mission the reply leaves out keeps this initGoal as its progress; one it lists without a
    // progress number gets 0 instead.
    for (const auto& c : configs()) data.mission[c.missionID] = {c.missionID, c.initGoal, false};
    const reply::Value in(reply);
    for (const reply::Value row : in["mission"]) {
        const auto id = row.num(1);
        // Only configured missions are shown; others are ignored.
        if (!id || !data.mission.contains(static_cast<int>(*id))) continue;
        auto& m = data.mission[static_cast<int>(*id)];
        m.progress = row.num(2).value_or(0);
        m.claimed = row.num(3) == 1;
    }
    // The day's points come first, then the list of goals whose boxes are claimed. Without this
    // list there are 0 points and no claimed box.
    if (const auto active = in["active"]; active.isList()) {
        data.curActive = active.num(1).value_or(0);
        for (const reply::Value g : active.at(2))
            if (auto goal = g.num()) data.active[*goal] = true;
    }
}

// Splits the missions into three groups that keep the table's order. With goal 5 for all, mission
// 1 claimed, 2 at 3 and 3 at 5, shown is 3, 2, 1 and claimable is 3.
missionViewModel::Order missionViewModel::getSortMissionIndex() const {
    Order o;
    std::vector<int> going, claimed;
    for (const auto& c : configs()) {
        auto it = data.mission.find(c.missionID);
        if (it == data.mission.end()) continue;
        const auto& m = it->second;
        // Tested before the progress, since a claimed mission that has reached its goal would
        // otherwise come back as claimable.
        if (m.claimed) {
            claimed.push_back(c.missionID);
        } else if (m.progress >= c.goal) {
            o.shown.push_back(c.missionID);
            o.claimable.push_back(c.missionID);
        } else {
            going.push_back(c.missionID);
        }
    }
    o.shown.insert(o.shown.end(), going.begin(), going.end());
    o.shown.insert(o.shown.end(), claimed.begin(), claimed.end());
    return o;
}

// True when no finished mission waits for its claim, so also when there are no missions;
// unfinished ones do not hold it back.
bool missionViewModel::missionIsGet() const {
    return getSortMissionIndex().claimable.empty();
}

// One box that is reached but not claimed makes this false; boxes beyond the current points are
// passed over.
bool missionViewModel::activeIsGet() const {
    for (const auto& b : boxes())
        if (b.goal <= data.curActive && !data.active.contains(b.goal)) return false;
    return true;
}

std::string missionViewModel::getAwardToStr(const userModel::AwardList& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        if (e[0] == 1 || e[0] == 2) out += userModel::getFormatName(e) + "+" + numlib::toText(e[3]);
        if (i + 1 < list.size()) out += "、";
    }
    return out;
}

std::string missionViewModel::rewardLine(const Config& c) {
    const std::string reward = getAwardToStr(c.reward);
    if (c.activePoint != 0) return "奖励：活跃点+" + numlib::toText(c.activePoint) + "、" + reward;
    return "奖励：" + reward;
}

// Counts the goals reached, then interpolates between the last reached node and the next. With
// goals 20, 50, 100, nodes at 100, 250, 400 and width 400, 35 points reach one goal: 100 + 150 *
// 15 / 30 = 175, which is 43.75 percent.
double missionViewModel::barFill(int64_t points, const std::vector<int64_t>& goals, const std::vector<double>& xs,
                                 double width) {
    // Written as a negation so that a NaN width ends here too; the division at the end needs a
    // positive width.
    if (!(width > 0)) return 0;
    const std::size_t nodes = xs.size();
    std::size_t n = 0;
    while (n < goals.size() && goals[n] <= points) ++n;
    double x;
    if (n >= nodes) {
        x = width;
    } else {
        const double g0 = n == 0 ? 0 : static_cast<double>(goals[n - 1]);
        const double x0 = n == 0 ? 0 : xs[n - 1];
        // With fewer goals than nodes this falls back to the last goal, which equals g0 once all
        // are reached, so the bar stops there and nothing is read past the end.
        const double g1 = n < goals.size() ? static_cast<double>(goals[n]) : (goals.empty() ? 0 : goals.back());
        // The last node counts as the end of the bar, whatever its own x.
        const double x1 = n + 1 >= nodes ? width : xs[n];
        // Equal neighbouring goals leave the bar at the reached box.
        x = g1 == g0 ? x0 : x0 + (x1 - x0) * (static_cast<double>(points) - g0) / (g1 - g0);
    }
    return std::clamp(x / width * 100, 0.0, 100.0);
}

// Works from data, so a claim must be marked there before the call. It clears the flag and never
// sets it; flag 8 sits at index 7, and a list too short to hold it is left alone.
void missionViewModel::checkRed() const {
    if (!missionIsGet() || !activeIsGet()) return;
    auto& flags = userModel::sceneData.isAddRed;
    if (flags.size() >= kMissionFlag) flags[kMissionFlag - 1] = 0;
}

void missionViewModel::reqGetMissionAward(int missionID, std::function<void()> done) {
    gNet::call({.data = {{"cmd", "070101"}, {"guid", userModel::data.guid}, {"missionID", missionID}},
                .ackFunc = bind([this, missionID, done](const gNet::Reply* reply) {
                    const reply::Value info = reply::Value(reply)["info"];
                    const int64_t points = info.num(1).value_or(0);
                    if (const auto list = info.at(2)) userModel::award(list.json());
                    data.curActive = plus(data.curActive, points);
                    // Has to come before checkRed, which would otherwise still find this mission
                    // claimable and leave the dot on.
                    if (auto it = data.mission.find(missionID); it != data.mission.end())
                        it->second.claimed = true;
                    checkRed();
                    if (done) done();
                }),
                .owner = owner()});
}

void missionViewModel::reqGetActiveAward(int64_t goal, std::function<void(const userModel::AwardList&)> done) {
    gNet::call({.data = {{"cmd", "070102"}, {"guid", userModel::data.guid}, {"goal", goal}},
                .ackFunc = bind([this, goal, done](const gNet::Reply* reply) {
                    // Here info itself is the award list, while a mission's reply has points first
                    // and the list second.
                    const auto list = userModel::toAwardList(reply::Value(reply)["info"].json());
                    // activeIsGet looks the box up by this key, so goal must be exactly the one in
                    // the box's table row.
                    data.active[goal] = true;
                    userModel::award(list);
                    checkRed();
                    if (done) done(list);
                }),
                .owner = owner()});
}

}  // namespace scene::home
