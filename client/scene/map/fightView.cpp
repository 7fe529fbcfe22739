/*
 * Draws the campaign screen (player summary, chapter title and text, a map with a pin per
 * stronghold) and runs the story, result, intro and prisoner dialogs around a battle. create()
 * hands the entry data to the model before drawing; refreshMainView() then rebuilds from
 * userModel, and refreshChapterMap() refills pins_, which stampStronghold() later indexes. A tap
 * on the current pin goes through showPassStory() to openStronghold(), which calls
 * createBossView() or createStrongHold(). Several dialogs take a follow-up callback and run it at
 * once when there is nothing to show, so callers can chain them without checking first.
 */
#include "scene/map/fightView.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Rect.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gGuide.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_popups.h"
#include "model/modelTables.h"
#include "model/servantModel.h"
#include "model/wifeModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/particleDesigner.h"
#include "tools/timelib.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

namespace scene::map {

namespace {

using nlohmann::json;
using modelTables::intField;
using modelTables::textField;

constexpr const char* kArt = "assets/image/map/fight/";
// Shared by the pins' cleared mark and the stamping animation, so the seal that lands looks the
// same as the one a later refresh draws.
constexpr const char* kStamp = "assets/image/tip/tip20.png";
// Measured against std::string::size(), so it counts bytes, not characters. Chinese text takes
// three bytes a character in UTF-8: 45 such characters (135 bytes) still fit, 46 (138 bytes) are
// shortened.
constexpr std::size_t kSynopsisBytes = 135;

std::string art(const std::string& name) {
    return std::string(kArt) + name;
}

// Identifiers from tables and replies become path parts only as whole numbers in range.
std::string idPath(const std::string& folder, std::optional<int64_t> id, const std::string& ext) {
    // The empty string stands for "no picture": image() turns it into a null object without trying
    // to load anything. An id of 12 with ".png" gives the folder followed by "12.png"; a missing
    // id or -1 gives "".
    if (!id || *id < 0 || *id > 999999999) return "";
    return folder + std::to_string(*id) + ext;
}

// Names an object that may be absent (an image whose file is missing).
template <class T>
std::shared_ptr<T> named(std::shared_ptr<T> obj, const char* name) {
    if (obj) obj->name = name;
    return obj;
}

// Returns null for an empty path, so an idPath() result can be passed straight in. Callers that go
// on to use the object have to test it first.
engine::ObjectPtr image(engine::Group* parent, const std::string& path, double x = 0, double y = 0) {
    if (path.empty()) return nullptr;
    return fix::newImage(parent, path, x, y);
}

// The awards in one row, centred, 30 points between icons.
void awardRow(engine::Group* panel, const userModel::AwardList& award) {
    // Works in two passes, because the row's starting point depends on the total width: the first
    // pass creates and measures the icons, the second places them. An empty award list leaves an
    // empty group.
    auto row = ui::newGroup(panel);
    row->name = "gAward";
    constexpr double kGap = 30;
    std::vector<std::pair<engine::ObjectPtr, engine::Bounds>> icons;
    double total = 0;
    for (const auto& a : award) {
        auto icon = gUI::createIconWithNumNotTap(a);
        const auto b = icon->contentBounds();
        row->insert(icon);
        icons.emplace_back(icon, b);
        // The icon is already in the list here, so the first one adds no gap. Widths of 80 and 100
        // give 80 + 100 + 30 = 210.
        total += b.width() + (icons.size() > 1 ? kGap : 0);
    }
    double x = -total / 2;
    for (auto& [icon, b] : icons) {
        // Subtracting xMin puts the icon's left edge at x wherever its own origin lies. With
        // widths 80 and 100 the edges fall at -105 and 5, and the row ends at 105, so it is
        // centred on zero.
        icon->x = x - b.xMin;
        x += b.width() + kGap;
    }
    row->y = -30;
}

}  // namespace

std::shared_ptr<fightViewModel> fightView::m() const {
    return model<fightViewModel>();
}

void fightView::create(const engine::composer::Params& params) {
    // Has to come before createMainView(), which draws from the state the models hold at that
    // moment.
    m()->mappingEnter(enterData(params));
    gMusic::rePlayBGM("card");
    createMainView();
    // The intro appears only if the tutorial stands at step 10 once the check for step 9 calls
    // back. It is given no follow-up here, so closing it does not redraw the main view, which
    // createMainView() has already drawn.
    gGuide::checkRun({9}, owned([this](bool) {
        if (gGuide::guideID() == 10) showChapterIntro();
        gGuide::checkTrigger({10});
    }));
}

// ---- Main view ----

void fightView::createMainView() {
    // Undoes the hiding done by removeMainView(), so the pair can be used to leave the main view
    // and return to it.
    layout()->isVisible = true;
    // The button goes into the view itself, and removeMainView() does not delete it. Without this
    // lookup a second call would add another button on top of the first.
    if (!view()->findChild("btnRule")) {
        auto rule = gUI::createRuleBtn(2);
        rule->name = "btnRule";
        view()->insert(rule);
        rule->x = 60;
        rule->y = 50;
    }
    nodes.btnClose->_onRelease = owned([](const engine::Event&) {
        gMusic::playEffect("button");
        gFunc::gotoScene("map.mapView");
    });
    refreshMainView();
}

void fightView::removeMainView() {
    // Empties the map and hides the layout rather than destroying it. pins_ is cleared in the same
    // step so that it keeps no pins of a map that is gone; createMainView() fills both again.
    common::cleanGroups(nodes.gMap.get(), 0);
    pins_.clear();
    layout()->isVisible = false;
}

// Redraws the title, summary, map and chapter text from the current chapter. Passing
// clearedStronghold makes the map show the state just before that stronghold fell and then plays
// the stamp on it; without it the map shows the player's present position.
void fightView::refreshMainView(std::optional<int64_t> clearedStronghold) {
    const json* chapter = userModel::getCurMapConfig();
    common::cleanGroups(nodes.gTitle.get(), 0);
    image(nodes.gTitle.get().get(), idPath("assets/image/map/name/", intField(chapter, "mapID"), ".png"));
    refreshTop();
    refreshChapterMap(clearedStronghold);
    const std::string title = textField(chapter, "title");
    const auto mapID = intField(chapter, "mapID");
    // Chapter 3 reads "3." followed by its title; a row without a mapID shows the title alone. The
    // two ideographic spaces before the synopsis below indent its first line by two characters.
    nodes.txtTitle->setText(mapID ? std::to_string(*mapID) + "." + title : title);
    nodes.txtContent->setText("\u3000\u3000" + textField(chapter, "bossSynopsis"));
}

void fightView::refreshTop() {
    // Each group is emptied before it is filled, so repeated refreshes replace the pictures
    // instead of piling them up.
    common::cleanGroups(nodes.gHead.get(), 0);
    auto* head = nodes.gHead.get().get();
    // Inserted before the head, so the level-up effect lies behind it.
    if (userModel::getIsCanUp()) {
        auto up = gUI::newSpineRole({.sprineName = "lvUp"});
        up->name = "lvUp";
        head->insert(up);
    }
    if (auto face = userModel::createHead()) {
        face->name = "imgHead";
        head->insert(face);
        face->xScale = face->yScale = 0.8;
        gFunc::setTap(face, owned([] {
            gMusic::playEffect("button");
            gFunc::gotoScene("home.userView");
        }));
    }
    common::cleanGroups(nodes.gOffice.get(), 0);
    if (auto office = userModel::createOfficeNameImg()) nodes.gOffice->insert(office);
    common::cleanGroups(nodes.gInfluence.get(), 0);
    auto influence = gUI::createNumImg({.num = numlib::Y(userModel::getInfluence()), .imgType = 1, .xSpan = 3});
    nodes.gInfluence->insert(influence);
    influence->x = influence->width() / 2;
    nodes.forceValue->setText(std::to_string(userModel::getForce()));
    nodes.soldierValue->setText(numlib::Y(userModel::data.soldier));
    const json* next = userModel::getNextOfficeCfg();
    auto bar = gUI::pakProgress(nodes.expBar.get());
    // No exp value on the next office means there is nothing further to reach, so the text ends in
    // "/MAX" and the bar is full. Otherwise the bar takes a percentage: 250 exp of 1000 sets it to
    // 25.
    if (const auto need = intField(next, "exp")) {
        nodes.expValue->setText(std::to_string(userModel::data.exp) + "/" + std::to_string(*need));
        // A next level that asks for no exp reads as reached.
        bar->setValue(*need > 0 ? static_cast<double>(userModel::data.exp) / static_cast<double>(*need) * 100 : 100);
    } else {
        nodes.expValue->setText(std::to_string(userModel::data.exp) + "/MAX");
        bar->setValue(100);
    }
}

// Builds the crossed knives of an ordinary stronghold, swinging on the current pin and still on
// the others. The group is returned in either case; if a knife picture is missing, it comes back
// without any rotation or animation.
std::shared_ptr<engine::Group> fightView::createKnives(engine::Group* parent, bool swinging) {
    auto knives = ui::newGroup(parent);
    knives->name = "gKnives";
    auto left = fix::newImage(knives.get(), art("knife.png"));
    auto right = fix::newImage(knives.get(), art("knife.png"));
    if (!left || !right) return knives;
    left->name = "imgKnifeLeft";
    right->name = "imgKnifeRight";
    // Moves the pivot to nine tenths of the image's height, so the knives turn about a point near
    // one end instead of spinning around their middle.
    left->anchorY = right->anchorY = 0.9;
    left->y = right->y = 30;
    if (!swinging) {
        left->rotation = 45;
        right->rotation = -45;
        knives->xScale = knives->yScale = 0.9;
        return knives;
    }
    // Out to 50 degrees and back, twice, then a rest: 1100 ms a round while the pin exists.
    auto round = life::with(left, right, [](engine::Image& l, engine::Image& r) {
        for (int k = 0; k < 2; ++k) {
            // Each swing takes 400 ms, 200 out and 200 back. The second starts at 400 and ends at
            // 800, which leaves 300 ms of rest in the 1100 ms round. Longer swings need a longer
            // timer period, or two rounds would turn the same knives at once.
            const double at = 400.0 * k;
            engine::transition::to(l, {.props = {{"rotation", 50}}, .time = 200, .delay = at});
            engine::transition::to(l, {.props = {{"rotation", 0}}, .time = 200, .delay = at + 200});
            engine::transition::to(r, {.props = {{"rotation", -50}}, .time = 200, .delay = at});
            engine::transition::to(r, {.props = {{"rotation", 0}}, .time = 200, .delay = at + 200});
        }
    });
    // Starts the first round at once; the timer below takes care of the repeats.
    round();
    timelib::every(1100, knives, [round](const engine::timer::TimerEvent&) { round(); });
    return knives;
}

void fightView::refreshChapterMap(std::optional<int64_t> clearedStronghold) {
    common::cleanGroups(nodes.gMap.get(), 0);
    auto* map = nodes.gMap.get().get();
    // Cleared before the early return below, so that without a chapter both the map and the pin
    // list are empty.
    pins_.clear();
    const json* chapter = userModel::getCurMapConfig();
    if (!chapter) return;
    const auto imageID = intField(chapter, "imageID");
    named(image(map, idPath("assets/image/map/map/", imageID, ".jpg")), "imgMap");
    const bool complete = fightViewModel::isComplete();
    // While a stamp is due, the stronghold just cleared plays the part of the current one even if
    // the player's position has moved on. With 3 cleared, pins 1 and 2 show as cleared and 3 as
    // current; the refresh after the stamp then uses the real position. Without either value the
    // map starts at stronghold 1.
    const int64_t reference =
        clearedStronghold.value_or(userModel::data.map ? userModel::data.map->strongholdID : 1);
    for (const auto* row : fightViewModel::getChapterStrongholds(intField(chapter, "mapID").value_or(0))) {
        const int64_t id = intField(row, "strongholdID").value_or(0);
        const auto at = fightViewModel::getGCenterPoint(imageID.value_or(0), id);
        auto pin = ui::newGroup(map);
        pin->name = "pin" + std::to_string(id);
        // Hidden pins are stored too. stampStronghold() finds a pin by its place in this list, so
        // skipping rows here, or getting them in another order than their ids from 1 upwards,
        // would put the stamp on the wrong pin.
        pins_.push_back(pin);
        if (at) {
            pin->x = at->x;
            pin->y = at->y;
        }
        // At reference 3, pins below 3 are cleared, 3 is current and later ones stay hidden. Once
        // the whole campaign is complete every pin is cleared and none is current, so none can be
        // tapped.
        const bool cleared = complete || id < reference;
        const bool current = !complete && id == reference;
        pin->isVisible = cleared || current;
        if (auto light = named(fix::newImage(pin.get(), art("pinLight.png")), "imgLight")) light->isVisible = current;
        named(fix::newImage(pin.get(), art("pinBase.png")), "imgBase");
        if (intField(row, "isBoss") == 1) {
            auto head = fix::newImageRect(pin.get(), idPath("assets/image/map/npc_head/", intField(chapter, "bossID"), ".png"),
                                          96, 96);
            if (head) head->name = "imgBoss";
            named(fix::newImage(pin.get(), art("bossLabel.png"), 0, 58), "imgBossLabel");
        } else {
            createKnives(pin.get(), current);
        }
        if (cleared) named(fix::newImage(pin.get(), kStamp), "imgCleared");
        if (current) {
            // The handler keeps its own copy of the row, since it runs long after this loop and
            // should not depend on a pointer into the table.
            const json stronghold = *row;
            gFunc::setTap(pin, owned([this, stronghold] {
                gGuide::checkRun({10});
                gMusic::playEffect("button");
                const json* chapterRow = userModel::getCurMapConfig();
                // The stronghold opens from the story's callback, so the dialogue comes first.
                // When there is no dialogue to show, showPassStory() runs the same callback, and
                // the tap still leads on.
                showPassStory({.bgID = intField(chapterRow, "imageID").value_or(1),
                               .onComplete = owned([this, stronghold] { openStronghold(&stronghold); })});
            }));
        }
    }
    // Must follow the loop, because the stamp looks its pin up in the finished pins_.
    if (clearedStronghold) stampStronghold(*clearedStronghold);
}

void fightView::openStronghold(const json* row) {
    if (!row) return;
    // A boss replaces the main view, so that is taken down first. An ordinary stronghold leaves
    // the main view in place.
    if (intField(row, "isBoss") == 1) {
        removeMainView();
        createBossView(m()->getNotCombat().front());
    } else {
        createStrongHold(*row);
    }
}

// Plays the seal on the given pin and then redraws the map at the player's real position. That
// redraw passes no cleared stronghold, so it cannot start a second stamp.
void fightView::stampStronghold(int64_t strongholdID) {
    // Lies over the view for the length of the animation and is removed after the closing refresh,
    // when the new pins are in place.
    auto blocker = ui::newMaskLayer(view().get());
    blocker->name = "stampBlocker";
    // Ids count from 1 and the list from 0, so stronghold 3 is entry 2. Raising the id to at least
    // 1 before the cast keeps 0 or a negative id from wrapping to a huge index.
    const std::size_t k = static_cast<std::size_t>(std::max<int64_t>(strongholdID, 1) - 1);
    if (k >= pins_.size()) {
        blocker->removeSelf();
        return;
    }
    // Weak references, because any refresh of the map may remove the pin while the timers are
    // still running; each step locks it again before use.
    std::weak_ptr<ui::Group> pin = pins_[k];
    std::weak_ptr<ui::MaskLayer> weakBlocker = blocker;
    timelib::after(200, blocker, owned([this, pin, weakBlocker] {
        auto p = pin.lock();
        if (!p) return;
        animations::sealEffect({.group = view().get(), .path = kStamp, .obj = p, .onListener = owned([this, pin, weakBlocker] {
            // A pin drawn as cleared already carries the mark, as happens when the campaign is
            // complete, so the lookup avoids a second one.
            if (auto landed = pin.lock(); landed && !landed->findChild("imgCleared"))
                named(fix::newImage(landed.get(), kStamp), "imgCleared");
            timelib::after(300, view(), owned([this, weakBlocker] {
                refreshChapterMap(std::nullopt);
                if (auto b = weakBlocker.lock()) b->removeSelf();
            }));
        })});
    }));
}

// ---- Story dialogue ----

void fightView::showPassStory(PassStoryOptions options) {
    // Shows the dialogue for the player's position, then calls onComplete. Without a map position
    // both numbers are 0. The callback runs at once if the story table does not reach this
    // chapter, or if the model already remembers this chapter and stronghold pair as seen.
    const auto& pos = userModel::data.map;
    const json* story = modelTables::clientTable("passStory");
    const json* chapters = modelTables::field(story, "passText");
    const int64_t c = pos ? pos->mapID : 0, s = pos ? pos->strongholdID : 0;
    const json* lines = modelTables::atPosition(modelTables::atPosition(chapters, c), s);
    const bool seen = m()->getPassID() == std::optional<std::pair<int64_t, int64_t>>{{c, s}};
    const bool covered = chapters && chapters->is_array() && static_cast<int64_t>(chapters->size()) >= c;
    if (!covered || seen) {
        if (options.onComplete) options.onComplete();
        return;
    }
    // Copied because the request's reply and the taps on the dialog use the lines after this
    // function has returned. Missing lines become an empty array, which the reply handler treats
    // as nothing to show.
    const json shown = lines && lines->is_array() ? *lines : json::array();
    const int64_t bgID = options.bgID;
    auto onComplete = std::move(options.onComplete);
    // The dialog is built in the reply, not here, so nothing appears until the request has called
    // back.
    m()->reqPassDrama(owned([this, shown, bgID, onComplete] {
        // A covered stronghold without lines opens at once once marked seen.
        if (shown.empty()) {
            if (onComplete) onComplete();
            return;
        }
        auto dialog = gUI::openOverlay(
            {.parent = view().get(), .name = "passStory", .maskAlpha = 0.4, .maskName = "storyMask"});
        const auto& page = dialog->panel;
        fix::newImage(page.get(), art("storyBg.jpg"), 375, 667);
        image(page.get(), idPath("assets/image/map/map/", bgID, ".jpg"), 375, 560);
        auto role = ui::newGroup(page.get());
        role->name = "gRole";
        role->x = 375;
        role->y = 900;
        named(fix::newImage(page.get(), art("storyBand.png"), 375, 1150), "imgBand");
        gUI::label(page.get(), {.name = "txtName",
                                .x = 40,
                                .y = 1030,
                                .size = 28,
                                .colour = "ffe958",
                                .align = engine::TextAlign::Center});
        auto content = gUI::label(page.get(), {.name = "txtContent", .x = 35, .y = 1070, .width = 680});
        content->anchorY = 0;
        auto prompt = gUI::label(page.get(), {.name = "txtPrompt",
                                              .text = "【点击继续】",
                                              .x = 375,
                                              .y = 1270,
                                              .anchorX = 0.5,
                                              .align = engine::TextAlign::Center});
        animations::breathingScale(prompt);
        // Shared by pointer so that the count lives on between taps in the stored handler.
        auto step = std::make_shared<std::size_t>(0);
        showStoryLine(page, shown, 0);
        // A tap on the page shows the next line; after the last the page goes.
        dialog->mask->addEventListener(
            "tap", life::with(dialog, owned([this, shown, step, onComplete](gUI::Dialog& d, engine::Event&) {
                                  gMusic::playEffect("button");
                                  // The count goes up before the test. With three lines, the first
                                  // two taps show entries 1 and 2, and the third brings the count
                                  // to 3 and ends the story. The dialog is closed before
                                  // onComplete, so whatever opens next does not find the story
                                  // page still there.
                                  if (++*step >= shown.size()) {
                                      d.closeNow();
                                      if (onComplete) onComplete();
                                  } else {
                                      showStoryLine(d.panel, shown, *step);
                                  }
                                  return true;
                              })));
    }));
}

void fightView::showStoryLine(const std::shared_ptr<ui::Group>& dialog, const json& lines, std::size_t k) {
    // Expects k to be below lines.size(); the tap handler tests that before each call, and the
    // first call follows a check for an empty list.
    const json& line = lines[k];
    const json* roles = modelTables::field(modelTables::clientTable("passStory"), "roleIndex");
    const json* role = modelTables::atPosition(roles, modelTables::asInt(modelTables::field(&line, "roleIndex")).value_or(0));
    const int64_t type = intField(role, "roleType").value_or(0);
    const auto roleID = intField(role, "roleID");
    std::string name = textField(role, "name");
    auto holderPtr = std::dynamic_pointer_cast<engine::Group>(dialog->findChild("gRole"));
    auto* holder = holderPtr.get();
    // The previous speaker goes before the new one is chosen, so a line whose role has no figure
    // shows none instead of the last speaker's.
    if (holder) common::cleanGroups(holderPtr, 0);
    engine::ObjectPtr figure;
    // The role's type decides where the figure comes from. Each branch creates it without a
    // parent, and the common code below names and inserts it once. An unknown type or a missing
    // picture leaves figure null, while the name and text are still updated.
    switch (type) {
        case 1:
            if (auto body = userModel::createBody()) {
                body->setMask("assets/image/other/mask.jpg");
                figure = body;
            }
            break;
        case 2:
            if (roleID) {
                figure = servantModel::createFullBody(static_cast<int>(*roleID));
                // A servant's name comes from the servant model and replaces the one in the story
                // table; the other types keep the table's name.
                name = servantModel::getName(static_cast<int>(*roleID));
            }
            break;
        case 3:
            figure = image(nullptr, idPath("assets/image/map/npc_body/", roleID, ".png"));
            break;
        case 4:
            if (roleID) figure = wifeModel::createFullBody(static_cast<int>(*roleID));
            break;
        case 5:
            figure = image(nullptr, idPath("assets/image/find/role/", roleID, ".png"));
            break;
        case 6:
            figure = image(nullptr, idPath("assets/image/map/story_body/", roleID, ".png"));
            break;
        default:
            break;
    }
    if (figure && holder) {
        figure->name = "imgRole";
        holder->insert(figure);
    }
    if (auto t = std::dynamic_pointer_cast<engine::Text>(dialog->findChild("txtName"))) t->setText(name);
    if (auto t = std::dynamic_pointer_cast<engine::Text>(dialog->findChild("txtContent")))
        t->setText(textField(&line, "content"));
}

// ---- Result panel, hint, intro, prisoner ----

void fightView::createFightResult(FightResultOptions o) {
    // The title is chosen in order: chapter finished, then win, then boss loss, then ordinary
    // loss, so a finished chapter outranks a plain win. The body below depends on isWin and isBoss
    // alone: awards, a failure text with the hint dialog, or the damage dealt to the boss.
    const bool chapter = o.isAllGo;
    const std::string bg = !o.isWin && o.isBoss == 0 ? "assets/image/bg/bg56.png" : "assets/image/bg/bg57.png";
    const std::string title = chapter        ? "assets/image/tip/tip26.png"
                              : o.isWin      ? "assets/image/tip/tip25.png"
                              : o.isBoss == 1 ? "assets/image/tip/tip67.png"
                                             : "assets/image/tip/tip24.png";
    // onComplete is handed over as the close handler, so the caller's next step waits until the
    // player dismisses the result.
    auto dialog = gUI::openDialog({.parent = view().get(),
                                   .name = "fightResult",
                                   .maskAlpha = 0.5,
                                   .maskCloses = true,
                                   .popOut = false,
                                   .owner = owner(),
                                   .onClose = o.onComplete});
    auto* panel = dialog->panel.get();
    named(fix::newImage(panel, bg), "imgBg");
    // Behind the title, clear of the awards.
    if (o.isWin)
        if (auto emitter = particleDesigner::newEmitter(chapter ? "assets/particle/3.json" : "assets/particle/4.json")) {
            panel->insert(emitter);
            emitter->name = "gParticle";
            emitter->y = -220;
        }
    named(fix::newImage(panel, title, 0, -220), "imgTitle");
    gMusic::playEffect(o.isWin ? "fight_success" : "fight_fail");
    if (o.isWin) {
        awardRow(panel, o.award);
    } else if (o.isBoss == 0) {
        gUI::label(panel, {.name = "txtFail",
                           .text = "战斗失败",
                           .y = -40,
                           .size = 34,
                           .anchorX = 0.5,
                           .align = engine::TextAlign::Center});
        gUI::label(panel, {.name = "txtFailTip",
                           .text = "请官老爷再接再厉哦！",
                           .y = 20,
                           .size = 26,
                           .anchorX = 0.5,
                           .align = engine::TextAlign::Center});
        showWarmHint();
    } else {
        const json* chapterRow = userModel::getCurMapConfig();
        gUI::label(panel, {.name = "txtHurt",
                           .text = "对 " + textField(chapterRow, "bossName") + " 造成 " +
                                   std::to_string(o.isHurt) + " 伤害",
                           .y = -20,
                           .size = 28,
                           .anchorX = 0.5,
                           .align = engine::TextAlign::Center});
    }
    if (chapter) {
        // The gain is the difference between the current chapter's prestige and the previous
        // one's: 50 now against 30 before shows 20, in both places of the text. A missing value
        // counts as 0.
        const int64_t now = intField(userModel::getCurMapConfig(), "prestige").value_or(0);
        const int64_t before = intField(userModel::getPreMapConfig(), "prestige").value_or(0);
        // After the last chapter both rows are the last one.
        const int64_t p = fightViewModel::isComplete() ? 0 : now - before;
        gUI::label(panel, {.name = "txtPrestige",
                           .text = "名望+" + std::to_string(p) + ",每日名望产出+" + std::to_string(p),
                           .y = 90,
                           .size = 26,
                           .anchorX = 0.5,
                           .align = engine::TextAlign::Center});
    }
}

void fightView::showWarmHint() {
    // Opened as a dialog of its own, separate from the result. Its button changes scene from the
    // callback given to closeNow(); closing it by the mask just returns to what lies beneath.
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "warmHint", .maskCloses = true, .owner = owner()});
    auto hint = gUI::createWarmHint(fightViewModel::getWarmHintText(), life::with(dialog, [](gUI::Dialog& d) {
                                        d.closeNow([] { gFunc::gotoScene("home.producingView"); });
                                    }));
    hint->name = "warmHintBox";
    dialog->panel->insert(hint);
}

void fightView::showChapterIntro(std::function<void()> followUp) {
    // With no chapter left to introduce, the follow-up runs directly. If the view is already dead,
    // the next check returns without running it, since there is no screen to go on with.
    if (fightViewModel::isComplete()) {
        if (followUp) followUp();
        return;
    }
    if (view()->isDead()) return;
    const json* chapter = userModel::getCurMapConfig();
    auto intro = gUI::openOverlay(
        {.parent = view().get(), .name = "chapterIntro", .maskAlpha = 1, .maskName = "introMask"});
    auto* page = intro->panel.get();
    fix::newImage(page, art("introFrame.png"), 375, 560);
    if (auto mapImg =
            image(page, idPath("assets/image/map/map/", intField(chapter, "imageID"), ".jpg"), 375, 560)) {
        mapImg->name = "imgMap";
        mapImg->xScale = 0.7;
        mapImg->yScale = 0.66;
    }
    image(page, idPath("assets/image/map/name/", intField(chapter, "mapID"), ".png"), 375, 190);
    std::string synopsis = textField(chapter, "bossSynopsis");
    if (synopsis.size() > kSynopsisBytes) {
        // Keeps just the first piece and marks the cut with dots. The test for an empty result
        // guards front(), which must not be called on an empty list.
        const auto pieces = common::cut(synopsis, 75);
        synopsis = (pieces.empty() ? std::string() : pieces.front()) + "...";
    }
    auto text = gUI::label(
        page, {.name = "txtSynopsis", .text = synopsis, .x = 90, .y = 930, .size = 26, .width = 570});
    text->anchorY = 0;
    gUI::label(page, {.name = "txtPrompt",
                      .text = "点击任何区域进入关卡......",
                      .x = 375,
                      .y = 1180,
                      .size = 26,
                      .anchorX = 0.5,
                      .align = engine::TextAlign::Center});
    // It fades in; once it stands a tap anywhere enters the chapter.
    intro->alpha = 0;
    engine::transition::to(
        intro, {.props = {{"alpha", 1}},
                .time = 1000,
                .onComplete = life::with(
                    intro, owned([this, followUp](gUI::Dialog& shown) {
                        // The listener is added when the fade ends, so a tap during the first 1000
                        // ms does not close the intro before it can be read.
                        shown.mask->addEventListener(
                            "tap", life::with(shown, owned([this, followUp](gUI::Dialog& it, engine::Event&) {
                                                  gMusic::playEffect("button");
                                                  it.closeNow();
                                                  if (followUp) {
                                                      // The follow-up runs before the refresh, so the
                                                      // redraw picks up any state it changed. Without a
                                                      // follow-up the main view is left as it was.
                                                      followUp();
                                                      refreshMainView();
                                                  }
                                                  return true;
                                              })));
                    }))});
}

void fightView::showPrisonerCaught(PrisonerOptions o) {
    // The prisoner belongs to the chapter before o.mapID: a mapID of 4 shows the one from chapter
    // 3. At mapID 1 there is no earlier chapter, so the row is dropped and, as with a chapter that
    // has no positive prisonerID, onComplete runs at once.
    const json* cleared = userModel::getCurMapConfig(o.mapID - 1);
    if (o.mapID - 1 < 1) cleared = nullptr;
    const auto prisonerID = intField(cleared, "prisonerID").value_or(0);
    if (prisonerID <= 0) {
        if (o.onComplete) o.onComplete();
        return;
    }
    auto reveal = gUI::openOverlay(
        {.parent = view().get(), .name = "prisonerCaught", .maskAlpha = 0.8, .maskName = "prisonerMask"});
    auto body = ui::newGroup(reveal->panel.get());
    body->name = "gReveal";
    fix::newImage(body.get(), art("prisonerBg.png"), 375, 640);
    fix::newImage(body.get(), art("prisonerFrame.png"), 375, 620);
    image(body.get(), idPath("assets/image/map/npc_body/", intField(cleared, "bossID"), ".png"), 375, 620);
    fix::newImage(body.get(), art("prisonerTitle.png"), 375, 330);
    body->alpha = 0;
    body->x = -200;
    engine::transition::to(body, {.props = {{"alpha", 1}, {"x", 0}}, .time = 800});
    auto caption = ui::newGroup(reveal->panel.get());
    caption->name = "gCaption";
    fix::newImage(caption.get(), art("prisonerCaption.png"), 375, 940);
    if (auto n = image(caption.get(), idPath("assets/image/map/npc_name/", prisonerID, ".png"), 375, 940))
        n->name = "imgPrisonerName";
    caption->alpha = 0;
    // The 800 ms delay equals the length of the slide above, so the caption starts to appear when
    // the picture has come to rest. Change the two together.
    engine::transition::to(caption, {.props = {{"alpha", 1}}, .time = 500, .delay = 800});
    // After 300 ms a touch's end closes it, `time` ms later with the seal's sound.
    auto done = std::make_shared<bool>(false);
    timelib::after(
        300, reveal, life::with(reveal, [done, wait = o.time, onComplete = o.onComplete](gUI::Dialog& r) {
            r.mask->addEventListener(
                "touch", life::with(r, [done, wait, onComplete](gUI::Dialog& shown, engine::Event& e) {
                    gMusic::playEffect("button");
                    // A touch reports several phases, and the player may touch again during the
                    // wait. Acting on "ended" once, with the shared flag, keeps onComplete from
                    // running twice.
                    if (e.phase == "ended" && !*done) {
                        *done = true;
                        timelib::after(wait, std::static_pointer_cast<gUI::Dialog>(shown.shared_from_this()),
                                       life::with(shown, [onComplete](gUI::Dialog& last) {
                                           gMusic::playEffect("seal");
                                           // Here the follow-up runs before the dialog closes, the
                                           // reverse of the story page, so the prisoner screen is
                                           // still up while the next step is being prepared.
                                           if (onComplete) onComplete();
                                           last.closeNow();
                                       }));
                    }
                    return true;
                }));
        }));
}

// Ties the view class, its model and its layout file to the scene name. Scene changes refer to
// screens by such names, so renaming it means changing the callers too.
REGISTER_SCREEN("map.fightView", fightView, fightViewModel, .layout = "assets/json/fightView.json",
                .enter = "100100");

// The campaign's tutorial steps; step 9 is shown on the city map and completed here.
REGISTER_GUIDE_STEPS({
    {.id = 10, .actions = {{.guidFunc = "doAction", .plain = {"点击关卡，开始征战！"},
                            .canTouchArea = std::array<double, 4>{130, 1025, 130, 130}}}},
    {.id = 11, .actions = {{.guidFunc = "doAction", .plain = {"点击开战，率兵攻打山寨"},
                            .canTouchArea = std::array<double, 4>{375, 1142, 220, 80}}}},
    {.id = 12,
     .actions = {{.guidFunc = "dialogue",
                  .roleName = "管家",
                  .roleImg = "assets/image/servant/full/1.png",
                  .plain = {"大人旗开得胜！攻克关卡可获得银两与道具，士兵不足时记得回府经营招募。"}}}},
});

}  // namespace scene::map
