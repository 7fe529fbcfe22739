#pragma once
// The builders of the two main screens: the top and bottom bars, the return to the main screen
// last stood on, the activity column and the main-mission strip.
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObject.h"
#include "engine/time/Frame.h"
#include "ui/module/group.h"

namespace userModel {
class DownloadProgress;
}

namespace gUI {

class Dialog;

// Wires the top bar (txtNickName, gHead, gInfluence, gOffice, btnRecharge, gResource) and draws
// it once. Answers its refresh, which the screen keeps and calls after the player's name,
// influence or resources changed.
std::function<void()> homeTop(const std::shared_ptr<engine::Group>& top);

// Wires the bottom bar's gButton/gBtn1..6 (tap targets imgBtn, dots imgRed). Called again on the
// same bar it only redraws the dots.
void homeBottom(engine::Group* view, const std::shared_ptr<engine::Group>& bottom);

// Back to the home hub when the player last stood there, else to the city map.
void homeORmap();

// ---- Clouds over the two main screens ----

struct CloudsOptions {
    // Each cloud's image and where it starts.
    std::vector<std::pair<std::string, engine::Point>> clouds{};
    bool topLeft = false;   // placed by the top-left corner rather than the centre
    double wrapBeyond = 0;  // a cloud whose x passes this starts again
    std::function<double(double width)> restartX{};  // where it starts again, given its width
};
struct Clouds {
    std::shared_ptr<engine::Group> group;
    engine::frame::FrameListenerId listener = 0;
};
// Clouds (named imgCloud, opacity 0.9) in a group "clouds" of parent, each drifting right by its
// own speed every frame: 0.1 to 0.6 points at first, 0.2 to 1.2 after every restart. The frame
// handler goes with the group.
Clouds driftClouds(engine::Group* parent, const CloudsOptions& options);

// ---- Activity column ----

class ActiveColumn : public ui::Group {
  public:
    // Empties the icons, asks every entry again and lays them out.
    void refresh();

    std::shared_ptr<engine::Group> icons;
    std::shared_ptr<userModel::DownloadProgress> bar;
    double barSum = 0;                 // finished downloads on the shared bar
    std::map<int64_t, bool> loading;   // boss event id -> its art is being fetched or unpacked
    std::set<int64_t> downloading;     // the events whose archives are transferring
    struct BossIcon {
        std::weak_ptr<engine::Group> icon, title;
        std::weak_ptr<engine::DisplayObject> blocker;
    };
    std::map<int64_t, BossIcon> bossIcons;  // the icons of the current build

  private:
    friend std::shared_ptr<ActiveColumn> createActiveButton(engine::Group* parent);
    void place(const engine::ObjectPtr& icon);
    void addEntry(const std::string& name, const std::string& button, const std::string& title, bool red,
                  std::function<void()> tap);
    void placeBosses(const std::weak_ptr<ActiveColumn>& weak);
    void placeOffers(const std::weak_ptr<ActiveColumn>& weak);
    void placeEvents(const std::weak_ptr<ActiveColumn>& weak);
    int placed_ = 0;
};

// Icon positions: the first at (678, 250), each next 120 to the left, six to a row.
engine::Point activeIconPosition(int index);

std::shared_ptr<ActiveColumn> createActiveButton(engine::Group* parent);

// ---- Main-mission strip ----

class MissionStrip : public ui::Group {
  public:
    // Draws the strip from the current record into its content group.
    void refreshMian();
    // Redraws the open popup from the record.
    void refresh(int64_t state);

    // Opens the popup (a tap on the strip) and claims the finished mission.
    void open();
    void claim();

    std::shared_ptr<engine::Group> content;
    int64_t state = 0;  // slot 3 as last drawn
    std::function<void()> onClaim;
    // The servant unlock show the hub hands in; runs when a claim's rewards unlocked a servant.
    std::function<void()> onServantUnlock = [] {};
    std::weak_ptr<engine::Group> parentGroup;
    std::weak_ptr<Dialog> dialog;                        // the popup, while it is open
    std::shared_ptr<engine::Group> popup, effects, blocker;
};

// Builds the strip into parent at (135, 1100). onClaim runs once a claim's reply is in.
std::shared_ptr<MissionStrip> mainMission(engine::Group* parent, std::function<void()> onClaim = {});

}  // namespace gUI
