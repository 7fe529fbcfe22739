#pragma once
// The battle playback inside the alliance battle overlay: the two rosters, the arena with its two
// battle roles, the numbered notices, and at the end the result panel with a replay and the hurt
// ranking. It plays the duels the model worked out and never talks to the server. Everything it
// schedules belongs to its group: once the group is gone nothing of it runs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "scene/map/allianceFightNotice.h"
#include "scene/map/allianceFightRole.h"

namespace scene::map {

class allianceFightViewModel;

// A dimming layer over the whole width that takes every touch on it (from y - h/2 to y + h/2).
engine::ObjectPtr touchMask(engine::Group* parent, const std::string& name, double alpha, double y = 667,
                            double h = 1334);

// The versus panel: the two alliances side by side from `top`, each half within its 375 points.
void buildVersus(engine::Group* parent, const allianceFight::BattleState& state, double top);

class allianceFightPlayback : public std::enable_shared_from_this<allianceFightPlayback> {
  public:
    // Builds the playback into `parent` (its group is "gPlayback"); `onClose` runs after the
    // close button emptied it.
    static std::shared_ptr<allianceFightPlayback> open(engine::Group* parent, std::shared_ptr<allianceFightViewModel> model,
                                                       bool skip, std::function<void()> onClose);

    // Starts the duels (when both sides really fight); `type` is kept for the replay.
    void doPlay(int type);

    engine::GroupPtr group;
    // Every notice line written so far, in order, with its colour (what the stream shows).
    struct Line {
        std::string text, color;
    };
    std::vector<Line> lines;

  private:
    struct Roster;
    class Look;

    void showFightAnimation(bool skip);
    void fightNotice();
    void refreshData(allianceFight::BattleRole& role, const std::string& phase);
    void addLine(const std::string& text, const std::string& color);
    void nextDuel();
    void postNextDuel();
    void battleOver();
    void showResult(bool won);
    void replay();
    void showHurtRank();
    void close();
    allianceFight::NoticeRole noticeRole(const allianceFight::BattleRole& role) const;
    bool realFight() const;

    std::shared_ptr<allianceFightViewModel> m_;
    bool skip_ = false;
    int myType_ = 0;
    std::size_t position_ = 0;  // duels started so far
    int counter_ = 1;
    std::function<void()> onClose_;
    engine::GroupPtr arena_, notices_, noticeLines_;
    engine::ObjectPtr isMoved_;
    std::shared_ptr<Roster> rosters_[2];
    std::shared_ptr<allianceFight::BattleRole> roles_[2];
    std::shared_ptr<allianceFight::Steps> steps_;
};

}  // namespace scene::map
