/*
 * Runs the marriage screen: two tabs of grown children, a top panel for the selected child, and
 * the wedding shows the server has announced. create maps the enter reply, builds the main view
 * and starts announce, which chains the shows through their completion callbacks. showTab fills
 * list_ with child ids, and rows and panel look the child up by id when they are drawn. selected_,
 * list_, rows_ and top_ are shared between them, so showTab resets these before it builds a tab.
 * After a rename or a chosen match, afterOwnFlow redraws the panel and the selected row.
 */
#include "scene/home/marriageView.h"

#include <algorithm>
#include <string>

#include "engine/display/Container.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_cards.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_popups.h"
#include "model/userModel.h"
#include "model/wifeModel.h"
#include "scene/home/marriageViewParts.h"
#include "tools/common.h"
#include "tools/layout.h"
#include "tools/life.h"
#include "tools/particleDesigner.h"
#include "tools/timelib.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"
#include "ui/rows.h"

namespace scene::home {

using namespace marriageParts;

namespace {

constexpr const char* kLayout = "assets/json/marriageView.json";
constexpr double kListW = 700, kListH = 400, kRowH = 100, kMarriedRowH = 150;
// With a height of 400 the list reaches from y 790 to 1190 and ends above the incoming button at
// 1270.
constexpr double kListY = 990;  // the list's centre

}  // namespace

std::shared_ptr<marriageViewModel> marriageView::m() {
    return model<marriageViewModel>();
}

// The raw pointer does not own the group; it is meant for passing on as a parent, not for keeping.
engine::Group* marriageView::layer() {
    return nodes.gLayer.get().get();
}

void marriageView::create(const engine::composer::Params& params) {
    // Has to come first: both the main view and the announcements read the model.
    m()->mappingEnter(enterData(params));
    nodes.txtTitle->setText("姻缘祠");
    nodes.btnClose->_onRelease = owned([](const engine::Event&) {
        gMusic::playEffect("button");
        gFunc::gotoScene("home.homeView");
    });
    auto rule = gUI::createRuleBtn(8);
    rule->name = "btnRule";
    nodes.gRule->insert(rule);
    // Built before the announcements start, so that the shows, which go into the same layer, lie
    // above it.
    createMainView(1);
    announce(0);
}

// One call deals with one notice and passes the call for the next as the show's completion, so the
// shows follow one another. The call past the last notice ends the chain.
void marriageView::announce(std::size_t i) {
    const auto& notices = m()->data.tInformMarryChild;
    if (i >= notices.size()) return;
    const int childID = notices[i].first;
    // The reward is looked up by the child's identityID, so a child the record does not hold
    // brings none. It is given before the show opens and does not wait for the closing tap.
    if (const auto* c = marriageViewModel::child(childID))
        userModel::award(marriageViewModel::marryReward(c->identityID));
    // The show's number counts from 1, so notice 0 opens wedding1. showWedding compares it with
    // the number of notices to know the last show.
    showWedding(childID, static_cast<int>(i + 1), owned([this, i] { announce(i + 1); }));
}

void marriageView::createMainView(int tab) {
    // The whole layer is emptied, so the members that refer into it are reset or replaced from
    // here on.
    common::cleanGroups(nodes.gLayer.get(), 0);
    main_ = ui::newGroup(layer());
    main_->name = "main";
    tabs_[0].reset();
    tabs_[1].reset();
    // Row i belongs to tab i + 1. Its first picture goes in as imgDefault, the second as imgOver.
    const char* images[2][2] = {{"assets/image/tip/tip105.png", "assets/image/tip/tip104.png"},
                                {"assets/image/tip/tip107.png", "assets/image/tip/tip106.png"}};
    for (int i = 0; i < 2; ++i) {
        auto node = ui::newGroup(main_.get());
        node->name = i == 0 ? "tabUnmarried" : "tabMarried";
        node->x = 150 + 220 * i;
        node->y = 150;
        // The tab finds its parts by tag.
        for (const auto& [tag, path] : {std::pair{"imgDefault", images[i][0]}, {"imgOver", images[i][1]}}) {
            auto img = fix::newImage(nullptr, path);
            img->name = tag;
            node->insertWithTag(tag, img);
        }
        auto btn = ui::newPressArea(nullptr, "btn", 200, 60);
        node->insertWithTag("btn", btn);
        // Comes after the pictures and the press area are in, since pakTab works on the finished
        // node.
        tabs_[i] = gUI::pakTab(node, {.listener = owned([this, i] {
                                          gMusic::playEffect("button");
                                          showTab(i + 1);
                                      })});
    }
    // The incoming proposals, bottom left, with the count badge.
    auto incoming = ui::newGroup(main_.get());
    incoming->name = "gIncoming";
    incoming->x = 90;
    incoming->y = 1270;
    fix::newImage(incoming.get(), std::string(kArt) + "btnIncoming.png");
    ui::newPressArea(incoming.get(), "btnIncoming", 130, 90)->_onRelease = owned([this](const engine::Event&) {
        gMusic::playEffect("button");
        // The proposals are asked for at each tap, and the popup opens from the answer. Its
        // completion draws the badge again, as the count may have changed meanwhile.
        m()->reqLookMarry(owned([this](const gNet::Reply&) {
            showIncomingProposals(owned([this] { drawBadge(); }));
        }));
    });
    // drawBadge finds gIncoming through main_, so that group has to be in place already.
    drawBadge();
    tabArea_ = ui::newGroup(main_.get());
    tabArea_->name = "gTab";
    // A value other than 2 opens the unmarried tab. tabArea_ must exist by now, because showTab
    // builds into it.
    showTab(tab == 2 ? 2 : 1);
}

void marriageView::drawBadge() {
    // Found by name on each call, so a callback that comes after the main view was rebuilt draws
    // on the present group.
    auto incoming = main_ ? main_->findPath("gIncoming") : nullptr;
    auto* g = incoming ? incoming->asGroup() : nullptr;
    if (!g) return;
    // Removed before the count is tested, so that a count fallen to 0 leaves no badge behind.
    if (auto old = g->findPath("gBadge")) old->removeSelf();
    const int64_t count = m()->data.tMarryNum.count;
    if (count <= 0) return;
    auto badge = ui::newGroup(g);
    badge->name = "gBadge";
    badge->x = 50;
    badge->y = -35;
    fix::newImage(badge.get(), "assets/image/other/numtip.png");
    gUI::label(badge.get(), {.name = "txtNum", .text = n(count), .size = 20, .anchorX = 0.5});
    pulse(badge);
}

void marriageView::showTab(int tab) {
    tab_ = tab;
    // A new tab starts on row 1, which matches the list_.front() that the top panel is built for.
    selected_ = 1;
    for (int i = 0; i < 2; ++i)
        if (tabs_[i]) tabs_[i]->setChecked(i + 1 == tab);
    common::cleanGroups(tabArea_, 0);
    // The old panel and list went with the contents of tabArea_, so their handles are dropped too.
    // With an empty list both stay null, which buildTop and afterOwnFlow test for.
    top_.reset();
    rows_.reset();
    const auto lists = marriageViewModel::getadultChildList();
    list_.clear();
    // Ids are kept, not pointers, so that rows and panel ask for the child anew and can cope with
    // one that has gone.
    for (const auto* c : tab == 2 ? lists.married : lists.unmarried) list_.push_back(c->childID);
    tab == 2 ? buildMarried() : buildUnmarried();
}

void marriageView::buildUnmarried() {
    auto* g = tabArea_.get();
    if (list_.empty()) {
        gUI::label(g, {.name = "txtEmpty",
                       .text = "老爷还没有未婚成年子嗣",
                       .x = 375,
                       .y = 560,
                       .size = 30,
                       .anchorX = 0.5});
        auto go = gUI::label(g, {.name = "txtGo", .text = "前往", .y = 620, .size = 28});
        auto link = gUI::label(
            g, {.name = "txtMyChild", .text = "我的子嗣", .y = 620, .size = 28, .colour = "6AFD00"});
        auto train = gUI::label(g, {.name = "txtTrain", .text = "培养", .y = 620, .size = 28});
        // The widths are known once the texts exist, so the three are centred together only now.
        // The underline and the press area read the link's final place and have to follow.
        layout::centerInX(375, {go, link, train});
        underline(g, *link);
        auto tap = ui::newPressArea(g, "btnMyChild", link->width() + 10, 44);
        // The link is placed by its left edge and the press area by its centre, hence the half
        // width. The 10 added to its width leave 5 to spare on each side.
        tap->x = link->x + link->width() / 2;
        tap->y = 620;
        tap->_onRelease = owned([](const engine::Event&) {
            gMusic::playEffect("button");
            gFunc::gotoScene("home.childView");
        });
        return;
    }
    makeList(kRowH, "assets/json/marriage/childRow.json", &marriageView::fillChildRow);
    // front() is valid because an empty list has returned above, and it is the child of the
    // selected first row.
    buildTop(list_.front());
}

void marriageView::fillChildRow(ChildRowNodes& n, int position) {
    // Positions count from 1, so row 3 shows list_[2].
    const auto* c = marriageViewModel::child(list_[static_cast<std::size_t>(position - 1)]);
    // Derived from selected_, so a row that is filled again keeps its mark.
    n.imgS->isVisible = position == selected_;
    common::cleanGroups(n.gIcon.get(), 0);
    // The child may be missing from the record. The row then hides its texts and its button, and
    // the return below keeps the null from being read.
    for (const auto& node : {n.txtName.get(), n.txtInfo.get()}) node->isVisible = c != nullptr;
    n.btn->isVisible = c != nullptr;
    if (!c) return;
    const char* colour = sexColour(c->sex);
    n.txtName->setText(c->nickName);
    gColor::setColorHex(n.txtName.get().get(), colour);
    // The helper needs its namespace here because the parameter n hides it.
    n.txtInfo->setText("身份:" + c->getIdentityName().value_or("") + "    属性:" + marriageParts::n(c->getTotalAttr()));
    gColor::setColorHex(n.txtInfo.get().get(), colour);
    // Statuses 1 and 2 are a proposal still open, 3 one that was refused and 4 one that timed out,
    // as the texts of the top panel say. Other values show no icon.
    const char* icon = c->status == 1 || c->status == 2   ? "assets/image/other/marry.png"
                       : c->status == 3 || c->status == 4 ? "assets/image/other/refuse.png"
                                                          : nullptr;
    if (icon) {
        auto img = fix::newImage(n.gIcon.get().get(), icon);
        img->name = "imgIcon";
        pulse(img);
    }
    n.btn->_onRelease = owned([this, position](const engine::Event&) { selectRow(position); });
}

// Builds the list of either tab. N is the set of nodes in a row, layout the file they come from,
// and fill the member that fills them, called with positions from 1. The list's length is taken
// from list_, so that has to be filled first.
template <class N>
void marriageView::makeList(double rowHeight, const char* layout, void (marriageView::*fill)(N&, int)) {
    fix::newImage(tabArea_.get(), std::string(kArt) + "panel.png", 375, 480)->name = "imgPanel";
    // Every row: tests and the top panel look rows up by the child they show.
    rows_ = ui::newListView({.name = "childList", .width = kListW, .height = kListH, .cellHeight = rowHeight,
                             .count = static_cast<int>(list_.size()), .rowName = "row", .buildAll = true},
                            ui::RowTemplate<N>{layout, owned([this, fill](ui::Row<N>& row, int k) {
                                                   (this->*fill)(row.nodes, k);
                                               })});
    rows_->x = 375;
    rows_->y = kListY;
    tabArea_->insert(rows_);
}

void marriageView::selectRow(int position) {
    gMusic::playEffect("button");
    // Positions run from 1 to the size of the list; anything else would index list_ out of range
    // below.
    if (position < 1 || position > static_cast<int>(list_.size())) return;
    selected_ = position;
    std::vector<engine::ObjectPtr> entries;
    // setLight gets the rows in order, so that entries[position - 1] is the selected one. Asking
    // for rows out of sight relies on buildAll in makeList.
    for (std::size_t i = 1; i <= list_.size(); ++i) entries.push_back(rows_->rowAt(static_cast<int>(i)));
    marriageViewModel::setLight(position, entries);
    const int childID = list_[static_cast<std::size_t>(position - 1)];
    tab_ == 2 ? buildMarriedTop(childID) : buildTop(childID);
}

void marriageView::buildTop(int childID) {
    // The panel is built anew for each selection, which also takes away the countdown line that a
    // running timer may still be writing to.
    if (top_) top_->removeSelf();
    top_ = ui::newGroup(tabArea_.get());
    top_->name = "top";
    auto* g = top_.get();
    auto* c = marriageViewModel::child(childID);
    // An unknown child leaves an empty panel, which the next call removes like a full one.
    if (!c) return;
    if (const auto* mother = c->getMommy()) {
        gUI::label(g, {.name = "txtMother", .text = "母亲：" + mother->name, .x = 40, .y = 215, .size = 26});
        gUI::label(g, {.name = "txtFavor",
                       .text = "亲密：" + n(mother->favor) + "  (亲密度影响孩子升级属性)",
                       .x = 40,
                       .y = 250,
                       .size = 26});
    }
    if (auto body = figure(g, childModel::createChildBody({}, c), 190, 570, 340)) body->name = "imgBody";
    topName(g, *c);
    topStats(g, *c);
    topAction(g, *c);
    // The outcome stands at (560, 690), where the countdown would be; the return keeps the two
    // from being drawn over each other.
    if (c->status == 3 || c->status == 4) {
        gUI::label(g, {.name = "txtStatus",
                       .text = c->status == 3 ? "（联姻请求被拒绝）" : "（联姻请求已超时）",
                       .x = 560,
                       .y = 690,
                       .size = 24,
                       .anchorX = 0.5});
        return;
    }
    if (c->status != 1 && c->status != 2) return;
    topBubble(g, *c);
    topCountdown(g, *c);
}

void marriageView::topName(engine::Group* g, const childModel::Child& c) {
    // The handlers below outlive the reference c, so they keep the id and look the child up when
    // tapped.
    const int childID = c.childID;
    auto name = gUI::label(
        g, {.name = "txtName", .text = c.nickName, .x = 560, .y = 300, .size = 32, .anchorX = 0.5});
    gColor::setColorHex(name.get(), sexColour(c.sex));
    underline(g, *name);
    // The area is as wide as the name but at least 80, so that a short name can still be hit: 60
    // becomes 80, 150 stays 150.
    auto tap = ui::newPressArea(g, "btnName", std::max(80.0, name->width()), 50);
    tap->x = 560;
    tap->y = 300;
    tap->_onRelease = owned([this, childID](const engine::Event&) {
        gMusic::playEffect("button");
        const auto* child = marriageViewModel::child(childID);
        if (!child) return;
        auto dialog = gUI::rename({.birth = 2,
                                   .childID = childID,
                                   .defaultName = child->nickName,
                                   .onComplete = owned([this, childID](const std::string&, const std::function<void()>&) {
                                       // Looked up by name because this callback is made before
                                       // the variable dialog has its value.
                                       if (auto d = view()->findPath("renameDialog")) d->removeSelf();
                                       gUI::toast("改名成功！");
                                       // The nickname stands in both the panel and the row, and
                                       // this redraws the two.
                                       afterOwnFlow(childID);
                                   })});
        if (dialog) {
            dialog->name = "renameDialog";
            view()->insert(dialog);
        }
    });
}

void marriageView::topStats(engine::Group* g, const childModel::Child& c) {
    const std::pair<const char*, std::string> lines[] = {
        {"txtIdentity", "身份：" + c.getIdentityName().value_or("")},
        {"txtAttr", "属性：" + n(c.getTotalAttr())},
        {"txtForce", "武力：" + n(c.force)},
        {"txtBrains", "智力：" + n(c.brains)},
        {"txtPolitical", "政治：" + n(c.political)},
        {"txtCharm", "魅力：" + n(c.charm)},
    };
    // Line i stands at 350 + 40 * i, from the identity at 350 down to the charm at 550, which
    // keeps them above the action button at 630.
    for (std::size_t i = 0; i < std::size(lines); ++i)
        gUI::label(g, {.name = lines[i].first,
                       .text = lines[i].second,
                       .x = 440,
                       .y = 350 + 40 * static_cast<double>(i),
                       .size = 26});
}

void marriageView::topAction(engine::Group* g, const childModel::Child& c) {
    const int childID = c.childID;
    // A refused or timed-out proposal still has to be ended before a new one, so statuses 1 to 4
    // give the stop button and other values the chooser. The choice is fixed together with the
    // button's text. The countdown may move the status from 1 or 2 to 4 meanwhile, which leaves it
    // true.
    const bool open = c.status >= 1 && c.status <= 4;
    auto btn = gUI::createCommonButtonNew(
        {.text = open ? "终止联姻" : "联姻", .width = 200.0, .height = 66.0, .btnType = 117, .parent = g});
    btn->name = "btnAction";
    btn->x = 560;
    btn->y = 630;
    btn->btn->_onRelease = owned([this, childID, open](const engine::Event&) {
        gMusic::playEffect("button");
        if (open) return stopMarry(childID);
        showMarryChooser(childID, owned([this, childID] { afterOwnFlow(childID); }));
    });
}

// The speech bubble of an open proposal; a tap pops it in again.
void marriageView::topBubble(engine::Group* g, const childModel::Child& c) {
    auto bubble = ui::newGroup(g);
    bubble->name = "gBubble";
    bubble->x = 230;
    bubble->y = 338;
    fix::newImage(bubble.get(), "assets/image/wives/child/bubble.png");
    auto lead = gUI::label(bubble.get(), {.name = "txtLead", .text = "正向", .y = -14, .size = 22});
    // Status 1 is a proposal open to the whole server. Status 2 goes to one player, whose name
    // stands here and whose id goes into the line below.
    auto who = gUI::label(
        bubble.get(),
        {.name = "txtWho", .text = c.status == 1 ? "全服" : c.requestName, .y = -14, .size = 22});
    gColor::setColorHex(who.get(), kGreen);
    auto tail = gUI::label(
        bubble.get(), {.name = "txtTail",
                       .text = c.status == 1 ? "招亲中..." : "(编号：" + n(c.requestUserID) + ")提亲中...",
                       .y = 16,
                       .size = 22});
    for (auto& t : {lead, who, tail}) gColor::setColorHex(t.get(), "4a2a10");
    // Has to follow the loop, which recolours who along with the other two.
    gColor::setColorHex(who.get(), "1e8a1e");
    layout::centerInX(0, {lead, who});
    // The text is placed by its left edge, so minus half its width centres it in the bubble.
    tail->x = -tail->width() / 2;
    popIn(bubble);
    const bool sound = c.status == 2;
    ui::newPressArea(bubble.get(), "btnBubble", 320, 110)->_onRelease = owned([bubble, sound](const engine::Event&) {
        if (sound) gMusic::playEffect("button");
        popIn(bubble);
    });
}

void marriageView::topCountdown(engine::Group* g, const childModel::Child& c) {
    const int childID = c.childID;
    // The proposal's countdown; at its end the child's proposal has timed out. Without a
    // lifetime from the server there is nothing to count: no proposal is timed out for it.
    if (m()->data.tMarryNum.days <= 0) return;
    const int64_t expiry = m()->expiryOf(c);
    // The lifetime is copied in, because the timer goes on using this lambda after the method has
    // returned.
    const auto shown = [days = m()->data.tMarryNum.days](int64_t left) {
        return "(倒计时：" + timelib::format(marriageViewModel::clampLeft(left, days)) + ")";
    };
    auto line = gUI::label(g, {.name = "txtCountdown",
                               .text = shown(marriageViewModel::secondsUntil(expiry)),
                               .x = 560,
                               .y = 690,
                               .size = 24,
                               .anchorX = 0.5});
    // Line and panel are held weakly: selecting another child removes both, and a strong hold in
    // the timer would keep them alive.
    std::weak_ptr<engine::Text> weak = line;
    std::weak_ptr<engine::Group> weakTop = top_;
    timelib::every(1000, line, owned([childID, expiry, weak, weakTop, shown](const engine::timer::TimerEvent& e) {
        auto text = weak.lock();
        if (!text) return timelib::cancel(e.id);
        // Worked out from expiry at each tick and not counted down, so late ticks cause no drift.
        // A value of 0 is still shown; the proposal times out at the first tick that finds it
        // negative.
        const int64_t left = marriageViewModel::secondsUntil(expiry);
        if (left >= 0) return text->setText(shown(left));
        timelib::cancel(e.id);
        // This changes the local record without a request. From now on buildTop and fillChildRow
        // find status 4 and draw the child as timed out.
        if (auto* child = marriageViewModel::child(childID)) child->status = 4;
        text->isVisible = false;
        // Puts up the same text that buildTop shows for status 4, so the panel need not be rebuilt
        // from within its own timer.
        if (auto top = weakTop.lock())
            gUI::label(top.get(), {.name = "txtStatus",
                                   .text = "（联姻请求已超时）",
                                   .x = 560,
                                   .y = 690,
                                   .size = 24,
                                   .anchorX = 0.5});
    }));
}

void marriageView::afterOwnFlow(int childID) {
    // Draws the unmarried panel, since the rename and the chooser that end here start from it.
    // childID is expected to be the selected child, as the row refilled next is the selected one.
    buildTop(childID);
    if (rows_) rows_->refill(selected_);
}

void marriageView::buildMarried() {
    auto* g = tabArea_.get();
    if (list_.empty()) {
        gUI::label(g, {.name = "txtEmpty",
                       .text = "老爷还没有已婚成年子嗣",
                       .x = 375,
                       .y = 560,
                       .size = 30,
                       .anchorX = 0.5});
        return;
    }
    makeList(kMarriedRowH, "assets/json/marriage/marriedRow.json", &marriageView::fillMarriedRow);
    buildMarriedTop(list_.front());
}

void marriageView::fillMarriedRow(MarriedRowNodes& n, int position) {
    const auto* c = marriageViewModel::child(list_[static_cast<std::size_t>(position - 1)]);
    n.imgS->isVisible = position == selected_;
    // The order counts: three texts of the child, three of the spouse, then the two they share.
    // The loop below picks side * 3 + i, so the spouse's identity is 1 * 3 + 1 = 4.
    const std::shared_ptr<engine::Text> texts[] = {n.txtName.get(),      n.txtIdentity.get(),       n.txtAttr.get(),
                                                   n.txtSpouseName.get(), n.txtSpouseIdentity.get(), n.txtSpouseAttr.get(),
                                                   n.txtInLaw.get(),     n.txtDate.get()};
    for (const auto& t : texts) t->isVisible = c != nullptr;
    n.btn->isVisible = c != nullptr;
    if (!c) return;
    // The spouse is a record of the same type inside the child, so one loop fills both sides.
    const childModel::Record* sides[] = {c, &c->family};
    for (int side = 0; side < 2; ++side) {
        const childModel::Record& r = *sides[side];
        const std::string lines[] = {r.nickName, "身份：" + r.getIdentityName().value_or(""),
                                     "属性：" + marriageParts::n(r.getTotalAttr())};
        for (int i = 0; i < 3; ++i) {
            const auto& t = texts[side * 3 + i];
            t->setText(lines[i]);
            gColor::setColorHex(t.get(), sexColour(r.sex));
        }
    }
    n.txtInLaw->setText("亲家：" + c->requestName);
    n.txtDate->setText(timelib::formatDate(c->family.marriageTime));
    n.btn->_onRelease = owned([this, position](const engine::Event&) { selectRow(position); });
}

void marriageView::buildMarriedTop(int childID) {
    if (top_) top_->removeSelf();
    top_ = ui::newGroup(tabArea_.get());
    top_->name = "top";
    auto* g = top_.get();
    const auto* c = marriageViewModel::child(childID);
    if (!c) return;
    gUI::label(g, {.name = "txtInLaw",
                   .text = "亲家：" + c->requestName,
                   .x = 375,
                   .y = 220,
                   .size = 26,
                   .anchorX = 0.5});
    // The bonus is the spouse's total, the same figure that rises in the wedding show.
    gUI::label(g, {.name = "txtBonus",
                   .text = "联姻加成：" + n(c->family.getTotalAttr()),
                   .x = 375,
                   .y = 256,
                   .size = 26,
                   .anchorX = 0.5});
    gUI::label(g, {.name = "txtDate",
                   .text = timelib::formatDate(c->family.marriageTime),
                   .x = 375,
                   .y = 292,
                   .size = 26,
                   .anchorX = 0.5});
    auto bubble = ui::newGroup(g);
    bubble->name = "gBubble";
    bubble->x = 375;
    bubble->y = 365;
    fix::newImage(bubble.get(), "assets/image/wives/child/bubble.png");
    auto line = fix::newText({.parent = bubble.get(), .text = "孩儿夫妇前来向父亲大人请安！", .width = 300, .fontSize = 22,
                              .align = engine::TextAlign::Center});
    line->name = "txtBubble";
    gColor::setColorHex(line.get(), "4a2a10");
    popIn(bubble);
    ui::newPressArea(bubble.get(), "btnBubble", 320, 110)->_onRelease = owned([bubble](const engine::Event&) {
        gMusic::playEffect("button");
        popIn(bubble);
    });
    if (auto body = figure(g, childModel::createChildBody({}, c), 200, 590, 320)) body->name = "imgBody";
    if (auto spouse = figure(g, childModel::createChildBody({}, &c->family), 550, 590, 320)) spouse->name = "imgSpouse";
}

namespace {

// The couple side by side: their figures, the panel, their names, fathers and totals.
void weddingCouple(engine::Group* g, const childModel::Child& c) {
    const auto& s = c.family;
    if (auto body = figure(g, childModel::createChildBody({}, &c), 200, 540, 420)) body->name = "imgBody";
    if (auto spouse = figure(g, childModel::createChildBody({}, &s), 550, 540, 420)) spouse->name = "imgSpouse";
    fix::newImage(g, std::string(kArt) + "weddingPanel.png", 375, 900)->name = "imgPanel";
    auto divider = engine::display::newRect(g, 375, 900, 2, 150);
    divider->setFillColor(0.9, 0.75, 0.5);
    // The two sides differ in their data alone, so the texts are laid out once. The child's father
    // is the player, the spouse's is requestName. The prefix makes the node names, such as
    // txtSpouse + Attr.
    const struct {
        std::string name, father;
        int64_t total;
        double x;
        const char* prefix;
    } sides[] = {{c.nickName, userModel::data.nickName, c.getTotalAttr(), 200, "txt"},
                 {s.nickName, c.requestName, s.getTotalAttr(), 550, "txtSpouse"}};
    for (const auto& side : sides) {
        const std::string p = side.prefix;
        gUI::label(
            g,
            {.name = p + "Name", .text = side.name, .x = side.x, .y = 850, .size = 28, .anchorX = 0.5});
        gUI::label(g, {.name = p + "Father",
                             .text = "父亲：" + side.father,
                             .x = side.x,
                             .y = 900,
                             .size = 24,
                             .anchorX = 0.5});
        gUI::label(g, {.name = p + "Attr",
                             .text = "属性：" + n(side.total),
                             .x = side.x,
                             .y = 945,
                             .size = 24,
                             .anchorX = 0.5});
    }
}

// The spouse's total rising over the show.
void riseBonus(gUI::Dialog& sh, int64_t bonus) {
    auto tip = ui::newGroup(sh.panel.get());
    tip->name = "gBonus";
    tip->x = 375;
    tip->y = 720;
    tip->alpha = 0;
    auto img = fix::newImage(tip.get(), "assets/image/tip/tip103.png");
    auto digits = gUI::createNumImg({.num = "+" + std::to_string(bonus), .imgType = 25,
                                     .parent = tip.get()});
    digits->name = "gNum";
    // Centred as a pair once both exist, since the width of the digits depends on the bonus.
    layout::centerInX(0, {img, digits});
    namespace tr = engine::transition;
    // The three run side by side: a fade-in of 100 ms, a rise from 720 to 520 over one second, and
    // a fade-out that its delay of 1000 starts as the rise ends.
    tr::to(tip, {.props = {{"alpha", 1}}, .time = 100});
    tr::to(tip, {.props = {{"y", 520}}, .time = 1000});
    tr::to(tip, {.props = {{"alpha", 0}}, .time = 100, .delay = 1000});
}

}  // namespace

void marriageView::showWedding(int childID, std::optional<int> number, std::function<void()> completion) {
    const auto* c = marriageViewModel::child(childID);
    if (!c) {
        // Called for a missing child too, or announce would stop here and the later notices would
        // not be shown.
        if (completion) completion();
        return;
    }
    gMusic::playEffect("get1");
    // Announced shows are named wedding1, wedding2 and so on, which keeps them apart on the stage;
    // without a number the name is plain wedding.
    auto show = gUI::openOverlay({.parent = layer(),
                                  .name = number ? "wedding" + std::to_string(*number) : "wedding",
                                  .maskAlpha = 0.8});
    auto g = ui::newGroup(show->panel.get());
    g->name = "gShow";
    // Starts invisible and is filled before the transition, so that the whole show fades in as
    // one.
    g->alpha = 0;
    if (auto burst = particleDesigner::newEmitter("assets/particle/5.json")) {
        g->insert(burst);
        burst->x = 375;
        burst->y = 400;
    }
    fix::newImage(g.get(), "assets/image/light/light5.png", 375, 500)->name = "imgLight";
    auto curler = fix::newImage(g.get(), "assets/image/other/curler.png", 375, 170);
    curler->name = "imgCurler";
    pulse(curler);
    weddingCouple(g.get(), *c);
    // Taken out as plain values, because the delayed callbacks below should not rely on c still
    // pointing to the child.
    const int64_t bonus = c->family.getTotalAttr();
    const int identity = c->identityID;
    // Once shown: the bonus rises, then the gains and the tap that ends the show.
    engine::transition::to(g, {.props = {{"alpha", 1}},
                               .time = 1500,
                               .onComplete = life::with(show, [bonus](gUI::Dialog& sh) { riseBonus(sh, bonus); })});
    // 1600 is 100 ms after the end of the fade-in, when the bonus has begun to rise. Until then
    // there is no press area, so a tap cannot end the show early.
    timelib::after(
        1600, show,
        life::with(show, owned([this, identity, number, completion](gUI::Dialog& sh) {
                       // Shows the gains; for an announced marriage, announce has already given
                       // them.
                       auto gains = gUI::createAwardFullEffect(marriageViewModel::marryReward(identity));
                       gains->name = "gGains";
                       sh.panel->insert(gains);
                       gains->x = 375;
                       gains->y = 640;
                       auto close = ui::newPressArea(sh.panel.get(), "btnCloseWedding", ui::_W, ui::_H);
                       close->x = ui::_W / 2;
                       close->y = ui::_H / 2;
                       close->_onRelease = life::with(
                           close, owned([this, number, completion](ui::Button& c, const engine::Event&) {
                               // One tap ends the show; a show left beneath the next one takes no more.
                               c.removeSelf();
                               gMusic::playEffect("button");
                               // The last announced show rebuilds the main view on the married
                               // tab, which clears the layer and with it the shows stacked there.
                               // With three notices, shows 1 and 2 just go on and show 3 rebuilds.
                               // A show without a number leaves the view as it is.
                               if (number && *number >= static_cast<int>(m()->data.tInformMarryChild.size()))
                                   createMainView(2);
                               // Runs after the rebuild, so that what it opens is not cleared away
                               // with the layer.
                               if (completion) completion();
                           }));
                   })));
}

REGISTER_SCREEN("home.marriageView", marriageView, marriageViewModel, .layout = kLayout, .enter = "150200");

}  // namespace scene::home
