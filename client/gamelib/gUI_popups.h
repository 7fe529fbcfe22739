#pragma once
// Popups and small builders: the VIP level-up and rules popups, the recharge offer, the
// translucent menu box, the hint box, the picture tutorial and the looping skeletal figure.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/skeleton/Skeleton.h"
#include "gamelib/gUI_dialog.h"
#include "ui/module/container.h"
#include "ui/module/group.h"

namespace gUI {

// Celebrates a rise in VIP level with "up_bgm"; a tap on the mask closes it and stops the sound.
class VipUpPopup : public Dialog {
  public:
    // Rebuilds the contents (run once at creation).
    std::function<void(int64_t oldLV)> refresh;
    std::shared_ptr<ui::Container> container;  // 750 x 900 in the panel, clipping
    double bgHeight = 0;
    int lineCount = 0;
};
std::shared_ptr<VipUpPopup> VIPUp(int64_t oldLV, int64_t newLV);

// The rules of a feature as labelled paragraphs in a scrolling area.
std::shared_ptr<ui::Group> systemRules(int id);
// The rules button of a feature; a tap opens its rules.
std::shared_ptr<ui::Group> createRuleBtn(int id);

// "元宝不足,是否前往充值": OK opens the recharge screen, cancel only closes.
std::shared_ptr<ui::Group> gotoRecharge();

struct AlphaBoxOptions {
    double width = 0, height = 0;
    std::string titlePath{};
    std::function<void()> closeFunc{};
    int edgeTop = 20, edgeRight = 20, edgeBottom = 20, edgeLeft = 20;
};
// A dark translucent frame with a title and a close button; its body swallows touches.
std::shared_ptr<ui::Group> createAlphaBox(const AlphaBoxOptions& options);

// Tip lines with the button "前往经营", centred on the group's origin.
std::shared_ptr<ui::Group> createWarmHint(const std::vector<std::string>& lines, std::function<void()> onGo);

struct GuideOptions {
    int page = 0;
    int start = 0;  // pictures start + 1 .. start + page
    engine::ObjectPtr guideMask{};
    engine::Group* group = nullptr;
};
// Full-screen pictures, one at a time, each tapped away; then the caller's mask is removed.
void createGuide(const GuideOptions& options);

struct SpineRoleOptions {
    std::string sprineName{};  // folder below "assets/bone/"
    double x = 0, y = 0;
    double scale = 1;
    std::optional<std::string> skin{};
};
// A looping skeletal figure.
class SpineRole : public ui::Group {
  public:
    std::unique_ptr<engine::skeleton::Skeleton> skeleton;  // null when its files did not load
    std::unique_ptr<engine::skeleton::AnimationState> state;
    bool isAnimation = true;  // false pauses the figure where it stands
    using UpdateListener = std::function<void(const engine::frame::FrameEvent&)>;
    using ListenerId = std::uint64_t;

    void setAnimationByName(int track, const std::string& name, bool loop);
    // Listeners run after each frame's pose, in the order they were added.
    ListenerId addUpdateListener(UpdateListener listener);
    // Removes that registration; an unknown id changes nothing.
    void removeUpdateListener(ListenerId id);
    std::size_t updateListenerCount() const { return listeners_.size(); }

    void advance(double seconds);
    void onFrame(const engine::frame::FrameEvent& event);

  private:
    std::vector<std::pair<ListenerId, UpdateListener>> listeners_;
    ListenerId nextId_ = 1;
    double lastTime_ = -1;
};
std::shared_ptr<SpineRole> newSpineRole(const SpineRoleOptions& options);

}  // namespace gUI
