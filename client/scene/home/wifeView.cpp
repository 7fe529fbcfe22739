/*
 * Shows the wives in two tabs, those won and those still locked, and opens a detail layer from a
 * row of the first. The detail leads to intimacy, gifts and skills, which send their requests
 * through the model m(). Their callbacks find the wife again by id in userModel::data.wives and
 * redraw the texts from there, so the popups, the detail and the row below share one source.
 * Callbacks are wrapped with owned(), life::with() or the dialog's bind(), because a reply or an
 * animation may end after the screen, node or popup it concerns has gone.
 */
#include "scene/home/wifeView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/display/Container.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gGuide.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_popups.h"
#include "model/modelTables.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "model/wifeModel.h"
#include "scene/home/wifeViewParts.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/group.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

namespace scene::home {

using namespace wifeParts;

namespace {

constexpr double kListW = 700;
constexpr double kListTop = 200;
constexpr double kFirstTabListH = 900;   // the summons panel stands under it
constexpr double kSecondTabListH = 1100;
constexpr int kRowsPerBatch = 4;

// Intimacy costs ten ingots a point of favour, at most 1000; a favour below 0 costs nothing.
int64_t intimacyCost(int64_t favor) {
    // Testing the cap before multiplying keeps a huge favour from overflowing; a favour of 37
    // costs 370.
    if (favor >= 100) return 1000;
    return std::max<int64_t>(favor, 0) * 10;
}

std::string amountText(double v) {
    // The bound keeps the cast to int64_t in range; larger values take the path below.
    if (std::abs(v) < 1e15 && v == std::floor(v)) return numlib::toText(static_cast<int64_t>(v));
    std::string s = std::to_string(std::round(v * 100) / 100);
    while (!s.empty() && s.back() == '0') s.pop_back();
    // Needed when the rounding leaves a whole number: 0.001 becomes "0.000000", is stripped to
    // "0." and ends as "0".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// A skill's effect at a level: servant, attributes, amount; empty for kinds without a text.
std::string skillEffect(const wifeModel::WifeSkill& s, int64_t level) {
    // A missing entry reads as 0, so an empty effectFormat fails the test on entry 1 below and
    // gives an empty text.
    const auto at = [&s](int64_t k) {
        const auto* v = modelTables::itemAt(s.effectFormat, k);
        return v ? *v : 0.0;
    };
    if (at(1) != 1) return "";
    const auto& attrs = wifeViewModel::getAddArrt();
    const auto* attr = modelTables::itemAt(attrs, static_cast<int64_t>(at(3)));
    // Entry 2 is the servant's id, entry 3 picks the attribute's name and entry 6 is the amount
    // per level. With 2.5 in entry 6, level 4 reads "增加10", or "增加10%" when entry 4 is 2. An
    // attribute that is not found is left out of the text.
    std::string text = servantModel::getName(static_cast<int>(at(2))) + (attr ? *attr : "") + "增加" +
                       amountText(at(6) * static_cast<double>(level));
    if (at(4) == 2) text += "%";
    return text;
}

constexpr const char* kWifeRow = "assets/json/wife/wifeRow.json";
constexpr const char* kLockedRow = "assets/json/wife/wifeLockedRow.json";

// The row's picture and the wife's head; the wife, or null when the row shows nothing.
const wifeModel::Wife* rowBase(engine::DisplayObject& root, WifeRowBase& n, bool greyHead, int wifeID) {
    // Emptied first, so filling the same row again does not stack a second picture or head on the
    // old one.
    common::cleanGroups(n.gBg.get(), 0);
    common::cleanGroups(n.gHead.get(), 0);
    auto it = userModel::data.wives.find(wifeID);
    // The row is the picture's: without it the row stays empty.
    auto bg = it == userModel::data.wives.end() ? nullptr : fix::newImage(n.gBg.get().get(), rowPicture(wifeID));
    // Set in both directions, so a row hidden by an earlier fill shows again once it has a
    // picture.
    root.isVisible = bg != nullptr;
    if (!bg) return nullptr;
    bg->name = "imgBg";
    if (auto head = wifeModel::createFullHead(wifeID)) {
        n.gHead->insert(head);
        head->name = "imgHead";
        if (greyHead) head->setFillColor(0.5, 0.5, 0.5);
    }
    // Points into the userModel's own table. The callers read it while filling the row; callbacks
    // that run later look the id up again.
    return &it->second;
}

}  // namespace

// ---- Main view ----

void wifeView::create(const engine::composer::Params& params) {
    m()->mappingEnter(enterData(params));
    // Without the parameter isLight_ keeps its value; any value other than the number 1 switches
    // the blinking off.
    if (params.has("isLight")) {
        const auto& v = params.values["isLight"];
        isLight_ = v.is_number() && v.get<double>() == 1 ? 1 : 0;
    }
    createMainView();
    gGuide::checkRun({13}, owned([](bool) { gGuide::checkTrigger({14}); }));
}

void wifeView::stopSound() {
    gMusic::stopChannel(sound_);
    // Forgetting the channel keeps a later call from naming one that has already been stopped.
    sound_.reset();
}

void wifeView::createMainView() {
    sound_ = gMusic::playEffect("wife");
    common::cleanGroups(nodes.gRule.get(), 0);
    auto rule = gUI::createRuleBtn(5);
    rule->name = "btnRule";
    nodes.gRule->insert(rule);

    common::cleanGroups(nodes.gClose.get(), 0);
    auto back = gUI::createCommonButtonNew({.text = "返回", .width = 130.0, .height = 64.0, .size = 28.0,
                                            .btnType = 117, .parent = nodes.gClose.get().get()});
    back->name = "btnClose";
    back->btn->_onRelease = owned([this](const engine::Event&) {
        // The screen's sound is stopped before the button's own sound starts and the scene
        // changes.
        stopSound();
        gMusic::playEffect("button");
        gFunc::gotoScene("home.homeView");
    });

    // The locked list used by the second tab is taken here, while createWife() fetches the
    // unlocked one anew each time it builds the first tab.
    std::tie(unlocked_, locked_) = wifeViewModel::getDeblockBeauty();
    tab1_ = gUI::pakTab(nodes.gTab1, {.listener = owned([this] { selectTab(1); })});
    tab2_ = gUI::pakTab(nodes.gTab2, {.listener = owned([this] { selectTab(2); })});
    // The first tab is checked and built directly, not through selectTab(), which would also play
    // the button sound on entry.
    if (tab1_) tab1_->setChecked(true);
    createWife();
}

void wifeView::selectTab(int tab) {
    gMusic::playEffect("button");
    // The tapped tab's own checked state is not touched here; this clears just the other one,
    // which may be null.
    if (auto other = tab == 1 ? tab2_ : tab1_) other->setChecked(false);
    if (tab == 1)
        createWife();
    else
        createFriend();
}

// A tab's list, the rows built as they come into view, a few a frame beyond.
std::shared_ptr<ui::ListView> wifeView::wivesList(const char* name, double height, const std::vector<int>& ids,
                                                  ui::RowMaker row) {
    auto list = ui::newListView({.name = name,
                                 .width = kListW,
                                 .height = height,
                                 .cellHeight = kRowH,
                                 .count = static_cast<int>(ids.size()),
                                 .rowName = "row",
                                 .perFrame = kRowsPerBatch},
                                std::move(row));
    nodes.gContent->insert(list);
    list->x = 375;
    // y is the list's centre: a height of 900 gives 200 + 450 = 650, so the list reaches from 200
    // to 1100.
    list->y = kListTop + height / 2;
    return list;
}

void wifeView::createWife() {
    common::cleanGroups(nodes.gContent.get(), 0);
    unlocked_ = wifeViewModel::getDeblockBeauty().first;
    // Rows are made as they come into view, long after this call, so the maker keeps its own copy
    // of the ids; a later change of unlocked_ cannot shift them. An index without an id leaves the
    // row unfilled.
    list_ = wivesList("wifeList", kFirstTabListH, unlocked_,
                      ui::RowTemplate<WifeRowNodes>{kWifeRow, owned([this, ids = unlocked_](ui::Row<WifeRowNodes>& row, int k) {
                                                        if (const auto* id = modelTables::itemAt(ids, k)) fillWifeRow(row, *id);
                                                    })});
    createSummonsPanel(nodes.gContent.get().get());
}

void wifeView::createFriend() {
    common::cleanGroups(nodes.gContent.get(), 0);
    auto* content = nodes.gContent.get().get();
    // The list and the panel belonged to the content just cleared, so the members must not go on
    // referring to them while the second tab shows.
    list_.reset();
    panel_.reset();
    if (locked_.empty()) {
        auto t = fix::newText({.parent = content, .text = "红颜已全部迎娶", .x = 375, .y = 700, .fontSize = 32});
        t->name = "txtAllWon";
        return;
    }
    wivesList("friendList", kSecondTabListH, locked_,
              ui::RowTemplate<LockedRowNodes>{kLockedRow, owned([this, ids = locked_](ui::Row<LockedRowNodes>& row, int k) {
                                                  if (const auto* id = modelTables::itemAt(ids, k)) fillLockedRow(row, *id);
                                              })});
}

// Fills one row of the first tab and makes it open the detail. rowBase() clears the picture and
// head; the name and the light frame exist in this row type alone and are cleared here. A row
// without a wife or picture returns early, before a tap is set.
void wifeView::fillWifeRow(ui::Row<WifeRowNodes>& row, int wifeID) {
    auto& n = row.nodes;
    common::cleanGroups(n.gName.get(), 0);
    common::cleanGroups(n.gLight.get(), 0);
    const auto* wife = rowBase(*row.root, n, false, wifeID);
    if (!wife) return;
    if (auto plate = wifeModel::createNameImg(wifeID)) {
        n.gName->insert(plate);
        plate->name = "imgName";
    }
    n.txtFavor->setText(numlib::toText(wife->favor));
    n.txtCharm->setText(numlib::toText(wife->charm));
    if (isLight_ == 1) {
        auto light = frameRect(n.gLight.get().get(), "imgLight", 0, 0, kListW - 4, kRowH - 4, {1, 0.85, 0.2}, 6);
        // The frame starts invisible, so it is seen only through the blinking that follows.
        light->alpha = 0;
        blinkTwice(light);
        // A row that blinked its whole time ends the blinking for later rebuilds.
        timelib::after(2000, engine::ObjectPtr(light), owned([this] { isLight_ = 0; }));
    }
    const auto setCount = [](engine::Text& t, int64_t v) { t.setText(numlib::toText(v)); };
    const engine::ObjectPtr self = row.shared_from_this();
    // When the detail closes, its callback writes the current favour and charm into this row's two
    // texts instead of rebuilding the list. Both setters are tied to their text by life::with(),
    // as the row may be gone by then.
    gFunc::setTap(self,
                  owned([this, wifeID, favorText = life::with(n.txtFavor.get(), setCount),
                         charmText = life::with(n.txtCharm.get(), setCount)] {
                      gMusic::playEffect("button");
                      stopSound();
                      // A miracle banner left from an earlier visit to a detail would otherwise
                      // stay in the view.
                      if (auto b = banner_.lock()) b->removeSelf();
                      createBeautyDetail(wifeID, [wifeID, favorText, charmText] {
                          auto w = userModel::data.wives.find(wifeID);
                          if (w == userModel::data.wives.end()) return;
                          favorText(w->second.favor);
                          charmText(w->second.charm);
                      });
                  }),
                  1.0, 1.0);
    if (auto list = ui::listOf(row)) gFunc::tapFields(self).view = ui::ScrollRef(list);
}

// Shows how the wife is won and who she is, with her head greyed; no tap is set, so a locked wife
// has no detail.
void wifeView::fillLockedRow(ui::Row<LockedRowNodes>& row, int wifeID) {
    auto& n = row.nodes;
    const auto* wife = rowBase(*row.root, n, true, wifeID);
    if (!wife) return;
    n.txtUnlock->setText("解锁途径: " + wife->unLock);
    n.txtInfo->setText(wife->getWifeName() + "：" + wife->info);
}

// ---- Detail ----

void wifeView::createBeautyDetail(int wifeID, std::function<void()> onClose) {
    auto it = userModel::data.wives.find(wifeID);
    if (it == userModel::data.wives.end()) return;
    // Shared by two callbacks, the close button's and the one that runs on an intimacy reply;
    // either may have to stop the greeting.
    auto voice = std::make_shared<std::optional<int>>(gMusic::playEffect("wife" + std::to_string(wifeID)));
    // A layer that only blocks; the detail holds its nodes for as long as it is open.
    auto dialog = gUI::openDialog({.parent = view().get(),
                                   .name = "wifeDetail",
                                   .maskAlpha = 0.01,
                                   .popIn = false,
                                   .popOut = false,
                                   .closeSound = "",
                                   .owner = owner()});
    auto nodes = dialog->keep(std::make_shared<DetailNodes>());
    auto root = ui::load(dialog->panel.get(), kDetailLayout, *nodes);
    root->name = "detail";
    // The layout is laid out on the whole screen; the panel stands at its centre.
    root->x = -375;
    root->y = -667;
    // The detail covers the screen: nothing beneath it takes a touch.
    nodes->imgBg->addEventListener("touch", [](engine::Event&) { return true; });
    nodes->imgBg->addEventListener("tap", [](engine::Event&) { return true; });
    nodes->txtInstro->setText(it->second.info);
    if (auto body = wifeModel::createFullBody(wifeID)) {
        body->xScale = body->yScale = 0.7;
        body->name = "imgRole";
        nodes->gRole->insert(body);
    }
    if (auto name = wifeModel::createNameImg(wifeID)) {
        name->name = "imgName";
        nodes->gBack->insert(name);
        // The plate is laid over its background by copying that node's position from the layout.
        name->x = nodes->imgRoleNameBg->x;
        name->y = nodes->imgRoleNameBg->y;
    }
    // Redraws the four values and both red marks from the current data. It runs once on opening
    // and is handed to intimacy, gifts and skills to run after a change.
    auto refresh = life::with(nodes, [wifeID, this](DetailNodes& n) {
        auto w = userModel::data.wives.find(wifeID);
        if (w == userModel::data.wives.end()) return;
        n.txtValue1->setText(numlib::toText(w->second.favor));
        n.txtValue2->setText(numlib::toText(static_cast<int64_t>(w->second.childs.size())));
        n.txtValue3->setText(numlib::toText(w->second.charm));
        n.txtValue4->setText(numlib::toText(w->second.exp));
        n.imgRed->isVisible = wifeViewModel::isAddSkillLv(wifeID);
        n.imgRed2->isVisible = m()->getAwardRed();
    });
    // life::with() covers the detail's nodes, but the function also uses m() through this, so
    // owned() ties it to the screen as well.
    auto guardedRefresh = owned(refresh);
    guardedRefresh();

    nodes->txtChatContent->setText(wifeViewModel::getWifeText(wifeID));
    // Each release on the chat box asks for a text again and pops the box in.
    gFunc::touchRelease(nodes->gChatBox, life::with(nodes, [wifeID](DetailNodes& n) {
                            gMusic::playEffect("button");
                            n.txtChatContent->setText(wifeViewModel::getWifeText(wifeID));
                            animations::popIn(n.gChatBox, {.noMask = true});
                        }));

    nodes->btn1->_onRelease = owned([this, wifeID, voice, guardedRefresh](const engine::Event&) {
        gMusic::playEffect("button");
        intimacy(wifeID, [voice] { gMusic::stopChannel(*voice); }, guardedRefresh);
    });
    nodes->btn2->_onRelease = owned([this, wifeID, guardedRefresh](const engine::Event&) {
        gMusic::playEffect("button");
        createGiftPopup(wifeID, guardedRefresh);
    });
    nodes->btn3->_onRelease = owned([this, wifeID, guardedRefresh](const engine::Event&) {
        gMusic::playEffect("button");
        createSkillPopup(wifeID, guardedRefresh);
    });
    // The dialog keeps the nodes, and the nodes hold this button, so the callback reaches the
    // dialog through life::with() rather than owning it, which would be a cycle. onClose runs
    // before the dialog closes, so the row beneath is up to date when it reappears.
    nodes->btnClose->_onRelease =
        owned([voice, onClose, close = life::with(dialog, [](gUI::Dialog& d) { d.closeNow(); })](const engine::Event&) {
            gMusic::stopChannel(*voice);
            gMusic::playEffect("button");
            if (onClose) onClose();
            close();
        });
}

// Asks for confirmation, checks the gold, sends the request and plays the show. onReply runs when
// the reply comes, before the show starts; afterShow runs when the show completes, so the detail's
// values change after it and not under it.
void wifeView::intimacy(int wifeID, std::function<void()> onReply, std::function<void()> afterShow) {
    auto it = userModel::data.wives.find(wifeID);
    if (it == userModel::data.wives.end()) return;
    // Worked out once from the favour at this moment, so the price shown in the question is the
    // one checked against the gold.
    const int64_t cost = intimacyCost(it->second.favor);
    gUI::createItemFrameNew(
        {.format = userModel::AwardEntry{1, 4, 0, userModel::data.gold},
         .num = cost,
         .text1 = "是否消耗",
         .text2 = "进行宠幸",
         .okListener = owned([this, wifeID, cost, onReply, afterShow] {
             // Gold is compared when the player confirms, not when the question opens; with too
             // little the recharge opens and no request is sent.
             if (cost > userModel::data.gold) {
                 gUI::gotoRecharge();
                 return;
             }
             const int imageID = static_cast<int>(fix::random(1, 5));
             m()->reqSexualBeauty(wifeID, imageID, owned([this, onReply, afterShow](const wifeViewModel::Gain& gain) {
                 if (onReply) onReply();
                 createWifeShow({.wifeID = gain.wifeID,
                                 .exp = gain.exp,
                                 .favor = gain.favor,
                                 .miracle = m()->data.miracle,
                                 .childID = gain.childID,
                                 .sex = gain.sex,
                                 .onComplete = afterShow});
                 // Over the show.
                 if (m()->data.miracle > 0) showMiracle();
             }));
         })});
}

void wifeView::showMiracle() {
    auto banner = gUI::miracle(wifeViewModel::kWifeMiracle);
    if (!banner) return;
    view()->insert(banner);
    // Remembered so that a tap on a row can remove it; the view holds the banner itself.
    banner_ = banner;
}

// ---- Gifts ----

void wifeView::createGiftPopup(int wifeID, std::function<void()> afterGift) {
    // Shows one row for each gift the model lists, above them the wife's favour and charm. Using a
    // gift redraws the count and both values in place, so the popup stays open for the next one.
    if (!userModel::data.wives.count(wifeID)) return;
    const auto& props = m()->data.grandRewardProps;
    const double rowH = 150;
    // 230 for the head and margins plus 150 a gift: three gifts make a box of 680, whose rows run
    // from 175 to 625 below its top.
    const double height = 230 + rowH * static_cast<double>(props.size());
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "giftPopup", .maskAlpha = 0.8, .owner = owner()});
    auto box = gUI::createRedCommonBoxNew(
        {.width = 655, .height = height, .btnClose = life::with(dialog, [](gUI::Dialog& d) { d.close(); })});
    dialog->panel->insert(box);
    box->name = "box";
    box->x = box->y = 0;  // the panel stands at the centre already
    // Positions in the box are measured from its centre, so the top edge is at minus half the
    // height.
    const double top = -height / 2;
    auto title = fix::newText({.parent = box.get(), .text = "赏赐红颜", .y = top + 50, .fontSize = 34});
    title->name = "txtTitle";
    gColor::setColorHex(title.get(), "ffe958");
    auto favor = iconValue(box.get(), "gFavor", kHeart, "", -200, top + 140);
    auto charm = iconValue(box.get(), "gCharm", kFlower, "", 80, top + 140);
    const auto setCount = [](engine::Text& t, int64_t v) { t.setText(numlib::toText(v)); };
    // Used for the first drawing and again after each gift; a wife no longer in the data leaves
    // the texts as they are.
    auto drawValues = [favorText = life::with(favor, setCount), charmText = life::with(charm, setCount), wifeID] {
        auto w = userModel::data.wives.find(wifeID);
        if (w == userModel::data.wives.end()) return;
        favorText(w->second.favor);
        charmText(w->second.charm);
    };
    drawValues();
    for (std::size_t i = 0; i < props.size(); ++i) {
        const int propID = props[i];
        auto row = ui::newGroup(box.get());
        row->name = "gift" + std::to_string(i + 1);
        row->y = top + 250 + rowH * static_cast<double>(i);
        auto bg = engine::display::newRect(row.get(), 0, 0, 600, rowH - 12);
        bg->setFillColor(0.22, 0.12, 0.06, 0.9);
        // This copy serves the first drawing only. The button and the count look the record up
        // again by propID, because the number changes as gifts are used.
        const auto prop = propRecord(propID);
        auto icon = gUI::createIcon(userModel::AwardEntry{2, propID, 0, prop.number});
        row->insert(icon);
        icon->x = -230;
        auto name = fix::newText({.parent = row.get(), .text = prop.name, .x = -150, .y = -40, .fontSize = 26});
        name->anchorX = 0;
        name->name = "txtName";
        gColor::setColorHex(name.get(), "ffe958");
        auto count = fix::newText({.parent = row.get(), .text = "数量：" + numlib::toText(prop.number), .x = -150,
                                   .y = -5, .fontSize = 22});
        count->anchorX = 0;
        count->name = "txtCount";
        auto effect = fix::newText({.parent = row.get(), .text = prop.effect, .x = -150, .y = 30, .width = 270, .fontSize = 20});
        effect->anchorX = 0;
        effect->name = "txtEffect";
        auto use = gUI::createCommonButtonNew(
            {.text = "使用", .width = 130.0, .height = 60.0, .size = 28.0, .btnType = 117, .parent = row.get()});
        use->name = "btnUse";
        use->x = 220;
        auto floatOn = life::with(row, [](ui::Group& r, const std::string& text) { floatText(&r, text); });
        auto showCount = life::with(count, [propID](engine::Text& c) {
            c.setText("数量：" + numlib::toText(propRecord(propID).number));
        });
        // The button lies inside the dialog, so the handler is passed the dialog by life::with()
        // instead of capturing it; owned() covers its use of this.
        use->btn->_onRelease = dialog->bind(owned(life::with(
            dialog, [this, propID, wifeID, floatOn, showCount, drawValues, afterGift](gUI::Dialog& d, const engine::Event&) {
                gMusic::playEffect("button");
                // Read at the tap, since earlier uses may have emptied the stock; at 0 or below
                // there is a message and no request.
                if (propRecord(propID).number <= 0) {
                    gUI::toast("道具数量不足！");
                    return;
                }
                // The reply is bound to the dialog because it floats text over a row and redraws
                // nodes that exist only while the popup does.
                m()->reqGrantRewardBeauty(
                    wifeID, propID,
                    d.bind([floatOn, showCount, drawValues, afterGift](int64_t favorGain, int64_t charmGain) {
                        gMusic::playEffect("get1");
                        // One gain is shown, favour before charm: gains of 0 and 5 float "魅力值+5".
                        floatOn(favorGain > 0 ? "亲密度+" + numlib::toText(favorGain)
                                              : "魅力值+" + numlib::toText(charmGain));
                        showCount();
                        drawValues();
                        // Refreshes the detail underneath, whose values the gift has changed too.
                        if (afterGift) afterGift();
                    }));
            })));
    }
}

// ---- Skills ----

void wifeView::createSkillPopup(int wifeID, std::function<void()> afterLevel) {
    // Lists the wife's skills under her experience. The content is drawn by a stored function, so
    // that a level-up can run it again and replace the whole list.
    if (!userModel::data.wives.count(wifeID)) return;
    const double height = 1000;
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "skillPopup", .maskAlpha = 0.8, .owner = owner()});
    auto box = gUI::createRedCommonBoxNew(
        {.width = 655, .height = height, .btnClose = life::with(dialog, [afterLevel](gUI::Dialog& d) {
                                             // The detail's refresh is handed to close() as well
                                             // as being run after each level-up.
                                             d.close(afterLevel);
                                         })});
    dialog->panel->insert(box);
    box->name = "box";
    box->x = box->y = 0;  // the panel stands at the centre already
    auto title = fix::newText({.parent = box.get(), .text = "红颜技能", .y = -height / 2 + 50, .fontSize = 34});
    title->name = "txtTitle";
    gColor::setColorHex(title.get(), "ffe958");
    auto expLine = fix::newText({.parent = box.get(), .text = "", .x = -280, .y = -height / 2 + 130, .fontSize = 26});
    expLine->anchorX = 0;
    expLine->name = "txtExp";
    auto holder = ui::newGroup(box.get());
    holder->name = "gSkills";

    // Kept by the dialog; what it hands out holds it weakly.
    auto build = std::make_shared<std::function<void()>>();
    // The stored function itself captures rebuild, so a strong hold on build here would keep it
    // alive for ever.
    const auto rebuild = life::with(build, [](std::function<void()>& b) { b(); });
    // Gives null once the dialog has gone; skillBlock() tests for that before binding a reply to
    // it.
    const auto dialogOf = life::with(dialog, [](gUI::Dialog& d) { return &d; });
    *build = dialog->bind(owned(life::with(holder, [this, wifeID, rebuild, afterLevel, height, dialogOf,
                                                    showExp = life::with(expLine, [](engine::Text& t, int64_t exp) {
                                                        t.setText("红颜经验：" + numlib::toText(exp));
                                                    })](ui::Group& holderNow) {
        auto w = userModel::data.wives.find(wifeID);
        if (w == userModel::data.wives.end()) return;
        const auto& wife = w->second;
        showExp(wife.exp);
        // Each run throws the old list away, as a new level can change a skill's lines, its button
        // and with them the height of everything below.
        common::cleanGroups(holderNow.shared_from_this(), 0);
        auto list = ui::newCusScrollView({.width = 600, .height = height - 240, .horizontalScrollDisabled = true});
        list->name = "list";
        holderNow.insert(list);
        // The list is 760 high and centred at 60, so it starts at -320, under the title at -450
        // and the experience at -370.
        list->y = 60;
        // Running position: each block starts where skillBlock() says the previous one ended.
        double y = 0;
        for (std::size_t i = 0; i < wife.skill.size(); ++i)
            y = skillBlock(list, wife, i, y, {.rebuild = rebuild, .afterLevel = afterLevel, .dialogOf = dialogOf});
    })));
    // Gives the dialog the lasting hold on the function; without it rebuild would find nothing
    // after this method returns.
    dialog->keep(build);
    (*build)();
}

// One skill of the skill popup, drawn from y down; answers where the next one starts.
double wifeView::skillBlock(const std::shared_ptr<ui::CusScrollView>& list, const wifeModel::Wife& wife, std::size_t i,
                            double y, const SkillRefresh& refresh) {
    // Draws the heading, the lines that fit the skill's state and, where a level can be bought,
    // the button. Everything goes at y offsets inside one group, and the height follows from the
    // texts.
    const auto& s = wife.skill[i];
    const int index = static_cast<int>(i + 1);
    auto block = ui::newGroup(nullptr);
    block->name = "skill" + std::to_string(index);
    list->insert(block);
    // A favour equal to the requirement already unlocks the skill.
    const bool locked = s.favor > wife.favor;
    const bool atMax = s.lv >= s.maxLV;
    // Empty when no cost is found for the next level; the skill then shows neither the next effect
    // nor a button, even below its maximum.
    const auto need = wifeViewModel::skillNeedExp(s.skillType, s.lv + 1);
    std::string heading = std::to_string(index) + "." + s.name;
    if (!locked) heading += atMax ? "(Max)" : "(Lv:" + std::to_string(s.lv) + ")";
    std::vector<std::pair<std::string, std::string>> lines;  // name, text
    if (locked) {
        // A locked skill shows the effect at its stored level together with the favour it asks
        // for; its level is left out of the heading.
        lines = {{"txtEffect", "解锁效果：" + skillEffect(s, s.lv)},
                 {"txtCondition", "解锁条件：亲密度≥" + numlib::toText(s.favor)}};
    } else {
        lines = {{"txtEffect", "当前效果：" + skillEffect(s, s.lv)}};
        if (!atMax && need) {
            lines.push_back({"txtNext", "升级效果：" + skillEffect(s, s.lv + 1)});
            lines.push_back({"txtNeed", "升级所需：" + numlib::toText(*need) + " 红颜经验"});
        }
    }
    auto head = fix::newText({.parent = block.get(), .text = heading, .x = 10, .y = y + 24, .fontSize = 28});
    head->anchorX = 0;
    head->name = "txtHeading";
    gColor::setColorHex(head.get(), locked ? "9a9a9a" : "ffe958");
    double lineY = y + 64;
    for (const auto& [name, text] : lines) {
        auto t = fix::newText({.parent = block.get(), .text = text, .x = 10, .y = lineY, .width = 420, .fontSize = 22});
        t->anchorX = 0;
        t->name = name;
        if (locked) gColor::setColorHex(t.get(), "9a9a9a");
        // Texts wrap at a width of 420, so a tall one pushes the next down: a height of 50
        // advances 58, while a short line advances at least 34.
        lineY += std::max(34.0, t->height() + 8);
    }
    if (!locked && !atMax && need) {
        auto up = gUI::createCommonButtonNew(
            {.text = "升级", .width = 120.0, .height = 60.0, .size = 28.0, .btnType = 117, .parent = block.get()});
        up->name = "btnUp";
        up->x = 530;
        up->y = y + 70;
        up->btn->view = ui::ScrollRef(list);
        // Copied out because the button outlives this call, while s and wife are references into
        // the player's data.
        const int64_t needExp = *need;
        const int64_t favor = s.favor;
        const int wifeID = wife.wifeID;
        up->btn->_onRelease = owned([this, wifeID, index, needExp, favor, refresh](const engine::Event&) {
            gMusic::playEffect("button");
            auto w = userModel::data.wives.find(wifeID);
            if (w == userModel::data.wives.end()) return;
            // Experience is checked against the data at the tap, not against what was drawn; too
            // little gives a message and sends nothing.
            if (w->second.exp < needExp) {
                gUI::toast("红颜经验不足！");
                return;
            }
            gMusic::playEffect("get1");
            auto* d = refresh.dialogOf();
            if (!d) return;
            // The index counts from 1, unlike i. The reply is bound to the popup, since it
            // rebuilds the list there; afterLevel then refreshes the detail beneath.
            m()->reqUpSkill({.wifeID = wifeID, .favor = favor, .index = index, .needExp = needExp},
                            d->bind([refresh] {
                                gUI::toast("技能升级成功！");
                                refresh.rebuild();
                                if (refresh.afterLevel) refresh.afterLevel();
                            }));
        });
    }
    auto sep = engine::display::newRect(block.get(), 300, lineY + 6, 580, 2);
    sep->setFillColor(0.55, 0.33, 0.14);
    // From y = 0, two short lines stand at 64 and 98 and leave lineY at 132: the separator is
    // drawn at 138 and the next skill starts at 152.
    return lineY + 20;
}

// Joins the view and its model under the screen's name, together with the main layout and the
// command sent on entering.
REGISTER_SCREEN("home.wifeView", wifeView, wifeViewModel, .layout = "assets/json/wife/wifeMain.json",
                .enter = "060100");

}  // namespace scene::home
