// The alliance battle overlay: the phase screen of the moment (preparation or fight day) inside a
// frame of the alliance's totals, the rules, award, ranking and close buttons and the battle
// records with their playback. Drawn by code: its parts change with the phase and the replies.
#include <algorithm>
#include <any>
#include <memory>
#include <string>

#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/time/Transition.h"
#include "gamelib/Screen.h"
#include "gamelib/fix.h"
#include "gamelib/gFunc.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_popups.h"
#include "model/servantModel.h"
#include "model/userModel.h"
#include "scene/map/allianceFightPlayback.h"
#include "scene/map/allianceFightViewModel.h"
#include "scene/map/allianceParts.h"
#include "scene/map/allianceViewModel.h"
#include "tools/common.h"
#include "tools/animations.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "util/numlib.h"

namespace scene::map {

namespace {

constexpr const char* kImg = "assets/image/allianceFight/";
std::string img(const std::string& name) { return std::string(kImg) + name; }

// Copies the model's text runs one by one, in order, into the segment type that gUI::segments
// takes, each with its own colour.
std::vector<gUI::Segment> segmentsOf(const allianceFight::Segments& in) {
    std::vector<gUI::Segment> out;
    for (const auto& s : in) out.emplace_back(s.text, s.color);
    return out;
}

// A countdown can be ticked after its end, so negative values are raised to zero first: an end 3
// seconds in the past gives -3 and is formatted as 0.
std::string hms(int64_t seconds) { return timelib::format(static_cast<double>(std::max<int64_t>(seconds, 0))); }

}  // namespace

// The phase part and the frame are built once in create() and read the shared model. Commands go
// through the model's req methods, and their replies either open the next panel or rebuild what
// depends on the changed data. The view keeps handles to just the parts it later updates, replaces
// or closes.
class allianceFightView : public Screen {
  public:
    // The order matters: the model and its hooks are set before anything is drawn, since the build
    // methods read m_->data, and the phase group is added to root_ ahead of the frame's parts, so
    // the frame comes after it in child order.
    void create(const engine::composer::Params& params) override {
        m_ = model<allianceFightViewModel>();
        // The alliance screen passes its model; opened from elsewhere, a fresh one carries the commands.
        if (const auto* alliance = std::any_cast<std::shared_ptr<allianceViewModel>>(&params.extra))
            m_->allianceModel = *alliance;
        // The pointer form of any_cast gives null when extra is empty or holds another type,
        // instead of throwing. This test covers that case and also a passed pointer that is itself
        // empty.
        if (!m_->allianceModel) m_->allianceModel = gFunc::getModel<allianceViewModel>("map.allianceView");
        m_->mappingEnter(enterData(params));
        // The callback may be stored empty, so colseFun tests it before the call.
        if (auto cb = params.callbacks.find("refreshExp"); cb != params.callbacks.end()) m_->refreshExp = cb->second;
        // The passed callback takes no argument while the model's hook takes an int, so the
        // wrapper drops the number. An empty callback is not wrapped: the wrapper itself would
        // count as set and pass the test in the rank button.
        if (auto cb = params.callbacks.find("allianceRank"); cb != params.callbacks.end() && cb->second)
            m_->allianceRank = [open = cb->second](int) { open(); };
        root_ = engine::display::newGroup(view().get());
        root_->name = "gFight";
        touchMask(root_.get(), "imgDim", 0.6);
        phase_ = engine::display::newGroup(root_.get());
        phase_->name = "gPhase";
        // The phase is chosen once, when the screen opens. Nothing swaps the two builds later;
        // when the preparation countdown runs out, a dialog closes the overlay instead.
        if (m_->data.isPreparation(timelib::getCurTime()))
            buildPreparation();
        else
            buildFightDay();
        buildFrame();
    }

  private:
    // ---- The frame ----

    void buildFrame() {
        // The band's three labels are created without text and get it from refreshTotals, so the
        // wording lives in one place for the first build and for later updates.
        auto band = engine::display::newGroup(root_.get());
        band->name = "gBottom";
        auto bg = engine::display::newRect(band.get(), 375, 1290, 750, 70);
        bg->setFillColor(0.16, 0.09, 0.05, 0.95);
        total_ = gUI::label(band.get(), {.name = "txtTotal", .x = 20, .y = 1290, .size = 22, .colour = "orange"});
        servant_ = gUI::label(band.get(), {.name = "txtServant", .x = 330, .y = 1290, .size = 22, .colour = "lightWhite"});
        value_ = gUI::label(band.get(), {.name = "txtValue", .x = 540, .y = 1290, .size = 22, .colour = "lightWhite"});
        refreshTotals();

        // The rule button is made without a parent, unlike the gUI::button calls here, so it is
        // placed by hand and then inserted into root_.
        auto rule = gUI::createRuleBtn(10);
        rule->name = "btnRule";
        rule->x = 60;
        rule->y = 60;
        root_->insert(rule);
        gUI::button({.parent = root_.get(), .name = "btnRank", .text = "排行", .x = 115, .y = 300,
                     .onRelease = owned([this](const engine::Event&) {
                         gMusic::playEffect("button");
                         // The hook is set in create() when a callback was passed; without one the
                         // tap just plays its sound.
                         if (m_->allianceRank) m_->allianceRank(2);
                     })});
        // Tested once while the frame is built, so the button neither appears nor goes away while
        // the overlay stays open.
        if (m_->data.isShowAward(timelib::getCurTime()) == 1) buildAwardButton();
        buildTicker();
        gUI::closeButton(root_.get(), 700, 60)->_onRelease = owned([this](const engine::Event&) { colseFun(); });
    }

    // An id of 0 or less means that no servant was sent. The strength then reads "0" whatever the
    // stored fight value holds, so both labels agree. Runs at build and again after a dispatch,
    // change or withdrawal.
    void refreshTotals() {
        const auto& d = m_->data;
        total_->setText("参战总战斗力：" + numlib::Y(d.myAllianceTotalFightValue));
        servant_->setText(d.myJoinServantID > 0
                              ? "门客：" + servantModel::getName(static_cast<int>(d.myJoinServantID))
                              : "门客：无");
        value_->setText("战斗力：" + (d.myJoinServantID > 0 ? numlib::Y(d.myJoinServantFightValue) : "0"));
    }

    // The panel is opened from the reply and not from the tap, because it is built from award data
    // in the model.
    void buildAwardButton() {
        gUI::button({.parent = root_.get(), .name = "btnAward", .text = "奖励", .x = 635, .y = 300,
                     .onRelease = owned([this](const engine::Event&) {
                         gMusic::playEffect("button");
                         m_->reqPersonAward(owned([this](const gNet::Reply&) { openAwardPanel(); }));
                     })});
        // Outside the award window the button stands alone, without a countdown.
        if (!m_->data.inAwardWindow(timelib::getCurTime())) return;
        auto count = gUI::label(root_.get(), {.name = "txtAwardTime", .x = 635, .y = 350, .size = 20,
                                              .colour = "deepYellow", .anchorX = 0.5});
        // The end is read once and captured by value, so the tick needs neither the view nor the
        // model, just the label handed to it.
        const int64_t end = m_->data.awardWindowEnd();
        auto tick = [end](engine::Text& t) { t.setText(hms(end - timelib::getCurTime())); };
        // The first call by hand gives the label its text at once; otherwise it would stay blank
        // until the timer's first run.
        tick(*count);
        timelib::every(1000, count, life::with(count, [tick](engine::Text& t, const auto&) { tick(t); }));
    }

    // The records: the newest on the bar, the rest in a list opened from it.
    void buildTicker() {
        auto bar = engine::display::newGroup(root_.get());
        bar->name = "gRecord";
        auto bg = engine::display::newRect(bar.get(), 375, 1220, 720, 56);
        bg->setFillColor(0.22, 0.13, 0.07, 0.95);
        tickerText_ = gUI::label(bar.get(), {.name = "txtRecord", .x = 40, .y = 1220, .size = 22, .colour = "orange"});
        refreshTicker();
        gUI::button({.parent = bar.get(), .name = "btnRecords", .text = "战报", .size = 22, .x = 630, .y = 1220,
                     .onRelease = owned([this](const engine::Event&) {
                         gMusic::playEffect("button");
                         // The reply's record list is ignored here: both calls read tNotice from
                         // the model, so the bar and the list show the same records.
                         m_->reqGetNotice(owned([this](const std::vector<allianceFight::BattleRecord>&) {
                             refreshTicker();
                             openRecords();
                         }));
                     })});
    }

    // The front record is taken as the newest, so the order of tNotice decides what the bar shows.
    // The empty check must come first, because front() on an empty vector is undefined.
    void refreshTicker() {
        const auto& n = m_->data.tNotice;
        tickerText_->setText(n.empty() ? "暂无盟战战报" : allianceFight::recordTitle(n.front()) + "...");
    }

    void openRecords() {
        auto dialog = gUI::openDialog({.parent = root_.get(), .name = "gRecords", .maskCloses = true});
        auto box = engine::display::newRect(dialog->panel.get(), 0, 0, 700, 900);
        box->setFillColor(0.26, 0.15, 0.08, 1);
        box->name = "imgBox";
        const auto& records = m_->data.tNotice;
        const auto closeNow = life::with(dialog, [](gUI::Dialog& d) { d.closeNow(); });
        // The box has room for four rows, 200 apart, at y -330, -130, 70 and 270. Further records
        // are not listed.
        for (std::size_t k = 0; k < records.size() && k < 4; ++k) {
            auto row = engine::display::newGroup(dialog->panel.get());
            row->name = "row" + std::to_string(k + 1);
            row->y = -330 + 200 * static_cast<double>(k);
            gUI::label(row.get(), {.name = "txtTitle", .text = allianceFight::recordTitle(records[k]), .x = -320,
                                   .y = -50, .size = 24, .colour = "orange"});
            gUI::label(row.get(), {.name = "txtLine", .text = allianceFight::recordLine(records[k]), .x = -320,
                                   .y = 0, .size = 20, .colour = "lightWhite", .width = 460});
            // The record is captured by value, so the button does not depend on tNotice staying
            // unchanged while the dialog is open.
            gUI::button({.parent = row.get(), .name = "btnPlay", .text = "战斗回放", .size = 22, .x = 230, .y = 0,
                         .onRelease = dialog->bind([this, record = records[k], closeNow](const engine::Event&) {
                             gMusic::playEffect("button");
                             // The list stays up until the reply arrives; it is closed before the
                             // playback opens, so the playback does not start over an open dialog.
                             m_->reqFightPlayback(record, owned([this, closeNow](const gNet::Reply&) {
                                 closeNow();
                                 openPlayback(true, 0);
                             }));
                         })});
        }
        if (records.empty())
            gUI::label(dialog->panel.get(), {.name = "txtEmpty", .text = "暂无盟战战报", .size = 26,
                                             .colour = "lightWhite", .anchorX = 0.5});
        dialog->closeOn(gUI::closeButton(dialog->panel.get(), 320, -420));
    }

    // Shared exit of the close button and of the dialogs that end a phase. The overlay is hidden
    // first, then closed, and the opener's refresh runs last.
    void colseFun() {
        gMusic::playEffect("button");
        if (root_) root_->isVisible = false;
        // Copied to a local before closeOverlay, so the call after it does not go through m_ or
        // any other member of a screen that is being closed.
        auto refresh = m_->refreshExp;
        closeOverlay({});
        if (refresh) refresh();
    }

    // ---- Fight day ----

    void buildFightDay() {
        // Lays out the fight day around one countdown to openFightTime. What happens at zero
        // depends on whether the screen was opened before or after that moment, which is settled
        // here at build time.
        auto day = engine::display::newGroup(phase_.get());
        day->name = "gFightDay";
        fix::newImage(day.get(), img("fight_bg.jpg"), 375, 667);
        gUI::outlined(day.get(), {.name = "txtTitle", .text = "联盟盟战", .x = 375, .y = 130, .size = 44,
                                  .colour = "lightYellow", .anchorX = 0.5});
        const auto& d = m_->data;
        gUI::label(day.get(), {.name = "txtSchedule", .text = allianceFight::scheduleLine(d.openFightWeekNum),
                               .x = 375, .y = 210, .size = 24, .colour = "lightWhite", .anchorX = 0.5});
        auto label = gUI::label(day.get(), {.name = "txtCountLabel", .text = "开战倒计时：", .x = 250, .y = 250,
                                            .size = 24, .colour = "lightWhite"});
        auto count = gUI::label(day.get(), {.name = "txtCount", .x = 394, .y = 250, .size = 24, .colour = "yellow"});
        const int64_t builtAt = timelib::getCurTime();
        // Remembers whether the start was still ahead when the screen was built. Opened 100
        // seconds early, it is true and the end of the countdown brings the dialog at once; opened
        // after the start, it is false and the dialog waits for dayEnd.
        const bool before = builtAt < d.openFightTime;
        // Read once here and not inside the check, so the limit stays fixed while the clock moves
        // past it.
        const int64_t dayEnd = timelib::get24Sec();
        // Runs when the countdown is over: the label takes the closing text and the number beside
        // it is hidden.
        auto finished = owned([this, label, count, before, dayEnd] {
            label->setText("盟战已结束");
            // The x is the label's left edge, so it is centred anew for the new text: a width of
            // 200 gives x 275, and the text spans 275 to 475 around 375.
            label->x = 375 - label->width() / 2;
            count->isVisible = false;
            if (before) return endDialog("盟战已结束...");
            // The check ends itself with its text, or once it has shown the dialog.
            auto shown = std::make_shared<bool>(false);
            // The flag sits behind a shared pointer because the lambda is const and may be copied;
            // every copy then sees the same value, and the dialog is shown once.
            timelib::every(1000, label, owned([this, dayEnd, shown](const auto&) {
                if (*shown || timelib::getCurTime() < dayEnd) return;
                *shown = true;
                endDialog("开战日已结束...");
            }));
        });
        const int64_t end = d.openFightTime;
        // Writes the time left and returns true once none is left, so the caller decides what the
        // end leads to.
        auto tick = [end, finished](engine::Text& t) {
            const int64_t left = end - timelib::getCurTime();
            t.setText(hms(left));
            return left <= 0;
        };
        // If the start has already passed, the first tick reports it and the end state is shown
        // right away, with no timer started for the countdown.
        if (tick(*count)) {
            finished();
        } else {
            auto done = std::make_shared<bool>(false);
            // The done flag is set before finished() runs, so later timer calls skip both the tick
            // and the end step, which would otherwise start another check or show another dialog.
            timelib::every(1000, count, life::with(count, [tick, finished, done](engine::Text& t, const auto&) {
                if (!*done && tick(t)) {
                    *done = true;
                    finished();
                }
            }));
        }
        auto building = fix::newImage(day.get(), img("fight_building.png"), 375, 720);
        // Both uses of the building test for null, so a missing picture costs its name and its tap
        // but not the rest of the screen.
        if (building) building->name = "imgBuilding";
        // The text is picked for the moment of building and is not renewed while the screen stays
        // open.
        auto bubble = gUI::segments(day.get(), {.name = "gBubble", .x = 375, .y = 470, .size = 22, .colour = "yellow3",
                                                .anchorX = 0.5},
                                    segmentsOf(d.getOpenFightText(builtAt)));
        engine::transition::to(bubble, {.props = {{"xScale", 0.95}, {"yScale", 0.95}}, .time = 1000, .iterations = 0});
        auto onTap = owned([this] { tapFight(); });
        if (building) gFunc::setTap(building, onTap);
    }

    // Confirming the dialog closes the whole overlay through colseFun, so a screen whose phase has
    // ended is left behind and not rebuilt in place.
    void endDialog(const std::string& text) {
        gUI::showTextOption({.texts = {text}, .okListener = owned([this] {
                                 gMusic::playEffect("button");
                                 colseFun();
                             }),
                             .showType = 2});
    }

    void tapFight() {
        gMusic::playEffect("button");
        gMusic::playBGM("raidFight");
        const auto& d = m_->data;
        // The fight fails here just when both sides are below the minimum. With a minimum of 5, 3
        // against 4 stops with the toast, while 3 against 7 goes on to the request.
        if (d.myAllianceJoinNum < d.minJoinPerNum && d.enemyAllicaneSendNum < d.minJoinPerNum) {
            gUI::toast("联盟参战失败！");
            return;
        }
        m_->reqEnterFight(owned([this] {
            // The reply decides the way on: fightReady at 0 means no result to play yet, so the
            // waiting screen opens. Any other value starts the playback, skipping when fightSkip
            // is 1.
            if (m_->data.fightReady == 0) return openWaiting();
            openPlayback(m_->data.fightSkip == 1, 1);
        }));
    }

    // Used for today's fight (type 1) and for old records (type 0, with skip). The view holds the
    // playback in playback_ until its callback resets the pointer; the member is set before doPlay
    // starts.
    void openPlayback(bool skip, int type) {
        playback_ = allianceFightPlayback::open(root_.get(), m_, skip, owned([this] { playback_.reset(); }));
        playback_->doPlay(type);
    }

    // The battle is not decided yet: its countdown and the two sides.
    void openWaiting() {
        // The waiting screen is a group of its own over the fight day, with its own mask and close
        // button, so leaving it returns to the overlay beneath.
        auto wait = engine::display::newGroup(root_.get());
        wait->name = "gWait";
        touchMask(wait.get(), "imgMask", 0.7);
        fix::newImage(wait.get(), img("fight_bg.jpg"), 375, 667);
        gUI::outlined(wait.get(), {.name = "txtTitle", .text = "联盟盟战", .x = 375, .y = 130, .size = 44,
                                   .colour = "lightYellow", .anchorX = 0.5});
        auto label = gUI::label(wait.get(), {.name = "txtCountLabel", .text = "开战倒计时：", .x = 250, .y = 230,
                                             .size = 24, .colour = "lightWhite"});
        auto count = gUI::label(wait.get(), {.name = "txtCount", .x = 394, .y = 230, .size = 24, .colour = "yellow3"});
        const int64_t end = m_->data.openFightTime;
        const bool late = timelib::getCurTime() >= end;
        count->setText(hms(end - timelib::getCurTime()));
        if (!late)
            timelib::every(1000, count, life::with(count, [end, l = std::weak_ptr<engine::Text>(label)](engine::Text& t, const auto&) {
                const int64_t left = end - timelib::getCurTime();
                t.setText(hms(left));
                auto lbl = l.lock();
                // The hidden count doubles as the done mark: once it is invisible, later calls
                // return here, and the label is changed and centred a single time.
                if (left > 0 || !lbl || !t.isVisible) return;
                lbl->setText("盟战进行中...");
                lbl->x = 375 - lbl->width() / 2;
                t.isVisible = false;
            }));
        buildVersus(wait.get(), m_->data, 360);
        // Removes just this group and leaves the overlay open. The music goes back to "raid"
        // because tapFight switched it to "raidFight" on the way in.
        gUI::closeButton(wait.get(), 700, 60)->_onRelease = life::with(wait, [](engine::Group& g, const engine::Event&) {
            gMusic::playEffect("button");
            gMusic::playBGM("raid");
            g.removeSelf();
        });
    }

    // ---- Preparation day ----

    void buildPreparation() {
        // Built under the name gPrepare, which redrawBubble looks up later; renaming the group
        // would stop the bubble from being drawn.
        auto prep = engine::display::newGroup(phase_.get());
        prep->name = "gPrepare";
        fix::newImage(prep.get(), img("prepare_bg.jpg"), 375, 667);
        gUI::outlined(prep.get(), {.name = "txtTitle", .text = "盟战备战", .x = 375, .y = 130, .size = 44,
                                   .colour = "lightYellow", .anchorX = 0.5});
        const auto& d = m_->data;
        gUI::label(prep.get(), {.name = "txtSchedule", .text = allianceFight::scheduleLine(d.openFightWeekNum),
                                .x = 375, .y = 210, .size = 24, .colour = "lightWhite", .anchorX = 0.5});
        gUI::label(prep.get(), {.name = "txtCountLabel", .text = "派遣倒计时：", .x = 250, .y = 250, .size = 24,
                                .colour = "lightWhite"});
        auto count = gUI::label(prep.get(), {.name = "txtCount", .x = 394, .y = 250, .size = 24, .colour = "yellow"});
        const int64_t end = d.getPreOverTime();
        // At zero (also when the screen opens there) the day has come: the dialog closes the overlay.
        auto over = std::make_shared<bool>(false);
        // The flag is shared by the direct call below and the copy of tick in the timer. Opened
        // exactly at zero, the direct call shows the dialog and sets it, so the timer's calls just
        // write the time.
        auto tick = owned([this, end, over](engine::Text& t) {
            const int64_t left = end - timelib::getCurTime();
            t.setText(hms(left));
            if (left > 0 || *over) return;
            *over = true;
            endDialog("已达开战日...");
        });
        tick(*count);
        timelib::every(1000, count, life::with(count, [tick](engine::Text& t, const auto&) { tick(t); }));
        auto building = fix::newImage(prep.get(), img("prepare_building.png"), 375, 560);
        if (building) {
            building->name = "imgBuilding";
            gFunc::setTap(building, owned([this] { tapFigure(); }), 0.99);
        }
        // Comes last because the bubble is put into the finished gPrepare group, after the
        // background and the building.
        redrawBubble(false);
    }

    // The figure and its bubble ask the server for the roster; its reply opens the roster.
    void tapFigure() {
        gMusic::playEffect("button");
        // The pop-in answers the tap at once, while the roster waits for the reply.
        redrawBubble(true);
        m_->reqCheckJoin(owned([this](const gNet::Reply&) { openRoster(); }));
    }

    // The bubble is built anew with the model's text; it pulses, after its pop-in when asked.
    void redrawBubble(bool popIn) {
        // The parent is found by name, so callers need not check the phase: without a gPrepare
        // group under phase_ the method returns and changes nothing.
        auto prep = phase_ ? phase_->findPath("gPrepare") : nullptr;
        auto* parent = prep ? dynamic_cast<engine::Group*>(prep.get()) : nullptr;
        if (!parent) return;
        // The old bubble is taken off the screen before the member is overwritten, as its handle
        // would be lost afterwards.
        if (bubble_) bubble_->removeSelf();
        bubble_ = gUI::segments(parent, bubbleLook(), segmentsOf(m_->data.getPrepareText()));
        if (!bubble_) return;
        gFunc::setTap(bubble_, owned([this] { tapFigure(); }), 0.99);
        // Bound to this very bubble and not to the member, since a redraw during the pop-in puts
        // another bubble into bubble_ before the transition has ended.
        auto pulse = life::with(bubble_, [](ui::Group& b) {
            animations::breathingScale(b.shared_from_this(), {.showScale = 1, .hideScale = 0.95, .time = 800});
        });
        if (!popIn) return pulse();
        // Grows from 0.3 to full size in 200 ms and starts pulsing on completion, so the two
        // animations do not drive the same scale at the same time.
        bubble_->xScale = bubble_->yScale = 0.3;
        engine::transition::to(bubble_, {.props = {{"xScale", 1}, {"yScale", 1}}, .time = 200, .onComplete = pulse});
    }

    static gUI::LabelOptions bubbleLook() {
        return {.name = "gBubble", .x = 375, .y = 380, .size = 22, .colour = "yellow3", .anchorX = 0.5, .width = 320};
    }

    // The dispatch roster: a popup over its mask, built from the model alone.
    void openRoster() {
        // An open roster is closed first, so a second reply or a rebuild does not stack two of
        // them.
        if (auto old = roster_.lock()) old->closeNow();
        auto box = allianceParts::openBox({.parent = root_.get(), .owner = owner(), .name = "gRoster", .width = 700,
                                           .height = 1140, .title = "派遣名单"});
        roster_ = box.dialog;
        auto* p = box.panel;
        const auto& d = m_->data;
        gUI::label(p, {.name = "txtJoinNum", .text = "参战人数：" + std::to_string(d.joinList.size()), .x = -300,
                       .y = -490, .size = 24, .colour = "coffee"});
        gUI::label(p, {.name = "txtTotal", .text = "总战斗力：" + numlib::Y(d.totalFightValue), .x = 40, .y = -490,
                       .size = 24, .colour = "coffee"});
        const char* titles[] = {"盟主", "副盟主", "精英", "成员"};
        // The four groups are indexed from 0 in the order of the titles, while getAllianceAdd
        // takes the position from 1: index 1 is the title "副盟主" and position 2. Titles and groups
        // must keep the same order.
        const auto groups = m_->data.joinGroups();
        auto list = allianceParts::column(p, "listRoster", 640, 840, -20);
        double y = 10;
        int shown = 0;
        for (int pos = 0; pos < 4; ++pos) {
            const auto& members = groups[static_cast<std::size_t>(pos)];
            // An empty group gets no heading and leaves y alone, so the next one moves up into its
            // place.
            if (members.empty()) continue;
            const int64_t add = m_->getAllianceAdd(d.myAllianceLV, pos + 1);
            auto head = engine::display::newRect(list.get(), 320, y + 24, 620, 48);
            head->setFillColor(0.45, 0.22, 0.10, 1);
            gUI::outlined(list.get(), {.name = "txtGroup", .text = titles[pos], .x = 20, .y = y + 24, .size = 26,
                                       .colour = "lightYellow"});
            gUI::label(list.get(), {.name = "txtAdd",
                                    .text = std::to_string(d.myAllianceLV) + "级联盟职位加成" + std::to_string(add) + "%",
                                    .x = 620, .y = y + 24, .size = 22, .colour = "lightWhite", .anchorX = 1});
            // The running y is the top of the next part. The first heading starts at 10 with its
            // centre at 34, its first member stands at 70, and the next at 154, or at 188 if the
            // first has an ambush line.
            y += 60;
            for (const auto& row : members) {
                ++shown;
                auto entry = engine::display::newGroup(list.get());
                entry->name = "member" + std::to_string(shown);
                entry->y = y;
                // Each member sits on a dark card: the names' colours stay readable on the light panel.
                const double h = row.plan.ambushServantID > 0 ? 118 : 84;
                // The card is a little smaller than its row, which leaves a gap between
                // neighbours. A row of 84 has its card from 1 to 79, a row of 118 from 1 to 113.
                auto card = engine::display::newRect(entry.get(), 320, h / 2 - 2, 620, h - 6);
                card->setFillColor(0.22, 0.12, 0.06, 0.92);
                // The player's own row stands out by its colour, matched by user ID and not by
                // name.
                gUI::label(entry.get(), {.name = "txtName", .text = row.nickName, .x = 20, .y = 20, .size = 24,
                                         .colour = row.userID == userModel::data.userID ? "yellow3" : "blue1"});
                // The lookup gives null for an unknown plan, so such a row simply has no tag; an
                // ID of 0 or less gets none either.
                const auto* plan = m_->planConfig.find(row.plan.planID);
                if (plan && row.plan.planID > 0)
                    gUI::outlined(entry.get(), {.name = "txtPlan", .text = "【" + plan->name + "】", .x = 620, .y = 20,
                                                .size = 22, .colour = "red", .anchorX = 1});
                gUI::label(entry.get(), {.name = "txtServant",
                                         .text = "门客：" + servantModel::getName(static_cast<int>(row.servantID)) +
                                                 "  战斗力：" + numlib::Y(row.fightValue),
                                         .x = 20, .y = 56, .size = 22, .colour = "lightWhite"});
                // The same test made the row 118 high instead of 84, which is the room this third
                // line at y 90 needs. Both conditions have to change together.
                if (row.plan.ambushServantID > 0) {
                    gUI::label(entry.get(), {.name = "txtAmbush",
                                             .text = "伏兵：" + servantModel::getName(static_cast<int>(row.plan.ambushServantID)) +
                                                     "  战斗力：" + numlib::Y(row.plan.ambushFightValue),
                                             .x = 20, .y = 90, .size = 22, .colour = "lightWhite"});
                }
                y += h;
            }
        }
        // Counts members over all groups, so the notice appears when every group is empty.
        if (shown == 0)
            gUI::label(p, {.name = "txtEmpty", .text = "暂无人派遣", .y = -20, .size = 26, .colour = "coffee",
                           .anchorX = 0.5});
        // Both wordings open the same picker in dispatch mode; the picker works out for itself
        // whether a row sends, changes or withdraws.
        gUI::button({.parent = p, .name = "btnDispatch", .text = d.myJoinServantID > 0 ? "变更" : "派遣", .x = -150,
                     .y = 480, .onRelease = owned([this](const engine::Event&) { openPicker(false); })});
        gUI::button({.parent = p, .name = "btnPlan", .text = "锦囊", .x = 150, .y = 480,
                     .onRelease = owned([this](const engine::Event&) { openPlans(); })});
    }

    // After a command: the roster and its mask go and come back from the model, no request.
    void refreshArray() {
        // Read before the close, since the roster's weak pointer may no longer lock afterwards. A
        // roster that was not open stays closed, and just the bubble is renewed.
        const bool open = static_cast<bool>(roster_.lock());
        if (auto old = roster_.lock()) old->closeNow();
        redrawBubble(false);
        if (open) openRoster();
    }

    // The servant picker: dispatch mode sends the servant, ambush mode uses the ambush plan with it.
    void openPicker(bool ambush) {
        gMusic::playEffect("button");
        auto dialog = gUI::openDialog({.parent = root_.get(), .name = ambush ? "gAmbush" : "gPicker"});
        auto box = engine::display::newRect(dialog->panel.get(), 0, 0, 660, 900);
        box->setFillColor(0.26, 0.15, 0.08, 1);
        gUI::outlined(dialog->panel.get(), {.name = "txtTitle", .text = ambush ? "选择伏兵" : "派遣门客", .y = -400,
                                            .size = 32, .colour = "lightYellow", .anchorX = 0.5});
        const auto order = m_->getServantOrder(m_->data.upDown);
        const auto closeNow = life::with(dialog, [](gUI::Dialog& d) { d.closeNow(); });
        auto list = allianceParts::column(dialog->panel.get(), "listServants", 640, 700, -10);
        const auto& used = m_->data.servantList;
        const bool changes = m_->data.myJoinServantID > 0;
        // Each servant gets either a state mark or a button, never both.
        for (std::size_t k = 0; k < order.size(); ++k) {
            const int64_t id = order[k];
            auto row = engine::display::newGroup(list.get());
            row->name = "row" + std::to_string(k + 1);
            row->x = 320;
            row->y = 50 + 100 * static_cast<double>(k);
            const int state = m_->data.getCheckType(id);
            gUI::label(row.get(), {.name = "txtName",
                                   .text = servantModel::getName(static_cast<int>(id)) + "  战斗力：" +
                                           numlib::Y(servantModel::getFightValue(static_cast<int>(id))),
                                   .x = -290, .size = 24, .colour = "lightWhite"});
            // The order of the tests counts. A servant in servantList is marked as sent whatever
            // its state. State 2 outside that list is a plain mark in ambush mode, but in dispatch
            // mode it leaves mark null, so the row gets its withdraw button.
            const char* mark = std::find(used.begin(), used.end(), id) != used.end() ? "已派遣"
                               : state == 1                                          ? "伏兵"
                               : state == 4 || (state == 2 && ambush)                ? "派遣中"
                                                                                     : nullptr;
            if (mark) {
                gUI::outlined(row.get(), {.name = "txtState", .text = mark, .x = 220, .size = 24, .colour = "red",
                                          .anchorX = 0.5});
                continue;
            }
            const bool withdraw = state == 2;
            // Withdrawal comes first, then a change if a servant is already out, else a first
            // dispatch. In ambush mode the result is always "派遣", as state 2 was already marked
            // and skipped above.
            const std::string label = withdraw ? "撤销" : !ambush && changes ? "变更" : "派遣";
            auto btn = gUI::button({.parent = row.get(), .name = "btnSend", .text = label, .size = 24, .x = 220});
            btn->_onRelease = dialog->bind([this, id, ambush, withdraw, label, closeNow](const engine::Event&) {
                gMusic::playEffect("button");
                // Plan 1 is the ambush plan; openPlans sends the player here for it. The servant
                // goes along with the plan, not through the dispatch command.
                if (ambush) {
                    closeNow();
                    return usePlan(1, id);
                }
                // Withdrawing sends 0 in place of the servant's ID. The picker stays open until
                // the reply, and then the totals, the bubble and the roster are redrawn from the
                // model.
                m_->reqCheckServant(withdraw ? 0 : id, owned([this, label, closeNow](const gNet::Reply&) {
                    gMusic::playEffect("button");
                    closeNow();
                    refreshTotals();
                    refreshArray();
                    gUI::toast(label + "成功");
                }));
            });
        }
        // The order flips between the strongest and the weakest first, and the picker is built anew.
        gUI::button({.parent = dialog->panel.get(), .name = "btnOrder",
                     .text = m_->data.upDown == 0 ? "战力降序" : "战力升序", .size = 24, .y = 390,
                     .onRelease = dialog->bind([this, ambush, closeNow](const engine::Event&) {
                         gMusic::playEffect("button");
                         // The order is kept in the model and not in the dialog, so it survives
                         // the rebuild; the mode is passed on, so an ambush picker stays one.
                         m_->data.upDown = m_->data.upDown == 0 ? 1 : 0;
                         closeNow();
                         openPicker(ambush);
                     })});
        dialog->closeOn(gUI::closeButton(dialog->panel.get(), 300, -420));
    }

    void openPlans() {
        gMusic::playEffect("button");
        // Plans apply to the player's own entry in the roster, so without one the player is told
        // to send a servant first.
        if (!m_->data.ownRow()) {
            gUI::toast("请先派遣门客！");
            return;
        }
        auto dialog = gUI::openDialog({.parent = root_.get(), .name = "gPlans"});
        auto box = engine::display::newRect(dialog->panel.get(), 0, 0, 660, 960);
        box->setFillColor(0.26, 0.15, 0.08, 1);
        gUI::outlined(dialog->panel.get(), {.name = "txtTitle", .text = "盟战锦囊", .y = -440, .size = 32,
                                            .colour = "lightYellow", .anchorX = 0.5});
        const auto closeNow = life::with(dialog, [](gUI::Dialog& d) { d.closeNow(); });
        int k = 0;
        for (const auto& [planID, entry] : m_->planConfig.entries) {
            auto row = engine::display::newGroup(dialog->panel.get());
            row->name = "plan" + std::to_string(planID);
            // Rows follow the order of the config entries, 100 apart: -360, -260, -160 and so on.
            row->y = -360 + 100 * k++;
            const int64_t have = m_->planCount(planID);
            gUI::label(row.get(), {.name = "txtName", .text = entry.name + "锦囊  拥有：" + std::to_string(have),
                                   .x = -290, .size = 24, .colour = "lightWhite"});
            auto btn = gUI::button({.parent = row.get(), .name = "btnUse", .text = "使用", .size = 24, .x = 220});
            // The count is captured as it was when the dialog was built. Using a plan closes the
            // dialog, so the next opening reads a new count.
            btn->_onRelease = dialog->bind([this, planID, have, closeNow](const engine::Event&) {
                gMusic::playEffect("button");
                if (have <= 0) return (void)gUI::toast("道具数量不足！");
                closeNow();
                // The ambush plan needs a servant, so it goes through the picker, which calls
                // usePlan with the chosen ID. The others are used at once with servant 0.
                if (planID == 1) return openPicker(true);
                usePlan(planID, 0);
            });
        }
        dialog->closeOn(gUI::closeButton(dialog->panel.get(), 300, -460));
    }

    // Common end of both ways to use a plan. The roster and bubble are redrawn in the reply, so
    // they show the model as it stands after the command.
    void usePlan(int64_t planID, int64_t servantID) {
        m_->reqUsePlan(planID, servantID, m_->planProp(planID), owned([this](const gNet::Reply&) {
                           refreshArray();
                           gUI::toast("锦囊使用成功！");
                       }));
    }

    // ---- Awards ----

    void openAwardPanel() {
        auto dialog = gUI::openDialog({.parent = root_.get(), .name = "gAward"});
        auto* panel = dialog->panel.get();
        auto box = engine::display::newRect(panel, 0, 0, 660, 900);
        box->setFillColor(0.26, 0.15, 0.08, 1);
        gUI::outlined(panel, {.name = "txtTitle", .text = "盟战奖励", .y = -400, .size = 32, .colour = "lightYellow",
                              .anchorX = 0.5});
        gUI::label(panel, {.name = "txtOpponent", .text = allianceFight::awardOpponentLine(m_->data), .y = -340,
                           .size = 22, .colour = "lightWhite", .anchorX = 0.5});
        // Kept from the moment of opening: a personal claim is judged by this value, an alliance
        // claim by the model's data at the tap.
        const int64_t personalAtOpen = m_->data.awardGetInfo.personal;
        // Takes 1 for the alliance and 2 for the player, the same numbers claim() and reqGetAward
        // use, hence the -1 for the list index. It captures by reference, which is fine because it
        // is called just within this method.
        auto block = [&](int which, double y) {
            auto g = engine::display::newGroup(panel);
            g->name = which == 1 ? "gAllianceAward" : "gPersonalAward";
            g->y = y;
            gUI::outlined(g.get(), {.name = "txtHead", .text = which == 1 ? "联盟奖励" : "个人奖励", .x = -290,
                                    .y = -100, .size = 28, .colour = "deepYellow"});
            gUI::label(g.get(), {.name = "txtList",
                                 .text = gFunc::getAwardToStr(m_->data.aAwardList[static_cast<std::size_t>(which - 1)]),
                                 .x = -290, .y = -40, .size = 22, .colour = "lightWhite", .width = 400});
            return g;
        };
        auto alliance = block(1, -150);
        auto personal = block(2, 250);
        auto refresh = std::make_shared<std::function<void()>>();
        // The claim buttons must rerun the function that builds them. They capture it weakly,
        // since a strong pointer inside the function to itself would form a cycle and it would not
        // be freed.
        std::weak_ptr<std::function<void()>> weakRefresh = refresh;
        *refresh = life::with(alliance, personal, dialog, [this, weakRefresh, personalAtOpen](engine::Group& ga, engine::Group& gp,
                                                                                               gUI::Dialog& dlg) {
            // Worked out anew on each run from the current data and time, so a rerun after a claim
            // can turn a button into its seal.
            const auto look = allianceFight::awardPanelLook(m_->data.awardGetInfo, timelib::getCurTime());
            auto place = [&](engine::Group* g, bool button, bool seal, int which, const std::string& line) {
                // The old claim button goes first, so a run that wants no button leaves none
                // behind.
                if (auto old = g->findPath("btnClaim")) old->removeSelf();
                if (auto old = g->findPath("txtState")) old->removeSelf();
                if (!line.empty())
                    gUI::label(g, {.name = "txtState", .text = line, .x = -290, .y = 40, .size = 22,
                                   .colour = look.notJoined && which == 2 ? "red" : "lightWhite"});
                if (seal) gUI::outlined(g, {.name = "txtState", .text = "已领取", .x = 220, .y = -40, .size = 30,
                                            .colour = "red", .anchorX = 0.5});
                if (!button) return;
                gUI::button({.parent = g, .name = "btnClaim", .text = "领取", .size = 24, .x = 220, .y = -40,
                             .onRelease = dlg.bind([this, which, weakRefresh, personalAtOpen](const engine::Event&) {
                                 claim(which, personalAtOpen, weakRefresh);
                             })});
            };
            place(&ga, look.allianceButton, look.allianceSeal, 1, look.allianceLine);
            // The personal block has a line just for players who did not take part; the empty text
            // otherwise adds no label.
            place(&gp, look.personalButton, look.personalSeal, 2, look.notJoined ? "未参加本轮盟战" : "");
        });
        // Gives the dialog the strong pointer. Without it the function would end with this method,
        // and the weak pointers in the buttons would find nothing to run after a claim.
        dialog->keep(refresh);
        (*refresh)();
        dialog->closeOn(gUI::closeButton(panel, 300, -420));
    }

    void claim(int which, int64_t personalAtOpen, std::weak_ptr<std::function<void()>> refresh) {
        gMusic::playEffect("button");
        // A refusal is a text for the player, and an empty one means that the claim may go on. The
        // check is made at the tap, so an alliance claim uses the position and time of that
        // moment.
        const auto refusal = which == 1 ? allianceFight::allianceClaimRefusal(m_->data.awardGetInfo,
                                                                                userModel::data.alliance.position,
                                                                                timelib::getCurTime())
                                        : allianceFight::personalClaimRefusal(personalAtOpen);
        if (!refusal.empty()) return (void)gUI::toast(refusal);
        m_->reqGetAward(which, owned([refresh](const userModel::AwardList& reward) {
            gUI::toast("获得 " + gFunc::getAwardToStr(reward));
            // The lock fails if the function is gone by the time the reply comes; the reward is
            // still announced, and there is no panel to redraw.
            if (auto f = refresh.lock()) (*f)();
        }));
    }

    // Shared with the playback, which gets the same pointer in openPlayback.
    std::shared_ptr<allianceFightViewModel> m_;
    // root_ holds the whole overlay, and phase_ is the group inside it for the preparation or the
    // fight day.
    engine::GroupPtr root_, phase_;
    // Weak, so the view does not keep a closed roster alive; a failed lock is read as "no roster
    // open".
    std::weak_ptr<gUI::Dialog> roster_;
    std::shared_ptr<engine::Text> total_, servant_, value_, tickerText_;
    // Set on preparation day alone and replaced at each redraw.
    std::shared_ptr<ui::Group> bubble_;
    std::shared_ptr<allianceFightPlayback> playback_;
};

// Ties the screen name to this view and to the model type that create() asks for through model().
REGISTER_SCREEN("map.allianceFightView", allianceFightView, allianceFightViewModel, .enter = "180900");

}  // namespace scene::map
