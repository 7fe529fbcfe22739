#include "gamelib/Screen.h"

#include <map>

#include <nlohmann/json.hpp>

#include "gamelib/gFunc.h"

void SceneModel::reqEnter(EnterCallback) {
    lacksEnter_ = true;
}

void SceneModel::mappingEnter(const gNet::Reply*) {}

bool SceneModel::startEnter(EnterCallback done) {
    lacksEnter_ = false;
    reqEnter(std::move(done));
    return !lacksEnter_;
}

namespace screens {

namespace {
constexpr std::string_view kModulePrefix = "scene.";

std::map<std::string, Entry>& registry() {
    static std::map<std::string, Entry> entries;
    return entries;
}
}  // namespace

bool registerScreen(const std::string& name, engine::composer::SceneFactory view, ModelFactory model,
                    bool isPop, ScreenOptions options) {
    Entry& e = registry()[name];
    e = Entry{name, std::move(model), isPop, options, nullptr};
    if (view) engine::composer::registerScene(std::string(kModulePrefix) + name, std::move(view));
    return true;
}

bool registerModel(const std::string& name, ModelFactory model, bool isPop) {
    Entry& e = registry()[name];
    e.name = name;
    e.makeModel = std::move(model);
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

void freeKeptModels() {
    for (auto& [name, e] : registry()) e.kept.reset();
}

}  // namespace screens

Screen::Screen() {
    const std::string own = screens::screenName(name());
    screens::Entry* entry = screens::find(own);
    if (!entry || !entry->makeModel) return;
    if (entry->options.modelLife == ModelLife::Run && entry->kept) {
        model_ = entry->kept;
        return;
    }
    // A full screen is the current scene while it is built and an overlay names itself, so both
    // come to the model of this screen's own name.
    model_ = gFunc::getModel(own);
    if (entry->options.modelLife == ModelLife::Run) entry->kept = model_;
}

const gNet::Reply* Screen::enterData(const engine::composer::Params& params) {
    if (!params.values.is_object()) return nullptr;
    auto it = params.values.find("enterData");
    if (it == params.values.end() || it->is_null()) return nullptr;
    return &*it;
}

void Screen::closeOverlay(const engine::composer::Params& params) {
    if (engine::composer::getSceneName("overlay") == name()) engine::composer::hideOverlay();
    params.call("refresh");
}
