#pragma once
// Award entries on screen: icons with their amounts, symbols, detail popups, the rising gain
// lines, and the item-cost question asked before anything is spent.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gamelib/gUI_detail.h"
#include "model/awardEntry.h"
#include "model/propModel.h"
#include "ui/module/group.h"

namespace gUI {

using userModel::AwardEntry;
using userModel::AwardList;

// The bare icon of an entry in its frame; the empty frame for kinds without one.
engine::ObjectPtr createIcon(const std::optional<AwardEntry>& award);
// A symbol fitted into a size x size square (images; texts keep their size).
engine::ObjectPtr createAwardIcon(const std::optional<AwardEntry>& award, double size = 70);

class IconGroup : public ui::Group {
  public:
    engine::ObjectPtr icon;
    engine::ObjectPtr txtNum;     // the amount label; an empty group for no entry
    engine::ObjectPtr imgBgRect;  // servants only: the strip under the label
    bool isEnabled = true;        // false: a tap opens nothing and passes on
};
std::shared_ptr<IconGroup> createIconWithNumNotTap(const std::optional<AwardEntry>& award);
// A tap plays "button" and opens the entry's detail popup; isNew picks the newer frame.
std::shared_ptr<IconGroup> createIconWithNum(const std::optional<AwardEntry>& award, bool isNew = false);
// The amount label's text: the short amount, after the format name for servant gains.
std::string iconLabel(const AwardEntry& award);

void createResourceDetail(const AwardEntry& award, bool isNew = false);
void createPropDetail(const AwardEntry& award, bool isNew = false);
void createServantDetail(const AwardEntry& award);
void createWifeDetail(const AwardEntry& award);

// One gain line: the symbol, then "+amount" (a negative amount shows its own sign).
std::shared_ptr<ui::Group> createAwardEffect(const AwardEntry& award, double size = 40,
                                             const std::string& color = "lightWhite");
// One gain every 800 ms rising and fading; onDone after the last has started (800 x n ms).
// Removing the group ends the sequence; onDone is then never called.
std::shared_ptr<ui::Group> createAwardFullEffect(const AwardList& list, std::function<void()> onDone = {});
// One gain every 300 ms; the group removes itself 700 ms after the last, then onDone.
std::shared_ptr<ui::Group> createAwardFullEffectFast(const AwardList& list,
                                                     std::function<void()> onDone = {});

struct ItemFrameOptions {
    std::optional<propModel::Prop> prop{};  // the item spent, or
    std::optional<AwardEntry> format{};     // the holdings of a base value
    NumOrText num = std::int64_t{1};
    std::optional<std::string> text1{}, text2{};
    std::optional<std::string> imgBG{};
    std::optional<int> btnType{};
    std::optional<std::string> txtClor{};
    std::optional<double> txtSize{};
    bool isNew = false;
    std::function<void()> okListener{}, cancelListener{};
};
// The item-cost question: icon, "text1 cost text2" in one centred row, "确定" and "取消".
std::shared_ptr<ui::Group> createItemFrame(const ItemFrameOptions& options);
std::shared_ptr<ui::Group> createItemFrameNew(const ItemFrameOptions& options);

}  // namespace gUI
