#include "main/startup.h"

#include "engine/display/DisplayObject.h"

namespace startup {

void run() {
    // The start-up sequence grows here as its modules land; the stage exists from now on.
    engine::stage();
}

}  // namespace startup
