// What the device does besides playing blocks: direct monitoring, its settings program and its
// transport read as time code.
#include "enginefixture.h"

#include "vurovo/dummydriver.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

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

// The dummy device's inputs from its settings in the environment: files, and its outputs looped back.
class DummyInputSettings : public EngineFixture {
protected:
    void SetUp() override { vurovo::DummyDriver::setOutputSink(&keepOutputs, nullptr); }
    void open(const std::string& inputs, bool loopback)
    {
        ::setenv("VUROVO_DUMMY_INPUTS", inputs.c_str(), 1);
        ::setenv("VUROVO_DUMMY_LOOPBACK", loopback ? "1" : "0", 1);
        EngineFixture::SetUp();
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        ::unsetenv("VUROVO_DUMMY_INPUTS");
        ::unsetenv("VUROVO_DUMMY_LOOPBACK");
        vurovo::DummyDriver::setOutputSink(nullptr, nullptr);
    }
    // Waits until output `port` shows `value` at the end of a block.
    static bool outputReaches(int port, float value)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (lastOut[port].load() != value)
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return true;
    }
    // A stereo 16-bit WAVE file of `frames` frames holding the two values throughout.
    static std::vector<uint8_t> stereoWave(int frames, int16_t left, int16_t right)
    {
        std::vector<uint8_t> b;
        const auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
        const auto u16 = [&](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
        b.insert(b.end(), {'R', 'I', 'F', 'F'});
        u32(36 + 4 * uint32_t(frames));
        b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
        u32(16); u16(1); u16(2); u32(44100); u32(44100 * 4); u16(4); u16(16);
        b.insert(b.end(), {'d', 'a', 't', 'a'});
        u32(4 * uint32_t(frames));
        for (int i = 0; i < frames; ++i) {
            u16(uint16_t(left));
            u16(uint16_t(right));
        }
        return b;
    }
};

TEST_F(DummyInputSettings, filesFeedTheInputsAndTheOutputsLoopBackIntoTheOthers)
{
    const std::string file = "/tmp/vurovo-dummy-inputs-" + std::to_string(::getpid()) + ".wav";
    writeBytes(file, stereoWave(44100 * 30, 16384, -8192));
    open(file, true);
    ::unlink(file.c_str()); // read when the driver opened
    // Channel 0 monitors input 1 (the file's right channel) onto output 2; channel 1 monitors input 2,
    // which loops output 2 back, onto output 4.
    ASSERT_EQ(SM_setChannelInput(0, 1), 1);
    ASSERT_EQ(SM_setChannelBus(0, 2), 1);
    ASSERT_EQ(SM_setChannelInput(1, 2), 1);
    ASSERT_EQ(SM_setChannelBus(1, 4), 1);
    for (int c : {0, 1}) {
        SM_setParam(c, SM_PARAM_GAINS, 16384, 0, 0);
        ASSERT_EQ(SM_monitor(1, c), 1);
    }
    EXPECT_TRUE(outputReaches(2, -0.25f)) << lastOut[2].load();
    EXPECT_TRUE(outputReaches(4, -0.25f)) << lastOut[4].load();
}

TEST_F(DummyInputSettings, anInputFileThatCannotBePlayedIsRefusedWithItsName)
{
    const std::string file = "/tmp/vurovo-dummy-inputs-" + std::to_string(::getpid()) + ".txt";
    writeBytes(file, {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e', ' ', 'f', 'i', 'l', 'e'});
    ::setenv("VUROVO_DUMMY_INPUTS", file.c_str(), 1);
    ASSERT_EQ(SM_setZORBDriver("Dummy", 0), 1);
    SM_OpenRecord record{};
    record.channels = 2;
    EXPECT_EQ(SM_open(&record), 0);
    char error[256] = {};
    EXPECT_EQ(SM_getZORBError(error, sizeof error), 1);
    EXPECT_NE(std::string(error).find(file + "\" is not a WAVE file"), std::string::npos) << error;
    ::unlink(file.c_str());
    ::unsetenv("VUROVO_DUMMY_INPUTS");
    EngineFixture::SetUp(); // the fixture's engine for TearDown
}

} // namespace
