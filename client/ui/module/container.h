#pragma once
// A clipping rectangle centred on its origin; touches outside it never reach its children.
#include <memory>

#include "engine/display/Container.h"
#include "ui/module/group.h"

namespace ui {

class Container : public engine::Container, public Widget, public NamedChildren {
  public:
    Container(double w, double h) : engine::Container(w, h) {}
    const char* className() const override { return "Container"; }
};

// Made on the stage.
std::shared_ptr<Container> newContainer(double width, double height);

}  // namespace ui
