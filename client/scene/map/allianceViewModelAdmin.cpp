// The alliance model's management and member commands: applications, random joining, the
// texts, the rename, dissolving, the leadership transfer and the password, the member list,
// appointments, expulsions and quitting.
#include <algorithm>

#include "data/storageData.h"
#include "gamelib/gUI.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/map/allianceViewModel.h"

namespace scene::map {

namespace {

using nlohmann::json;

// The range handed to num for levels, ids, positions and the transfer terms. Influence and the
// contribution totals are read without it, so they are not held to this ceiling.
constexpr reply::Range kCounts{0, 1000000000};

using Row = allianceViewModel::MemberRow;

// Where a kind of player row holds each field (positions from 1; 0: not in that row).
struct Slots {
    int vipLV = 0, officeLV = 0, honorID = 0, position = 0, buildID = 0, contribution = 0, contributionAll = 0,
        lastLogin = 0, figureID = 0, eligible = 0;
};
// Every row starts [userID, nickName, influence].
constexpr Slots kApplicant{.vipLV = 4, .officeLV = 5, .honorID = 6, .figureID = 8};
// A candidate row has no slot for vipLV or buildID, so both come out as 0. It is the only kind
// with an eligible slot.
constexpr Slots kCandidate{.officeLV = 4, .honorID = 5, .position = 6, .contribution = 7, .contributionAll = 8,
                           .lastLogin = 9, .figureID = 10, .eligible = 11};
constexpr Slots kMember{.officeLV = 4, .honorID = 5, .position = 6, .buildID = 7, .contribution = 8,
                        .contributionAll = 9, .lastLogin = 10, .figureID = 11};

// Builds one row from a positional list. A field takes its fallback in two cases: the slot is 0
// because this kind of row lacks it, or the slot is there but yields no number. An applicant, for
// example, has no position slot and gets position 4.
Row readRow(const reply::Value& r, const Slots& at) {
    const auto count = [&](int k, int64_t fallback) { return k ? r.num(k, kCounts).value_or(fallback) : fallback; };
    const auto amount = [&](int k) { return k ? r.num(k).value_or(0) : 0; };
    Row m;
    m.userID = r.num(1).value_or(0);
    m.nickName = r.text(2);
    m.influence = r.num(3).value_or(0);
    m.vipLV = count(at.vipLV, 0);
    m.officeLV = count(at.officeLV, 0);
    m.honorID = count(at.honorID, 0);
    m.position = count(at.position, 4);
    m.buildID = count(at.buildID, 0);
    m.contribution = amount(at.contribution);
    m.contributionAll = amount(at.contributionAll);
    m.lastLogin = at.lastLogin ? r.num(at.lastLogin, reply::kTimes).value_or(0) : 0;
    m.figureID = count(at.figureID, 1);
    // A kind of row without the slot counts as eligible. Where the slot exists, a missing or
    // unreadable value counts as not eligible, so a candidate with 11 filled by 1 passes and one
    // with an absent 11 does not.
    m.eligible = !at.eligible || r.num(at.eligible).value_or(0) != 0;
    return m;
}

// Entries that are not lists are dropped, so an index in the result need not match the index in
// the reply. Identify players by userID, not by place.
std::vector<Row> rowsOf(const reply::Value& list, const Slots& at) {
    std::vector<Row> out;
    for (const reply::Value r : list)
        if (r.isList()) out.push_back(readRow(r, at));
    return out;
}

}  // namespace

// The saved pair has to be compared before it is overwritten. Since every call stores the current
// id and level, a second call without a change compares equal values; call it once per visit and
// keep the answer. A save without the pair compares as alliance 0, level 0.
bool allianceViewModel::takeLevelUp() {
    auto& user = storageData::data["UserData"];
    const reply::Value saved(user);
    const auto& a = data.allianceInfo;
    const bool shows = allianceRules::levelUpShows(saved.num("allianceID").value_or(0),
                                                   saved.num("allianceLV").value_or(0), a.allianceID, a.lv);
    user["allianceID"] = a.allianceID;
    user["allianceLV"] = a.lv;
    storageData::saveStroage();
    return shows;
}

bool allianceViewModel::passwordOk(const std::string& pwd) const {
    return checkField(pwd, allianceRules::Field::password);
}

// Shared path of the commands that answer with a [result, message] pair under `field`. `before`
// updates the model first, so `done` already sees the new state. A missing result is passed on as
// 0, which is not the success value 1. `field` is captured as a bare pointer until the reply
// comes, so pass a string literal.
void allianceViewModel::sendResult(const char* cmd, json fields, const char* field, Result done,
                                   std::function<void(const gNet::Reply&)> before) {
    send(cmd, std::move(fields), bind([field, done, before](const gNet::Reply& r) {
             if (before) before(r);
             const reply::Value pair = reply::Value(r)[field];
             if (done) done(pair.num(1).value_or(0), pair.text(2));
         }));
}

// ---- Management ----

void allianceViewModel::reqCheckApply(std::function<void(const std::vector<MemberRow>& rows)> done) {
    send("180200", json::object(), bind([this, done](const gNet::Reply& r) {
             mappintAllianceBaseInfo(reply::Value(r)["aBase"].json());
             // The rows go straight to the caller and are not kept in the model, so a screen that
             // accepts or rejects an applicant has to update its own list.
             if (done) done(rowsOf(reply::Value(r)["request"], kApplicant));
         }));
}

void allianceViewModel::reqApplyOption(int64_t requestUserID, int opType, std::function<void()> done) {
    // Rejecting all names no single applicant, so whatever id the caller passed is replaced by 0
    // for opType 3.
    send("180201", {{"requestUserID", opType == 3 ? 0 : requestUserID}, {"opType", opType}},
         bind([this, done](const gNet::Reply& r) {
             mappintAllianceBaseInfo(reply::Value(r)["aBase"].json());
             takeNotice(r);
             if (done) done();
         }));
}

void allianceViewModel::reqIsON(std::function<void()> done) {
    send("180202", json::object(), bind([this, done](const gNet::Reply& r) {
             mappintAllianceBaseInfo(reply::Value(r)["aBase"].json());
             takeNotice(r);
             auto& random = data.allianceInfo.isRandom;
             // The request carries no target value, so the new state is derived by flipping the
             // local one: 1 becomes 0, and anything else becomes 1.
             random = random == 1 ? 0 : 1;
             if (done) done();
         }));
}

void allianceViewModel::reqChangeInfo(const InfoForm& f, std::function<void()> done) {
    // The checks pair each text with its kind by place, so the order VX, qq, notice, declaration
    // must stay. On a refusal nothing is sent and `done` is not called.
    if (!isChange({f.VX, f.qq, f.notice, f.declaration})) return;
    send("180203", {{"VX", f.VX}, {"qq", f.qq}, {"notice", f.notice}, {"declaration", f.declaration}},
         bind([this, done](const gNet::Reply& r) {
             mappintAllianceBaseInfo(reply::Value(r)["aBase"].json());
             takeNotice(r);
             if (done) done();
         }));
}

void allianceViewModel::reqChangeName(const std::string& name, std::function<void()> done) {
    // The unchanged name is caught before the general name check, so the player gets the specific
    // message. Both refusals return without sending, and `done` stays uncalled.
    if (name == data.allianceInfo.name) {
        gUI::toast("请输入不同的联盟名");
        return;
    }
    if (auto refusal = userModel::checkNickName(name)) {
        gUI::toast(*refusal);
        return;
    }
    send("180204", {{"name", name}}, bind([this, done](const gNet::Reply& r) {
             // The price is taken from the local balance only once the reply is here, using the
             // renameCost mapped earlier, so a name refused above costs nothing.
             userModel::reduce(userModel::AwardList{{1, 4, 0, data.renameCost}});
             takeNotice(r);
             mappintAllianceBaseInfo(reply::Value(r)["aBase"].json());
             if (done) done();
         }));
}

void allianceViewModel::reqClose(const std::string& pwd, std::function<void()> done) {
    if (!passwordOk(pwd)) return;
    send("180205", {{"pwd", pwd}}, bind([this, done](const gNet::Reply& r) {
             // An id of 0 stands for having no alliance. The other fields of the record are left
             // as they were, so test allianceID before reading them. The reply's base is mapped in
             // its short form of three slots.
             data.allianceInfo.allianceID = 0;
             mappingTerms(reply::Value(r)["base"].json(), true);
             if (done) done();
         }));
}

void allianceViewModel::reqTransferList(std::function<void()> done) {
    send("180206", json::object(), bind([this, done](const gNet::Reply& r) {
             const reply::Value in(r);
             // Unlike the applications, the candidates and the terms stay in the model; `done`
             // takes no arguments and reads them from `data`. Terms that cannot be read become 0.
             data.transferList = rowsOf(in["admins"], kCandidate);
             data.transferWealth = in["attach"].num(1, kCounts).value_or(0);
             data.transferDays = in["attach"].num(2, kCounts).value_or(0);
             if (done) done();
         }));
}

// The handler passed last runs before `done` and does not look at the result code. It first maps
// the whole reply like an enter reply, then takes the player's position from the second slot of
// uBase, keeping the mapped position if that slot is absent.
void allianceViewModel::reqAllianceTransfer(int64_t goalUserID, const std::string& pwd, Result done) {
    sendResult("180207", {{"goalUserID", goalUserID}, {"pwd", pwd}}, "assignState", std::move(done),
               bind([this](const gNet::Reply& r) {
                   mappingEnter(&r);
                   const auto position = reply::Value(r)["uBase"].num(2, kCounts).value_or(data.allianceInfo.position);
                   data.allianceInfo.position = position;
                   // Position and rights must change together: screens ask the rights, not the
                   // position, for what the player may do.
                   data.positionLimit = allianceRules::rightsOf(position);
               }));
}

// A password that breaks the rules is toasted here and never reaches the server; `done` is then
// not called, so a caller must not wait for it.
void allianceViewModel::reqPassWordVerify(const std::string& pwd, Result done) {
    if (!passwordOk(pwd)) return;
    sendResult("180208", {{"pwd", pwd}}, "pwdMsg", std::move(done));
}

void allianceViewModel::reqResetPassWord(const std::string& pwd, Result done) {
    if (!passwordOk(pwd)) return;
    sendResult("180209", {{"pwd", pwd}}, "pwdMsg", std::move(done));
}

// ---- Members ----

void allianceViewModel::reqMember(std::function<void()> done) {
    send("180300", json::object(), bind([this, done](const gNet::Reply& r) {
             mappintAllianceBaseInfo(reply::Value(r)["aBase"].json());
             // The whole list is replaced, which invalidates pointers and references to earlier
             // rows.
             data.members = rowsOf(reply::Value(r)["member"], kMember);
             if (done) done();
         }));
}

void allianceViewModel::reqPosition(int64_t goalUserID, int64_t position, std::function<void()> done) {
    send("180301", {{"goalUserID", goalUserID}, {"position", position}},
         bind([this, goalUserID, position, done](const gNet::Reply& r) {
             mappintAllianceBaseInfo(reply::Value(r)["aBase"].json());
             // The row is patched in place instead of asking for the list again, so countOf gives
             // the new numbers as soon as `done` runs. A player who is not in the list changes
             // nothing.
             for (auto& m : data.members)
                 if (m.userID == goalUserID) m.position = position;
             takeNotice(r);
             if (done) done();
         }));
}

void allianceViewModel::reqOut(int64_t goalUserID, std::function<void()> done) {
    send("180302", {{"goalUserID", goalUserID}}, bind([this, goalUserID, done](const gNet::Reply& r) {
             mappintAllianceBaseInfo(reply::Value(r)["aBase"].json());
             // Erasing moves the later rows up, so indexes a screen remembered before the
             // expulsion no longer fit.
             std::erase_if(data.members, [&](const MemberRow& m) { return m.userID == goalUserID; });
             takeNotice(r);
             if (done) done();
         }));
}

void allianceViewModel::reqQuit(std::function<void()> done) {
    send("180303", json::object(), bind([this, done](const gNet::Reply& r) {
             // Leaves the alliance locally in the same way as dissolving it: id 0, then the three
             // leaving terms.
             data.allianceInfo.allianceID = 0;
             mappingTerms(reply::Value(r)["base"].json(), true);
             if (done) done();
         }));
}

// Counts within the last mapped member list, so it gives 0 until reqMember has answered.
int64_t allianceViewModel::countOf(int64_t position) const {
    return std::count_if(data.members.begin(), data.members.end(),
                         [&](const MemberRow& m) { return m.position == position; });
}

// Positions start at 1 and the vector at 0. With four entries, position 4 reads index 3, while 0
// and 5 give nothing. Nothing is also the answer for a valid position without a requirement, so
// callers cannot tell the two apart.
std::optional<int64_t> allianceViewModel::needOf(int64_t position) const {
    if (position < 1 || position > static_cast<int64_t>(data.needContribution.size())) return std::nullopt;
    return data.needContribution[static_cast<std::size_t>(position - 1)];
}

}  // namespace scene::map
