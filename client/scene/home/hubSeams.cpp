// The chat bar is the chat's own. Stand-ins until the celebrations are built: the arrival popup
// takes every touch and closes on a tap, the unlock show draws nothing.
#include "scene/home/hubSeams.h"

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "gamelib/gUI_chat.h"
#include "gamelib/gUI_dialog.h"

namespace hubSeams {

void showUnLockServant(bool) {}

void marryAnimations(int wifeID, std::function<void()> onClose) {
    auto dialog = gUI::openDialog({.name = "wifeArrivalPlaceholder", .maskAlpha = 0.7, .maskCloses = true,
                                   .onClose = std::move(onClose)});
    if (auto img = engine::display::newImage(dialog->panel.get(),
                                             "assets/image/wives/role/" + std::to_string(wifeID) + ".png"))
        img->name = "imgWife";
}

void worldChatBar(engine::Group* parent) { gUI::chatSystem(parent, 1); }

}  // namespace hubSeams
