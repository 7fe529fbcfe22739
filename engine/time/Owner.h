#pragma once
// Engine internal: the display object a timer, listener or transition serves.
#include <memory>

#include "engine/display/DisplayObject.h"

namespace engine::detail {

class OwnerRef {
  public:
    OwnerRef() = default;
    explicit OwnerRef(std::weak_ptr<DisplayObject> owner)
        : ref_(std::move(owner)),
          bound_(ref_.owner_before(std::weak_ptr<DisplayObject>{}) ||
                 std::weak_ptr<DisplayObject>{}.owner_before(ref_)) {}
    // No owner given, or the owner is a live object.
    bool alive() const { return !bound_ || isAlive(ref_); }
    bool bound() const { return bound_; }
    std::shared_ptr<DisplayObject> lock() const { return ref_.lock(); }
    bool is(const DisplayObject* object) const {
        auto p = ref_.lock();
        return p && p.get() == object;
    }

  private:
    std::weak_ptr<DisplayObject> ref_;
    bool bound_ = false;
};

}  // namespace engine::detail
