/*
 * Sends the servant screen's upgrade requests, writes each reply into the player's shared records
 * in userModel::data, and answers the screen's questions from those same records. A request copies
 * the ids it needs before sending, because its callback runs later and finds the record again by
 * id. The callback changes the records first and calls done last, so the caller can redraw from
 * current values. A record that has disappeared meanwhile is skipped, while done is still called
 * if it was given. The isCan... checks only read, so they can be repeated on any redraw.
 */
#include "scene/home/servantViewModel.h"

#include <array>
#include <climits>
#include <map>
#include <string>
#include <utility>

#include "gamelib/Screen.h"
#include "gamelib/gMusic.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "model/modelTables.h"
#include "model/propModel.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "util/tablelib.h"

namespace scene::home {

using nlohmann::json;

namespace {

// Records are looked up again when a reply lands: the one the request was made for may have
// been replaced (a new login rebuilds the collections) while it was on the wire.
servantModel::Servant* servantOf(int servantID) {
    // Uses find rather than the index operator, so asking about an unknown id does not create an
    // empty servant. The pointer refers into the shared collection and should not be kept across a
    // request.
    auto& all = userModel::data.servants;
    auto it = all.find(servantID);
    return it == all.end() ? nullptr : &it->second;
}

bookModel::Book* bookOf(int servantID, int bookID) {
    // Goes through servantOf, so a vanished servant and a vanished book both come back as null and
    // callers need one test.
    auto* s = servantOf(servantID);
    if (!s) return nullptr;
    for (auto& b : s->books)
        if (b.bookID == bookID) return &b;
    return nullptr;
}

int clampInt(int64_t v) {
    // Limits instead of cutting off bits: 3000000000 becomes 2147483647, where a plain cast could
    // turn it negative.
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int>(v);
}

// Positional pairs [id, level] of a reply list; entries that are not two numbers are skipped.
std::vector<std::array<int, 2>> pairsOf(const reply::Value& list) {
    std::vector<std::array<int, 2>> out;
    for (const reply::Value e : list) {
        // Reply positions count from 1, so num(1) is the first element.
        auto id = e.num(1), lv = e.num(2);
        if (id && lv) out.push_back({clampInt(*id), clampInt(*lv)});
    }
    return out;
}

}  // namespace

void servantViewModel::reqEnter(EnterCallback done) {
    // The flag is set only in the reply callback below, so a request that never gets that far
    // leaves the next entry free to send again.
    if (userModel::getIsServantCallPort() == 1) {
        done(nullptr);
        return;
    }
    // The declared "040100": mapped, then the once-per-login flag, then the caller.
    sendEnter(
        [done](const gNet::Reply* reply) {
            userModel::setIsServantCallPort(1);
            if (done) done(reply);
        },
        {{"guid", userModel::data.guid}});
}

void servantViewModel::mappingEnter(const gNet::Reply* reply) {
    for (const reply::Value e : reply::Value(reply)["servant"]) {
        auto id = e.num(1), exp = e.num(2);
        // Each entry is [id, exp]. One with either number absent is passed over, as is an id the
        // player has no record for; the other entries still apply.
        if (!id || !exp) continue;
        if (auto* s = servantOf(clampInt(*id))) s->exp = *exp;
    }
}

void servantViewModel::reqUpServantLV(servantModel::Servant& servantData, std::function<void()> done) {
    const int id = servantData.servantID;
    gNet::call({.data = {{"cmd", "040101"}, {"guid", userModel::data.guid}, {"servantID", id}},
                .ackFunc = bind([this, id, done](const gNet::Reply* reply) {
                    if (auto* s = servantOf(id)) {
                        if (auto lv = reply::Value(reply)["info"].num(1)) s->lv = clampInt(*lv);
                        if (auto exp = reply::Value(reply)["info"].num(2)) s->exp = *exp;
                    }
                    // Money sits outside the servant test because it belongs to the player: it
                    // must be updated even if the servant's record is gone.
                    if (auto money = reply::Value(reply)["info"].num(3)) userModel::data.money = *money;
                    // Falls back to 0 so that the flag of an earlier level-up cannot linger. It is
                    // set before done, which may read it.
                    data.miracle = reply::Value(reply)["info"].num(4).value_or(0);
                    if (done) done();
                })});
}

void servantViewModel::reqUpBookLv(bookModel::Book& book, propModel::Prop& prop, std::function<void(bool)> done) {
    // On this path done is not called, so a caller must not wait for it to release anything.
    if (prop.number <= 0) {
        gUI::toast("道具不足！");
        return;
    }
    const int servantID = book.servantID, bookID = book.bookID, propID = prop.propID;
    gNet::call({.data = {{"cmd", "040102"},
                         {"guid", userModel::data.guid},
                         {"servantID", servantID},
                         {"bookID", bookID},
                         {"propID", propID}},
                .ackFunc = bind([servantID, bookID, propID, done](const gNet::Reply* reply) {
                    bool rose = false;
                    if (auto* b = bookOf(servantID, bookID)) {
                        // Only a higher level is stored. With the book at 4, a reply of 5 stores 5
                        // and reports true; a reply of 4, or none, leaves the book alone and
                        // reports false.
                        if (auto lv = reply::Value(reply)["info"].num(1); lv && *lv > b->bookLV) {
                            b->bookLV = clampInt(*lv);
                            rose = true;
                        }
                    }
                    auto& props = userModel::data.props;
                    // The reply carries the remaining amount, which replaces the count instead of
                    // being subtracted from it, so local drift corrects itself.
                    if (auto it = props.find(propID); it != props.end())
                        if (auto n = reply::Value(reply)["info"].num(2)) it->second.number = *n;
                    if (done) done(rose);
                })});
}

void servantViewModel::reqBookUPByExp(bookModel::Book& bookData, std::function<void(bool)> done) {
    const int servantID = bookData.servantID, bookID = bookData.bookID;
    gNet::call({.data = {{"cmd", "040103"},
                         {"guid", userModel::data.guid},
                         {"servantID", servantID},
                         {"bookID", bookID}},
                .ackFunc = bind([servantID, bookID, done](const gNet::Reply* reply) {
                    bool changed = false;
                    if (auto* b = bookOf(servantID, bookID)) {
                        // Taken before the write, since the result is the difference between the
                        // two. Unlike reqUpBookLv, the level from the reply is stored whichever
                        // way it moved.
                        const int before = b->bookLV;
                        if (auto lv = reply::Value(reply)["info"].num(1)) b->bookLV = clampInt(*lv);
                        changed = b->bookLV != before;
                    }
                    // The experience spent here is a pool on the servant, not on the book, hence
                    // the separate lookup.
                    if (auto* s = servantOf(servantID))
                        if (auto exp = reply::Value(reply)["info"].num(2)) s->bookExp = *exp;
                    if (done) done(changed);
                })});
}

void servantViewModel::reqPromote(int servantID, const json& needFormat, std::function<void()> done) {
    // Copied now: the configuration row keeps its amounts whatever happens to the copy.
    json needs = tablelib::deepclone(needFormat);
    gNet::call({.data = {{"cmd", "040104"}, {"guid", userModel::data.guid}, {"servantID", servantID}},
                .ackFunc = bind([servantID, needFormat = std::move(needs), done](const gNet::Reply* reply) {
                    // The captured copy is const inside the lambda, so the amounts are negated in
                    // a second copy.
                    json needs = needFormat;
                    if (needs.is_array())
                        for (auto& e : needs)
                            if (e.is_array() && e.size() >= 4)
                                if (auto n = reply::Value(e).num(4)) e[3] = -*n;
                    // Costs are taken by awarding negative amounts: a need of 5 goes in as -5.
                    // This comes before the reward is added.
                    userModel::award(needs);
                    // The new rank is counted up locally and not read from the reply.
                    if (auto* s = servantOf(servantID)) s->honorID += 1;
                    if (reply && reply->is_object() && reply->contains("reward"))
                        userModel::award((*reply)["reward"]);
                    if (done) done();
                })});
}

void servantViewModel::reqUpSkill(int skillType, int servantID, std::function<void(int)> done) {
    gNet::call({.data = {{"cmd", "040105"},
                         {"guid", userModel::data.guid},
                         {"servantID", servantID},
                         {"skillType", skillType}},
                .ackFunc = bind([skillType, servantID, done](const gNet::Reply* reply) {
                    int gained = 0;
                    if (auto* s = servantOf(servantID)) {
                        // count is asked first because the index operator on a missing skill would
                        // insert a blank one. The old level must be read before initSkills changes
                        // the skills.
                        const auto old = s->skills.count(skillType) ? s->skills[skillType].skillLV : 0;
                        if (auto exp = reply::Value(reply)["info"].num(1)) s->skillExp = *exp;
                        if (const auto list = reply::Value(reply)["info"].at(2); list.isList())
                            s->initSkills(pairsOf(list));
                        const auto now = s->skills.count(skillType) ? s->skills[skillType].skillLV : 0;
                        // Going from level 3 to 4 gives 1. A reply without a skill list leaves
                        // both readings equal and gives 0, though skillExp may still have been
                        // updated.
                        gained = now - old;
                    }
                    if (done) done(gained);
                })});
}

void servantViewModel::reqUpHaloLV(servantModel::Servant& servantData, servantModel::Halo& halo,
                                   const userModel::AwardEntry& award, std::function<void()> done) {
    const int servantID = servantData.servantID, haloID = halo.haloID;
    gNet::call({.data = {{"cmd", "040106"},
                         {"guid", userModel::data.guid},
                         {"servantID", servantID},
                         {"haloID", haloID}},
                .ackFunc = bind([servantID, haloID, award, done](const gNet::Reply*) {
                    if (auto* s = servantOf(servantID))
                        for (auto& h : s->halos)
                            if (h.haloID == haloID) {
                                h.haloLV += 1;
                                break;
                            }
                    userModel::reduce(userModel::AwardList{award});
                    if (done) done();
                })});
}

std::vector<servantModel::Servant*> servantViewModel::getUnLockServantsBySort() const {
    std::vector<servantModel::Servant*> list;
    // The list holds pointers into the player's collection, so it is for immediate use and must be
    // fetched again after the collection is rebuilt.
    for (auto& [id, s] : userModel::data.servants)
        if (s.isLock == 0) list.push_back(&s);
    tablelib::bubbleSort(list, [](const servantModel::Servant* a, const servantModel::Servant* b) {
        return a->sort < b->sort;
    });
    return list;
}

bool servantViewModel::isCanUpSkill(int servantID) const {
    const auto* s = servantOf(servantID);
    if (!s) return false;
    for (const auto& [id, skill] : s->skills)
        if (auto need = skill.getUpNeedExp(); need && *need <= s->skillExp) return true;
    return false;
}

bool servantViewModel::isCanUpBookByExp(int servantID) const {
    const auto* s = servantOf(servantID);
    if (!s) return false;
    for (const auto& b : s->books)
        if (b.getIsCanUpByExp()) return true;
    return false;
}

std::vector<int64_t> servantViewModel::takeFreshServants() {
    return std::exchange(userModel::data.needShowServantRed, {});
}

bool servantViewModel::isCanShowRed(int servantID) const {
    // A possible promotion does not light this dot; isCanUpHonnor is a separate question.
    return isCanUpSkill(servantID) || isCanUpBookByExp(servantID);
}

bool servantViewModel::isCanUpHonnor(int servantID) const {
    const auto* s = servantOf(servantID);
    if (!s) return false;
    const auto cap = s->getMaxLv();
    // Promotion requires the level to stand exactly at the current rank's cap; at 99 of 100 the
    // answer is already false.
    if (!cap || s->lv != *cap) return false;
    const auto* next = s->getHonorConfig(s->honorID + 1);
    // No configuration for the following rank means the servant is at the top.
    if (!next) return false;
    const auto* needs = modelTables::field(next, "needFormat");
    // A rank that lists no needs costs nothing, so reaching the cap is sufficient.
    if (!needs || !needs->is_array()) return true;
    for (const auto& e : *needs) {
        auto entry = userModel::toAwardEntry(e);
        if (!entry) return false;  // a need that cannot be read cannot be shown as held
        // Index 3 is the amount. Each entry is compared by itself, and holding exactly the amount
        // counts as enough.
        if (userModel::getCurNumber(*entry) < (*entry)[3]) return false;
    }
    return true;
}

propModel::Prop* servantViewModel::getStrongBookProp(int specialtyID) const {
    const auto* strong = modelTables::field(modelTables::clientTable("book"), "strongProps");
    const auto* list = modelTables::rowOf(strong, specialtyID);
    // The configuration row is read with the reply reader, whose first position is the item id.
    auto propID = reply::Value(list).num(1);
    if (!propID) return nullptr;
    auto& props = userModel::data.props;
    auto it = props.find(clampInt(*propID));
    // A record can exist with nothing left in it, so a non-null result does not mean the upgrade
    // can be paid; reqUpBookLv checks the number.
    return it == props.end() ? nullptr : &it->second;
}

std::map<int64_t, json> servantViewModel::getBookExpUpConfig() const {
    std::map<int64_t, json> out;
    for (const auto* row : modelTables::cfgRows("bookExp"))
        if (auto star = modelTables::intField(row, "star")) out[*star] = *row;
    return out;
}

std::vector<std::string> servantViewModel::getWarmHintText() const {
    return {"经营商产可以获得大量银两哦！"};
}

std::optional<int> servantViewModel::getVoice(int servantID) {
    return gMusic::playEffect("servant" + std::to_string(servantID));
}

}  // namespace scene::home
