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
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

namespace scene::map {

namespace yamen {

std::shared_ptr<ui::MultiText> wrappedText(engine::Group* parent, const WrappedOptions& o) {
    std::vector<ui::MultiTextEntry> entries;
    const engine::Color base = *gColor::getColor(o.colour);
    for (const auto& p : o.pieces) {
        const engine::Color* c = p.colour.empty() ? nullptr : gColor::getColor(p.colour);
        entries.emplace_back(p.text, c ? *c : base);
    }
    auto t = ui::newMultiText({.texts = entries, .width = o.width, .size = o.size, .yDis = 4, .defaultColor = base});
    t->name = o.name;
    parent->insert(t);
    t->x = o.x;
    t->y = o.y;
    return t;
}

std::shared_ptr<ui::CusScrollView> rowList(engine::Group* parent, const RowListOptions& o) {
    auto list = ui::newCusScrollView({.width = o.width, .height = o.height, .horizontalScrollDisabled = true});
    list->name = o.name;
    parent->insert(list);
    list->x = o.x;
    list->y = o.y;
    double top = 0;
    for (int k = 1; k <= o.count; ++k) {
        const double h = o.height_of ? o.height_of(k) : o.rowHeight;
        auto row = ui::newGroup(nullptr);
        row->name = o.rowName + std::to_string(k);
        list->insert(row);
        row->x = o.width / 2;
        row->y = top;
        o.fill(*row, k, h);
        top += h;
    }
    list->setContentSize(o.width, top);
    return list;
}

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
constexpr double kStripX = 40;
constexpr const char* kRowButton = "assets/image/button/yamen_rowBtn.png";

}  // namespace

std::shared_ptr<engine::Group> yamenView::createNoticeBoard(engine::Group* mainGroup) {
    auto board = ui::newGroup(mainGroup);
    board->name = "noticeBoard";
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

void yamenView::refreshBoard(bool open) {
    auto board = board_.lock();
    if (!board) return;
    auto strip = std::dynamic_pointer_cast<engine::Group>(board->findPath("gStrip"));
    if (!strip) return;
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
        title->x = kStripX + name->width() + 10 + title->width() / 2;
        title->y = kBoardY - 40;
    }
    auto text = yamen::wrappedText(strip.get(), {.name = "txtNotice", .pieces = yamen::noticeText(row, false), .width = 440,
                                                 .size = 26, .colour = "lightWhite", .x = kStripX, .y = kBoardY - 18});
    if (text->lineNum > 1) {
        // One line fits the strip; the rest is cut and the dots say so.
        for (std::size_t n = 1; n < text->lineObject.size(); ++n)
            for (const auto& piece : text->lineObject[n]) piece->isVisible = false;
        const auto& first = text->lineObject.front();
        double end = 0;
        for (const auto& piece : first) end = std::max(end, piece->x + piece->width());
        gUI::label(strip.get(), {.name = "txtMore", .text = "....", .x = kStripX + end, .y = kBoardY - 4, .size = 26,
                                 .colour = "green"});
    }
}

void yamenView::toggleBoard() {
    gMusic::playEffect("button");
    auto board = board_.lock();
    if (!board || nodes.gTop->findPath("boardBlocker")) return;
    auto blocker = ui::newMaskLayer(nodes.gTop.get().get());
    blocker->name = "boardBlocker";
    auto lift = life::with(blocker, [](ui::MaskLayer& b) { b.removeSelf(); });
    auto strip = std::dynamic_pointer_cast<engine::Group>(board->findPath("gStrip"));
    auto arrow = board->findPath("imgArrow");
    if (boardOpen_) {
        if (strip) common::cleanGroups(strip, 0);
        auto panel = board->findPath("boardList");
        auto done = owned([this, lift, arrow] {
            refreshBoard(false);
            if (auto b = board_.lock())
                if (auto p = b->findPath("boardList")) p->removeSelf();
            if (arrow) arrow->rotation = 0;
            boardOpen_ = false;
            lift();
        });
        if (!panel) {
            done();
            return;
        }
        engine::transition::to(panel, {.props = {{"y", 1334}}, .time = 100, .onComplete = done});
        return;
    }
    m()->reqNotice(
        owned([this, lift, strip, arrow](bool hasRows) {
            if (strip) common::cleanGroups(strip, 0);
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

bool yamenView::mayChallenge(const yamen::Notice& row) const {
    return row.userID != userModel::data.userID;
}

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
    double top = 200;
    const bool last = showsLastChallenge() && d.lastChallengeID != 0;
    if (last) {
        auto last = ui::newGroup(layer.get());
        last->name = "lastChallenge";
        fix::newImage(last.get(), "assets/image/title/yamen_lastChallenge.png", 170, top + 40)->name = "imgTitle";
        gUI::label(last.get(), {.name = "txtName", .text = d.lastChallengeName, .x = 330, .y = top + 40, .size = 26, .colour = "orange"});
        const int64_t id = d.lastChallengeID;
        gUI::button({.parent = last.get(), .name = "btnChallenge", .text = "挑战", .size = 26, .x = 600, .y = top + 40,
                     .onRelease = owned([this, id](const engine::Event&) {
                         gMusic::playEffect("button");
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
    const double height = last ? 830 : 920;
    const auto rows = d.noticeInfo;
    yamen::rowList(layer.get(), {.name = "noticeList", .width = 710, .height = height, .rowHeight = 200,
                                 .count = static_cast<int>(rows.size()), .rowName = "notice", .x = 375,
                                 .y = top + height / 2,
                                 .fill = owned([this, rows](engine::Group& row, int k, double) {
                                     const auto& n = rows[static_cast<std::size_t>(k - 1)];
                                     yamen::badge(&row, k, -315, 40);
                                     auto name = gUI::label(&row, {.name = "txtName", .text = n.name, .x = -270, .y = 40,
                                                                   .size = 26, .colour = posterColour(n)});
                                     if (auto title = showsHonour() ? userModel::createHonorImg(n.honor) : nullptr) {
                                         row.insert(title);
                                         title->name = "imgTitle";
                                         title->x = -260 + name->width() + title->width() / 2;
                                         title->y = 40;
                                     }
                                     yamen::wrappedText(&row, {.name = "txtNotice", .pieces = yamen::noticeText(n, true),
                                                               .width = 690, .size = 26, .colour = "grayYellow", .x = -345, .y = 72});
                                     gUI::label(&row, {.name = "txtTime", .text = "时间：" + n.date, .x = -345, .y = 170,
                                                       .size = 22, .colour = "grayYellow"});
                                     fix::newImage(&row, "assets/image/other/yamen_line.png", 0, 198)->name = "imgLine";
                                     if (!mayChallenge(n)) return;
                                     const int64_t id = n.userID;
                                     gUI::button({.parent = &row, .name = "btnChallenge", .image = kRowButton, .text = "挑战", .size = 26, .x = 260,
                                                  .y = 40, .onRelease = owned([this, id, k](const engine::Event&) {
                                                      gMusic::playEffect("button");
                                                      challenge(id, k);
                                                  })});
                                 })});
    return layer;
}

void yamenView::challenge(int64_t userID, std::optional<int> index) {
    if (m()->data.haveAccept == 1) {
        gUI::toast("已有门客正在战斗中！");
        return;
    }
    auto board = board_.lock();
    if (!board) return;
    auto picker = createServantPicker(owned([this, userID, index](int64_t servantID) {
                                          m()->reqReady({.fightType = yamen::kChallenge, .enemyUserID = userID,
                                                         .servantID = servantID, .index = index.value_or(0)},
                                                        owned([this] {
                                                            if (auto b = board_.lock()) b->removeSelf();
                                                            preFightView();
                                                        }));
                                      }),
                                      1);
    board->insert(picker);
}

std::shared_ptr<engine::Group> yamenView::createServantPicker(std::function<void(int64_t)> pick, int mode) {
    auto picker = yamen::pickerBox("servantPicker", "assets/image/title/yamen_picker.png");
    auto* box = picker.box.get();
    gUI::label(box, {.name = "txtCondition", .text = "出使条件：门客等级达到60级", .x = -320, .y = -380, .size = 24});
    const auto token = propModel::heldRecord(static_cast<int>(yamen::tokenOf(yamen::kChallenge)));
    gUI::segments(box, {.name = "txtToken", .x = 320, .y = -380, .size = 24, .anchorX = 1},
                  {token.name + "：", {numlib::toText(token.number), "green"}});
    const auto order = m()->getServantOrder();
    const auto sent = m()->isBattle();
    const std::string verb = mode == 1 ? "挑战" : "复仇";
    yamen::rowList(box, {.name = "pickList", .width = 650, .height = 760, .rowHeight = 180,
                         .count = static_cast<int>(order.size()), .rowName = "pick", .x = 0, .y = 30,
                         .fill = [order, sent, verb, pick](engine::Group& row, int k, double h) {
                             const int64_t id = order[static_cast<std::size_t>(k - 1)];
                             yamen::pickerRow(row, {.servantID = id, .height = h, .sent = sent.count(id) > 0,
                                                    .image = kRowButton, .verb = verb, .onPick = [pick, id] {
                                                        if (pick) pick(id);
                                                    }});
                         }});
    return picker.layer;
}

namespace yamen {

Picker pickerBox(const std::string& name, const std::string& titlePath) {
    auto layer = ui::newGroup(nullptr);
    layer->name = name;
    ui::newMaskLayer(layer.get(), 0.6)->name = "mask";
    auto box = ui::newGroup(layer.get());
    box->name = "box";
    box->x = 375;
    box->y = 667;
    fix::newImage(box.get(), "assets/image/bg/yamen/yamen_pickerBox.png")->name = "imgBox";
    fix::newImage(box.get(), titlePath, 0, -440)->name = "imgTitle";
    auto close = gUI::closeButton(box.get(), 330, -450);
    close->_onRelease = [box = std::weak_ptr<engine::Group>(box),
                         removeLayer = life::with(layer, [](engine::Group& l) { l.removeSelf(); })](const engine::Event&) {
        gMusic::playEffect("button");
        if (auto b = box.lock()) animations::popOut(b, {.onComplete = removeLayer});
    };
    animations::popIn(box);
    return {layer, box};
}

void pickerRow(engine::Group& row, const PickerRow& o) {
    servantLines(row, o.servantID, o.height);
    if (o.sent) {
        gUI::label(&row, {.name = "txtSent", .text = "已出使", .x = 230, .y = o.height / 2, .size = 28, .colour = "red",
                          .anchorX = 0.5});
        return;
    }
    gUI::button({.parent = &row, .name = "btnPick", .image = o.image, .text = o.verb, .size = 26, .x = 230, .y = o.height / 2,
                 .onRelease = [onPick = o.onPick](const engine::Event&) {
                     gMusic::playEffect("button");
                     if (onPick) onPick();
                 }});
}

void servantLines(engine::Group& row, int64_t servantID, double h) {
    auto& servants = userModel::data.servants;
    auto it = servants.find(static_cast<int>(servantID));
    if (it == servants.end()) return;
    auto& s = it->second;
    fix::newImage(&row, "assets/image/other/yamen_rowBg.png", 0, h / 2)->name = "imgRowBg";
    auto head = servantModel::createHead(static_cast<int>(servantID));
    if (head) {
        row.insert(head);
        head->name = "imgHead";
        head->x = -240;
        head->y = h / 2;
    }
    gUI::label(&row, {.name = "txtName", .text = servantModel::getName(static_cast<int>(servantID)), .x = -150, .y = h / 2 - 50,
                      .size = 26, .colour = "orange"});
    gUI::segments(&row, {.name = "txtLevel", .x = -150, .y = h / 2 - 12, .size = 24}, {"等级：", {numlib::toText(s.lv), "green"}});
    gUI::segments(&row, {.name = "txtBook", .x = -150, .y = h / 2 + 22, .size = 24},
                  {"资质：", {numlib::toText(static_cast<int64_t>(s.getBookTotalAttr())), "green"}});
    gUI::segments(&row, {.name = "txtAttr", .x = -150, .y = h / 2 + 56, .size = 24}, {"属性：", {numlib::toText(s.getTotalAttr()), "green"}});
}

}  // namespace yamen

void yamenView::createYamenRankView() {
    m()->reqRank(owned([this] {
        auto dialog = gUI::openDialog({.parent = nodes.gTop.get().get(), .name = "rankPanel", .maskAlpha = 0.7, .owner = owner()});
        auto* p = dialog->panel.get();
        fix::newImage(p, "assets/image/bg/yamen/yamen_rankBox.png")->name = "imgBox";
        fix::newImage(p, "assets/image/title/yamen_rank.png", 0, -490)->name = "imgTitle";
        const double xs[] = {-250, -100, 70, 230};
        const char* heads[] = {"排名", "玩家昵称", "官品", "衙门分数"};
        for (int k = 0; k < 4; ++k)
            gUI::label(p, {.name = "txtHead" + std::to_string(k + 1), .text = heads[k], .x = xs[k], .y = -420, .size = 28,
                           .colour = "yellow", .anchorX = 0.5});
        const auto rows = m()->data.playerRank;
        static const char* kTop[] = {"red", "deepYellow", "deepGreen"};
        yamen::rowList(p, {.name = "rankList", .width = 630, .height = 750, .rowHeight = 70,
                           .count = static_cast<int>(rows.size()), .rowName = "rank", .x = 0, .y = -10,
                           .fill = [rows, xs](engine::Group& row, int k, double) {
                               const auto& r = rows[static_cast<std::size_t>(k - 1)];
                               const std::string colour = k <= 3 ? kTop[k - 1] : "";
                               if (k <= 3) {
                                   fix::newImage(&row, "assets/image/other/yamen_medal" + std::to_string(k) + ".png", xs[0], 35)
                                       ->name = "imgMedal";
                               } else {
                                   fix::newImage(&row, "assets/image/other/yamen_rankBadge.png", xs[0], 35)->name = "imgBadge";
                                   gUI::outlined(&row, {.name = "txtPos", .text = numlib::toText(k), .x = xs[0], .y = 35, .size = 32,
                                                        .colour = "yellow", .anchorX = 0.5});
                               }
                               gUI::label(&row, {.name = "txtName", .text = r.nickName, .x = xs[1], .y = 35, .size = 28,
                                                 .colour = colour, .anchorX = 0.5});
                               const bool titled = r.honor != 0 && r.honor != userModel::kNoTitleHonor;
                               std::shared_ptr<engine::Image> title = titled ? userModel::createHonorImg(r.honor) : nullptr;
                               if (title) {
                                   row.insert(title);
                                   title->name = "imgTitle";
                                   title->xScale = title->yScale = 0.9;
                                   title->x = xs[2];
                                   title->y = 35;
                               } else {
                                   gUI::label(&row, {.name = "txtOffice", .text = userModel::getOfficeName(r.officeLV),
                                                     .x = xs[2], .y = 35, .size = 28, .colour = r.honor == 0 ? colour : "",
                                                     .anchorX = 0.5});
                               }
                               gUI::label(&row, {.name = "txtScore", .text = numlib::toText(r.score), .x = xs[3], .y = 35, .size = 28,
                                                 .colour = colour, .anchorX = 0.5});
                               fix::newImage(&row, "assets/image/other/yamen_line.png", 0, 69)->name = "imgLine";
                           }});
        const auto& d = m()->data;
        gUI::segments(p, {.name = "txtMine", .x = 0, .y = 420, .size = 26, .anchorX = 0.5},
                      {"昵称：", {userModel::data.nickName, "orange"}, "  排名：", {numlib::toText(d.myRank), "green"}, "  衙门分数：",
                       {numlib::toText(d.myScore), "green"}});
        dialog->closeOn(gUI::closeButton(p, 320, -500));
    }));
}

}  // namespace scene::map
