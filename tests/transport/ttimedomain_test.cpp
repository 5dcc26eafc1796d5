// Time domains and times: conversion through seconds, interface references, both stored forms.
#include <gtest/gtest.h>

#include "frame/base/fclass.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "transport/ttime.h"
#include "transport/ttempotrack.h"

namespace {

// A constant tempo: 120 beats per minute, so 960 ticks a second.
class ConstantTempo : public TTempoTrack {
public:
    double musicalToSeconds(double ticks) const override { return ticks / 960.0; }
    double secondsToMusical(double seconds) const override { return seconds * 960.0; }
    CmObject* clone() const override { return new ConstantTempo(*this); }
};

class FourFour : public TSignatureTrack {
public:
    double getBarLength(double) const override { return 1920.0; }
    CmObject* clone() const override { return new FourFour(*this); }
};

TEST(TTimeDomain, ConvertsThroughSeconds)
{
    auto* tempo = new ConstantTempo;
    auto* signature = new FourFour;
    const TTimeDomain musical(tempo, signature);
    TTimeDomain frames;
    frames.setKind(TTimeDomain::kFrames25);
    TTimeDomain samples;
    samples.setKind(TTimeDomain::kSamples, 48000.0);

    EXPECT_DOUBLE_EQ(musical.convertValue(1920.0, TTimeDomain::seconds()), 2.0);
    EXPECT_DOUBLE_EQ(TTimeDomain::seconds().convertValue(2.0, musical), 1920.0);
    EXPECT_DOUBLE_EQ(frames.convertValue(50.0, samples), 96000.0);
    EXPECT_DOUBLE_EQ(samples.convertValue(48000.0, musical), 960.0);
    // 0 and equal domains pass unchanged.
    EXPECT_EQ(musical.convertValue(0.0, frames), 0.0);
    EXPECT_EQ(frames.convertValue(7.5, frames), 7.5);

    // Each domain holds its own reference to the interfaces.
    EXPECT_EQ(tempo->getRetainCount(), 2);
    {
        TTimeDomain copy(musical);
        EXPECT_EQ(tempo->getRetainCount(), 3);
        copy.setKind(TTimeDomain::kSeconds);
        EXPECT_EQ(tempo->getRetainCount(), 2);
        copy = musical;
        copy = copy;
        EXPECT_EQ(tempo->getRetainCount(), 3);
        EXPECT_TRUE(copy == musical);
    }
    EXPECT_EQ(tempo->getRetainCount(), 2);
    tempo->release();
    signature->release();
}

TEST(TTime, ComparesAndConvertsAcrossDomains)
{
    auto* tempo = new ConstantTempo;
    const TTimeDomain musical(tempo, nullptr);
    tempo->release();

    TTime bar(musical, 1920.0);
    const TTime twoSeconds(TTimeDomain::seconds(), 2.0);
    const TTime threeSeconds(TTimeDomain::seconds(), 3.0);
    EXPECT_TRUE(bar.isEqual(twoSeconds));
    EXPECT_TRUE(bar.isBefore(threeSeconds));
    EXPECT_TRUE(bar.isBeforeOrAt(twoSeconds));
    EXPECT_FALSE(bar.isAfter(twoSeconds));
    EXPECT_DOUBLE_EQ(bar.assign(threeSeconds), 2880.0);
    EXPECT_TRUE(bar.getDomain().isMusical());
    bar.setDomain(TTimeDomain::seconds());
    EXPECT_DOUBLE_EQ(bar.getValue(), 3.0);
    EXPECT_DOUBLE_EQ(TTime().getValue(), 0.0);
}

TEST(TTimeDomain, StoredFormsRoundTripAndRejectBadFactors)
{
    TTimeDomain samples;
    samples.setKind(TTimeDomain::kSamples, 44100.0);

    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(samples.write(writer));
        ASSERT_TRUE(TTimeDomain(TTimeDomain::kSeconds, 1.0).write(writer));
        ASSERT_TRUE(stream.writeInt32(TTimeDomain::kFrames25));
        ASSERT_TRUE(stream.writeDouble(-1.0)); // damaged: not a usable factor
    }
    stream.rewind();
    FObjectArchive reader(&stream, false);
    TTimeDomain first, second, third;
    ASSERT_TRUE(first.read(reader));
    EXPECT_TRUE(first == samples);
    ASSERT_TRUE(second.read(reader));
    EXPECT_EQ(second.getKind(), TTimeDomain::kSeconds);
    third.setKind(TTimeDomain::kFrames30);
    EXPECT_FALSE(third.read(reader));
    EXPECT_EQ(third.getKind(), TTimeDomain::kFrames30); // unchanged

    FAttributes attributes;
    ASSERT_TRUE(samples.store(attributes, "Domain"));
    TTimeDomain restored;
    ASSERT_TRUE(restored.restore(attributes, "Domain"));
    EXPECT_TRUE(restored == samples);
    EXPECT_FALSE(restored.restore(attributes, "Missing"));
}

} // namespace
