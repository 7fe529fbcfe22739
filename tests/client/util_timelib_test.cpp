/*
 * Covers the game's clock and its time texts. Times are seconds counted from local midnight of 1
 * January 2016, so the same count must read the same in any zone, and the TimeZone guard switches
 * zones while a test runs. The current time is an offset plus the engine's elapsed seconds, and
 * the offset can be bound to a field outside timelib. Tests that bind a local field unbind it
 * before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/core/Loop.h"
#include "tools/timelib.h"

namespace {

// Pins the time zone for a test and restores the one the suite runs in.
class TimeZone {
  public:
    explicit TimeZone(const char* tz) {
        // The text is copied at once because setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("TZ")) saved_ = old, hadOld_ = true;
        setenv("TZ", tz, 1);
        tzset();
        // The base time depends on the zone, so init has to follow tzset; the destructor keeps the
        // same order.
        timelib::init();
    }
    ~TimeZone() {
        if (hadOld_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        timelib::init();
    }

  private:
    std::string saved_;
    // Tells a TZ that was never set from one set to an empty text, as the two are restored
    // differently.
    bool hadOld_ = false;
};

const char* const kZones[] = {"UTC", "Asia/Shanghai", "Pacific/Kiritimati"};

TEST(Timelib, dates_render_from_local_midnight_of_2016_in_every_zone) {
    struct Case {
        std::int64_t t;
        std::string date, monthDay, dayHour, ymdh, hour, time, debug;
    };
    // 90061 is one day, one hour, one minute and one second. 31622400 is 366 days, as 2016 is a
    // leap year, and -1 shows that times before the base work too.
    const std::vector<Case> cases = {
        {0, "2016年01月01日", "01月01日", "01月01日00点", "2016年01月01日00点", "00点", "00:00:00",
         "2016-01-01 00:00:00"},
        {90061, "2016年01月02日", "01月02日", "01月02日01点", "2016年01月02日01点", "01点", "01:01:01",
         "2016-01-02 01:01:01"},
        {31622400, "2017年01月01日", "01月01日", "01月01日00点", "2017年01月01日00点", "00点", "00:00:00",
         "2017-01-01 00:00:00"},
        {-1, "2015年12月31日", "12月31日", "12月31日23点", "2015年12月31日23点", "23点", "23:59:59",
         "2015-12-31 23:59:59"},
    };
    for (const char* zone : kZones) {
        // Lives for one pass of the loop, so the former zone is back before the next one is set.
        TimeZone tz(zone);
        SCOPED_TRACE(zone);
        for (const auto& c : cases) {
            EXPECT_EQ(timelib::formatDate(c.t), c.date);
            EXPECT_EQ(timelib::formatMonthDay(c.t), c.monthDay);
            EXPECT_EQ(timelib::formatDayHour(c.t), c.dayHour);
            EXPECT_EQ(timelib::formatYMDH(c.t), c.ymdh);
            EXPECT_EQ(timelib::formatHour(c.t), c.hour);
            EXPECT_EQ(timelib::formatTime(c.t), c.time);
            EXPECT_EQ(timelib::formatDebugDate(c.t), c.debug);
        }
    }
    TimeZone shanghai("Asia/Shanghai");
    // Midnight in Shanghai comes 8 hours before midnight UTC, so the base is 1451577600.
    EXPECT_EQ(timelib::baseTime(), 1451606400 - 8 * 3600);
}

TEST(Timelib, countdown_and_duration_texts) {
    struct Case {
        double sec;
        std::string want;
    };
    // Negative input counts as zero, fractions of a second are dropped, and hours run on past two
    // digits: 360000 / 3600 = 100.
    for (const auto& c : std::vector<Case>{{0, "00:00:00"},
                                           {-5, "00:00:00"},
                                           {59.9, "00:00:59"},
                                           {3600, "01:00:00"},
                                           {3661, "01:01:01"},
                                           {86399, "23:59:59"},
                                           {360000, "100:00:00"}})
        EXPECT_EQ(timelib::format(c.sec), c.want) << c.sec;
    // The largest unit that fits is shown alone and rounded down, so 3599 seconds are 59 minutes.
    // Below a minute the fraction is kept.
    for (const auto& c : std::vector<Case>{{-3, "0秒"},
                                           {0, "0秒"},
                                           {12.5, "12.5秒"},
                                           {60, "1分钟"},
                                           {3599, "59分钟"},
                                           {3600, "1小时"},
                                           {86399, "23小时"},
                                           {86400, "1天"},
                                           {604799, "6天"},
                                           {604800, "1周"}})
        EXPECT_EQ(timelib::parseToCn(c.sec), c.want) << c.sec;
    // Here minutes are the smallest unit, weeks are not used, and a month is 30 days: 30 * 86400 =
    // 2592000.
    for (const auto& c : std::vector<Case>{{-10, "0分钟"},
                                           {59, "0分钟"},
                                           {3599, "59分钟"},
                                           {3600, "1小时"},
                                           {86400, "1天"},
                                           {2591999, "29天"},
                                           {2592000, "1个月"}})
        EXPECT_EQ(timelib::allianceParseToCn(c.sec), c.want) << c.sec;
    EXPECT_EQ(timelib::formatMinute(59), "0分钟");
    EXPECT_EQ(timelib::formatMinute(125), "2分钟");
    EXPECT_EQ(timelib::formatMinuteCeil(61), "2分钟");
    EXPECT_EQ(timelib::formatMinuteCeil(60), "1分钟");
}

TEST(Timelib, clock_follows_the_engine_clock_from_the_last_server_time) {
    // Under the virtual clock time moves by advance, which makes the three seconds below exact.
    engine::loop::useVirtualClock(true);
    timelib::setCurTime(1000);
    EXPECT_EQ(timelib::getCurTime(), 1000);
    engine::loop::advance(3000);
    EXPECT_EQ(timelib::getCurTime(), 1003);

    // The player record's field, once bound, holds the offset.
    std::int64_t recordField = 0;
    timelib::bindServerTime(&recordField);
    timelib::setCurTime(5000);
    EXPECT_EQ(recordField, 5000 - timelib::elapsedSeconds());
    // Writing the field directly moves the clock as well: the reading is the field plus the
    // elapsed seconds, here exactly three days.
    recordField = 86400 * 3 - timelib::elapsedSeconds();
    EXPECT_EQ(timelib::getCurTime(), 86400 * 3);
    EXPECT_EQ(timelib::get24Sec(), 86400 * 4);  // at an exact midnight: the following one
    // The field is a local variable, so the clock must let go of its address before the test
    // returns.
    timelib::bindServerTime(nullptr);
}

TEST(Timelib, timer_wrappers_accept_the_absent_handle) {
    timelib::pause(0);
    timelib::resume(0);
    timelib::cancel(0);
    int fired = 0;
    auto id = engine::timer::performWithDelay(
        100, [&](const engine::timer::TimerEvent&) { ++fired; }, 0);
    timelib::pause(id);
    engine::loop::advance(500);
    EXPECT_EQ(fired, 0);
    timelib::resume(id);
    // Time spent paused does not count: 250 ms after resuming, the 100 ms timer has fired at 100
    // and 200.
    engine::loop::advance(250);
    EXPECT_EQ(fired, 2);
    timelib::cancel(id);
    engine::loop::advance(500);
    EXPECT_EQ(fired, 2);
}

TEST(Timelib, time_pass_boundaries) {
    std::int64_t field = 0;
    timelib::bindServerTime(&field);
    for (const char* zone : {"UTC", "Asia/Shanghai"}) {
        TimeZone tz(zone);
        const std::int64_t now = 86400 * 20 + 3600 * 5;  // 05:00 of day 20
        // Set again for each zone, after the guard has moved the base time.
        timelib::setCurTime(now);
        const std::int64_t midnight = 86400 * 20, next = 86400 * 21;
        EXPECT_EQ(timelib::getTimePass(midnight), "00:00:00");
        EXPECT_EQ(timelib::getTimePass(now), "05:00:00");
        EXPECT_EQ(timelib::getTimePass(next - 1), "23:59:59");
        // A time on a later day has no text of its own and gives the word NIL.
        EXPECT_EQ(timelib::getTimePass(next), "NIL");
        EXPECT_EQ(timelib::getTimePass(next + 86400 * 3), "NIL");
        EXPECT_EQ(timelib::getTimePass(midnight - 1), "一天前");
        // Days are counted back from today's midnight and rounded up: exactly 86400 seconds before
        // it is still one day ago, and one second more makes two. Past six full days the text
        // turns to one week.
        EXPECT_EQ(timelib::getTimePass(midnight - 86400), "一天前");
        EXPECT_EQ(timelib::getTimePass(midnight - 86401), "二天前");
        EXPECT_EQ(timelib::getTimePass(midnight - 86400 * 6), "六天前");
        EXPECT_EQ(timelib::getTimePass(midnight - 86400 * 6 - 1), "一周前");
        EXPECT_EQ(timelib::getTimePass(midnight - 86400 * 8), "一周前");
    }
    timelib::bindServerTime(nullptr);
}

TEST(Timelib, stringToNum_reads_the_first_date_time_in_local_time) {
    for (const char* zone : {"UTC", "Asia/Shanghai"}) {
        TimeZone tz(zone);
        EXPECT_EQ(timelib::stringToNum("2016-01-02 00:00:00"), 86400);
        EXPECT_EQ(timelib::stringToNum("2016-01-01 00:00:00"), 0);
        // The first date and time inside other text is used, and one-digit parts are accepted: 366
        // * 86400 + 5 = 31622405.
        EXPECT_EQ(timelib::stringToNum("sent 2017-1-1 0:0:5 and 2018-01-01 00:00:00"), 31622405);
        // A negative count is a valid answer, so failure is told by an empty result and not by -1.
        EXPECT_EQ(timelib::stringToNum("2015-12-31 23:59:59"), -1);
        EXPECT_FALSE(timelib::stringToNum(""));
        EXPECT_FALSE(timelib::stringToNum("2016-01-02"));
        // Exactly one space must part date and time. The last case fits the pattern, but its year
        // is too large to convert.
        EXPECT_FALSE(timelib::stringToNum("2016-01-02  00:00:00"));
        EXPECT_FALSE(timelib::stringToNum("2016/01/02 00:00:00"));
        EXPECT_FALSE(timelib::stringToNum("99999999999999-01-02 00:00:00"));
    }
}

}  // namespace
