/*
 * Writes one line to stderr; the %.*s precision bounds each view, which needs no terminating null.
 */
#include "engine/system/Log.h"

#include <cstdio>

namespace engine::log {

void warn(std::string_view module, std::string_view message) {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(module.size()), module.data(),
                 static_cast<int>(message.size()), message.data());
}

}  // namespace engine::log
