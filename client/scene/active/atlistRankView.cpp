// The rank-climb events: the list of events now listed, an event's page with its award tiers and
// claim area, the ranking popup and the claim celebration.
#include <algorithm>
#include <cmath>

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "gamelib/Screen.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_home.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_sheet.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "scene/active/activeRankPopup.h"
#include "scene/active/atlistRankViewModel.h"
#include "scene/active/eventListFrame.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/particleDesigner.h"
#include "tools/timelib.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/maskLayer.h"

using nlohmann::json;

namespace scene::active {

namespace {
constexpr double kW = 750;
constexpr double kRowH = 400;
constexpr int kPerRow = 4;
constexpr const char* kStamp = "assets/image/active/stamp.png";
constexpr const char* kUnranked = "未上榜";

// Turns a JSON array into award entries. A null pointer or a value that is not an array gives an
// empty list, and elements that cannot be converted are dropped, so the result may be shorter than
// the input.
userModel::AwardList awardsOf(const json* list) {
    userModel::AwardList out;
    if (list && list->is_array())
        for (const auto& e : *list)
            if (auto a = userModel::toAwardEntry(e)) out.push_back(*a);
    return out;
}

}  // namespace

// Two timers drive this screen, each ticking once a second: one refreshes the rows of the event
// list, the other belongs to the open event page. Pages are held by shared state that their timer
// and buttons carry along, while groups and dialogs are referenced weakly, so a late callback
// finds out that its display objects are gone.
class atlistRankView : public Screen {
  public:
    void create(const engine::composer::Params& params) override {
        // The enter data has to reach the model first, because createMainView reads the open
        // events from it straight away.
        m()->mappingEnter(enterData(params));
        createMainView();
    }

  private:
    // Pairs the record with a weak link to its row group. The display tree owns the group, so
    // rows_ may outlive it, and users must lock and test the link.
    struct Row {
        activeTime::Record record;
        std::weak_ptr<engine::Group> group;
    };
    // State of one open event page, shared by the page's timer, its close handler and its claim
    // button.
    struct Page {
        activeTime::Record record;
        // This snapshot decides whether the player may claim and is the rank named in the
        // celebration. The rank label on the page reads the model instead and may change while
        // this stays as it was.
        json rank;            // my rank when the page opened
        int64_t untilEnd = 0;  // counted down at every footer update
        // Set once by endOfClaims. From then on update returns at once, so the end-of-claims
        // message cannot be raised a second time.
        bool over = false;
        engine::timer::TimerId timer = 0;
        std::weak_ptr<gUI::Dialog> dialog;
    };

    std::shared_ptr<atlistRankViewModel> m() const { return model<atlistRankViewModel>(); }

    // Runs on entry and again after a page's claim period has ended. The second run relies on
    // endOfClaims having stopped the old list timer and emptied the view.
    void createMainView() {
        auto root = view();
        list_ = engine::display::newGroup(root.get());
        list_->name = "gEvents";
        auto scroll = eventListFrame::build({.parent = list_.get(), .owner = owner(),
                                             .backdrop = "assets/image/active/rankBg.png",
                                             .title = "assets/image/active/rankClimbTitle.png",
                                             .listTop = 230, .listHeight = 1080});
        // Needed for the rebuild: openPage's close handler treats k as an index into rows_, so
        // leftover entries would shift every row.
        rows_.clear();
        int k = 0;
        for (const auto& listed : m()->getOpenAcctive()) {
            // The event's own configuration takes precedence, and the listed record serves when
            // there is none. The chosen record is used for the artwork, the dates and the page
            // opened from this row.
            const auto r = m()->getRankActiveConfig(listed.smallType).value_or(listed);
            auto row = eventListFrame::row(*scroll, ++k, kRowH);
            const std::string t = std::to_string(r.smallType);
            fix::newImage(row.get(), "assets/image/active/rankRow" + t + ".png", 0, 0);
            fix::newImage(row.get(), "assets/image/active/rankRowTitle" + t + ".png", 0, -120);
            gUI::label(row.get(), {.name = "txtDate",
                                   .text = "活动时间：" + timelib::formatDayHour(r.aStart) + "-" +
                                           timelib::formatDayHour(r.aEnd),
                                   .x = -310, .y = 60, .size = 22, .colour = "lightYellow"});
            gUI::label(row.get(), {.name = "txtStatus", .text = "", .x = -310, .y = 110, .size = 24});
            auto enter = gUI::button({.parent = row.get(), .name = "btnEnter", .text = "进入活动", .size = 26,
                                      .x = 220, .y = 40});
            enter->_onRelease = owned([this, r, k](const engine::Event&) {
                // The page opens one millisecond later through a timer, outside the button's
                // release handler. The record and the row number are captured by value because the
                // loop has moved on by then.
                gMusic::playEffect("button");
                timelib::after(1, owner(), [this, r, k] { openPage(r, k); });
            });
            if (auto dot = fix::newImage(row.get(), "assets/image/other/red.png", 310, -170)) dot->name = "imgRed";
            // The row is stored before its dot is refreshed, and since rows are added in order,
            // row k is rows_[k - 1].
            rows_.push_back({r, row});
            refreshDot(rows_.back());
        }
        // Fills the status labels, created empty above, right away instead of leaving them blank
        // until the first tick.
        updateRows();
        // The timer is attached to list_, and its id is kept so that endOfClaims can cancel it
        // before building a new list.
        listTimer_ = timelib::every(1000, list_, owned([this](const engine::timer::TimerEvent&) { updateRows(); }));
    }

    // Writes each row's status from the clock. With aStart 100, aEnd 200 and iEnd 300, time 99
    // counts down 1 to the start, 100 to 199 count down to the end, and from 200 the event shows
    // as ended. Rows whose group or label is gone are skipped. The red dots are not touched here.
    void updateRows() {
        const auto now = timelib::getCurTime();
        for (const auto& row : rows_) {
            auto g = row.group.lock();
            if (!g) continue;
            auto status = std::dynamic_pointer_cast<engine::Text>(g->findChild("txtStatus"));
            if (!status) continue;
            const auto& r = row.record;
            if (now < r.aStart) {
                status->setText("活动开始倒计时：" + timelib::format(r.aStart - now));
                gUI::paintLabel(*status, "lightWhite");
            } else if (now < r.aEnd) {
                status->setText("活动进行中：" + timelib::format(r.aEnd - now));
                gUI::paintLabel(*status, "green");
            } else {
                status->setText("活动已结束");
                gUI::paintLabel(*status, "red");
                // Strictly greater, so the page can still be entered at iEnd itself. After that
                // the button is disabled and greyed, which is simply repeated at every later tick.
                if (now > r.iEnd)
                    if (auto btn = std::dynamic_pointer_cast<ui::Button>(g->findChild("btnEnter"))) {
                        btn->setEnabled(false);
                        gColor::setGray(btn.get());
                    }
            }
        }
    }

    // Shows the dot when a reward is waiting: the player is within the rewarded ranks, the event
    // is over, the claim period has not passed and the claim state is the open one. It runs when a
    // row is built and when that row's page closes, so the dot goes out after a claim.
    void refreshDot(const Row& row) {
        auto g = row.group.lock();
        auto dot = g ? g->findChild("imgRed") : nullptr;
        if (!dot) return;
        const auto now = timelib::getCurTime();
        const int64_t type = row.record.smallType;
        // The state that stands for an open claim differs by type: 2 for the alliance event, 0 for
        // the others. update sets the same 2 when it sees the alliance event end.
        const int64_t want = type == rankClimb::kAllianceType ? 2 : 0;
        dot->isVisible = m()->checkInRankByRankType(m()->myRank(type), type) && row.record.aEnd < now &&
                         now <= row.record.iEnd && m()->claimState(type) == want;
    }

    // ---- the event page ----

    // k: the event's row in the list, whose dot the page's close refreshes.
    void openPage(const activeTime::Record& r, int k) {
        const int64_t type = r.smallType;
        // Shared because the timer, the close handler and the claim button need the page after
        // this method has returned.
        auto page = std::make_shared<Page>();
        page->record = r;
        page->rank = m()->myRank(type);
        page->untilEnd = r.iEnd - timelib::getCurTime();
        auto d = gUI::openDialog({.parent = view().get(), .name = "rankPage", .maskAlpha = 0.7, .popIn = false,
                                  .owner = owner(), .onClose = owned([this, k] {
                                      // The index is checked because rows_ may have been rebuilt
                                      // with fewer entries than when the page was opened.
                                      if (k <= static_cast<int>(rows_.size())) refreshDot(rows_[k - 1]);
                                  })});
        page->dialog = d;
        auto* p = d->panel.get();
        const std::string t = std::to_string(type);
        fix::newImage(p, "assets/image/active/rankBox" + t + ".png", 0, 0);
        fix::newImage(p, "assets/image/active/rankPageTitle" + t + ".png", 0, -560);
        fix::newImage(p, "assets/image/active/rankHint.png", 0, -470);
        gUI::label(p, {.name = "txtBound", .text = "前" + std::to_string(m()->bound(type)) + "名可领奖", .x = 0,
                       .y = -470, .size = 24, .colour = "yellow", .anchorX = 0.5});
        gUI::label(p, {.name = "txtTime",
                       .text = "活动时间：" + timelib::formatDayHour(r.aStart) + " - " + timelib::formatDayHour(r.aEnd),
                       .x = -320, .y = -415, .size = 22, .colour = "lightYellow"});
        gUI::label(p, {.name = "txtHeader", .text = "", .x = -320, .y = -380, .size = 22, .colour = "lightYellow"});
        auto close = gUI::closeButton(p, 320, -600);
        // Reads the timer id when the page closes, not now: the timer is started only at the end
        // of this method. Without the cancel, the tick and the page it holds would go on after
        // closing.
        d->closeOn(close, owned([page] { timelib::cancel(page->timer); }));
        buildTiers(p, type);
        // Footer.
        gUI::label(p, {.name = "txtMyRank", .text = "我的排名：" + reply::rankText(m()->myRank(type), kUnranked), .x = -320, .y = 480,
                       .size = 26, .colour = "lightYellow"});
        gUI::button({.parent = p, .name = "btnList", .text = "冲榜榜单", .size = 26, .x = -200, .y = 560,
                     .onRelease = d->bind([this, type](const engine::Event&) {
                         gMusic::playEffect("button");
                         m()->reqRankList(type, owned([this, type](const gNet::Reply&) { openRanking(type); }));
                     })});
        // Everything about claiming lives in this group, looked up by name. drawClaim, endOfClaims
        // and claim all depend on the child names imgHint, btnGrey, txtClaim, btnClaim and
        // imgStamp.
        auto area = engine::display::newGroup(p);
        area->name = "gClaim";
        area->x = 170;
        area->y = 540;
        if (auto hint = fix::newImage(area.get(), "assets/image/active/claimHint.png", 0, -10)) hint->name = "imgHint";
        auto grey = gUI::button({.parent = area.get(), .name = "btnGrey", .text = "领取奖励", .size = 26, .y = 30});
        grey->setEnabled(false);
        gColor::setGray(grey.get());
        // Fills the header and, if the event has already ended, the claim area before the first
        // tick, so the page does not open with an empty header.
        update(page);
        page->timer = timelib::every(1000, d->owner(), [this, page](const engine::timer::TimerEvent&) {
            // Second way for the timer to stop, next to closing the page, claiming and
            // endOfClaims: past iEnd there is nothing left to count.
            if (timelib::getCurTime() >= page->record.iEnd + 1) return timelib::cancel(page->timer);
            update(page);
        });
    }

    // Builds one card per award tier, stacked downwards. All row counts are worked out before the
    // card is drawn, because the background rectangle needs the full height and has to lie under
    // the icons.
    void buildTiers(engine::Group* p, int64_t type) {
        auto list = ui::newCusScrollView({.width = 660, .height = 780, .horizontalScrollDisabled = true});
        list->name = "gTiers";
        p->insert(list);
        list->y = 40;
        const json* tiers = modelTables::field(m()->getRankActiveAwardConfig(type), "rankDetail");
        double y = 0;
        int k = 0;
        // The conditional yields a JSON value of its own, which the loop keeps alive, so the
        // references to tier stay valid. Missing or malformed tiers become an empty array and the
        // list stays empty.
        for (const auto& tier : tiers && tiers->is_array() ? *tiers : json::array()) {
            ++k;
            std::vector<userModel::AwardList> sections;
            if (type == rankClimb::kAllianceType) {
                // Alliance tiers hold separate rewards per position. Looping over 1 and then 4 on
                // the outside fixes the order of the sections, whatever order the entries have in
                // the table; other positions are not shown.
                for (int64_t position : {1, 4})
                    for (const auto& pr : modelTables::field(&tier, "getAllianceRankreward")
                                              ? *modelTables::field(&tier, "getAllianceRankreward")
                                              : json::array())
                        if (modelTables::intField(&pr, "position") == position)
                            sections.push_back(awardsOf(modelTables::field(&pr, "rewardFormat")));
            } else {
                sections.push_back(awardsOf(modelTables::field(&tier, "rewardFormat")));
            }
            int rows = 0;
            // Rounds up to full rows of four, with at least one row per section. Five awards take
            // (5 + 3) / 4 = 2 rows and an empty section takes 1, so together they need 3 rows and
            // a card 90 + 3 * 135 = 495 high.
            for (const auto& s : sections) rows += std::max<int>(1, static_cast<int>((s.size() + kPerRow - 1) / kPerRow));
            const double h = 90 + rows * 135.0;
            auto card = engine::display::newGroup(nullptr);
            card->name = "tier" + std::to_string(k);
            list->insert(card);
            card->x = 330;
            card->y = y;
            engine::display::newRect(card.get(), 0, h / 2, 640, h)->setFillColor(0.35, 0.22, 0.14, 0.95);
            const auto min = modelTables::intField(&tier, "min").value_or(0), max = modelTables::intField(&tier, "max").value_or(0);
            // The first three cards get a picture chosen by their place in the list, not by min
            // and max. Later cards spell out their range, such as 第4~10名 for min 4 and max 10.
            if (k <= 3)
                fix::newImage(card.get(), "assets/image/active/rankTier" + std::to_string(k) + ".png", -230, 40);
            else
                gUI::label(card.get(), {.name = "txtTier", .text = "第" + std::to_string(min) + "~" + std::to_string(max) + "名",
                                        .x = -300, .y = 40, .size = 26, .colour = "yellow"});
            // row counts the grid rows used by earlier sections, so the next section starts below
            // them. slot runs on through the whole card, which keeps the names of icons and blanks
            // unique within it.
            int row = 0, slot = 0;
            for (std::size_t s = 0; s < sections.size(); ++s) {
                const auto& list2 = sections[s];
                // The cell count is a multiple of four, so the last row is filled up with blank
                // slots. It must use the same rounding as the height above, or the cells would run
                // out of the card.
                const int cells = std::max<int>(1, static_cast<int>((list2.size() + kPerRow - 1) / kPerRow)) * kPerRow;
                for (int c = 0; c < cells; ++c) {
                    // Cell 5 of the first section is in column 1 of the second row: x = -230 + 125
                    // = -105 and y = 130 + 135 = 265.
                    const double x = -230 + (c % kPerRow) * 125.0, cy = 130 + (row + c / kPerRow) * 135.0;
                    ++slot;
                    if (c < static_cast<int>(list2.size())) {
                        auto icon = gUI::createIconWithNum(list2[c]);
                        icon->name = "icon" + std::to_string(slot);
                        card->insert(icon);
                        icon->x = x;
                        icon->y = cy;
                        if (auto glow = gUI::createEffectSprite({.name = "box_light", .time = 600, .loop = 0}))
                            icon->insert(1, glow);
                    } else if (auto blank = fix::newImage(card.get(), "assets/image/active/slot.png", x, cy)) {
                        blank->name = "blank" + std::to_string(slot);
                    }
                }
                row += cells / kPerRow;
            }
            y += h + 30;
        }
    }

    // The header, then the footer; the claim area is redrawn from aEnd on.
    void update(const std::shared_ptr<Page>& page) {
        // Nothing is drawn once the dialog is gone or the claim period has been closed.
        auto d = page->dialog.lock();
        if (!d || page->over) return;
        auto* p = d->panel.get();
        const auto now = timelib::getCurTime();
        const auto& r = page->record;
        const int64_t type = r.smallType;
        if (auto header = std::dynamic_pointer_cast<engine::Text>(p->findChild("txtHeader"))) {
            if (now < r.aStart)
                header->setText("活动开始倒计时：" + timelib::format(r.aStart - now));
            else if (now < r.aEnd)
                header->setText("活动结束倒计时：" + timelib::format(r.aEnd - now));
            else
                header->setText("活动已结束");
        }
        // The alliance's claim opens when the page sees the event end.
        if (type == rankClimb::kAllianceType && now == r.aEnd) m()->setClaimState(type, 2);
        // The area may be missing. Drawing is skipped in that case, but the countdown still runs
        // and endOfClaims accepts the null pointer.
        auto area = p->findChild("gClaim");
        auto* a = area ? area->asGroup() : nullptr;
        // Both ends are included, so the claim area is drawn from the very second the event ends
        // up to iEnd.
        if (a && r.aEnd <= now && now <= r.iEnd) drawClaim(page, a, now);
        --page->untilEnd;
        if (page->untilEnd <= 0) endOfClaims(page, a);
    }

    // Picks one of four states, tested in this order: not ranked well enough, results still being
    // settled, reward open, reward taken. It runs at every tick, so children are looked up by name
    // and created only when absent; otherwise labels, buttons and stamps would pile up.
    void drawClaim(const std::shared_ptr<Page>& page, engine::Group* a, int64_t now) {
        const auto& r = page->record;
        const int64_t type = r.smallType;
        auto hint = a->findChild("imgHint");
        auto grey = a->findChild("btnGrey");
        auto text = std::dynamic_pointer_cast<engine::Text>(a->findChild("txtClaim"));
        if (!text) text = gUI::label(a, {.name = "txtClaim", .text = "", .y = -40, .size = 22, .anchorX = 0.5});
        if (hint) hint->isVisible = false;
        // Tests the rank saved when the page opened. The grey button stays visible in this state
        // and in the settling state, since both return before it is hidden.
        if (!m()->checkInRank(page->rank, m()->bound(type), type)) {
            text->setText("未达到领奖要求");
            gUI::paintLabel(*text, "gray");
            return;
        }
        if (now < r.settled()) {
            text->setText("统计倒计时：" + timelib::format(r.settled() - now));
            gUI::paintLabel(*text, "lightYellow");
            return;
        }
        if (grey) grey->isVisible = false;
        // While the reward is open the text counts down to iEnd. The button is built once and then
        // left alone, because it would otherwise be replaced every second, possibly under the
        // player's finger.
        if (m()->rankState(type)) {
            text->setText("领奖倒计时：" + timelib::format(r.iEnd - now));
            gUI::paintLabel(*text, "lightYellow");
            if (!a->findChild("btnClaim")) {
                // The page holds its dialog weakly: the button may keep the page.
                gUI::button({.parent = a, .name = "btnClaim", .text = "领取奖励", .size = 26, .y = 30,
                             .onRelease = owned([this, page](const engine::Event&) {
                                 gMusic::playEffect("button");
                                 claim(page);
                             })});
            }
            return;
        }
        // Reached when the results are settled and no claim is open any more: the text gives way
        // to a stamp, added once.
        text->isVisible = false;
        if (!a->findChild("imgStamp"))
            if (auto stamp = fix::newImage(a, kStamp, 0, 0)) stamp->name = "imgStamp";
    }

    // Closes the page's claim period: stops the tick, disables the claim button if there is one,
    // and tells the player. The list is rebuilt only after the message is confirmed.
    void endOfClaims(const std::shared_ptr<Page>& page, engine::Group* a) {
        page->over = true;
        timelib::cancel(page->timer);
        if (a) {
            if (auto text = a->findChild("txtClaim")) text->isVisible = false;
            if (auto btn = std::dynamic_pointer_cast<ui::Button>(a->findChild("btnClaim"))) {
                btn->setEnabled(false);
                gColor::setGray(btn.get());
            }
            gUI::label(a, {.name = "txtLate", .text = "领奖时间已过", .y = -40, .size = 22, .colour = "gray",
                           .anchorX = 0.5});
        }
        // The message box can outlast the page, which the player may close first, so its handler
        // holds the dialog weakly and closes it only if it still exists.
        std::weak_ptr<gUI::Dialog> weak = page->dialog;
        gUI::showTextOption({.texts = {"活动已结束"}, .okListener = owned([this, weak] {
                                 // The order matters. The dialog closes while its view still
                                 // exists, and the list timer is cancelled before createMainView
                                 // overwrites listTimer_ with a new id, after which the old timer
                                 // could no longer be reached.
                                 if (auto d = weak.lock()) d->closeNow();
                                 timelib::cancel(listTimer_);
                                 common::cleanGroups(view(), 0);
                                 createMainView();
                             }),
                             .showType = 2});
    }

    void claim(const std::shared_ptr<Page>& page) {
        auto d = page->dialog.lock();
        if (!d) return;
        // Stopped before the button is removed: a further tick would find no btnClaim while the
        // claim is still open in the model and build a new one, allowing a second request.
        timelib::cancel(page->timer);
        auto area = d->panel->findChild("gClaim");
        auto* a = area ? area->asGroup() : nullptr;
        if (!a) return;
        if (auto text = a->findChild("txtClaim")) text->isVisible = false;
        if (auto btn = a->findChild("btnClaim")) common::cleanGroups(btn);
        // The rank is copied so that the reply can name it without holding on to the page.
        const json rank = page->rank;
        // The reply works on the claim area handed to it by life::with, which ties the callback to
        // that group instead of capturing a raw pointer to it.
        m()->reqClaim(page->record.smallType, owned(life::with(*a, [this, rank](engine::Group& a, const json& reward) {
            // A reply that carries no award array ends here, with neither stamp nor celebration.
            if (!reward.is_array()) return;
            auto stamp = fix::newImage(&a, kStamp, 0, 0);
            if (!stamp) return;
            stamp->name = "imgStamp";
            // The celebration waits for the stamp animation to finish, so the two effects do not
            // overlap.
            animations::seal(stamp, {.onComplete = owned([this, reward, rank] { celebrate(reward, rank); })});
        })));
    }

    // The claim's celebration: a mask and the title stamped in; 200 ms after the stamp the panel opens
    // and the banner slides in; once it is in place it names the rank, the awards (five a row)
    // appear and the sparks fly.
    void celebrate(const json& reward, const json& rank) {
        const auto list = awardsOf(&reward);
        // The channel is remembered so that closing the overlay stops this sound and leaves others
        // playing.
        const auto channel = gMusic::playEffect("up_bgm");
        auto layer = gUI::openOverlay({.parent = view().get(), .name = "celebration", .maskAlpha = 0.7,
                                       .maskCloses = true, .owner = owner(),
                                       .onClose = [channel] { gMusic::stopChannel(channel); }});
        auto* p = layer->panel.get();
        // Rounds up to rows of five, at least one. Six awards give (6 + 4) / 5 = 2 rows and a box
        // height of 200 + 2 * 122 = 444.
        const int rows = std::max<int>(1, static_cast<int>((list.size() + 4) / 5));
        const double h = 200 + 122.0 * rows;
        auto title = fix::newImage(p, "assets/image/active/celebrateTitle.png", kW / 2, 360);
        // The panel normally opens from the title's animation callback. Without a title image
        // there is no such callback, so it is opened directly.
        if (!title) return openCelebrationPanel(*layer->panel, list, rank, h, rows);
        // A tap on the mask can close the overlay in the middle of the sequence, so each step is
        // tied to the panel's life and receives the panel as an argument.
        animations::seal(title, {.time = 800, .onComplete = life::with(layer->panel, [list, rank, h, rows](ui::Group& panel) {
                                     timelib::after(200, panel.weak_from_this(), life::with(panel, [list, rank, h, rows](ui::Group& q) {
                                         openCelebrationPanel(q, list, rank, h, rows);
                                     }));
                                 })});
    }

    // Static, as are the steps after it: they work with the panel and the copied data alone and do
    // not need the screen object to be alive.
    static void openCelebrationPanel(ui::Group& p, const userModel::AwardList& list, const json& rank, double h,
                                     int rows) {
        // Placed by its centre, so the top edge stays at 460 for any height. A box 444 high
        // reaches down to 904.
        auto box = engine::display::newRect(&p, kW / 2, 460 + h / 2, 680, h);
        box->name = "celebrationBox";
        box->setFillColor(0.3, 0.18, 0.1, 0.95);
        auto banner = engine::display::newGroup(&p);
        banner->name = "gBanner";
        banner->x = kW / 2;
        banner->y = 520;
        fix::newImage(banner.get(), "assets/image/active/celebrateBanner.png", 0, 0);
        // Awards and sparks wait for the banner to arrive. The callback needs both the panel and
        // the banner, so it is tied to both.
        animations::slideIn(banner, {.from = "left", .time = 300,
                                     .onComplete = life::with(p, *banner, [list, rank, rows](ui::Group& panel, engine::Group& b) {
                                         fillCelebration(&panel, &b, list, rank, rows);
                                     })});
    }

    static void fillCelebration(engine::Group* p, engine::Group* banner, const userModel::AwardList& list,
                                const json& rank, int rows) {
        gUI::label(banner, {.name = "txtBanner", .text = "恭喜大人夺得冲榜第 " + reply::rankText(rank, kUnranked) + " 名", .x = 0,
                            .y = 0, .size = 30, .colour = "yellow", .anchorX = 0.5});
        // Covers every cell of the grid, not just the awards: with 6 awards in 2 rows, cells 6 to
        // 9 become empty slots.
        for (int k = 0; k < rows * 5; ++k) {
            // Columns are 120 apart and centred on the screen. Cell 7 is column 2 of the second
            // row, so x = 375 - 240 + 240 = 375 and y = 620 + 122 = 742.
            const double x = kW / 2 - 240 + (k % 5) * 120.0, y = 620 + (k / 5) * 122.0;
            if (k < static_cast<int>(list.size())) {
                auto icon = gUI::createIconWithNumNotTap(list[k]);
                icon->name = "award" + std::to_string(k + 1);
                icon->xScale = icon->yScale = 0.9;
                p->insert(icon);
                icon->x = x;
                icon->y = y;
            } else {
                fix::newImage(p, "assets/image/active/slot.png", x, y);
            }
        }
        // The sparks are decoration: if the emitter cannot be created, the celebration simply goes
        // without them.
        if (auto sparks = particleDesigner::newEmitter("assets/particle/3.json")) {
            sparks->name = "sparks";
            p->insert(sparks);
            sparks->x = kW / 2;
            sparks->y = 520;
        }
    }

    // ---- the ranking popup ----

    void openRanking(int64_t type) {
        const bool alliance = type == rankClimb::kAllianceType;
        const reply::Value mine(m()->data.tMyData);
        // The alliance event shows the name from the player's entry, the others the player's
        // nickname. An empty name, such as that of a player without an alliance entry, is shown as
        // 无.
        std::string name = alliance ? mine.text(3) : userModel::data.nickName;
        if (name.empty()) name = "无";
        // May be empty when the field is not a number; the popup then shows the field's text
        // instead, as it does for the other rows.
        const auto value = mine.num(2);
        activeRankPopup::open(
            {.parent = view().get(),
             .owner = owner(),
             .title = "assets/image/active/rankListTitle.png",
             .maskAlpha = 0.5,
             .nameHeading = alliance ? "联盟昵称" : "玩家昵称",
             .valueHeading = rankClimb::typeName(type),
             .rows = m()->data.tPlayerData,
             .valueText = [](const reply::Value& v) { return v.num() ? std::to_string(*v.num()) : v.text(); },
             .myName = "昵称：" + name,
             .myRank = "排名: " + reply::rankText(mine.at(1), kUnranked),
             .myValue = rankClimb::typeName(type) + "：" + (value ? std::to_string(*value) : mine.text(2)),
             .onClose = owned([this, type] {
                 // After the popup closes, the page's rank label is rewritten from the model. The
                 // lookup goes by the names given in openPage, so renaming rankPage or txtMyRank
                 // breaks it. If the page is gone, the cast gives null and nothing happens.
                 auto page = view()->findPath("rankPage/panel/txtMyRank");
                 if (auto t = std::dynamic_pointer_cast<engine::Text>(page))
                     t->setText("我的排名：" + reply::rankText(m()->myRank(type), kUnranked));
             })});
    }

    // Holds the event list's root group, to which the list timer is attached. It is replaced each
    // time createMainView runs.
    engine::GroupPtr list_;
    // In the order shown on screen; the row number handed to openPage is the index here plus one.
    std::vector<Row> rows_;
    engine::timer::TimerId listTimer_ = 0;
};

}  // namespace scene::active

// Registers the screen under its name together with its view model, the type that m() asks for.
REGISTER_SCREEN("active.atlistRankView", scene::active::atlistRankView, scene::active::atlistRankViewModel,
                .enter = "090700");
