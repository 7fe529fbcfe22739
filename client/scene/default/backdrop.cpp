/*
 * Gives a loaded layout its moving sky, title and version text, and separately empties the guide
 * and hint groups. The sky is two copies of one image, stacked and moved together by a frame
 * handler; the title goes into the root just in front of them and may bob on a repeating timer.
 */
#include "scene/default/backdrop.h"

#include "data/runtimeData.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/time/Frame.h"
#include "engine/time/Timer.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gGuide.h"
#include "gamelib/gHint.h"
#include "sdks/tools.h"
#include "tools/life.h"
#include "tools/timelib.h"

namespace scene::default_ {

namespace {
constexpr double kW = engine::kContentWidth, kH = engine::kContentHeight;
}

void clearOverlays() {
    if (const auto& g = gGuide::group()) tools::cleanGroups(g, 0);
    if (const auto& g = gHint::group()) tools::cleanGroups(g, 0);
}

void dressBackdrop(ui::LayoutRoot& root, const BackdropNodes& nodes, double speed, bool bobTitle) {
    const auto& sky = nodes.gSky.get();
    auto upper = fix::newImageRect(sky.get(), "assets/image/bg/bg192.jpg", kW, kH);
    auto lower = fix::newImageRect(sky.get(), "assets/image/bg/bg192.jpg", kW, kH);
    if (upper && lower) {
        for (auto& img : {upper, lower}) {
            img->anchorX = 0;
            img->anchorY = 0;
        }
        // One point less than the full height, so the copies overlap and no gap shows at the seam.
        lower->y = kH - 1;
        timelib::onFrame(sky, life::with(upper, lower, [speed](engine::Image& a, engine::Image& b, const engine::frame::FrameEvent&) {
            a.y -= speed;
            // Once the upper copy has moved up a whole screen it returns to 0, and the lower one
            // is placed from it again.
            if (a.y <= -kH) a.y = 0;
            b.y = a.y + kH - 1;
        }));
    }
    if (auto title = fix::newImage(&root, "assets/image/title/title1.png", kW / 2, kH / 2)) {
        title->name = "imgTitle";
        // Right above the sky, beneath the buttons of the layout.
        root.insert(root.positionOf(sky.get()) + 1, title);
        // Must come before the bob reads y: a narrow title then swings between 185 and 180.
        if (title->width() < 700) {
            title->x = 386;
            title->y = 185;
        }
        if (bobTitle) {
            // Up 5 points over 1500 ms and back, for as long as the title exists.
            const double y = title->y;
            auto bob = life::with(title, [y](engine::Image& t) {
                engine::transition::to(t, {.props = {{"y", y - 5}}, .time = 1500});
                engine::transition::to(t, {.props = {{"y", y}}, .time = 1500, .delay = 1500});
            });
            // Starts the first swing now, since the timer first fires after 3000 ms, just when
            // that swing ends.
            bob();
            timelib::every(
                3000, title, [bob](const engine::timer::TimerEvent&) { bob(); }, 0);
        }
    }
    nodes.txtVersion->setText(runtimeData::data.sVersion);
}

}  // namespace scene::default_
