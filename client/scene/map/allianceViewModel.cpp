/*
 * Sends the alliance requests and turns their answers into the state that the screens read.
 * Requests made through send are given the command and the player's guid, then pass through
 * baseCall, which handles pushed messages and the alliance's base record before the request's own
 * handler runs. The mapping methods split what they read between data, which belongs to this
 * model, and userModel::data.alliance, which holds the player's own share. Checks that can be made
 * locally, such as waiting times, refuse with a toast before anything is sent.
 */
#include "scene/map/allianceViewModel.h"

#include <algorithm>

#include "data/storageData.h"
#include "engine/time/Clock.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_home.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "tools/timelib.h"

namespace scene::map {

namespace {

using nlohmann::json;

// Positions, levels and member counts are held where table lookups and sums stay sound.
constexpr reply::Range kCounts{0, 1000000000};
constexpr reply::Range kFlags{0, 1};

}  // namespace

allianceViewModel::allianceViewModel() {
    // With no stored UserData the wrapper is built on a null pointer, and upDown ends as 0.
    const reply::Value user(storageData::data.contains("UserData") ? &storageData::data["UserData"] : nullptr);
    data.upDown = user.num("raidViewUpDown", kFlags).value_or(0) == 1 ? 1 : 0;
}

// ---- The record ----

void allianceViewModel::baseCall(gNet::Request request) {
    // The caller's handler is moved out and put inside a wrapper, which then takes its place in
    // the request.
    auto handler = std::move(request.ackFunc);
    request.ackFunc = bind([this, handler](const gNet::Reply* reply) {
        // A missing reply goes straight to the handler, with no state touched.
        if (!reply) {
            if (handler) handler(reply);
            return;
        }
        if (const auto push = allianceRules::pushMessage(reply::Value(reply)["myMsg"].json())) {
            if (push->dialog)
                gUI::showTextOption({.texts = {push->text},
                                     .okListener = push->leaves ? std::function<void()>(gUI::homeORmap) : nullptr,
                                     .showType = 2});
            // When the message means the player has left, the base record is not applied and the
            // handler is not called, so no screen is built for an alliance that is gone.
            if (push->leaves) return;
        }
        // The base record is applied before the handler, which can thus already read the new
        // values from data.
        if (reply::Value(reply)["aBase"]) mappintAllianceBaseInfo((*reply)["aBase"]);
        if (handler) handler(reply);
    });
    gNet::call(std::move(request));
}

// Fields must be a JSON object, as two keys are added to it; requests with nothing to say pass
// json::object(). The callback runs only when a reply has come, so a failed call is silent for
// callers of this method.
void allianceViewModel::send(const char* cmd, json fields, std::function<void(const gNet::Reply&)> done) {
    fields["cmd"] = cmd;
    fields["guid"] = userModel::data.guid;
    baseCall({.data = std::move(fields), .ackFunc = [done = std::move(done)](const gNet::Reply* r) {
                  if (r && done) done(*r);
              }});
}

void allianceViewModel::mappingAllianceInfo(const json& info) {
    const reply::Value in(info);
    auto& a = data.allianceInfo;
    auto& own = userModel::data.alliance;
    a.isRandom = in.num(1, kFlags).value_or(0);
    a.notice = in.text(2);
    // A missing position counts as 4. The two contributions below go to userModel, where the shop
    // reads them.
    a.position = in.num(3, kCounts).value_or(4);
    own.contribution = in.num(4).value_or(0);
    own.contributionAll = in.num(5).value_or(0);
    a.buildID = in.num(6, kCounts).value_or(0);
    a.isOpenBoss = in.num(7, kFlags).value_or(0);
    a.isHintAllianceFight = in.num(8).value_or(1);
    // Rights are worked out again just for a real position; with 0 the previous ones stay.
    if (a.position > 0) data.positionLimit = allianceRules::rightsOf(a.position);
}

void allianceViewModel::mappintAllianceBaseInfo(const json& aBase) {
    const auto b = allianceModel::allianceBaseOf(aBase);
    auto& a = data.allianceInfo;
    auto& own = userModel::data.alliance;
    a.allianceID = own.allianceID = b.allianceID;
    a.name = own.allianceName = b.name;
    // The level is held at 1 or above because caps() looks it up: a level of 0 is stored as 1. The
    // member counts below may be 0 but not negative.
    a.lv = std::clamp<int64_t>(b.lv, 1, kCounts.high);
    own.exp = b.exp;
    a.ownerNickName = b.ownerNickName;
    own.wealth = b.wealth;
    a.curMemberNum = std::clamp<int64_t>(b.curMemberNum, 0, kCounts.high);
    a.totalInfluence = b.totalInfluence;
    a.declaration = b.declaration;
    a.notice = b.notice;
    a.VX = b.VX;
    a.qq = b.qq;
    a.isOpenBoss = b.isOpenBoss;
    a.enterNum = std::clamp<int64_t>(b.enterNum, 0, kCounts.high);
}

void allianceViewModel::mappingTerms(const json& base, bool firstThree) {
    const reply::Value in(base);
    data.exitTime = in.num(1, reply::kTimes).value_or(0);
    data.createCost = in.num(2, kCounts).value_or(0);
    data.renameCost = in.num(3, kCounts).value_or(0);
    // Stops here for a list with just the first three terms, so that the waiting time, the needed
    // contributions and the opening level keep their values and aren't reset to defaults.
    if (firstThree) return;
    data.coolTime = in.num(4, reply::kTimes).value_or(0);
    data.needContribution.clear();
    // A pair without a number still adds an empty entry, which keeps the later ones at their
    // places.
    for (const reply::Value pair : in.at(5)) data.needContribution.push_back(pair.num(2));
    data.allianceFightOpenLv = in.num(6, kCounts).value_or(3);
}

void allianceViewModel::mappingExchange(const json& exchange) {
    // The new list replaces the old one. A pair without an ID is dropped; one without a count is
    // kept with 0.
    data.exchange.clear();
    for (const reply::Value pair : reply::Value(exchange))
        if (auto id = pair.num(1)) data.exchange.emplace_back(*id, pair.num(2, kCounts).value_or(0));
}

namespace {

void listInto(std::vector<json>& into, const gNet::Reply& reply, const char* field) {
    into.clear();
    for (const reply::Value record : reply::Value(reply)[field]) into.push_back(record.json());
}

}  // namespace

void allianceViewModel::takeNotice(const gNet::Reply& reply, const char* field) {
    listInto(data.tRecord, reply, field);
}

void allianceViewModel::takeBossNotices(const gNet::Reply& reply, const char* field) {
    listInto(data.tBossRecord, reply, field);
}

// Each part is optional, and an absent one leaves the earlier state alone, apart from isAssign,
// which is overwritten each time. The order matters: info and aBase both set the notice and
// isOpenBoss, and aBase, mapped second, wins.
void allianceViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply) return;
    const reply::Value in(reply);
    if (in["info"]) mappingAllianceInfo(in["info"].json());
    if (in["aBase"]) mappintAllianceBaseInfo(in["aBase"].json());
    if (in["base"]) mappingTerms(in["base"].json());
    if (in["exchange"]) mappingExchange(in["exchange"].json());
    if (in["notice"]) takeNotice(*reply);
    if (in["myMsg"]) data.myMsgType = in["myMsg"].num(1).value_or(0);
    data.isAssign = in.num("isAssign");
}

void allianceViewModel::reqEnter(EnterCallback done) {
    send("180000", json::object(), bind([this, done](const gNet::Reply& r) {
             mappingEnter(&r);
             if (done) done(&r);
         }));
}

// ---- Getters and checks ----

std::string allianceViewModel::getPositionName(std::optional<int64_t> position) const {
    // Without an argument this names the player's own position.
    return allianceRules::positionName(position.value_or(data.allianceInfo.position));
}

int64_t allianceViewModel::getExitCanEnterTime() const {
    return allianceRules::exitCanEnterTime(data.exitTime, data.coolTime);
}

bool allianceViewModel::getIsOpen() const {
    // The alliance opens at office level 6.
    return userModel::data.officeLV > 5;
}

allianceRules::Rights allianceViewModel::rights() const {
    // Until a position has been mapped, the default Rights apply.
    return data.positionLimit.value_or(allianceRules::Rights{});
}

bool allianceViewModel::checkField(std::string_view text, allianceRules::Field kind) const {
    if (auto refusal = allianceRules::fieldError(text, kind)) {
        gUI::toast(*refusal);
        return false;
    }
    return true;
}

std::optional<std::string> allianceViewModel::checkName(const std::vector<std::string>& fields,
                                                        allianceRules::Form form) const {
    // Unlike the checks around it, this one hands the text back and shows no toast.
    return allianceRules::forbiddenCharacter(fields, form);
}

bool allianceViewModel::isChange(const std::vector<std::string>& fields) const {
    if (auto refusal = allianceRules::infoFieldsError(fields)) {
        gUI::toast(*refusal);
        return false;
    }
    return true;
}

std::optional<bool> allianceViewModel::isCreate(const std::vector<std::string>& fields) const {
    // Three results: empty for a forbidden character, with no toast from here, false for a refusal
    // already shown, and true when the form may be sent.
    if (checkName(fields, allianceRules::Form::create)) return std::nullopt;
    if (auto refusal = allianceRules::createFormError(fields, userModel::data.gold, data.createCost)) {
        gUI::toast(*refusal);
        return false;
    }
    return true;
}

std::optional<int64_t> allianceViewModel::isCheck(std::string_view text) const {
    const auto typed = allianceRules::typedAllianceID(text);
    if (!typed.id) gUI::toast(typed.refusal);
    return typed.id;
}

allianceRules::LevelCaps allianceViewModel::caps() const {
    return allianceRules::capsOf(data.allianceInfo.lv);
}

// ---- Joining ----

void allianceViewModel::reqCreateAlliance(const CreateForm& f, std::function<void()> done) {
    send("180100",
         {{"name", f.name}, {"VX", f.VX}, {"qq", f.qq}, {"pwd", f.pwd}, {"declaration", f.declaration},
          {"isRandom", f.isRandom ? 1 : 0}},
         bind([this, done](const gNet::Reply& r) {
             mappingEnter(&r);
             // The cost is taken off the local balance only if the answer left the player with an
             // alliance. The callback runs in either case.
             if (data.allianceInfo.allianceID > 0) userModel::reduce(userModel::AwardList{{1, 4, 0, data.createCost}});
             if (done) done();
         }));
}

void allianceViewModel::reqAllianceApply(std::function<void()> done) {
    const int64_t now = timelib::getCurTime();
    // This waiting time is set below, when a search finds nothing. Until it ends the same toast is
    // shown without asking the server again.
    if (now < userModel::data.randomAllianceCoolTime) {
        gUI::toast("暂无联盟开启随机加入");
        return;
    }
    if (auto refusal = allianceRules::rejoinRefusal(now, data.exitTime, data.coolTime)) {
        gUI::toast(*refusal);
        return;
    }
    send("180101", json::object(), bind([this, done](const gNet::Reply& r) {
             mappingEnter(&r);
             // Still no alliance after mapping means none was found: the next try is put off and
             // the callback is not called.
             if (data.allianceInfo.allianceID == 0) {
                 userModel::data.randomAllianceCoolTime = timelib::getCurTime() + allianceRules::kRandomJoinCoolSeconds;
                 gUI::toast("暂无联盟开启随机加入");
                 return;
             }
             if (done) done();
         }));
}

void allianceViewModel::reqCheck(int64_t allianceID, int queryType,
                                 std::function<void(const json& alliance, const json& request)> done) {
    // Shared by the cached and the fresh path, so both treat an empty alliance list alike: a
    // toast, and no callback.
    const auto answer = [](const json& reply, const std::function<void(const json&, const json&)>& then) {
        const reply::Value in(reply);
        if (!in["alliance"].isList() || in["alliance"].size() == 0) {
            gUI::toast("联盟不存在");
            return;
        }
        if (then) then(in["alliance"].json(), in["request"].json());
    };
    const double nowMs = engine::clock::msSinceStart();
    // A query of type 2 may be answered from the cache while the entry is fresh; other types go to
    // the server.
    if (queryType == 2)
        if (auto it = data.tAllianceQueryCache.find(allianceID);
            it != data.tAllianceQueryCache.end() && allianceRules::queryIsFresh(it->second.time, nowMs)) {
            answer(it->second.reply, done);
            return;
        }
    send("180102", {{"allianceID", allianceID}, {"queryType", queryType}},
         bind([this, allianceID, answer, done](const gNet::Reply& r) {
             // Stored with the time of arrival, replacing an older entry for the same alliance.
             data.tAllianceQueryCache[allianceID] = {r, engine::clock::msSinceStart()};
             answer(r, done);
         }));
}

void allianceViewModel::reqApply(int64_t allianceID, std::function<void(const json& info)> done) {
    if (auto refusal = allianceRules::rejoinRefusal(timelib::getCurTime(), data.exitTime, data.coolTime)) {
        gUI::toast(*refusal);
        return;
    }
    send("180103", {{"allianceID", allianceID}}, bind([this, allianceID, done](const gNet::Reply& r) {
             // The cached card is marked as applied for, otherwise a fresh entry would still show
             // the old state. An empty or missing request becomes [1]; in a filled one just the
             // first element changes, so [0, 5] becomes [1, 5].
             if (auto it = data.tAllianceQueryCache.find(allianceID); it != data.tAllianceQueryCache.end()) {
                 auto& request = it->second.reply["request"];
                 if (!request.is_array() || request.empty()) request = json::array({1});
                 else request[0] = 1;
             }
             mappingEnter(&r);
             if (done) done(reply::Value(r)["info"].json());
         }));
}

// ---- Main screen, rankings, card ----

void allianceViewModel::reqNotice(std::function<void(const std::vector<json>& records)> done) {
    send("180105", json::object(), bind([this, done](const gNet::Reply& r) {
             mappintAllianceBaseInfo(reply::Value(r)["aBase"].json());
             takeNotice(r, "noticeAll");
             if (done) done(data.tRecord);
         }));
}

void allianceViewModel::reqAllianceRank(
    std::function<void(const json& alliance, const json& rank, const json& warRank)> done) {
    send("180800", json::object(), bind([this, done](const gNet::Reply& r) {
             const reply::Value in(r);
             mappintAllianceBaseInfo(in["aBase"].json());
             // The list of alliances applied to is rebuilt from each answer, and entries that
             // aren't numbers are skipped.
             data.tApplyID.clear();
             for (const reply::Value id : in["request"])
                 if (auto n = id.num()) data.tApplyID.push_back(*n);
             if (done) done(in["alliance"].json(), in["rank"].json(), in["warRank"].json());
         }));
}

void allianceViewModel::reqInfo(int64_t allianceID, std::function<void(const json& alliance, const json& member)> done) {
    // The two records are handed straight to the callback, and this method keeps neither in the
    // model.
    send("180801", {{"allianceID", allianceID}}, bind([done](const gNet::Reply& r) {
             const reply::Value in(r);
             if (done) done(in["alliance"].json(), in["member"].json());
         }));
}

}  // namespace scene::map
