/*
 * Overrides the requested text colour with opaque black when running in the simulator.
 */
#include "tools/simulatorFix.h"

#include "engine/system/System.h"

namespace simulatorFix {

void apply(engine::widget::TextFieldOptions& options) {
    if (engine::system::isSimulator()) options.textColor = {0, 0, 0, 1};
}

}  // namespace simulatorFix
