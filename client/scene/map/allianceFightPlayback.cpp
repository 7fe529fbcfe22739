/*
 * Plays back a finished alliance fight on top of the map: the arena, two rosters, two fighters, a
 * stream of notice lines and the result panel. open builds the screen, and doPlay must follow to
 * start the duels. Each duel feeds one recorded pair to the two roles, which draw through Look,
 * report their phases to refreshData, and at the end cause the next duel to be posted on the
 * shared step queue. When the recording runs out, battleOver leads to showResult. A skipped
 * playback takes the same path without looks and notices, and close drops the queue and the roles
 * so that late callbacks find nothing to continue.
 */
#include "scene/map/allianceFightPlayback.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Container.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_labels.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "scene/map/allianceFightViewModel.h"
#include "scene/map/allianceParts.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "util/numlib.h"

namespace scene::map {

namespace {

constexpr const char* kImg = "assets/image/allianceFight/";
constexpr double kRowHeight = 40;
constexpr int kNoticeRows = 9;  // lines the 300-point stream shows at once
constexpr int kHurtRows = 7;             // hurt ranking rows shown at once
constexpr double kHurtRowHeight = 74;

std::string img(const std::string& name) { return std::string(kImg) + name; }

}  // namespace

// Both listeners return true, which claims touches and taps on the rectangle for the mask itself.
engine::ObjectPtr touchMask(engine::Group* parent, const std::string& name, double alpha, double y, double h) {
    auto mask = engine::display::newRect(parent, 375, y, 750, h);
    mask->setFillColor(0, 0, 0, alpha);
    mask->name = name;
    mask->addEventListener("touch", [](const engine::Event&) { return true; });
    mask->addEventListener("tap", [](const engine::Event&) { return true; });
    return mask;
}

// One team's panel: its area, name, count and the member list that follows the fighters.
struct allianceFightPlayback::Roster {
    engine::GroupPtr group;
    std::shared_ptr<engine::Text> count;
    std::vector<std::shared_ptr<engine::Text>> rows;
    int current = 0;  // the fighter's row, from 1
    int members = 0;

    // Rows count from 1, and 0 means that no member is highlighted. turn selects the highlight
    // colour of the side.
    void scrollTo(int row, const std::string& turn, bool over) {
        if (!group) return;
        // The former fighter's row gets its plain colour back before current is overwritten.
        if (current > 0 && current <= static_cast<int>(rows.size())) gUI::paintLabel(*rows[current - 1], "lightWhite");
        current = row;
        if (row >= 1 && row <= static_cast<int>(rows.size()))
            gUI::paintLabel(*rows[row - 1], turn == "left" ? "blue1" : "deepYellow");
        // Rows from the fighter on show in the 115-point window.
        for (std::size_t k = 0; k < rows.size(); ++k) {
            // Row 0 is treated like row 1, so the window opens on the first three members. With
            // row 4, the members 4, 5 and 6 stand at y 100, 140 and 180 and the others are hidden.
            const int from = std::max(row, 1);
            const int shown = static_cast<int>(k) + 1 - from;
            rows[k]->isVisible = shown >= 0 && shown < 3;
            rows[k]->y = 100 + shown * kRowHeight;
        }
        const int left = over ? 0 : members - row + 1;
        count->setText("参战人数：" + std::to_string(left) + "/" + std::to_string(members));
    }
};

// What a live role draws: its figure, name plate, blood bar and number, moved on the virtual clock.
class allianceFightPlayback::Look : public allianceFight::RoleLook {
  public:
    Look(engine::GroupPtr group, std::shared_ptr<allianceFightViewModel> m, int side, engine::GroupPtr stage)
        : group_(std::move(group)), m_(std::move(m)), side_(side), stage_(std::move(stage)) {}

    static constexpr double kBarWidth = 300;
    static constexpr double kCountMs = 700;  // a blood number counts this long
    static constexpr double kTrailMs = 500;  // the bar's under-bar follows this long

    bool alive() const override { return common::isExist(group_); }

    void entrance(allianceFight::BattleRole& self, Done done) override {
        build(self);
        const double home = homeX();
        // An ambusher appears in place, growing from a hundredth of its size, and skips the count
        // of the bonus.
        if (self.isAmbush) {
            figure_->xScale = figure_->yScale = 0.01;
            engine::transition::to(figure_, {.props = {{"xScale", 1}, {"yScale", 1}}, .time = 300});
            return after(500, std::move(done));
        }
        // Starts half a figure's width outside the screen: the left fighter moves from -160 to
        // 160, the right one from 910 to 590.
        figure_->x = side_ == 1 ? -kWidth / 2 : 750 + kWidth / 2;
        engine::transition::to(figure_, {.props = {{"x", home}}, .time = 500});
        // Then the position bonus counts the blood up from the servant's own.
        const int64_t own = self.initBlood;
        // With 1000 blood and a bonus of 50 percent the number counts up to 1500; a fraction is
        // cut off.
        const int64_t target = static_cast<int64_t>(
            (1 + static_cast<double>(m_->getAllianceAdd(self.allianceLV, self.positionID)) / 100.0) *
            static_cast<double>(own));
        // Without a bonus there is nothing to count, so the entrance is over when the slide is.
        if (target <= own) return after(500, std::move(done));
        // The lambda is mutable because done is moved on into the second wait.
        after(500, [this, target, done = std::move(done)]() mutable {
            countTo(target);
            pulse();
            after(kCountMs, std::move(done));
        });
    }

    void speak(allianceFight::BattleRole& self, Done done) override {
        // An ambusher speaks the line of plan 1, whatever plan its snapshot carries.
        say(m_->getPlanChat(self.isAmbush ? 1 : self.plan.planID));
        // The bubble made by say goes after 1800 ms, so the next step begins once the line has
        // left the screen.
        after(1900, std::move(done));
    }

    void planMoment(allianceFight::BattleRole& self, allianceFight::BattleRole& enemy, Done done) override {
        gMusic::playEffect("miracle");
        say(m_->getPlanChat(self.plan.planID));
        // The role knows its look only by the general interface, while animateBlood belongs to
        // this class. An enemy without such a look is passed over.
        auto enemyLook = std::dynamic_pointer_cast<Look>(enemy.look);
        auto showEnemy = life::with(enemy.weak_from_this(), [enemyLook](allianceFight::BattleRole& target) {
            if (enemyLook) enemyLook->animateBlood(target.curBlood, target.maxBlood, {});
        });
        // Both bars move after the line has been read. Neither animateBlood call gets a done, so
        // the wait of 700 ms below is the single way onward and the chain continues once.
        after(1900, [this, done = std::move(done), &self, showEnemy]() mutable {
            showEnemy();
            animateBlood(self.curBlood, self.maxBlood, {});
            after(kCountMs, std::move(done));
        });
    }

    void streakMoment(allianceFight::BattleRole& self, Done done) override {
        gMusic::playEffect("miracle");
        // The streak's line is filed under number 8, the same number that supplies the roles'
        // winNum in showFightAnimation.
        say(m_->getPlanChat(8));
        (void)self;
        after(1900, std::move(done));
    }

    // Both lunge together: grow, pause, fly small to the arena's centre; at the impact the arena
    // shakes, the winner springs home and the loser spins off the screen.
    void clash(allianceFight::BattleRole& self, allianceFight::BattleRole&, Done done) override {
        // With nothing to draw the step still has to call done, or the duel would stop here.
        if (!figure_ || !image_) return done();
        if (combo_) combo_->isVisible = false;
        // The figure's picture moves; its bar and name stay where the player reads them.
        const double base = imageScale_;
        // Copied now because the impact is drawn a second later, when the role may have moved on.
        const bool won = self.isWin;
        engine::transition::to(image_, {.props = {{"xScale", base + 0.1}, {"yScale", base + 0.1}}, .time = 500});
        // The picture's position is relative to its figure. For the left side x is 375 - 160 = 215
        // and y is 600 - 560 = 40, which puts both pictures at the screen point (375, 600).
        engine::transition::to(image_, {.props = {{"x", 375 - homeX()}, {"y", 600 - kHomeY}, {"xScale", 0.3}, {"yScale", 0.3}},
                                        .time = 300, .delay = 700, .easing = engine::easing::inQuad});
        // The impact falls at the end of the flight: 700 ms of delay plus 300 ms of movement.
        after(1000, [this, base, won, done = std::move(done)]() mutable {
            gMusic::playEffect("raidHit");
            if (auto stage = stage_.lock()) {
                engine::transition::to(stage, {.props = {{"x", 10}, {"y", 10}}, .time = 50});
                engine::transition::to(stage, {.props = {{"x", 0}, {"y", 0}}, .time = 50, .delay = 50});
            }
            // The picture may have been cleared during the wait, and the chain must still go on.
            if (!image_) return done();
            if (won) {
                engine::transition::to(image_, {.props = {{"x", 0}, {"y", 0}, {"xScale", base + 0.1}, {"yScale", base + 0.1}},
                                                .time = 300, .easing = engine::easing::outQuad});
                engine::transition::to(image_, {.props = {{"xScale", base}, {"yScale", base}}, .time = 500, .delay = 300});
            } else {
                engine::transition::to(image_, {.props = {{"x", side_ == 1 ? -900 : 900}, {"y", -900}, {"rotation", 1080}},
                                                .time = 750, .easing = engine::easing::outQuad});
                engine::transition::to(image_, {.props = {{"xScale", base}, {"yScale", base}}, .time = 500, .delay = 750});
            }
            // Goes on shortly after the impact, so the blood starts to fall while the winner is
            // still flying home.
            after(100, std::move(done));
        });
    }

    void settle(allianceFight::BattleRole& self, int64_t blood, Done done) override {
        // clash hid the streak label; it returns here with the new count.
        showCombo(self);
        animateBlood(blood, self.maxBlood, std::move(done));
    }

    void showCombo(allianceFight::BattleRole& self) override {
        if (!combo_) return;
        // A count of 0 leaves the label empty.
        combo_->setText(self.comboNum > 0 ? std::to_string(self.comboNum) + "连胜" : "");
        combo_->isVisible = true;
    }

    // At a streak's end the role walks off its own side; otherwise it fades after a pause.
    void leave(allianceFight::BattleRole& self, Done done) override {
        // A role without a figure has nothing to take off the screen, so its step ends at once.
        if (!figure_) return done();
        const bool walks = self.comboNum >= self.maxComboNum;
        if (walks)
            engine::transition::to(figure_, {.props = {{"x", side_ == 1 ? -kWidth / 2 : 750 + kWidth / 2}}, .time = 1300});
        else
            engine::transition::to(figure_, {.props = {{"alpha", 0}}, .time = 500, .delay = 800});
        // Both ways out last 1300 ms: the walk takes that long, and the fade waits 800 ms and then
        // runs for 500.
        after(1300, [this, done = std::move(done)] {
            // The pointers are dropped together with the group's content, so that clash, say and
            // the bar code find null and leave the removed objects alone.
            common::cleanGroups(group_, 0);
            figure_.reset();
            image_.reset();
            bar_.reset();
            trail_.reset();
            done();
        });
    }

    // The blood number counts from the shown value to `value` in 700 ms; the bar jumps there and
    // its under-bar trails behind in 500 ms, then `done`.
    void animateBlood(int64_t value, int64_t maxBlood, Done done) {
        // The count starts before the bars are tested, so the number runs even when there is no
        // bar to move.
        countTo(value);
        // The share is held between 0 and 1, and a maximum of 0 gives an empty bar instead of a
        // division by zero: 250 of 1000 gives 0.25.
        const double pct = maxBlood > 0 ? std::clamp(static_cast<double>(value) / static_cast<double>(maxBlood), 0.0, 1.0)
                                        : 0.0;
        // The scale stops just above 0, so an empty bar keeps a tiny width and not a scale of
        // zero.
        if (bar_) bar_->xScale = std::max(pct, 0.0001);
        if (trail_) engine::transition::to(trail_, {.props = {{"xScale", std::max(pct, 0.0001)}}, .time = kTrailMs});
        if (done) after(kTrailMs, std::move(done));
    }

  private:
    static constexpr double kWidth = 320;   // the figure group's width, its bar within the screen
    static constexpr double kHomeY = 560;

    // The centre of the resting figure: 160 on the left and 590 on the right, which leaves the
    // figure's full 320 points on the screen.
    double homeX() const { return side_ == 1 ? kWidth / 2 : 750 - kWidth / 2; }

    void build(allianceFight::BattleRole& self) {
        // A look outlives its fighters: each entrance clears the former figure and builds the new
        // one in the same group.
        common::cleanGroups(group_, 0);
        figure_ = engine::display::newGroup(group_.get());
        figure_->name = "gRole" + std::to_string(side_);
        figure_->x = homeX();
        figure_->y = kHomeY;
        // The body may be missing for a servant; the picture of the side then takes its place,
        // with its own resting scale.
        image_ = servantModel::createFullBody(static_cast<int>(self.servantID));
        imageScale_ = 0.7;
        if (image_) {
            figure_->insert(image_);
        } else {
            image_ = fix::newImage(figure_.get(), img("role" + std::to_string(side_) + ".png"), 0, 0);
            imageScale_ = 1;
        }
        if (image_) {
            image_->name = "imgRole";
            image_->xScale = image_->yScale = imageScale_;
        }
        // The number starts from the servant's own blood. A fighter whose current blood differs is
        // counted there at the end of build.
        shown_ = self.initBlood;
        // The bar under the figure: its back, the trailing under-bar and the main bar, all from the left.
        auto progress = engine::display::newGroup(figure_.get());
        progress->name = "gProgress";
        progress->y = 150;
        auto back = engine::display::newRect(progress.get(), 0, 0, kBarWidth + 6, 22);
        back->setFillColor(0.08, 0.05, 0.04, 0.9);
        // The anchor at the left edge and x at half the width to the left make the bar shrink
        // toward its left end when xScale falls.
        trail_ = engine::display::newRect(progress.get(), -kBarWidth / 2, 0, kBarWidth, 16);
        trail_->anchorX = 0;
        trail_->setFillColor(0.95, 0.85, 0.55, 1);
        trail_->name = "imgTrail";
        bar_ = engine::display::newRect(progress.get(), -kBarWidth / 2, 0, kBarWidth, 16);
        bar_->anchorX = 0;
        bar_->setFillColor(0.80, 0.12, 0.10, 1);
        bar_->name = "imgBar";
        const double pct = self.maxBlood > 0
                               ? std::clamp(static_cast<double>(self.curBlood) / static_cast<double>(self.maxBlood), 0.0001, 1.0)
                               : 1.0;
        // Both bars are set at once, without trailing, since the fighter has just appeared.
        bar_->xScale = trail_->xScale = pct;
        blood_ = gUI::outlined(progress.get(), {.name = "txtProgressValue", .text = numlib::Y(shown_), .y = -26,
                                                .size = 22, .colour = "lightWhite", .anchorX = 0.5});
        gUI::outlined(figure_.get(), {.name = "txtName", .text = self.nickName, .y = 100, .size = 24,
                                      .colour = side_ == 1 ? "blue1" : "deepYellow", .anchorX = 0.5});
        combo_ = gUI::outlined(figure_.get(), {.name = "txtCombo", .text = "", .y = -185, .size = 24,
                                               .colour = "deepYellow", .anchorX = 0.5});
        if (self.curBlood != self.initBlood) countTo(self.curBlood);
    }

    // Counts the shown number linearly to `value`; the held value is `value` at once.
    void countTo(int64_t value) {
        if (!blood_) return;
        // The start is read before shown_ takes the new value. A count begun during another one
        // starts from that one's goal and not from the number on the screen.
        const int64_t from = shown_;
        shown_ = value;
        // Each count takes a new number, and a step whose number is no longer the latest does
        // nothing. The counter is shared with the steps, so they need no access to the look.
        const int run = ++*counting_;
        // Fourteen steps in 700 ms change the number every 50 ms. From 1000 to 300, step 7 shows
        // 650 and step 14 lands exactly on 300.
        constexpr int kSteps = 14;
        for (int k = 1; k <= kSteps; ++k)
            timelib::after(kCountMs * k / kSteps, blood_,
                           life::with(blood_, [counting = counting_, from, value, k, run](ui::StrokeText& t) {
                               if (*counting != run) return;
                               const double v = static_cast<double>(from) + static_cast<double>(value - from) * k / kSteps;
                               // Cut to a whole number and held at 0 or more before it is written.
                               t.setText(numlib::Y(static_cast<int64_t>(std::floor(std::max(v, 0.0)))));
                           }));
    }

    void pulse() {
        if (!blood_) return;
        // Swells and returns in 500 ms, which ends before the 700 ms count it accompanies.
        engine::transition::to(blood_, {.props = {{"xScale", 1.5}, {"yScale", 1.5}}, .time = 250});
        engine::transition::to(blood_, {.props = {{"xScale", 1}, {"yScale", 1}}, .time = 250, .delay = 250});
    }

    void say(const std::string& line) {
        // A plan without a line makes no bubble; the caller's wait runs all the same.
        if (!figure_ || line.empty()) return;
        auto bubble = gUI::outlined(figure_.get(), {.name = "txtSay", .text = line, .y = -220, .size = 24,
                                                     .colour = "lightYellow", .anchorX = 0.5});
        timelib::after(1800, bubble, life::with(bubble, [](engine::DisplayObject& b) { b.removeSelf(); }));
    }

    // The waits hang on the outer group and not on the figure, because the figure is replaced by
    // build and removed by leave.
    void after(double ms, Done done) { timelib::after(ms, group_, std::move(done)); }

    engine::GroupPtr group_;
    std::shared_ptr<allianceFightViewModel> m_;
    int side_;
    std::weak_ptr<engine::Group> stage_;  // the arena, shaken at each impact (its mask stays put)
    engine::GroupPtr figure_;
    engine::ObjectPtr image_;  // the servant's picture in the figure
    // The picture's scale at rest, set by build and used by clash as its starting and ending size.
    double imageScale_ = 1;
    std::shared_ptr<engine::Rect> bar_, trail_;
    std::shared_ptr<ui::StrokeText> blood_, combo_;
    // The goal of the latest count, which the number on the screen may not have reached yet.
    int64_t shown_ = 0;
    std::shared_ptr<int> counting_ = std::make_shared<int>(0);  // a newer count stops the older one's steps
};

// The two alliances side by side, each half within its 375 points.
void buildVersus(engine::Group* parent, const allianceFight::BattleState& state, double top) {
    auto vs = engine::display::newGroup(parent);
    vs->name = "gVersus";
    const auto& t = state.tFightList;
    for (int side = 0; side < 2; ++side) {
        const auto& team = t[static_cast<std::size_t>(side)];
        auto half = engine::display::newGroup(vs.get());
        half->name = side == 0 ? "gLeft" : "gRight";
        const double cx = side == 0 ? 187 : 562;
        auto bg = engine::display::newRect(half.get(), cx, top + 210, 360, 420);
        bg->setFillColor(side == 0 ? 0.10 : 0.35, 0.12, side == 0 ? 0.35 : 0.10, 0.9);
        // Without an opponent the right half shows just its background and its line, as there is
        // no leader, area or name to draw.
        const bool empty = side == 1 && team.allianceID <= 0;
        if (!empty) {
            // The leader in its costume, cut to its own half of the screen.
            auto clip = engine::display::newContainer(half.get(), 375, 1334, side == 0 ? 187.5 : 562.5, 667);
            clip->name = "gLeader";
            if (auto body = userModel::createBody(team.figureID, team.officeLV, team.honorID)) {
                body->name = "body";
                clip->insert(body);
                // Positions in the container count from its centre: -7.5 from 187.5 is screen x
                // 180, and 7.5 from 562.5 is 570. For the same reason y takes off the centre's
                // 667.
                body->x = side == 0 ? -7.5 : 7.5;  // 195 points from the screen's centre
                // Head to feet between the name and the count line.
                body->y = top + 165 - 667;
                body->xScale = body->yScale = 0.34;
            }
            auto area = gUI::createNumImg({.num = std::to_string(gFunc::getPlat(team.areaType)) + "区",
                                           .imgType = side == 0 ? 44 : 43, .parent = half.get()});
            area->name = "numArea";
            // The number is placed by its left edge, so half its width is taken off to centre it.
            area->x = cx - area->width() / 2;
            area->y = top + 40;
            gUI::outlined(half.get(), {.name = "txtName", .text = team.name, .x = cx, .y = top + 80, .size = 28,
                                       .colour = "lightWhite", .anchorX = 0.5});
        }
        gUI::outlined(half.get(), {.name = "txtLine",
                                   .text = allianceFight::versusLine(team, side == 1, state.enemyAllicaneState),
                                   .x = cx, .y = top + 380, .size = 24, .colour = "lightWhite", .anchorX = 0.5,
                                   .width = 330, .align = engine::TextAlign::Center});
    }
    gUI::outlined(vs.get(), {.name = "txtVs", .text = "VS", .x = 375, .y = top + 210, .size = 56,
                             .colour = "deepYellow", .anchorX = 0.5});
}

std::shared_ptr<allianceFightPlayback> allianceFightPlayback::open(engine::Group* parent,
                                                                   std::shared_ptr<allianceFightViewModel> model,
                                                                   bool skip, std::function<void()> onClose) {
    // The object must be owned by a shared_ptr before showFightAnimation runs, because its
    // callbacks are made with weak_from_this; hence a factory and not a constructor.
    auto p = std::make_shared<allianceFightPlayback>();
    p->m_ = std::move(model);
    p->skip_ = skip;
    p->onClose_ = std::move(onClose);
    p->group = engine::display::newGroup(parent);
    p->group->name = "gPlayback";
    touchMask(p->group.get(), "imgMask", 0.7);
    fix::newImage(p->group.get(), img("playback_bg.jpg"), 375, 667);
    gUI::outlined(p->group.get(), {.name = "txtTitle", .text = "盟战回放", .x = 375, .y = 70, .size = 40,
                                   .colour = "lightYellow", .anchorX = 0.5});
    p->arena_ = engine::display::newGroup(p->group.get());
    p->arena_->name = "gArena";
    p->notices_ = engine::display::newGroup(p->group.get());
    p->notices_->name = "gNotice";
    // Covers the notice area from y 866 to 1334. It is hidden here, shown by replay and hidden
    // again by battleOver.
    p->isMoved_ = touchMask(p->group.get(), "isMoved", 0.01, 1100, 468);
    p->isMoved_->isVisible = false;
    gUI::closeButton(p->group.get(), 700, 70)->_onRelease =
        life::with(p, [](allianceFightPlayback& self, const engine::Event&) { self.close(); });
    // Builds the arena without starting the duels; those wait for doPlay. If there was no real
    // fight, the result panel is already up after this call.
    p->showFightAnimation(skip);
    if (!skip && p->realFight()) p->fightNotice();
    return p;
}

// A fight has duels to show only with an opponent and the minimum of members on both sides.
bool allianceFightPlayback::realFight() const {
    const auto& t = m_->data.tFightList;
    // A negative minimum becomes 0 before the conversion; as an unsigned number, -1 would be
    // larger than any roster.
    const auto m = static_cast<std::size_t>(std::max<int64_t>(m_->data.minJoinPerNum, 0));
    return t[1].allianceID != allianceFight::kNoOpponent && t[0].members.size() >= m && t[1].members.size() >= m;
}

void allianceFightPlayback::showFightAnimation(bool skip) {
    skip_ = skip;
    // Replay calls this again, so the former arena, roles and rosters go before new ones are
    // built.
    common::cleanGroups(arena_, 0);
    roles_[0].reset();
    roles_[1].reset();
    rosters_[0].reset();
    rosters_[1].reset();
    fix::newImage(arena_.get(), img("arena_top.png"), 375, 180);
    // No queue and no roles are made on this path. doPlay makes the same test and returns before
    // it would need them.
    if (!realFight()) {
        buildVersus(arena_.get(), m_->data, 870);
        return showResult(m_->data.myIsWin() == 1);
    }
    // Both roles and postNextDuel share this queue, so it must exist before the roles are made and
    // before doPlay.
    steps_ = std::make_shared<allianceFight::Steps>();
    const auto& teams = m_->data.tFightList;
    for (int side = 0; side < 2; ++side) {
        const auto& team = teams[static_cast<std::size_t>(side)];
        auto r = std::make_shared<Roster>();
        r->group = engine::display::newGroup(arena_.get());
        r->group->name = side == 0 ? "gRosterLeft" : "gRosterRight";
        r->group->x = side == 0 ? 30 : 395;
        r->group->y = 140;
        r->members = static_cast<int>(team.members.size());
        gUI::outlined(r->group.get(), {.name = "txtAlliance",
                                       .text = gFunc::getPlatString(team.areaType) + " " + team.name,
                                       .size = 26, .colour = side == 0 ? "blue1" : "deepYellow"});
        r->count = gUI::label(r->group.get(), {.name = "txtCount", .text = "", .y = 40, .size = 22, .colour = "lightWhite"});
        for (std::size_t k = 0; k < team.members.size(); ++k) {
            const auto& member = team.members[k];
            auto row = gUI::label(r->group.get(), {.name = "txtMember",
                                                   .text = "【" + allianceFight::rosterTitle(member.position) + "】" +
                                                           member.nickName,
                                                   .size = 22, .colour = "lightWhite"});
            r->rows.push_back(row);
        }
        // The rows were created without a y; this call places the first three and hides the
        // others.
        r->scrollTo(0, side == 0 ? "left" : "right", false);
        r->group->isVisible = !skip;
        rosters_[side] = r;

        auto roleGroup = engine::display::newGroup(arena_.get());
        roleGroup->name = side == 0 ? "gRoleLeft" : "gRoleRight";
        auto role = std::make_shared<allianceFight::BattleRole>(side + 1, skip, steps_,
                                                                m_->planConfig.winNum(8));
        // A skipped fight gets no look, so its roles run without figures and animation.
        if (!skip) role->look = std::make_shared<Look>(roleGroup, m_, side + 1, arena_);
        // The playback owns the roles and the roles own this listener, so it holds the playback
        // weakly; a strong reference would keep all of them alive in a ring.
        role->eventListener = life::with(weak_from_this(), [](allianceFightPlayback& self, allianceFight::BattleRole& who,
                                                              const std::string& phase) {
            if (!self.skip_ && common::isExist(self.group)) self.refreshData(who, phase);
        });
        roles_[side] = role;
    }
    // Each role needs the other, so they can be linked only after both exist.
    roles_[0]->enemyPosition = roles_[1];
    roles_[1]->enemyPosition = roles_[0];
    auto emblem = fix::newImage(arena_.get(), img("emblem.png"), 375, 560);
    if (emblem) {
        emblem->name = "imgEmblem";
        emblem->isVisible = !skip;
        engine::transition::to(emblem, {.props = {{"xScale", 0.6}, {"yScale", 0.6}}, .time = 800, .iterations = 0});
    }
}

void allianceFightPlayback::doPlay(int type) {
    // Kept so that replay can start the duels with the same type.
    myType_ = type;
    if (!realFight()) return;
    if (!skip_) gMusic::playEffect("start");
    // Playing always begins at the first recorded duel, also when replay comes here a second time.
    position_ = 0;
    postNextDuel();
}

void allianceFightPlayback::postNextDuel() {
    // The queued step holds the playback weakly, so a step left over after closing keeps nothing
    // alive.
    steps_->post(life::with(weak_from_this(), [](allianceFightPlayback& self) { self.nextDuel(); }));
}

// One duel: both rosters turn to their fighters, the roles take their snapshots and enter. The
// duel's end posts the next one on the queue, so a skipped battle never nests.
void allianceFightPlayback::nextDuel() {
    if (!common::isExist(group)) return;
    const auto& stream = m_->data.fight.stream;
    // When the recording is used up, or was empty from the start, the battle is over.
    if (position_ >= stream.size()) return battleOver();
    const auto& duel = stream[position_++];
    // Turns a player's id into a roster row counted from 1; 0 says that the id is not on the
    // roster, and scrollTo then highlights no row.
    auto rowOf = [this](int side, int64_t userID) {
        const auto& members = m_->data.tFightList[static_cast<std::size_t>(side)].members;
        for (std::size_t k = 0; k < members.size(); ++k)
            if (members[k].userID == userID) return static_cast<int>(k) + 1;
        return 0;
    };
    rosters_[0]->scrollTo(rowOf(0, duel.left.userID), "left", false);
    rosters_[1]->scrollTo(rowOf(1, duel.right.userID), "right", false);
    // Both roles receive the same done, and the duel must lead to one next duel. The first call
    // sets the mark and the second returns, as two posts would skip a recorded pair.
    auto once = std::make_shared<bool>(false);
    auto done = [once, next = life::with(weak_from_this(), [](allianceFightPlayback& self) {
                     // close resets the queue, so a duel that ends afterwards posts nothing.
                     if (self.steps_) self.postNextDuel();
                 })] {
        if (*once) return;
        *once = true;
        next();
    };
    // Both roles take their snapshots before either changes its status, so neither acts against
    // the previous duel's opponent. The answer selects the first status: true leads through
    // preEnter, false goes straight to preFight.
    const bool leftEnters = roles_[0]->init(duel.left, done);
    const bool rightEnters = roles_[1]->init(duel.right, done);
    auto start = life::with(weak_from_this(), [leftEnters, rightEnters](allianceFightPlayback& self) {
        if (!common::isExist(self.group)) return;
        if (leftEnters) self.roles_[0]->changeStatus("preEnter");
        else self.roles_[0]->changeStatus("preFight");
        if (rightEnters) self.roles_[1]->changeStatus("preEnter");
        else self.roles_[1]->changeStatus("preFight");
    });
    // A skipped duel starts at once, as there is no screen movement to wait for.
    if (skip_) return start();
    // The rosters' 400 ms scroll runs beside the entrance.
    timelib::after(1, group, start);
}

void allianceFightPlayback::battleOver() {
    // The winner comes from the recorded result and is not worked out from the duels shown.
    const bool leftWon = m_->data.fight.isLeftWin;
    // The loser's roster is marked as over and its count drops to 0, while the winner's stays on
    // its last fighter.
    for (int side = 0; side < 2; ++side)
        if (rosters_[side]) rosters_[side]->scrollTo(rosters_[side]->current, side == 0 ? "left" : "right",
                                                     side == 0 ? !leftWon : leftWon);
    if (skip_) return showResult(leftWon);
    const auto& t = m_->data.tFightList;
    // Names and sides are swapped together: when the left side won, the loser is t[1] with side 2
    // and the winner t[0] with side 1.
    const auto lines = allianceFight::closingLines(leftWon ? t[1].name : t[0].name, leftWon ? 2 : 1,
                                                   leftWon ? t[0].name : t[1].name, leftWon ? 1 : 2);
    for (const auto& line : lines) addLine(line.text, line.color);
    isMoved_->isVisible = false;
    // The arena's children fade for the same second that the result waits, so the panel arrives
    // over an empty arena.
    for (auto& child : arena_->children()) engine::transition::to(child, {.props = {{"alpha", 0}}, .time = 1000});
    timelib::after(1000, group, life::with(shared_from_this(), [leftWon](allianceFightPlayback& self) {
        self.showResult(leftWon);
    }));
}

void allianceFightPlayback::fightNotice() {
    // Replay uses this too, so the old lines go and numbering returns to 1; the two head lines
    // then become 1 and 2.
    common::cleanGroups(notices_, 0);
    lines.clear();
    counter_ = 1;
    auto bg = engine::display::newRect(notices_.get(), 375, 1110, 720, 330);
    bg->setFillColor(0.12, 0.08, 0.05, 0.9);
    bg->name = "imgNoticeBg";
    noticeLines_ = engine::display::newGroup(notices_.get());
    noticeLines_->name = "gLines";
    // The head lines are written while the group is hidden. refreshData shows it with the first
    // line of a fighter.
    noticeLines_->isVisible = false;
    const auto totals = m_->data.getVsAllianceFightValue();
    const auto& t = m_->data.tFightList;
    gUI::label(notices_.get(), {.name = "txtHead", .text = "开始战斗...", .x = 375, .y = 960, .size = 24,
                                .colour = "lightWhite", .anchorX = 0.5})->isVisible = false;
    addLine(allianceFight::headLine(1, t[0].name, totals[0]), "lightWhite");
    addLine(allianceFight::headLine(2, t[1].name, totals[1]), "lightWhite");
}

void allianceFightPlayback::addLine(const std::string& text, const std::string& color) {
    // The number is part of the stored text, so a line keeps it when older ones scroll away.
    const std::string numbered = std::to_string(counter_++) + ". " + text;
    lines.push_back({numbered, color});
    // Without a notice area the line is still recorded, but there is nowhere to draw it.
    if (!noticeLines_) return;
    // The stream shows its newest lines at the bottom of its 300 points.
    common::cleanGroups(noticeLines_, 0);
    // The visible lines are rebuilt each time from the last nine: with 12 lines, drawing starts at
    // index 3, the line numbered 4.
    const std::size_t first = lines.size() > kNoticeRows ? lines.size() - kNoticeRows : 0;
    double y = 990;  // the top of the next line; labels are placed by their middle
    for (std::size_t k = first; k < lines.size(); ++k) {
        auto line = gUI::label(noticeLines_.get(), {.name = "txtLine", .text = lines[k].text, .x = 30, .y = y,
                                                    .size = 20, .colour = lines[k].color, .width = 690});
        line->y = y + line->height() / 2;
        y += line->height() + 6;
    }
    const double overflow = y - 1270;
    if (overflow > 0)
        for (auto& child : noticeLines_->children()) {
            child->y -= overflow;
            // A line whose top has moved above 985 would stand outside the stream, so it is hidden
            // whole.
            if (child->y - child->height() / 2 < 985) child->isVisible = false;
        }
}

allianceFight::NoticeRole allianceFightPlayback::noticeRole(const allianceFight::BattleRole& r) const {
    // The sides are numbered 1 and 2, the list starts at 0.
    const auto& team = m_->data.tFightList[static_cast<std::size_t>(r.iType - 1)];
    // The values are given by position and must follow the order of the fields in NoticeRole.
    return {r.iType, team.name, r.positionID, r.nickName, servantModel::getName(static_cast<int>(r.servantID)),
            r.plan.planID, r.isAmbush, r.curBlood, r.maxBlood, r.comboNum, r.maxComboNum, r.isWin,
            m_->getAllianceAdd(r.allianceLV, r.positionID)};
}

// Runs for each phase a role reports in a playback that is not skipped. The text is composed from
// both fighters as they stand at that moment, so a line reflects the blood and streak of its own
// phase.
void allianceFightPlayback::refreshData(allianceFight::BattleRole& role, const std::string& phase) {
    auto enemy = role.enemyPosition.lock();
    // The link to the enemy is weak and may have ended while the playback is being taken down or
    // rebuilt.
    if (!enemy) return;
    const auto text = allianceFight::noticeText(phase, noticeRole(role), noticeRole(*enemy), m_->planConfig);
    // Many phases write nothing; they must not reveal the stream or use up a line number.
    if (!text) return;
    if (noticeLines_) noticeLines_->isVisible = true;
    if (auto head = notices_->findPath("txtHead")) head->isVisible = true;
    addLine(*text, allianceFight::noticeColor(role.iType));
}

void allianceFightPlayback::showResult(bool won) {
    const auto texts = allianceFight::resultTexts(m_->data, won);
    auto panel = engine::display::newGroup(group.get());
    panel->name = "gResult";
    // Without buttons the texts move down by 50 points toward the space left free.
    const double drop = texts.buttons ? 0 : 50;
    fix::newImage(panel.get(), img(won ? "result_win.png" : "result_lose.png"), 375, 560);
    gUI::outlined(panel.get(), {.name = "txtResult", .text = won ? "胜利" : "失败", .x = 375, .y = 430, .size = 56,
                                .colour = won ? "deepYellow" : "lightWhite", .anchorX = 0.5});
    gUI::outlined(panel.get(), {.name = "txtMain", .text = texts.main + texts.name, .x = 375, .y = 540 + drop,
                                .size = 26, .colour = "lightWhite", .anchorX = 0.5});
    gUI::outlined(panel.get(), {.name = "txtScore", .text = "盟战分数：" + texts.score, .x = 375, .y = 610 + drop,
                                .size = 26, .colour = won ? "green" : "red", .anchorX = 0.5});
    if (texts.buttons) {
        gUI::button({.parent = panel.get(), .name = "btnReplay", .text = "重播", .x = 255, .y = 720,
                     .onRelease = life::with(shared_from_this(), [](allianceFightPlayback& self, const engine::Event&) {
                         self.replay();
                     })});
        gUI::button({.parent = panel.get(), .name = "btnHurt", .text = "伤害排行", .x = 495, .y = 720,
                     .onRelease = life::with(shared_from_this(), [](allianceFightPlayback& self, const engine::Event&) {
                         self.showHurtRank();
                     })});
    }
    // The finished panel starts one screen height above and slides down, so it is never seen half
    // built.
    panel->y = -1334;
    engine::transition::to(panel, {.props = {{"y", 0}}, .time = 400});
}

// Replays behind a cover that takes the touches: 300 ms until the rebuild, 500 ms of rest, 300 ms
// of leaving, and the first duel starts 1100 ms after the tap.
void allianceFightPlayback::replay() {
    gMusic::playEffect("button");
    isMoved_->isVisible = true;
    auto cover = touchMask(group.get(), "imgCover", 0);
    engine::transition::to(cover, {.props = {{"alpha", 1}}, .time = 300});
    // The timers below hold the cover weakly, so they do not keep it alive when the playback is
    // closed in between.
    const std::weak_ptr<engine::DisplayObject> c = cover;
    timelib::after(300, cover, life::with(weak_from_this(), [c](allianceFightPlayback& self) {
        // The old result goes before the rebuild, because it lies in the main group, which
        // showFightAnimation does not clear.
        if (auto result = self.group->findPath("gResult")) result->removeSelf();
        self.fightNotice();
        // Passing false also clears skip_, so a fight that was skipped the first time is played in
        // full on replay.
        self.showFightAnimation(false);
        if (auto cv = c.lock()) self.group->insert(cv);  // over the rebuilt arena
        timelib::after(500, self.group, life::with(self.weak_from_this(), c, [](allianceFightPlayback& self, engine::DisplayObject& cv) {
            engine::transition::to(cv.shared_from_this(), {.props = {{"alpha", 0}}, .time = 300});
            timelib::after(300, cv.weak_from_this(), [c = cv.weak_from_this(), play = life::with(self.weak_from_this(), [](allianceFightPlayback& s) {
                                                          s.doPlay(s.myType_);
                                                      })] {
                // The cover goes before the duels start, so it no longer takes touches during the
                // fight.
                if (auto gone = c.lock()) gone->removeSelf();
                play();
            });
        }));
    }));
}

void allianceFightPlayback::showHurtRank() {
    gMusic::playEffect("button");
    auto dialog = gUI::openDialog({.parent = group.get(), .name = "gHurtRank", .maskAlpha = 0.6});
    auto* panel = dialog->panel.get();
    auto box = engine::display::newRect(panel, 0, 0, 640, 900);
    box->setFillColor(0.30, 0.18, 0.10, 1);
    box->name = "imgBox";
    const bool leftWon = m_->data.fight.isLeftWin;
    // Shared by both tab buttons and the fill function: a button writes its number here, and the
    // fill reads it.
    auto tab = std::make_shared<int>(0);  // 0 the winning side, 1 the losing side
    auto list = engine::display::newGroup(panel);
    list->name = "gList";
    // The function sits behind a shared pointer so that the tab buttons can run it again. It holds
    // the playback and the list weakly and does nothing useful to either once they are gone.
    auto fill = std::make_shared<std::function<void()>>();
    *fill = life::with(weak_from_this(), list, [tab, leftWon](allianceFightPlayback& self, engine::Group& list) {
        auto g = std::static_pointer_cast<engine::Group>(list.shared_from_this());
        common::cleanGroups(g, 0);
        // Translates winner or loser into left or right. When the right side won, tab 0 gives
        // (true == false), so side 1, and tab 1 gives side 0.
        const std::size_t side = (*tab == 0) == leftWon ? 0 : 1;
        const auto& team = self.m_->data.tFightList[side];
        const auto& rows = self.m_->data.fight.hurtRank[side];
        const char* heads[] = {"排名", "玩家昵称", "连胜", "伤害"};
        // Headings and cells share these offsets. They line up because each row's origin lies at
        // 300, the middle of the 600-point column.
        const double xs[] = {-250, -120, 80, 200};
        for (int k = 0; k < 4; ++k)
            gUI::label(g.get(), {.name = "txtHeadCol", .text = heads[k], .x = xs[k], .y = -330, .size = 24,
                                 .colour = "lightYellow", .anchorX = 0.5});
        const char* rankColours[] = {"red", "deepYellow", "green"};
        // Seven rows show at once; the rest scroll.
        auto content = allianceParts::column(g.get(), "listHurt", 600, kHurtRows * kHurtRowHeight,
                                             -307 + kHurtRows * kHurtRowHeight / 2);
        // The ranking is shown in the order it was received; the place is the index plus 1.
        for (std::size_t k = 0; k < rows.size(); ++k) {
            auto row = ui::newGroup(content.get());
            row->name = "row" + std::to_string(k + 1);
            row->x = 300;
            // The centre of each row of 74 points: 37, 111, 185 and so on.
            row->y = kHurtRowHeight / 2 + kHurtRowHeight * static_cast<double>(k);
            const std::string colour = k < 3 ? rankColours[k] : "lightWhite";
            // The first three places have medals that carry their number; from the fourth on, the
            // number is written over a common badge.
            if (k < 3) {
                if (auto medal = fix::newImage(row.get(), "assets/image/other/rank" + std::to_string(k + 1) + ".png",
                                               xs[0], 0))
                    medal->name = "imgMedal";
            } else {
                if (auto badge = fix::newImage(row.get(), "assets/image/other/rank4.png", xs[0], 0)) badge->name = "imgBadge";
                gUI::outlined(row.get(), {.name = "txtRank", .text = std::to_string(k + 1), .x = xs[0], .y = 0,
                                          .size = 24, .colour = "lightWhite", .anchorX = 0.5});
            }
            gUI::label(row.get(), {.name = "txtName", .text = rows[k].name, .x = xs[1], .y = 0, .size = 24,
                                   .colour = colour, .anchorX = 0.5});
            gUI::label(row.get(), {.name = "txtKill", .text = std::to_string(rows[k].killNum), .x = xs[2], .y = 0,
                                   .size = 24, .colour = colour, .anchorX = 0.5});
            gUI::label(row.get(), {.name = "txtHurt", .text = numlib::Y(rows[k].totalHurt), .x = xs[3], .y = 0,
                                   .size = 24, .colour = colour, .anchorX = 0.5});
        }
        gUI::label(g.get(), {.name = "txtSide",
                             .text = std::string(*tab == 0 ? "获胜联盟：" : "战败联盟：") + "【" +
                                     std::to_string(gFunc::getPlat(team.areaType)) + "区】" + team.name,
                             .y = 300, .size = 24, .colour = "lightWhite", .anchorX = 0.5});
    });
    // Each button stores its tab and then fills the list again, in that order, since the fill
    // reads the stored number.
    auto tabButton = [&](const char* name, const char* label, int which, double x) {
        gUI::button({.parent = panel, .name = name, .text = label, .x = x, .y = -400,
                     .onRelease = dialog->bind([tab, which, fill](const engine::Event&) {  // the fill holds no dialog
                         gMusic::playEffect("button");
                         *tab = which;
                         (*fill)();
                     })});
    };
    tabButton("btnWin", "获胜方", 0, -130);
    tabButton("btnLose", "战败方", 1, 130);
    dialog->keep(fill);
    (*fill)();
    auto close = gUI::closeButton(panel, 300, -430);
    dialog->closeOn(close);
}

// The queue and roles go first, so a callback arriving during the removal cannot post another
// duel. Transitions are cancelled while their objects still hang in the group, and onClose_ comes
// last, when the playback needs nothing more from itself.
void allianceFightPlayback::close() {
    gMusic::playEffect("button");
    gMusic::rePlayBGM("raid");
    steps_.reset();
    roles_[0].reset();
    roles_[1].reset();
    if (group) {
        engine::transition::cancelWithin(group.get());
        group->removeSelf();
    }
    if (onClose_) onClose_();
}

}  // namespace scene::map
