// The court's other players: the notice board along the bottom of the hall with its challenges,
// the yamen ranking, and the servant picker that challenges and revenges share.
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_labels.h"
#include "model/propModel.h"
#include "model/servantCard.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "scene/map/yamenParts.h"
#include "scene/map/yamenTexts.h"
#include "scene/map/yamenView.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "ui/module/group.h"
#include "ui/module/listView.h"
#include "ui/module/maskLayer.h"
#include "ui/rows.h"
#include "util/numlib.h"

namespace scene::map {

namespace yamen {

// Image and number both sit at the group's own origin, so the group's x and y place the badge as a
// whole. List rows pass 0, 0 because their gPos already has its place.
std::shared_ptr<engine::Group> badge(engine::Group* parent, int64_t position, double x, double y) {
    auto g = ui::newGroup(parent);
    g->name = "gBadge";
    g->x = x;
    g->y = y;
    fix::newImage(g.get(), "assets/image/bg/yamen/yamen_badge.png")->name = "imgBadge";
    gUI::outlined(g.get(), {.name = "txtPos", .text = numlib::toText(position), .size = 32, .colour = "orange", .anchorX = 0.5});
    return g;
}

}  // namespace yamen

namespace {

constexpr double kBoardY = 1264;  // the board image's centre, along the bottom edge
// Left edge of the strip's texts; the title picture and the dots are measured from here as well.
constexpr double kStripX = 40;
constexpr const char* kRowButton = "assets/image/button/yamen_rowBtn.png";

// A player of the yamen ranking (assets/json/yamen/rankRow.json): the place's medal or badge is
// built into gPlace, a title picture into gTitle.
struct RankRowNodes : ui::Nodes {
    ui::Node<engine::Group> gPlace{this, "gPlace"};
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Group> gTitle{this, "gTitle"};
    ui::Node<engine::Text> txtOffice{this, "txtOffice"};
    ui::Node<engine::Text> txtScore{this, "txtScore"};
};

// Fills the row for place k, counted from 1. The same nodes may be filled again for another place,
// so what an earlier filling built is cleared and each visibility and colour is set afresh.
void fillRank(RankRowNodes& n, const yamen::RankRow& r, int k) {
    static const char* kTop[] = {"red", "deepYellow", "deepGreen"};
    // Past the medals the texts keep their own colour.
    const std::string colour = k <= 3 ? kTop[k - 1] : "lightWhite";
    common::cleanGroups(n.gPlace.get(), 0);
    common::cleanGroups(n.gTitle.get(), 0);
    auto* place = n.gPlace.get().get();
    if (k <= 3) {
        fix::newImage(place, "assets/image/other/yamen_medal" + std::to_string(k) + ".png")->name = "imgMedal";
    } else {
        fix::newImage(place, "assets/image/other/yamen_rankBadge.png")->name = "imgBadge";
        gUI::outlined(place, {.name = "txtPos", .text = numlib::toText(k), .size = 32, .colour = "yellow", .anchorX = 0.5});
    }
    n.txtName->setText(r.nickName);
    gUI::paintLabel(*n.txtName.get(), colour);
    // Three cases: a real title shows its picture, kNoTitleHonor shows the office in plain white,
    // and 0 shows the office in the colour of the row. If no picture can be made for a title, the
    // office text takes its place.
    const bool titled = r.honor != 0 && r.honor != userModel::kNoTitleHonor;
    std::shared_ptr<engine::Image> title = titled ? userModel::createHonorImg(r.honor) : nullptr;
    // Set in both directions, because an earlier player in this row may have hidden the text.
    n.txtOffice->isVisible = !title;
    if (title) {
        n.gTitle->insert(title);
        title->name = "imgTitle";
        title->xScale = title->yScale = 0.9;
    } else {
        n.txtOffice->setText(userModel::getOfficeName(r.officeLV));
        gUI::paintLabel(*n.txtOffice.get(), r.honor == 0 ? colour : "lightWhite");
    }
    n.txtScore->setText(numlib::toText(r.score));
    gUI::paintLabel(*n.txtScore.get(), colour);
}

}  // namespace

// Builds the closed board: image, strip and, if there are notices, the toggle with its arrow.
// Without notices it stays a bare board that cannot be opened.
std::shared_ptr<engine::Group> yamenView::createNoticeBoard(engine::Group* mainGroup) {
    auto board = ui::newGroup(mainGroup);
    board->name = "noticeBoard";
    // refreshBoard finds the board through this pointer and the strip by its name, so both must
    // exist before it is called.
    board_ = board;
    boardOpen_ = false;
    fix::newImage(board.get(), "assets/image/bg/yamen/yamen_board.png", 375, kBoardY)->name = "imgBoard";
    auto strip = ui::newGroup(board.get());
    strip->name = "gStrip";
    if (m()->data.noticeInfo.empty()) return board;
    refreshBoard(false);
    auto toggle = gUI::button({.parent = board.get(), .name = "btnBoardToggle", .image = "assets/image/button/yamen_board.png",
                               .x = 680, .y = kBoardY,
                               .onRelease = owned([this](const engine::Event&) { toggleBoard(); })});
    auto arrow = fix::newImage(board.get(), "assets/image/other/yamen_arrow.png", 600, kBoardY);
    arrow->name = "imgArrow";
    animations::upDownAction(arrow, {.time = 1000});
    return board;
}

// Redraws the strip alone: the entry condition while the list is open, the newest row in front of
// the list while it is closed. After the board has been removed, as challenge does, the call does
// nothing.
void yamenView::refreshBoard(bool open) {
    auto board = board_.lock();
    if (!board) return;
    auto strip = std::dynamic_pointer_cast<engine::Group>(board->findPath("gStrip"));
    if (!strip) return;
    // Cleared before the test for notices, so an emptied list also leaves an empty strip.
    common::cleanGroups(strip, 0);
    const auto& d = m()->data;
    if (open) {
        gUI::segments(strip.get(), {.name = "txtCondition", .x = kStripX, .y = kBoardY, .size = 26, .anchorX = 0},
                      {"上榜条件：击败≥", {numlib::toText(d.noticeConditions), "green"}, "名门客"});
        return;
    }
    if (d.noticeInfo.empty()) return;
    const auto& row = d.noticeInfo.front();
    auto name = gUI::label(strip.get(), {.name = "txtPoster", .text = row.name, .x = kStripX, .y = kBoardY - 40, .size = 26,
                                         .colour = posterColour(row)});
    if (auto title = showsHonour() ? userModel::createHonorImg(row.honor) : nullptr) {
        strip->insert(title);
        title->name = "imgTitle";
        // The title's x is its middle, hence the half width: with a name 120 wide and a title of
        // 80 it stands at 40 + 120 + 10 + 40 = 210, ten units behind the name.
        title->x = kStripX + name->width() + 10 + title->width() / 2;
        title->y = kBoardY - 40;
    }
    auto text = gUI::wrappedText(strip.get(), {.name = "txtNotice", .x = kStripX, .y = kBoardY - 18, .size = 26, .width = 440},
                                 yamen::noticeText(row, false));
    if (text->lineNum > 1) {
        // One line fits the strip; the rest is cut and the dots say so.
        for (std::size_t n = 1; n < text->lineObject.size(); ++n)
            for (const auto& piece : text->lineObject[n]) piece->isVisible = false;
        const auto& first = text->lineObject.front();
        // Finds the right edge of the first line. Pieces at 0 (300 wide) and 300 (130 wide) end at
        // 430, so the dots start at 470.
        double end = 0;
        for (const auto& piece : first) end = std::max(end, piece->x + piece->width());
        gUI::label(strip.get(), {.name = "txtMore", .text = "....", .x = kStripX + end, .y = kBoardY - 4, .size = 26,
                                 .colour = "green"});
    }
}

// Opens or closes the list. A mask over the screen holds off touches from the press until the
// slide ends, and boardOpen_ changes only then, so a press cannot meet a half open board.
void yamenView::toggleBoard() {
    gMusic::playEffect("button");
    auto board = board_.lock();
    // The mask's name doubles as the lock: while it is there, a further press is dropped.
    if (!board || nodes.gTop->findPath("boardBlocker")) return;
    auto blocker = ui::newMaskLayer(nodes.gTop.get().get());
    blocker->name = "boardBlocker";
    // Each way out of the steps below has to call this, or the mask stays and the screen takes no
    // more touches.
    auto lift = life::with(blocker, [](ui::MaskLayer& b) { b.removeSelf(); });
    auto strip = std::dynamic_pointer_cast<engine::Group>(board->findPath("gStrip"));
    auto arrow = board->findPath("imgArrow");
    if (boardOpen_) {
        if (strip) common::cleanGroups(strip, 0);
        auto panel = board->findPath("boardList");
        // Puts the board back to its closed state: strip, panel, arrow and flag. The mask goes
        // last, when a new press finds all of it in order.
        auto done = owned([this, lift, arrow] {
            refreshBoard(false);
            if (auto b = board_.lock())
                if (auto p = b->findPath("boardList")) p->removeSelf();
            if (arrow) arrow->rotation = 0;
            boardOpen_ = false;
            lift();
        });
        // With no panel there is no slide to wait for, so the clean-up runs at once.
        if (!panel) {
            done();
            return;
        }
        engine::transition::to(panel, {.props = {{"y", 1334}}, .time = 100, .onComplete = done});
        return;
    }
    // The notices are asked for at each opening, and the panel is built from the rows of that
    // reply.
    m()->reqNotice(
        owned([this, lift, strip, arrow](bool hasRows) {
            if (strip) common::cleanGroups(strip, 0);
            // The last notice may have gone since the board was drawn. Unless this hall opens an
            // empty board, the whole screen is drawn anew, and createNoticeBoard then leaves out
            // the toggle.
            if (!hasRows && !opensEmptyBoard()) {
                lift();
                refreshMain();
                return;
            }
            auto panel = buildNoticeList();
            if (!panel) {
                lift();
                return;
            }
            // The panel is laid out in screen coordinates: 1334 puts it one screen height down,
            // and y 0 is its final place.
            panel->y = 1334;
            engine::transition::to(panel, {.props = {{"y", 0}}, .time = 100, .onComplete = owned([this, lift, arrow] {
                                               lift();
                                               boardOpen_ = true;
                                               refreshBoard(true);
                                               if (arrow) arrow->rotation = 180;
                                           })});
        }),
        // Refused or lost: the board stays closed and the screen takes touches again.
        lift);
}

// The player's own notice gets no challenge button in fillNotice.
bool yamenView::mayChallenge(const yamen::Notice& row) const {
    return row.userID != userModel::data.userID;
}

// Builds the panel under the board and returns it for toggleBoard to slide in; null if the board
// is gone. The optional blocks are stacked from the top, and the list takes the space after them.
std::shared_ptr<engine::Group> yamenView::buildNoticeList() {
    auto board = board_.lock();
    if (!board) return nullptr;
    const auto& d = m()->data;
    auto layer = ui::newGroup(nullptr);
    layer->name = "boardList";
    board->insert(layer);
    // Under the board itself, so that the toggle stays in reach over the mask.
    layer->toBack();
    ui::newMaskLayer(layer.get(), 0.6)->name = "mask";
    fix::newImage(layer.get(), "assets/image/bg/yamen/yamen_boardPanel.png", 375, 670)->name = "imgPanel";
    // The y at which the next block starts; each block that is shown moves it down by its own
    // height.
    double top = 200;
    const bool last = showsLastChallenge() && d.lastChallengeID != 0;
    if (last) {
        auto last = ui::newGroup(layer.get());
        last->name = "lastChallenge";
        fix::newImage(last.get(), "assets/image/title/yamen_lastChallenge.png", 170, top + 40)->name = "imgTitle";
        gUI::label(last.get(), {.name = "txtName", .text = d.lastChallengeName, .x = 330, .y = top + 40, .size = 26, .colour = "orange"});
        // Copied out of the model, so the button keeps the player shown here even if the data
        // changes later.
        const int64_t id = d.lastChallengeID;
        gUI::button({.parent = last.get(), .name = "btnChallenge", .text = "挑战", .size = 26, .x = 600, .y = top + 40,
                     .onRelease = owned([this, id](const engine::Event&) {
                         gMusic::playEffect("button");
                         // The place on the board is looked up at the press, not when the panel is
                         // built, because this player may have no row there.
                         challenge(id, m()->getNoticeInfoIndex(id));
                     })});
        top += 90;
    }
    if (d.killInfo) {
        auto head = ui::newGroup(layer.get());
        head->name = "killInfo";
        fix::newImage(head.get(), "assets/image/bg/yamen/yamen_headline.png", 375, top + 30)->name = "imgStrip";
        auto horn = fix::newImage(head.get(), "assets/image/other/yamen_horn.png", 80, top + 30);
        horn->name = "imgHorn";
        animations::breathingScale(horn, {.showScale = 1, .hideScale = 0.8, .time = 800});
        gUI::segments(head.get(), {.name = "txtHeadline", .x = 130, .y = top + 30, .size = 23},
                      {{d.killInfo->name, headlineColours(*d.killInfo).first}, " 连续击杀 ",
                       {d.killInfo->beatenName, headlineColours(*d.killInfo).second}, " " + numlib::toText(d.killInfo->count) + "次"});
        top += 70;
    }
    // The last challenge takes 90 units above, and the list gives up the same 90, so its foot does
    // not move: 200 + 920 and 290 + 830 both end at 1120. The headline moves the foot to 1190 in
    // either case.
    const double height = last ? 830 : 920;
    // A copy, which the row filler keeps: a later reply that replaces noticeInfo cannot pull the
    // rows away from a list still on screen.
    const auto rows = d.noticeInfo;
    auto list = ui::newListView({.name = "noticeList", .width = 710, .height = height, .cellHeight = 200,
                                 .count = static_cast<int>(rows.size()), .rowName = "notice"},
                                ui::RowTemplate<NoticeRowNodes>{"assets/json/yamen/noticeRow.json",
                                                                owned([this, rows](ui::Row<NoticeRowNodes>& row, int k) {
                                                                    fillNotice(row.nodes, rows[static_cast<std::size_t>(k - 1)], k);
                                                                })});
    layer->insert(list);
    list->x = 375;
    // The list is placed by its centre, so half its height is added to the top edge.
    list->y = top + height / 2;
    return layer;
}

// Fills the row for notice k, counted from 1. The four groups are emptied first, since the nodes
// may still hold another notice.
void yamenView::fillNotice(NoticeRowNodes& n, const yamen::Notice& notice, int k) {
    common::cleanGroups(n.gPos.get(), 0);
    common::cleanGroups(n.gTitle.get(), 0);
    common::cleanGroups(n.gNotice.get(), 0);
    common::cleanGroups(n.gAction.get(), 0);
    yamen::badge(n.gPos.get().get(), k, 0, 0);
    n.txtName->setText(notice.name);
    gUI::paintLabel(*n.txtName.get(), posterColour(notice));
    if (auto title = showsHonour() ? userModel::createHonorImg(notice.honor) : nullptr) {
        n.gTitle->insert(title);
        title->name = "imgTitle";
        // Sets the title's left edge at the end of the name: a name of 100 and a title of 60 give
        // x 130.
        title->x = n.txtName->width() + title->width() / 2;
    }
    gUI::wrappedText(n.gNotice.get().get(), {.name = "txtNotice", .size = 26, .colour = "grayYellow", .width = 690},
                     yamen::noticeText(notice, true));
    n.txtTime->setText("时间：" + notice.date);
    // gAction was emptied above, so a row without a challenge does not keep the button of the
    // notice it held before.
    if (!mayChallenge(notice)) return;
    gUI::button({.parent = n.gAction.get().get(), .name = "btnChallenge", .image = kRowButton, .text = "挑战", .size = 26,
                 .onRelease = owned([this, id = notice.userID, k](const engine::Event&) {
                     gMusic::playEffect("button");
                     challenge(id, k);
                 })});
}

// The way into a fight: choose a servant, tell the server, then leave the board for the view
// before the fight. It starts only while no servant is fighting already.
void yamenView::challenge(int64_t userID, std::optional<int> index) {
    if (m()->data.haveAccept == 1) {
        gUI::toast("已有门客正在战斗中！");
        return;
    }
    auto board = board_.lock();
    if (!board) return;
    createServantPicker(board.get(), owned([this, userID, index](int64_t servantID) {
                                          // A player without a row on the board is sent with index
                                          // 0; the rows of fillNotice send their place from 1.
                                          m()->reqReady({.fightType = yamen::kChallenge, .enemyUserID = userID,
                                                         .servantID = servantID, .index = index.value_or(0)},
                                                        owned([this] {
                                                            // The picker was opened as a child of the board, so
                                                            // removing the board takes both away before the next
                                                            // view is built.
                                                            if (auto b = board_.lock()) b->removeSelf();
                                                            preFightView();
                                                        }));
                                      }),
                                      1);
}

// Lists the player's servants and hands the id of the chosen one to pick; what follows is up to
// the caller. Mode 1 words the buttons as a challenge, any other value as revenge.
void yamenView::createServantPicker(engine::Group* parent, std::function<void(int64_t)> pick, int mode) {
    auto picker = yamen::pickerDialog(parent, "servantPicker", "assets/image/title/yamen_picker.png");
    auto* box = picker->panel.get();
    gUI::label(box, {.name = "txtCondition", .text = "出使条件：门客等级达到60级", .x = -320, .y = -380, .size = 24});
    const auto token = propModel::heldRecord(static_cast<int>(yamen::tokenOf(yamen::kChallenge)));
    gUI::segments(box, {.name = "txtToken", .x = 320, .y = -380, .size = 24, .anchorX = 1},
                  {token.name + "：", {numlib::toText(token.number), "green"}});
    // Order and sent servants are fixed when the picker opens. The row filler holds its own
    // copies, as it runs after this function has returned.
    const auto order = m()->getServantOrder();
    const auto sent = m()->isBattle();
    const std::string verb = mode == 1 ? "挑战" : "复仇";
    auto list = ui::newListView({.name = "pickList", .width = 650, .height = 760, .cellHeight = 180,
                                 .count = static_cast<int>(order.size()), .rowName = "pick"},
                                ui::RowTemplate<yamen::PickerRowNodes>{yamen::kPickerRow, [order, sent, verb, pick](yamen::PickerRow& row, int k) {
                                    const int64_t id = order[static_cast<std::size_t>(k - 1)];
                                    yamen::servantLines(row.nodes, id);
                                    // A servant already in the sent set gets the mark instead of a
                                    // button, so it cannot be picked again.
                                    yamen::pickerAction(row.nodes, sent.count(id) > 0, "btnPick", kRowButton, verb, [pick, id] {
                                        if (pick) pick(id);
                                    });
                                }});
    box->insert(list);
    list->y = 30;
}

namespace yamen {

// Gives the empty frame with title and working close button; the caller adds its content to the
// dialog's panel. The box image goes in first so that the rest is drawn over it.
std::shared_ptr<gUI::Dialog> pickerDialog(engine::Group* parent, const std::string& name, const std::string& titlePath) {
    auto dialog = gUI::openDialog({.parent = parent, .name = name, .maskAlpha = 0.6});
    auto* box = dialog->panel.get();
    fix::newImage(box, "assets/image/bg/yamen/yamen_pickerBox.png")->name = "imgBox";
    fix::newImage(box, titlePath, 0, -440)->name = "imgTitle";
    dialog->closeOn(gUI::closeButton(box, 330, -450));
    return dialog;
}

// Sets the right side of a row: either the sent mark or a button, not both. The group is emptied
// first, or a refilled row would keep the button, and with it the servant, of its earlier filling.
void pickerAction(PickerRowNodes& row, bool sent, const std::string& name, const std::string& image, const std::string& verb,
                  std::function<void()> onPick) {
    common::cleanGroups(row.gAction.get(), 0);
    row.txtSent->isVisible = sent;
    if (sent) return;
    gUI::button({.parent = row.gAction.get().get(), .name = name, .image = image, .text = verb, .size = 26,
                 .onRelease = [onPick = std::move(onPick)](const engine::Event&) {
                     gMusic::playEffect("button");
                     if (onPick) onPick();
                 }});
}

// Fills the servant's side of a row and tells whether the player has that servant. If not, the
// background and name are hidden and the emptied groups leave the row blank; the sent mark and
// button belong to pickerAction.
bool servantLines(PickerRowNodes& row, int64_t servantID) {
    common::cleanGroups(row.gHead.get(), 0);
    for (auto* line : {&row.gLine1, &row.gLine2, &row.gLine3}) common::cleanGroups(line->get(), 0);
    auto& servants = userModel::data.servants;
    auto it = servants.find(static_cast<int>(servantID));
    const bool known = it != servants.end();
    // Set for both outcomes, so a row hidden for a missing servant shows again when it is filled
    // for one the player has.
    row.imgRowBg->isVisible = known;
    row.txtName->isVisible = known;
    if (!known) return false;
    auto& s = it->second;
    // The picture is optional: without one the row still gets its name and figures.
    if (auto head = servantModel::createHead(static_cast<int>(servantID))) {
        row.gHead->insert(head);
        head->name = "imgHead";
    }
    row.txtName->setText(servantModel::getName(static_cast<int>(servantID)));
    gUI::segments(row.gLine1.get().get(), {.name = "txtLevel", .size = 24}, {"等级：", {numlib::toText(s.lv), "green"}});
    gUI::segments(row.gLine2.get().get(), {.name = "txtBook", .size = 24},
                  {"资质：", {numlib::toText(static_cast<int64_t>(s.getBookTotalAttr())), "green"}});
    gUI::segments(row.gLine3.get().get(), {.name = "txtAttr", .size = 24}, {"属性：", {numlib::toText(s.getTotalAttr()), "green"}});
    return true;
}

}  // namespace yamen

// The dialog is built in the callback of the request, so the ranking and the player's own place
// are read from the model after the reply.
void yamenView::createYamenRankView() {
    m()->reqRank(owned([this] {
        auto dialog = gUI::openDialog({.parent = nodes.gTop.get().get(), .name = "rankPanel", .maskAlpha = 0.7, .owner = owner()});
        auto* p = dialog->panel.get();
        fix::newImage(p, "assets/image/bg/yamen/yamen_rankBox.png")->name = "imgBox";
        fix::newImage(p, "assets/image/title/yamen_rank.png", 0, -490)->name = "imgTitle";
        // The columns of the rows (assets/json/yamen/rankRow.json).
        const double xs[] = {-250, -100, 70, 230};
        const char* heads[] = {"排名", "玩家昵称", "官品", "衙门分数"};
        for (int k = 0; k < 4; ++k)
            gUI::label(p, {.name = "txtHead" + std::to_string(k + 1), .text = heads[k], .x = xs[k], .y = -420, .size = 28,
                           .colour = "yellow", .anchorX = 0.5});
        // Copied for the row filler, which outlives this callback and must not depend on the model
        // keeping the same list.
        const auto rows = m()->data.playerRank;
        auto list = ui::newListView({.name = "rankList", .width = 630, .height = 750, .cellHeight = 70,
                                     .count = static_cast<int>(rows.size()), .rowName = "rank"},
                                    ui::RowTemplate<RankRowNodes>{"assets/json/yamen/rankRow.json", [rows](ui::Row<RankRowNodes>& row, int k) {
                                        fillRank(row.nodes, rows[static_cast<std::size_t>(k - 1)], k);
                                    }});
        p->insert(list);
        list->y = -10;
        const auto& d = m()->data;
        // The player's own line comes from myRank and myScore rather than the list, so it is there
        // for a player outside the listed places too.
        gUI::segments(p, {.name = "txtMine", .x = 0, .y = 420, .size = 26, .anchorX = 0.5},
                      {"昵称：", {userModel::data.nickName, "orange"}, "  排名：", {numlib::toText(d.myRank), "green"}, "  衙门分数：",
                       {numlib::toText(d.myScore), "green"}});
        dialog->closeOn(gUI::closeButton(p, 320, -500));
    }));
}

}  // namespace scene::map
