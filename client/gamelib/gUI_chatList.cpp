/*
 * Turns a chat channel's raw JSON rows into drawn groups and stacks them in a scrolling table
 * view. A row is read by position into a ChatRow, and a RowBuilder pairs the function that
 * measures it with the one that draws it; both must agree on the height. New rows wait in pending_
 * and are placed over several frames under a measuring budget, with rows_, heights_ and running_
 * growing together. Once the queue is empty the requested scroll starts, then the waiting
 * callbacks run. A list created with rows stays hidden until these are placed, the jump to the end
 * is made and the visible texts are prepared.
 */
#include "gamelib/gUI_chatList.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "engine/widget/TextField.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gFunc.h"
#include "gamelib/gNet.h"
#include "gamelib/gUI_cards.h"
#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_detail.h"
#include "model/modelTables.h"
#include "model/reply.h"
#include "model/userModel.h"
#include "tools/common.h"
#include "tools/life.h"
#include "tools/timelib.h"
#include "ui/module/sprite9Image.h"

namespace gUI::chat {

using nlohmann::json;

// ---- Rows ----

namespace {

// Row geometry (origin: the row's top centre).
constexpr double kRowWidth = 630;
constexpr double kNameLeft = -295, kTimeRight = 295, kNameY = 24;
constexpr double kTextLeft = -280, kTextTop = 56, kTextWidth = 560, kTextSize = 24;
constexpr double kFramePad = 15;

// A message from the server is drawn as it stands, up to a length no sender can type: a hostile
// row of megabytes would otherwise stall the frame that measures it. The report keeps the whole.
constexpr int kMaxShownChars = 300;
std::string shownText(const std::string& text) {
    if (text.size() <= kMaxShownChars) return text;  // fewer bytes than the limit's characters
    std::string cut;
    int n = 0;
    for (const auto& ch : common::ustring(text)) {
        // The limit counts characters, not bytes: 200 characters of three bytes each fail the
        // quick test above but leave the loop whole, while 301 characters give the first 300 and
        // "...".
        if (++n > kMaxShownChars) return cut + "...";
        cut += ch;
    }
    return cut;
}

// The width and font size must stay those buildRow gives the drawn message, or the table reserves
// a height that differs from the frame's.
double messageHeight(const std::string& text) {
    // Measured by the engine's own wrapping, so the row drawn later is exactly this tall.
    engine::Text measure({.text = text, .width = kTextWidth, .fontSize = kTextSize});
    return measure.height();
}

// Takes the same path through chatRowOf and shownText as buildRow. A message 30 high gives 56 + 30
// + 15 = 101; the gap between rows is added later, in place.
double rowHeight(int channel, const json& row) {
    return kTextTop + messageHeight(shownText(chatRowOf(channel, row).text)) + kFramePad;
}

// The row's time line. A peer's send time is shown only when it is a real
// "YYYY-MM-DD hh:mm:ss" stamp that is not ahead of the clock; anything else shows no time.
std::string chatTime(const std::string& stamp) {
    // %n stores how many characters were read and does not count towards the result of 6. Checking
    // it catches a stamp with a one-digit month and a stray last letter: 19 characters and six
    // numbers, but reading stops at 18.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, used = 0;
    if (stamp.size() != 19 ||
        std::sscanf(stamp.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &sec, &used) != 6 || used != 19)
        return {};
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 59 || y < 1970) return {};
    const std::string shown = gFunc::getChatTime(stamp);
    return shown == "NIL" ? std::string() : shown;
}

std::string positionName(std::optional<int64_t> position) {
    if (!position) return {};
    return modelTables::textField(modelTables::clientRow("alliancePosition", *position), "position");
}

// The badge after the name: the honour title when it has an image, else the VIP badge.
std::shared_ptr<engine::Image> badgeOf(int channel, const ChatRow& r) {
    const int64_t vip = r.vipLV.value_or(0), honour = r.honorID.value_or(0);
    std::shared_ptr<engine::Image> badge;
    // Rows of these two channels carry no honour, so only a VIP level above zero can give a badge.
    if (channel == kCross || channel == kContest) {
        if (!r.vipLV || vip == 0) return nullptr;
    } else {
        if (vip == 0 && honour == 0) return nullptr;
        // Honour goes before VIP: with honour 62 and VIP 3 the honour image is used if there is
        // one, otherwise the VIP 3 badge. A sender with neither has already left above.
        if (r.honorID)
            if ((badge = userModel::createHonorImg(honour))) return badge;
        if (!r.vipLV) return nullptr;
    }
    badge = userModel::createVipImg(vip);
    // Only the VIP badge is shrunk; an honour image has been returned at its own scale.
    if (badge) badge->xScale = badge->yScale = 0.75;
    return badge;
}

// The row's frame, as high as its message once that is drawn, and its plate: the player's own
// district and the cross-server channel on one, the rival district and the others on their own.
std::shared_ptr<ui::Sprite9Image> addFrame(ui::Group& item, int channel, bool own) {
    // The height of 100 is provisional. Anchored at its top edge, the frame grows downwards when
    // buildRow sets the final height.
    auto frame = ui::newSprite9Image({.path = "assets/image/image9/image139.png",
                                      .width = kRowWidth,
                                      .height = 100.0,
                                      .anchorY = 0,
                                      .parent = &item});
    const char* plate = channel == kCross || own ? "assets/image/bg/bg245.png"
                        : channel == kContest    ? "assets/image/bg/bg246.png"
                                                 : "assets/image/bg/bg244.png";
    if (auto band = fix::newImage(&item, plate)) {
        band->name = "imgPlate";
        band->anchorY = 0;
        band->y = 2;
    }
    return frame;
}

// The line above the message: the district, the underlined name, the badge, the time.
std::shared_ptr<engine::Text> addNameLine(ui::Group& item, int channel, const ChatRow& r, bool own) {
    // The running left edge of the line. A district number 50 wide moves it from -295 to -239, and
    // a name 100 wide then puts the badge at -131. Without a district the name starts at
    // kNameLeft.
    double x = kNameLeft;
    if ((channel == kCross || channel == kContest) && r.area) {
        const int style = channel == kContest && !own ? 42 : 41;
        auto area = createNumImg(
            {.num = std::to_string(gFunc::getPlat(*r.area)) + "q", .imgType = style, .parent = &item});
        area->name = "gArea";
        ui::setAnchor(area, 0, 0.5);
        area->x = x;
        area->y = kNameY;
        x += ui::widthOf(*area) + 6;
    }
    std::string shownName = r.nickName;
    if (channel == kAlliance) shownName += "(" + positionName(r.position) + ")";
    auto name = fix::newText({.parent = &item, .text = shownName, .fontSize = 24});
    name->name = "txtName";
    name->anchorX = 0;
    name->x = x;
    name->y = kNameY;
    gColor::setColorHex(name.get(), "dcd55c");
    // The rectangle is placed by its centre, hence the half width added to x; the name must exist
    // first, as its measured width sets the line's length.
    auto underline = engine::display::newRect(&item, x + name->width() / 2, kNameY + 15, name->width(), 2);
    gColor::setColorHex(underline.get(), "dcd55c");
    if (auto badge = badgeOf(channel, r)) {
        badge->name = "imgBadge";
        item.insert(badge);
        badge->anchorX = 0;
        badge->x = x + name->width() + 8;
        badge->y = kNameY;
    }
    auto time = fix::newText({.parent = &item, .text = chatTime(r.sendTime), .fontSize = 22});
    time->name = "txtTime";
    time->anchorX = 1;
    time->x = kTimeRight;
    time->y = kNameY;
    gColor::setColorHex(time.get(), "dcd55c");
    return name;
}

// A tap on the sender's name opens what is known of them.
void tapForInfo(const std::shared_ptr<engine::Text>& name, const ChatRow& r, const ui::ScrollRef& list) {
    // The caller must have checked that userID is present. The values are copied out because the
    // ChatRow is a local of buildRow and is gone by the time of a tap.
    const int64_t userID = *r.userID;
    const std::optional<int64_t> area = r.area;
    const std::string text = r.text, sendTime = r.sendTime;
    gFunc::setTap(
        name,
        [userID, area, text, sendTime] {
            detail::playButton();
            playerInfo(userID, area, text, sendTime);
            engine::widget::setKeyboardFocus(nullptr);
        },
        1.0);
    gFunc::tapFields(name).view = list;
}

std::shared_ptr<ui::Group> buildRow(int channel, const json& data, const ui::ScrollRef& list,
                                    std::optional<int64_t> ownArea = std::nullopt) {
    const ChatRow r = chatRowOf(channel, data);
    // The test for a present area matters: two empty optionals compare equal, so a row without a
    // district would otherwise count as the player's own.
    const bool own = channel == kContest && r.area && r.area == ownArea;
    auto item = ui::newGroup();
    item->name = "gChatRow";
    auto frame = addFrame(*item, channel, own);
    auto name = addNameLine(*item, channel, r, own);
    auto message =
        fix::newText({.parent = item.get(), .text = shownText(r.text), .width = kTextWidth, .fontSize = kTextSize});
    message->name = "txtMessage";
    message->anchorX = 0;
    message->anchorY = 0;
    message->x = kTextLeft;
    message->y = kTextTop;
    gColor::setColorHex(message.get(), channel == kCross || channel == kContest ? "fff1df" : honourColour(r.honorID));
    // Must give the same sum as rowHeight, which has already fixed the space the table keeps for
    // this row.
    frame->setHeight(kTextTop + message->height() + kFramePad);
    // A row without a readable sender id is still drawn, but its name takes no tap.
    if (r.userID) tapForInfo(name, r, list);
    return item;
}

RowBuilder builderOf(int channel) {
    return {[channel](const json& row, const ui::ScrollRef& list) { return buildRow(channel, row, list); },
            [channel](const json& row) { return rowHeight(channel, row); }};
}

}  // namespace

// Maps a row's positional fields to names, so the drawing code need not know the channel's layout.
// The text, for instance, is at position 4 in a world row and 5 in an alliance row.
ChatRow chatRowOf(int channel, const json& row) {
    ChatRow r;
    // Positions of the sender's fields in each channel's rows.
    struct Positions {
        // A 0 in honorID or position marks a field the channel's rows do not have; it is then not
        // read and its optional stays empty.
        int userID, nickName, area, text, sendTime, vipLV, honorID, position;
    };
    static constexpr Positions kWorldRow{1, 2, 3, 4, 5, 6, 7, 0};
    static constexpr Positions kAllianceRow{3, 4, 1, 5, 6, 7, 8, 9};
    static constexpr Positions kCrossRow{1, 2, 3, 4, 5, 6, 0, 0};
    // A contest row has the cross-server layout, and a channel not named here is read as a world
    // row.
    const Positions& p = channel == kAlliance                       ? kAllianceRow
                         : channel == kCross || channel == kContest ? kCrossRow
                                                                    : kWorldRow;
    r.userID = detail::peerInteger(reply::Value(row).at(p.userID).json());
    r.nickName = detail::peerText(reply::Value(row).at(p.nickName).json());
    r.area = detail::peerInteger(reply::Value(row).at(p.area).json());
    r.text = detail::peerText(reply::Value(row).at(p.text).json());
    r.sendTime = detail::peerText(reply::Value(row).at(p.sendTime).json());
    r.vipLV = detail::peerInteger(reply::Value(row).at(p.vipLV).json());
    if (p.honorID) r.honorID = detail::peerInteger(reply::Value(row).at(p.honorID).json());
    if (p.position) r.position = detail::peerInteger(reply::Value(row).at(p.position).json());
    return r;
}

// Gives the message colour for world and alliance rows. A missing honour counts as 0 and falls to
// the default, the same colour buildRow uses in the other two channels.
std::string honourColour(std::optional<int64_t> honorID) {
    switch (honorID.value_or(0)) {
        case 62:
            return "fcff00";
        case 63:
            return "ff4949";
        case 64:
            return "d2a179";
        case 65:
            return "4f74ff";
        case 66:
            return "7bf073";
        default:
            return "fff1df";
    }
}

// The player's district is needed only for drawing: it changes the plate and the style of the
// district number, not the message, so the height does without it.
RowBuilder contestRowBuilder(int64_t ownArea) {
    return {[ownArea](const json& row, const ui::ScrollRef& list) { return buildRow(kContest, row, list, ownArea); },
            [](const json& row) { return rowHeight(kContest, row); }};
}

// The builders are made once, on the first call, and the returned reference stays valid
// afterwards. A channel out of range is clamped: 0 gets the world builder, 4 the cross-server one.
const RowBuilder& rowBuilder(int channel) {
    static const RowBuilder builders[] = {builderOf(kWorld), builderOf(kAlliance), builderOf(kCross)};
    return builders[std::clamp(channel, 1, 3) - 1];
}

// ---- The list ----

std::shared_ptr<ChatList> createChatList(const ListOptions& options) {
    auto list = std::make_shared<ChatList>();
    engine::stage()->insert(list);
    list->name = "gChatList";
    list->options_ = options;
    // A cache handed in through the options can be shared, so rows measured for one list need no
    // measuring in another; without one the list gets its own.
    if (!list->options_.heights) list->options_.heights = std::make_shared<HeightCache>();
    const double height = options.cType == kCross ? kCrossListHeight : kListHeight;
    // The closures below are kept by the list's own view, so a shared pointer in them would form a
    // cycle and keep the list alive.
    std::weak_ptr<ChatList> weak = list;
    engine::widget::TableViewOptions t;
    t.scroll = {.parent = list.get(),
                .left = 0.0,
                .top = 0.0,
                .width = kListWidth,
                .height = height,
                .topPadding = kTopBand,
                .bottomPadding = kBottomBand,
                .horizontalScrollDisabled = true,
                .hideBackground = true};
    t.noLines = true;
    // Draws a row when the table view asks for it. Table rows count from 1 and rows_ from 0, so
    // row 1 shows rows_[0]; an index outside the held rows draws nothing.
    t.onRowRender = [weak](const engine::widget::RowEvent& e) {
        auto l = weak.lock();
        if (!l || !l->options_.builder.createItem || !e.row || e.row->index < 1 || e.row->index > l->rowCount())
            return;
        auto item = l->options_.builder.createItem(l->rows_[static_cast<std::size_t>(e.row->index - 1)], l->view);
        if (!item) return;
        e.row->insert(item);
        // A row's origin is its top centre, so it goes to the middle of the list's width.
        item->x = kListWidth / 2;
        item->y = 0;
    };
    list->view = engine::widget::newTableView(t);
    list->view->name = "tvChat";
    list->view->setListener(
        life::with(list, [](ChatList& l, const engine::widget::ScrollEvent& e) { l.onScroll(e); }));
    if (options.downRefreshFunc) {
        list->indicator = gNet::createLoading(list.get());
        if (list->indicator) {
            list->indicator->name = "imgPull";
            list->indicator->x = kListWidth / 2;
            list->indicator->isVisible = false;
        }
        timelib::onFrame(
            list, life::with(list, [](ChatList& l, const engine::frame::FrameEvent&) { l.onFrame(); }));
    }
    if (!options.initData.empty()) {
        list->view->isVisible = false;
        list->addRow(options.initData, 4);
        // The listener must know its own id to remove itself, but the id exists only after onFrame
        // returns; the shared holder is filled then and read on later frames.
        auto id = std::make_shared<engine::frame::FrameListenerId>(0);
        *id = timelib::onFrame(list->view, [weak, id](const engine::frame::FrameEvent&) {
            auto l = weak.lock();
            if (l) l->revealStep();
            if (!l || l->shown()) engine::frame::removeListener(*id);
        });
    }
    return list;
}

// Runs each frame while the list is hidden. It waits for the queue to empty and for the delayed
// jump, since showing the view earlier would let the player see it at the wrong place.
void ChatList::revealStep() {
    if (!view || view->isVisible || !pending_.empty() || jumping_) return;
    // The band the view shows, in the rows' own coordinates.
    const double top = -view->getContentPosition().y - kTopBand, bottom = top + view->height();
    int budget = kPreparedPerFrame;
    for (int k = 1; k <= view->getNumRows(); ++k) {
        auto* row = view->renderedRow(k);
        // Rows not rendered or wholly outside the visible band are skipped, so the list does not
        // wait for texts nobody can see yet.
        if (!row || row->y + row->rowHeight < top || row->y > bottom) continue;
        budget -= engine::display::prepareTexts(*row, budget);
        // This frame's share is spent. The view stays hidden and the next frame scans again from
        // the first row.
        if (budget <= 0) return;
    }
    view->isVisible = true;
}

void ChatList::onFrame() {
    if (!indicator || !view) return;
    // The offset is positive while the content is pulled down past its top; at 120 the indicator
    // sits at 60, halfway into the opened gap.
    const double offset = view->getContentPosition().y;
    indicator->isVisible = offset >= kPullDistance;
    if (indicator->isVisible) indicator->y = offset / 2;
}

void ChatList::onScroll(const engine::widget::ScrollEvent& e) {
    // The pull counts on release, not while the finger is still moving, so one gesture asks for
    // older messages once.
    if (e.phase != "ended" || !options_.downRefreshFunc || !view) return;
    if (view->getContentPosition().y > kPullDistance) common::tryCall(options_.downRefreshFunc);
}

// Returns -1 when the row would need measuring but the budget is spent. Cached heights cost
// nothing, so a long run of known rows can be placed in a single frame.
double ChatList::rowHeightOf(const json& row, int& budget) {
    auto& cache = *options_.heights;
    // The whole row serves as the key, so identical rows share one height. The replace handler
    // keeps dump from throwing on text that is not valid UTF-8.
    const std::string key = row.dump(-1, ' ', false, json::error_handler_t::replace);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (budget <= 0) return -1;
    --budget;
    const double h = options_.builder.itemHeight ? options_.builder.itemHeight(row) : 0;
    cache.emplace(key, h);
    return h;
}

// Mode 1 follows the newest message only if the player is near the end, 2 always glides there, 4
// jumps there; another value asks for no scroll.
void ChatList::addRow(const std::vector<json>& rows, int mode) {
    if (rows.empty() || !view) return;
    if (mode == 1) {
        // Must be judged before the new rows add to the height. With a view 600 high and content
        // of 1000, the end lies at -400 and the limit at -300: at -350 the list follows, at -200
        // it stays where the player is reading.
        if (view->getContentPosition().y < view->height() - getHeight() + 100) scrollMode_ = 1;
    } else if (mode == 2 || mode == 4) {
        scrollMode_ = mode;
    }
    // Taken before the rows are queued: if some were already waiting, a frame listener is at work
    // and a second one must not be added.
    const bool idle = pending_.empty();
    pending_.insert(pending_.end(), rows.begin(), rows.end());
    // The first portion goes in at once, so a short batch is complete, with its callbacks run,
    // before addRow returns.
    place(kMeasuredPerFrame);
    if (!pending_.empty() && idle) {
        std::weak_ptr<ChatList> weak = std::static_pointer_cast<ChatList>(shared_from_this());
        auto id = std::make_shared<engine::frame::FrameListenerId>(0);
        *id = timelib::onFrame(view, [weak, id](const engine::frame::FrameEvent&) {
            auto l = weak.lock();
            if (l) l->place(kMeasuredPerFrame);
            if (!l || l->pending_.empty()) engine::frame::removeListener(*id);
        });
    }
}

void ChatList::place(int budget) {
    if (!view || view->isDead()) return;
    std::size_t taken = 0;
    while (taken < pending_.size()) {
        const json& row = pending_[taken];
        const double h = rowHeightOf(row, budget);
        // The row stays at the head of the queue and is tried again with the next call's budget,
        // which keeps the order.
        if (h < 0) break;
        // Held before the row goes in: the table view may draw it at once.
        rows_.push_back(row);
        heights_.push_back(h);
        running_ += h + kRowGap;
        ++taken;
        view->insertRow({.rowHeight = h + kRowGap, .rowColorDefault = {1, 1, 1, 0}, .rowColorOver = {1, 1, 1, 0}});
        // Inserting may leave the view gone, so it is checked again before the next row and once
        // more after the queue is trimmed.
        if (!view || view->isDead()) break;
    }
    // The placed rows are removed together after the loop, because row refers into pending_ while
    // it runs.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(taken));
    if (!view || view->isDead()) return;
    if (!pending_.empty()) return;
    // The mode is reset as it is read, so one request causes one scroll. It starts before the
    // callbacks below run.
    if (scrollMode_) scrollToLast(std::exchange(scrollMode_, 0));
    // Moved out first, so a callback that registers another one does not change the vector being
    // walked.
    auto done = std::move(whenPlaced_);
    whenPlaced_.clear();
    for (auto& fn : done) common::tryCall(fn);
}

void ChatList::scrollToLast(int mode) {
    if (heights_.empty()) return;
    // The last row's lower edge at the view's lower edge; never below the top of the view.
    const double bottom = kTopBand + running_ - kRowGap;
    // A last row ending at 1000 in a view 600 high gives -400. A positive target means the rows do
    // not fill the view, and they stay at the top.
    const double target = view->height() - bottom;
    if (target > 0) return;
    if (mode == 4) {
        // Holds revealStep back until the delayed jump has been made; the timer clears the flag
        // after setting the position.
        jumping_ = true;
        std::weak_ptr<ChatList> weak = std::static_pointer_cast<ChatList>(shared_from_this());
        timelib::after(20, view, life::with(view, [target, weak](engine::widget::TableView& v) {
                           v.setContentPosition(0, target);
                           if (auto l = weak.lock()) l->jumping_ = false;
                       }));
        return;
    }
    view->scrollToY({.y = target, .time = 500});
}

void ChatList::setIsLocked(bool locked, const std::string& direction) {
    if (view) view->setIsLocked(locked, direction);
}

// Counts the gap after each row, the last included, and both bands; an empty list is as high as
// the two bands together.
double ChatList::getHeight() const {
    return kTopBand + running_ + kBottomBand;
}

// Hides the list for 100 ms, then shows it at the given content position and calls onDone. If the
// list has gone by then, onDone is not called.
void ChatList::setViewY(double y, std::function<void()> onDone) {
    isVisible = false;
    std::weak_ptr<ChatList> weak = std::static_pointer_cast<ChatList>(shared_from_this());
    timelib::after(100, weak.lock(), [weak, y, onDone = std::move(onDone)] {
        auto l = weak.lock();
        if (!l) return;
        l->isVisible = true;
        if (l->view) l->view->setContentPosition(0, y);
        common::tryCall(onDone);
    });
}

// Drops the closures the list was given, so what they capture is released when this function ends.
// Callbacks still waiting for placement are discarded without being called.
void ChatList::markDeadInternal() {
    ui::Group::markDeadInternal();
    // Moved out first: a closure's destructor may reach this list again.
    auto builder = std::exchange(options_.builder, {});
    auto pull = std::exchange(options_.downRefreshFunc, {});
    auto waiting = std::exchange(whenPlaced_, {});
    options_.initData.clear();
}

// Runs fn at once when nothing is queued, so a caller must be ready for it to run before this call
// returns; otherwise it runs once, after the last queued row is in.
void ChatList::whenPlaced(std::function<void()> fn) {
    if (pending_.empty()) {
        common::tryCall(fn);
        return;
    }
    whenPlaced_.push_back(std::move(fn));
}

}  // namespace gUI::chat
