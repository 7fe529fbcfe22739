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
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"
#include "ui/module/strokeText.h"
#include "util/numlib.h"

namespace scene::home {

namespace {

constexpr const char* kLayout = "assets/json/missionView.json";
constexpr const char* kStamp = "assets/image/tip/tip46.png";
constexpr double kListW = 712, kListH = 950, kRowH = 170;
constexpr int kActivityPoints = 7;  // the base value the points show as in the gain sequence

// The descendant at a path of direct-child names ("imgBoxOpen/imgLight"), or null.
engine::ObjectPtr child(engine::ObjectPtr node, const std::string& path) {
    std::size_t from = 0;
    while (node && from <= path.size()) {
        const auto end = std::min(path.find('/', from), path.size());
        const std::string step = path.substr(from, end - from);
        auto* g = node->asGroup();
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

void setLabel(const engine::ObjectPtr& node, const std::string& text) {
    if (auto t = std::dynamic_pointer_cast<engine::Text>(node)) t->setText(text);
    if (auto t = std::dynamic_pointer_cast<ui::StrokeText>(node)) t->setText(text);
}

// Two wobbles, then a rest, for as long as the object exists.
void shake(const engine::ObjectPtr& obj) {
    if (!obj) return;
    engine::transition::cancel(obj.get());
    std::weak_ptr<engine::DisplayObject> weak = obj;
    auto steps = std::make_shared<std::vector<std::pair<double, double>>>(std::vector<std::pair<double, double>>{
        {10, 50}, {-10, 100}, {0, 50}, {10, 50}, {-10, 100}, {0, 50}, {0, 500}});
    auto run = std::make_shared<std::function<void(std::size_t)>>();
    std::weak_ptr<std::function<void(std::size_t)>> weakRun = run;
    *run = [weak, steps, weakRun](std::size_t i) {
        auto o = weak.lock();
        auto self = weakRun.lock();
        if (!o || o->isDead() || !self) return;
        const auto [angle, ms] = (*steps)[i % steps->size()];
        engine::transition::to(o, {.props = {{"rotation", angle}},
                                   .time = ms,
                                   .onComplete = [self, i] { (*self)(i + 1); }});
    };
    // The chain holds itself through its pending transition only; it ends with the object.
    auto start = run;
    (*start)(0);
}

}  // namespace

struct missionNodes : ui::Nodes {
    ui::Node<engine::Group> gView{this, "gView"};
    ui::Node<engine::Group> gBackBg{this, "gBackBg"};
    ui::Node<engine::Text> txtActiveNum{this, "gBackBg/txtActiveNum"};
    ui::Node<engine::DisplayObject> imgProgress{this, "gBackBg/imgProgress"};
    ui::Node<engine::Group> gPoints{this, "gBackBg/gPoints"};
    ui::Node<ui::Button> btnClose{this, "btnClose"};
};

class missionView : public LayoutScreen<missionNodes> {
  public:
    void create(const engine::composer::Params& params) override {
        m()->mappingEnter(enterData(params));
        createMainView();
    }

    void createMainView() {
        buildList();
        bar_ = gUI::pakProgress(nodes.imgProgress.get());
        applyPanel();
        nodes.btnClose->_onRelease = owned([](const engine::Event&) {
            gMusic::playEffect("button");
            gUI::homeORmap();
        });
    }

  private:
    struct RowRefs {
        std::weak_ptr<engine::DisplayObject> button, stamp;
    };

    std::shared_ptr<missionViewModel> m() const { return model<missionViewModel>(); }

    const missionViewModel::Config* configOf(int id) const {
        for (const auto& c : configs_)
            if (c.missionID == id) return &c;
        return nullptr;
    }

    void buildList() {
        configs_ = missionViewModel::configs();
        shown_ = m()->getSortMissionIndex().shown;
        list_ = gUI::createRowView({.width = kListW,
                                    .height = kListH,
                                    .rowHeight = kRowH,
                                    .rowNum = static_cast<int>(shown_.size()),
                                    .createItemFunc = owned([this](gUI::RowGroup& row) { buildRow(row); })});
        list_->name = "list";
        nodes.gView->insert(list_);
    }

    void buildRow(gUI::RowGroup& row) {
        const int id = shown_[static_cast<std::size_t>(row.index - 1)];
        const auto* c = configOf(id);
        const auto& rec = m()->data.mission[id];
        if (!c) return;
        row.name = "row" + std::to_string(row.index);
        auto* g = &row;
        fix::newImage(g, "assets/image/mission/rowBg.png", kListW / 2, kRowH / 2)->name = "imgBg";
        if (auto icon = fix::newImage(g, "assets/image/tip/mission/" + std::to_string(id) + ".png", 85, kRowH / 2))
            icon->name = "imgIcon";
        gUI::label(
            g, {.name = "txtName", .text = c->name, .x = 155, .y = 42, .size = 28, .colour = "lightYellow"});
        gUI::label(g, {.name = "txtGoal",
                       .text = "目标：" + numlib::toText(rec.progress) + "/" + numlib::toText(c->goal),
                       .x = 155,
                       .y = 86});
        gUI::label(
            g,
            {.name = "txtReward", .text = missionViewModel::rewardLine(*c), .x = 155, .y = 128, .size = 22});
        auto stamp = fix::newImage(g, kStamp, 600, kRowH / 2);
        if (stamp) {
            stamp->name = "imgStamp";
            stamp->isVisible = false;
        }
        auto btn = gUI::createCommonButton({.text = "领取", .width = 152.0, .height = 62.0, .parent = g});
        btn->name = "btnGet";
        btn->x = 600;
        btn->y = kRowH / 2;
        btn->btn->name = "btn";
        btn->btn->view = row.view.lock();
        RowRefs refs{btn, stamp};
        if (rec.claimed) {
            btn->isVisible = false;
            if (stamp) stamp->isVisible = true;
            return;
        }
        if (rec.progress < c->goal) {
            btn->btn->setEnabled(false);
            gColor::setGray(btn.get());
            return;
        }
        btn->btn->_onRelease = owned([this, id, refs](const engine::Event&) {
            auto b = refs.button.lock();
            if (!b || !b->isVisible) return;
            gMusic::playEffect("button");
            m()->reqGetMissionAward(id, owned([this, id, refs] { afterClaim(id, refs); }));
        });
    }

    void afterClaim(int id, const RowRefs& refs) {
        auto btn = refs.button.lock();
        auto stamp = refs.stamp.lock();
        if (btn) btn->isVisible = false;
        if (list_ && list_->view) list_->view->holdPosition();
        const auto* c = configOf(id);
        auto list = c ? c->reward : userModel::AwardList{};
        list.push_back({1, kActivityPoints, 0, c ? c->activePoint : 0});
        if (!stamp) return moveBar();
        auto mask = ui::newMaskLayer(view().get());
        mask->name = "inputMask";
        const auto at = stamp->localToContent(0, 0);
        auto copy = fix::newImage(view().get(), kStamp, at.x, at.y);
        if (!copy) {
            mask->removeSelf();
            stamp->isVisible = true;
            return moveBar();
        }
        copy->name = "imgStampFly";
        std::weak_ptr<engine::DisplayObject> weakCopy = copy, weakStamp = stamp;
        std::weak_ptr<ui::MaskLayer> weakMask = mask;
        animations::seal(copy, {.onComplete = owned([this, weakCopy, weakStamp, weakMask, list, at] {
                                    if (auto o = weakCopy.lock()) o->removeSelf();
                                    if (auto o = weakMask.lock()) o->removeSelf();
                                    if (auto s = weakStamp.lock()) s->isVisible = true;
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

    double fill() const {
        std::vector<int64_t> goals;
        for (const auto& b : missionViewModel::boxes()) goals.push_back(b.goal);
        return missionViewModel::barFill(m()->data.curActive, goals, boxXs(), nodes.imgProgress->width());
    }

    void moveBar() {
        auto mask = ui::newMaskLayer(view().get());
        mask->name = "inputMask";
        std::weak_ptr<ui::MaskLayer> weakMask = mask;
        auto bar = bar_;
        animations::changeValue(nodes.imgProgress.get(),
                                {.fromValue = bar->value(),
                                 .toValue = fill(),
                                 .time = 500,
                                 .onChange = [bar](const animations::ValueEvent& e) { bar->setValue(e.value); },
                                 .onComplete = owned([this, weakMask](const animations::ValueEvent&) {
                                     applyPanel();
                                     if (auto o = weakMask.lock()) o->removeSelf();
                                 })});
    }

    void applyPanel() {
        const auto& d = m()->data;
        nodes.txtActiveNum->setText(numlib::toText(d.curActive));
        bar_->setValue(fill());
        const auto boxes = missionViewModel::boxes();
        int i = 0;
        for (const auto& node : nodes.gPoints->children()) {
            const auto at = static_cast<std::size_t>(i++);
            node->isVisible = at < boxes.size();
            if (at >= boxes.size()) continue;
            const auto box = boxes[at];
            auto closed = child(node, "imgBox"), empty = child(node, "imgBoxEmpty"), open = child(node, "imgBoxOpen");
            auto light = child(node, "imgBoxOpen/imgLight"), shut = child(node, "imgBoxOpen/imgBoxDefault");
            setLabel(child(node, "txtPoint"), numlib::toText(box.goal) + "活跃");
            if (!closed || !empty || !open) continue;
            if (light) light->xScale = light->yScale = 1.3;
            closed->isVisible = true;
            empty->isVisible = open->isVisible = false;
            const auto preview = owned([this, box] { openPreview(box); });
            if (box.goal > d.curActive) {
                gFunc::setTap(closed, [preview] {
                    gMusic::playEffect("button");
                    preview();
                });
                continue;
            }
            closed->isVisible = false;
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
                engine::transition::cancel(light.get());
                animations::circle(light, {.time = 15000});
            }
            const std::weak_ptr<engine::DisplayObject> weakEmpty = empty, weakOpen = open;
            const int64_t goal = box.goal;
            gFunc::setTap(open, owned([this, goal, weakEmpty, weakOpen] {
                gMusic::playEffect("button");
                m()->reqGetActiveAward(goal, owned([this, weakEmpty, weakOpen](const userModel::AwardList& got) {
                    auto gain = gUI::createAwardFullEffect(got);
                    gain->name = "gGain";
                    view()->insert(gain);
                    gain->x = 375;
                    gain->y = 230;
                    if (auto e = weakEmpty.lock()) e->isVisible = true;
                    if (auto o = weakOpen.lock()) o->isVisible = false;
                }));
            }));
        }
    }

    void openPreview(const missionViewModel::Box& box) {
        const int n = static_cast<int>(box.reward.size());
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
        for (int cell = 0; cell < rows * 4; ++cell) {
            std::optional<userModel::AwardEntry> award;
            if (cell < n) award = box.reward[static_cast<std::size_t>(cell)];
            auto icon = gUI::createIconWithNum(award);
            icon->name = "icon" + std::to_string(cell + 1);
            p->insert(icon);
            icon->xScale = icon->yScale = 0.96;
            icon->x = -210 + (cell % 4) * 140;
            icon->y = -h / 2 + 225 + (cell / 4) * 130;
            if (icon->txtNum) icon->txtNum->isVisible = false;
            if (award)
                if (auto glow = gUI::createEffectSprite({.name = "box_light", .time = 600, .loop = 0})) icon->insert(1, glow);
        }
        if (auto close = frame->root->find("btnClose")) d->closeOn(close);
    }

    std::vector<missionViewModel::Config> configs_;
    std::vector<int> shown_;
    std::shared_ptr<gUI::RowView> list_;
    std::shared_ptr<gUI::ProgressBar> bar_;
};

REGISTER_SCREEN("home.missionView", missionView, missionViewModel, .layout = kLayout, .enter = "070100");

}  // namespace scene::home
