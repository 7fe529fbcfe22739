/*
 * Sends the child requests (naming, training, adulthood, seats, vitality) and writes their replies
 * into userModel::data, which holds the children, gold, props and seat count shared with the rest
 * of the client. A typical request tests its conditions locally, sends, and on a reply updates the
 * shared data before running the caller's callback; a null reply changes nothing and the callback
 * is not run. Replies find their child again by id instead of keeping a pointer across the wait.
 * The queries below the requests mostly go through getMinorList, which also brings each minor's
 * vitality up to date, so asking a question here can change the data.
 */
#include "scene/home/childViewModel.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "gamelib/gNet.h"
#include "gamelib/gReq.h"
#include "gamelib/gUI.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "util/numText.h"

namespace scene::home {

namespace {

using nlohmann::json;

// Gives null both for an id that is not in the map and for an entry that holds no child, so
// callers need just one test.
childModel::Child* childOf(int childID) {
    auto it = userModel::data.childs.find(childID);
    return it != userModel::data.childs.end() ? it->second.get() : nullptr;
}

// Positions 1 to 8 of a training tuple: level, exp, the four attributes, vitality and its time.
// A position that is not a number leaves its field as it was.
void applyTraining(childModel::Child& c, const reply::Value& t) {
    // Position 7 goes to trainTimes, the vitality left to spend, and position 8 to trainTime, the
    // time that calTrainTime counts from. Position 9 is not read here because its meaning depends
    // on the request: the miracle value in reqCultivate, the child's id in reqOneKey.
    if (auto v = t.num(1)) c.lv = static_cast<int>(*v);
    if (auto v = t.num(2)) c.exp = *v;
    if (auto v = t.num(3)) c.force = *v;
    if (auto v = t.num(4)) c.brains = *v;
    if (auto v = t.num(5)) c.political = *v;
    if (auto v = t.num(6)) c.charm = *v;
    if (auto v = t.num(7)) c.trainTimes = *v;
    if (auto v = t.num(8)) c.trainTime = *v;
}

// The reply carries the new total, not the price, so it is assigned and not subtracted. Without a
// number there, the gold stays as it was.
void takeGold(const gNet::Reply& r) {
    if (auto gold = reply::Value(r)["info"].num(1)) userModel::data.gold = *gold;
}

bool named(const childModel::Child& c) {
    return !c.nickName.empty();
}
// Strictly below: a child already at getMaxLV is left out of both one-key training and one-key
// restoring.
bool belowCap(const childModel::Child& c) {
    return c.lv < c.getMaxLV();
}

}  // namespace

// The callback gets null on each call, so it tells that the request has come back and carries no
// result.
void childViewModel::reqEnter(EnterCallback done) {
    gReq::reqChild(bind([done] {
        if (done) done(nullptr);
    }));
}

// Compares against adults as well as minors, by exact match.
bool childViewModel::isSameName(const std::string& name) const {
    for (const auto& [id, child] : userModel::data.childs)
        if (child && child->nickName == name) return true;
    return false;
}

void childViewModel::reqChangeName(std::function<void()> callback, const ChangeName& args,
                                   std::function<void()> onUnchanged) {
    // The child's own name has to be tested before isSameName, which would otherwise find this
    // very child and report the name as taken.
    auto* found = childOf(args.childID);
    if (found && found->nickName == args.nickName) {
        if (onUnchanged) onUnchanged();
        return;
    }
    if (isSameName(args.nickName)) {
        gUI::toast("已有孩子叫这个名字！");
        return;
    }
    // Copied out of args, which is a reference that may be gone by the time the reply arrives.
    const int childID = args.childID;
    const std::string nickName = args.nickName;
    auto req = request("150101");
    req["childID"] = childID;
    req["nickName"] = nickName;
    gNet::call({.data = req,
                .ackFunc =
                    [childID, nickName, callback](const gNet::Reply* reply) {
                        if (!reply) return;
                        takeGold(*reply);
                        if (auto* child = childOf(childID)) child->nickName = nickName;
                        if (callback) callback();
                    },
                // The ingots and the name are the player's, whatever screen is shown when the reply comes.
                .owner = life::Owner::run()});
}

void childViewModel::reqCultivate(std::function<void(const gNet::Reply&)> callback, int childID) {
    auto* child = childOf(childID);
    if (!child) return;
    // Tests the stored count as it stands; time that has passed is only added when calTrainTime
    // runs, for instance through getMinorList.
    if (child->trainTimes <= 0) {
        gUI::toast("培养次数不足！");
        return;
    }
    auto req = request("150102");
    req["childID"] = childID;
    // Only the part that touches this view model goes through bind; the child's new values are
    // written outside it, in ackFunc.
    auto finish = bind([this, callback](const gNet::Reply& reply) {
        // A single number here, but an array after reqOneKey, so a reader of data.miracle must
        // know which of the two requests filled it.
        data.miracle = reply::Value(reply)["child"].num(9).value_or(0);
        if (callback) callback(reply);
    });
    gNet::call({.data = req,
                .ackFunc =
                    [childID, finish](const gNet::Reply* reply) {
                        if (!reply) return;
                        // Applied before finish, so the callback already sees the new level and
                        // vitality. A caller that wants the old values must note them before the
                        // request.
                        if (auto* c = childOf(childID)) applyTraining(*c, reply::Value(*reply)["child"]);
                        finish(*reply);
                    },
                .owner = life::Owner::run()});
}

void childViewModel::reqAdult(std::function<void(const gNet::Reply&)> callback, int childID) {
    auto req = request("150103");
    req["childID"] = childID;
    req["imageID"] = 1;
    gNet::call({.data = req,
                .ackFunc =
                    [childID, callback](const gNet::Reply* reply) {
                        if (!reply) return;
                        if (auto* c = childOf(childID)) {
                            // From here on getMinorList leaves the child out, and later minors
                            // move up: when the second of three turns adult, the third goes from
                            // position 3 to 2.
                            c->isAdult = 1;
                            c->calIdentityID();
                        }
                        userModel::data.isHadAdultChild = 1;
                        if (callback) callback(*reply);
                    },
                .owner = life::Owner::run()});
}

void childViewModel::reqExtension(std::function<void()> callback) {
    gNet::call({.data = request("150104"),
                .ackFunc =
                    [callback](const gNet::Reply* reply) {
                        if (!reply) return;
                        takeGold(*reply);
                        // The seat count is advanced locally by one, since only the gold is taken
                        // from the reply. nextSeatPrice then reads the following table entry.
                        ++userModel::data.childSeat;
                        if (callback) callback();
                    },
                .owner = life::Owner::run()});
}

void childViewModel::reqRecoverVitality(std::function<void()> callback, int childID, int propID) {
    auto req = request("150105");
    req["childID"] = childID;
    req["propID"] = propID;
    gNet::call({.data = req,
                .ackFunc =
                    [childID, propID, callback](const gNet::Reply* reply) {
                        if (!reply) return;
                        const reply::Value t = reply::Value(*reply)["child"];
                        if (auto* c = childOf(childID)) {
                            // This tuple starts with the vitality; in reqOneRestore the id comes
                            // first and the same two values sit one position later.
                            if (auto v = t.num(1)) c->trainTimes = *v;
                            if (auto v = t.num(2)) c->trainTime = *v;
                        }
                        // The last number is the amount: one item per restore.
                        userModel::reduce(userModel::AwardList{{2, propID, 0, 1}});
                        if (callback) callback();
                    },
                .owner = life::Owner::run()});
}

void childViewModel::reqOneKey(std::function<void(const OneKeyResults&)> callback) {
    if (!isCanTrain()) {
        gUI::toast("无可培养子嗣");
        return;
    }
    auto finish = bind([this, callback](const json& miracle, const OneKeyResults& result) {
        // Anything but an array becomes an empty one, so after this request data.miracle can be
        // walked without a type test.
        data.miracle = miracle.is_array() ? miracle : json::array();
        if (callback) callback(result);
    });
    gNet::call({.data = request("150106"),
                .ackFunc =
                    [finish](const gNet::Reply* reply) {
                        if (!reply) return;
                        OneKeyResults result;
                        const reply::Value in(*reply);
                        for (const reply::Value t : in["child"]) {
                            auto id = t.num(9);
                            auto* c = id ? childOf(static_cast<int>(*id)) : nullptr;
                            if (!c) continue;
                            // Must run before applyTraining, which overwrites the values compared
                            // here. A child at level 4 whose tuple says 6 gets levels 2 and
                            // lvBefore 4; with no level in the tuple, levels is 0. Adults get the
                            // new values but no result entry.
                            if (c->isAdult == 0)
                                result[c->childID] = {.levels = t.num(1).value_or(c->lv) - c->lv,
                                                      .trainTimesBefore = c->trainTimes,
                                                      .lvBefore = c->lv,
                                                      .nickName = c->nickName};
                            applyTraining(*c, t);
                        }
                        finish(in["miracle"].json(), result);
                    },
                .owner = life::Owner::run()});
}

void childViewModel::reqOneRestore(const OneRestore& options, std::function<void()> callback) {
    const int propID = options.propID;
    // Holding exactly the needed number is enough: with 3 needed, 3 held passes and 2 held stops
    // with the toast.
    if (options.needValue > propNumber(propID)) {
        gUI::toast("道具不足！");
        return;
    }
    auto req = request("150107");
    req["propID"] = propID;
    gNet::call({.data = req,
                .ackFunc =
                    [propID, callback](const gNet::Reply* reply) {
                        if (!reply) return;
                        const reply::Value in(*reply);
                        for (const reply::Value r : in["child"]) {
                            auto id = r.num(1);
                            auto* c = id ? childOf(static_cast<int>(*id)) : nullptr;
                            if (!c) continue;
                            if (auto v = r.num(2)) c->trainTimes = *v;
                            if (auto v = r.num(3)) c->trainTime = *v;
                        }
                        // The reply gives the number left, and the spend is worked out from the
                        // local count: 10 held and 7 left takes off 3. A negative number left
                        // counts as 0, so all 10 go. With no number the props stay untouched.
                        if (auto after = in["props"].num(1)) {
                            // A count that went up is the server's own business, not a spend.
                            const int64_t spent = propNumber(propID) - std::max<int64_t>(*after, 0);
                            if (spent > 0) userModel::reduce(userModel::AwardList{{2, propID, 0, spent}});
                        }
                        if (callback) callback();
                    },
                .owner = life::Owner::run()});
}

// Count and time are stored together because the next call starts from both. Without a known
// maximum the cap passed is 0.
void childViewModel::calTrainTime(childModel::Child& child) {
    const auto cap = userModel::getVitalityMax().value_or(0);
    const auto p = gFunc::calPoint(child.trainTimes, cap, child.trainTime, 10800);
    child.trainTimes = p.count;
    child.trainTime = p.lastTime;
}

// The pointers belong to userModel::data.childs and are for immediate use, not for keeping. The
// order is the map's, and the position functions below depend on it.
std::vector<childModel::Child*> childViewModel::getMinorList() {
    std::vector<childModel::Child*> minors;
    for (auto& [id, child] : userModel::data.childs) {
        if (!child || child->isAdult != 0) continue;
        calTrainTime(*child);
        minors.push_back(child.get());
    }
    return minors;
}

// Positions count from 1, so the second minor gives 2. An adult or unknown id gives no value.
std::optional<int> childViewModel::getchildIdIndex(int childID) {
    const auto minors = getMinorList();
    for (std::size_t i = 0; i < minors.size(); ++i)
        if (minors[i]->childID == childID) return static_cast<int>(i + 1);
    return std::nullopt;
}

// Falls back to 1 when no child fits, even if there are no minors. The level cap plays no part
// here, unlike in isCanTrain.
int childViewModel::getFirstCanTransIndex() {
    const auto minors = getMinorList();
    for (std::size_t i = 0; i < minors.size(); ++i)
        if (named(*minors[i]) && minors[i]->trainTimes > 0) return static_cast<int>(i + 1);
    return 1;
}

// One child must meet all three conditions: a named child without vitality and an unnamed one with
// some do not add up to true.
bool childViewModel::isCanTrain() {
    const auto minors = getMinorList();
    return std::any_of(minors.begin(), minors.end(),
                       [](const auto* c) { return c->trainTimes > 0 && named(*c) && belowCap(*c); });
}

// Not the opposite of isCanTrain: both hold when one child has vitality and another has none, and
// neither holds when all are unnamed or at the cap.
bool childViewModel::isCanRestore() {
    const auto minors = getMinorList();
    return std::any_of(minors.begin(), minors.end(),
                       [](const auto* c) { return c->trainTimes <= 0 && named(*c) && belowCap(*c); });
}

int64_t childViewModel::getRestoreNeedValue() {
    const auto minors = getMinorList();
    return std::count_if(minors.begin(), minors.end(),
                         [](const auto* c) { return c->trainTimes == 0 && named(*c) && belowCap(*c); });
}

// A missing table gives 0, which makes nextSeatPrice return no price.
int64_t childViewModel::maxSeats() {
    const auto* table = modelTables::cfgTable("childSeat");
    return table && table->is_array() ? static_cast<int64_t>(table->size()) : 0;
}

std::optional<int64_t> childViewModel::nextSeatPrice() {
    // With 5 entries and 2 seats the price is read at position 3; with 5 seats there is nothing
    // left to buy.
    if (userModel::data.childSeat >= maxSeats()) return std::nullopt;
    return modelTables::asInt(modelTables::atPosition(modelTables::cfgTable("childSeat"), userModel::data.childSeat + 1));
}

int64_t childViewModel::propNumber(int propID) {
    auto it = userModel::data.props.find(propID);
    return it == userModel::data.props.end() ? 0 : it->second.number;
}

// The index counts from 1, as getchildIdIndex gives it, so 0 puts all lights out. Entries that are
// null, not groups or without an imgS are passed over but still take up a position.
void childViewModel::setLight(int index, const std::vector<engine::ObjectPtr>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto* g = entries[i] ? entries[i]->asGroup() : nullptr;
        if (auto light = g ? g->findPath("imgS") : nullptr) light->isVisible = static_cast<int>(i + 1) == index;
    }
}

}  // namespace scene::home
