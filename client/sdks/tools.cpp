/*
 * Puts up a full-screen waiting spinner, releases display groups, and runs a text box that swaps
 * between drawn labels and a native input field. One file-level pointer holds the spinner's group;
 * showing, hiding and the shown check all work on it. In the text box text_ is the plain value,
 * and setText redraws the labels from it. A touch released inside the box leads to click, which
 * lays a native field over the hidden labels; the field's ended or submitted event copies the text
 * back, shows the labels again and removes the field.
 */
#include "sdks/tools.h"

#include "engine/display/Container.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/input/Input.h"
#include "engine/time/Transition.h"
#include "engine/widget/TextField.h"
#include "gamelib/fix.h"
#include "tools/common.h"

namespace tools {

namespace {

constexpr double kMidX = engine::kContentWidth / 2;
constexpr double kMidY = engine::kContentHeight / 2;

// The spinner's group; only one exists.
std::shared_ptr<engine::Group> loadGrouop;

}  // namespace

std::shared_ptr<engine::Group> showLoading() {
    // Without this the pointer would be overwritten below, and hideLoading could no longer reach
    // the older group and its touch mask.
    hideLoading();
    auto group = engine::display::newGroup();
    group->name = "sdkLoading";
    // The mask swallows every touch while a request is out.
    auto mask =
        engine::display::newRect(group.get(), kMidX, kMidY, engine::kContentWidth, engine::kContentHeight);
    mask->setFillColor(0, 0, 0, 0.01);
    mask->addEventListener("touch", [](engine::Event&) { return true; });
    mask->addEventListener("tap", [](engine::Event&) { return true; });
    auto square = engine::display::newRoundedRect(group.get(), kMidX, kMidY, 100, 100, 20);
    square->setFillColor(0, 0, 0, 0.5);
    // When no image comes back, the mask and the dark square still show, just without a wheel.
    if (auto wheel = fix::newImage(group.get(), "sdks/assets/loading.png", kMidX, kMidY)) {
        engine::transition::to(wheel, {.props = {{"rotation", 360}}, .time = 2000, .iterations = 0});
    }
    loadGrouop = group;
    return group;
}

void hideLoading() {
    if (loadGrouop) cleanGroups(loadGrouop);
    loadGrouop.reset();
}

bool isLoadingShown() {
    // The group can be removed from the display by other code while the pointer still holds it, so
    // a set pointer alone is not enough.
    return loadGrouop && !loadGrouop->isDead();
}

bool cleanGroups(const std::shared_ptr<engine::DisplayObject>& object, int level) {
    // The same release as the kit's; only the level and the answer are the account box's own.
    if (!object) return false;
    // Read before the release because the answer depends on it. A group with level 0 passes 0 and
    // stays; level 3 passes 1; an object that is no group passes 1 whatever the level, so it is
    // removed even at level 0.
    const bool isGroup = object->asGroup() != nullptr;
    common::cleanGroups(object, isGroup && level <= 0 ? 0 : 1);
    return !isGroup;
}

std::string maskedText(const std::string& text, bool isSecure) {
    return isSecure ? std::string(text.size(), '*') : text;
}

InputText::InputText(const InputTextOptions& o, engine::Group* parent) : options_(o), text_(o.text) {
    container = engine::display::newContainer(parent, o.width, o.height, o.x, o.y);
    area_ = engine::display::newRect(container.get(), 0, 0, o.width, o.height);
    area_->setFillColor(1, 1, 1, 0.01);
    const std::string font = o.font.empty() ? engine::kSystemFont : o.font;
    // Children are placed from the container's centre: with a width of 200 the text starts at x
    // -100, the left edge, and anchorX 0 makes it grow rightwards.
    label_ = engine::display::newText(
        {.parent = container.get(), .x = -o.width / 2, .font = font, .fontSize = o.size});
    label_->anchorX = 0;
    label_->setFillColor(o.textColor.r, o.textColor.g, o.textColor.b, o.textColor.a);
    holder_ = engine::display::newText(
        {.parent = container.get(), .text = o.holder, .x = -o.width / 2, .font = font, .fontSize = o.size});
    holder_->anchorX = 0;
    holder_->setFillColor(o.holderColor.r, o.holderColor.g, o.holderColor.b, o.holderColor.a);
    // The area owns this listener, so a strong pointer in it would keep the area alive through
    // itself.
    std::weak_ptr<engine::Rect> weakArea = area_;
    area_->addEventListener(
        "touch", life::bind(life_.owner(), [this, weakArea](engine::Event& e) {
            auto area = weakArea.lock();
            if (!area) return true;
            if (e.phase == "began") {
                engine::input::setFocus(area, e.id);
            } else if (e.phase == "ended" || e.phase == "cancelled") {
                engine::input::setFocus(nullptr, e.id);
                const auto b = area->contentBounds();
                // A cancelled touch, or a finger lifted outside the box, gives up the focus
                // without opening the field.
                if (e.phase == "ended" && e.x >= b.xMin && e.x <= b.xMax && e.y >= b.yMin && e.y <= b.yMax)
                    click();
            }
            return true;
        }));
    area_->addEventListener("tap", [](engine::Event&) { return true; });
    setText(text_);
}

void InputText::setText(std::string text) {
    text_ = std::move(text);
    label_->setText(maskedText(text_, options_.isSecure));
    // While a field is open both labels stay hidden; otherwise exactly one shows, the placeholder
    // for empty text.
    label_->isVisible = !text_.empty() && !field_;
    holder_->isVisible = text_.empty() && !field_;
}

std::string InputText::shownText() const {
    if (field_) return text_;
    return text_.empty() ? options_.holder : maskedText(text_, options_.isSecure);
}

void InputText::click() {
    if (field_ || !container || container->isDead()) return;
    // Inside the box, so that it moves and clips with it.
    engine::widget::TextFieldOptions fo;
    fo.parent = container.get();
    fo.width = options_.width;
    fo.height = options_.height;
    fo.text = text_;
    fo.fontSize = options_.size;
    fo.isSecure = options_.isSecure;
    fo.hasBackground = options_.hasBackground;
    fo.textColor = options_.textColor;
    fo.returnKey = "done";
    if (!options_.font.empty()) fo.font = options_.font;
    fo.listener = life::bind(life_.owner(), [this](const engine::widget::UserInputEvent& e) {
        if (e.phase == "editing") text_ = e.text;
        if (e.phase == "ended" || e.phase == "submitted") {
            text_ = e.text;
            // The order matters: the local copy keeps the field alive until its removal, and
            // field_ must be empty before setText or both labels would stay hidden. If a second
            // closing event follows, it finds field_ empty and skips the removal.
            auto field = field_;
            field_.reset();
            area_->isVisible = true;
            setText(text_);
            if (field) field->removeSelf();
        }
    });
    field_ = engine::widget::newTextField(fo);
    area_->isVisible = false;
    label_->isVisible = false;
    holder_->isVisible = false;
    engine::widget::setKeyboardFocus(field_);
}

void InputText::endEditing() {
    // field_ is not cleared here but in the listener, on the field's closing event, so isEditing
    // can still be true right after this call.
    if (field_) engine::widget::setKeyboardFocus(nullptr);
}

std::shared_ptr<InputText> newInputText(const InputTextOptions& options, engine::Group* parent) {
    return std::make_shared<InputText>(options, parent);
}

}  // namespace tools
