/*
 * Holds the registry that maps a screen name to its view, model factory and options, and carries a
 * screen from its enter request to a bound layout. Registration stores an entry here and hands the
 * engine a scene factory under the prefixed name. When that factory runs, the Screen constructor
 * takes a fresh or kept model from the registry, and only then is the layout loaded and its nodes
 * bound. On the model side, startEnter leads to reqEnter and sendEnter, and the reply passes
 * through mappingEnter before the caller's callback. The image preloaders read the same entries.
 */
#include "gamelib/Screen.h"

#include <algorithm>
#include <chrono>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/display/Factory.h"
#include "engine/fs/Fs.h"
#include "engine/core/Loop.h"
#include "engine/render/Texture.h"
#include "engine/time/Timer.h"
#include "gamelib/gFunc.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI.h"
#include "model/userModel.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/loader.h"

// Without a declared command the flag is the only result: `done` is dropped uncalled, and
// startEnter turns the flag into its false answer.
void SceneModel::reqEnter(EnterCallback done) {
    if (enterCommand_.empty()) {
        lacksEnter_ = true;
        return;
    }
    sendEnter(std::move(done));
}

void SceneModel::sendEnter(EnterCallback done) {
    sendEnter(std::move(done), nlohmann::json::object());
}

// Works on a copy of the given fields; anything but a JSON object counts as no fields. "cmd" is
// written last, so a "cmd" among the given fields cannot replace the declared command.
void SceneModel::sendEnter(EnterCallback done, const nlohmann::json& given) {
    nlohmann::json fields = given.is_object() ? given : nlohmann::json::object();
    fields["cmd"] = enterCommand_;
    // bind skips the body once the model is gone, so `this` is valid whenever it runs. The mapping
    // comes first because `done` may open a screen that draws from the model.
    gNet::call({.data = std::move(fields), .ackFunc = bind([this, done](const gNet::Reply* reply) {
                    mappingEnter(reply);
                    if (done) done(reply);
                })});
}

void SceneModel::mappingEnter(const gNet::Reply*) {}

nlohmann::json SceneModel::request(std::string_view cmd) {
    return {{"cmd", cmd}, {"guid", userModel::data.guid}};
}

// The flag is cleared first because a model may be started more than once, and it is read right
// after reqEnter returns. An override that never reaches the base reqEnter therefore counts as
// having an enter request.
bool SceneModel::startEnter(EnterCallback done) {
    lacksEnter_ = false;
    reqEnter(std::move(done));
    return !lacksEnter_;
}

namespace screens {

namespace {
constexpr std::string_view kModulePrefix = "scene.";

// A function-local static, because registrations run while other source files initialise their
// statics, in no fixed order; the first caller creates the map. Map nodes do not move, so an Entry
// pointer holds until that name is erased.
std::map<std::string, Entry>& registry() {
    static std::map<std::string, Entry> entries;
    return entries;
}

// Every model made through the registry knows the enter command its screen declares.
ModelFactory declaring(ModelFactory make, std::string enter) {
    // An empty factory must stay empty: wrapped in the lambda it would test as present, and a
    // screen without a model would seem to have one.
    if (!make) return make;
    return [make = std::move(make), enter = std::move(enter)] {
        auto model = make();
        if (model) model->setEnterCommand(enter);
        return model;
    };
}

// A failed build or create leaves the player where they were; they are told why.
void showFailure(const engine::composer::Failure& failure) {
    std::vector<std::string> lines = {"数据异常!", screenName(failure.scene)};
    // "layout <file>: missing node <path>": one piece a line, so that no line runs off the dialog.
    for (auto& piece : common::split(failure.message, ": ")) lines.push_back(piece);
    gUI::showTextOption({.texts = lines, .showType = 2, .fontSize = 24});
}

}  // namespace

// Registering a name again replaces the whole entry, its kept model included. The entry records
// whether there is a view before `view` is moved into the scene factory below.
bool registerScreen(const std::string& name, engine::composer::SceneFactory view, ModelFactory model,
                    bool isPop, ScreenOptions options, NodesFactory nodes) {
    Entry& e = registry()[name];
    e = Entry{name, declaring(std::move(model), options.enter), isPop, view != nullptr, options,
              std::move(nodes), nullptr};
    if (!view) return true;
    engine::composer::registerScene(
        std::string(kModulePrefix) + name, [name, layout = options.layout, view = std::move(view)] {
            // The layout is loaded after construction, not in the constructor, because
            // declaredNodes() is virtual and the nodes are members of the derived class. A scene
            // that is not a Screen passes through unchanged.
            auto scene = view();
            if (auto* screen = dynamic_cast<Screen*>(scene.get())) screen->loadLayout(name, layout);
            return scene;
        });
    return true;
}

void showLoadFailures() {
    engine::composer::setFailureListener(showFailure);
}

void unregisterScreen(const std::string& name) {
    registry().erase(name);
    engine::composer::unregisterScene(std::string(kModulePrefix) + name);
}

// Changes only the name, model factory and pop flag, so an existing entry keeps its view, options
// and kept model. The enter command comes from the options already there, and is empty for a new
// name.
bool registerModel(const std::string& name, ModelFactory model, bool isPop) {
    Entry& e = registry()[name];
    e.name = name;
    e.makeModel = declaring(std::move(model), e.options.enter);
    e.isPop = isPop;
    return true;
}

Entry* find(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}

std::string screenName(const std::string& moduleName) {
    if (moduleName.starts_with(kModulePrefix)) return moduleName.substr(kModulePrefix.size());
    return moduleName;
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& [name, e] : registry()) out.push_back(name);
    return out;
}

std::vector<std::string> screenNames() {
    std::vector<std::string> out;
    for (const auto& [name, e] : registry())
        if (e.hasView) out.push_back(name);
    return out;
}

std::string checkLayout(const std::string& name) {
    const Entry* e = find(name);
    if (!e || !e->hasView) return "no screen " + name;
    // A screen without a layout file passes only when it declares no nodes, the same rule
    // loadLayout enforces by throwing.
    if (e->options.layout.empty())
        return e->makeNodes ? "screen " + name + " declares layout nodes but no layout file" : "";
    auto nodes = e->makeNodes ? e->makeNodes() : nullptr;
    try {
        auto root = nodes ? ui::load(nullptr, e->options.layout, *nodes) : ui::load(e->options.layout);
        // The tree was built only to try the binding, so it is taken out again.
        root->removeSelf();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

// Drops only the registry's reference. A screen still open shares ownership and keeps its model
// until it goes; the next one built gets a new model.
void freeKeptModels() {
    for (auto& [name, e] : registry()) e.kept.reset();
}

}  // namespace screens

Screen::Screen() {
    const std::string own = screens::screenName(name());
    screens::Entry* entry = screens::find(own);
    if (!entry || !entry->makeModel) return;
    // A kept model is taken before getModel is asked, since getModel makes a new one on every
    // call.
    if (entry->options.modelLife == ModelLife::Run && entry->kept) {
        model_ = entry->kept;
        return;
    }
    // A full screen is the current scene while it is built and an overlay names itself, so both
    // come to the model of this screen's own name.
    model_ = gFunc::getModel(own);
    if (entry->options.modelLife == ModelLife::Run) entry->kept = model_;
}

// The result points into `params` and is valid only as long as they are. A missing key and a JSON
// null both give a null pointer.
const gNet::Reply* Screen::enterData(const engine::composer::Params& params) {
    if (!params.values.is_object()) return nullptr;
    auto it = params.values.find("enterData");
    if (it == params.values.end() || it->is_null()) return nullptr;
    return &*it;
}

namespace screens {
namespace {

// The image files a layout names, read once a run.
const std::vector<std::string>& layoutImages(const std::string& layout) {
    static std::map<std::string, std::vector<std::string>> known;
    // The entry is made before the file is read, so a layout that is missing or does not parse is
    // remembered as an empty list and not read again.
    auto [it, fresh] = known.try_emplace(layout);
    if (!fresh) return it->second;
    const auto text = engine::fs::readFile(engine::display::resolvePath(layout));
    // With exceptions turned off, bad JSON gives a discarded value, which is neither object nor
    // array, so the walk below ends at once.
    const auto tree = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    // A depth-first walk with its own stack. The pointers stay good because `tree` is not changed
    // during it.
    std::vector<const nlohmann::json*> open{&tree};
    while (!open.empty()) {
        const nlohmann::json* node = open.back();
        open.pop_back();
        if (node->is_object()) {
            if (auto p = node->find("Path"); p != node->end() && p->is_string()) {
                const std::string path = p->get<std::string>();
                if (path.ends_with(".png") || path.ends_with(".jpg")) it->second.push_back(path);
            }
        }
        if (node->is_structured())
            for (const auto& child : *node) open.push_back(&child);
    }
    // unique removes only neighbouring duplicates, hence the sort: b.png, a.png, b.png becomes
    // a.png, b.png, b.png and then a.png, b.png.
    std::sort(it->second.begin(), it->second.end());
    it->second.erase(std::unique(it->second.begin(), it->second.end()), it->second.end());
    return it->second;
}

// The layout's images and those the screen declares.
std::vector<std::string> imagesOf(const Entry& entry) {
    std::vector<std::string> out;
    // This copies the remembered list, so what is appended or moved out later does not touch it.
    if (!entry.options.layout.empty()) out = layoutImages(entry.options.layout);
    if (entry.options.images)
        for (auto& path : entry.options.images()) out.push_back(std::move(path));
    return out;
}

}  // namespace

void preloadImages(const std::string& name) {
    if (const Entry* entry = find(name))
        for (const auto& path : imagesOf(*entry)) engine::render::preloadImage(engine::display::resolvePath(path));
}

void preloadImagesAhead(const std::string& name, const life::Owner& owner) {
    const Entry* entry = find(name);
    if (!entry) return;
    auto paths = std::make_shared<std::vector<std::string>>(imagesOf(*entry));
    // Reversed so that taking paths cheaply from the back still loads them in their listed order.
    std::reverse(paths->begin(), paths->end());
    // Making an image's texture costs up to a few ms (the largest); a frame takes what fits.
    static constexpr auto kBudget = std::chrono::microseconds(2000);
    timelib::every(engine::loop::kFrameMs, owner, [paths](const engine::timer::TimerEvent& e) {
        const auto start = std::chrono::steady_clock::now();
        // The time is checked before an image, not during it, so a frame can overrun by one image.
        // With images of 0.8 ms, loads start at 0, 0.8 and 1.6 ms, and the frame stops at 2.4 ms.
        while (!paths->empty() && std::chrono::steady_clock::now() - start < kBudget) {
            engine::render::preloadImage(engine::display::resolvePath(paths->back()));
            paths->pop_back();
        }
        // The timer ends itself in the tick that empties the list; an empty list ends it on the
        // first tick.
        if (paths->empty()) engine::timer::cancel(e.id);
    });
}

}  // namespace screens

void Screen::loadLayout(const std::string& name, const std::string& path) {
    ui::Nodes* nodes = declaredNodes();
    if (path.empty()) {
        if (nodes) throw ui::KitError("screen " + name + " declares layout nodes but no layout file");
        return;
    }
    layout_ = nodes ? ui::load(view().get(), path, *nodes) : ui::load(view().get(), path);
}

void Screen::closeOverlay(const engine::composer::Params& params) {
    // Hides the overlay only if it is this screen, so another overlay now showing stays open. The
    // refresh callback is called in either case.
    if (engine::composer::getSceneName("overlay") == name()) engine::composer::hideOverlay();
    params.call("refresh");
}
