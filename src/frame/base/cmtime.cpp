// Dates and times: day arithmetic, local time through the system's time-zone data, texts in the
// user's locale, the archive forms and the debug text output.
#include "frame/base/cmtime.h"

#include <clocale>
#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <locale.h>
#include <ostream>
#include <string>

#include "frame/base/cmcstring.h"
#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(CmDate, 0)
OX_REGISTER_CLASS(CmTime, 0)

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Seconds from 1 January 1901 to the system clock's epoch, 1 January 1970.
constexpr int64_t kUnixEpoch = (2440588 - static_cast<int64_t>(CmDate::kFirstDay)) * kSecondsPerDay;

const char* const kDayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const int32_t kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const int32_t kFirstDayOfMonth[] = {1, 32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

UTranslatableString gHour("hour");
UTranslatableString gHours("hours");
UTranslatableString gMinute("minute");
UTranslatableString gMinutes("minutes");
UTranslatableString gSecond("second");
UTranslatableString gSeconds("seconds");

// Per-stream forms of the text output; 0 unless set by the manipulators.
const int kTimeFormIndex = std::ios_base::xalloc(); // 0 twelve hours, 1 twenty-four hours
const int kDateFlagIndex = std::ios_base::xalloc(); // 0 time alone, 1 date in front
const int kDateFormIndex = std::ios_base::xalloc(); // 0 long, 1 numeric

int32_t indexOfName(const char* name, const char* const* names, int32_t count)
{
    if (!name)
        return 0;
    for (int32_t i = 0; i < count; ++i)
        if (strcasecmp(name, names[i]) == 0)
            return i + 1;
    return 0;
}

// The user's locale for date and time texts (the environment's, else the C locale).
locale_t userLocale()
{
    static const locale_t locale = [] {
        locale_t made = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
        return made ? made : newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return locale;
}

bool localParts(uint32_t seconds, std::tm& parts)
{
    tzset();
    const std::time_t t = static_cast<std::time_t>(seconds - kUnixEpoch);
    return localtime_r(&t, &parts) != nullptr;
}

// The offset of local time from universal time at that moment, in seconds east.
int64_t localOffset(uint32_t seconds)
{
    std::tm parts{};
    return localParts(seconds, parts) ? parts.tm_gmtoff : -CmTime::zoneOffset();
}

void monthDayYear(uint32_t dayNumber, int32_t& month, int32_t& day, int32_t& year)
{
    int64_t j = static_cast<int64_t>(dayNumber) - 1721119;
    int64_t y = (4 * j - 1) / 146097;
    j = 4 * j - 1 - 146097 * y;
    int64_t d = j / 4;
    j = (4 * d + 3) / 1461;
    d = 4 * d + 3 - 1461 * j;
    d = (d + 4) / 4;
    int64_t m = (5 * d - 3) / 153;
    d = 5 * d - 3 - 153 * m;
    d = (d + 5) / 5;
    y = 100 * y + j;
    if (m < 10) {
        m += 3;
    } else {
        m -= 9;
        y += 1;
    }
    month = static_cast<int32_t>(m);
    day = static_cast<int32_t>(d);
    year = static_cast<int32_t>(y);
}

bool formatInUserLocale(CmCString& text, const char* format, const std::tm& parts)
{
    char buffer[101]; // at most 100 characters
    const size_t length = strftime_l(buffer, sizeof buffer, format, &parts, userLocale());
    if (length == 0 && format[0] != '\0')
        return false;
    text.assign(buffer, static_cast<int32_t>(length));
    return true;
}

// The locale's time format without its seconds field ("%H:%M:%S" becomes "%H:%M").
std::string withoutSeconds(const char* format)
{
    std::string expanded;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 'T') {
            expanded += "%H:%M:%S";
            ++p;
        } else if (p[0] == '%' && p[1] == 'r') {
            expanded += "%I:%M:%S %p";
            ++p;
        } else {
            expanded += *p;
        }
    }
    const size_t at = expanded.find("%S");
    if (at != std::string::npos) {
        size_t from = at;
        if (from > 0 && (expanded[from - 1] == ':' || expanded[from - 1] == '.'))
            --from;
        expanded.erase(from, at + 2 - from);
    }
    return expanded;
}

void appendDurationPiece(std::string& text, int64_t count, UTranslatableString& singular, UTranslatableString& plural)
{
    CmCString piece;
    piece.format("%d %s", static_cast<int>(count), count == 1 ? singular.getText() : plural.getText());
    text += piece.getText();
}

} // namespace

// --- day arithmetic ---

bool isLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool isValidDate(int32_t month, int32_t day, int32_t year)
{
    if (month < 1 || month > 12 || day < 1)
        return false;
    const int32_t days = month == 2 && isLeapYear(year) ? 29 : kDaysInMonth[month - 1];
    return day <= days;
}

uint32_t julianDay(int32_t month, int32_t day, int32_t year)
{
    if (year < 100)
        year += 1900;
    if (!isValidDate(month, day, year))
        return 0;
    int64_t m = month;
    int64_t y = year;
    if (m > 2) {
        m -= 3;
    } else {
        m += 9;
        y -= 1;
    }
    const int64_t c = y / 100;
    const int64_t ya = y - 100 * c;
    return static_cast<uint32_t>((146097 * c) / 4 + (1461 * ya) / 4 + (153 * m + 2) / 5 + day + 1721119);
}

// --- CmDate ---

CmDate::CmDate(int32_t day, const char* monthName, int32_t year) : day_(julianDay(monthIndex(monthName), day, year)) {}

CmDate::CmDate(int32_t dayOfYear, int32_t year)
    : day_(year == 0 ? kFirstDay + static_cast<uint32_t>(dayOfYear)
                     : julianDay(12, 31, year - 1) + static_cast<uint32_t>(dayOfYear))
{
}

void CmDate::setToToday()
{
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (!localtime_r(&now, &parts)) {
        now = 1;
        localtime_r(&now, &parts);
    }
    day_ = julianDay(parts.tm_mon + 1, parts.tm_mday, parts.tm_year + 1900);
}

int32_t CmDate::year() const
{
    int32_t m, d, y;
    monthDayYear(day_, m, d, y);
    return y;
}

int32_t CmDate::month() const
{
    int32_t m, d, y;
    monthDayYear(day_, m, d, y);
    return m;
}

int32_t CmDate::dayOfMonth() const
{
    int32_t m, d, y;
    monthDayYear(day_, m, d, y);
    return d;
}

int32_t CmDate::dayOfYear() const { return static_cast<int32_t>(day_ - julianDay(12, 31, year() - 1)); }

int32_t CmDate::weekDay() const { return static_cast<int32_t>(day_ % 7) + 1; }

int32_t CmDate::firstDayOfMonth(int32_t month) const
{
    if (month < 1 || month > 12)
        return 0;
    return kFirstDayOfMonth[month - 1] + (month > 2 && isLeap() ? 1 : 0);
}

CmDate CmDate::previous(int32_t wanted) const
{
    if (wanted < 1 || wanted > 7)
        return CmDate();
    int32_t back = (weekDay() - wanted + 7) % 7;
    if (back == 0)
        back = 7;
    return CmDate(day_ - static_cast<uint32_t>(back));
}

bool CmDate::getDateText(CmCString& text, int32_t style) const
{
    if (style < 0 || style > 2)
        return false;
    std::tm parts{};
    int32_t m, d, y;
    monthDayYear(day_, m, d, y);
    parts.tm_year = y - 1900;
    parts.tm_mon = m - 1;
    parts.tm_mday = d;
    parts.tm_wday = weekDay() % 7;
    parts.tm_yday = dayOfYear() - 1;
    const char* format = style == 2 ? "%A, %e %B %Y" : nl_langinfo_l(D_FMT, userLocale());
    return formatInUserLocale(text, format, parts);
}

int32_t CmDate::dayIndex(const char* name) { return indexOfName(name, kDayNames, 7); }
int32_t CmDate::monthIndex(const char* name) { return indexOfName(name, kMonthNames, 12); }
const char* CmDate::nameOfDay(int32_t index) { return index >= 1 && index <= 7 ? kDayNames[index - 1] : nullptr; }
const char* CmDate::nameOfMonth(int32_t index) { return index >= 1 && index <= 12 ? kMonthNames[index - 1] : nullptr; }

bool CmDate::isEqual(const CmObject* other) const
{
    if (other && other->isKindOf<CmDate>())
        return static_cast<const CmDate*>(other)->day_ == day_;
    return CmObject::isEqual(other);
}

int32_t CmDate::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf<CmDate>())
        return CmObject::compare(other);
    const uint32_t theirs = static_cast<const CmDate*>(other)->day_;
    return theirs == day_ ? 0 : (theirs < day_ ? 1 : -1);
}

int32_t CmDate::hash(int32_t tableSize) const
{
    return tableSize > 0 ? static_cast<int32_t>(day_ % static_cast<uint32_t>(tableSize)) : 0;
}

void CmDate::dump(std::ostream& out) const
{
    int32_t m, d, y;
    monthDayYear(day_, m, d, y);
    switch (out.iword(kDateFormIndex)) {
    case 0:
        out << kMonthNames[(m - 1 + 12) % 12] << ' ' << d << ", " << y;
        break;
    case 1:
        out << m << '/' << d << '/' << (y % 100);
        break;
    default:
        break;
    }
}

bool CmDate::readFrom(FArchive& archive) { return archive.stream->readULong(&day_); }
bool CmDate::writeTo(FArchive& archive) { return archive.stream->writeULong(day_); }
bool CmDate::store(FAttributes& attributes) { return attributes.setInt64("Julian", day_); }
bool CmDate::restore(FAttributes& attributes) { return attributes.getULong("Julian", &day_); }

std::ostream& CmDate::longForm(std::ostream& out)
{
    out.iword(kDateFormIndex) = 0;
    return out;
}

std::ostream& CmDate::numericForm(std::ostream& out)
{
    out.iword(kDateFormIndex) = 1;
    return out;
}

// --- CmTime ---

int32_t CmTime::zoneOffset()
{
    tzset();
    return static_cast<int32_t>(timezone);
}

CmTime::CmTime(int32_t hours, int32_t minutes, int32_t seconds)
    : seconds_(static_cast<uint32_t>(static_cast<int64_t>(hours) * 3600 + minutes * 60 + seconds + zoneOffset()))
{
}

CmTime::CmTime(const CmDate& date, int32_t hours, int32_t minutes, int32_t seconds)
{
    // The wall-clock time on that date, converted with the zone's own rules for that day.
    int32_t m, d, y;
    monthDayYear(date.getDayNumber(), m, d, y);
    std::tm parts{};
    parts.tm_year = y - 1900;
    parts.tm_mon = m - 1;
    parts.tm_mday = d;
    parts.tm_hour = hours;
    parts.tm_min = minutes;
    parts.tm_sec = seconds;
    parts.tm_isdst = -1;
    tzset();
    const std::time_t t = mktime(&parts);
    if (t == static_cast<std::time_t>(-1) && parts.tm_year != 69)
        seconds_ = fromDate(date, hours, minutes, seconds).seconds_;
    else
        seconds_ = static_cast<uint32_t>(static_cast<int64_t>(t) + kUnixEpoch);
}

CmTime::CmTime(const CmDate& date, const CmTime& timeOfDay)
    : CmTime(date, timeOfDay.hour(), timeOfDay.minute(), timeOfDay.second())
{
}

CmTime CmTime::fromDate(const CmDate& date, int32_t hours, int32_t minutes, int32_t seconds)
{
    const int64_t value = (static_cast<int64_t>(date.getDayNumber()) - CmDate::kFirstDay) * kSecondsPerDay +
                          static_cast<int64_t>(hours) * 3600 + minutes * 60 + seconds + zoneOffset();
    return CmTime(static_cast<uint32_t>(value));
}

void CmTime::setToNow()
{
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    tzset();
    localtime_r(&now, &parts);
    *this = CmTime(parts.tm_hour, parts.tm_min, parts.tm_sec);
}

bool CmTime::isDaylightSaving() const
{
    std::tm parts{};
    return localParts(seconds_, parts) && parts.tm_isdst > 0;
}

CmTime CmTime::localTime() const { return CmTime(static_cast<uint32_t>(seconds_ + localOffset(seconds_))); }

int32_t CmTime::hour() const { return static_cast<int32_t>(localTime().seconds_ % kSecondsPerDay / 3600); }
int32_t CmTime::minute() const { return static_cast<int32_t>(localTime().seconds_ % kSecondsPerDay % 3600 / 60); }

CmDate CmTime::toDate() const
{
    return CmDate(CmDate::kFirstDay + static_cast<uint32_t>(localTime().seconds_ / kSecondsPerDay));
}

bool CmTime::getTimeText(CmCString& text, bool withSeconds) const
{
    std::tm parts{};
    parts.tm_hour = hour();
    parts.tm_min = minute();
    parts.tm_sec = second();
    const char* localeFormat = nl_langinfo_l(T_FMT, userLocale());
    const std::string format = withSeconds ? std::string(localeFormat) : withoutSeconds(localeFormat);
    return formatInUserLocale(text, format.c_str(), parts);
}

void CmTime::getDurationText(CmCString& text, bool omitSecondsWithHours) const
{
    const int64_t s = seconds_;
    std::string result;
    if (s <= 60) {
        appendDurationPiece(result, s, gSecond, gSeconds);
    } else {
        const int64_t hours = s / 3600;
        const int64_t minutes = s % 3600 / 60;
        int64_t rest = s % 60;
        if (hours != 0) {
            if (omitSecondsWithHours)
                rest = 0;
            appendDurationPiece(result, hours, gHour, gHours);
            if (minutes != 0 || rest != 0)
                result += ", ";
        }
        if (minutes != 0) {
            appendDurationPiece(result, minutes, gMinute, gMinutes);
            if (rest != 0)
                result += ", ";
        }
        if (rest != 0)
            appendDurationPiece(result, rest, gSecond, gSeconds);
    }
    text.assign(result.c_str());
}

bool CmTime::isEqual(const CmObject* other) const
{
    if (other && other->isKindOf<CmTime>())
        return static_cast<const CmTime*>(other)->seconds_ == seconds_;
    return CmObject::isEqual(other);
}

int32_t CmTime::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf<CmTime>())
        return CmObject::compare(other);
    const uint32_t theirs = static_cast<const CmTime*>(other)->seconds_;
    return theirs == seconds_ ? 0 : (theirs < seconds_ ? 1 : -1);
}

int32_t CmTime::hash(int32_t tableSize) const
{
    return tableSize > 0 ? static_cast<int32_t>(seconds_ % static_cast<uint32_t>(tableSize)) : 0;
}

void CmTime::dump(std::ostream& out) const
{
    if (out.iword(kDateFlagIndex) == 1) {
        toDate().dump(out);
        out << ' ';
    }
    unsigned hours = static_cast<unsigned>(hour());
    char buffer[32];
    switch (out.iword(kTimeFormIndex)) {
    case 0: {
        const bool afternoon = hours >= 12;
        if (hours > 12)
            hours -= 12;
        std::snprintf(buffer, sizeof buffer, "%u:%02u:%02u ", hours, static_cast<unsigned>(minute()),
                      static_cast<unsigned>(second()));
        out << buffer << (afternoon ? "pm" : "am");
        break;
    }
    case 1:
        std::snprintf(buffer, sizeof buffer, "%u:%02u:%02u ", hours, static_cast<unsigned>(minute()),
                      static_cast<unsigned>(second()));
        out << buffer;
        break;
    default:
        break;
    }
}

bool CmTime::readFrom(FArchive& archive) { return archive.stream->readULong(&seconds_); }
bool CmTime::writeTo(FArchive& archive) { return archive.stream->writeULong(seconds_); }
bool CmTime::store(FAttributes& attributes) { return attributes.setInt64("Seconds", seconds_); }
bool CmTime::restore(FAttributes& attributes) { return attributes.getULong("Seconds", &seconds_); }

std::ostream& CmTime::twelveHours(std::ostream& out)
{
    out.iword(kTimeFormIndex) = 0;
    return out;
}

std::ostream& CmTime::twentyFourHours(std::ostream& out)
{
    out.iword(kTimeFormIndex) = 1;
    return out;
}

std::ostream& CmTime::withDate(std::ostream& out)
{
    out.iword(kDateFlagIndex) = 1;
    return out;
}

std::ostream& CmTime::withoutDate(std::ostream& out)
{
    out.iword(kDateFlagIndex) = 0;
    return out;
}
