#include "scene/map/findParts.h"

#include <algorithm>

#include "engine/display/Container.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "model/modelTables.h"
#include "model/wifeModel.h"

namespace scene::map::findParts {

std::shared_ptr<engine::Text> label(engine::Group* parent, const std::string& name, const std::string& text, double x,
                                    double y, double size, bool left) {
    auto t = fix::newText({.parent = parent, .text = text, .x = x, .y = y, .fontSize = size});
    t->name = name;
    if (left) t->anchorX = 0;
    return t;
}

void buildIntroRow(gUI::RowGroup& row, int place, int position, const json& person) {
    auto* g = &row;
    fix::newImage(g, "assets/image/find/introRow.png", 350, 140);
    // The figure is cut to its frame on the left.
    auto frame = engine::display::newContainer(g, 300, 260, 170, 140);
    frame->name = "gFigure";
    const int64_t wifeID = modelTables::intField(&person, "wifeID").value_or(0);
    std::shared_ptr<engine::Image> figure;
    double scale = 0.52;
    if (wifeID > 0) {
        figure = wifeModel::createFullBody(static_cast<int>(wifeID));
        scale = 0.26;
        if (figure) frame->insert(figure);
    } else {
        figure = fix::newImage(frame.get(), "assets/image/find/role/" + std::to_string(place) + std::to_string(position) + ".png");
    }
    if (figure) {
        figure->name = "imgFigure";
        figure->xScale = figure->yScale = scale;
        figure->y = 20;
    }
    auto name = label(g, "txtName", modelTables::textField(&person, "name"), 335, 30, 30);
    gColor::setColorHex(name.get(), "ffe08a");
    auto id = label(g, "txtID", modelTables::textField(&person, "ID"), 335, 66, 24);
    gColor::setColorHex(id.get(), "f0d8b0");
    auto intro = fix::newText({.parent = g, .text = modelTables::textField(&person, "intro"), .x = 335, .y = 88,
                               .width = 355, .fontSize = 28});
    intro->name = "txtIntro";
    intro->anchorX = 0;
    intro->anchorY = 0;
    auto event = fix::newText({.parent = g, .text = modelTables::textField(&person, "event"), .x = 335,
                               .y = 94 + intro->height(), .width = 355, .fontSize = 28});
    event->name = "txtEvent";
    event->anchorX = 0;
    event->anchorY = 0;
    gColor::setColorHex(event.get(), "c8f0a0");
}

}  // namespace scene::map::findParts
