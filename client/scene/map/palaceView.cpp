/*
 * Shows the palace: a strip of titles, the figure of the current title's holder, two stepping
 * arrows and the salary bar. create filters the titles into titles_ once, and the strip, the
 * arrows and the figures share that list through index_, which counts from 1. Taps on the strip
 * and on the arrows both end in switchTo, which moves index_, scrolls the strip and slides one
 * figure out and the next one in. A tap on a figure asks for the holder's data and then opens a
 * card from it. The salary bar stands apart from this and finds its own nodes by name.
 */
#include "scene/map/palaceView.h"

#include <algorithm>

#include "engine/core/Paths.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/fs/Fs.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gReq.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_home.h"
#include "model/userModel.h"
#include "tools/animations.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"

namespace scene::map {

namespace {

constexpr const char* kArt = "assets/image/user/palace/";
constexpr double kStripWidth = 545;
constexpr double kStripY = 230;
constexpr double kFigureY = 760;
constexpr double kSlideMs = 100;

// The titles a player can hold; only these name pictures.
bool inHonourSet(int64_t t) {
    // Both ranges include their ends, which makes 7 and 6 titles, 13 in all.
    return (t >= 62 && t <= 68) || (t >= 192 && t <= 197);
}

// Title 62 gives "btn/62.png" under kArt, or "btn/62_over.png" for the light picture.
std::string buttonPath(int64_t t, bool light) {
    return std::string(kArt) + "btn/" + std::to_string(t) + (light ? "_over" : "") + ".png";
}

// The check needs the resolved resource path, while the image calls take the short one.
bool hasArt(const std::string& path) {
    return engine::fs::exists(engine::paths::resource(path));
}

}  // namespace

std::shared_ptr<palaceViewModel> palaceView::m() {
    return model<palaceViewModel>();
}

void palaceView::create(const engine::composer::Params& params) {
    // This has to come first: the title list, the starting title and the salary amount below are
    // all read from the model's data.
    m()->mappingEnter(enterData(params));
    auto* g = nodes.gMain.get().get();
    // The figures stand beneath the strip, the arrows and the bars: a tall costume never covers them.
    figures_ = ui::newGroup(g);
    figures_->name = "gFigures";
    fix::newImage(g, std::string(kArt) + "title_plate.png", 375, 80)->name = "imgTitlePlate";
    gUI::outlined(g, {.name = "txtTitle", .text = "皇宫", .x = 375, .y = 80, .size = 40, .colour = "deepYellow",
                      .anchorX = 0.5});
    gUI::button({.parent = g, .name = "btnBack", .text = "退朝", .x = 630, .y = 80,
                 .onRelease = owned([](const engine::Event&) {
                     gMusic::playEffect("button");
                     gUI::homeORmap();
                 })});
    // One list of titles for the strip, the stepping and the figures: a title without its art
    // (or outside the honour set) is left out of all three alike.
    for (int64_t t : m()->data.palaceSort)
        if (inHonourSet(t) && hasArt(buttonPath(t, true)) && hasArt(buttonPath(t, false))) titles_.push_back(t);
    // The first title is the fallback when palaceInfo is empty, getHonorID gives nothing or its
    // title was filtered out. With titles 62, 64 and 192 and an honour of 192, index_ becomes 3.
    index_ = 1;
    if (!m()->data.palaceInfo.empty()) {
        const auto first = m()->getHonorID();
        for (std::size_t i = 0; first && i < titles_.size(); ++i)
            if (titles_[i] == *first) index_ = static_cast<int>(i) + 1;
    }
    buildStrip();
    // With no titles, index_ is still 1 and would point past the empty list. figure_ then stays
    // null, and switchTo returns at once for a count of 0.
    if (!titles_.empty()) {
        figure_ = buildFigure(titles_[static_cast<size_t>(index_ - 1)]);
        figure_->x = 375;
    }
    // side is both the position and the step: -1 builds the left arrow and goes back one title, 1
    // builds the right one and goes forward.
    for (int side : {-1, 1}) {
        auto arrow = gUI::button({.parent = g, .name = side < 0 ? "btnLeft" : "btnRight",
                                  .image = std::string(kArt) + "arrow.png", .x = side < 0 ? 50.0 : 700.0, .y = kFigureY,
                                  .onRelease = owned([this, side](const engine::Event&) {
                                      gMusic::playEffect("button");
                                      // This mask stays for 400 ms, longer than the two slides of
                                      // 100 ms that switchTo runs one after the other.
                                      auto mask = ui::newMaskLayer(view().get());
                                      mask->name = "arrowMask";
                                      timelib::after(400, mask, life::with(mask, [](engine::DisplayObject& mm) { mm.removeSelf(); }));
                                      // The sum may be 0 or one past the end; switchTo wraps it
                                      // round.
                                      switchTo(index_ + side);
                                  })});
        // Both arrows use the same picture, so the right one is turned round.
        if (side > 0) arrow->rotation = 180;
        animations::breathingScale(arrow);
    }
    buildSalary();
    gMusic::rePlayBGM("palace");
}

// Builds one cell for each title, in the order of titles_, so that cell k, lights_[k - 1] and
// titles_[k - 1] belong together.
void palaceView::buildStrip() {
    auto* g = nodes.gMain.get().get();
    fix::newImage(g, std::string(kArt) + "strip_bg.png", 375, kStripY)->name = "imgStripBg";
    strip_ = ui::newCusScrollView({.width = kStripWidth, .height = 130, .verticalScrollDisabled = true});
    strip_->name = "strip";
    g->insert(strip_);
    strip_->x = 375;
    strip_->y = kStripY;
    double x = 50;
    double lastWidth = 0;
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        const int64_t t = titles_[i];
        const int k = static_cast<int>(i) + 1;
        auto cell = ui::newGroup(nullptr);
        cell->name = "title" + std::to_string(k);
        strip_->insert(cell);
        auto dark = fix::newImage(cell.get(), buttonPath(t, false));
        dark->name = "imgDark";
        auto light = fix::newImage(cell.get(), buttonPath(t, true));
        light->name = "imgLight";
        // Each cell starts one picture width plus a gap of 50 after the one before. With pictures
        // 80 wide the cells stand at 50, 180 and 310.
        if (i > 0) x += lastWidth + 50;
        lastWidth = dark->width();
        cell->x = x;
        cell->y = 65;
        // Pressed, the button shows its light image, as the current title does.
        auto area = ui::newPressArea(cell.get(), "btn", dark->width(), dark->height(), strip_, buttonPath(t, true));
        area->_onRelease = owned([this, k](const engine::Event&) {
            // A tap on the current title would slide the same figure out and in again, so it is
            // ignored.
            if (k == index_) return;
            gMusic::playEffect("button");
            switchTo(k);
        });
        // These are plain pointers to images that the strip's cells own, so lights_ must not be
        // used after the strip is gone. The light picture comes first in each pair.
        lights_.emplace_back(light.get(), dark.get());
    }
    palaceViewModel::setLight(index_, lights_);
    // Up to five titles the strip stays at its start. Beyond that the opening offset is 0 for
    // title 1 and -150 for title 4; later moves use the formula in switchTo.
    if (titles_.size() > 5) scrollStrip(50 - 50.0 * index_);
}

void palaceView::scrollStrip(double offset) {
    // A time of 0 makes the strip jump without a scrolling animation.
    if (strip_) strip_->scrollToPosition({.x = offset, .time = 0});
}

// Builds the figure group for one title and leaves x to the caller, which places it in the middle
// or off screen. With or without a holder there is a child called "gName", which switchTo hides
// during the slide.
std::shared_ptr<engine::Group> palaceView::buildFigure(int64_t title) {
    auto g = ui::newGroup(figures_.get());
    g->name = "figure";
    g->y = kFigureY;
    const auto* holder = m()->chooseRole(title);
    const std::string badge = std::string(kArt) + "title/" + std::to_string(title) + ".png";
    // A title without a holder shows a shade and the title's own picture as "gName". It returns
    // before the press area is made, so there is nobody to tap.
    if (!holder) {
        fix::newImage(g.get(), "assets/image/otherRole/shade/1.png", 0, 0)->name = "imgShade";
        fix::newImage(g.get(), badge, 170, -260)->name = "imgBadge";
        auto nameImg = fix::newImage(g.get(), "assets/image/user/title/" + std::to_string(title) + ".png", 0, 330);
        nameImg->name = "gName";
        return g;
    }
    // The second argument is the office: here it is the fixed 18, while openCard passes the
    // holder's real one.
    auto body = userModel::createBody(holder->figureID, 18, title);
    body->name = "body";
    g->insert(body);
    body->xScale = body->yScale = 1.1;
    body->y = -40;
    fix::newImage(g.get(), badge, 170, -260)->name = "imgBadge";
    auto name = ui::newGroup(g.get());
    name->name = "gName";
    name->y = 330;
    fix::newImage(name.get(), std::string(kArt) + "name_plate.png")->name = "imgNamePlate";
    gUI::label(name.get(), {.name = "txtName", .text = holder->nickName, .size = 30, .colour = "lightWhite", .anchorX = 0.5});
    if (!holder->greeting.empty()) {
        auto bubble = ui::newGroup(g.get());
        bubble->name = "gBubble";
        bubble->y = -390;
        fix::newImage(bubble.get(), std::string(kArt) + "bubble.png")->name = "imgBubble";
        gUI::label(bubble.get(), {.name = "txtGreeting", .text = holder->greeting, .x = -165, .y = -10, .size = 22,
                                  .colour = "2c0900", .width = 330});
        animations::popIn(bubble, {.noMask = true});
        // The bubble stays for five seconds and then fades within one. Tying the timer to the
        // bubble matters because the player may switch titles sooner, which removes the figure
        // together with its bubble.
        timelib::after(5000, bubble, life::with(bubble, [](engine::Group& b) {
            engine::transition::to(b, {.props = {{"alpha", 0}}, .time = 1000});
        }));
    }
    auto area = ui::newPressArea(g.get(), "btnHolder", 480, 722);
    // The identifiers are copied into the handler, because holder points into the model's data and
    // may not be valid by the time of the tap.
    area->_onRelease = owned([this, userID = holder->userID, figureID = holder->figureID, title](const engine::Event&) {
        gMusic::playEffect("button");
        gReq::reqUserInfo(userID, std::nullopt, owned([this, figureID, title](const nlohmann::json& info) {
                              // The card has to be stored before openCard runs, since openCard
                              // reads it from the model.
                              m()->data.card = palaceViewModel::readCard(info);
                              openCard(figureID, title);
                          }));
    });
    return g;
}

// Takes a position counted from 1 that may lie one step outside the list. The old figure leaves
// first and the next is built after that, so the two are not on screen together.
void palaceView::switchTo(int k) {
    const int count = static_cast<int>(titles_.size());
    if (count == 0) return;
    const double w = engine::kContentWidth;
    // The direction is taken before k wraps. Stepping left from title 1 gives k = 0, which still
    // counts as leftward although k then becomes the last title.
    const bool fromLeft = k < index_;
    if (k < 1) k = count;
    if (k > count) k = 1;
    // index_ changes before the slides start, so a later step or tap is measured from the new
    // title.
    index_ = k;
    if (count > 5) {
        // slot is the place, 1 to 5, that the title takes in the visible strip: the middle one
        // except near the ends. With 9 titles, title 2 gives slot 2 and offset 0, title 5 gives
        // slot 3 and -230, and titles 8 and 9 give slots 4 and 5, both at -460.
        const int slot = k <= 3 ? k : k <= count - 3 ? 3 : 5 + k - count;
        scrollStrip(115.0 * (slot - k));
    }
    // This mask stays until the new figure has arrived; the end of the second slide removes it.
    auto mask = ui::newMaskLayer(view().get());
    mask->name = "switchMask";
    std::weak_ptr<engine::DisplayObject> weakMask = mask;
    auto arrive = owned([this, k, fromLeft, w, weakMask] {
        auto next = buildFigure(titles_[static_cast<size_t>(k - 1)]);
        // At a width of 750 the figure starts at -375 or 1125 and stops at 375, the place create
        // uses for the first one.
        next->x = fromLeft ? -w / 2 : 1.5 * w;
        palaceViewModel::setLight(k, lights_);
        // The name is hidden while the figure moves and shown again on arrival.
        if (auto name = next->findChild("gName")) name->isVisible = false;
        figure_ = next;
        engine::transition::to(*next, {.props = {{"x", w / 2}}, .time = kSlideMs, .onComplete = life::with(next, [weakMask](engine::Group& f) {
                                                                     if (auto name = f.findChild("gName")) name->isVisible = true;
                                                                     if (auto mm = weakMask.lock()) mm->removeSelf();
                                                                 })});
    });
    auto old = figure_;
    // Without an old figure there is nothing to slide out, so the new one comes in at once.
    if (!old) {
        arrive();
        return;
    }
    if (auto name = old->findChild("gName")) name->isVisible = false;
    // The old figure leaves on the side opposite to where the next one enters, so both move the
    // same way.
    engine::transition::to(*old, {.props = {{"x", fromLeft ? 1.5 * w : -w / 2}}, .time = kSlideMs,
                                  .onComplete = [old, arrive] {
                                      // The closure holds the old figure until its slide ends;
                                      // arrive then puts the new one into figure_.
                                      old->removeSelf();
                                      arrive();
                                  }});
}

// Shows the data in the model's card, so it must be filled first. The figure and title come as
// arguments because they belong to the tapped figure, not to the card reply.
void palaceView::openCard(int64_t figureID, int64_t title) {
    const auto& card = m()->data.card;
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "holderCard", .maskAlpha = 0.7, .owner = owner()});
    auto* p = dialog->panel.get();
    fix::newImage(p, std::string(kArt) + "card.png")->name = "imgCard";
    auto frame = fix::newImage(p, std::string(kArt) + "card_frame.png", 0, -170);
    frame->name = "imgFrame";
    auto body = userModel::createBody(figureID, card.office, title);
    body->name = "body";
    p->insert(body);
    body->y = -170;
    body->setMask("assets/image/other/mask2.jpg");
    fix::newImage(p, std::string(kArt) + "title/" + std::to_string(title) + ".png", 160, -480)->name = "imgBadge";
    auto vipImg = fix::newImage(p, "assets/image/vip/vip" + std::to_string(card.vip) + ".png", -170, -480);
    vipImg->name = "imgVip";
    vipImg->xScale = vipImg->yScale = 0.8;
    gUI::outlined(p, {.name = "txtName", .text = card.name, .y = 250, .size = 32, .colour = "deepYellow", .anchorX = 0.5});
    const std::vector<std::string> lines = {
        "编号：" + card.id,       "官品：" + userModel::getOfficeName(card.office), "势力：" + card.faction,
        "武力：" + card.force,    "智力：" + card.wit,                              "政治：" + card.politics,
        "魅力：" + card.charm,    "政绩：" + card.merit,                            "亲密：" + card.intimacy,
        "关卡：" + gFunc::getPointName(card.point)};
    // Two columns: even entries at x = -300, odd ones at 20, with i / 2 as the row. Entry 5 stands
    // at 20 and 380, and the last pair at 460.
    for (std::size_t i = 0; i < lines.size(); ++i)
        gUI::label(p, {.name = "txtLine" + std::to_string(i + 1), .text = lines[i], .x = i % 2 ? 20.0 : -300.0,
                       .y = 300 + 40 * static_cast<double>(i / 2), .size = 22, .colour = "lightWhite"});
    dialog->closeOn(gUI::closeButton(p, 310, -540));
}

// The node names given here are what claimSalary searches for, so they must be changed in both
// places together.
void palaceView::buildSalary() {
    auto* g = nodes.gMain.get().get();
    auto bar = ui::newGroup(g);
    bar->name = "gSalary";
    bar->y = 1220;
    fix::newImage(bar.get(), std::string(kArt) + "salary_bar.png", 375, 0)->name = "imgBar";
    gUI::label(bar.get(), {.name = "txtLine", .text = "向诸位王爷请安，领取官品俸禄", .x = 40, .y = -60, .size = 26,
                           .colour = "deepYellow"});
    gUI::label(bar.get(), {.name = "txtMine", .text = "我的官品：", .x = 40, .y = -10, .size = 24, .colour = "lightWhite"});
    const int64_t honor = userModel::data.honorID;
    std::string label = "俸禄：";
    // Both tests must pass before the title picture is used; any other player gets the name of the
    // office instead.
    if (userModel::isHonorSay(static_cast<int>(honor)) && inHonourSet(honor)) {
        // Titles from 192 on have their picture 40 points further left, at 190. Within the honour
        // set, below 192 means 62 to 68.
        const double x = honor >= 192 ? 230 - 40 : 230;
        fix::newImage(bar.get(), "assets/image/user/title/" + std::to_string(honor) + ".png", x, -10)->name = "imgTitle";
        label = honor < 192 ? "王爷俸禄：" : "帝王俸禄：";
    } else {
        gUI::label(bar.get(), {.name = "txtOffice", .text = userModel::getOfficeName(), .x = 160, .y = -10, .size = 24,
                               .colour = "lightWhite"});
    }
    // The fourth number of palaceSly is the amount; without palaceSly the bar shows 0.
    const int64_t amount = m()->data.palaceSly ? (*m()->data.palaceSly)[3] : 0;
    gUI::label(bar.get(), {.name = "txtSalary", .text = label + std::to_string(amount) + "元宝", .x = 40, .y = 40,
                           .size = 24, .colour = "lightWhite"});
    // The stamp is created in either case, so that claimSalary can reveal it later without
    // building it.
    auto stamp = fix::newImage(bar.get(), "assets/image/tip/tip22.png", 620, 0);
    stamp->name = "imgClaimed";
    stamp->xScale = stamp->yScale = 0.7;
    // A value of 1 means the salary can still be claimed: the stamp is hidden and the button
    // added. Any other value leaves the stamp in view and adds no button.
    if (userModel::sceneData.isGetSalary == 1) {
        stamp->isVisible = false;
        gUI::button({.parent = bar.get(), .name = "btnSalary", .text = "请安", .x = 620, .y = 0,
                     .onRelease = owned([this](const engine::Event&) { claimSalary(); })});
    }
}

void palaceView::claimSalary() {
    auto bar = nodes.gMain->findChild("gSalary");
    auto* g = bar ? bar->asGroup() : nullptr;
    if (!g) return;
    // Hidden at once; a refused claim leaves it hidden for this visit.
    if (auto btn = g->findChild("btnSalary")) btn->isVisible = false;
    // The bar and the stamp are looked up again when the reply arrives, so no node pointer has to
    // survive the wait.
    m()->reqGetSalary(owned([this] {
        auto b = nodes.gMain->findChild("gSalary");
        auto* group = b ? b->asGroup() : nullptr;
        auto stamp = group ? group->findChild("imgClaimed") : nullptr;
        if (!stamp) return;
        stamp->isVisible = true;
        // The sound and the floating award wait until the stamp's animation has finished.
        animations::seal(stamp, {.onComplete = owned([this] {
                                     gMusic::playEffect("get1");
                                     // The amount shown comes from palaceSly; if it is unset, the
                                     // stamp and the sound remain but nothing floats up.
                                     auto sly = m()->data.palaceSly;
                                     if (!sly) return;
                                     auto effect = gUI::createAwardEffect(*sly);
                                     effect->name = "salaryEffect";
                                     view()->insert(effect);
                                     effect->x = 620;
                                     effect->y = 1220;
                                     // The effect rises 100 points in 1500 ms. The fade starts
                                     // after 1000 ms and takes 500, so both end together, and the
                                     // end of the rise removes the effect.
                                     engine::transition::to(*effect, {.props = {{"y", 1120}}, .time = 1500,
                                                                      .onComplete = life::with(effect, [](ui::Group& e) { e.removeSelf(); })});
                                     engine::transition::to(*effect, {.props = {{"alpha", 0}}, .time = 500, .delay = 1000});
                                 })});
    }));
}

REGISTER_SCREEN("map.palaceView", palaceView, palaceViewModel, .layout = "assets/json/palace/palaceView.json",
                .enter = "091200");

}  // namespace scene::map
