#include "scene/map/raidViewModel.h"

#include <algorithm>

#include "gamelib/Screen.h"
#include "model/modelTables.h"
#include "tools/timelib.h"

namespace scene::map {

raidViewModel::Times raidViewModel::getStartOverTimeTable() {
    const int64_t end = timelib::get24Sec();
    // A missing or unreadable hour counts as 24, the end of the day.
    auto at = [end](int64_t row, const char* field) {
        const auto hour = modelTables::intField(modelTables::cfgRow("raid", row), field);
        return end - (24 - std::clamp<int64_t>(hour.value_or(24), 0, 24)) * 3600;
    };
    return {end, end - 86399, at(1, "pStart"), at(1, "pEnd"), at(2, "pStart"), at(2, "pEnd")};
}

REGISTER_MODEL("map.raidView", raidViewModel);

}  // namespace scene::map
