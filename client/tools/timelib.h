#pragma once
// Game time. Server times are whole seconds since 2016-01-01 00:00:00 in the device's local
// time zone; game days end at the multiples of 86400. The client clock is the server time
// last received plus the seconds the application has run since.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/Frame.h"
#include "engine/time/Timer.h"
#include "tools/life.h"

namespace timelib {

inline constexpr std::int64_t kDaySeconds = 86400;

// Fixes the base instant (local midnight of 2016-01-01) from the current time zone. Runs on
// first use; start-up and tests that change TZ call it again.
void init();
// The base instant in epoch seconds.
std::int64_t baseTime();

// The clock offset (server time at launch) lives in the player record, which binds its field
// here when it loads; until then an internal value serves. nullptr rebinds the internal one.
void bindServerTime(std::int64_t* field);

// Whole seconds since launch, from the engine's millisecond clock.
std::int64_t elapsedSeconds();

// serverTime + elapsed seconds.
std::int64_t getCurTime();
// Makes getCurTime() answer t now and advance from there.
void setCurTime(std::int64_t t);
// The coming midnight; at an exact midnight, the following one.
std::int64_t get24Sec();

// Server time t rendered in local time.
std::string formatDate(std::int64_t t);       // %Y年%m月%d日
std::string formatMonthDay(std::int64_t t);   // %m月%d日
std::string formatDayHour(std::int64_t t);    // %m月%d日%H点
std::string formatYMDH(std::int64_t t);       // %Y年%m月%d日%H点
std::string formatHour(std::int64_t t);       // %H点
std::string formatTime(std::int64_t t);       // %H:%M:%S
std::string formatDebugDate(std::int64_t t);  // %Y-%m-%d %H:%M:%S

// Countdown hours:minutes:seconds, two digits at least each, no day field; "00:00:00" for sec <= 0.
std::string format(double sec);
std::string formatMinute(double sec);      // floor(sec / 60) + "分钟"
std::string formatMinuteCeil(double sec);  // ceil(sec / 60) + "分钟"
// Seconds, minutes, hours, days or weeks.
std::string parseToCn(double sec);
// Minutes, hours, days or months of 30 days.
std::string allianceParseToCn(double sec);
// Age of a past server time: its clock time within the current game day, else "一天前" ..
// "六天前", "一周前"; "NIL" from the coming midnight on.
std::string getTimePass(std::int64_t t);

// The server time of the first "Y-M-D h:m:s" in the text (local time); absent when the text
// holds none or its fields cannot form a time.
std::optional<std::int64_t> stringToNum(std::string_view text);

// Timers and frame listeners of the client, each tied to its owner: once the owner is gone it
// never runs again and is dropped. Nothing is scheduled for an owner that is already gone (0).
engine::timer::TimerId after(double ms, const life::Owner& owner, std::function<void()> fn);
// Fires every ms, `iterations` times (0: for ever).
engine::timer::TimerId every(double ms, const life::Owner& owner,
                             std::function<void(const engine::timer::TimerEvent&)> fn, int iterations = 0);
engine::frame::FrameListenerId onFrame(const life::Owner& owner, engine::frame::FrameListener fn);

// Timer wrappers that accept the absent handle 0 and then do nothing.
void pause(engine::timer::TimerId h);
void resume(engine::timer::TimerId h);
void cancel(engine::timer::TimerId h);

}  // namespace timelib
