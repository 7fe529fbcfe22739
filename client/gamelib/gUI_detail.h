#pragma once
// What the shared builders have in common: the button sound, close controls, numbers given as
// a number or a text (dialogs themselves: gamelib/gUI_dialog.h).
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

void playButton();
// A close control: pressed it scales down, released it runs `onClose`.
void setCloseTap(const engine::ObjectPtr& control, std::function<void()> onClose);

}  // namespace detail
}  // namespace gUI
