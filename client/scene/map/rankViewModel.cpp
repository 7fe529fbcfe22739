/*
 * Fetches the ranking lists, draws whom the player worships and books what the server grants for
 * it. The list requests fill `data` and then call done; the worship requests draw from those
 * lists, so the matching list has to be loaded first or the call ends in a toast. A worship reply
 * is handled in two halves: the gain goes straight into userModel, then a callback bound to this
 * model sets the day's flag and hands the popup its WorshipShow.
 */
#include "scene/map/rankViewModel.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "gamelib/Screen.h"
#include "gamelib/fix.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"

namespace scene::map {

namespace {

using nlohmann::json;

// Ten to the 15th either way is far inside int64_t, so the sum or difference of two such amounts
// cannot overflow.
constexpr reply::Range kAmounts{-1000000000000000, 1000000000000000};
constexpr reply::Range kIds{0, 1000000000000};
// Also bounds office levels, honour IDs and an alliance's member count.
constexpr reply::Range kLevels{0, 100000};

// A numeric 7 gives number 7 and shown "7". Anything else leaves number empty and keeps the text,
// so getWorship then has no own row to step around.
rankViewModel::Rank rankOf(const reply::Value& v) {
    if (auto n = v.num()) return {n, std::to_string(*n)};
    return {std::nullopt, v.text()};
}

// A row with missing fields is filled with fallbacks, not dropped: getWorship compares the
// player's rank with a position in this list, and a dropped row would shift everyone below it.
// Position 3 is read both as number and as text because the campaign list carries an identifier
// there.
std::vector<rankViewModel::LocalRow> localRows(const reply::Value& list) {
    std::vector<rankViewModel::LocalRow> out;
    for (const reply::Value r : list)
        out.push_back({.nickname = r.text(1),
                       .officeLV = r.num(2, kLevels).value_or(1),
                       .value = r.num(3, kAmounts),
                       .valueText = r.text(3),
                       .userID = r.num(4, kIds).value_or(0),
                       .honorID = r.num(5, kLevels).value_or(84)});
    return out;
}

}  // namespace

// The result of a handed-in draw is not checked here, so callers clamp it to 1..n before indexing.
int64_t rankViewModel::draw(int64_t n) const {
    return draw_ ? draw_(n) : fix::random(n);
}

// Type 2 is the campaign list and 3 the intimacy list; every other value falls back to influence.
const std::vector<rankViewModel::LocalRow>& rankViewModel::localList(int rankType) const {
    return rankType == 2 ? data.point : rankType == 3 ? data.favor : data.influence;
}

// Must choose by type exactly as localList does, since getWorship matches the rank from here
// against a position in that list.
const rankViewModel::Rank& rankViewModel::localRank(int rankType) const {
    return rankType == 2 ? data.pointRank : rankType == 3 ? data.favorRank : data.influenceRank;
}

// Returns a reference so that reqWorship can set the flag through the same choice that localFlag
// reads.
int64_t& rankViewModel::flag(int rankType) {
    return rankType == 2 ? data.pointWorship : rankType == 3 ? data.favorWorship : data.influenceWorship;
}

// The cast only lets a const caller share flag()'s choice; the value is copied out and nothing is
// written.
int64_t rankViewModel::localFlag(int rankType) const {
    return const_cast<rankViewModel*>(this)->flag(rankType);
}

// On a null reply the previous lists stay as they were and done is not called.
void rankViewModel::reqLocalRank(std::function<void()> done) {
    gNet::call({.data = request("120100"), .ackFunc = bind([this, done](const gNet::Reply* reply) {
                    if (!reply) return;
                    const reply::Value in(*reply);
                    data.influence = localRows(in["influence"]);
                    data.point = localRows(in["point"]);
                    data.favor = localRows(in["favor"]);
                    // The positions in "rank" and "worship" follow the local rank types: 1
                    // influence, 2 campaign, 3 intimacy.
                    data.influenceRank = rankOf(in["rank"].at(1));
                    data.pointRank = rankOf(in["rank"].at(2));
                    data.favorRank = rankOf(in["rank"].at(3));
                    // A missing flag counts as 0, not yet worshipped today.
                    data.influenceWorship = in["worship"].num(1, {0, 1}).value_or(0);
                    data.pointWorship = in["worship"].num(2, {0, 1}).value_or(0);
                    data.favorWorship = in["worship"].num(3, {0, 1}).value_or(0);
                    if (done) done();
                })});
}

// The reply is gathered in a local CrossRank and moved into `data` at the end, so standings left
// over from an earlier reply vanish when the new one lacks them.
void rankViewModel::reqCrossRank(std::function<void()> done) {
    gNet::call({.data = request("200100"), .ackFunc = bind([this, done](const gNet::Reply* reply) {
                    if (!reply) return;
                    const reply::Value in(*reply);
                    CrossRank cross;
                    // areaType and userID stay optional instead of getting a fallback, because
                    // reqCrossWorship must be able to tell that a row cannot be addressed.
                    for (const reply::Value r : in["fluence"])
                        cross.fluence.push_back({.areaType = r.num(1, kIds),
                                                 .nickname = r.text(2),
                                                 .influence = r.num(4, kAmounts).value_or(0),
                                                 .userID = r.num(5, kIds)});
                    for (const reply::Value r : in["alliance"])
                        cross.alliance.push_back({.areaType = r.num(1, kIds),
                                                  .name = r.text(2),
                                                  .influence = r.num(3, kAmounts).value_or(0),
                                                  .level = r.num(4, kLevels).value_or(1),
                                                  .allianceID = r.num(5, kIds),
                                                  .leader = r.text(7),
                                                  .members = r.num(8, kLevels).value_or(0)});
                    cross.worship[0] = in["worship"].num(1).value_or(0);
                    cross.worship[1] = in["worship"].num(2).value_or(0);
                    const reply::Value own = in["info"].at(1);
                    // Only a non-empty list sets the rank; otherwise ownRank stays absent, which
                    // means the player is not listed.
                    if (own.isList() && own.size() > 0) cross.ownRank = rankOf(own.at(1));
                    const reply::Value ally = in["info"].at(2);
                    if (ally.isList() && ally.size() > 0) {
                        cross.ownAllianceName = ally.text(1);
                        cross.ownAllianceRank = rankOf(ally.at(2));
                    }
                    data.crossRank = std::move(cross);
                    if (done) done();
                })});
}

// A draw that hits the player's own rank moves to the next row, or to the previous one at the end
// of the list. With 10 rows, own rank 3 and draw 3 give row 4; own rank 10 and draw 10 give row 9.
std::optional<rankViewModel::LocalRow> rankViewModel::getWorship(int rankType) const {
    const auto& list = localList(rankType);
    const auto n = static_cast<int64_t>(list.size());
    if (n == 0) return std::nullopt;
    // The empty list has already returned, so n is at least 1 and the clamp's bounds are in order.
    int64_t p = std::clamp<int64_t>(draw(n), 1, n);
    if (const auto own = localRank(rankType).number; own && *own == p) {
        if (*own + 1 <= n)
            p = *own + 1;
        else if (*own - 1 >= 1)
            p = *own - 1;
        else
            return std::nullopt;
    }
    // Ranks count from 1, the vector from 0.
    return list[static_cast<size_t>(p - 1)];
}

// The target is drawn before the request and its row is copied into the reply handler, so the
// popup shows the person who was asked for even if the lists are reloaded meanwhile.
void rankViewModel::reqWorship(int rankType, std::function<void(const WorshipShow&)> done) {
    const auto target = getWorship(rankType);
    if (!target) {
        gUI::toast("无可膜拜的人");
        return;
    }
    auto req = request("120101");
    req["rankType"] = rankType;
    req["userID"] = target->userID;
    auto mark = bind([this, rankType, done](const WorshipShow& show, int64_t gained) {
        flag(rankType) = 1;
        data.iGetGold = gained;
        data.miracle = show.miracle;
        if (done) done(show);
    });
    gNet::call({.data = req,
                .ackFunc =
                    [mark, row = *target](const gNet::Reply* reply) {
                        if (!reply) return;
                        const reply::Value info = reply::Value(*reply)["info"];
                        // Read when the reply arrives, not when the request is sent, so gold
                        // earned in between is not counted as part of this gain.
                        const int64_t before = userModel::data.gold;
                        // The server sends the new total, not the gain: with 500 before and 620 in
                        // the reply, the gain is 120. Without a total the gold stays and the gain
                        // is 0.
                        const int64_t total = info.num(2, {0, kAmounts.high}).value_or(before);
                        userModel::data.gold = total;
                        WorshipShow show{.miracle = info.num(4, kLevels).value_or(0),
                                         .worshipLevel = info.num(1, kLevels).value_or(0),
                                         .officeLV = row.officeLV,
                                         .figureID = info.num(3, kIds).value_or(1),
                                         .name = row.nickname,
                                         .honorID = info.num(5, kLevels).value_or(84),
                                         .gold = total - before,
                                         .exp = std::nullopt};
                        mark(show, total - before);
                    },
                // The ingots are the player's, whatever is shown when the reply comes.
                .owner = life::Owner::run()});
}

// rankType picks the list to draw from, while iType picks the flag to set; the caller has to pass
// a matching pair.
void rankViewModel::reqCrossWorship(int rankType, int iType, std::function<void(const WorshipShow&)> done) {
    std::optional<int64_t> id, aType;
    const auto& cross = data.crossRank;
    if (rankType == 4 && !cross.fluence.empty()) {
        // The branch condition guarantees a non-empty list, so the clamped draw minus 1 is a valid
        // index.
        const auto& row = cross.fluence[static_cast<size_t>(
            std::clamp<int64_t>(draw(static_cast<int64_t>(cross.fluence.size())), 1,
                                static_cast<int64_t>(cross.fluence.size())) -
            1)];
        id = row.userID;
        aType = row.areaType;
    } else if (rankType == 5 && !cross.alliance.empty()) {
        const auto& row = cross.alliance[static_cast<size_t>(
            std::clamp<int64_t>(draw(static_cast<int64_t>(cross.alliance.size())), 1,
                                static_cast<int64_t>(cross.alliance.size())) -
            1)];
        id = row.allianceID;
        aType = row.areaType;
    }
    // Reached for an empty list or another rankType, and also when the drawn row lacks its ID or
    // area; no second draw is made.
    if (!id || !aType) {
        gUI::toast("暂时无可膜拜对象！");
        return;
    }
    auto req = request("200101");
    req["rankType"] = rankType;
    req["id"] = *id;
    req["aType"] = *aType;
    auto mark = bind([this, iType, done](const WorshipShow& show) {
        // The flags array has two entries, so an iType outside 1..2 sets no flag, though done
        // still runs.
        if (iType == 1 || iType == 2) data.crossRank.worship[iType - 1] = 1;
        if (done) done(show);
    });
    gNet::call({.data = req,
                .ackFunc =
                    [mark](const gNet::Reply* reply) {
                        if (!reply) return;
                        const reply::Value in(*reply);
                        const reply::Value w = in["worship"];
                        const int64_t merit = in["info"].num(1, {0, kAmounts.high}).value_or(0);
                        // Merit arrives as a gain and is added, unlike the gold of a local
                        // worship, which arrives as a total.
                        userModel::data.exp += merit;
                        mark(WorshipShow{.miracle = 0,
                                         .worshipLevel = w.num(1, kLevels).value_or(0),
                                         .officeLV = w.num(2, kLevels).value_or(1),
                                         .figureID = w.num(3, kIds).value_or(1),
                                         .name = w.text(4),
                                         .honorID = w.num(5, kLevels).value_or(84),
                                         .gold = std::nullopt,
                                         .exp = merit});
                    },
                .owner = life::Owner::run()});
}

// A level without content in the table gets the stock greeting, so the bubble is not left blank.
std::string rankViewModel::speechOf(int64_t worshipLevel) {
    const std::string content = modelTables::textField(modelTables::cfgRow("rank", worshipLevel), "content");
    return "\u3000\u3000" + (content.empty() ? std::string("大人洪福齐天！") : content);
}

// A missing row or field gives 0, which turns the split in goldGains off.
int64_t rankViewModel::worshipMultiple() {
    return modelTables::intField(modelTables::cfgRow("miracle", 5), "multiple").value_or(0);
}

// For a miracle with multiple 200, a gold of 300 gives 100 then 200, while 150 stays a single gain
// of 150. The parts add up to the gold.
std::vector<int64_t> rankViewModel::goldGains(const WorshipShow& show) {
    const int64_t gold = show.gold.value_or(0);
    const int64_t multiple = worshipMultiple();
    // Split only when both parts stay gains: a small gold would make the first one negative.
    if (show.miracle > 0 && multiple > 0 && gold >= multiple) return {gold - multiple, multiple};
    return {gold};
}

}  // namespace scene::map
