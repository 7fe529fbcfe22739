#pragma once
// In the development simulator native text fields always show black text: the simulator's
// field ignores colours, so every colour asked for is replaced there.
#include "engine/widget/TextField.h"

namespace simulatorFix {

// Adjusts the options of a new native field when the client runs in the simulator.
void apply(engine::widget::TextFieldOptions& options);

}  // namespace simulatorFix
