#pragma once
// What the alliance's dialogs share: the framed box with its title and close button, labelled
// text fields (secure ones for the alliance password), text buttons, and the keyboard's dismissal.
#include <functional>
#include <memory>
#include <string>

#include "gamelib/gUI_controls.h"
#include "gamelib/gUI_dialog.h"
#include "tools/life.h"
#include "ui/module/inputField.h"

namespace scene::map::allianceParts {

// Takes the keyboard away from the field being edited.
void keyBoardNil();

struct BoxOptions {
    engine::Group* parent = nullptr;
    life::Owner owner;
    std::string name;
    double width = 620, height = 700;
    std::string title;
    double maskAlpha = 0.7;
    bool closable = true;  // a close button that closes the dialog
};
struct Box {
    std::shared_ptr<gUI::Dialog> dialog;
    engine::Group* panel = nullptr;  // the box's content, centred
};
Box openBox(const BoxOptions& options);

struct FieldOptions {
    std::string name;
    std::string label;  // drawn left of the field; "" none
    std::string text, holder;
    double x = 0, y = 0;  // the field's centre
    double width = 360, height = 50;
    bool multiline = false;
    bool secure = false;
    engine::widget::UserInputListener listener{};
};
std::shared_ptr<ui::InputField> field(engine::Group* parent, const FieldOptions& options);

// A yellow text button named `name`, its release playing "button" before `run`.
std::shared_ptr<gUI::CommonButton> textButton(engine::Group* parent, const std::string& name, const std::string& text,
                                              double x, double y, std::function<void()> run, double width = 200);

// A scrolling column of rows centred at (x, y) of the parent; rows go into the returned content
// group (its origin at the column's top-left).
std::shared_ptr<ui::Group> column(engine::Group* parent, const std::string& name, double width, double height,
                                  double y, double x = 0);

}  // namespace scene::map::allianceParts
