#pragma once
// Per-frame listeners ("enterFrame"), run in the Frame phase after timers and transitions.
// Listeners may add and remove listeners while running: an added one runs from the next
// frame, a removed one does not run again, not even later in the same frame.
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {
class DisplayObject;
}

namespace engine::frame {

using FrameListenerId = std::uint64_t;

struct FrameEvent {
    double time = 0;          // loop clock, ms
    std::uint64_t frame = 0;  // frame number
    double delta = 0;         // ms since the previous frame
};

using FrameListener = std::function<void(const FrameEvent&)>;

// With an owner, the listener is dropped once the owner is dead and never runs after that.
FrameListenerId addListener(FrameListener listener, std::weak_ptr<DisplayObject> owner = {});
void removeListener(FrameListenerId id);
bool hasListener(FrameListenerId id);

}  // namespace engine::frame
