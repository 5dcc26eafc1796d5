// CmDate (a Julian day number) and CmTime (seconds since 1 January 1901 00:00 universal time):
// the wall-clock values of file times, caches and logs, with their arithmetic and texts.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "frame/base/cmobject.h"

class CmCString;

// Day arithmetic shared by both classes (a year below 100 gets 1900 added).
uint32_t julianDay(int32_t month, int32_t day, int32_t year);
bool isValidDate(int32_t month, int32_t day, int32_t year);
bool isLeapYear(int32_t year);

// A plain value; any thread.
class CmDate : public CmObject {
    OX_CLASS(CmDate, CmObject)
public:
    static constexpr uint32_t kFirstDay = 2415386; // 1 January 1901

    CmDate() = default;
    explicit CmDate(uint32_t dayNumber) : day_(dayNumber) {}
    CmDate(int32_t day, int32_t month, int32_t year) : day_(julianDay(month, day, year)) {}
    CmDate(int32_t day, const char* monthName, int32_t year);
    // Day of the year (1 = 1 January) of a year; year 0 counts from 0 = 1 January 1901.
    CmDate(int32_t dayOfYear, int32_t year);

    uint32_t getDayNumber() const { return day_; }
    void setToToday();
    int32_t year() const;
    int32_t month() const;
    int32_t dayOfMonth() const;
    int32_t dayOfYear() const;
    int32_t weekDay() const; // 1 Monday ... 7 Sunday
    int32_t firstDayOfMonth(int32_t month) const;
    int32_t firstDayOfMonth() const { return firstDayOfMonth(month()); }
    bool isLeap() const { return isLeapYear(year()); }
    const char* weekDayName() const { return nameOfDay(weekDay()); }
    const char* monthName() const { return nameOfMonth(month()); }
    CmDate previous(int32_t weekDay) const;
    CmDate previous(const char* dayName) const { return previous(dayIndex(dayName)); }
    CmDate addDays(int32_t days) const { return CmDate(static_cast<uint32_t>(static_cast<int64_t>(day_) + days)); }
    CmDate difference(const CmDate& other) const { return CmDate(day_ - other.day_); }
    // The user's locale's date: style 0 or 1 short, 2 long; false for another style.
    bool getDateText(CmCString& text, int32_t style) const;

    static int32_t dayIndex(const char* name);   // full names, any case; 0 when none matches
    static int32_t monthIndex(const char* name); // likewise, 1 to 12
    static const char* nameOfDay(int32_t index);
    static const char* nameOfMonth(int32_t index);

    bool isEqual(const CmObject* other) const override;
    int32_t compare(const CmObject* other) const override;
    int32_t hash(int32_t tableSize) const override;
    void dump(std::ostream& out) const override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;   // "Julian"
    bool restore(FAttributes& attributes) override;

    // Date form of the text output on one stream: long ("January 5, 2006") or numeric ("1/5/6").
    static std::ostream& longForm(std::ostream& out);
    static std::ostream& numericForm(std::ostream& out);

private:
    uint32_t day_ = 0;
};

// A plain value; any thread. Local times follow the system's time-zone data.
class CmTime : public CmObject {
    OX_CLASS(CmTime, CmObject)
public:
    CmTime() = default;
    explicit CmTime(uint32_t seconds) : seconds_(seconds) {}
    // A time of day without date and without daylight saving.
    CmTime(int32_t hours, int32_t minutes, int32_t seconds);
    // A local wall-clock time on a date.
    CmTime(const CmDate& date, int32_t hours, int32_t minutes, int32_t seconds);
    CmTime(const CmDate& date, const CmTime& timeOfDay);

    uint32_t getSeconds() const { return seconds_; }
    // The local standard time of a date converted to universal time (no daylight saving).
    static CmTime fromDate(const CmDate& date, int32_t hours, int32_t minutes, int32_t seconds);
    void setToNow();
    bool isDaylightSaving() const;
    CmTime localTime() const;
    int32_t hour() const;
    int32_t minute() const;
    int32_t second() const { return static_cast<int32_t>(seconds_ % 60); }
    CmDate toDate() const;
    bool getTimeText(CmCString& text, bool withSeconds) const;
    // The value as a duration: "2 hours, 1 minute".
    void getDurationText(CmCString& text, bool omitSecondsWithHours) const;

    bool isEqual(const CmObject* other) const override;
    int32_t compare(const CmObject* other) const override;
    int32_t hash(int32_t tableSize) const override;
    void dump(std::ostream& out) const override;
    bool readFrom(FArchive& archive) override;
    bool writeTo(FArchive& archive) override;
    bool store(FAttributes& attributes) override;   // "Seconds"
    bool restore(FAttributes& attributes) override;

    // Time forms of the text output on one stream.
    static std::ostream& twelveHours(std::ostream& out);
    static std::ostream& twentyFourHours(std::ostream& out);
    static std::ostream& withDate(std::ostream& out);
    static std::ostream& withoutDate(std::ostream& out);

    // The standard offset of the local zone, in seconds west of universal time.
    static int32_t zoneOffset();

private:
    uint32_t seconds_ = 0;
};
