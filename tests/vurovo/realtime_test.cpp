// The engine thread's rules under a busy mix: no allocation on the processing path, and a caller
// holding the processing lock costs silent blocks, never a wait; plus the transport's timing.
#include "allocationcounter.h"
#include "enginefixture.h"

#include "vurovo/dummydriver.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "support/eventually.h"
#include "support/testlabels.h"

using testsupport::eventually;
using vurovotest::EngineFixture;

namespace {


void halfGain(SM_EffectRecord*, float** in, float** out, int32_t frames)
{
    for (int i = 0; i < frames; ++i) {
        out[0][i] = in[0][i] * 0.5f;
        out[1][i] = in[1][i] * 0.5f;
    }
}

SM_EffectRecord insertEffect()
{
    SM_EffectRecord r{};
    r.inputCount = 2;
    r.outputCount = 2;
    r.flags = 0x10;
    r.processReplace = &halfGain;
    return r;
}

// Inside the block: run the submixers as the operator graph would, and move a gain at once.
void externalProcess()
{
    SM_processSubmixer(0, 1, SM_getBlockSize());
    SM_setParam(4, SM_PARAM_GAINS, 10000, 10000, 0);
}

// The parameter feeder schedules a change in the middle of every block it is asked about.
int paramFeeder(int32_t from, int32_t to)
{
    SM_scheduleParam(from + (to - from) / 2, 0, SM_PARAM_EQ_GAIN, (from / 64) % 32767, 0, 0);
    SM_setTimeStamp(-1);
    return 1;
}

int progress(int32_t, int32_t) { return 1; }

void noiseInput(void*, float* const* inputs, int count, int frames)
{
    for (int p = 0; p < count; ++p)
        for (int i = 0; i < frames; ++i)
            inputs[p][i] = std::sin(0.01f * float(i + p));
}

class RealTime : public EngineFixture {
protected:
    void SetUp() override
    {
        vurovo::DummyDriver::setInputSource(&noiseInput, nullptr);
        EngineFixture::SetUp();
        effect_ = insertEffect();
    }
    void TearDown() override
    {
        vurovotest::countEngineAllocations.store(false);
        EngineFixture::TearDown();
        vurovo::DummyDriver::setInputSource(nullptr, nullptr);
    }

    // Every kind of work the engine thread does at once.
    void buildBusyMix()
    {
        std::vector<int> tone;
        for (int k = 0; k < 4 * 44100; ++k)
            tone.push_back(int(8000 * std::sin(k * 0.03)));
        writeBytes(path("tone.raw"), pcm16(tone));
        for (int c = 0; c < kChannels; ++c) {
            vurovotest::FeedEntry e;
            e.channel = c;
            e.path = path("tone.raw");
            e.length = 4 * 44100;
            addFeed(e);
            for (int b = 0; b < 4; ++b) {
                SM_setParam(c, SM_PARAM_EQ_TYPE, b * 6553, 1, b);
                SM_setParam(c, SM_PARAM_EQ_GAIN, 20000, 0, b);
                SM_setParam(c, SM_PARAM_EQ_BAND_ON, 1, 0, b);
            }
            SM_setParam(c, SM_PARAM_SEND_LEVEL, 20000, 0, 0);
            SM_setParam(c, SM_PARAM_SEND_ON, 1, 0, 0);
            SM_setParam(c, SM_PARAM_SEND_LEVEL, 20000, 0, 1);
            SM_setParam(c, SM_PARAM_SEND_ON, 1, 0, 1);
        }
        SM_setStereo(2, 1);
        SM_setInsert(2, 0, &effect_);
        ASSERT_EQ(SM_addSubmixerChannel(0), 1);
        ASSERT_EQ(SM_addSubmixerChannel(1), 1);
        ASSERT_EQ(SM_setChannelFxBus(0, 1, SM_getSubmixerChannelBusId(0)), 1);
        SM_setParam(-1, SM_PARAM_FX_ON, 1, 0, 0);
        SM_setExternalProcess(&externalProcess);
        SM_setParamFeeder(&paramFeeder);
        SM_setChannelInput(1, 0);
        SM_monitor(1, 1);
        SM_enableInputVu(1, 1);
        writeBytes(path("take.raw"), {});
        ASSERT_EQ(SM_set_recfile(path("take.raw").c_str(), 0, 0), 1);
        ASSERT_EQ(SM_setChannelInput(0, 2), 1);
        ASSERT_EQ(SM_record_enable(1, 0), 1);
        ASSERT_EQ(SM_scrubFeedStart(6, 0, &EngineFixture::tableFeeder), 1);
        SM_scrubFeedSetTime(30000);
        // The feeder's material changed since it was installed: locating reads it again.
        ASSERT_EQ(SM_posit(0), 1);
    }

    SM_EffectRecord effect_{};
};

// Threaded or not, the same mix; the helpers share the rules of the engine thread.
class RealTimeThreading : public RealTime, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        RealTime::SetUp();
        if (GetParam() && SM_enableThreadedProcessing(1) != 1)
            GTEST_SKIP() << "one processor: no threaded processing here";
    }
    void TearDown() override
    {
        SM_enableThreadedProcessing(0);
        RealTime::TearDown();
    }
};

INSTANTIATE_TEST_SUITE_P(Threads, RealTimeThreading, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "threaded" : "oneThread"; });

OXBEAM_TEST_LABEL(threaded, "Threads/RealTimeThreading.theEngineThreadNeverAllocates/threaded");
TEST_P(RealTimeThreading, theEngineThreadNeverAllocates)
{
    buildBusyMix();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    vurovotest::engineAllocations.store(0);
    vurovotest::countEngineAllocations.store(true);
    SM_startNow();
    EXPECT_EQ(SM_record(1, 1), 1);
    for (int i = 0; i < 20; ++i) {
        SM_scheduleParam(SM_get_samplepos() + 300, 3, SM_PARAM_GAINS, 16384, 8000, 0);
        SM_click(i & 1, SM_get_samplepos() + 500);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    EXPECT_EQ(SM_record(0, 1), 1);
    SM_stop();
    EXPECT_GT(SM_get_samplepos(), 44100 / 10);
    EXPECT_GT(SM_getFloatVu(0), 0.0f);
    EXPECT_GT(SM_getFloatVu(1), 0.0f); // the monitored input
    EXPECT_GT(SM_getFloatVu(-1), 0.0f); // output position 0

    SM_OfflineRequest request{};
    request.progress = &progress;
    request.firstFrame = 1000;
    request.endFrame = 1000 + 44100;
    EXPECT_EQ(SM_processOffline(&request), 1);
    vurovotest::countEngineAllocations.store(false);
    EXPECT_EQ(vurovotest::engineAllocations.load(), 0);
}

OXBEAM_TEST_LABEL(threaded, "RealTime.threadedProcessingRendersTheSameSamplesAndCanBeAskedAndSwitched");
TEST_F(RealTime, threadedProcessingRendersTheSameSamplesAndCanBeAskedAndSwitched)
{
    if (SM_enableThreadedProcessing(-1) < 0)
        GTEST_SKIP() << "one processor: no threaded processing here";
    EXPECT_EQ(SM_enableThreadedProcessing(-1), 0);
    // Only the renders process: blocks the device played meanwhile would leave state in the filters.
    ASSERT_EQ(SM_suspendZORBDriver(), 1);
    buildBusyMix();
    SM_scrubFeedEnd();
    const auto single = render(0, 20000);
    // The same mix again in a new session (filters keep their state), now with helpers.
    EngineFixture::TearDown();
    EngineFixture::SetUp();
    ASSERT_EQ(SM_suspendZORBDriver(), 1);
    buildBusyMix();
    SM_scrubFeedEnd();
    ASSERT_EQ(SM_enableThreadedProcessing(1), 1);
    EXPECT_EQ(SM_enableThreadedProcessing(-1), 1);
    const auto threaded = render(0, 20000);
    ASSERT_EQ(SM_enableThreadedProcessing(0), 0);
    EXPECT_EQ(SM_enableThreadedProcessing(-1), 0);
    ASSERT_EQ(single.size(), threaded.size());
    for (size_t p = 0; p < single.size(); ++p)
        EXPECT_EQ(single[p], threaded[p]) << "output " << p; // bit for bit
    bool sound = false;
    for (float v : single[0])
        sound = sound || v != 0.0f;
    EXPECT_TRUE(sound);
}

TEST_F(RealTime, holdingTheProcessingLockSilencesBlocksWithoutBlockingTheEngine)
{
    buildBusyMix();
    SM_startNow();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    SM_lockAudioProcessing(1);
    SM_lockAudioProcessing(1); // nests
    const int held = SM_get_samplepos();
    SM_resetVus();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(SM_get_samplepos(), held);
    SM_lockAudioProcessing(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(SM_get_samplepos(), held);
    EXPECT_EQ(SM_getFloatVu(-1), 0.0f);
    SM_lockAudioProcessing(0);
    SM_lockAudioProcessing(0); // one release too many is ignored
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_GT(SM_get_samplepos(), held);
    SM_stop();
}

TEST_F(RealTime, startAtWaitsForItsTimeAndThePositionFollowsTheClock)
{
    SM_Reference reference{};
    SM_set_reference(&reference);
    ASSERT_EQ(SM_posit(5000), 1);
    EXPECT_EQ(__atomic_load_n(&reference.position, __ATOMIC_RELAXED), 5000);
    const double start = SM_getNanoSeconds() + 150e6;
    ASSERT_EQ(SM_startAt(start), 1);
    // Until its time the position stays (the check stops a block short of it). The position is read
    // before the clock, so that a reading taken early enough is never one the test was held over.
    for (;;) {
        const int position = SM_get_samplepos();
        if (SM_getNanoSeconds() >= start - 10e6)
            break;
        EXPECT_EQ(position, 5000);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    while (SM_getNanoSeconds() < start + 100e6)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double rate = 44100 / 1e9;
    const int block = SM_getBlockSize();
    // Never ahead of the clock by more than the block in progress (the clock read after the position).
    const int now = SM_get_samplepos();
    EXPECT_LE(now, 5000 + (SM_getNanoSeconds() - start) * rate + 2 * block);
    // The position follows the clock: over a tenth of a second in which the driver's thread gets to
    // run it moves at least half as far as the clock. A loaded machine may hold the thread back (the
    // driver then restarts its clock rather than race to catch up), so some tenth must show it.
    EXPECT_TRUE(eventually([&] {
        const double t1 = SM_getNanoSeconds();
        const int p1 = SM_get_samplepos();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const int p2 = SM_get_samplepos();
        const double t2 = SM_getNanoSeconds();
        EXPECT_LE(p2, 5000 + (t2 - start) * rate + 2 * block);
        return p2 - p1 > (t2 - t1) * rate / 2;
    }));
    // The estimate and the published position agree with the position itself, read in a moment in
    // which no block ended (the position stood still around the other readings); the estimate
    // follows the clock, so a driver held back behind it shows only once it keeps time again.
    EXPECT_TRUE(eventually([&] {
        const int before = SM_get_samplepos();
        const double estimate = SM_samplePosAtNanoSeconds(SM_getNanoSeconds());
        const int published = __atomic_load_n(&reference.position, __ATOMIC_RELAXED);
        const int after = SM_get_samplepos();
        return before == after && std::abs(estimate - after) <= 4 * block && std::abs(published - after) <= 2 * block;
    }));
    SM_stop();
    SM_set_reference(nullptr);
}

TEST_F(RealTime, clicksSoundAtTheirSampleAndCanBeCancelled)
{
    SM_setClickVolume(127);
    ASSERT_EQ(SM_click(0, 1000), 1);
    ASSERT_EQ(SM_click(1, 3000), 1);
    auto out = render(0, 4096);
    const auto firstSound = [](const std::vector<float>& x) {
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i] != 0.0f)
                return int(i);
        return -1;
    };
    // The tone starts at its sample (its first value is sin 0 = 0) on both main outputs.
    EXPECT_EQ(firstSound(out[0]), 1001);
    EXPECT_EQ(firstSound(out[1]), 1001);
    EXPECT_NE(out[0][3001], out[0][3001 - 2000]); // the low click differs from the high one
    ASSERT_EQ(SM_click(0, 1000), 1);
    ASSERT_EQ(SM_click(-1, 0), 1);
    out = render(0, 2048);
    EXPECT_EQ(firstSound(out[0]), -1);
}

TEST(RealTimeLibrary, threadMarksNeedNoDynamicThreadStorage)
{
    // A library loaded with dlopen reaches general-dynamic thread-locals through __tls_get_addr, which
    // allocates a thread's block on its first access: in a new audio thread's first block. Every
    // thread-local of ours is initial-exec, so the library imports no such call.
    std::string symbols;
    ASSERT_EQ(vurovotest::runProgram({"nm", "-D", "--undefined-only", VUROVO_LIBRARY}, symbols), 0) << symbols;
    EXPECT_EQ(symbols.find("__tls_get_addr"), std::string::npos) << symbols;
}

} // namespace
