/*
 * Maps the battle replies into the shared BattleState `data` and sends the commands that change
 * it. The constructor loads the plan and position tables into `planConfig`, `planProps_` and
 * `rules`, which the duel calculations later read. mappingEnter fills `data` from the enter reply,
 * and the later requests overwrite parts of it through the same helpers: mapStatus, mapEnemy,
 * mapRoster and teamOf. Requests other than reqEnter leave through send, so `allianceModel` should
 * be set before them if the alliance wrapper is to see their replies. Callbacks that only touch
 * the model are bound to it, while those that change the player's goods run under a separate
 * owner.
 */
#include "scene/map/allianceFightViewModel.h"

#include <nlohmann/json.hpp>

#include "gamelib/Screen.h"
#include "gamelib/fix.h"
#include "gamelib/gNet.h"
#include "gamelib/gFunc.h"
#include "gamelib/gUI.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "scene/map/allianceViewModel.h"
#include "tools/timelib.h"

using nlohmann::json;

namespace scene::map {

namespace {

using allianceFight::BattleRecord;
using allianceFight::RecordSide;
using allianceFight::TeamRecord;

// Reads positions 1, 2, 3 and 5 of a side record; position 4 is not read. A missing number becomes
// 0.
RecordSide sideOf(const reply::Value& v) {
    return {v.num(1).value_or(0), v.num(2).value_or(0), v.text(3), v.num(5).value_or(0)};
}

// Rows that are not lists are skipped, so the result can be shorter than the input and an index in
// one need not match the other.
std::vector<allianceDuel::Member> membersOf(const reply::Value& rows) {
    std::vector<allianceDuel::Member> out;
    for (const reply::Value row : rows)
        if (row.isList()) out.push_back(allianceFightViewModel::memberOf(row.json()));
    return out;
}

// Anything but a list gives an empty award list, so a reply without a reward never reaches
// toAwardList.
userModel::AwardList awardsOf(const reply::Value& list) {
    return list.isList() ? userModel::toAwardList(list.json()) : userModel::AwardList{};
}

}  // namespace

// Used through membersOf for both the dispatch roster and the fight line-ups, so a change of
// layout here affects both. The second number falls back to 4, unlike the others, which fall back
// to 0.
allianceDuel::Member allianceFightViewModel::memberOf(const json& row) {
    const reply::Value r(row);
    // The nested plan record holds four numbers in the same layout that reqUsePlan reads from its
    // reply; keep the two readings in step.
    const auto plan = r.at(6);
    return {r.num(1).value_or(0),
            r.num(2).value_or(4),
            r.text(3),
            r.num(4).value_or(0),
            r.num(5).value_or(0),
            {plan.num(1).value_or(0), plan.num(2).value_or(0), plan.num(3).value_or(0), plan.num(4).value_or(0)}};
}

// Builds one line-up for the current fight or a playback. `present` is set only once the record
// proves to be a non-empty list, so a default TeamRecord comes back otherwise.
TeamRecord allianceFightViewModel::teamOf(const json& record) {
    const reply::Value t(record);
    TeamRecord team;
    // An empty record stands for no opponent team at all.
    if (!t.isList() || t.size() == 0) return team;
    team.present = true;
    team.areaType = t.num(1).value_or(0);
    team.allianceID = t.num(2).value_or(0);
    team.name = t.text(3);
    team.lv = t.num(4).value_or(0);
    team.members = membersOf(t.at(5));
    // The figure, honour and office shown for the team come from a separate leader record at
    // position 6, not from the member rows. Only its positions 3 to 5 are used.
    const auto leader = t.at(6);
    team.figureID = leader.num(3).value_or(0);
    team.honorID = leader.num(4).value_or(0);
    team.officeLV = leader.num(5).value_or(0);
    return team;
}

// Shared by the enter reply and reqGetNotice, so both fill `data.tNotice` with the same shape.
// Both callers check that the row is a list first.
BattleRecord allianceFightViewModel::recordOf(const json& record) {
    const reply::Value r(record);
    return {sideOf(r.at(1)), sideOf(r.at(2)), r.text(3)};
}

// Each planDic row is used twice: for the plan-to-item lookup behind planProp, and as input to
// PlanConfig::build. A row without a planID is left out of the lookup but still goes to build with
// ID 0.
allianceFightViewModel::allianceFightViewModel() {
    std::vector<allianceFight::PlanConfig::Row> rows;
    for (const auto* row : modelTables::cfgRows("planDic")) {
        if (auto id = modelTables::intField(row, "planID"))
            planProps_[*id] = modelTables::intField(row, "propID").value_or(0);
        rows.push_back({modelTables::intField(row, "planID").value_or(0),
                        modelTables::intField(row, "planType").value_or(0),
                        modelTables::intField(row, "value").value_or(0), modelTables::textField(row, "name")});
    }
    planConfig = allianceFight::PlanConfig::build(rows);
    // Must follow the build, because the duel rules take each plan's value and `winNum` from the
    // finished entries rather than from the raw rows.
    for (const auto& [planID, entry] : planConfig.entries) rules.plans[planID] = {entry.value, entry.winNum};
    for (const auto* row : modelTables::cfgRows("positionAdditionDic")) {
        const auto lv = modelTables::intField(row, "allianceLV");
        const auto* add = modelTables::field(row, "addition");
        // A row without a level or an addition list adds nothing to the rules, so no entry is
        // created for that level.
        if (!lv || !add) continue;
        // Only positions 1 to 4 are read. A position without a number stays absent from the map
        // instead of being stored as 0.
        for (int64_t position = 1; position <= 4; ++position)
            if (auto v = modelTables::asInt(modelTables::atPosition(add, position)))
                rules.positionAdd[*lv][position] = *v;
    }
}

// Single way out for the commands after entering. The request is moved, so only one of the two
// branches may consume it.
void allianceFightViewModel::send(gNet::Request request) {
    if (allianceModel)
        allianceModel->baseCall(std::move(request));
    else
        gNet::call(std::move(request));
}

void allianceFightViewModel::reqEnter(EnterCallback done) {
    // The overlay's alliance model is not known yet: a fresh one's wrapper reads the push
    // messages. The reply keeps it alive until it arrives.
    auto alliance = gFunc::getModel<allianceViewModel>("map.allianceView");
    gNet::Request req{.data = request("180900"), .ackFunc = [alliance, done](const gNet::Reply* reply) {
                          if (done) done(reply);
                      }};
    // Without an alliance model the request goes straight to gNet, so entering does not depend on
    // one being there.
    if (alliance)
        alliance->baseCall(std::move(req));
    else
        gNet::call(std::move(req));
}

// A reply that is not an object returns before any write, leaving `data` as it was. Otherwise the
// scalar fields are overwritten, with defaults where the reply has no value, so nothing from an
// earlier enter lingers in them.
void allianceFightViewModel::mappingEnter(const gNet::Reply* reply) {
    const reply::Value in(reply);
    if (!in.isObject()) return;
    const auto info = in["info"];
    const auto times = info.at(1);
    const int64_t start = times.num(1, reply::kTimes).value_or(0);
    data.calcResultTime = times.num(2, reply::kTimes).value_or(0);
    // The second time is an offset added to the start, not a moment of its own: a start of 1000
    // with an offset of 600 opens the fight at 1600.
    data.openFightTime = start + data.calcResultTime;
    // Cleared before filling, since entering again would otherwise append the same days a second
    // time.
    data.openFightWeekNum.clear();
    for (const reply::Value day : info.at(2)) data.openFightWeekNum.push_back(day.num().value_or(0));
    data.myAllianceJoinNum = info.num(3).value_or(0);
    data.myAllianceTotalFightValue = info.num(4).value_or(0);
    data.myJoinServantID = info.num(5).value_or(0);
    data.myJoinServantFightValue = info.num(6).value_or(0);
    data.myAllianceFightRank = info.num(7).value_or(allianceFight::kUnranked);
    data.minJoinPerNum = info.num(8).value_or(0);
    // The reply's level wins; without one the alliance model's level is used, and 0 when there is
    // no model either.
    data.myAllianceLV =
        info.num(9).value_or(allianceModel ? allianceModel->data.allianceInfo.lv : 0);
    // `false` sends the opponent's name and level to the enter-reply fields, which are separate
    // from those reqPersonAward fills.
    mapEnemy(in["enemy"].json(), false);
    mapStatus(in["status"].json());
    data.tNotice.clear();
    for (const reply::Value row : in["notice"])
        if (row.isList()) data.tNotice.push_back(recordOf(row.json()));
}

// The enter and award replies share this layout, but `awardInfo` picks which pair of name and
// level fields is written. The remaining fields are common, so the later of the two replies
// decides them.
void allianceFightViewModel::mapEnemy(const json& enemy, bool awardInfo) {
    const reply::Value e(enemy);
    data.enemyDistrict = e.num(1).value_or(0);
    data.enemyAllicaneID = e.num(2).value_or(0);
    if (awardInfo) {
        data.enemyAllianceName = e.text(3);
        data.enemyAllianceLV = e.num(4).value_or(0);
    } else {
        data.enemyAllicaneName = e.text(3);
        data.enemyAllicaneLv = e.num(4).value_or(0);
    }
    // A missing rank becomes kUnranked rather than 0, so it cannot be read as a place.
    data.enemyAllicaneFightRank = e.num(5).value_or(allianceFight::kUnranked);
    data.enemyAllicaneState = e.num(6).value_or(0);
    data.enemyAllicaneSendNum = e.num(7).value_or(0);
}

// Called for the enter reply, the award screen and a claim, so all three refresh the same
// `awardGetInfo`. Missing fields are reset to defaults, not kept from the previous status.
void allianceFightViewModel::mapStatus(const json& status) {
    const reply::Value s(status);
    auto& a = data.awardGetInfo;
    a.openTime = s.num(1, reply::kTimes).value_or(0);
    a.claimer = s.text(2);
    a.personal = s.num(3).value_or(0);
    // Only the size of the list at position 4 counts here; its contents are not stored.
    a.hasAward = s.at(4).size() > 0;
    a.banner = s.num(5).value_or(1);
}

// Replaces the roster as a whole. The player's ID goes along so that the state can be set up
// relative to the player's own row.
void allianceFightViewModel::mapRoster(const json& rows) {
    data.setJoinList(membersOf(reply::Value(rows)), userModel::data.userID);
}

// Refreshes status, both award lists and the opponent before calling `done`, which can therefore
// read them from `data`. `done` takes a reference, hence the check for a null reply.
void allianceFightViewModel::reqPersonAward(Done done) {
    send({.data = request("180901"), .ackFunc = bind([this, done](const gNet::Reply* reply) {
              const reply::Value in(reply);
              mapStatus(in["status"].json());
              data.aAwardList = {awardsOf(in["reward"].at(1)), awardsOf(in["reward"].at(2))};
              mapEnemy(in["enemy"].json(), true);
              if (done && reply) done(*reply);
          })});
}

void allianceFightViewModel::reqGetAward(int64_t receiveType,
                                         std::function<void(const userModel::AwardList& reward)> done) {
    // Checked before the request is built, so an early claim sends nothing and `done` is not
    // called.
    if (data.claimTooEarly(timelib::getCurTime())) {
        gUI::toast("盟战尚未开始！");
        return;
    }
    auto req = request("180902");
    req["receiveType"] = receiveType;
    // The status update is bound to the model on its own, because the reply handler below is not
    // and must not touch `this` directly.
    auto mark = bind([this](const json& status) { mapStatus(status); });
    // The award is the player's whether or not the overlay is still open.
    send({.data = req,
          .ackFunc =
              [mark, done](const gNet::Reply* reply) {
                  const reply::Value in(reply);
                  const auto reward = awardsOf(in["reward"]);
                  // Only the filtered list is applied to the player, while `done` later receives
                  // the unfiltered `reward` for display.
                  userModel::award(allianceFight::localAward(reward));
                  mark(in["status"].json());
                  if (done) done(reward);
              },
          .owner = life::Owner::run()});
}

// Rebuilds the roster and the used servants together. IDs that are not numbers are dropped rather
// than stored as 0.
void allianceFightViewModel::reqCheckJoin(Done done) {
    send({.data = request("180903"), .ackFunc = bind([this, done](const gNet::Reply* reply) {
              const reply::Value in(reply);
              mapRoster(in["send"].json());
              data.servantList.clear();
              for (const reply::Value id : in["servant"])
                  if (auto v = id.num()) data.servantList.push_back(*v);
              if (done && reply) done(*reply);
          })});
}

// Sends a servant out or, with 0, takes the player's back, then brings the totals, the hint and
// the player's own fields in line with the new roster.
void allianceFightViewModel::reqCheckServant(int64_t servantID, Done done) {
    auto req = request("180904");
    req["servantID"] = servantID;
    send({.data = req, .ackFunc = bind([this, servantID, done](const gNet::Reply* reply) {
              const reply::Value in(reply);
              // Must come first: the total and the join count below are taken from the roster it
              // has just replaced.
              mapRoster(in["send"].json());
              data.myAllianceTotalFightValue = data.totalFightValue;
              data.myAllianceJoinNum = static_cast<int64_t>(data.joinList.size());
              // The alliance screen's battle button glows until the player has a servant out.
              if (allianceModel) allianceModel->data.allianceInfo.isHintAllianceFight = servantID > 0 ? 1 : 0;
              if (servantID > 0) {
                  data.myJoinServantID = servantID;
                  // The fight value is computed locally from the servant's present state, not read
                  // from the reply.
                  data.myJoinServantFightValue = servantModel::getFightValue(static_cast<int>(servantID));
              } else {
                  // Withdrawing also resets the row index, which would otherwise still point into
                  // a roster that no longer holds the player.
                  data.myJoinIndex = 0;
                  data.myJoinServantID = 0;
                  data.myJoinServantFightValue = 0;
              }
              if (done && reply) done(*reply);
          })});
}

void allianceFightViewModel::reqUsePlan(int64_t planID, int64_t servantID, int64_t propID, Done done) {
    auto req = request("180905");
    req["planID"] = planID;
    req["servantID"] = servantID;
    // Bound to the model, so the unbound reply handler can call it without holding `this`. With no
    // row of the player's in the roster, the new plan is not stored.
    auto mark = bind([this](const json& plan) {
        if (auto* own = data.ownRow()) {
            const reply::Value p(plan);
            own->plan = {p.num(1).value_or(0), p.num(2).value_or(0), p.num(3).value_or(0), p.num(4).value_or(0)};
        }
    });
    send({.data = req,
          .ackFunc =
              [mark, propID, done](const gNet::Reply* reply) {
                  // The item is spent whether or not the overlay is still open.
                  userModel::reduce(userModel::AwardList{{2, propID, 0, 1}});
                  const reply::Value in(reply);
                  mark(in["plan"].json());
                  if (done && reply) done(*reply);
              },
          .owner = life::Owner::run()});
}

// Loads both line-ups and works out the result on the client before `done` runs. `done` takes no
// reply, so the caller reads the outcome from `data`.
void allianceFightViewModel::reqEnterFight(std::function<void()> done) {
    send({.data = request("180906"), .ackFunc = bind([this, done](const gNet::Reply* reply) {
              const reply::Value in(reply);
              const auto info = in["info"];
              data.fightReady = info.num(2).value_or(0);
              data.fightSkip = info.num(3).value_or(0);
              const auto team = in["team"];
              data.tFightList = {teamOf(team.at(1).json()), teamOf(team.at(2).json())};
              // Needs the line-ups and the ready and skip values already in `data`, so it stays
              // after those assignments.
              data.decideFight(rules);
              if (done) done();
          })});
}

void allianceFightViewModel::reqGetNotice(std::function<void(const std::vector<BattleRecord>&)> done) {
    send({.data = request("180907"), .ackFunc = bind([this, done](const gNet::Reply* reply) {
              const reply::Value in(reply);
              // The reply carries the full list, so the old records are dropped instead of merged.
              // `done` gets a reference to `data.tNotice`, which the next refresh changes; copy it
              // to keep it.
              data.tNotice.clear();
              for (const reply::Value row : in["notice"])
                  if (row.isList()) data.tNotice.push_back(recordOf(row.json()));
              if (done) done(data.tNotice);
          })});
}

// A battle has no ID of its own in the request: the alliance and area of both sides identify it.
void allianceFightViewModel::reqFightPlayback(const BattleRecord& record, Done done) {
    auto req = request("180908");
    req["winAllianceID"] = record.winner.allianceID;
    req["winAreaType"] = record.winner.areaType;
    req["failAllianceID"] = record.loser.allianceID;
    req["failAreaType"] = record.loser.areaType;
    send({.data = req, .ackFunc = bind([this, done](const gNet::Reply* reply) {
              const reply::Value in(reply);
              const auto teams = in["send"];
              // Overwrites the same `tFightList` that reqEnterFight fills, so a playback replaces
              // the line-ups of the current battle.
              data.tFightList = {teamOf(teams.at(1).json()), teamOf(teams.at(2).json())};
              // A side without members plays nothing: the fight fields stay as they were.
              if (!data.tFightList[0].members.empty() && !data.tFightList[1].members.empty())
                  data.fight = allianceDuel::calculateFightStream(data.tFightList[0].team(),
                                                                  data.tFightList[1].team(), rules);
              if (done && reply) done(*reply);
          })});
}

// Returns 0 for a plan the table did not list; planCount passes that 0 on to the item lookup.
int64_t allianceFightViewModel::planProp(int64_t planID) const {
    auto it = planProps_.find(planID);
    return it == planProps_.end() ? 0 : it->second;
}

// Counts from the player's items as they are now, so the result drops after reqUsePlan spends one.
// An item that is not held counts as 0.
int64_t allianceFightViewModel::planCount(int64_t planID) const {
    auto it = userModel::data.props.find(static_cast<int>(planProp(planID)));
    return it == userModel::data.props.end() ? 0 : it->second.number;
}

int64_t allianceFightViewModel::getAllianceAdd(int64_t allianceLV, int64_t position) const {
    return rules.allianceAdd(allianceLV, position);
}

std::string allianceFightViewModel::getPlanChat(int64_t planID) const {
    const auto& lines = allianceFight::planChatLines(planID);
    if (lines.empty()) return "";
    // The draw is treated as running from 1 to the number of lines, so 1 is taken off for the
    // index: with 3 lines, a draw of 3 picks index 2. The empty case has to return before this.
    return lines[static_cast<std::size_t>(fix::random(static_cast<int64_t>(lines.size())) - 1)];
}

// Locked servants are filtered out here and fight values computed afresh; the ordering itself,
// including the meaning of `upDown`, is left to BattleState.
std::vector<int64_t> allianceFightViewModel::getServantOrder(int64_t upDown) const {
    std::vector<allianceFight::OwnServant> own;
    for (const auto& [id, servant] : userModel::data.servants)
        if (servant.isLock == 0) own.push_back({id, servantModel::getFightValue(id)});
    return data.getServantOrder(std::move(own), upDown);
}

}  // namespace scene::map
