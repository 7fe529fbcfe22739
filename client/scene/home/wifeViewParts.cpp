/*
 * Small builders, animations and lookups for the wives screen; the builders attach what they make
 * to the given parent, and the lookups read the player's records without changing them.
 */
#include "scene/home/wifeViewParts.h"

#include "engine/display/Image.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gUI_labels.h"
#include "model/userModel.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/group.h"

namespace scene::home::wifeParts {

std::string rowPicture(int wifeID) {
    return "assets/image/bg/wife/" + std::to_string(wifeID) + ".jpg";
}

std::string talentPicture(int64_t talentLV) {
    return "assets/image/wives/child/" + std::to_string(talentLV) + ".png";
}

std::shared_ptr<engine::Rect> frameRect(engine::Group* parent, const std::string& name, double x, double y, double w,
                                        double h, Rgb colour, double stroke) {
    auto r = engine::display::newRect(parent, x, y, w, h);
    r->name = name;
    // Alpha 0 leaves the inside clear, so only the stroke is drawn over what lies beneath.
    r->setFillColor(0, 0, 0, 0);
    r->strokeWidth = stroke;
    r->setStrokeColor(colour.r, colour.g, colour.b);
    return r;
}

std::shared_ptr<engine::Text> iconValue(engine::Group* parent, const std::string& name, const std::string& icon,
                                        const std::string& text, double x, double y) {
    auto g = ui::newGroup(parent);
    g->name = name;
    g->x = x;
    g->y = y;
    // If no image comes back, the value text is still made at the same place, 30 to the right of
    // the group's origin.
    if (auto img = fix::newImage(g.get(), icon)) img->name = "imgIcon";
    return gUI::label(g.get(), {.name = "txtValue", .text = text, .x = 30, .size = 28});
}

propModel::Prop propRecord(int propID) {
    auto it = userModel::data.props.find(propID);
    // A copy is returned, so changes to it do not reach the player's record; the fresh one below
    // is not added to the props either.
    if (it != userModel::data.props.end()) return it->second;
    auto p = propModel::create();
    p.setPropID(propID);
    return p;
}

void floatText(engine::Group* parent, const std::string& text) {
    auto t = fix::newText({.parent = parent, .text = text, .fontSize = 30});
    t->name = "txtFloat";
    gColor::setColorHex(t.get(), "6afd00");
    engine::transition::to(t, {.props = {{"y", t->y - 100}}, .time = 1500});
    // The fade starts at 1000 ms and lasts 500, ending with the rise at 1500, so the text is
    // removed once both are done.
    engine::transition::to(t, {.props = {{"alpha", 0}},
                               .time = 500,
                               .delay = 1000,
                               .onComplete = life::with(t, [](engine::Text& x) { x.removeSelf(); })});
}

namespace {
// Each call runs one half and starts the next when it ends. Even counts go to alpha 1 and odd ones
// to 0, so the 4 from blinkTwice run 1, 0, 1, 0 and leave the object invisible. The weak pointer
// keeps the chain from holding the object alive; once it is gone, the blinking stops.
void blinkStep(const engine::ObjectPtr& obj, int halves) {
    if (halves <= 0) return;
    std::weak_ptr<engine::DisplayObject> weak = obj;
    engine::transition::to(obj, {.props = {{"alpha", halves % 2 == 0 ? 1.0 : 0.0}},
                                 .time = 500,
                                 .onComplete = [weak, halves] {
                                     if (auto o = weak.lock()) blinkStep(o, halves - 1);
                                 }});
}
}  // namespace

void blinkTwice(const engine::ObjectPtr& obj) {
    blinkStep(obj, 4);
}

std::string childVoice(int childID) {
    auto it = userModel::data.childs.find(childID);
    if (it == userModel::data.childs.end() || !it->second || it->second->lv < 5) return "child0";
    // The remainder keeps the number within 1 to 20: id 45 gives child6 and id 20 gives child1.
    return "child" + std::to_string(childID % 20 + 1);
}

}  // namespace scene::home::wifeParts
