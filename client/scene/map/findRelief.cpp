// The relief popup: holdings, luck, the auto-relief settings and the three manual reliefs.
#include <algorithm>
#include <cmath>

#include "engine/display/Image.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_fight.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_popups.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "scene/map/findParts.h"
#include "scene/map/findView.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/checkBox.h"
#include "ui/module/maskLayer.h"
#include "ui/module/strokeText.h"
#include "util/numlib.h"

namespace scene::map {

using namespace findParts;

namespace {

// One manual relief, used for the drawn row and for what its button sends. The effect is only a
// text; the gain shown after a relief comes from the reply.
struct ReliefRow {
    int kind;
    const char* title;  // empty: the resource's name + "赈灾"
    const char* effectLabel;
    const char* effect;
    const char* button;
};
// Drawn from top to bottom in this order. drawManualRelief loops over exactly three rows, so an
// added entry needs that count changed too.
constexpr ReliefRow kRows[] = {{findViewModel::kSilver, "", "赈灾效果：", "运势+2", "赈灾"},
                               {findViewModel::kGrain, "", "赈灾效果：", "运势+2", "赈灾"},
                               {findViewModel::kIngots, "逆天转运", "转运效果：", "运势+10", "转运"}};

// The common form in which holdings, names and icons are looked up for a kind.
userModel::AwardEntry formatOf(int kind) {
    return {1, kind, 0, 1};
}

// The model is held weakly, so the handlers lock it first and do nothing once it is gone.
// refresh() throws the drawn content away and builds it anew, and the control pointers below then
// refer to the latest build. They can outlive what they point to on screen, hence the isExist
// tests before use.
class ReliefDialog : public gUI::Dialog {
  public:
    std::weak_ptr<findViewModel> model;
    // Told of a successful relief, before the popup redraws itself; may be empty.
    std::function<void()> listener;
    // Makes the flower row for a given style. It may be empty, and the popup then shows the luck
    // as a number only.
    std::function<std::shared_ptr<LuckFlowers>(int)> flowers;
    // Parent of what refresh() draws, so removing this one group clears the old build.
    std::shared_ptr<ui::Group> content;
    std::shared_ptr<engine::Text> txtLuck, txtAutoLuck;
    std::shared_ptr<gUI::Slider> slider;
    std::shared_ptr<ui::CheckBox> boxSilver, boxGrain;
    std::shared_ptr<LuckFlowers> row;

    void refresh(const std::string& gain = "");
    void drawHoldings(engine::Group* g);
    void drawLuck(engine::Group* g, findViewModel& m, const std::string& gain);
    void drawAutoRelief(engine::Group* g, findViewModel& m);
    void drawManualRelief(engine::Group* g, findViewModel& m);
    void drawVipLine(engine::Group* g);
    void refreshAutoLuck();
    void refreshAutoStatus();
    void relieve(int kind);
    void showGain(const std::string& gain);
};

// Brings the number and the slider back to the model's value, whichever control changed it. With a
// cap of 90, a setting of 45 puts the slider at 0.5.
void ReliefDialog::refreshAutoLuck() {
    auto m = model.lock();
    if (!m) return;
    if (common::isExist(txtAutoLuck)) txtAutoLuck->setText(numlib::toText(m->data.autoLuck));
    if (common::isExist(slider)) slider->setValue(static_cast<double>(m->data.autoLuck) / findViewModel::kLuckCap);
}

// Splits the single autoType into two ticks: kAutoBoth sets both boxes, and a value matching none
// of the three types sets neither.
void ReliefDialog::refreshAutoStatus() {
    auto m = model.lock();
    if (!m) return;
    const int t = m->data.autoType;
    const bool silver = t == findViewModel::kAutoSilver || t == findViewModel::kAutoBoth;
    const bool grain = t == findViewModel::kAutoGrain || t == findViewModel::kAutoBoth;
    if (common::isExist(boxSilver)) boxSilver->setStatus(silver ? "over" : "default");
    if (common::isExist(boxGrain)) boxGrain->setStatus(grain ? "over" : "default");
}

// Builds the popup from the model, on opening and again after each relief. `gain` is the text to
// animate and stays empty on opening.
void ReliefDialog::refresh(const std::string& gain) {
    auto m = model.lock();
    if (!m) return;
    // Comes first, because the luck, the free turn and the prices drawn below are read from the
    // model.
    m->refreshCounters();
    if (content) common::cleanGroups(content);
    content = ui::newGroup(panel.get());
    content->name = "gRelief";
    auto* g = content.get();
    fix::newImage(g, "assets/image/find/reliefPanel.png", 0, 0);
    gUI::label(g, {.name = "txtTitle", .text = "赈灾", .y = -480, .size = 36, .colour = "ffe08a", .anchorX = 0.5});
    drawHoldings(g);
    drawLuck(g, *m, gain);
    drawAutoRelief(g, *m);
    drawManualRelief(g, *m);
    drawVipLine(g);
    auto close = ui::newButton({.default_ = "assets/image/button/sz_btn/btn118.png",
                                .over = "assets/image/button/sz_btn/btn118_over.png",
                                .parent = g, .x = 295, .y = -485});
    close->name = "btnClose";
    closeOn(close);
}

void ReliefDialog::drawHoldings(engine::Group* g) {
    const int kinds[] = {findViewModel::kSilver, findViewModel::kGrain, findViewModel::kIngots};
    for (int i = 0; i < 3; ++i) {
        // Gives columns at -230, -30 and 170, with each amount 28 to the right of its icon.
        const double x = -230 + i * 200;
        if (auto icon = fix::newImage(g, "assets/image/res/" + std::to_string(kinds[i]) + ".png", x, -420))
            icon->xScale = icon->yScale = 0.7;
        auto t = gUI::label(g, {.name = "txtHold" + std::to_string(kinds[i]),
                                .text = numlib::Y(userModel::getCurNumber(formatOf(kinds[i]))),
                                .x = x + 28,
                                .y = -420,
                                .size = 26,
                                .colour = "fff3c8"});
    }
}

void ReliefDialog::drawLuck(engine::Group* g, findViewModel& m, const std::string& gain) {
    gUI::label(g, {.name = "txtLuckLabel", .text = "当前运势：", .x = -290, .y = -360, .size = 28});
    txtLuck = gUI::label(
        g, {.name = "txtLuck", .text = numlib::toText(m.luck()), .x = -150, .y = -360, .size = 30});
    gColor::setColorHex(txtLuck.get(), "ffd27a");
    row = flowers ? flowers(2) : nullptr;
    if (row) {
        g->insert(row);
        row->x = -190;
        row->y = -300;
    }
    // Has to follow the creation of txtLuck, which the animation enlarges.
    if (!gain.empty()) showGain(gain);
}

void ReliefDialog::drawAutoRelief(engine::Group* g, findViewModel& m) {
    gUI::label(g, {.name = "txtAutoHead", .text = "自动赈灾：", .x = -290, .y = -235, .size = 28, .colour = "ffe08a"});
    gUI::label(g, {.name = "txtAutoLabel", .text = "运势设置：", .x = -290, .y = -180, .size = 26});
    txtAutoLuck = gUI::label(g, {.name = "txtAutoLuck", .x = -150, .y = -180, .size = 26});
    gColor::setColorHex(txtAutoLuck.get(), "ffd27a");
    slider = gUI::newSliderNew({.width = 440,
                                .value = static_cast<double>(m.data.autoLuck) / findViewModel::kLuckCap,
                                .listener = bind(life::with(model, [this](findViewModel& mm, const gUI::SliderEvent& e) {
                                    const double v = std::clamp(e.value, 0.0, 1.0);
                                    // Rounds up to a whole luck value: with a cap of 90, a slider
                                    // at 0.501 means 45.09 and becomes 46. Only the far left end
                                    // gives 0.
                                    mm.setAutoLuck(static_cast<int>(std::ceil(v * findViewModel::kLuckCap)));
                                    // Writes the rounded value back, so the knob and the number
                                    // agree with what was stored.
                                    refreshAutoLuck();
                                }))});
    slider->name = "sliderLuck";
    g->insert(slider);
    slider->x = 0;
    slider->y = -120;
    // Both step buttons share this handler and differ only in delta. A step that would leave the
    // range from 1 to the cap is ignored, so the value stays at the end it has reached.
    auto step = [this, g](const std::string& name, const char* path, double x, int delta) {
        auto b = ui::newButton({.default_ = path, .over = path, .parent = g, .x = x, .y = -120});
        b->name = name;
        b->_onRelease = bind([this, delta](const engine::Event&) {
            gMusic::playEffect("button");
            auto mm = model.lock();
            if (!mm) return;
            // Starts from the model's value at the moment of the press, so repeated presses and
            // slider moves add up.
            const int next = mm->data.autoLuck + delta;
            if (next < 1 || next > findViewModel::kLuckCap) return;
            mm->setAutoLuck(next);
            refreshAutoLuck();
        });
    };
    step("btnSub", "assets/image/find/btnSub.png", -270, -1);
    step("btnAdd", "assets/image/find/btnAdd.png", 270, 1);
    auto tick = [this, g](const std::string& name, const std::string& text, double y) {
        gUI::label(g, {.name = name + "Label", .text = text, .x = -290, .y = y, .size = 26});
        auto box = ui::newCheckBox({.default_ = "assets/image/other/check_default.png",
                                    .over = "assets/image/other/check_over.png",
                                    .check = "assets/image/other/check_over.png",
                                    .parent = g,
                                    .x = -70,
                                    .y = y});
        box->name = name;
        // Either box saves the state of both, because the model keeps one combined type. The two
        // are created one after the other, so the handler checks that both exist before reading
        // them.
        box->_onRelease = bind([this](const engine::Event&) {
            gMusic::playEffect("button");
            auto mm = model.lock();
            if (!mm || !boxSilver || !boxGrain) return;
            // The new type is taken from the boxes and not from the model, so a box must already
            // show its new status when this handler runs. The redraw afterwards follows what the
            // model accepted.
            mm->setAutoType(boxSilver->status == "over", boxGrain->status == "over");
            refreshAutoStatus();
        });
        return box;
    };
    boxSilver = tick("chkSilver", "自动银两赈灾：", -50);
    boxGrain = tick("chkGrain", "自动粮食赈灾：", 0);
    // The number has no text and the boxes no status from the model until these two calls, which
    // therefore come after all the controls exist.
    refreshAutoLuck();
    refreshAutoStatus();
}

void ReliefDialog::drawManualRelief(engine::Group* g, findViewModel& m) {
    gUI::label(g, {.name = "txtManualHead", .text = "手动赈灾：", .x = -290, .y = 60, .size = 28, .colour = "ffe08a"});
    // Read once for the whole drawing. relieve() asks again when a button is pressed, since the
    // free turn may have changed by then.
    const bool free = m.isFreeLuck();
    for (int i = 0; i < 3; ++i) {
        const auto& r = kRows[i];
        auto rg = ui::newGroup(g);
        rg->name = "row" + std::to_string(r.kind);
        rg->y = 140 + i * 120;
        fix::newImage(rg.get(), "assets/image/find/rowBg.png", 0, 0);
        auto icon = gUI::createIconWithNum(formatOf(r.kind));
        if (icon) {
            // The icon only tells the kind of resource. Its own number is hidden because the price
            // stands in txtCost.
            if (icon->txtNum) icon->txtNum->isVisible = false;
            icon->name = "icon";
            rg->insert(icon);
            icon->x = -240;
            icon->xScale = icon->yScale = 0.8;
        }
        const std::string resName = userModel::getFormatName(formatOf(r.kind));
        // *r.title is the first character, which is zero for an empty title. Silver and grain
        // therefore get the resource's name plus the suffix, and ingots their fixed title.
        gUI::label(rg.get(), {.name = "txtName",
                              .text = *r.title ? std::string(r.title) : resName + "赈灾",
                              .x = -170,
                              .y = -32,
                              .size = 26});
        std::string cost;
        // Three cases: ingots with a free turn cost nothing, a known price is shown as a number,
        // and an unknown one as "--". relieve() refuses that last case.
        if (r.kind == findViewModel::kIngots && free) {
            cost = "免费";
        } else if (auto price = m.getNeedValue(r.kind)) {
            cost = numlib::Y(*price);
        } else {
            cost = "--";
        }
        gUI::label(
            rg.get(),
            {.name = "txtCost", .text = "消耗" + resName + "：" + cost, .x = -170, .y = 2, .size = 22});
        gUI::label(rg.get(), {.name = "txtEffect",
                              .text = std::string(r.effectLabel) + r.effect,
                              .x = -170,
                              .y = 34,
                              .size = 22});
        auto btn = gUI::createCommonButtonNew({.text = std::string(r.button), .width = 150.0, .height = 60.0,
                                               .btnType = 117, .parent = rg.get()});
        btn->name = "btnRelief";
        btn->x = 200;
        // The kind is copied into the handler, which runs long after the loop's r has ended.
        btn->btn->_onRelease = bind([this, kind = r.kind](const engine::Event&) { relieve(kind); });
    }
}

// The VIP line, and the luck's tick that goes with it.
void ReliefDialog::drawVipLine(engine::Group* g) {
    // A missing freeLuck count is shown as 0 free turns.
    const auto* vip = userModel::getVipConfig();
    auto line = gUI::label(
        g, {.name = "txtVip",
            .text = "VIP" + numlib::toText(userModel::data.vipLV) + "每日" +
                    numlib::toText(modelTables::intField(vip, "freeLuck").value_or(0)) + "次免费转运机会",
            .y = 480,
            .size = 24,
            .colour = "ffd27a",
            .anchorX = 0.5});
    // Recounts once a second, so changes of the luck that come with time appear without a rebuild.
    // Only the luck number and the flowers are updated here; the prices and the free mark stay as
    // drawn until the next refresh().
    timelib::every(1000, line, bind(life::with(model, [this](findViewModel& mm, const engine::timer::TimerEvent&) {
                       mm.refreshCounters();
                       if (common::isExist(txtLuck)) txtLuck->setText(numlib::toText(mm.luck()));
                       if (row) row->refresh();
                   })));
}

// The luck number grows to double size and shrinks back, while the gain rises and fades below it.
// The mask lies over the content until the number has reached its full size.
void ReliefDialog::showGain(const std::string& gain) {
    auto block = ui::newMaskLayer(content.get(), ui::kBlockerAlpha);
    block->name = "gainBlock";
    const auto release = [](engine::DisplayObject& o) { common::cleanGroups(o.shared_from_this()); };
    // The two follow-ups are guarded separately through life::with, as the dialog can be closed or
    // rebuilt while the animation runs. If one object is gone, the other still gets its step.
    engine::transition::to(txtLuck, {.props = {{"xScale", 2}, {"yScale", 2}},
                                     .onComplete = [unblock = life::with(block, release), shrink = life::with(txtLuck, [](engine::Text& t) {
                                                        engine::transition::to(t, {.props = {{"xScale", 1}, {"yScale", 1}}});
                                                    })] {
                                         unblock();
                                         shrink();
                                     }});
    auto text = ui::newStrokeText({.text = gain, .size = 40, .color = {0.42, 1, 0, 1}, .strokeColor = {0, 0, 0, 1},
                                   .offset = 2});
    text->name = "txtGain";
    content->insert(text);
    text->y = -240;
    // The text moves from -240 to -340 in 1500 ms. The fade below starts at 1000 and lasts 500, so
    // both end together and the text is already invisible when it is removed.
    engine::transition::to(text, {.props = {{"y", text->y - 100}}, .time = 1500, .onComplete = life::with(text, release)});
    engine::transition::to(text, {.props = {{"alpha", 0}}, .time = 500, .delay = 1000});
}

// The tests go from the luck limits to the price and then to the holdings. Each failure answers
// the player and returns, so no request leaves before all of them have passed.
void ReliefDialog::relieve(int kind) {
    gMusic::playEffect("button");
    auto m = model.lock();
    if (!m) return;
    // The luck on screen can be up to a second old, so it is counted again before the limits are
    // tested.
    m->refreshCounters();
    const int64_t luck = m->luck();
    // Two limits apply: the ceiling stops every kind, the cap below only silver and grain. Between
    // the two, ingots are the one way left to raise the luck.
    if (luck >= findViewModel::kLuckCeiling) {
        gUI::toast("运势已达上限！");
        return;
    }
    if (kind != findViewModel::kIngots && luck >= findViewModel::kLuckCap) {
        gUI::toast("运势大于90，无法赈灾");
        return;
    }
    const bool free = kind == findViewModel::kIngots && m->isFreeLuck();
    // A free turn becomes a known price of 0 and passes the price and holdings tests without a
    // case of its own. An empty price means unknown, which is not the same as free.
    const auto price = free ? std::optional<int64_t>(0) : m->getNeedValue(kind);
    if (!price) {
        // No price is known for this luck: nothing is sold at a guess.
        gUI::toast("当前运势暂不可转运");
        return;
    }
    // Holding exactly the price is enough. A lack of ingots leads to the recharge screen, a lack
    // of silver or grain only to a message.
    if (userModel::getCurNumber(formatOf(kind)) < *price) {
        if (kind == findViewModel::kIngots)
            gUI::gotoRecharge();
        else
            gUI::toast("资源不足！");
        return;
    }
    // Shared by the direct and the confirmed path. The model is checked again when this runs,
    // because the player may leave the confirmation open for a while.
    auto send = bind(life::with(model, [this, kind](findViewModel& mm) {
        mm.reqRelieve(kind, bind([this](int64_t gained) {
                          gMusic::playEffect("get");
                          // The listener runs before the rebuild. The rebuild then reads the
                          // holdings and luck from the model and animates the gain from the reply:
                          // 10 gained shows "运势+10".
                          if (listener) listener();
                          refresh("运势+" + numlib::toText(gained));
                      }));
    }));
    // Only a paid turn with ingots asks for confirmation. Silver, grain and the free turn are sent
    // at once.
    if (kind == findViewModel::kIngots && !free) {
        gUI::createItemFrameNew({.format = userModel::AwardEntry{1, 4, 0, userModel::data.gold},
                                 .num = *price,
                                 .text1 = "是否使用",
                                 .text2 = "逆天转运？",
                                 .okListener = [send] {
                                     gMusic::playEffect("get");
                                     send();
                                 }});
        return;
    }
    send();
}

}  // namespace

// The dialog is opened first and given its model, listener and flower builder afterwards, so it
// cannot draw itself while being opened.
void findView::showReliefView(std::function<void()> listener) {
    auto d = gUI::openDialog<ReliefDialog>({.parent = view().get(), .name = "reliefView", .maskAlpha = 0.8,
                                            .owner = owner()});
    d->model = m();
    d->listener = std::move(listener);
    d->flowers = owned([this](int style) { return createLuckFlowers(style); });
    // Hangs on the panel and not on the dialog's content, so it is built once and survives each
    // refresh().
    auto corner = ui::newGroup(d->panel.get());
    corner->name = "gCorner";
    corner->x = -220;
    corner->y = -570;
    fix::newImage(corner.get(), "assets/image/find/corner.png", 0, 0);
    auto note = fix::newText({.parent = corner.get(), .text = "*运势越高寻访到美女几率越高", .width = 200, .fontSize = 20,
                              .align = engine::TextAlign::Center});
    note->name = "txtNote";
    gColor::setColorHex(note.get(), "ffe08a");
    // Has to come after the model is set: without one, refresh() returns at once and the popup
    // would stay empty.
    d->refresh();
}

}  // namespace scene::map
