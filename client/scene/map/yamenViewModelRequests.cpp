// The yamen's commands and the mapping of their replies. A refused command runs neither the
// mapping nor the completion, so the model stays as it was.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_icons.h"
#include "model/propModel.h"
#include "model/userModel.h"
#include "scene/map/yamenViewModel.h"

namespace scene::map {

namespace {

using reply::Value;

// Hit points, scores and counts a server may send: held so that sums cannot overflow.
constexpr reply::Range kAmount{-1000000000000000, 1000000000000000};
// Range for numbers that only count something, so no negative is let in. Fields such as servantNum
// and streak are later compared and capped without a sign check of their own.
constexpr reply::Range kCount{0, 1000000};

// Reads field k within kAmount. When num yields nothing the result is the fallback: 0 for a plain
// read, or the value already held where a caller passes it, as mappingFightData does for the
// opponent's score and reqBuff for hit points and stars.
int64_t amount(const Value& v, int64_t k, int64_t fallback = 0) {
    return v.num(k, kAmount).value_or(fallback);
}

// A row with unreadable fields still takes its place with zeros, because fightEnemyIndex counts
// positions in this vector and a dropped row would shift the later ones. Rows after the third are
// ignored.
std::vector<yamen::OpponentSlot> slotsOf(const Value& list) {
    std::vector<yamen::OpponentSlot> out;
    for (const Value s : list) {
        if (out.size() >= yamen::kSlots) break;
        out.push_back({s.num(1, {0, 100000}).value_or(0), s.num(2, {0, 100000}).value_or(0), s.num(3, {0, 1000}).value_or(0)});
    }
    return out;
}

// Keeps at most three offers. The percent is held to -1000..1000, so a reply of 5000 is stored as
// 1000, and an unreadable type is stored as 0.
std::vector<yamen::BuffOffer> buffsOf(const Value& list) {
    std::vector<yamen::BuffOffer> out;
    for (const Value b : list) {
        if (out.size() >= 3) break;
        out.push_back({b.num(1, {0, 3}).value_or(0), std::clamp(b.real(2).value_or(0), -1000.0, 1000.0)});
    }
    return out;
}

// Reads two-number rows, used for books and skills. A row missing either half is dropped whole, so
// the result can be shorter than the list and its positions need not match the server's.
std::vector<std::array<int, 2>> pairsOf(const Value& list) {
    std::vector<std::array<int, 2>> out;
    for (const Value p : list) {
        auto a = p.num(1, {0, 1000000});
        auto b = p.num(2, {0, 1000000});
        if (a && b) out.push_back({static_cast<int>(*a), static_cast<int>(*b)});
    }
    return out;
}

// Spends the token of a battle type once it is confirmed; a count gone to 0 meanwhile sends nothing.
void askToken(int fightType, const std::function<void()>& send) {
    const int64_t token = yamen::tokenOf(fightType);
    // Types without a token go straight out, with no frame to confirm.
    if (token == 0) {
        send();
        return;
    }
    // A type with a token but no entry here leaves text2 unset and shows only the first line of
    // the question.
    static const std::map<int, std::string> kSecond = {{yamen::kRevenge, "进行复仇？"},
                                                       {yamen::kChallenge, "进行挑战？"},
                                                       {yamen::kHunt, "进行追杀？"}};
    gUI::ItemFrameOptions o{.prop = propModel::heldRecord(static_cast<int>(token)), .num = std::int64_t{1}};
    o.text1 = "是否消耗";
    if (auto it = kSecond.find(fightType); it != kSecond.end()) o.text2 = it->second;
    // Both values are captured by copy, because askToken has long returned when the player
    // confirms.
    o.okListener = [token, send] {
        const auto held = propModel::heldRecord(static_cast<int>(token));
        if (held.number <= 0) {
            gUI::toast(held.name + "不足！");
            return;
        }
        send();
    };
    gUI::createItemFrame(o);
}

}  // namespace

namespace yamen {

// Shared by the enter, fight and notice replies, whose board rows have one layout; field 4 is not
// read. Each row gives one notice, even with unreadable fields, so that position k in the result
// stays row k of the board, which reqReady relies on to find the date.
std::vector<Notice> noticesOf(const Value& list) {
    std::vector<yamen::Notice> out;
    for (const Value r : list) {
        Notice n;
        n.userID = r.num(1).value_or(0);
        n.name = r.text(2);
        n.servantID = r.num(3, {0, 100000}).value_or(0);
        n.beatenName = r.text(5);
        n.beaten = r.num(6, kCount).value_or(0);
        n.date = r.text(7);
        n.all = r.num(8, {0, 1}).value_or(0);
        n.honor = r.num(9, {0, 100000}).value_or(0);
        n.streak = r.num(10, kCount).value_or(0);
        n.fightType = r.num(11, {0, 5}).value_or(0);
        n.area = r.num(12).value_or(0);
        out.push_back(std::move(n));
    }
    return out;
}

}  // namespace yamen

// A null reply, or one whose info is not a list, changes nothing. Otherwise nearly every field is
// overwritten and falls to 0 when absent, so that nothing stale from an earlier visit survives;
// normalTimes is not read here and keeps its value.
void yamenViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply) return;
    const Value in = Value(*reply)["info"];
    if (!in.isList()) return;
    auto& d = data;
    // Unlike the fields below, an unreadable servant keeps the id already held.
    d.myServantID = in.num(1, {-1, 100000}).value_or(d.myServantID);
    d.noReadVisitNum = in.num(2, kCount).value_or(0);
    d.fightTimes = in.num(3, kCount).value_or(0);
    d.nextFightTime = in.num(4, reply::kTimes).value_or(0);
    d.haveAccept = in.num(5, {0, 1}).value_or(0);
    d.yamenIntegral = amount(in, 6);
    d.fightType = in.num(7, {0, 5}).value_or(0);
    d.haveReceive = in.num(8, {0, 1}).value_or(0);
    // Emptied first, since the model outlives a visit and ids would pile up with each enter reply.
    d.hadFightList.clear();
    for (const Value id : in.at(9))
        if (auto v = id.num()) d.hadFightList.push_back(*v);
    d.noticeInfo = yamen::noticesOf(in.at(10));
    d.lastCombo = in.num(11, kCount).value_or(0);
    d.noticeConditions = in.num(12, kCount).value_or(0);
    d.propTimes = in.num(13, kCount).value_or(0);
    // A battle the server no longer holds is not taken up again.
    if (d.haveAccept == 0) d.isCallPreparations = 0;
}

// The reply carries no id that is read here: the servant is built for data.myServantID, so that
// must be current before the call. An id of -1 is held to 0, and level and honour fall back to 1.
// A new object replaces the old one instead of changing it, so a holder of the former pointer
// keeps its former values.
void yamenViewModel::mappingMyServantModel(const Value& servant) {
    auto s = std::make_shared<servantModel::Servant>(servantModel::create());
    s->setServantID(static_cast<int>(std::clamp<int64_t>(data.myServantID, 0, 100000)));
    s->lv = static_cast<int>(servant.num(1, {1, 100000}).value_or(1));
    s->initBooks(pairsOf(servant.at(3)));
    s->honorID = static_cast<int>(servant.num(4, {1, 1000}).value_or(1));
    s->initSkills(pairsOf(servant.at(5)));
    data.fightInfo.myInfo.sModel = std::move(s);
}

// Fills both sides at the start or resumption of a battle. Absent fields become 0 or empty here,
// whereas mappingFightData keeps several held values, because this reply describes the whole
// battle and not a change to it.
void yamenViewModel::mappingPreFightData(const Value& r) {
    auto& my = data.fightInfo.myInfo;
    const Value info = r["info"];
    my.fightAdd = std::clamp(info.real(1).value_or(0), -1000.0, 100000.0);
    my.skillAdd = std::clamp(info.real(2).value_or(0), -1000.0, 100000.0);
    // The maximum is read before the current hit points because it bounds them: a reply of 1200
    // with a maximum of 1000 is stored as 1000, and without a maximum both are 0.
    my.maxHP = std::max<int64_t>(amount(info, 4), 0);
    my.curHP = std::clamp<int64_t>(amount(info, 3), 0, std::max<int64_t>(my.maxHP, 0));
    my.star = std::max<int64_t>(amount(info, 5), 0);
    my.buyLevel = static_cast<int>(info.num(6, {0, 3}).value_or(0));
    my.buff = buffsOf(info.at(7));
    auto& e = data.fightInfo.enemyInfo;
    const Value enemy = r["enemy"];
    e.name = enemy.text(1);
    e.servants = slotsOf(enemy.at(2));
    // The total comes first because it caps the beaten count: 5 beaten of 3 is stored as 3, so the
    // end test in mappingFightData compares sensible numbers.
    e.servantNum = enemy.num(4, kCount).value_or(0);
    e.deadServantNum = std::min(enemy.num(3, kCount).value_or(0), e.servantNum);
    e.yamenIntegral = amount(enemy, 5);
}

// Takes in one duel. The order matters: the replay's roles are built from the state before the
// duel, then the reply's new state is stored, then the awards are added, and last the end of the
// battle is worked out from the updated counts. The opponents on offer must not be replaced before
// roleTwo has been built.
bool yamenViewModel::mappingFightData(const Value& r) {
    auto& f = data.fightInfo;
    data.sequence.clear();
    // An attack with unreadable damage still adds an empty entry, so entry k belongs to attack k
    // when firstMismatch compares the record with the replay.
    for (const Value attack : r["sequence"].at(4)) data.sequence.push_back(attack.num(4));
    // The duel servants from what was held before this reply.
    const Value enemyServant = r["enemyServant"];
    const int64_t enemyHP = std::max<int64_t>(amount(enemyServant, 1), 0);
    if (f.myInfo.sModel) f.roleOne = ownRole(*f.myInfo.sModel, f.myInfo.curHP, f.myInfo.maxHP);
    // The position counts from 1 and is set by reqFight just before: 2 picks servants[1]. Position
    // 0 fails the lower bound, and a negative one turns into a huge unsigned number and fails the
    // upper, so both give an empty slot.
    const auto k = static_cast<std::size_t>(f.fightEnemyIndex);
    const yamen::OpponentSlot slot = k >= 1 && k <= f.enemyInfo.servants.size() ? f.enemyInfo.servants[k - 1]
                                                                                 : yamen::OpponentSlot{};
    const Value crit = enemyServant.at(2);
    f.roleTwo = enemyRole(slot, enemyHP, std::clamp(crit.real(1).value_or(0), 0.0, 100000.0),
                          std::clamp(crit.real(2).value_or(0), 0.0, 100.0), pairsOf(enemyServant.at(3)));

    const Value info = r["info"];
    // The next line may replace the servant's id, while the book experience further down belongs
    // to the one who fought this duel.
    const int64_t before = data.myServantID;
    data.myServantID = info.num(1, {-1, 100000}).value_or(data.myServantID);
    // The bound is the maximum from the pre-fight data, since this reply is not read for one. The
    // value decides below who won the duel.
    f.myInfo.curHP = std::clamp<int64_t>(amount(info, 2), 0, std::max<int64_t>(f.myInfo.maxHP, 0));
    f.fighgEffectInfo.seed = info.num(3, {0, duel::kModulus}).value_or(0);
    // This field, the next two and the opponent's score keep what is held when the reply leaves
    // them out.
    data.noReadVisitNum = info.num(4, kCount).value_or(data.noReadVisitNum);
    data.nextFightTime = info.num(5, reply::kTimes).value_or(data.nextFightTime);
    data.fightTimes = info.num(6, kCount).value_or(data.fightTimes);
    f.enemyInfo.yamenIntegral = amount(info, 7, f.enemyInfo.yamenIntegral);
    f.fighgEffectInfo.books = pairsOf(enemyServant.at(3));
    const Value result = r["result"];
    // Reply positions 1..3 go to array places 0..2. A missing one is 0 and so adds nothing below.
    for (int64_t j = 1; j <= 3; ++j) f.fighgEffectInfo.result[static_cast<std::size_t>(j - 1)] = amount(result, j);
    f.enemyInfo.servants = slotsOf(r["servant"]);
    data.noticeInfo = yamen::noticesOf(r["notice"]);
    f.myInfo.buff = buffsOf(r["buff"]);

    const auto& award = f.fighgEffectInfo.result;
    // Looked up with find so that an id the player does not own creates no entry.
    if (auto it = userModel::data.servants.find(static_cast<int>(before)); it != userModel::data.servants.end())
        it->second.bookExp += award[0];
    data.yamenIntegral += award[1];
    // The change may be negative: 2 stars with a change of -5 end at 0.
    f.myInfo.star = std::max<int64_t>(f.myInfo.star + award[2], 0);
    // Hit points left mean the own servant won, so one more opponent is beaten. The reply is not
    // read for this count; it is kept here and never passes the total.
    if (f.myInfo.curHP > 0) f.enemyInfo.deadServantNum = std::min(f.enemyInfo.deadServantNum + 1, f.enemyInfo.servantNum);
    // With 4 of 5 beaten and 300 hit points left, the count has just become 5 and the battle is
    // over; with 0 hit points it stays 4 and the battle is over by defeat.
    const bool over = f.enemyInfo.deadServantNum >= f.enemyInfo.servantNum || f.myInfo.curHP <= 0;
    // Clearing haveAccept lets reqReady start another battle, and clearing isCallPreparations
    // makes reqEnterPreFight ask the server again instead of reusing this battle's data.
    if (over) {
        data.haveAccept = 0;
        data.isCallPreparations = 0;
    }
    return over;
}

nlohmann::json yamenViewModel::command(std::string_view yamenCode) const {
    return request(yamenCode);
}

void yamenViewModel::refreshData(std::string_view, const Value&) {}

// A cached and a fresh reply run through the same handler, so the rival's fields, refreshData, the
// toast and done behave alike in both cases. done also runs when no rival was found, so a caller
// has to look at enemyUserID, which is then 0.
void yamenViewModel::reqRival(std::function<void()> done) {
    auto handle = bind([this, done](const nlohmann::json& reply) {
        data.hasRival = true;
        rivalReply_ = reply;
        const Value in(reply);
        const Value e = in["enemy"];
        data.enemyUserID = e.num(1).value_or(0);
        data.enemyName = e.text(2);
        refreshData("130101", in);
        if (data.enemyUserID == 0) gUI::toast("暂时未获取对手，请稍后再试！");
        if (done) done();
    });
    // The flag stays set until reqReady starts a battle, so repeated visits see the same rival. In
    // a direct call the handler would assign rivalReply_ to itself, which is harmless because json
    // assignment works on a copy.
    if (data.hasRival) {
        handle(rivalReply_);
        return;
    }
    gNet::call({.data = command("130101"), .ackFunc = [handle](const gNet::Reply* r) {
                    // A reply that is not an object is treated as an empty one and ends as "no
                    // rival"; a null reply does nothing.
                    if (r) handle(r->is_object() ? *r : nlohmann::json::object());
                }});
}

// Loads a battle that was already under way when the screen was entered. Once isCallPreparations
// is 1, set here or by reqReady, the held data is used and done runs at once, before this call
// returns; otherwise it runs when the reply arrives.
void yamenViewModel::reqEnterPreFight(std::function<void()> done) {
    if (data.isCallPreparations == 1) {
        if (done) done();
        return;
    }
    gNet::call({.data = command("130102"), .ackFunc = bind([this, done](const gNet::Reply* r) {
                    if (!r) return;
                    const Value in(*r);
                    // Relies on data.myServantID as the enter reply left it, since the servant
                    // model takes its id from there.
                    mappingMyServantModel(in["servant"]);
                    mappingPreFightData(in);
                    data.isCallPreparations = 1;
                    refreshData("130102", Value(*r));
                    if (done) done();
                })});
}

// The body is built first, then askToken either sends it at once or waits for the player's
// consent. Nothing in the model changes until the server has accepted, so a dropped or refused
// start leaves the rival cache and the token count alone.
void yamenViewModel::reqReady(const Ready& ready, std::function<void()> done) {
    if (data.haveAccept == 1) {
        gUI::toast("已有门客正在战斗中！");
        return;
    }
    auto req = command("130103");
    req["fightType"] = ready.fightType;
    req["enemyUserID"] = ready.enemyUserID;
    req["servantID"] = ready.servantID;
    if (ready.fightType == yamen::kChallenge && namesNoticeRow()) {
        // Rows count from 1, and one outside the board sends an empty date. The date is copied
        // into the request now, so a board refreshed while the confirming frame is open cannot
        // change which notice is meant.
        const auto k = static_cast<std::size_t>(ready.index);
        req["noticeDate"] = k >= 1 && k <= data.noticeInfo.size() ? data.noticeInfo[k - 1].date : "";
    }
    auto send = bind([this, req, ready, done] {
        gNet::call({.data = req, .ackFunc = bind([this, ready, done](const gNet::Reply* r) {
                        if (!r) return;
                        const Value in(*r);
                        // Has to come before mappingMyServantModel, which builds the model for
                        // this id.
                        data.myServantID = ready.servantID;
                        mappingMyServantModel(in["servant"]);
                        data.haveAccept = 1;
                        data.fightType = ready.fightType;
                        // The rival has been used up, so the next reqRival goes to the server
                        // again.
                        data.hasRival = false;
                        // The list is otherwise filled by mappingEnter, so the servant is added
                        // here to count as sent without entering again.
                        if (ready.fightType == yamen::kRevenge || ready.fightType == yamen::kChallenge ||
                            ready.fightType == yamen::kHunt)
                            data.hadFightList.push_back(ready.servantID);
                        const int64_t token = yamen::tokenOf(ready.fightType);
                        // The held count follows the spending locally and stops at 0. Types
                        // without a token skip this, as do props the player has no record of.
                        if (auto it = userModel::data.props.find(static_cast<int>(token)); token && it != userModel::data.props.end())
                            it->second.number = std::max<int64_t>(it->second.number - 1, 0);
                        // This reply already brings the pre-fight data, so a following
                        // reqEnterPreFight needs no request.
                        data.isCallPreparations = 1;
                        // No opponent is chosen yet; mappingFightData reads 0 as an empty slot.
                        data.fightInfo.fightEnemyIndex = 0;
                        mappingPreFightData(in);
                        refreshData("130103", Value(*r));
                        if (done) done();
                    })});
    });
    askToken(ready.fightType, send);
}

void yamenViewModel::reqFight(int index, std::function<void(bool)> done) {
    auto req = command("130104");
    req["index"] = index;
    gNet::call({.data = req, .ackFunc = bind([this, index, done](const gNet::Reply* r) {
                    if (!r) return;
                    // A bought level belongs to the duel just fought, so the next one starts
                    // without any.
                    data.fightInfo.myInfo.buyLevel = 0;
                    // Must be set before the mapping, which uses it to pick the opponent for the
                    // replay.
                    data.fightInfo.fightEnemyIndex = index;
                    const bool over = mappingFightData(Value(*r));
                    refreshData("130104", Value(*r));
                    if (done) done(over);
                })});
}

// The fields here are ordered differently from the pre-fight reply: hit points come first, then
// the two bonuses, stars and gold. Whatever the reply leaves out keeps its held value.
void yamenViewModel::reqBuff(int level, std::function<void()> done) {
    auto req = command("130105");
    req["index"] = level;
    gNet::call({.data = req, .ackFunc = bind([this, level, done](const gNet::Reply* r) {
                    if (!r) return;
                    const Value info = Value(*r)["info"];
                    auto& my = data.fightInfo.myInfo;
                    my.buyLevel = level;
                    my.fightAdd = std::clamp(info.real(2).value_or(my.fightAdd), -1000.0, 100000.0);
                    my.skillAdd = std::clamp(info.real(3).value_or(my.skillAdd), -1000.0, 100000.0);
                    my.star = std::max<int64_t>(amount(info, 4, my.star), 0);
                    // The reply gives the new total, so it replaces the gold instead of being
                    // subtracted.
                    if (auto gold = info.num(5, kAmount)) userModel::data.gold = *gold;
                    my.curHP = std::clamp<int64_t>(amount(info, 1, my.curHP), 0, std::max<int64_t>(my.maxHP, 0));
                    refreshData("130105", Value(*r));
                    if (done) done();
                })});
}

void yamenViewModel::reqAward(std::function<void()> done, std::function<void()> onFail) {
    gNet::call({.data = command("130106"), .ackFunc = bind([this, done](const gNet::Reply* r) {
                    if (!r) return;
                    // toAwardList takes a list of entries while the reply holds a single one,
                    // hence the array around it. A missing reward goes in as null.
                    const auto list = userModel::toAwardList(nlohmann::json::array({(*r).value("reward", nlohmann::json())}));
                    // Without a readable award nothing is credited and done does not run.
                    if (list.empty()) return;
                    data.tAward = list.front();
                    userModel::award(list);
                    refreshData("130106", Value(*r));
                    if (done) done();
                }),
                .onFail = onFail});
}

void yamenViewModel::reqVisit(std::function<void()> done) {
    gNet::call({.data = command("130107"), .ackFunc = bind([this, done](const gNet::Reply* r) {
                    if (!r) return;
                    const Value in(*r);
                    // Fetching the records counts as reading them.
                    data.noReadVisitNum = 0;
                    data.enemyInfo.clear();
                    for (const Value e : in["enemy"])
                        data.enemyInfo.push_back({e.num(1).value_or(0), e.text(2), amount(e, 3),
                                                  e.num(4, {0, 1000}).value_or(0), amount(e, 5),
                                                  e.num(6, reply::kTimes).value_or(0)});
                    data.defendInfo.clear();
                    for (const Value d : in["defend"])
                        data.defendInfo.push_back({d.text(1), amount(d, 2), d.num(3, {0, 100000}).value_or(0),
                                                   d.num(4, kCount).value_or(0), d.num(5, reply::kTimes).value_or(0),
                                                   amount(d, 6), d.num(7, {0, 5}).value_or(0),
                                                   d.num(8, {0, 1}).value_or(0), d.num(9, kCount).value_or(0)});
                    // Both lists are turned round, so the server's last row leads: 1, 2, 3 becomes
                    // 3, 2, 1.
                    std::reverse(data.enemyInfo.begin(), data.enemyInfo.end());
                    std::reverse(data.defendInfo.begin(), data.defendInfo.end());
                    refreshData("130107", Value(*r));
                    if (done) done();
                })});
}

void yamenViewModel::reqNotice(std::function<void(bool)> done, std::function<void()> onFail) {
    gNet::call({.data = command("130108"), .ackFunc = bind([this, done](const gNet::Reply* r) {
                    if (!r) return;
                    const Value in(*r);
                    data.noticeInfo = yamen::noticesOf(in["info"]);
                    const Value k = in["canRankList"];
                    // Cleared first, so that an old headline does not outlive a reply that brings
                    // none.
                    data.killInfo.reset();
                    // The count and both names are required; the two districts may be missing and
                    // are then 0.
                    if (k.size() >= 3)
                        data.killInfo = yamen::KillHeadline{k.num(1, kCount).value_or(0), k.text(2), k.text(3),
                                                            k.num(4).value_or(0), k.num(5).value_or(0)};
                    data.lastChallengeID = in["lastChallenge"].num(1).value_or(0);
                    data.lastChallengeName = in["lastChallenge"].text(2);
                    refreshData("130108", Value(*r));
                    if (done) done(!data.noticeInfo.empty());
                }),
                .onFail = onFail});
}

// Replaces the own rank and the whole table together. In the table rows field 4 is not read, so
// honour comes from field 5.
void yamenViewModel::reqRank(std::function<void()> done) {
    gNet::call({.data = command("130109"), .ackFunc = bind([this, done](const gNet::Reply* r) {
                    if (!r) return;
                    const Value in(*r);
                    data.myRank = in["rank"].num(1, kCount).value_or(0);
                    data.myScore = amount(in["rank"], 2);
                    data.playerRank.clear();
                    for (const Value row : in["school"])
                        data.playerRank.push_back({row.text(1), row.num(2, {0, 1000}).value_or(0), amount(row, 3),
                                                   row.num(5, {0, 100000}).value_or(0)});
                    refreshData("130109", Value(*r));
                    if (done) done();
                })});
}

// The result is kept without the number asked for, so the caller has to remember whose data
// chaseInfo holds; the visit view does so in lookedUp_. A refused lookup leaves the former target
// in place.
void yamenViewModel::reqEnemy(int64_t goalUserID, std::function<void()> done) {
    auto req = command("130110");
    req["goalUserID"] = goalUserID;
    gNet::call({.data = req, .ackFunc = bind([this, done](const gNet::Reply* r) {
                    if (!r) return;
                    const Value e = Value(*r)["enemy"];
                    data.chaseInfo = yamen::HuntTarget{e.text(1),           e.num(2, {0, 100000}).value_or(0),
                                                       e.num(3, {0, 100000}).value_or(0), e.num(4, {0, 1000}).value_or(0),
                                                       amount(e, 5),          e.num(6, kCount).value_or(0),
                                                       amount(e, 7),          e.num(8, kCount).value_or(0)};
                    refreshData("130110", Value(*r));
                    if (done) done();
                })});
}

}  // namespace scene::map
