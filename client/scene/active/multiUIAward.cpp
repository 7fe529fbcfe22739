// The contest's award view: the district and personal awards in two tabs, their claims inside
// the claim window, and the award popup a claim opens.
#include <cmath>

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/time/Timer.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gMusic.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_icons.h"
#include "gamelib/gUI_labels.h"
#include "gamelib/gUI_sheet.h"
#include "gamelib/gUI_controls.h"
#include "model/userModel.h"
#include "scene/active/multiUI.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/particleDesigner.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/maskLayer.h"

using nlohmann::json;

namespace scene::active::multiUI {

namespace {

// Shows the contest's awards in two tabs and lets the player claim them. createAwardView fills an
// AwardView, which the layer keeps, and opens the first tab; each tab change clears the content
// and builds cards, status and claim part anew. A one-second tick compares the model's claim state
// with the one on show and redraws the claim part when they differ. A claim changes the screen
// only on the server's reply: a stamp falls, then the popup plays its own chain of animations and
// lists the awards.
constexpr const char* kArt = "assets/image/scene/multiListRank/";
// A card's height is kCardHead plus kRowHeight for each row, so two rows make 70 + 340 = 410. Four
// slots at kSlotPitch fill kCardWidth exactly.
constexpr double kCardWidth = 600, kSlotPitch = 150, kRowHeight = 170, kCardHead = 70;

std::string art(const std::string& file) {
    return std::string(kArt) + file;
}

// Greys a tree, or gives it back its colours.
void paintGrey(const engine::ObjectPtr& obj, bool grey) {
    // Callers may pass the result of a failed lookup.
    if (!obj) return;
    if (grey) return gUI::fillGrey(obj);
    if (auto* g = obj->asGroup())
        for (const auto& child : g->children()) paintGrey(child, false);
    // The children were restored just above; this clears the object's own effect, whichever it
    // was.
    obj->effect.clear();
}

// Division rounded up: 5 awards at 4 to a row give (5 + 3) / 4 = 2 rows, and none give 0. perRow
// must be above 0.
int rowsFor(std::size_t n, int perRow) {
    return static_cast<int>((n + static_cast<std::size_t>(perRow) - 1) / static_cast<std::size_t>(perRow));
}

// A card of `rows` rows of four slots showing the list from its start.
std::shared_ptr<ui::Group> awardCard(const json& list, int rows, const std::string& label) {
    auto card = ui::newGroup();
    // With no rows the card still gets the height of one, so an empty award list shows a frame and
    // not just a heading.
    const double height = kCardHead + kRowHeight * std::max(rows, 1);
    auto frame = fix::newImageRect(card.get(), art("titlebox/titlebox6.png"), kCardWidth, height);
    frame->name = "imgCard";
    // Hung from its top edge, so y 0 is the top of the card and the slots below count downwards
    // from it.
    frame->anchorY = 0;
    auto head = fix::newImage(card.get(), art("titlebox/titlebox4.png"), 0, kCardHead / 2);
    head->name = "imgHead";
    if (!label.empty()) fix::newImage(card.get(), label, 0, kCardHead / 2)->name = "imgLabel";
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 4; ++c) {
            const std::size_t i = static_cast<std::size_t>(r * 4 + c);
            std::optional<userModel::AwardEntry> entry;
            // Past the end of the list, or when it is no array, the entry stays absent. The slot
            // is still made, so that each row has four.
            if (list.is_array() && i < list.size()) entry = userModel::toAwardEntry(list[i]);
            auto slot = gUI::createIconWithNum(entry);
            slot->name = "slot" + std::to_string(i + 1);
            card->insert(slot);
            // Columns lie at -225, -75, 75 and 225, even about the card's middle; the first row's
            // centre is at 70 + 85 = 155.
            slot->x = -kSlotPitch * 1.5 + kSlotPitch * c;
            slot->y = kCardHead + kRowHeight * r + kRowHeight / 2;
            // Only slots with an award glow. The glow goes in at position 1, before what the slot
            // already holds.
            if (entry)
                if (auto glow = gUI::createEffectSprite({.name = "box_light", .time = 600, .loop = 0})) slot->insert(1, glow);
        }
    return card;
}

// A later tier's label: its bounds in number images around "~", between "第" and "名".
std::shared_ptr<ui::Group> tierLabel(const contest::Tier& t) {
    auto g = ui::newGroup();
    auto before = fix::newImage(g.get(), "assets/image/other/theword.png");
    auto min = gUI::createNumImg({.num = t.min, .imgType = 9, .parent = g.get()});
    auto tilde = fix::newImage(g.get(), "assets/image/num/9/~.png");
    auto max = gUI::createNumImg({.num = t.max, .imgType = 9, .parent = g.get()});
    auto after = fix::newImage(g.get(), "assets/image/other/nameword.png");
    // x runs along the left edges, with a gap of 4 after each part, and ends as the total width.
    // Five parts 40 wide start at 0, 44, 88, 132 and 176 and leave x at 220.
    double x = 0;
    for (engine::DisplayObject* part : {static_cast<engine::DisplayObject*>(before.get()), static_cast<engine::DisplayObject*>(min.get()),
                                        static_cast<engine::DisplayObject*>(tilde.get()), static_cast<engine::DisplayObject*>(max.get()),
                                        static_cast<engine::DisplayObject*>(after.get())}) {
        if (!part) continue;
        part->anchorX = 0;
        part->x = x;
        x += part->width() + 4;
    }
    // Moves the whole line back by half its length so that it is centred on the group; in the
    // example above the parts then start at -110.
    for (const auto& child : g->children()) child->x -= x / 2;
    return g;
}

// The state behind one open award layer. Callbacks reach it through weak_from_this, so it must be
// owned by a shared pointer, which createAwardView hands to the layer.
class AwardView : public std::enable_shared_from_this<AwardView> {
  public:
    int64_t type = 0;
    std::shared_ptr<multiListRankViewModel> m;
    // Weak, because the layer owns this object and strong pointers back would keep both alive for
    // good.
    std::weak_ptr<ui::Group> root, content;
    // The player's tier counted from 1, as a position in the personal award list; 0 means none.
    int tier = 0;
    // 1 means the player's district won; any other value is treated as lost.
    int64_t areaPlace = 0;
    // Copied when the view opens. Claims are open from aEnd to iEnd, both included.
    contest::Record record{};

    void showTab(int kind);
    void buildClaimPart(engine::Group* parent, int kind);
    void refreshClaim(const std::shared_ptr<ui::Group>& part, int kind);
    void claim(ui::Group& part, int kind);
    std::shared_ptr<ui::Button> tabs[2];
    int shown[2] = {-1, -1};  // the claim state each tab's claim part shows; -1: the waiting text
};

// kind is 1 for the district awards and 2 for the personal ones. The content group itself stays
// and only what it holds is replaced, which also removes the other tab's claim part.
void AwardView::showTab(int kind) {
    auto c = content.lock();
    if (!c) return;
    common::cleanGroups(c, 0);
    for (int k = 1; k <= 2; ++k)
        if (tabs[k - 1]) tabs[k - 1]->setStatus(k == kind ? "over" : "default");
    const int64_t now = timelib::getCurTime();

    auto scroll = ui::newCusScrollView({.width = 620, .height = 560, .horizontalScrollDisabled = true, .hideBackground = true,
                                        .topPadding = 10, .bottomPadding = 10});
    scroll->name = "cards";
    c->insert(scroll);
    scroll->y = -90;
    double y = 0;
    // Stacks the cards downwards; x 310 is the middle of the 620 wide scroll view.
    auto place = [&](const std::shared_ptr<ui::Group>& card, const std::string& name) {
        card->name = name;
        scroll->insert(card);
        card->x = 310;
        card->y = y;
        // The step comes from the number of rows, found by rounding, and not from the measured
        // height, so art that sticks out a little does not widen the gap. A two-row card measuring
        // 425 gives 355 / 170, rounded to 2, and a step of 410 + 30 = 440.
        y += kCardHead + kRowHeight * std::max(1.0, std::round((card->height() - kCardHead) / kRowHeight)) + 30;
    };
    std::string status;
    if (kind == 1) {
        const auto lists = m->getAreaAwardLists(type);
        // Both cards take their row count from the winners' list, so they come out equally high.
        const int rows = rowsFor(lists[0].size(), 4);
        place(awardCard(lists[0], rows, art("title/title5.png")), "cardWin");
        place(awardCard(lists[1], rows, art("title/title6.png")), "cardLose");
        // Won or lost is told only while claims are open. Before aEnd the contest counts as
        // undecided, and after iEnd the status stays empty and no label is made.
        if (record.aEnd <= now && now <= record.iEnd)
            status = areaPlace == 1 ? "我的区服：获胜区" : "我的区服：战败区";
        else if (now < record.aEnd)
            status = "尚未分出胜负";
    } else {
        int k = 0;
        for (const auto& t : m->getRankActiveAwardConfig(type)) {
            ++k;
            const std::string medal = k == 1   ? "assets/image/other/first.png"
                                      : k == 2 ? "assets/image/other/second.png"
                                      : k == 3 ? "assets/image/other/third.png"
                                               : "";
            auto card = awardCard(t.rewardFormat, std::max(1, rowsFor(t.rewardFormat.size(), 4)), medal);
            // From the fourth tier on there is no medal picture, so the heading shows the tier's
            // range of places instead.
            if (k > 3) {
                auto label = tierLabel(t);
                card->insert(label);
                label->y = kCardHead / 2;
            }
            place(card, "card" + std::to_string(k));
        }
        status = "我的排名：" + (m->data.perRankKnown ? m->data.perRankShown : std::string("大人尚未参加"));
    }
    buildClaimPart(c.get(), kind);
    if (!status.empty())
        gUI::label(c.get(), {.name = "txtStatus", .text = status, .y = 410, .size = 26, .colour = "deepYellow", .anchorX = 0.5});
}

void AwardView::buildClaimPart(engine::Group* parent, int kind) {
    // The part is new and shows the waiting text. Without this reset refreshClaim would find the
    // state unchanged after a tab switch and leave that text standing.
    shown[kind - 1] = -1;
    auto part = ui::newGroup(parent);
    part->name = "gClaim";
    part->y = 300;
    // The grey button marks the place until the award is claimed. A live button is laid over it
    // when a claim is possible, and it stays alone when the player has no right to one.
    auto placeholder = gUI::button({.parent = part.get(), .name = "btnPlaceholder", .image = art("button/button1.png"),
                                    .text = "领取奖励"});
    placeholder->setEnabled(false);
    paintGrey(placeholder, true);
    gUI::label(part.get(), {.name = "txtNotYet", .text = "尚未到达领奖时间", .y = -55, .size = 24, .colour = "deepYellow", .anchorX = 0.5});
    // Counter and timer id are shared because tick is copied into the timer's callback, and the id
    // is known only after tick has been made.
    auto counter = std::make_shared<int64_t>(record.iEnd - timelib::getCurTime());
    auto timer = std::make_shared<engine::timer::TimerId>(0);
    auto tick = life::with(weak_from_this(), part, [kind, counter, timer](AwardView& self, ui::Group& p) {
        const int64_t now = timelib::getCurTime();
        // Asked on every tick, so a view left open switches from the waiting text to the button by
        // itself once aEnd is reached.
        if (self.record.aEnd <= now && now <= self.record.iEnd)
            self.refreshClaim(std::static_pointer_cast<ui::Group>(p.shared_from_this()), kind);
        // Comes after the refresh, which may just have made btnClaim; in the other order a button
        // made on the last tick would stay enabled.
        if (--*counter <= 0 || now >= self.record.iEnd) {
            engine::timer::cancel(*timer);
            if (auto btn = std::dynamic_pointer_cast<ui::Button>(p.findPath("btnClaim"))) {
                btn->setEnabled(false);
                paintGrey(btn, true);
            }
        }
    });
    // Run once at once, so the right state shows without a second's wait. The timer starts only if
    // that first run left time to count.
    tick();
    if (*counter > 0) *timer = timelib::every(1000, part, [tick](const engine::timer::TimerEvent&) { tick(); });
}

void AwardView::refreshClaim(const std::shared_ptr<ui::Group>& part, int kind) {
    // Rebuilt only when the state changes, so a stamp that is falling keeps falling.
    const int state = m->rankState(type, kind);
    // rankState gives 0, 1 or 2, so the -1 of a new part always differs and the first call draws.
    if (shown[kind - 1] == state) return;
    shown[kind - 1] = state;
    // Whatever an earlier state put up is looked up by name and removed before the new state is
    // drawn.
    common::cleanGroups(part->findPath("txtNotYet"));
    common::cleanGroups(part->findPath("btnClaim"));
    common::cleanGroups(part->findPath("imgStamp"));
    common::cleanGroups(part->findPath("txtNoRight"));
    auto placeholder = part->findPath("btnPlaceholder");
    switch (state) {
        case 1: {
            gUI::button({.parent = part.get(), .name = "btnClaim", .image = art("button/button1.png"), .text = "领取奖励",
                         .onRelease = life::with(weak_from_this(), part, [kind](AwardView& self, ui::Group& p, const engine::Event&) {
                             self.claim(p, kind);
                         })});
            break;
        }
        // An award claimed earlier shows its stamp at rest; the falling stamp belongs to claim.
        case 0:
            common::cleanGroups(placeholder);
            fix::newImage(part.get(), "assets/image/tip/tip22.png")->name = "imgStamp";
            break;
        default:
            gUI::label(part.get(), {.name = "txtNoRight", .text = "没有领奖资格", .y = -55, .size = 24, .colour = "deepYellow", .anchorX = 0.5});
    }
}

// Sends the request and leaves the part as it is until the reply. The reply handler is tied to
// both the view and this claim part.
void AwardView::claim(ui::Group& part, int kind) {
    gMusic::playEffect("button");
    m->reqGetAtListAward(type, kind, life::with(weak_from_this(), part, [kind](AwardView& self, ui::Group& p, const json&) {
        // Marks the claimed state as already drawn, so the next tick does not take away the stamp
        // while it falls.
        self.shown[kind - 1] = 0;
        if (auto btn = p.findPath("btnClaim")) btn->isVisible = false;
        common::cleanGroups(p.findPath("btnPlaceholder"));
        auto stamp = fix::newImage(&p, "assets/image/tip/tip22.png");
        stamp->name = "imgStamp";
        json list;
        std::string value;
        if (kind == 1) {
            // Index 0 is the winners' list and index 1 the losers', the same split the status line
            // uses.
            list = self.m->getAreaAwardLists(self.type)[self.areaPlace == 1 ? 0 : 1];
            value = self.areaPlace == 1 ? "1" : "2";
        } else {
            const auto tiers = self.m->getRankActiveAwardConfig(self.type);
            // Tiers count from 1, so tier 2 reads tiers[1]. Outside the range the list stays null
            // and showAwardPopup returns without showing anything.
            if (self.tier > 0 && self.tier <= static_cast<int>(tiers.size()))
                list = tiers[static_cast<std::size_t>(self.tier - 1)].rewardFormat;
            value = self.m->data.perRankShown;
        }
        // The popup waits for the stamp to land. It hangs on the whole layer and not on the claim
        // part, which a tab switch removes.
        animations::seal(stamp, {.onComplete = life::with(self.root, [list, kind, value](ui::Group& r) {
                                     showAwardPopup(&r, list, kind, value);
                                 })});
    }));
}

}  // namespace

std::shared_ptr<ui::Group> createAwardView(int64_t type) {
    auto m = model();
    // The model is tested first, since it may be null; with no model or no record for this type
    // the caller gets the empty layer.
    auto record = m ? m->getRankActiveConfig(type) : std::nullopt;
    if (!m || !record) return emptyLayer("gContestAward");
    auto root = centred("gContestAward", 0.7, "view");
    // The layer keeps the view's state; removing the layer releases it.
    auto state = root->keep(std::make_shared<AwardView>());
    state->type = type;
    state->m = m;
    state->root = root;
    state->record = *record;
    state->tier = m->getMyRankType(type);
    // Read once here, so whoever opens the view must have set iAreaRank before.
    state->areaPlace = m->data.iAreaRank;

    auto* v = root->panel.get();
    fix::newImage(v, art("bg/bg1.jpg"))->name = "imgBg";
    fix::newImage(v, art("other/up.jpg"), 0, -560)->name = "imgUp";
    fix::newImage(v, art("other/down.jpg"), 0, 560)->name = "imgDown";
    fix::newImage(v, art("titlebox/titlebox5.png"), 0, -90)->name = "imgFrame";
    fix::newImage(v, art("title/title4.png"), 0, -560)->name = "imgTitle";
    fix::newImage(v, art("bg/bg5.png"), 0, 410)->name = "imgStatus";
    const char* names[] = {"区服奖励", "个人奖励"};
    for (int k = 1; k <= 2; ++k) {
        state->tabs[k - 1] = gUI::button({.parent = v, .name = "tab" + std::to_string(k), .image = "assets/image/button/btn103.png",
                                          .text = names[k - 1], .x = k == 1 ? -150.0 : 150.0, .y = -440,
                                          .onRelease = life::bind(root, [show = life::with(state, [k](AwardView& s) {
                                                                             s.showTab(k);
                                                                         })](const engine::Event&) {
                                              gMusic::playEffect("button");
                                              show();
                                          })});
    }
    auto content = ui::newGroup(v);
    content->name = "content";
    state->content = content;
    auto close = gUI::closeButton(v, 320, -560, "assets/image/button/btn67.png");
    close->_onRelease = life::with(root, [](ui::Group& r, const engine::Event&) {
        gMusic::playEffect("button");
        common::cleanGroups(r.shared_from_this());
    });
    // Has to come last: showTab reads the fields, the tabs and the content group set above, and
    // does nothing while content is unset.
    state->showTab(1);
    return root;
}

// The steps are written in reverse order, fill, open, then the seal that starts it all, because
// each one captures the step that follows it.
void showAwardPopup(engine::Group* parent, const json& list, int kind, const std::string& value) {
    if (!parent || !list.is_array() || list.empty()) return;
    // The dim closes it only once the awards show (below).
    auto popup = gUI::openOverlay({.parent = parent, .name = "gAwardPopup", .owner = life::Owner(parent->weak_from_this())});
    // Shared with the touch handler, which stops this sound when the popup is dismissed.
    auto channel = std::make_shared<std::optional<int>>(gMusic::playEffect("up_bgm"));
    auto body = popup->panel;
    body->name = "body";
    // This overlay is opened without panelCentred, so the body is placed by hand.
    body->x = ui::_MW;
    body->y = ui::_MH - 250;
    auto title = fix::newImage(body.get(), "assets/image/title/title50.png");
    title->name = "imgTitle";
    const int rows = rowsFor(list.size(), 5);
    // The seal of the title, 200 ms, the frame and the banner sliding in, then the awards.
    auto fill = life::with(popup, body, title, [list, kind, value, rows, channel](gUI::Dialog& pop, ui::Group& b, engine::Image& title) {
        // value is compared as text: for kind 1 "1" means won and anything else lost; for kind 2
        // it is put into the sentence as the rank, such as "5".
        const std::string caption = kind == 1 ? (value == "1" ? "获胜区奖励" : "战败区奖励") : "恭喜大人获得第" + value + "名";
        gUI::label(&b, {.name = "txtCaption", .text = caption, .y = 110, .size = 26, .colour = "fff6be", .anchorX = 0.5});
        // The frame and the banner were added after the title and would otherwise cover it.
        title.toFront();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 5; ++c) {
                const std::size_t i = static_cast<std::size_t>(r * 5 + c);
                // Whole rows are filled: 7 awards make 2 rows of 5, and the last three icons get
                // no entry.
                auto icon = gUI::createIconWithNumNotTap(i < list.size() ? userModel::toAwardEntry(list[i]) : std::nullopt);
                icon->name = "icon" + std::to_string(i + 1);
                b.insert(icon);
                icon->xScale = icon->yScale = 0.9;
                // Five columns from -260 to 260 in steps of 130, with the first row at y 230 and
                // the second at 352.
                icon->x = -260 + 130.0 * c;
                icon->y = 230 + 122.0 * r;
            }
        if (auto burst = particleDesigner::newEmitter("assets/particle/4.json")) {
            b.insert(burst);
            burst->y = -40;
        }
        pop.mask->addEventListener("touch", [popup = pop.owner(), close = life::with(pop, [](gUI::Dialog& d) { d.closeNow(); }),
                                             channel](engine::Event& e) {
            // Only the release closes the popup; the earlier phases are taken and ignored.
            if (e.phase != "ended") return true;
            gMusic::stopChannel(*channel);
            timelib::after(100, popup, close);  // nothing once it is gone
            return true;
        });
    });
    auto open = life::with(popup, body, [rows, fill](gUI::Dialog&, ui::Group& b) {
        // The frame hangs from its top edge at y 60 and grows downwards with the rows: two rows
        // make it 200 + 244 = 444 high.
        auto frame = fix::newImageRect(&b, "assets/image/bg/bg57.png", 690, 200 + 122.0 * rows);
        frame->name = "imgFrame";
        frame->anchorY = 0;
        frame->y = 60;
        auto banner = fix::newImage(&b, "assets/image/box/box18.png", 0, 110);
        banner->name = "imgBanner";
        animations::slideIn(banner, {.time = 300, .onComplete = fill});
    });
    // Starts the chain, and the 200 ms pause is tied to the popup as its owner.
    animations::seal(title, {.time = 800, .onComplete = life::with(popup, [open](gUI::Dialog& pop) {
                                 timelib::after(200, pop.owner(), open);
                             })});
}

}  // namespace scene::active::multiUI
