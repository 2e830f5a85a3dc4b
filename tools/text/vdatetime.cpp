#include <vdatetime.h>

#include "vdatetime_p.h"

#include <vstring.h>

#include <climits>
#include <ctime>
#include <limits>

namespace {

constexpr const char* MonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* DayNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

constexpr int MsecsPerHour = 3600000;
constexpr int MsecsPerMinute = 60000;
constexpr int SecsPerDay = 86400;
constexpr VInt64 JulianDayOf1970 = 2440588;
// 28 years of 365.25 days: 1461 whole weeks, after which the dates fall on the same weekdays again.
constexpr VInt64 CalendarCycleSecs = VInt64(10227) * SecsPerDay;
// 2100 has no 29 February, so from March 2100 on 28 years back land a day early in the month. 68 years back,
// 24836 days or 3548 whole weeks, land on the same date and weekday.
constexpr VInt64 LeaplessCycleSecs = VInt64(24836) * SecsPerDay;
constexpr VInt64 March2100Secs = VInt64(47541) * SecsPerDay; // 2100-03-01 00:00 UTC

} // namespace

int velto_elapsed_msecs(uint startMsecs, uint nowMsecs)
{
    int elapsed = int(nowMsecs - startMsecs);
    if (elapsed < 0)
        elapsed += int(MsecsPerDay);
    return elapsed;
}

VString VDate::monthName(int month) const
{
    if (month < 1 || month > 12) {
        // The misspelling is the message's long-standing text.
        vWarning("VDate::monthName: Parameter out ouf range.");
        month = 1;
    }
    return VString(MonthNames[month - 1]);
}

VString VDate::dayName(int weekday) const
{
    if (weekday < 1 || weekday > 7) {
        vWarning("VDate::dayName: Parameter out of range.");
        weekday = 1;
    }
    return VString(DayNames[weekday - 1]);
}

VDate::VDate(int year, int month, int day) : m_julianDay(gregorianToJulian(year, month, day)) {}

int VDate::year() const
{
    int year, month, day;
    julianToGregorian(m_julianDay, year, month, day);
    return year;
}

int VDate::month() const
{
    int year, month, day;
    julianToGregorian(m_julianDay, year, month, day);
    return month;
}

int VDate::day() const
{
    int year, month, day;
    julianToGregorian(m_julianDay, year, month, day);
    return day;
}

// Julian day 0 was a Monday.
int VDate::dayOfWeek() const { return int(m_julianDay % 7) + 1; }

int VDate::dayOfYear() const { return int(m_julianDay - gregorianToJulian(year(), 1, 1)) + 1; }

void VDate::julianToGregorian(uint julianDay, int& year, int& month, int& day)
{
    // The inverse of gregorianToJulian: centuries, then years in the century, then months counted from March.
    VInt64 j = VInt64(julianDay) - 1721119;
    VInt64 y = (4 * j - 1) / 146097;
    j = 4 * j - 1 - 146097 * y;
    VInt64 d = j / 4;
    j = (4 * d + 3) / 1461;
    d = 4 * d + 3 - 1461 * j;
    d = (d + 4) / 4;
    VInt64 m = (5 * d - 3) / 153;
    d = 5 * d - 3 - 153 * m;
    d = (d + 5) / 5;
    y = 100 * y + j;
    if (m < 10) {
        m += 3;
    } else {
        m -= 9;
        ++y;
    }
    year = int(y);
    month = int(m);
    day = int(d);
}

int VDate::daysTo(const VDate& other) const { return int(other.m_julianDay - m_julianDay); }

uint VDate::gregorianToJulian(int year, int month, int day)
{
    if (year <= 99)
        year += 1900;
    if (month > 2) {
        month -= 3;
    } else {
        month += 9;
        --year;
    }
    const uint y = uint(year);
    const uint century = y / 100;
    const uint yearOfCentury = y - 100 * century;
    return 1721119 + uint(day) + (146097 * century) / 4 + (1461 * yearOfCentury) / 4 + uint((153 * month + 2) / 5);
}

VTime::VTime(int hour, int minute, int second, int msec)
    : m_msecs(uint(hour * MsecsPerHour + minute * MsecsPerMinute + second * 1000 + msec))
{}

int VTime::hour() const { return int(m_msecs / MsecsPerHour); }

int VTime::minute() const { return int(m_msecs % MsecsPerHour / MsecsPerMinute); }

int VTime::second() const { return int(m_msecs / 1000 % 60); }

int VTime::msecsTo(const VTime& other) const { return int(other.m_msecs - m_msecs); }

int VTime::secsTo(const VTime& other) const { return msecsTo(other) / 1000; }

VTime VTime::currentTime()
{
    VTime now;
    currentTime(&now);
    return now;
}

bool VTime::currentTime(VTime* time)
{
    if (!time) {
        vWarning("VTime::currentTime(VTime *): Null pointer not allowed");
        return false;
    }
    bool firstMinute = false;
    time->m_msecs = velto_local_time_msecs(&firstMinute);
    return firstMinute;
}

void VTime::start() { *this = currentTime(); }

int VTime::elapsed() const { return velto_elapsed_msecs(m_msecs, currentTime().m_msecs); }

void VDateTime::setTime_t(uint secsSince1970)
{
    // A 32-bit count of seconds runs to 2106; the 32-bit run-time's time_t only to 2038. A later moment is
    // converted as the same moment in an earlier year whose dates fall on the same weekdays, with its leap day
    // in the same place: 28 years earlier, as often as it takes to fit, and from March 2100 on first 68 years.
    // Summer time begins and ends on the same dates there, so the run-time applies the same offset from UTC.
    // That offset then moves the moment itself, counted in days from 1970.
    constexpr VInt64 LastTime = VInt64(std::numeric_limits<std::time_t>::max());
    VInt64 t = secsSince1970;
    if (t > LastTime && t >= March2100Secs)
        t -= LeaplessCycleSecs;
    while (t > LastTime)
        t -= CalendarCycleSecs;
    const std::time_t converted = std::time_t(t);
    const std::tm* broken = std::localtime(&converted);
    if (!broken)
        broken = std::gmtime(&converted);
    if (!broken) {
        m_date.m_julianDay = VDate::gregorianToJulian(1970, 1, 1);
        m_time.m_msecs = 0;
        return;
    }
    const uint day = VDate::gregorianToJulian(broken->tm_year + 1900, broken->tm_mon + 1, broken->tm_mday);
    const uint msecs = uint(broken->tm_hour * MsecsPerHour + broken->tm_min * MsecsPerMinute + broken->tm_sec * 1000);
    if (t == secsSince1970) {
        m_date.m_julianDay = day;
        m_time.m_msecs = msecs;
        return;
    }
    const VInt64 offset = (VInt64(day) - JulianDayOf1970) * SecsPerDay + msecs / 1000 - t;
    const VInt64 local = VInt64(secsSince1970) + offset;
    m_date.m_julianDay = uint(JulianDayOf1970 + local / SecsPerDay);
    m_time.m_msecs = uint(local % SecsPerDay * 1000);
}

int VDateTime::secsTo(const VDateTime& other) const
{
    // A null date against a real one is some two million days: too many seconds for an int.
    const VInt64 days = VInt64(other.m_date.m_julianDay) - VInt64(m_date.m_julianDay);
    const VInt64 secs = VInt64(m_time.secsTo(other.m_time)) + days * SecsPerDay;
    if (secs > INT_MAX)
        return INT_MAX;
    if (secs < INT_MIN)
        return INT_MIN;
    return int(secs);
}

bool VDateTime::operator==(const VDateTime& other) const
{
    return m_date.m_julianDay == other.m_date.m_julianDay && m_time.m_msecs == other.m_time.m_msecs;
}

bool VDateTime::operator>(const VDateTime& other) const
{
    if (m_date.m_julianDay != other.m_date.m_julianDay)
        return m_date.m_julianDay > other.m_date.m_julianDay;
    return m_time.m_msecs > other.m_time.m_msecs;
}
