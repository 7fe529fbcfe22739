#pragma once
// Pieces the wives screen's files share: art paths, the detail's layout nodes, small builders.
#include <memory>
#include <optional>
#include <string>

#include "engine/display/Image.h"
#include "engine/display/Rect.h"
#include "engine/display/Text.h"
#include "model/propModel.h"
#include "ui/module/button.h"
#include "ui/nodes.h"

namespace scene::home::wifeParts {

inline constexpr const char* kDetailLayout = "assets/json/wife/wifeView.json";
inline constexpr const char* kHeart = "assets/image/wives/heart.png";
inline constexpr const char* kFlower = "assets/image/wives/flower.png";

struct DetailNodes : ui::Nodes {
    ui::Node<engine::Image> imgBg{this, "imgBg"};
    ui::Node<engine::Group> gBack{this, "gBack"};
    ui::Node<engine::Group> gRole{this, "gBack/gRole"};
    ui::Node<engine::Image> imgRoleNameBg{this, "gBack/imgRoleNameBg"};
    ui::Node<engine::Group> gContent{this, "gContent"};
    ui::Node<engine::Text> txtInstro{this, "gContent/txtInstro"};
    ui::Node<engine::Group> gButton{this, "gButton"};
    ui::Node<ui::Button> btn1{this, "gButton/gButton1/btn"};
    ui::Node<ui::Button> btn2{this, "gButton/gButton2/btn"};
    ui::Node<ui::Button> btn3{this, "gButton/gButton3/btn"};
    ui::Node<engine::Image> imgRed2{this, "gButton/gButton2/imgRed2"};
    ui::Node<engine::Image> imgRed{this, "gButton/gButton3/imgRed"};
    ui::Node<engine::Group> gChatBox{this, "gChatBox"};
    ui::Node<engine::Text> txtChatContent{this, "gChatBox/txtChatContent"};
    ui::Node<engine::Group> gBase{this, "gBase"};
    ui::Node<engine::Text> txtText1{this, "gBase/txtText1"};
    ui::Node<engine::Text> txtText2{this, "gBase/txtText2"};
    ui::Node<engine::Text> txtText3{this, "gBase/txtText3"};
    ui::Node<engine::Text> txtText4{this, "gBase/txtText4"};
    ui::Node<engine::Text> txtValue1{this, "gBase/txtValue1"};
    ui::Node<engine::Text> txtValue2{this, "gBase/txtValue2"};
    ui::Node<engine::Text> txtValue3{this, "gBase/txtValue3"};
    ui::Node<engine::Text> txtValue4{this, "gBase/txtValue4"};
    ui::Node<ui::Button> btnClose{this, "btnClose"};
};

// Path parts from ids are whole numbers only.
std::string rowPicture(int wifeID);
std::string talentPicture(int64_t talentLV);

struct Rgb {
    double r = 1, g = 1, b = 1;
};
// An unfilled frame of the given size centred at (x, y).
std::shared_ptr<engine::Rect> frameRect(engine::Group* parent, const std::string& name, double x, double y, double w,
                                        double h, Rgb colour, double stroke = 3);
// An icon with a value text right of it; answers the text.
std::shared_ptr<engine::Text> iconValue(engine::Group* parent, const std::string& name, const std::string& icon,
                                        const std::string& text, double x, double y);
// The player's item record, or a fresh one for an item the record lacks.
propModel::Prop propRecord(int propID);
// A line that rises 100 points over 1500 ms and fades out from 1000 ms over 500 ms.
void floatText(engine::Group* parent, const std::string& text);
// Fades in and out twice, 500 ms each way.
void blinkTwice(const engine::ObjectPtr& obj);
// The voice of a child of the player's: "child0" below level 5, else by its id.
std::string childVoice(int childID);

}  // namespace scene::home::wifeParts
