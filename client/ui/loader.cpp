/*
 * Builds a tree of widgets from a JSON layout file. A load takes the decoded file from the cache
 * or reads it, then walks the nested Children lists, choosing a builder by each node's Class and
 * registering the result by name in the group that encloses it. A ProjectGroup node loads another
 * file through the same path, so a stack of the files under construction guards against cycles.
 * Faults are thrown as KitError, and a failed load removes its partial tree before rethrowing.
 * Once built, the root answers path lookups and can play the file's keyframe animations.
 */
#include "ui/loader.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/codec/Json.h"
#include "engine/core/Loop.h"
#include "engine/core/Paths.h"
#include "engine/display/Rect.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "ui/module/button.h"
#include "ui/module/checkBox.h"
#include "ui/module/container.h"
#include "ui/module/inputField.h"
#include "ui/module/progress.h"
#include "ui/module/shadowText.h"
#include "ui/module/sliderBar.h"
#include "ui/module/sprite9Image.h"
#include "ui/module/strokeText.h"
#include "ui/nodes.h"

namespace ui {

using nlohmann::json;

namespace {

// Counts files opened and read, including those that then fail to decode; cache hits leave it
// unchanged.
int gReads = 0;

// The reset hook is registered inside a static initialiser, so it is added once, on the first
// call, however often the cache is used.
std::map<std::string, std::shared_ptr<const json>>& cache() {
    static std::map<std::string, std::shared_ptr<const json>> files;
    // A test reset forgets the decoded files, so a rewritten file is read again.
    static const bool hooked = (engine::loop::addResetHook([] { files.clear(); }), true);
    (void)hooked;
    return files;
}

// Files being built, outermost first, so that a file including itself is caught.
std::vector<std::string>& building() {
    static std::vector<std::string> stack;
    return stack;
}

// An entry is stored only after decoding succeeded, so a file that failed is tried again on the
// next load. The decoded JSON is shared by the roots built from it and must stay unmodified.
std::shared_ptr<const json> readLayout(const std::string& path) {
    if (auto it = cache().find(path); it != cache().end()) return it->second;
    std::ifstream in(engine::paths::resource(path), std::ios::binary);
    if (!in) throw KitError("layout " + path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    ++gReads;
    auto decoded = std::make_shared<json>(codec::parseJson(text.str()));
    if (decoded->is_discarded() || !decoded->is_object())
        throw KitError("layout " + path + ": not a JSON object");
    cache()[path] = decoded;
    return decoded;
}

// Reads one node of one file; every fault names the file and the node.
class NodeReader {
  public:
    // Errors raised here come out without a node name, because name_ is still empty until the Name
    // field has been read.
    NodeReader(const std::string& path, const json& node) : path_(path), node_(node) {
        if (!node.is_object()) fail("a node is not an object");
        name_ = textOr("Name", std::string());  // a name of another kind fails as a kit error
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw KitError("layout " + path_ + (name_.empty() ? "" : ", node " + name_) + ": " + what);
    }

    const json& node() const { return node_; }
    const std::string& name() const { return name_; }
    // An explicit null counts as absent, so the optional readers fall back to their defaults for
    // it and require() rejects it.
    bool has(const char* key) const { return node_.contains(key) && !node_[key].is_null(); }

    const json& require(const char* key) const {
        if (!has(key)) fail(std::string("missing ") + key);
        return node_[key];
    }
    // Numbers are accepted and turned into their JSON text, so an ActionTag of 12 becomes "12" and
    // can match an Animation key, which in JSON is a string.
    std::string text(const char* key) const {
        const json& v = require(key);
        if (v.is_string()) return v.get<std::string>();
        if (v.is_number()) return v.dump();
        fail(std::string(key) + " is not a text");
    }
    std::string textOr(const char* key, const std::string& fallback) const {
        return has(key) ? text(key) : fallback;
    }
    double number(const json& v, const char* key) const {
        if (!v.is_number()) fail(std::string(key) + " is not a number");
        return v.get<double>();
    }
    double numberOr(const char* key, double fallback) const {
        return has(key) ? number(node_[key], key) : fallback;
    }
    // A whole number that fits an int (converting a larger one would be undefined).
    int integer(const json& v, const char* key) const {
        const double d = number(v, key);
        // The bounds lie one beyond the int range because the cast drops the fraction: INT_MAX +
        // 0.5 still converts, INT_MAX + 1.0 does not. The negated form also rejects NaN. A value
        // such as 2.9 becomes 2.
        if (!(d > INT_MIN - 1.0 && d < INT_MAX + 1.0)) fail(std::string(key) + " is out of range");
        return static_cast<int>(d);
    }
    int integerOr(const char* key, int fallback) const {
        return has(key) ? integer(node_[key], key) : fallback;
    }
    // Unlike the other readers this one does not fail on a wrong type: anything but a boolean true
    // reads as false.
    bool flag(const char* key) const { return has(key) && node_[key].is_boolean() && node_[key].get<bool>(); }
    // A missing coordinate is 0, not the object's current value: a Scale of {"y": 2} sets the x
    // scale to 0.
    engine::Point vec(const json& v, const char* key) const {
        if (!v.is_object()) fail(std::string(key) + " is not an {x, y} object");
        return {v.contains("x") ? number(v["x"], key) : 0, v.contains("y") ? number(v["y"], key) : 0};
    }
    std::optional<engine::Point> vecOpt(const char* key) const {
        if (!has(key)) return std::nullopt;
        return vec(node_[key], key);
    }
    // Takes three or four numbers; with three the alpha is 1.
    engine::Color color(const json& v, const char* key) const {
        if (!v.is_array() || v.size() < 3 || v.size() > 4) fail(std::string(key) + " is not a colour list");
        engine::Color c{number(v[0], key), number(v[1], key), number(v[2], key), 1};
        if (v.size() == 4) c.a = number(v[3], key);
        return c;
    }
    std::optional<engine::Color> colorOpt(const char* key) const {
        if (!has(key)) return std::nullopt;
        return color(node_[key], key);
    }

  private:
    // Path and node are held by reference, so a reader must not outlive the string and the JSON it
    // was made from. The builders use it only while the decoded file is held.
    const std::string& path_;
    const json& node_;
    std::string name_;
};

std::optional<engine::BlendMode> blendMode(const std::string& name) {
    static const std::map<std::string, engine::BlendMode> modes = {{"normal", engine::BlendMode::Normal},
                                                                   {"add", engine::BlendMode::Add},
                                                                   {"multiply", engine::BlendMode::Multiply},
                                                                   {"screen", engine::BlendMode::Screen}};
    auto it = modes.find(name);
    if (it == modes.end()) return std::nullopt;
    return it->second;
}

// Fields absent from the node leave the object as its constructor set it, so a widget's own
// defaults survive.
void applyTransform(const NodeReader& r, engine::DisplayObject& obj) {
    if (auto p = r.vecOpt("Position")) {
        obj.x = p->x;
        obj.y = p->y;
    }
    if (auto s = r.vecOpt("Scale")) {
        obj.xScale = s->x;
        obj.yScale = s->y;
    }
    obj.alpha = r.numberOr("Alpha", obj.alpha);
    obj.rotation = r.numberOr("Rotation", obj.rotation);
    if (r.has("IsVisible")) obj.isVisible = r.flag("IsVisible");
}

void applyBase(const NodeReader& r, engine::DisplayObject& obj) {
    applyTransform(r, obj);
    if (auto a = r.vecOpt("Anchor")) setAnchor(&obj, a->x, a->y);
    // Groups skip the blend mode altogether, so even an unknown name passes without an error on
    // them.
    if (r.has("BlendMod") && !obj.asGroup()) {
        auto mode = blendMode(r.text("BlendMod"));
        if (!mode) r.fail("unknown BlendMod " + r.text("BlendMod"));
        obj.blendMode = *mode;
    }
}

// For composite widgets: no anchor and no blend mode are read, and Color goes through setColorT
// instead of a fill.
void applyGroup(const NodeReader& r, engine::DisplayObject& obj) {
    applyTransform(r, obj);
    if (auto c = r.colorOpt("Color")) setColorT(&obj, *c);
}

void fill(engine::DisplayObject& obj, const std::optional<engine::Color>& c) {
    if (c) obj.setFillColor(c->r, c->g, c->b, c->a);
}

// Builds the nodes of one file. Each builder method creates its widget, then applies the shared
// fields, and children() is the one place that names the result and puts it into its group.
class Builder {
  public:
    explicit Builder(const std::string& path) : path_(path) {}

    // The target group and its name table are passed separately but are the same object at each
    // call here, so names are local to their group. Nodes are inserted in list order. When two
    // siblings share a name, both are inserted and the later one takes the entry in childObjs.
    void children(const json& list, engine::Group& into, NamedChildren& names) {
        // Groups without Children pass a null JSON value, which simply means no children.
        if (list.is_null()) return;
        if (!list.is_array()) throw KitError("layout " + path_ + ": Children is not a list");
        for (const auto& node : list) {
            NodeReader r(path_, node);
            auto built = build(r);
            built->name = r.name();
            names.childObjs[r.name()] = built;
            if (r.has("ActionTag")) names.childObjsTag[r.text("ActionTag")] = built;
            into.insert(built);
        }
    }

  private:
    // Class is mandatory and must match exactly; an unknown one fails the whole load, since fail()
    // throws.
    engine::ObjectPtr build(const NodeReader& r) {
        const std::string cls = r.text("Class");
        if (cls == "Image") return image(r);
        if (cls == "Text") return text(r);
        if (cls == "Button") return button(r);
        if (cls == "CheckBox") return checkBox(r);
        if (cls == "Progress") return progress(r);
        if (cls == "CusSlider") return slider(r);
        if (cls == "ProjectGroup") return projectGroup(r);
        if (cls == "CusTextField") return textField(r);
        if (cls == "Rect") return rect(r);
        if (cls == "Group") return group(r);
        if (cls == "Container") return container(r);
        if (cls == "PressArea") return pressArea(r);
        r.fail("no builder for class " + cls);
    }

    engine::ObjectPtr image(const NodeReader& r) {
        const std::string path = r.text("Path");
        const auto size = r.vecOpt("Size");
        const auto color = r.colorOpt("Color");
        engine::ObjectPtr made;
        // A nine-slice image needs its size, edges and anchor when it is constructed, so they
        // travel in the options. A plain image is made at its natural size and stretched
        // afterwards if Size is given.
        if (r.flag("Scale9Enable")) {
            Sprite9ImageOptions o;
            o.path = path;
            if (size) {
                o.width = size->x;
                o.height = size->y;
            }
            if (r.has("Edge")) {
                const json& e = r.node()["Edge"];
                if (!e.is_array() || e.size() != 4) r.fail("Edge is not a list of four numbers");
                o.edge = Edge{r.integer(e[0], "Edge"), r.integer(e[1], "Edge"), r.integer(e[2], "Edge"),
                              r.integer(e[3], "Edge")};
            }
            if (auto a = r.vecOpt("Anchor")) {
                o.anchorX = a->x;
                o.anchorY = a->y;
            }
            made = newSprite9Image(o);
        } else {
            made = fix::newImage(nullptr, path);
            if (!made) r.fail("Failed to find image '" + path + "'");
            if (size) {
                made->setWidth(size->x);
                made->setHeight(size->y);
            }
        }
        // Without a Color the fill is left untouched.
        fill(*made, color);
        applyBase(r, *made);
        return made;
    }

    engine::ObjectPtr text(const NodeReader& r) {
        const std::string label = r.textOr("LabelText", "");
        const double fontSize = r.numberOr("FontSize", 22);
        const engine::Point size = r.vecOpt("Size").value_or(engine::Point{0, 0});
        engine::ObjectPtr made;
        // The outline is tested first, so a node with both OutlineEnabled and ShadowEnabled gets
        // the outline and its shadow fields are not read.
        if (r.flag("OutlineEnabled")) {
            StrokeTextOptions o;
            o.text = label;
            o.size = fontSize;
            o.width = size.x;
            o.height = size.y;
            if (auto c = r.colorOpt("OutLineColor")) o.strokeColor = *c;
            made = newStrokeText(o);
        } else if (r.flag("ShadowEnabled")) {
            ShadowTextOptions o;
            o.text = label;
            o.size = fontSize;
            o.width = size.x;
            o.height = size.y;
            if (auto c = r.colorOpt("ShadowColor")) o.shadowColor = *c;
            if (r.has("ShadowOffset")) {
                // The offset is a two-element list, unlike Size or Position, which are {x, y}
                // objects.
                const json& off = r.node()["ShadowOffset"];
                if (!off.is_array() || off.size() != 2) r.fail("ShadowOffset is not a list of two numbers");
                o.offset = {r.number(off[0], "ShadowOffset"), r.number(off[1], "ShadowOffset")};
            }
            made = newShadowText(o);
        } else {
            engine::TextOptions o;
            o.text = label;
            o.font = _DefaultFont;
            o.fontSize = fontSize;
            o.width = size.x;
            o.height = size.y;
            made = fix::newText(o);
        }
        applyBase(r, *made);
        // TextColor is optional and is applied the same way for all three kinds of text.
        fill(*made, r.colorOpt("TextColor"));
        return made;
    }

    // Reads a nested object as an Image node of its own, with its own Path, Size and so on. A
    // fault inside it is reported under the nested node's name.
    engine::ObjectPtr imageNode(const NodeReader& parent, const char* key) {
        NodeReader r(path_, parent.require(key));
        return image(r);
    }

    engine::ObjectPtr button(const NodeReader& r) {
        ButtonOptions o;
        // Both faces are required and are built as full images before the button, which receives
        // the finished objects and not paths.
        o.default_ = imageNode(r, "Default");
        o.over = imageNode(r, "Over");
        if (r.has("LabelText")) o.text = r.text("LabelText");
        if (auto c = r.colorOpt("LabelColor")) o.defaultColor = *c;
        o.size = r.numberOr("LabelSize", o.size);
        auto made = newButton(o);
        applyBase(r, *made);
        return made;
    }

    // The three looks are given as image paths here, where a Button takes nested nodes.
    engine::ObjectPtr checkBox(const NodeReader& r) {
        CheckBoxOptions o;
        o.default_ = r.text("Default");
        o.over = r.text("Over");
        o.check = r.text("Check");
        auto made = newCheckBox(o);
        applyBase(r, *made);
        return made;
    }

    engine::ObjectPtr progress(const NodeReader& r) {
        ProgressOptions o;
        o.path = r.text("Path");
        o.direction = r.integerOr("Direction", 0);
        // Only the x of Size is used.
        if (auto size = r.vecOpt("Size")) o.width = size->x;
        auto made = newProgress(o);
        applyBase(r, *made);
        // Value is 100 when the node has none, the same default the slider uses.
        made->setValue(r.numberOr("Value", 100));
        if (auto c = r.colorOpt("Color")) made->setFillColor(c->r, c->g, c->b, c->a);
        return made;
    }

    engine::ObjectPtr slider(const NodeReader& r) {
        SliderBarOptions o;
        o.backBox = r.text("BackBox");
        o.backProgress = r.text("BackProgress");
        o.cursorDefault = r.text("CursorDefault");
        o.cursorOver = r.text("CursorOver");
        o.value = r.numberOr("Value", 100);
        auto made = newSliderBar(o);
        // The slider is treated as a group, so Anchor and BlendMod on its node are ignored.
        applyGroup(r, *made);
        return made;
    }

    engine::ObjectPtr projectGroup(const NodeReader& r) {
        // Re-enters the loader while the outer file is still on the building stack, which is how a
        // file that includes itself through another is noticed. The included root lands on the
        // stage first and is moved when children() inserts it. Its names stay in its own table and
        // are reached through this node's name.
        auto made = load(r.text("FileData"));
        applyGroup(r, *made);
        return made;
    }

    engine::ObjectPtr textField(const NodeReader& r) {
        InputFieldOptions o;
        o.text = r.textOr("LabelText", "");
        o.holder = r.textOr("PlaceHolderText", "");
        o.size = r.numberOr("FontSize", o.size);
        // Size is required here, whereas for Text it is optional and defaults to 0 by 0.
        const engine::Point size = r.vec(r.require("Size"), "Size");
        o.width = size.x;
        o.height = size.y;
        o.isSecure = r.flag("IsSecure");
        if (auto c = r.colorOpt("Color")) o.textColor = *c;
        auto made = newInputField(o);
        applyBase(r, *made);
        return made;
    }

    engine::ObjectPtr rect(const NodeReader& r) {
        // Starts at 0 by 0 and takes its real size below, after the transform and the anchor have
        // been applied.
        auto made = std::make_shared<engine::Rect>(0, 0);
        engine::stage()->insert(made);
        applyBase(r, *made);
        const engine::Point size = r.vec(r.require("Size"), "Size");
        made->setWidth(size.x);
        made->setHeight(size.y);
        fill(*made, r.colorOpt("Color"));
        // An outline straddling the edge (a frame: give it a clear Color).
        made->strokeWidth = r.numberOr("StrokeWidth", 0);
        if (auto c = r.colorOpt("StrokeColor")) made->setStrokeColor(c->r, c->g, c->b, c->a);
        return made;
    }

    // A transparent tap area over drawn content (a card, a row); Over: the pressed look's image.
    engine::ObjectPtr pressArea(const NodeReader& r) {
        const engine::Point size = r.vec(r.require("Size"), "Size");
        auto made = newPressArea(nullptr, "", size.x, size.y, {}, r.textOr("Over", ""));
        applyBase(r, *made);
        return made;
    }

    engine::ObjectPtr group(const NodeReader& r) {
        auto made = newGroup();
        // Children are built before the group's own fields are applied, so Color is set when the
        // group already has its content.
        children(r.has("Children") ? r.node()["Children"] : json(), *made, *made);
        applyGroup(r, *made);
        return made;
    }

    engine::ObjectPtr container(const NodeReader& r) {
        // A container cannot be made without its dimensions, so a missing Size fails the load
        // before any child is built.
        const engine::Point size = r.vec(r.require("Size"), "Size");
        auto made = newContainer(size.x, size.y);
        children(r.has("Children") ? r.node()["Children"] : json(), *made, *made);
        applyBase(r, *made);
        return made;
    }

    const std::string& path_;
};

// The first path piece and the rest ("gOk/btn" -> "gOk", "btn").
std::pair<std::string_view, std::string_view> firstStep(std::string_view path) {
    // A path without a slash is all first step, and its empty rest ends the loop in find().
    auto slash = path.find('/');
    if (slash == std::string_view::npos) return {path, {}};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

// Walks one name per step, each looked up in the table of the node found before. For "gOk/btn" it
// finds gOk in the root, then btn in gOk. An empty path gives null.
engine::ObjectPtr LayoutRoot::find(std::string_view path) const {
    const NamedChildren* at = this;
    engine::ObjectPtr node;
    while (!path.empty()) {
        if (!at) return nullptr;
        auto [step, rest] = firstStep(path);
        node = at->f(step);
        if (!node) return nullptr;
        // Null for a node that holds no named children. That is fine on the last step; if more of
        // the path follows, the next round returns null.
        at = dynamic_cast<const NamedChildren*>(node.get());
        path = rest;
    }
    return node;
}

void LayoutRoot::missing(std::string_view path) const {
    throw KitError("layout " + jsonPath + ": missing node " + std::string(path));
}

// Starts one independent chain of transitions for each Animation entry whose key matches an
// ActionTag in the root's own table. Entries without a matching node, and empty or malformed frame
// lists, are skipped without an error.
void LayoutRoot::showEffect() {
    if (!file || !file->contains("Animation") || !(*file)["Animation"].is_object()) return;
    for (const auto& [tag, frames] : (*file)["Animation"].items()) {
        auto it = childObjsTag.find(tag);
        if (it == childObjsTag.end() || !frames.is_array() || frames.empty()) continue;
        // Each keyframe is a 100 ms step that starts when the previous one ends.
        auto target = it->second;
        // A copy of the frames, shared by the steps, so the animation does not depend on the
        // layout file or the root staying alive.
        auto steps = std::make_shared<json>(frames);
        auto run = std::make_shared<std::function<void(size_t)>>();
        *run = [target, steps, weakRun = std::weak_ptr<std::function<void(size_t)>>(run)](size_t k) {
            // Ends the chain after the last frame, or as soon as the target no longer exists.
            if (k >= steps->size() || !common::isExist(target)) return;
            const json& frame = (*steps)[k];
            engine::transition::Options step;
            step.time = 100;
            auto num = [&](const json& v, double fallback) {
                return v.is_number() ? v.get<double>() : fallback;
            };
            // Starting from the target's present values makes a property missing from the frame
            // hold still: a frame with only an Alpha of 0 fades the node in place. These are read
            // when the step begins, so they include what earlier steps did.
            double x = target->x, y = target->y, sx = target->xScale, sy = target->yScale, a = target->alpha;
            if (frame.contains("Position") && frame["Position"].is_object()) {
                // A missing coordinate arrives as null, which is not a number, so num() keeps the
                // current value.
                x = num(frame["Position"].value("x", json()), x);
                y = num(frame["Position"].value("y", json()), y);
            }
            if (frame.contains("Scale") && frame["Scale"].is_object()) {
                sx = num(frame["Scale"].value("x", json()), sx);
                sy = num(frame["Scale"].value("y", json()), sy);
            }
            if (frame.contains("Alpha")) a = num(frame["Alpha"], a);
            step.props = {{"x", x}, {"y", y}, {"xScale", sx}, {"yScale", sy}, {"alpha", a}};
            // The running step keeps the chain alive; the chain itself holds no strong reference.
            step.onComplete = [next = weakRun.lock(), k] { (*next)(k + 1); };
            engine::transition::to(target, std::move(step));
        };
        (*run)(0);
    }
}

namespace {

// The common path of the three load() overloads. The root is filled on the stage and moved to its
// real parent last, so the parent never receives a half-built tree.
std::shared_ptr<LayoutRoot> build(engine::Group* parent, const std::string& path,
                                  const std::vector<std::string>& needs, Nodes* nodes) {
    auto& stack = building();
    // The stack holds the files being built around this one, so a match means a cycle. If a
    // includes b and b includes a, the message reads "a -> b -> a". Loading the same file twice
    // side by side is allowed, as the first has been popped by then.
    if (std::find(stack.begin(), stack.end(), path) != stack.end()) {
        std::string chain;
        for (const auto& p : stack) chain += p + " -> ";
        throw KitError("layout " + path + " includes itself: " + chain + path);
    }
    auto decoded = readLayout(path);
    stack.push_back(path);
    // Pops the path on every way out, exceptions included; a leftover entry would make the next
    // load of this file look like a cycle. It is set up after readLayout, so a failed read has
    // pushed nothing.
    struct Pop {
        std::vector<std::string>& s;
        ~Pop() { s.pop_back(); }
    } pop{stack};

    // Widgets are made on the stage; a failed load takes back everything it put there.
    const int stageBefore = engine::stage()->numChildren();
    auto root = std::make_shared<LayoutRoot>();
    engine::stage()->insert(root);
    root->jsonPath = path;
    // The root keeps the decoded file because showEffect() reads the Animation section from it
    // later.
    root->file = decoded;
    try {
        const json& top = *decoded;
        if (!top.contains("Root") || !top["Root"].is_object())
            throw KitError("layout " + path + ": missing Root");
        Builder builder(path);
        builder.children(top["Root"].value("Children", json()), *root, *root);
        // Required names are checked and the nodes bound while still inside the try block, so a
        // failure here is cleaned up like a failed build.
        for (const auto& need : needs) root->need(need);
        if (nodes) nodes->bind(*root);
    } catch (...) {
        root->removeSelf();
        // Only the outermost load sweeps the stage. Nested loads just rethrow, and the outer sweep
        // then also takes widgets that were made but not yet inserted into a group. The guard's
        // pop runs after this handler, so the size is still 1 for the outermost file. Children are
        // numbered from 1, so numChildren() is the index of the last one.
        if (stack.size() == 1) {
            auto& stage = *engine::stage();
            while (stage.numChildren() > stageBefore) stage.child(stage.numChildren())->removeSelf();
        }
        throw;
    }
    parentOrStage(parent).insert(root);
    return root;
}

}  // namespace

// With no parent the root goes wherever parentOrStage() places a null parent.
std::shared_ptr<LayoutRoot> load(const std::string& path, const std::vector<std::string>& needs) {
    return build(nullptr, path, needs, nullptr);
}

std::shared_ptr<LayoutRoot> load(engine::Group* parent, const std::string& path,
                                 const std::vector<std::string>& needs) {
    return build(parent, path, needs, nullptr);
}

// Passes no list of needs; what must be present is left to the bind call on the given nodes.
std::shared_ptr<LayoutRoot> load(engine::Group* parent, const std::string& path, Nodes& nodes) {
    return build(parent, path, {}, &nodes);
}

int layoutFileReads() {
    return gReads;
}

}  // namespace ui
