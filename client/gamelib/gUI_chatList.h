#pragma once
// The chat panel's message list and its three row builders (world, alliance, cross-server).
// The list is a table view: rows are kept as data and drawn only while near the visible band,
// and rows whose height is not known yet are measured a batch per frame, so a page of hundreds
// of messages scrolls within the frame budget. Rows are never removed while the list exists.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/time/Frame.h"
#include "engine/widget/TableView.h"
#include "ui/module/group.h"
#include "ui/module/scrollHost.h"

namespace engine {
class Image;
}

namespace gUI::chat {

// kContest: the chat of the two districts of a cross-server contest.
enum Channel { kWorld = 1, kAlliance = 2, kCross = 3, kContest = 4 };

// One chat row as the three channels send it, read once from its positions.
struct ChatRow {
    std::optional<int64_t> userID{};
    std::string nickName{};
    std::optional<int64_t> area{};  // the sender's server area (areaType)
    std::string text{};
    std::string sendTime{};
    std::optional<int64_t> vipLV{}, honorID{};
    std::optional<int64_t> position{};  // alliance rows: 1 leader .. 4 member
};
ChatRow chatRowOf(int channel, const nlohmann::json& row);

// The colour of a message by its sender's honour ("fff1df" for none).
std::string honourColour(std::optional<int64_t> honorID);

// Draws one row (its origin at the row's top centre; list: where a drag on its name goes), and
// tells its height without drawing it.
struct RowBuilder {
    std::function<std::shared_ptr<ui::Group>(const nlohmann::json& row, const ui::ScrollRef& list)> createItem;
    std::function<double(const nlohmann::json& row)> itemHeight;
};
// The builders of channels 1 to 3; a tap on a row's name opens the sender's player card.
const RowBuilder& rowBuilder(int channel);
// The contest's rows: the sender's district on its own plate, the player's district (ownArea)
// drawn apart from the rival's.
RowBuilder contestRowBuilder(int64_t ownArea);

// Heights of rows already measured, shared by the lists one page builds in turn.
using HeightCache = std::unordered_map<std::string, double>;

struct ListOptions {
    RowBuilder builder{};
    std::vector<nlohmann::json> initData{};
    std::function<void()> downRefreshFunc{};  // a pull past the top; none: no pull, no indicator
    int cType = kWorld;                       // 3: 850 high instead of 888
    std::shared_ptr<HeightCache> heights{};
};

inline constexpr double kListWidth = 650;
inline constexpr double kListHeight = 888, kCrossListHeight = 850;
inline constexpr double kTopBand = 80, kBottomBand = 20, kRowGap = 10;
inline constexpr double kPullDistance = 150;
// Rows measured per frame; the rest wait for the next frames.
inline constexpr int kMeasuredPerFrame = 24;
// Texts of the rows in view rasterised per frame while a new list waits to be shown.
inline constexpr int kPreparedPerFrame = 12;

class ChatList : public ui::Group {
  public:
    // Appends rows below the others. Mode 1: follow them only when the player is at the end;
    // 2: scroll to the last one (animated); 3: never scroll; 4: jump to the last one.
    void addRow(const std::vector<nlohmann::json>& rows, int mode);
    void setIsLocked(bool locked, const std::string& direction = "vertical");
    // Content height: both bands and every row placed so far.
    double getHeight() const;
    // Hides the list, and 100 ms later shows it with its content offset at y, then onDone.
    void setViewY(double y, std::function<void()> onDone);
    // Runs fn once every row given so far is placed (at once when none waits).
    void whenPlaced(std::function<void()> fn);

    // A list made with rows shows them once they are placed, the jump to the last one is done
    // and the texts of the rows in view are rasterised, a few a frame: no frame of the opening
    // pays for all of them, and the first drawn is the finished page.
    bool shown() const { return view && view->isVisible; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int waiting() const { return static_cast<int>(pending_.size()); }
    const std::vector<nlohmann::json>& rows() const { return rows_; }

    std::shared_ptr<engine::widget::TableView> view;
    std::shared_ptr<engine::Image> indicator;  // the pull indicator, with downRefreshFunc

    // Removed (its panel went): the builders, the pull callback and the waiting calls go too.
    void markDeadInternal() override;

  private:
    friend std::shared_ptr<ChatList> createChatList(const ListOptions& options);
    void place(int budget);
    void scrollToLast(int mode);
    void onScroll(const engine::widget::ScrollEvent& e);
    void onFrame();
    double rowHeightOf(const nlohmann::json& row, int& budget);
    void revealStep();

    ListOptions options_;
    std::vector<nlohmann::json> rows_;    // placed, in order
    std::vector<double> heights_;         // of each placed row, the gap excluded
    std::deque<nlohmann::json> pending_;  // given, not placed yet
    double running_ = 0;                  // where the next row goes
    int scrollMode_ = 0;                  // what the rows waiting asked for (0: no scroll)
    bool jumping_ = false;                // the jump to the last row waits for its timer
    std::vector<std::function<void()>> whenPlaced_;
};

std::shared_ptr<ChatList> createChatList(const ListOptions& options);

}  // namespace gUI::chat
