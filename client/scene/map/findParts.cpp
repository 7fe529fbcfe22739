#include "scene/map/findParts.h"

#include <algorithm>

#include "engine/display/Container.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gUI_labels.h"
#include "model/modelTables.h"
#include "model/wifeModel.h"

namespace scene::map::findParts {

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
    auto name = gUI::label(g, {.name = "txtName",
                               .text = modelTables::textField(&person, "name"),
                               .x = 335,
                               .y = 30,
                               .size = 30,
                               .colour = "ffe08a"});
    auto id = gUI::label(g, {.name = "txtID",
                             .text = modelTables::textField(&person, "ID"),
                             .x = 335,
                             .y = 66,
                             .size = 24,
                             .colour = "f0d8b0"});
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
