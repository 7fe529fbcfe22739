#pragma once
// Static tables the server does not send (servant items, alliance positions, help texts,
// unlock conditions, story frames, screen lookups), from the data modules "data.clientData"
// and "data.passStory". Read-only once built.
#include <nlohmann/json.hpp>

namespace clientData {

extern nlohmann::json data;

// Builds `data` (and servantPropsIndex, keyed by formatNum); data.passStory is the stronghold
// dialogue module.
void init();

// After the configuration tables are loaded: copies wife texts into findIntro entries.
void initData();

}  // namespace clientData
