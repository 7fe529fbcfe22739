/*
 * Writes whole values below 9e15 in size as integers, a bound that keeps the cast in range, and
 * others with up to 15 significant digits.
 */
#include "model/numText.h"

#include <cmath>
#include <cstdio>

namespace modelTables {

std::string numText(double v) {
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9e15) {
        return std::to_string(static_cast<long long>(v));
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

}  // namespace modelTables
