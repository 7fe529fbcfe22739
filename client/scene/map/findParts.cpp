/*
 * Fills one introduction row from a person's record, with the figure in a frame of its own and the
 * texts beside it. Filling a row again replaces the old figure, so rows can be reused.
 */
#include "scene/map/findParts.h"

#include <algorithm>

#include "engine/display/Container.h"
#include "gamelib/fix.h"
#include "gamelib/gColor.h"
#include "gamelib/gUI_labels.h"
#include "model/modelTables.h"
#include "model/wifeModel.h"

namespace scene::map::findParts {

void fillIntroRow(IntroRow& row, int place, int position, const json& person) {
    auto& n = row.nodes;
    if (auto old = row.root->findChild("gFigure")) old->removeSelf();
    // The figure is cut to its frame on the left.
    auto frame = engine::display::newContainer(nullptr, 300, 260, -180, -5);
    frame->name = "gFigure";
    row.root->insert(2, frame);
    const int64_t wifeID = modelTables::intField(&person, "wifeID").value_or(0);
    std::shared_ptr<engine::Image> figure;
    double scale = 0.52;
    // A positive wifeID selects the full-body picture at half the scale of the others. Everyone
    // else has an image named by place and position: place 3, position 2 loads 32.png.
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
    n.txtName->setText(modelTables::textField(&person, "name"));
    gUI::paintLabel(*n.txtName, "ffe08a");
    n.txtID->setText(modelTables::textField(&person, "ID"));
    gUI::paintLabel(*n.txtID, "f0d8b0");
    n.txtIntro->setText(modelTables::textField(&person, "intro"));
    // The event follows the story, however many lines it takes.
    n.txtEvent->setText(modelTables::textField(&person, "event"));
    // The intro text must be set before this, because its height depends on its lines. An intro at
    // y 40 that is 66 high puts the event at 112.
    n.txtEvent->y = n.txtIntro->y + 6 + n.txtIntro->height();
    gColor::setColorHex(n.txtEvent.get().get(), "c8f0a0");
}

}  // namespace scene::map::findParts
