#include "scene/home/userViewMerit.h"

#include <algorithm>

#include "model/modelTables.h"
#include "model/userModel.h"
#include "util/numlib.h"

namespace scene::home::meritBar {

double percent(int64_t merit, std::optional<int64_t> divisor) {
    if (!divisor || *divisor <= 0) return 0;
    return std::clamp(static_cast<double>(merit) / static_cast<double>(*divisor) * 100, 0.0, 100.0);
}

Merit of(int64_t merit, int64_t officeLV) {
    const auto* next = userModel::getNextOfficeCfg(officeLV);
    if (!next) return {.percent = 100, .text = numlib::toText(merit) + "/MAX", .atTop = true};
    const auto need = modelTables::intField(next, "exp");
    return {.percent = percent(merit, need),
            .text = numlib::toText(merit) + "/" + numlib::toText(need.value_or(0))};
}

}  // namespace scene::home::meritBar
