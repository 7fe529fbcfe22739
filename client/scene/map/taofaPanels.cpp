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
#include "scene/map/taofaViewModel.h"
#include "tools/particleDesigner.h"
#include "ui/module/cusScrollView.h"
#include "util/numlib.h"

namespace scene::map {

namespace {

void named(const engine::ObjectPtr& o, const std::string& name) {
    if (o) o->name = name;
}

// The common box centred in a dialog's panel, with its title on the plate and a dark plate of
// inner size (iw, ih) that keeps the light texts readable on the frame.
std::shared_ptr<gUI::CommonBox> boxIn(gUI::Dialog& dialog, double w, double h, const std::string& title, double iw,
                                      double ih, double iy) {
    auto box = gUI::createCommonBox(w, h);
    box->root->name = "box";
    dialog.panel->insert(box->root);
    box->root->x = box->root->y = 0;
    if (auto plate = fix::newImageRect(dialog.panel.get(), "assets/image/taofa/inner.png", iw, ih)) {
        plate->name = "imgInner";
        plate->y = iy;
    }
    const auto plate = box->root->findPath("gBack/imgTitlebg");
    gUI::outlined(dialog.panel.get(), {.name = "txtTitle", .text = title, .y = plate ? plate->y : -h / 2, .size = 32,
                                       .colour = "yellow", .anchorX = 0.5});
    return box;
}

std::string awardLine(const userModel::AwardEntry& e) {
    return userModel::getFormatName(e) + "+" + std::to_string(e[3]);
}

}  // namespace

void taofaView::createTaofaResult(int type, int64_t wave, const std::string& enemyName, std::function<void()> done) {
    const auto& d = m()->data;
    userModel::AwardList items, others;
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
        const double bgH = std::max(460.0, h + 300);
        if (bg) bg->setHeight(bgH);
        if (title) title->y = -bgH / 2 + 60;
        tip->y = bgH / 2 + 30;
        return -bgH / 2;
    };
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
    auto score = gUI::label(p, {.name = "txtScore", .text = "讨伐分数+" + std::to_string(d.awardExpAndScore[1]),
                                .x = -20, .size = 26, .colour = "green", .anchorX = 1});
    auto merit = gUI::label(p, {.name = "txtExp", .text = "政绩+" + std::to_string(d.awardExpAndScore[0]), .x = 20,
                                .size = 26, .colour = "green"});
    // The lines two a row, then the item icons four a row, in a scroll area at most 700 high.
    auto content = engine::display::newGroup();
    double y = 0;
    for (std::size_t i = 0; i < others.size(); ++i) {
        const double x = i % 2 == 0 ? -130 : 130;
        gUI::label(content.get(), {.name = "txtAward" + std::to_string(i + 1), .text = awardLine(others[i]), .x = x,
                                   .y = y + 17, .size = 24, .anchorX = 0.5});
        if (i % 2 == 1 || i + 1 == others.size()) y += 35;
    }
    if (!items.empty()) {
        y += others.empty() ? 0 : 20;
        const std::size_t n = items.size();
        for (std::size_t i = 0; i < n; ++i) {
            auto icon = gUI::createIconWithNum(items[i]);
            content->insert(icon);
            icon->name = "icon" + std::to_string(i + 1);
            const double w = std::max(100.0, icon->contentBounds().width());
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
    const double h = std::min(y, 700.0);
    const double top = fit(h);
    if (auto burst = particleDesigner::newEmitter("assets/particle/3.json")) {
        p->insert(burst);
        burst->y = top + 60;
        burst->name = "particle";
    }
    result->y = top + 140;
    score->y = merit->y = top + 195;
    auto scroll = ui::newCusScrollView({.width = 600, .height = std::max(h, 1.0), .horizontalScrollDisabled = true,
                                        .verticalScrollDisabled = y <= 700});
    scroll->name = "awardScroll";
    p->insert(scroll);
    scroll->y = top + 240 + h / 2;
    content->x = 300;
    scroll->insert(content);
}

void taofaView::createOneKeyView(std::function<void()> done) {
    const auto& d = m()->data;
    if (!d.oneKeyData || d.oneKeyData->empty()) return;
    const int64_t c = d.curWaveNum;
    const int64_t n = static_cast<int64_t>(d.oneKeyData->size());
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "taofaOneKey", .maskAlpha = 0.7, .owner = owner()});
    auto* p = dialog->panel.get();
    auto box = boxIn(*dialog, 650, 400, "一键讨伐", 600, 330, 10);
    if (auto close = box->root->findPath("btnClose")) dialog->closeOn(close);
    gUI::label(p, {.name = "txtMySoldier", .text = "士兵：" + numlib::Y(userModel::data.soldier), .x = -280, .y = -128,
                   .size = 24});
    gUI::label(p, {.name = "txtAsk", .text = "请选择需要推到的波数：", .y = -100, .size = 26, .anchorX = 0.5});

    struct Choice {
        int64_t w = 0;
    };
    auto choice = dialog->keep(std::make_shared<Choice>());
    choice->w = c;
    auto bubble = engine::display::newGroup(p);
    bubble->name = "gBubble";
    named(fix::newImage(bubble.get(), "assets/image/taofa/bubble.png"), "imgBubble");
    auto wave = gUI::label(bubble.get(), {.name = "txtWave", .y = -4, .size = 24, .colour = "deepCoffee", .anchorX = 0.5});
    auto slider = gUI::newSlider({});
    slider->name = "slider";
    p->insert(slider);
    slider->x = 0;
    slider->y = 30;
    std::weak_ptr<gUI::Slider> weakSlider = slider;
    std::weak_ptr<engine::Group> weakBubble = bubble;
    std::weak_ptr<engine::Text> weakWave = wave;
    std::weak_ptr<ui::Group> weakPanel = dialog->panel;
    auto show = [this, choice, weakSlider, weakBubble, weakWave, weakPanel] {
        const int64_t price = m()->oneKeyPrice(choice->w).value_or(0);
        if (auto t = weakWave.lock()) t->setText(std::to_string(choice->w));
        auto s = weakSlider.lock();
        if (auto b = weakBubble.lock(); b && s && s->_imgCircle) {
            b->x = s->x + s->_imgCircle->x;
            b->y = s->y - 50;
        }
        if (auto panel = weakPanel.lock()) {
            if (auto old = panel->findChild("txtCost")) old->removeSelf();
            gUI::segments(panel.get(), {.name = "txtCost", .y = 90, .size = 24, .anchorX = 0.5},
                          {"消耗士兵：", {numlib::Y(price), price <= userModel::data.soldier ? "green" : "red"},
                           "/" + numlib::Y(userModel::data.soldier)});
        }
    };
    auto select = [choice, c, n, weakSlider, show](int64_t w) {
        choice->w = std::clamp(w, c, c + n - 1);
        if (auto s = weakSlider.lock()) s->setValue(n > 1 ? static_cast<double>(choice->w - c) / static_cast<double>(n - 1) : 0);
        show();
    };
    slider->listener = dialog->bind([choice, c, n, show](const gUI::SliderEvent& e) {
        const double v = std::clamp(e.value, 0.0, 1.0);
        choice->w = c + static_cast<int64_t>(std::floor(v * static_cast<double>(n - 1)));
        show();
    });
    gUI::button({.parent = p, .name = "btnMinus", .image = "assets/image/button/btn_minus.png", .x = -280, .y = 30,
                 .onRelease = dialog->bind([choice, select](const engine::Event&) {
                     gMusic::playEffect("button");
                     select(choice->w - 1);
                 })});
    gUI::button({.parent = p, .name = "btnPlus", .image = "assets/image/button/btn_plus.png", .x = 280, .y = 30,
                 .onRelease = dialog->bind([choice, select](const engine::Event&) {
                     gMusic::playEffect("button");
                     select(choice->w + 1);
                 })});
    auto go = gUI::createCommonButton({.text = "讨伐", .width = 151, .height = 64, .size = 28,
                                       .onRelease = dialog->bind([this, choice, done, weakDialog = std::weak_ptr<gUI::Dialog>(dialog)](
                                                                     const engine::Event&) {
                                           gMusic::playEffect("button");
                                           if (refused()) return;
                                           const int64_t price = m()->oneKeyPrice(choice->w).value_or(0);
                                           if (price > userModel::data.soldier) {
                                               gUI::toast("士兵不足！");
                                               return;
                                           }
                                           m()->reqOneKeyFight(choice->w, owned([this, done, weakDialog](int64_t advanced) {
                                               if (auto d = weakDialog.lock()) d->closeNow();
                                               createTaofaResult(3, advanced, "", done);
                                           }));
                                       }),
                                       .btnType = 36});
    p->insert(go);
    go->name = "btnGo";
    go->y = 150;
    select(c);
}

void taofaView::createTaofaRank(const nlohmann::json& r) {
    const reply::Value in(r);
    struct Row {
        std::string name;
        std::string score;
    };
    std::vector<Row> rows;
    for (const reply::Value row : in["taofaRank"])
        if (row.isList()) rows.push_back({row.text(1), row.text(3)});
    auto dialog = gUI::openDialog({.parent = view().get(), .name = "taofaRank", .maskAlpha = 0.7, .owner = owner()});
    auto* p = dialog->panel.get();
    auto box = boxIn(*dialog, 700, 1050, "讨伐排行", 650, 960, 5);
    if (auto close = box->root->findPath("btnClose")) dialog->closeOn(close);
    const double xs[] = {-230, 0, 230};
    const char* heads[] = {"排名", "玩家昵称", "讨伐分数"};
    for (int k = 0; k < 3; ++k)
        gUI::label(p, {.name = "txtHead" + std::to_string(k + 1), .text = heads[k], .x = xs[k], .y = -420, .size = 28,
                       .colour = "yellow", .anchorX = 0.5});
    static const char* kTop[] = {"red", "deepYellow", "deepGreen"};
    auto list = gUI::createRowView({.width = 620, .height = 750, .rowHeight = 75, .rowNum = static_cast<int>(rows.size()),
                                    .createItemFunc = [rows, xs](gUI::RowGroup& row) {
                                        const int k = row.index;
                                        const auto& r = rows[static_cast<std::size_t>(k - 1)];
                                        const std::string colour = k <= 3 ? kTop[k - 1] : "";
                                        if (k <= 3) {
                                            named(fix::newImage(&row, "assets/image/other/yamen_medal" + std::to_string(k) + ".png",
                                                                xs[0] + 310, 37),
                                                  "imgMedal");
                                        } else {
                                            named(fix::newImage(&row, "assets/image/other/yamen_rankBadge.png", xs[0] + 310, 37),
                                                  "imgBadge");
                                            gUI::outlined(&row, {.name = "txtPos", .text = std::to_string(k), .x = xs[0] + 310,
                                                                 .y = 37, .size = 30, .colour = "yellow", .anchorX = 0.5});
                                        }
                                        gUI::label(&row, {.name = "txtName", .text = r.name, .x = xs[1] + 310, .y = 37,
                                                          .size = 26, .colour = colour, .anchorX = 0.5});
                                        gUI::label(&row, {.name = "txtScore", .text = r.score, .x = xs[2] + 310, .y = 37,
                                                          .size = 26, .colour = colour, .anchorX = 0.5});
                                    }});
    list->name = "rankList";
    p->insert(list);
    list->x = -310;
    list->y = -390;
    gUI::segments(p, {.name = "txtMine", .y = 420, .size = 26, .anchorX = 0.5},
                  {"昵称：", {userModel::data.nickName, "orange"}, "  排名：", {in["rank"].text(1), "green"},
                   "  讨伐分数：", {in["rank"].text(2), "green"}});
}

}  // namespace scene::map
