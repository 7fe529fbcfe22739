#pragma once
// The common controls: text buttons of the two families, the on/off switch, checkable tabs,
// percentage bars and numbers drawn from per-character images.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "ui/module/button.h"
#include "ui/module/group.h"

namespace gUI {

struct CommonButtonOptions {
    std::optional<std::string> text{};        // label
    std::optional<double> width{}, height{};  // the image's own size when absent
    std::optional<double> size{};             // label size (28 older, 32 newer)
    ui::TouchCallback onRelease{};
    std::optional<int> btnType{};  // "btn<n>.png" and "btn<n>_over.png"; before the paths
    std::optional<std::string> path{}, pathOver{};
    std::optional<std::string> colorHex{};  // label fill, six hex digits
    engine::Group* parent = nullptr;
};

// A text button on nine-slice images (edges 15, 40, 40, 40).
class CommonButton : public ui::Group {
  public:
    std::shared_ptr<ui::Button> btn;
    engine::ObjectPtr txtLabel;  // a ui::StrokeText (older) or an engine::Text (newer)
};
// Older look: outlined label (outline 4D2818), default "FFF9D7" at 28.
std::shared_ptr<CommonButton> createCommonButton(const CommonButtonOptions& options);
// Newer look: plain label 4 above the centre, default "2c0900" at 32; types from 113 take
// their images from "assets/image/button/sz_btn/".
std::shared_ptr<CommonButton> createCommonButtonNew(const CommonButtonOptions& options);
// The image pair of a button type in either family.
std::pair<std::string, std::string> buttonImages(int btnType, bool newer);

// Button images of the screens: the pressed look is the same file with "_over" before ".png".
inline constexpr const char* kYellowButton = "assets/image/button/btn6.png";       // a text button
inline constexpr const char* kCloseCross = "assets/image/button/btn7.png";         // a box's close cross
inline constexpr const char* kCloseSquare = "assets/image/button/btn15.png";       // a popup's close square
inline constexpr const char* kCloseNew = "assets/image/button/sz_btn/btn118.png";  // the newer boxes' close

struct ButtonOptions {
    engine::Group* parent = nullptr;
    std::string name{};
    std::string image = kYellowButton;  // the rest look; the pressed look is its "_over" file
    std::optional<std::string> text{};  // a label on it
    std::optional<double> size{};       // the label's size (the kit's 30 when absent)
    double x = 0, y = 0;
    ui::TouchCallback onRelease{};
};
// A two-image button: the pressed look of an image "a/b.png" is "a/b_over.png"; its label is
// named "txtLabel".
std::shared_ptr<ui::Button> button(const ButtonOptions& options);
// The close button of a box or popup, named "btnClose".
std::shared_ptr<ui::Button> closeButton(engine::Group* parent, double x, double y,
                                        const std::string& image = kCloseCross);

class Switch;
struct SwitchEvent {
    Switch* target = nullptr;
};
struct SwitchOptions {
    bool isON = true;
    std::function<void(const SwitchEvent&)> listener{};
};
class Switch : public ui::Group {
  public:
    bool isON = true;
    // Puts the flag at the matching end at once; the listener is not called.
    void setIsON(bool flag);
    engine::ObjectPtr flag, on, off;
    double half() const;
    std::function<void(const SwitchEvent&)> listener;
    void markDeadInternal() override;  // drops the listener
    double offset_ = 0;
    bool dragged_ = false;
    bool pressed_ = false;  // a touch began on the switch and is still down
};
std::shared_ptr<Switch> createSwitch(const SwitchOptions& options = {});

struct TabOptions {
    std::function<void()> listener{};
    std::string defaultColor = "color1", defaultStrokeColor = "color2";
    std::string overColor = "lightWhite", overStrokeColor = "black";
    double defaultNameY = 6, overNameY = 2;
    std::function<void()> onLoseCheck{}, onHover{}, outHover{};
};
// What a tab node gains: the caller keeps it to check and uncheck the tab.
class Tab {
  public:
    void setChecked(bool flag);
    // Checks the tab, then calls the listener.
    void check();
    bool isChecked() const { return checked_; }

    std::weak_ptr<ui::Group> node;
    TabOptions options;
    bool imageMode = false;
    // onHover / outHover run first unless quiet (the look given when the tab is wrapped).
    void showLook(bool checkedLook, bool quiet = false);

  private:
    bool checked_ = false;
};
// Turns a tab node (children btn, btnName or imgDefault and imgOver) into a checkable tab.
// Null when the node has no button.
std::shared_ptr<Tab> pakTab(const std::shared_ptr<ui::Group>& node, const TabOptions& options = {});

// A bar that shows v percent of an image from its left end (through the kit's mask).
class ProgressBar {
  public:
    explicit ProgressBar(engine::ObjectPtr image);
    // Clamped to 0..100; does nothing once the image is gone or has no width.
    void setValue(double v);
    double value() const { return value_; }
    engine::ObjectPtr image() const { return image_.lock(); }

  private:
    std::weak_ptr<engine::DisplayObject> image_;
    double value_ = 0;
};
std::shared_ptr<ProgressBar> pakProgress(const engine::ObjectPtr& image);

struct NumImgOptions {
    std::variant<std::int64_t, double, std::string> num = std::int64_t{0};
    int imgType = 1;                   // folder under "assets/image/num/"
    double xSpan = 0, ySpan = 0;       // extra gap after each character
    std::string diret = "horizontal";  // or "vertical"
    engine::Group* parent = nullptr;
    double x = 0, y = 0;
};
// One image per character; a character without an image in the style is skipped.
std::shared_ptr<ui::Group> createNumImg(const NumImgOptions& options);
// The file name (without ".png") of a character in the number styles.
std::string numImageName(const std::string& character);

}  // namespace gUI
