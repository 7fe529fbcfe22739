/*
 * Answers what the player can do with the bag's items and recipes, and sends the requests that
 * change them. reqEnter asks once, and mappingEnter turns the reply into the cache in
 * userModel::sceneData, which the later acknowledgements update in place. The recipe rules build
 * on each other: getCompoundConfig lists the rows on offer at a moment, isCanCompound tests one
 * row against its limit and the held materials, and isHadCanCompound joins the two. Both
 * reqCompound and reqEditDeclare check locally before they send, and touch the player's data in
 * the acknowledgement, before the caller's callback runs.
 */
#include "scene/home/propsViewModel.h"

#include <algorithm>
#include <cmath>

#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "util/tablelib.h"

using nlohmann::json;

namespace scene::home {

namespace {

// Works on copies of the rows, so sorting leaves the shared configuration alone. A row without a
// numeric "sort" ranks as 0.
std::vector<json> sortedRows(const char* table) {
    std::vector<json> rows;
    for (const auto* row : modelTables::cfgRows(table))
        if (row && row->is_object()) rows.push_back(*row);
    // Equal sorts stand in the order the exchange sort leaves them, not in table order.
    tablelib::bubbleSort(rows, [](const json& a, const json& b) {
        return reply::Value(a).num("sort").value_or(0) > reply::Value(b).num("sort").value_or(0);
    });
    return rows;
}
// Hands back a reference, so the recipe must outlive its use. A missing or non-array field gives
// the shared empty array, which isMaterialEnough then refuses.
const json& materialsOf(const json& recipe) {
    static const json none = json::array();
    const json* m = modelTables::field(&recipe, "materialFormat");
    return m && m->is_array() ? *m : none;
}

}  // namespace

void propsViewModel::reqEnter(EnterCallback done) {
    // With the cache filled, nothing is sent and mappingEnter does not run, so done must cope with
    // a null reply.
    if (userModel::sceneData.propSceneEnterData) {
        if (done) done(nullptr);
        return;
    }
    gNet::call({.data = {{"cmd", "050102"}, {"guid", userModel::data.guid}},
                .ackFunc = bind([this, done](const gNet::Reply* reply) {
                    // Mapping comes first, so the callback already finds the counts and
                    // declarations in place.
                    mappingEnter(reply);
                    if (done) done(reply);
                }),
                .owner = owner()});
}

void propsViewModel::mappingEnter(const gNet::Reply* reply) {
    auto& cache = userModel::sceneData.propSceneEnterData;
    // An existing cache wins over the reply: it may already hold counts raised since, which an
    // older reply would set back.
    if (reply && reply->is_object() && !cache) {
        userModel::PropSceneEnterData fresh;
        const reply::Value in(*reply);
        for (const reply::Value pair : in["decl"]) {
            auto propID = pair.num(1);
            // A pair without a numeric id or without text is dropped, so decl holds usable entries
            // alone.
            if (propID && pair.at(2).isText()) fresh.decl[static_cast<int>(*propID)] = pair.text(2);
        }
        // Rebuilt pair by pair, so every kept entry has two numbers; a missing count becomes 0.
        fresh.mix = json::array();
        for (const reply::Value pair : in["mix"])
            if (auto mixID = pair.num(1)) fresh.mix.push_back({*mixID, pair.num(2).value_or(0)});
        cache = std::move(fresh);
    }
    // After a reply that is not an object the cache stays empty, the counts read as none, and the
    // next reqEnter asks again.
    data.mix = cache ? cache->mix : json::array();
}

// The expiry moment is moved to the end of the 86400-second day it falls in. With getTime 100000
// and expiredSeconds 86400 the sum is 186400, in day 2, so the end is 3 * 86400 = 259200; at now =
// 200000 that leaves 59200. Once that end has passed the result is negative.
int64_t propsViewModel::isPast(const propModel::Prop& item, int64_t now) {
    if (item.number <= 0) return -1;
    constexpr int64_t kDay = 86400;
    // Stamps come from the server: keep the sum inside the number range.
    const double at = static_cast<double>(item.getTime) + static_cast<double>(item.expiredSeconds);
    // The + 1 applies on an exact day boundary too: 172800 gives 259200, a whole further day.
    const double end = (std::floor(at / kDay) + 1) * kDay;
    const double left = end - static_cast<double>(now);
    if (left > 9e15) return static_cast<int64_t>(9e15);
    if (left < -9e15) return -1;
    return static_cast<int64_t>(left);
}

std::optional<int> propsViewModel::getWindomType(const json& awards) {
    const auto list = userModel::toAwardList(awards);
    if (list.empty()) return std::nullopt;
    // The first entry alone decides for 3; a servant further down a longer list still gives 2.
    if (list[0][0] == 3 || list[0][0] == 4) return 3;
    return list.size() > 1 ? 2 : 1;
}

std::vector<int> propsViewModel::getUnLockServantsBySort() {
    std::vector<std::pair<int, double>> found;
    for (const auto& [id, s] : userModel::data.servants)
        if (s.isLock == 0) found.emplace_back(id, s.getBookTotalAttr());
    tablelib::bubbleSort(found, [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<int> out;
    for (const auto& f : found) out.push_back(f.first);
    return out;
}

bool propsViewModel::isOpenLimit(const json& recipe, int64_t now) {
    // Both ends count as open: with aEnd 500 the recipe is open at 500 and closed at 501. Recipes
    // whose canTimeout is not 1 give false, so callers test that flag before they read false as
    // "expired".
    return reply::Value(recipe).num("canTimeout").value_or(0) == 1 &&
           reply::Value(recipe).num("aStart").value_or(0) <= now &&
           now <= reply::Value(recipe).num("aEnd").value_or(0);
}

std::vector<json> propsViewModel::getCompoundConfig(int64_t now) {
    std::vector<json> out;
    for (auto& r : sortedRows("propsMixArea")) {
        // The list leaves out both ends of the window; the synthesis check keeps them.
        if (reply::Value(r).num("canTimeout").value_or(0) == 0 ||
            (reply::Value(r).num("aStart").value_or(0) < now &&
             now < reply::Value(r).num("aEnd").value_or(0)))
            out.push_back(r);
    }
    // These rows go in without a window test, after the limited ones, so the caller must keep the
    // order if it wants those in front.
    for (auto& r : sortedRows("propsMix")) out.push_back(r);
    return out;
}

bool propsViewModel::isMaterialEnough(const json& materials) {
    const auto list = userModel::toAwardList(materials);
    // An empty list means no, so a recipe whose materials are missing or unreadable cannot be made
    // for nothing.
    if (list.empty()) return false;
    for (const auto& e : list)
        if (userModel::getCurNumber(e) < e[3]) return false;
    return true;
}

std::string propsViewModel::itemExplain(const userModel::AwardEntry& entry) {
    if (entry[0] == 2) {
        // The held record's text comes first; the configuration row serves for an item the player
        // does not have yet.
        auto it = userModel::data.props.find(static_cast<int>(entry[1]));
        if (it != userModel::data.props.end()) return it->second.effect;
        return modelTables::textField(modelTables::cfgRow("props", entry[1]), "effect");
    }
    return modelTables::textField(modelTables::clientRow("baseAttr", entry[1]), "centent");
}

int64_t propsViewModel::getHadCompoundTimes(int64_t mixID) const {
    // The login's cache holds the counts every model of the bag shares.
    const auto& cache = userModel::sceneData.propSceneEnterData;
    const json& mix = cache ? cache->mix : data.mix;
    if (!mix.is_array()) return 0;
    // A pair without a numeric id reads as -1 and so does not match a real mixID. A recipe with no
    // pair was not made yet and gives 0.
    for (const reply::Value pair : reply::Value(mix))
        if (pair.num(1).value_or(-1) == mixID) return pair.num(2).value_or(0);
    return 0;
}

bool propsViewModel::isCanCompound(const json& recipe) const {
    // A limit of 0, or none at all, means unlimited, and the count is then not looked at. With
    // maxTimes 3, a count of 2 still passes and 3 is refused. The time window is not tested here.
    const int64_t maxTimes = reply::Value(recipe).num("maxTimes").value_or(0);
    // Past the limit too (counts raised elsewhere): the dialog refuses those as well.
    if (maxTimes > 0 && getHadCompoundTimes(reply::Value(recipe).num("mixID").value_or(0)) >= maxTimes)
        return false;
    return isMaterialEnough(materialsOf(recipe));
}

bool propsViewModel::isHadCanCompound(int64_t now) const {
    // Lists the recipes anew for the given time, so one whose window has closed no longer counts.
    for (const auto& r : getCompoundConfig(now))
        if (isCanCompound(r)) return true;
    return false;
}

// Checks the window and the materials at the moment of the tap, as both may have changed since the
// dialog opened. The limit on times is left to the caller: the dialog tests its own flag first.
void propsViewModel::reqCompound(const json& recipe, std::function<void(const gNet::Reply*)> done) {
    const int64_t now = timelib::getCurTime();
    if (reply::Value(recipe).num("canTimeout").value_or(0) == 1 && !isOpenLimit(recipe, now))
        return void(gUI::toast("限时合成时间已过"));
    if (!isMaterialEnough(materialsOf(recipe))) return void(gUI::toast("材料不足！"));
    const int64_t mixID = reply::Value(recipe).num("mixID").value_or(0);
    gNet::call({.data = {{"cmd", "050101"},
                         {"guid", userModel::data.guid},
                         {"mixID", mixID},
                         {"mixType", reply::Value(recipe).num("configType").value_or(0)},
                         {"mixTimes", 1}},
                .ackFunc = bind([this, recipe, mixID, done](const gNet::Reply* reply) {
                    if (reply && reply->is_object())
                        if (auto it = reply->find("info"); it != reply->end())
                            userModel::award(json::array({*it}));
                    auto spent = userModel::toAwardList(materialsOf(recipe));
                    // Entry field 3 is the amount; negated, the same award call takes the
                    // materials away, so a need of 5 goes in as -5.
                    for (auto& e : spent) e[3] = -e[3];
                    userModel::award(spent);
                    if (reply::Value(recipe).num("maxTimes").value_or(0) > 0) {
                        auto& mix = userModel::sceneData.propSceneEnterData
                                        ? userModel::sceneData.propSceneEnterData->mix
                                        : data.mix;
                        bool counted = false;
                        for (auto& pair : mix)
                            if (const reply::Value held(pair);
                                held.num(1).value_or(-1) == mixID && held.size() > 1) {
                                // reply::Value counts from 1 and json from 0, so num(2) and
                                // pair[1] are the same element: [12, 3] becomes [12, 4].
                                pair[1] = held.num(2).value_or(0) + 1;
                                counted = true;
                            }
                        // The first synthesis of a recipe finds no pair to raise, so one is added
                        // with a count of 1.
                        if (!counted) mix.push_back({mixID, 1});
                        // Keeps this model's own list equal to the login's cache.
                        data.mix = mix;
                    }
                    // Runs last, so a caller that redraws reads the new holdings and the new
                    // count.
                    if (done) done(reply);
                }),
                .owner = owner()});
}

void propsViewModel::applyRename(const std::string& name) {
    userModel::data.nickName = name;
}

void propsViewModel::applyFigure(int figureID) {
    userModel::data.figureID = figureID;
}

void propsViewModel::applyStewardCostume(bool wearing) {
    // The steward's costume is the item itself; 0: his own clothes.
    userModel::data.huaAnFigureID = wearing ? kStewardCostume : 0;
}

void propsViewModel::reqEditDeclare(int propID, const std::string& text, std::function<void(const gNet::Reply*)> done) {
    if (auto message = userModel::checkContent(text)) return void(gUI::toast("宣言" + *message));
    // Exactly 40 still passes and 41 is refused.
    if (common::ulen(text) > 40) return void(gUI::toast("宣言超过40个字符！"));
    gNet::call({.data = {{"cmd", "050103"}, {"guid", userModel::data.guid}, {"attach", text}, {"propID", propID}},
                .ackFunc = bind([propID, text, done](const gNet::Reply* reply) {
                    // Without a cache there is nothing to update; creating one here would make
                    // reqEnter skip its request and lose the counts.
                    if (auto& cache = userModel::sceneData.propSceneEnterData) cache->decl[propID] = text;
                    if (done) done(reply);
                }),
                .owner = owner()});
}

}  // namespace scene::home
