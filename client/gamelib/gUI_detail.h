#pragma once
// What the shared builders have in common: the button sound, close controls, numbers given as
// a number or a text (dialogs themselves: gamelib/gUI_dialog.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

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

// A number another player's data carries (a level, an id) as an integer: a whole JSON number or
// a text of ASCII digits, from 0 to 999999999. Anything else is absent, so that only a checked
// integer ever becomes part of an image path.
std::optional<std::int64_t> peerInteger(const nlohmann::json& value);
// A text another player's data carries, drawn as it stands: a text, a whole number written out,
// else "".
std::string peerText(const nlohmann::json& value);

}  // namespace detail
}  // namespace gUI
