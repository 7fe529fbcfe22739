/*
 * Sends the wife commands and folds each reply into the shared records of userModel::data, while
 * this model's own data keeps the results shown next. Where a reply changes the player's records,
 * its ackFunc runs under life::Owner::run() and captures no this; the step that touches the model
 * or the caller's callback is kept apart in finish, made with bind. Replies carry new totals, so a
 * gain is the total minus the old record and has to be taken before the record is overwritten. The
 * one-key summons works in two steps: its totals wait in data.expInfo until addWifeExp writes
 * them. A null reply ends a command without calling its callback.
 */
#include "scene/home/wifeViewModel.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "gamelib/Screen.h"
#include "gamelib/fix.h"
#include "gamelib/gNet.h"
#include "model/childModel.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "model/wifeModel.h"

namespace scene::home {

namespace {

using nlohmann::json;

// Ids come as 64-bit numbers, so the range is tested before the cast; 4294967297 would otherwise
// turn into 1 and find the wrong wife. The pointer leads into the player's own record, and null
// covers both a bad id and a wife who is not there.
wifeModel::Wife* wifeOf(int64_t wifeID) {
    if (wifeID <= 0 || wifeID > INT32_MAX) return nullptr;
    auto it = userModel::data.wives.find(static_cast<int>(wifeID));
    return it != userModel::data.wives.end() ? &it->second : nullptr;
}

// Game times run from 2016; anything outside a few centuries is no time of ours.
constexpr int64_t kLatestTime = int64_t{1} << 36;
// Bounds a count from the wire in both directions, so that sums with it stay far from the ends of
// int64_t.
constexpr int64_t kCountLimit = 1000000000;

// [count, time of the last gain]; absent unless both are numbers in range.
std::optional<wifeViewModel::Energy> energyPair(const reply::Value& pair) {
    auto count = pair.num(1);
    auto last = pair.num(2);
    // A bad time rejects the whole pair, while a count out of range is only clamped: [5, -1] gives
    // nothing, [5000000000, 100] gives a count of 1000000000. Callers keep the energy they had
    // when the pair is absent.
    if (!count || !last || *last < 0 || *last > kLatestTime) return std::nullopt;
    return wifeViewModel::Energy{std::clamp(*count, -kCountLimit, kCountLimit), *last};
}

// a - b, held at the ends of the range instead of overflowing.
int64_t minus(int64_t a, int64_t b) {
    int64_t out = 0;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    // The sign of b tells which end was passed: taking away a negative can only run over the top,
    // taking away a positive only under the bottom. INT64_MAX minus -1 therefore stays INT64_MAX.
    return b < 0 ? INT64_MAX : INT64_MIN;
}

// The filter here is what lets addBirths and lastChild read num(1) without a test and cast it to
// int, so rows must pass through it before they reach either. The rows are copies and outlive the
// reply.
std::vector<json> childRows(const reply::Value& list) {
    std::vector<json> rows;
    for (const reply::Value row : list)
        // A row too short to tell the child's sex and talent is no child row.
        if (const auto id = row.num(1); row.size() >= 6 && id && *id > 0 && *id <= INT32_MAX)
            rows.push_back(row.json());
    return rows;
}

// Each row becomes a child record of the wife and of the player. A row for a child the player
// holds already renews that record instead of listing it twice.
void addBirths(wifeModel::Wife& wife, const std::vector<json>& rows) {
    for (const auto& row : rows) {
        const auto id = reply::Value(row).num(1);
        auto held = userModel::data.childs.find(static_cast<int>(*id));
        // An entry with a null pointer counts as not held, so the row then makes a new child.
        if (held != userModel::data.childs.end() && held->second) {
            held->second->initData(row);
            continue;
        }
        auto child = std::make_shared<childModel::Child>(childModel::create());
        child->initData(row);
        wife.addChild(std::move(child));
    }
}

// The last row's sex and childID.
void lastChild(const std::vector<json>& rows, wifeViewModel::Gain& gain) {
    // With no rows both child values stay absent. For rows with ids 7 and 8 the gain carries 8; a
    // sex other than 1 or 2 is left absent while the id is still given.
    if (rows.empty()) return;
    const reply::Value last(rows.back());
    gain.childID = static_cast<int>(*last.num(1));
    if (auto sex = last.num(4); sex && (*sex == 1 || *sex == 2)) gain.sex = static_cast<int>(*sex);
}

int64_t propCount(int propID) {
    auto it = userModel::data.props.find(propID);
    return it == userModel::data.props.end() ? 0 : it->second.number;
}

}  // namespace

// ---- Enter ----

void wifeViewModel::reqEnter(EnterCallback done) {
    gNet::call({.data = request("060100"),
                .ackFunc = bind([this, done](const gNet::Reply* reply) {
                    if (!reply) return;
                    // Mapping comes before done, so the caller finds the model and the wife
                    // records already filled.
                    mappingEnter(reply);
                    if (done) done(reply);
                })});
}

// Each part of the reply stands alone: one that is absent or malformed leaves the earlier values
// as they were.
void wifeViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply || !reply->is_object()) return;
    const reply::Value in(*reply);
    if (const auto unLock = in["unLock"]; unLock.isList()) {
        std::vector<int> ids;
        for (const reply::Value v : unLock)
            if (auto id = v.num(); id && *id > 0 && *id <= INT32_MAX) ids.push_back(static_cast<int>(*id));
        userModel::initUnlockWife(ids);
        // Follows the unlock so that it works on the new set of wives. The replies that change
        // favour or a skill level make the same call.
        userModel::initWifeAdd();
    }
    if (auto pair = energyPair(in["energy"])) data.randomSubpoena.energy = pair;
    // Spelt so on the wire.
    for (const reply::Value row : in["wivies"]) {
        // A row without an id becomes 0, which wifeOf turns into null, so the row is skipped.
        auto* wife = wifeOf(row.num(1).value_or(0));
        if (!wife) continue;
        // Fields are taken one by one: a row of [3, 120] sets the charm of wife 3 to 120 and
        // leaves her place and exp alone.
        if (auto v = row.num(2)) wife->charm = *v;
        if (auto v = row.num(3)) wife->place = *v;
        if (auto v = row.num(4)) wife->exp = *v;
    }
}

// ---- Commands ----

void wifeViewModel::reqSexualBeauty(int wifeID, int imageID, std::function<void(const Gain&)> callback) {
    auto req = request("060101");
    req["wifeID"] = wifeID;
    req["imageID"] = imageID;
    auto finish = bind([this, callback](int64_t miracle, const std::vector<json>& rows, const Gain& gain) {
        data.miracle = miracle;
        data.childinfo = rows;
        if (callback) callback(gain);
    });
    gNet::call({.data = req,
                .ackFunc =
                    [wifeID, finish](const gNet::Reply* reply) {
                        if (!reply) return;
                        // Looked up by id when the reply arrives instead of holding a pointer
                        // since the request. If she is not found, nothing of the reply is applied.
                        auto* wife = wifeOf(wifeID);
                        if (!wife) return;
                        const reply::Value info = reply::Value(*reply)["info"];
                        Gain gain{.wifeID = wifeID};
                        if (auto favor = info.num(1)) {
                            // Must come before setFavor: 120 in the record and 125 in the reply
                            // give a gain of 5, but after the write the difference would be 0. The
                            // exp below follows the same order.
                            gain.favor = minus(*favor, wife->favor);
                            wife->setFavor(*favor);
                        }
                        // This is the new total, not an amount to add.
                        if (auto gold = info.num(2)) userModel::data.gold = *gold;
                        if (auto exp = info.num(3)) {
                            gain.exp = minus(*exp, wife->exp);
                            wife->exp = *exp;
                        }
                        const auto rows = childRows(reply::Value(*reply)["child"]);
                        addBirths(*wife, rows);
                        lastChild(rows, gain);
                        // The new favour may bring a skill into force.
                        userModel::initWifeAdd();
                        // Comes last, so the callback reads records that already hold the reply.
                        // An absent miracle value becomes 0, which stands for no multiplied gain.
                        finish(info.num(4).value_or(0), rows, gain);
                    },
                // The wife, the ingots and the child are the player's, whatever screen is shown.
                .owner = life::Owner::run()});
}

void wifeViewModel::reqGrantRewardBeauty(int wifeID, int propID,
                                         std::function<void(int64_t favor, int64_t charm)> callback) {
    auto req = request("060102");
    req["wifeID"] = wifeID;
    req["propID"] = propID;
    // Wrapped in bind although it uses no this, because the callback comes from the caller; the
    // record changes below do not depend on it.
    auto finish = bind([callback](int64_t favor, int64_t charm) {
        if (callback) callback(favor, charm);
    });
    gNet::call({.data = req,
                .ackFunc =
                    [wifeID, propID, finish](const gNet::Reply* reply) {
                        if (!reply) return;
                        auto* wife = wifeOf(wifeID);
                        if (!wife) return;
                        const reply::Value info = reply::Value(*reply)["info"];
                        int64_t favorGain = 0, charmGain = 0;
                        if (auto favor = info.num(1)) {
                            favorGain = minus(*favor, wife->favor);
                            wife->setFavor(*favor);
                        }
                        if (auto count = info.num(2)) {
                            auto it = userModel::data.props.find(propID);
                            // The reply gives the count left, so it replaces the old number, with
                            // anything negative held at 0. An item without a record is not created
                            // here.
                            if (it != userModel::data.props.end()) it->second.number = std::max<int64_t>(*count, 0);
                        }
                        if (auto charm = info.num(3)) {
                            charmGain = minus(*charm, wife->charm);
                            wife->charm = *charm;
                        }
                        userModel::initWifeAdd();
                        finish(favorGain, charmGain);
                    },
                .owner = life::Owner::run()});
}

// The request names no wife; the reply tells who came, in the second place of its energy list.
void wifeViewModel::reqRandomSubpoena(int imageID, std::function<void(const Gain&)> callback) {
    auto req = request("060103");
    req["imageID"] = imageID;
    auto finish = bind([this, callback](const std::optional<Energy>& pair, int64_t miracle,
                                        const std::vector<json>& rows, const Gain& gain) {
        data.miracle = miracle;
        // A gain without a wife has id 0 and leaves the last summoned wife in place, so getIndex
        // goes on answering for her.
        if (gain.wifeID > 0) data.randomSubpoena.wifeID = gain.wifeID;
        if (pair) data.randomSubpoena.energy = pair;
        data.childinfo = rows;
        if (callback) callback(gain);
    });
    gNet::call({.data = req,
                .ackFunc =
                    [finish](const gNet::Reply* reply) {
                        if (!reply) return;
                        const reply::Value energy = reply::Value(*reply)["energy"];
                        Gain gain;
                        std::vector<json> rows;
                        // A wife the player does not have gains nothing and bears nothing here.
                        if (auto* wife = wifeOf(energy.num(2).value_or(0))) {
                            gain.wifeID = wife->wifeID;
                            if (auto exp = energy.num(3)) {
                                gain.exp = minus(*exp, wife->exp);
                                wife->exp = *exp;
                            }
                            rows = childRows(reply::Value(*reply)["child"]);
                            addBirths(*wife, rows);
                            lastChild(rows, gain);
                        }
                        // Runs even when the wife is unknown, so the energy and miracle are still
                        // taken over. The energy pair is nested as the first entry of the list.
                        finish(energyPair(energy.at(1)), energy.num(4).value_or(0), rows, gain);
                    },
                .owner = life::Owner::run()});
}

void wifeViewModel::reqRecoverEnergy(int propID, std::function<void()> callback) {
    auto req = request("060104");
    req["propID"] = propID;
    auto finish = bind([this, callback](const std::optional<Energy>& pair) {
        if (pair) data.randomSubpoena.energy = pair;
        if (callback) callback();
    });
    gNet::call({.data = req,
                .ackFunc =
                    [propID, finish](const gNet::Reply* reply) {
                        if (!reply) return;
                        // Applied for any reply, even when its energy pair cannot be read; in that
                        // case finish leaves the old energy standing.
                        userModel::award(userModel::AwardList{{2, propID, 0, -1}});
                        finish(energyPair(reply::Value(*reply)["energy"]));
                    },
                .owner = life::Owner::run()});
}

void wifeViewModel::reqUpSkill(const UpSkill& args, std::function<void()> callback) {
    auto* wife = wifeOf(args.wifeID);
    auto* skill = wife ? modelTables::itemAt(wife->skill, args.index) : nullptr;
    // Without the wife or the skill, no request is sent and the callback is never called.
    if (!skill) return;
    auto req = request("060105");
    req["wifeID"] = args.wifeID;
    req["skillID"] = skill->skillID;
    auto finish = bind([callback] {
        if (callback) callback();
    });
    // Copied because args is a reference that may be gone when the reply arrives.
    const int wifeID = args.wifeID, index = args.index;
    const int64_t needExp = args.needExp;
    gNet::call({.data = req,
                // The reply carries nothing to read: the exp shown as needed is what is spent.
                .ackFunc =
                    [wifeID, index, needExp, finish](const gNet::Reply* reply) {
                        if (!reply) return;
                        // Found again by position, since a pointer taken at the request could
                        // dangle if the skill list had changed meanwhile.
                        auto* w = wifeOf(wifeID);
                        auto* s = w ? modelTables::itemAt(w->skill, index) : nullptr;
                        if (!s) return;
                        // With 500 exp and a needExp of 120 she keeps 380, and the skill rises by
                        // exactly one level.
                        w->exp = minus(w->exp, needExp);
                        ++s->lv;
                        userModel::initWifeAdd();
                        finish();
                    },
                .owner = life::Owner::run()});
}

void wifeViewModel::reqOnekeySubpoena(std::function<void()> callback) {
    // The whole ackFunc is bound to this model, as it writes only the model's data and leaves the
    // player's records alone.
    gNet::call({.data = request("060106"),
                .ackFunc = bind([this, callback](const gNet::Reply* reply) {
                    if (!reply) return;
                    if (auto pair = energyPair(reply::Value(*reply)["energy"]))
                        data.randomSubpoena.energy = pair;
                    // Emptied for each reply, so rows of an earlier summons are not shown or
                    // written again.
                    data.expInfo.clear();
                    for (const reply::Value row : reply::Value(*reply)["exp"]) {
                        auto* wife = wifeOf(row.num(1).value_or(0));
                        auto exp = row.num(2);
                        if (!wife || !exp) continue;
                        // The new exp is only stored here. Her record keeps the old value until
                        // addWifeExp, which is what lets expGain work out the gain. The third
                        // entry is a list, and its length is the number of miracles.
                        data.expInfo.push_back({wife->wifeID, *exp, static_cast<int64_t>(row.at(3).size())});
                    }
                    if (callback) callback();
                })});
}

// ---- Queries ----

std::pair<std::vector<int>, std::vector<int>> wifeViewModel::getDeblockBeauty() {
    std::pair<std::vector<int>, std::vector<int>> lists;
    // An isLock of 0 means won; any other value puts her in the second list. The order within each
    // list is that of the wives container.
    for (const auto& [id, wife] : userModel::data.wives) (wife.isLock == 0 ? lists.first : lists.second).push_back(id);
    return lists;
}

std::optional<int> wifeViewModel::getIndex() const {
    const auto unlocked = getDeblockBeauty().first;
    auto it = std::find(unlocked.begin(), unlocked.end(), data.randomSubpoena.wifeID);
    if (it == unlocked.end()) return std::nullopt;
    // With 2, 5 and 9 unlocked and wife 5 summoned last, the answer is 2.
    return static_cast<int>(it - unlocked.begin()) + 1;
}

// The level is the one to be reached, so a caller asking about the next rise passes the current
// level plus one.
std::optional<int64_t> wifeViewModel::skillNeedExp(int skillType, int level) {
    const auto* levels = modelTables::cfgRow("wifeSkillExp", skillType);
    return reply::Value(levels).at(level).num(2);
}

bool wifeViewModel::isAddSkillLv(int wifeID) {
    const auto* wife = wifeOf(wifeID);
    if (!wife) return false;
    return std::any_of(wife->skill.begin(), wife->skill.end(), [wife](const wifeModel::WifeSkill& s) {
        // A skill counts only below its top level and once her favour has reached the skill's own
        // threshold. A skill at level 3 then looks up level 4, and exp equal to the need is
        // enough; a missing table entry means no rise.
        if (s.lv >= s.maxLV || s.favor > wife->favor) return false;
        const auto need = skillNeedExp(s.skillType, s.lv + 1);
        return need && *need <= wife->exp;
    });
}

bool wifeViewModel::getAwardRed() const {
    return std::any_of(data.grandRewardProps.begin(), data.grandRewardProps.end(),
                       [](int id) { return propCount(id) > 0; });
}

std::string wifeViewModel::getWifeText(int wifeID) {
    const auto& lines = wifeModel::getAllSpeackText(wifeID);
    if (lines.empty()) return "";
    // The draw counts from 1, hence the minus 1. The empty case has to be answered first, as there
    // would be no valid index.
    return lines[static_cast<size_t>(fix::random(static_cast<int64_t>(lines.size())) - 1)];
}

const std::vector<std::string>& wifeViewModel::getAddArrt() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The label of code 1 is at index 0.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        for (int code = 1; code <= 11; ++code) t.push_back(wifeModel::attrCodeLabel(code));
        return t;
    }();
    return texts;
}

// Second step of the one-key summons. Read expGain before this, since afterwards it gives 0 for
// the rows written. The values are totals, so a repeated call adds nothing twice.
void wifeViewModel::addWifeExp() {
    for (const auto& row : data.expInfo)
        if (auto* wife = wifeOf(row.wifeID)) wife->exp = row.exp;
}

int64_t wifeViewModel::expGain(const ExpRow& row) {
    const auto* wife = wifeOf(row.wifeID);
    // A record of 900 and a row of 950 give 50. A wife not found counts from 0, so the row's full
    // exp is the gain.
    return minus(row.exp, wife ? wife->exp : 0);
}

int64_t wifeViewModel::miracleMultiple() {
    const auto multiple = modelTables::intField(modelTables::cfgRow("miracle", kWifeMiracle), "multiple");
    return multiple && *multiple > 0 ? *multiple : 1;
}

int64_t wifeViewModel::energyCap() {
    // An absent cap and a negative one both become 0.
    return std::max<int64_t>(userModel::getEnergy().value_or(0), 0);
}

}  // namespace scene::home
