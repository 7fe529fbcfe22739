#pragma once
// The tutorial: numbered steps that either let a speaker say a line over a story background or
// dim the screen but for one control until the player uses it. Screens show a step with
// checkTrigger and complete it with checkRun; grouped steps are saved on the game server
// ("010103") and the last saved step decides where the tutorial resumes at login.
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace gGuide {

struct Action {
    std::string guidFunc{};  // "dialogue" or "doAction"
    std::string roleName{};  // "" no speaker
    std::string roleImg{};   // "" with a speaker: the player's own figure
    std::optional<int> wifeID{};
    std::optional<double> roleScale{};
    std::vector<std::string> plain{};                     // empty: no lines
    std::optional<std::array<double, 4>> canTouchArea{};  // x, y (centre), width, height
    std::optional<std::array<double, 2>> finger{};        // added to the finger's place
    std::string box{};                                    // "circle" or a frame
    bool doOther = false;                                 // dialogue: the extra picture
    std::optional<int> sceneID{};                         // dialogue: replaces the step's background
};

struct Step {
    int id = 0;
    std::optional<int> sp{};  // save group
    std::optional<int> sceneID{};
    std::optional<int64_t> officeLV{};
    std::optional<int> isHadAdultChild{};
    std::vector<Action> actions{};
};

// The step table: every registered step, in id order. Each screen's module registers the steps
// that it shows (REGISTER_GUIDE_STEPS beside the screen), so the table is complete before the
// first login, whichever screens a build holds.
const std::vector<Step>& data();
// Adds steps to the table; a step whose id is taken already is logged and left out. Answers
// true so that it can initialise a static.
bool registerSteps(std::vector<Step> steps);
int lastStepID();
// Puts this table in place of the registered one until resetForTests.
void replaceForTests(std::vector<Step> steps);

// Current step (-1: the tutorial is over) and its position in the table (from 1).
int guideID();
int guideIndex();
// The step after the last saved one, set at login.
const Step* serverNextData();

// The guide layer, above the scenes and below the request queue's layers.
const engine::GroupPtr& group();

void setHadDoneGuideID(int64_t lastSaved);
void checkTrigger(std::initializer_list<int> ids);
void checkTrigger(const std::vector<int>& ids);
bool checkRun(std::initializer_list<int> ids, std::function<void(bool)> completion = {});
bool checkRun(const std::vector<int>& ids, std::function<void(bool)> completion = {});
void showGuide();
void goNext();

void dialogue(const Action& action, std::function<void()> onNext, bool isFirst, std::optional<int> sceneID);
void doAction(const Action& action);

// Draws a touch action into a layer: the holed mask, the breathing highlight, the finger when
// asked, and the lines below (or above) the area. Shared with the unlock hints.
engine::GroupPtr drawTouchAction(const engine::GroupPtr& layer, const Action& action, bool withFinger);

// The channel's extra-data report (event 2 before the save of step 14); start-up wires the
// SDK facade in.
void setExtraDataHook(std::function<void(int event)> hook);

void resetForTests();

}  // namespace gGuide

#define GUIDE_CONCAT_INNER(a, b) a##b
#define GUIDE_CONCAT(a, b) GUIDE_CONCAT_INNER(a, b)

// REGISTER_GUIDE_STEPS({{.id = 8, ...}, {.id = 9, ...}});
#define REGISTER_GUIDE_STEPS(...)                                                      \
    [[maybe_unused]] static const bool GUIDE_CONCAT(guideStepsRegistered_, __LINE__) = \
        ::gGuide::registerSteps(std::vector<::gGuide::Step>(__VA_ARGS__))
