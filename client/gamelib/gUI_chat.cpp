/*
 * Draws a scene's chat entry, either a bar with the channel's newest line or the cross-server
 * banner, and the dialog that a tap on it opens. Rows live in the lists of gReq::data: a page
 * copies its channel's list when it is built and then grows from its poll and from the player's
 * own messages, while the bars read the last row of the same lists through functions registered
 * per channel. The dialog must get its chat group and contest first, then the frame, then the
 * tabs, and a tab is selected last, since each step uses what the one before it made. A tab change
 * throws the page away and builds another, so callbacks that may come late hold the page weakly
 * and look again whether it is there.
 */
#include "gamelib/gUI_chat.h"

#include <map>

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/scene/Composer.h"
#include "engine/widget/TextField.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gReq.h"
#include "gamelib/gUI.h"
#include "gamelib/gUI_chatList.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_detail.h"
#include "gamelib/gUI_dialog.h"
#include "gamelib/gUI_labels.h"
#include "model/userModel.h"
#include "tools/animations.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/button.h"
#include "ui/module/container.h"
#include "ui/module/inputField.h"
#include "ui/module/maskLayer.h"
#include "ui/module/sprite9Image.h"

namespace gUI {

using nlohmann::json;
using chat::kAlliance;
using chat::kContest;
using chat::kCross;
using chat::kWorld;

namespace {

// The key in userModel::data.props under which horns() finds the number of cross-server horns.
constexpr int kHorn = 129;
// The limit is inclusive: 40 characters may be sent, 41 are refused by sendRefusal. The input
// itself goes on accepting text past it.
constexpr int kMaxChars = 40;
// How far the panel's centre moves up from the middle of the screen while the input has the
// keyboard.
constexpr double kPanelRise = 530;
// The line starts at the clip's left edge, x = -310, so text of this width ends 10 points short of
// the right edge.
constexpr double kBarLine = 610;  // the bar's line, within its 620-point clip
constexpr const char* kWarning =
    "近来发现大量不法人员在交流频道发布虚假充值信息，对此官方严正申明，官方不提供任何第三方充值途径，所有"
    "非官方渠道的充值都会对大人的充值账号、游戏账号造成损失，请大人切勿相信。";

// Panel geometry (origin: the panel's centre).
constexpr double kPanelW = 700, kPanelH = 1180;
// y grows downwards from the centre, so the frame runs from -590 to 590. The page's background,
// 1050 high around 45, covers -480 to 570: the list starts 10 points below its upper edge, and
// both the input and the hint lie on it.
constexpr double kListTop = -470, kInputY = 452, kHintY = 530;
constexpr double kPageY = 45, kPageH = 1050;  // the page's background, down to below the hint

// The redraw function of each channel's bar. The map outlives every scene, so its functions must
// hold their group weakly; a new bar of the same channel takes the place of the earlier entry.
std::map<int, std::function<void()>>& refreshers() {
    static std::map<int, std::function<void()>> bars;
    return bars;
}

// Returns the pointer stored in gReq::data by reference, not a copy, so each call sees the list
// that is current after emptyChannels has swapped it. A channel without a case of its own gets the
// world list.
gReq::RowList& channelList(int channel) {
    switch (channel) {
        case kAlliance:
            return gReq::data.refreshAllianceInfo;
        case kCross:
            return gReq::data.refreshCrossChatInfo;
        case kContest:
            return gReq::data.refreshKuaFuRankChatInfo;
        default:
            return gReq::data.refreshChatInfo;
    }
}

// Swaps in new lists instead of clearing the old ones, so whoever still holds an old pointer keeps
// its rows. The pointers must not become null: newList and the bars' redraw functions dereference
// them unchecked. The contest's list is left as it is.
void emptyChannels() {
    gReq::data.refreshChatInfo = std::make_shared<gReq::Rows>();
    gReq::data.refreshAllianceInfo = std::make_shared<gReq::Rows>();
    gReq::data.refreshCrossChatInfo = std::make_shared<gReq::Rows>();
}

// An answer that is no array gives no rows, so the result can go to addRow without a further
// check.
std::vector<json> rowsOf(const json& info) {
    std::vector<json> rows;
    if (info.is_array())
        for (const auto& row : info) rows.push_back(row);
    return rows;
}

// A player without an entry for the item has 0 horns; find is used so that looking does not add an
// entry to the props.
int64_t horns() {
    auto it = userModel::data.props.find(kHorn);
    return it == userModel::data.props.end() ? 0 : it->second.number;
}

void focusAway() {
    engine::widget::setKeyboardFocus(nullptr);
}

// A channel's fetch and send requests.
// A contest's fetches are always asynchronous: a failure reaches only onFail.
void fetch(int channel, int msgType, bool isAsyn, gReq::InfoCallback done, std::function<void()> onFail = {},
           int rankType = 0) {
    // msgType 0 is what the polls and the first load of a page ask with, 1 is the pull for older
    // rows. rankType matters to the contest alone, and isAsyn is passed on for the other channels
    // only. A new channel needs its case here, in post and in channelList, or it falls through to
    // the world chat.
    switch (channel) {
        case kContest:
            return gReq::reqKuafuRankChat(msgType, true, rankType, std::move(done), std::move(onFail));
        case kAlliance:
            return gReq::reqAllianceGetChat(msgType, isAsyn, std::move(done), std::move(onFail));
        case kCross:
            return gReq::reqKuafuGetChat(msgType, isAsyn, std::move(done), std::move(onFail));
        default:
            return gReq::reqGetChat(0, msgType, isAsyn, std::move(done), std::move(onFail));
    }
}

void post(int channel, const std::string& message, gReq::InfoCallback done, std::function<void()> onFail,
          int rankType = 0) {
    switch (channel) {
        case kContest:
            return gReq::reqKuafuRankSendChat(message, rankType, std::move(done), std::move(onFail));
        case kAlliance:
            return gReq::reqAllianceSendChat(message, std::move(done), std::move(onFail));
        case kCross:
            return gReq::reqKuafuSendChat(message, std::move(done), std::move(onFail));
        default:
            return gReq::reqSendChat(message, 0, std::move(done), std::move(onFail));
    }
}

// The refusal of a send, in the order the panel checks them; nothing when it may go.
std::optional<std::string> sendRefusal(int channel, const std::string& message) {
    // The office comes first, so a player of too low a rank is told that before anything about the
    // text; the horns come last and are looked at only for a message that passes all else. With
    // chatOffice at 5, office 4 is refused on the world channel and 5 may speak. The alliance
    // channel has no office condition.
    const auto office = userModel::data.officeLV;
    if ((channel == kWorld || channel == kContest) && office < gReq::data.chatOffice)
        return "发言条件：官品达到" + userModel::getOfficeName(gReq::data.chatOffice);
    if (channel == kCross && office < gReq::data.areaChatOffice)
        return "发言条件：官品达到" + userModel::getOfficeName(gReq::data.areaChatOffice);
    if (common::ulen(message) > kMaxChars) return std::string("超出上限");
    if (auto refusal = userModel::checkContent(message)) return refusal;
    if (channel == kCross && horns() <= 0) return std::string("道具不足！");
    return std::nullopt;
}

// The counter under the input: characters typed out of 40, red above 40.
void showCount(engine::Text& counter, const std::string& typed) {
    // Uses the same count and the same limit as sendRefusal, so the colour foretells the refusal:
    // 40/40 keeps the normal colour, 41/40 is red and would not be sent.
    const int n = common::ulen(typed);
    counter.setText(std::to_string(n) + "/" + std::to_string(kMaxChars));
    gColor::setColorHex(&counter, n > kMaxChars ? "e71f19" : "e4e539");
}

}  // namespace

// ---- The panel ----

struct ChatPage {
    // What belongs to one built page. The panel's `page` member keeps it alive, and callbacks hold
    // it weakly, so an answer for a page that has been replaced finds nothing to change. The
    // widgets are weak because the display tree owns them.
    int channel = kWorld;
    std::weak_ptr<ui::Group> group;
    std::shared_ptr<chat::ChatList> list;
    std::shared_ptr<gReq::ChatPoll> poll;
    // Counts the pulls that brought no older rows. Once it is above 0, further pulls are answered
    // without a request; a page built anew starts at 0 again.
    int historyEnded = 0;
    std::weak_ptr<ui::InputField> input;
    std::weak_ptr<engine::Text> counter, horns;
};

// The dialog with its tabs and the one page shown at a time. It owns what has to survive a change
// of page: the tabs, the height caches and the contest's data.
class ChatPanel : public Dialog {
  public:
    std::weak_ptr<ChatGroup> chat;
    std::shared_ptr<ui::Group> box, pageArea;
    std::shared_ptr<engine::Text> hint;
    std::vector<std::pair<int, std::shared_ptr<Tab>>> tabs;  // channel and tab, left to right
    std::shared_ptr<gReq::ChatPoll> poll;                    // the poll of the page built last
    std::shared_ptr<ChatPage> page;
    // One cache per channel, kept here and not in the page, so a page or list built again for a
    // channel gets the cache its predecessor used.
    std::map<int, std::shared_ptr<chat::HeightCache>> heights;
    ContestChat contest{};

    // Contest rows are built with the player's own area at hand; for the other channels the
    // channel number is enough.
    chat::RowBuilder builderFor(int channel) const {
        return channel == kContest ? chat::contestRowBuilder(contest.ownArea) : chat::rowBuilder(channel);
    }
    void contestDistrict();
    void select(std::size_t position);
    void curDistrict();
    void allianceDistrict();
    void strideDistrict();
    void focusAwayOnMask();
    void addFrame();
    void addTabs(const std::vector<int>& offered);
    void buildPage(int channel);
    std::shared_ptr<chat::ChatList> newList(const std::shared_ptr<ChatPage>& page);
    void startPoll(const std::shared_ptr<ChatPage>& page);
    void addInputBar(const std::shared_ptr<ChatPage>& page);
    std::shared_ptr<ui::InputField> addInput(ui::Group& group, const std::shared_ptr<engine::Text>& counter);
    void addSendButton(const std::shared_ptr<ChatPage>& page);
    void pullHistory(const std::shared_ptr<ChatPage>& page);
    void send(const std::shared_ptr<ChatPage>& page);
    // Stops the poll whichever way the panel goes, also when its parent is removed and closeFunc
    // was never called.
    void markDeadInternal() override {
        Dialog::markDeadInternal();
        if (poll) poll->stop();
    }

    // Needs a shared_ptr that already owns the panel, so it must not be called from a constructor.
    std::shared_ptr<ChatPanel> self() { return std::static_pointer_cast<ChatPanel>(shared_from_this()); }
};

// Positions count from 1 in the order of `tabs`, not by channel number; a position outside the
// tabs changes nothing.
void ChatPanel::select(std::size_t position) {
    if (position < 1 || position > tabs.size()) return;
    common::cleanGroups(pageArea, 0);
    // Must come before the district calls below: they swap the lists for empty ones, and a bar's
    // redraw skips an empty list, so the bar would keep an older line than the newest one held.
    refreshChatBars();
    const int channel = tabs[position - 1].first;
    for (std::size_t k = 1; k <= tabs.size(); ++k) tabs[k - 1].second->setChecked(k == position);
    if (channel == kWorld) curDistrict();
    if (channel == kAlliance) allianceDistrict();
    if (channel == kCross) strideDistrict();
    if (channel == kContest) contestDistrict();
}

// The page is built twice: at once from the rows already held, so the player has something to
// read, and again when the answer comes. The first build must stand before emptyChannels and the
// request. The callback ignores the rows it is given, because buildPage reads the channel's list.
// A failed request leaves the first page standing.
void ChatPanel::contestDistrict() {
    focusAway();
    buildPage(kContest);
    emptyChannels();
    fetch(kContest, 0, true, life::bind(self(), [this](const json&) { buildPage(kContest); }), {}, contest.rankType);
}

// Unlike the other districts it builds no page in advance: the page area, cleared by select, stays
// empty until the answer comes.
void ChatPanel::curDistrict() {
    focusAway();
    emptyChannels();
    fetch(kWorld, 0, false, life::bind(self(), [this](const json&) { buildPage(kWorld); }));
}

// buildPage copies the held rows into its list, so emptying the channels right after it does not
// blank the page on show.
void ChatPanel::allianceDistrict() {
    focusAway();
    buildPage(kAlliance);
    emptyChannels();
    fetch(kAlliance, 0, false, life::bind(self(), [this](const json&) { buildPage(kAlliance); }));
}

void ChatPanel::strideDistrict() {
    focusAway();
    buildPage(kCross);
    emptyChannels();
    fetch(kCross, 0, false, life::bind(self(), [this](const json&) { buildPage(kCross); }));
}

// The earlier poll is stopped before startPoll overwrites the handle, otherwise nothing here could
// stop it any more. The list has to exist before the poll, which appends to it, and the input bar
// comes last so that it is drawn above the list.
void ChatPanel::buildPage(int channel) {
    common::cleanGroups(pageArea, 0);
    if (poll) poll->stop();
    hint->setText(officeHint(channel));

    auto p = std::make_shared<ChatPage>();
    // Lets go of the page before, whose pending callbacks then find their weak pointer empty.
    page = p;
    p->channel = channel;
    auto group = ui::newGroup(pageArea.get());
    group->name = "gPage";
    p->group = group;
    // The page's background: the cross-server one is its own.
    auto background = ui::newSprite9Image({.path = channel == kCross ? "assets/image/chat/pageCross.png"
                                                                     : "assets/image/chat/page.png",
                                           .width = kPanelW - 30,
                                           .height = kPageH,
                                           .y = kPageY,
                                           .parent = group.get()});
    background->name = "imgPage";

    // newList ties its pull callback to the page's group, so p->group has to be set by now.
    p->list = newList(p);
    group->insert(p->list);
    p->list->x = -chat::kListWidth / 2;
    p->list->y = kListTop;
    startPoll(p);
    addInputBar(p);
}

// The channel's rows as they stand; pulling the list down past its top asks for older ones.
std::shared_ptr<chat::ChatList> ChatPanel::newList(const std::shared_ptr<ChatPage>& p) {
    // operator[] makes a null entry the first time a channel is shown, and the next line fills it.
    auto& cache = heights[p->channel];
    if (!cache) cache = std::make_shared<chat::HeightCache>();
    // The rows are copied into the list's initial data; rows that join the channel's list later
    // reach the screen only through addRow or a new list.
    const auto& rows = *channelList(p->channel);
    std::weak_ptr<ChatPage> weakPage = p;
    return chat::createChatList({.builder = builderFor(p->channel),
                                 .initData = std::vector<json>(rows.begin(), rows.end()),
                                 .downRefreshFunc = life::bind(p->group.lock(),
                                                               [this, weakPage] {
                                                                   if (auto pg = weakPage.lock()) pullHistory(pg);
                                                               }),
                                 .cType = p->channel,
                                 .heights = cache});
}

// The page's poll: each round's new rows go below the list's.
void ChatPanel::startPoll(const std::shared_ptr<ChatPage>& p) {
    // The closure holds neither the panel nor the page: rankType is copied out, and the page is
    // looked up in each round. `done` gets the number of rows the round brought, 0 for an answer
    // that is no array.
    std::weak_ptr<ChatPage> weakPage = p;
    const int rankType = static_cast<int>(contest.rankType);
    p->poll = gReq::ChatPoll::start(p->group.lock(), [weakPage, rankType](std::function<void(std::size_t)> done) {
        auto pg = weakPage.lock();
        if (!pg || !pg->list || !common::isExist(pg->list)) return;
        auto owner = pg->group.lock();
        fetch(
            pg->channel, 0, true,
            life::bind(owner,
                       [weakPage, done](const json& info) {
                           auto current = weakPage.lock();
                           // Checked a second time because the page may have been replaced, or its
                           // list removed, between the request and its answer.
                           if (current && current->list && common::isExist(current->list))
                               current->list->addRow(rowsOf(info), 1);
                           done(info.is_array() ? info.size() : 0);
                       }),
            {}, rankType);
    });
    // A second handle in the panel, so the next buildPage and the panel's end can stop the poll
    // without going through the page.
    poll = p->poll;
}

// The input bar: the cross-server page counts the horns, the others show the chat icon.
void ChatPanel::addInputBar(const std::shared_ptr<ChatPage>& p) {
    auto group = p->group.lock();
    auto bar = ui::newSprite9Image(
        {.path = "assets/image/image9/image41.png", .width = 680.0, .height = 80.0, .y = kInputY, .parent = group.get()});
    bar->name = "imgInputBar";
    if (p->channel == kCross) {
        auto label = gUI::label(group.get(), {.text = "拥有跨服喇叭数量：", .size = 22});
        label->x = -325;
        label->y = kListTop + chat::kCrossListHeight + 20;
        auto count = gUI::label(
            group.get(), {.text = std::to_string(horns()), .size = 22, .colour = "green", .anchorX = 0.5});
        count->name = "txtHorns";
        // From here x is the left edge, so the number starts right where the label ends and grows
        // to the right when it gains a digit.
        count->anchorX = 0;
        count->x = label->x + label->width();
        count->y = label->y;
        p->horns = count;
    } else if (auto icon = fix::newImage(group.get(), "assets/image/chat/icon.png", -305, kInputY)) {
        icon->name = "imgChatIcon";
    }

    // Made before the input, whose listener writes into it.
    auto counter = gUI::label(group.get(), {.text = "0/40", .size = 22, .colour = "e4e539", .anchorX = 0.5});
    counter->name = "txtCount";
    counter->x = 175;
    counter->y = kInputY;
    p->counter = counter;
    p->input = addInput(*group, counter);
    addSendButton(p);
}

// The input counts what is typed and lifts the panel above the keyboard while it is open.
std::shared_ptr<ui::InputField> ChatPanel::addInput(ui::Group& group, const std::shared_ptr<engine::Text>& counter) {
    // The input lies inside the box and owns this listener, so a strong pointer to the box would
    // form a cycle and neither would be freed.
    std::weak_ptr<ui::Group> weakBox = box;
    std::weak_ptr<engine::Text> weakCounter = counter;
    auto input = ui::newInputField(
        {.width = 400,
         .height = 50,
         .x = -60,
         .y = kInputY,
         .textColor = *gColor::getColor("lightWhite"),
         .holder = "点击这里输入信息",
         .size = 20,
         .inputListener = [weakBox, weakCounter](const engine::widget::UserInputEvent& e) {
             auto panelBox = weakBox.lock();
             if (e.phase == "editing") {
                 if (auto c = weakCounter.lock()) showCount(*c, e.text);
             } else if (e.phase == "began") {
                 // Set as an absolute position, not as a step, so a repeated "began" does not lift
                 // the panel twice. Either of the two closing phases brings it back to _MH, and
                 // getting both does no harm.
                 if (panelBox) panelBox->y = ui::_MH - kPanelRise;
             } else if (e.phase == "ended" || e.phase == "submitted") {
                 if (panelBox) panelBox->y = ui::_MH;
             }
         }});
    input->name = "inputChat";
    group.insert(input);
    return input;
}

void ChatPanel::addSendButton(const std::shared_ptr<ChatPage>& p) {
    auto group = p->group.lock();
    std::weak_ptr<ChatPage> weakPage = p;
    auto sendButton = createCommonButton({.text = "发送",
                                          .width = 140.0,
                                          .height = 60.0,
                                          .onRelease = life::bind(group,
                                                                  [this, weakPage](const engine::Event&) {
                                                                      if (auto pg = weakPage.lock()) send(pg);
                                                                  }),
                                          .parent = group.get()});
    sendButton->name = "btnSend";
    sendButton->x = 270;
    sendButton->y = kInputY;
}

// Loads older rows in stages: lock the list, cover the panel and pause the poll; after 500 ms ask
// for the rows; then build a second list beside the old one and swap them once the new one is in
// position. Each way out that keeps the old list must go through resumeAndUnlock, or the list
// stays locked and the poll paused.
void ChatPanel::pullHistory(const std::shared_ptr<ChatPage>& p) {
    if (!p->list) return;
    p->list->setIsLocked(true, "vertical");
    auto blocker = ui::newMaskLayer(this);
    blocker->name = "imgPullBlock";
    // While paused, the poll adds no rows to a list that is about to be replaced by one built from
    // the channel's whole list.
    if (p->poll) p->poll->pause();
    std::weak_ptr<ChatPage> weakPage = p;
    std::weak_ptr<ui::MaskLayer> weakBlocker = blocker;
    auto owner = p->group.lock();
    // For the ends that keep the old list. The successful end resumes the poll itself and needs no
    // unlocking, since the new list was never locked.
    auto resumeAndUnlock = life::with(p, [](ChatPage& pg) {
        if (pg.poll) pg.poll->resume();
        if (pg.list) pg.list->setIsLocked(false, "vertical");
    });
    timelib::after(500, owner, [this, weakPage, weakBlocker, resumeAndUnlock] {
        common::cleanGroups(weakBlocker.lock());
        auto pg = weakPage.lock();
        if (!pg) return;
        // An earlier pull already came back empty, so the player gets the same message without
        // another request.
        if (pg->historyEnded != 0) {
            resumeAndUnlock();
            toast("无历史消息！");
            return;
        }
        auto owner = pg->group.lock();
        auto onRows = [this, weakPage, resumeAndUnlock](const json& info) {
            auto pg = weakPage.lock();
            if (!pg || !pg->list) return;
            if (!info.is_array() || info.empty()) {
                resumeAndUnlock();
                toast("无历史消息！");
                ++pg->historyEnded;
                return;
            }
            // The older rows are in front of the channel's list now: a new list shows the whole
            // list, placed so that the rows the player saw stay where they were.
            auto group = pg->group.lock();
            // Stands over the old list at the same place until it has been scrolled; the page's
            // `list` still means the old one, and the early returns below leave it so.
            auto next = newList(pg);
            group->insert(next);
            next->x = pg->list->x;
            next->y = pg->list->y;
            std::weak_ptr<chat::ChatList> weakNext = next;
            next->whenPlaced([this, weakPage, weakNext] {
                auto pg = weakPage.lock();
                auto n = weakNext.lock();
                if (!pg || !n || !pg->list) return;
                // The gain in height is the height of the older rows on top, and the view moves up
                // by just that much. With an old height of 800 and a new one of 1400 it is -600
                // plus the top band, which puts the formerly first row back where it was. Heights
                // are asked for only here, after whenPlaced.
                const double y = pg->list->getHeight() - n->getHeight() + chat::kTopBand;
                n->setViewY(y, [this, weakPage, weakNext] {
                    auto pg = weakPage.lock();
                    auto n = weakNext.lock();
                    if (!pg || !n || !common::isExist(self())) return;
                    // The old list goes only now that the new one is scrolled, so the page is
                    // never without rows. The poll resumes after `list` has been switched, and its
                    // next rows land in the new list.
                    common::cleanGroups(pg->list);
                    pg->list = n;
                    if (pg->poll) pg->poll->resume();
                    toast("成功获取历史消息！");
                });
            });
        };
        // A failed pull ends as an empty one does, but says nothing and keeps the history open.
        fetch(pg->channel, 1, false, life::bind(owner, onRows), resumeAndUnlock, static_cast<int>(contest.rankType));
    });
}

// Checks the message, pauses the poll and posts. A refused message returns before the pause, so
// the poll runs on and the typed text stays for correction.
void ChatPanel::send(const std::shared_ptr<ChatPage>& p) {
    detail::playButton();
    focusAway();
    auto input = p->input.lock();
    const std::string message = input ? input->text() : std::string();
    if (auto refusal = sendRefusal(p->channel, message)) {
        toast(*refusal);
        return;
    }
    // The poll rests while the message is under way. Both the answer and the failure have to call
    // `resume`, or the page would get no more rows.
    if (p->poll) p->poll->pause();
    std::weak_ptr<ChatPage> weakPage = p;
    auto resume = [weakPage] {
        if (auto pg = weakPage.lock(); pg && pg->poll) pg->poll->resume();
    };
    post(p->channel, message,
         life::bind(self(),
                    [weakPage, resume](const json& info) {
                        // Comes before the page is looked up, as it does its own check for a page
                        // that has gone.
                        resume();
                        auto pg = weakPage.lock();
                        if (!pg) return;
                        if (pg->list && common::isExist(pg->list)) pg->list->addRow(rowsOf(info), 2);
                        // Cleared only after the server has answered, so a failed send keeps the
                        // text. The counter is set by hand to match the emptied input.
                        if (auto in = pg->input.lock()) in->setText("");
                        if (auto c = pg->counter.lock()) showCount(*c, "");
                        // Set on the cross-server page alone; elsewhere the weak pointer is empty
                        // and this is skipped. The count is read afresh from userModel.
                        if (auto h = pg->horns.lock()) {
                            h->setText(std::to_string(horns()));
                            animations::zoomObject(h);
                        }
                    }),
         resume, static_cast<int>(contest.rankType));
}

// The mask only takes the keyboard away, and a tap inside the frame does not reach it.
void ChatPanel::focusAwayOnMask() {
    std::weak_ptr<ChatPanel> weakPanel = self();
    // Every tap is swallowed here, inside the frame or out; the position decides only whether the
    // keyboard goes. The panel is held weakly because it owns the mask that owns this listener.
    mask->addEventListener("tap", [weakPanel](engine::Event& e) {
        auto r = weakPanel.lock();
        if (r && r->box && r->box->contentBounds().contains(e.x, e.y)) return true;
        focusAway();
        return true;
    });
}

// The frame: its background, title and close button, the place of the pages and the hint below.
void ChatPanel::addFrame() {
    // `box` is another name for the dialog's own panel, not a new group, so moving it moves the
    // frame, the tabs and the page together.
    box = panel;
    box->toFront();  // above the warning strip
    box->name = "gBox";
    ui::newSprite9Image(
        {.path = "assets/image/image9/image77.png", .width = kPanelW, .height = kPanelH, .parent = box.get()});
    fix::newImage(box.get(), "assets/image/image9/image5.png", 0, -kPanelH / 2);
    if (auto title = fix::newImage(box.get(), "assets/image/chat/title.png", 0, -kPanelH / 2))
        title->name = "imgTitle";
    auto close = ui::newButton({.default_ = "assets/image/button/btn7.png",
                                .over = "assets/image/button/btn7_over.png",
                                .parent = box.get(),
                                .x = kPanelW / 2 - 30,
                                .y = -kPanelH / 2 + 30});
    close->name = "btnClose";
    // The chat group is captured at this moment, so `chat` must have been set before addFrame.
    // closeFunc is looked up at the tap, as openChatPanel assigns it only after the frame is
    // built.
    closeOn(close, [weakChat = chat] {
        if (auto c = weakChat.lock(); c && c->closeFunc) c->closeFunc();
    });

    pageArea = ui::newGroup(box.get());
    pageArea->name = "gPageArea";
    hint = gUI::label(box.get(), {.size = 20, .anchorX = 0.5});
    gColor::setColor(hint, "lightWhite");
    hint->name = "txtHint";
    // Anchored at the right, so hints of different lengths all end at x = 330, 20 points inside
    // the frame.
    hint->anchorX = 1;
    hint->x = kPanelW / 2 - 20;
    hint->y = kHintY;
}

void ChatPanel::addTabs(const std::vector<int>& offered) {
    std::weak_ptr<ChatPanel> weakRoot = self();
    for (std::size_t k = 1; k <= offered.size(); ++k) {
        const int channel = offered[k - 1];
        const std::string stem = "assets/image/chat/tab" + std::to_string(channel);
        const std::string face = channel == kContest ? "assets/image/tip/tip174.png" : stem + ".png";
        const std::string chosen = channel == kContest ? "assets/image/tip/tip174_1.png" : stem + "_over.png";
        auto node = ui::newGroup(box.get());
        node->name = "tab" + std::to_string(channel);
        // Places are given by position, not by channel: -230, 0 and 230. Without an alliance tab
        // the cross-server tab moves to 0.
        node->x = -230 + 230.0 * static_cast<double>(k - 1);
        node->y = -kPanelH / 2 + 80;
        auto btn = ui::newButton(
            {.default_ = "assets/image/chat/tab.png", .over = "assets/image/chat/tab_over.png", .parent = node.get()});
        btn->name = "btn";
        node->childObjs["btn"] = btn;
        // The labels are drawn as parts of the button, so they take its touches.
        if (auto d = fix::newImage(btn.get(), face)) {
            d->name = "imgDefault";
            node->childObjs["imgDefault"] = d;
        }
        if (auto o = fix::newImage(btn.get(), chosen)) {
            o->name = "imgOver";
            node->childObjs["imgOver"] = o;
        }
        auto tab = pakTab(node, {.listener = [weakRoot, k] {
                                     // Holds the panel weakly, as the panel keeps the tab and the
                                     // tab this listener. k counts from 1, as select expects.
                                     detail::playButton();
                                     if (auto r = weakRoot.lock()) r->select(k);
                                 }});
        if (tab) tabs.emplace_back(channel, tab);
    }
}

namespace {

// The payment warning runs along the bottom edge, one point a frame, round and round.
void addWarning(ChatPanel& root) {
    auto strip = engine::display::newRect(&root, ui::_MW, ui::_H - 20, ui::_W, 40);
    strip->setFillColor(0, 0, 0);
    auto warning = gUI::label(&root, {.text = kWarning, .size = 22, .colour = "red", .anchorX = 0.5});
    warning->name = "txtWarning";
    warning->anchorX = 0;
    warning->x = ui::_W;
    warning->y = ui::_H - 20;
    // A raw pointer is enough because the frame handler is tied to the text itself; a strong one
    // would make the text keep itself alive through its own handler.
    engine::Text* rawWarning = warning.get();
    timelib::onFrame(warning, [rawWarning](const engine::frame::FrameEvent&) {
        rawWarning->x -= 1;
        // Starts over at the right edge once the whole text has passed the left one. On a screen
        // 750 wide, a text of 1500 points takes 2251 frames for a round.
        if (rawWarning->x + rawWarning->width() < 0) rawWarning->x = ui::_W;
    });
}

// Tabs, left to right: world, alliance (in an alliance that may chat), cross-server.
// A contest's panel has its one tab.
std::vector<int> offeredChannels(int channel) {
    // The order of this list is the order of the tabs, and firstTab relies on it.
    if (channel == kContest) return {kContest};
    std::vector<int> offered = {kWorld};
    if (userModel::data.alliance.allianceID > 0 && userModel::data.isOpenAllianceChat != 0)
        offered.push_back(kAlliance);
    if (userModel::data.isOpenCrossChat != 0) offered.push_back(kCross);
    return offered;
}

// The tab at the channel's position; cross-server is second when there is no alliance tab.
std::size_t firstTab(int channel, const std::vector<int>& offered) {
    // With the offer {world, cross-server} the cross-server channel opens tab 2. In the remaining
    // cases the channel number itself serves as the position, so the constants have to agree with
    // the order in offeredChannels. The size is tested before offered[1] is read.
    if (channel == kContest) return 1;
    if (channel == kCross && (offered.size() < 2 || offered[1] != kAlliance)) return 2;
    return static_cast<std::size_t>(channel);
}

}  // namespace

// Does nothing for a group that has gone or one whose panel is still open, so quick repeated taps
// give one panel.
void openChatPanel(const std::shared_ptr<ChatGroup>& group) {
    if (!common::isExist(group) || common::isExist(group->panel.lock())) return;
    const auto screen = group->screen.lock();
    // The panel goes into the screen the chat was made for, if that is still there, else beside
    // the chat group, else on the stage.
    auto* parent = screen && screen->asGroup() ? screen->asGroup()
                   : group->parent()         ? group->parent()
                                             : engine::stage().get();
    auto root = openDialog<ChatPanel>({.parent = parent, .name = "gChatPanel", .maskAlpha = 0.7});
    root->chat = group;
    root->contest = group->contest;
    group->panel = root;
    root->focusAwayOnMask();
    addWarning(*root);
    root->addFrame();
    const std::vector<int> offered = offeredChannels(group->channel);
    root->addTabs(offered);

    std::weak_ptr<ChatPanel> weakRoot = root;
    // The chat group outlives the panel, so it holds it weakly; a call after the panel has closed
    // just redraws the bars. Each opening replaces the function with one for its own panel.
    group->closeFunc = [weakRoot] {
        refreshChatBars();
        auto r = weakRoot.lock();
        if (!common::isExist(r)) return;
        if (r->poll) r->poll->stop();
        r->closeNow();
    };
    root->select(firstTab(group->channel, offered));
    // The frame that builds the panel shows the picture before it: its texts are rasterised
    // there, not in the frame that first draws them.
    engine::display::prepareTexts(*root);
}

// ---- Bars and banner ----

namespace {

// A bar at y with its picture, the pulsing chat icon and one line clipped to the bar; a tap opens.
void buildBar(ChatGroup& group, const std::shared_ptr<ui::Group>& bar, double y, engine::ObjectPtr image,
              const char* icon, double iconX, double clipX, std::function<void()> open) {
    // The picture was put into the bar by the caller before this runs, so the icon and the line
    // inserted here are drawn above it.
    bar->name = "gBar";
    bar->x = ui::_MW;
    bar->y = y;
    group.barImage = std::move(image);
    group.barImage->name = "imgBar";
    if (auto pulse = fix::newImage(bar.get(), icon, iconX, 0)) {
        pulse->name = "imgChatIcon";
        animations::breathingScale(pulse);
    }
    auto clip = ui::newContainer(620, 50);
    bar->insert(clip);
    clip->x = clipX;
    group.line = ui::newGroup(clip.get());
    group.line->name = "gLine";
    // The left edge of the 620-wide clip, which makes x = 0 within the line the start of the text.
    group.line->x = -310;
    gFunc::setTap(group.barImage, std::move(open), 1.0);
}

}  // namespace

void ChatGroup::markDeadInternal() {
    ui::Group::markDeadInternal();
    // A scene that is left afterwards finds no function to call, and whatever the closure held is
    // released.
    closeFunc = nullptr;
}

void ChatGroup::refresh(const json& row) {
    if (!common::isExist(this) || !line) return;
    // Cleared before the row is checked, so an empty row leaves the bar blank instead of showing
    // an outdated line.
    common::cleanGroups(line, 0);
    if (!row.is_array() || row.empty()) return;
    const auto r = chat::chatRowOf(channel, row);
    const bool contestBar = channel == kContest;
    auto name = gUI::label(line.get(), {.text = r.nickName + "：", .size = contestBar ? 22.0 : 24.0,
                                        .colour = contestBar ? "c88e41" : "ffb24f", .anchorX = 0.5});
    name->name = "txtName";
    name->anchorX = 0;
    auto message = gUI::label(line.get(), {.text = r.text, .size = contestBar ? 22.0 : 24.0, .anchorX = 0.5});
    message->name = "txtMessage";
    message->anchorX = 0;
    message->x = name->width();
    // One line on the bar: a message longer than the room left ends in "..." where it is cut.
    const double room = kBarLine - name->width();
    if (message->width() > room) {
        const auto chars = common::ustring(r.text);
        // Searches for the longest prefix that still fits together with its dots. It works on
        // whole characters, so the cut cannot split one of several bytes. With 20 characters of
        // which 12 fit, it tries 10 (fits), 15 (too long), 12 (fits) and 13 (too long), and ends
        // at 12.
        std::size_t lo = 0, hi = chars.size();
        auto prefix = [&chars](std::size_t n) {
            std::string out;
            for (std::size_t i = 0; i < n; ++i) out += chars[i];
            return out + "...";
        };
        while (lo < hi) {
            // Rounded up on purpose: with lo = 3 and hi = 4 rounding down would try 3 again and
            // again, and the loop would not end.
            const std::size_t mid = (lo + hi + 1) / 2;
            message->setText(prefix(mid));
            if (message->width() <= room)
                lo = mid;
            else
                hi = mid - 1;
        }
        // The last prefix measured may have been one that was too long, like the 13 in the
        // example, so the result is set once more.
        message->setText(prefix(lo));
    }
}

// The banner's counterpart of refresh: two centred lines, sender with area above and message
// below. It also makes the banner visible, so a first message arriving later brings it up. A row
// without an area shows empty brackets.
void ChatGroup::refreshAll(const json& row) {
    if (!common::isExist(this) || !line || !banner) return;
    common::cleanGroups(line, 0);
    const auto r = chat::chatRowOf(kCross, row);
    const std::string area = r.area ? gFunc::getPlatString(*r.area) : std::string();
    auto who =
        gUI::label(line.get(), {.text = r.nickName + "（" + area + "）", .colour = "ffb24f", .anchorX = 0.5});
    who->name = "txtName";
    who->y = -18;
    auto message = gUI::label(line.get(), {.text = bannerText(r.text), .anchorX = 0.5});
    message->name = "txtMessage";
    message->y = 18;
    banner->isVisible = true;
}

void ChatGroup::isShowChat(const std::vector<json>& rows) {
    // Only whether there are rows counts here; their contents are not read.
    if (banner) banner->isVisible = !rows.empty();
}

// Resumes the poll of the page on show, and does nothing while no panel is open.
void ChatGroup::timerCall() {
    if (auto p = panel.lock(); p && p->page && p->page->poll) p->page->poll->resume();
}

void refreshChatBars() {
    // Works on a copy, so a function that registers or replaces a bar while running disturbs
    // neither the loop nor itself.
    auto bars = refreshers();
    for (auto& [channel, fn] : bars) common::tryCall(fn);
}

// Both limits count bytes, not characters. With characters of three bytes, 18 of them (54 bytes)
// are returned unchanged, while of 30 the first 26 (78 bytes) are kept and the dots added. Whole
// characters are appended, so none is cut in half.
std::string bannerText(const std::string& message) {
    if (message.size() <= 56) return message;
    std::string cut;
    for (const auto& ch : common::ustring(message)) {
        if (cut.size() + ch.size() > 78) break;
        cut += ch;
    }
    return cut + "...";
}

// Tests the same office limits as sendRefusal, so the two must be changed together. On the
// cross-server page the office goes before the note on horns; the alliance page, and a player of
// sufficient office in the world or contest chat, get an empty hint.
std::string officeHint(int channel) {
    const auto office = userModel::data.officeLV;
    if ((channel == kWorld || channel == kContest) && office < gReq::data.chatOffice)
        return "*官品达到" + userModel::getOfficeName(gReq::data.chatOffice) + "即可发言";
    if (channel == kCross) {
        if (office < gReq::data.areaChatOffice)
            return "*官品达到" + userModel::getOfficeName(gReq::data.areaChatOffice) + "即可发言";
        return "*跨服聊天需消耗跨服喇叭x1";
    }
    return "";
}

namespace {

// The chat lies just beneath `beneath` in that node's group, else on top of `parent` (the stage when null).
void place(const std::shared_ptr<ChatGroup>& group, engine::Group* parent, const engine::ObjectPtr& beneath) {
    engine::Group* holder = beneath && beneath->parent() ? beneath->parent() : nullptr;
    if (holder) {
        // Children count from 1. If `beneath` is the third child, the chat is inserted at 3 and
        // `beneath` moves to 4, staying above it.
        int at = 1;
        while (at <= holder->numChildren() && holder->child(at) != beneath) ++at;
        holder->insert(at, group);
    } else {
        (parent ? parent : engine::stage().get())->insert(group);
    }
}

// The group becomes the current scene's chat group: leaving the scene closes its panel.
void joinScene(const std::shared_ptr<ChatGroup>& group) {
    std::weak_ptr<ChatGroup> weak = group;
    gReq::setGroupChat(engine::composer::getSceneName("current"), {group, [weak] {
                                                                      auto g = weak.lock();
                                                                      if (g && g->closeFunc) g->closeFunc();
                                                                  }});
}

std::function<void()> opener(const std::shared_ptr<ChatGroup>& group) {
    // Held weakly because the group contains the picture that owns this tap function. A null
    // pointer is fine here, as openChatPanel checks it first.
    return [weak = std::weak_ptr<ChatGroup>(group)] {
        detail::playButton();
        openChatPanel(weak.lock());
    };
}

// The cross-server banner, hidden until there is a message; a tap opens the panel.
void addBanner(const std::shared_ptr<ChatGroup>& group) {
    std::weak_ptr<ChatGroup> weak = group;
    auto bannerGroup = ui::newGroup(group.get());
    group->banner = bannerGroup;
    auto& banner = *bannerGroup;
    banner.name = "gBanner";
    banner.x = ui::_MW;
    banner.y = 230;
    banner.isVisible = false;
    auto strip = ui::newSprite9Image(
        {.path = "assets/image/chat/banner.png", .width = 700.0, .height = 90.0, .parent = &banner});
    strip->name = "imgBanner";
    fix::newImage(&banner, "assets/image/chat/horn.png", -310, 0);
    if (auto pulse = fix::newImage(&banner, "assets/image/chat/horn.png", 310, 0)) {
        // Mirrors the same picture for the right end. It is set before the pulse starts.
        pulse->xScale = -1;
        animations::breathingScale(pulse);
    }
    group->line = ui::newGroup(&banner);
    group->line->name = "gLine";
    gFunc::setTap(strip, opener(group), 1.0);
    // Takes the last row as the newest. An empty list, as emptyChannels leaves it, changes
    // nothing, so the banner keeps its last message.
    refreshers()[kCross] = [weak] {
        auto g = weak.lock();
        const auto& list = *gReq::data.refreshCrossChatInfo;
        if (common::isExist(g) && !list.empty()) g->refreshAll(list.back());
    };
    // The answer is a single row, not a list of rows, so it goes to refreshAll as it is. Without
    // one the banner is kept hidden.
    gReq::reqKuafuHistoryChat(life::with(group, [](ChatGroup& g, const json& info) {
        const bool any = info.is_array() && !info.empty();
        if (any) g.refreshAll(info);
        g.isShowChat(any ? std::vector<json>{info} : std::vector<json>{});
    }));
}

// The world's or the alliance's bar with the channel's newest message.
void addChannelBar(const std::shared_ptr<ChatGroup>& group) {
    std::weak_ptr<ChatGroup> weak = group;
    auto bar = ui::newGroup(group.get());
    buildBar(*group, bar, ui::_H - 200,
             ui::newSprite9Image(
                 {.path = "assets/image/chat/bar.png", .width = 720.0, .height = 56.0, .parent = bar.get()}),
             "assets/image/chat/icon.png", -325, 15, opener(group));
    refreshers()[group->channel] = [weak] {
        auto g = weak.lock();
        // When the group has gone, the world list merely stands in to give the reference something
        // to bind to; the next line then draws nothing.
        const auto& list = *channelList(g ? g->channel : kWorld);
        if (common::isExist(g) && !list.empty()) g->refresh(list.back());
    };
    // The two requests answer in different shapes: the alliance's gives a list, of which the last
    // row is shown, the world's gives one row that is passed on whole.
    if (group->channel == kAlliance) {
        gReq::reqAllianceGetChat(0, true, life::bind(group, [weak](const json& info) {
                                     if (auto g = weak.lock(); g && info.is_array() && !info.empty())
                                         g->refresh(info.back());
                                 }));
    } else {
        gReq::reqEnterChat(0, life::bind(group, [weak](const json& info) {
                               if (auto g = weak.lock(); g && info.is_array() && !info.empty()) g->refresh(info);
                           }));
    }
}

}  // namespace

// Always returns an inserted group, so the caller has a node to move or remove even when the
// channel is closed. The channel number must be set before the bar is built, as the bar registers
// and sends its request under it.
std::shared_ptr<ChatGroup> chatSystem(engine::Group* parent, int channel, const engine::ObjectPtr& beneath) {
    auto group = std::make_shared<ChatGroup>();
    if (parent) group->screen = parent->weak_from_this();
    place(group, parent, beneath);
    group->name = "gChat";
    group->channel = channel;
    // A closed channel ends here: the group stays empty, joins no scene, registers no redraw
    // function and sends no request. The alliance channel is not tested at this place.
    if ((channel == kWorld && userModel::data.isOpenChat == 0) ||
        (channel == kCross && userModel::data.isOpenCrossChat == 0))
        return group;
    joinScene(group);
    if (channel == kCross)
        addBanner(group);
    else
        addChannelBar(group);
    return group;
}

// Like chatSystem for a contest, but on top of its parent and without a test for an open channel.
// `contest` is copied into the group, from where openChatPanel hands it on to the panel for the
// rank type and the player's own area.
std::shared_ptr<ChatGroup> contestChatSystem(engine::Group* parent, const ContestChat& contest) {
    auto group = std::make_shared<ChatGroup>();
    if (parent) group->screen = parent->weak_from_this();
    (parent ? parent : engine::stage().get())->insert(group);
    group->name = "gChat";
    group->channel = kContest;
    group->contest = contest;
    std::weak_ptr<ChatGroup> weak = group;
    joinScene(group);
    auto bar = ui::newGroup(group.get());
    buildBar(*group, bar, 1180, fix::newImage(bar.get(), "assets/image/box/box58.png"), "assets/image/other/chat.png",
             -340, 0, opener(group));
    refreshers()[kContest] = [weak] {
        auto g = weak.lock();
        const auto& list = *gReq::data.refreshKuaFuRankChatInfo;
        if (common::isExist(g) && !list.empty()) g->refresh(list.back());
    };
    // The answer is one row and is drawn as it is, while the redraw function above takes the last
    // row of the stored list.
    gReq::reqKuafuRankHistoryChat(static_cast<int>(contest.rankType), life::bind(group, [weak](const json& info) {
                                      if (auto g = weak.lock(); g && info.is_array() && !info.empty()) g->refresh(info);
                                  }));
    return group;
}

}  // namespace gUI
