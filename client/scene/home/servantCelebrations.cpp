/*
 * Builds a text banner for a miracle that removes itself; the halo popup yields no group at all.
 */
#include "scene/home/servantCelebrations.h"

#include "engine/display/Text.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "model/modelTables.h"
#include "tools/timelib.h"

namespace scene::home::servantCelebrations {

std::shared_ptr<ui::Group> miracle(int miracleID) {
    // Created without a parent, so placing it is up to the caller.
    auto banner = ui::newGroup(nullptr);
    banner->name = "miracleBanner";
    const auto text = modelTables::textField(modelTables::cfgRow("miracle", miracleID), "text");
    auto line = fix::newText({.parent = banner.get(), .text = text, .fontSize = 28});
    line->name = "txtMiracle";
    gColor::setColor(line, "yellow");
    timelib::after(5000, banner, [banner] { banner->removeSelf(); });
    return banner;
}

// Callers must accept null here, whatever the arguments.
std::shared_ptr<ui::Group> upgradeHalo(int, int, int) {
    return nullptr;
}

}  // namespace scene::home::servantCelebrations
