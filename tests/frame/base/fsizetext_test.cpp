// Size and duration texts.
#include <gtest/gtest.h>

#include <string>

#include "frame/base/cmcstring.h"
#include "frame/base/fsizetext.h"

namespace {

TEST(SizeText, ByteSizes)
{
    struct Case {
        double size;
        const char* text;
    };
    for (const Case& c : {Case{0, "0 Bytes"}, Case{1023.9, "1023 Bytes"}, Case{1024, "1024 Bytes"},
                          Case{1025, "1.00 KB"}, Case{1536, "1.50 KB"}, Case{1572864, "1.50 MB"},
                          Case{3.0 * 1024 * 1024 * 1024, "3.00 GB"}, Case{2048.0 * 1024 * 1024 * 1024, "2048.00 GB"},
                          Case{-0.5, "0 Bytes"}, Case{-1e30, "-1000000000000000019884624838656 Bytes"}}) {
        char buffer[64];
        EXPECT_EQ(formatByteSize(buffer, sizeof buffer, c.size), buffer);
        EXPECT_STREQ(buffer, c.text) << c.size;
    }
    // A short buffer gets what fits, terminated.
    char small[5] = {'x', 'x', 'x', 'x', 'x'};
    EXPECT_STREQ(formatByteSize(small, sizeof small, 1536), "1.50");
    EXPECT_EQ(formatByteSize(nullptr, 0, 1), nullptr);
    EXPECT_STREQ(getSizeUnitName(3), "MB");
    EXPECT_STREQ(getSizeUnitName(5), "");
}

TEST(SizeText, TimeSpans)
{
    struct Case {
        uint32_t seconds;
        bool padded;
        int32_t style;
        const char* text;
    };
    for (const Case& c : {Case{3725, false, 1, "1:02:05 h"}, Case{3725, true, 2, "01:02:05 hour"},
                          Case{7325, false, 2, "2:02:05 hours"}, Case{59, false, 2, "59 seconds"},
                          Case{1, false, 2, "1 second"}, Case{5, true, 0, "05"}, Case{65, false, 1, "1:05 m"},
                          Case{125, true, 2, "02:05 minutes"}, Case{0, false, 7, "0 s"},
                          Case{4294967295u, false, 0, "1193046:28:15"}}) {
        char buffer[64];
        EXPECT_STREQ(formatTimeSpan(buffer, sizeof buffer, c.seconds, c.padded, c.style), c.text)
            << c.seconds << " " << c.padded << " " << c.style;
    }
}

TEST(SizeText, DurationsAppendSpelledOutParts)
{
    struct Case {
        uint32_t seconds;
        bool dropSeconds;
        const char* text;
    };
    for (const Case& c : {Case{0, false, "0 seconds"}, Case{1, false, "1 second"}, Case{60, false, "60 seconds"},
                          Case{61, false, "1 minute, 1 second"}, Case{3600, false, "1 hour"},
                          Case{3601, false, "1 hour, 1 second"}, Case{3661, true, "1 hour, 1 minute"},
                          Case{3601, true, "1 hour"}, Case{90000, false, "25 hours"}, Case{7260, false, "2 hours, 1 minute"},
                          Case{125, true, "2 minutes, 5 seconds"}}) {
        CmCString text("Took ");
        formatDurationText(text, c.seconds, c.dropSeconds);
        EXPECT_EQ(std::string(text.getText()), std::string("Took ") + c.text) << c.seconds;
    }
}

} // namespace
