/*
 * Keeps the client's notion of server time and turns it into text, and schedules callbacks bound
 * to an owner's life. The current time is an offset read through a pointer plus the seconds since
 * launch, so rebinding the pointer or setting the time moves every later reading. Rendering adds
 * the base instant to a server time before formatting it locally, and parsing subtracts it again.
 * Timers and frame listeners test their owner both when scheduled and before each call.
 */
#include "tools/timelib.h"

#include <charconv>
#include <cmath>
#include <regex>

#include "engine/time/Clock.h"
#include "util/numlib.h"

namespace timelib {
namespace {

// Empty until init() has run, which lets baseTime() tell an unset base from a base of 0.
std::optional<std::int64_t> base;
std::int64_t ownServerTime = 0;
// Reads and writes of the clock offset go through this pointer, so a bound field must stay alive
// until another is bound.
std::int64_t* serverTime = &ownServerTime;

// Rounds towards minus infinity, where C++ division rounds towards zero. For -1 and 86400 the
// quotient is 0 with remainder -1 and the signs differ, so the result is -1. Day numbers before
// the base instant and the day count in getTimePass depend on this.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

std::optional<std::int64_t> localToEpoch(int year, int month, int day, int hour, int minute, int second) {
    engine::clock::LocalTime local;
    local.year = year;
    local.month = month;
    local.day = day;
    local.hour = hour;
    local.minute = minute;
    local.second = second;
    return engine::clock::fromLocal(local);
}

std::string render(std::int64_t t, const char* pattern) {
    return engine::clock::formatLocal(pattern, baseTime() + t);
}

// Pads a single character only: 5 gives "05", while 100 hours stay "100".
std::string twoDigits(double v) {
    std::string s = numlib::toText(v);
    return s.size() == 1 ? "0" + s : s;
}

std::string whole(double v) {
    return numlib::toText(std::floor(v));
}

}  // namespace

void init() {
    // A failed conversion falls back to 0, so baseTime() has a value to dereference after init().
    base = localToEpoch(2016, 1, 1, 0, 0, 0).value_or(0);
}

std::int64_t baseTime() {
    if (!base) init();
    return *base;
}

void bindServerTime(std::int64_t* field) {
    serverTime = field ? field : &ownServerTime;
}

std::int64_t elapsedSeconds() {
    return static_cast<std::int64_t>(std::floor(engine::clock::msSinceStart() / 1000.0));
}

std::int64_t getCurTime() {
    return *serverTime + elapsedSeconds();
}

// Stores the offset rather than the time itself: with t = 1000 after 20 seconds of running it
// writes 980, and getCurTime() adds the 20 back.
void setCurTime(std::int64_t t) {
    *serverTime = t - elapsedSeconds();
}

std::int64_t get24Sec() {
    // Adding one after the division is what moves an exact midnight on: 86400 gives (1 + 1) *
    // 86400 = 172800, and 86399 gives 86400.
    return (floorDiv(getCurTime(), kDaySeconds) + 1) * kDaySeconds;
}

std::string formatDate(std::int64_t t) {
    return render(t, "%Y年%m月%d日");
}
std::string formatMonthDay(std::int64_t t) {
    return render(t, "%m月%d日");
}
std::string formatDayHour(std::int64_t t) {
    return render(t, "%m月%d日%H点");
}
std::string formatYMDH(std::int64_t t) {
    return render(t, "%Y年%m月%d日%H点");
}
std::string formatHour(std::int64_t t) {
    return render(t, "%H点");
}
std::string formatTime(std::int64_t t) {
    return render(t, "%H:%M:%S");
}
std::string formatDebugDate(std::int64_t t) {
    return render(t, "%Y-%m-%d %H:%M:%S");
}

std::string format(double sec) {
    // Written as a negated comparison so that NaN also ends here instead of reaching the
    // arithmetic below. As an example of the rest, 3725 splits into 1 hour, 2 minutes and 5
    // seconds: "01:02:05".
    if (!(sec > 0)) return "00:00:00";
    const double hours = std::floor(sec / 3600);
    const double minutes = std::floor((sec - 3600 * hours) / 60);
    const double seconds = std::floor(sec - 3600 * hours - 60 * minutes);
    return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
}

std::string formatMinute(double sec) {
    return whole(sec / 60) + "分钟";
}

std::string formatMinuteCeil(double sec) {
    return numlib::toText(std::ceil(sec / 60)) + "分钟";
}

// Picks the largest unit that fits and drops the remainder: 90 gives one minute, 7200 two hours.
// Seconds are passed on without rounding, and negative values count as 0.
std::string parseToCn(double sec) {
    if (sec < 60) return numlib::toText(sec < 0 ? 0.0 : sec) + "秒";
    if (sec < 3600) return whole(sec / 60) + "分钟";
    if (sec < 86400) return whole(sec / 3600) + "小时";
    if (sec < 604800) return whole(sec / 86400) + "天";
    return whole(sec / 604800) + "周";
}

std::string allianceParseToCn(double sec) {
    // Anything below a minute, negatives included, shows as 0 minutes, since this scale has no
    // seconds.
    if (sec < 3600) return whole((sec < 0 ? 0.0 : sec) / 60) + "分钟";
    if (sec < 86400) return whole(sec / 3600) + "小时";
    if (sec < 2592000) return whole(sec / 86400) + "天";
    return whole(sec / 2592000) + "个月";
}

std::string getTimePass(std::int64_t t) {
    static const char* const kDaysAgo[] = {"一天前", "二天前", "三天前", "四天前", "五天前", "六天前"};
    const std::int64_t n = get24Sec();
    // With n the coming midnight, t = n - 86400 gives d = 1 (today), while t = n - 86401 gives d =
    // 2 (yesterday).
    std::int64_t d = -floorDiv(t - n, kDaySeconds);  // ceil((n - t) / 86400)
    if (d >= 8) d = 8;
    if (d <= 0) return "NIL";
    if (d == 1) return formatTime(t);
    if (d == 8) return "一周前";
    // Here d is 2 to 7, which maps onto the six entries 0 to 5.
    return kDaysAgo[d - 2];
}

std::optional<std::int64_t> stringToNum(std::string_view text) {
    static const std::regex kPattern(R"((\d+)-(\d+)-(\d+) (\d+):(\d+):(\d+))");
    std::match_results<std::string_view::const_iterator> m;
    // A search, not a full match, so text around the date is allowed.
    if (!std::regex_search(text.begin(), text.end(), m, kPattern)) return std::nullopt;
    int fields[6];
    for (int i = 0; i < 6; ++i) {
        const auto& g = m[i + 1];
        // Each group matched at least one digit, so there is a first character to take the address
        // of.
        const char* first = &*g.first;
        auto [end, ec] = std::from_chars(first, first + g.length(), fields[i]);
        if (ec != std::errc{}) return std::nullopt;  // a run too long for a date field
    }
    auto epoch = localToEpoch(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
    if (!epoch) return std::nullopt;
    return *epoch - baseTime();
}

engine::timer::TimerId after(double ms, const life::Owner& owner, std::function<void()> fn) {
    // A one-shot is a repeating timer limited to one iteration, so the owner checks in every()
    // cover it too.
    return every(
        ms, owner, [fn = std::move(fn)](const engine::timer::TimerEvent&) { fn(); }, 1);
}

engine::timer::TimerId every(double ms, const life::Owner& owner,
                             std::function<void(const engine::timer::TimerEvent&)> fn, int iterations) {
    if (!owner.alive()) return 0;
    // The engine drops a timer of a removed display itself; other owners are checked here.
    return engine::timer::performWithDelay(
        ms,
        [owner, fn = std::move(fn)](const engine::timer::TimerEvent& e) {
            // Cancels by the event's own id, because the id returned by performWithDelay is not
            // known inside the callback.
            if (!owner.alive()) return engine::timer::cancel(e.id);
            fn(e);
        },
        iterations, owner.display());
}

engine::frame::FrameListenerId onFrame(const life::Owner& owner, engine::frame::FrameListener fn) {
    if (!owner.alive()) return 0;
    // The listener must be able to remove itself, but its id exists only once addListener has
    // returned. Both sides share this cell, which is filled in by that assignment.
    auto id = std::make_shared<engine::frame::FrameListenerId>(0);
    *id = engine::frame::addListener(
        [owner, id, fn = std::move(fn)](const engine::frame::FrameEvent& e) {
            if (!owner.alive()) return engine::frame::removeListener(*id);
            fn(e);
        },
        owner.display());
    return *id;
}

void pause(engine::timer::TimerId h) {
    if (h) engine::timer::pause(h);
}

void resume(engine::timer::TimerId h) {
    if (h) engine::timer::resume(h);
}

void cancel(engine::timer::TimerId h) {
    if (h) engine::timer::cancel(h);
}

}  // namespace timelib
