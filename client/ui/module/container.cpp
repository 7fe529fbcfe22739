/*
 * Creates a clipping container of the given size directly on the stage.
 */
#include "ui/module/container.h"

namespace ui {

std::shared_ptr<Container> newContainer(double width, double height) {
    auto container = std::make_shared<Container>(width, height);
    engine::stage()->insert(container);
    return container;
}

}  // namespace ui
