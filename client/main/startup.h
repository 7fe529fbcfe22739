#pragma once
// The client's start-up sequence, run once the engine is up.

namespace startup {

void run();

}  // namespace startup
