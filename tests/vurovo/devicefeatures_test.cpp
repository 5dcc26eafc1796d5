// What the device does besides playing blocks: direct monitoring, its settings program and its
// transport read as time code.
#include "enginefixture.h"

#include "vurovo/dummydriver.h"

#include <atomic>
#include <chrono>
#include <thread>

using vurovotest::EngineFixture;

namespace {

std::atomic<float> lastOut[8];
std::atomic<int> blocksPlayed{0};

// Input port n holds (n + 1) / 10; the outputs' last samples are kept.
void steadyInputs(void*, float* const* inputs, int count, int frames)
{
    for (int p = 0; p < count; ++p)
        std::fill_n(inputs[p], frames, (p + 1) / 10.0f);
}

void keepOutputs(void*, const float* const* outputs, int count, int frames)
{
    for (int p = 0; p < count && p < 8; ++p)
        lastOut[p].store(outputs[p][frames - 1]);
    blocksPlayed.fetch_add(1);
}

class EngineDevice : public EngineFixture {
protected:
    void SetUp() override
    {
        vurovo::DummyDriver::setInputSource(&steadyInputs, nullptr);
        vurovo::DummyDriver::setOutputSink(&keepOutputs, nullptr);
        EngineFixture::SetUp();
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        vurovo::DummyDriver::setOutputSink(nullptr, nullptr);
        vurovo::DummyDriver::setInputSource(nullptr, nullptr);
        vurovo::DummyDriver::setTransport(false, 0, false);
    }
    // Lets a few whole blocks pass, however long a loaded machine takes to play them, so that what
    // was set shows at the outputs: the block in progress may have started before the change.
    static void settle()
    {
        const int until = blocksPlayed.load() + 4;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (blocksPlayed.load() < until) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the device stopped playing blocks";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

TEST_F(EngineDevice, directMonitoringPassesTheInputInTheDeviceAndSilencesTheChannel)
{
    ASSERT_EQ(SM_setChannelInput(0, 2), 1); // hardware input 2 holds 0.3
    ASSERT_EQ(SM_monitor(1, 0), 1);
    settle();
    EXPECT_FLOAT_EQ(lastOut[0].load(), 0.3f); // the engine plays the input through the channel
    EXPECT_FLOAT_EQ(lastOut[2].load(), 0.0f);

    ASSERT_EQ(SM_canZORBMonitor(), 1);
    ASSERT_EQ(SM_setZORBMonitor(1), 1);
    settle();
    EXPECT_FLOAT_EQ(lastOut[0].load(), 0.0f);
    EXPECT_FLOAT_EQ(lastOut[2].load(), 0.3f); // input 2 straight to output 2

    // Routing follows: another input, then monitoring off.
    ASSERT_EQ(SM_setChannelInput(0, 4), 1);
    settle();
    EXPECT_FLOAT_EQ(lastOut[2].load(), 0.0f);
    EXPECT_FLOAT_EQ(lastOut[4].load(), 0.5f);
    ASSERT_EQ(SM_monitor(0, 0), 1);
    settle();
    EXPECT_FLOAT_EQ(lastOut[4].load(), 0.0f);

    // Direct monitoring off: the engine monitors again.
    ASSERT_EQ(SM_monitor(1, 0), 1);
    ASSERT_EQ(SM_setZORBMonitor(0), 1);
    settle();
    EXPECT_FLOAT_EQ(lastOut[4].load(), 0.0f);
    EXPECT_FLOAT_EQ(lastOut[0].load(), 0.5f);
}

TEST_F(EngineDevice, theDummyDeviceHasNoSettingsProgram)
{
    EXPECT_EQ(SM_callZORBControlPanel(), 0);
}

TEST_F(EngineDevice, theDevicesTransportIsReadAsTimeCode)
{
    const auto flagsAfter = [](auto change) {
        SM_error(nullptr);
        change();
        settle();
        return SM_error(nullptr) & (SM_FLAG_START | SM_FLAG_STOP | SM_FLAG_LOCATE_TIMECODE);
    };
    EXPECT_EQ(SM_setZORBTimeCodeRead(0, 1), 0); // no transport yet
    vurovo::DummyDriver::setTransport(true, 3000, false);
    EXPECT_EQ(SM_setZORBTimeCodeRead(1, 1), 0); // no other source
    ASSERT_EQ(SM_setZORBTimeCodeRead(0, 1), 1);
    settle();
    EXPECT_NE(SM_error(nullptr) & SM_FLAG_LOCATE_TIMECODE, 0); // the first state seen
    EXPECT_EQ(SM_getZORBTimeCode(), 3000);
    EXPECT_EQ(flagsAfter([] {}), 0); // nothing changed, nothing said
    EXPECT_EQ(flagsAfter([] { vurovo::DummyDriver::setTransport(true, 3000, true); }), SM_FLAG_START);
    EXPECT_EQ(flagsAfter([] { vurovo::DummyDriver::setTransport(true, 7000, false); }), SM_FLAG_STOP);
    EXPECT_EQ(flagsAfter([] { vurovo::DummyDriver::setTransport(true, 9000, false); }), SM_FLAG_LOCATE_TIMECODE);
    EXPECT_EQ(SM_getZORBTimeCode(), 9000);
    ASSERT_EQ(SM_setZORBTimeCodeRead(0, 0), 1);
    EXPECT_EQ(flagsAfter([] { vurovo::DummyDriver::setTransport(true, 100, true); }), 0);
}

TEST_F(EngineDevice, theRateMaskNamesTheTableRatesTheDriverRuns)
{
    const int32_t table[SM_SAMPLE_RATE_BITS] = SM_SAMPLE_RATE_TABLE;
    int32_t rate = 0;
    EXPECT_EQ(SM_getSampleRates(&rate, 1), 0xFF) << "the dummy device runs every rate of the table";
    for (int bit = 0; bit < SM_SAMPLE_RATE_BITS; ++bit) {
        ASSERT_EQ(SM_setSampleRate(table[bit]), 1) << table[bit];
        SM_getSampleRates(&rate, 0);
        EXPECT_EQ(rate, table[bit]);
    }
    EXPECT_EQ(table[0], 11025);
    EXPECT_EQ(table[3], 44100);
    EXPECT_EQ(table[7], 96000);
    ASSERT_EQ(SM_setSampleRate(44100), 1);
}

} // namespace
