// The halo popup and the recruit effect.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "engine/widget/ScrollView.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gDebug.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_celebrateLayer.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_labels.h"
#include "model/bookModel.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/layout.h"
#include "tools/life.h"
#include "tools/particleDesigner.h"
#include "tools/timelib.h"
#include "ui/module/maskLayer.h"

namespace gUI {
namespace {

// One row of the halo table. Image paths are relative to assets/image/ and the two particle files
// to assets/particle/; upgradeHalo() and emitter() add those prefixes.
struct HaloKind {
    const char* setName;
    const char* effect;
    // Multiplied by the level for the percentage shown: 5 at level 3 reads 15%.
    int percent;  // per level
    const char* title;
    const char* light;
    const char* back;
    const char* bar;
    const char* ornament;
    const char* particleBehind;
    const char* particleBand;
};

// The position in this table is the halo kind minus one, and the table's size is the upper bound
// upgradeHalo() accepts. The fourth and fifth rows are the ones it pairs with a set of figures, so
// a row inserted before them would shift that pairing.
constexpr std::array<HaloKind, 5> kHaloKinds{{
    {"巾帼英雄", "全属性增加", 5, "title/title162.png", "bg/bg237.png", "bg/bg236.png", "bg/bg231.png",
     "other/huawenpink.png", "16_1.json", "21_19.json"},
    {"奸臣当道", "全属性增加", 5, "title/title161.png", "bg/bg235.png", "bg/bg234.png", "bg/bg230.png",
     "other/huawengreen.png", "17_1.json", "20_19.json"},
    {"称雄西域", "全属性增加", 5, "title/title160.png", "bg/bg233.png", "bg/bg232.png", "bg/bg229.png",
     "other/huawenred.png", "18_1.json", "19.json"},
    {"巾帼五虎", "武力属性增加", 20, "title/title162.png", "bg/bg237.png", "bg/bg240.png", "bg/bg231.png",
     "other/huawenpink.png", "16_1.json", "21_19.json"},
    {"四大奸臣", "武力、政治属性增加", 15, "title/title161.png", "bg/bg235.png", "bg/bg239.png",
     "bg/bg230.png", "other/huawengreen.png", "17_1.json", "20_19.json"},
}};

// The set members in their order, and where their figures stand.
struct SetLayout {
    std::vector<int> members;
    // Runs parallel to members: xs[i] is the place of members[i], so both lists must have the same
    // length.
    std::vector<double> xs;
};
const SetLayout kType7Set{{30, 31, 32, 33, 34}, {100, 650, 256, 540, 400}};
const SetLayout kType6Set{{35, 36, 37, 38}, {150, 600, 450, 300}};

constexpr double kSetFigureY = 632, kSingleFigureY = 562;
constexpr double kLightY = 605, kBandY = 806, kBarY = 903;
constexpr double kTurnMs = 15000;

// The result can be null when there is no image, so callers that go on to position or scale it
// test it first.
engine::ObjectPtr put(engine::Group* parent, const std::string& path, double x, double y) {
    return fix::newImage(parent, path, x, y);
}

engine::ObjectPtr emitter(engine::Group& parent, const std::string& file, double x, double y) {
    auto e = particleDesigner::newEmitter("assets/particle/" + file);
    parent.insert(e);
    e->x = x;
    e->y = y;
    return e;
}

// A servant without an entry counts as not owned, as does one whose isLock is anything but 0.
bool isOwned(int servantID) {
    auto it = userModel::data.servants.find(servantID);
    return it != userModel::data.servants.end() && it->second.isLock == 0;
}

// The level of a set is the number of its servants owned, held between 1 and the set's size: with
// 5 members, 0 owned gives 1, 3 gives 3 and 7 gives 5. std::clamp needs its bounds in order, so
// members must be at least 1.
int setLevel(int type, std::size_t members) {
    const auto owned = userModel::getExistServantByType(type).size();
    return static_cast<int>(std::clamp<std::size_t>(owned, 1, members));
}

// The set's members (greyed where not owned), or the one servant; answers the figure to stamp.
engine::ObjectPtr haloFigures(engine::Group* g, const SetLayout* set, int servantID) {
    // Stays empty for a single figure, and for a set that does not contain servantID.
    engine::ObjectPtr stamped;
    if (set) {
        // A copy, since the swap below must not reorder the shared layout. The places in xs stay
        // put while the servants change: with servant 31 gained, 30, 31, 32, 33, 34 becomes 30,
        // 34, 32, 33, 31, so 31 stands at x 400 and 34 takes 31's place at 650.
        std::vector<int> members = set->members;
        // The servant just gained stands in the last place, in front of the others.
        if (auto it = std::find(members.begin(), members.end(), servantID); it != members.end())
            std::iter_swap(it, members.end() - 1);
        for (std::size_t i = 0; i < members.size(); ++i) {
            auto figure = servantModel::createFullBody(members[i]);
            g->insert(figure);
            figure->name = "servant" + std::to_string(members[i]);
            figure->x = set->xs[i];
            figure->y = kSetFigureY;
            figure->xScale = figure->yScale = 0.7;
            if (!isOwned(members[i])) gColor::setGray(figure.get());
            if (members[i] == servantID) stamped = figure;
        }
    } else {
        auto figure = servantModel::createFullBody(servantID);
        g->insert(figure);
        figure->name = "servant" + std::to_string(servantID);
        figure->x = ui::_MW;
        figure->y = kSingleFigureY;
    }
    return stamped;
}

// The set's name and levels above, its effect and percentages below, each row centred.
std::pair<layout::Objects, layout::Objects> haloLines(engine::Group* g, const HaloKind& k, int n, const std::string& art) {
    // Each call makes a new image, because the upper and the lower row need an arrow of their own.
    auto arrow = [&] { return put(g, art + "other/upgrade.png", 0, 0); };
    auto lvFrom = gUI::label(
        g, {.text = "Lv : " + std::to_string(static_cast<int64_t>(n) - 1), .size = 26, .anchorX = 0.5});
    auto lvTo = gUI::label(g, {.text = "Lv : " + std::to_string(n), .size = 26, .anchorX = 0.5});
    // Worked out in 64 bits so that a large level cannot overflow the product. For a kind with 5
    // percent per level and n = 3, the row reads 10% and then 15%.
    const auto percentAt = [&](int64_t lv) { return std::to_string(lv * k.percent) + "%"; };
    auto pctFrom = gUI::label(
        g, {.text = percentAt(static_cast<int64_t>(n) - 1), .size = 26, .colour = "green", .anchorX = 0.5});
    auto pctTo = gUI::label(g, {.text = percentAt(n), .size = 26, .colour = "green", .anchorX = 0.5});
    auto setName = gUI::label(g, {.text = k.setName, .size = 26, .anchorX = 0.5});
    auto effect = gUI::label(g, {.text = k.effect, .size = 26, .anchorX = 0.5});
    setName->name = "txtSetName";
    lvFrom->name = "txtLvFrom";
    lvTo->name = "txtLvTo";
    effect->name = "txtEffect";
    pctFrom->name = "txtPctFrom";
    pctTo->name = "txtPctTo";
    layout::Objects upper{setName, lvFrom, arrow(), lvTo}, lower{effect, pctFrom, arrow(), pctTo};
    // An arrow whose image is missing is null; it has to leave the rows before the layout calls
    // and before upgradeHalo() sets alpha on every entry.
    std::erase(upper, nullptr);
    std::erase(lower, nullptr);
    layout::centerInX(ui::_MW, 12, upper);
    // The rows sit 22 above and below the bar's centre, at y 881 and 925.
    layout::setY(kBarY - 22, upper);
    layout::centerInX(ui::_MW, 12, lower);
    layout::setY(kBarY + 22, lower);
    return {upper, lower};
}

void closableAfterASecond(const std::shared_ptr<Dialog>& popup) {
    // The player can close it only after a second; touches before that are swallowed.
    std::weak_ptr<Dialog> weak = popup;
    // The timer belongs to the popup, and the listeners capture it weakly: the mask is part of the
    // popup, so a strong capture there would make the popup keep itself alive.
    timelib::after(1000, popup->owner(), [weak] {
        auto p = weak.lock();
        if (!p) return;
        // The listener acts on the end of a touch and closes 100 ms later. Several touches in that
        // time may each start a timer, but closeNow() does nothing once the dialog is closing.
        p->mask->addEventListener("touch", p->bind([weak](engine::Event& e) {
            if (e.phase == "ended")
                if (auto layer = weak.lock())
                    timelib::after(100, layer->owner(), life::with(layer, [](Dialog& d) { d.closeNow(); }));
            return true;
        }));
    });
}

}  // namespace

// Builds the halo popup from back to front, since later children are drawn over earlier ones:
// particles and lights, figures, the band with its title, then the bar and its text. Answers null
// for a kind outside the table, so callers must check the result.
std::shared_ptr<ui::Group> upgradeHalo(int kind, int level, int servantID) {
    if (kind < 1 || kind > static_cast<int>(kHaloKinds.size())) {
        gDebug::print({"upgradeHalo: no halo kind", std::to_string(kind)});
        return nullptr;
    }
    const HaloKind& k = kHaloKinds[kind - 1];
    const SetLayout* set = kind == 4 ? &kType7Set : kind == 5 ? &kType6Set : nullptr;
    // Kinds 4 and 5 ignore the level passed in and count the owned servants of type 7 or 6
    // instead. With three of them owned, kind 4 is at level 3 and its row goes from 40% to 60%.
    const int n = kind == 4   ? setLevel(7, servantModel::tAdd5.size())
                  : kind == 5 ? setLevel(6, servantModel::tAdd4.size())
                              : level;
    const std::string art = "assets/image/";

    auto popup = detail::celebrationLayer("haloPopup", 0.9);
    engine::Group* g = popup->panel.get();
    emitter(*g, k.particleBehind, ui::_MW, kLightY);
    animations::circle(put(g, art + k.light, 380, kLightY), {.time = kTurnMs});
    put(g, art + k.back, 400, kLightY);

    engine::ObjectPtr stamped = haloFigures(g, set, servantID);

    if (auto band = put(g, art + "bg/bg238.png", ui::_MW, kBandY)) band->xScale = 1.5;
    auto title = put(g, art + k.title, ui::_MW, kBandY);
    // With no title image the ornaments close up around the centre. With a title 200 wide and an
    // ornament 60 wide, each ornament's centre lies 100 + 30 + 10 = 140 from the middle.
    const double titleHalf = title ? title->width() / 2 : 0;
    for (int side : {-1, 1}) {
        auto ornament = put(g, art + k.ornament, 0, kBandY);
        if (!ornament) continue;
        ornament->x = ui::_MW + side * (titleHalf + ornament->width() / 2 + 10);
        // The left ornament is the same picture mirrored.
        if (side < 0) ornament->xScale = -1;
    }
    emitter(*g, k.particleBand, ui::_MW, kBandY);
    auto bar = put(g, art + k.bar, ui::_MW, kBarY);
    if (bar) bar->xScale = 1.5;

    const auto [upper, lower] = haloLines(g, k, n, art);

    // Held weakly because showLines runs from an animation's callback, by which time the popup and
    // its labels may be gone.
    std::vector<std::weak_ptr<engine::DisplayObject>> lines;
    for (const auto& o : upper) lines.push_back(o);
    for (const auto& o : lower) lines.push_back(o);
    // Both rows stay invisible until showLines slides them in.
    for (const auto& o : upper) o->alpha = 0;
    for (const auto& o : lower) o->alpha = 0;

    animations::seal(stamped);
    animations::seal(bar);
    auto showLines = [lines] {
        for (const auto& weak : lines)
            if (auto o = weak.lock()) animations::slideIn(o, {.time = 250});
    };
    // The rows wait for the title's stamp to finish. Without a title there is no such callback, so
    // they are shown straight away; otherwise they would remain at alpha 0.
    if (title) {
        animations::seal(title, {.onComplete = showLines});
    } else {
        showLines();
    }

    closableAfterASecond(popup);
    return popup;
}

// ---- Recruit effect ----

namespace {

constexpr double kRecruitFigureY = ui::_MH - 200;
constexpr double kPanelY = ui::_MH + 300;
constexpr double kBookRowGap = 130;

// One book of the list: icon on the left, name and level, its stars and its effect.
engine::GroupPtr bookCell(const bookModel::Book& book) {
    // Created without a parent; recruitBooks() inserts the cell into the scroll list and places it
    // there.
    auto cell = engine::display::newGroup(nullptr);
    cell->name = "book";
    if (auto icon = bookModel::createIcon(book.bookID, 100)) {
        cell->insert(icon);
        icon->x = -70;
    }
    auto* c = cell.get();
    gUI::label(c, {.name = "txtBook",
                   .text = "《" + book.name + "》 Lv" + std::to_string(book.bookLV),
                   .y = -35,
                   .colour = "purpleWhite"});
    auto grade = gUI::label(c, {.text = "品级：", .size = 20, .colour = "lightWhite"});
    if (auto stars = bookModel::createStar(book.star)) {
        cell->insert(stars);
        // Placed from the measured width of the label, so the stars follow it if its text or size
        // changes.
        stars->x = grade->width() + 12;
        stars->y = 0;
    }
    gUI::label(c, {.name = "txtBookEffect",
                   .text = "效果：" + book.getBookEffectInfo(),
                   .y = 35,
                   .size = 20,
                   .colour = "lightWhite"});
    return cell;
}

// The books' total over the panel, and the books two to a row in it.
void recruitBooks(engine::Group* g, const servantModel::Servant& servant, const std::string& art) {
    auto panel = put(g, art + "image9/image49.png", ui::_MW, kPanelY);
    // The fallback size keeps the list and the total laid out when the panel image is missing.
    const double panelW = panel ? panel->width() : 700, panelH = panel ? panel->height() : 420;
    layout::Objects total;
    if (auto tip = put(g, art + "tip/tip42.png", 0, 0)) total.push_back(tip);
    auto number =
        createNumImg({.num = servant.getBookTotalAttr(), .imgType = 13, .xSpan = -35, .parent = g});
    number->name = "numBookTotal";
    total.push_back(number);
    layout::centerInX(ui::_MW, -20, total);
    // Puts the total on the panel's top edge: half the panel's height above its centre, which is
    // 210 for a height of 420.
    layout::setY(kPanelY - panelH / 2, total);

    auto list = engine::widget::newScrollView({.parent = g,
                                               .x = ui::_MW,
                                               .y = kPanelY,
                                               .width = panelW - 40,
                                               .height = panelH - 40,
                                               .topPadding = 10,
                                               .horizontalScrollDisabled = true,
                                               .hideBackground = true});
    list->name = "svBooks";
    // Half the list's inner width. A panel 700 wide gives columns of 330, so cells stand at x 130
    // and 460.
    const double column = (panelW - 40) / 2;
    for (std::size_t i = 0; i < servant.books.size(); ++i) {
        auto cell = bookCell(servant.books[i]);
        list->insert(cell);
        cell->x = (i % 2 == 0 ? 0 : column) + 130;
        // i / 2 is a whole-number division done before the cast, so both books of a pair get the
        // same row. Book 3 is the right one of the second row, at y 65 + 130 = 195.
        cell->y = kBookRowGap / 2 + static_cast<double>(i / 2) * kBookRowGap;
    }
}

}  // namespace

std::shared_ptr<ui::Group> showRecruitingEffect(const RecruitingEffectOptions& o) {
    const servantModel::Servant* servant = o.tServantModel;
    // Checked before the music starts, so a call without a servant leaves nothing playing.
    if (!servant) return nullptr;
    const auto channel = gMusic::playEffect("up_bgm");
    const std::string art = "assets/image/";

    auto popup = detail::celebrationLayer("recruitEffect", 0.6);
    engine::Group* g = popup->panel.get();
    animations::circle(put(g, art + "light/light3.png", ui::_MW, kRecruitFigureY), {.time = kTurnMs});
    put(g, art + "light/light2.png", ui::_MW, kRecruitFigureY);
    if (o.showTitle)
        if (auto title = put(g, art + "title/title48.png", ui::_MW, 145)) title->name = "imgRecruitTitle";
    auto figure = servantModel::createFullBody(servant->servantID);
    g->insert(figure);
    figure->name = "servant" + std::to_string(servant->servantID);
    figure->x = ui::_MW;
    figure->y = kRecruitFigureY;
    figure->xScale = figure->yScale = 1.15;
    put(g, art + "bg/bg2.png", 75, 300);
    if (auto name = servantModel::createImageName(servant->servantID, "name2")) {
        g->insert(name);
        name->x = 75;
        name->y = 300;
    }

    recruitBooks(g, *servant, art);

    // The music goes with the effect, also when something else removes it: the popup's
    // listeners hold the last reference.
    struct Music {
        std::optional<int> channel;
        ~Music() { gMusic::stopChannel(channel); }
    };
    // After this function returns, the listener added below is what keeps this object alive; its
    // destructor stops the channel when that listener is destroyed.
    auto music = std::make_shared<Music>();
    music->channel = channel;
    popup->addEventListener("recruitMusic", [music](engine::Event&) { return false; });

    // Dismissed by a tap once it has faded in.
    popup->alpha = 0;
    std::weak_ptr<Dialog> weak = popup;
    // Copied because the options are only a reference, while the tap that uses the callback comes
    // long after this call.
    auto onComplete = o.onComplete;
    // bind() lets this run only while the popup is open, so a second tap cannot call onComplete
    // again. The popup is closed and the music stopped before onComplete runs, which leaves the
    // callback free to open something new.
    auto dismiss = popup->bind([weak, channel, onComplete](engine::Event&) {
        if (auto open = weak.lock()) open->closeNow();
        gMusic::stopChannel(channel);
        common::tryCall(onComplete);
        return true;
    });
    // The tap listener is added only 10 ms after the fade has ended, so an earlier tap does not
    // dismiss the effect. Both steps look the popup up again, and the timer is owned by it, in
    // case it was removed in the meantime.
    engine::transition::to(popup, {.props = {{"alpha", 1}}, .onComplete = [weak, dismiss] {
                                       auto p = weak.lock();
                                       if (!p) return;
                                       timelib::after(10, p->owner(), [weak, dismiss] {
                                           if (auto layer = weak.lock())
                                               layer->mask->addEventListener("tap", dismiss);
                                       });
                                   }});
    return popup;
}

}  // namespace gUI
