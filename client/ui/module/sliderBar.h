#pragma once
// A draggable cursor over a bar whose fill shows from the left end up to the cursor.
#include <functional>
#include <memory>

#include "ui/ui.h"

namespace ui {

class SliderBar;

struct SliderEvent {
    double value = 0;
    SliderBar* target = nullptr;
};

struct SliderBarOptions {
    ImageSource backBox{}, backProgress{}, cursorDefault{}, cursorOver{};
    double value = 100;
    std::function<void(const SliderEvent&)> onListener{};  // on every drag move
    engine::Group* parent = nullptr;
};

class SliderBar : public engine::Group, public Widget {
  public:
    const char* className() const override { return "SliderBar"; }

    engine::ObjectPtr backBox, backProgress;
    engine::GroupPtr cursor;
    engine::ObjectPtr cursorDefault, cursorOver;
    // Percent 0..100. Assigning it only stores the number; setValue moves the cursor.
    double value = 100;
    double _scrollWidth = 0;  // travel of the cursor, centred on the origin
    std::function<void(const SliderEvent&)> _onListener;

    void setValue(double value);
    double getValue() const { return value; }
    void setScrollWidth(double width);
    void markDeadInternal() override;  // drops the callback

  private:
    friend std::shared_ptr<SliderBar> newSliderBar(const SliderBarOptions& options);
    bool onCursorTouch(const engine::Event& event);
    double grabOffset_ = 0;
};

std::shared_ptr<SliderBar> newSliderBar(const SliderBarOptions& options);

}  // namespace ui
