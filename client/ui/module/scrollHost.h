#pragma once
// What a button or check box in a scrolling list needs of the list: to take over a dragging
// finger and to stop where it is when the list is pressed. The list is the kit's scroll view
// or the platform's scroll or table view.
#include <concepts>
#include <memory>

#include "engine/display/DisplayObject.h"

namespace engine::widget {
class ScrollView;
}

namespace ui {

class ScrollHost {
public:
    virtual ~ScrollHost() = default;
    // Takes over a touch in progress as if it had begun on the list.
    virtual void takeFocus(const engine::Event& event) = 0;
    // Stops a fling: an animated move to the current position with time 0.
    virtual void holdPosition() = 0;
};

// A weak reference to the enclosing list; empty (or gone) means the widget is in no list.
class ScrollRef {
public:
    ScrollRef() = default;
    template <class T>
        requires std::derived_from<T, ScrollHost>
    ScrollRef(const std::shared_ptr<T>& host) : host_(std::shared_ptr<ScrollHost>(host)) {}
    template <class T>
        requires std::derived_from<T, engine::widget::ScrollView>
    ScrollRef(const std::shared_ptr<T>& view) : platform_(std::shared_ptr<engine::widget::ScrollView>(view)) {}

    explicit operator bool() const;
    void takeFocus(const engine::Event& event) const;
    void holdPosition() const;

private:
    std::weak_ptr<ScrollHost> host_;
    std::weak_ptr<engine::widget::ScrollView> platform_;
};

}  // namespace ui
