#pragma once
// Configuration tables sent by the server (and the built-in rows), mapped into named tables.
#include <nlohmann/json.hpp>

namespace serverData {

// Named tables, as the configuration schema maps them (e.g. data["servant"]).
extern nlohmann::json data;

}  // namespace serverData
