/*
 * Keeps the hints of features that open during play and shows one at a time in a layer of its own.
 * checkTrigger picks an id, doAction draws it and tells the server, and the reply handler adds the
 * id to the finished set and to the role's tLockScene. One State object holds the set, the hint
 * actions, the layer and the built flag. init must run after the role's data arrives, because the
 * finished set is filled from it; the actions are built on first use.
 */
#include "gamelib/gHint.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "gamelib/gFunc.h"
#include "gamelib/gNet.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "tools/common.h"
#include "util/numText.h"

namespace gHint {

namespace {

// Touch areas of the features' buildings and figures once the asking screen has scrolled there.
constexpr std::array<std::array<double, 4>, 11> kAreas = {{{640, 708, 182, 260},
                                                           {560, 970, 130, 260},
                                                           {540, 810, 150, 340},
                                                           {400, 571, 150, 130},
                                                           {400, 790, 180, 180},
                                                           {460, 695, 160, 100},
                                                           {280, 920, 290, 160},
                                                           {330, 860, 240, 150},
                                                           {240, 1107, 180, 160},
                                                           {230, 365, 200, 140},
                                                           {532, 700, 300, 200}}};

struct State {
    std::set<int> finished;
    std::map<int, gGuide::Action> hints;
    engine::GroupPtr layer;
    bool built = false;
};
State& st() {
    static State s;
    return s;
}

// Returns a pointer into the loaded client table, so it is good only while that table stays as it
// is. Null covers a table not yet loaded, a missing or non-array section and an id without a row.
const nlohmann::json* unlockRow(int id) {
    if (!modelTables::clientTables) return nullptr;
    auto list = modelTables::clientTables->find("sceneUnlockConfig");
    if (list == modelTables::clientTables->end() || !list->is_array()) return nullptr;
    for (const auto& row : *list)
        if (row.is_object() && numText::toInt(row.value("id", nlohmann::json())) == id) return &row;
    return nullptr;
}

// Runs once and reads the texts at that moment, so the client tables have to be loaded before the
// first data() or checkTrigger(). A hint without a row keeps its touch area but gets no lines.
void build() {
    auto& s = st();
    if (s.built) return;
    s.built = true;
    for (int id = 1; id <= static_cast<int>(kAreas.size()); ++id) {
        // Ids start at 1 and the array at 0: id 1 takes {640, 708, 182, 260}.
        gGuide::Action a{.guidFunc = "doAction", .canTouchArea = kAreas[id - 1]};
        if (const auto* row = unlockRow(id))
            a.plain = {"解锁新功能：" + row->value("name", std::string()), row->value("text", std::string())};
        s.hints[id] = a;
    }
}

// An id without a row, or a condition of another type than 1 to 5, counts as fulfilled.
bool conditionHolds(int id) {
    const auto* row = unlockRow(id);
    if (!row) return true;
    const auto cond = row->value("condition", nlohmann::json::object());
    const int64_t type = numText::toInt(cond.value("cType", nlohmann::json())).value_or(0);
    const int64_t num = numText::toInt(cond.value("cNum", nlohmann::json())).value_or(0);
    const auto& d = userModel::data;
    switch (type) {
        case 1:
            return d.officeLV >= num;
        case 2:
            // Strictly greater, unlike the other cases: with cNum 5 a mapID of 5 fails and 6
            // passes.
            return d.map && d.map->mapID > num;
        case 3:
            return static_cast<int64_t>(userModel::getUnLockServant().size()) >= num;
        case 4:
            return d.isHadAdultChild >= num;
        case 5:
            return static_cast<int64_t>(d.childs.size()) >= num;
        default:
            return true;
    }
}

// Children count from 1, so the index equal to the count is the last one. The loop ends only
// because cleanGroups takes the child out of the layer.
void clearLayer() {
    const auto& layer = group();
    while (layer->numChildren() > 0) common::cleanGroups(layer->child(layer->numChildren()));
}

}  // namespace

const std::set<int>& tIsFinish() {
    return st().finished;
}

const std::map<int, gGuide::Action>& data() {
    build();
    return st().hints;
}

// Makes the layer again when it has died with its parent, so callers should ask here each time
// rather than keep the pointer.
const engine::GroupPtr& group() {
    auto& layer = st().layer;
    if (!layer || layer->isDead()) {
        layer = std::make_shared<engine::Group>();
        layer->name = "hintLayer";
        engine::stage()->insert(layer);
        // Taps on the hint's own pictures and lines put it away; the dimmed area swallows its own.
        gFunc::setTap(
            layer, [] { clearLayer(); }, 1.0, 1.0);
    }
    return layer;
}

void init() {
    auto& s = st();
    // Emptied first so that ids of a role loaded earlier do not stay.
    s.finished.clear();
    for (int64_t id : userModel::data.tLockScene) s.finished.insert(static_cast<int>(id));
    // The flags are only raised here, never lowered.
    if (s.finished.contains(6)) userModel::data.isYamenGuide = 1;
    if (s.finished.contains(5)) userModel::data.isFindGuide = 1;
    if (s.finished.contains(3)) userModel::data.isMarryGuide = 1;
}

// The order of ids is the priority, and at most one hint is shown per call. With {3, 5}, 3
// finished and 5's condition met, 5 is drawn and passed to the completion, which runs without
// waiting for the server.
void checkTrigger(const std::vector<int>& ids, std::function<void(int)> completion) {
    build();
    for (int id : ids) {
        if (st().finished.contains(id)) continue;
        auto hint = st().hints.find(id);
        if (hint == st().hints.end() || !conditionHolds(id)) continue;
        doAction(id, hint->second);
        if (completion) completion(id);
        return;
    }
}

void checkRun(std::function<void(bool)> completion) {
    clearLayer();
    if (completion) completion(true);
}

void doAction(int id, const gGuide::Action& action) {
    clearLayer();
    gGuide::drawTouchAction(group(), action, false);
    gNet::call({.data = {{"cmd", "010105"}, {"guid", userModel::data.guid}, {"sceneID", id}},
                .ackFunc =
                    [id](const gNet::Reply*) {
                        // Runs on the server's success reply, so a failed call leaves the hint
                        // unrecorded. The insert result keeps a repeated id from entering
                        // tLockScene twice.
                        if (st().finished.insert(id).second) userModel::data.tLockScene.push_back(id);
                    },
                // The hint is the player's record: it lands whatever screen is shown by then.
                .owner = life::Owner::run()});
}

void resetForTests() {
    st() = State{};
}

}  // namespace gHint
