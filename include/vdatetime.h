#ifndef VDATETIME_H
#define VDATETIME_H

/// Calendar dates, times of day and their combination.

#include <vglobal.h>

class VString;

/// A calendar date held as a Julian day number; 0 is the null date.
class VDate {
public:
    VDate() = default;
    /// The Gregorian date \a year-\a month-\a day; years up to 99 are taken as 1900 + year.
    VDate(int year, int month, int day);
    virtual ~VDate() = default;
    VDate(const VDate&) = default;
    VDate& operator=(const VDate&) = default;

    /// The short English name of \a month (1 to 12); another number warns and gives "Jan".
    virtual VString monthName(int month) const;
    /// The short English name of \a weekday (1 Monday to 7 Sunday); another number warns and gives "Mon".
    virtual VString dayName(int weekday) const;

    /// The null date was never set.
    bool isNull() const { return m_julianDay == 0; }
    int year() const;
    /// 1 to 12.
    int month() const;
    /// 1 to 31.
    int day() const;
    /// 1 Monday to 7 Sunday.
    int dayOfWeek() const;
    /// 1 for the first of January.
    int dayOfYear() const;

    /// The number of days from this date to \a other (negative when \a other is earlier).
    int daysTo(const VDate& other) const;

    /// The Julian day number of a Gregorian date; years up to 99 are taken as 1900 + year.
    static uint gregorianToJulian(int year, int month, int day);
    /// The Gregorian date of a Julian day number.
    static void julianToGregorian(uint julianDay, int& year, int& month, int& day);

private:
    friend class VDateTime;
    uint m_julianDay = 0;
};

/// A time of day in milliseconds since midnight.
class VTime {
public:
    VTime() = default;
    /// \a hour:\a minute:\a second and \a msec milliseconds.
    VTime(int hour, int minute, int second, int msec = 0);

    /// The hour, 0 to 23.
    int hour() const;
    /// 0 to 59.
    int minute() const;
    /// 0 to 59.
    int second() const;
    /// Milliseconds from this time to \a other (negative when \a other is earlier).
    int msecsTo(const VTime& other) const;
    /// Seconds from this time to \a other, truncated toward zero.
    int secsTo(const VTime& other) const;

    /// The local time now.
    static VTime currentTime();
    /// Stores the local time now in \a time. Returns true in the first minute after midnight, false
    /// otherwise, and false with a warning for a null pointer.
    static bool currentTime(VTime* time);

    /// Records the current time.
    void start();
    /// Milliseconds since start(); passing midnight is allowed once.
    int elapsed() const;

private:
    friend class VDateTime;
    uint m_msecs = 0;
};

/// A date and a time of day.
class VDateTime {
public:
    VDateTime() = default;
    VDateTime(const VDate& date, const VTime& time) : m_date(date), m_time(time) {}

    const VDate& date() const { return m_date; }
    const VTime& time() const { return m_time; }

    /// The local date and time of \a secsSince1970 seconds after 1970-01-01 00:00 UTC, whole seconds.
    void setTime_t(uint secsSince1970);
    /// Seconds from this moment to \a other, negative when \a other is earlier; clamped to the int range.
    int secsTo(const VDateTime& other) const;

    bool operator==(const VDateTime& other) const;
    bool operator!=(const VDateTime& other) const { return !(*this == other); }
    /// Later date, or the same date and a later time.
    bool operator>(const VDateTime& other) const;
    bool operator<(const VDateTime& other) const { return other > *this; }

private:
    VDate m_date;
    VTime m_time;
};

#endif
