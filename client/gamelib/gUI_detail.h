#pragma once
// What the shared builders have in common: modal layers above the whole stage, the pop-in and
// pop-out of their panels, numbers given as a number or a text.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "engine/display/DisplayObject.h"
#include "ui/module/group.h"

namespace gUI {

// A count or price as callers give it.
using NumOrText = std::variant<std::int64_t, double, std::string>;
std::string textOf(const NumOrText& value);

namespace detail {

// A group on top of the stage holding a black touch-swallowing mask at `maskAlpha`.
std::shared_ptr<ui::Group> modalLayer(double maskAlpha);
// A panel group at the centre of the content area, inside `layer`.
std::shared_ptr<ui::Group> centredPanel(engine::Group& layer);
// Plays "button", pops the panel out and then releases the whole layer.
void closeWithPopOut(const std::shared_ptr<engine::DisplayObject>& panel,
                     const std::shared_ptr<engine::DisplayObject>& layer, std::function<void()> then = {});
void playButton();
// A close control: pressed it scales down, released it runs `onClose`.
void setCloseTap(const engine::ObjectPtr& control, std::function<void()> onClose);

}  // namespace detail
}  // namespace gUI
