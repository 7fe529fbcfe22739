// The bag's synthesis tab: the recipes on offer, each lit when it can be made, and the dialog
// that makes one.
#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/time/Timer.h"
#include "gamelib/fix.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "model/modelTables.h"
#include "scene/home/propsView.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/cusScrollView.h"
#include "util/numlib.h"

using nlohmann::json;

namespace scene::home {

namespace {

// Three cells of 233 make 699, which just fits the list's width of 700.
constexpr double kListW = 700, kListH = 700, kRecipeW = 233, kRecipeH = 230;

// Empty when the recipe has no product field or the field gives no entry; both callers then leave
// the recipe out.
std::optional<userModel::AwardEntry> productOf(const json& recipe) {
    const json* pf = modelTables::field(&recipe, "productFormat");
    return pf ? userModel::toAwardEntry(*pf) : std::nullopt;
}

// Gives parsed entries, unlike the model's function of the same name, which returns the raw json.
// A missing field gives an empty list.
userModel::AwardList materialsOf(const json& recipe) {
    const json* m = modelTables::field(&recipe, "materialFormat");
    return userModel::toAwardList(m ? *m : json::array());
}

// The materials of a recipe with held / needed under each, and the limit of a limited one;
// true in *exhausted once the limit is reached.
void drawMaterials(engine::Group& g, const userModel::AwardList& need, int64_t done, int64_t maxTimes,
                   bool& exhausted) {
    // Clears what an earlier call drew, so the function can run again after each synthesis without
    // doubling the icons.
    common::cleanGroups(std::static_pointer_cast<engine::Group>(g.shared_from_this()), 0);
    for (std::size_t j = 0; j < need.size(); ++j) {
        const auto& e = need[j];
        auto ic = gUI::createIconWithNum(e, true);
        ic->name = "icon" + std::to_string(j + 1);
        g.insert(ic);
        // Three icons to a line: the fifth, j = 4, lands at x = -180 + 180 = 0 and y = -20 + 150 =
        // 130.
        ic->x = -180 + static_cast<double>(j % 3) * 180;
        ic->y = -20 + static_cast<double>(j / 3) * 150;
        // The icon's own number is hidden because the label below shows held and needed instead.
        if (ic->txtNum) ic->txtNum->isVisible = false;
        // Read anew at each draw, so the figures and their colour follow the materials just spent.
        const int64_t owned = userModel::getCurNumber(e);
        gUI::label(&g, {.name = "txtCount" + std::to_string(j + 1),
                        .text = "(" + numlib::Y(owned) + "/" + numlib::toText(e[3]) + ")",
                        .x = ic->x,
                        .y = ic->y + 65,
                        .size = 22,
                        .colour = e[3] <= owned ? "forestGreen" : "red",
                        .anchorX = 0.5});
    }
    // Without a limit the flag keeps its value, which the dialog starts at false, so the button
    // stays usable.
    if (maxTimes <= 0) return;
    exhausted = done >= maxTimes;
    // Puts the limit one line below the icons by rounding the line count up: 3 materials give 5 /
    // 3 = 1 and y = 130, 4 give 6 / 3 = 2 and y = 280.
    const double y = -20 + static_cast<double>((need.size() + 2) / 3) * 150;
    gUI::label(&g, {.name = "txtLimitTip", .text = "合成上限：", .x = -270, .y = y, .colour = "black"});
    gUI::label(
        &g, {.name = "txtLimit",
             .text = numlib::toText(std::max<int64_t>(0, maxTimes - done)) + "/" + numlib::toText(maxTimes),
             .x = -150,
             .y = y,
             .colour = exhausted ? "red" : "black"});
}

}  // namespace

// Lays out the recipes open at this moment, three to a line, and records each drawn one in cells_
// so that refreshLights can switch its glow later. The list itself is not rebuilt when a window
// closes; openSynthesis and reqCompound look at the time again.
void propsView::buildSynthesis() {
    nodes.imgTopBg->setHeight(topBgHeight_ + 200);
    auto list = ui::newCusScrollView({.width = kListW, .height = kListH, .horizontalScrollDisabled = true});
    list->name = "list";
    nodes.gContent->insert(list);
    list->x = 375;
    list->y = kListH / 2;
    const auto recipes = propsViewModel::getCompoundConfig(timelib::getCurTime());
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const auto& recipe = recipes[i];
        const auto product = productOf(recipe);
        // Without a product there is no name or icon to show, so no cell is drawn and nothing goes
        // into cells_.
        if (!product) continue;
        auto cell = ui::newGroup(list.get());
        cell->name = "recipe" + std::to_string(i + 1);
        // Positions are cell centres, hence the added half: i = 4 gives x = 233 + 116.5 = 349.5
        // and y = 230 + 115 = 345.
        cell->x = (i % 3) * kRecipeW + kRecipeW / 2;
        cell->y = (i / 3) * kRecipeH + kRecipeH / 2;
        auto* c = cell.get();
        fix::newImage(c, "assets/image/props/mixCell.png")->name = "imgBg";
        gUI::label(c, {.name = "txtName",
                       .text = userModel::getFormatName(*product),
                       .y = -92,
                       .colour = "lightYellow",
                       .anchorX = 0.5});
        // False for a recipe without a time limit, so the tag marks the limited ones.
        if (propsViewModel::isOpenLimit(recipe, timelib::getCurTime()))
            if (auto tag = fix::newImage(c, "assets/image/props/limitTag.png", -80, -92))
                tag->name = "imgLimit";
        auto icon = gUI::createIconWithNum(*product, true);
        icon->name = "icon";
        cell->insert(icon);
        icon->y = -22;
        if (icon->txtNum) icon->txtNum->isVisible = false;
        auto glow = fix::newImage(c, "assets/image/props/mixLight.png", 0, 72);
        if (glow) {
            glow->name = "imgLight";
            animations::breathingAlpha(glow, {.showAlpha = 0.8, .hideAlpha = 0.1, .time = 800});
        }
        auto btn = gUI::createCommonButtonNew(
            {.text = "合成", .width = 160.0, .height = 60.0, .btnType = 117, .parent = c});
        btn->name = "gMix";
        btn->btn->name = "btnMix";
        btn->y = 72;
        btn->btn->view = list;
        // The recipe is captured by value, since the list it comes from ends with this function
        // and the tap comes later.
        btn->btn->_onRelease = owned([this, recipe](const engine::Event&) {
            gMusic::playEffect("button");
            openSynthesis(recipe);
        });
        // The recipe is stored with its glow so the test can be repeated without reading the
        // configuration again.
        cells_.push_back({recipe, glow});
    }
    // Has to follow the loop, because it walks cells_ and the glows are shown or hidden there for
    // the first time.
    refreshLights();
}

// Run after building and after each synthesis. The glows test the recipes as drawn, while the red
// mark lists the recipes again for the current time.
void propsView::refreshLights() {
    auto m = model<propsViewModel>();
    // The cells hold their glows weakly, so one that has been removed is passed over.
    for (const auto& c : cells_)
        if (auto g = c.glow.lock()) g->isVisible = m->isCanCompound(c.recipe);
    if (red_) red_->isVisible = m->isHadCanCompound(timelib::getCurTime());
}

// Shows one recipe with its materials and makes it on request. A shared flag links the parts:
// refresh redraws the materials and sets it from the count, and the button reads it before
// sending. The dialog stays open after a synthesis, ready for another.
void propsView::openSynthesis(const json& recipe) {
    const auto product = productOf(recipe);
    if (!product) return;
    auto d =
        gUI::openDialog({.parent = view().get(), .name = "mixDialog", .maskAlpha = 0.7, .owner = owner()});
    auto* p = d->panel.get();
    frame(p, 626, 640);
    auto icon = gUI::createIconWithNum(*product, true);
    icon->name = "icon";
    p->insert(icon);
    icon->x = -200;
    icon->y = -170;
    gUI::label(p, {.name = "txtName",
                   .text = userModel::getFormatName(*product),
                   .x = -120,
                   .y = -205,
                   .size = 28,
                   .colour = "coffee"});
    if (propsViewModel::isOpenLimit(recipe, timelib::getCurTime())) {
        auto left = gUI::label(p, {.name = "txtLeft", .x = -120, .y = -168, .colour = "red"});
        const int64_t end = modelTables::intField(&recipe, "aEnd").value_or(0);
        // The tick needs the id of a timer that is created after it, so both share this slot. It
        // is still empty during the first direct tick, which is why the id is tested before
        // cancelling.
        auto id = std::make_shared<engine::timer::TimerId>();
        auto tick = life::with(left, [end, id](engine::Text& t) {
            // Held at 0, so a tick after the end does not show a negative time.
            const int64_t remain = std::max<int64_t>(0, end - timelib::getCurTime());
            t.setText(timelib::format(static_cast<double>(remain)));
            // The text has been set to the zero time by then, and no further tick is needed.
            if (remain == 0 && *id) engine::timer::cancel(*id);
        });
        // Fills the label at once; the timer's first tick comes a second later.
        tick();
        *id = timelib::every(1000, d->owner(), [tick](const engine::timer::TimerEvent&) { tick(); });
    }
    // The text is cut into lines for a width of 380 at size 24. The first is shown, with dots when
    // there are more, so the effect cannot run into the materials below.
    const auto lines = common::uWidth(propsViewModel::itemExplain(*product), 380, 24);
    gUI::label(
        p, {.name = "txtEffect",
            .text = "效果：" + (lines.empty() ? std::string() : lines[0]) + (lines.size() > 1 ? "..." : ""),
            .x = -120,
            .y = -130,
            .colour = "deepCoffee"});
    gUI::label(p, {.name = "txtMaterialTip", .text = "合成材料：", .x = -270, .y = -80, .colour = "coffee"});
    auto materials = ui::newGroup(p);
    materials->name = "gMaterials";
    // Shared between refresh, which writes it, and the button, which reads it, and kept by the
    // dialog so that it outlives this function.
    auto exhausted = d->keep(std::make_shared<bool>(false));
    // The needs are fixed for the dialog's life; what changes, the held amounts and the count, is
    // read inside refresh.
    const auto need = materialsOf(recipe);
    const int64_t maxTimes = modelTables::intField(&recipe, "maxTimes").value_or(0);
    const int64_t mixID = modelTables::intField(&recipe, "mixID").value_or(0);
    auto refresh = life::with(materials, owned([this, need, maxTimes, mixID, exhausted](ui::Group& g) {
                                  drawMaterials(g, need, model<propsViewModel>()->getHadCompoundTimes(mixID),
                                                maxTimes, *exhausted);
                              }));
    // Run once before the button can be tapped, so a recipe already at its limit is refused from
    // the start.
    refresh();
    auto btn = gUI::button({.parent = p, .name = "btnMix", .text = "合成", .y = 250});
    btn->_onRelease = d->bind(life::with(
        d, owned([this, recipe, exhausted, refresh, got = *product](gUI::Dialog& dd, const engine::Event&) {
            gMusic::playEffect("button");
            // reqCompound does not test the limit itself, so this check has to stay in front of
            // it.
            if (*exhausted) return void(gUI::toast("已达合成上限！"));
            model<propsViewModel>()->reqCompound(
                recipe,
                dd.bind(life::with(dd, owned([this, refresh, got](gUI::Dialog& open, const gNet::Reply*) {
                                       // By now reqCompound has booked the product, the materials
                                       // and the count, so the redraw shows the state after the
                                       // synthesis and renews the flag.
                                       refresh();
                                       auto gain = gUI::createAwardFullEffect({got});
                                       gain->name = "gGain";
                                       open.panel->insert(gain);
                                       // The gain is placed from the button found by name, 60
                                       // above it: at y = 250 it appears at 190.
                                       if (auto b = open.panel->findChild("btnMix")) {
                                           gain->x = b->x;
                                           gain->y = b->y - 60;
                                       }
                                       // Materials may be shared between recipes, so one synthesis
                                       // can darken or light other cells than its own.
                                       refreshLights();
                                   }))));
        })));
    d->closeOn(gUI::closeButton(p, 280, -290, gUI::kCloseSquare));
}

}  // namespace scene::home
