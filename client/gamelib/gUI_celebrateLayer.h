#pragma once
// The layer of a celebration popup: a dialog above every scene whose mask takes all input,
// opened and closed without pop-in, pop-out or sound (each celebration has its own entrance),
// with its panel at the origin so that contents are placed in screen coordinates.
#include <memory>
#include <string>

#include "gamelib/gUI_dialog.h"
#include "ui/module/maskLayer.h"

namespace gUI::detail {

inline std::shared_ptr<Dialog> celebrationLayer(const std::string& name, double maskAlpha) {
    return openOverlay({.name = name, .maskAlpha = maskAlpha});
}

}  // namespace gUI::detail
