#pragma once
// Wall-clock and calendar time. The epoch clock runs from a base reading plus the loop's
// millisecond clock, so in headless mode it moves only with the virtual clock and tests can
// pin "now". Local-time conversions honour TZ as it is when they are called.
#include <cstdint>
#include <optional>
#include <string>

namespace engine::clock {

// Milliseconds since the engine started (the loop clock).
double msSinceStart();

// Seconds since 1970-01-01 00:00:00 UTC, with and without the fraction.
double epochSecondsPrecise();
std::int64_t epochSeconds();

// Pins the epoch clock: epochSeconds() answers `seconds` now and advances with the loop clock.
void setEpochNow(double seconds);

// A broken-down local time. month 1..12, weekday 1..7 with 1 = Sunday, yearDay 1..366.
struct LocalTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int weekday = 0, yearDay = 0;
    bool isDst = false;
};

// Epoch seconds -> local calendar time.
LocalTime toLocal(std::int64_t epoch);
// Local calendar time -> epoch seconds (fields may overflow, as mktime normalises them;
// weekday, yearDay and isDst are ignored: daylight saving is decided by the zone's rules).
// Absent when the time cannot be represented.
std::optional<std::int64_t> fromLocal(const LocalTime& local);

// strftime-style rendering of an epoch time in local time ("%Y-%m-%d %H:%M:%S").
// The pattern is always the caller's own constant, never outside text.
std::string formatLocal(const std::string& pattern, std::int64_t epoch);

}  // namespace engine::clock
