#pragma once
// The city map: the wide city picture with the buildings that open the map-side features,
// the two bars, the little buttons (settings, mail), the chat bars and the drifting clouds.
// The settings popup with its contact list and gift-code box is drawn here too.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/Image.h"
#include "engine/time/Frame.h"
#include "gamelib/Screen.h"
#include "ui/module/button.h"

namespace ui {
class CusScrollView;
}

namespace scene::map {

struct mapNodes : ui::Nodes {
    ui::Node<engine::Group> gImgBg{this, "gImgBg"};
    ui::Node<engine::Group> gTop{this, "gTop"};
    ui::Node<engine::Group> gBottom{this, "gBottom"};
    ui::Node<engine::Group> gButton{this, "gBottom/gButton"};
    ui::Node<engine::Group> gLittleBtns{this, "gLittleBtns"};
    ui::Node<engine::Group> gSetting{this, "gLittleBtns/gSetting"};
    ui::Node<engine::Group> gMail{this, "gLittleBtns/gMail"};
    ui::Node<engine::Image> imgMailRed{this, "gLittleBtns/gMail/imgRed"};
};

// The picture is 1898 points wide; the offset runs from 0 (left edge) to -1148 (right edge).
inline constexpr double kCityWidth = 1898;
inline constexpr double kCityHeight = 1334;
inline constexpr double kCityPictureHeight = 1211;
inline constexpr double kMinMapX = 750 - kCityWidth;
// Where a fresh record puts the map.
inline constexpr double kStartMapX = -540;
// Arrows: the left one hides from -20 on, the right one below -1128.
inline constexpr double kLeftArrowHideFrom = -20;
inline constexpr double kRightArrowHideBelow = -1128;

class mapView : public LayoutScreen<mapNodes> {
  public:
    void create(const engine::composer::Params& params) override;

    // The settings popup, its contact popup and the gift-code box (answers the box's layer).
    void createSetting();
    void createService();
    std::shared_ptr<engine::Group> createCDKeyBox();

    // What the mail overlay's close runs: the top bar and the little buttons drawn again.
    void onMailClosed();

    // Redraws the name, influence and resources of the top bar.
    std::function<void()> refreshTopMsg = [] {};

    std::shared_ptr<ui::CusScrollView> city() const { return city_; }
    // The clouds' frame handler; it goes with the cloud group.
    engine::frame::FrameListenerId cloudListener() const { return cloudListener_; }

  private:
    void buildCity();
    void buildBuildings(const std::shared_ptr<engine::Group>& layer);
    void buildClouds(const std::shared_ptr<engine::Group>& layer);
    void tapBuilding(int slot);
    void showHint(int id);
    void onMove();
    void refreshLittleBtns();

    std::shared_ptr<ui::CusScrollView> city_;
    engine::ObjectPtr arrowLeft_, arrowRight_;
    engine::frame::FrameListenerId cloudListener_ = 0;
};

}  // namespace scene::map
