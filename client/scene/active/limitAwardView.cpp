// The limited-time goal events: the list of events now listed, an event's goal page with its
// claims, and the progress ranking.
#include <algorithm>
#include <cmath>

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "gamelib/Screen.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_sheet.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/active/activeRankPopup.h"
#include "scene/active/eventListFrame.h"
#include "scene/active/limitAwardViewModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

using nlohmann::json;

namespace scene::active {

namespace {

// Removes the object when it is still there.
auto removal(const engine::ObjectPtr& object) {
    return life::with(object, [](engine::DisplayObject& o) { o.removeSelf(); });
}
constexpr double kW = 750;
constexpr double kRowH = 214;
// buildGoals derives a card's height from this and buildCard places the slots by it, so both must
// use the same value.
constexpr int kPerRow = 4;
constexpr double kSlot = 125;
constexpr const char* kStamp = "assets/image/active/stamp.png";

// The phase line of an event row at now.
std::pair<std::string, std::string> phaseOf(const activeTime::Record& r, int64_t now) {
    // The bounds are half-open: at now == aStart the second line already counts to aEnd, at aEnd
    // the third counts to iEnd, and from iEnd on both strings are empty. update takes the empty
    // phase as its sign to disable the enter button.
    if (now < r.aStart) return {"活动开始倒计时：", timelib::format(static_cast<double>(r.aStart - now))};
    if (now < r.aEnd) return {"活动结束倒计时：", timelib::format(static_cast<double>(r.aEnd - now))};
    if (now < r.iEnd) return {"领奖倒计时：", timelib::format(static_cast<double>(r.iEnd - now))};
    return {};
}
}  // namespace

// Shows the running goal events as rows that update refreshes once a second. A tap on a row leads
// through openGoals to buildGoals, which stacks one card per goal. A card's claim goes to the
// model and comes back in afterClaim, while the progress button leads to openRanking once its
// reply is there. Callbacks are wrapped in owned or life::with, because replies, timers and
// animations can end after the screen or the object they touch has gone.
class limitAwardView : public Screen {
  public:
    void create(const engine::composer::Params& params) override {
        // The model takes the enter data first, since createMainView reads the event list and the
        // red dots from it.
        m()->mappingEnter(enterData(params));
        createMainView();
    }

  private:
    // One listed event. The group is held weakly, so update passes over a row whose display object
    // is gone.
    struct Row {
        activeTime::Record record;
        std::weak_ptr<engine::Group> group;
        // Starts as iEnd minus the time of building and drops by one per update, without reading
        // the clock again. It meets zero at most once, and a row built with zero or less goes
        // negative at once and never shows the end dialog.
        int64_t untilEnd = 0;
        bool dialogOpen = false;
    };

    std::shared_ptr<limitAwardViewModel> m() const { return model<limitAwardViewModel>(); }

    // Runs at creation and again from rebuild, so it must set up everything the list needs: the
    // group, the rows and the timer.
    void createMainView() {
        auto root = view();
        list_ = engine::display::newGroup(root.get());
        list_->name = "gEvents";
        auto* g = list_.get();
        auto scroll = eventListFrame::build({.parent = g, .owner = owner(),
                                             .backdrop = "assets/image/active/limitBg.png",
                                             .title = "assets/image/active/limitTitle.png",
                                             .listTop = 270, .listHeight = 1000});
        gUI::label(g, {.name = "txtHint", .text = "活动期间满足任务条件即可领取奖励", .x = kW / 2, .y = 225, .size = 26,
                       .colour = "lightYellow", .anchorX = 0.5});
        // After a rebuild the old entries point to removed groups, so they go before the new rows
        // are added.
        rows_.clear();
        // One reading of the clock serves all rows, so their remaining times are measured from the
        // same moment.
        const auto now = timelib::getCurTime();
        int k = 0;
        for (const auto& r : m()->getOpenAcctive()) {
            auto row = eventListFrame::row(*scroll, ++k, kRowH);
            fix::newImage(row.get(), "assets/image/active/limitRow.png", 0, 0);
            fix::newImage(row.get(), "assets/image/tip/limit_tip/" + std::to_string(r.smallType) + ".png", -200, -40);
            gUI::label(row.get(), {.name = "txtDate", .text = "活动日期：" + m()->getLimitActiveDate(r), .x = -320,
                                   .y = 40, .size = 22, .colour = "lightYellow"});
            // The texts here and in txtTime are placeholders that the update call below replaces.
            // update finds both labels and btnEnter by name, so the names must stay the same in
            // both places.
            gUI::label(row.get(), {.name = "txtPhase", .text = "倒计时：", .x = -320, .y = 75, .size = 22});
            gUI::label(row.get(), {.name = "txtTime", .text = "00:00:00", .x = -100, .y = 75, .size = 22,
                                   .colour = "green"});
            auto enter = gUI::button({.parent = row.get(), .name = "btnEnter", .text = "进入活动", .size = 26,
                                      .x = 220, .y = 40});
            // The handler belongs to a button inside this row. A shared pointer to the row would
            // make the row keep itself alive, hence the weak one.
            std::weak_ptr<engine::Group> weakRow = row;
            enter->_onRelease = owned([this, r, weakRow](const engine::Event&) {
                gMusic::playEffect("button");
                openGoals(r, weakRow);
            });
            // The dot is created even when hidden, because closing the goal page looks it up by
            // name and may switch it either way.
            if (auto dot = fix::newImage(row.get(), "assets/image/other/red.png", 300, -40)) {
                dot->name = "imgRed";
                dot->isVisible = m()->getRed(r);
            }
            rows_.push_back({r, row, r.iEnd - now});
        }
        // Fills in the phase texts at once instead of leaving the placeholders up until the first
        // tick.
        update();
        timer_ = timelib::every(1000, list_, owned([this](const engine::timer::TimerEvent&) { update(); }));  // goes with the list
    }

    void update() {
        const auto now = timelib::getCurTime();
        for (auto& row : rows_) {
            auto g = row.group.lock();
            if (!g) continue;
            auto [phase, time] = phaseOf(row.record, now);
            auto txtPhase = std::dynamic_pointer_cast<engine::Text>(g->findChild("txtPhase"));
            auto txtTime = std::dynamic_pointer_cast<engine::Text>(g->findChild("txtTime"));
            // An empty phase means iEnd has been reached: the last texts stay as they are and the
            // enter button is switched off and greyed.
            if (!phase.empty()) {
                if (txtPhase) txtPhase->setText(phase);
                if (txtTime) txtTime->setText(time);
            } else if (auto btn = std::dynamic_pointer_cast<ui::Button>(g->findChild("btnEnter"))) {
                btn->setEnabled(false);
                gColor::setGray(btn.get());
            }
            --row.untilEnd;
            // The flag is set before the dialog opens, so a row asks for it once. Its OK button
            // leads to rebuild, which reads the event list afresh.
            if (row.untilEnd == 0 && !row.dialogOpen) {
                row.dialogOpen = true;
                gUI::showTextOption({.texts = {"活动已结束"}, .okListener = owned([this] { rebuild(); }), .showType = 2});
            }
        }
    }

    void rebuild() {
        // The old timer is stopped before its list goes and createMainView starts a new one, so a
        // single timer ticks at a time.
        timelib::cancel(timer_);
        common::cleanGroups(view(), 0);
        createMainView();
    }

    // ---- the goal page ----

    void openGoals(const activeTime::Record& r, std::weak_ptr<engine::Group> row) {
        // The layer takes all touches for 100 ms, so a quick second tap can't open a second goal
        // page. It is removed just before the page is built.
        auto block = ui::newMaskLayer(view().get());
        block->name = "blocker";
        timelib::after(100, owner(), [this, r, row, unblock = removal(block)] {
            unblock();
            buildGoals(r, row);
        });
    }

    void buildGoals(const activeTime::Record& r, std::weak_ptr<engine::Group> row) {
        const int64_t type = r.smallType;
        // Claims made on the page can change the event's red dot, so closing the page asks the
        // model again. If the row has been rebuilt meanwhile, the weak reference makes this do
        // nothing.
        auto page = gUI::openDialog({.parent = view().get(), .name = "goalPage", .maskAlpha = 0.7, .owner = owner(),
                                     .onClose = owned(life::with(row, [this, r](engine::Group& g) {
                                         if (auto dot = g.findChild("imgRed")) dot->isVisible = m()->getRed(r);
                                     }))});
        auto* p = page->panel.get();
        fix::newImage(p, "assets/image/active/goalBox.png", 0, 0);
        fix::newImage(p, "assets/image/title/limit_rank2/" + std::to_string(type) + ".png", 0, -560);
        fix::newImage(p, "assets/image/active/goalHint.png", -90, -470);
        auto close = gUI::closeButton(p, 320, -600);
        page->closeOn(close);
        gUI::button({.parent = p, .name = "btnProgress", .text = "玩家进度", .size = 26, .x = 240, .y = -470,
                     .onRelease = page->bind([this, type](const engine::Event&) {
                         gMusic::playEffect("button");
                         // The ranking opens from the reply and not from the tap, because
                         // openRanking takes its rows from the model.
                         m()->reqGetLimitRank(type, owned([this, type](const gNet::Reply&) { openRanking(type); }));
                     })});
        auto list = ui::newCusScrollView({.width = 680, .height = 960, .horizontalScrollDisabled = true});
        list->name = "gGoals";
        p->insert(list);
        list->y = 60;
        const auto goals = m()->goals(type);
        const int64_t progress = m()->progressOf(type);
        double y = 0;
        // Top edge of the first unclaimed card; stays empty when all goals are claimed, and the
        // list then isn't scrolled.
        std::optional<double> firstOpen;
        for (std::size_t i = 0; i < goals.size(); ++i) {
            // Rounds up to whole rows with a minimum of one: 0 to 4 awards give 1 row, 5 give 2.
            // The card is then 245 or 380 high.
            const int rows = std::max<int>(1, static_cast<int>((goals[i].awards.size() + kPerRow - 1) / kPerRow));
            const double h = 245 + 135.0 * (rows - 1);
            auto card = engine::display::newGroup(nullptr);
            card->name = "card" + std::to_string(i + 1);
            list->insert(card);
            card->x = 340;
            // A card's y is its top edge, since buildCard draws the plate from 0 down to h. The
            // next card can therefore start at y + h + 20.
            card->y = y;
            // Goal positions count from 1 in the model and on the card, while the vector counts
            // from 0.
            const bool claimed = m()->getIsGetAward(type, static_cast<int>(i) + 1);
            buildCard(card, type, static_cast<int>(i) + 1, goals[i], progress, rows, h, claimed);
            if (!claimed && !firstOpen) firstOpen = y;
            y += h + 20;
        }
        if (firstOpen) {
            const double top = *firstOpen;
            timelib::after(33, owner(), life::with(list, [top, y](ui::CusScrollView& l) {
                               // The offset is negative because the content moves up, and it is
                               // capped so the list doesn't scroll past its end. Six cards of 245
                               // make y 1590, so the cap is 630: a first open card at 530 scrolls
                               // to -530, one at 795 only to -630. Content shorter than 960 gives
                               // 0.
                               l.scrollToPosition({.y = -std::min(top, std::max(0.0, y - 960)), .time = 500});
                           }));
        }
    }

    // Draws one goal card with its coordinates measured from the top edge. The children's names
    // matter, because afterClaim later finds the button, the stamp and the awards by them.
    void buildCard(const engine::GroupPtr& card, int64_t type, int position, const limitAwardViewModel::Goal& goal,
                   int64_t progress, int rows, double h, bool claimed) {
        auto* c = card.get();
        auto bg = engine::display::newRect(c, 0, h / 2, 660, h);
        bg->setFillColor(0.35, 0.22, 0.14, 0.95);
        gUI::label(c, {.name = "txtLevel", .text = "第" + std::to_string(position) + "档", .x = -310, .y = 30,
                       .size = 28, .colour = "yellow"});
        auto awards = engine::display::newGroup(c);
        awards->name = "gAwards";
        for (int k = 0; k < rows * kPerRow; ++k) {
            // Slot 5, for example, falls in column 1 of the second row: x is -125 and y is 240.
            // Slots past the last award get the blank frame.
            const double x = -250 + (k % kPerRow) * kSlot, ay = 105 + (k / kPerRow) * 135.0;
            if (k < static_cast<int>(goal.awards.size())) {
                auto icon = gUI::createIconWithNum(goal.awards[k]);
                icon->name = "icon" + std::to_string(k + 1);
                awards->insert(icon);
                icon->x = x;
                icon->y = ay;
                // The glow marks awards still to be had. Its name is what afterClaim searches for
                // when it puts it out.
                if (!claimed)
                    if (auto glow = gUI::createEffectSprite({.name = "box_light", .time = 600, .loop = 0})) {
                        glow->name = "glow";
                        icon->insert(1, glow);
                    }
            } else if (auto blank = fix::newImage(awards.get(), "assets/image/active/slot.png", x, ay)) {
                blank->name = "blank" + std::to_string(k + 1);
            }
        }
        // The lower lines hang from the bottom edge, so they stay below the awards as the card
        // grows: 205 for h 245, 340 for h 380.
        const double by = h - 40;
        const auto* row = m()->getLimitActiveConfig(type);
        // Meeting the goal exactly is enough: 100 of 100 counts as reached.
        const bool reached = progress >= goal.goal;
        gUI::label(c, {.name = "txtCondition", .text = "领取条件：", .x = -310, .y = by - 32, .size = 22});
        gUI::segments(c, {.name = "txtGoal", .x = -310, .y = by, .size = 22},
                      {{modelTables::textField(row, "content")},
                       {" (" + numlib::Y(progress) + " / " + numlib::Y(goal.goal) + ")", reached ? "green" : "red"}});
        // The stamp exists on unclaimed cards too, only hidden, so that a granted claim can show
        // it without rebuilding the card.
        auto stamp = fix::newImage(c, kStamp, 235, by - 30);
        if (stamp) {
            stamp->name = "imgStamp";
            stamp->isVisible = claimed;
        }
        if (claimed) return;
        auto btn = gUI::button({.parent = c, .name = "btnClaim", .text = "领取", .size = 26, .x = 235, .y = by - 20});
        // A goal not yet reached still shows its button, but greyed and without effect.
        if (!reached) {
            btn->setEnabled(false);
            gColor::setGray(btn.get());
        }
        // The request names the goal by its value and not by its position on the page.
        const int64_t value = goal.goal;
        btn->_onRelease = owned([this, type, value, claimed = owned(life::with(card, [this](engine::Group& shown, const json& reward) {
                                                       afterClaim(shown, reward);
                                                   }))](const engine::Event&) {
            gMusic::playEffect("button");
            m()->reqGetLimitAward(type, value, claimed);
        });
    }

    // Plays a granted claim on the existing card. The button goes first so the goal can't be
    // claimed again from it; without the stamp art nothing more happens here.
    void afterClaim(engine::Group& card, const json& reward) {
        if (auto b = card.findChild("btnClaim")) b->isVisible = false;
        auto stamp = card.findChild("imgStamp");
        if (!stamp) return;
        // Touches stay blocked until 200 ms after the seal animation has ended, so the page can't
        // be closed in the middle of it.
        auto block = ui::newMaskLayer(view().get());
        block->name = "blocker";
        stamp->isVisible = true;
        userModel::AwardList list;
        // A reward that isn't an array counts as an empty one, and entries that can't be read as
        // an award are left out.
        for (const auto& e : reward.is_array() ? reward : json::array())
            if (auto a = userModel::toAwardEntry(e)) list.push_back(*a);
        // The awards stop glowing, and the gains rise from the stamp.
        const auto dimAwards = life::with(card, [](engine::Group& c) {
            // The awards group also holds blank slot images; just those children that are groups
            // with a glow inside are changed.
            if (auto a = c.findChild("gAwards"))
                for (const auto& icon : a->asGroup()->children())
                    if (auto* ig = icon->asGroup())
                        if (auto glow = ig->findChild("glow")) glow->isVisible = false;
        });
        const auto raiseGains = life::with(stamp, [this, list](engine::DisplayObject& s) {
            // The gains are added to the screen's view and not to the scrolling card, so the
            // stamp's origin has to be converted to content coordinates first.
            const auto at = s.localToContent(0, 0);
            auto gain = gUI::createAwardFullEffect(list);
            gain->name = "gGain";
            view()->insert(gain);
            gain->x = at.x;
            gain->y = at.y;
        });
        // The order is seal, then dim and raise together, then unblock. The two effects are
        // separate guarded calls, so either can drop out alone if its object is gone.
        animations::seal(stamp, {.onComplete = owned([this, dimAwards, raiseGains, unblock = removal(block)] {
                                     dimAwards();
                                     raiseGains();
                                     timelib::after(200, owner(), unblock);
                                 })});
    }

    // ---- the progress ranking ----

    void openRanking(int64_t type) {
        const auto* row = m()->getLimitActiveConfig(type);
        const reply::Value mine(m()->data.limitInfo);
        // The rank is a number only for a ranked player. Otherwise the text in the same field is
        // shown as it was sent.
        const auto myRank = mine.num(1);
        activeRankPopup::open({.parent = view().get(),
                               .owner = owner(),
                               .title = "assets/image/active/rankTitle.png",
                               .nameHeading = "玩家昵称",
                               .valueHeading = modelTables::textField(row, "name"),
                               .rows = m()->data.limitRank,
                               .valueText = [](const reply::Value& v) { return numlib::Y(v.num().value_or(0)); },
                               .myName = "昵称：" + userModel::data.nickName,
                               .myRank = "排名: " + (myRank ? std::to_string(*myRank) : mine.text(1)),
                               .myValue = modelTables::textField(row, "content") + "：" +
                                          numlib::Y(m()->progressOf(type))});
    }

    // Parent of everything createMainView draws, and the object the update timer is tied to.
    engine::GroupPtr list_;
    std::vector<Row> rows_;
    // Kept so that rebuild can cancel the running timer; 0 until the first list has been built.
    engine::timer::TimerId timer_ = 0;
};

}  // namespace scene::active

REGISTER_SCREEN("active.limitAwardView", scene::active::limitAwardView, scene::active::limitAwardViewModel,
                .enter = "090500");
