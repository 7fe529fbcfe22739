// The daily missions: the day's missions in claim order with their rewards, and the activity
// bar whose boxes open as the day's points reach their goals.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/Screen.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_sheet.h"
#include "model/userModel.h"
#include "scene/home/missionViewModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"
#include "ui/module/strokeText.h"
#include "ui/rows.h"
#include "util/numlib.h"

namespace scene::home {

namespace {

constexpr const char* kLayout = "assets/json/missionView.json";
constexpr const char* kRow = "assets/json/mission/missionRow.json";
constexpr const char* kStamp = "assets/image/tip/tip46.png";
constexpr double kListW = 712, kListH = 950, kRowH = 170;
constexpr int kActivityPoints = 7;  // the base value the points show as in the gain sequence

// The descendant at a path of direct-child names ("imgBoxOpen/imgLight"), or null.
engine::ObjectPtr child(engine::ObjectPtr node, const std::string& path) {
    // For "imgBoxOpen/imgLight" the first pass takes characters 0 to 9 and moves from to 11; the
    // second finds no slash, takes the rest up to 19 and sets from to 20, which ends the loop.
    std::size_t from = 0;
    while (node && from <= path.size()) {
        const auto end = std::min(path.find('/', from), path.size());
        const std::string step = path.substr(from, end - from);
        auto* g = node->asGroup();
        // Stays null when the node is not a group or has no child of that name, and the loop then
        // ends with null. Among children sharing a name, the first wins.
        engine::ObjectPtr next;
        if (g)
            for (const auto& c : g->children())
                if (c->name == step) {
                    next = c;
                    break;
                }
        node = next;
        from = end + 1;
    }
    return node;
}

// Tries both text classes because the caller has just a plain object. A null node fails both
// casts, so a missing label is passed over quietly.
void setLabel(const engine::ObjectPtr& node, const std::string& text) {
    if (auto t = std::dynamic_pointer_cast<engine::Text>(node)) t->setText(text);
    if (auto t = std::dynamic_pointer_cast<ui::StrokeText>(node)) t->setText(text);
}

// Removes the object when it is still there.
auto removal(const engine::ObjectPtr& object) {
    // Returns a callback and removes nothing yet, so it can be handed to an animation's
    // completion.
    return life::with(object, [](engine::DisplayObject& o) { o.removeSelf(); });
}

// Two wobbles, then a rest, step after step for as long as the object exists.
void wobble(engine::DisplayObject& object, std::size_t step) {
    // Pairs of angle and milliseconds. The seven steps take 900 ms in all, of which the last 500
    // hold the object upright.
    static const std::pair<double, double> kSteps[] = {{10, 50}, {-10, 100}, {0, 50}, {10, 50},
                                                        {-10, 100}, {0, 50},  {0, 500}};
    // The step number keeps growing and the remainder picks the entry, so step 7 starts again at
    // the first.
    const auto [angle, ms] = kSteps[step % std::size(kSteps)];
    engine::transition::to(object.shared_from_this(),
                           {.props = {{"rotation", angle}},
                            .time = ms,
                            .onComplete = life::with(object, [step](engine::DisplayObject& o) { wobble(o, step + 1); })});
}

void shake(const engine::ObjectPtr& obj) {
    if (!obj) return;
    // Ends a wobble still running from an earlier applyPanel; without this a second chain would
    // turn the same object alongside the first.
    engine::transition::cancel(obj.get());
    wobble(*obj, 0);
}

}  // namespace

// A mission's row (assets/json/mission/missionRow.json), drawn around its centre.
struct MissionRowNodes : ui::Nodes {
    ui::Node<engine::Group> gIcon{this, "gIcon"};
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Text> txtGoal{this, "txtGoal"};
    ui::Node<engine::Text> txtReward{this, "txtReward"};
    ui::Node<engine::DisplayObject> imgStamp{this, "imgStamp"};
};
using MissionRow = ui::Row<MissionRowNodes>;

// The screen's nodes by name path; those inside gBackBg are reached with a slash. The children of
// gPoints have no handles here and are walked by position, matching the order of
// missionViewModel::boxes().
struct missionNodes : ui::Nodes {
    ui::Node<engine::Group> gView{this, "gView"};
    ui::Node<engine::Group> gBackBg{this, "gBackBg"};
    ui::Node<engine::Text> txtActiveNum{this, "gBackBg/txtActiveNum"};
    ui::Node<engine::DisplayObject> imgProgress{this, "gBackBg/imgProgress"};
    ui::Node<engine::Group> gPoints{this, "gBackBg/gPoints"};
    ui::Node<ui::Button> btnClose{this, "btnClose"};
};

// Draws from the model's data and redraws in two ways. A claimed mission changes its own row,
// plays the stamp and the gains, then moves the bar, and applyPanel refreshes the boxes at the end
// of that move. An opened box shows its gains and swaps its own pictures, without a new
// applyPanel.
class missionView : public LayoutScreen<missionNodes> {
  public:
    void create(const engine::composer::Params& params) override {
        // The reply goes into the model first, since the list, the bar and the boxes are all drawn
        // from it.
        m()->mappingEnter(enterData(params));
        createMainView();
    }

    void createMainView() {
        buildList();
        // Has to come before applyPanel, which sets the bar's value.
        bar_ = gUI::pakProgress(nodes.imgProgress.get());
        applyPanel();
        nodes.btnClose->_onRelease = owned([](const engine::Event&) {
            gMusic::playEffect("button");
            gUI::homeORmap();
        });
    }

  private:
    std::shared_ptr<missionViewModel> m() const { return model<missionViewModel>(); }

    // The pointer leads into configs_ and holds until that vector is assigned again. An id without
    // a configuration gives null, which callers must check.
    const missionViewModel::Config* configOf(int id) const {
        for (const auto& c : configs_)
            if (c.missionID == id) return &c;
        return nullptr;
    }

    void buildList() {
        configs_ = missionViewModel::configs();
        // The order is taken once, when the list is built. A claim does not sort again, so the
        // claimed mission keeps its place.
        shown_ = m()->getSortMissionIndex().shown;
        list_ = ui::newListView(
            {.name = "list", .width = kListW, .height = kListH, .cellHeight = kRowH,
             .count = static_cast<int>(shown_.size()), .rowName = "row"},
            ui::RowTemplate<MissionRowNodes>{kRow, owned([this](MissionRow& row, int k) { fillRow(row, k); })});
        nodes.gView->insert(list_);
        list_->x = kListW / 2;
        list_->y = kListH / 2;
    }

    // May run more than once on the same row with another mission, so whatever an earlier fill
    // left behind (icon, button state, handler) has to be replaced here.
    void fillRow(MissionRow& row, int k) {
        auto& n = row.nodes;
        // Rows count from 1 and the vector from 0, so row 1 shows shown_[0].
        const int id = shown_[static_cast<std::size_t>(k - 1)];
        const auto* c = configOf(id);
        if (!c) return;
        const auto& rec = m()->data.mission[id];
        // Without this a refilled row would stack the new icon on the previous one.
        common::cleanGroups(n.gIcon.get(), 0);
        if (auto icon = fix::newImage(n.gIcon.get().get(), "assets/image/tip/mission/" + std::to_string(id) + ".png"))
            icon->name = "imgIcon";
        n.txtName->setText(c->name);
        gUI::paintLabel(*n.txtName, "lightYellow");
        n.txtGoal->setText("目标：" + numlib::toText(rec.progress) + "/" + numlib::toText(c->goal));
        n.txtReward->setText(missionViewModel::rewardLine(*c));
        // The shared button is built by code, so each row makes its own once.
        auto btn = std::dynamic_pointer_cast<gUI::CommonButton>(row.root->findChild("btnGet"));
        if (!btn) {
            btn = gUI::createCommonButton({.text = "领取", .width = 152.0, .height = 62.0, .parent = row.root.get()});
            btn->name = "btnGet";
            // The button takes the stamp's place, as just one of the two shows: the button before
            // the claim, the stamp after it.
            btn->x = n.imgStamp->x;
            btn->y = n.imgStamp->y;
            btn->btn->name = "btn";
        }
        btn->isVisible = !rec.claimed;
        n.imgStamp->isVisible = rec.claimed;
        btn->btn->setEnabled(rec.claimed || rec.progress >= c->goal);
        // Cleared before the early returns below; otherwise a reused row with an unfinished or
        // claimed mission would keep the handler of the mission it showed before.
        btn->btn->_onRelease = nullptr;
        if (rec.claimed) return;
        if (rec.progress < c->goal) return gColor::setGray(btn.get());
        btn->btn->_onRelease = owned(life::with(row, [this, id](MissionRow& r, const engine::Event&) {
            // afterClaim hides the button, so a release that arrives after it sends no further
            // request.
            if (!r.root->findChild("btnGet")->isVisible) return;
            gMusic::playEffect("button");
            m()->reqGetMissionAward(id, owned(life::with(r, [this, id](MissionRow& shown) { afterClaim(id, shown); })));
        }));
    }

    // Runs on the claim's reply. The steps follow one another through completion callbacks: the
    // stamp animation, then the gains together with the bar's move, then applyPanel.
    void afterClaim(int id, MissionRow& row) {
        row.root->findChild("btnGet")->isVisible = false;
        auto stamp = row.nodes.imgStamp.get();
        list_->holdPosition();
        const auto* c = configOf(id);
        auto list = c ? c->reward : userModel::AwardList{};
        // Activity points are not part of the configured reward, so they are added as an entry of
        // their own for the gain display; 10 points become {1, 7, 0, 10}.
        list.push_back({1, kActivityPoints, 0, c ? c->activePoint : 0});
        auto mask = ui::newMaskLayer(view().get());
        mask->name = "inputMask";
        // The copy is inserted into the view, not the row, so the stamp's position is first
        // converted to content coordinates. The gains appear at the same point.
        const auto at = stamp->localToContent(0, 0);
        auto copy = fix::newImage(view().get(), kStamp, at.x, at.y);
        // With no picture there is no animation to finish, so the mask must go here or it would
        // stay over the screen. The real stamp shows at once and the bar still moves.
        if (!copy) {
            mask->removeSelf();
            stamp->isVisible = true;
            return moveBar();
        }
        copy->name = "imgStampFly";
        animations::seal(copy, {.onComplete = owned([this, list, at, dropCopy = removal(copy), dropMask = removal(mask),
                                                     showStamp = life::with(stamp, [](engine::DisplayObject& s) {
                                                         s.isVisible = true;
                                                     })] {
                                    // The copy goes and the row's own stamp appears in the same
                                    // callback, so the stamp seems to stay where it landed. The
                                    // row's stamp is reached through a life guard because the row
                                    // may not outlast the animation.
                                    dropCopy();
                                    dropMask();
                                    showStamp();
                                    auto gain = gUI::createAwardFullEffect(list);
                                    gain->name = "gGain";
                                    view()->insert(gain);
                                    gain->x = at.x;
                                    gain->y = at.y;
                                    moveBar();
                                })});
    }

    std::vector<double> boxXs() const {
        std::vector<double> xs;
        for (const auto& node : nodes.gPoints->children()) xs.push_back(node->x);
        return xs;
    }

    // Goals and box positions are matched by index, so the children of gPoints must stand in the
    // order of boxes(). The result follows curActive as it is now, while the bar may still show an
    // older value.
    double fill() const {
        std::vector<int64_t> goals;
        for (const auto& b : missionViewModel::boxes()) goals.push_back(b.goal);
        return missionViewModel::barFill(m()->data.curActive, goals, boxXs(), nodes.imgProgress->width());
    }

    // Runs from the value the bar shows to the one the new points give, so the model must be
    // updated before the call.
    void moveBar() {
        auto mask = ui::newMaskLayer(view().get());
        mask->name = "inputMask";
        // A shared copy lets the change callback work without going through the screen.
        auto bar = bar_;
        animations::changeValue(nodes.imgProgress.get(),
                                {.fromValue = bar->value(),
                                 .toValue = fill(),
                                 .time = 500,
                                 .onChange = [bar](const animations::ValueEvent& e) { bar->setValue(e.value); },
                                 .onComplete = owned([this, dropMask = removal(mask)](const animations::ValueEvent&) {
                                     // The number and the boxes change only once the bar has
                                     // arrived. The mask goes last, so no box can be tapped while
                                     // it still shows its old state.
                                     applyPanel();
                                     dropMask();
                                 })});
    }

    // Safe to repeat: each box goes back to closed and is then sorted by its goal. With 30 points,
    // a box at 40 stays closed, and one at 20 is empty if its goal is in active, otherwise open
    // and shaking.
    void applyPanel() {
        const auto& d = m()->data;
        nodes.txtActiveNum->setText(numlib::toText(d.curActive));
        bar_->setValue(fill());
        const auto boxes = missionViewModel::boxes();
        int i = 0;
        for (const auto& node : nodes.gPoints->children()) {
            const auto at = static_cast<std::size_t>(i++);
            // The layout may hold more box nodes than there are boxes; the surplus is hidden.
            node->isVisible = at < boxes.size();
            if (at >= boxes.size()) continue;
            const auto box = boxes[at];
            auto closed = child(node, "imgBox"), empty = child(node, "imgBoxEmpty"), open = child(node, "imgBoxOpen");
            auto light = child(node, "imgBoxOpen/imgLight"), shut = child(node, "imgBoxOpen/imgBoxDefault");
            setLabel(child(node, "txtPoint"), numlib::toText(box.goal) + "活跃");
            // A node lacking one of the three pictures keeps its label but gets no state and no
            // tap.
            if (!closed || !empty || !open) continue;
            if (light) light->xScale = light->yScale = 1.3;
            closed->isVisible = true;
            empty->isVisible = open->isVisible = false;
            // Takes its own copy of the box, since the loop's variable is gone by the time of a
            // tap.
            const auto preview = owned([this, box] { openPreview(box); });
            // A goal equal to the points counts as reached: a box at 30 opens with exactly 30.
            if (box.goal > d.curActive) {
                gFunc::setTap(closed, [preview] {
                    gMusic::playEffect("button");
                    preview();
                });
                continue;
            }
            closed->isVisible = false;
            // Set even while the empty box is hidden, because opening the box later just shows it,
            // and it must then answer taps without another applyPanel.
            gFunc::setTap(empty, [preview] {
                gMusic::playEffect("button");
                preview();
            });
            if (d.active.contains(box.goal)) {
                empty->isVisible = true;
                continue;
            }
            open->isVisible = true;
            shake(shut);
            if (light) {
                // applyPanel runs again after every move of the bar, so the earlier turning is
                // stopped before a new one starts.
                engine::transition::cancel(light.get());
                animations::circle(light, {.time = 15000});
            }
            const int64_t goal = box.goal;
            auto opened = [](bool shown) {
                return [shown](engine::DisplayObject& o) { o.isVisible = shown; };
            };
            // The goal is copied and both pictures are held through life guards, because the reply
            // may come after they are gone.
            gFunc::setTap(open, owned([this, goal, showEmpty = life::with(empty, opened(true)),
                                       hideOpen = life::with(open, opened(false))] {
                gMusic::playEffect("button");
                m()->reqGetActiveAward(goal, owned([this, showEmpty, hideOpen](const userModel::AwardList& got) {
                    auto gain = gUI::createAwardFullEffect(got);
                    gain->name = "gGain";
                    view()->insert(gain);
                    gain->x = 375;
                    gain->y = 230;
                    // The swap is made directly on the pictures, and only on the reply, so the box
                    // stays open on screen until then.
                    showEmpty();
                    hideOpen();
                }));
            }));
        }
    }

    void openPreview(const missionViewModel::Box& box) {
        const int n = static_cast<int>(box.reward.size());
        // Rounds up to rows of four, with at least one: 5 rewards give 2 rows and a height of 540,
        // and none gives 1 row and 410.
        const int rows = std::max(1, (n + 3) / 4);
        const double h = 280 + rows * 130.0;
        auto d = gUI::openDialog({.parent = view().get(), .name = "boxPreview", .maskAlpha = 0.7, .owner = owner()});
        auto frame = gUI::createCommonBox(653, h);
        d->panel->insert(frame->root);
        frame->root->x = frame->root->y = 0;
        frame->root->name = "box";
        auto* p = d->panel.get();
        auto cond = gUI::label(p, {.name = "txtCondition",
                                   .text = "解锁条件：" + numlib::toText(box.goal) + "点活跃度",
                                   .x = -270,
                                   .y = -h / 2 + 80,
                                   .size = 26,
                                   .colour = "deepCoffee"});
        gUI::label(p, {.name = "txtMaybe",
                       .text = "有几率获得：",
                       .x = -270,
                       .y = -h / 2 + 125,
                       .colour = "deepCoffee"});
        // Goes through whole rows, not just the rewards. With 5 rewards there are 8 cells, and the
        // last three get an icon made without an award.
        for (int cell = 0; cell < rows * 4; ++cell) {
            std::optional<userModel::AwardEntry> award;
            if (cell < n) award = box.reward[static_cast<std::size_t>(cell)];
            auto icon = gUI::createIconWithNum(award);
            icon->name = "icon" + std::to_string(cell + 1);
            p->insert(icon);
            icon->xScale = icon->yScale = 0.96;
            // The columns stand at -210, -70, 70 and 210, centred on the panel. Rows are measured
            // from the top edge, so in a box 540 high they lie at -45 and 85.
            icon->x = -210 + (cell % 4) * 140;
            icon->y = -h / 2 + 225 + (cell / 4) * 130;
            // The preview shows which rewards are possible, without their amounts.
            if (icon->txtNum) icon->txtNum->isVisible = false;
            if (award)
                if (auto glow = gUI::createEffectSprite({.name = "box_light", .time = 600, .loop = 0})) icon->insert(1, glow);
        }
        if (auto close = frame->root->find("btnClose")) d->closeOn(close);
    }

    std::vector<missionViewModel::Config> configs_;
    // Mission ids in display order, one per list row; fillRow looks them up by row number.
    std::vector<int> shown_;
    std::shared_ptr<ui::ListView> list_;
    // Wraps imgProgress. Its value is what the bar currently shows, which moveBar uses as its
    // starting point.
    std::shared_ptr<gUI::ProgressBar> bar_;
};

REGISTER_SCREEN("home.missionView", missionView, missionViewModel, .layout = kLayout, .enter = "070100");

}  // namespace scene::home
