// The wife show after an intimacy or a random summons, the birth popup that follows a child,
// and the tutorial steps the wives screen shows.
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gGuide.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_controls.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "model/wifeModel.h"
#include "scene/home/wifeView.h"
#include "scene/home/wifeViewParts.h"
#include "tools/animations.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

namespace scene::home {

using namespace wifeParts;

namespace {

// Puts the wife show on the view as one layer of stacked pieces, then lets a chain of timers drive
// it: the bubble pops in, the gains rise, and a tap on the dim layer closes the show. Closing runs
// the caller's callback first and then opens the birth popup if the model holds child rows. The
// popup reads those rows from the same model, so they must still be there when the show closes.
// Pieces are found again by their names, so a name set in one function is relied on in another.
// Two tutorial steps are registered at the end.
constexpr double kW = 750, kH = 1334;
constexpr int kNumStyle = 25;
constexpr int64_t kMaxRises = 20;  // a hostile multiple never floods the screen

// A label image followed by "+amount" in the number images, rising and fading.
void rise(engine::Group* parent, const std::string& name, const std::string& label, int64_t amount, double y) {
    // The group's origin is the middle of the screen, and the line is built outward from it: the
    // label ends 6 left of it and the number starts 6 right. A label 100 wide gets x = -50 - 6 =
    // -56, so its right edge is at -6. If the label image is missing, the number still rises
    // alone.
    auto g = ui::newGroup(parent);
    g->name = name;
    auto img = fix::newImage(g.get(), label);
    const double labelW = img ? img->width() : 0;
    if (img) img->x = -labelW / 2 - 6;
    // Zero counts as a gain and reads "+0"; a negative amount gets no plus sign.
    const std::string text = (amount >= 0 ? "+" : "") + numlib::toText(amount);
    auto num = gUI::createNumImg({.num = text, .imgType = kNumStyle, .parent = g.get(), .x = 6});
    num->name = "gNum";
    g->x = kW / 2;
    g->y = y;
    animations::upToDisappera(g, {.y = 200, .time = 900});
}

// The black 0.7 layer under a full-screen overlay; it swallows touches.
std::shared_ptr<engine::Rect> dimLayer(engine::Group* parent) {
    auto dim = engine::display::newRect(parent, kW / 2, kH / 2, kW, kH);
    dim->name = "imgDim";
    dim->setFillColor(0, 0, 0, 0.7);
    dim->addEventListener("touch", [](engine::Event&) { return true; });
    return dim;
}

// The show's picture under a shade that darkens to half in 1000 ms.
void showBackdrop(engine::Group* show) {
    if (auto bg = fix::newImageRect(show, "assets/image/wives/showBg.jpg", kW, kH)) {
        bg->name = "imgBg";
        bg->x = kW / 2;
        bg->y = kH / 2;
    }
    // Inserted after the picture and before the figure, frames and bubble, so the shade darkens
    // the picture and leaves the rest at full brightness.
    auto shade = engine::display::newRect(show, kW / 2, kH / 2, kW, kH);
    shade->name = "imgShade";
    shade->setFillColor(0, 0, 0, 1);
    shade->alpha = 0;
    engine::transition::to(shade, {.props = {{"alpha", 0.5}}, .time = 1000});
}

// Her figure standing on the bottom edge (the strip figure cross-fading over it when the switch
// is on) and her name plate, fading in over 1000 ms.
void showFigure(engine::Group* show, int wifeID) {
    // The fade-in runs on the group while the cross-fade runs on the images inside it, so the two
    // alphas never fight over one object. The group is fully shown at 1000 ms, which is exactly
    // when the delayed cross-fade begins; that one ends at 2500 ms.
    auto figure = ui::newGroup(show);
    figure->name = "gFigure";
    figure->alpha = 0;
    const auto stand = [](const std::shared_ptr<engine::Image>& img) {
        img->xScale = img->yScale = 1.15;
        img->x = kW / 2;
        // Keeps the scaled figure's lower edge on the bottom of the screen whatever its height.
        // For a picture 1000 high the scaled half is 575, so y = 1334 - 575 = 759 and the feet
        // land at 1334.
        img->y = kH - img->height() * 1.15 / 2;
    };
    auto body = wifeModel::createFullBody(wifeID);
    if (body) {
        figure->insert(body);
        body->name = "imgRole";
        stand(body);
    }
    if (userModel::data.isOpenStrip == 1) {
        if (auto strip = wifeModel::createFullStripBody(wifeID)) {
            figure->insert(strip);
            strip->name = "imgRoleStrip";
            stand(strip);
            strip->alpha = 0;
            engine::transition::to(strip, {.props = {{"alpha", 1}}, .time = 1500, .delay = 1000});
            // The body fades out only inside the branch where the strip figure was created.
            // Without that picture the body simply stays visible, so the show is never left
            // without a figure because of the switch.
            if (body) engine::transition::to(body, {.props = {{"alpha", 0}}, .time = 1500, .delay = 1000});
        }
    }
    // The plate hangs from the figure's group, not from the show, so it shares the group's fade
    // without a transition of its own.
    auto plate = ui::newGroup(figure.get());
    plate->name = "gName";
    plate->x = 640;
    plate->y = 420;
    fix::newImage(plate.get(), "assets/image/wives/namePlate.png");
    if (auto name = wifeModel::createNameImg(wifeID)) {
        plate->insert(name);
        name->name = "imgName";
    }
    engine::transition::to(figure, {.props = {{"alpha", 1}}, .time = 1000});
}

// The frames along the top (flipped) and the bottom edge, blurring in.
void showFrames(engine::Group* show) {
    for (const auto& [name, y, flip] : {std::tuple{"imgFrameTop", 60.0, true}, std::tuple{"imgFrameBottom", kH - 60, false}}) {
        if (auto f = fix::newImage(show, "assets/image/wives/frame.png", kW / 2, y)) {
            f->name = name;
            if (flip) f->yScale = -1;
            animations::imageBlur(f, {.time = 1000});
        }
    }
}

// Her speech bubble, hidden until it pops in.
void showBubble(engine::Group* show, int wifeID) {
    auto bubble = ui::newGroup(show);
    bubble->name = "gBubble";
    bubble->x = 250;
    bubble->y = 330;
    // createWifeShow looks this group up as "gBubble" and makes it visible after 1000 ms. Renaming
    // it would stop the gains too, since they start when its pop-in completes.
    bubble->isVisible = false;
    fix::newImage(bubble.get(), "assets/image/wives/bubble.png");
    auto line = fix::newText({.parent = bubble.get(), .text = wifeModel::getSpaeckText(wifeID), .width = 360,
                              .fontSize = 30, .align = engine::TextAlign::Center});
    line->name = "txtSpeak";
    gColor::setColorHex(line.get(), "4a2a10");
}

// The gains rising over the show: the exp (a miracle splits it into equal shares, one every
// 200 ms), then the favour after an intimacy.
std::function<void()> gainRises(const std::shared_ptr<ui::Group>& show, int64_t exp, int64_t miracle,
                                std::optional<int64_t> favor) {
    // Nothing rises when this is called: it returns a callback, which createWifeShow runs once the
    // bubble has popped in. The delays below therefore count from that moment and not from the
    // opening of the show.
    return life::with(show, [exp, miracle, favor](ui::Group& s) {
        if (miracle > 0) {
            const int64_t shares = std::min(wifeViewModel::miracleMultiple(), kMaxRises);
            // The share is divided by the full multiple even when the number of labels is capped.
            // With exp 3000 and a multiple of 30, twenty labels of +100 rise, not thirty. The
            // division is whole, so exp 100 at a multiple of 3 shows +33 three times.
            const int64_t each = exp / wifeViewModel::miracleMultiple();
            for (int64_t k = 1; k <= shares; ++k)
                timelib::after(200.0 * static_cast<double>(k), s.shared_from_this(), life::with(s, [each, k](ui::Group& s2) {
                                   rise(&s2, "gExpRise" + std::to_string(k), "assets/image/wives/expLabel.png", each, 760);
                               }));
        } else {
            rise(&s, "gExpRise", "assets/image/wives/expLabel.png", exp, 760);
        }
        // An absent favour shows no label, which is the case for the random summons, as playLift
        // leaves it unset. A favour of 0 is still present and rises as "+0". It starts 500 ms
        // after the callback and 80 points lower than the exp, so the two lines don't cover each
        // other.
        if (favor)
            timelib::after(500, s.shared_from_this(), life::with(s, [favor](ui::Group& s2) {
                               rise(&s2, "gFavorRise", "assets/image/wives/favorLabel.png", *favor, 840);
                           }));
    });
}

}  // namespace

// Builds the whole show at once and returns its layer; what follows is timed. The options choose
// between two ways of accepting the closing tap: with armAfter it counts from the opening, without
// it the tap waits for the bubble. Both lead to the same close callback.
std::shared_ptr<engine::Group> wifeView::createWifeShow(const ShowOptions& o) {
    auto layer = ui::newGroup(view().get());
    layer->name = "wifeShow";
    auto dim = dimLayer(layer.get());
    // The channel sits behind a shared pointer so that the close callback, which runs long after
    // this function has returned, can still stop the voice.
    auto voice = std::make_shared<std::optional<int>>(gMusic::playEffect("wife" + std::to_string(o.wifeID)));

    auto show = ui::newGroup(layer.get());
    show->name = "show";
    showBackdrop(show.get());
    showFigure(show.get(), o.wifeID);
    showFrames(show.get());
    showBubble(show.get(), o.wifeID);

    // Copied out of the options because o is a reference to the caller's object, often a
    // temporary, which is gone by the time the player taps.
    const std::optional<int> sex = o.sex, childID = o.childID;
    const auto onComplete = o.onComplete;
    const auto close = life::with(layer, [this, voice, sex, childID, onComplete](ui::Group& l) {
        gMusic::stopChannel(*voice);
        gMusic::playEffect("button");
        // The order matters: the show goes first, then the caller's callback may rebuild the page,
        // and the birth popup comes last so that it's added on top of the result. Whether it opens
        // depends on the child rows in the model, not on childID, which may be absent.
        l.removeSelf();
        if (onComplete) onComplete();
        if (!m()->data.childinfo.empty()) createBirthPopup(sex, childID);
    });
    // The tap is the layer's whether or not the layer is still there.
    const auto arm = owned(life::with(dim, [this, close](engine::Rect& d) {
        d.addEventListener("tap", owned([close](engine::Event&) {
                               close();
                               return true;
                           }));
    }));
    if (o.armAfter) timelib::after(*o.armAfter, engine::ObjectPtr(layer), arm);

    // The gains rise once the bubble has popped in; taps close it from 100 ms after, unless armed already.
    const auto rises = gainRises(show, o.exp, o.miracle, o.favor);
    // With armAfter set, the tap is already armed by its own timer. Arming again after the pop-in
    // would put a second tap listener on the dim layer, and one tap would then run close twice.
    const bool armLater = !o.armAfter;
    const auto armSoon = life::with(layer, [arm](ui::Group& l) { timelib::after(100, l.shared_from_this(), arm); });
    timelib::after(1000, engine::ObjectPtr(layer), life::with(show, [rises, armSoon, armLater](ui::Group& b) {
        auto bub = std::dynamic_pointer_cast<engine::Group>(b.findPath("gBubble"));
        if (!bub) return;
        bub->isVisible = true;
        animations::popIn(bub, {.noMask = true, .onComplete = [rises, armSoon, armLater] {
            rises();
            if (armLater) armSoon();
        }});
    }));
    return layer;
}

// Asks whether to visit the new child. Sex and childID are both optional and each governs its own
// parts: sex the title, childID the voice and the parameter for the child scene. The popup still
// opens with neither.
void wifeView::createBirthPopup(std::optional<int> sex, std::optional<int> childID) {
    auto layer = ui::newGroup(view().get());
    layer->name = "birthPopup";
    auto dim = dimLayer(layer.get());
    // Taps beside the popup are taken and do nothing, so the question is answered with one of its
    // two buttons.
    dim->addEventListener("tap", [](engine::Event&) { return true; });
    auto pop = ui::newGroup(layer.get());
    pop->name = "popup";
    pop->x = kW / 2;
    pop->y = kH / 2;
    pop->alpha = 0;
    engine::transition::to(pop, {.props = {{"alpha", 1}}, .time = 1000});
    if (childID) gMusic::playEffect(childVoice(*childID));

    if (auto bg = fix::newImage(pop.get(), "assets/image/wives/birthBg.png")) bg->name = "imgBg";
    frameRect(pop.get(), "imgFrame", 0, 0, 604, 704, {0.85, 0.65, 0.3}, 4);
    // An empty optional equals neither 1 nor 2, so an unknown sex leaves the title out instead of
    // showing a wrong one.
    if (sex == 1 || sex == 2) {
        if (auto title = fix::newImage(pop.get(), sex == 1 ? "assets/image/tip/tip88.png" : "assets/image/tip/tip87.png", 0, -280))
            title->name = "imgTitle";
    }
    if (auto baby = fix::newImage(pop.get(), "assets/image/wives/child/baby/2.png", 0, -80)) baby->name = "imgBaby";
    // The talent of the first child row, as a whole number in the picture's path.
    const auto& rows = m()->data.childinfo;
    if (!rows.empty()) {
        // Talent values from 1 to 99 get a picture. A missing or unreadable value, 0, or 100 and
        // above leaves the spot empty, and the popup is otherwise unchanged.
        const auto talent = modelTables::asInt(modelTables::atPosition(rows.front(), 6));
        if (talent && *talent > 0 && *talent < 100)
            if (auto img = fix::newImage(pop.get(), talentPicture(*talent), 180, -160)) img->name = "imgTalent";
    }
    if (auto q = fix::newImage(pop.get(), "assets/image/wives/question.png", 0, 110)) q->name = "imgQuestion";
    auto yes = gUI::createCommonButtonNew(
        {.text = "是", .width = 180.0, .height = 70.0, .btnType = 117, .parent = pop.get()});
    yes->name = "btnYes";
    yes->x = -140;
    yes->y = 240;
    yes->btn->_onRelease = owned([childID](const engine::Event&) {
        gMusic::playEffect("button");
        engine::composer::Params params;
        // The key is added only when the ID is known, so the child scene can tell "no child given"
        // from a real ID.
        if (childID) params.values["childID"] = *childID;
        gFunc::gotoScene("home.childView", {.params = params});
    });
    auto no = gUI::createCommonButtonNew(
        {.text = "否", .width = 180.0, .height = 70.0, .btnType = 117, .parent = pop.get()});
    no->name = "btnNo";
    no->x = 140;
    no->y = 240;
    no->btn->_onRelease = owned([close = life::with(layer, [](ui::Group& l) { l.removeSelf(); })](const engine::Event&) {
        gMusic::playEffect("button");
        close();
    });
}

// Step 13 points at the beauty in the courtyard (held at -300); step 14 is her welcome, saved.
REGISTER_GUIDE_STEPS({
    {.id = 13,
     .officeLV = 2,
     .actions = {{.guidFunc = "doAction",
                  .plain = {"宠幸红颜可提升亲密度，还有机会诞下子嗣"},
                  .canTouchArea = std::array<double, 4>{435, 789, 190, 350}}}},
    {.id = 14,
     .sp = 14,
     .sceneID = 6,
     .actions = {{.guidFunc = "dialogue",
                  .roleName = "王昭君",
                  .wifeID = 1,
                  .plain = {"老爷，妾身日后便在府中伺候您了。闲暇时常来看看妾身，随机传唤也能增进感情哦。"}}}},
});

}  // namespace scene::home
