/*
 * Reads rows of the "vip" table into Level values that point at their row without owning it.
 */
#include "scene/home/vipLevels.h"

#include <nlohmann/json.hpp>

#include "model/modelTables.h"
#include "util/numlib.h"

namespace scene::home::vipLevels {

namespace {
std::optional<Level> level(int64_t lv) {
    const auto* row = modelTables::cfgRow("vip", lv);
    if (!row || !row->is_object()) return std::nullopt;
    return Level{lv, modelTables::intField(row, "minRMB").value_or(0), row};
}
}  // namespace

std::string Level::text(const char* field) const {
    return numlib::toText(modelTables::numField(row, field).value_or(0));
}

std::vector<Level> all() {
    std::vector<Level> out;
    for (int64_t lv = 1;; ++lv) {
        auto l = level(lv);
        if (!l) break;
        out.push_back(*l);
    }
    return out;
}

std::optional<Level> next(int64_t lv) {
    // The upper bound also keeps lv + 1 from overflowing; lv 0 leads to level 1.
    if (lv < 0 || lv >= (int64_t{1} << 40)) return std::nullopt;  // no table reaches that far
    return level(lv + 1);
}

double share(int64_t rmb, const Level& next) {
    if (next.minRMB <= 0) return 100;
    // Not capped: 30 of 120 gives 25, but 150 of 120 gives 125.
    return static_cast<double>(rmb) / static_cast<double>(next.minRMB) * 100;
}

}  // namespace scene::home::vipLevels
