/*
 * Draws the alliance screen in one of two shapes: a page of invitations for a player whose
 * alliance ID is 0, or a main screen with header, steward, speech bubble, chat bar, ticker and two
 * panels that take turns in the same place. create hands the enter data to the model first, then
 * picks the shape from it. On the main screen the build functions add a named group once, and
 * refresh functions find it again by name through part and fill it from the model, returning early
 * when it is gone. gridShown_ records which panel is up, and refresh redraws just that one.
 */
#include "scene/map/allianceView.h"

#include <algorithm>

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_chat.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_labels.h"
#include "model/userModel.h"
#include "scene/map/allianceArt.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/timelib.h"
#include "ui/module/maskLayer.h"
#include "ui/module/multiText.h"

namespace scene::map {

using namespace allianceArt;
namespace rules = allianceRules;

namespace {

constexpr const char* kLayout = "assets/json/map/alliance/allianceView.json";

// The main screen's places: the header above, the steward in the middle, the panel below it,
// the chat bar over the panel, the ticker at the bottom.
constexpr double kNoticeY = 1125, kGridY = 1050, kPanelW = 700;
// Heights on the screen, not group positions: kChatBarY is subtracted before use. The grid panel
// is drawn 380 high against the notice's 230, so the bar has to stand higher over it.
constexpr double kChatOverNotice = 975, kChatOverGrid = 835;
// The chat bar stands at this height of the screen when its group is at 0.
constexpr double kChatBarY = 1334 - 200;

// Indexed by the number of a rules::Entry, which starts at 1, so slot 0 is a filler. The order
// must follow the enum; a new entry there needs its name at the same place here.
const char* const kEntryNames[] = {"", "联盟管理", "联盟建设", "联盟成员", "联盟商店", "联盟副本", "联盟战", "联盟排行"};

// The ticker's line: the name line and the body side by side on the bar, the name line above
// the body in the list.
std::shared_ptr<gUI::RecordItem> tickerItem(const gUI::Record& record, std::optional<double> width,
                                            std::optional<bool> expanded) {
    // The item is made and put on the stage before the record is looked at, so the early return
    // below still hands back a real, if empty, item.
    auto item = std::make_shared<gUI::RecordItem>();
    engine::stage()->insert(item);
    const auto text = rules::tickerText(record);
    // An absent expanded counts as false. A record whose type the ticker does not show has no text
    // and stays an empty item.
    if (expanded.value_or(false) || !text) return item;
    // plain leaves the switch and takes the light white at the end. The named colours are
    // dereferenced unchecked, so a name used here must be one gColor knows.
    const auto colour = [](rules::Tone tone) {
        switch (tone) {
            case rules::Tone::name: return *gColor::getColor("orange");
            case rules::Tone::system: return *gColor::getColor("red");
            case rules::Tone::green: return gColor::hex(kGreen);
            case rules::Tone::plain: break;
        }
        return *gColor::getColor("lightWhite");
    };
    const auto entries = [&](const std::vector<rules::Piece>& pieces) {
        std::vector<ui::MultiTextEntry> out;
        for (const auto& p : pieces) out.emplace_back(p.text, colour(p.tone));
        return out;
    };
    // The presence of a width is what tells the bar from the list. With one, head, a blank and
    // body become a single text laid out in that width; without one, head and body are two texts
    // 650 wide.
    if (width) {
        auto all = entries(text->head);
        all.emplace_back(" ");
        // The vector returned by entries lives until the loop ends, so its elements can be moved
        // out rather than copied.
        for (auto& e : entries(text->body)) all.push_back(std::move(e));
        item->txtMultiInfo = ui::newMultiText({.texts = all, .width = *width, .size = 24});
        item->insert(item->txtMultiInfo);
        item->txtMultiInfo->name = "txtRecord";
        return item;
    }
    auto head = ui::newMultiText({.texts = entries(text->head), .width = 650, .size = 28});
    head->name = "txtHead";
    item->insert(head);
    // In the list txtMultiInfo holds the body alone, 30 below the head; the head can be reached
    // just as the child txtHead.
    item->txtMultiInfo = ui::newMultiText({.texts = entries(text->body), .width = 650, .size = 26});
    item->txtMultiInfo->name = "txtBody";
    item->txtMultiInfo->y = 30;
    item->insert(item->txtMultiInfo);
    return item;
}

}  // namespace

std::shared_ptr<allianceViewModel> allianceView::m() {
    return model<allianceViewModel>();
}

engine::Group* allianceView::main() {
    return nodes.gMain.get().get();
}

// Searches by name at every call, so no pointer to a part outlives a rebuild of the screen. The
// result is borrowed, and null when the main screen is gone, when no child bears the name or when
// the child is not a Group; callers check it before use.
engine::Group* allianceView::part(const char* name) {
    auto screen = screen_.lock();
    return screen ? dynamic_cast<engine::Group*>(screen->findChild(name).get()) : nullptr;
}

// mappingEnter has to come first, since the branch below and both pages read the model it fills.
void allianceView::create(const engine::composer::Params& params) {
    m()->mappingEnter(enterData(params));
    gMusic::rePlayBGM("alliance");
    if (m()->data.allianceInfo.allianceID == 0) {
        noAllianceView();
        return;
    }
    mainView();
    // Comes after mainView, which clears gMain and would take away whatever had been put there
    // earlier. The random join on the other page keeps the same order.
    if (m()->data.myMsgType == 5) showJoined();
}

// ---- No alliance ----

void allianceView::noAllianceView() {
    // In these functions cleanGroups with 0 is used on a group that is filled again straight away;
    // the call without it is for a group that is done with, such as the old level digits or the
    // switch mask.
    common::cleanGroups(nodes.gMain.get(), 0);
    ticker_.reset();
    // With screen_ empty, part finds nothing, so a refresh that arrives while this page is up does
    // nothing.
    screen_.reset();
    auto g = ui::newGroup(main());
    g->name = "noAlliance";
    fix::newImage(g.get(), art("bg/bg2.jpg"), 375, 667)->name = "imgRuins";
    fix::newImage(g.get(), art("title/title1.png"), 375, 60)->name = "imgTitle";

    auto bubble = ui::newGroup(g.get());
    bubble->name = "gBubble";
    bubble->x = 470;
    bubble->y = 430;
    fix::newImage(bubble.get(), art("other/bubble.png"))->name = "imgBubble";
    auto says = gUI::label(bubble.get(), {.name = "txtBubble",
                                          .text = "启禀大人，此乃前朝遗迹，是否在此开荒联盟",
                                          .y = -20,
                                          .size = 24,
                                          .colour = kInk,
                                          .anchorX = 0.5,
                                          .width = 320});
    auto countdown = gUI::label(bubble.get(), {.name = "txtCountdown", .y = 35, .size = 26, .colour = kRed, .anchorX = 0.5});
    countdown->isVisible = false;
    gFunc::setTap(bubble, owned([bubble] { animations::popIn(bubble, {.noMask = true}); }), 1.0);
    animations::popIn(bubble, {.noMask = true});

    // Seconds until the player may join again: an end at 1000 with the clock at 940 leaves 60. At
    // 0 or below the invitation stays and the countdown remains hidden. The wait changes just the
    // bubble; the four buttons are built either way.
    const int64_t left = m()->getExitCanEnterTime() - timelib::getCurTime();
    if (left > 0) {
        says->setText("大人刚刚退出联盟，若想加入联盟还需要等待");
        countdown->isVisible = true;
        gFunc::displayCountdown({.txtObj = countdown,
                                 .iCountSeconds = left,
                                 .onComplete = life::with(says, [countdown](engine::Text& t) {
                                     // Puts the first text of the bubble back, so the two strings
                                     // must be kept the same.
                                     t.setText("启禀大人，此乃前朝遗迹，是否在此开荒联盟");
                                     countdown->isVisible = false;
                                 })});
    }

    struct Entry {
        const char* name;
        const char* picture;
        double x;
        std::function<void()> run;
    };
    const Entry entries[] = {
        {"btnCreate", "tip/tip1.png", 120, [this] { openCreate(); }},
        {"btnRandom", "tip/tip2.png", 290, [this] {
             // The page changes in the callback and not at the tap, because mainView clears gMain
             // and this button with it.
             m()->reqAllianceApply(owned([this] {
                 mainView();
                 showJoined();
             }));
         }},
        {"btnSearch", "tip/tip3.png", 460, [this] { openSearch(); }},
        {"btnRank", "tip/tip4.png", 630, [this] { openRanking(1); }},
    };
    for (const auto& e : entries) {
        auto b = fix::newImage(g.get(), art(e.picture), e.x, 1130);
        b->name = e.name;
        // run is copied into the handler, as entries ends with this function and a reference to e
        // would dangle by the time of a tap.
        gFunc::setTap(b, owned([run = e.run] {
            gMusic::playEffect("button");
            run();
        }));
    }
    gUI::closeButton(g.get(), 700, 60)->_onRelease = owned([](const engine::Event&) {
        gMusic::playEffect("button");
        gUI::homeORmap();
    });
}

// ---- The main screen ----

void allianceView::mainView() {
    // Builds the whole main screen anew, so it serves both the first entry and the change from the
    // page without an alliance.
    common::cleanGroups(nodes.gMain.get(), 0);
    // Has to agree with buildOperate, which leaves the grid hidden, and with the chat bar, which
    // starts at its height over the notice.
    gridShown_ = false;
    auto g = ui::newGroup(main());
    g->name = "mainScreen";
    // Must be set before the build functions run: those of the header, bubble, notice and grid end
    // in a refresh, which looks for its group through part and would find nothing without screen_.
    screen_ = g;
    fix::newImage(g.get(), art("bg/bg1.jpg"), 375, 667)->name = "imgBg";
    fix::newImage(g.get(), art("title/title2.png"), 375, 36)->name = "imgTitle";
    buildHeader(g.get());
    buildSteward(g.get());
    buildBubble(g.get());
    buildNotice(g.get());
    buildOperate(g.get());
    auto chat = gUI::chatSystem(g.get(), 2);
    chat->name = "gChat";
    chat->y = kChatOverNotice - kChatBarY;
    chat_ = chat;
    buildTicker(g.get());
    gUI::closeButton(g.get(), 705, 36)->_onRelease = owned([](const engine::Event&) {
        gMusic::playEffect("button");
        gUI::homeORmap();
    });
    // Shown to a leader alone, and only while isAssign is 1; the password dialog is handed to the
    // effect as its callback rather than opened here.
    if (m()->data.isAssign == 1 && m()->data.allianceInfo.position == rules::kLeader)
        showEffect(4, owned([this] { openResetPassword(); }));
}

void allianceView::buildHeader(engine::Group* parent) {
    auto h = ui::newGroup(parent);
    h->name = "gHeader";
    fix::newImageRect(h.get(), art("other/header.png"), 750, 170)->y = 155;
    auto emblem = ui::newGroup(h.get());
    emblem->name = "btnEmblem";
    emblem->x = 85;
    emblem->y = 155;
    fix::newImage(emblem.get(), art("other/emblem.png"));
    gFunc::setTap(emblem, owned([this] {
        gMusic::playEffect("button");
        openCard(0, owned([this] { refresh(); }));
    }));
    // The labels start empty and are filled by refreshHeader, which finds them by these same
    // names; a name changed on one side alone would leave its label blank without an error.
    for (const auto& [name, x, y] : {std::tuple{"txtName", 165.0, 105.0}, std::tuple{"txtWealth", 165.0, 145.0},
                                     std::tuple{"txtMembers", 420.0, 145.0}, std::tuple{"txtID", 165.0, 185.0}})
        gUI::label(h.get(), {.name = name, .x = x, .y = y, .size = std::string(name) == "txtName" ? 30.0 : 24.0,
                             .colour = kPaleInk});
    auto bar = ui::newGroup(h.get());
    bar->name = "gExp";
    bar->x = 530;
    bar->y = 185;
    fix::newImage(bar.get(), art("other/expBarBg.png"))->name = "imgBarBg";
    fix::newImage(bar.get(), art("other/expBar.png"))->name = "imgBar";
    gUI::outlined(bar.get(), {.name = "txtExp", .size = 20, .colour = "white", .anchorX = 0.5});
    // Last, because it looks up the emblem, the labels and the bar made above.
    refreshHeader();
}

void allianceView::refreshHeader() {
    auto* h = part("gHeader");
    if (!h) return;
    const auto& a = m()->data.allianceInfo;
    // A missing node, or one that is not a Text, is passed over silently.
    const auto text = [h](const char* name, const std::string& t) {
        if (auto node = std::dynamic_pointer_cast<engine::Text>(h->findChild(name))) node->setText(t);
    };
    text("txtName", a.name);
    text("txtWealth", "财富值:" + std::to_string(userModel::data.alliance.wealth));
    text("txtMembers", "成员:" + std::to_string(a.curMemberNum) + "/" + std::to_string(m()->caps().maxNum));
    text("txtID", "联盟ID:" + std::to_string(a.allianceID));
    if (auto emblem = std::dynamic_pointer_cast<engine::Group>(h->findChild("btnEmblem"))) {
        // The old digits go before new ones are made; otherwise each refresh would stack another
        // number on the emblem.
        if (auto old = emblem->findChild("gLevel")) common::cleanGroups(old);
        auto digits = gUI::createNumImg({.num = a.lv, .imgType = 31, .parent = emblem.get()});
        digits->name = "gLevel";
        // Moves the number left by half its width to centre it on the emblem: digits 40 wide go to
        // -20.
        digits->x = -digits->width() / 2;
    }
    // The level comes from the alliance's info, the experience from the user model; expBar joins
    // them into a text and a share.
    const auto exp = rules::expBar(a.lv, userModel::data.alliance.exp);
    if (auto bar = std::dynamic_pointer_cast<engine::Group>(h->findChild("gExp"))) {
        // expBar gives a share from 0 to 1 while the bar is set in hundredths, so 0.25 becomes 25.
        if (auto fill = bar->findChild("imgBar")) gUI::pakProgress(fill)->setValue(exp.fill * 100);
        if (auto t = std::dynamic_pointer_cast<ui::StrokeText>(bar->findChild("txtExp"))) t->setText(exp.text);
    }
    // Asked at each redraw of the header, the first one in buildHeader included.
    if (m()->takeLevelUp()) showEffect(1);
}

void allianceView::buildSteward(engine::Group* parent) {
    auto steward = fix::newImage(parent, art("role/steward.png"), 190, 690);
    steward->name = "btnSteward";
    gFunc::setTap(steward, owned([this] {
        gMusic::playEffect("button");
        if (!gridShown_) refreshNotice();
        // One tap target serves both ways: the state asked for is the opposite of gridShown_.
        switchPanels(!gridShown_);
    }), 1.0);
}

void allianceView::buildBubble(engine::Group* parent) {
    auto bubble = ui::newGroup(parent);
    bubble->name = "gBubble";
    bubble->x = 495;
    bubble->y = 470;
    refreshBubble();
}

// Empties and redraws the bubble for the present boss state: an alarm with a pulsing light whose
// tap opens the boss list, or a greeting whose tap merely replays the pop.
void allianceView::refreshBubble() {
    auto* bubble = part("gBubble");
    if (!bubble) return;
    common::cleanGroups(bubble->shared_from_this(), 0);
    // The previous redraw may have left the group breathing; without the cancel that scaling would
    // work against the new popIn on the same group.
    animations::cancel(bubble->shared_from_this());
    const bool bossOpen = m()->data.allianceInfo.isOpenBoss == 1;
    if (bossOpen) {
        auto light = fix::newImage(bubble, art("other/bubbleLight.png"));
        light->name = "imgLight";
        engine::transition::to(light, {.props = {{"alpha", 0.1}}, .time = 600, .iterations = 0, .tag = "pulse"});
    }
    fix::newImage(bubble, art(bossOpen ? "other/bubbleAlarm.png" : "other/bubble.png"))->name = "imgBubble";
    gUI::label(bubble, {.name = "txtBubble",
                        .text = bossOpen ? "\u3000\u3000副本BOSS已开启，大人快快前去支援！"
                                         : "\u3000大人有何吩咐？可点击小人进行操作！",
                        .y = -5,
                        .size = 24,
                        .colour = bossOpen ? "white" : kInk,
                        .anchorX = 0.5,
                        .width = 320});
    auto self = std::static_pointer_cast<engine::Group>(bubble->shared_from_this());
    // bossOpen is captured by value, so a tap acts on what the bubble shows; a later change of the
    // boss state takes effect at the next refreshBubble.
    gFunc::setTap(self, owned([this, bossOpen, self] {
        if (bossOpen) {
            gMusic::playEffect("button");
            openBossList();
            return;
        }
        animations::popIn(self, {.noMask = true});
    }), 1.0);
    // Breathing starts once the pop has finished, since both change the scale.
    animations::popIn(self, {.noMask = true, .onComplete = life::with(self, [](engine::Group& b) {
                                 animations::breathingScale(b.shared_from_this(), {.showScale = 1, .hideScale = 0.9});
                             })});
}

void allianceView::buildNotice(engine::Group* parent) {
    auto panel = ui::newGroup(parent);
    panel->name = "gNotice";
    panel->x = 375;
    panel->y = kNoticeY;
    refreshNotice();
}

// Redraws the panel from nothing, so a changed position, contribution or notice text needs no
// label updated by hand.
void allianceView::refreshNotice() {
    auto* panel = part("gNotice");
    if (!panel) return;
    common::cleanGroups(panel->shared_from_this(), 0);
    fix::newImageRect(panel, art("other/noticeBg.png"), kPanelW, 230)->name = "imgPanel";
    gUI::label(panel, {.name = "txtPosition", .text = "我的职位:" + m()->getPositionName(), .x = -320, .y = -85,
                       .size = 24, .colour = kPaleInk});
    const auto& own = userModel::data.alliance;
    gUI::label(panel, {.name = "txtContribution",
                       .text = "个人贡献:" + std::to_string(own.contribution) + "/" + std::to_string(own.contributionAll),
                       .x = 20,
                       .y = -85,
                       .size = 24,
                       .colour = kPaleInk});
    fix::newImage(panel, art("title/notice.png"), 0, -40)->name = "imgNoticeTitle";
    // From -320 a width of 640 ends at 320, which leaves 30 on either side of the 700 wide panel.
    gUI::label(panel, {.name = "txtNotice", .text = m()->data.allianceInfo.notice, .x = -320, .y = -10, .size = 24,
                       .colour = "white", .width = 640});
}

void allianceView::buildOperate(engine::Group* parent) {
    auto grid = ui::newGroup(parent);
    grid->name = "gOperate";
    grid->x = 375;
    grid->y = kGridY;
    grid->isVisible = false;
    refreshOperate();
}

// Which entries appear, and with what badge or look, is decided by gridEntries; this function only
// lays them out in the order it gets them.
void allianceView::refreshOperate() {
    auto* grid = part("gOperate");
    if (!grid) return;
    common::cleanGroups(grid->shared_from_this(), 0);
    fix::newImageRect(grid, art("other/noticeBg.png"), kPanelW, 380)->name = "imgPanel";
    const auto& a = m()->data.allianceInfo;
    const auto entries = rules::gridEntries({.rights = m()->rights(),
                                             .enterNum = a.enterNum,
                                             .buildID = a.buildID,
                                             .isOpenBoss = a.isOpenBoss,
                                             .isHintAllianceFight = a.isHintAllianceFight,
                                             .lv = a.lv,
                                             .allianceFightOpenLv = m()->data.allianceFightOpenLv,
                                             .isOpenAllianceFight = userModel::data.isOpenAllianceFight});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        // The entry's number names the cell, picks its pictures and indexes kEntryNames, while its
        // place in the list decides where it stands. Leaving an entry out therefore closes the gap
        // without changing the others' pictures.
        const int id = static_cast<int>(e.entry);
        auto cell = ui::newGroup(grid);
        cell->name = "entry" + std::to_string(id);
        // Four to a row, 170 apart, centred on the panel at -255, -85, 85 and 255. The sixth
        // entry, i = 5, falls in column 1 of row 1: x = -255 + 170 = -85, y = -95 + 180 = 85.
        cell->x = -255 + 170.0 * static_cast<double>(i % 4);
        cell->y = -95 + 180.0 * static_cast<double>(i / 4);
        const std::string picture = "button/" + std::to_string(id);
        auto icon = fix::newImage(cell.get(), art(picture + ".png"));
        icon->name = "imgEntry";
        // Grey changes the picture alone. The tap below is set all the same, so a refusal has to
        // come from runEntry or what it opens.
        if (e.grey) gColor::setGray(icon.get());
        if (e.highlight) {
            auto over = fix::newImage(cell.get(), art(picture + "_over.png"));
            over->name = "imgHighlight";
            engine::transition::to(over, {.props = {{"alpha", 0.2}}, .time = 700, .iterations = 0});
        }
        gUI::outlined(cell.get(), {.name = "txtEntry", .text = kEntryNames[id], .y = 72, .size = 22, .colour = kPaleInk,
                                   .anchorX = 0.5});
        // A badge of 0 means none and draws nothing.
        if (e.badge > 0) {
            auto badge = ui::newGroup(cell.get());
            badge->name = "gBadge";
            badge->x = 45;
            badge->y = -45;
            fix::newImage(badge.get(), "assets/image/other/red.png");
            gUI::label(badge.get(), {.name = "txtBadge", .text = std::to_string(e.badge), .size = 18, .colour = "white",
                                     .anchorX = 0.5});
            animations::upDownAction(badge);
        }
        gFunc::setTap(cell, owned([this, entry = e.entry] {
            gMusic::playEffect("button");
            runEntry(entry);
        }));
    }
    // Made again at each refresh because the clearing above removes it along with the cells.
    gUI::closeButton(grid, kPanelW / 2 - 20, -170)->_onRelease = owned([this](const engine::Event&) {
        gMusic::playEffect("button");
        onCloseListener();
    });
}

void allianceView::runEntry(rules::Entry entry) {
    using E = rules::Entry;
    switch (entry) {
        case E::management: openManage(); break;
        case E::build: openBuild(); break;
        case E::members: openMembers(); break;
        case E::exchange: openShop(); break;
        case E::boss: openBossList(); break;
        case E::ranking: openRanking(1); break;
        case E::battle: {
            const auto& a = m()->data.allianceInfo;
            // The opening level itself is enough: with 3 required, level 2 gets the toast and
            // stays here, level 3 goes on to the fight scene.
            if (a.lv < m()->data.allianceFightOpenLv) {
                gUI::toast("解锁条件：联盟等级达" + std::to_string(m()->data.allianceFightOpenLv) + "级");
                return;
            }
            gFunc::SceneOptions o;
            // The fight scene is given this screen's own model, together with two callbacks
            // through which it can open the ranking or have this screen redrawn.
            o.params.extra = m();
            o.params.callbacks["allianceRank"] = owned([this] { openRanking(2); });
            o.params.callbacks["refreshExp"] = owned([this] { refresh(); });
            gFunc::gotoScene("map.allianceFightView", std::move(o));
            break;
        }
    }
}

// Does nothing while the notice is up, so a call without an open grid is harmless.
void allianceView::onCloseListener() {
    if (gridShown_) switchPanels(false);
}

// The steward steps aside while the panels change places under a mask that takes every tap.
void allianceView::switchPanels(bool toGrid) {
    auto* notice = part("gNotice");
    auto* grid = part("gOperate");
    auto* bubble = part("gBubble");
    auto screen = screen_.lock();
    // Checked before anything is changed: if a piece is missing, gridShown_ keeps its value and no
    // mask is left behind.
    if (!notice || !grid || !bubble || !screen) return;
    // Set at the start of the move, so a refresh during it already redraws the panel that is
    // coming in.
    gridShown_ = toGrid;
    // Keeps a second tap from starting another switch over the running transitions; the timer at
    // the end removes it.
    auto blocker = ui::newMaskLayer(screen.get());
    blocker->name = "maskSwitch";
    auto steward = screen->findChild("btnSteward");
    auto chat = chat_.lock();
    // The same x as in buildSteward. He leaves within 100 ms, waits, and is back at 300 ms.
    const double stewardX = 190;
    if (steward) {
        engine::transition::to(steward, {.props = {{"x", -200}}, .time = 100});
        engine::transition::to(steward, {.props = {{"x", stewardX}}, .time = 100, .delay = 200});
    }
    // Starts 200 below the 1334 high screen and slides up; the group is made visible first, since
    // the panel coming in was hidden by buildOperate or by an earlier move out.
    const auto in = [](engine::Group* g, double y) {
        g->isVisible = true;
        g->y = 1334 + 200;
        engine::transition::to(*g, {.props = {{"y", y}}, .time = 200});
    };
    const auto out = [](engine::Group* g, double delay) {
        auto self = std::static_pointer_cast<engine::Group>(g->shared_from_this());
        // Hidden only after it has slid away; hiding it at once would cut the movement off.
        engine::transition::to(self, {.props = {{"y", 1334 + 200}}, .time = 200, .delay = delay,
                                      .onComplete = life::with(self, [](engine::Group& p) { p.isVisible = false; })});
    };
    if (toGrid) {
        // The bubble goes at once when the grid comes, and returns from the timer below after the
        // grid has left.
        bubble->isVisible = false;
        out(notice, 0);
        in(grid, kGridY);
    } else {
        out(grid, 100);
        in(notice, kNoticeY);
    }
    if (chat) {
        // At 400 the bar stands at 1134 + 400 = 1534, below the screen's edge. From 150 to 300 ms
        // it then rises to its new place: 835 - 1134 = -299 over the grid, 975 - 1134 = -159 over
        // the notice.
        engine::transition::to(chat, {.props = {{"y", 400}}, .time = 100});
        engine::transition::to(chat, {.props = {{"y", (toGrid ? kChatOverGrid : kChatOverNotice) - kChatBarY}},
                                      .time = 150,
                                      .delay = 150});
    }
    // The longest movements, those of the steward, the chat bar and the grid going out, end at 300
    // ms, so 320 lifts the mask just after them. Longer transitions need a longer wait here.
    timelib::after(320, blocker, life::with(blocker, [this, toGrid](ui::MaskLayer& mask) {
                       common::cleanGroups(mask.shared_from_this());
                       // Redrawn before it is shown, so that the bubble comes back with the
                       // present boss state; refreshBubble has no line of its own that sets
                       // isVisible.
                       if (!toGrid) refreshBubble();
                       if (auto* b = part("gBubble"); b && !toGrid) b->isVisible = true;
                   }));
}

void allianceView::buildTicker(engine::Group* parent) {
    // Records pass through shownRecords on each way into the ticker, here, in the reply below and
    // in refresh; a type without a text would otherwise become an empty item in tickerItem.
    std::vector<gUI::Record> records = rules::shownRecords(nlohmann::json(m()->data.tRecord));
    ticker_ = gUI::createRecord(
        {.initData = records,
         .createItem = tickerItem,
         .checkMoreFunc = owned([this](std::function<void(std::vector<gUI::Record>)> done) {
             // When the notices arrive the rest of the screen is refreshed first, then done
             // receives the filtered list.
             m()->reqNotice(owned([this, done](const std::vector<nlohmann::json>& all) {
                 refresh();
                 done(rules::shownRecords(nlohmann::json(all)));
             }));
         })});
    parent->insert(ticker_);
}

void allianceView::refresh() {
    // The header stands for the whole main screen: without it there is nothing to redraw, so
    // callbacks that come late may call this freely.
    if (!part("gHeader")) return;
    refreshHeader();
    if (gridShown_) refreshOperate();
    else refreshNotice();
    refreshBubble();
    // While isShow is set the ticker is left as it is; otherwise its top message is renewed.
    if (ticker_ && !ticker_->isShow) {
        const auto records = rules::shownRecords(nlohmann::json(m()->data.tRecord));
        // Null says there is no record. The pointer leads into the local vector and is good only
        // until this block ends.
        ticker_->refreshTopMsg(records.empty() ? nullptr : &records.front());
    }
}

// The model type given here must be the one m asks for.
REGISTER_SCREEN("map.allianceView", allianceView, allianceViewModel, .layout = kLayout, .enter = "180000");

}  // namespace scene::map
