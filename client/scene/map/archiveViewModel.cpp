/*
 * Keeps the progress and claimed level of each achievement and derives from them what the screen
 * shows. mappingEnter fills data.archivement from the enter reply, and reqArchiveAwards later
 * overwrites one record with the numbers of a claim's reply; level, ring and list are worked out
 * at each call from these records and the "achieve" table. Achievement and level numbers count
 * from 1, so a number minus one is the index into the record vector and the level list.
 */
#include "scene/map/archiveViewModel.h"

#include <algorithm>

#include "gamelib/gFunc.h"
#include "gamelib/gNet.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"

namespace scene::map {

namespace {

constexpr reply::Range kValues{0, 1000000000000000};
constexpr reply::Range kLevels{0, 100000};

// Null stands for a missing row as well as for a reward field that is not an array, so callers
// need a single test.
const nlohmann::json* levelsOf(int64_t a) {
    const auto* list = modelTables::field(modelTables::cfgRow("achieve", a), "reward");
    return list && list->is_array() ? list : nullptr;
}

}  // namespace

void archiveViewModel::reqEnter(EnterCallback done) {
    sendEnter(std::move(done), {{"guid", userModel::data.guid}});
}

void archiveViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply) return;
    const reply::Value info = reply::Value(*reply)["info"];
    if (!info.isList()) return;
    // The old records go only once the reply has proved to hold a list. A row with missing numbers
    // still adds a record of zeros, because dropping it would shift the later achievements to
    // wrong positions.
    data.archivement.clear();
    for (const reply::Value r : info)
        data.archivement.push_back({r.num(2, kValues).value_or(0), r.num(3, kLevels).value_or(0)});
}

const archiveViewModel::Record* archiveViewModel::record(int64_t a) const {
    if (a < 1 || a > static_cast<int64_t>(data.archivement.size())) return nullptr;
    return &data.archivement[static_cast<size_t>(a - 1)];
}

int64_t archiveViewModel::levelCount(int64_t a) {
    const auto* list = levelsOf(a);
    return list ? static_cast<int64_t>(list->size()) : 0;
}

int64_t archiveViewModel::targetOf(int64_t a, int64_t level) {
    const auto* list = levelsOf(a);
    return modelTables::intField(list ? modelTables::atPosition(*list, level) : nullptr, "rewardID").value_or(0);
}

std::pair<int64_t, int64_t> archiveViewModel::getArchiveLevel(int64_t a) const {
    const int64_t n = levelCount(a);
    if (n == 0) return {0, 0};
    // The clamp keeps a claimed level beyond the table inside it. With 5 levels, claimed 2 gives
    // level 3, while claimed 5 or 7 gives level 5.
    const int64_t claimed = std::clamp<int64_t>(record(a) ? record(a)->claimed : 0, 0, n);
    const int64_t level = claimed >= n ? n : claimed + 1;
    return {level, targetOf(a, level)};
}

std::vector<archiveViewModel::Level> archiveViewModel::getArchiveDetailList(int64_t a) const {
    std::vector<Level> open, done;
    const auto* list = levelsOf(a);
    const int64_t claimed = record(a) ? record(a)->claimed : 0;
    for (int64_t v = 1; list && v <= static_cast<int64_t>(list->size()); ++v)
        (v <= claimed ? done : open).push_back({v, (*list)[static_cast<size_t>(v - 1)]});
    open.insert(open.end(), done.begin(), done.end());
    return open;
}

int archiveViewModel::ringPercent(int64_t a) const {
    const int64_t n = levelCount(a);
    if (n == 0) return 100;
    const int64_t claimed = std::clamp<int64_t>(record(a) ? record(a)->claimed : 0, 0, n);
    // Integer division rounds down: 2 of 3 levels give 66, and 100 is reached only with the last
    // level.
    return static_cast<int>(claimed * 100 / n);
}

std::string archiveViewModel::valueText(int64_t a, int64_t value) {
    return a == 2 ? userModel::getOfficeName(value) : std::to_string(value);
}

void archiveViewModel::reqArchiveAwards(int64_t achieveID, int64_t index,
                                        std::function<void(const userModel::AwardList&)> done) {
    auto req = request("110101");
    req["achieveID"] = achieveID;
    req["index"] = index;
    auto store = bind([this, achieveID, done](int64_t progress, int64_t claimed, const userModel::AwardList& awards) {
        // An achievement that had no row in the enter reply has no record to update; done still
        // gets the awards.
        if (achieveID >= 1 && achieveID <= static_cast<int64_t>(data.archivement.size())) {
            auto& r = data.archivement[static_cast<size_t>(achieveID - 1)];
            r.progress = progress;
            r.claimed = claimed;
        }
        if (done) done(awards);
    });
    gNet::call({.data = req,
                .ackFunc =
                    [store](const gNet::Reply* reply) {
                        // Without a reply nothing is booked and done is not called.
                        if (!reply) return;
                        const reply::Value info = reply::Value(*reply)["info"];
                        const auto awards = userModel::toAwardList(info.at(3).json());
                        userModel::award(awards);
                        store(info.num(1, kValues).value_or(0), info.num(2, kLevels).value_or(0), awards);
                    },
                .owner = life::Owner::run()});
}

std::string archiveViewModel::getAwardToStr(const userModel::AwardList& list) {
    return gFunc::getAwardToStr(list);
}

}  // namespace scene::map
