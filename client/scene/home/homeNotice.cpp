// The notice board of the first hub visit of a run, an accordion of the login's notices; when it
// closes (or when none is due) the tutorial and unlock-hint triggers.
#include <nlohmann/json.hpp>

#include "data/runtimeData.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "gamelib/gFunc.h"
#include "gamelib/gGuide.h"
#include "gamelib/gHint.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_dialog.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/home/homeView.h"
#include "tools/common.h"
#include "tools/life.h"
#include "ui/module/button.h"
#include "ui/module/sprite9Image.h"
#include "ui/rows.h"

using nlohmann::json;

namespace scene::home {

namespace {

constexpr double kHeaderH = 64;  // the header picture's height

// The body box's height: 305, plus one point per width unit beyond 320.
double bodyHeight(const std::string& body) { return 305 + std::max(0, common::wlen(body) - 320); }

// A notice's header (assets/json/notice/noticeRow.json); the open notice's row adds its body
// (noticeOpenRow.json).
struct NoticeRowNodes : ui::Nodes {
    ui::Node<engine::Group> gHeader{this, "gHeader"};
    ui::Node<engine::Text> txtHead1{this, "gHeader/txtHead1"};
    ui::Node<engine::Text> txtHead2{this, "gHeader/txtHead2"};
};
struct NoticeOpenRowNodes : NoticeRowNodes {
    ui::Node<ui::Sprite9Image> imgBody{this, "imgBody"};
    ui::Node<engine::Text> txtBody{this, "txtBody"};
};

struct Board {
    std::shared_ptr<ui::ListView> list;
    json notices;
    int open = 1;  // the open notice, 0 for none
};

// Opens notice k, or closes it when it is the open one.
void toggle(Board& b, int k) {
    gMusic::playEffect("button");
    b.open = k == b.open ? 0 : k;
    b.list->refillAll();
    // Two headers up from the list's rest position (232 against the 360 inset of its layout).
    if (b.open == 6) b.list->scrollToPosition({.y = -128, .time = 500});
}

template <class N>
void fillHeader(const std::weak_ptr<Board>& weak, const Board& b, ui::Row<N>& row, int k) {
    const reply::Value n(b.notices[static_cast<std::size_t>(k - 1)]);
    row.nodes.txtHead1->setText(n.text(1));
    row.nodes.txtHead2->setText(n.text(2));
    const engine::ObjectPtr header = row.nodes.gHeader.get();
    auto list = ui::listOf(row);
    gFunc::setTap(header, life::with(list, weak, [k](ui::ListView&, Board& bb) { toggle(bb, k); }), 0.98);
    gFunc::tapFields(header).view = ui::ScrollRef(list);
}

std::shared_ptr<ui::ListView> listNotices(const std::shared_ptr<Board>& b, engine::Group* parent) {
    // The board's state lives with the dialog; the list only looks at it while the list is there.
    std::weak_ptr<Board> weak = b;
    auto list = ui::newListView(
        {.name = "svNotice", .width = 580, .height = 590, .count = static_cast<int>(b->notices.size()),
         .rowName = "row", .rowsName = "gList",
         .heightOf = [weak](int k) {
             auto bb = weak.lock();
             if (!bb || k != bb->open) return kHeaderH;
             return kHeaderH + bodyHeight(reply::Value(bb->notices[static_cast<std::size_t>(k - 1)]).text(3));
         }},
        ui::RowKinds{.kinds = {ui::RowTemplate<NoticeRowNodes>{"assets/json/notice/noticeRow.json",
                                                               life::with(weak, [weak](Board& bb, ui::Row<NoticeRowNodes>& row, int k) {
                                                                   fillHeader(weak, bb, row, k);
                                                               })},
                               ui::RowTemplate<NoticeOpenRowNodes>{
                                   "assets/json/notice/noticeOpenRow.json",
                                   life::with(weak, [weak](Board& bb, ui::Row<NoticeOpenRowNodes>& row, int k) {
                                       fillHeader(weak, bb, row, k);
                                       const std::string text =
                                           reply::Value(bb.notices[static_cast<std::size_t>(k - 1)]).text(3);
                                       row.nodes.imgBody->setHeight(bodyHeight(text));
                                       row.nodes.txtBody->setText(text);
                                   })}},
                     .kindOf = [weak](int k) {
                         auto bb = weak.lock();
                         return bb && k == bb->open ? 2 : 1;
                     }});
    parent->insert(list);
    list->y = 20;
    return list;
}

}  // namespace

void runStartTriggers(homeView& view) {
    gGuide::checkTrigger({1, 5, 8, 13});
    gHint::checkTrigger({2, 3}, view.owned([&view](int id) { view.createHint(id); }));
}

namespace {

constexpr const char* kBoardBg = "assets/image/bg/bg159.png";
constexpr const char* kBoardTitle = "assets/image/title/title122.png";

bool boardDue() {
    const json& notices = userModel::sceneData.gameNotice;
    return !runtimeData::data.hadHomeNotice && notices.is_array() && !notices.empty();
}

}  // namespace

std::vector<std::string> noticeImages() {
    if (!boardDue()) return {};
    return {kBoardBg, kBoardTitle};
}

void showNoticeOrTriggers(homeView& view) {
    const json& notices = userModel::sceneData.gameNotice;
    if (!boardDue()) {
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
    auto bg = engine::display::newImage(panel.get(), kBoardBg);
    const double bgH = bg ? bg->height() : 720, bgW = bg ? bg->width() : 660;
    if (bg) bg->name = "imgBg";
    if (auto title = engine::display::newImage(panel.get(), kBoardTitle, 0, -bgH / 2))
        title->name = "imgTitle";
    auto board = dialog->keep(std::make_shared<Board>());
    board->notices = notices;
    board->list = listNotices(board, panel.get());
    auto close = ui::newButton({.default_ = std::string("assets/image/button/btn7.png"),
                                .over = std::string("assets/image/button/btn7_over.png"), .parent = panel.get(),
                                .x = bgW / 2 - 20, .y = -bgH / 2 + 20});
    close->name = "btnClose";
    dialog->closeOn(close);
    runtimeData::data.hadHomeNotice = true;
}

}  // namespace scene::home
