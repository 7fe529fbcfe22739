/*
 * Forwards each call to whichever kind of list the reference was made from, locking the weak
 * pointer while it runs. With neither list alive the calls do nothing.
 */
#include "ui/module/scrollHost.h"

#include "engine/widget/ScrollView.h"

namespace ui {

ScrollRef::operator bool() const {
    auto view = platform_.lock();
    // A platform view can still be owned somewhere after it has died, so a successful lock alone
    // is not enough.
    return host_.lock() != nullptr || (view && !view->isDead());
}

void ScrollRef::takeFocus(const engine::Event& event) const {
    if (auto host = host_.lock()) return host->takeFocus(event);
    if (auto view = platform_.lock(); view && !view->isDead()) view->takeFocus(event);
}

void ScrollRef::holdPosition() const {
    if (auto host = host_.lock()) return host->holdPosition();
    if (auto view = platform_.lock(); view && !view->isDead()) {
        const engine::Point at = view->getContentPosition();
        engine::widget::ScrollToOptions here;
        here.x = at.x;
        here.y = at.y;
        here.time = 0;
        view->scrollToPosition(here);
    }
}

}  // namespace ui
