// The guest's roads into other players' banquets: the search by number and the messages with
// their enemies; and the short scenes of a visit: the travel overlay, the host's thanks and the
// seat shake.
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "engine/widget/TextField.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "model/userModel.h"
#include "scene/map/feastParts.h"
#include "scene/map/feastView.h"
#include "scene/map/yamenParts.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/group.h"
#include "ui/module/inputField.h"
#include "ui/module/listView.h"
#include "ui/module/maskLayer.h"
#include "ui/rows.h"
#include "util/numlib.h"

namespace scene::map {

namespace {

// A banquet the player held (assets/json/feast/hostedRow.json); the position badge goes in gPos.
struct HostedRowNodes : ui::Nodes {
    // The quoted strings have to match the node names in the JSON layout, so a rename has to be
    // made in both places. showMessageTab empties and refills this group whenever it fills the
    // row.
    ui::Node<engine::Group> gPos{this, "gPos"};
    ui::Node<engine::Text> txtHosted{this, "txtHosted"};
    ui::Node<engine::Text> txtTime{this, "txtTime"};
    ui::Node<engine::Text> txtInfo{this, "txtInfo"};
};
// A player who spoiled the player's banquet (assets/json/feast/enemyRow.json): their banquet now
// in gNow with its button in gAction, or txtNow when they hold none.
struct EnemyRowNodes : ui::Nodes {
    ui::Node<engine::Group> gPos{this, "gPos"};
    ui::Node<engine::Text> txtName{this, "txtName"};
    ui::Node<engine::Text> txtTime{this, "txtTime"};
    ui::Node<engine::Text> txtDeed{this, "txtDeed"};
    // showMessageTab sets no text here, it just switches the visibility; the wording comes from
    // the layout.
    ui::Node<engine::Text> txtNow{this, "txtNow"};
    // Emptied together with gAction at the start of each fill, then given content when the enemy
    // holds a banquet, so a row filled again for another enemy keeps no old line or button.
    ui::Node<engine::Group> gNow{this, "gNow"};
    ui::Node<engine::Group> gAction{this, "gAction"};
};

// Milliseconds. kTravelMs counts from the start of the scene and so includes the fade in: 800 to
// appear, 1200 standing, then another 800 to fade away, 2800 in all.
constexpr double kTravelMs = 2000, kTravelFade = 800;
constexpr double kShakeStep = 50, kShakeX = 5;
// A cycle is two moves of kShakeStep, so the shake lasts 11 × 2 × 50 = 1100 ms.
constexpr int kShakeCycles = 11;

// One left-right cycle of the shake, then the next; at the end the seat stands where it started.
void shakeStep(const std::weak_ptr<engine::DisplayObject>& weak, double x0, int left, std::function<void()> done) {
    // The seat is held weakly between moves, so a hall that rebuilds its seats meanwhile is not
    // kept from freeing this one. Each way out of the function calls done, because shakeSeat's
    // screen blocker is taken away there.
    auto s = weak.lock();
    if (!s) {
        done();
        return;
    }
    // The last move ended at x0 + 5, so the exact start is put back here instead of being left to
    // the transitions. left counts down from kShakeCycles; with 11, this branch is reached after
    // eleven full cycles.
    if (left == 0) {
        s->x = x0;
        done();
        return;
    }
    // With x0 = 100 the seat goes to 95 and then to 105. The first move covers 5 units, while the
    // later cycles start from 105 and cover 10 in the same 50 ms.
    engine::transition::to(s, {.props = {{"x", x0 - kShakeX}}, .time = kShakeStep, .onComplete = [weak, x0, left, done] {
                                   // Looked up again because the seat may have gone during the
                                   // first half of the cycle; done still has to run then.
                                   auto s = weak.lock();
                                   if (!s) return done();
                                   engine::transition::to(s, {.props = {{"x", x0 + kShakeX}}, .time = kShakeStep,
                                                              .onComplete = [weak, x0, left, done] { shakeStep(weak, x0, left - 1, done); }});
                               }});
}

// The banquet a search found: its host, kind, seats and the time left; full or ended closes it.
void showFound(engine::Group& res, const feast::SearchResult& found, const feast::BaseRow& config,
               const std::shared_ptr<bool>& closed) {
    // Builds one row of the result from a plain label and a green value. The rows go into res,
    // which the next query clears as a whole.
    auto line = [&](const std::string& name, const std::string& label, const std::string& value, double y) {
        return gUI::segments(&res, {.name = name, .x = -200, .y = y, .size = 26}, {label, {value, "green"}});
    };
    line("txtHost", "举办人：", found.name, -80);
    line("txtKind", "宴会类型：", config.name, -30);
    line("txtSeats", "席位：", numlib::toText(found.seats) + "/" + numlib::toText(config.seatNum), 20);
    // The value starts empty because the countdown writes it. The row's second segment is reached
    // below by the name txtPart2, so the label has to stay a single segment before it.
    auto count = line("txtCount", "宴会倒计时：", "", 70);
    // A full banquet is marked closed at once, though its countdown still runs: 10 guests on 10
    // seats closes it, 9 on 10 leaves it open.
    if (config.seatNum <= found.seats) *closed = true;
    auto clock = std::dynamic_pointer_cast<engine::Text>(count->findPath("txtPart2"));
    // Seconds from now to the end. An open time of 1000 with a duration of 7200 and the clock at
    // 3000 gives 1000 + 7200 - 3000 = 5200.
    const int64_t left = feastViewModel::endTimeOf(found.feastType, found.openTime) - timelib::getCurTime();
    gFunc::displayCountdown({.txtObj = clock, .iCountSeconds = left, .isCallback = true,
                             .onComplete = [closed] { *closed = true; }});
}

}  // namespace

// Builds the search dialog. The query button clears the old result, checks the typed number, sends
// it and lets showFound fill gResult; the go button then enters the banquet found. The two share
// the closed flag, which showFound and its countdown set.
void feastView::createSearchView(engine::Group* mainGroup) {
    auto dialog = gUI::openDialog({.parent = mainGroup, .name = "searchView", .maskAlpha = 0.7, .owner = owner()});
    auto* p = dialog->panel.get();
    fix::newImage(p, "assets/image/feast/feast_searchBox.png")->name = "imgBox";
    fix::newImage(p, "assets/image/feast/feast_searchTitle.png", 0, -250)->name = "imgTitle";
    fix::newImage(p, "assets/image/feast/feast_inputFrame.png", -100, -160)->name = "imgInputFrame";
    auto input = ui::newInputField({.width = 340, .height = 55, .x = -100, .y = -160, .textColor = {1, 0.95, 0.85, 1},
                                    .holder = "请输入玩家编号", .holderColor = {0.75, 0.7, 0.62, 1}, .align = "center", .size = 28});
    input->name = "inputNumber";
    p->insert(input);
    auto result = ui::newGroup(p);
    result->name = "gResult";
    // One flag shared by the query handler, the go handler and the countdown started in showFound.
    // It is a pointer so that a countdown running out later still changes what the go button
    // reads.
    auto closed = dialog->keep(std::make_shared<bool>(false));
    // The go button lies inside the dialog and its handler needs the dialog, so a strong pointer
    // there would make the two keep each other alive.
    std::weak_ptr<gUI::Dialog> weak = dialog;
    auto go = gUI::button({.parent = p, .name = "btnGo", .text = "前往", .size = 28, .y = 200,
                           .onRelease = dialog->bind([this, closed, weak](const engine::Event&) {
                               gMusic::playEffect("button");
                               // Read from the model at the tap rather than captured when the
                               // button was built, so it is the result of the latest answered
                               // query.
                               const auto& found = m()->data.inquireInfo.info;
                               if (!found) return;
                               // The button stays visible for a full or ended banquet; the refusal
                               // happens here, on the tap.
                               if (*closed) {
                                   gUI::toast("当宴会已结束！");
                                   return;
                               }
                               // User 0 tells goToBanquet to use the number stored with the query,
                               // since SearchResult carries no userID of its own.
                               goToBanquet(0, found->openTime, weak.lock());
                           })});
    // Hidden until a query of this dialog succeeds. The model outlives the dialog, so it may still
    // hold the result of an earlier search, which the button would otherwise open.
    go->isVisible = false;
    // The input, the result and the button stand in the dialog's panel while it is open.
    gUI::button({.parent = p, .name = "btnQuery", .text = "查询", .size = 26, .x = 200, .y = -160,
                 .onRelease = dialog->bind(life::with(input, result, go, [this, closed](ui::InputField& in, engine::Group& res,
                                                                                          ui::Button& goBtn, const engine::Event&) {
                     gMusic::playEffect("button");
                     engine::widget::setKeyboardFocus(nullptr);
                     // The old result goes before the number is checked, so a refused or unknown
                     // number leaves an empty panel and no go button. The argument 0 empties the
                     // group and keeps it for the next answer, whereas shakeSeat passes 1 to
                     // remove the layer itself.
                     common::cleanGroups(res.shared_from_this(), 0);
                     goBtn.isVisible = false;
                     *closed = false;
                     const std::string typed = in.text();
                     // A number refused here sends no request; the toast carries the reason that
                     // searchRefusal gives.
                     if (auto refusal = feastViewModel::searchRefusal(typed)) {
                         gUI::toast(*refusal);
                         return;
                     }
                     m()->reqInquire(typed, life::with(res, goBtn, [this, closed](engine::Group& res, ui::Button& goBtn) {
                                         const auto& found = m()->data.inquireInfo.info;
                                         // The player's absence is known from the answer alone, so
                                         // this is checked apart from searchRefusal, although the
                                         // toast can read the same.
                                         if (!found) {
                                             gUI::toast("玩家编号错误！");
                                             return;
                                         }
                                         goBtn.isVisible = true;
                                         auto config = feastViewModel::getFeastConfig(found->feastType);
                                         // The player exists but their feastType has no row in the
                                         // banquet table, which counts as holding none. showFound
                                         // needs the row for the name and the seat total, so it is
                                         // not called.
                                         if (!config) {
                                             goBtn.isVisible = false;
                                             gUI::toast("该玩家没有举办宴会");
                                             return;
                                         }
                                         showFound(res, *found, *config, closed);
                                     }));
                 }))});
    dialog->closeOn(gUI::closeButton(p, 300, -260));
}

// Opens the banquet (from the search when userID is 0: the number that query sent) and the hall,
// removing the dialog that led there.
void feastView::goToBanquet(int64_t userID, int64_t openTime, const std::shared_ptr<engine::Group>& dialogGroup) {
    // Made before the request because dialogGroup is the caller's pointer and the answer comes
    // later. A group that is not a gUI::Dialog turns into null in the cast.
    const auto closeNow = life::with(std::dynamic_pointer_cast<gUI::Dialog>(dialogGroup), [](gUI::Dialog& d) { d.closeNow(); });
    // The search number is passed on as the text that was typed, other callers' numbers as a JSON
    // number; Into::userID takes both forms.
    const nlohmann::json who = userID == 0 ? nlohmann::json(m()->data.inquireInfo.userID) : nlohmann::json(userID);
    // No deskID is given because neither the search nor the messages start from a house slot. The
    // dialog stays up until the answer, then closes before the hall opens.
    m()->reqIntoFeast({.userID = who, .openTime = openTime, .deskID = std::nullopt}, owned([this, closeNow] {
                          closeNow();
                          openHall();
                      }));
}

// Builds the frame and the two tabs once; showMessageTab fills gContent and is called again at
// each change of tab. The lists come from the model, so they should be fetched before this is
// called.
std::shared_ptr<engine::Group> feastView::createMessageView() {
    auto dialog = gUI::openDialog({.parent = nodes.gTop.get().get(), .name = "messageView", .maskAlpha = 0.7, .owner = owner()});
    // Has to be set before showMessageTab(1) below, which finds the dialog through message_ and
    // returns without drawing if there is none.
    message_ = dialog;
    auto* p = dialog->panel.get();
    fix::newImage(p, "assets/image/feast/feast_messageBox.png")->name = "imgBox";
    fix::newImage(p, "assets/image/feast/feast_messageTitle.png", 0, -470)->name = "imgTitle";
    auto content = ui::newGroup(p);
    content->name = "gContent";
    const char* labels[] = {"我的宴会", "仇人信息"};
    for (int k = 0; k < 2; ++k) {
        auto tab = ui::newGroup(p);
        // showMessageTab looks the tabs up by these names, tab1 and tab2, and by the imgChosen
        // inside them.
        tab->name = "tab" + numlib::toText(k + 1);
        tab->x = -100 + 200.0 * k;
        tab->y = -395;
        fix::newImage(tab.get(), "assets/image/feast/feast_tab.png")->name = "imgTab";
        auto chosen = fix::newImage(tab.get(), "assets/image/feast/feast_tab_on.png");
        chosen->name = "imgChosen";
        chosen->isVisible = false;
        gUI::outlined(tab.get(), {.name = "txtName", .text = labels[k], .size = 26, .colour = "lightWhite", .anchorX = 0.5});
        // Tabs are numbered from 1 and the handler needs a copy, since k changes with the loop and
        // is gone when the tap comes.
        const int position = k + 1;
        gFunc::setTap(tab, owned([this, position] {
            gMusic::playEffect("button");
            showMessageTab(position);
        }));
    }
    dialog->closeOn(gUI::closeButton(p, 320, -480));
    showMessageTab(1);
    return dialog;
}

// Redraws the content for tab 1, the player's past banquets, or tab 2, the saboteurs. It returns
// quietly once the dialog has closed.
void feastView::showMessageTab(int tab) {
    auto dialog = std::dynamic_pointer_cast<gUI::Dialog>(message_.lock());
    if (!dialog) return;
    auto* p = dialog->panel.get();
    auto content = std::dynamic_pointer_cast<engine::Group>(p->findPath("gContent"));
    if (!content) return;
    common::cleanGroups(content, 0);
    for (int k = 1; k <= 2; ++k) {
        if (auto chosen = p->findPath("tab" + numlib::toText(k) + "/imgChosen")) chosen->isVisible = k == tab;
        // The open tab takes no taps, so tapping it again does not rebuild the list and lose its
        // scroll position.
        if (auto t = p->findPath("tab" + numlib::toText(k))) gFunc::tapFields(t).isEnabled = k != tab;
    }
    const auto& d = m()->data;
    const std::size_t count = tab == 1 ? d.myFeastListInfo.size() : d.myEnemyListInfo.size();
    if (count == 0) {
        gUI::label(content.get(), {.name = "txtEmpty", .text = "暂无相关信息", .y = 0, .size = 34, .colour = "lightYellow", .anchorX = 0.5});
        return;
    }
    if (tab == 1) {
        // A copy kept by the row filler, which may run again as the list scrolls; a later reply
        // that replaces the model's vector cannot shift the rows under it.
        const auto rows = d.myFeastListInfo;
        auto list = ui::newListView({.name = "myList", .width = 640, .height = 720, .cellHeight = 180, .count = static_cast<int>(count),
                                     .rowName = "my"},
                                    ui::RowTemplate<HostedRowNodes>{"assets/json/feast/hostedRow.json", [rows](ui::Row<HostedRowNodes>& row, int k) {
                                        // The list counts rows from 1, the vector from 0: row 1
                                        // shows rows[0].
                                        const auto& r = rows[static_cast<std::size_t>(k - 1)];
                                        auto& n = row.nodes;
                                        common::cleanGroups(n.gPos.get(), 0);
                                        yamen::badge(n.gPos.get().get(), k, 0, 0);
                                        n.txtHosted->setText("举办了" + feastViewModel::getFeastTypeName(r.feastType) + "，共有" + numlib::toText(r.guests) +
                                                             "人赴宴，其中" + numlib::toText(r.saboteurs) + "人前来捣乱。");
                                        n.txtTime->setText("举办时间：" + r.time);
                                        const std::string score = feast::signedScore(r.score);
                                        n.txtInfo->setText("宴会信息：宴会分数" + score + "   宴会积分" + score);
                                        // A score of 0 is painted green along with the gains; red
                                        // starts below 0.
                                        gUI::paintLabel(*n.txtInfo.get(), r.score >= 0 ? "green" : "red");
                                    }});
        content->insert(list);
        list->y = 20;
        return;
    }
    const auto rows = d.myEnemyListInfo;
    // This filler is wrapped in owned because its button uses the view; the one for past banquets
    // captures just its rows and needs no such tie.
    auto list = ui::newListView(
        {.name = "enemyList", .width = 640, .height = 720, .cellHeight = 180, .count = static_cast<int>(count), .rowName = "enemy"},
        ui::RowTemplate<EnemyRowNodes>{"assets/json/feast/enemyRow.json", owned([this, rows](ui::Row<EnemyRowNodes>& row, int k) {
                                           const auto& r = rows[static_cast<std::size_t>(k - 1)];
                                           auto& n = row.nodes;
                                           common::cleanGroups(n.gPos.get(), 0);
                                           common::cleanGroups(n.gNow.get(), 0);
                                           common::cleanGroups(n.gAction.get(), 0);
                                           yamen::badge(n.gPos.get().get(), k, 0, 0);
                                           n.txtName->setText(r.name + "(编号：" + numlib::toText(r.userID) + ")");
                                           n.txtTime->setText(timelib::getTimePass(r.time));
                                           // Names the first entry alone. front() on an empty list
                                           // is undefined behaviour, so an empty one yields an
                                           // empty name.
                                           const std::string used = r.used.empty() ? "" : userModel::getFormatName(r.used.front());
                                           n.txtDeed->setText("竟然在我的宴会中放" + used + "捣乱，把宾客都吓跑了！");
                                           n.txtNow->isVisible = r.feastType <= 0;
                                           // Leaves gNow and gAction empty, as cleared above, so
                                           // an enemy without a banquet gets no button.
                                           if (r.feastType <= 0) return;
                                           gUI::segments(n.gNow.get().get(), {.name = "txtNow", .size = 22},
                                                         {"当前开宴信息：", {"正在举办" + feastViewModel::getFeastTypeName(r.feastType), "green"}});
                                           gUI::button({.parent = n.gAction.get().get(), .name = "btnGo", .text = "前往", .size = 24,
                                                        .onRelease = owned([this, id = r.userID, openTime = r.openTime](const engine::Event&) {
                                                            gMusic::playEffect("button");
                                                            goToBanquet(id, openTime, message_.lock());
                                                        })});
                                       })});
    content->insert(list);
    list->y = 20;
}

// Fades the travel picture in, runs onDone at 2000 ms while it is still fully shown, then fades it
// out and closes the overlay. An onDone that changes the scene therefore does so before the
// picture begins to go.
void feastView::showGoingToFeast(const std::string& host, std::function<void()> onDone) {
    gMusic::playEffect("joinFeast");
    auto overlay = gUI::openOverlay({.parent = nodes.gTop.get().get(), .name = "goingToFeast", .maskAlpha = 0.01, .owner = owner()});
    auto* p = overlay->panel.get();
    // The picture and text sit in a group of their own, so that one alpha fades them together,
    // apart from the overlay's nearly clear mask.
    auto look = ui::newGroup(p);
    look->name = "gLook";
    look->alpha = 0;
    fix::newImage(look.get(), "assets/image/feast/feast_travel.jpg", 375, 667)->name = "imgBackdrop";
    fix::newImage(look.get(), "assets/image/feast/feast_travelBox.png", 375, 667)->name = "imgBox";
    gUI::wrappedText(look.get(), {.name = "txtGoing", .x = 165, .y = 645, .size = 30, .colour = "lightYellow", .width = 420},
                     {"前往", {host, "green"}, "的宴会中..."});
    engine::transition::to(look, {.props = {{"alpha", 1}}, .time = kTravelFade});
    timelib::after(kTravelMs, overlay->owner(), life::with(overlay, [onDone](gUI::Dialog& o) {
        if (onDone) onDone();
        auto look = o.panel->findPath("gLook");
        // With no picture left to fade there is no transition to end the scene, so the overlay is
        // closed directly.
        if (!look) return o.closeNow();
        engine::transition::to(look, {.props = {{"alpha", 0}},
                                      .time = kTravelFade,
                                      .onComplete = life::with(o, [](gUI::Dialog& faded) { faded.closeNow(); })});
    }));
}

void feastView::showHostThanks(const HostThanks& thanks, std::function<void()> onClose) {
    auto overlay = gUI::openOverlay({.parent = nodes.gTop.get().get(), .name = "hostThanks", .maskAlpha = 0.9, .owner = owner()});
    auto* p = overlay->panel.get();
    auto host = ui::newGroup(p);
    host->name = "gHost";
    host->alpha = 0;
    host->x = 375;
    host->y = 600;
    // No figure may come back; the plate, the speech and the gifts are then shown without it.
    if (auto body = userModel::createBody(thanks.figureID, thanks.officeLV, thanks.honorID)) {
        host->insert(body);
        body->name = "imgBody";
        // Figures taller than 320 are shrunk to that height before the 1.8 enlargement: a height
        // of 400 gives 1.8 × 0.8 = 1.44, drawn 576 high. A height of 0 would divide by zero, so it
        // takes the plain 1.8.
        body->xScale = body->yScale = 1.8 * (body->height() > 0 ? std::min(1.0, 320.0 / body->height()) : 1);
        // Moves the figure up by half its drawn height, less 80: at 576 high, y is -208. For a
        // figure placed by its centre the feet stay at 80 whatever its height.
        body->y = -body->height() * body->yScale / 2 + 80;
    }
    fix::newImage(host.get(), "assets/image/feast/feast_halfMask.png", 0, 380)->name = "imgMask";
    fix::newImage(host.get(), "assets/image/feast/feast_namePlate.png", 0, 170)->name = "imgPlate";
    gUI::label(host.get(), {.name = "txtName", .text = thanks.name, .y = 170, .size = 28, .colour = "deepYellow", .anchorX = 0.5});
    auto bubble = ui::newGroup(p);
    bubble->name = "gSpeech";
    bubble->alpha = 0;
    bubble->x = 375;
    bubble->y = 170;
    fix::newImage(bubble.get(), "assets/image/feast/feast_speech.png")->name = "imgSpeech";
    gUI::label(bubble.get(), {.name = "txtSpeech", .text = "多谢大人来捧场，一点小礼不成敬意。", .x = -230, .y = -8, .size = 26,
                              .colour = "deepCoffee", .width = 460});
    auto gift = ui::newGroup(p);
    gift->name = "gGift";
    gift->alpha = 0;
    gift->x = 375;
    gift->y = 920;
    fix::newImage(gift.get(), "assets/image/feast/feast_gift.png")->name = "imgGift";
    // The three parts follow one another: host from 0 to 500 ms, speech from 500 to 1000, gift
    // from 1000 to 1500.
    engine::transition::to(host, {.props = {{"alpha", 1}}, .time = 500});
    engine::transition::to(bubble, {.props = {{"alpha", 1}}, .time = 500, .delay = 500});
    engine::transition::to(gift, {.props = {{"alpha", 1}}, .time = 500, .delay = 1000});
    const auto awards = thanks.tAward;
    const double n = static_cast<double>(awards.size());
    for (std::size_t k = 1; k <= awards.size(); ++k) {
        const auto a = awards[k - 1];
        // The first award comes at 1100 + 400 = 1500 ms, just as the gift is fully shown. The next
        // follow every 400 ms while each takes 900 to rise, so neighbours overlap.
        timelib::after(1100 + 400.0 * static_cast<double>(k), gift, life::with(gift, [a](ui::Group& g) {
            gMusic::playEffect("get1");
            auto effect = gUI::createAwardEffect(a);
            effect->name = "award";
            g.insert(effect);
            effect->y = -60;
            animations::upToDisappera(effect, {.y = 150, .time = 900});
        }));
    }
    // Closable once the last award has risen away; with no awards, once the gift stands.
    const double closable = awards.empty() ? 1500 : 2200 + 400 * n;
    // With three awards the last starts at 2300 ms and ends at 3200; the flag turns true at 2200 +
    // 1200 = 3400. A change to the delay or the rise above has to be carried into closable.
    auto ready = overlay->keep(std::make_shared<bool>(false));
    timelib::after(closable, overlay->owner(), [ready] { *ready = true; });
    if (auto mask = overlay->mask)
        gFunc::touchRelease(mask, overlay->bind([ready, onClose, closeNow = life::with(overlay, [](gUI::Dialog& o) {
                                                     o.closeNow();
                                                 })] {
                                // Taps before that moment are dropped, not stored, so the player
                                // has to tap again.
                                if (!*ready) return;
                                gMusic::playEffect("button");
                                // Runs before the overlay is closed, so the caller's follow-up
                                // begins while it still stands.
                                if (onClose) onClose();
                                closeNow();
                            }));
}

// Shakes a seat under a nearly clear layer meant to hold off taps meanwhile. seat must not be
// null, as its x is read at once as the place to return to.
void feastView::shakeSeat(const std::shared_ptr<engine::Group>& seat, std::function<void()> onDone) {
    auto blocker = ui::newMaskLayer(nodes.gTop.get().get(), 0.01);
    blocker->name = "shakeBlocker";
    shakeStep(seat, seat->x, kShakeCycles, owned([onDone, unblock = life::with(blocker, [](ui::MaskLayer& b) {
                                                      common::cleanGroups(b.shared_from_this(), 1);
                                                  })] {
                  // The layer goes first, so that whatever onDone opens is not covered by it.
                  unblock();
                  if (onDone) onDone();
              }));
}

}  // namespace scene::map
