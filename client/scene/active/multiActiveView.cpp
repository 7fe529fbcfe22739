/*
 * Shows a timed boss event in two layers: a main view with a start countdown and an enter button,
 * and over it a fight view where the player spends props on the boss. The model behind m() keeps
 * the server's data, and the drawing code reads it afresh on each rebuild instead of passing it
 * along. One use of a prop runs from useProp to the server, then through onUsed, playUse and
 * showGain to afterUse, which rebuilds whatever the new HP calls for. fight_ doubles as the sign
 * that the fight view is open, so late replies and animation callbacks test it before they draw.
 * The layout functions share useBtn_, slot_, boss_ and middle_, which makes their order of calls
 * matter.
 */
#include "scene/active/multiActiveView.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Container.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Clock.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "model/propIcon.h"
#include "model/propModel.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/group.h"
#include "ui/module/listView.h"

using nlohmann::json;

namespace scene::active {

namespace {

constexpr const char* kLayout = "assets/json/active/multiActiveView.json";
// The art every event falls back on for a file its archive lacks.
constexpr const char* kBundledArt = "assets/image/active/default/";
// The list is 4.75 rows high, so the fifth row is cut at the bottom. selectTab uses both numbers
// again to work out whether the player's own row is in sight, so the list and that check must keep
// the same values.
constexpr double kRowH = 40, kListH = 190;

std::string recordName(const json& record) { return reply::Value(record).text("name"); }

// Entry k of the config's noticeTxt: 1 is the ticker line, 2 the score format of the rankings, 3
// the caption under the reward box and 4 the notice shown when the daily hours are over.
std::string formatOf(const json& boss, int k) { return reply::Value(boss)["noticeTxt"].text(k); }


// The event's plain text, dates and daily hours at the foot of the main view.
void drawEventInfo(engine::Group* g, const json& record) {
    auto info = engine::display::newRoundedRect(g, 375, 1215, 710, 190, 16);
    info->setFillColor(0.12, 0.06, 0.03, 0.8);
    const reply::Value r(record);
    gUI::label(g, {.name = "txtPlain", .text = r.text("plain"), .x = 50, .y = 1160, .size = 24, .colour = "lightWhite",
                   .width = 650});
    gUI::label(g, {.name = "txtDate",
                   .text = "活动日期：" + timelib::formatDate(r.num("aStart").value_or(0)) + " - " +
                           timelib::formatDate(r.num("aEnd").value_or(0)),
                   .x = 50, .y = 1245, .size = 24, .colour = "lightYellow"});
    gUI::label(g, {.name = "txtHours",
                   .text = "活动时间：" + std::to_string(r.num("pStart").value_or(0)) + "点 - " +
                           std::to_string(r.num("pEnd").value_or(0)) + "点",
                   .x = 50, .y = 1280, .size = 24, .colour = "lightYellow"});
}

}  // namespace

namespace bossEvent {

// Walks groups down to their leaves and sets or clears the grayscale effect there. Objects without
// a fill are passed over, and a null object ends the walk quietly.
void grey(const engine::ObjectPtr& obj, bool on) {
    if (!obj) return;
    if (auto* group = obj->asGroup())
        for (const auto& child : group->children()) grey(child, on);
    if (gColor::hasFill(obj.get())) gColor::setEffect(obj.get(), on ? "filter.grayscale" : "");
}

// Lays the icons out in centred rows of four, 130 apart, with y as the centre line of the first
// row.
void iconRows(engine::Group* parent, const userModel::AwardList& awards, double y) {
    const std::size_t n = awards.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Number of icons in the row of icon i, so a short last row is centred too. With 6 awards,
        // icon 4 gets min(4, 6 - 4) = 2 and stands at x = (0 - 0.5) * 130 = -65, and icon 5 at 65;
        // a full row runs from -195 to 195.
        const std::size_t inRow = std::min<std::size_t>(4, n - i / 4 * 4);
        auto icon = gUI::createIconWithNum(awards[i]);
        // Positions come from i and not from the icons made so far, so an award without an icon
        // leaves a gap and the others keep their places.
        if (!icon) continue;
        parent->insert(icon);
        icon->x = (static_cast<double>(i % 4) - (static_cast<double>(inRow) - 1) / 2) * 130;
        icon->y = y + static_cast<double>(i / 4) * 130;
    }
}

}  // namespace bossEvent

std::shared_ptr<multiActiveViewModel> multiActiveView::m() { return model<multiActiveViewModel>(); }

// Looks for the picture in the event's own folder under Documents first and among the bundled art
// second, under the same file name. A width above 0 forces the given size, otherwise the picture
// keeps its own. The result can still be null, so callers test it before use.
std::shared_ptr<engine::Image> multiActiveView::artImage(engine::Group* parent, const std::string& file, double x,
                                                         double y, double w, double h) {
    std::shared_ptr<engine::Image> img;
    const auto base = engine::display::BaseDir::Documents;
    if (w > 0)
        img = engine::display::newImageRect(parent, folder_ + file, w, h, base);
    else
        img = engine::display::newImage(parent, folder_ + file, x, y, base);
    if (!img) img = w > 0 ? fix::newImageRect(parent, kBundledArt + file, w, h) : fix::newImage(parent, kBundledArt + file, x, y);
    if (img) {
        // The sized constructors take no position, so it is set here for all four ways of loading.
        img->x = x;
        img->y = y;
    }
    return img;
}

std::string multiActiveView::eventName() const {
    // m() is not const, hence the cast; the call here just reads the event's record.
    return recordName(const_cast<multiActiveView*>(this)->m()->getMultiActiveTimeConfig(activeID_));
}

void multiActiveView::create(const engine::composer::Params& params) {
    gMusic::rePlayBGM("multiActive");
    const json id = params.values.value("activeID", json());
    // An ID that is missing or outside 1 to 1000000000 becomes 0, and 0 also keeps the request
    // below from being sent.
    activeID_ = reply::Value(id).num({1, 1000000000}).value_or(0);
    // Must be set before createMainView, because artImage builds its paths from it.
    folder_ = "assets/image/active/active" + std::to_string(activeID_) + "/";
    const gNet::Reply* enter = enterData(params);
    json given = params.values.value("enterData", json());
    if (enter || given.is_object()) {
        // The enter reply wins over the plain JSON. given is a local, so the pointer handed over
        // is good only until create returns.
        m()->mappingEnter(enter ? enter : &given);
    } else if (activeID_ > 0) {
        // Opened without the column's enter reply: the points and counters are asked for here.
        m()->reqPowerfulEnter(activeID_, {});
    }
    // Runs without waiting for the request above, so the main view is first drawn from what the
    // model holds at this moment.
    createMainView(activeID_);
}

void multiActiveView::createMainView(int64_t activeID) {
    auto root = nodes.gMain.get().get();
    // Emptying the root first lets the view be built again without stacking a second copy on the
    // old one.
    common::cleanGroups(root->shared_from_this(), 0);
    auto g = ui::newGroup(root);
    g->name = "mainView";
    if (auto bg = artImage(g.get(), "bg1.jpg", 375, 667, 750, 1334)) bg->name = "imgBg";
    auto header = engine::display::newRect(g.get(), 375, 45, 750, 90);
    header->setFillColor(0.16, 0.09, 0.05, 0.85);
    header->name = "header";
    const json record = m()->getMultiActiveTimeConfig(activeID);
    gUI::outlined(g.get(), {.name = "txtName", .text = recordName(record), .x = 375, .y = 45, .size = 40,
                            .colour = "lightYellow", .anchorX = 0.5});

    // The shop and enter buttons are the event's own pictures.
    auto shop = ui::newGroup(g.get());
    shop->name = "btnShop";
    shop->x = 110;
    shop->y = 190;
    artImage(shop.get(), "btn1.png", 0, 0);
    gFunc::setTap(shop, owned([this] {
        gMusic::playEffect("button");
        openPropPopup(1, false);
    }));
    animations::breathingScale(shop, {.showScale = 1, .hideScale = 0.95});

    auto enter = ui::newGroup(g.get());
    enter->name = "btnEnter";
    enter->x = 375;
    enter->y = 900;
    artImage(enter.get(), "btn2.png", 0, 0);
    // The button shares its place with the countdown plate, so one of the two is hidden at any
    // time. It appears below if the event is already running, or when the countdown reaches zero.
    enter->isVisible = false;
    gFunc::setTap(enter, owned([this, activeID] {
        gMusic::playEffect("button");
        activeView(activeID);
    }));
    animations::breathingScale(enter, {.showScale = 1, .hideScale = 0.95});

    auto plate = ui::newGroup(g.get());
    plate->name = "gCountdown";
    plate->x = 375;
    plate->y = 900;
    auto face = engine::display::newRoundedRect(plate.get(), 0, 0, 560, 70, 14);
    face->setFillColor(0.12, 0.06, 0.03, 0.85);
    // Status 0 means not started yet, with left as the seconds to go, and 1 means running;
    // anything else is shown as ended.
    const auto status = m()->getTimeStatus(activeID);
    if (status.status == 0) {
        // showStartCountdown finds the plate by its path, so the plate must already be in the view
        // under its name.
        showStartCountdown(status.left);
    } else if (status.status == 1) {
        plate->isVisible = false;
        enter->isVisible = true;
    } else {
        gUI::label(plate.get(), {.name = "txtCountdown", .text = "活动已结束", .size = 34, .colour = "red", .anchorX = 0.5});
    }

    auto exchange = gUI::button({.parent = g.get(), .name = "btnExchange", .text = "积分兑换", .x = 200, .y = 1060});
    exchange->_onRelease = owned([this](const engine::Event&) {
        gMusic::playEffect("button");
        openExchange();
    });
    auto rank = gUI::button({.parent = g.get(), .name = "btnRank", .text = "排名奖励", .x = 550, .y = 1060});
    rank->_onRelease = owned([this, activeID](const engine::Event&) {
        gMusic::playEffect("button");
        // The ranking awards open from the reply, so that they are drawn with the player's fresh
        // data.
        m()->reqMyInfo(activeID, owned([this](const json&) { openRankAwards(); }));
    });

    drawEventInfo(g.get(), record);

    auto back = gUI::closeButton(g.get(), 700, 45);
    back->name = "btnBack";
    back->_onRelease = owned([](const engine::Event&) {
        gMusic::playEffect("button");
        gUI::homeORmap();
    });
}

void multiActiveView::showStartCountdown(int64_t left) {
    auto plate = std::static_pointer_cast<engine::Group>(nodes.gMain->findPath("mainView/gCountdown"));
    if (!plate) return;
    auto text = gUI::segments(plate.get(), {.name = "txtCountdown", .size = 30, .anchorX = 0.5},
                              {{"活动开始倒计时："}, {timelib::format(static_cast<double>(left)), "green"}});
    // Held through a shared pointer so that the count lives on between ticks after this function
    // has returned.
    auto remaining = std::make_shared<int64_t>(left);
    countdown_ = timelib::every(1000, owner(), [this, remaining, text](const engine::timer::TimerEvent&) {
        // One step per second. From left = 3 the text goes to 2 and then 1, and the third tick
        // swaps the plate for the enter button. A start value of 0 or less swaps on the first
        // tick.
        if (--*remaining > 0) {
            // The second segment, the green time, is replaced alone; the words before it stay.
            if (auto part = std::dynamic_pointer_cast<engine::Text>(text->findPath("txtPart2")))
                part->setText(timelib::format(static_cast<double>(*remaining)));
            return;
        }
        timelib::cancel(countdown_);
        countdown_ = 0;
        // Both objects are looked up again by path, so a main view rebuilt in the meantime gets
        // the change and an absent one is skipped.
        if (auto plate = nodes.gMain->findPath("mainView/gCountdown")) plate->isVisible = false;
        if (auto enter = nodes.gMain->findPath("mainView/btnEnter")) enter->isVisible = true;
    });
}

// ---- The fight view ----

void multiActiveView::activeView(int64_t activeID, std::optional<int> shopPropID) {
    // Nothing is drawn until the server answers; the whole fight view is built inside the reply.
    m()->reqIntoActive(activeID, owned([this, shopPropID](const json&) {
        auto root = nodes.gFight.get().get();
        common::cleanGroups(root->shared_from_this(), 0);
        // The old ticker must stop before its strip is replaced. buildTicker starts a new one at
        // the end.
        timelib::cancel(tickerTimer_);
        // Set before buildMiddle, since refreshSlot reads it to choose the first prop in the slot.
        entryProp_ = shopPropID;
        fight_ = ui::newGroup(root);
        fight_->name = "fightView";
        auto dim = engine::display::newRect(fight_.get(), 375, 667, 750, 1334);
        dim->setFillColor(0, 0, 0, 0.6);
        dim->isHitTestable = true;
        // Returning true swallows the touch, so taps on the dimmed ground do not reach the buttons
        // of the main view beneath.
        dim->addEventListener("touch", [](const engine::Event&) { return true; });
        if (auto bg = artImage(fight_.get(), "bg2.jpg", 375, 667, 750, 1334)) bg->name = "imgBg";
        auto header = engine::display::newRect(fight_.get(), 375, 45, 750, 90);
        header->setFillColor(0.16, 0.09, 0.05, 0.85);
        gUI::outlined(fight_.get(), {.name = "txtName", .text = eventName(), .x = 375, .y = 45, .size = 40,
                                     .colour = "lightYellow", .anchorX = 0.5});
        const auto boss = m()->getMultiActiveConfig(activeID_).value_or(json());
        // Made before buildMiddle, which shows, hides or disables this button depending on the
        // boss.
        useBtn_ = gUI::button({.parent = fight_.get(), .name = "btnUse", .text = reply::Value(boss).text("buttionTxt"),
                               .x = 490, .y = 860});
        useBtn_->_onRelease = owned([this](const engine::Event&) {
            gMusic::playEffect("button");
            useProp();
        });
        middle_ = ui::newGroup(fight_.get());
        middle_->name = "gMiddle";
        buildMiddle();
        for (int t = 1; t <= 2; ++t) {
            auto tabBtn = gUI::button({.parent = fight_.get(), .name = "btnTab" + std::to_string(t),
                                       .text = t == 1 ? "个人排行" : "联盟排行", .x = 220.0 + 310 * (t - 1), .y = 975});
            tabBtn->_onRelease = owned([this, t](const engine::Event&) {
                gMusic::playEffect("button");
                selectTab(t);
            });
        }
        selectTab(1);
        buildTicker();
        auto close = gUI::closeButton(fight_.get(), 700, 45);
        close->_onRelease = owned([this](const engine::Event&) {
            gMusic::playEffect("button");
            timelib::cancel(tickerTimer_);
            tickerTimer_ = 0;
            if (fight_) fight_->removeSelf();
            // Clearing the pointer is what tells onUsed, afterUse, selectTab and buildTicker that
            // the view is closed.
            fight_.reset();
        });
    }));
}

// Fills the middle by boss status: the boss with the prop slot while it is alive, a notice once
// the hours are over, and otherwise the reward box. The use button is shown in the first case
// only.
void multiActiveView::buildMiddle() {
    common::cleanGroups(middle_, 0);
    // cleanGroups has just taken these two off the screen; dropping the pointers keeps the
    // builders from removing them a second time.
    boss_.reset();
    slot_.reset();
    const int status = m()->getBossStatus(activeID_);
    if (status == multiActiveViewModel::kAlive) {
        buildBoss();
        refreshSlot();
        useBtn_->isVisible = true;
    } else if (status == multiActiveViewModel::kHoursOver) {
        const auto boss = m()->getMultiActiveConfig(activeID_).value_or(json());
        auto plate = engine::display::newRoundedRect(middle_.get(), 375, 500, 600, 90, 16);
        plate->setFillColor(0.12, 0.06, 0.03, 0.85);
        gUI::label(middle_.get(), {.name = "txtOver", .text = formatOf(boss, 4), .x = 375, .y = 500, .size = 32,
                                   .colour = "lightYellow", .anchorX = 0.5});
        useBtn_->isVisible = false;
    } else {
        buildBox();
        useBtn_->isVisible = false;
    }
}

// Draws the boss from the model's current HP. It replaces a boss already there, so afterUse can
// call it without rebuilding the whole middle.
void multiActiveView::buildBoss() {
    if (boss_) boss_->removeSelf();
    boss_ = ui::newGroup(middle_.get());
    boss_->name = "gBoss";
    const auto config = m()->getMultiActiveConfig(activeID_).value_or(json());
    const int64_t full = reply::Value(config).num("maxBlood", {0, 1000000000000000}).value_or(0);
    const int64_t left = m()->data.txtBloodValue;
    // The picture depends on how much HP is left of the full amount, so the boss can change its
    // look between uses.
    auto figure = artImage(boss_.get(), "role" + std::to_string(bossEvent::rolePicture(left, full)) + ".png", 375, 470);
    if (figure) {
        figure->name = "imgRole";
        animations::upDownAction(figure);
    }
    if (auto plate = artImage(boss_.get(), "name.png", 375, 180)) plate->name = "imgName";
    auto track = engine::display::newRoundedRect(boss_.get(), 375, 760, 520, 36, 12);
    track->setFillColor(0.1, 0.05, 0.03, 0.9);
    auto bar = fix::newImageRect(boss_.get(), "assets/image/active/default/hpBar.png", 510, 28);
    if (bar) {
        bar->x = 375;
        bar->y = 760;
        bar->name = "imgHp";
        hpBar_ = gUI::pakProgress(bar);
        // The bar takes its value from the same string as the label, so both show the same
        // rounding.
        hpBar_->setValue(std::strtod(bossEvent::hpText(left, full).c_str(), nullptr));
    }
    hpText_ = gUI::outlined(boss_.get(), {.name = "txtHp", .text = bossEvent::hpText(left, full) + "%", .x = 375,
                                          .y = 760, .size = 26, .colour = "white", .anchorX = 0.5});
}

// Rebuilds the prop slot and brings the use button in line with it. The prop asked for comes
// first, then the one the view was opened with if the player holds it, then the model's own
// choice.
void multiActiveView::refreshSlot(std::optional<int> prop) {
    if (!middle_) return;
    if (slot_) slot_->removeSelf();
    slot_ = ui::newGroup(middle_.get());
    slot_->name = "gSlot";
    slot_->x = 260;
    slot_->y = 860;
    auto held = [](int id) {
        auto it = userModel::data.props.find(id);
        return it != userModel::data.props.end() && it->second.number > 0;
    };
    if (prop) slotProp_ = prop;
    else if (entryProp_ && held(*entryProp_)) slotProp_ = entryProp_;
    else slotProp_ = m()->propIndex(activeID_);
    // A prop asked for may have been used up, and so may one kept from before; then the model
    // chooses again. If it has none either, the slot turns into the buy prompt.
    if (slotProp_ && !held(*slotProp_)) slotProp_ = m()->propIndex(activeID_);
    if (!slotProp_) {
        auto frame = fix::newImage(slot_.get(), "assets/image/box/box7.png");
        gUI::label(slot_.get(), {.name = "txtBuy1", .text = "点击", .y = -16, .size = 24, .colour = "lightYellow", .anchorX = 0.5});
        gUI::label(slot_.get(), {.name = "txtBuy2", .text = "购买", .y = 16, .size = 24, .colour = "lightYellow", .anchorX = 0.5});
        useBtn_->setEnabled(false);
        bossEvent::grey(useBtn_, true);
    } else {
        auto icon = propModel::createIconWithNum(*slotProp_);
        slot_->insert(icon);
        useBtn_->setEnabled(true);
        bossEvent::grey(useBtn_, false);
    }
    // A nearly transparent square over the slot gives the same tap area whether an icon or the buy
    // prompt is drawn. It is added last so that it lies on top.
    auto hit = engine::display::newRect(slot_.get(), 0, 0, 110, 110);
    hit->name = "slotHit";
    hit->alpha = 0.01;
    hit->isHitTestable = true;
    gFunc::setTap(hit, owned([this] {
        gMusic::playEffect("button");
        // slotProp_ is read at the moment of the tap: an empty slot opens kind 1 of the popup, a
        // filled one kind 2.
        openPropPopup(slotProp_ ? 2 : 1, true);
    }));
}

void multiActiveView::useProp() {
    if (!slotProp_ || !m()->checkCanDropPropTime(activeID_)) return;
    // Copied because the slot may change before the reply arrives, and the animation and points
    // must belong to the prop that was sent.
    const int propID = *slotProp_;
    m()->reqPropAck(activeID_, propID, owned([this, propID](const json&) { onUsed(propID); }));
}

// Takes the model as the reply left it. If the boss is dead by another's hand, a toast replaces
// the animation and the middle is rebuilt at once. Otherwise the chain is the animation, the gain
// popup, then afterUse.
void multiActiveView::onUsed(int propID) {
    if (!fight_) return;
    if (m()->data.txtBloodValue <= 0 && m()->data.isMykill == 0) {
        gUI::toast(m()->data.killText);
        useBtn_->isVisible = false;
        afterUse();
    } else {
        playUse(propID, owned([this, propID] {
            showGain(m()->getPropHurt(activeID_, propID), owned([this] { afterUse(); }));
        }));
        buildTicker();
    }
    // The ranking is redrawn right away in both cases, on the tab that was open, without waiting
    // for the animation.
    selectTab(tab_);
}

// Last step of a use. At 0 HP the whole middle is rebuilt, which leads away from the boss;
// otherwise the boss and slot are redrawn and the button, hidden by playUse, comes back.
void multiActiveView::afterUse() {
    if (!fight_) return;
    if (m()->data.txtBloodValue <= 0) {
        buildMiddle();
        return;
    }
    buildBoss();
    // Called after buildBoss so that the new slot is added later than the boss and lies above it.
    refreshSlot(slotProp_);
    if (slot_) slot_->isVisible = true;
    useBtn_->isVisible = true;
}

// The use animation: the slot rises, the boss jumps, the damage floats up, the HP bar moves; then
// the effect of the event's kind. A tap ends it once its first moments are over.
void multiActiveView::playUse(int propID, std::function<void()> ended) {
    // The layer goes into the effect node, brought to the front, so it covers the fight view and a
    // single removeSelf clears all it holds.
    auto fx = std::static_pointer_cast<engine::Group>(nodes.gEffect.get());
    fx->toFront();
    auto layer = ui::newGroup(fx.get());
    layer->name = "useLayer";
    auto catcher = engine::display::newRect(layer.get(), 375, 667, 750, 1334);
    catcher->alpha = 0.01;
    catcher->isHitTestable = true;
    // Hidden for the length of the animation, so no second use can start from it; afterUse decides
    // whether it returns.
    useBtn_->isVisible = false;
    gMusic::playEffect("drop");
    const auto config = m()->getMultiActiveConfig(activeID_).value_or(json());
    int kind = static_cast<int>(reply::Value(config).num("animation").value_or(3));
    // Any kind other than 1 or 2, or none in the config, plays as 3.
    if (kind != 1 && kind != 2) kind = 3;
    const int64_t full = reply::Value(config).num("maxBlood", {0, 1000000000000000}).value_or(0);
    const int64_t points = m()->getPropHurt(activeID_, propID);
    const std::string effect = std::to_string(propID) + "_effect.png";

    // Both a tap and the effect's own timer can call finish. The shared flag lets the first one
    // through, so ended runs once and opens one gain popup.
    auto done = std::make_shared<bool>(false);
    auto finish = [layer, done, ended] {
        if (*done) return;
        *done = true;
        layer->removeSelf();
        ended();
    };
    // Both waits are longer than the 200 ms rise of the slot, which gives the hit time to start
    // before a tap can cut the rest short.
    const double tapAfter = kind == 1 ? 500 : 300;
    const double started = engine::clock::msSinceStart();
    catcher->addEventListener("touch", life::with(layer, [finish, started, tapAfter](engine::Group&, const engine::Event& e) {
        if (e.phase == "ended" && engine::clock::msSinceStart() - started >= tapAfter) finish();
        return true;
    }));

    // The hit and the effect hang on the end of the slot's rise, so they start together about 200
    // ms in.
    if (slot_) engine::transition::to(slot_, {.props = {{"y", slot_->y - 300}}, .time = 200, .onComplete = owned(life::with(layer, [this, kind, points, full, propID, effect, finish](engine::Group& layer) {
        if (slot_) slot_->isVisible = false;
        showHit(&layer, kind, points, full);
        auto held = userModel::data.props.find(propID);
        // The risen slot is replaced by one at its normal place, with the same prop if some are
        // left. It stays hidden until afterUse, which is why isVisible is cleared again below.
        refreshSlot(held != userModel::data.props.end() && held->second.number > 0 ? std::optional<int>(propID) : std::nullopt);
        if (slot_) slot_->isVisible = false;
        playKindEffect(layer, kind, effect, finish);
    }))});
}

// The boss jumps, the damage floats up from it and the HP bar runs to what is left.
void multiActiveView::showHit(engine::Group* layer, int kind, int64_t points, int64_t full) {
    if (!boss_) return;
    if (auto fig = boss_->findPath("imgRole")) {
        // The resting height is remembered so that the second half of the jump lands exactly where
        // the first began.
        const double y0 = fig->y;
        engine::transition::to(fig, {.props = {{"y", y0 - 50}}, .time = 100, .onComplete = [fig, y0] {
            engine::transition::to(fig, {.props = {{"y", y0}}, .time = 100});
        }});
    }
    auto dmg = gUI::createNumImg({.num = "-" + std::to_string(points), .imgType = 12, .parent = layer, .x = 375, .y = 300});
    if (dmg) {
        dmg->name = "imgDamage";
        engine::transition::to(dmg, {.props = {{"y", 0.0}, {"alpha", 0.0}}, .time = 1000});
    }
    // The model already holds the HP after the hit. The label jumps to it at once, while the bar
    // glides there from the value it still shows.
    const std::string hp = bossEvent::hpText(m()->data.txtBloodValue, full);
    if (auto t = std::dynamic_pointer_cast<ui::StrokeText>(hpText_)) t->setText(hp + "%");
    if (hpBar_) {
        const double from = hpBar_->value(), to = std::strtod(hp.c_str(), nullptr);
        // The callback keeps its own pointer to this bar, because buildBoss may put another into
        // hpBar_ while the glide is running.
        auto bar = hpBar_;
        // Kind 1 gets a longer glide to match its rain of drops, which goes on for about two and a
        // half seconds.
        animations::changeValue(boss_, {.fromValue = from, .toValue = to, .time = kind == 1 ? 2200.0 : 1000.0,
                                        .onChange = [bar](const animations::ValueEvent& v) { bar->setValue(v.value); }});
    }
}

// What the event's kind plays over the layer: falling drops, a picture popping in and out, or
// one flying up; then finish.
void multiActiveView::playKindEffect(engine::Group& layer, int kind, const std::string& effect,
                                     const std::function<void()>& finish) {
    if (kind == 1) {
        // Shared by all drops, so that the first one to land starts the closing timer and the
        // others do not.
        auto fell = std::make_shared<bool>(false);
        for (int i = 1; i <= 100; ++i) {
            // Spread at random over x = 1 to 700 along the top.
            auto drop = artImage(&layer, effect, 1 + std::rand() % 700, 0);
            if (!drop) continue;
            drop->alpha = 0;
            // The fade-in time staggers the fall: drop 1 falls after 20 ms, drop 100 after 2000
            // ms.
            engine::transition::to(drop, {.props = {{"alpha", 1.0}}, .time = 20.0 * i, .onComplete = [drop, i, fell, finish] {
                engine::transition::to(drop, {.props = {{"y", drop->y + 1000}}, .time = 500, .onComplete = [fell, finish] {
                    if (*fell) return;
                    *fell = true;
                    // The first drop lands at about 20 + 500 = 520 ms, so finish comes at about
                    // 2520 ms, just after drop 100 lands at 2500.
                    timelib::after(2000, life::Owner::run(), finish);
                }});
                engine::transition::to(drop, {.props = {{"alpha", 0.0}}, .time = 200, .delay = 300, .onComplete = [i] {
                    // One drop in five makes a sound: 1, 6, 11 and so on up to 96, which is 20
                    // sounds for 100 drops.
                    if (i % 5 == 1) gMusic::playEffect("rain");
                }});
            }});
        }
    } else {
        auto img = artImage(&layer, effect, 375, 470);
        if (!img) {
            // Without a picture the effect is a pause of one second, so the gain popup still
            // follows.
            timelib::after(1000, life::Owner::run(), finish);
            return;
        }
        img->name = "imgEffect";
        if (kind == 2) {
            gMusic::playEffect("findBeauty");
            animations::popIn(img, {.noMask = true});
            timelib::after(1000, life::Owner::run(), [img, finish] {
                animations::popOut(img);
                // 400 ms for the picture to pop out, so kind 2 lasts about 1400 ms in all.
                timelib::after(400, life::Owner::run(), finish);
            });
        } else {
            animations::popIn(img, {.noMask = true});
            timelib::after(200, life::Owner::run(), [img, finish] {
                gMusic::playEffect("flyup");
                engine::transition::to(img, {.props = {{"y", -200.0}}, .time = 3000});
                // The fade ends 1500 ms into the flight and calls finish, which removes the layer;
                // the 3000 ms climb is therefore cut off halfway, when the picture is already
                // invisible.
                engine::transition::to(img, {.props = {{"alpha", 0.0}}, .time = 500, .delay = 1000, .onComplete = finish});
            });
        }
    }
}

// Draws the reward box: open if the prize has been taken (isPrize is 1), otherwise closed over a
// turning light and waiting for a tap.
void multiActiveView::buildBox() {
    auto g = ui::newGroup(middle_.get());
    g->name = "gBox";
    g->x = 375;
    g->y = 520;
    if (m()->data.isPrize == 1) {
        if (auto open = fix::newImage(g.get(), "assets/image/active/default/box3.png")) open->name = "imgOpen";
        return;
    }
    auto light = fix::newImage(g.get(), "assets/image/active/default/boxLight.png");
    if (light) {
        light->name = "imgLight";
        animations::circle(light, {.time = 5000});
    }
    auto closed = fix::newImage(g.get(), "assets/image/active/default/box1.png");
    if (!closed) return;
    closed->name = "imgClosed";
    const auto config = m()->getMultiActiveConfig(activeID_).value_or(json());
    auto plate = engine::display::newRoundedRect(g.get(), 0, 230, 520, 60, 14);
    plate->setFillColor(0.12, 0.06, 0.03, 0.85);
    gUI::label(g.get(), {.name = "txtBox", .text = formatOf(config, 3), .y = 230, .size = 28, .colour = "lightYellow", .anchorX = 0.5});
    gFunc::setTap(closed, owned([this] {
        gMusic::playEffect("button");
        m()->reqAllclothingAward(activeID_, owned([this](const json&) {
            // The box is looked up afresh in the reply and again after the delay, since
            // buildMiddle may have replaced it or the view may have changed meanwhile.
            auto box = middle_ ? std::static_pointer_cast<engine::Group>(middle_->findPath("gBox")) : nullptr;
            if (!box) return;
            // The tap handler sits on the closed picture, so removing it also ends further claims
            // from this box.
            if (auto c = box->findPath("imgClosed")) c->removeSelf();
            if (auto half = fix::newImage(box.get(), "assets/image/active/default/box2.png")) half->name = "imgHalf";
            // The half-open box stands for 500 ms; then the popup opens and the open box takes its
            // place behind it.
            timelib::after(500, owner(), [this] {
                // No points come with the box, and 0 leaves the points line out of the popup.
                showGain(0, [] {});
                auto b = middle_ ? std::static_pointer_cast<engine::Group>(middle_->findPath("gBox")) : nullptr;
                if (!b) return;
                if (auto half = b->findPath("imgHalf")) half->removeSelf();
                if (auto l = b->findPath("imgLight")) l->isVisible = false;
                if (auto open = fix::newImage(b.get(), "assets/image/active/default/box3.png")) open->name = "imgOpen";
            });
        }));
    }));
}

// Marks the chosen tab and rebuilds the ranking below it: 1 for players, 2 for alliances. The
// player's own line is added under the list.
void multiActiveView::selectTab(int tab) {
    if (!fight_) return;
    tab_ = tab;
    for (int t = 1; t <= 2; ++t)
        if (auto b = fight_->findPath("btnTab" + std::to_string(t))) {
            b->xScale = b->yScale = t == tab ? 1.05 : 0.9;
            b->alpha = 1;
        }
    if (list_) list_->removeSelf();
    list_ = ui::newGroup(fight_.get());
    list_->name = "gTop";
    const auto config = m()->getMultiActiveConfig(activeID_).value_or(json());
    const std::string scoreFormat = formatOf(config, 2);
    const reply::Value per(m()->data.perDataInfo);
    // A copy, which the fill callback keeps in turn, so rows drawn later while scrolling do not
    // depend on the model staying unchanged.
    const json rows = tab == 1 ? m()->data.rankOneTopTen : m()->data.allianceRankTopTen;
    const reply::Value mine = tab == 1 ? per.at(2) : per.at(3);
    // The two entries are laid out differently: the personal one has rank and score at 1 and 2,
    // the alliance one has name, rank and score at 1, 2 and 3.
    const auto myRank = tab == 1 ? mine.num(1) : mine.num(2);
    const std::string myName = tab == 1 ? userModel::data.nickName : mine.text(1);
    const std::string myScore = tab == 1 ? mine.text(2) : mine.text(3);
    auto panel = engine::display::newRoundedRect(list_.get(), 375, 1155, 700, 250, 14);
    panel->setFillColor(0.1, 0.05, 0.03, 0.8);
    const int count = static_cast<int>(rows.is_array() ? rows.size() : 0);
    auto view = ui::newListView(
        {.name = "topList", .width = 660, .height = kListH, .cellHeight = kRowH, .count = count, .rowName = "row"},
        {.make = [] { return ui::newGroup(); },
         .fill = [rows, myRank, scoreFormat](engine::DisplayObject& row, int k) {
             auto* g = row.asGroup();
             // A row may be filled more than once, so its old labels are cleared first.
             common::cleanGroups(g->shared_from_this(), 0);
             const reply::Value r = reply::Value(rows).at(k);
             // Rows count from 1 in rank order, so a rank can be compared directly with the row
             // number.
             const bool me = myRank && *myRank == k;
             gUI::label(g, {.name = "txtName", .text = std::to_string(k) + ". " + r.text(1), .x = -310, .y = 0,
                            .size = 24, .colour = me ? "green" : "lightWhite"});
             gUI::label(g, {.name = "txtScore", .text = bossEvent::fill(scoreFormat, r.text(3)), .x = 310, .y = 0,
                            .size = 24, .colour = me ? "green" : "lightYellow", .anchorX = 1});
         }});
    view->x = 375;
    view->y = 1140;
    list_->insert(view);
    // No own line under an empty list, nor on the alliance tab when there is no alliance name.
    if (count == 0 || (tab == 2 && myName.empty())) return;
    // If the rank is not a number, the text found in its place is printed instead. With no rank,
    // or one beyond the list, the line simply stays visible.
    auto line = gUI::segments(list_.get(), {.name = "txtMine", .x = 375, .y = 1258, .size = 24, .anchorX = 0.5},
                              {{(myRank ? std::to_string(*myRank) : (tab == 1 ? mine.text(1) : mine.text(2))) + ". " + myName, "greenLight"},
                               {"  " + bossEvent::fill(scoreFormat, myScore), "greenLight"}});
    // My own row in sight says it already: the line shows only while the row is scrolled away.
    if (myRank && *myRank >= 1 && *myRank <= count) {
        auto check = life::with(view, [line, rank = *myRank](ui::ListView& v) {
            // Bottom edge of the own row within the list. Rank 5 unscrolled gives 5 * 40 = 200,
            // past 190, so the line shows; scrolled by 20 it gives 180 and the line hides.
            const double edge = rank * kRowH + v.getContentPosition().y;
            line->isVisible = !(edge > 0 && edge < kListH);
        });
        // Run once now so the line is right before the first frame event.
        check();
        timelib::onFrame(view, [check](const engine::frame::FrameEvent&) { check(); });
    }
}

void multiActiveView::buildTicker() {
    if (!fight_) return;
    // A new timer is started at the end, and two running together would move the strip at double
    // speed.
    timelib::cancel(tickerTimer_);
    // A living strip is kept with its position, so new notices join a text already in motion. A
    // new strip starts with nothing shown.
    if (!strip_ || strip_->isDead()) {
        auto clip = engine::display::newContainer(fight_.get(), 750, 44, 375, 1312);
        clip->name = "gTicker";
        auto bg = engine::display::newRect(clip.get(), 0, 0, 750, 44);
        bg->setFillColor(0, 0, 0, 0.6);
        strip_ = ui::newGroup(clip.get());
        strip_->name = "strip";
        strip_->x = 0;
        shownNotice_ = json::array();
        stripWidth_ = 0;
        // The clip is 750 wide around its centre, so its left edge is at -375 and the first text
        // starts 20 inside it.
        stripNextX_ = -355;
    }
    // Only rows the strip has not shown yet are added: the server's list is its latest rows, so the
    // new ones follow the longest run of the list shown before that starts this one.
    json notice = json::array();
    if (m()->data.todoNotice.is_array())
        for (const auto& row : m()->data.todoNotice) notice.push_back(row);
    constexpr std::size_t kTickerRows = 50;  // a ticker reads the latest; a huge list is cut
    if (notice.size() > kTickerRows) notice.erase(notice.begin(), notice.end() - kTickerRows);
    std::size_t from = 0;
    // Tries the longest overlap first and stops at the first match. If A, B, C were shown and B,
    // C, D arrive, 3 fails, 2 matches, and from = 2 leaves D alone to add. No match leaves from at
    // 0 and adds all rows.
    for (std::size_t overlap = std::min(shownNotice_.size(), notice.size()); overlap > 0 && from == 0; --overlap) {
        bool same = true;
        for (std::size_t k = 0; k < overlap && same; ++k) same = shownNotice_[shownNotice_.size() - overlap + k] == notice[k];
        if (same) from = overlap;
    }
    shownNotice_ = notice;
    const auto config = m()->getMultiActiveConfig(activeID_).value_or(json());
    const std::string line = formatOf(config, 1);
    std::size_t k = 0;
    for (const reply::Value row : reply::Value(notice)) {
        if (k++ < from) continue;
        // A notice row holds the player's name at 1, the prop ID at 2 and the awards at 3. The
        // first award alone is named, and a row without one ends after the prop.
        const auto award = userModel::toAwardEntry(row.at(3).at(1) ? row.at(3).at(1).json() : json());
        const std::string prop = propModel::getPropName(static_cast<int>(row.num(2, {0, 1000000000}).value_or(0)));
        std::string text = row.text(1) + " " + bossEvent::fill(line, " " + prop + " ");
        if (award) text += " " + userModel::getFormatName(*award) + "x" + std::to_string((*award)[3]);
        auto t = gUI::label(strip_.get(), {.name = "txtNotice", .text = text, .x = stripNextX_, .y = 0, .size = 24,
                                           .colour = "lightYellow"});
        // The next text starts 40 after this one; the total width grows by the same amount and
        // decides when the strip starts over.
        stripNextX_ += t->width() + 40;
        stripWidth_ += t->width() + 40;
    }
    tickerTimer_ = timelib::every(20, owner(), [this](const engine::timer::TimerEvent&) {
        if (!strip_ || strip_->isDead()) return;
        // 5 units every 20 ms make 250 per second.
        strip_->x -= 5;
        // With texts 200 and 160 wide the total is 240 + 200 = 440, so once x drops below -440
        // everything has gone by and the strip comes in again from the right.
        if (strip_->numChildren() > 0 && -strip_->x > stripWidth_) strip_->x = 750;
        // A text shows while it lies wholly in the strip: pieces are never cut at its edges.
        for (const auto& t : strip_->children()) {
            // A text at -355 is still visible when the strip stands at -20, where its left edge is
            // exactly -375, and is hidden at -25.
            const double left = strip_->x + t->x;
            t->isVisible = left >= -375 && left + t->width() <= 375;
        }
    });
}

// Opens the popup with the rewards of the last reply, and the points if there are any. then runs
// when the popup closes, which is how a use goes on to afterUse.
void multiActiveView::showGain(int64_t points, std::function<void()> then) {
    // The close handler is created before the sound starts, so the channel is passed through this
    // shared slot and filled in at the very end.
    auto sound = std::make_shared<std::optional<int>>();
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "gainPopup", .maskCloses = true, .owner = owner(),
                                   .onClose = [then, sound] {
                                       gMusic::stopChannel(*sound);
                                       if (then) then();
                                   }});
    auto panel = engine::display::newRoundedRect(dialog->panel.get(), 0, 0, 620, 420, 20);
    panel->setFillColor(0.3, 0.16, 0.08, 0.95);
    gUI::outlined(dialog->panel.get(), {.name = "txtTitle", .text = "恭喜获得", .y = -170, .size = 40,
                                        .colour = "lightYellow", .anchorX = 0.5});
    if (points > 0)
        gUI::label(dialog->panel.get(), {.name = "txtPoints",
                                         .text = "活动积分 +" + std::to_string(points) + "       活动分数 +" + std::to_string(points),
                                         .y = -100, .size = 28, .colour = "lightYellow", .anchorX = 0.5});
    bossEvent::iconRows(dialog->panel.get(), userModel::toAwardList(m()->data.tReward), 10);
    *sound = gMusic::playEffect("up_bgm");
}

}  // namespace scene::active
