#pragma once
// One side of the playback's arena: the fighter of each duel in turn, stepping through a small
// state machine that waits for the opposing role at each phase. The roles decide nothing: blood,
// winners and replacements come from the duel chain's snapshots; they animate them (through a
// look, when not skipping) and raise each phase for the notices.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "wire/AllianceDuel.h"

namespace allianceFight {

// Runs steps in the order they were posted; a step posted while another runs waits its turn. A
// skipping playback runs all its duels within one call, so its state changes go through here and
// the stack stays flat however long the chain.
class Steps {
  public:
    void post(std::function<void()> step);

  private:
    std::deque<std::function<void()>> queue_;
    bool running_ = false;
};

class BattleRole;

// What a live role shows. Each step calls its `done` when it has played, or never when the
// playback has gone meanwhile.
class RoleLook {
  public:
    using Done = std::function<void()>;
    virtual ~RoleLook() = default;
    virtual bool alive() const = 0;  // the role's group still exists
    // The figure built, slid in (or grown in place for an ambush), the position bonus counted.
    virtual void entrance(BattleRole& self, Done done) = 0;
    // The plan's speech bubble with its emblem.
    virtual void speak(BattleRole& self, Done done) = 0;
    // A blood plan's moment: its sound, speech, effect and the blood it changes on either side.
    virtual void planMoment(BattleRole& self, BattleRole& enemy, Done done) = 0;
    // Plan 8 taking effect after its fifth win: sound, speech and effect.
    virtual void streakMoment(BattleRole& self, Done done) = 0;
    // The lunge up to the impact's shake.
    virtual void clash(BattleRole& self, BattleRole& enemy, Done done) = 0;
    // The streak badge, the blood counted to `blood` and the bar's trail.
    virtual void settle(BattleRole& self, int64_t blood, Done done) = 0;
    virtual void showCombo(BattleRole& self) = 0;
    // Walking off at a streak's end, fading otherwise; then the group is emptied.
    virtual void leave(BattleRole& self, Done done) = 0;
};

class BattleRole : public std::enable_shared_from_this<BattleRole> {
  public:
    using Done = std::function<void()>;
    using EventListener = std::function<void(BattleRole& role, const std::string& phase)>;

    // `streakLimit8` is the plan table's streak limit of plan 8, as the duel chain reads it.
    BattleRole(int iType, bool isSkip, std::shared_ptr<Steps> steps, int64_t streakLimit8);

    const int iType;
    const bool isSkip;
    std::weak_ptr<BattleRole> enemyPosition;
    std::shared_ptr<RoleLook> look;  // none while skipping
    EventListener eventListener;
    Done listener;
    std::string status = "preEnter";

    int64_t userID = 0;
    std::string nickName;
    int64_t allianceLV = 0;
    int64_t positionID = 0;
    int64_t servantID = 0;
    allianceDuel::Plan plan;
    int64_t initBlood = 0, curBlood = 0, maxBlood = 0;
    int64_t _curBlood = 0;
    int64_t comboNum = 0, maxComboNum = 5;
    bool isAmbush = false, isWin = false, showNext = false;

    // Takes the duel's snapshot; true when the role must (re-)enter.
    bool init(const allianceDuel::Snapshot& snapshot, Done onDuelDone);
    // Stores the state and acts on it (through the steps queue).
    void changeStatus(const std::string& state);

  private:
    void act(const std::string& state);
    void raise(const std::string& phase);
    bool alive() const { return isSkip || (look && look->alive()); }
    void beforeFightPlan(Done done);
    void afterFightPlan(Done done);
    void fight();
    void exit(Done done);
    void pairFight(BattleRole& enemy);
    void pairOver(BattleRole& enemy);
    void pairAfterOver(BattleRole& enemy);
    std::shared_ptr<Steps> steps_;
    int64_t streakLimit8_;
};

}  // namespace allianceFight
