#pragma once
// What the shared builders have in common: modal layers above the whole stage, the pop-in and
// pop-out of their panels, numbers given as a number or a text.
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

// A number another player's data carries (a level, an id) as an integer: a whole JSON number or
// a text of ASCII digits, from 0 to 999999999. Anything else is absent, so that only a checked
// integer ever becomes part of an image path.
std::optional<std::int64_t> peerInteger(const nlohmann::json& value);
// A text another player's data carries, drawn as it stands: a text, a whole number written out,
// else "".
std::string peerText(const nlohmann::json& value);

}  // namespace detail
}  // namespace gUI
