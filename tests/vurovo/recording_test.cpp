// Recording through the dummy driver into files of every record format and byte order, read back
// by Python; punching in and out, the record callback and the refusals of the record calls.
#include "enginefixture.h"

#include "vurovo/dummydriver.h"

#include <atomic>
#include <chrono>
#include <thread>

using vurovotest::EngineFixture;

namespace {

// Input port p carries (k * 7919 + p * 104729) mod 65536 - 32768 (units of 1/32768) at driver frame k,
// a sequence that check_recording.py recognises wherever a recording starts.
std::atomic<int64_t> inputFrame{0};

void sequenceInput(void*, float* const* inputs, int count, int frames)
{
    const int64_t k0 = inputFrame.fetch_add(frames);
    for (int p = 0; p < count; ++p)
        for (int i = 0; i < frames; ++i)
            inputs[p][i] = static_cast<float>(((k0 + i) * 7919 + p * 104729) % 65536 - 32768) / 32768.0f;
}

std::atomic<int64_t> callbackSamples[8];

int countRecorded(int32_t channel, const float*, int32_t count)
{
    if (channel >= 0 && channel < 8)
        callbackSamples[channel] += count;
    return 1;
}

struct Format {
    int format;
    int isFloat;
    int bigEndian;
    int bytes;
};

class Recording : public EngineFixture, public ::testing::WithParamInterface<Format> {
protected:
    void SetUp() override
    {
        vurovo::DummyDriver::setInputSource(&sequenceInput, nullptr);
        EngineFixture::SetUp();
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        vurovo::DummyDriver::setInputSource(nullptr, nullptr);
    }

    // A file that starts with a 44-byte header of the program's, which the engine must leave alone.
    std::string recordFile(const std::string& name)
    {
        std::vector<uint8_t> header;
        for (int i = 0; i < 44; ++i)
            header.push_back(uint8_t(i));
        writeBytes(path(name), header);
        return path(name);
    }
};

TEST_P(Recording, filesHoldTheExactInputSamples)
{
    const Format f = GetParam();
    ASSERT_EQ(SM_setRecordFormat(f.format, f.isFloat), 1);
    SM_setRecordReverseEndian(f.bigEndian);
    for (auto& n : callbackSamples)
        n = 0;
    SM_setRecordCallback(&countRecorded);

    // Channel 0 mono on input 0; channels 2 and 3 a stereo pair on inputs 4 and 5.
    ASSERT_EQ(SM_setChannelInput(0, 0), 1);
    ASSERT_EQ(SM_setStereo(2, 1), 1);
    ASSERT_EQ(SM_setChannelInput(2, 4), 1);
    const std::string mono = recordFile("mono.raw");
    const std::string stereo = recordFile("stereo.raw");
    ASSERT_EQ(SM_set_recfile(mono.c_str(), 44, 0), 1);
    ASSERT_EQ(SM_set_recfile(stereo.c_str(), 44, 2), 1);
    ASSERT_EQ(SM_record_enable(1, 0), 1);
    ASSERT_EQ(SM_record_enable(1, 2), 1);

    ASSERT_EQ(SM_startNow(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Channel 1 is not armed: it does not follow.
    EXPECT_EQ(SM_record(1, 0b111), 0b101);
    const int trigger = SM_getTrackRecordTriggerSamples(0);
    EXPECT_EQ(SM_getRecordTriggerSamples(), trigger);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(SM_record(0, 0b101), 0b101);
    SM_stop();
    EXPECT_GE(SM_get_samplepos(), trigger);

    std::string out;
    const std::string size = std::to_string(f.bytes);
    EXPECT_EQ(runCheck("check_recording.py",
                       {mono, "44", size, std::to_string(f.isFloat), std::to_string(f.bigEndian), "0"}, out), 0)
        << out;
    EXPECT_EQ(runCheck("check_recording.py",
                       {stereo, "44", size, std::to_string(f.isFloat), std::to_string(f.bigEndian), "4", "5"}, out),
              0)
        << out;
    // The callback saw every recorded sample, per engine channel.
    EXPECT_GT(callbackSamples[0].load(), 1000);
    EXPECT_EQ(callbackSamples[2].load(), callbackSamples[3].load());
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, Recording,
                         ::testing::Values(Format{2, 0, 0, 2}, Format{2, 0, 1, 2}, Format{3, 0, 0, 3},
                                           Format{3, 0, 1, 3}, Format{4, 0, 0, 4}, Format{4, 0, 1, 4},
                                           Format{4, 1, 0, 4}, Format{4, 1, 1, 4}),
                         [](const auto& info) {
                             const Format& f = info.param;
                             return std::to_string(f.bytes * 8) + (f.isFloat ? "float" : "int") +
                                    (f.bigEndian ? "BigEndian" : "LittleEndian");
                         });

using RecordCalls = EngineFixture;

TEST_F(RecordCalls, refusalsLeaveTheStateAsItWas)
{
    // No file: arming is refused; an unopenable path, a negative offset or a bad channel are refused.
    EXPECT_EQ(SM_record_enable(1, 0), 0);
    EXPECT_EQ(SM_set_recfile(path("no/such/folder/x.raw").c_str(), 0, 0), 0);
    EXPECT_EQ(SM_set_recfile(path("x.raw").c_str(), -1, 0), 0);
    EXPECT_EQ(SM_set_recfile(path("x.raw").c_str(), 0, kChannels), 0);
    EXPECT_EQ(SM_set_recfile(nullptr, 0, 0), 0);
    EXPECT_EQ(SM_setRecordFormat(5, 0), 0);
    EXPECT_EQ(SM_setRecordFormat(2, 1), 0);
    // Armed with a file but stopped: punching in is accepted and records nothing until playing.
    ASSERT_EQ(SM_set_recfile(path("x.raw").c_str(), 0, 1), 1);
    ASSERT_EQ(SM_record_enable(1, 1), 1);
    EXPECT_EQ(SM_record(1, 0b10), 0b10);
    // The file of a recording channel cannot be swapped under it.
    EXPECT_EQ(SM_set_recfile(path("y.raw").c_str(), 0, 1), 0);
    uint32_t words[SM_MAX_CHANNELS / 32] = {};
    words[0] = 0b11;
    EXPECT_EQ(SM_recordTracks(0, words), 1);
    EXPECT_EQ(words[0], 0b10u); // channel 0 was not recording
}

} // namespace
