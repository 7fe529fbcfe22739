#pragma once
// The built-in configuration rows (version 0, never refreshed), from the data module
// "data.fixationConfig": table id -> config row.
#include <nlohmann/json_fwd.hpp>

namespace fixationConfig {

const nlohmann::json& data();

}  // namespace fixationConfig
