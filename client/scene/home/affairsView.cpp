// Affairs: one pending affair at a time with its answers and their rewards; with none left, the
// time to the next one and the affairs order to add more at once.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/Screen.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_useCount.h"
#include "model/propIcon.h"
#include "model/propModel.h"
#include "model/userModel.h"
#include "scene/home/affairsViewModel.h"
#include "scene/home/userViewMerit.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/strokeText.h"
#include "util/numlib.h"

namespace scene::home {

namespace {

constexpr const char* kLayout = "assets/json/affairsView.json";
// The layout is searched for answer1 and answer2 only, so a question configured with a third
// answer would not show it.
constexpr int kAnswerNodes = 2;

// A layer that takes every touch while it lies on the screen.
// Removes the object when it is still there.
auto removal(const engine::ObjectPtr& object) {
    return life::with(object, [](engine::DisplayObject& o) { o.removeSelf(); });
}

// The rectangle is centred at (375, 667), so it spans 0 to 750 across and 0 to 1334 down. It stays
// until somebody removes it: every caller must wrap the returned object in removal() and make sure
// that callable runs, or the screen stays blocked.
std::shared_ptr<engine::DisplayObject> inputMask(engine::Group* parent, const std::string& name) {
    auto mask = engine::display::newRect(375, 667, 750, 1334);
    mask->setFillColor(0, 0, 0, 0.01);
    mask->name = name;
    parent->insert(mask);
    mask->addEventListener("touch", [](const engine::Event&) { return true; });
    mask->addEventListener("tap", [](const engine::Event&) { return true; });
    return mask;
}

}  // namespace

// Each path leads from the layout root through its groups, with a slash between levels. Renaming
// or moving an object in the layout JSON therefore means changing its path here as well.
struct affairsNodes : ui::Nodes {
    ui::Node<ui::Button> btnClose{this, "btnClose"};
    ui::Node<engine::Group> gTop{this, "gTop"};
    ui::Node<engine::Group> gResource{this, "gTop/gResource"};
    ui::Node<engine::Group> gHead{this, "gTop/gHead"};
    ui::Node<engine::DisplayObject> imgHeadBg{this, "gTop/imgHeadBg"};
    ui::Node<engine::Group> gInfluence{this, "gTop/gInfluence"};
    ui::Node<engine::Group> gOffice{this, "gTop/gOffice"};
    ui::Node<ui::Button> btnRecharge{this, "gTop/btnRecharge"};
    ui::Node<engine::DisplayObject> imgProgress{this, "gTop/imgProgress"};
    ui::Node<ui::StrokeText> txtProgress{this, "gTop/txtProgress"};
    ui::Node<engine::Text> txtAffairs{this, "gTop/txtAffairs"};
    ui::Node<engine::Group> gContent{this, "gContent"};
    ui::Node<engine::Text> txtInstro{this, "gContent/txtInstro"};
    ui::Node<engine::Group> gAnswer{this, "gContent/gAnswer"};
    ui::Node<engine::Group> gBack{this, "gBack"};
    ui::Node<engine::Group> gResImage{this, "gBack/gResImage"};
};

// The screen is always drawn from the model's record by createMainView, which picks either the
// question with its answers or the panel without affairs. Tapping an answer goes through answer()
// and nextAffair() back to createMainView; the panel gets back there when its countdown ends or an
// affairs order is used. Whoever changes the record must call createMainView afterwards, since
// nothing here watches the data.
class affairsView : public LayoutScreen<affairsNodes> {
  public:
    // The order matters: the entry reply has to be in the model, and bar_ has to be set, before
    // createMainView reads the record and moves the bar without checking it.
    void create(const engine::composer::Params& params) override {
        model<affairsViewModel>()->mappingEnter(enterData(params));
        nodes.btnClose->_onRelease = owned([](const engine::Event&) {
            gMusic::playEffect("button");
            gFunc::gotoScene("home.homeView");
        });
        refreshTop_ = gUI::homeTop(nodes.gTop);
        bar_ = gUI::pakProgress(nodes.imgProgress);
        createMainView();
    }

  private:
    affairsViewModel& m() { return *model<affairsViewModel>(); }

    // Runs on entry, after each answer, after a regained affair and after an order is used, so it
    // must be able to draw over its own earlier result. It does not remove the gNoAffairs panel
    // when there are affairs to show; callers that come from the panel remove it first.
    void createMainView() {
        // Computed again on every draw because the reward of an answer may have changed the
        // experience or the office level.
        const auto merit = meritBar::of(userModel::data.exp, userModel::data.officeLV);
        bar_->setValue(merit.percent);
        nodes.txtProgress->setText(merit.text);
        // Takes away the picture of the previous affair. Without it the pictures would pile up,
        // and one would stay behind when no affair is left.
        common::cleanGroups(nodes.gResImage, 0);
        const auto& a = m().data.affairs;
        // A count below zero is treated like zero, and the text then shows a fixed 0 instead of
        // the negative number.
        if (a.lastTimes <= 0) {
            nodes.txtAffairs->setText("政务事件：0/" + numlib::toText(affairsViewModel::cap()));
            showAnswers(std::nullopt);
            nodes.txtInstro->setText("");
            return showNoAffairs();
        }
        nodes.txtAffairs->setText("政务事件：" + numlib::toText(a.lastTimes) + "/" +
                                  numlib::toText(affairsViewModel::cap()));
        // When the affair or question is not configured this is empty: the text goes blank and
        // both answer nodes are hidden, while the count above stays visible.
        const auto question = m().getQuestionConfig();
        nodes.txtInstro->setText(question ? question->questionTxt : "");
        // Pictures are loaded for affairs 1 to 4 only, for example affairs/2.jpg for ID 2. For
        // another ID the group stays empty.
        if (a.affairsID >= 1 && a.affairsID <= 4)
            if (auto pic = fix::newImage(nodes.gResImage.get().get(),
                                         "assets/image/bg/affairs/" + std::to_string(a.affairsID) + ".jpg"))
                pic->name = "imgAffair";
        showAnswers(question);
    }

    // Answer node i shows answer i of the question; a node without one is hidden and answers nothing.
    void showAnswers(const std::optional<AffairsQuestion>& question) {
        for (int i = 1; i <= kAnswerNodes; ++i) {
            auto node = nodes.gAnswer->findPath("answer" + std::to_string(i));
            auto* group = node ? node->asGroup() : nullptr;
            if (!group) continue;
            auto btn = std::dynamic_pointer_cast<ui::Button>(group->findPath("btn"));
            auto text = std::dynamic_pointer_cast<engine::Text>(group->findPath("txtAnswer"));
            auto othersObj = group->findPath("gAnswerOthers");
            auto* others = othersObj ? othersObj->asGroup() : nullptr;
            // A node that lacks its button, text or reward group is skipped as it stands, so a gap
            // in the layout costs one answer and not the whole screen.
            if (!btn || !text || !others) continue;
            // The reward labels are created anew for each question, so those of the last one have
            // to go first.
            common::cleanGroups(std::static_pointer_cast<engine::Group>(othersObj), 0);
            // Node numbers start at 1 and answers at 0: with one answer, node 1 passes and shows
            // answer[0], while node 2 fails and is hidden.
            const bool has = question && i <= static_cast<int>(question->answer.size());
            node->isVisible = has;
            // Replaces the handler of the earlier question before anything else, so a node that
            // ends up hidden cannot send an old answer ID.
            btn->_onRelease = [](const engine::Event&) {};
            if (!has) continue;
            const auto& choice = question->answer[i - 1];
            text->setText(std::to_string(i) + "." + choice.answerTxt);
            auto got = gUI::label(others, {.name = "txtGet", .text = " 获得", .colour = "fff6e4"});
            // Starts where the label before it ends, so the two read as one line in two colours.
            // The amounts come from getAnswerAward and not straight from the configured reward.
            gUI::label(others, {.name = "txtReward",
                                .text = "（" + gFunc::getAwardToStr(m().getAnswerAward(choice)) + "）",
                                .x = got->width(),
                                .colour = "fee959"});
            // Copied because choice points into the question, which is gone once createMainView
            // returns, long before the button is tapped.
            const int64_t answerID = choice.answerID;
            // Where the gains rise from, while the answer is still shown.
            auto placeOf = life::with(node, [](engine::DisplayObject& n) { return std::optional(n.localToContent(0, 0)); });
            btn->_onRelease = owned([this, answerID, placeOf](const engine::Event&) { answer(answerID, placeOf); });
        }
    }

    // By the time the callback runs, the model already holds the next affair and the reward is
    // booked. What is left is display: show the gains if there are any, then let nextAffair swap
    // the content.
    void answer(int64_t answerID, std::function<std::optional<engine::Point>()> placeOf) {
        gMusic::playEffect("button");
        m().reqProgressAffairs(answerID, owned([this, placeOf](const userModel::AwardList& reward) {
                                   // This mask covers the gain effect and the fade-out. It is
                                   // handed on as dropFirst and goes away only in nextAffair,
                                   // after the second mask is in place.
                                   auto first = inputMask(view().get(), "answerBlock");
                                   auto next = owned([this, dropFirst = removal(first)] { nextAffair(dropFirst); });
                                   if (reward.empty()) return next();
                                   auto effect = gUI::createAwardFullEffect(reward, next);
                                   effect->name = "gGain";
                                   view()->insert(effect);
                                   // The place is asked for now and not at the tap. If the answer
                                   // node is gone by then, the effect keeps its default position.
                                   if (const auto at = placeOf()) {
                                       effect->x = at->x;
                                       effect->y = at->y;
                                   }
                               }));
    }

    // Swaps the affair while it cannot be seen: 200 ms fade-out, redraw at alpha 0, 400 ms
    // fade-in. The second mask goes up before the first is dropped, so no touch slips through
    // between them, and it lasts until the fade-in ends.
    void nextAffair(std::function<void()> dropFirst) {
        auto second = inputMask(view().get(), "fadeBlock");
        if (refreshTop_) refreshTop_();
        namespace tr = engine::transition;
        tr::to(nodes.gContent.get(),
               {.props = {{"alpha", 0}}, .time = 200, .onComplete = owned([this, dropFirst, dropSecond = removal(second)] {
                                                          dropFirst();
                                                          createMainView();
                                                          // Needed even when no affair is left: gContent would
                                                          // otherwise stay at alpha 0 and the next question
                                                          // would be drawn invisibly.
                                                          tr::to(nodes.gContent.get(),
                                                                 {.props = {{"alpha", 1}}, .time = 400, .onComplete = dropSecond});
                                                      })});
    }

    // Builds the panel with the countdown and the affairs order, then starts the countdown. It
    // hangs on the view and not on gContent, so the fades of the content do not touch it.
    void showNoAffairs() {
        // Keeps a single panel of this name, which matters because useOrder and this method find
        // it by name. The step of the old countdown is tied to its panel and ends with it.
        if (auto old = view()->findPath("gNoAffairs")) old->removeSelf();
        auto panel = ui::newGroup(view().get());
        panel->name = "gNoAffairs";
        // The panel has a different parent from the answers, so their place is converted to
        // content coordinates to put the panel at the same height.
        const auto area = nodes.gAnswer->localToContent(0, 0);
        panel->x = 375;
        panel->y = area.y;
        auto bg = engine::display::newRect(0, 0, 700, 420);
        bg->setFillColor(0.23, 0.15, 0.09, 0.96);
        bg->name = "imgBg";
        panel->insert(bg);
        bg->addEventListener("touch", [](const engine::Event&) { return true; });
        bg->addEventListener("tap", [](const engine::Event&) { return true; });
        gUI::label(panel.get(), {.name = "txtNone",
                                 .text = "暂时无政务需要处理",
                                 .y = -160,
                                 .size = 30,
                                 .colour = "lightWhite",
                                 .anchorX = 0.5});
        // Created without text; the first run of the step at the end of this method fills it at
        // once.
        auto countdown = gUI::label(
            panel.get(),
            {.name = "txtCountdown", .y = -110, .size = 26, .colour = "lightWhite", .anchorX = 0.5});

        const auto item = affairsViewModel::getAddTimesPropModel();
        auto icon = propModel::createIconWithNum(affairsViewModel::addTimesPropID, item.number);
        icon->name = "icon";
        panel->insert(icon);
        icon->x = -240;
        icon->y = 40;
        auto name = gUI::label(
            panel.get(),
            {.name = "txtName", .text = item.name, .x = -160, .y = -10, .size = 28, .colour = "yellow"});
        gUI::label(panel.get(), {.name = "txtNum",
                                 .text = "（数量：" + numlib::toText(item.number) + "）",
                                 .x = -160 + name->width(),
                                 .y = -10,
                                 .size = 26,
                                 .colour = "lightWhite"});
        gUI::label(panel.get(),
                   {.name = "txtEffect", .text = item.effect, .x = -160, .y = 40, .colour = "lightWhite"});
        auto use = gUI::createCommonButton({.text = "使用", .parent = panel.get()});
        use->name = "btnUse";
        use->y = 150;
        use->btn->_onRelease = owned([this](const engine::Event&) { useOrder(); });

        // The step lives in a shared pointer so that it can schedule itself again. It sees itself
        // only through a weak pointer, because a strong one would form a cycle that never frees
        // it.
        auto step = std::make_shared<std::function<void()>>();
        const auto showLeft = life::with(countdown, [](engine::Text& t, int64_t left) {
            t.setText(std::string("（距离下次政务:") + " " + timelib::format(static_cast<double>(left)) + "）");
        });
        *step = owned(life::with(panel, [this, showLeft, weakStep = std::weak_ptr(step)](ui::Group& p) {
            // Held for the call: rendering again replaces the countdown that is running.
            const auto self = weakStep.lock();
            if (!self) return;
            // Asked from the clock each time and not counted down by one, so late timers do not
            // add up to a wrong display.
            const int64_t left = m().getAffairsCoolTime();
            // The panel goes first, since createMainView does not remove it. addAffairsTimes then
            // lifts the count to at least 1, so the redraw shows an affair and does not come back
            // to this countdown.
            if (left <= 0) {
                p.removeSelf();
                m().addAffairsTimes();
                return createMainView();
            }
            showLeft(left);
            // The timer holds the step; the step holds itself only weakly.
            timelib::after(1000, p.shared_from_this(), [self] { (*self)(); });
        }));
        // Stored before the first run so the step has an owner once the local pointer ends; an
        // earlier step loses this owner here.
        countdown_ = step;
        (*step)();
    }

    // With the one-key switch off, one tap uses one order. With it on, a dialog asks how many, and
    // both ways end in the same send.
    void useOrder() {
        gMusic::playEffect("button");
        // Read again at the tap, because the number drawn on the panel may be out of date.
        const int64_t held = affairsViewModel::getAddTimesPropModel().number;
        if (held < 1) return void(gUI::toast("您没有政务令"));
        // Runs after the model has added n to the count. The panel is looked up by name then, as
        // it may have been replaced or removed while the request was under way.
        auto send = owned([this](int64_t n) {
            m().reqUseProp(owned([this] {
                               if (auto p = view()->findPath("gNoAffairs")) p->removeSelf();
                               createMainView();
                           }),
                           n);
        });
        if (userModel::sceneData.oneKeySwitch.oneKeyRestoreAffairs != 1) return send(1);
        // The most that can be chosen is the smaller of cap and stock: with a cap of 10, holding 3
        // offers 3 and holding 25 offers 10.
        gUI::useCountDialog({.parent = view().get(),
                             .owner = owner(),
                             .name = "affairsCount",
                             .propID = affairsViewModel::addTimesPropID,
                             .max = std::min(affairsViewModel::cap(), held),
                             .onUse = send});
    }

    // Redraws the header built by homeTop; nextAffair calls it once a reward has been booked.
    std::function<void()> refreshTop_;
    std::shared_ptr<gUI::ProgressBar> bar_;
    // Keeps the current countdown step alive between its runs, together with the pending timer.
    std::shared_ptr<std::function<void()>> countdown_;
};

// Ties the scene name to the view, its model and its layout. The command given as enter is the one
// whose reply create() passes to mappingEnter.
REGISTER_SCREEN("home.affairsView", affairsView, affairsViewModel, .layout = kLayout, .enter = "030300");

}  // namespace scene::home
