// Stand-ins until the celebrations and the chat are built: the arrival popup takes every touch
// and closes on a tap, the unlock show and the chat bar draw nothing.
#include "scene/home/hubSeams.h"

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "gamelib/gDebug.h"

namespace hubSeams {

void showUnLockServant(bool) {}

void marryAnimations(int wifeID, std::function<void()> onClose) {
    auto layer = engine::display::newGroup();
    layer->name = "wifeArrivalPlaceholder";
    auto mask = engine::display::newRect(layer.get(), engine::kContentWidth / 2, engine::kContentHeight / 2,
                                         engine::kContentWidth, engine::kContentHeight);
    mask->setFillColor(0, 0, 0, 1);
    mask->alpha = 0.7;
    mask->name = "mask";
    if (auto img = engine::display::newImage(layer.get(), "assets/image/wives/role/" + std::to_string(wifeID) + ".png",
                                             engine::kContentWidth / 2, engine::kContentHeight / 2))
        img->name = "imgWife";
    std::weak_ptr<engine::Group> weak = layer;
    mask->addEventListener("touch", [](engine::Event&) { return true; });
    mask->addEventListener("tap", [weak, onClose](engine::Event&) {
        auto l = weak.lock();
        if (!l || l->isDead()) return true;
        l->removeSelf();
        if (onClose) onClose();
        return true;
    });
}

void worldChatBar(engine::Group* parent) {
    auto g = engine::display::newGroup(parent);
    g->name = "chatBarPlaceholder";
}

}  // namespace hubSeams
