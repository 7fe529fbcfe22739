/*
 * Keeps a cursor, the mask over the fill and a percentage in step. A drag on the cursor becomes a
 * position, then a percentage, and goes through setValue, which places both cursor and mask before
 * the listener is told. Positions run from minus half to plus half of _scrollWidth.
 */
#include "ui/module/sliderBar.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "ui/module/button.h"

namespace ui {

// With a travel of 200, a value of 75 gives 200 * 75 / 100 - 100 = 50. The listener is not called
// from here, so a value set by code raises no event.
void SliderBar::setValue(double v) {
    value = std::clamp(v, 0.0, 100.0);
    const double position = _scrollWidth * value / 100 - _scrollWidth / 2;
    backProgress->maskX = position;
    cursor->x = position;
}

void SliderBar::setScrollWidth(double width) {
    _scrollWidth = width;
    setValue(value);
}

void SliderBar::markDeadInternal() {
    engine::Group::markDeadInternal();
    _onListener = nullptr;
}

bool SliderBar::onCursorTouch(const engine::Event& event) {
    if (event.phase == "began") {
        engine::input::setFocus(cursor, event.id);
        // Keeps the cursor from jumping to the finger: pressed at 53 with the cursor at 50, the
        // offset is 3, and a move to 73 puts the cursor at 70.
        grabOffset_ = event.x - cursor->x;
        cursorOver->isVisible = true;
        return true;
    }
    // Only the touch that took the focus may drag or release the cursor; others are consumed
    // without effect.
    if (engine::input::focus(event.id) != cursor) return true;
    if (event.phase == "moved") {
        const double half = _scrollWidth / 2;
        const double x = std::clamp(event.x - grabOffset_, -half, half);
        // The reverse of setValue: x 50 on a travel of 200 gives (50 + 100) / 200 * 100 = 75. The
        // test avoids a division by zero.
        setValue(_scrollWidth > 0 ? (x + half) / _scrollWidth * 100 : 0);
        tryCall(_onListener, SliderEvent{value, this});
    } else {
        cursorOver->isVisible = false;
        engine::input::setFocus(nullptr, event.id);
    }
    return true;
}

std::shared_ptr<SliderBar> newSliderBar(const SliderBarOptions& options) {
    auto slider = std::make_shared<SliderBar>();
    parentOrStage(options.parent).insert(slider);
    slider->_onListener = options.onListener;
    slider->backBox = parseImage(options.backBox);
    slider->backProgress = parseImage(options.backProgress);
    slider->insert(slider->backBox);
    slider->insert(slider->backProgress);
    for (auto* o : {slider->backBox.get(), slider->backProgress.get()}) o->x = o->y = 0;
    slider->backProgress->setMask(kMaskPath);
    slider->backProgress->maskScaleX = slider->backProgress->maskScaleY = 4;
    slider->backProgress->maskX = 0;
    slider->cursor = std::make_shared<engine::Group>();
    slider->insert(slider->cursor);
    slider->cursorDefault = parseImage(options.cursorDefault);
    slider->cursorOver = parseImage(options.cursorOver);
    for (auto* o : {&slider->cursorDefault, &slider->cursorOver}) {
        (*o)->x = (*o)->y = 0;
        slider->cursor->insert(*o);
    }
    slider->cursorOver->isVisible = false;
    // A shared pointer in the listener would form a cycle, since the slider owns the cursor and
    // the cursor its listener.
    auto* raw = slider.get();
    slider->cursor->addEventListener("touch", [raw](engine::Event& e) { return raw->onCursorTouch(e); });
    detail::swallowTaps(*slider->cursor);
    slider->_scrollWidth = widthOf(*slider);
    // The fill shows left of the mask's centre line, which follows the cursor: a small mask
    // image is scaled up until its white half reaches the far end of the bar.
    if (const auto& mask = slider->backProgress->maskImage(); mask && mask->width > 0) {
        // For a 128 wide mask, a travel of 400 gives 2 * 408 / 128 = 6.375, while 200 gives 3.25
        // and stays at 4.
        const double cover = std::max(4.0, 2 * (slider->_scrollWidth + 8) / mask->width);
        slider->backProgress->maskScaleX = slider->backProgress->maskScaleY = cover;
    }
    slider->setValue(options.value);
    return slider;
}

}  // namespace ui
