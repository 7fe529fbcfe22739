// The notice board of the first hub visit of a run, an accordion of the login's notices; when it
// closes (or when none is due) the tutorial and unlock-hint triggers.
#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/widget/ScrollView.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gGuide.h"
#include "gamelib/gHint.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_dialog.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/home/homeView.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "ui/module/button.h"
#include "ui/module/sprite9Image.h"

using nlohmann::json;

namespace scene::home {

namespace {

// The body box's height: 305, plus one point per width unit beyond 320.
double bodyHeight(const std::string& body) { return 305 + std::max(0, common::wlen(body) - 320); }

struct Board {
    std::shared_ptr<engine::widget::ScrollView> list;
    std::shared_ptr<engine::Group> rows;
    json notices;
};

void listNotices(const std::shared_ptr<Board>& b, std::size_t open) {
    auto& rows = *b->rows;
    while (rows.numChildren() > 0) rows.child(1)->removeSelf();
    double y = 0;
    std::weak_ptr<Board> weak = b;
    for (std::size_t i = 0; i < b->notices.size(); ++i) {
        const json& n = b->notices[i];
        auto row = engine::display::newGroup(&rows);
        row->name = "row" + std::to_string(i + 1);
        row->y = y;
        auto header = engine::display::newGroup(row.get());
        header->name = "gHeader";
        auto bg = engine::display::newImage(header.get(), "assets/image/bg/bg187.png");
        double headerH = 64;
        if (bg) {
            bg->anchorX = 0;
            bg->anchorY = 0;
            bg->xScale = 0.98;
            bg->name = "imgHeader";
            headerH = bg->height();
        }
        auto h1 = fix::newText({.parent = header.get(),
                                .text = reply::Value(n).text(1),
                                .x = 20,
                                .y = headerH / 2,
                                .fontSize = 28});
        h1->anchorX = 0;
        h1->name = "txtHead1";
        gColor::setColor(h1.get(), "orange");
        auto h2 = fix::newText({.parent = header.get(),
                                .text = reply::Value(n).text(2),
                                .x = 190,
                                .y = headerH / 2,
                                .fontSize = 28});
        h2->anchorX = 0;
        h2->name = "txtHead2";
        gColor::setColor(h2.get(), "black");
        double rowH = headerH;
        if (i + 1 == open) {
            const std::string text = reply::Value(n).text(3);
            const double bh = bodyHeight(text);
            auto box = ui::newSprite9Image({.path = "assets/image/box/box88.png", .width = 570, .height = bh,
                                            .anchorX = 0, .anchorY = 0, .y = headerH, .parent = row.get()});
            box->name = "imgBody";
            auto body = fix::newText({.parent = row.get(), .text = text, .x = 12, .y = headerH + 8, .width = 545,
                                      .height = 290, .fontSize = 26});
            body->anchorX = 0;
            body->anchorY = 0;
            body->name = "txtBody";
            gColor::setColor(body.get(), "black");
            rowH += bh;
        }
        const std::size_t k = i + 1;
        gFunc::setTap(header, [weak, k, open] {
            auto bb = weak.lock();
            if (!bb || !bb->rows || bb->rows->isDead()) return;
            gMusic::playEffect("button");
            listNotices(bb, k == open ? 0 : k);
        }, 0.98);
        gFunc::tapFields(header).view = ui::ScrollRef(b->list);
        y += rowH;
    }
    // Two headers up from the list's rest position (232 against the 360 inset of its layout).
    if (open == 6) b->list->scrollToPosition({.y = -128, .time = 500});
}

}  // namespace

void runStartTriggers(homeView& view) {
    gGuide::checkTrigger({1, 5, 8, 13});
    gHint::checkTrigger({2, 3}, view.owned([&view](int id) { view.createHint(id); }));
}

void showNoticeOrTriggers(homeView& view) {
    const json& notices = userModel::sceneData.gameNotice;
    if (runtimeData::data.hadHomeNotice || !notices.is_array() || notices.empty()) {
        runStartTriggers(view);
        return;
    }
    // The triggers wait for the board: they run when it has gone.
    auto dialog = gUI::openDialog({.parent = view.view().get(),
                                   .name = "noticeBoard",
                                   .maskAlpha = 0.5,
                                   .owner = view.owner(),
                                   .onClose = view.owned([&view] { runStartTriggers(view); })});
    auto panel = dialog->panel;
    auto bg = engine::display::newImage(panel.get(), "assets/image/bg/bg159.png");
    const double bgH = bg ? bg->height() : 720, bgW = bg ? bg->width() : 660;
    if (bg) bg->name = "imgBg";
    if (auto title = engine::display::newImage(panel.get(), "assets/image/title/title122.png", 0, -bgH / 2))
        title->name = "imgTitle";
    auto board = dialog->keep(std::make_shared<Board>());
    board->notices = notices;
    board->list = engine::widget::newScrollView({.parent = panel.get(), .x = 0, .y = 20, .width = 580, .height = 590,
                                                 .horizontalScrollDisabled = true, .hideBackground = true});
    board->list->name = "svNotice";
    board->rows = engine::display::newGroup(nullptr);
    board->rows->name = "gList";
    board->list->insert(board->rows);
    listNotices(board, 1);
    auto close = ui::newButton({.default_ = std::string("assets/image/button/btn7.png"),
                                .over = std::string("assets/image/button/btn7_over.png"), .parent = panel.get(),
                                .x = bgW / 2 - 20, .y = -bgH / 2 + 20});
    close->name = "btnClose";
    dialog->closeOn(close);
    runtimeData::data.hadHomeNotice = true;
}

}  // namespace scene::home
