// The first-meeting stories of the wives the hub's enter reply unlocked: page by page at the
// player's taps, each ended by the wife's arrival popup.
#include <nlohmann/json.hpp>

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gUI_celebrate.h"
#include "hotModel/requireFix.h"
#include "model/userModel.h"
#include "model/wifeModel.h"
#include "scene/home/homeView.h"
#include "tools/timelib.h"

using nlohmann::json;

namespace scene::home {

namespace {
constexpr double kW = engine::kContentWidth, kH = engine::kContentHeight;
constexpr double kFadeMs = 300;

// A page that is no object, a missing key and a value that is no string all read as "".
std::string str(const json& page, const char* key) {
    const json v = page.is_object() ? page.value(key, json("")) : json("");
    return v.is_string() ? v.get<std::string>() : "";
}

// The pages of a wife's story; empty for a wife the table does not cover.
json pagesOf(int wifeID) {
    // The table is keyed by the id as decimal text, so wife 7 is found under "7" and her pages in
    // that entry's "actions" array.
    const json* table = requireFix::require("data.wifeUnlockStories");
    if (!table || !table->is_object()) return json::array();
    const json entry = table->value(std::to_string(wifeID), json());
    const json actions = entry.is_object() ? entry.value("actions", json()) : json();
    return actions.is_array() ? actions : json::array();
}

// The state of one run through the stories. s counts wives and p counts pages, both from 1, so
// each access to the vectors subtracts 1. The groups are held weakly because the layer's tap
// listener owns the Player; strong pointers here would close a cycle.
struct Player {
    std::vector<int> wives;
    std::size_t s = 1, p = 1;
    // True only between the end of a page's fade-in and the next tap.
    bool ready = false;
    json pages;
    std::weak_ptr<engine::Group> layer, pageGroup, black;
    double panelTop = 0;
};

void showPage(const std::shared_ptr<Player>& pl);

// Adds an opaque black group to the layer under the arrival popup; arrival() removes it again
// before the next story's first page is drawn.
void coverBlack(Player& pl) {
    auto layer = pl.layer.lock();
    if (!layer) return;
    auto g = engine::display::newGroup(layer.get());
    g->name = "black";
    auto r = engine::display::newRect(g.get(), kW / 2, kH / 2, kW, kH);
    r->setFillColor(0, 0, 0, 1);
    pl.black = g;
}

// Covers the page, runs the popup for the current wife and, in its callback, marks her unlocked
// and moves on to the next story. The callback holds the Player weakly, so it does nothing once
// the layer has gone.
void arrival(const std::shared_ptr<Player>& pl) {
    coverBlack(*pl);
    std::weak_ptr<Player> weak = pl;
    const int wife = pl->wives[pl->s - 1];
    gUI::marryAnimations(wife, [weak, wife] {
        auto p = weak.lock();
        if (!p) return;
        auto it = userModel::data.wives.find(wife);
        if (it != userModel::data.wives.end()) it->second.setUnLock();
        ++p->s;
        // With wives {3, 8}, s goes from 1 to 2 after the first popup and 8's pages are loaded;
        // after the second it is 3, which is above 2, and the layer is removed.
        if (p->s > p->wives.size()) {
            if (auto l = p->layer.lock()) l->removeSelf();
            return;
        }
        // Page number and pages must be reset before showPage(), which reads pages[p - 1] at once;
        // ready stays false until the new page has faded in.
        p->p = 1;
        p->ready = false;
        p->pages = pagesOf(p->wives[p->s - 1]);
        if (auto b = p->black.lock()) b->removeSelf();
        showPage(p);
    });
}

// Draws page p, fades it in and only then advances p, so that when a tap is accepted p already
// names the page to show next.
void showPage(const std::shared_ptr<Player>& pl) {
    auto group = pl->pageGroup.lock();
    if (!group || group->isDead()) return;
    if (pl->pages.empty()) {
        // No pages for this wife: her arrival at once, once the hub stands on the stage (the
        // popup lies on the stage's top, so it must come after the scene is in place).
        timelib::after(1, group, [pl] { arrival(pl); });
        return;
    }
    while (group->numChildren() > 0) group->child(1)->removeSelf();
    // p is within the pages here: an empty story has returned above, and onTap() goes to arrival()
    // once p has passed the end.
    const json& page = pl->pages[pl->p - 1];
    const std::string name = str(page, "roleName"), img = str(page, "roleImg");
    if (!name.empty()) {
        engine::ObjectPtr figure;
        bool left = false;
        double scale = 1.4;
        const auto wifeID = page.is_object() ? page.value("wifeID", json()) : json();
        // A named speaker without a picture is the player's own body on the left. With a picture,
        // an integer wifeID picks the wife's full body instead of the image; otherwise roleImg is
        // loaded. A page without roleName shows neither figure nor label.
        if (img.empty()) {
            figure = userModel::createBody();
            left = true;
            scale = 1.5;
        } else if (wifeID.is_number_integer()) {
            figure = wifeModel::createFullBody(wifeID.get<int>());
        } else {
            figure = engine::display::newImage(nullptr, img);
        }
        if (figure) {
            group->insert(figure);
            figure->name = "figure";
            figure->xScale = figure->yScale = scale;
            // Busts standing on the text panel, as the opening story shows its speakers.
            figure->x = left ? 230 : kW - 230;
            figure->y = left ? kH - 380 : pl->panelTop - 130;
            figure->setMask("assets/image/other/mask.jpg");
            figure->maskRotation = -90;
            if (left) figure->maskY = 60;
            // The page's factor multiplies the base scale: 1.4 with a roleScale of 0.5 gives 0.7.
            if (page.is_object() && page.contains("roleScale") && page["roleScale"].is_number()) {
                const double k = page["roleScale"].get<double>();
                figure->xScale *= k;
                figure->yScale *= k;
                figure->y -= 10;
            }
        }
        auto label = fix::newText({.parent = group.get(), .text = name, .x = 40, .y = pl->panelTop + 30, .fontSize = 32});
        label->anchorX = 0;
        label->name = "txtRoleName";
        gColor::setColor(label.get(), "yellow");
    }
    // Just the first entry of "plain" is shown; anything other than a string there leaves the text
    // empty.
    const json plain = page.is_object() ? page.value("plain", json::array()) : json::array();
    const std::string text = plain.is_array() && !plain.empty() && plain[0].is_string() ? plain[0].get<std::string>() : "";
    // The text starts 20 below the panel's top, or 53 below it when a name label stands above.
    auto body = fix::newText({.parent = group.get(), .text = text, .x = 40,
                              .y = pl->panelTop + 20 + (name.empty() ? 0 : 33), .width = 670, .fontSize = 26});
    body->anchorX = 0;
    body->anchorY = 0;
    body->name = "txtPage";
    gColor::setColor(body.get(), "lightWhite");
    group->alpha = 0.01;
    std::weak_ptr<Player> weak = pl;
    // For two pages p becomes 2 after the first fade and 3 after the second; the next tap then
    // finds 3 > 2 and starts the arrival.
    engine::transition::to(group, {.props = {{"alpha", 1}}, .time = kFadeMs, .onComplete = [weak] {
                                       auto p = weak.lock();
                                       if (!p) return;
                                       ++p->p;
                                       p->ready = true;
                                   }});
}

void onTap(const std::shared_ptr<Player>& pl) {
    // Taps during a fade or an arrival are dropped. Clearing ready before acting keeps a quick
    // second tap from skipping a page or starting the arrival twice.
    if (!pl->ready) return;
    pl->ready = false;
    if (pl->p > pl->pages.size()) {
        arrival(pl);
        return;
    }
    showPage(pl);
}
}  // namespace

void playWifeStories(homeView& view, const std::vector<int>& wives) {
    if (wives.empty()) return;
    auto pl = std::make_shared<Player>();
    pl->wives = wives;
    auto layer = engine::display::newGroup(view.view().get());
    layer->name = "wifeStory";
    pl->layer = layer;
    auto catcher = engine::display::newRect(layer.get(), kW / 2, kH / 2, kW, kH);
    catcher->name = "storyTouch";
    catcher->alpha = 0.01;
    // The layer holds the player: the catcher's listener owns it and goes with the layer.
    catcher->addEventListener("tap", [pl](engine::Event&) {
        onTap(pl);
        return true;
    });
    catcher->addEventListener("touch", [](engine::Event&) { return true; });
    if (auto bg = engine::display::newImageRect(layer.get(), "assets/image/story/scene/6.jpg", kW, kH)) {
        bg->x = kW / 2;
        bg->y = kH / 2;
        bg->name = "imgScene";
        // The picture covers the hub: nothing beneath it takes a touch.
        bg->addEventListener("touch", [](engine::Event&) { return true; });
        bg->addEventListener("tap", [](engine::Event&) { return true; });
    }
    if (auto top = engine::display::newImage(layer.get(), "assets/image/bg/bg58.png")) {
        top->rotation = 180;
        top->x = kW / 2;
        top->y = top->height() / 2;
    }
    if (auto bottom = engine::display::newImage(layer.get(), "assets/image/bg/bg58.png")) {
        bottom->x = kW / 2;
        bottom->y = kH - bottom->height() / 2;
    }
    auto panel = engine::display::newImage(layer.get(), "assets/image/image9/image42.png");
    // 220 stands in for the height when the panel's image is not created, so panelTop and the
    // texts placed by it still have a position.
    const double panelH = panel ? panel->height() : 220;
    if (panel) {
        panel->x = kW / 2;
        panel->y = kH - 150 - panelH / 2;
        panel->name = "imgPanel";
    }
    pl->panelTop = kH - 150 - panelH;
    auto pages = engine::display::newGroup(layer.get());
    pages->name = "page";
    pl->pageGroup = pages;
    pl->pages = pagesOf(wives[0]);
    // Taps reach the catcher through the picture and panels above it.
    catcher->toFront();
    // Raised after the catcher so the page stays in front of it; the black cover is added to the
    // layer later and comes over both.
    pages->toFront();
    showPage(pl);
}

}  // namespace scene::home
