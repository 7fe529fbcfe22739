/*
 * Runs the tutorial from a table of steps copied from a registry that static initialisers fill.
 * setHadDoneGuideID chooses the current step at login; checkTrigger draws it through showGuide and
 * showAction, and checkRun or the last dialogue tap ends it through goNext. A step in a save group
 * moves on when the server answers, the others at once. The functions share one State, and
 * callbacks that could advance a dialogue or step compare its generation first, so those from
 * before a reset do nothing.
 */
#include "gamelib/gGuide.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/display/Rect.h"
#include "engine/system/Log.h"
#include "engine/time/Timer.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_sheet.h"
#include "model/userModel.h"
#include "model/wifeModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "ui/module/sprite9Image.h"
#include "ui/module/strokeText.h"
#include "ui/ui.h"

namespace gGuide {

namespace {

// The registered steps in id order, and a count of changes so that the table follows them.
struct Registry {
    std::vector<Step> steps;
    // Starts above State::builtFrom's 0, so the first call of current() copies the table.
    std::uint64_t version = 1;
};

// A function-local static is built on first use, so registerSteps can run from static initialisers
// of other source files in whatever order they come.
Registry& registry() {
    static Registry r;
    return r;
}

struct State {
    std::vector<Step> steps;
    std::uint64_t builtFrom = 0;  // registry version that `steps` was copied from; 0: not yet
    bool replaced = false;
    std::map<int, int> position;  // step id -> position (from 1)
    int guideID = 0;
    int guideIndex = 0;
    int serverNext = 0;  // position of the step after the last saved one; 0 none
    int generation = 0;  // drawings of an earlier login or test answer nothing
    std::function<void(int)> extraData;
    engine::GroupPtr layer;
};

State& st() {
    static State s;
    return s;
}

void index(State& s) {
    s.position.clear();
    for (std::size_t i = 0; i < s.steps.size(); ++i) s.position[s.steps[i].id] = static_cast<int>(i) + 1;
}

// The state with its table up to date with the registry.
State& current() {
    auto& s = st();
    // A registration after the first use raises the version; the copy made here then invalidates
    // Step pointers taken earlier from at().
    if (!s.replaced && s.builtFrom != registry().version) {
        s.steps = registry().steps;
        s.builtFrom = registry().version;
        index(s);
    }
    return s;
}

// Null outside 1 to size, which covers 0 (nothing set) and -1 (tutorial over), so callers test the
// pointer and not the index.
const Step* at(int position) {
    const auto& steps = current().steps;
    if (position < 1 || position > static_cast<int>(steps.size())) return nullptr;
    return &steps[position - 1];
}

void clearLayer() {
    const auto& layer = group();
    while (layer->numChildren() > 0) common::cleanGroups(layer->child(layer->numChildren()));
}

bool contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void advance() {
    auto& s = st();
    ++s.guideIndex;
    const Step* step = at(s.guideIndex);
    if (!step) {
        s.guideID = -1;
        s.guideIndex = -1;
        return;
    }
    const Step* next = at(s.serverNext);
    // After a login in mid-group, play resumes before steps that were already saved; this jump
    // passes over them. With step 1 ungrouped, steps 2 to 4 in group 1 and 3 saved last, play
    // resumes at 1, and advancing to 2 jumps straight to 4.
    if (next && step->sp == next->sp && step->id < next->id) s.guideIndex = s.serverNext;
    s.guideID = at(s.guideIndex)->id;
}

// Draws action i of a step. A dialogue calls back on a tap and draws the next action or, after the
// last, ends the step through goNext. A touch action stops the chain and waits for the screen's
// checkRun, so an action placed after it isn't reached.
void showAction(int gen, const Step& step, std::size_t i) {
    if (gen != st().generation) return;
    clearLayer();
    if (i >= step.actions.size()) return;
    const Action& a = step.actions[i];
    if (a.guidFunc == "dialogue") {
        dialogue(
            a,
            [gen, step, i] {
                // The lambda holds its own copy of the step, so a rebuilt table can't pull it away
                // while the player reads.
                if (gen != st().generation) return;
                if (i + 1 < step.actions.size()) {
                    showAction(gen, step, i + 1);
                } else {
                    clearLayer();
                    goNext();
                }
            },
            i == 0, step.sceneID);
    } else {
        doAction(a);
    }
}

engine::ObjectPtr picture(engine::Group* parent, const std::string& path, double x, double y) {
    auto img = fix::newImage(parent, path, x, y);
    return img;
}

}  // namespace

const std::vector<Step>& data() {
    return current().steps;
}

// Sorts after inserting, because static initialisers of different source files run in no fixed
// order: steps 8 and 9 may arrive before 1 to 7. The first holder of an id wins, also within one
// call, since an accepted step joins the list before the next is tested.
bool registerSteps(std::vector<Step> steps) {
    auto& r = registry();
    for (auto& step : steps) {
        const bool taken =
            std::any_of(r.steps.begin(), r.steps.end(), [&](const Step& s) { return s.id == step.id; });
        if (taken) {
            engine::log::warn(
                "guide", "step " + std::to_string(step.id) + " is registered twice; the second is left out");
            continue;
        }
        r.steps.push_back(std::move(step));
    }
    std::stable_sort(r.steps.begin(), r.steps.end(),
                     [](const Step& a, const Step& b) { return a.id < b.id; });
    ++r.version;
    return true;
}

// Keeps the given order, unsorted, and leaves the current step as it was, so setHadDoneGuideID has
// to follow to place it in the new table.
void replaceForTests(std::vector<Step> steps) {
    auto& s = st();
    s.steps = std::move(steps);
    s.replaced = true;
    index(s);
}

int lastStepID() {
    const auto& steps = current().steps;
    return steps.empty() ? 0 : steps.back().id;
}

int guideID() {
    return st().guideID;
}
int guideIndex() {
    return st().guideIndex;
}
const Step* serverNextData() {
    return at(st().serverNext);
}

const engine::GroupPtr& group() {
    auto& layer = st().layer;
    if (!layer || layer->isDead()) {
        layer = std::make_shared<engine::Group>();
        layer->name = "guideLayer";
        engine::stage()->insert(layer);
    }
    return layer;
}

// Zero or less starts at the first step; an id that is unknown or the last in the table ends the
// tutorial with -1.
void setHadDoneGuideID(int64_t last) {
    auto& s = current();
    s.serverNext = 0;
    if (s.steps.empty()) {
        s.guideID = s.guideIndex = -1;
        return;
    }
    if (last <= 0) {
        s.serverNext = 1;
        s.guideIndex = 1;
        s.guideID = s.steps.front().id;
        return;
    }
    auto found = s.position.find(static_cast<int>(last));
    if (found == s.position.end() || found->second == static_cast<int>(s.steps.size())) {
        s.guideID = s.guideIndex = -1;
        return;
    }
    const int nextPos = found->second + 1;
    s.serverNext = nextPos;
    const Step& next = *at(nextPos);
    int resume = 1;
    // Walks back to the nearest step of a different save group and resumes just after it, so
    // ungrouped steps that lead in are shown again. With steps 2 to 4 in group 1 and 1 and 5
    // ungrouped, a last saved 4 resumes at 5, while a last saved 3 finds no other group and
    // resumes at 1.
    for (int p = nextPos - 1; p >= 1; --p) {
        const Step& back = *at(p);
        if (back.sp && back.sp != next.sp) {
            resume = p + 1;
            break;
        }
    }
    s.guideIndex = resume;
    s.guideID = at(resume)->id;
}

void checkTrigger(std::initializer_list<int> ids) {
    checkTrigger(std::vector<int>(ids));
}

void checkTrigger(const std::vector<int>& ids) {
    if (st().guideID > 0 && contains(ids, st().guideID)) showGuide();
}

bool checkRun(std::initializer_list<int> ids, std::function<void(bool)> completion) {
    return checkRun(std::vector<int>(ids), std::move(completion));
}

// completion runs in either case, with the same answer as the result. A saved step moves on only
// when the server has answered, so completion must not count on guideID having changed.
bool checkRun(const std::vector<int>& ids, std::function<void(bool)> completion) {
    if (st().guideID > 0 && contains(ids, st().guideID)) {
        clearLayer();
        goNext();
        if (completion) completion(true);
        return true;
    }
    if (completion) completion(false);
    return false;
}

void showGuide() {
    const Step* step = at(st().guideIndex);
    if (!step || st().guideID <= 0) return;
    // An unmet condition leaves the step current and draws nothing, so a later checkTrigger tries
    // again.
    if (step->officeLV && userModel::data.officeLV < *step->officeLV) return;
    if (step->isHadAdultChild && userModel::data.isHadAdultChild != *step->isHadAdultChild) return;
    showAction(st().generation, *step, 0);
}

void goNext() {
    auto& s = st();
    const Step* step = at(s.guideIndex);
    if (!step) return;
    if (step->sp && *step->sp >= 1) {
        const int id = step->id;
        if (id == 14 && s.extraData) s.extraData(2);
        const int gen = s.generation;
        // If the same step is sent twice, the first answer moves from, say, 3 to 4; the second
        // then finds guideID 4 instead of 3 and does nothing.
        gNet::call({.data = {{"cmd", "010103"}, {"guid", userModel::data.guid}, {"guideID", id}},
                    .ackFunc =
                        [gen, id](const gNet::Reply*) {
                            // Only the step that was saved moves on.
                            if (gen == st().generation && st().guideID == id) advance();
                        },
                    // The tutorial spans screens.
                    .owner = life::Owner::run()});
        return;
    }
    advance();
}

namespace {

// The scene behind the talk, the second picture it may bring, the bands and the text plate.
void dialogueBackdrop(const engine::GroupPtr& layer, const Action& action, std::optional<int> sceneID) {
    const double cx = engine::kContentWidth / 2, cy = engine::kContentHeight / 2;
    // The action's own sceneID counts only when the step has one too; a step without it gets no
    // story background.
    if (sceneID) {
        const int scene = action.sceneID.value_or(*sceneID);
        if (auto bg =
                picture(layer.get(), "assets/image/story/scene/" + std::to_string(scene) + ".jpg", cx, cy)) {
            bg->setWidth(engine::kContentWidth);
            bg->setHeight(engine::kContentHeight);
        }
    }
    if (action.doOther) {
        if (auto other = picture(layer.get(), "assets/image/bg/bg63.jpg", cx, 600)) {
            other->alpha = 0;
            engine::transition::to(other, {.props = {{"alpha", 1}}, .time = 200});
        }
    }
    if (auto top = picture(layer.get(), "assets/image/bg/bg58.png", cx, 0)) {
        top->anchorY = 0;
        top->yScale = -1;
    }
    if (auto bottom = picture(layer.get(), "assets/image/bg/bg58.png", cx, engine::kContentHeight))
        bottom->anchorY = 1;
    picture(layer.get(), "assets/image/image9/image42.png", cx, cy + 505);
}

// The speaker, faded out below by its mask, and its name: the player, a wife or a picture of the step.
engine::ObjectPtr dialogueSpeaker(const engine::GroupPtr& layer, const Action& action) {
    const double cx = engine::kContentWidth / 2, cy = engine::kContentHeight / 2;
    engine::ObjectPtr speaker;
    const std::string& path = action.roleImg;
    double x = cx + 100, y = cy + 140, scale = 1.4, maskOffset = 185;
    // wifeID wins over roleImg; with neither, the player's own figure is drawn, and roleScale has
    // no effect on it.
    const bool ownFigure = !action.wifeID && path.empty();
    if (ownFigure) {
        x = cx - 120;
        y = cy + 320;
        scale = 1.5;
        maskOffset = 53;
    } else if (action.roleScale) {
        const double r = *action.roleScale;
        scale *= r;
        y -= 10;
        // A smaller figure gets a larger mask offset: roleScale 0.7 gives scale 0.98 and offset
        // 320, roleScale 1 gives 1.4 and 224.
        maskOffset = 320 * (1 - (r - 0.7));
    }
    if (ownFigure || action.wifeID) {
        // The player's figure, or the wife record's full figure.
        engine::ObjectPtr body = ownFigure ? engine::ObjectPtr(userModel::createBody())
                                           : wifeModel::createFullBody(*action.wifeID);
        if (body) {
            layer->insert(body);
            body->x = x;
            body->y = y;
            speaker = body;
        }
    } else {
        speaker = picture(layer.get(), path, x, y);
    }
    if (speaker) {
        speaker->name = "guideSpeaker";
        speaker->xScale = speaker->yScale = scale;
        speaker->setMask("assets/image/other/mask.jpg");
        speaker->maskRotation = -90;
        speaker->maskY = maskOffset;
    }
    auto name = fix::newText(
        {.parent = layer.get(), .text = action.roleName, .x = 50, .y = 1110, .fontSize = 32});
    name->name = "txtRoleName";
    name->anchorX = name->anchorY = 0;
    gColor::setColor(name, "yellow");
    return speaker;
}

}  // namespace

// Draws one line of talk and calls onNext after a tap. The ready flag, shared by the tap and fade
// callbacks, holds taps back until the fade has ended, so a quick second tap doesn't skip a line
// that is still appearing.
void dialogue(const Action& action, std::function<void()> onNext, bool isFirst, std::optional<int> sceneID) {
    const auto& layer = group();
    const int gen = st().generation;
    auto ready = std::make_shared<bool>(false);
    auto mask = engine::display::newRect(layer.get(), engine::kContentWidth / 2, engine::kContentHeight / 2,
                                         engine::kContentWidth, engine::kContentHeight);
    mask->name = "guideMask";
    mask->setFillColor(0, 0, 0, 0.5);
    auto tapped = [ready, onNext, gen] {
        if (!*ready || gen != st().generation) return;
        *ready = false;  // one tap goes on once
        if (onNext) onNext();
    };
    mask->addEventListener("touch", [tapped](engine::Event& e) {
        if (e.phase == "ended") tapped();
        return true;
    });
    mask->addEventListener("tap", [](engine::Event&) { return true; });

    dialogueBackdrop(layer, action, sceneID);

    engine::ObjectPtr speaker;
    double lineY = 1110;
    if (!action.roleName.empty()) {
        speaker = dialogueSpeaker(layer, action);
        lineY += 33;
    }
    if (!action.plain.empty()) {
        auto line = fix::newText({.parent = layer.get(),
                                  .text = action.plain.front(),
                                  .x = 50,
                                  .y = lineY,
                                  .width = 670,
                                  .fontSize = 26});
        line->name = "txtGuide";
        line->anchorX = line->anchorY = 0;
    }

    auto becomeReady = [ready, gen] {
        if (gen == st().generation) *ready = true;
    };
    // The first action fades in the whole layer, later ones the speaker alone; without a speaker
    // there is no fade to wait for, and taps count at once.
    if (isFirst) {
        layer->alpha = 0.01;
        engine::transition::to(layer, {.props = {{"alpha", 1}}, .time = 200, .onComplete = becomeReady});
    } else if (speaker) {
        speaker->alpha = 0;
        engine::transition::to(speaker, {.props = {{"alpha", 1}}, .time = 200, .onComplete = becomeReady});
    } else {
        *ready = true;
    }
}

void doAction(const Action& action) {
    drawTouchAction(group(), action, true);
}

// The drawing gets a group of its own, so a caller can remove it as a whole. Without canTouchArea
// that group stays empty, even if plain has lines.
engine::GroupPtr drawTouchAction(const engine::GroupPtr& layer, const Action& action, bool withFinger) {
    layer->alpha = 1;
    auto out = std::make_shared<engine::Group>();
    out->name = "guideAction";
    layer->insert(out);
    if (!action.canTouchArea) return out;
    const auto [x, y, w, h] = *action.canTouchArea;
    auto holed = gUI::createCanTouchArea(x, y, w, h);
    holed->name = "guideTouch";
    holed->alpha = 0.5;
    out->insert(holed);

    if (action.box == "circle") {
        if (auto ring = fix::newImage(out.get(), "assets/image/bg/bg96.png", x, y)) {
            ring->name = "guideHighlight";
            animations::breathingAlpha(ring);
            animations::breathingScale(ring, {.showScale = 1, .hideScale = 0.95});
        }
    } else {
        auto frame =
            ui::newSprite9Image({.path = "assets/image/image9/image54.png",
                                 .width = w + 44,
                                 .height = h + 54,
                                 .edge = ui::Edge{.top = 50, .right = 42, .bottom = 44, .left = 26}});
        if (frame) {
            frame->name = "guideHighlight";
            out->insert(frame);
            frame->x = x + 8;
            frame->y = y + 0.5;
            animations::breathingAlpha(frame);
        }
    }
    if (withFinger) {
        auto finger = gUI::createEffectSprite({.name = "finger", .time = 500, .loop = 0});
        out->insert(finger);
        finger->name = "guideFinger";
        // Centre 375, 370 with finger 206, 100 puts the finger at 631, 520.
        finger->x = x + 50 + (action.finger ? (*action.finger)[0] : 0);
        finger->y = y + 50 + (action.finger ? (*action.finger)[1] : 0);
    }
    if (!action.plain.empty()) {
        // Lines are measured first and placed in a second pass, because the shared left edge
        // depends on the widest line and the choice of side on the total height.
        std::vector<std::shared_ptr<ui::StrokeText>> lines;
        double widest = 0, total = 0;
        for (const auto& text : action.plain) {
            auto line = ui::newStrokeText({.text = text,
                                           .size = 26,
                                           .color = {1, 1, 1, 1},
                                           .strokeColor = {0, 0, 0, 1},
                                           .offset = 2,
                                           .parent = out.get()});
            line->name = "txtGuideLine";
            ui::setAnchor(line, 0, 0);  // a stroke text anchors itself
            widest = std::max(widest, line->width());
            total += line->height();
            lines.push_back(line);
        }
        total += 5.0 * (lines.size() - 1);
        // For an area centred at y 630 with height 90 the block starts at 715; if it would run
        // past the bottom of the content, it starts at 525, above the area.
        double top = y + h / 2 + 40;
        if (top + total > engine::kContentHeight) top = y - h / 2 - 60;
        for (const auto& line : lines) {
            line->x = (engine::kContentWidth - widest) / 2;
            line->y = top;
            top += line->height() + 5;
        }
    }
    return out;
}

void setExtraDataHook(std::function<void(int)> hook) {
    st().extraData = std::move(hook);
}

// Raises the generation so that pending fades, taps and server answers do nothing, and keeps the
// extra-data hook. The rest returns to its defaults, so the next current() copies the registered
// table again.
void resetForTests() {
    auto& s = st();
    const int gen = s.generation + 1;
    auto hook = std::move(s.extraData);
    s = State{};
    s.generation = gen;
}

}  // namespace gGuide
