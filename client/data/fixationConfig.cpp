/*
 * Looks the module up on each call and hands out a shared empty object when it is unusable.
 */
#include "data/fixationConfig.h"

#include <nlohmann/json.hpp>

#include "hotModel/requireFix.h"

namespace fixationConfig {

const nlohmann::json& data() {
    static const nlohmann::json empty = nlohmann::json::object();
    const auto* module = requireFix::require("data.fixationConfig");
    return module && module->is_object() ? *module : empty;
}

}  // namespace fixationConfig
