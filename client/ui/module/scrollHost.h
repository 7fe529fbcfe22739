#pragma once
// What a button or check box in a scrolling list needs of the list: to take over a dragging
// finger and to stop where it is when the list is pressed.
#include "engine/display/DisplayObject.h"

namespace ui {

class ScrollHost {
public:
    virtual ~ScrollHost() = default;
    // Takes over a touch in progress as if it had begun on the list.
    virtual void takeFocus(const engine::Event& event) = 0;
    // Stops a fling: an animated move to the current position with time 0.
    virtual void holdPosition() = 0;
};

}  // namespace ui
