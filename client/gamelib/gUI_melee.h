#pragma once
// The soldier melee: two armies of small figures that walk at each other lane by lane, strike
// the nearest opponent and fall, acting out a battle whose winner the server has decided. It
// decides nothing; its caller hears every strike and counts the losses down.
//
// One engine for every melee of the game: the time limit and whether the player may cut it
// short are options. It runs on the engine's clock with a self-re-arming 33 ms tick, one side
// acting per tick; its random choices come from a generator of its own, seeded by the caller
// when a melee must replay exactly.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/time/Timer.h"
#include "engine/time/Transition.h"
#include "ui/module/group.h"

namespace gUI {
class RoleSprite;
}

namespace gUI::melee {

inline constexpr int kLanes = 8;
inline constexpr int kMaxSide = 48;
inline constexpr double kTickMs = 33;
inline constexpr double kReach = 50;

// The figure lists of a melee: the player's tiers (1 to 3) and the enemy's entries (each 1,
// for the caller to replace by its sprite number). `soldier` is the player's soldier total,
// which picks the tiers. Counts below 0 count as 0.
struct Figures {
    std::vector<int> left, right;
};
Figures getRoleFigure(int64_t a, int64_t b, int64_t soldier);

// The enemy's battle-figure sheet for a sprite number: "enemy<n>" when that sheet exists, else
// the placeholder sheet of the same sequences.
std::string enemySheet(int64_t spriteNumber);
inline constexpr const char* kPlaceholderEnemy = "enemy0";

struct Figure {
    engine::ObjectPtr display;             // the sprite, or an empty group without a sheet
    RoleSprite* sprite = nullptr;          // null without a sheet
    int speed = 14;                        // step in points
    bool alive = true;
    bool noDead = false;
    std::string action;                    // "walk", "fight", "dead"; empty before the first
    std::string sDirection;                // "f" or "b"
    std::string roleID;                    // "left3"
    std::string identity;                  // "left" or "right"
    int index = 0;                         // within its side, from 0
    int lane = 0;                          // from 0
    engine::transition::TransitionId move = 0;
    std::vector<std::shared_ptr<Figure>> victims;  // struck, falling when this strike ends
    // Where the melee has the figure: its formation place, then the end of its last step, which
    // the display glides to. Decisions read these, not the gliding display, so that one seed
    // plays one melee whatever the frame clock read when it started.
    double atX = 0, atY = 0;

    bool striking() const;
    double x() const;
    double y() const;
};
using FigurePtr = std::shared_ptr<Figure>;

struct Options {
    std::vector<int> lFigure{};  // the player's tiers, sheet "soldier<tier>"
    std::vector<int> rFigure{};  // the enemy's sprite numbers, sheet "enemy<n>"
    std::function<void(const std::string& side)> onRoleDeadFunc{};  // every strike
    double timeLimitMs = 10000;
    // true: a tap on the melee's blocker ends it at once (figures stand, the end callback runs).
    bool allowSkip = false;
    // The generator's seed; absent: one drawn from the general generator.
    std::optional<std::uint32_t> seed{};
    // The role sheets are drawn at twice the size the formation's spacing is made for.
    double figureScale = 0.5;
    // Where the input blocker goes while the melee runs (the screen's view); null: the stage.
    std::weak_ptr<engine::Group> blockerParent{};
};

class SoldierBattle : public ui::Group {
  public:
    // Runs the melee once; `onEnd` after it has stopped (never when the group went first).
    void showAnimations(bool leftWins, std::function<void()> onEnd);
    // Ends a running melee at once, as its time limit would, without the pause before the end.
    void skip();

    bool running() const { return running_; }
    double timeLimit() const { return options_.timeLimitMs; }
    bool over() const { return over_; }
    int ticks() const { return ticks_; }
    const std::vector<FigurePtr>& side(const std::string& identity) const {
        return identity == "left" ? left_ : right_;
    }
    // One tick's work without the timer (the benchmark's unit).
    void tickOnce();

    void markDeadInternal() override;

  private:
    friend std::shared_ptr<SoldierBattle> createSoldierBattle(Options options);
    void build();
    FigurePtr makeFigure(const std::string& sheet, const std::string& identity, int index, double x, double y,
                         const std::string& facing);
    void schedule();
    void act(const std::string& identity);
    // f by value: crossing lanes erases it from the list it was read from.
    void actFigure(FigurePtr f, std::vector<std::vector<FigurePtr>>& own,
                   std::vector<std::vector<FigurePtr>>& foe, int lane, std::size_t at);
    double distance(const Figure& a, const Figure& b);
    void restack();
    void finish(bool immediate);
    void setAction(Figure& f, const std::string& action, bool play);
    void endStrike(const FigurePtr& striker);
    void fall(const FigurePtr& f);
    std::int64_t draw(std::int64_t lo, std::int64_t hi);

    Options options_;
    std::mt19937 random_;
    std::vector<FigurePtr> left_, right_;
    std::vector<std::vector<FigurePtr>> leftLanes_, rightLanes_;
    std::vector<float> cache_;  // left index * right count + right index; < 0 not yet measured
    std::function<void()> onEnd_;
    std::weak_ptr<engine::DisplayObject> blocker_;
    std::optional<int> fightChannel_;
    engine::timer::TimerId tick_ = 0, sound_ = 0, end_ = 0;
    double start_ = 0;
    bool leftActs_ = true;
    bool running_ = false, over_ = false;
    int ticks_ = 0;
};

// Builds the figures in formation in a new group (left on the stage for the caller to insert),
// each standing on the first frame of its fight sequence.
std::shared_ptr<SoldierBattle> createSoldierBattle(Options options);

}  // namespace gUI::melee
