// The player card: another player's figure, badges, numbers and honour titles, from the chat
// server's player information, with the report of the message it was opened from.
#include <algorithm>

#include "data/runtimeData.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gReq.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_cards.h"
#include "gamelib/gUI_detail.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_labels.h"
#include "model/modelTables.h"
#include "model/userModel.h"
#include "tools/animations.h"
#include "ui/module/button.h"
#include "ui/module/container.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/sprite9Image.h"

namespace gUI {

namespace {

using nlohmann::json;

// The player information array, read once from its positions.
struct PlayerInfo {
    // An empty optional means the reply gave no integer at that position. Each reader picks its
    // own fallback, so absence is still distinguishable from a real 0 here.
    std::optional<int64_t> userID;
    std::string nickName;
    std::optional<int64_t> officeLV, vipLV, figureID, palace;
    // Kept as text because the card only prints them. playerInfoOf puts "0" where the reply has
    // nothing, so no row on the card ends in a blank.
    std::string influence, force, brains, political, charm, merit, intimacy;
    std::string mapDetailID;
    // Ids as the reply lists them, not yet filtered; cardTitles decides which can be drawn.
    std::vector<int64_t> titles;
};

// Turns the positional array into named fields. Each position goes through `at`, so a short reply
// gives empty or "0" fields instead of an out-of-range access.
PlayerInfo playerInfoOf(const json& info) {
    auto at = [&](int position) -> const json& {
        // Static because `at` returns a reference: a local null value would be gone before the
        // caller could read it.
        static const json none;
        const json* v = modelTables::atPosition(info, position);
        return v ? *v : none;
    };
    auto number = [&](int position) {
        const std::string t = detail::peerText(at(position));
        return t.empty() ? std::string("0") : t;
    };
    PlayerInfo p;
    p.userID = detail::peerInteger(at(1));
    p.nickName = detail::peerText(at(2));
    p.officeLV = detail::peerInteger(at(3));
    p.vipLV = detail::peerInteger(at(4));
    p.influence = number(5);
    p.force = number(6);
    p.brains = number(7);
    p.political = number(8);
    p.charm = number(9);
    p.merit = number(10);
    p.intimacy = number(11);
    p.mapDetailID = detail::peerText(at(12));
    p.figureID = detail::peerInteger(at(13));
    p.palace = detail::peerInteger(at(14));
    // Anything but an array here leaves the titles empty, which cardTitles shows as its "no title"
    // text. Elements that give no integer are skipped one by one.
    if (at(15).is_array())
        for (const auto& id : at(15))
            if (auto v = detail::peerInteger(id)) p.titles.push_back(*v);
    return p;
}

// "label value" on one line, the value right after its label.
void labelled(engine::Group* parent, const std::string& name, const std::string& value, double size, double x, double y) {
    // The label is created first because the value's x needs its measured width: a label 140 wide
    // at x = -280 puts its value at x = -140.
    auto l = gUI::label(parent, {.text = name, .x = x, .y = y, .size = size, .colour = "f7d9a3"});
    auto v = gUI::label(parent, {.text = value, .x = x + l->width(), .y = y, .size = size});
    v->name = "txtValue";
}

// Children are placed from the card's centre, so its edges lie at x = -320 and 320 and at y = -520
// and 520.
constexpr double kCardW = 640, kCardH = 1040;

// The figure clipped to its window, the VIP mark, and the seal of office or the palace title.
void cardFigure(engine::Group* c, const PlayerInfo& p) {
    auto window = ui::newContainer(380, 490);
    c->insert(window);
    window->name = "gFigure";
    window->x = -110;
    window->y = -240;
    // A missing figure id falls back to figure 1, and missing office and palace to 0. If no body
    // can be made, the window simply stays empty.
    if (auto body = userModel::createBody(p.figureID.value_or(1), p.officeLV.value_or(0), p.palace.value_or(0))) {
        window->insert(body);
        body->xScale = body->yScale = 1.15;
        body->y = 180;
    }
    // Absent and 0 both mean no mark; the first test also guards the dereference in the second.
    if (p.vipLV && *p.vipLV != 0)
        if (auto vip = userModel::createVipImg(*p.vipLV)) {
            vip->name = "imgVip";
            c->insert(vip);
            vip->x = -250;
            vip->y = -450;
        }
    // Exactly one branch runs. Reaching the else means the palace value is present and not 0,
    // which is what makes the plain dereference there valid.
    if (p.palace.value_or(0) == 0) {
        auto seal = ui::newGroup(c);
        seal->name = "gSeal";
        seal->x = 200;
        seal->y = -400;
        if (auto base = fix::newImage(seal.get(), "assets/image/other/sealbase.png"))
            base->xScale = base->yScale = 0.6;
        // Without an office level the seal keeps its bare base.
        if (p.officeLV)
            if (auto office = fix::newImage(seal.get(), "assets/image/tip/playoffice/" +
                                                            std::to_string(*p.officeLV) + ".png"))
                office->xScale = office->yScale = 0.6;
    } else if (auto title = fix::newImage(c, "assets/image/user/palace/title/" + std::to_string(*p.palace) + ".png",
                                          200, -400)) {
        title->name = "imgPalace";
    }
}

// Honour titles, three a row.
void cardTitles(engine::Group* c, const PlayerInfo& p) {
    fix::newImage(c, "assets/image/other/line.png", 0, 300);
    auto titles = ui::newCusScrollView({.width = 600, .height = 130, .horizontalScrollDisabled = true});
    c->insert(titles);
    titles->name = "svTitles";
    // Placed by its centre; the titles go in from its top-left.
    titles->x = 0;
    // 320 is the top edge and 65 half the height of 130, so the centre falls at 385, the same y as
    // the "no title" text.
    titles->y = 320 + 65;
    if (p.titles.empty()) {
        auto none = fix::newText({.parent = c, .text = "无称号", .x = 0, .y = 385, .fontSize = 32});
        none->name = "txtNoTitle";
    } else {
        const auto& honours = userModel::getAllHonorProps();
        // Counts titles really drawn, not ids visited, so a skipped id leaves no hole in the grid.
        int shown = 0;
        for (int64_t id : p.titles) {
            // An id must pass three tests to take a cell: it is a known honour, it maps to a
            // positive title number, and that number has a picture.
            if (!honours.contains(static_cast<int>(id))) continue;
            const int64_t title = userModel::getHonorID(id);
            if (title <= 0) continue;
            auto img = fix::newImage(nullptr, "assets/image/user/title/" + std::to_string(title) + ".png");
            if (!img) continue;
            img->name = "imgTitle";
            titles->insert(img);
            // Columns stand at 130, 300 and 470, and rows are 50 apart. The fifth drawn title has
            // shown = 4, so it goes to column 1 of row 1, at x = 300 and y = 75.
            img->x = 130 + 170.0 * (shown % 3);
            img->y = 25 + 50.0 * (shown / 3);
            ++shown;
        }
    }
}

// The report of a chat line, sent once per line; a second report is only told.
void reportButton(engine::Group* c, const std::shared_ptr<Dialog>& dialog, int64_t userID, const std::string& text,
                  const std::string& sendTime, const std::string& nick) {
    auto report = createCommonButton(
        {.text = "举报",
         .width = 151.0,
         .height = 64.0,
         .onRelease = dialog->bind(
             [dialog = std::weak_ptr<Dialog>(dialog), userID, text, sendTime, nick](const engine::Event&) {
                 detail::playButton();
                 // Sender and send time together identify the line; its text plays no part in the
                 // key.
                 const std::string key = std::to_string(userID) + sendTime;
                 if (userModel::sceneData.tReport.contains(key)) {
                     toast("已举报，请等待客服处理！");
                     return;
                 }
                 // The closure holds the dialog weakly because the button sits inside that dialog:
                 // a strong pointer would be a cycle that keeps both alive.
                 auto d = dialog.lock();
                 if (!d) return;
                 gReq::reqReport({.msgContext = text, .userID = userID, .name = nick, .sendTime = sendTime},
                                 d->bind([] { toast("举报成功！"); }));
             }),
         .btnType = 36,
         .parent = c});
    report->name = "btnReport";
    // Works out to (230, 565), just below the card's lower edge at 520.
    report->x = kCardW / 2 - 90;
    report->y = kCardH / 2 + 45;
}

// `p` is what the server replied, while `userID` and `areaType` are what was asked for. The
// background goes in first so that the later pieces lie over it.
void showCard(const PlayerInfo& p, int64_t userID, int64_t areaType, const std::string& text,
              const std::string& sendTime) {
    auto dialog = openDialog({.name = "gPlayerCard", .maskAlpha = 0.7});
    auto card = dialog->panel;
    card->name = "gCard";
    auto* c = card.get();
    ui::newSprite9Image({.path = "assets/image/image9/image77.png", .width = kCardW, .height = kCardH, .parent = c});
    fix::newImage(c, "assets/image/image9/image5.png", 0, -kCardH / 2);
    fix::newImage(c, "assets/image/card/title.png", 0, -kCardH / 2);

    cardFigure(c, p);
    fix::newImage(c, "assets/image/card/namePlate.png", 200, -280);
    auto name = fix::newText({.parent = c, .text = p.nickName, .x = 200, .y = -280, .fontSize = 26});
    name->name = "txtName";
    gColor::setColorHex(name.get(), "ebe89b");
    fix::newImage(c, "assets/image/card/areaPlate.png", 200, -170);
    auto area = fix::newText({.parent = c, .text = gFunc::getPlatString(areaType), .x = 200, .y = -190, .fontSize = 24});
    area->name = "txtArea";
    // Prefers the id in the reply and falls back to the requested one, so a number is shown either
    // way.
    auto number =
        fix::newText({.parent = c, .text = "编号：" + std::to_string(p.userID.value_or(userID)), .x = 200, .y = -150, .fontSize = 24});
    number->name = "txtNumber";

    // Numbers.
    ui::newSprite9Image(
        {.path = "assets/image/image9/image41.png", .width = 600.0, .height = 270.0, .y = 140, .parent = c});
    // One headline row, then two columns starting at x = -280 and x = 20, with rows 50 apart from
    // y = 90.
    labelled(c, "综合势力：", p.influence, 28, -280, 35);
    labelled(c, "武力：", p.force, 24, -280, 90);
    labelled(c, "智力：", p.brains, 24, 20, 90);
    labelled(c, "政治：", p.political, 24, -280, 140);
    labelled(c, "魅力：", p.charm, 24, 20, 140);
    labelled(c, "政绩：", p.merit, 24, -280, 190);
    labelled(c, "亲密：", p.intimacy, 24, 20, 190);
    labelled(c, "关卡：", gFunc::getPointName(p.mapDetailID), 24, -280, 240);

    cardTitles(c, p);

    auto close = ui::newButton({.default_ = "assets/image/button/btn7.png",
                                .over = "assets/image/button/btn7_over.png",
                                .parent = c,
                                .x = kCardW / 2 - 30,
                                .y = -kCardH / 2 + 30});
    close->name = "btnClose";
    dialog->closeOn(close);

    // Reporting needs a message to report and a sender other than the player. A card opened
    // without text therefore has no report button.
    if (!text.empty() && userID != userModel::data.userID) reportButton(c, dialog, userID, text, sendTime, p.nickName);
}

}  // namespace

// The area is settled once, before the request, so that the query and the area shown on the card
// agree. With neither an argument nor a stored area it is 0.
void playerInfo(int64_t userID, std::optional<int64_t> areaType, const std::string& text,
                const std::string& sendTime) {
    const int64_t area = areaType ? *areaType : runtimeData::data.areaType.value_or(0);
    // Text and send time are captured by value: they arrive as references that may no longer exist
    // when the reply comes.
    gReq::reqUserInfo(userID, area, [userID, area, text, sendTime](const json& info) {
        showCard(playerInfoOf(info), userID, area, text, sendTime);
    });
}

}  // namespace gUI
