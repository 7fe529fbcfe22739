#include "engine/time/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/Loop.h"

namespace engine::clock {
namespace {

double realEpochNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

struct State {
    // Epoch reading at loop time 0.
    double base = 0;
    State() {
        fromRealClock();
        loop::addResetHook([this] { fromRealClock(); });
    }
    void fromRealClock() { base = realEpochNow() - loop::now() / 1000.0; }
};

State& state() {
    static State s;
    return s;
}

}  // namespace

double msSinceStart() {
    return loop::now();
}

double epochSecondsPrecise() {
    return state().base + loop::now() / 1000.0;
}

std::int64_t epochSeconds() {
    return static_cast<std::int64_t>(std::floor(epochSecondsPrecise()));
}

void setEpochNow(double seconds) {
    state().base = seconds - loop::now() / 1000.0;
}

LocalTime toLocal(std::int64_t epoch) {
    tzset();  // pick up a TZ changed since the last call
    std::time_t t = static_cast<std::time_t>(epoch);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1,  tm.tm_mday,     tm.tm_hour,     tm.tm_min,
            tm.tm_sec,         tm.tm_wday + 1, tm.tm_yday + 1, tm.tm_isdst > 0};
}

std::optional<std::int64_t> fromLocal(const LocalTime& local) {
    tzset();
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;
    // mktime answers -1 both for failure and for 1969-12-31 23:59:59 UTC; the normalised
    // fields tell the two apart (tm_wday stays untouched on failure).
    tm.tm_wday = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && tm.tm_wday == -1) return std::nullopt;
    return static_cast<std::int64_t>(t);
}

std::string formatLocal(const std::string& pattern, std::int64_t epoch) {
    if (pattern.empty()) return {};
    tzset();
    std::time_t t = static_cast<std::time_t>(epoch);
    std::tm tm{};
    localtime_r(&t, &tm);
    // strftime answers 0 both for "too small" and for an empty result; grow a few times.
    std::string out(64 + pattern.size() * 4, '\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        const size_t n = std::strftime(out.data(), out.size(), pattern.c_str(), &tm);
        if (n > 0) {
            out.resize(n);
            return out;
        }
        out.resize(out.size() * 4);
    }
    return {};
}

}  // namespace engine::clock
