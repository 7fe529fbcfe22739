/*
 * Keeps the state of city visits and exchanges it with the server: luck and stamina with their
 * times, the relief counters, the auto-relief settings and the stage reached with wives. Visits
 * and the stamina pill are checked locally first, with a toast on refusal, and then sent. An ack
 * writes the player's record in userModel, then runs a bound callback that updates this model and
 * calls the view. The info block of a visit reply feeds both sides, through baseInfoToRecord and
 * mappintBaseInfo. A visit's result becomes an Outcome, from which getFindbuild picks the place to
 * show and marryAnimation unlocks a wife.
 */
#include "scene/map/findViewModel.h"

#include <algorithm>
#include <array>
#include <limits>

#include "gamelib/Screen.h"
#include "gamelib/fix.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_celebrate.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "tools/timelib.h"

namespace scene::map {

namespace {

using nlohmann::json;

constexpr int64_t kMaxInt64 = std::numeric_limits<int64_t>::max();

// Clamps before narrowing, so a large int64 ends at a bound instead of wrapping. Both bounds must
// fit an int, with lo no greater than hi.
int clampInt(int64_t v, int64_t lo, int64_t hi) {
    return static_cast<int>(std::clamp(v, lo, hi));
}

// Gives one four-element array per award, the row shape that reqReward relies on when it changes
// the amount at index 3.
json toJson(const userModel::AwardList& list) {
    json out = json::array();
    for (const auto& e : list) out.push_back({e[0], e[1], e[2], e[3]});
    return out;
}

// The lowest int64 has no positive counterpart, and negating it would overflow, so it becomes the
// highest value instead.
int64_t negated(int64_t v) {
    return v == std::numeric_limits<int64_t>::min() ? kMaxInt64 : -v;
}

// Looks up without inserting, so an unknown ID leaves the record unchanged and gives null. The
// pointer leads into userModel's own entry: changes through it are changes to the record.
wifeModel::Wife* wifeOf(int wifeID) {
    auto it = userModel::data.wives.find(wifeID);
    return it != userModel::data.wives.end() ? &it->second : nullptr;
}

// The base-info block's silver and grain belong to the record whatever screen is shown.
void baseInfoToRecord(const reply::Value& info) {
    // Grain comes first and silver second here, the reverse of the source list in reqRelieve. A
    // number that can't be read leaves the old amount standing, and a negative one is stored as 0.
    const reply::Value resources = info.at(4);
    if (auto food = resources.num(1)) userModel::data.food = std::max<int64_t>(0, *food);
    if (auto money = resources.num(2)) userModel::data.money = std::max<int64_t>(0, *money);
}

// Counts and game times from a reply are held far inside the int64 range, so that no sum or
// product of the counters can overflow whatever the server sends.
constexpr int64_t kSane = int64_t{1} << 40;
int64_t sane(int64_t v) {
    return std::clamp(v, -kSane, kSane);
}

// A count is of no use without its time, so both must be readable. On an empty result the callers
// keep the point they already have.
std::optional<gFunc::Point> toPoint(const reply::Value& pair) {
    auto count = pair.num(1);
    auto time = pair.num(2);
    if (!count || !time) return std::nullopt;
    return gFunc::Point{sane(*count), sane(*time)};
}

const std::array<std::string, 5> kGreetings = {"客气地对你点了点头", "回头对你微微一笑", "对你产生了好感",
                                                "欣然地过来跟你攀谈起来", "含情脉脉地看着你"};

// A row without a readable place falls back to place 1, and others are held within 1 to kPlaces,
// so the result can serve as a place number on the street.
std::optional<findViewModel::Build> buildOf(const json* row) {
    if (!row || !row->is_object()) return std::nullopt;
    findViewModel::Build b;
    b.place = clampInt(modelTables::intField(row, "place").value_or(1), 1, findViewModel::kPlaces);
    b.name = modelTables::textField(row, "name");
    b.bMarry = modelTables::textField(row, "bMarry");
    b.aMarry = modelTables::textField(row, "aMarry");
    return b;
}

// Sum of prices of n reliefs from `first` in steps of kReliefStep, saturated.
int64_t reliefTotal(__int128 n, __int128 first) {
    // The sum is arithmetic: with a step of s, 3 reliefs from 5s cost 5s + 6s + 7s = 18s, which is
    // 3 * 5s + s * 3 * 2 / 2. Bounding n by kSane first keeps the 128-bit product from
    // overflowing; the result is then capped at the int64 maximum.
    if (n <= 0) return 0;
    if (n > kSane) return kMaxInt64;
    const __int128 total = n * first + static_cast<__int128>(findViewModel::kReliefStep) * n * (n - 1) / 2;
    return total > kMaxInt64 ? kMaxInt64 : static_cast<int64_t>(total);
}

// Whether the resource of the auto-relief covers a cost; the refusal's toast otherwise. Both
// boxes ticked: either resource alone is enough.
bool coversRelief(int autoType, int64_t cost) {
    // With auto-relief off none of the three conditions applies, so any cost passes without a
    // toast. At most one refusal can be set, as each condition asks for a different autoType.
    const auto& d = userModel::data;
    const char* refusal = nullptr;
    if (autoType == findViewModel::kAutoSilver && d.money < cost) refusal = "银两不足，无法赈灾！";
    if (autoType == findViewModel::kAutoGrain && d.food < cost) refusal = "粮食不足，无法赈灾！";
    if (autoType == findViewModel::kAutoBoth && d.money < cost && d.food < cost) refusal = "资源不足，无法赈灾！";
    if (refusal) gUI::toast(refusal);
    return refusal == nullptr;
}

}  // namespace

// Gives 0 for outcomes that concern no wife. The cast loses nothing for outcomes built by
// toOutcome, which rejects IDs beyond the int range.
int findViewModel::Outcome::wifeID() const {
    return fType == 1 ? static_cast<int>(reply::Value(data).num(1).value_or(0)) : 0;
}

bool findViewModel::Outcome::won() const {
    return fType == 1 && reply::Value(data).num(2).value_or(0) == 1;
}

// Turns a [kind, details] pair into a uniform Outcome. Kind 1 must bring a positive wife ID and a
// flag, or the whole pair is refused; kinds 2 and 3 carry award rows; kind 4 carries no data.
std::optional<findViewModel::Outcome> findViewModel::toOutcome(const json& list) {
    const reply::Value pair(list);
    auto kind = pair.num(1);
    if (!kind || *kind < 1 || *kind > 4) return std::nullopt;
    Outcome o;
    o.fType = static_cast<int>(*kind);
    const json& d = pair.at(2).json();
    if (o.fType == 1) {
        auto wife = pair.at(2).num(1);
        auto flag = pair.at(2).num(2);
        if (!wife || !flag || *wife <= 0 || *wife > std::numeric_limits<int>::max()) return std::nullopt;
        // Any flag other than 1 is stored as 0, so won() has just two cases to tell apart.
        o.data = json::array({*wife, *flag == 1 ? 1 : 0});
    } else if (o.fType == 2 || o.fType == 3) {
        o.data = toJson(userModel::toAwardList(d));
    }
    return o;
}

void findViewModel::reqEnter(EnterCallback done) {
    sendEnter(std::move(done), {{"guid", userModel::data.guid}});
}

void findViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply) return;
    const reply::Value in(*reply);
    mappintBaseInfo(in["info"].json());
    baseInfoToRecord(in["info"]);
    // Without a list the stages already known are kept. With one, even an empty one, they are
    // replaced as a whole.
    if (!in["wives"].isList()) return;
    data.findWife.clear();
    for (const reply::Value w : in["wives"]) {
        auto id = w.num(1);
        auto stage = w.num(2);
        // An entry without a usable ID is skipped, while a missing stage counts as 1 and others
        // are held within 1 to 5, the range of the greetings.
        if (!id || *id <= 0 || *id > std::numeric_limits<int>::max()) continue;
        data.findWife.emplace_back(static_cast<int>(*id), clampInt(stage.value_or(1), 1, 5));
    }
}

// Updates field by field: whatever can't be read in the block keeps its present value, and an
// empty block changes nothing.
void findViewModel::mappintBaseInfo(const json& block) {
    const reply::Value info(block);
    if (info.size() == 0) return;
    if (auto p = toPoint(info.at(1))) data.luck = p;
    if (auto p = toPoint(info.at(2))) data.power = p;
    const reply::Value times = info.at(3);
    if (auto v = times.num(1, {0, kSane})) data.dTimes = *v;
    if (auto v = times.num(2, {0, kSane})) data.lTimes = *v;
    const auto& kept = userModel::sceneData.findData;
    const reply::Value autoBlock = info.at(5);
    // A value other than -1 is a choice the player made through setAutoLuck or setAutoType, and it
    // wins over the server's. The acks of both visit requests reset findData to its defaults
    // before this block is mapped.
    if (kept.autoLuck != -1)
        data.autoLuck = kept.autoLuck;
    else if (auto v = autoBlock.num(1))
        data.autoLuck = clampInt(*v, 1, kLuckCap);
    if (kept.autoType != -1)
        data.autoType = kept.autoType;
    else if (auto v = autoBlock.num(2))
        data.autoType = clampInt(*v, kAutoNone, kAutoGrain);
}

int64_t findViewModel::physicalMax() {
    return userModel::getPhysicalMax().value_or(0);
}

// Recomputes each counter from its stored count, cap, last time and cool time. A counter that
// hasn't arrived stays unset. The visit requests call this before their checks, so that these
// judge the recomputed values.
void findViewModel::refreshCounters() {
    if (data.luck) data.luck = gFunc::calPoint(data.luck->count, kLuckCap, data.luck->lastTime, data.luckCoolTime);
    if (data.power)
        data.power = gFunc::calPoint(data.power->count, physicalMax(), data.power->lastTime, data.physicsCoolTime);
}

// Time left until the next point is due, never below 0. With a last time of 1000 and a cool time
// of 300 it gives 200 at time 1100, and 0 from 1300 on. The sum is done in 128 bits so that it
// can't overflow.
int64_t findViewModel::powerWait() const {
    if (!data.power) return 0;
    const __int128 due = static_cast<__int128>(data.power->lastTime) + data.physicsCoolTime - timelib::getCurTime();
    return static_cast<int64_t>(std::clamp<__int128>(due, 0, kMaxInt64));
}

bool findViewModel::checkCanLook() const {
    if (luck() < kVisitLuck) {
        gUI::toast("运势小于2，无法寻访");
        return false;
    }
    // Tests the price of the next single relief: after dTimes reliefs that is (1 + dTimes) steps,
    // so with 4 made it is 5 steps.
    return coversRelief(data.autoType, reliefTotal(1, static_cast<__int128>(kReliefStep) * (1 + data.dTimes)));
}

// For ingots the price comes from the luck band in findLuckGold; for any other kind it is the next
// relief's price. Empty means that no band holds the present luck.
std::optional<int64_t> findViewModel::getNeedValue(std::optional<int> kind) {
    if (kind != kIngots) return reliefTotal(1, static_cast<__int128>(kReliefStep) * (1 + data.dTimes));
    // Raises a negative luck to 0 in the model itself, so that a band starting at 0 can match it.
    if (data.luck && data.luck->count < 0) data.luck->count = 0;
    const int64_t l = luck();
    for (const json* row : modelTables::cfgRows("findLuckGold")) {
        auto lo = modelTables::intField(row, "min");
        auto hi = modelTables::intField(row, "max");
        auto price = modelTables::intField(row, "luckGold");
        // Both ends of a band belong to it, and the first matching row decides. Rows lacking one
        // of the three numbers are passed over.
        if (lo && hi && price && *lo <= l && l <= *hi) return std::max<int64_t>(0, *price);
    }
    return std::nullopt;
}

int64_t findViewModel::getNeedValueOne() const {
    // Each visit takes kVisitLuck and is topped up to autoLuck first, and once more after the
    // last visit; greedy top-ups make the count of reliefs ceil((autoLuck - luck) / 2) + stamina.
    const __int128 stamina = std::max<int64_t>(0, power());
    // With autoLuck 20, luck 15, stamina 3 and a visit cost of 2, need is 20 - 15 + 6 = 11, which
    // rounds up to 6 reliefs. With luck 30 it is -4: the luck lasts for every visit and still ends
    // above the threshold, so nothing is paid.
    const __int128 need = static_cast<__int128>(data.autoLuck) - luck() + kVisitLuck * stamina;
    if (need <= 0) return 0;
    const __int128 reliefs = (need + kVisitLuck - 1) / kVisitLuck;
    return reliefTotal(reliefs, static_cast<__int128>(kReliefStep) * (1 + static_cast<__int128>(data.dTimes)));
}

// A missing freeLuck entry counts as 0 free turns.
bool findViewModel::isFreeLuck() const {
    const auto free = modelTables::intField(userModel::getVipConfig(), "freeLuck").value_or(0);
    return free > data.lTimes;
}

bool findViewModel::getIsOpen() const {
    return userModel::data.officeLV >= userModel::data.findOpenOfficeLV;
}

// Stored twice on purpose: the model's copy goes out with the next visit, and the copy in
// sceneData lets mappintBaseInfo keep the choice when a reply brings the server's older setting.
void findViewModel::setAutoType(bool silver, bool grain) {
    data.autoType = silver && grain ? kAutoBoth : silver ? kAutoSilver : grain ? kAutoGrain : kAutoNone;
    userModel::sceneData.findData.autoType = data.autoType;
}

void findViewModel::setAutoLuck(int threshold) {
    data.autoLuck = clampInt(threshold, 1, kLuckCap);
    userModel::sceneData.findData.autoLuck = data.autoLuck;
}

void findViewModel::reqReward(std::function<void(const gNet::Reply&)> done, std::function<void()> unreadable) {
    refreshCounters();
    if (!checkCanLook()) return;
    auto req = request("160101");
    req["autoType"] = data.autoType;
    req["autoLuck"] = data.autoLuck;
    // Whatever touches this model sits in the two bound callbacks. The ack captures only these,
    // not the model, so its changes to the record don't depend on it.
    auto finish = bind([this, done](const Outcome& outcome, const gNet::Reply& reply) {
        data.fType = outcome.fType;
        data.award = outcome.data;
        mappintBaseInfo(reply::Value(reply)["info"].json());
        if (done) done(reply);
    });
    // The visit was made all the same: its luck and stamina are the model's too.
    auto unread = bind([this, unreadable](const gNet::Reply& reply) {
        mappintBaseInfo(reply::Value(reply)["info"].json());
        if (unreadable) unreadable();
    });
    gNet::call({.data = req,
                .ackFunc =
                    [finish, unread](const gNet::Reply* reply) {
                        if (!reply) return;
                        userModel::sceneData.findData = {};
                        const reply::Value in(*reply);
                        auto outcome = toOutcome(in["reward"].json());
                        if (!outcome) {
                            // Even without a readable result the info block still counts: silver
                            // and grain go to the record, and the unread callback maps the
                            // counters.
                            baseInfoToRecord(in["info"]);
                            unread(*reply);
                            gNet::reportDataFailure("160101");
                            return;
                        }
                        if (outcome->won()) {
                            const auto* wife = wifeOf(outcome->wifeID());
                            // Only a wife already unlocked gets the award here. One still locked
                            // is left as she is, because marryAnimation unlocks her and needs to
                            // find her locked to play.
                            if (wife && wife->isLock == 0) userModel::award(userModel::AwardList{{4, outcome->wifeID(), 1, 1}});
                        } else if (outcome->fType == 2) {
                            userModel::award(outcome->data);
                        } else if (outcome->fType == 3) {
                            // A loss goes through award() with its amounts negated, 500 becoming
                            // -500. The outcome handed on, and so data.award, keeps the negative
                            // amounts.
                            for (auto& e : outcome->data) e[3] = negated(e[3].get<int64_t>());
                            userModel::award(outcome->data);
                        }
                        // Comes after the awards so that the server's totals for silver and grain
                        // replace the locally added ones.
                        baseInfoToRecord(in["info"]);
                        finish(*outcome, *reply);
                    },
                // Silver, grain and wives are the player's, whatever screen is shown when it comes.
                .owner = life::Owner::run()});
}

void findViewModel::reqProp(std::function<void(const gNet::Reply&)> done) {
    auto it = userModel::data.props.find(kStaminaPill);
    if (it == userModel::data.props.end() || it->second.number < 1) {
        gUI::toast("体力丹不足");
        return;
    }
    auto req = request("160102");
    req["propID"] = kStaminaPill;
    auto finish = bind([this, done](const gNet::Reply& reply) {
        if (auto count = reply::Value(reply)["info"].at(2).num(1)) {
            // Only the count is new; the running recovery time is kept, and the current time
            // serves when no stamina had been received yet.
            const int64_t time = data.power ? data.power->lastTime : timelib::getCurTime();
            data.power = gFunc::Point{sane(*count), time};
        }
        if (done) done(reply);
    });
    gNet::call({.data = req,
                .ackFunc =
                    [finish](const gNet::Reply* reply) {
                        if (!reply) return;
                        if (auto held = reply::Value(*reply)["prop"].num(1))
                            userModel::data.props[kStaminaPill].number = std::max<int64_t>(0, *held);
                        finish(*reply);
                    },
                .owner = life::Owner::run()});
}

void findViewModel::reqRelieve(int reliefType, std::function<void(int64_t gained)> done) {
    auto req = request("160103");
    req["reliefType"] = reliefType;
    auto finish = bind([this, done](const gNet::Reply& reply) {
        const reply::Value info = reply::Value(reply)["info"];
        // Must be read before the new count is stored, since done receives the difference, such as
        // 6 for a luck going from 10 to 16.
        const int64_t before = luck();
        // Only the counts move; the times of both pairs stay the client's.
        if (auto v = info.at(1).num(1))
            data.luck = gFunc::Point{sane(*v), data.luck ? data.luck->lastTime : timelib::getCurTime()};
        if (auto v = info.at(2).num(1))
            data.power = gFunc::Point{sane(*v), data.power ? data.power->lastTime : timelib::getCurTime()};
        if (auto v = info.at(3).num(1, {0, kSane})) data.dTimes = *v;
        if (auto v = info.at(3).num(2, {0, kSane})) data.lTimes = *v;
        if (done) done(luck() - before);
    });
    gNet::call({.data = req,
                .ackFunc =
                    [finish](const gNet::Reply* reply) {
                        if (!reply) return;
                        const reply::Value source = reply::Value(*reply)["source"];
                        if (auto v = source.num(1)) userModel::data.money = std::max<int64_t>(0, *v);
                        if (auto v = source.num(2)) userModel::data.food = std::max<int64_t>(0, *v);
                        if (auto v = source.num(3)) userModel::data.gold = std::max<int64_t>(0, *v);
                        finish(*reply);
                    },
                .owner = life::Owner::run()});
}

void findViewModel::reqOneReward(
    std::function<void(const std::vector<Outcome>&, const std::vector<WifeEntry>&)> done) {
    refreshCounters();
    const int64_t total = getNeedValueOne();
    const __int128 need = static_cast<__int128>(kVisitLuck) * power();
    // With auto-relief off the luck at hand must pay for every visit: at a cost of 2, a stamina of
    // 5 needs 10, and a luck of 9 is refused. With it on, coversRelief judges the cost of all the
    // top-ups instead.
    if (data.autoType == kAutoNone && luck() < need) {
        gUI::toast("运势小于" + std::to_string(static_cast<int64_t>(std::min<__int128>(need, kMaxInt64))) +
                   "，无法一键寻访");
        return;
    }
    if (!coversRelief(data.autoType, total)) return;
    auto req = request("160104");
    req["autoType"] = data.autoType;
    req["autoLuck"] = data.autoLuck;
    auto finish = bind([this, done](const std::vector<Outcome>& outcomes, const std::vector<WifeEntry>& wives,
                                    const gNet::Reply& reply) {
        mappintBaseInfo(reply::Value(reply)["info"].json());
        if (done) done(outcomes, wives);
    });
    gNet::call({.data = req,
                .ackFunc =
                    [finish](const gNet::Reply* reply) {
                        if (!reply) return;
                        userModel::sceneData.findData = {};
                        std::vector<Outcome> outcomes;
                        std::vector<WifeEntry> wives;
                        const reply::Value in(*reply);
                        // An unreadable outcome is left out; the others were decided all the same.
                        for (const reply::Value pair : in["reward"]) {
                            auto o = toOutcome(pair.json());
                            if (!o) continue;
                            if (o->fType == 1) {
                                auto* wife = wifeOf(o->wifeID());
                                if (o->won() && wife && wife->isLock != 0) {
                                    // Unlocked on the spot, whereas a single visit leaves this to
                                    // marryAnimation. The first number of an entry tells the cases
                                    // apart: 0 newly unlocked, 2 won when already unlocked, 1 not
                                    // won or not in the record.
                                    wife->setUnLock();
                                    wives.push_back({0, o->wifeID()});
                                } else if (o->won() && wife) {
                                    userModel::award(userModel::AwardList{{4, o->wifeID(), 1, 1}});
                                    wives.push_back({2, o->wifeID()});
                                } else {
                                    wives.push_back({1, o->wifeID()});
                                }
                            } else if (o->fType == 2) {
                                userModel::award(o->data);
                            } else if (o->fType == 3) {
                                // Takes the amounts as they came, so unlike in reqReward the
                                // outcomes passed on keep them unnegated.
                                userModel::reduce(o->data);
                            }
                            outcomes.push_back(std::move(*o));
                        }
                        baseInfoToRecord(in["info"]);
                        finish(outcomes, wives, *reply);
                    },
                .owner = life::Owner::run()});
}

// Works from the last single visit stored by reqReward. For kinds other than 1 each call draws
// anew, so a caller that needs the same place twice must keep the result.
std::optional<findViewModel::Build> findViewModel::getFindbuild() const {
    const Outcome last{data.fType, data.award};
    return getFindbuild(data.fType, last.wifeID());
}

std::optional<findViewModel::Build> findViewModel::getFindbuild(int fType, int wifeID) {
    const json* rows = modelTables::clientRow("findType", fType);
    std::vector<const json*> list;
    if (rows && rows->is_array())
        for (const auto& r : *rows) list.push_back(&r);
    if (fType == 1) {
        for (const json* r : list)
            if (modelTables::intField(r, "name") == wifeID) return buildOf(r);
        // No row for her: her own place, and no story text.
        if (const auto* wife = wifeOf(wifeID)) {
            Build b;
            b.place = clampInt(wife->place, 1, kPlaces);
            b.name = std::to_string(wifeID);
            return b;
        }
        return std::nullopt;
    }
    if (list.empty()) return std::nullopt;
    // The draw counts from 1, hence the minus one for the index. The empty list has to be ruled
    // out first, as it has no row to draw.
    return buildOf(list[static_cast<std::size_t>(fix::random(static_cast<int64_t>(list.size())) - 1)]);
}

const std::string& findViewModel::greeting(int stage) {
    return kGreetings[static_cast<std::size_t>(std::clamp(stage, 1, 5) - 1)];
}

// Moves the acquaintance on by one stage, up to 5, and returns its greeting: a stage of 2 becomes
// 3 and gives the third line. With rebuilt set, a known wife's stage stays put. A wife not yet
// listed is added at stage 1 either way.
std::string findViewModel::getChat(int wifeID, bool rebuilt) {
    for (auto& [id, stage] : data.findWife) {
        if (id != wifeID) continue;
        if (!rebuilt) stage = std::min(stage + 1, 5);
        return greeting(stage);
    }
    data.findWife.emplace_back(wifeID, 1);
    return greeting(1);
}

void findViewModel::marryAnimation(const Outcome& outcome, std::function<void()> onDone) {
    auto* wife = outcome.won() ? wifeOf(outcome.wifeID()) : nullptr;
    // With no new wife to show, onDone runs at once, so the caller's next step follows in either
    // case.
    if (!wife || wife->isLock == 0) {
        if (onDone) onDone();
        return;
    }
    wife->setUnLock();
    gUI::marryAnimations(outcome.wifeID(), std::move(onDone));
}

}  // namespace scene::map
