// The contest interface's binding, its details panel and its rank view.
#include "scene/active/multiUI.h"

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "gamelib/Screen.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_cards.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_labels.h"
#include "model/userModel.h"
#include "data/runtimeData.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/listView.h"
#include "ui/module/strokeText.h"
#include "ui/rows.h"
#include "util/numlib.h"

namespace scene::active::multiUI {

namespace {

// Builds the contest's details panel and its rank view from one shared model, held in a static
// pointer that init sets. The panel's two buttons ask the server first and insert the award or
// rank view into the same layer once the reply is in, so each view is built from data already
// stored in the model. Both builders hand back a layer for the caller to insert, and an empty
// group when no model is bound, so init has to run before them.
std::shared_ptr<multiListRankViewModel>& bound() {
    static std::shared_ptr<multiListRankViewModel> m;
    return m;
}

// Text colours in the rank list: the first for rows of the player's own contest area, the second
// for all others.
constexpr const char* kOwnColour = "7ebae8";
constexpr const char* kRivalColour = "df320a";

// The pieces of one row, found by their path in the row's layout. The rank number lies inside
// gPlate, so hiding the plate hides the number too.
struct RankRowNodes : ui::Nodes {
    ui::Node<engine::Image> imgMedal1{this, "imgMedal1"}, imgMedal2{this, "imgMedal2"}, imgMedal3{this, "imgMedal3"};
    ui::Node<engine::Group> gPlate{this, "gPlate"};
    ui::Node<ui::StrokeText> txtRank{this, "gPlate/txtRank"};
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Text> txtArea{this, "txtArea"};
    ui::Node<engine::Text> txtScore{this, "txtScore"};
};

}  // namespace

// Callers add their pieces to the returned dialog's panel, so positions count from the middle of
// the screen: y -400 is above it, y 300 below.
std::shared_ptr<gUI::Dialog> centred(const std::string& name, double maskAlpha, const std::string& panelName) {
    return gUI::openOverlay({.name = name, .maskAlpha = maskAlpha, .panelCentred = true, .panelName = panelName});
}

// Gives callers something they can insert and name as usual, so they need no null test of their
// own.
std::shared_ptr<ui::Group> emptyLayer(const std::string& name) {
    auto layer = ui::newGroup();
    layer->name = name;
    return layer;
}

// A second call replaces the binding. Panels already open keep using the model their buttons
// captured for requests.
void init(std::shared_ptr<multiListRankViewModel> model) {
    bound() = std::move(model);
}

const std::shared_ptr<multiListRankViewModel>& model() {
    return bound();
}

// With no model bound the player's own area is passed as 0.
std::shared_ptr<gUI::ChatGroup> chatSystem(const ChatOptions& o) {
    const auto& m = bound();
    return gUI::contestChatSystem(o.g, {.rankType = o.activeType, .ownArea = m ? m->areaType : 0});
}

// An absent area gives an empty text, so a row without one leaves its column blank.
std::string platString(std::optional<int64_t> areaType) {
    return areaType ? gFunc::getPlatString(*areaType) : std::string();
}

// areaRank is not shown here; it is only carried along to the award view, which picks the winners'
// or losers' side by it.
std::shared_ptr<ui::Group> createActiveDetails(int64_t type, int64_t mode, int64_t areaRank,
                                               std::function<void()> onClose) {
    auto m = bound();
    if (!m) return emptyLayer("gContestDetails");
    auto root = centred("gContestDetails", 0.7, "panel");
    auto* p = root->panel.get();
    fix::newImage(p, "assets/image/bg/bg249.png")->name = "imgBg";
    fix::newImage(p, "assets/image/bg/multiRank/" + std::to_string(type) + ".png", 0, -400)->name = "imgBanner";
    const auto texts = m->getActiveDetailsText(type);
    // The rules hang from their headings, however many lines they wrap to.
    fix::newImage(p, "assets/image/tip/muitiRank/area.png", 0, -300)->name = "imgAreaHead";
    gUI::label(p, {.name = "txtAreaRule", .text = texts.areaRule, .x = -290, .y = -265, .size = 23.5,
                   .colour = "deepCoffee", .width = 580})->anchorY = 0;
    fix::newImage(p, "assets/image/tip/muitiRank/per.png", 0, -130)->name = "imgPerHead";
    gUI::label(p, {.name = "txtPerRule", .text = texts.personalRule, .x = -290, .y = -95, .size = 23.5,
                   .colour = "deepCoffee", .width = 580})->anchorY = 0;

    // The dates and the standing stand on a dark plate, where green and red read.
    fix::newImage(p, "assets/image/scene/multiListRank/bg/bg5.png", 0, 110)->name = "imgStatus";
    // The record may be absent. Then there is no date line and the contest reads as ended.
    const auto record = m->getRecordAt(type);
    const int64_t now = timelib::getCurTime();
    // The dates are those of the contest itself, aStart to aEnd, not of the wider listing window
    // from iStart to iEnd.
    if (record)
        gUI::label(p, {.name = "txtDate",
                       .text = "活动日期：" + timelib::formatDayHour(record->aStart) + "-" +
                               timelib::formatDayHour(record->aEnd),
                       .x = -270, .y = 30, .size = 24, .colour = "deepGreen"});
    // At aEnd exactly the contest already reads as ended, so a countdown starts with at least one
    // second: aEnd 1000 and now 940 count down from 60, now 1000 shows the ended text.
    if (!record || record->aEnd <= now) {
        gUI::label(p, {.name = "txtCountdown", .text = "活动已结束", .x = -270, .y = 70, .size = 24, .colour = "red"});
    } else {
        gUI::label(p, {.name = "txtCountLabel", .text = "活动倒计时：", .x = -270, .y = 70, .size = 24, .colour = "deepGreen"});
        // The first text and the countdown below use the same now, so the two start from the same
        // number of seconds.
        auto count = gUI::label(p, {.name = "txtCountdown", .text = timelib::format(static_cast<double>(record->aEnd - now)),
                                    .x = -126, .y = 70, .size = 24, .colour = "deepGreen"});
        gFunc::displayCountdown({.txtObj = count, .iCountSeconds = record->aEnd - now});
    }
    // Only mode 1 has a picture, named by type and mode: type 3 gives tip3_1.png. Any other mode
    // shows the model's two lines of text.
    if (mode == 1) {
        fix::newImage(p, "assets/image/scene/multiListRank/tip/tip" + std::to_string(type) + "_" + std::to_string(mode) + ".png",
                      0, 150)->name = "imgJoined";
    } else {
        gUI::label(p, {.name = "txtNotJoined1", .text = texts.notJoined[0], .y = 130, .size = 26, .colour = "red", .anchorX = 0.5});
        gUI::label(p, {.name = "txtNotJoined2", .text = texts.notJoined[1], .y = 170, .size = 26, .colour = "red", .anchorX = 0.5});
    }

    gUI::button({.parent = p, .name = "btnAward", .text = "冲榜奖励", .x = -150, .y = 300,
                 .onRelease = life::with(root, [m, type, areaRank](ui::Group& r, const engine::Event&) {
                     gMusic::playEffect("button");
                     m->reqAwardList(type, life::with(r, [m, type, areaRank](ui::Group& shown, const nlohmann::json&) {
                         // The place has to be stored before the next line, because
                         // createAwardView copies it into its own state once and does not read it
                         // again.
                         m->data.iAreaRank = areaRank;
                         shown.insert(createAwardView(type));
                     }));
                 })});
    gUI::button({.parent = p, .name = "btnRank", .text = "个人榜单", .x = 150, .y = 300,
                 .onRelease = life::with(root, [m, type](ui::Group& r, const engine::Event&) {
                     gMusic::playEffect("button");
                     // The view is made inside the reply, since createRankView copies the rows as
                     // they are at that moment.
                     m->reqRankList(type, life::with(r, [type](ui::Group& shown, const nlohmann::json&) {
                         shown.insert(createRankView(type));
                     }));
                 })});
    auto close = gUI::closeButton(p, 310, -450);
    close->_onRelease = life::with(root, [onClose](ui::Group& r, const engine::Event&) {
        gMusic::playEffect("button");
        common::cleanGroups(r.shared_from_this());
        // onClose defaults to an empty function, and calling an empty std::function throws, hence
        // the test.
        if (onClose) onClose();
    });
    return root;
}

std::shared_ptr<ui::Group> createRankView(int64_t type) {
    auto m = bound();
    if (!m) return emptyLayer("gContestRank");
    auto root = centred("gContestRank", 0.5, "view");
    auto view = root->panel;
    auto* v = view.get();
    fix::newImage(v, "assets/image/scene/multiListRank/bg/bg9.png")->name = "imgBg";
    fix::newImage(v, "assets/image/box/box109.png", 0, -470)->name = "imgTitlePlate";
    fix::newImage(v, "assets/image/title/title186.png", 0, -470)->name = "imgTitle";
    const double headY = -390;
    gUI::label(v, {.name = "txtHeadRank", .text = "排名", .x = -240, .y = headY, .colour = "deepYellow", .anchorX = 0.5});
    gUI::label(v, {.name = "txtHeadName", .text = "玩家昵称", .x = -90, .y = headY, .colour = "deepYellow", .anchorX = 0.5});
    gUI::label(v, {.name = "txtHeadArea", .text = "区服", .x = 70, .y = headY, .colour = "deepYellow", .anchorX = 0.5});
    if (type == contest::kYamenContest)
        gUI::label(v, {.name = "txtHeadScore", .text = "衙门分数", .x = 210, .y = headY, .colour = "deepYellow", .anchorX = 0.5});

    // A copy, captured by the row filler below, so a later reply that replaces the model's rows
    // cannot change the length or order of a list already open.
    const auto rows = m->data.tPlayerData;
    const int64_t own = m->areaType;
    if (rows.empty()) {
        gUI::label(v, {.name = "txtEmpty", .text = "暂无相关信息", .y = -60, .size = 26, .anchorX = 0.5});
    } else {
        // Ten rows fit at once, 700 / 70; the rest are reached by scrolling.
        auto list = ui::newListView(
            {.name = "list", .width = 600, .height = 700, .cellHeight = 70, .count = static_cast<int>(rows.size()),
             .rowName = "row"},
            ui::RowTemplate<RankRowNodes>{"assets/json/contest/rankRow.json",
                                          [rows, own](ui::Row<RankRowNodes>& row, int k) {
                                              // Rows count from 1 and the vector from 0: row 4
                                              // shows rows[3], with "4" as its rank.
                                              const auto& r = rows[static_cast<std::size_t>(k - 1)];
                                              auto& n = row.nodes;
                                              // Places 1 to 3 show their medal and later ones the
                                              // numbered plate. Each flag is set on every fill, so
                                              // nothing depends on what the row showed before.
                                              const bool medal = k <= 3;
                                              n.imgMedal1->isVisible = k == 1;
                                              n.imgMedal2->isVisible = k == 2;
                                              n.imgMedal3->isVisible = k == 3;
                                              n.gPlate->isVisible = !medal;
                                              n.txtRank->setText(std::to_string(k));
                                              n.txtName->setText(r.nickName);
                                              n.txtArea->setText(platString(r.areaType));
                                              n.txtScore->setText(numlib::Y(r.growth.value_or(0)));
                                              // An absent area never equals own, so such a row
                                              // takes the rival colour.
                                              const char* colour = r.areaType == own ? kOwnColour : kRivalColour;
                                              for (auto* t : {n.txtName.get().get(), n.txtArea.get().get(), n.txtScore.get().get()})
                                                  gUI::paintLabel(*t, colour);
                                              // Copied out of r, because the tap handler runs long
                                              // after this fill has returned.
                                              const auto userID = r.userID;
                                              const auto area = r.areaType;
                                              gFunc::setTap(n.txtName.get(), [userID, area] {
                                                  gMusic::playEffect("button");
                                                  // Without a user id the tap only plays its sound.
                                                  if (userID) gUI::playerInfo(*userID, area);
                                              });
                                          }});
        v->insert(list);
        list->y = -10;
    }

    // The player's own line: the login area, as the district they play for at home.
    const auto& d = m->data;
    gUI::segments(v, {.name = "gMine1", .x = -280, .y = 390, .size = 24},
                  {{"昵称："}, {userModel::data.nickName, "yellow"},
                   {"  区服："}, {platString(runtimeData::data.areaType), "yellow"}});
    // The rank is printed as the text that came, so a value that is no plain number still shows; a
    // missing growth shows as 0.
    gUI::segments(v, {.name = "gMine2", .x = -280, .y = 430, .size = 24},
                  {{"排名："}, {d.myRankShown, "green"}, {"  分数涨幅："}, {numlib::Y(d.myGrowth.value_or(0)), "green"}});
    auto close = gUI::closeButton(v, 300, -470);
    // The button lies inside the view, so a strong pointer in its handler would make the view keep
    // itself alive.
    close->_onRelease = life::with(root, [weakView = std::weak_ptr(view)](ui::Group& r, const engine::Event&) {
        gMusic::playEffect("button");
        // The layer is removed only when the closing animation completes; removing it earlier
        // would take the view away in mid-motion.
        animations::popOut(weakView.lock(), {.onComplete = life::with(r, [](ui::Group& g) { common::cleanGroups(g.shared_from_this()); })});
    });
    animations::popIn(view);
    return root;
}

}  // namespace scene::active::multiUI
