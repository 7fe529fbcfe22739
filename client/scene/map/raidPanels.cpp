// The invasion's panels: the result panel of an attack or award, the points shop, the score and
// kill rankings and the boss's final damage ranking.
#include <algorithm>

#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "model/userModel.h"
#include "scene/map/allianceArt.h"
#include "scene/map/allianceParts.h"
#include "scene/map/raidView.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/particleDesigner.h"
#include "tools/timelib.h"
#include "ui/rows.h"

namespace scene::map {

namespace {

using allianceArt::kInk;
constexpr const char* kGreen = "00d122";
constexpr const char* kDarkGreen = "0a3a0a";
constexpr const char* kRed = "6a0000";
// Red, deep yellow and deep green dark enough for the light box.
const char* const kPlaceColours[] = {"6a0000", "3f2c00", "0a3a0a"};

// A place of 0 is no place in the ranking.
std::string placeText(int64_t place) {
    // Anything below 1 counts as unranked, negatives included, so callers can pass the model's
    // rank straight in: 7 gives "7", while 0 or -1 gives the unranked wording.
    return place > 0 ? std::to_string(place) : "未上榜";
}

// Waves count from 1 while the rows count from 0, so wave 1 reads rows[0]. A wave outside the
// table gives an empty name instead of reading past the end, and a headline built from it then
// shows the wave number alone.
std::string waveName(int64_t wave) {
    const auto rows = raid::legionRows();
    return wave >= 1 && wave <= static_cast<int64_t>(rows.size()) ? rows[wave - 1].name : "";
}

// A common box over a mask of 70 % with its title art; the close button pops it out.
allianceParts::Box rankBox(engine::Group* parent, const life::Owner& owner, const char* name, const char* title,
                           double height) {
    auto box = allianceParts::openBox({.parent = parent, .owner = owner, .name = name, .width = 640, .height = height});
    // The title hangs from the box's upper edge, measured from its centre: a height of 1000 puts
    // it at -1000 / 2 + 10 = -490, so it follows the edge if the height changes.
    fix::newImage(box.panel, title, 0, -height / 2 + 10)->name = "imgTitle";
    return box;
}

// An article of the points shop (assets/json/raid/exchangeRow.json): its icon, its two lines of
// figures and its button are built into the groups.
struct ExchangeRowNodes : ui::Nodes {
    ui::Node<engine::Group> gIcon{this, "gIcon"};
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Group> gPrice{this, "gPrice"};
    ui::Node<engine::Group> gLeft{this, "gLeft"};
    ui::Node<engine::Text> txtSoldOut{this, "txtSoldOut"};
    ui::Node<engine::Group> gAction{this, "gAction"};
};

// A place of the rankings (assets/json/raid/rankRow.json); the place's picture goes in gPlace.
struct RankRowNodes : ui::Nodes {
    ui::Node<engine::Group> gPlace{this, "gPlace"};
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Text> txtValue{this, "txtValue"};
};
using RankRow = ui::Row<RankRowNodes>;
// Both the score and kill lists and the boss damage list build their rows from this one layout, so
// a change to it shows in all three.
constexpr const char* kRankRow = "assets/json/raid/rankRow.json";

// Places 1 to 3 by their medals and colours; a kill record numbers every row alike.
void fillRankRow(RankRowNodes& n, int k, const std::string& name, const std::string& value, bool medals) {
    // The picture and number are added as new children on each fill, so gPlace is emptied first;
    // otherwise a second fill of the same row would stack them.
    common::cleanGroups(n.gPlace.get(), 0);
    auto* place = n.gPlace.get().get();
    // With medals on, row 2 gets rank2.png and no number, while row 5 gets rank4.png with "5"
    // drawn over it. With medals off, even row 1 takes rank4.png and its number.
    const bool medal = medals && k <= 3;
    fix::newImage(place, "assets/image/other/rank" + std::to_string(medal ? k : 4) + ".png")->name = "imgPlace";
    if (!medal) gUI::outlined(place, {.name = "txtPlace", .text = std::to_string(k), .size = 24, .anchorX = 0.5});
    // The medal test also guards this lookup: k starts at 1 and is at most 3 here, so k - 1 stays
    // within the three colours. Name and value share the colour chosen.
    const std::string colour = medal ? kPlaceColours[k - 1] : kInk;
    n.txtName->setText(name);
    n.txtValue->setText(value);
    gUI::paintLabel(*n.txtName.get(), colour);
    gUI::paintLabel(*n.txtValue.get(), colour);
}

// The result's first line: the damage dealt, the wave beaten, the kill or the rank reached.
std::vector<gUI::Segment> resultHead(const raidView::ResultOptions& o, int index, int64_t bossRank) {
    // Built before the switch because two branches use it: the beaten wave in case 2 and the
    // damage line in the default, which also serves the failed attack (index 5).
    const std::string wave = "第" + std::to_string(o.level) + "波" + waveName(o.level);
    switch (index) {
        case 1: return {{"对【Dravok】造成了"}, {std::to_string(o.hurtValue), "ff5a5a"}, {"点伤害"}};
        case 2: return {{"击败【" + wave + "】"}};
        case 3: return {{"恭喜大人成功击杀了【Dravok】"}};
        case 4: return {{"恭喜大人在【围剿Dravok】活动中获得第"}, {std::to_string(bossRank), "ff5a5a"}, {"名"}};
        default:
            // The sign is dropped here, so a hurtValue of -500 reads as 500 points of damage.
            return {{"对【" + wave + "】造成了"}, {std::to_string(o.hurtValue < 0 ? -o.hurtValue : o.hurtValue), "ff5a5a"},
                    {"点伤害"}};
    }
}

// The awards won, centred in a row (empty entries left out).
void drawAwards(engine::Group& p, const userModel::AwardList& awards, double y) {
    // Empty entries are removed before anything is placed, because the centring below depends on
    // how many icons will really be shown.
    std::vector<userModel::AwardEntry> shown;
    for (const auto& e : awards)
        if (e[0] != 0) shown.push_back(e);
    const double step = 100 + 40;
    // The first icon starts half the row's width left of centre: three awards stand at -140, 0 and
    // 140, two at -70 and 70. The size becomes a double before 1 is taken off, so an empty list
    // cannot wrap round as an unsigned number; the loop then draws nothing.
    double x = -step * (static_cast<double>(shown.size()) - 1) / 2;
    int k = 0;
    for (const auto& e : shown) {
        auto icon = gUI::createIconWithNumNotTap(e);
        icon->name = "icon" + std::to_string(++k);
        p.insert(icon);
        icon->x = x;
        icon->y = y;
        x += step;
    }
}

}  // namespace

void raidView::createRaidResultView(const ResultOptions& o) {
    // A tap on the mask closes the panel, then its listener (and a final wave's rebuild) runs.
    auto after = owned([this, o] {
        // The options were captured by value, so the listener and flags are still there when the
        // panel closes, long after the caller has returned. The listener goes first, ahead of any
        // rebuilding of the view.
        if (o.listener) o.listener();
        if (o.index == 2 && o.isFinal) {
            if (auto v = content_.lock()) common::cleanGroups(v);
            // The old content is emptied and its reference dropped before createLegionView runs,
            // so the new view does not start from the old group. If the content is already gone,
            // the cleaning is skipped and the view is still built.
            content_.reset();
            createLegionView(0);
        }
    });
    auto dialog = gUI::openDialog({.parent = root(), .name = "raidResult", .maskAlpha = 0.7, .maskCloses = true,
                                   .owner = owner(), .onClose = after});
    auto* p = dialog->panel.get();
    const bool fail = o.index == 5;
    gMusic::playEffect(fail ? "fight_fail" : "fight_success");
    fix::newImage(p, fail ? "assets/image/bg/raid/fail.png" : "assets/image/bg/raid/success.png")->name = "imgBackdrop";
    // Indexed directly by the result's number, 1 to 5; the leading 0 merely fills the unused slot.
    // The clamp below keeps the lookup inside the array, so an index of 0 is shown as 1.
    static constexpr int kTips[] = {0, 67, 25, 65, 66, 24};
    const int index = std::clamp(o.index, 1, 5);
    fix::newImage(p, "assets/image/tip/tip" + std::to_string(kTips[index]) + ".png", 0, -200)->name = "imgTip";
    gUI::segments(p, {.name = "txtHead", .y = -100, .size = 28, .colour = "white", .anchorX = 0.5},
                  resultHead(o, index, m()->data.bossRank));
    double iconsY = 90;
    if (fail) {
        gUI::outlined(p, {.name = "txtFail", .text = "战斗失败", .y = -20, .size = 30, .colour = "ff5a5a", .anchorX = 0.5});
        gUI::outlined(p, {.name = "txtCheer", .text = "请官老爷再接再厉哦", .y = 30, .size = 26, .anchorX = 0.5});
    } else if (!(index == 4 && o.nPoint == 0)) {
        // The same figure feeds both lines, score and spendable points. An award (index 4)
        // carrying no points skips this branch, so no "+0" is shown.
        const std::string points = "+" + std::to_string(o.nPoint);
        // Result 1 puts the two lines one under the other at x 0, with y -30 and 15; the other
        // results set them side by side at x -130 and 130 on the same height.
        const bool stacked = index == 1;
        gUI::segments(p, {.name = "txtScore", .x = stacked ? 0 : -130, .y = stacked ? -30 : -30, .size = 26,
                          .colour = "white", .anchorX = 0.5},
                      {{"副本分数"}, {points, kGreen}});
        gUI::segments(p, {.name = "txtPoint", .x = stacked ? 0 : 130, .y = stacked ? 15 : -30, .size = 26,
                          .colour = "white", .anchorX = 0.5},
                      {{"副本积分"}, {points, kGreen}});
    } else {
        // Without the score lines the icons move up from 90 to 70 to take up part of the gap.
        iconsY -= 20;
    }
    // Results 1 and 5 show no icons, even if the options carry awards.
    if (index >= 2 && index <= 4) drawAwards(*p, o.tAward, iconsY);
    if (!fail)
        if (auto burst = particleDesigner::newEmitter("assets/particle/3.json")) {
            burst->y = -200;
            p->insert(burst);
        }
}

// ---- Points shop ----

void raidView::createRaidExchangeView() {
    auto box = rankBox(root(), owner(), "raidExchange", "assets/image/title/title61.png", 1000);
    // Created without text: fillExchange finds this label by its name and writes the total, at
    // opening and again after each exchange. Renaming it here alone would leave the total blank.
    gUI::label(box.panel, {.name = "txtPoints", .y = -420, .size = 26, .colour = kInk, .anchorX = 0.5});
    fillExchange(box.panel);
}

// Draws the shop from the model's present state, so it serves both the first opening and the
// refresh after an exchange. It replaces the whole list because prices and remaining counts depend
// on what has been bought.
void raidView::fillExchange(engine::Group* p) {
    if (auto t = std::dynamic_pointer_cast<engine::Text>(p->findChild("txtPoints")))
        t->setText("您目前可用积分：" + std::to_string(m()->data.myPoint));
    // The old list is found by name and must go before the new one is inserted, or two lists would
    // lie on top of each other.
    if (auto old = p->findChild("exchangeList")) old->removeSelf();
    const auto rows = raid::exchangeRows();
    const auto bought = m()->getHadExchangeDic();
    // Runs when an exchange has gone through. It receives the panel as an argument instead of
    // capturing the pointer p, since the answer comes later than this call.
    const auto showExchanged = life::with(*p, [this](engine::Group& panel, const auto& a, int k) {
        if (a.reward) {
            auto effect = gUI::createAwardEffect(*a.reward);
            effect->name = "awardEffect";
            panel.insert(effect);
            // Starts level with the article's row, 160 being the list's cell height: row 1 at
            // -370, row 3 at -50. The effect then rises 150 while fading out and removes itself.
            // It belongs to the panel, not the list, so the refill below does not take it away.
            effect->y = -370 + 160.0 * (k - 1);
            engine::transition::to(effect, {.props = {{"y", effect->y - 150}, {"alpha", 0}}, .time = 1000,
                                            .onComplete = life::with(effect, [](ui::Group& e) { e.removeSelf(); })});
        }
        fillExchange(&panel);
    });
    auto list = ui::newListView(
        {.name = "exchangeList", .width = 600, .height = 800, .cellHeight = 160, .count = static_cast<int>(rows.size()), .rowName = "article"},
        ui::RowTemplate<ExchangeRowNodes>{
            "assets/json/raid/exchangeRow.json", owned([this, rows, bought, showExchanged](ui::Row<ExchangeRowNodes>& row, int k) {
                const auto& a = rows[static_cast<std::size_t>(k - 1)];
                // Purchases are keyed by the article's sort, not by its row. An article missing
                // from the map has been bought 0 times.
                const auto it = bought.find(a.sort);
                const int64_t times = it == bought.end() ? 0 : it->second;
                // Both figures follow from the times already bought, so they hold until the next
                // exchange, after which fillExchange computes them afresh.
                const int64_t price = raid::priceOf(a, times), left = raid::leftOf(a, times);
                auto& n = row.nodes;
                for (auto* g : {&n.gIcon, &n.gPrice, &n.gLeft, &n.gAction}) common::cleanGroups(g->get(), 0);
                if (a.reward) {
                    auto icon = gUI::createIconWithNum(*a.reward);
                    icon->name = "iconArticle";
                    if (icon->txtNum) icon->txtNum->isVisible = false;
                    n.gIcon->insert(icon);
                }
                n.txtName->setText(a.reward ? userModel::getFormatName(*a.reward) : "");
                gUI::segments(n.gPrice.get().get(), {.name = "txtPrice", .size = 22, .colour = "white"},
                              {{"需要积分："}, {std::to_string(price), kGreen}});
                gUI::segments(n.gLeft.get().get(), {.name = "txtLeft", .size = 22, .colour = "white"},
                              {{"可兑换次数："}, {std::to_string(left), kGreen}});
                n.txtSoldOut->isVisible = left <= 0;
                gUI::paintLabel(*n.txtSoldOut.get(), "ff5a5a");
                // The button's group was emptied above, so leaving here gives a sold-out article
                // no button at all.
                if (left <= 0) return;
                allianceParts::textButton(n.gAction.get().get(), "btnExchange", "兑换", 0, 0, owned([this, a, price, showExchanged, k] {
                    // The points are read from the model at the moment of the tap, while the price
                    // is the one shown in the row. Too few points end in a toast and no request is
                    // sent.
                    if (m()->data.myPoint < price) return void(gUI::toast("积分不足，无法兑换!"));
                    m()->reqExchange(a.sort, owned([showExchanged, a, k] { showExchanged(a, k); }));
                }), 150);
            })});
    p->insert(list);
    list->y = 30;
}

// ---- Rankings ----

void raidView::createRaidRankView() {
    auto box = rankBox(root(), owner(), "raidRank", "assets/image/title/title25.png", 1000);
    auto* p = box.panel;
    // Holds what changes between the tabs. The tab buttons sit beside it in the panel, so emptying
    // it on a switch leaves them in place.
    auto content = ui::newGroup(p);
    content->name = "gContent";
    for (int tab = 1; tab <= 2; ++tab)
        allianceParts::textButton(p, tab == 1 ? "btnScore" : "btnKill", tab == 1 ? "积分榜" : "击杀榜", tab == 1 ? -120 : 120,
                                  -400, owned(life::with(content, [this, tab](engine::Group& c) { fillRank(&c, tab); })), 200);
    // Comes after the loop because fillRank looks up both buttons through the content's parent to
    // dim the tab that is not chosen.
    fillRank(content.get(), 1);
}

void raidView::fillRank(engine::Group* content, int tab) {
    common::cleanGroups(content->shared_from_this(), 0);
    if (auto* p = content->parent())
        for (int t = 1; t <= 2; ++t)
            if (auto b = p->findChild(t == 1 ? "btnScore" : "btnKill")) b->alpha = t == tab ? 1 : 0.6;
    const bool score = tab == 1;
    const char* heads[] = {score ? "排名" : "序号", "玩家昵称", score ? "副本分数" : "击杀时间"};
    // The three headings stand 210 apart, at x -220, -10 and 200.
    for (int k = 0; k < 3; ++k)
        gUI::label(content, {.name = "txtHead", .text = heads[k], .x = -220.0 + 210 * k, .y = -330, .size = 24,
                             .colour = kInk, .anchorX = 0.5});
    // A copy of the chosen ranking, which the row callback copies again, so rows filled later
    // still match the count given to the list even if the model's ranking has changed meanwhile.
    const auto rows = score ? m()->data.scoreRank : m()->data.killRank;
    auto list = ui::newListView({.name = score ? "scoreList" : "killList", .width = 600, .height = 560, .cellHeight = 70,
                                 .count = static_cast<int>(rows.size()), .rowName = "rank"},
                                ui::RowTemplate<RankRowNodes>{kRankRow, [rows, score](RankRow& row, int k) {
                                    const auto& r = rows[static_cast<std::size_t>(k - 1)];
                                    // The score flag decides two things: whether the third column
                                    // shows the number or the record's text, and whether the first
                                    // three rows wear medals.
                                    fillRankRow(row.nodes, k, r.nickName, score ? std::to_string(r.value) : r.text, score);
                                }});
    content->insert(list);
    list->y = -20;
    // The player's own standing belongs to the score tab; the return keeps the last-killer line
    // below for the kill tab.
    if (score) {
        gUI::label(content, {.name = "txtMyName", .text = "昵称：" + userModel::data.nickName, .x = -270, .y = 320, .size = 24,
                             .colour = kInk});
        gUI::label(content, {.name = "txtMyRank", .text = "排名：" + placeText(m()->data.myRank), .x = -270, .y = 360,
                             .size = 24, .colour = kInk});
        gUI::label(content, {.name = "txtMyScore", .text = "副本分数：" + std::to_string(m()->data.myScore), .x = 60,
                             .y = 360, .size = 24, .colour = kInk});
        return;
    }
    // The first record is named as the latest kill, so this relies on the kill list being ordered
    // newest first. An empty list gets the "nobody" wording and front() is not touched.
    gUI::label(content, {.name = "txtLastKiller",
                         .text = rows.empty() ? "无人击杀" : "上次击杀者：" + rows.front().nickName,
                         .y = 340, .size = 26, .colour = kRed, .anchorX = 0.5});
}

void raidView::createBossDamageRankView() {
    auto box = rankBox(root(), owner(), "raidDamage", "assets/image/title/title63.png", 1000);
    auto* p = box.panel;
    gUI::label(p, {.name = "txtRule", .text = "前100名玩家可获得排名奖励", .y = -400, .size = 24, .colour = kDarkGreen,
                   .anchorX = 0.5});
    const char* heads[] = {"排名", "玩家昵称", "总伤害"};
    for (int k = 0; k < 3; ++k)
        gUI::label(p, {.name = "txtHead", .text = heads[k], .x = -220.0 + 210 * k, .y = -340, .size = 24, .colour = kInk,
                       .anchorX = 0.5});
    const auto rows = m()->data.damageRank;
    auto list = ui::newListView({.name = "damageRank", .width = 600, .height = 560, .cellHeight = 70,
                                 .count = static_cast<int>(rows.size()), .rowName = "rank"},
                                ui::RowTemplate<RankRowNodes>{kRankRow, [rows](RankRow& row, int k) {
                                    const auto& r = rows[static_cast<std::size_t>(k - 1)];
                                    // Medals are on for this ranking, so places 1 to 3 get their
                                    // pictures and colours as in the score tab.
                                    fillRankRow(row.nodes, k, r.nickName, std::to_string(r.value), true);
                                }});
    p->insert(list);
    list->y = -30;
    gUI::label(p, {.name = "txtMyName", .text = "昵称：" + userModel::data.nickName, .x = -270, .y = 310, .size = 24,
                   .colour = kInk});
    gUI::label(p, {.name = "txtMyRank", .text = "排名：" + placeText(m()->data.myDamageRank), .x = -270, .y = 350,
                   .size = 24, .colour = kInk});
    gUI::label(p, {.name = "txtMyDamage", .text = "总伤害：" + std::to_string(m()->data.myDamage), .x = 60, .y = 350,
                   .size = 24, .colour = kInk});
    // The award shows once the box has popped in, and only the first time.
    timelib::after(300, box.dialog, owned([this] {
        // Tested when the timer fires, not when the panel opens, so an award already taken by then
        // opens no second panel.
        if (m()->data.bossAward.empty()) return;
        const auto split = m()->takeBossAward();
        // The points go to the score lines and the rest to the icons; with 0 points the result
        // panel leaves those lines out. The rank in its headline comes from the model's bossRank,
        // not from these options.
        createRaidResultView({.index = 4, .nPoint = split.points, .tAward = split.rest});
    }));
}

}  // namespace scene::map
