/*
 * Checks the calendar arithmetic of VDate, VTime and VDateTime: day numbers, local times made from
 * unsigned seconds since 1970, differences, and the limits around 2038 and 2106. The tests build
 * moments through at(), and utc() supplies the seconds for a given UTC hour from day numbers, so
 * the zone test rests on gregorianToJulian() being right. Local time depends on the process's TZ
 * setting, which EasternTime changes for one scope and puts back.
 */
#include <doctest.h>

#include "messagelog.h"

#include "../../tools/text/vdatetime_p.h"

#include <vdatetime.h>
#include <vstring.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

std::string text(const VString& s) { return s.toLatin1() ? std::string(s.toLatin1()) : std::string(); }

VDateTime at(uint secsSince1970)
{
    VDateTime moment;
    moment.setTime_t(secsSince1970);
    return moment;
}

// Seconds since 1970 of a moment in UTC.
uint utc(int year, int month, int day, int hour)
{
    // Day numbers count whole days, so their difference times 86400 gives midnight UTC: 2 January
    // 1970, hour 1, is 86400 + 3600 = 90000. Results fit a uint up to early 2106.
    return uint(VDate::gregorianToJulian(year, month, day) - VDate::gregorianToJulian(1970, 1, 1)) * 86400u +
           uint(hour) * 3600u;
}

// The run-time's local time for its scope: five hours behind UTC, with summer time by the run-time's rule.
class EasternTime {
public:
    EasternTime()
    {
        // The value is copied before _putenv changes the environment, since that can invalidate
        // the pointer getenv returned.
        if (const char* zone = std::getenv("TZ"))
            m_previous = zone;
        _putenv("TZ=EST5EDT");
        _tzset();
    }
    ~EasternTime()
    {
        // With no earlier TZ this passes "TZ=", which removes the variable. _tzset then makes the
        // run-time read the setting again.
        _putenv(("TZ=" + m_previous).c_str());
        _tzset();
    }
    EasternTime(const EasternTime&) = delete;
    EasternTime& operator=(const EasternTime&) = delete;

private:
    std::string m_previous;
};

} // namespace

TEST_CASE("Julian day numbers of Gregorian dates")
{
    CHECK(VDate::gregorianToJulian(1970, 1, 1) == 2440588);
    CHECK(VDate::gregorianToJulian(2000, 3, 1) == 2451605);
    CHECK(VDate::gregorianToJulian(2000, 2, 29) == 2451604);
    CHECK(VDate::gregorianToJulian(99, 12, 31) == VDate::gregorianToJulian(1999, 12, 31));
    CHECK(VDate::gregorianToJulian(100, 1, 1) == 1757585); // no longer shifted by 1900
    CHECK(VDate::gregorianToJulian(2100, 3, 1) - VDate::gregorianToJulian(2100, 2, 28) == 1);
}

TEST_CASE("month and day names, with a warning for numbers out of range")
{
    const VDate date;
    CHECK(text(date.monthName(1)) == "Jan");
    CHECK(text(date.monthName(12)) == "Dec");
    CHECK(text(date.dayName(1)) == "Mon");
    CHECK(text(date.dayName(7)) == "Sun");
    // Created after the valid calls, so the count of 2 belongs to the two wrong numbers, which
    // fall back to the first name.
    MessageLog log;
    CHECK(text(date.monthName(13)) == "Jan");
    CHECK(log.last() == "VDate::monthName: Parameter out ouf range.");
    CHECK(text(date.dayName(0)) == "Mon");
    CHECK(log.last() == "VDate::dayName: Parameter out of range.");
    CHECK(log.count() == 2);
}

TEST_CASE("date-times from seconds since 1970 compare and subtract")
{
    const VDateTime epoch = at(0);
    const VDateTime dayLater = at(86400);
    CHECK(epoch.secsTo(dayLater) == 86400);
    CHECK(dayLater.secsTo(epoch) == -86400);
    CHECK(epoch.date().daysTo(dayLater.date()) == 1);
    CHECK(epoch.time().msecsTo(dayLater.time()) == 0);
    CHECK(epoch.secsTo(at(90061)) == 90061);
    CHECK(at(5) == at(5));
    CHECK(at(5) != at(6));
    CHECK(at(6) > at(5));
    CHECK(at(86400) > at(86399));
    CHECK(at(5) < at(86400));
    CHECK_FALSE(at(5) > at(5));
    // Beyond a signed 32-bit time_t: a count of seconds is unsigned.
    CHECK(at(0).secsTo(at(0x80000000u)) == INT_MAX);
    // Both moments lie past the signed range, but their difference of 60 fits an int and comes out
    // exact.
    CHECK(at(0x80000000u).secsTo(at(0x80000000u + 60)) == 60);
    CHECK(at(0x80000000u) > at(0x7FFFFFFFu));
    // The last second that 32 bits count: 2106-02-07 06:28:15 UTC, within a day of that in any zone.
    const VDateTime last = at(UINT_MAX);
    CHECK(std::abs(VDate(2106, 2, 7).daysTo(last.date())) <= 1);
    CHECK(at(UINT_MAX - 86400 * 400).secsTo(last) == 86400 * 400);
    CHECK(at(0x7FFFFFFFu).secsTo(at(0x80000000u)) == 1);
}

// The run-time settles on its zone at the first local time a program asks for: this case runs in a program of its
// own (tools_tests_eastern_time), before any other.
TEST_CASE("date-times up to 2106 take the local offset their own date has, across 2038 and 2100" * doctest::skip())
{
    // Has to exist before the first at(), which asks for local time.
    const EasternTime zone;
    struct Case {
        uint secs;
        VDate date;
        VTime time;
    };
    // 0x7FFFFFFF is 03:14:07 UTC on 19 January 2038; five hours less gives 22:14:07 on the 18th.
    // The next second must carry on from there rather than wrap to 1901.
    const Case cases[] = {
        {0x7FFFFFFFu, VDate(2038, 1, 18), VTime(22, 14, 7)},
        {0x80000000u, VDate(2038, 1, 18), VTime(22, 14, 8)},
        {UINT_MAX, VDate(2106, 2, 7), VTime(1, 28, 15)},
        // 2100 has no 29 February; 2104 has.
        {utc(2100, 3, 1, 4), VDate(2100, 2, 28), VTime(23, 0, 0)},
        {utc(2100, 3, 1, 5), VDate(2100, 3, 1), VTime(0, 0, 0)},
        {utc(2104, 2, 29, 12), VDate(2104, 2, 29), VTime(7, 0, 0)},
    };
    for (const Case& c : cases) {
        CAPTURE(c.secs);
        const VDateTime moment = at(c.secs);
        CHECK(moment.date().daysTo(c.date) == 0);
        CHECK(moment.time().msecsTo(c.time) == 0);
    }
    // The zone has summer time, four hours behind UTC.
    REQUIRE(at(utc(2037, 7, 1, 12)).time().hour() == 8);
    // 2105 has the calendar of 2037, each date on the same weekday: summer time begins and ends on the same
    // dates, hour for hour.
    const uint yearsApart = utc(2105, 1, 1, 0) - utc(2037, 1, 1, 0);
    // Differences are counted over the year's 8760 hours so that a shift reports once instead of
    // once an hour.
    int differ = 0;
    for (uint secs = utc(2037, 1, 1, 0); secs < utc(2038, 1, 1, 0); secs += 3600) {
        const VDateTime before = at(secs);
        const VDateTime after = at(secs + yearsApart);
        // The years lie 24836 days apart, exactly 3548 weeks, so the date must move by that many
        // days and the local hour not at all.
        if (before.date().daysTo(after.date()) != int(yearsApart / 86400) || before.time().msecsTo(after.time()) != 0)
            ++differ;
    }
    CHECK(differ == 0);
    CHECK(at(utc(2105, 7, 1, 12)).time().hour() == 8);
    CHECK(at(utc(2105, 12, 1, 12)).time().hour() == 7);
}

TEST_CASE("seconds between date-times saturate instead of overflowing")
{
    const VDateTime null;
    const VDateTime now = at(1000000000);
    // A null date-time lies far before 1970: 1000000000 alone would fit an int, so the limit is
    // reached through the null side.
    CHECK(null.secsTo(now) == INT_MAX);
    CHECK(now.secsTo(null) == INT_MIN);
    CHECK(null.secsTo(null) == 0);
    CHECK(now > null);
}

TEST_CASE("times of day: hours, differences and elapsed time across midnight")
{
    const VTime midnight;
    CHECK(midnight.hour() == 0);
    // 46805 seconds are 13:00:05 UTC, and time() is local, so this expects the run-time's zone to
    // be UTC.
    CHECK(at(3600 * 13 + 5).time().hour() == 13);
    CHECK(at(1).time().secsTo(at(0).time()) == -1);
    // A clock that reads less than the start has passed midnight.
    CHECK(velto_elapsed_msecs(500, 0) == int(MsecsPerDay) - 500);
    // 1000 - 86399000 is negative, so one day of 86400000 is added: 2000.
    CHECK(velto_elapsed_msecs(86399000, 1000) == 2000);
    CHECK(velto_elapsed_msecs(1000, 3500) == 2500);

    VTime started;
    started.start();
    const int elapsed = started.elapsed();
    CHECK(elapsed >= 0);
    CHECK(elapsed < 60000);
    const VTime now = VTime::currentTime();
    CHECK(now.hour() >= 0);
    CHECK(now.hour() < 24);

    MessageLog log;
    CHECK_FALSE(VTime::currentTime(nullptr));
    CHECK(log.last() == "VTime::currentTime(VTime *): Null pointer not allowed");
}

TEST_CASE("a date gives back its year, month, day, weekday and day of the year; a time its fields")
{
    struct Case {
        int year, month, day, weekday, dayOfYear;
    };
    // Weekdays run from 1 for Monday to 7 for Sunday. 29 February 2000 and 1 March 1900 are both
    // day 60, since 1900 has no leap day; 31 December 2106 lies beyond the last 32-bit second, a
    // limit that does not bind VDate.
    const Case cases[] = {
        {1970, 1, 1, 4, 1},     {2000, 2, 29, 2, 60}, {1900, 3, 1, 4, 60},    {2024, 7, 15, 1, 197},
        {2024, 12, 31, 2, 366}, {2040, 1, 2, 1, 2},   {2106, 12, 31, 5, 365},
    };
    for (const Case& c : cases) {
        CAPTURE(c.year);
        CAPTURE(c.month);
        CAPTURE(c.day);
        const VDate date(c.year, c.month, c.day);
        CHECK_FALSE(date.isNull());
        CHECK(date.year() == c.year);
        CHECK(date.month() == c.month);
        CHECK(date.day() == c.day);
        CHECK(date.dayOfWeek() == c.weekday);
        CHECK(date.dayOfYear() == c.dayOfYear);
    }
    CHECK(VDate().isNull());
    const VTime time(23, 30, 59, 250);
    CHECK(time.hour() == 23);
    CHECK(time.minute() == 30);
    CHECK(time.second() == 59);
    const VDateTime moment(VDate(2024, 7, 15), VTime(23, 30, 0));
    CHECK(moment.date().day() == 15);
    CHECK(moment.time().minute() == 30);
}
