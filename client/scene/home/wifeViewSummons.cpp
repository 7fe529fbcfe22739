// The summons panel under the first tab: the energy counter, the random summons with its lift,
// restoring energy with item 53, and the one-key summons with its result grid.
#include <algorithm>
#include <string>

#include "engine/display/Container.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_icons.h"
#include "model/userModel.h"
#include "model/wifeModel.h"
#include "scene/home/wifeView.h"
#include "scene/home/wifeViewParts.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/particleDesigner.h"
#include "tools/timelib.h"
#include "ui/module/checkBox.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

namespace scene::home {

using namespace wifeParts;

namespace {

// Runs the summons panel, where a tick each second brings the energy pair in the model up to date
// and shows the one button that fits. A random summons goes from request to lifted row to wife
// show, and the page is rebuilt when that show closes. The one-key summons rebuilds the page as
// soon as the reply arrives and lays a result grid over it. The energy pair, the one-key flag in
// userModel and panel_ are the state these steps share.
constexpr double kPanelY = 1230;  // the panel's middle line

}  // namespace

void wifeView::createSummonsPanel(engine::Group* parent) {
    auto panel = ui::newGroup(parent);
    panel->name = "gSummons";
    // Set before the first tickEnergy below, which finds its texts and buttons through panel_ and
    // returns at once when it's null.
    panel_ = panel;
    auto* p = panel.get();
    if (auto bg = fix::newImage(p, "assets/image/wives/panelBg.png", 375, kPanelY)) bg->name = "imgPanelBg";
    auto label = fix::newText({.parent = p, .text = "    精力:", .x = 30, .y = kPanelY - 40, .fontSize = 28});
    label->anchorX = 0;
    label->name = "txtEnergyLabel";
    gColor::setColorHex(label.get(), "ffe958");
    auto energy = fix::newText({.parent = p, .text = "", .x = label->x + label->width() + 8, .y = kPanelY - 40, .fontSize = 28});
    energy->anchorX = 0;
    energy->name = "txtEnergy";

    // The three buttons share one size and one spot, x 560. They would cover one another if
    // tickEnergy didn't keep a single one visible.
    auto makeButton = [p](const char* name, const char* text, double x) {
        auto b = gUI::createCommonButtonNew(
            {.text = text, .width = 200.0, .height = 70.0, .size = 30.0, .btnType = 117, .parent = p});
        b->name = name;
        b->x = x;
        b->y = kPanelY - 20;
        return b;
    };
    auto random = makeButton("btnRandom", "随机传唤", 560);
    auto restore = makeButton("btnRestore", "恢复精力", 560);
    auto oneKey = makeButton("btnOneKey", "一键传唤", 560);
    random->btn->_onRelease = owned([this](const engine::Event&) { randomSummons(); });
    restore->btn->_onRelease = owned([this](const engine::Event&) { restoreEnergy(); });
    oneKey->btn->_onRelease = owned([this](const engine::Event&) { oneKeySummons(); });

    // The one-key offer: the check box from VIP 3 while the server offers it.
    const bool offered = userModel::sceneData.oneKeySwitch.oneKeyWife == 1;
    const bool vipOk = userModel::checkLimit(4, userModel::data.vipLV);
    // There are three outcomes: offered and allowed gives the check box, offered with too low a
    // VIP level gives the red hint, and not offered gives neither.
    if (offered && vipOk) {
        // The starting picture is taken from the flag in userModel, so a rebuilt panel shows the
        // choice the player made before.
        auto box = ui::newCheckBox({.default_ = ui::ImageSource("assets/image/other/check_default.png"),
                                    .over = ui::ImageSource("assets/image/other/check_over.png"),
                                    .check = ui::ImageSource("assets/image/other/check_over.png"),
                                    .parent = p,
                                    .status = userModel::sceneData.isOneWife ? "over" : "default",
                                    .x = 60,
                                    .y = kPanelY + 50});
        box->name = "chkOneKey";
        box->_onRelease = owned([this](const engine::Event&) {
            userModel::sceneData.isOneWife = !userModel::sceneData.isOneWife;
            // Swaps the random and one-key buttons at once; otherwise the old one would stay up
            // until the next tick, as much as a second later.
            tickEnergy();
        });
        auto t = fix::newText({.parent = p, .text = "一键传唤", .x = 90, .y = kPanelY + 50, .fontSize = 26});
        t->anchorX = 0;
        t->name = "txtOneKey";
    } else if (offered) {
        auto t = fix::newText({.parent = p, .text = "*VIP3解锁一键传唤", .x = 40, .y = kPanelY + 50, .fontSize = 24});
        t->anchorX = 0;
        t->name = "txtVipHint";
        gColor::setColorHex(t.get(), "ff5a4a");
    }

    // Fills the panel before it's first drawn. Without this call the count would be blank and all
    // three buttons visible for the first second.
    tickEnergy();
    timelib::every(1000, engine::ObjectPtr(panel), owned([this](const engine::timer::TimerEvent&) { tickEnergy(); }));
}

// Advances the energy pair in place and shows the count, or the time to the next unit and the
// one button the count allows.
void wifeView::tickEnergy() {
    // Called by the timer, by the check box and while the panel is built, so it has to cope with a
    // panel that is gone or dead and with missing children. In those cases it returns before
    // touching the model.
    auto panel = panel_;
    if (!panel || panel->isDead()) return;
    auto energyText = std::dynamic_pointer_cast<engine::Text>(panel->findPath("txtEnergy"));
    auto random = panel->findPath("btnRandom"), restore = panel->findPath("btnRestore"),
         oneKey = panel->findPath("btnOneKey");
    if (!energyText || !random || !restore || !oneKey) return;
    const int64_t cap = wifeViewModel::energyCap();
    // A reference into the model, not a copy: what is written here is the count randomSummons
    // checks when its button is pressed.
    auto& held = m()->data.randomSubpoena.energy;
    int64_t count = 0;
    std::string text;
    if (held) {
        const auto p = gFunc::calPoint(held->count, cap, held->lastTime, wifeViewModel::kEnergyInterval);
        // Count and time are written back as a pair because the next tick feeds both to calPoint
        // again. A new count stored with the old time would credit the same wait twice.
        held->count = p.count;
        held->lastTime = p.lastTime;
        count = p.count;
        // A last gain ahead of the clock is the clocks disagreeing: never more than one interval.
        const int64_t left = std::min(held->lastTime + wifeViewModel::kEnergyInterval - timelib::getCurTime(),
                                      wifeViewModel::kEnergyInterval);
        // While at least one unit is left the text is the count over the cap, such as "3/10"; the
        // countdown replaces it only at zero.
        text = count > 0 ? numlib::toText(count) + "/" + numlib::toText(cap)
                         : "  " + timelib::format(static_cast<double>(left));
    } else {
        text = "0/" + numlib::toText(cap);
    }
    energyText->setText(text);
    // The three conditions exclude one another and cover every case: no energy shows restore, and
    // with energy the flag picks between one-key and random. A model without an energy pair leaves
    // count at 0, so it also ends at restore.
    restore->isVisible = count <= 0;
    oneKey->isVisible = count > 0 && userModel::sceneData.isOneWife;
    random->isVisible = count > 0 && !userModel::sceneData.isOneWife;
}

void wifeView::randomSummons() {
    gMusic::playEffect("button");
    const auto& energy = m()->data.randomSubpoena.energy;
    // The button is hidden at zero, but only by the tick, so it can still be pressed for a moment
    // after the count has dropped. An absent pair is treated like an empty one.
    if (!energy || energy->count <= 0) {
        gUI::toast("精力不足！！");
        return;
    }
    const int imageID = static_cast<int>(fix::random(1, 5));
    m()->reqRandomSubpoena(imageID, owned([this](const wifeViewModel::Gain& gain) { playLift(gain); }));
}

// Plays the bridge between the reply and the wife show. Her row is lifted out of the list over a
// dark layer, and the show opens after 1000 ms by itself or earlier on a tap. A gain without a
// wife, ID 0 or below, skips all this and just rebuilds the page.
void wifeView::playLift(const wifeViewModel::Gain& gain) {
    if (gain.wifeID <= 0) {
        createWife();
        return;
    }
    auto layers = ui::newGroup(view().get());
    layers->name = "summonsLayers";
    auto block = ui::newMaskLayer(layers.get(), 0.01);
    block->name = "summonsBlock";
    const auto index = m()->getIndex();
    std::shared_ptr<engine::DisplayObject> row;
    if (list_ && index) {
        // The index counts from 1, so row 1 scrolls to 0 and row 3 to two row heights. If there is
        // no list or no index, row stays null; the lift is then left out, but the show still
        // opens.
        list_->setViewPosition(0, -(static_cast<double>(*index) - 1) * kRowH);
        row = list_->buildRow(*index);
    }
    auto dark = engine::display::newRect(layers.get(), 375, 667, 750, 1334);
    dark->name = "summonsDark";
    dark->setFillColor(0, 0, 0, 0.9);
    dark->addEventListener("touch", [](engine::Event&) { return true; });

    // Shared by the timer and the tap, which both call open. Whichever comes first sets it, and
    // the later call returns without building a second show.
    auto opened = std::make_shared<bool>(false);
    const auto dropLayers = life::with(layers, [](ui::Group& l) { l.removeSelf(); });
    const auto dropLifted = life::with(layers, [](ui::Group& l) {
        if (auto lifted = l.findPath("liftedRow")) lifted->removeSelf();
    });
    // The argument is passed on as the show's armAfter. The timer passes nothing, so the show
    // waits for its bubble before it takes a tap. A tap passes 200, so a player who skipped the
    // lift can also close the show after 200 ms.
    const auto open = owned([this, gain, opened, dropLayers, dropLifted](std::optional<double> armAfter) {
        if (*opened) return;
        *opened = true;
        // Only the lifted row goes now. The dark layer stays behind the show until onComplete
        // drops the whole group, so the list doesn't flash through in between.
        dropLifted();
        // Read once, so the show's split gains and the banner below go by the same number.
        const int64_t miracle = m()->data.miracle;
        createWifeShow({.wifeID = gain.wifeID,
                        .exp = gain.exp,
                        .miracle = miracle,
                        .childID = gain.childID,
                        .sex = gain.sex,
                        .armAfter = armAfter,
                        .onComplete = owned([this, dropLayers] {
                            dropLayers();
                            createWife();
                        })});
        if (miracle > 0) showMiracle();  // over the show
    });
    if (row) {
        // The row leaves the list for the middle of the screen and breathes there.
        gFunc::tapFields(row).isEnabled = false;
        auto lifted = ui::newGroup(layers.get());
        lifted->name = "liftedRow";
        lifted->insert(row);
        // The lift breathes about the row's top edge; the row is drawn around its centre.
        row->x = 0;
        row->y = kRowH / 2;
        lifted->x = 375;
        // Half a row height is taken off because the row hangs below the lift's origin. With a row
        // height of 200 the lift would stand at 567 and the row's centre at 567 + 100 = 667, the
        // middle of the screen.
        lifted->y = 667 - kRowH / 2;
        animations::breathingScale(lifted, {.showScale = 1, .hideScale = 0.9, .time = 500});
    }
    // Taps on the dark layer land on a catcher above the lifted row, so the row takes none.
    auto catcher = engine::display::newRect(layers.get(), 375, 667, 750, 1334);
    catcher->name = "summonsCatch";
    catcher->alpha = 0.01;
    catcher->addEventListener("touch", [](engine::Event&) { return true; });
    // This timer isn't cancelled by an early tap, since the dark layer lives on under the show.
    // The opened flag turns its late call into nothing.
    timelib::after(1000, engine::ObjectPtr(dark), [open] { open(std::nullopt); });
    timelib::after(200, engine::ObjectPtr(catcher), life::with(catcher, [open](engine::Rect& c) {
                       c.addEventListener("tap", [open](engine::Event&) {
                           open(200.0);
                           return true;
                       });
                   }));
}

// One send callback serves both ways in: with the one-key flag on it runs straight away, otherwise
// it's the listener of the confirming dialog. The stock of the item is therefore checked when the
// request is about to go out, not when the button is pressed.
void wifeView::restoreEnergy() {
    gMusic::playEffect("button");
    const auto send = owned([this] {
        if (propRecord(wifeViewModel::kEnergyProp).number <= 0) {
            gUI::toast("道具不足！");
            return;
        }
        m()->reqRecoverEnergy(wifeViewModel::kEnergyProp, owned([this] { createWife(); }));
    });
    if (userModel::sceneData.isOneWife) {
        send();
        return;
    }
    gUI::createItemFrameNew({.prop = propRecord(wifeViewModel::kEnergyProp),
                             .num = std::int64_t{1},
                             .text1 = "是否消耗",
                             .text2 = "恢复精力",
                             .okListener = send});
}

void wifeView::oneKeySummons() {
    gMusic::playEffect("button");
    m()->reqOnekeySubpoena(owned([this] {
        // The page is rebuilt first so that the result layer is added after it and lies on top.
        createWife();
        createOnekeyResult();
    }));
}

// Lists the rows of expInfo from the last one-key reply, two to a line. Miracles are counted along
// the way for the banners, and addWifeExp is called when the player closes the layer.
void wifeView::createOnekeyResult() {
    auto music = std::make_shared<std::optional<int>>(gMusic::playEffect("up_bgm"));
    auto layer = ui::newGroup(view().get());
    layer->name = "oneKeyResult";
    auto black = engine::display::newRect(layer.get(), 375, 667, 750, 1334);
    black->name = "imgBlack";
    black->setFillColor(0, 0, 0, 1);
    black->addEventListener("touch", [](engine::Event&) { return true; });
    if (auto title = fix::newImage(layer.get(), "assets/image/wives/oneKeyTitle.png", 375, 160)) title->name = "imgTitle";
    auto emitter = particleDesigner::newEmitter("assets/particle/4.json");
    layer->insert(emitter);
    emitter->x = 375;
    emitter->y = 160;
    auto note = fix::newText({.parent = layer.get(), .text = "一键传唤不触发生子", .x = 375, .y = 240, .fontSize = 26});
    note->name = "txtNote";

    const double cellH = 360;
    auto grid = ui::newCusScrollView({.width = 700, .height = 960, .horizontalScrollDisabled = true});
    grid->name = "grid";
    layer->insert(grid);
    grid->x = 375;
    // The grid is placed by its centre: 290 plus half of its height of 960 gives 770, so it
    // reaches from 290 to 1250.
    grid->y = 290 + 480;
    int64_t miracles = 0;
    const auto& rows = m()->data.expInfo;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        // A negative count is taken as 0, so one such row can't cancel the banners earned by
        // another.
        miracles += std::max<int64_t>(r.miracles, 0);
        auto cell = ui::newGroup(nullptr);
        cell->name = "cell" + std::to_string(i + 1);
        grid->insert(cell);
        // The remainder picks the column and the whole division the line. For i = 3 that gives x =
        // 175 + 350 = 525 and y = 180 + 370 = 550, the right cell of the second line.
        cell->x = 175 + static_cast<double>(i % 2) * 350;
        cell->y = cellH / 2 + static_cast<double>(i / 2) * (cellH + 10);
        auto window = engine::display::newContainer(cell.get(), 200, 200, 0, -50);
        window->name = "gWindow";
        if (auto body = wifeModel::createFullBody(r.wifeID)) {
            body->xScale = body->yScale = 0.25;
            window->insert(body);
            body->name = "imgRole";
        }
        // Drawn on the cell and not in the window: at 204 wide it's larger than the 200 wide
        // window, which would cut its edge off.
        frameRect(cell.get(), "imgFrame", 0, -50, 204, 204, {0.85, 0.65, 0.3}, 4);
        auto label = fix::newText({.parent = cell.get(), .text = "红颜经验", .x = -10, .y = 90, .fontSize = 24});
        // Label and gain share x = -10 but are anchored at opposite ends, so they meet there
        // however long the number gets.
        label->anchorX = 1;
        auto gain = fix::newText({.parent = cell.get(), .text = " +" + numlib::toText(wifeViewModel::expGain(r)), .x = -10, .y = 90,
                                  .fontSize = 24});
        gain->anchorX = 0;
        gain->name = "txtGain";
        gColor::setColorHex(gain.get(), "6afd00");
        if (r.miracles > 0) {
            auto t = fix::newText({.parent = cell.get(), .text = "触发神迹 x" + numlib::toText(r.miracles), .y = 130,
                                   .fontSize = 24});
            t->name = "txtMiracle";
            gColor::setColorHex(t.get(), "ffe958");
        }
        cell->alpha = 0;
        engine::transition::to(cell, {.props = {{"alpha", 1}}, .time = 500});
    }
    // One banner per miracle, 400 ms apart, the first 400 ms after opening.
    const int64_t banners = std::min<int64_t>(miracles, 50);
    for (int64_t k = 1; k <= banners; ++k)
        timelib::after(400.0 * static_cast<double>(k), engine::ObjectPtr(layer), owned([this] { showMiracle(); }));
    // Taps close the result from 500 ms on; drags still scroll the grid beneath.
    auto catcher = engine::display::newRect(layer.get(), 375, 667, 750, 1334);
    catcher->name = "resultTap";
    catcher->alpha = 0.01;
    timelib::after(500, engine::ObjectPtr(catcher), owned(life::with(layer, [this, music](ui::Group& l) {
        auto c = l.findPath("resultTap");
        if (!c) return;
        c->addEventListener("tap", owned([this, music, close = life::with(l, [](ui::Group& shown) {
                                              shown.removeSelf();
                                          })](engine::Event&) {
            gMusic::stopChannel(*music);
            gMusic::playEffect("button");
            // Runs once the tap arrives, before the layer is removed, so the model is updated on
            // closing and not while the grid is being read.
            m()->addWifeExp();
            close();
            return true;
        }));
    })));
}

}  // namespace scene::home
