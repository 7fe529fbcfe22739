// The expedition's panels: the result of a fight or sweep, the one-key wave chooser, and the
// ranking.
#include <algorithm>
#include <cmath>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "gamelib/fix.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_fight.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/map/taofaView.h"
#include "scene/map/ladderPanels.h"
#include "scene/map/taofaViewModel.h"
#include "tools/particleDesigner.h"
#include "ui/module/cusScrollView.h"
#include "util/numlib.h"

namespace scene::map {

namespace {

void named(const engine::ObjectPtr& o, const std::string& name) {
    if (o) o->name = name;
}

// Builds the text for one award that is not shown as an icon, as its formatted name, a plus sign
// and the entry's fourth field.
std::string awardLine(const userModel::AwardEntry& e) {
    return userModel::getFormatName(e) + "+" + std::to_string(e[3]);
}

// The award lines two a row, then the item icons four a row (fewer side by side); answers the
// height they take.
double fillAwards(engine::Group* content, const userModel::AwardList& others, const userModel::AwardList& items) {
    // y is the running height. Each line row adds 35 and each icon row 130, so three lines and
    // five items give 70 + 20 + 260 = 350. The caller sizes the background and the scroll area
    // from this sum.
    double y = 0;
    for (std::size_t i = 0; i < others.size(); ++i) {
        const double x = i % 2 == 0 ? -130 : 130;
        gUI::label(content, {.name = "txtAward" + std::to_string(i + 1), .text = awardLine(others[i]), .x = x,
                                   .y = y + 17, .size = 24, .anchorX = 0.5});
        // The row closes after its second line, or after a last line that stands alone, so an odd
        // count still gets its full 35.
        if (i % 2 == 1 || i + 1 == others.size()) y += 35;
    }
    if (!items.empty()) {
        // The gap of 20 parts icons from lines, so it is left out when there are no lines above.
        y += others.empty() ? 0 : 20;
        const std::size_t n = items.size();
        for (std::size_t i = 0; i < n; ++i) {
            auto icon = gUI::createIconWithNum(items[i]);
            content->insert(icon);
            icon->name = "icon" + std::to_string(i + 1);
            const double w = std::max(100.0, icon->contentBounds().width());
            // Up to three icons are centred around 0 by their own width: two icons 100 wide have a
            // step of 115 and stand at -57.5 and 57.5. From four on, fixed columns at -195, -65,
            // 65 and 195 are used and the row is i / 4.
            if (n < 4) {
                const double step = w + 15;
                icon->x = (static_cast<double>(i) - (static_cast<double>(n) - 1) / 2) * step;
            } else {
                icon->x = (static_cast<double>(i % 4) - 1.5) * 130;
            }
            icon->y = y + 65 + static_cast<double>(i / 4) * 130;
        }
        y += 130 * static_cast<double>((n + 3) / 4);
    }
    return y;
}

}  // namespace

// type is 1 for a won fight, 2 for a lost one and 3 for a one-key sweep, where wave is the number
// of waves gained rather than a wave's number. done is handed to the dialog as its close handler,
// so the caller's refresh waits until the player has closed the panel.
void taofaView::createTaofaResult(int type, int64_t wave, const std::string& enemyName, std::function<void()> done) {
    const auto& d = m()->data;
    userModel::AwardList items, others;
    // Entries whose first field is 2 are drawn as icons, the rest as text lines. The lines are
    // then turned round, so the last one in awardWin is shown first.
    for (const auto& e : d.awardWin) (e[0] == 2 ? items : others).push_back(e);
    std::reverse(others.begin(), others.end());

    auto dialog = gUI::openDialog({.parent = view().get(), .name = "taofaResult", .maskAlpha = 0.7, .maskCloses = true,
                                   .owner = owner(), .onClose = std::move(done)});
    auto* p = dialog->panel.get();
    auto bg = fix::newImageRect(p, "assets/image/taofa/result_bg.png", 620, 460);
    named(bg, "imgResultBg");
    const char* titles[] = {"assets/image/title/taofa_win.png", "assets/image/title/taofa_lose.png",
                            "assets/image/title/taofa_onekey.png"};
    auto title = fix::newImage(p, titles[std::clamp(type, 1, 3) - 1]);
    named(title, "imgResultTitle");
    auto tip = gUI::label(p, {.name = "txtTapClose", .text = "点击空白处关闭", .size = 24, .anchorX = 0.5});
    // The panel grows with its awards: title, lines, then the awards' area.
    auto fit = [bg, title, tip](double h) {
        // Of the 300 added to the awards' height, 240 lie above them for title and texts and 60
        // below. For h = 350 the background is 650 high and the returned top edge is -325; below h
        // = 160 the minimum of 460 applies. The callers place their texts from that returned edge.
        const double bgH = std::max(460.0, h + 300);
        if (bg) bg->setHeight(bgH);
        if (title) title->y = -bgH / 2 + 60;
        tip->y = bgH / 2 + 30;
        return -bgH / 2;
    };
    // A defeat uses the smallest panel and ends here, so neither awards nor score and merit are
    // shown.
    if (type == 2) {
        fit(0);
        gMusic::playEffect("fight_fail");
        gUI::label(p, {.name = "txtResult", .text = "请官老爷再接再厉哦", .y = 20, .size = 30, .colour = "yellow",
                       .anchorX = 0.5});
        return;
    }
    gMusic::playEffect("fight_success");
    const std::string line = type == 1 ? "成功讨伐第" + std::to_string(wave) + "波犯人 " + enemyName
                                       : "成功一键讨伐" + std::to_string(wave) + "波犯人,获得以下奖励";
    auto result = gUI::label(p, {.name = "txtResult", .text = line, .size = 28, .colour = "yellow", .anchorX = 0.5,
                                 .width = 560, .align = engine::TextAlign::Center});
    // Score and merit are the differences mappingEnter worked out from the last reply, index 1 for
    // score and 0 for merit. The panel must therefore open before another reply is mapped.
    auto score = gUI::label(p, {.name = "txtScore", .text = "讨伐分数+" + std::to_string(d.awardExpAndScore[1]),
                                .x = -20, .size = 26, .colour = "green", .anchorX = 1});
    auto merit = gUI::label(p, {.name = "txtExp", .text = "政绩+" + std::to_string(d.awardExpAndScore[0]), .x = 20,
                                .size = 26, .colour = "green"});
    // The awards in a scroll area at most 700 high.
    auto content = engine::display::newGroup();
    // The awards are laid out first, because their height decides the panel's height and with it
    // the top edge for everything below.
    const double y = fillAwards(content.get(), others, items);
    const double h = std::min(y, 700.0);
    const double top = fit(h);
    if (auto burst = particleDesigner::newEmitter("assets/particle/3.json")) {
        p->insert(burst);
        burst->y = top + 60;
        burst->name = "particle";
    }
    result->y = top + 140;
    score->y = merit->y = top + 195;
    // Without awards h is 0, and the view still gets a height of 1. Vertical scrolling is on only
    // when the content is higher than the 700 shown.
    auto scroll = ui::newCusScrollView({.width = 600, .height = std::max(h, 1.0), .horizontalScrollDisabled = true,
                                        .verticalScrollDisabled = y <= 700});
    scroll->name = "awardScroll";
    p->insert(scroll);
    scroll->y = top + 240 + h / 2;
    // fillAwards lays its rows out around x = 0, so the content moves by half the view's width of
    // 600 to stand in the middle.
    content->x = 300;
    scroll->insert(content);
}

namespace {

const ladder::Art kArt{.inner = "assets/image/taofa/inner.png", .bubble = "assets/image/taofa/bubble.png"};

}  // namespace

void taofaView::createOneKeyView(std::function<void()> done) {
    const auto& d = m()->data;
    // Without prices there is nothing to choose from: no panel opens and done is not called.
    if (!d.oneKeyData || d.oneKeyData->empty()) return;
    // The first wave offered is the current one and the count is the number of prices, which
    // matches oneKeyPrice, where price 0 belongs to curWaveNum. With wave 10 and five prices the
    // choice runs from 10 to 14. Soldiers held and cost are passed as functions, so the chooser
    // can ask for the present values.
    ladder::openChooser({.parent = view().get(), .owner = owner(), .name = "taofaOneKey", .title = "一键讨伐",
                         .ask = "请选择需要推到的波数：", .unit = "士兵", .goText = "讨伐", .art = kArt,
                         .first = d.curWaveNum, .count = static_cast<int64_t>(d.oneKeyData->size()),
                         .held = [] { return userModel::data.soldier; },
                         .cost = owned([this](int64_t w) { return m()->oneKeyPrice(w); }),
                         .refused = owned([this] { return refused(); }),
                         .go = owned([this, done](int64_t w, std::function<void()> close) {
                             // The chooser stays open until the reply has arrived. Then it closes
                             // and the result panel takes over, and done travels on to that
                             // panel's close handler.
                             m()->reqOneKeyFight(w, owned([this, done, close](int64_t advanced) {
                                 close();
                                 createTaofaResult(3, advanced, "", done);
                             }));
                         })});
}

void taofaView::createTaofaRank(const nlohmann::json& r) {
    // The reply is passed on unread; the rank panel is told by rowsKey which entry holds the rows.
    ladder::openRank({.parent = view().get(), .owner = owner(), .name = "taofaRank", .title = "讨伐排行",
                      .scoreHead = "讨伐分数", .rowsKey = "taofaRank", .art = kArt,
                      .medal = "assets/image/other/yamen_medal", .badge = "assets/image/other/yamen_rankBadge.png"},
                     r);
}

}  // namespace scene::map
