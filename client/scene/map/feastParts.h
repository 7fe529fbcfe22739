#pragma once
// Pieces the banquet screens share: bubbles, the ingot line of the dialogs, the check box, the
// countdown text and the signed scores.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/Text.h"
#include "ui/module/group.h"

namespace scene::map::feast {

inline constexpr double kContentHeight = 1334;

// A bubble with one line of text "txtBubble"; named group at (x, y).
std::shared_ptr<ui::Group> bubble(engine::Group* parent, const std::string& name, const std::string& text, double x, double y,
                                  double size = 24);
// "元宝" and the player's ingots, centred at (x, y).
void ingots(engine::Group* parent, double x, double y);
// A check box with its label; onChange(on) after each tap.
std::shared_ptr<ui::Group> checkBox(engine::Group* parent, const std::string& name, const std::string& label, double x, double y,
                                    bool on, std::function<void(bool)> onChange);
// hh:mm:ss of the seconds left, 00:00:00 at or below 0.
std::string hhmmss(int64_t seconds);
// A countdown in `text` to the game time `end`; `onZero` on the first tick after it read
// 00:00:00 (never when it already did at the start). Stops with the text.
void countdownTo(const std::shared_ptr<engine::Text>& text, int64_t end, std::function<void()> onZero = {});
// The text at a path below the object, or null.
std::shared_ptr<engine::Text> textAt(const engine::ObjectPtr& root, const std::string& path);
// "+N" for 0 and more, else the negative number.
std::string signedScore(int64_t score);

}  // namespace scene::map::feast
