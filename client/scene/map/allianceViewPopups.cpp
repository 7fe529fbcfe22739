// The alliance scene's popups: the effect popup, the ranking popup with its two tabs and the
// alliance card.
#include "data/runtimeData.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_cards.h"
#include "gamelib/gUI_labels.h"
#include "model/allianceModel.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/map/allianceArt.h"
#include "scene/map/allianceParts.h"
#include "scene/map/allianceView.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/particleDesigner.h"
#include "ui/module/listView.h"
#include "ui/module/maskLayer.h"
#include "util/numlib.h"

namespace scene::map {

using namespace allianceArt;
using namespace allianceParts;
namespace rules = allianceRules;

namespace {

// Place colours of the first three rows; later rows are yellow.
std::string placeColour(int64_t place) {
    switch (place) {
        case 1: return "red";
        case 2: return "deepYellow";
        case 3: return "green";
        // The war list replaces this colour with white from row 4 on, so yellow shows just in the
        // alliance list.
        default: return "yellow";
    }
}

// The place badge: its own picture for 1 to 3, the fourth badge with the number over it.
void placeBadge(engine::Group* parent, int64_t place, double x, double y) {
    auto g = ui::newGroup(parent);
    g->name = "gPlace";
    g->x = x;
    g->y = y;
    // Place 2 gives rank2.png and nothing more. Place 7 gives rank4.png with the text "7" added
    // below, so a picture is needed for the first three places alone.
    fix::newImage(g.get(), place <= 3 ? "assets/image/other/rank" + std::to_string(place) + ".png"
                                      : std::string("assets/image/other/rank4.png"));
    if (place > 3)
        gUI::outlined(g.get(), {.name = "txtPlace", .text = std::to_string(place), .size = 26, .colour = "white",
                                .anchorX = 0.5});
}

// One row of the alliance list, read positionally.
struct RankRow {
    std::string name, owner;
    int64_t influence = 0, lv = 1, allianceID = 0, members = 0;
};
// Position 5 of the row is not used. A missing number becomes 0, but the level is raised to at
// least 1, because it is later passed to rules::capsOf to find the member cap. A row with level 0
// or without a level therefore shows as Lv:1.
RankRow rankRowOf(const reply::Value& v) {
    return {.name = v.text(1),
            .owner = v.text(6),
            .influence = v.num(2).value_or(0),
            .lv = std::max<int64_t>(1, v.num(3).value_or(1)),
            .allianceID = v.num(4).value_or(0),
            .members = v.num(7).value_or(0)};
}

// The two list sizes are shared with the placing arithmetic. Half the width moves a row's origin
// from its centre to its left edge, and half the height turns a wanted top edge into the list's
// centre.
constexpr double kListW = 600, kListH = 720;

// A ranked alliance's card, drawn from the top left: its place, name, leader, influence and
// members. Answers the name, which opens the alliance's card.
std::shared_ptr<engine::Text> drawRankCard(engine::Group* card, const RankRow& a, int k) {
    auto bg = fix::newImageRect(card, "assets/image/box/box92.png", kListW, 184);
    // The background is placed by its centre, so 300 and 92, the halves of 600 and 184, put its
    // top left corner on the card's origin.
    bg->x = kListW / 2;
    bg->y = 92;
    placeBadge(card, k, 70, 92);
    auto name = gUI::label(card, {.name = "txtName",
                                .text = a.name + "(Lv:" + std::to_string(a.lv) + ")",
                                .x = 150, .y = 40, .size = 28, .colour = placeColour(k)});
    // The underline takes its width from the finished label, so the label has to be built first.
    // It is placed by its centre, hence half the name's width is added to the label's left edge at
    // 150.
    auto line = std::make_shared<engine::Rect>(name->width(), 2);
    line->name = "imgUnderline";
    card->insert(line);
    line->x = name->x + name->width() / 2;
    line->y = 60;
    gColor::setColor(line, placeColour(k));
    gUI::label(card, {.name = "txtOwner", .text = "盟主：" + a.owner, .x = 150, .y = 85,
                    .size = 24, .colour = "white"});
    gUI::label(card, {.name = "txtInfluence", .text = "总势力：" + numlib::Y(a.influence),
                    .x = 150, .y = 120, .size = 24, .colour = "white"});
    gUI::label(card, {.name = "txtMembers",
                    .text = "人数：" + std::to_string(a.members) + "/" +
                            std::to_string(rules::capsOf(a.lv).maxNum),
                    .x = 150, .y = 155, .size = 24, .colour = "white"});
    // The label is handed back because the tap is attached by the caller, which knows the
    // alliance's ID and the view that opens the card.
    return name;
}

}  // namespace

void allianceView::showEffect(int kind, std::function<void()> then) {
    // The table is indexed by kind directly. Entry 0 is a filler that keeps kinds 1 to 4 on their
    // own index, since the check below lets no 0 through.
    static const char* const kPictures[] = {"tip/tip7.png", "tip/tip7.png", "tip/tip8.png", "tip/tip13.png",
                                            "tip/tip14.png"};
    // An unknown kind falls back to the first picture: 0 and 5 both become 1. This also keeps the
    // index inside the table.
    if (kind < 1 || kind > 4) kind = 1;
    auto overlay = gUI::openOverlay({.parent = main(), .name = "effect", .maskAlpha = 0.5, .owner = owner()});
    // The mask starts clear and is then faded up to the same 0.5 the overlay was opened with.
    // Without this reset there would be nothing to fade.
    overlay->mask->alpha = 0;
    engine::transition::to(overlay->mask, {.props = {{"alpha", 0.5}}, .time = 200});
    auto g = ui::newGroup(overlay->panel.get());
    g->name = "gEffect";
    g->x = 375;
    g->y = 600;
    fix::newImage(g.get(), art("other/light.png"))->name = "imgLight";
    auto sparks = particleDesigner::newEmitter("assets/particle/12_1.json");
    sparks->name = "emitter";
    g->insert(sparks);
    auto picture = fix::newImage(g.get(), art(kPictures[kind]));
    picture->name = "imgKind";
    animations::breathingScale(picture, {.showScale = 1, .hideScale = 0.95});
    // The sound's channel is known when the entry animation ends, but it is needed when the popup
    // leaves. Both callbacks therefore share this holder, and the ready flag is shared in the same
    // way.
    auto sound = std::make_shared<std::optional<int>>();
    auto ready = std::make_shared<bool>(false);
    animations::popIn(g, {.onComplete = life::with(g, [sound, ready](ui::Group&) {
                              *sound = gMusic::playEffect("up_bgm");
                              *ready = true;
                          })});
    // Closing goes through the overlay and takes the follow-up with it, so what the caller passed
    // as then is run by the dialog's own closing and not by the tap.
    const auto closeNow = life::with(overlay, [](gUI::Dialog& d, const std::function<void()>& after) { d.closeNow(after); });
    // A tap is the mask's whether or not the effect can go yet.
    const auto leave = life::with(g, [openOverlay = life::with(overlay, [](gUI::Dialog& d) { return d.isOpen(); }), closeNow,
                                      sound, ready, then](ui::Group& group) {
        // The flag is false until popIn has finished and is set false again as the exit starts. A
        // tap during the entry is thus ignored, and a second tap during popOut can't start another
        // exit or run the follow-up twice.
        if (!*ready || !openOverlay()) return;
        *ready = false;
        animations::popOut(group.shared_from_this(), {.onComplete = [closeNow, sound, then] {
                                                          // The channel was stored before ready became true,
                                                          // so by this point the holder has been filled.
                                                          gMusic::stopChannel(*sound);
                                                          closeNow(then);
                                                      }});
    });
    overlay->mask->addEventListener("tap", [leave](engine::Event&) {
        leave();
        return true;
    });
}

// The replies the ranking's tabs draw, and the tab buttons.
struct allianceView::RankingLists {
    nlohmann::json alliance, rank, warRank;
    // The pointers are weak to avoid a ring of owners: a tab button holds the draw function, that
    // function holds these lists, and strong pointers here would lead back to the button.
    std::vector<std::weak_ptr<gUI::CommonButton>> tabs;
};

// One request brings the data for both tabs, so switching tabs redraws from the kept replies
// without asking again. The popup is opened from the reply, not from the call.
void allianceView::openRanking(int tab) {
    m()->reqAllianceRank(owned([this, tab](const nlohmann::json& alliance, const nlohmann::json& rank,
                                           const nlohmann::json& warRank) {
        auto box = openBox({.parent = main(), .owner = owner(), .name = "ranking", .width = 660, .height = 1000,
                            .title = "联盟排行"});
        auto dialog = box.dialog;
        auto* p = box.panel;
        auto content = ui::newGroup(p);
        content->name = "gContent";
        const bool battle = userModel::data.isOpenAllianceFight != 0;
        // The replies arrive as references, so they are copied into an object the dialog keeps.
        // The draw function and the row fillers read them long after this callback has returned.
        auto s = dialog->keep(std::make_shared<RankingLists>(RankingLists{alliance, rank, warRank, {}}));
        // The function sits behind a shared pointer so that the tab buttons made further down and
        // the first drawing use the same one.
        auto draw = std::make_shared<std::function<void(int)>>();
        *draw = dialog->bind(owned(life::with(content, [this, s](ui::Group& g, int which) {
            // Both tabs draw into the same content group, so the previous tab's pieces have to go
            // first.
            common::cleanGroups(g.shared_from_this(), 0);
            // The vector counts from 0 and the tabs from 1. With tab 2 chosen, entry 0 is dimmed
            // to 0.6 and entry 1 gets 1.0.
            for (std::size_t i = 0; i < s->tabs.size(); ++i)
                if (auto t = s->tabs[i].lock()) t->alpha = static_cast<int>(i) + 1 == which ? 1.0 : 0.6;
            if (which == 2)
                drawWarRanking(g, s);
            else
                drawAllianceRanking(g, s);
        })));
        const char* const names[] = {"联盟榜", "盟战榜"};
        // The war tab exists just while the alliance fight is open. Otherwise a single button is
        // made, and the tab the caller asked for is replaced by 1.
        for (int i = 1; i <= (battle ? 2 : 1); ++i) {
            auto t = textButton(p, "btnTab" + std::to_string(i), names[i - 1], -200 + 200.0 * (i - 1), -440,
                                [draw, i] { (*draw)(i); }, 180);
            // The buttons have to be in the vector before the first drawing below, because that
            // drawing sets their brightness.
            s->tabs.push_back(t);
        }
        (*draw)(battle ? tab : 1);
    }));
}

// The headings are placed from the middle of the content and the cells from the left edge of a
// row, 300 further left. A cell at 60 therefore stands under the heading at -240, and 210, 380 and
// 530 under -90, 80 and 230. Move a heading and its cell together.
void allianceView::drawWarRanking(engine::Group& g, const std::shared_ptr<RankingLists>& s) {
    gUI::label(&g, {.name = "txtHead", .text = "排名", .x = -240, .y = -380, .size = 24,
                    .colour = "orange", .anchorX = 0.5});
    gUI::label(&g, {.name = "txtHead", .text = "联盟名称", .x = -90, .y = -380, .size = 24,
                    .colour = "orange", .anchorX = 0.5});
    gUI::label(&g, {.name = "txtHead", .text = "区服", .x = 80, .y = -380, .size = 24,
                    .colour = "orange", .anchorX = 0.5});
    gUI::label(&g, {.name = "txtHead", .text = "盟战分数", .x = 230, .y = -380, .size = 24,
                    .colour = "orange", .anchorX = 0.5});
    const reply::Value rows(s->warRank);
    const int n = static_cast<int>(rows.size());
    if (n == 0)
        gUI::label(&g, {.name = "txtEmpty", .text = "暂无相关信息", .y = -30, .size = 30,
                        .colour = "red", .anchorX = 0.5});
    else {
        auto list = ui::newListView(
            {.name = "listWar", .width = kListW, .height = 600, .cellHeight = 75, .count = n,
             .rowName = "war", .perFrame = 12, .buildAll = true},
            {.make = [] { return std::static_pointer_cast<engine::DisplayObject>(ui::newGroup()); },
             .fill = [s](engine::DisplayObject& row, int k) {
                 auto& r = static_cast<engine::Group&>(row);
                 // A cell stands at its centre; its line is drawn from the top left.
                 auto line = ui::newGroup(&r);
                 line->x = -kListW / 2;
                 line->y = -75.0 / 2;
                 // The filler outlives this method, so it wraps the kept reply again instead of
                 // using the local rows. The row number k serves as both the index into the reply
                 // and the place on the badge.
                 const reply::Value v = reply::Value(s->warRank).at(k);
                 placeBadge(line.get(), k, 60, 37);
                 const std::string c = k <= 3 ? placeColour(k) : "white";
                 gUI::label(line.get(), {.name = "txtName", .text = v.text(2), .x = 210, .y = 37, .size = 24,
                                 .colour = c, .anchorX = 0.5});
                 gUI::label(line.get(), {.name = "txtArea",
                                 .text = gFunc::getPlatString(v.num(1).value_or(0)),
                                 .x = 380, .y = 37, .size = 24, .colour = c, .anchorX = 0.5});
                 gUI::label(line.get(), {.name = "txtScore", .text = numlib::Y(v.num(4).value_or(0)), .x = 530,
                                 .y = 37, .size = 24, .colour = c, .anchorX = 0.5});
             }});
        g.insert(list);
        // The wanted top edge is -350 and half the height is 300, so the list runs from -350 to
        // 250 and leaves room for the player's own lines from 300 down.
        list->y = -350 + 300;  // placed by its centre
    }
    // The player's own standing comes from the separate rank reply, not from a search through the
    // rows, so it can be shown even when the list does not contain it.
    const auto own = rules::battlePlace(s->rank);
    const std::string none = "暂无名次";
    const auto& a = m()->data.allianceInfo;
    // Without a place, each of the four lines shows the same "no place" text, including the
    // alliance's name and the area, which would be known.
    const std::pair<const char*, std::string> lines[] = {
        {"我的联盟：", own.ranked ? a.name : none},
        {"区服：", own.ranked ? gFunc::getPlatString(runtimeData::data.areaType.value_or(0)) : none},
        {"当前排名：", own.ranked ? own.place : none},
        {"盟战分数：", own.ranked ? own.score : none}};
    // The lines fill two columns: the remainder picks the column and the whole-number half picks
    // the row. Line index 3 lands at x 20, y 345.
    for (std::size_t i = 0; i < std::size(lines); ++i)
        gUI::label(&g, {.name = "txtOwn" + std::to_string(i + 1),
                        .text = lines[i].first + lines[i].second,
                        .x = i % 2 == 0 ? -280.0 : 20.0,
                        .y = 300.0 + 45.0 * static_cast<double>(i / 2),
                        .size = 24,
                        .colour = kInk});
}

// A row has two parts: the card, drawn for everyone, and the application button, drawn just for a
// player without an alliance. A tap on the name opens the alliance's card in either case.
void allianceView::drawAllianceRanking(engine::Group& g, const std::shared_ptr<RankingLists>& s) {
    const reply::Value rows(s->alliance);
    const int n = static_cast<int>(rows.size());
    if (n == 0)
        gUI::label(&g, {.name = "txtEmpty", .text = "无联盟", .y = -30, .size = 30, .colour = "red",
                        .anchorX = 0.5});
    else {
        auto list = ui::newListView(
            {.name = "listAlliance", .width = kListW, .height = kListH, .cellHeight = 190, .gapY = 6,
             .count = n, .rowName = "card", .perFrame = 6, .buildAll = true},
            {.make = [] { return std::static_pointer_cast<engine::DisplayObject>(ui::newGroup()); },
             .fill = owned([this, s](engine::DisplayObject& row, int k) {
                 auto& r = static_cast<engine::Group&>(row);
                 // Filling adds new pieces to the row, so an earlier filling is removed first or
                 // the cards would pile up.
                 common::cleanGroups(std::static_pointer_cast<engine::Group>(r.shared_from_this()), 0);
                 // A cell stands at its centre; its card is drawn from the top left.
                 auto card = ui::newGroup(&r);
                 card->x = -kListW / 2;
                 // Half of the cell height of 190, not of the 184 high card, so the card begins at
                 // the cell's top edge.
                 card->y = -95;
                 const auto a = rankRowOf(reply::Value(s->alliance).at(k));
                 auto name = drawRankCard(card.get(), a, k);
                 gFunc::setTap(name, owned([this, id = a.allianceID] {
                     gMusic::playEffect("button");
                     openCard(id);
                 }));
                 // A member of an alliance can't apply to another, so the rest of the filler is
                 // skipped.
                 if (m()->data.allianceInfo.allianceID != 0) return;
                 const auto& pending = m()->data.tApplyID;
                 auto applied = gUI::label(card.get(), {.name = "txtApplied", .text = "已申请", .x = 500, .y = 120,
                                                .size = 28, .colour = "red", .anchorX = 0.5});
                 // The label and the button share the spot at 500, 120, and exactly one of them is
                 // visible. An ID on the pending list shows the label, and one that is absent
                 // shows the button.
                 const bool waiting = std::find(pending.begin(), pending.end(), a.allianceID) != pending.end();
                 applied->isVisible = waiting;
                 // The button starts without a handler, because its handler needs markApplied,
                 // which in turn needs the button.
                 auto apply = textButton(card.get(), "btnApply", "申请入盟", 500, 120, nullptr, 170);
                 apply->isVisible = !waiting;
                 const auto markApplied = [hide = life::with(apply, [](gUI::CommonButton& b) { b.isVisible = false; }),
                                           show = life::with(applied, [](engine::Text& t) { t.isVisible = true; })] {
                     hide();
                     show();
                 };
                 apply->btn->_onRelease = owned([this, a, markApplied](const engine::Event&) {
                     gMusic::playEffect("button");
                     // The check uses the member count and level from the ranking reply. A count
                     // equal to the cap already refuses, and no request is sent.
                     if (a.members >= rules::capsOf(a.lv).maxNum)
                         return void(gUI::toast("联盟人数已满，无法申请"));
                     m()->reqApply(a.allianceID, owned([this, a, markApplied](const nlohmann::json& info) {
                         // The reply tells two outcomes apart. An empty or non-array reply means
                         // the application is waiting for an answer. Alliance data means the
                         // player has joined at once, so the scene is rebuilt before the welcome
                         // is shown.
                         if (!info.is_array() || info.empty()) {
                             gUI::toast("已申请，请等候结果");
                             // The ID is remembered in the model so that the row still shows as
                             // applied when the tab is drawn again. markApplied changes just the
                             // row on screen.
                             m()->data.tApplyID.push_back(a.allianceID);
                             markApplied();
                             return;
                         }
                         mainView();
                         showJoined();
                     }));
                 });
             })});
        g.insert(list);
        // The top edge of -390 plus 360 gives -30, so the list ends at 330, above the two lines at
        // 380.
        list->y = -390 + kListH / 2;  // placed by its centre
    }
    const auto& own = m()->data.allianceInfo;
    gUI::label(&g, {.name = "txtOwnAlliance",
                    .text = "联盟：" + (own.allianceID > 0 ? own.name : std::string("暂无联盟")),
                    .x = -280, .y = 380, .size = 24, .colour = kInk});
    // The place is the first entry of the same rank reply the war tab reads, shown as the text it
    // holds.
    gUI::label(&g, {.name = "txtOwnPlace", .text = "排名：" + reply::Value(s->rank).text(1), .x = 60,
                    .y = 380, .size = 24, .colour = kInk});
}

// Opening ends early if the alliance is gone or no card could be built. In the first case the
// player gets a message, and onShow has not been passed on.
void allianceView::openCard(int64_t allianceID, std::function<void()> onShow) {
    m()->reqInfo(allianceID, owned([this, onShow](const nlohmann::json& alliance, const nlohmann::json& member) {
        if (!alliance.is_array() || alliance.empty()) return void(gUI::toast("联盟不存在"));
        const auto base = allianceModel::allianceBaseOf(alliance);
        const auto members = allianceModel::allianceMembersOf(member);
        // Both structures are locals passed by address, so they last just until this callback
        // returns.
        auto card = gUI::allianceDetailInfo({.allianceData = &base, .memberData = &members, .onShowFunc = onShow});
        if (!card) return;
        card->name = "allianceCard";
        main()->insert(card);
    }));
}

}  // namespace scene::map
