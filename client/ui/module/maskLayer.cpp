/*
 * Both factories end in one, which sets alpha and input blocking before inserting the black layer;
 * a call with only an alpha uses the stage.
 */
#include "ui/module/maskLayer.h"

namespace ui {

MaskLayer::MaskLayer() : engine::Rect(_W, _H) {
    x = _MW;
    y = _MH;
    setFillColor(0, 0, 0);
}

std::shared_ptr<MaskLayer> newMaskLayer(double alpha) {
    return newMaskLayer(nullptr, alpha);
}

std::shared_ptr<MaskLayer> newMaskLayer(engine::Group* parent, double alpha) {
    auto layer = std::make_shared<MaskLayer>();
    layer->alpha = alpha;
    common::setNoReturn(*layer);
    parentOrStage(parent).insert(layer);
    return layer;
}

}  // namespace ui
