// Times: display fields of every kind (drop-frame labels, film feet, wrapping hours, counts past
// 32 bits), arithmetic, and the binary form.
#include <gtest/gtest.h>

#include <vector>

#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "transport/ttime.h"

namespace {

TTime timeOf(int32_t kind, double value, double rate = 0.0)
{
    TTimeDomain domain;
    domain.setKind(kind, rate);
    return TTime(domain, value);
}

std::vector<int64_t> fieldsOf(const TTime& time)
{
    int64_t fields[TTimeFieldFormat::kMaxFields];
    time.splitFields(fields);
    return std::vector<int64_t>(fields, fields + time.getFieldFormat().fieldCount);
}

TEST(TTime, SplitsIntoTheFieldsOfItsKind)
{
    struct Case {
        int32_t kind;
        double value;
        std::vector<int64_t> fields;
    };
    const Case cases[] = {
        {TTimeDomain::kSeconds, 3723.5, {1, 2, 3, 500}},
        {TTimeDomain::kSeconds, -3723.5, {1, 2, 3, 500}},      // the magnitude
        {TTimeDomain::kSeconds, 90061.5, {1, 1, 1, 500}},      // 25 hours wrap at 24
        {TTimeDomain::kFrames25, 93087.5, {1, 2, 3, 12, 40}},  // 3723.5 s
        {TTimeDomain::kFrames2997Drop, 1800.0, {0, 1, 0, 2, 0}},
        {TTimeDomain::kFrames2997Drop, 17982.0, {0, 10, 0, 0, 0}},
        {TTimeDomain::kFrames2997Drop, 107892.0, {1, 0, 0, 0, 0}},
        {TTimeDomain::kFrames2997Drop, 3723.5 * 29.97, {1, 2, 3, 15, 24}},
        {TTimeDomain::kFilm16, 41.0, {1, 1}},
        {TTimeDomain::kFilm35, 96.0, {1, 8, 0}},
        {TTimeDomain::kSamples, 3723.5 * 44100.0, {164206350}},
        // 400 days in milliseconds is far past a 32-bit count.
        {TTimeDomain::kSeconds, 400.0 * 86400.0 + 3723.5, {1, 2, 3, 500}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fieldsOf(timeOf(c.kind, c.value, 44100.0)), c.fields) << c.kind << " " << c.value;
}

TEST(TTime, DropFrameLabelsRoundTripOnEveryRealFrame)
{
    // Two hours and a bit of real frames: every one comes back from its label.
    TTime frames = timeOf(TTimeDomain::kFrames2997Drop, 0.0);
    int64_t fields[TTimeFieldFormat::kMaxFields];
    for (int32_t frame = 0; frame < 2 * 107892 + 20000; ++frame) {
        frames.setValue(frame);
        frames.splitFields(fields);
        ASSERT_EQ(frames.joinFields(fields), double(frame)) << frame;
        // Labels 0 and 1 are skipped in every minute but each tenth.
        if (fields[2] == 0 && fields[4] == 0 && fields[1] % 10 != 0) {
            ASSERT_GE(fields[3], 2) << frame;
        }
    }
    // A label that is skipped maps to the frame before it.
    const int64_t skipped[TTimeFieldFormat::kMaxFields] = {0, 1, 0, 1, 0, 0};
    EXPECT_EQ(frames.joinFields(skipped), 1799.0);
}

TEST(TTime, JoinsFieldsBeyondTheirRangesAndPast32Bits)
{
    const TTime seconds = timeOf(TTimeDomain::kSeconds, 0.0);
    const int64_t ninetySeconds[TTimeFieldFormat::kMaxFields] = {0, 0, 90, 0, 0, 0};
    EXPECT_EQ(seconds.joinFields(ninetySeconds), 90.0);
    const int64_t manyHours[TTimeFieldFormat::kMaxFields] = {8760, 0, 0, 0, 0, 0};
    EXPECT_EQ(seconds.joinFields(manyHours), 8760.0 * 3600.0);
    const int64_t huge[TTimeFieldFormat::kMaxFields] = {INT64_MAX, INT64_MAX, 0, 0, 0, 0};
    EXPECT_GT(seconds.joinFields(huge), 0.0); // saturates, never wraps negative
}

TEST(TTime, ArithmeticConvertsTheOtherIntoItsDomain)
{
    TTime frames = timeOf(TTimeDomain::kFrames25, 50.0);
    const TTime second(TTimeDomain::seconds(), 1.0);
    EXPECT_DOUBLE_EQ(frames.plus(second), 75.0);
    EXPECT_DOUBLE_EQ(frames.minus(second), 25.0);
    EXPECT_DOUBLE_EQ(frames.modulo(TTime(TTimeDomain::seconds(), 0.6)), 5.0);
    EXPECT_DOUBLE_EQ(timeOf(TTimeDomain::kFrames25, -50.0).modulo(TTime(TTimeDomain::seconds(), 0.6)), -5.0);
    EXPECT_DOUBLE_EQ(frames.add(second), 75.0);
    EXPECT_DOUBLE_EQ(frames.subtract(second), 50.0);
    EXPECT_TRUE(timeOf(TTimeDomain::kFrames25, 1.0).isEqual(TTime(TTimeDomain::seconds(), 0.04)));
    EXPECT_DOUBLE_EQ(timeOf(TTimeDomain::kSamples, 48000.0, 48000.0).getSeconds(), 1.0);
}

TEST(TTime, BinaryFormIsValueKindAndFactor)
{
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(TTime(TTimeDomain::seconds(), 2.5).write(writer));
        ASSERT_TRUE(timeOf(TTimeDomain::kFrames25, 12.0).write(writer));
    }
    ASSERT_EQ(stream.getSize(), 40);
    stream.rewind();
    double value = 0.0;
    int32_t kind = 0;
    double factor = 0.0;
    ASSERT_TRUE(stream.readDouble(&value) && stream.readInt32(&kind) && stream.readDouble(&factor));
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(kind, TTimeDomain::kSeconds);
    EXPECT_EQ(factor, 1.0);

    FObjectArchive reader(&stream, false);
    TTime read;
    ASSERT_TRUE(read.read(reader));
    EXPECT_EQ(read.getDomain().getKind(), TTimeDomain::kFrames25);
    EXPECT_EQ(read.getValue(), 12.0);
    // A stream that ends inside a time leaves the time as it was.
    EXPECT_FALSE(read.read(reader));
    EXPECT_EQ(read.getValue(), 12.0);

    FAttributes attributes;
    ASSERT_TRUE(timeOf(TTimeDomain::kSamples, 96000.0, 48000.0).store(attributes));
    TTime restored;
    ASSERT_TRUE(restored.restore(attributes));
    EXPECT_EQ(restored.getValue(), 96000.0);
    EXPECT_EQ(restored.getSeconds(), 2.0);
}

} // namespace
