/*
 * Builds small pieces of interface straight into the group the caller passes and keeps no state
 * between calls. The pieces that show the player's ingots or item counts read userModel once,
 * while drawing, so a changed balance appears only after they are drawn again. framedFigure relies
 * on figure for placing and shrinking, and costRows leaves paying to its callback.
 */
#include "scene/home/marriageViewParts.h"

#include <algorithm>

#include "engine/display/Container.h"
#include "engine/display/Rect.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "model/userModel.h"
#include "tools/layout.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/group.h"
#include "util/numlib.h"

namespace scene::home::marriageParts {

std::string n(int64_t v) {
    return numlib::toText(v);
}

const char* sexColour(int64_t sex) {
    return sex == 1 ? "a9cfff" : "ffafbc";
}

// The width is measured here, so the text must already hold its final string. A left-anchored text
// 100 wide at x 10 gets its line centred at 60; with another anchor the line sits at the text's
// own x.
void underline(engine::Group* parent, const engine::Text& text) {
    auto rule = fix::newImageRect(parent, "assets/image/wives/child/underline.png", std::max(40.0, text.width()), 3);
    rule->name = "imgUnderline";
    rule->x = text.x + (text.anchorX == 0 ? text.width() / 2 : 0);
    rule->y = text.y + 20;
}

void pulse(const engine::ObjectPtr& object) {
    if (!object) return;
    // The timer's owner is a weak pointer, so the repeating timer does not itself keep the object
    // alive.
    std::weak_ptr<engine::DisplayObject> weak = object;
    auto beat = life::with(object, [](engine::DisplayObject& o) {
        namespace tr = engine::transition;
        tr::to(o, {.props = {{"xScale", 1.15}, {"yScale", 1.15}}, .time = 400});
        // Shrinking starts as growing ends, so one beat lasts 800 ms and rests 200 ms before the
        // timer's next one.
        tr::to(o, {.props = {{"xScale", 1}, {"yScale", 1}}, .time = 400, .delay = 400});
    });
    beat();
    timelib::every(1000, life::Owner(weak), [beat](const engine::timer::TimerEvent&) { beat(); });
}

void popIn(const std::shared_ptr<ui::Group>& group) {
    if (!group) return;
    group->xScale = group->yScale = 0.3;
    engine::transition::to(group, {.props = {{"xScale", 1}, {"yScale", 1}}, .time = 200});
}

engine::ObjectPtr figure(engine::Group* parent, const engine::ObjectPtr& body, double x, double y, double maxH) {
    if (!body || !parent) return nullptr;
    parent->insert(body);
    body->x = x;
    body->y = y;
    const double h = body->height();
    // Both scales get the same factor, so proportions hold: 1200 high with maxH 300 gives 0.25. A
    // figure that already fits keeps the scale it came with.
    if (h > maxH) body->xScale = body->yScale = maxH / h;
    return body;
}

engine::ObjectPtr framedFigure(engine::Group* parent, const engine::ObjectPtr& body, double x, double y, double w,
                               double h) {
    // Checked before the container is made, so a missing figure leaves no empty frame behind. Only
    // the height is fitted; whatever is wider than w is clipped.
    if (!body || !parent) return nullptr;
    auto frame = engine::display::newContainer(parent, w, h, x, y);
    frame->name = "gFrame";
    figure(frame.get(), body, 0, 0, h);
    return body;
}

void goldLine(engine::Group* parent, double x, double y) {
    auto icon = gUI::createAwardIcon(userModel::AwardEntry{1, 4, 0, 0}, 40);
    parent->insert(icon);
    icon->x = x;
    icon->y = y;
    icon->name = "imgGold";
    gUI::label(parent, {.name = "txtGold", .text = n(userModel::data.gold), .x = x + 28, .y = y, .size = 26});
}

void costRows(const CostRowsOptions& o) {
    if (!o.parent) return;
    for (std::size_t i = 0; i < o.costs.size(); ++i) {
        const auto cost = o.costs[i];
        const int position = static_cast<int>(i + 1);
        auto row = ui::newGroup(o.parent);
        row->name = "cost" + std::to_string(position);
        row->y = o.top + o.gap * static_cast<double>(i);
        fix::newImageRect(row.get(), "assets/image/marriage/costRow.png", 560, o.gap - 10)->name = "imgRow";
        auto icon = gUI::createIcon(cost);
        row->insert(icon);
        icon->x = -200;
        icon->y = 0;
        icon->xScale = icon->yScale = 0.8;
        const std::string name = userModel::getFormatName(cost);
        gUI::label(row.get(), {.name = "txtCost",
                               .text = position == 2 ? "消耗" + name : "消耗" + n(cost[3]) + name,
                               .x = -130,
                               .y = -20,
                               .size = 24});
        gUI::label(row.get(), {.name = "txtHave",
                               .text = "现有数量：" + n(userModel::getCurNumber(cost)),
                               .x = -130,
                               .y = 20,
                               .size = 22});
        // The row's position decides the useType, not the cost itself, so callers must list the
        // ingot option first.
        const int useType = position == 1 ? 2 : 1;
        auto btn = gUI::createCommonButtonNew(
            {.text = "选择", .width = 140.0, .height = 60.0, .btnType = 117, .parent = row.get()});
        btn->name = "btnChoose";
        btn->x = 190;
        // The callback, sound flag and cost are captured by copy, because a tap can come long
        // after the options passed to this call are gone.
        btn->btn->_onRelease = [choose = o.onChoose, sound = o.sound, useType, cost](const engine::Event&) {
            if (sound) gMusic::playEffect("button");
            if (choose) choose(useType, cost);
        };
    }
}

}  // namespace scene::home::marriageParts
