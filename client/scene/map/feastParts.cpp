/*
 * Builds small display pieces under a parent group and turns numbers into the text shown in them.
 * The builders create a named group, place it and add named children, so a caller can reach a part
 * later by its path, which is what textAt is for. Nothing is stored here: the gold comes from
 * userModel and the time from timelib at the moment of the call.
 */
#include "scene/map/feastParts.h"

#include <cstdio>

#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_labels.h"
#include "model/userModel.h"
#include "tools/timelib.h"
#include "util/numlib.h"
#include "tools/life.h"

namespace scene::map::feast {

std::shared_ptr<ui::Group> bubble(engine::Group* parent, const std::string& name, const std::string& text, double x, double y,
                                  double size) {
    auto g = ui::newGroup(parent);
    g->name = name;
    g->x = x;
    g->y = y;
    fix::newImage(g.get(), "assets/image/feast/feast_bubble.png")->name = "imgBubble";
    gUI::label(g.get(), {.name = "txtBubble", .text = text, .y = -6, .size = size, .colour = "lightYellow", .anchorX = 0.5});
    return g;
}

void ingots(engine::Group* parent, double x, double y) {
    auto g = ui::newGroup(parent);
    g->name = "gIngots";
    g->x = x;
    g->y = y;
    fix::newImage(g.get(), "assets/image/feast/feast_ingotBar.png")->name = "imgBar";
    fix::newImage(g.get(), "assets/image/feast/feast_ingot.png", -90, 0)->name = "imgIngot";
    // The gold is read once, while the label is built; a later change of userModel::data.gold
    // needs a new text or a new group.
    gUI::label(g.get(), {.name = "txtGold", .text = numlib::toText(userModel::data.gold), .x = -50, .size = 26, .colour = "yellow"});
}

std::shared_ptr<ui::Group> checkBox(engine::Group* parent, const std::string& name, const std::string& label, double x, double y,
                                    bool on, std::function<void(bool)> onChange) {
    auto g = ui::newGroup(parent);
    g->name = name;
    g->x = x;
    g->y = y;
    fix::newImage(g.get(), "assets/image/feast/feast_check.png")->name = "imgBox";
    auto mark = fix::newImage(g.get(), "assets/image/feast/feast_checkOn.png");
    mark->name = "imgOn";
    mark->isVisible = on;
    gUI::label(g.get(), {.name = "txtLabel", .text = label, .x = 30, .size = 24, .colour = "lightYellow"});
    // The visibility of the mark is the state of the box. It flips before onChange runs, so the
    // callback gets the new value: a box built with on = true reports false after its first tap.
    // An empty onChange is allowed.
    gFunc::touchRelease(g, life::with(mark, [onChange](engine::DisplayObject& m) {
        gMusic::playEffect("button");
        m.isVisible = !m.isVisible;
        if (onChange) onChange(m.isVisible);
    }));
    return g;
}

std::string hhmmss(int64_t seconds) {
    return timelib::format(static_cast<double>(seconds));
}

void countdownTo(const std::shared_ptr<engine::Text>& text, int64_t end, std::function<void()> onZero) {
    // The end time becomes a duration here: with end 1000 and the clock at 940 the countdown
    // starts from 60 seconds.
    gFunc::displayCountdown({.txtObj = text, .iCountSeconds = end - timelib::getCurTime(), .isCallback = false,
                             .onComplete = std::move(onZero)});
}

std::shared_ptr<engine::Text> textAt(const engine::ObjectPtr& root, const std::string& path) {
    // A null root, an object that is not a group, a missing path and a node that is not a text all
    // end in null, so callers need just one check.
    auto* g = root ? root->asGroup() : nullptr;
    return g ? std::dynamic_pointer_cast<engine::Text>(g->findPath(path)) : nullptr;
}

std::string signedScore(int64_t score) {
    return score >= 0 ? "+" + numlib::toText(score) : numlib::toText(score);
}

}  // namespace scene::map::feast
