#pragma once
// The wives screen: the two tabs (the player's wives with the summons panel under them, and the
// wives still to be won), the detail of one wife with intimacy, gifts and skills, the wife show
// after an intimacy or a summons, the birth popup and the one-key summons result.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gamelib/Screen.h"
#include "gamelib/gUI_boxes.h"
#include "gamelib/gUI_controls.h"
#include "model/wifeModel.h"
#include "scene/home/wifeViewModel.h"
#include "ui/module/button.h"
#include "ui/module/cusScrollView.h"
#include "ui/module/listView.h"
#include "ui/nodes.h"
#include "ui/rows.h"

namespace gUI {
class Dialog;
}

namespace scene::home {

struct wifeNodes : ui::Nodes {
    ui::Node<engine::Group> gClose{this, "gClose"};
    ui::Node<engine::Group> gRule{this, "gRule"};
    ui::Node<ui::Group> gTab1{this, "gTab1"};
    ui::Node<ui::Group> gTab2{this, "gTab2"};
    ui::Node<engine::Group> gContent{this, "gContent"};
};

// What the rows of both tabs share: the row's picture and the wife's head, both per wife.
struct WifeRowBase : ui::Nodes {
    ui::Node<engine::Group> gBg{this, "gBg"};
    ui::Node<engine::Group> gHead{this, "gHead"};
};
// A won wife: her name plate, favour and charm, and the blink from the main mission.
struct WifeRowNodes : WifeRowBase {
    ui::Node<engine::Group> gName{this, "gName"};
    ui::Node<engine::Text> txtFavor{this, "gFavor/txtValue"};
    ui::Node<engine::Text> txtCharm{this, "gCharm/txtValue"};
    ui::Node<engine::Group> gLight{this, "gLight"};
};
// A wife still to be won, under a veil: how she is won and who she is.
struct LockedRowNodes : WifeRowBase {
    ui::Node<engine::Text> txtUnlock{this, "txtUnlock"};
    ui::Node<engine::Text> txtInfo{this, "txtInfo"};
};

class wifeView : public LayoutScreen<wifeNodes> {
  public:
    void create(const engine::composer::Params& params) override;
    void createMainView();
    // The first tab: the wives' list and the summons panel under it.
    void createWife();
    void createFriend();

    // What the show and the birth popup are given.
    struct ShowOptions {
        int wifeID = 0;
        int64_t exp = 0;
        std::optional<int64_t> favor{};  // after an intimacy only
        int64_t miracle = 0;
        std::optional<int> childID{}, sex{};
        // Taps close it from this many ms after it opened, instead of after its bubble.
        std::optional<double> armAfter{};
        std::function<void()> onComplete{};
    };
    std::shared_ptr<engine::Group> createWifeShow(const ShowOptions& options);
    void createBirthPopup(std::optional<int> sex, std::optional<int> childID);

    static constexpr double kRowH = 300;

  private:
    std::shared_ptr<wifeViewModel> m() const { return model<wifeViewModel>(); }
    void selectTab(int tab);
    void stopSound();
    std::shared_ptr<ui::ListView> wivesList(const char* name, double height, const std::vector<int>& ids,
                                            ui::RowMaker row);
    void fillWifeRow(ui::Row<WifeRowNodes>& row, int wifeID);
    void fillLockedRow(ui::Row<LockedRowNodes>& row, int wifeID);

    // Detail and its popups.
    void createBeautyDetail(int wifeID, std::function<void()> onClose);
    void intimacy(int wifeID, std::function<void()> onReply, std::function<void()> afterShow);
    void createGiftPopup(int wifeID, std::function<void()> afterGift);
    void createSkillPopup(int wifeID, std::function<void()> afterLevel);
    // What a skill's rise does after the reply: the popup drawn again, then the caller's step.
    struct SkillRefresh {
        std::function<void()> rebuild, afterLevel;
        std::function<gUI::Dialog*()> dialogOf;
    };
    double skillBlock(const std::shared_ptr<ui::CusScrollView>& list, const wifeModel::Wife& wife, std::size_t i,
                      double y, const SkillRefresh& refresh);

    // Summons.
    void createSummonsPanel(engine::Group* parent);
    void tickEnergy();
    void randomSummons();
    void playLift(const wifeViewModel::Gain& gain);
    void restoreEnergy();
    void oneKeySummons();
    void createOnekeyResult();
    void showMiracle();

    std::shared_ptr<gUI::Tab> tab1_, tab2_;
    std::vector<int> unlocked_, locked_;
    std::shared_ptr<ui::ListView> list_;
    std::shared_ptr<engine::Group> panel_;
    std::weak_ptr<engine::Group> banner_;
    std::optional<int> sound_;  // the screen's "wife" sound
    int isLight_ = 0;
};

}  // namespace scene::home
