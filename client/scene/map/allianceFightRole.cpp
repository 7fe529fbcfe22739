/*
 * Drives two opposing fighters through their duels: enter, fight, lose blood, then leave or wait
 * for the next opponent. init loads a snapshot into a role; changeStatus posts each state to the
 * step queue, where act handles it. At preFight, preOver and afterOver the role that arrives first
 * only waits, and the second finds its enemy in the same state and runs the joint step for both. A
 * skipping role works out its blood at once, while a live one hands each moment to its look and
 * goes on from the callback.
 */
#include "scene/map/allianceFightRole.h"

#include <algorithm>

#include "tools/life.h"
#include "util/intlib.h"

namespace allianceFight {

namespace {

// max(a - b, 0) without wrapping on hostile values.
int64_t leftOver(int64_t a, int64_t b) { return std::max<int64_t>(intlib::satSub(a, b), 0); }

}  // namespace

// Only the outermost call drains the queue. A post made from inside a step just appends and
// returns, so that step finishes before the new one starts.
void Steps::post(std::function<void()> step) {
    queue_.push_back(std::move(step));
    if (running_) return;
    running_ = true;
    // Clears the flag even when a step throws; left set, later posts would pile up and none would
    // run.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};
    while (!queue_.empty()) {
        // Taken off the queue before it runs, so a step that throws is not run again by the next
        // post.
        auto next = std::move(queue_.front());
        queue_.pop_front();
        next();
    }
}

BattleRole::BattleRole(int side, bool skip, std::shared_ptr<Steps> steps, int64_t streakLimit8)
    : iType(side), isSkip(skip), steps_(std::move(steps)), streakLimit8_(streakLimit8) {}

bool BattleRole::init(const allianceDuel::Snapshot& s, Done onDuelDone) {
    listener = std::move(onDuelDone);
    bool enters = true;
    auto next = s.plan;
    if (s.userID == userID && s.servantID != servantID) {
        // The same player's second servant: shown from now on as the ambush plan's.
        isAmbush = true;
        comboNum = 0;
        next.planID = 1;
    } else if (s.userID == userID) {
        // The winner fights on; an ambush servant stays shown as the plan's.
        enters = false;
        if (isAmbush) next.planID = 1;
    } else {
        isAmbush = false;
        comboNum = 0;
    }
    servantID = s.servantID;
    plan = next;
    initBlood = s.initBlood;
    // Both start equal, then curBlood follows the duel while _curBlood keeps the blood brought
    // into it until "over".
    curBlood = _curBlood = s.curBlood;
    maxBlood = s.maxBlood;
    userID = s.userID;
    nickName = s.nickName;
    allianceLV = s.allianceLV;
    positionID = s.positionID;
    maxComboNum = plan.planID == 8 ? streakLimit8_ : 5;
    return enters;
}

// The status changes when the step runs, not at this call: posted from inside another step, the
// old status is still readable until that step ends.
void BattleRole::changeStatus(const std::string& state) {
    steps_->post(life::with(weak_from_this(), [state](BattleRole& self) { self.act(state); }));
}

void BattleRole::raise(const std::string& phase) {
    if (eventListener) eventListener(*this, phase);
}

void BattleRole::act(const std::string& state) {
    status = state;
    auto enemy = enemyPosition.lock();
    if (state == "preEnter") {
        changeStatus("enter");
    } else if (state == "enter") {
        // An ambush servant comes in without an "enter" event, so the listener hears of it only
        // from later phases.
        if (!(isAmbush && plan.planID == 1)) raise("enter");
        if (!alive()) return;
        if (isSkip) {
            changeStatus("preFight");
        } else {
            look->entrance(*this, life::with(weak_from_this(), [](BattleRole& self) { self.changeStatus("preFight"); }));
        }
    } else if (state == "preFight") {
        if (enemy && enemy->status == "preFight") pairFight(*enemy);
    } else if (state == "fight") {
        fight();
    } else if (state == "preOver") {
        if (enemy && enemy->status == "preOver") pairOver(*enemy);
    } else if (state == "over") {
        _curBlood = curBlood;
        raise("over");
        afterFightPlan(life::with(weak_from_this(), [](BattleRole& self) {
            // The role leaves when its blood is gone, after a single duel with plan 7, or on
            // reaching its streak limit.
            self.showNext = self.curBlood <= 0 || self.plan.planID == 7 || self.comboNum >= self.maxComboNum;
            if (!self.showNext && self.look) self.look->showCombo(self);
            self.changeStatus("afterOver");
        }));
    } else if (state == "afterOver") {
        if (enemy && enemy->status == "afterOver") pairAfterOver(*enemy);
    }
}

// Run by the role that completed the pair, for both.
void BattleRole::pairFight(BattleRole& enemy) {
    auto& left = iType == 1 ? *this : enemy;
    auto& right = iType == 1 ? enemy : *this;
    left.beforeFightPlan(life::with(right.weak_from_this(), [self = weak_from_this(), l = left.weak_from_this()](BattleRole& right) {
        right.beforeFightPlan(life::with(self, l, right.weak_from_this(), [](BattleRole& me, BattleRole& left, BattleRole& right) {
            me.raise("preFight");
            // Compared only after both plan moments, since those can change blood on either side.
            // A tie goes to the right: 300 against 300 makes the right role the winner.
            auto& winner = left.curBlood > right.curBlood ? left : right;
            ++winner.comboNum;
            left.isWin = &winner == &left;
            right.isWin = &winner == &right;
            left.changeStatus("fight");
            right.changeStatus("fight");
        }));
    }));
}

void BattleRole::pairOver(BattleRole& enemy) {
    auto& left = iType == 1 ? *this : enemy;
    auto& right = iType == 1 ? enemy : *this;
    left.raise("preOver");
    right.raise("preOver");
    changeStatus("over");
    enemy.changeStatus("over");
}

// The roles that stay wait for the next opponent; the listener goes with the role that leaves
// first, so it is called once, when that role is gone.
void BattleRole::pairAfterOver(BattleRole& enemy) {
    // Read before any exit: the callback may start the next duel, and init would then overwrite
    // the listener of these roles.
    auto duelDone = listener;
    const bool stays = !showNext;
    const bool enemyStays = !enemy.showNext;
    // Queued ahead of whatever the callback posts, so a staying role is already waiting when its
    // next opponent gets to preFight.
    if (stays) changeStatus("preFight");
    if (enemyStays) enemy.changeStatus("preFight");
    if (!stays) exit(duelDone);
    if (!enemyStays) enemy.exit(stays ? duelDone : nullptr);
}

void BattleRole::beforeFightPlan(Done done) {
    if (!alive()) return;
    auto enemy = enemyPosition.lock();
    // A plan plays only before the first duel of a streak; comboNum is raised after this, in
    // pairFight.
    if (isSkip || comboNum > 0 || !enemy) return done();
    // A plan 1 fighter gives nothing away; the speech comes later, from the ambush servant itself.
    if (plan.planID == 1 && !isAmbush) return done();
    if (isAmbush || plan.planID == 8) return look->speak(*this, std::move(done));
    if (plan.planID == 0) return done();
    look->planMoment(*this, *enemy, std::move(done));
}

void BattleRole::afterFightPlan(Done done) {
    if (!alive()) return;
    if (isSkip || plan.planID == 0) return done();
    // Equal to 5, not at least 5, so a longer streak does not repeat the moment on its sixth win.
    if (plan.planID == 8 && comboNum == 5 && curBlood > 0) return look->streakMoment(*this, std::move(done));
    done();
}

void BattleRole::fight() {
    auto enemy = enemyPosition.lock();
    if (!enemy || !alive()) return;
    if (isSkip) {
        // The blood both brought into the duel: the other role may have stored its result already.
        curBlood = leftOver(_curBlood, enemy->_curBlood);
        // With 500 against 300 the roles end on 200 and 0. Using the enemy's curBlood, the second
        // would get 300 - 200 = 100 and wrongly survive.
        changeStatus("preOver");
        return;
    }
    look->clash(*this, *enemy, life::with(weak_from_this(), [](BattleRole& self) {
        auto enemy = self.enemyPosition.lock();
        if (!enemy) return;
        const int64_t blood = leftOver(self.curBlood, enemy->curBlood);
        self.look->settle(self, blood, life::with(self.weak_from_this(), [blood](BattleRole& self) {
            self.curBlood = blood;
            self.changeStatus("preOver");
        }));
    }));
}

// A null `done` is allowed: when both roles leave, only one carries the callback.
void BattleRole::exit(Done done) {
    auto finish = [done = std::move(done)] {
        if (done) done();
    };
    if (isSkip) return finish();
    if (alive()) look->leave(*this, std::move(finish));
}

}  // namespace allianceFight
