#pragma once
// Small helpers every screen uses: display liveness and release, optional callbacks, input
// blocking, UTF-8 counting and cutting, splitting, random tokens.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace common {

// Present, not removed from the display and not released by cleanGroups.
bool isExist(const engine::DisplayObject* object);
inline bool isExist(const engine::ObjectPtr& object) {
    return isExist(object.get());
}

// Releases a display tree: every child (deepest first, last child first); with mode 1 also
// the object itself, which is removed and marked dead. Any other mode leaves it, emptied.
void cleanGroups(const engine::ObjectPtr& object, int mode = 1);

// Every leaf (non-group object) of the tree, depth first, a group's children last to first.
void forEachGroup(const engine::ObjectPtr& object, const std::function<void(const engine::ObjectPtr&)>& fn);

// Calls fn when it holds a function; otherwise does nothing. The call runs on a copy, so the
// function may replace or clear the slot it was called from (a button's own release handler).
template <class Fn, class... Args>
void tryCall(const Fn& fn, Args&&... args) {
    if (!fn) return;
    Fn call = fn;
    call(std::forward<Args>(args)...);
}

// Swallows every tap and touch that reaches the object.
void setNoReturn(engine::DisplayObject& object);

// Characters of a UTF-8 text (a lead byte with its continuation bytes); stray bytes that cannot
// start a character are dropped.
std::vector<std::string> ustring(std::string_view text);
// Number of characters: the bytes outside 0x80-0xC1.
int ulen(std::string_view text);
// Width in half-width units: ASCII characters 1, all others 2.
int wlen(std::string_view text);
// Consecutive pieces of about n width units (n or n + 1; the last holds the rest).
std::vector<std::string> cut(std::string_view text, int n);
// Lines that fit maxWidth points when drawn in that font and size ("" = the system font).
std::vector<std::string> uWidth(std::string_view text, double maxWidth, double fontSize,
                                const std::string& font = "");

// Pieces between plain-text occurrences of sep, empty ones included; always at least one.
// An empty separator gives the whole text as the only piece.
std::vector<std::string> split(std::string_view text, std::string_view sep);

// 22 random lower-case hex digits grouped 8-4-4-4-2, joined by hyphens.
std::string generalGUID();

}  // namespace common
