// The contest's result banner: the two districts side by side, the player's on the left in blue,
// the rival on the right in red, a VS mark between, and the win stamp once the contest is over.
#include "engine/display/Image.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_controls.h"
#include "scene/active/multiUI.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "util/numlib.h"

namespace scene::active::multiUI {

namespace {

constexpr const char* kArt = "assets/image/scene/multiListRank/";
// Resting x of the two boxes. The slide-in runs 63 past each of them before settling: 250 against
// 187 on the left, 497 against 560 on the right.
constexpr double kLeftRest = 187, kRightRest = 560, kBoxY = 0;

std::shared_ptr<ui::Group> areaBox(engine::Group* parent, const std::string& name, const AreaTotal& side, bool left) {
    auto box = ui::newGroup(parent);
    box->name = name;
    box->y = kBoxY;
    fix::newImage(box.get(), std::string(kArt) + (left ? "titlebox/AreaBox1.png" : "titlebox/AreaBox2.png"))->name = "imgBox";
    auto area = gUI::createNumImg({.num = std::to_string(gFunc::getPlat(side.first)) + "q", .imgType = left ? 39 : 38,
                                   .parent = box.get(), .y = -30});
    area->name = "gArea";
    // The number image is placed by its left edge, so half its width is taken off to centre it on
    // the box.
    area->x = -area->width() / 2;
    auto total = gUI::createNumImg({.num = numlib::Y(side.second), .imgType = 5, .xSpan = -3, .parent = box.get(), .y = 30});
    total->name = "gTotal";
    total->xScale = total->yScale = 1.2;
    // width() is used here as the unscaled width, so the 1.2 scale has to be multiplied in: a
    // width of 100 gives x = -60.
    total->x = -total->width() * 1.2 / 2;
    return box;
}

}  // namespace

// Puts the player's own district on the left. With data {(3, 500), (7, 800)} and ownArea 7 the
// entries swap, so left is (7, 800), right is (3, 500) and leftWins is true. If neither entry is
// ownArea the given order stands, and a missing entry keeps its default value.
Sides sidesOf(const std::vector<AreaTotal>& data, int64_t ownArea) {
    Sides s;
    if (data.size() >= 1) s.left = data[0];
    if (data.size() >= 2) s.right = data[1];
    if (data.size() >= 2 && s.right.first == ownArea) std::swap(s.left, s.right);
    // Strictly greater, so leftWins is false on equal totals.
    s.leftWins = s.left.second > s.right.second;
    return s;
}

// Builds all the parts first, then either sets them at rest and returns, or starts them outside
// and chains transitions. The later steps go through life::with or weak pointers, because the
// banner may be removed while they are still running.
std::shared_ptr<ui::Group> createResultAnimation(const ResultOptions& o) {
    auto banner = ui::newGroup();
    banner->name = "gContestResult";
    const auto m = model();
    const Sides sides = sidesOf(o.data, m ? m->areaType : 0);
    fix::newImage(banner.get(), std::string(kArt) + "other/vsUndercoat.png", ui::_MW, kBoxY)->name = "imgUnder";
    auto left = areaBox(banner.get(), "gLeft", sides.left, true);
    auto right = areaBox(banner.get(), "gRight", sides.right, false);
    auto vs = fix::newImage(banner.get(), std::string(kArt) + "other/vs.png", ui::_MW, kBoxY);
    vs->name = "imgVs";
    auto winner = sides.leftWins ? left : right;
    auto loser = sides.leftWins ? right : left;
    auto stamp = fix::newImage(banner.get(), std::string(kArt) + "other/win.png");
    stamp->name = "imgWin";
    stamp->xScale = stamp->yScale = 1.5;
    // Stays hidden while the contest runs. When the entry is animated, it appears only after the
    // seal effect reports back.
    stamp->isVisible = false;

    if (!o.isPlay) {
        left->x = kLeftRest;
        right->x = kRightRest;
        animations::breathingScale(vs);
        if (o.isEnd) {
            stamp->x = winner->x;
            stamp->y = winner->y;
            stamp->isVisible = true;
            gUI::fillGrey(loser);
        }
        return banner;
    }

    left->x = -187;
    right->x = 934;
    vs->alpha = 0;
    // Copied out because o is a reference and the transitions finish after this call has returned.
    const bool isEnd = o.isEnd;
    auto playStamp = life::with(banner, stamp, winner, [loser = std::weak_ptr<ui::Group>(loser)](
                                                           ui::Group& b, engine::Image& s, ui::Group& w) {
        s.x = w.x;
        s.y = w.y;
        gMusic::playEffect("seal");
        animations::sealEffect({.group = &b, .path = std::string(kArt) + "other/win.png", .obj = s.shared_from_this(),
                                .onListener = life::with(b, s, [loser](ui::Group& b, engine::Image& s) {
                                    s.isVisible = true;
                                    timelib::after(150, b.weak_from_this(), [loser] { gUI::fillGrey(loser.lock()); });
                                })});
    });
    // The box reaches 250 after 300 ms, then settles to 187 in 100 ms while the VS mark fades in
    // over 200 ms. Stamp and breathing therefore begin about 500 ms after the start.
    engine::transition::to(left, {.props = {{"x", 250}}, .time = 300,
                                  .onComplete = life::with(banner, left, vs, [isEnd, playStamp](ui::Group& b, ui::Group& l, engine::Image& vs) {
        // An ended contest gets no hit sound here, since playStamp plays its own seal sound.
        if (!isEnd) gMusic::playEffect("raidHit2");
        engine::transition::to(vs, {.props = {{"alpha", 1}}, .time = 200, .onComplete = life::with(b, vs, [isEnd, playStamp](ui::Group&, engine::Image& vs) {
            if (isEnd) playStamp();
            animations::breathingScale(vs.shared_from_this());
        })});
        engine::transition::to(l, {.props = {{"x", kLeftRest}}, .time = 100});
    })});
    engine::transition::to(right, {.props = {{"x", 497}}, .time = 300, .onComplete = life::with(banner, right, [](ui::Group&, ui::Group& r) {
        engine::transition::to(r, {.props = {{"x", kRightRest}}, .time = 100});
    })});
    return banner;
}

}  // namespace scene::active::multiUI
