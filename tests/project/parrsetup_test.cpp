// Project setup values: the settings defaults, the binary form of both class versions, and the
// attribute form, each with the checks it does or does not apply.
#include <gtest/gtest.h>

#include "frame/base/fcast.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "project/parrsetup.h"

namespace {

FDefaults* freshSection()
{
    FDefaultPool* pool = FDefaultPool::get();
    if (FDefaults* old = pool->getSection(PArrangeSetup::kDefaultsSection, 0, false))
        pool->removeSection(PArrangeSetup::kDefaultsSection, old);
    return pool->getSection(PArrangeSetup::kDefaultsSection, 0, true);
}

TEST(ArrangeSetup, SettingsDefaultsNeedTheRateAndAreChecked)
{
    FDefaults* section = freshSection();
    ASSERT_NE(section, nullptr);
    section->setInt("Frame Type", 3);
    section->setDouble("Length", 30.0);
    {
        FRef<PArrangeSetup> setup = FRef<PArrangeSetup>::adopt(new PArrangeSetup(true));
        EXPECT_EQ(setup->frameType, 5); // no rate: the built-in defaults stay
        EXPECT_DOUBLE_EQ(setup->length.getSeconds(), 600.0);
    }
    struct Case {
        double rate;
        int32_t size;
        float expectedRate;
        int32_t expectedSize;
    };
    const Case cases[] = {{10000.0, 16, 10000.0f, 16},
                          {1024000.0, 24, 1024000.0f, 24},
                          {9999.0, 32, 44100.0f, 24},
                          {1024001.0, 8, 44100.0f, 24}};
    for (const Case& c : cases) {
        section->setDouble("Sample Rate", c.rate);
        section->setInt("Sample Size", c.size);
        FRef<PArrangeSetup> setup = FRef<PArrangeSetup>::adopt(new PArrangeSetup(true));
        EXPECT_EQ(setup->sampleRate, c.expectedRate) << c.rate;
        EXPECT_EQ(setup->sampleSize, c.expectedSize) << c.size;
        EXPECT_EQ(setup->frameType, 3);
        EXPECT_DOUBLE_EQ(setup->length.getSeconds(), 30.0);
    }
    // What is saved as defaults comes back.
    FRef<PArrangeSetup> saved = FRef<PArrangeSetup>::adopt(new PArrangeSetup);
    saved->panLaw = 4;
    saved->displayOffset.setValue(-2.5);
    saved->saveAsDefaults();
    FRef<PArrangeSetup> fresh = FRef<PArrangeSetup>::adopt(new PArrangeSetup(true));
    EXPECT_EQ(fresh->panLaw, 4);
    EXPECT_DOUBLE_EQ(fresh->displayOffset.getSeconds(), -2.5);
    EXPECT_EQ(fresh->frameType, 5);
    freshSection();
}

TEST(ArrangeSetup, BinaryFormRoundTripsAndChecksRateAndSize)
{
    FRef<PArrangeSetup> setup = FRef<PArrangeSetup>::adopt(new PArrangeSetup);
    setup->start.setValue(12.0);
    setup->displayOffset.setValue(-3.0);
    setup->frameType = 7;
    setup->timeFormat = 10;
    setup->panLaw = 1;
    setup->recordFile = 1;
    setup->sampleSize = 32; // stored as it is, refused when read
    FMemoryStream stream;
    {
        FObjectArchive out(&stream, true);
        ASSERT_TRUE(out.writeObject(setup.get(), false));
    }
    stream.rewind();
    FObjectArchive in(&stream, false);
    FRef<PArrangeSetup> copy = FRef<PArrangeSetup>::adopt(fCast<PArrangeSetup>(in.readObject("PArrangeSetup", false)));
    ASSERT_TRUE(copy);
    EXPECT_DOUBLE_EQ(copy->start.getSeconds(), 12.0);
    EXPECT_DOUBLE_EQ(copy->displayOffset.getSeconds(), -3.0);
    EXPECT_EQ(copy->frameType, 7);
    EXPECT_EQ(copy->timeFormat, 10);
    EXPECT_EQ(copy->panLaw, 1);
    EXPECT_EQ(copy->recordFile, 1);
    EXPECT_EQ(copy->sampleSize, 24);
}

// An archive whose objects were written by the first class version.
class VersionZeroArchive : public FObjectArchive {
public:
    using FObjectArchive::FObjectArchive;
    int32_t getClassVersion(const char*) override { return 0; }
};

TEST(ArrangeSetup, FirstVersionReadsSixFieldsAndKeepsTheRest)
{
    FMemoryStream stream;
    {
        FObjectArchive out(&stream, true);
        const TTime start(TTimeDomain::seconds(), 1.0), length(TTimeDomain::seconds(), 20.0);
        ASSERT_TRUE(start.write(out) && length.write(out) && stream.writeInt32(2) && stream.writeInt32(1) &&
                    stream.writeFloat(48000.0f) && stream.writeInt32(24));
    }
    stream.rewind();
    VersionZeroArchive in(&stream, false);
    FRef<PArrangeSetup> setup = FRef<PArrangeSetup>::adopt(new PArrangeSetup);
    ASSERT_TRUE(setup->readFrom(in));
    EXPECT_DOUBLE_EQ(setup->length.getSeconds(), 20.0);
    EXPECT_EQ(setup->frameType, 2);
    EXPECT_EQ(setup->sampleRate, 48000.0f);
    EXPECT_DOUBLE_EQ(setup->displayOffset.getSeconds(), 0.0);
    EXPECT_EQ(setup->panLaw, 2);
    EXPECT_EQ(setup->recordFile, 0);

    // Cut short: a failure, not a half-read success.
    FMemoryStream shortStream;
    {
        FObjectArchive out(&shortStream, true);
        ASSERT_TRUE(TTime(TTimeDomain::seconds(), 1.0).write(out));
    }
    shortStream.rewind();
    FObjectArchive shortIn(&shortStream, false);
    EXPECT_FALSE(setup->readFrom(shortIn));
}

TEST(ArrangeSetup, AttributesRoundTripWithoutChecks)
{
    FRef<PArrangeSetup> setup = FRef<PArrangeSetup>::adopt(new PArrangeSetup);
    setup->sampleSize = 32;
    setup->sampleRate = 5.0f;
    setup->length.setValue(42.0);
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(setup->store(*attributes));
    FRef<PArrangeSetup> copy = FRef<PArrangeSetup>::adopt(new PArrangeSetup);
    ASSERT_TRUE(copy->restore(*attributes));
    EXPECT_EQ(copy->sampleSize, 32);
    EXPECT_EQ(copy->sampleRate, 5.0f);
    EXPECT_DOUBLE_EQ(copy->length.getSeconds(), 42.0);

    FRef<FAttributes> empty = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(copy->restore(*empty));
    EXPECT_EQ(copy->frameType, 0); // the formats read as 0 when missing
    EXPECT_EQ(copy->timeFormat, 0);
    EXPECT_EQ(copy->sampleSize, 32); // the rest stays
}

} // namespace
