#pragma once
// The servant card: rank background, half figure, level plate and name plate.
#include <memory>

#include "engine/display/DisplayObject.h"

namespace servantModel {

class ServantCard : public engine::Group {
  public:
    std::shared_ptr<engine::DisplayObject> imgName, mask, txtLv, imgLvBg;
};

}  // namespace servantModel
