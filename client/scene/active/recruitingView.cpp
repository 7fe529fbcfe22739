/*
 * Shows one kind of recruiting event as a scrolling column of cards, each with a servant, its
 * books, a countdown and either a recruit button or a recruited mark. Opening the screen settles
 * the kind, reads its records once and builds a card for each; records_ and cards_ keep the same
 * order, which the one-second countdown relies on. A tap on the button leads through a confirm box
 * to a count test and then the request, with an input mask up until the answer is handled. Success
 * stamps the card and then rebuilds the whole list from the user's current data; a refusal lifts
 * the mask and unlocks the list.
 */
#include "scene/active/recruitingView.h"

#include <algorithm>

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_celebrate.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "model/propModel.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"

namespace scene::active {

namespace {

constexpr double kW = 750, kH = 1334;
// Together they take 1295 of the 1334 height, and the footer image is centred at 1314, below the
// list.
constexpr double kHeaderH = 120, kListH = 1175;
constexpr double kCardW = 700, kStripH = 50;
constexpr double kCardBase = 520;  // two lines of book chips
// Both the step between chip lines and the height a card gains per line, so drawBooks and
// cardHeight stay in agreement.
constexpr double kChipLine = 55;
constexpr double kCardGap = 20, kTopSpace = 15, kBottomSpace = 30;
constexpr const char* kMark = "assets/image/tip/tip52.png";

// The first row doubles as the fallback in recruitArt for a kind that has no row, so its place
// matters.
constexpr RecruitArt kArts[] = {
    {4, 19, "assets/image/box/box25.png", "assets/image/title/title76.png", "assets/image/box/box26.png",
     "assets/image/bg/bg88.jpg", "assets/image/image9/image19.png", "assets/image/button/btn24.png",
     "assets/image/button/btn46.png", {0.30, 0.16, 0.10}},
    {6, 61, "assets/image/box/box59.jpg", "assets/image/title/title114.png", "assets/image/box/box60.jpg",
     "assets/image/bg/bg172.jpg", "assets/image/image9/image92.png", "assets/image/button/btn57.png",
     "assets/image/button/btn58.png", {0.12, 0.18, 0.30}},
    {7, 60, "assets/image/box/box61.jpg", "assets/image/title/title115.png", "assets/image/box/box62.jpg",
     "assets/image/bg/bg173.jpg", "assets/image/image9/image93.png", "assets/image/button/btn60.png",
     "assets/image/button/btn46.png", {0.32, 0.10, 0.10}},
};

// Three chips a line, rounded up, and at least one line: 0 to 3 books give 1, 4 give 2, 7 give 3.
int chipLines(std::size_t books) { return std::max(1, static_cast<int>((books + 2) / 3)); }

// Hands back two texts: the label through the pointer and the time as the result. An empty result
// means the event is over, which already holds when now equals aEnd.
std::string untilEnd(int64_t aEnd, std::string* label) {
    const auto now = timelib::getCurTime();
    if (now >= aEnd) {
        *label = "活动已结束";
        return "";
    }
    *label = "倒计时：";
    return timelib::format(static_cast<double>(aEnd - now));
}

// The strip's right end: "倒计时：" and the time in green, or "活动已结束".
void drawCountdown(engine::Group* card, double y, int64_t aEnd) {
    // Runs again on each tick, so the previous text is taken off by name first; otherwise the
    // texts would pile up.
    if (auto old = card->findChild("gCountdown")) old->removeSelf();
    std::string label;
    const std::string time = untilEnd(aEnd, &label);
    std::vector<gUI::Segment> parts{{label, "lightYellow"}};
    if (!time.empty()) parts.push_back({time, "green"});
    // Anchored by its right end at 700/2 - 14 = 336, so a longer or shorter time changes only the
    // left end.
    gUI::segments(card, {.name = "gCountdown", .x = kCardW / 2 - 14, .y = y, .size = 20, .anchorX = 1}, parts);
}

// The servant's books, three chips a line under its attribute total.
void drawBooks(engine::Group* card, const servantModel::Servant& servant, double body) {
    for (std::size_t i = 0; i < servant.books.size(); ++i) {
        const auto& book = servant.books[i];
        auto chip = ui::newGroup(card);
        chip->name = "book" + std::to_string(i + 1);
        // The remainder picks the column and the whole quotient the line: the fifth book, i = 4,
        // lands at x = 50 + 115 = 165 on the second line, 55 lower.
        chip->x = 50 + static_cast<double>(i % 3) * 115;
        chip->y = body + 220 + static_cast<double>(i / 3) * kChipLine;
        auto face = engine::display::newRoundedRect(chip.get(), 0, 0, 110, 50, 8);
        face->setFillColor(0.16, 0.09, 0.06, 0.9);
        gUI::label(chip.get(), {.name = "txtName", .text = book.name, .y = -11, .size = 18, .colour = "lightYellow", .anchorX = 0.5});
        gUI::label(chip.get(), {.name = "txtStar", .text = "★x" + std::to_string(book.star), .y = 12, .size = 16,
                                .colour = "orange", .anchorX = 0.5});
    }
}

}  // namespace

// The reference points into the constant table, so callers may keep it.
const RecruitArt& recruitArt(int kind) {
    for (const auto& a : kArts)
        if (a.kind == kind) return a;
    return kArts[0];
}

// One line of chips makes a card shorter than the base and three make it taller: 3 books give 465,
// 6 give 520, 7 give 575.
double recruitingView::cardHeight(std::size_t books) { return kCardBase + (chipLines(books) - 2) * kChipLine; }

std::shared_ptr<recruitingViewModel> recruitingView::m() { return model<recruitingViewModel>(); }

void recruitingView::create(const engine::composer::Params& params) {
    int kind = 0;
    if (params.has("openType") && params.values["openType"].is_number_integer())
        kind = params.values["openType"].get<int>();
    // Called ahead of reading openType, with its return value unused. The kind passed in is 0 when
    // the parameter is absent or not an integer, and an openType of 0 afterwards falls back to
    // kind 4.
    m()->getIsOpen(kind);
    kind_ = m()->data.openType != 0 ? m()->data.openType : 4;
    createMainView();
}

void recruitingView::createMainView() {
    const RecruitArt& art = recruitArt(kind_);
    auto* root = nodes.gMain.get().get();
    auto back = engine::display::newRect(root, kW / 2, kH / 2, kW, kH);
    back->setFillColor(art.backdrop[0], art.backdrop[1], art.backdrop[2], 1);
    back->name = "backdrop";
    gFunc::setTap(back, [] {});
    list_ = ui::newCusScrollView({.width = kW, .height = kListH, .horizontalScrollDisabled = true,
                                  .topPadding = kTopSpace, .bottomPadding = kBottomSpace});
    list_->name = "gCards";
    root->insert(list_);
    list_->x = kW / 2;
    list_->y = kHeaderH + kListH / 2;
    if (auto header = fix::newImage(root, art.header, kW / 2, kHeaderH / 2)) header->name = "imgHeader";
    if (auto title = fix::newImage(root, art.title, kW / 2, kHeaderH / 2)) title->name = "imgTitle";
    if (auto footer = fix::newImage(root, art.footer, kW / 2, kH - 20)) footer->name = "imgFooter";
    auto close = gUI::closeButton(root, kW - 55, kHeaderH / 2, art.close);
    close->_onRelease = owned([](const engine::Event&) {
        gMusic::playEffect("button");
        gUI::homeORmap();
    });
    // Has to precede buildList, which walks records_. Later rebuilds go over these same records.
    records_ = recruitingViewModel::getOpenAcctive(kind_);
    buildList();
    // A tick redraws the countdowns alone; buttons and held counts stay as they were when the
    // cards were built.
    timer_ = timelib::every(1000, list_, owned([this](const engine::timer::TimerEvent&) { countdown(); }));  // goes with the list
}

// Also used after a recruit, so the old cards are removed before new ones go in. cards_ holds weak
// pointers and doesn't keep a card alive.
void recruitingView::buildList() {
    for (const auto& weak : cards_)
        if (auto c = weak.lock()) c->removeSelf();
    cards_.clear();
    // The top edge of the next card. Cards are placed by their centres, so two of height 520 sit
    // at 260 and 800.
    double y = 0;
    int k = 0;
    for (const auto& r : records_) {
        auto c = card(r, ++k);
        cards_.push_back(c);
        const double h = c->height();
        list_->insert(c);
        c->x = kW / 2;
        c->y = y + h / 2;
        y += h + kCardGap;
    }
    // Takes off the gap after the last card: two cards of 520 give 1080 - 20 = 1060. With no
    // records y is 0, and max keeps the length from becoming -20.
    list_->setContentSize(kW, std::max(0.0, y - kCardGap));
}

// Builds a card around its own centre, so y runs from -h/2 to h/2: at height 520 the top is -260
// and the body starts at -210, below the strip.
std::shared_ptr<engine::Group> recruitingView::card(const activeTime::Record& r, int k) {
    const RecruitArt& art = recruitArt(kind_);
    // Clamped so that the 64-bit value fits an int. recruit converts it the same way, so both work
    // on the same id.
    const int id = static_cast<int>(std::clamp<int64_t>(r.smallType, 0, INT32_MAX));
    auto servant = servantModel::create();
    servant.setServantID(id);
    const double h = cardHeight(servant.books.size()), top = -h / 2, body = top + kStripH;

    auto c = ui::newGroup();
    c->name = "card" + std::to_string(k);
    // The declared size, for the list's layout.
    auto frame = engine::display::newRect(c.get(), 0, 0, kCardW, h);
    frame->setFillColor(0, 0, 0, 0);
    // countdown finds this rectangle by name to learn the card's height, so the name must stay the
    // same in both places.
    frame->name = "bounds";
    auto strip = engine::display::newRect(c.get(), 0, top + kStripH / 2, kCardW, kStripH);
    strip->setFillColor(0.08, 0.05, 0.04, 0.85);
    gUI::label(c.get(), {.name = "txtDate",
                         .text = "活动日期：" + timelib::formatDate(r.aStart) + "-" + timelib::formatDate(r.aEnd),
                         .x = -kCardW / 2 + 14, .y = top + kStripH / 2, .size = 20, .colour = "lightWhite"});
    drawCountdown(c.get(), top + kStripH / 2, r.aEnd);

    // The background and frame are stretched vertically to fit the body, with 470 as the unscaled
    // height: a 575 card has a 525 body and a scale of about 1.12, a 465 card about 0.88.
    const double bodyH = h - kStripH, bodyY = body + bodyH / 2, scaleY = bodyH / (kCardBase - kStripH);
    if (auto bg = fix::newImage(c.get(), art.cardBg, 0, bodyY)) {
        bg->name = "imgCardBg";
        bg->yScale = scaleY;
    }
    if (auto fr = fix::newImage(c.get(), art.cardFrame, 0, bodyY)) {
        fr->name = "imgCardFrame";
        fr->yScale = scaleY;
    }
    auto figure = servantModel::createFullBody(id);
    c->insert(figure);
    figure->name = "imgFigure";
    figure->xScale = figure->yScale = 0.6;
    figure->x = -190;
    figure->y = bodyY;
    if (auto name = servantModel::createImageName(id, "name2")) {
        c->insert(name);
        name->name = "imgName";
        name->x = -315;
        name->y = body + 120;
    }
    if (auto info = servantModel::createImageInfo(id)) {
        c->insert(info);
        info->name = "imgInfo";
        info->x = 165;
        info->y = body + 75;
    }
    if (auto tip = fix::newImage(c.get(), "assets/image/tip/tip51.png", 70, body + 165)) tip->name = "imgAttr";
    auto attr = gUI::createNumImg({.num = static_cast<int64_t>(servant.getBookTotalAttr()), .imgType = 1,
                                   .parent = c.get(), .x = 135, .y = body + 165});
    attr->name = "numAttr";
    drawBooks(c.get(), servant, body);

    // Measured from the bottom edge, so the button keeps its distance from it however many lines
    // of books there are; at height 520, by is 175.
    const double bx = 165, by = h / 2 - 85;
    auto held = userModel::data.servants.find(id);
    // A servant held with isLock 0 gets the mark and no button or cost. One that is held with
    // another isLock value still gets the button.
    if (held != userModel::data.servants.end() && held->second.isLock == 0) {
        if (auto mark = fix::newImage(c.get(), kMark, bx, by + 20)) mark->name = "imgRecruited";
        return c;
    }
    // The fourth element of the cost is the count needed. Without a cost both numbers are 0 and
    // the card shows 0/0 in green.
    const auto first = recruitingViewModel::firstCost(id);
    const int64_t need = first ? (*first)[3] : 0, have = first ? userModel::getCurNumber(*first) : 0;
    auto btn = gUI::button({.parent = c.get(), .name = "btnRecruit", .image = art.button, .x = bx, .y = by});
    // The button belongs to the card, so a strong pointer in its handler would form a cycle and
    // keep the card alive after its removal.
    std::weak_ptr<engine::Group> weakCard = c;
    btn->_onRelease = owned([this, r, have, weakCard](const engine::Event&) { recruit(r, have, weakCard); });
    auto plate = engine::display::newRoundedRect(c.get(), bx, by + 58, 150, 36, 18);
    plate->setFillColor(0.1, 0.06, 0.04, 0.85);
    plate->name = "needPlate";
    gUI::segments(c.get(), {.name = "txtNeed", .x = bx, .y = by + 58, .size = 22, .anchorX = 0.5},
                  {{std::to_string(have), have < need ? "red" : "green"}, {"/" + std::to_string(need), have < need ? "red" : "green"}});
    return c;
}

// Pairs card k with record k, as buildList pushed them, and stops at the shorter list. Cards that
// no longer exist are skipped.
void recruitingView::countdown() {
    for (std::size_t k = 0; k < cards_.size() && k < records_.size(); ++k) {
        auto c = cards_[k].lock();
        if (!c) continue;
        // The strip sits at the card's top whatever its height.
        const auto bounds = c->findChild("bounds");
        // Gives the same place card() used: at height 520 it is -260 + 25 = -235.
        drawCountdown(c.get(), (bounds ? -bounds->height() / 2 : 0) + kStripH / 2, records_[k].aEnd);
    }
}

// The count the card shows (read when the list was built) is the one tested.
void recruitingView::recruit(const activeTime::Record& r, int64_t have, std::weak_ptr<engine::Group> weakCard) {
    const int id = static_cast<int>(std::clamp<int64_t>(r.smallType, 0, INT32_MAX));
    const auto first = recruitingViewModel::firstCost(id);
    // Worked out again from the cost, while have comes from the card.
    const int64_t need = first ? (*first)[3] : 0;
    auto token = propModel::create();
    token.setPropID(recruitArt(kind_).token);
    gUI::createItemFrame({.prop = token, .num = need, .text1 = "是否使用", .text2 = "招募门客",
                          .okListener = owned([this, id, need, have, weakCard] {
                              // Put up before the count test. If the count is short it comes off
                              // again at once, before the list is locked, so there is nothing to
                              // unlock on that path.
                              auto mask = ui::newMaskLayer(view().get());
                              mask->name = "inputMask";
                              std::weak_ptr<engine::DisplayObject> weakMask = mask;
                              if (have < need) {
                                  gUI::toast("招募道具不足");
                                  mask->removeSelf();
                                  return;
                              }
                              // Brought to rest where it stands, then free to scroll up and down only.
                              list_->setIsLocked(true);
                              // The target is the current position, so the content doesn't shift;
                              // the scroll serves to end any movement and to run the unlock when
                              // it completes.
                              const auto at = list_->getContentPosition();
                              list_->scrollToPosition({.x = at.x, .y = at.y, .time = 10,
                                                       .onComplete = life::with(list_, [](ui::CusScrollView& l) {
                                                           l.setIsLocked(false, "vertical");
                                                       })});
                              gMusic::playEffect("button");
                              // Success goes to recruited and refusal to release. Both carry the
                              // mask, because from here on they are what takes it off.
                              m()->reqRecruit(
                                  id, kind_, owned([this, weakCard, weakMask](const nlohmann::json&) { recruited(weakCard, weakMask); }),
                                  owned([this, weakMask] { release(weakMask); }));
                          })});
}

// Swaps the button and cost for the mark, plays the seal, then finishes in after. The card may be
// gone by the time the reply comes; the mark is then skipped and the rest still runs.
void recruitingView::recruited(std::weak_ptr<engine::Group> weakCard,
                               std::weak_ptr<engine::DisplayObject> weakMask) {
    auto c = weakCard.lock();
    std::shared_ptr<engine::DisplayObject> mark;
    if (c) {
        double x = 165, y = 0;
        if (auto btn = c->findChild("btnRecruit")) {
            x = btn->x;
            // The same offset card() gives the mark, so it doesn't jump when the list is rebuilt:
            // at height 520 the button is at 175 and the mark at 195.
            y = btn->y + 20;
            btn->removeSelf();
        }
        // These names must match the ones card() sets, or the cost would stay visible under the
        // mark.
        for (const char* gone : {"txtNeed", "needPlate"})
            if (auto o = c->findChild(gone)) o->removeSelf();
        mark = fix::newImage(c.get(), kMark, x, y);
        if (mark) mark->name = "imgRecruited";
    }
    auto after = owned([this, weakMask] {
        if (auto mk = weakMask.lock()) mk->removeSelf();
        // The rebuild reads the user's servants and counts afresh, so the other cards also show
        // what is left after the cost was paid.
        auto rebuild = owned([this] { buildList(); });
        // The rebuild is handed over as a callback; on a false result it is run here instead, so
        // the list is still refreshed.
        if (!gUI::showUnLockServant(true, rebuild)) rebuild();
    });
    // With no mark there is no animation to wait for, so the closing steps run directly; otherwise
    // the mask would stay up.
    if (!mark) return after();
    animations::seal(mark, {.time = 400, .onComplete = after});
}

// The refusal path: the card keeps its button, so the player can try again. The mask and the list
// are both checked, since either may be gone when the answer arrives.
void recruitingView::release(std::weak_ptr<engine::DisplayObject> weakMask) {
    if (auto mk = weakMask.lock()) mk->removeSelf();
    if (list_) list_->setIsLocked(false);
}

}  // namespace scene::active

// The view model named here is the type m() asks for, so the two have to change together.
REGISTER_SCREEN("active.recruitingView", scene::active::recruitingView, scene::active::recruitingViewModel,
                .layout = "assets/json/active/recruitingView.json");
