// Dates and times: day arithmetic, local time in a zone with daylight saving, texts and archive forms.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "frame/base/cmcstring.h"
#include "frame/base/cmtime.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "support/missingtool.h"

namespace {

// Runs a test in a fixed zone with daylight saving (central Europe), restoring the zone after it.
class LocalZone : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("TZ");
        saved_ = old ? old : "";
        hadZone_ = old != nullptr;
        ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        ::tzset();
    }
    void TearDown() override
    {
        if (hadZone_)
            ::setenv("TZ", saved_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string saved_;
    bool hadZone_ = false;
};

} // namespace

TEST(CmDate, DayArithmetic)
{
    struct Case {
        int32_t month, day, year;
        uint32_t dayNumber;
    };
    const Case cases[] = {
        {1, 1, 1901, 2415386}, {1, 1, 2000, 2451545}, {2, 29, 2000, 2451604}, {2, 29, 1900, 0},
        {1, 1, 6, 2417212},    {13, 1, 2000, 0},      {4, 31, 2001, 0},       {12, 31, 1999, 2451544},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(julianDay(c.month, c.day, c.year), c.dayNumber) << c.month << "/" << c.day << "/" << c.year;
        if (c.dayNumber) {
            const CmDate date(c.dayNumber);
            EXPECT_EQ(date.month(), c.month);
            EXPECT_EQ(date.dayOfMonth(), c.day);
            EXPECT_EQ(date.year(), c.year < 100 ? c.year + 1900 : c.year);
        }
    }
    const CmDate millennium(1, 1, 2000);
    EXPECT_EQ(millennium.weekDay(), 6);
    EXPECT_STREQ(millennium.weekDayName(), "Saturday");
    EXPECT_EQ(CmDate(60, 2000).getDayNumber(), CmDate(29, 2, 2000).getDayNumber());
    EXPECT_EQ(CmDate(0, 0).getDayNumber(), CmDate::kFirstDay);
    EXPECT_EQ(CmDate(1, 3, 2000).dayOfYear(), 61);
    EXPECT_EQ(CmDate(1, 1, 2000).firstDayOfMonth(3), 61);
    EXPECT_EQ(CmDate(1, 1, 2001).firstDayOfMonth(3), 60);
    EXPECT_EQ(CmDate(5, "january", 2006).getDayNumber(), CmDate(5, 1, 2006).getDayNumber());
}

TEST(CmDate, NamesAndPreviousWeekday)
{
    EXPECT_EQ(CmDate::dayIndex("sunday"), 7);
    EXPECT_EQ(CmDate::dayIndex("Sun"), 0);
    EXPECT_EQ(CmDate::monthIndex("DECEMBER"), 12);
    EXPECT_EQ(CmDate::nameOfMonth(13), nullptr);
    const CmDate sunday(2, 1, 2000);
    ASSERT_EQ(sunday.weekDay(), 7);
    EXPECT_EQ(sunday.previous("Sunday").getDayNumber(), sunday.getDayNumber() - 7);
    EXPECT_EQ(sunday.previous(6).getDayNumber(), sunday.getDayNumber() - 1);
    EXPECT_EQ(sunday.previous(9).getDayNumber(), 0u);
}

TEST(CmDate, OrderEqualityAndTextForms)
{
    const CmDate a(1, 1, 2000), b(2, 1, 2000), same(1, 1, 2000);
    EXPECT_TRUE(a.isEqual(&same));
    EXPECT_EQ(a.compare(&b), -1);
    EXPECT_EQ(b.compare(&a), 1);
    EXPECT_EQ(a.hash(7), static_cast<int32_t>(2451545 % 7));

    std::ostringstream out;
    CmDate(5, 1, 2006).dump(out);
    out << ' ' << CmDate::numericForm;
    CmDate(5, 1, 2006).dump(out);
    EXPECT_EQ(out.str(), "January 5, 2006 1/5/6");
    CmCString text;
    EXPECT_TRUE(a.getDateText(text, 0));
    EXPECT_GT(text.getLength(), 0);
    EXPECT_FALSE(a.getDateText(text, 3));
}

TEST_F(LocalZone, LocalTimesFollowTheZoneAndItsDaylightSaving)
{
    EXPECT_EQ(CmTime::zoneOffset(), -3600);
    const CmDate winter(15, 1, 2020), summer(15, 7, 2020);
    const CmTime noonWinter(winter, 12, 0, 0), noonSummer(summer, 12, 0, 0);
    EXPECT_FALSE(noonWinter.isDaylightSaving());
    EXPECT_TRUE(noonSummer.isDaylightSaving());
    EXPECT_EQ(noonWinter.hour(), 12);
    EXPECT_EQ(noonSummer.hour(), 12);
    EXPECT_EQ(noonSummer.minute(), 0);
    EXPECT_EQ(noonSummer.toDate().getDayNumber(), summer.getDayNumber());
    // Noon in summer is 10:00 universal time, in winter 11:00.
    EXPECT_EQ(noonSummer.getSeconds() % 86400, 10u * 3600);
    EXPECT_EQ(noonWinter.getSeconds() % 86400, 11u * 3600);
    EXPECT_EQ(CmTime::fromDate(summer, 12, 0, 0).getSeconds(), noonSummer.getSeconds() + 3600);

    const CmTime lateEvening(winter, 23, 30, 0);
    EXPECT_EQ(lateEvening.toDate().getDayNumber(), winter.getDayNumber()) << "the local date, not the universal one";

    const CmTime timeOfDay(9, 5, 7);
    EXPECT_EQ(timeOfDay.hour(), 9);
    EXPECT_EQ(timeOfDay.minute(), 5);
    EXPECT_EQ(timeOfDay.second(), 7);
}

TEST_F(LocalZone, TextOutputForms)
{
    const CmTime afternoon(CmDate(5, 1, 2006), 13, 5, 9);
    std::ostringstream out;
    afternoon.dump(out);
    out << '|' << CmTime::twentyFourHours;
    afternoon.dump(out);
    out << '|' << CmTime::withDate << CmDate::numericForm;
    afternoon.dump(out);
    EXPECT_EQ(out.str(), "1:05:09 pm|13:05:09 |1/5/6 13:05:09 ");
}

TEST(CmTime, DurationTexts)
{
    struct Case {
        uint32_t seconds;
        bool omitSeconds;
        const char* text;
    };
    const Case cases[] = {
        {0, false, "0 seconds"},        {1, false, "1 second"},
        {60, false, "60 seconds"},      {61, false, "1 minute, 1 second"},
        {3600, true, "1 hour"},         {3601, false, "1 hour, 1 second"},
        {3601, true, "1 hour"},         {7260, false, "2 hours, 1 minute"},
        {90061, false, "25 hours, 1 minute, 1 second"},
    };
    for (const auto& c : cases) {
        CmCString text;
        CmTime(c.seconds).getDurationText(text, c.omitSeconds);
        EXPECT_STREQ(text.getText(), c.text) << c.seconds;
    }
}

TEST(CmTime, ArchiveFormIsTheUnsignedValue)
{
    FMemoryStream stream;
    stream.swapBytes = 1;
    {
        FObjectArchive writer(&stream, true);
        CmTime time(0x01020304u);
        CmDate date(2451545u);
        ASSERT_TRUE(writer.writeEmbedded(time));
        ASSERT_TRUE(writer.writeEmbedded(date));
    }
    ASSERT_EQ(stream.getSize(), 8);
    EXPECT_EQ(std::string(stream.getBuffer(), 4), std::string("\x01\x02\x03\x04", 4));
    stream.rewind();
    FObjectArchive reader(&stream, false);
    CmTime time;
    CmDate date;
    ASSERT_TRUE(reader.readEmbedded(time));
    ASSERT_TRUE(reader.readEmbedded(date));
    EXPECT_EQ(time.getSeconds(), 0x01020304u);
    EXPECT_EQ(date.getDayNumber(), 2451545u);
}

TEST(CmTime, AttributeFormsAndAMissingKeyLeavesTheValue)
{
    FAttributes attributes;
    ASSERT_TRUE(CmDate(2451545u).store(attributes));
    ASSERT_TRUE(CmTime(123456u).store(attributes));
    CmDate date;
    CmTime time;
    EXPECT_TRUE(date.restore(attributes));
    EXPECT_TRUE(time.restore(attributes));
    EXPECT_EQ(date.getDayNumber(), 2451545u);
    EXPECT_EQ(time.getSeconds(), 123456u);
    FAttributes empty;
    EXPECT_FALSE(date.restore(empty));
    EXPECT_EQ(date.getDayNumber(), 2451545u);
}

TEST(CmDate, DayNumbersAndWeekdaysAgreeWithPythonsCalendar)
{
    // A spread of dates across the years the format holds, leap days and century years included.
    std::vector<CmDate> dates;
    for (int32_t year : {1901, 1904, 1999, 2000, 2001, 2024, 2037, 2100, 2400})
        for (auto [month, day] : {std::pair{1, 1}, {2, 28}, {2, 29}, {3, 1}, {7, 15}, {12, 31}})
            if (isValidDate(month, day, year))
                dates.emplace_back(day, month, year);
    std::string script = "import datetime\n";
    for (const CmDate& date : dates)
        script += "d=datetime.date(" + std::to_string(date.year()) + "," + std::to_string(date.month()) + "," +
                  std::to_string(date.dayOfMonth()) + ");print(d.toordinal()+1721425,d.isoweekday())\n";
    const std::string folder = std::getenv("OXBEAM_HOME");
    const std::string scriptPath = folder + "/dates.py";
    if (FILE* out = std::fopen(scriptPath.c_str(), "w")) {
        std::fputs(script.c_str(), out);
        std::fclose(out);
    }
    const char* python = ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    std::string output;
    if (FILE* pipe = ::popen((std::string(python) + " '" + scriptPath + "' 2>/dev/null").c_str(), "r")) {
        char line[128];
        while (std::fgets(line, sizeof line, pipe))
            output += line;
        ::pclose(pipe);
    }
    if (output.empty())
        SKIP_FOR_MISSING_TOOL() << "no python3";
    std::istringstream lines(output);
    for (const CmDate& date : dates) {
        uint32_t dayNumber = 0;
        int32_t weekDay = 0;
        ASSERT_TRUE(lines >> dayNumber >> weekDay);
        EXPECT_EQ(date.getDayNumber(), dayNumber) << date.year() << "-" << date.month() << "-" << date.dayOfMonth();
        EXPECT_EQ(date.weekDay(), weekDay) << date.year() << "-" << date.month() << "-" << date.dayOfMonth();
    }
}
