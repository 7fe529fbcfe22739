#pragma once
// An item icon with its count.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/display/DisplayObject.h"
#include "engine/display/Text.h"

namespace propModel {

class PropIcon : public engine::Group {
  public:
    explicit PropIcon(int propID) : propID_(propID) {}
    // Rebuilds the icon and its count (default: the player's count now).
    void refresh(std::optional<int64_t> n = std::nullopt);
    std::shared_ptr<engine::Text> imgNum;

  private:
    int propID_;
};

}  // namespace propModel
