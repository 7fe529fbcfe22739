/*
 * Keeps the affairs record in step with the server and works out what the view shows from it.
 * Replies overwrite the record through fieldMapping, while a regained affair and a used order
 * change it locally without one. Questions come from the configuration by the IDs in the record,
 * and the reward preview adds the player's office level and production. Times and counts are added
 * with saturation, so extreme server values end at the int64 limits instead of overflowing.
 */
#include "scene/home/affairsViewModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gamelib/gNet.h"
#include "gamelib/gReq.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "tools/timelib.h"

namespace scene::home {

namespace {

using nlohmann::json;

// Within the int64 range whatever the server sends.
int64_t satAdd(int64_t a, int64_t b) {
    int64_t r = 0;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    // A sum can only overflow when both operands have the same sign, so the sign of b alone tells
    // which limit was passed.
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

void affairsViewModel::reqEnter(EnterCallback done) {
    sendEnter(std::move(done), {{"guid", userModel::data.guid}});
}

// Without a reply the record keeps its present values.
void affairsViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply) return;
    fieldMapping(data.affairs, reply::Value(*reply)["affairs"].json());
}

void affairsViewModel::fieldMapping(AffairsRecord& record, const json& array) {
    if (!array.is_array()) return;
    // The order here is the order of the positions in the array. For values 5, 1700, 2, 7 the
    // count is 5, the cool time 1700, the affair 2 and the question 7. Reordering this list
    // silently mixes up the fields.
    int64_t* fields[] = {&record.lastTimes, &record.coolTime, &record.affairsID, &record.questionID};
    for (int k = 1; k <= 4; ++k)
        if (auto v = modelTables::asInt(modelTables::atPosition(array, k))) *fields[k - 1] = *v;
}

propModel::Prop affairsViewModel::getAddTimesPropModel() {
    return propModel::heldRecord(addTimesPropID);
}

std::optional<AffairsQuestion> affairsViewModel::getQuestionConfig() const {
    const json* row = modelTables::cfgRow("affairs", data.affairs.affairsID);
    for (const reply::Value q : reply::Value(row)["question"]) {
        // An entry without a questionID yields an empty optional, which never equals the wanted ID
        // and is therefore skipped.
        if (q.num("questionID") != data.affairs.questionID) continue;
        AffairsQuestion out{
            .questionID = data.affairs.questionID, .questionTxt = q.text("questionTxt"), .answer = {}};
        for (const reply::Value a : q["answer"])
            out.answer.push_back({.answerID = a.num("answerID").value_or(0),
                                  .answerTxt = a.text("answerTxt"),
                                  .rewardFormat = userModel::toAwardList(a["rewardFormat"].json())});
        return out;
    }
    return std::nullopt;
}

// Fills the variable amounts into a copy of the configured reward. With affair 1, office level 5
// and a production of 2000, the amount is 5000 + 0.1 * 5 * 2000 = 6000.
userModel::AwardList affairsViewModel::getAnswerAward(const AffairsAnswer& answer) const {
    static const int kAttribute[] = {2, 3, 1};  // brains, political, charm by affair kind
    const int64_t office = userModel::data.officeLV;
    double base = 0;
    const int64_t kind = data.affairs.affairsID;
    // For any other affair the amount stays 0, and that 0 also replaces what is configured in
    // entries of kind 1 to 3.
    if (kind >= 1 && kind <= 3)
        base = 5000 + 0.1 * static_cast<double>(office) *
                          static_cast<double>(userModel::getProducingNumber(kAttribute[kind - 1]));
    base = std::floor(base);
    // Converting a double beyond the int64 range is undefined, so the limit is tested just below
    // 2^63, before the cast.
    const int64_t amount = base >= 9.2e18 ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(base);
    auto list = answer.rewardFormat;
    for (auto& e : list) {
        // Only entries with 1 in front are adjusted; all others keep their configured amount.
        if (e[0] != 1) continue;
        if (e[1] >= 1 && e[1] <= 3) e[3] = amount;
        if (e[1] == 5) e[3] = office;
    }
    return list;
}

int64_t affairsViewModel::cool() {
    return modelTables::intField(modelTables::clientRow("producing", 4), "cool").value_or(1800);
}

int64_t affairsViewModel::cap() {
    return userModel::getProducingMax(4).value_or(0);
}

// The record's cool time is when the running cool-down began. Begun at 1000 with a cool-down of
// 1800, it has 300 left at 2500 and -200 at 3000; zero or less means an affair is due.
int64_t affairsViewModel::getAffairsCoolTime() const {
    const int64_t due = satAdd(cool(), data.affairs.coolTime);
    const int64_t now = timelib::getCurTime();
    int64_t left = 0;
    if (__builtin_sub_overflow(due, now, &left)) return due > 0 ? std::numeric_limits<int64_t>::max() : 0;
    return left;
}

void affairsViewModel::addAffairsTimes() {
    // A count below 0 from the server starts again from 0: one regain always shows an affair.
    data.affairs.lastTimes = satAdd(std::max<int64_t>(data.affairs.lastTimes, 0), 1);
    // Moves on by one cool-down and not to the present time, so time already waited is kept. From
    // 1000 with 1800 it becomes 2800; if the clock stands at 5000, the next affair is due at once
    // too.
    data.affairs.coolTime = satAdd(data.affairs.coolTime, cool());
}

// The reply is handled in two parts. The reward is booked under an owner that outlasts the screen,
// while the record and the callback go through finish, which is bound to this model.
void affairsViewModel::reqProgressAffairs(int64_t answerID,
                                          std::function<void(const userModel::AwardList&)> done) {
    auto finish = bind([this, done](const json& affairs, const userModel::AwardList& reward) {
        // The record is replaced before done runs, because the view redraws from it.
        fieldMapping(data.affairs, affairs);
        if (done) done(reward);
    });
    gNet::call({.data = {{"cmd", "030301"}, {"guid", userModel::data.guid}, {"answerID", answerID}},
                .ackFunc =
                    [finish](const gNet::Reply* reply) {
                        // Without a reply nothing is booked, the record stays and done is not
                        // called.
                        if (!reply) return;
                        const json& rewardJson = reply::Value(*reply)["reward"].json();
                        const auto reward = userModel::toAwardList(rewardJson);
                        // The reward is the player's whatever screen shows when the reply comes.
                        userModel::award(reward);
                        finish(reply::Value(*reply)["affairs"].json(), reward);
                    },
                .owner = life::Owner::run()});
}

// Adds the orders used to the count on success and leaves the cool time alone. A negative n adds
// nothing.
void affairsViewModel::reqUseProp(std::function<void()> done, int64_t n) {
    gReq::reqUseProp({.propID = addTimesPropID, .num = n, .attach = ""},
                     bind([this, done, n](const json&, const userModel::AwardList&) {
                         data.affairs.lastTimes = satAdd(data.affairs.lastTimes, std::max<int64_t>(n, 0));
                         if (done) done();
                     }));
}

}  // namespace scene::home
