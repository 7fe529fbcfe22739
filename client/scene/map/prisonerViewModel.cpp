/*
 * Turns the chapter table and the server's replies into the state the prison screen draws. Chapter
 * rows name the prisoners; those below the player's current chapter form the caught list, and a
 * reply gives the 1-based position within it of the prisoner to punish. progressHadPrisonerConfig
 * must therefore have run before current() or the one-key check in reqFight can find anybody.
 * Enter and punish replies share one mapping, so both refresh prestige, position and count.
 */
#include "scene/map/prisonerViewModel.h"

#include "gamelib/gFunc.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"

using nlohmann::json;

namespace scene::map {

namespace {

// Without map data this is 0, so no chapter numbered 0 or higher counts as cleared.
int64_t currentChapter() {
    return userModel::data.map ? userModel::data.map->mapID : 0;
}

std::optional<Prisoner> prisonerOf(int64_t id, int64_t imageID) {
    const json* row = modelTables::cfgRow("mapPrisoner", id);
    if (!row) return std::nullopt;
    return Prisoner{.prisonerID = modelTables::intField(row, "prisonerID").value_or(id),
                    .name = modelTables::textField(row, "name"),
                    .imageID = imageID,
                    .needPrestige = modelTables::intField(row, "needPrestige").value_or(0),
                    .maxTimes = modelTables::intField(row, "maxTimes").value_or(0),
                    .rewardFormat = userModel::toAwardList(row->value("rewardFormat", json::array()))};
}

}  // namespace

void prisonerViewModel::reqEnter(EnterCallback done) {
    sendEnter(std::move(done), {{"guid", userModel::data.guid}});
}

// A reply without an info list leaves the previous values standing, while a number missing from
// the list sets its field to 0.
void prisonerViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply || !reply->is_object()) return;
    const reply::Value info = reply::Value(*reply)["info"];
    if (!info.isList()) return;
    data.prestige = info.num(1).value_or(0);
    data.prisonerID = info.num(2).value_or(0);
    data.fightTimes = info.num(3).value_or(0);
}

void prisonerViewModel::progressHadPrisonerConfig() {
    data.hadPrisonerConfig.clear();
    data.allPrisonerConfig.clear();
    const int64_t c = currentChapter();
    for (const json* row : modelTables::cfgRows("map")) {
        const int64_t id = modelTables::intField(row, "prisonerID").value_or(0);
        if (id == 0) continue;
        auto p = prisonerOf(id, modelTables::intField(row, "bossID").value_or(0));
        if (!p) continue;  // a chapter naming a prisoner the table lacks holds nobody
        data.allPrisonerConfig.push_back(*p);
        // Strictly below: with chapter 5 current, the prisoners of chapters 1 to 4 are caught and
        // that of 5 is not.
        if (modelTables::intField(row, "mapID").value_or(0) < c) data.hadPrisonerConfig.push_back(*p);
    }
    // Equal sizes mean no chapter prisoner is left to catch. With 9 of them the extra one lands at
    // position 10, beyond allPrisonerConfig, which is how isFinalPosition tells it apart.
    if (userModel::data.isOpenDeath == 1 && data.hadPrisonerConfig.size() == data.allPrisonerConfig.size())
        if (auto p = prisonerOf(deadNpcID, kDeadImageID)) data.hadPrisonerConfig.push_back(*p);
}

std::vector<json> prisonerViewModel::openMaps() {
    std::vector<json> out;
    const int64_t c = currentChapter();
    for (const json* row : modelTables::cfgRows("map")) {
        // Stopping here relies on the rows coming in ascending mapID.
        if (modelTables::intField(row, "mapID").value_or(0) >= c) break;
        if (modelTables::intField(row, "prisonerID").value_or(0) != 0) out.push_back(*row);
    }
    return out;
}

void prisonerViewModel::progressPrisonerIDs() {
    data.prisonerMaps = openMaps();
}

bool prisonerViewModel::getIsOpen() const {
    return !openMaps().empty();
}

std::optional<json> prisonerViewModel::getFirstPrisonerMap() {
    for (const json* row : modelTables::cfgRows("map"))
        if (modelTables::intField(row, "prisonerID").value_or(0) != 0) return *row;
    return std::nullopt;
}

const json* prisonerViewModel::getPrisonerConfig(int64_t id) {
    if (const json* row = modelTables::cfgRow("mapPrisoner", id)) return row;
    const auto rows = modelTables::cfgRows("mapPrisoner");
    return rows.empty() ? nullptr : rows.back();
}

std::string prisonerViewModel::getAwardToStr(const userModel::AwardList& list) {
    std::string out;
    for (const auto& entry : gFunc::conbineFormat(list)) {
        if (!out.empty()) out += "、";
        out += userModel::getFormatName(entry);
    }
    return out;
}

// Searching from byte 1 keeps a leading bracket from making an empty first piece. "A(B)(C)" is cut
// at 1 and 4 into "A", "(B)" and "(C)".
std::vector<std::string> prisonerViewModel::getSplitName(const std::string& name) {
    const std::string sep = name.find("（") != std::string::npos ? "（" : "(";
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = name.find(sep, 1); at != std::string::npos; at = name.find(sep, at + sep.size())) {
        pieces.push_back(name.substr(start, at - start));
        start = at;
    }
    pieces.push_back(name.substr(start));
    return pieces;
}

// The pointer leads into hadPrisonerConfig, so it must not be kept across a rebuild of that list.
// Position 0 or one past the end gives null.
const Prisoner* prisonerViewModel::current() const {
    const int64_t k = data.prisonerID;
    if (k < 1 || k > static_cast<int64_t>(data.hadPrisonerConfig.size())) return nullptr;
    return &data.hadPrisonerConfig[static_cast<std::size_t>(k - 1)];
}

void prisonerViewModel::reqFight(std::function<void(const userModel::AwardList&)> done) {
    std::string cmd = "100201";
    if (userModel::sceneData.isOnePrisoner) {
        if (data.hadPrisonerConfig.size() < kOneKeyPrisoners) {
            gUI::toast("解锁条件：解锁第4个囚犯");
            return;
        }
        cmd = "100202";
    }
    gNet::call({.data = {{"cmd", cmd}, {"guid", userModel::data.guid}, {"prisonerID", data.prisonerID}},
                .ackFunc = bind([this, done](const gNet::Reply* reply) {
                    // Goes before done, so the caller already sees the new position and count.
                    mappingEnter(reply);
                    // Stays an empty list when info has no fourth entry; done is called all the
                    // same.
                    json awards = json::array();
                    if (reply && reply->is_object())
                        if (const auto* info = reply->contains("info") ? &(*reply)["info"] : nullptr)
                            if (const json* a = modelTables::atPosition(*info, 4)) awards = *a;
                    const auto list = userModel::toAwardList(awards);
                    userModel::award(list);
                    if (done) done(list);
                })});
}

}  // namespace scene::map
