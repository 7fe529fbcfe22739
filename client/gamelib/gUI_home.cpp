// The top and bottom bars of the home hub and the city map, and the return to whichever of them
// the player last stood on.
#include "gamelib/gUI_home.h"

#include <algorithm>

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_popups.h"
#include "model/userModel.h"
#include "ui/module/button.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "util/numlib.h"

namespace gUI {

namespace {

// Looks only at direct children and returns the first match, or null. A null parent or an object
// that is not a group also gives null, because the cast fails, so calls can be nested without a
// check between them.
engine::ObjectPtr childNamed(const engine::ObjectPtr& parent, const std::string& name) {
    auto g = std::dynamic_pointer_cast<engine::Group>(parent);
    if (!g) return nullptr;
    for (const auto& c : g->children())
        if (c && c->name == name) return c;
    return nullptr;
}


// Does nothing when the object is null or is not a Text, so the result of childNamed can be passed
// straight in.
void setText(const engine::ObjectPtr& obj, const std::string& text) {
    if (auto t = std::dynamic_pointer_cast<engine::Text>(obj)) t->setText(text);
}

// A record field shown by the resource row of that name.
std::optional<int64_t> resourceValue(const std::string& field) {
    const auto& d = userModel::data;
    // Maps row names to pointers to members. The map is built on the first call, while the value
    // is read from userModel::data on each call, so it is always current. A name missing here
    // yields nullopt, and homeTop then leaves that row's text alone.
    static const std::map<std::string, const int64_t userModel::Data::*> fields = {
        {"food", &userModel::Data::food},       {"money", &userModel::Data::money},
        {"soldier", &userModel::Data::soldier}, {"gold", &userModel::Data::gold},
        {"exp", &userModel::Data::exp},         {"RMB", &userModel::Data::RMB},
        {"vipLV", &userModel::Data::vipLV},     {"officeLV", &userModel::Data::officeLV},
        {"influence", &userModel::Data::influence}};
    auto it = fields.find(field);
    if (it == fields.end()) return std::nullopt;
    return d.*(it->second);
}

}  // namespace

// Does the one-time wiring first, then hands back a closure for the parts that change. The head,
// the level-up effect and the office image are inserted outside that closure, so refresh does not
// redraw them, and a second homeTop on the same bar would insert them again. A null bar yields an
// empty function, which the caller can still call.
std::function<void()> homeTop(const std::shared_ptr<engine::Group>& top) {
    if (!top) return [] {};
    // The screen keeps the returned closure, so it holds the bar weakly; a shared pointer there
    // would keep the bar alive for as long as the closure exists.
    std::weak_ptr<engine::Group> weak = top;
    if (auto recharge = std::dynamic_pointer_cast<ui::Button>(childNamed(top, "btnRecharge"))) {
        recharge->setBounds({.width = 100, .height = 80});
        recharge->_onRelease = [](const engine::Event&) { gFunc::gotoScene("home.rechargeView"); };
    }
    if (auto head = std::dynamic_pointer_cast<engine::Group>(childNamed(top, "gHead"))) {
        if (userModel::getIsCanUp()) {
            // Inserted before the face, so it comes earlier in the head group's child order.
            auto lvUp = newSpineRole({.sprineName = "lvUp", .x = 0, .y = -50});
            if (lvUp) {
                head->insert(lvUp);
                lvUp->name = "lvUp";
            }
        }
        if (auto face = userModel::createHead()) {
            head->insert(face);
            face->name = "head";
            // The face hangs from its bottom centre, placed at (0, 3) in the head group, so a
            // picture of another height grows upwards from the same foot.
            face->anchorX = 0.5;
            face->anchorY = 1;
            face->x = 0;
            face->y = 3;
            gFunc::setTap(face, [] {
                gMusic::playEffect("button");
                gFunc::gotoScene("home.userView");
            });
        }
    }
    if (auto office = std::dynamic_pointer_cast<engine::Group>(childNamed(top, "gOffice"))) {
        if (auto img = userModel::createOfficeNameImg()) {
            office->insert(img);
            img->name = "imgOffice";
            img->anchorX = 0;
            img->anchorY = 0.5;
        }
    }
    auto refresh = [weak] {
        auto t = weak.lock();
        // Both tests are needed: the pointer can still lock while the bar has already been removed
        // from the screen.
        if (!t || t->isDead()) return;
        setText(childNamed(t, "txtNickName"), userModel::data.nickName);
        if (auto inf = std::dynamic_pointer_cast<engine::Group>(childNamed(t, "gInfluence"))) {
            // The number is built from new images each time, so the old digits must go first or
            // they would pile up under the new ones.
            common::cleanGroups(inf, 0);
            createNumImg({.num = numlib::Y(userModel::getInfluence()), .imgType = 1, .xSpan = 3, .parent = inf.get()});
        }
        if (auto res = std::dynamic_pointer_cast<engine::Group>(childNamed(t, "gResource"))) {
            for (const auto& row : res->children()) {
                auto value = resourceValue(row->name);
                if (!value) continue;
                // These three are shortened by numlib::Y; the other known rows print every digit.
                const bool big = row->name == "food" || row->name == "money" || row->name == "soldier";
                setText(childNamed(row, "txtValue"), big ? numlib::Y(*value) : std::to_string(*value));
            }
        }
    };
    refresh();
    return refresh;
}

// Dots are computed at the moment of the call and do not follow the record by themselves, so call
// this again after the record changes. A bar without gButton is left untouched, and a missing
// button is skipped without affecting the rest.
void homeBottom(engine::Group*, const std::shared_ptr<engine::Group>& bottom) {
    auto buttons = childNamed(bottom, "gButton");
    if (!buttons) return;
    struct Entry {
        std::string node;
        std::function<int64_t()> red;
        const char* sound;
        const char* scene;
    };
    // Slots count from 1: slot(8) reads f[7], and gives 0 while the list has only seven entries.
    // The argument must be at least 1, since 0 would index before the start.
    auto slot = [](std::size_t s) {
        return [s]() -> int64_t {
            const auto& f = userModel::sceneData.isAddRed;
            return s <= f.size() ? f[s - 1] : 0;
        };
    };
    const Entry entries[] = {
        {"gBtn1", [] { return int64_t(userModel::data.needShowServantRed.empty() ? 0 : 1); }, "button",
         "home.servantView"},
        {"gBtn2", [] { return int64_t(0); }, nullptr, "home.propsView"},
        {"gBtn3", slot(8), "button", "home.missionView"},
        {"gBtn4", slot(9), "button", "map.archiveView"},
        {"gBtn5", [] { return int64_t(0); }, nullptr, "home.shopView"},
        {"gBtn6", slot(10), "button", "active.activeView"},
    };
    // A null sound means a tap that changes the scene silently.
    for (const auto& e : entries) {
        auto btn = childNamed(buttons, e.node);
        if (!btn) continue;
        // Only the exact value 1 shows the dot; any other number hides it.
        if (auto red = childNamed(btn, "imgRed")) red->isVisible = e.red() == 1;
        if (auto img = childNamed(btn, "imgBtn")) {
            // Copied into strings for the tap handler, which outlives the local table. The null
            // test comes first because a std::string must not be built from a null pointer.
            std::string sound = e.sound ? e.sound : "", scene = e.scene;
            gFunc::setTap(img, [sound, scene] {
                if (!sound.empty()) gMusic::playEffect(sound);
                gFunc::gotoScene(scene);
            });
        }
    }
}

// Images that fail to load are skipped, so the group may hold fewer clouds than the options list,
// or none.
Clouds driftClouds(engine::Group* parent, const CloudsOptions& options) {
    auto group = engine::display::newGroup(parent);
    group->name = "clouds";
    struct Cloud {
        std::shared_ptr<engine::Image> img;
        double speed;
    };
    // Shared with the frame handler, which goes on changing positions and speeds after this
    // function has returned.
    auto state = std::make_shared<std::vector<Cloud>>();
    for (const auto& [path, at] : options.clouds) {
        auto img = engine::display::newImage(group.get(), path);
        if (!img) continue;
        img->name = "imgCloud";
        img->alpha = 0.9;
        if (options.topLeft) img->anchorX = img->anchorY = 0;
        img->x = at.x;
        img->y = at.y;
        state->push_back({img, static_cast<double>(fix::random(100, 600)) / 1000.0});
    }
    // The handler gets copies, because options is only a reference and may be gone by the first
    // frame.
    const double wrap = options.wrapBeyond;
    auto restart = options.restartX;
    const auto listener = timelib::onFrame(group, [state, wrap, restart](const engine::frame::FrameEvent&) {
        for (auto& c : *state) {
            // The step is per frame, not per second: at speed 0.5 a cloud moves 30 points in 60
            // frames, however long those take.
            c.img->x += c.speed;
            if (c.img->x > wrap) {
                // Without restartX a cloud starts again at x = 0. A callback can use the width to
                // begin further left, for instance at minus the width.
                c.img->x = restart ? restart(c.img->width()) : 0;
                c.speed = fix::random() + 0.2;
            }
        }
    });
    return {group, listener};
}

void homeORmap() { gFunc::gotoScene(userModel::sceneData.inHome ? "home.homeView" : "map.mapView"); }

}  // namespace gUI
