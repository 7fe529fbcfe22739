#pragma once
// How one player sees another, and the small social dialogs: the player card, the alliance
// card, the name dialog and the record ticker.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamelib/gUI_controls.h"
#include "ui/module/group.h"
#include "ui/module/multiText.h"
#include "ui/module/scrollHost.h"

namespace allianceModel {
struct AllianceBase;
struct AllianceMember;
}  // namespace allianceModel

namespace gUI {

// ---- Player card ----

// Asks the chat server for the player's information ("0005_CT") and shows the card when it
// comes. areaType: the player's server area, the own area when absent. With a text (a chat
// message of someone else) the card offers to report that message, sent at sendTime.
void playerInfo(int64_t userID, std::optional<int64_t> areaType = std::nullopt, const std::string& text = "",
                const std::string& sendTime = "");

// ---- Alliance card ----

struct AllianceDetailOptions {
    const allianceModel::AllianceBase* allianceData = nullptr;
    const std::vector<allianceModel::AllianceMember>* memberData = nullptr;
    std::function<void()> onShowFunc{};  // runs before anything is drawn
};
// The card of one alliance over a dimming mask; it draws what it is given and sends nothing.
// Null (after onShowFunc) without alliance data.
std::shared_ptr<ui::Group> allianceDetailInfo(const AllianceDetailOptions& options);

// ---- Name dialog ----

struct RenameOptions {
    int birth = 1;            // 1 a newborn child's name, 2 a child's new name, 3 the alliance's
    int64_t childID = 0;      // modes 1 and 2: the child; mode 3: the rename cost in ingots
    std::string defaultName;  // empty: a random name
    // Modes 1 and 2: after the child was named, with onComplete1; mode 3: with the chosen name.
    std::function<void(const std::string& name, const std::function<void()>& onComplete1)> onComplete{};
    std::function<void()> onComplete1{};
};
inline constexpr int64_t kChildRenameCost = 20;
// Shows the dialog and returns its outer group for the caller to insert. A successful OK leaves
// it open: the caller's onComplete removes it.
std::shared_ptr<ui::Group> rename(const RenameOptions& options);

// ---- Record ticker ----

// What a record builder draws: a group that may carry a button and a multi-line text.
class RecordItem : public ui::Group {
  public:
    std::shared_ptr<CommonButton> btn;        // its btn is the inner button widget
    std::shared_ptr<ui::MultiText> txtMultiInfo;
};
using Record = nlohmann::json;  // a positional list; only the builder knows its fields

struct RecordOptions {
    std::vector<Record> initData{};
    // (record, width: 480 on the bar, absent in the panel; expanded: true right after opening)
    std::function<std::shared_ptr<RecordItem>(const Record& record, std::optional<double> width,
                                              std::optional<bool> expanded)>
        createItem{};
    // Called with a completion that must be given the full list.
    std::function<void(std::function<void(std::vector<Record>)> done)> checkMoreFunc{};
    double contentSpanY = 0;
    double height = 0;  // 0: rows as tall as their content, in a scroll view; else a table of rows this high
};

class RecordTicker : public ui::Group {
  public:
    bool isShow = false;
    void checkMore();
    void refreshAllMsg();
    void refreshTopMsg(const Record* record, std::optional<bool> expanded = std::nullopt);
    const std::vector<Record>& records() const { return held_; }

    engine::ObjectPtr mask, bar, arrow;
    std::shared_ptr<ui::Group> panel, barItem;
    std::shared_ptr<ui::Button> btnMore;

  private:
    friend std::shared_ptr<RecordTicker> createRecord(const RecordOptions& options);
    void expand();
    void collapse();
    void addPanelRow(engine::Group& into, int position, double& y, const ui::ScrollRef& view, double width);
    engine::ObjectPtr blocker();
    RecordOptions options_;
    std::vector<Record> held_;
    std::shared_ptr<engine::DisplayObject> background_;
};
// The time text the ticker shows for a record: field 3 of a three-field record, field 6 of one
// of six or more, "" otherwise.
std::string recordTime(const Record& record);
std::shared_ptr<RecordTicker> createRecord(const RecordOptions& options);

}  // namespace gUI
