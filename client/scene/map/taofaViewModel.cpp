/*
 * Holds the expedition's state and sends its requests. Replies that change the state end in
 * mappingEnter, which writes the waves, cards and scores into data and the player's soldiers and
 * exp into userModel. A fight or sweep first credits its awards and keeps them for the result
 * panel, then drops the old one-key prices, maps the reply and only then calls back, so the view
 * finds everything up to date. Prices are valid for one state only and are asked for anew after
 * each change.
 */
#include "scene/map/taofaViewModel.h"

#include <algorithm>

#include "gamelib/Screen.h"
#include "gamelib/gFunc.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/map/oneKeyPrices.h"
#include "tools/timelib.h"

using nlohmann::json;

namespace scene::map {

namespace {

// Soldiers and scores a server may send: beyond any real count is held there.
constexpr reply::Range kCount{0, 1000000000000000};
constexpr reply::Range kWave{0, 1000000};

// An entry that is missing or not a list counts as no awards.
userModel::AwardList awardsOf(const reply::Value& v) {
    return v.isList() ? userModel::toAwardList(v.json()) : userModel::AwardList{};
}

}  // namespace

bool taofaViewModel::getIsOpen() const {
    // The chapter must lie beyond kOpenChapter, not merely equal it; without map data the
    // expedition is closed.
    return userModel::data.map && userModel::data.map->mapID > kOpenChapter;
}

const json* taofaViewModel::getNpcConfig(int64_t npcID) {
    return modelTables::cfgRow("mapNPC", npcID);
}

gUI::melee::Figures taofaViewModel::getRoleFigure(int64_t mySoldier, int64_t enemySoldier) {
    return gUI::melee::getRoleFigure(mySoldier, enemySoldier, userModel::data.soldier);
}

int taofaViewModel::enemyArt(int64_t npcID) {
    // Ids outside 1 to 7 take the nearest end: 0 gives 1 and 12 gives 7.
    return static_cast<int>(std::clamp<int64_t>(npcID, 1, 7));
}

void taofaViewModel::reqEnter(EnterCallback done) {
    sendEnter(std::move(done), {{"guid", userModel::data.guid}});
}

// A reply that is absent or not an object leaves the whole state as it was, refTime included.
// Within info, an entry that cannot be read keeps its old value.
void taofaViewModel::mappingEnter(const gNet::Reply* reply) {
    if (!reply || !reply->is_object()) return;
    // The prices belong to the soldiers and the wave of their moment: a new state asks again.
    data.oneKeyData.reset();
    const reply::Value in(reply);
    const reply::Value info = in["info"];
    if (info.isList()) {
        const auto exp = info.num(8, kCount);
        const auto myScore = info.num(6, kCount);
        // The gains are new total minus held total, so they must be taken before both totals are
        // overwritten below. Exp 1200 after 1000 gives 200; a missing total gives 0.
        data.awardExpAndScore[0] = exp ? *exp - userModel::data.exp : 0;
        data.awardExpAndScore[1] = myScore ? *myScore - data.myScore : 0;
        const auto wave = info.num(1, kWave);
        // A win is read from the wave having changed, so the comparison has to come before the new
        // wave is stored.
        data.isWin = wave && *wave != data.curWaveNum ? 1 : 0;
        if (wave) data.curWaveNum = *wave;
        if (auto v = info.at(2).num(1, kCount)) data.score = *v;
        if (auto v = info.at(2).num(2, kCount)) data.userExp = *v;
        if (auto v = info.num(3, kWave)) data.hisMaxWaveNum = *v;
        if (auto v = info.num(4, kWave)) data.oneKeyNeedWave = *v;
        if (auto v = info.num(5, kWave)) data.maxWaveNum = *v;
        if (myScore) data.myScore = *myScore;
        if (auto v = info.num(7, kCount)) userModel::data.soldier = *v;
        if (exp) userModel::data.exp = *exp;
    }
    if (const reply::Value list = in["list"]; list.isList()) {
        // A list that is sent replaces the cards as a whole, even when it is empty; without one
        // the old cards stay.
        data.npcList.clear();
        for (const reply::Value row : list) {
            if (!row.isList()) continue;
            data.npcList.push_back({.npcID = row.num(1, kCount).value_or(0),
                                    .soldier = row.num(2, kCount).value_or(0),
                                    .awardFormat = awardsOf(row.at(3)),
                                    .npcPower = row.num(4, kCount).value_or(0)});
        }
    }
    // The state lasts until the next multiple of 86400: at 100000 that is (1 + 1) * 86400 =
    // 172800. A time exactly on the boundary already gets the following one.
    data.refTime = (timelib::getCurTime() / 86400 + 1) * 86400;
}

bool taofaViewModel::dayOver() const {
    // The boundary second itself counts as the new day.
    return data.refTime <= timelib::getCurTime();
}

std::optional<int64_t> taofaViewModel::oneKeyPrice(int64_t w) const {
    if (!data.oneKeyData) return std::nullopt;
    // Prices are stored from the current wave on: at wave 10, w = 12 reads index 2. Waves before
    // the current one or past the list have no price.
    const int64_t k = w - data.curWaveNum;
    if (k < 0 || k >= static_cast<int64_t>(data.oneKeyData->size())) return std::nullopt;
    return (*data.oneKeyData)[static_cast<std::size_t>(k)];
}

void taofaViewModel::reqFight(int64_t enemyID, std::function<void()> done) {
    auto body = request("100301");
    // The value sent is the card's number counted from 1, as fightCard passes it.
    body["enemyId"] = enemyID;
    gNet::call({.data = body, .ackFunc = bind([this, done](const gNet::Reply* reply) {
                    const reply::Value in(reply);
                    const auto awards = awardsOf(in["pkReward"]);
                    // Awards are credited before the mapping, so the soldiers and exp totals in
                    // the reply have the last word.
                    userModel::award(awards);
                    data.awardWin = awards;
                    // Cleared here as well, because mappingEnter returns before its own reset when
                    // the reply is not an object.
                    data.oneKeyData.reset();
                    data.npcCurSoldier = in["npcSoldier"].num(1, kCount).value_or(0);
                    mappingEnter(reply);
                    if (done) done();
                })});
}

void taofaViewModel::reqEnterOneKey(std::function<void()> done) {
    askOneKeyPrices(*this, data.oneKeyData, request("100302"), "士兵不足一键讨伐！", std::move(done));
}

void taofaViewModel::reqOneKeyFight(int64_t iWaveNum, std::function<void(int64_t)> done) {
    auto body = request("100303");
    body["levelNum"] = iWaveNum;
    gNet::call({.data = body, .ackFunc = bind([this, done](const gNet::Reply* reply) {
                    const auto awards = gFunc::conbineFormat(awardsOf(reply::Value(reply)["pkReward"]));
                    userModel::award(awards);
                    data.awardWin = awards;
                    data.oneKeyData.reset();
                    // The wave is noted before the mapping replaces it; going from 10 to 15
                    // reports 5, the number the result panel names.
                    const int64_t before = data.curWaveNum;
                    mappingEnter(reply);
                    if (done) done(data.curWaveNum - before);
                })});
}

void taofaViewModel::reqFightRank(std::function<void(const gNet::Reply&)> done) {
    gNet::call({.data = request("100304"), .ackFunc = bind([done](const gNet::Reply* reply) {
                    // The ranking goes straight to the caller and is not kept in data; without a
                    // reply nothing is called.
                    if (done && reply) done(*reply);
                })});
}

}  // namespace scene::map
