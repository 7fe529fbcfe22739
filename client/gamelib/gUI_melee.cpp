/*
 * Plays a melee between two armies of small figures and reports when it is over. getRoleFigure
 * turns troop counts into figure lists, createSoldierBattle lines the figures up, and
 * showAnimations starts a chain of timed ticks. In each tick one army acts, lane by lane: a figure
 * walks to its nearest opponent or strikes it, and the struck one falls when the blow's animation
 * ends. The melee stops when one side has nobody standing, when the time limit passes or when it
 * is skipped, and all three go through finish().
 */
#include "gamelib/gUI_melee.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "assets/sheet/sheetDescriptor.h"
#include "engine/core/Loop.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_sheet.h"
#include "hotModel/requireFix.h"
#include "tools/timelib.h"
#include "ui/module/maskLayer.h"

namespace gUI::melee {

namespace {

constexpr double kPerFigure = 100000;
// Beyond any real army; keeps the sums and divisions of hostile counts finite.
constexpr double kMaxSoldiers = 1e15;

double soldiers(int64_t v) {
    return std::clamp(static_cast<double>(v), 0.0, kMaxSoldiers);
}

// Clamps while the value is still a double, because converting a double outside the range of int
// is undefined.
int clampCount(double v, int lo, int hi) {
    return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
}

bool hasSheet(const std::string& name) {
    return sheetDescriptor::load("assets/sheet/role/" + name) != nullptr;
}

// Every figure kind's descriptor, read with the first battle: they are kept for the run, and
// read one by one as each enemy is first met they would grow the heap battle after battle.
void loadEveryKind() {
    for (const auto& module : requireFix::listModules("assets.sheet.role")) {
        // Module names are dotted and the loader takes paths, so "assets.sheet.role.enemy1"
        // becomes "assets/sheet/role/enemy1", the same form hasSheet asks for.
        std::string path = module;
        std::replace(path.begin(), path.end(), '.', '/');
        sheetDescriptor::load(path);
    }
}

}  // namespace

// Shares out a total of n figures: 6, plus one for each full 100000 soldiers once the sum is above
// 100000. The smaller army gets one figure per started 100000 plus 2, and the larger takes the
// rest. For 250000 against 120000, n = 6 + 3 = 9, the right gets 2 + 2 = 4 and the left 5. Each
// side is capped at kMaxSide.
Figures getRoleFigure(int64_t aIn, int64_t bIn, int64_t soldierIn) {
    const double a = soldiers(aIn), b = soldiers(bIn), s = soldiers(soldierIn);
    const double t = a + b;
    int n = 6;
    if (t > kPerFigure) n = clampCount(6 + std::floor(t / kPerFigure), 0, 96);
    int p = 0, e = 0;
    if (b < a) {
        e = clampCount(std::ceil(b / kPerFigure) + 2, 1, kMaxSide);
        p = std::clamp(n - e, 0, kMaxSide);
    } else if (a == 0) {
        p = 0;
        e = 3;
    } else {
        p = clampCount(std::ceil(a / kPerFigure) + 2, 1, kMaxSide);
        e = std::clamp(n - p, 0, kMaxSide);
    }
    Figures out;
    out.left.assign(static_cast<std::size_t>(p), 1);
    out.right.assign(static_cast<std::size_t>(e), 1);
    // The first figures of the left army are raised a tier as s grows. At 6200000, ceil(1.7) = 2
    // figures get tier 2 and the rest stay at 1. From 52000000 on, all have at least tier 2 and
    // the first ones tier 3: 75000000 gives ceil(2.3) = 3 of them. The clamp to p keeps fill_n
    // inside the list.
    int high = 0, tier = 2;
    if (s >= 52000000) {
        std::fill(out.left.begin(), out.left.end(), 2);
        high = clampCount(std::ceil((s - 52000000) / 10000000), 0, p);
        tier = 3;
    } else if (s >= 4500000) {
        high = clampCount(std::ceil((s - 4500000) / 1000000), 0, p);
    }
    std::fill_n(out.left.begin(), high, tier);
    return out;
}

// A number outside 1 to 999, or one without a sheet, gets the placeholder, so the caller always
// receives a usable name.
std::string enemySheet(int64_t n) {
    if (n >= 1 && n <= 999) {
        std::string name = "enemy" + std::to_string(n);
        if (hasSheet(name)) return name;
    }
    return kPlaceholderEnemy;
}

// The action alone isn't enough: a figure standing still also has the action "fight", but with its
// sprite stopped on the first frame.
bool Figure::striking() const {
    return action == "fight" && sprite && sprite->isPlaying();
}
// The position the rules work with. The display object trails behind it during each step's 60 ms
// slide, so distances must not be read from the display.
double Figure::x() const {
    return atX;
}
double Figure::y() const {
    return atY;
}

std::shared_ptr<SoldierBattle> createSoldierBattle(Options options) {
    auto battle = std::make_shared<SoldierBattle>();
    engine::stage()->insert(battle);
    battle->options_ = std::move(options);
    const auto seed = battle->options_.seed
                          ? *battle->options_.seed
                          : static_cast<std::uint32_t>(fix::random(1, std::numeric_limits<std::int32_t>::max()));
    // Must come before build(), which already draws a speed for each figure. With a given seed the
    // draws come in the same sequence, so an added or moved draw changes everything after it.
    battle->random_.seed(seed);
    battle->build();
    return battle;
}

std::int64_t SoldierBattle::draw(std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(random_);
}

FigurePtr SoldierBattle::makeFigure(const std::string& sheet, const std::string& identity, int index, double x,
                                    double y, const std::string& facing) {
    auto f = std::make_shared<Figure>();
    f->display = createRole(sheet);
    insert(f->display);
    // Null when the display isn't a RoleSprite; such a figure still walks, strikes and falls, only
    // without frames. The pointer doesn't own the sprite, which lives as long as display.
    f->sprite = dynamic_cast<RoleSprite*>(f->display.get());
    f->display->x = f->atX = x;
    f->display->y = f->atY = y;
    f->display->xScale = f->display->yScale = options_.figureScale;
    f->speed = static_cast<int>(draw(14, 19));
    f->identity = identity;
    f->index = index;
    f->roleID = identity + std::to_string(index + 1);
    f->sDirection = facing;
    f->lane = index % kLanes;
    setAction(*f, "fight", false);
    return f;
}

void SoldierBattle::build() {
    loadEveryKind();
    leftLanes_.assign(kLanes, {});
    rightLanes_.assign(kLanes, {});
    // Each column 8 deep, every figure 40 right and 20 below the one before; the right army
    // grows up and to the right, the left one down and to the left.
    auto place = [this](const std::vector<int>& list, const std::string& identity, double x0, double y0, int d,
                        auto sheetOf) {
        auto& all = identity == "left" ? left_ : right_;
        auto& lanes = identity == "left" ? leftLanes_ : rightLanes_;
        const int count = std::min(static_cast<int>(list.size()), kMaxSide);
        // The index gives the place: i = 9 is column 1, row 1. On the right that is x = 70 + 40 +
        // 40 = 150, y = -150 - 20 + 20 = -150; on the left x = -330 - 40 + 40 = -330, y = 110 + 20
        // + 20 = 150. The row is also the figure's first lane.
        for (int i = 0; i < count; ++i) {
            const int column = i / kLanes, row = i % kLanes;
            const double x = x0 + 40.0 * d * column + 40.0 * row;
            const double y = y0 - 20.0 * d * column + 20.0 * row;
            auto f = makeFigure(sheetOf(list[static_cast<std::size_t>(i)]), identity, i, x, y,
                                identity == "left" ? "b" : "f");
            all.push_back(f);
            lanes[static_cast<std::size_t>(f->lane)].push_back(f);
        }
    };
    place(options_.rFigure, "right", 70, -150, 1, [](int n) { return enemySheet(n); });
    place(options_.lFigure, "left", -330, 110, -1,
          [](int tier) { return "soldier" + std::to_string(std::clamp(tier, 1, 3)); });
    restack();
}

// Switches to the sequence named after facing and action, such as "b_walk", and rests on its first
// frame unless play is set. The action is recorded even without a sprite, since the rules depend
// on it.
void SoldierBattle::setAction(Figure& f, const std::string& action, bool play) {
    f.action = action;
    if (!f.sprite) return;
    f.sprite->setSequence(f.sDirection + "_" + action);
    f.sprite->setFrame(1);
    if (play) f.sprite->play();
}

void SoldierBattle::showAnimations(bool leftWins, std::function<void()> onEnd) {
    // A battle runs once: over_ stays set after the end, so a second call does nothing and its
    // onEnd is dropped.
    if (running_ || over_ || isDead()) return;
    running_ = true;
    onEnd_ = std::move(onEnd);
    auto self = std::static_pointer_cast<SoldierBattle>(shared_from_this());
    std::weak_ptr<SoldierBattle> weak = self;
    gMusic::playEffect("start");
    sound_ = timelib::after(1000, self, [weak] {
        if (auto b = weak.lock(); b && !b->over_) b->fightChannel_ = gMusic::playEffect("fight");
    });
    auto parent = options_.blockerParent.lock();
    auto blocker = ui::newMaskLayer(parent ? parent.get() : engine::stage().get());
    blocker->name = "meleeBlocker";
    if (options_.allowSkip)
        blocker->addEventListener("tap", [weak](engine::Event&) {
            if (auto b = weak.lock()) b->skip();
            return true;
        });
    blocker_ = blocker;
    // A few of the winners cannot fall, so the losing side never wipes them out.
    auto& winners = leftWins ? left_ : right_;
    if (!winners.empty()) {
        // 5 percent of the winners, rounded up: 30 figures give 2 draws. The same figure can be
        // drawn twice, so fewer may end up protected, but at least one always is.
        const auto draws = static_cast<int>(std::ceil(static_cast<double>(winners.size()) * 0.05));
        for (int i = 0; i < draws; ++i)
            winners[static_cast<std::size_t>(draw(0, static_cast<std::int64_t>(winners.size()) - 1))]->noDead = true;
    }
    start_ = engine::loop::now();
    schedule();
}

// Each tick is a single timer that sets the next one after its work, so ticks can't overlap and
// the chain breaks by itself once over_ is set. The weak pointer keeps a pending timer from
// holding the battle alive.
void SoldierBattle::schedule() {
    std::weak_ptr<SoldierBattle> weak = std::static_pointer_cast<SoldierBattle>(shared_from_this());
    tick_ = timelib::after(kTickMs, shared_from_this(), [weak] {
        auto b = weak.lock();
        if (!b || b->over_) return;
        b->tickOnce();
        if (!b->over_) b->schedule();
    });
}

void SoldierBattle::tickOnce() {
    if (isDead() || over_) return;
    ++ticks_;
    // Distances hold only for this tick's positions and indices, so the table is rebuilt each
    // time; -1 marks a pair not measured yet.
    cache_.assign(left_.size() * right_.size(), -1.0f);
    act(leftActs_ ? "left" : "right");
    leftActs_ = !leftActs_;
    restack();
    const auto standing = [](const std::vector<FigurePtr>& list) {
        return std::any_of(list.begin(), list.end(), [](const FigurePtr& f) { return f->alive; });
    };
    const bool fallen = !standing(left_) || !standing(right_);
    // Readings this close are one moment: otherwise the frame clock's phase at the start decides
    // whether a tick landing on the limit is the last, and one seed would play two melees.
    const bool late = engine::loop::now() - start_ > options_.timeLimitMs + engine::loop::kTimeSlack;
    if (fallen || late) finish(false);
}

// The arguments may come in either order; the key always puts the left figure first. With 10
// figures on the right, left 3 and right 4 share slot 3 * 10 + 4 = 34.
double SoldierBattle::distance(const Figure& a, const Figure& b) {
    const Figure& l = a.identity == "left" ? a : b;
    const Figure& r = a.identity == "left" ? b : a;
    const std::size_t key = static_cast<std::size_t>(l.index) * right_.size() + static_cast<std::size_t>(r.index);
    if (key < cache_.size() && cache_[key] >= 0) return cache_[key];
    const double d = std::hypot(r.x() - l.x(), r.y() - l.y());
    if (key < cache_.size()) cache_[key] = static_cast<float>(d);
    return d;
}

void SoldierBattle::act(const std::string& identity) {
    auto& own = identity == "left" ? leftLanes_ : rightLanes_;
    auto& foe = identity == "left" ? rightLanes_ : leftLanes_;
    for (int lane = 0; lane < kLanes; ++lane) {
        auto& list = own[static_cast<std::size_t>(lane)];
        // Goes from the back, because actFigure may take the figure at k out of this list when it
        // changes lanes; the figures still to come keep their places.
        for (std::size_t k = list.size(); k-- > 0;) {
            if (k >= list.size()) continue;
            actFigure(list[k], own, foe, lane, k);
        }
    }
}

// One figure's turn: find the nearest living opponent in its lane, turn to face it, then strike if
// it is within kReach or take a step if not. A figure in the middle of a blow is left alone until
// its animation ends.
void SoldierBattle::actFigure(FigurePtr f, std::vector<std::vector<FigurePtr>>& own,
                              std::vector<std::vector<FigurePtr>>& foe, int lane, std::size_t at) {
    if (!f->alive || f->striking()) return;
    auto& opponents = foe[static_cast<std::size_t>(lane)];
    opponents.erase(std::remove_if(opponents.begin(), opponents.end(),
                                   [](const FigurePtr& o) { return !o->display || o->display->isDead(); }),
                    opponents.end());
    if (opponents.empty()) {
        for (int other = 0; other < kLanes; ++other) {
            if (foe[static_cast<std::size_t>(other)].empty()) continue;
            // Crosses to the first lane that still holds opponents; acts again there when that
            // lane comes later in this tick.
            auto& from = own[static_cast<std::size_t>(lane)];
            from.erase(from.begin() + static_cast<std::ptrdiff_t>(at));
            f->lane = other;
            own[static_cast<std::size_t>(other)].push_back(f);
            return;
        }
        if (f->action != "fight") setAction(*f, "fight", false);
        return;
    }
    FigurePtr target;
    double best = 0;
    std::size_t targetAt = 0;
    for (std::size_t k = opponents.size(); k-- > 0;) {
        const auto& o = opponents[k];
        if (!o->alive) continue;
        const double d = distance(*f, *o);
        // The strict comparison keeps the first of two equally near opponents, and as the search
        // runs backwards that is the one later in the list.
        if (!target || d < best) {
            target = o;
            best = d;
            targetAt = k;
        }
    }
    if (!target) return;
    const double dx = target->x() - f->x(), dy = target->y() - f->y();
    const std::string facing = dx > dy ? "b" : "f";
    if (facing != f->sDirection) {
        f->sDirection = facing;
        if (f->sprite && !f->action.empty()) {
            f->sprite->setSequence(facing + "_" + f->action);
            if (f->action == "walk") f->sprite->play();
        }
    }
    if (best < kReach) {
        gMusic::playEffect("fight_effect" + std::to_string(draw(1, 7)));
        setAction(*f, "fight", true);
        // Called for each blow, also for one against a noDead figure, which stays standing.
        if (options_.onRoleDeadFunc) options_.onRoleDeadFunc(target->identity);
        if (!target->noDead) {
            // The target is out of the melee at once, so it can no longer act or be chosen, but it
            // stays upright as a victim until the striker's animation is over.
            target->alive = false;
            opponents.erase(opponents.begin() + static_cast<std::ptrdiff_t>(targetAt));
            f->victims.push_back(target);
        }
        if (f->sprite) {
            std::weak_ptr<SoldierBattle> weak = std::static_pointer_cast<SoldierBattle>(shared_from_this());
            std::weak_ptr<Figure> striker = f;
            f->sprite->onSpriteComplete = [weak, striker](const engine::Event&) {
                auto b = weak.lock();
                auto s = striker.lock();
                if (b && s && !b->isDead()) b->endStrike(s);
            };
        } else {
            endStrike(f);
        }
        return;
    }
    if (f->action != "walk") {
        setAction(*f, "walk", false);
        if (f->sprite) {
            // Starting at a random frame keeps figures that set off in the same tick from walking
            // in step.
            f->sprite->setFrame(static_cast<int>(draw(1, std::max(1, f->sprite->numFrames()))));
            f->sprite->play();
        }
    }
    const double step = static_cast<double>(f->speed);
    // Dividing by the distance leaves a direction of length 1, so each step is speed long. For dx
    // = 300, dy = 400 and speed 15, the distance is 500 and the figure moves by 9 and 12.
    const double nx = f->x() + dx / best * step, ny = f->y() + dy / best * step;
    if (f->move) engine::transition::cancel(f->move);
    f->atX = nx;
    f->atY = ny;
    f->move = engine::transition::to(f->display, {.props = {{"x", nx}, {"y", ny}}, .time = 60});
}

// Ends a blow: the striker returns to its stance unless it was struck down meanwhile, and its
// victims fall now. If it has already fallen, its victims fell with it and the list is empty.
void SoldierBattle::endStrike(const FigurePtr& striker) {
    if (striker->sprite) striker->sprite->onSpriteComplete = nullptr;
    if (striker->alive && striker->action == "fight") setAction(*striker, "fight", false);
    auto victims = std::move(striker->victims);
    striker->victims.clear();
    for (const auto& v : victims) fall(v);
}

// Plays the death and then fades the figure over 1000 ms; restack() drops it once it is invisible.
// The check on the action makes a repeated call harmless to an animation already running.
void SoldierBattle::fall(const FigurePtr& f) {
    if (f->action == "dead") return;
    if (f->move) engine::transition::cancel(f->move);
    f->move = 0;
    // A striker struck down mid-blow lets its own victims fall with it.
    auto victims = std::move(f->victims);
    f->victims.clear();
    for (const auto& v : victims) fall(v);
    if (f->sprite) f->sprite->onSpriteComplete = nullptr;
    setAction(*f, "dead", true);
    auto fade = [display = std::weak_ptr<engine::DisplayObject>(f->display)] {
        if (auto d = display.lock()) engine::transition::to(d, {.props = {{"alpha", 0}}, .time = 1000});
    };
    if (f->sprite)
        f->sprite->onSpriteComplete = [fade, raw = f->sprite](const engine::Event&) {
            raw->onSpriteComplete = nullptr;
            fade();
        };
    else
        fade();
}

// Drops faded figures, then redraws the rest from the smallest y to the largest, so those lower on
// the screen cover the ones behind. The stable sort keeps figures of equal height from swapping
// places between ticks.
void SoldierBattle::restack() {
    const auto faded = [](const FigurePtr& f) { return !f->display || f->display->alpha <= 0; };
    left_.erase(std::remove_if(left_.begin(), left_.end(), faded), left_.end());
    right_.erase(std::remove_if(right_.begin(), right_.end(), faded), right_.end());
    // Indices key the distance cache: keep them dense after drops.
    for (std::size_t i = 0; i < left_.size(); ++i) left_[i]->index = static_cast<int>(i);
    for (std::size_t i = 0; i < right_.size(); ++i) right_[i]->index = static_cast<int>(i);
    std::vector<Figure*> all;
    all.reserve(left_.size() + right_.size());
    for (const auto& f : left_) all.push_back(f.get());
    for (const auto& f : right_) all.push_back(f.get());
    std::stable_sort(all.begin(), all.end(), [](const Figure* a, const Figure* b) { return a->y() < b->y(); });
    for (auto* f : all)
        if (f->display) f->display->toFront();
}

// Setting over_ first stops further ticks and a second finish. Walkers halt where they are, while
// blows and falls play on during the 1000 ms pause, unless immediate asks for the end at once.
void SoldierBattle::finish(bool immediate) {
    if (over_) return;
    over_ = true;
    timelib::cancel(tick_);
    for (auto* list : {&left_, &right_})
        for (const auto& f : *list)
            if (f->action == "walk") {
                if (f->move) engine::transition::cancel(f->move);
                setAction(*f, "fight", false);
            }
    auto done = [weak = std::weak_ptr<SoldierBattle>(std::static_pointer_cast<SoldierBattle>(shared_from_this()))] {
        auto b = weak.lock();
        if (!b || b->isDead()) return;
        b->running_ = false;
        if (auto blocker = b->blocker_.lock()) blocker->removeSelf();
        timelib::cancel(b->sound_);
        gMusic::stopChannel(b->fightChannel_);
        b->fightChannel_.reset();
        // Moved out and cleared before the call, so the callback runs once and after the blocker
        // and the sound are gone.
        auto onEnd = std::move(b->onEnd_);
        b->onEnd_ = nullptr;
        if (onEnd) onEnd();
    };
    if (immediate)
        done();
    else
        end_ = timelib::after(1000, shared_from_this(), done);
}

void SoldierBattle::skip() {
    if (!running_) return;
    if (over_) {
        // Already standing down: end now rather than after the pause.
        timelib::cancel(end_);
        // finish() refuses to run while over_ is set, so it is cleared here to let the immediate
        // end through.
        over_ = false;
    }
    finish(true);
}

void SoldierBattle::markDeadInternal() {
    // Leaving the screen mid-melee: no tick, no end callback, no blocker, no sound left behind.
    timelib::cancel(tick_);
    timelib::cancel(sound_);
    timelib::cancel(end_);
    if (auto blocker = blocker_.lock()) blocker->removeSelf();
    gMusic::stopChannel(fightChannel_);
    fightChannel_.reset();
    onEnd_ = nullptr;
    options_.onRoleDeadFunc = nullptr;
    for (auto* list : {&left_, &right_})
        for (const auto& f : *list) f->victims.clear();
    // These two flags make a later showAnimations() or skip() on the removed battle do nothing.
    running_ = false;
    over_ = true;
    ui::Group::markDeadInternal();
}

}  // namespace gUI::melee
