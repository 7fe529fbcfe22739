#pragma once
// A black rectangle over the whole content area that swallows every tap and touch reaching it.
// Modal panels sit over one: 0.7 or 0.8 to dim, 0.01 only to block.
#include <memory>

#include "engine/display/Rect.h"
#include "ui/ui.h"

namespace ui {

class MaskLayer : public engine::Rect, public Widget {
  public:
    MaskLayer();
    const char* className() const override { return "MaskLayer"; }
};

// On the stage at the given alpha.
std::shared_ptr<MaskLayer> newMaskLayer(double alpha);
// In parent (default the stage); alpha 0.01 (invisible, still blocking) unless given.
std::shared_ptr<MaskLayer> newMaskLayer(engine::Group* parent = nullptr, double alpha = kBlockerAlpha);

}  // namespace ui
