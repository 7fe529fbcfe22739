#pragma once
// Shared game functions: scene navigation (getModel, gotoScene), the press-and-release handler
// that makes any display object a button, the regenerating counter, countdown texts, staggered
// calls, award texts and merging, random names, campaign positions, area numbers and unlock
// condition texts.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "engine/display/DisplayObject.h"
#include "engine/scene/Composer.h"
#include "gamelib/SceneModel.h"
#include "model/awardEntry.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/scrollHost.h"

namespace engine {
class Text;
}

namespace gFunc {

// ---- Scene navigation ----

// A fresh model of the screen `name` ("home.mailView"); without a name, of the current scene
// (the one beneath an overlay). Null, with a debug line, when no such model is registered.
std::shared_ptr<SceneModel> getModel(std::optional<std::string> name = std::nullopt);
template <class M>
std::shared_ptr<M> getModel(const std::string& name) {
    return std::dynamic_pointer_cast<M>(getModel(std::optional<std::string>(name)));
}

// What a caller passes to gotoScene. params reach the screen's create handler; navigation puts
// the enter reply into params.values["enterData"] when the model has an enter request.
struct SceneOptions {
    engine::composer::Params params = {};
    std::string effect = {};  // "" immediate, "fade"
    double time = engine::composer::kDefaultEffectMs;
    bool isModal = false;  // overlays: touches never reach the scene beneath
};

// Opens the screen `name`: after its model's enter request succeeded (as an overlay when the
// model is a popup), or at once when it has none. A failed enter request changes nothing.
void gotoScene(const std::string& name, SceneOptions options = {});

// ---- Buttons ----

// Press fields of an object made a button: screens may switch isEnabled and set the list that
// takes over a drag.
struct TapFields {
    bool hadTap = false;
    bool isEnabled = true;
    bool isFocus = false;
    ui::ScrollRef view{};
};
// The fields of an object (made on first use).
TapFields& tapFields(const engine::ObjectPtr& object);

inline constexpr double kPressShrink = 0.2;
inline constexpr double kDragHandOver = 10;  // points
inline constexpr double kReleaseDelayMs = 10;

// Makes the object a button: pressed scale while held inside, a drag of more than 10 points
// goes to its list, the handler runs 10 ms after a release inside; a second call does nothing.
void setTap(const engine::ObjectPtr& object, std::function<void()> handler,
            std::optional<double> pressedScale = std::nullopt,
            std::optional<double> normalScale = std::nullopt);
// The same without scaling, without the isEnabled test and the 10 ms lock; taps pass on.
void touchRelease(const engine::ObjectPtr& object, std::function<void()> handler);

// ---- Groups and timers ----

// Each child with its position (from 1), when the group exists.
void forEach(const engine::ObjectPtr& group,
             const std::function<void(int position, const engine::ObjectPtr&)>& fn);

struct DelayOptions {
    engine::ObjectPtr group{};
    std::function<void(int n)> delayFunc{};
    int totalTimes = 0;
    int doTimes = 1;
    double time = 1;
    std::function<void()> onComplete{};
};
void delayToFunc(DelayOptions options);

struct CountdownOptions {
    std::shared_ptr<engine::Text> txtObj{};
    int64_t iCountSeconds = 0;
    bool isCallback = false;
    std::function<void()> onComplete{};
};
void displayCountdown(CountdownOptions options);

struct ScrollToItemOptions {
    std::shared_ptr<ui::CusScrollView> view{};
    engine::ObjectPtr item{};  // inside the view's content
    bool isNoScroll = false;
    double delay = 0;
    double time = 500;
    bool isToTop = false;
    bool isToDown = false;
    std::function<void()> onComplete{};
};
// Scrolls the view so that the item shows at its bottom edge (isToTop: its top edge; isToDown:
// never past the end of the content). Nothing when the item is absent.
void scrollToItem(ScrollToItemOptions options);
// The content offset scrollToItem moves to.
double scrollTarget(const ui::CusScrollView& view, const engine::DisplayObject& item, bool isToTop,
                    bool isToDown);

// ---- Counters, awards, names ----

struct Point {
    int64_t count = 0;
    int64_t lastTime = 0;
    bool operator==(const Point&) const = default;
};
// The regenerating counter advanced to the current game time.
Point calPoint(int64_t count, int64_t cap, int64_t lastTime, int64_t interval);

std::string getAwardToStr(const userModel::AwardList& list, std::string_view separator = "+");
std::string getAwardToFullStr(const userModel::AwardList& list, std::string_view separator = "+");
// Entries of equal kind, id and sub summed (kind 1 counts as sub 0), in order of first appearance.
userModel::AwardList conbineFormat(const userModel::AwardList& list);

// A random name: a surname and one or two given-name characters.
std::string getName();
// The name lists getName draws from.
const std::vector<std::string>& surnames();
const std::vector<std::string>& givenNames();

// ---- Campaign, areas, chat, checks ----

struct MapDetail {
    int64_t mapID = 0, strongholdID = 0, progress = 0;
    bool operator==(const MapDetail&) const = default;
};
// The 7-digit identifier split 3, 2, 2; absent when it is not 7 digits.
std::optional<MapDetail> splitMapDetailID(std::string_view mapDetailID);
std::string getPointName(std::string_view mapDetailID);

int64_t getPlat(int64_t areaType);
std::string getPlatString(int64_t areaType);

std::string getChatTime(std::string_view stamp);

enum class CharClass { Digits, AlphaNum };
bool isStringMatch(std::string_view text, CharClass cls);
// A typed player number: ASCII digits only after trimming, 1 to 2147483647.
bool isCheck(std::string_view value);
bool isCheck(const nlohmann::json& value);
// The number isCheck accepted, or absent.
std::optional<int64_t> checkedNumber(std::string_view value);

std::optional<std::string> getSceneUnlockStr(int64_t featureID);

}  // namespace gFunc
