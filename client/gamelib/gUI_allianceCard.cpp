// The alliance card: name and level, experience, wealth, influence, contact group, declaration
// and the member table, drawn from the records the alliance screens hand over.
#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_cards.h"
#include "gamelib/gUI_detail.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_labels.h"
#include "model/allianceModel.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/layout.h"
#include "ui/module/button.h"
#include "ui/module/sprite9Image.h"
#include "ui/rows.h"
#include "util/numlib.h"

namespace gUI {

namespace {

// The card's group is centred on its own origin, so with a height of 1100 the top edge lies at y
// -550 and the bottom edge at 550. The info and member tops below are y values on that same scale.
constexpr double kBoxW = 650, kBoxH = 1100;
constexpr double kInfoTop = -430, kMembersTop = 20;

// A member of the table (assets/json/alliance/memberRow.json).
struct MemberRowNodes : ui::Nodes {
    ui::Node<engine::Rect> imgSpan{this, "imgSpan"};
    ui::Node<engine::Text> txtNick{this, "txtNick"};
    ui::Node<engine::Text> txtPosition{this, "txtPosition"};
};

// Fills one row from one member. The row whose userID equals own, the player's ID, is written in
// deepYellow and the others in blue5, so the player can find their own line.
void fillMemberRow(MemberRowNodes& n, const allianceModel::AllianceMember& m, int64_t own) {
    n.txtNick->setText(m.nickName);
    // The member record holds a position key; the words shown come from that key's row in the
    // alliancePosition table.
    n.txtPosition->setText(
        modelTables::textField(modelTables::clientRow("alliancePosition", m.position), "position"));
    const char* colour = m.userID == own ? "deepYellow" : "blue5";
    gColor::setColor(n.txtNick.get(), colour);
    gColor::setColor(n.txtPosition.get(), colour);
    // The row spans its full width: a tap anywhere on it is the list's.
    n.imgSpan->isHitTestable = true;
}

// The level's row of the alliance table (one row per level); null past the top.
const nlohmann::json* levelRow(int64_t lv) {
    return modelTables::cfgRow("alliance", lv);
}

// The name line: the tip, the name and the level, centred.
void cardNameLine(engine::Group* c, const allianceModel::AllianceBase& a) {
    auto tip = fix::newImage(c, "assets/image/tip/tip137.png");
    auto name = gUI::label(c, {.text = a.name, .size = 26, .anchorX = 0.5});
    name->name = "txtName";
    auto level =
        gUI::label(c, {.text = "（等级：" + std::to_string(a.lv) + "）", .size = 22, .anchorX = 0.5});
    level->name = "txtLevel";
    // Dark on the light panel.
    gColor::setColorHex(name.get(), "5a3214");
    gColor::setColorHex(level.get(), "5a3214");
    // The tip image may be missing, so empty entries are dropped before the layout walks the list.
    // The name and level are then centred without it.
    layout::Objects nameLine{tip, name, level};
    std::erase(nameLine, nullptr);
    layout::centerInX(0, 4, nameLine);
    // This puts the line at y -470, just above the info panel, whose top edge is at -450.
    layout::setY(-kBoxH / 2 + 80, nameLine);
}

// Five rows of label and value; the levels run from 1 to the number of table rows.
void cardInfoRows(engine::Group* c, const allianceModel::AllianceBase& a) {
    // With anchorY 0 the y value is the panel's top edge, so the panel runs from -450 to -70 and
    // leaves room for the member count at -10.
    auto info = ui::newSprite9Image({.path = "assets/image/box/box92.png",
                                     .width = 587.0,
                                     .height = 380.0,
                                     .anchorY = 0,
                                     .y = kInfoTop - 20,
                                     .parent = c});
    info->name = "imgInfo";
    const int64_t top = static_cast<int64_t>(modelTables::cfgRows("alliance").size());
    // The experience target is stored in the row of the level to be reached, so the next level's
    // row is read. With 10 table rows, an alliance at level 9 shows the exp of row 10, and one at
    // level 10 shows MAX. A next row that can't be found also gives MAX.
    const auto* next = a.lv < top ? levelRow(a.lv + 1) : nullptr;
    const std::string target =
        a.lv >= top || !next ? std::string("MAX") : numlib::toText(modelTables::intField(next, "exp").value_or(0));
    const std::pair<const char*, std::string> rows[] = {
        {"联盟经验：", std::to_string(a.exp) + "/" + target},
        {"联盟财富：", std::to_string(a.wealth)},
        {"联盟势力：", numlib::Y(a.totalInfluence)},
        {"联盟qq群：", a.qq},
        {"对外宣言：", a.declaration},
    };
    // Labels and values are kept in two parallel lists, where the same index means the same row.
    // The loop that places them side by side relies on this.
    layout::Objects labels, values;
    for (const auto& [label, value] : rows) {
        auto l = gUI::label(c, {.text = label, .size = 26, .anchorX = 0.5});
        l->name = "txtLabel";
        gColor::setColor(l, "orange");
        auto v = gUI::label(c, {.text = value, .size = 26, .anchorX = 0.5, .width = 360});
        v->name = "txtValue";
        labels.push_back(l);
        values.push_back(v);
    }
    // Both columns start at the same y with the same gap but are laid out apart, so a row lines up
    // as long as the labels and values before it have equal heights. The declaration, the longest
    // free text, comes last and can wrap at 360 without moving another row.
    layout::bottomInY(kInfoTop, 10, labels);
    layout::bottomInY(kInfoTop, 10, values);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Once anchorX is 0, x means the left edge. A label 130 wide then runs from -270 to -140,
        // and its value starts exactly at -140.
        labels[i]->anchorX = 0;
        labels[i]->x = -270;
        values[i]->anchorX = 0;
        values[i]->x = labels[i]->x + labels[i]->width();
    }
}

// The member count over the table, and the table's header.
void cardMembersHead(engine::Group* c, const allianceModel::AllianceBase& a) {
    auto count = fix::newImage(c, "assets/image/tip/tip138.png");
    // The member cap belongs to the alliance's current level, unlike the experience target; it
    // falls back to 0 when the field gives no value.
    const auto cap = modelTables::intField(levelRow(a.lv), "maxNum").value_or(0);
    auto number = gUI::label(
        c, {.text = std::to_string(a.curMemberNum) + "/" + std::to_string(cap), .size = 26, .anchorX = 0.5});
    number->name = "txtMembers";
    gColor::setColorHex(number.get(), "5a3214");
    layout::Objects countLine{count, number};
    std::erase(countLine, nullptr);
    layout::centerInX(0, 4, countLine);
    layout::setY(-10, countLine);

    // The frame runs from y 20 to 520. Inside it the header sits at 50, the line at 72, and the
    // list fills 80 to 480.
    auto table = ui::newSprite9Image({.path = "assets/image/box/box92.png",
                                      .width = 587.0,
                                      .height = 500.0,
                                      .anchorY = 0,
                                      .y = kMembersTop,
                                      .parent = c});
    table->name = "imgMembers";
    auto header = engine::display::newRect(c, 0, kMembersTop + 30, 560, 40);
    header->setFillColor(0, 0, 0);
    for (auto [title, x] : {std::pair{"玩家昵称", -140.0}, std::pair{"职位", 140.0}}) {
        auto t = gUI::label(c, {.text = title, .anchorX = 0.5});
        t->x = x;
        t->y = kMembersTop + 30;
    }
    fix::newImage(c, "assets/image/other/line.png", 0, kMembersTop + 52);
}

}  // namespace

std::shared_ptr<ui::Group> allianceDetailInfo(const AllianceDetailOptions& o) {
    // The callback runs before the data is checked, so the caller hears of the call even when no
    // alliance was given and null is returned.
    common::tryCall(o.onShowFunc);
    if (!o.allianceData) return nullptr;
    const auto& a = *o.allianceData;
    // Stands in for an absent member table: the card then opens with its header and an empty list.
    static const std::vector<allianceModel::AllianceMember> kNone;
    const auto& members = o.memberData ? *o.memberData : kNone;

    auto dialog = openDialog({.name = "gAllianceCard", .maskAlpha = 0.7});
    auto box = createCommonBox(kBoxW, kBoxH);
    dialog->panel->insert(box->root);
    // createCommonBox places its root at the middle of the screen. Here the parent is the dialog's
    // panel, so that offset has to be cleared.
    box->root->x = box->root->y = 0;
    auto* c = box->root.get();
    c->name = "gCard";
    if (auto plate = box->root->find("gBack/imgTitlebg")) plate->y = -kBoxH / 2;
    if (auto title = fix::newImage(c, "assets/image/scene/alliance/title/title7.png", 0, -kBoxH / 2))
        title->name = "imgTitle";

    cardNameLine(c, a);
    cardInfoRows(c, a);
    cardMembersHead(c, a);

    const int64_t own = userModel::data.userID;
    // The row handler holds its own copy of the members, because rows can be filled after this
    // function has returned and the options are gone.
    auto list = createRowView(
        {.width = 540,
         .height = 400,
         .rowHeight = 60,
         .rowNum = static_cast<int>(members.size()),
         .row = ui::RowTemplate<MemberRowNodes>{"assets/json/alliance/memberRow.json",
                                                [members, own](ui::Row<MemberRowNodes>& row, int k) {
                                                    // An index without a member gives null, and the row
                                                    // is then left unfilled.
                                                    const auto* m = modelTables::itemAt(members, k);
                                                    if (m) fillMemberRow(row.nodes, *m, own);
                                                }},
         .left = -270,
         .top = kMembersTop + 60});
    // createRowView puts its list on the stage, so the card has to take it over here for the two
    // to move and disappear together. Left -270 with width 540 centres it on the card.
    c->insert(list);
    list->name = "gMemberList";

    if (auto close = box->root->f<ui::Button>("btnClose")) {
        close->y = -kBoxH / 2 + 30;
        dialog->closeOn(close);
    }
    return dialog;
}

}  // namespace gUI
