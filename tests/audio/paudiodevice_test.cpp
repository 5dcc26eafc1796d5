// The audio device on the audio engine: rates the engine refuses leave it as it was, recordings
// take only the sizes the engine writes, and the record file type changes only to another valid one.
#include <gtest/gtest.h>

#include "audio/paudiodevice.h"
#include "frame/base/fref.h"

namespace {

TEST(AudioDevice, RatesTheEngineRefusesLeaveItsRate)
{
    FRef<PAudioDevice> device = FRef<PAudioDevice>::adopt(new PAudioDevice);
    ASSERT_EQ(device->setSampleRate(48000.0f), 1);
    EXPECT_EQ(device->getSampleRate(), 48000.0f);
    for (float refused : {0.0f, -44100.0f, 200000.0f, 1.0e9f})
        EXPECT_EQ(device->setSampleRate(refused), 0) << refused;
    EXPECT_EQ(device->getSampleRate(), 48000.0f);
    ASSERT_GT(device->getSampleRateCount(), 0);
    EXPECT_EQ(device->getSampleRateAt(device->getSampleRateCount()), 0);
}

TEST(AudioDevice, SampleSizesAndRecordFileTypes)
{
    FRef<PAudioDevice> device = FRef<PAudioDevice>::adopt(new PAudioDevice);
    struct Case {
        int32_t bits, answer, after;
    };
    const Case cases[] = {{24, 1, 24}, {20, 0, 24}, {32, 1, 32}, {8, 0, 32}, {16, 1, 16}};
    for (const Case& c : cases) {
        EXPECT_EQ(device->setBitsPerSample(c.bits), c.answer) << c.bits;
        EXPECT_EQ(device->getBitsPerSample(), c.after) << c.bits;
    }
    EXPECT_FALSE(device->setRecordFileType(PAudioDevice::kWave)) << "unchanged";
    EXPECT_FALSE(device->setRecordFileType(2));
    EXPECT_TRUE(device->setRecordFileType(PAudioDevice::kAiff));
    EXPECT_EQ(device->getRecordFileType(), PAudioDevice::kAiff);
}

} // namespace
