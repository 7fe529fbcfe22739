#pragma once
// Engine diagnostics on standard error. Messages never carry secrets: callers pass
// addresses and paths, not bodies or keys.
#include <string_view>

namespace engine::log {

void warn(std::string_view module, std::string_view message);

}  // namespace engine::log
