/*
 * Turns the palace's server replies into plain data and answers the screen's questions about it.
 * mappingEnter fills the holders, the strip's order and the salary award; the lookups read those
 * lists and so give their empty answers until an enter reply has been mapped. reqGetSalary credits
 * the award that mappingEnter stored, while readCard and setLight work on their arguments alone.
 */
#include "scene/map/palaceViewModel.h"

#include <algorithm>

#include "engine/display/DisplayObject.h"
#include "gamelib/fix.h"
#include "gamelib/gNet.h"
#include "model/reply.h"
#include "model/userModel.h"

namespace scene::map {

namespace {
constexpr reply::Range kIds{0, 1000000000000};
constexpr reply::Range kAmounts{0, 1000000000000000};
}  // namespace

void palaceViewModel::reqEnter(EnterCallback done) {
    sendEnter(std::move(done), {{"guid", userModel::data.guid}});
}

void palaceViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply) return;
    const reply::Value in(*reply);
    data.palaceInfo.clear();
    for (const reply::Value r : in["info"]) {
        const auto title = r.num(1, kIds);
        // A row that is no list, is empty or lacks a title in range still takes its place in
        // palaceInfo as an empty optional, so readers must test an entry before using it.
        if (!r.isList() || r.size() == 0 || !title) {
            data.palaceInfo.emplace_back();
            continue;
        }
        data.palaceInfo.push_back(Holder{.title = *title,
                                         .userID = r.num(2, kIds).value_or(0),
                                         .nickName = r.text(3),
                                         .figureID = r.num(4, kIds).value_or(1),
                                         .greeting = r.text(5)});
    }
    data.palaceSort.clear();
    for (const reply::Value t : in["sort"])
        if (auto id = t.num(kIds)) data.palaceSort.push_back(*id);
    const reply::Value sly = in["sly"].at(1);
    data.palaceSly.reset();
    // The award needs four fields; with a shorter list palaceSly stays empty and a claim credits
    // nothing here.
    if (sly.size() >= 4)
        data.palaceSly = userModel::AwardEntry{sly.num(1, kIds).value_or(0), sly.num(2, kIds).value_or(0),
                                               sly.num(3, kIds).value_or(0), sly.num(4, kAmounts).value_or(0)};
    if (auto honor = in["sly"].num(2, kIds)) userModel::data.honorID = *honor;
}

palaceViewModel::Card palaceViewModel::readCard(const nlohmann::json& info) {
    const reply::Value in(info);
    return Card{.id = in.written(1),
                .name = in.written(2),
                .faction = in.written(5),
                .force = in.written(6),
                .wit = in.written(7),
                .politics = in.written(8),
                .charm = in.written(9),
                .merit = in.written(10),
                .intimacy = in.written(11),
                .point = in.written(12),
                .office = in.num(3, kIds).value_or(0),
                .vip = in.num(4, {0, 15}).value_or(0)};
}

void palaceViewModel::reqGetSalary(std::function<void()> done) {
    auto paid = bind([done] {
        if (done) done();
    });
    // The award is copied into the callback when the request is made, so a later mappingEnter
    // can't change what this reply pays.
    gNet::call({.data = request("030101"),
                .ackFunc =
                    [paid, sly = data.palaceSly](const gNet::Reply* reply) {
                        if (!reply) return;
                        userModel::sceneData.isGetSalary = 0;
                        if (sly) userModel::award(userModel::AwardList{*sly});
                        paid();
                    },
                // The salary is the player's, whatever is shown when the reply comes.
                .owner = life::Owner::run()});
}

std::optional<int64_t> palaceViewModel::getHonorID() const {
    std::vector<int64_t> first, second;
    for (const auto& h : data.palaceInfo) {
        if (!h) continue;
        (h->title >= 192 && h->title <= 194 ? first : second).push_back(h->title);
    }
    // Titles 192 to 194 go first as a pool of their own. With holders of 192, 200 and 194 the pool
    // is {192, 194}, and a draw of 2 gives 194. The clamp keeps an injected draw outside 1..n from
    // indexing past the pool.
    const auto& pool = first.empty() ? second : first;
    if (pool.empty()) return std::nullopt;
    const auto n = static_cast<int64_t>(pool.size());
    const int64_t k = std::clamp<int64_t>(draw_ ? draw_(n) : fix::random(n), 1, n);
    return pool[static_cast<size_t>(k - 1)];
}

int palaceViewModel::getIndex(std::optional<int64_t> title) const {
    if (!title) return 1;
    for (std::size_t i = 0; i < data.palaceSort.size(); ++i)
        if (data.palaceSort[i] == *title) return static_cast<int>(i) + 1;
    return 1;
}

// The pointer leads into palaceInfo and dangles once mappingEnter clears that list, so use it at
// once rather than keep it.
const palaceViewModel::Holder* palaceViewModel::chooseRole(int64_t title) const {
    for (const auto& h : data.palaceInfo)
        if (h && h->title == title) return &*h;
    return nullptr;
}

// An index that matches no pair, such as 0, leaves every pair dark; a null half is skipped.
void palaceViewModel::setLight(int index,
                               const std::vector<std::pair<engine::DisplayObject*, engine::DisplayObject*>>& pairs) {
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const bool lit = static_cast<int>(i) + 1 == index;
        if (pairs[i].first) pairs[i].first->isVisible = lit;
        if (pairs[i].second) pairs[i].second->isVisible = !lit;
    }
}

}  // namespace scene::map
