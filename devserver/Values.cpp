/*
 * Turns loosely typed JSON into numbers, texts and references, and converts between game time and
 * the system clock. The readers answer a wrong type with a fallback, an empty text or a static
 * empty value, so lookups can be chained, as in whole(at(row, 2)), without tests between them. The
 * time functions all rest on gameEpoch, which is worked out in local time.
 */
#include "devserver/Values.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace devserver {

std::int64_t whole(const json& v, std::int64_t fallback) {
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? fallback
                                                                                       : static_cast<std::int64_t>(u);
    }
    if (v.is_number_float()) {
        // Rounds towards minus infinity, -2.5 to -3; the 9e18 bound lies below the int64 limit of
        // about 9.22e18, so the cast is defined.
        const double d = std::floor(v.get<double>());
        return std::isfinite(d) && std::fabs(d) < 9e18 ? static_cast<std::int64_t>(d) : fallback;
    }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        const std::size_t digits = s.size() - (!s.empty() && s[0] == '-' ? 1 : 0);
        // Eighteen digits fit an int64, so stoll cannot overflow. "-12" has size 3 and digits 2,
        // and the search starts after the sign.
        if (digits == 0 || digits > 18 || s.find_first_not_of("0123456789", s.size() - digits) != std::string::npos)
            return fallback;
        return std::stoll(s);
    }
    return fallback;
}

std::string text(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    return v.dump(-1, ' ', false, json::error_handler_t::replace);
}

const json& at(const json& list, std::size_t k) {
    static const json none;
    return list.is_array() && k >= 1 && k <= list.size() ? list[k - 1] : none;
}

const json& field(const json& object, const char* name) {
    static const json none;
    if (!object.is_object()) return none;
    auto it = object.find(name);
    return it == object.end() ? none : *it;
}

const json& listOf(const json& v) {
    static const json none = json::array();
    return v.is_array() ? v : none;
}

std::vector<std::int64_t> wholes(const json& list) {
    std::vector<std::int64_t> out;
    // An unreadable element becomes 0 instead of being dropped, so positions match the list's.
    if (list.is_array())
        for (const auto& v : list) out.push_back(whole(v));
    return out;
}

namespace {
std::time_t gameEpoch() {
    std::tm start{};
    start.tm_year = 2016 - 1900;
    start.tm_mday = 1;
    // -1 lets mktime decide on summer time itself; tm_mon stays 0, January.
    start.tm_isdst = -1;
    return std::mktime(&start);
}
}  // namespace

std::int64_t realGameTime() {
    return static_cast<std::int64_t>(std::difftime(std::time(nullptr), gameEpoch()));
}

std::int64_t epochOfGameTime(std::int64_t gameTime) {
    return static_cast<std::int64_t>(gameEpoch()) + gameTime;
}

std::string gameTimeText(std::int64_t gameTime, const char* format) {
    const std::time_t t = epochOfGameTime(gameTime);
    std::tm tm{};
    localtime_r(&t, &tm);
    char out[64];
    // strftime returns 0 when the text does not fit, and the buffer's contents are then undefined.
    return std::strftime(out, sizeof out, format, &tm) ? out : "";
}

}  // namespace devserver
