/*
 * Inspects the live stage as it would be drawn and reports what a player could not read or reach.
 * The tree is walked for texts, labels recorded for generated pictures, and touch targets;
 * geometry is compared in content points after each node's transform, and colours are read from
 * offscreen frames rendered with chosen nodes hidden. faults gathers the findings and the
 * assertion wrappers turn them into test results. Nodes hidden for a frame get their visibility
 * back before the pixels are examined, so checks can follow one another on the same stage.
 */
#include "support/drawn/DrawnFrame.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/display/Image.h"
#include "engine/fs/Fs.h"
#include "engine/display/Text.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/time/Transition.h"
#include "engine/widget/ScrollView.h"
#include "support/TestEnv.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/shadowText.h"
#include "ui/module/strokeText.h"

namespace drawn {

namespace {

using engine::Bounds;
using engine::Color;
using engine::DisplayObject;

constexpr double kW = engine::kContentWidth, kH = engine::kContentHeight;
constexpr double kSlack = 1;          // points a drawn edge may stray
constexpr double kShownAlpha = 0.05;  // below this a subtree counts as not shown
constexpr double kSeeThrough = 0.3;   // a cover fainter than this, taking no touches, hides nothing

// Transforms all four corners and takes their extremes, because a rotated or mirrored node can
// have any corner end up leftmost or topmost. The box starts from the first corner rather than
// from zero, which would stretch it to the origin.
Bounds mapped(const DisplayObject& o, const Bounds& local) {
    const auto m = o.contentTransform();
    const engine::Point p[4] = {m.apply(local.xMin, local.yMin), m.apply(local.xMax, local.yMin),
                                m.apply(local.xMin, local.yMax), m.apply(local.xMax, local.yMax)};
    Bounds b{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const auto& q : p) {
        b.xMin = std::min(b.xMin, q.x);
        b.yMin = std::min(b.yMin, q.y);
        b.xMax = std::max(b.xMax, q.x);
        b.yMax = std::max(b.yMax, q.y);
    }
    return b;
}

// The inked part of a text: its lines inside its box, by alignment.
Bounds inkOf(const engine::Text& t) {
    Bounds box;
    t.localBounds(box);
    // Text measuring larger than its box is cut to the box here. With a box from 0 to 100 and a
    // measured width of 40, centred ink spans 30 to 70 and right-aligned ink 60 to 100. Vertically
    // the lines are taken to start at the top of the box.
    const double w = std::min(t.measuredWidth(), box.width());
    const double h = std::min(t.measuredHeight(), box.height());
    double left = box.xMin;
    if (t.align() == engine::TextAlign::Center) left += (box.width() - w) / 2;
    if (t.align() == engine::TextAlign::Right) left += box.width() - w;
    return mapped(t, {left, box.yMin, left + w, box.yMin + h});
}

// Climbs to the root of the node's tree: a detached subtree ends at a root other than the stage
// and is rejected, as is a node marked dead.
bool onStage(const DisplayObject* o) {
    const DisplayObject* top = o;
    while (top->parent()) top = top->parent();
    return top == engine::stage().get() && !o->isDead();
}

// Shown: visible all the way up, and the ancestors' alpha not faded out. The node's own alpha
// counts only when `own` (a touch area at alpha 0.01 still takes touches).
bool shown(const DisplayObject* o, bool own = true) {
    double alpha = own ? o->alpha : 1;
    // An invisible node still passes here if it is hit-testable, since it may be a bare touch
    // area. Ancestors get no such exception: one invisible parent hides the subtree.
    if (!o->isVisible && !o->isHitTestable) return false;
    for (const DisplayObject* p = o->parent(); p; p = p->parent()) {
        if (!p->isVisible) return false;
        alpha *= p->alpha;
    }
    // Alphas multiply along the chain, so parents at 0.2 and 0.2 leave 0.04, which is under the
    // limit although neither is faded out alone.
    return alpha > kShownAlpha && onStage(o);
}

// Opacity the node's own paint ends up with, from its alpha, its fill's alpha and its ancestors'
// alphas. Visibility is checked on the node alone, so use shown when hidden ancestors matter.
double drawnAlpha(const DisplayObject* o) {
    double alpha = o->alpha * o->fillColor.a;
    for (const DisplayObject* p = o->parent(); p; p = p->parent()) alpha *= p->alpha;
    return o->isVisible ? alpha : 0;
}

// A node counts as within itself, which lets the hit test below recognise both a target and its
// parts.
bool isWithin(const DisplayObject* o, const DisplayObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Naming a node skips its whole subtree, because the search climbs from the node through its
// ancestors. Unnamed nodes never match by themselves.
bool skipped(const DisplayObject* o, const std::vector<std::string>& names) {
    for (; o; o = o->parent())
        if (!o->name.empty() && std::find(names.begin(), names.end(), o->name) != names.end()) return true;
    return false;
}

// Visits a parent before its children and the children in list order; faults relies on this order
// to tell what comes before a modal layer. The child list is copied so that a callback changing
// the group cannot invalidate the loop.
void walk(const engine::ObjectPtr& node, const std::function<void(const engine::ObjectPtr&)>& fn) {
    fn(node);
    if (auto* g = node->asGroup())
        for (const auto& c : std::vector<engine::ObjectPtr>(g->children())) walk(c, fn);
}

// Axes along which a clipping container's content moves (a list scrolls rows out of view).
struct Axes {
    bool x = false, y = false;
};
// The flags come from the scroll view, which may be the clipping node or its parent. A missing
// parent does no harm, as dynamic_cast of null gives null. A clip belonging to neither kind of
// scroll view reports no axis, so content sticking out of it is a fault.
Axes scrollAxes(const DisplayObject* clip) {
    // The scroll views' clipping container is their own child.
    for (const DisplayObject* o : {clip, static_cast<const DisplayObject*>(clip->parent())}) {
        if (auto* s = dynamic_cast<const ui::CusScrollView*>(o))
            return {!s->horizontalScrollDisabled, !s->verticalScrollDisabled};
        if (auto* s = dynamic_cast<const engine::widget::ScrollView*>(o))
            return {!s->horizontalScrollDisabled, !s->verticalScrollDisabled};
    }
    return {};
}

enum class Where { Shown, ScrolledAway, Fault };

// Whether drawn bounds lie on the screen and inside every clipping ancestor.
Where placement(const DisplayObject& o, const Bounds& b, std::string& why) {
    // Touching edges count as outside: a row starting exactly where the viewport ends shows
    // nothing.
    auto outside = [](double lo, double hi, double min, double max) { return hi <= min || lo >= max; };
    auto within = [](double lo, double hi, double min, double max) {
        return lo >= min - kSlack && hi <= max + kSlack;
    };
    // Clips are tested from the nearest ancestor outwards and the first one that fails decides.
    for (const DisplayObject* p = o.parent(); p; p = p->parent()) {
        Bounds local;
        if (!p->clipRect(local)) continue;
        const Bounds c = mapped(*p, local);
        const Axes axes = scrollAxes(p);
        // This test comes before the fault test, so a row scrolled fully out of view is not
        // reported as cut. For a vertical list showing y 100 to 300, a row at 310 to 350 is
        // scrolled away and one at 280 to 320 passes this clip, but a row reaching 2 points past
        // its side edge is a fault.
        if ((axes.x && outside(b.xMin, b.xMax, c.xMin, c.xMax)) ||
            (axes.y && outside(b.yMin, b.yMax, c.yMin, c.yMax)))
            return Where::ScrolledAway;
        if ((!axes.x && !within(b.xMin, b.xMax, c.xMin, c.xMax)) ||
            (!axes.y && !within(b.yMin, b.yMax, c.yMin, c.yMax))) {
            std::ostringstream s;
            s << "cut by its clipping parent " << pathOf(p) << " (" << c.xMin << ".." << c.xMax << " x "
              << c.yMin << ".." << c.yMax << ")";
            why = s.str();
            return Where::Fault;
        }
    }
    // Passing the clips is not enough, since a clipping container can itself reach past the
    // screen.
    if (!within(b.xMin, b.xMax, 0, kW) || !within(b.yMin, b.yMax, 0, kH)) {
        why = "off the screen";
        return Where::Fault;
    }
    return Where::Shown;
}

// Rounds to whole points for messages only; comparisons use the exact bounds.
std::string describe(const Bounds& b) {
    std::ostringstream s;
    s << "(" << std::lround(b.xMin) << ", " << std::lround(b.yMin) << ")-(" << std::lround(b.xMax) << ", "
      << std::lround(b.yMax) << ")";
    return s.str();
}

// ---- Pixels ----

struct Shot {
    // The surface is null when no frame could be drawn. The fit is then left at its default, and
    // at, pixels and mean must not be called.
    SDL_Surface* surface = nullptr;
    engine::render::Fit fit;
    explicit Shot(SDL_Surface* s) : surface(s) {
        if (s) fit = engine::render::fitContent(s->w, s->h);
    }
    // Reads a whole Uint32 for the pixel, which suits a surface with four bytes per pixel. The
    // coordinates are not checked, so callers must keep them inside the surface.
    Color at(int px, int py) const {
        Uint8 r, g, b;
        const auto* row = static_cast<const Uint8*>(surface->pixels) + py * surface->pitch;
        SDL_GetRGB(*reinterpret_cast<const Uint32*>(row + px * surface->format->BytesPerPixel),
                   surface->format, &r, &g, &b);
        return {r / 255.0, g / 255.0, b / 255.0, 1};
    }
    // Pixel rectangle of a content rectangle, inside the surface.
    SDL_Rect pixels(const Bounds& b) const {
        // Floor at the near edges and ceil at the far ones include partly covered pixels: at scale
        // 1.5 with no offset, points 1 to 3 become pixels 1 to 5. Clamping makes a rectangle
        // beyond the surface empty instead of letting it index outside.
        const int x0 = std::clamp(int(std::floor(b.xMin * fit.scale + fit.offsetX)), 0, surface->w);
        const int y0 = std::clamp(int(std::floor(b.yMin * fit.scale + fit.offsetY)), 0, surface->h);
        const int x1 = std::clamp(int(std::ceil(b.xMax * fit.scale + fit.offsetX)), 0, surface->w);
        const int y1 = std::clamp(int(std::ceil(b.yMax * fit.scale + fit.offsetY)), 0, surface->h);
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    Color mean(const Bounds& b) const {
        const SDL_Rect r = pixels(b);
        double sr = 0, sg = 0, sb = 0;
        long n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const Color c = at(x, y);
                sr += c.r;
                sg += c.g;
                sb += c.b;
                ++n;
            }
        // An area without pixels comes back as opaque black, so a caller that must tell it from
        // real black has to check the rectangle first.
        if (n == 0) return {0, 0, 0, 1};
        return {sr / n, sg / n, sb / n, 1};
    }
};

// Draws the stage with the given nodes hidden and hands the drawing to `use`.
template <class Fn>
void drawnWithout(const std::vector<DisplayObject*>& hidden, Fn use) {
    // Earlier visibility is saved per node because some may already be hidden. List a node once
    // only: a second entry would save the hidden state and restore that last.
    std::vector<bool> was;
    for (auto* o : hidden) {
        was.push_back(o->isVisible);
        o->isVisible = false;
    }
    Shot shot(engine::render::renderOffscreen());
    // Restored before the callback runs, so code in it that reads visibility, such as drawnAlpha,
    // sees the real scene and not the altered one.
    for (size_t i = 0; i < hidden.size(); ++i) hidden[i]->isVisible = was[i];
    // Without a surface the callback is skipped, so callers must give their results a usable
    // default beforehand.
    if (shot.surface) use(shot);
}

// Turns an sRGB channel into linear light, as luminance has to be summed from linear values.
double channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// The weights add up to 1, so black gives 0 and white gives 1, the range contrast builds on.
double luminance(const Color& c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// Opacity comes from the alpha argument and the colours' own alpha fields are ignored, so callers
// multiply those in first. White at 0.25 over black gives 0.25 in each channel.
Color over(const Color& top, double alpha, const Color& under) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    return {top.r * alpha + under.r * (1 - alpha), top.g * alpha + under.g * (1 - alpha),
            top.b * alpha + under.b * (1 - alpha), 1};
}

Color fillOf(const engine::Text& t) {
    Color c = t.fillColor;
    // A gradient is judged by the midpoint of its two end colours, giving one colour to compare
    // with the background.
    if (t.hasGradient()) {
        const auto& b = t.gradientBottom();
        c = {(c.r + b.r) / 2, (c.g + b.g) / 2, (c.b + b.b) / 2, (c.a + b.a) / 2};
    }
    return c;
}

// The outline or shadow a text is drawn on, when it has one.
const engine::Text* outlineOf(const engine::Text& t) {
    // Only the main text of the pair gets an outline; a copy asked about itself gets null. For a
    // stroke the first copy stands for the others.
    if (auto* s = dynamic_cast<const ui::StrokeText*>(t.parent()); s && s->textObj.get() == &t)
        return s->strokeObjects[0].get();
    if (auto* s = dynamic_cast<const ui::ShadowText*>(t.parent()); s && s->textObj.get() == &t)
        return s->shadowObj.get();
    return nullptr;
}
// A copy drawn only as another text's outline or shadow.
bool isOutlineCopy(const engine::Text& t) {
    // Such copies are left out of the text checks, since they repeat the main text and would be
    // judged as separate labels.
    if (auto* s = dynamic_cast<const ui::StrokeText*>(t.parent())) return s->textObj.get() != &t;
    if (auto* s = dynamic_cast<const ui::ShadowText*>(t.parent())) return s->textObj.get() != &t;
    return false;
}

bool blank(const std::string& s) {
    // The last three bytes are the UTF-8 form of the ideographic space. The search goes byte by
    // byte, which works because in valid UTF-8 those bytes can only combine into that one
    // character.
    return s.find_first_not_of(" \t\r\n\xe3\x80\x80") == std::string::npos;
}

bool takesTouches(const DisplayObject& o) {
    return o.hasEventListener("touch") || o.hasEventListener("tap");
}

// The slack allows an edge to miss the screen border by up to a point, so a mask that falls short
// through rounding still counts.
bool fullScreen(const DisplayObject& o) {
    const Bounds b = o.contentBounds();
    return b.xMin <= kSlack && b.yMin <= kSlack && b.xMax >= kW - kSlack && b.yMax >= kH - kSlack;
}

// Objects a player is meant to hit: enabled kit buttons and anything else that listens to
// touches, but not the scroll areas themselves, touch layers over the whole screen, or the
// parts of a button.
bool isTarget(const engine::ObjectPtr& o) {
    // A kit button is decided here by its enabled flag alone, so a disabled one is never a target
    // even if it has listeners.
    if (auto b = engine::as<ui::Button>(o)) return b->isEnabled;
    if (!takesTouches(*o)) return false;
    if (dynamic_cast<engine::widget::ScrollView*>(o.get())) return false;
    // The sensor is the scroll view's own touch surface, not something to tap.
    if (auto* s = dynamic_cast<ui::CusScrollView*>(o->parent()); s && s->_sensor == o) return false;
    for (const DisplayObject* p = o->parent(); p; p = p->parent())
        if (dynamic_cast<const ui::Button*>(p)) return false;
    if (fullScreen(*o)) return false;
    return true;
}

// A kit button reports its own bounds, which can differ from the extent of its drawn parts; other
// targets use their content bounds.
Bounds targetArea(const engine::ObjectPtr& o) {
    if (auto b = engine::as<ui::Button>(o)) return b->getBounds();
    return o->contentBounds();
}

// The part of a target that a list scrolling along an axis shows: a building half scrolled
// out of a sideways street is reached by what is left of it in view.
Bounds visibleInScrolls(const DisplayObject& o, Bounds b) {
    for (const DisplayObject* p = o.parent(); p; p = p->parent()) {
        Bounds local;
        if (!p->clipRect(local)) continue;
        const Bounds c = mapped(*p, local);
        const Axes axes = scrollAxes(p);
        // Trims only when some part is in view. A target fully scrolled out keeps its bounds, so
        // placement can still recognise it as scrolled away instead of getting an inverted box.
        if (axes.x && b.xMax > c.xMin && b.xMin < c.xMax) {
            b.xMin = std::max(b.xMin, c.xMin);
            b.xMax = std::min(b.xMax, c.xMax);
        }
        if (axes.y && b.yMax > c.yMin && b.yMin < c.yMax) {
            b.yMin = std::max(b.yMin, c.yMin);
            b.yMax = std::min(b.yMax, c.yMax);
        }
    }
    return b;
}

// ---- Labels baked into pictures ----

// A label the art generator drew into a picture, in the picture's pixels.
struct Recorded {
    std::string text;
    double x = 0, y = 0, w = 0, h = 0;
    Color colour, fill;
    std::optional<Color> outline;
};

// Expects six or eight hex digits without a prefix: "ff8000" gives red 1, green about 0.5, blue 0
// and alpha 1, and a fourth pair sets the alpha. A missing value or another length gives full
// transparency, which later blends to whatever lies beneath.
Color colourFrom(const nlohmann::json& hex) {
    const std::string s = hex.is_string() ? hex.get<std::string>() : "";
    if (s.size() != 6 && s.size() != 8) return {0, 0, 0, 0};
    auto byte = [&](int i) { return std::stoi(s.substr(i * 2, 2), nullptr, 16) / 255.0; };
    return {byte(0), byte(1), byte(2), s.size() == 8 ? byte(3) : 1.0};
}

// The trailing slash matters: labelsOf cuts this prefix off to get the keys used in the recorded
// state.
const std::string& resourceRoot() {
    static const std::string root = testsupport::buildDir() + "/res/";
    return root;
}

// The labels of every generated picture, by resource path, from what the generator recorded.
const std::map<std::string, std::vector<Recorded>>& recorded() {
    // Read once per process and then kept, so pictures regenerated during a run are not noticed.
    static const auto all = [] {
        std::map<std::string, std::vector<Recorded>> out;
        const auto text = engine::fs::readFile(resourceRoot() + ".artgen-state.json");
        // Exceptions are turned off: a missing file parses as an empty object and broken JSON
        // yields a value that is not an object. Both give an empty map, so the label checks find
        // nothing to judge.
        const auto state = nlohmann::json::parse(text.value_or("{}"), nullptr, false);
        if (!state.is_object()) return out;
        for (const auto& [path, record] : state.items()) {
            if (!record.is_object() || !record.contains("labels") || !record["labels"].is_array()) continue;
            for (const auto& l : record["labels"]) {
                if (!l.is_object() || !l.contains("box") || !l["box"].is_array() || l["box"].size() != 4) continue;
                Recorded b;
                b.text = l.value("text", "");
                b.x = l["box"][0].get<double>();
                b.y = l["box"][1].get<double>();
                b.w = l["box"][2].get<double>();
                b.h = l["box"][3].get<double>();
                b.colour = colourFrom(l.value("colour", nlohmann::json()));
                // A label recorded without a fill gets a transparent one, so its face is judged as
                // the background beneath the picture.
                b.fill = colourFrom(l.value("fill", nlohmann::json()));
                if (l.contains("outline")) b.outline = colourFrom(l["outline"]);
                out[path].push_back(b);
            }
        }
        return out;
    }();
    return all;
}

const std::vector<Recorded>* labelsOf(const engine::Image& image) {
    // Sheet images are left out because the recorded boxes refer to the whole picture, not to one
    // frame of it.
    if (!image.asset() || image.sheet()) return nullptr;
    const std::string& path = image.asset()->path;
    if (path.rfind(resourceRoot(), 0) != 0) return nullptr;
    const auto& all = recorded();
    const auto it = all.find(path.substr(resourceRoot().size()));
    // Points into the static map, so the pointer stays valid after the call; null means nothing
    // was recorded for this picture.
    return it == all.end() ? nullptr : &it->second;
}

// Where a baked label lands on the screen.
Bounds landingOf(const engine::Image& image, const Recorded& l) {
    Bounds local;
    image.localBounds(local);
    // Converts picture pixels to the image's local points. A picture 200 pixels wide shown 100
    // points wide has a factor of 0.5, so a label at x 40 and 60 wide lands 20 to 50 points from
    // the left edge. The lower limit of 1 prevents division by zero.
    const double sx = local.width() / std::max(1, image.asset()->width);
    const double sy = local.height() / std::max(1, image.asset()->height);
    return mapped(image, {local.xMin + l.x * sx, local.yMin + l.y * sy, local.xMin + (l.x + l.w) * sx,
                          local.yMin + (l.y + l.h) * sy});
}

// A picture fading in or out is judged once it stands: its label cannot read halfway.
bool fading(const DisplayObject* o) {
    // A nearly opaque picture is judged even while something animates it. A fainter one is excused
    // only while a transition runs on it or an ancestor, so one that rests half transparent is
    // still checked.
    if (drawnAlpha(o) >= 0.9) return false;
    for (; o; o = o->parent())
        if (engine::transition::countOf(o) > 0) return true;
    return false;
}

// Keeps the colour's own alpha. The tint's alpha already enters through drawnAlpha and would count
// twice here.
Color tinted(const Color& c, const Color& tint) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a};
}

}  // namespace

std::string pathOf(const engine::DisplayObject* node) {
    std::vector<std::string> steps;
    // Stops below the root, so the stage itself adds no step. Steps are gathered from the node
    // upwards and joined in reverse, for example "menu/<image plate.png>". Null or the root gives
    // "<stage>".
    for (const DisplayObject* o = node; o && o->parent(); o = o->parent())
        if (!o->name.empty()) {
            steps.push_back(o->name);
        } else if (auto* image = dynamic_cast<const engine::Image*>(o); image && image->asset()) {
            steps.push_back("<image " + std::filesystem::path(image->asset()->path).filename().string() +
                            ">");
        } else {
            steps.push_back(std::string("<") + o->typeName() + ">");
        }
    std::string out;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
    return out.empty() ? "<stage>" : out;
}

std::vector<BakedLabel> bakedLabels() {
    std::vector<BakedLabel> out;
    walk(engine::stage(), [&](const engine::ObjectPtr& o) {
        auto image = engine::as<engine::Image>(o);
        if (!image || !shown(image.get()) || skipped(image.get(), {"systemInfo"})) return;
        const auto* labels = labelsOf(*image);
        if (!labels) return;
        for (const auto& l : *labels) {
            // Each label is placed by its own rectangle, so a picture partly scrolled out can
            // still list the labels that remain in view.
            const Bounds at = landingOf(*image, l);
            std::string why;
            if (placement(*image, at, why) == Where::Shown)
                out.push_back({pathOf(image.get()), image->asset()->path.substr(resourceRoot().size()), l.text, at});
        }
    });
    return out;
}

std::vector<Grey> greyOf(const std::vector<engine::Bounds>& areas, double scale) {
    // Results keep the order of the areas. An area without pixels on the frame, or a frame that
    // could not be drawn, leaves a default entry in its place.
    std::vector<Grey> all(areas.size());
    // One frame serves all the areas, so their levels come from the same moment.
    drawnWithout({}, [&](const Shot& shot) {
        for (size_t k = 0; k < areas.size(); ++k) {
            const Bounds& area = areas[k];
            Grey& out = all[k];
            const SDL_Rect r = shot.pixels(area);
            if (r.w <= 0 || r.h <= 0) continue;
            // Scale is output samples per content point, so the size does not depend on the
            // frame's resolution: 30 points at scale 2 give 60 samples. Tiny areas still get one
            // sample.
            out.width = std::max(1, int(std::lround(area.width() * scale)));
            out.height = std::max(1, int(std::lround(area.height() * scale)));
            out.level.resize(size_t(out.width) * out.height);
            auto g = [&](int px, int py) {
                const Color c = shot.at(px, py);
                return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
            };
            // Bilinear over the frame's pixels.
            for (int y = 0; y < out.height; ++y)
                for (int x = 0; x < out.width; ++x) {
                    // The half steps line up sample centres with pixel centres. Shrinking 4 pixels
                    // to 2 samples puts the first at offset 0.5, an even mix of pixels 0 and 1.
                    const double fx = r.x + (x + 0.5) * r.w / out.width - 0.5, fy = r.y + (y + 0.5) * r.h / out.height - 0.5;
                    const int x0 = std::clamp(int(std::floor(fx)), 0, shot.surface->w - 1);
                    const int y0 = std::clamp(int(std::floor(fy)), 0, shot.surface->h - 1);
                    const int x1 = std::min(x0 + 1, shot.surface->w - 1), y1 = std::min(y0 + 1, shot.surface->h - 1);
                    // When enlarging, the outermost samples can fall before the first pixel of the
                    // surface. The clamped weight then repeats that edge pixel instead of
                    // extrapolating.
                    const double tx = std::clamp(fx - x0, 0.0, 1.0), ty = std::clamp(fy - y0, 0.0, 1.0);
                    const double top = g(x0, y0) * (1 - tx) + g(x1, y0) * tx, bottom = g(x0, y1) * (1 - tx) + g(x1, y1) * tx;
                    out.level[size_t(y) * out.width + x] = float(top * (1 - ty) + bottom * ty);
                }
        }
    });
    return all;
}

// The order of the colours does not matter. Equal colours give 1 and black against white gives
// 1.05 / 0.05 = 21.
double contrast(const engine::Color& a, const engine::Color& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Texts are measured by their ink, not their box, and a stroked text by its main text, so the
// stroke copies do not widen the result. Null gives default bounds.
engine::Bounds landing(const engine::ObjectPtr& node) {
    if (!node) return {};
    if (auto t = engine::as<engine::Text>(node)) return inkOf(*t);
    if (auto* s = dynamic_cast<ui::StrokeText*>(node.get()); s && s->textObj) return inkOf(*s->textObj);
    return node->contentBounds();
}

::testing::AssertionResult landsAt(const engine::ObjectPtr& node, const engine::Bounds& e, double tolerance) {
    if (!node) return ::testing::AssertionFailure() << "no node";
    const Bounds b = landing(node);
    // The tolerance applies to each edge separately, so a node of the right size in the wrong
    // place fails, and so does one of the wrong size.
    const bool ok = std::abs(b.xMin - e.xMin) <= tolerance && std::abs(b.yMin - e.yMin) <= tolerance &&
                    std::abs(b.xMax - e.xMax) <= tolerance && std::abs(b.yMax - e.yMax) <= tolerance;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << pathOf(node.get()) << " lands at " << describe(b) << ", not at " << describe(e);
}

::testing::AssertionResult liesInside(const engine::ObjectPtr& node, const engine::Bounds& a,
                                      double tolerance) {
    if (!node) return ::testing::AssertionFailure() << "no node";
    const Bounds b = landing(node);
    if (b.xMin >= a.xMin - tolerance && b.yMin >= a.yMin - tolerance && b.xMax <= a.xMax + tolerance &&
        b.yMax <= a.yMax + tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << pathOf(node.get()) << " lands at " << describe(b) << ", outside " << describe(a);
}

engine::Color meanColour(const engine::Bounds& area, const std::vector<engine::ObjectPtr>& hidden) {
    std::vector<DisplayObject*> raw;
    // Null entries are dropped because drawnWithout dereferences every pointer it gets.
    for (const auto& h : hidden)
        if (h) raw.push_back(h.get());
    // This opaque black is also the answer when no frame could be drawn.
    Color out{0, 0, 0, 1};
    drawnWithout(raw, [&](const Shot& shot) { out = shot.mean(area); });
    return out;
}

Fill fill(const engine::ObjectPtr& node) {
    Fill out;
    if (!node) return out;
    // Draws the frame with and without the node and compares the pixel row through its middle, so
    // the result shows what the node visibly paints, not what its bounds claim. Paint matching the
    // background counts as empty.
    const Bounds b = node->contentBounds();
    std::vector<Color> with, without;
    int x0 = 0;
    auto line = [&](const Shot& shot, std::vector<Color>& into) {
        const SDL_Rect r = shot.pixels(b);
        const int y = std::clamp(r.y + r.h / 2, 0, shot.surface->h - 1);
        x0 = r.x;
        for (int x = r.x; x < r.x + r.w; ++x) into.push_back(shot.at(x, y));
    };
    drawnWithout({}, [&](const Shot& shot) { line(shot, with); });
    engine::render::Fit fit;
    drawnWithout({node.get()}, [&](const Shot& shot) {
        line(shot, without);
        fit = shot.fit;
    });
    // If either frame is missing its row is empty, the count is zero and the default result is
    // returned.
    const size_t n = std::min(with.size(), without.size());
    if (n == 0) return out;
    int changed = 0, first = -1, last = -1;
    for (size_t i = 0; i < n; ++i) {
        const double d = std::abs(with[i].r - without[i].r) + std::abs(with[i].g - without[i].g) +
                         std::abs(with[i].b - without[i].b);
        // The three channel differences are summed, so a small change spread over all channels
        // counts as much as a larger one in a single channel.
        if (d > 0.06) {
            ++changed;
            if (first < 0) first = int(i);
            last = int(i);
        }
    }
    // Gaps lower the fraction but not the extent, which runs from the first changed pixel to the
    // last.
    out.fraction = double(changed) / double(n);
    if (first >= 0) {
        out.xMin = (x0 + first - fit.offsetX) / fit.scale;
        // The extra pixel gives the far edge of the last changed one. With x0 at 100, changes from
        // 10 to 29, scale 2 and no offset, the extent is 55 to 65 points.
        out.xMax = (x0 + last + 1 - fit.offsetX) / fit.scale;
    }
    return out;
}

std::vector<Fault> faults(const CheckOptions& options) {
    std::vector<Fault> found;
    const engine::ObjectPtr root = options.root ? options.root : engine::stage();

    // Texts: where they land, then what they are drawn on. What lies beneath a visible modal
    // layer (a dimming mask over the whole screen that swallows touches) is not in play.
    std::vector<std::shared_ptr<engine::Text>> texts;
    // Gathered from the whole stage even when a narrower root is checked, because a text outside
    // that root would also show up in the background samples.
    std::vector<DisplayObject*> allTexts;
    std::map<const DisplayObject*, int> order;
    // Walk position of the last visible modal layer, or -1 without one. Later layers overwrite
    // earlier ones, so the topmost in walk order decides.
    int floor = -1;
    walk(engine::stage(), [&](const engine::ObjectPtr& o) {
        const int at = int(order.size());
        order[o.get()] = at;
        if (auto t = engine::as<engine::Text>(o)) allTexts.push_back(t.get());
        if (takesTouches(*o) && fullScreen(*o) && shown(o.get()) && drawnAlpha(o.get()) >= 0.1) floor = at;
    });
    walk(root, [&](const engine::ObjectPtr& o) {
        auto t = engine::as<engine::Text>(o);
        if (!t || isOutlineCopy(*t) || blank(t->text()) || !shown(t.get()) || skipped(t.get(), options.skip))
            return;
        // Nodes walked before the layer are dropped; the layer and what follows it stay. The shown
        // test has already excluded nodes off the stage, so the position looked up here exists.
        if (order[t.get()] < floor) return;
        std::string why;
        const Bounds ink = inkOf(*t);
        switch (placement(*t, ink, why)) {
            case Where::ScrolledAway:
                return;
            case Where::Fault:
                found.push_back(
                    {pathOf(t.get()), "text \"" + t->text() + "\" at " + describe(ink) + " is " + why});
                return;
            case Where::Shown:
                texts.push_back(t);
        }
    });
    if (!texts.empty()) {
        // One frame with every text hidden, outline copies included, gives the plain background
        // for each of them.
        drawnWithout(allTexts, [&](const Shot& shot) {
            for (const auto& t : texts) {
                const Bounds ink = inkOf(*t);
                const Color beneath = shot.mean(ink);
                const double alpha = drawnAlpha(t.get());
                // A half transparent text is judged by the colour it blends to, so fading lowers
                // its contrast.
                const Color fill = over(fillOf(*t), alpha, beneath);
                double ratio = contrast(fill, beneath);
                if (const auto* line = outlineOf(*t); line && line->isVisible) {
                    const Color outline = over(line->fillColor, drawnAlpha(line), beneath);
                    // The better of the two counts: white text on a white plate has a ratio of 1
                    // there but passes if its dark outline stands out enough.
                    ratio = std::max(ratio, contrast(fill, outline));
                }
                // The tiny allowance keeps a ratio equal to the limit from failing through
                // floating-point rounding.
                if (ratio + 1e-9 < options.minContrast) {
                    std::ostringstream s;
                    s.precision(2);
                    s << std::fixed << "text \"" << t->text() << "\" has a contrast of " << ratio
                      << " : 1 with what is drawn beneath it (fill " << fill.r << "/" << fill.g << "/"
                      << fill.b << " on " << beneath.r << "/" << beneath.g << "/" << beneath.b << ")";
                    found.push_back({pathOf(t.get()), s.str()});
                }
            }
        });
    }

    // Labels baked into pictures ("进入" on a plate, a building's name, a button's face): judged as
    // texts are, the glyphs against the picture's face, both drawn over what lies beneath.
    struct Baked {
        // The image is held by shared pointer and the label by plain pointer, which is sound
        // because labels live in the static map.
        std::shared_ptr<engine::Image> image;
        const Recorded* label;
        Bounds at;
    };
    std::vector<Baked> baked;
    std::vector<DisplayObject*> bakedImages;
    walk(root, [&](const engine::ObjectPtr& o) {
        auto image = engine::as<engine::Image>(o);
        if (!image || !shown(image.get()) || skipped(image.get(), options.skip) || order[image.get()] < floor ||
            fading(image.get()))
            return;
        const auto* labels = labelsOf(*image);
        if (!labels) return;
        bool any = false;
        for (const auto& l : *labels) {
            const Bounds at = landingOf(*image, l);
            std::string why;
            // Labels that are cut off or scrolled away are passed over without a fault here; this
            // pass judges contrast only.
            if (placement(*image, at, why) != Where::Shown) continue;
            baked.push_back({image, &l, at});
            any = true;
        }
        if (any) bakedImages.push_back(image.get());
    });
    if (!baked.empty()) {
        // The pictures themselves are hidden, because the recorded face and ink colours are
        // blended over the background again below.
        drawnWithout(bakedImages, [&](const Shot& shot) {
            for (const auto& b : baked) {
                const Color beneath = shot.mean(b.at);
                const double alpha = drawnAlpha(b.image.get());
                const Color tint = b.image->fillColor;
                // The face uses the picture's opacity times its own recorded alpha, so a
                // see-through plate lets the background affect the result.
                const Color face = over(tinted(b.label->fill, tint), alpha * b.label->fill.a, beneath);
                const Color ink = over(tinted(b.label->colour, tint), alpha, beneath);
                double ratio = contrast(ink, face);
                if (b.label->outline)
                    ratio = std::max(ratio, contrast(ink, over(tinted(*b.label->outline, tint), alpha, beneath)));
                if (ratio + 1e-9 < options.minContrast) {
                    std::ostringstream s;
                    s.precision(2);
                    s << std::fixed << "label \"" << b.label->text << "\" baked into the picture has a contrast of "
                      << ratio << " : 1 with its face as drawn (ink " << ink.r << "/" << ink.g << "/" << ink.b
                      << " on " << face.r << "/" << face.g << "/" << face.b << ")";
                    found.push_back({pathOf(b.image.get()), s.str()});
                }
            }
        });
    }

    // Buttons and tap targets: their centre must reach them.
    walk(root, [&](const engine::ObjectPtr& o) {
        // The node's own alpha is ignored, so nearly invisible touch areas are checked as well.
        if (!isTarget(o) || !shown(o.get(), false) || skipped(o.get(), options.skip)) return;
        const Bounds area = visibleInScrolls(*o, targetArea(o));
        if (area.width() <= 0 || area.height() <= 0) return;
        std::string why;
        const auto where = placement(*o, area, why);
        if (where == Where::ScrolledAway) return;
        if (where == Where::Fault) {
            found.push_back({pathOf(o.get()), "button at " + describe(area) + " is " + why});
            return;
        }
        // The centre of the part in view is probed, so a half-scrolled target is tested where it
        // can still be tapped.
        const auto centre = area.center();
        const DisplayObject* cover = nullptr;
        bool coverTouches = false;
        for (const auto& hit : engine::input::hitTest(centre.x, centre.y)) {
            // Hits are taken in order until the target or one of its parts turns up; what was met
            // before that is a possible cover.
            if (isWithin(hit.get(), o.get())) break;
            const bool touches = takesTouches(*hit);
            // Groups draw nothing of their own (their leaves are in the list), texts leave the
            // button visible around their strokes, faint covers show it through.
            if (!touches &&
                (hit->asGroup() || engine::as<engine::Text>(hit) || drawnAlpha(hit.get()) < kSeeThrough))
                continue;
            // Beneath a modal layer (a full-screen mask that swallows touches): not in play.
            if (touches && fullScreen(*hit)) return;
            // A group listening to its children's touches (a switch, a tap area) reaches o too.
            if (touches && isWithin(o.get(), hit.get())) break;
            // The first cover is kept for the message, but the loop goes on, because a later hit
            // may still be a modal layer that drops the finding.
            if (!cover) {
                cover = hit.get();
                coverTouches = touches;
            }
        }
        if (cover)
            found.push_back({pathOf(o.get()), "button at " + describe(area) + " is covered by " +
                                                  pathOf(cover) +
                                                  (coverTouches ? " (takes its touches)" : "")});
    });
    return found;
}

::testing::AssertionResult frameIsHonest(const std::string& screen, const CheckOptions& options) {
    const auto list = faults(options);
    if (list.empty()) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << screen << ": " << list.size() << " fault(s) on the drawn frame";
    // Every fault is listed with its node path, so one failing run shows all of them together.
    for (const auto& f : list) failure << "\n  " << f.node << ": " << f.what;
    return failure;
}

std::string screenshot(const std::string& name) {
    const std::string dir = testsupport::buildDir() + "/screenshots";
    // Succeeds quietly when the folder is already there, so each call can make it. A name used
    // before overwrites nothing but its own picture path.
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/" + name + ".png";
    return engine::render::screenshot(path) ? path : "";
}

::testing::AssertionResult shotAndCheck(const std::string& name) {
    // The picture is written before the check so that a frame with faults still leaves an image to
    // look at. The check then runs with default options on the whole stage.
    if (screenshot(name).empty()) return ::testing::AssertionFailure() << "no screenshot written for " << name;
    return frameIsHonest(name);
}

}  // namespace drawn
