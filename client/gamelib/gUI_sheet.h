#pragma once
// Frame animations and single frames cut from the packed sheets: effects, battle figures and
// the player figure. An unknown sheet, frame or figure gives an empty group, never a crash.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/Sprite.h"

namespace sheetDescriptor {
class Descriptor;
}

namespace gUI {

struct EffectSpriteOptions {
    std::string name{};                     // effect sheet under "assets/sheet/effect/"
    double time = 500;                      // ms for one pass through the frames
    int loop = 1;                           // passes; 0 = endless
    std::string loopDirection = "forward";  // or "bounce"
    std::optional<int> start{};             // frame of the pass to start from (1..frames)
    double delayTime = 0;                   // ms the first frame stands still before playing
    double xAnchor = 0.5, yAnchor = 0.5;
    std::function<void()> onComplete{};  // after the last pass (finite loops only)
    bool noRemove = false;               // keep the sprite on its last frame at the end
};

// The effect playing its frames in numeric order of their names ("1", "2", ..., "10"; "01" is
// 1; a frame "0" is never shown). Left on the stage for the caller to insert. An unknown effect
// gives an empty group.
engine::ObjectPtr createEffectSprite(const EffectSpriteOptions& options);

// A battle figure: one sequence per facing and action ("f_walk", "b_dead", ...), 500 ms a
// pass; "dead" and "fight" play once, the others loop. Not playing; the caller picks a
// sequence. onSpriteComplete, when set, hears the end of every finite sequence.
class RoleSprite : public engine::Sprite {
  public:
    using engine::Sprite::Sprite;
    std::function<void(const engine::Event&)> onSpriteComplete;
    void markDeadInternal() override {  // drops the callback
        engine::Sprite::markDeadInternal();
        onSpriteComplete = nullptr;
    }
};
// The figure, or an empty group for a name without a sheet. Left on the stage.
engine::ObjectPtr createRole(const std::string& name);

// The sheet registered under sheetName ("user_figure") with its frame frameName, placed at
// (x, y) in parent. An unregistered sheet or a frame the sheet lacks gives an empty group in
// parent instead of an image.
engine::ObjectPtr newImage(engine::Group* parent, const std::string& sheetName, const std::string& frameName,
                           double x = 0, double y = 0);
// The same into the app's main display group.
engine::ObjectPtr newImage(const std::string& sheetName, const std::string& frameName, double x = 0,
                           double y = 0);
// The frame shown at width x height.
engine::ObjectPtr newImageRect(engine::Group* parent, const std::string& sheetName,
                               const std::string& frameName, double width, double height);

// Starts decoding the image of a registered sheet on a worker thread, so that the frame that
// first draws from it does not wait for the decode (the player figure sheet is large). Does
// nothing once the sheet is cached or for a name that is not registered.
void preloadSheet(const std::string& sheetName);

// The group that newImage uses without a parent; start-up points it at its main group.
void setMainGroup(const std::shared_ptr<engine::Group>& group);
std::shared_ptr<engine::Group> mainGroup();

// The body and head frames of a figure. Without a figure id the player's own figure, office
// and honour; with one, a missing office counts as 1 and a missing honour as 0. An honour
// with a costume on the sheet dresses the figure in it whatever the office; any other honour
// keeps the office's robe.
struct FigureFrames {
    std::string body, head;
};
FigureFrames figureFrames(std::optional<int64_t> figureID = std::nullopt,
                          std::optional<int64_t> officeLV = std::nullopt,
                          std::optional<int64_t> honorID = std::nullopt);

// The figure: body, then head on top, both at the origin of a new group on the stage.
std::shared_ptr<engine::Group> createBody(std::optional<int64_t> figureID = std::nullopt,
                                          std::optional<int64_t> officeLV = std::nullopt,
                                          std::optional<int64_t> honorID = std::nullopt);

// The frame numbers an effect plays, in order: position v shows the frame named v.
std::vector<int> effectFrames(const sheetDescriptor::Descriptor& descriptor);
// The frame numbers of each battle-figure sequence, by sequence name, in position order.
std::map<std::string, std::vector<int>> roleSequences(const sheetDescriptor::Descriptor& descriptor);

// Forgets the sheet cache of newImage (tests).
void resetSheetsForTests();

}  // namespace gUI
