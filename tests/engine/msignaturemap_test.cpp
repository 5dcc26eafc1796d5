// Bar arithmetic: tick positions to bars and back over signature changes, snapping to bar lines,
// and positions at the ends of the 32-bit range.
#include <gtest/gtest.h>

#include <climits>

#include "engine/msignaturemap.h"

namespace {

struct BarCase {
    int32_t ticks;
    int32_t bar, beat, tick, barStart, next, signaturePosition;
    int16_t numerator, denominator;
};

void expectBars(const MSignatureMap& map, const std::vector<BarCase>& cases)
{
    for (const BarCase& c : cases) {
        TBarPosition p;
        ASSERT_TRUE(map.getBarPosition(c.ticks, p)) << c.ticks;
        EXPECT_EQ(p.bar, c.bar) << c.ticks;
        EXPECT_EQ(p.beat, c.beat) << c.ticks;
        EXPECT_EQ(p.tick, c.tick) << c.ticks;
        EXPECT_EQ(p.barStart, c.barStart) << c.ticks;
        EXPECT_EQ(p.nextSignature, c.next) << c.ticks;
        EXPECT_EQ(p.signaturePosition, c.signaturePosition) << c.ticks;
        EXPECT_EQ(p.numerator, c.numerator) << c.ticks;
        EXPECT_EQ(p.denominator, c.denominator) << c.ticks;
        // And back, wherever the position lies on the grid of its signature.
        EXPECT_EQ(map.getMusicalPosition(c.bar, c.beat, c.tick), c.ticks == INT32_MAX ? INT32_MAX - 1 : c.ticks)
            << c.ticks;
    }
}

constexpr int32_t kNone = msignature::kNoPosition;

TEST(MSignatureMap, BarLengths)
{
    struct Case {
        int32_t numerator, denominator;
        int64_t bar;
        bool valid;
    };
    const Case cases[] = {{4, 4, 1920, true}, {3, 4, 1440, true},  {6, 8, 1440, true},    {7, 8, 1680, true},
                          {0, 4, 1920, false}, {4, 0, 1920, false}, {4, 3840, 1920, false}, {-3, 4, 1920, false},
                          {1, 1920, 1, true},  {32767, 1, 32767LL * 1920, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(msignature::barLength(c.numerator, c.denominator), c.bar) << c.numerator << "/" << c.denominator;
        EXPECT_EQ(msignature::isValidSignature(c.numerator, c.denominator), c.valid);
    }
}

TEST(MSignatureMap, BarPositionsAndBack)
{
    // 4/4 from the start, with the ends of the 32-bit range (a bar start below it saturates).
    expectBars(MSignatureMap({{0, 4, 4}}), {
                                               {2400, 1, 1, 0, 1920, kNone, 0, 4, 4},
                                               {0, 0, 0, 0, 0, kNone, 0, 4, 4},
                                               {-100, -1, 3, 380, -1920, 0, 0, 4, 4},
                                               {-1920, -1, 0, 0, -1920, 0, 0, 4, 4},
                                               {INT32_MAX, 1118481, 0, 126, 2147483520, kNone, 0, 4, 4},
                                               {INT32_MIN, -1118482, 3, 352, INT32_MIN, 0, 0, 4, 4},
                                           });
    // 4/4, then 3/4 on a bar line.
    const MSignatureMap threeFour({{0, 4, 4}, {3840, 3, 4}});
    expectBars(threeFour, {
                              {3839, 1, 3, 479, 1920, 3840, 0, 4, 4},
                              {3840, 2, 0, 0, 3840, kNone, 3840, 3, 4},
                              {5280, 3, 0, 0, 5280, kNone, 3840, 3, 4},
                              {5770, 3, 1, 10, 5280, kNone, 3840, 3, 4},
                          });
    EXPECT_EQ(threeFour.getMusicalPosition(3, 1, 10), 5770);
    EXPECT_EQ(threeFour.getMusicalPosition(0, 9, 0), 4320); // beats beyond the bar add their ticks
    EXPECT_EQ(threeFour.getMusicalPosition(-2, 0, 0), -3840);

    // 6/8 off the bar line: the partial bar from 1920 to 2000 counts as none.
    const MSignatureMap sixEight({{0, 4, 4}, {2000, 6, 8}});
    expectBars(sixEight, {
                             {2000, 1, 0, 0, 2000, kNone, 2000, 6, 8},
                             {3440, 2, 0, 0, 3440, kNone, 2000, 6, 8},
                             {3700, 2, 1, 20, 3440, kNone, 2000, 6, 8},
                         });
    TBarPosition partial;
    ASSERT_TRUE(sixEight.getBarPosition(1999, partial));
    EXPECT_EQ(partial.bar, 1);
    EXPECT_EQ(partial.tick, 79);
    EXPECT_EQ(partial.nextSignature, 2000);

    // Bars far out: 64-bit arithmetic, saturated at the end of the range.
    const MSignatureMap big({{0, 32767, 1}});
    EXPECT_EQ(big.getMusicalPosition(100, 0, 0), INT32_MAX - 1);
    EXPECT_EQ(big.getMusicalPosition(-100, 0, 0), INT32_MIN);

    TBarPosition unused;
    EXPECT_FALSE(MSignatureMap({}).getBarPosition(0, unused));
    EXPECT_EQ(MSignatureMap({}).getMusicalPosition(1, 0, 0), kNone);
}

TEST(MSignatureMap, SnapsToBarLines)
{
    const MSignatureMap map({{0, 4, 4}, {3840, 3, 4}});
    struct Case {
        int32_t ticks, mode, tolerance, expected;
    };
    const Case cases[] = {
        {2900, 0, 0, 3840},    {2900, 1, 0, 1920},    {2900, 2, 1000, 1920}, {2900, 2, 900, 3840},
        {2880, 0, 0, 1920},    {2881, 0, 0, 3840},    {-5, 0, 0, 0},         {3840, 0, 0, 3840},
        {4600, 0, 0, 5280},    {4560, 0, 0, 3840},    {5000, 1, 0, 3840},    {5000, 7, 0, 3840},
        {INT32_MAX - 10, 2, 0, INT32_MAX - 1}, // the next bar line lies beyond the range
    };
    for (const Case& c : cases)
        EXPECT_EQ(map.snapToBar(c.ticks, c.mode, c.tolerance), c.expected) << c.ticks << " mode " << c.mode;
    // A signature without a bar length snaps to whole notes instead of dividing by zero.
    EXPECT_EQ(MSignatureMap({{0, 0, 0}}).snapToBar(2900, 0, 0), 3840);
    TBarPosition p;
    ASSERT_TRUE(MSignatureMap({{0, 3, 0}}).getBarPosition(2400, p));
    EXPECT_EQ(p.bar, 1);
}

} // namespace
