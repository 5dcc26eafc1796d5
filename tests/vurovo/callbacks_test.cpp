// Inserts and the engine's callbacks: a replacing and an adding insert on a stereo pair, and the
// order of the per-block procedures around the mix (pre-channel procedures and processes first, the
// external process after the channels and sends, with the master buffers filled).
#include "enginefixture.h"

#include "vurovo/engine.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

using vurovotest::EngineFixture;

namespace {

void halve(SM_EffectRecord*, float** in, float** out, int32_t frames)
{
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
            out[c][i] = in[c][i] * 0.5f;
}

// Adds a constant to what it was given: as an adding insert its output replaces the channel.
void addOffset(SM_EffectRecord*, float** in, float** out, int32_t frames)
{
    for (int i = 0; i < frames; ++i)
        out[0][i] += in[0][i] + 0.125f;
}

using Callbacks = EngineFixture;

TEST_F(Callbacks, replacingAndAddingInsertsRunInSlotOrder)
{
    // Channels 2/3 a stereo pair with 0.5 and 0.25; left to output 0, right to output 1.
    std::vector<float> stereo;
    for (int i = 0; i < 512; ++i) {
        stereo.push_back(0.5f);
        stereo.push_back(0.25f);
    }
    writeFloats(path("pair.f32"), stereo);
    vurovotest::FeedEntry e;
    e.channel = 2;
    e.path = path("pair.f32");
    e.length = 512;
    e.sampleCode = 8;
    e.bits = 32;
    e.formatClass = 2;
    e.channels = 2;
    addFeed(e);
    ASSERT_EQ(SM_setStereo(2, 1), 1);
    SM_setParam(2, SM_PARAM_GAINS, 16384, 0, 0);
    SM_setParam(3, SM_PARAM_GAINS, 0, 16384, 0);

    SM_EffectRecord replacing{};
    replacing.inputCount = replacing.outputCount = 2;
    replacing.flags = 0x10;
    replacing.processReplace = &halve;
    SM_EffectRecord adding{};
    adding.inputCount = adding.outputCount = 1; // mono: the pair's second channel passes by
    adding.processAdd = &addOffset;
    ASSERT_EQ(SM_setInsert(2, 0, &replacing), 1);
    ASSERT_EQ(SM_setInsert(2, 1, &adding), 1);
    EXPECT_EQ(SM_setInsert(2, 8, &adding), 0); // no such slot

    auto out = render(0, 256);
    EXPECT_FLOAT_EQ(out[0][7], 0.5f * 0.5f + 0.125f);
    EXPECT_FLOAT_EQ(out[1][7], 0.25f * 0.5f);

    // Switched off with null: the dry signal again.
    ASSERT_EQ(SM_setInsert(2, 0, nullptr), 1);
    ASSERT_EQ(SM_setInsert(2, 1, nullptr), 1);
    out = render(0, 256);
    EXPECT_FLOAT_EQ(out[0][7], 0.5f);
    EXPECT_FLOAT_EQ(out[1][7], 0.25f);
}

// An insert that delays by 100 samples and says so.
struct DelayEffect {
    SM_EffectRecord record{};
    std::vector<float> line = std::vector<float>(100, 0.0f);
    size_t at = 0;
};

void delay100(SM_EffectRecord* record, float** in, float** out, int32_t frames)
{
    auto* effect = reinterpret_cast<DelayEffect*>(record);
    for (int i = 0; i < frames; ++i) {
        const float x = in[0][i];
        out[0][i] = effect->line[effect->at];
        effect->line[effect->at] = x;
        effect->at = (effect->at + 1) % effect->line.size();
    }
}

TEST_F(Callbacks, latencyCompensationLinesChannelsUpWithTheSlowestInserts)
{
    std::vector<float> impulse(1024, 0.0f);
    impulse[10] = 1.0f;
    playFloats(0, impulse, "a.f32");
    playFloats(1, impulse, "b.f32");
    SM_setParam(0, SM_PARAM_GAINS, 16384, 0, 0);
    SM_setParam(1, SM_PARAM_GAINS, 0, 16384, 0);
    DelayEffect effect;
    effect.record.inputCount = effect.record.outputCount = 1;
    effect.record.flags = 0x10;
    effect.record.initialDelay = 100;
    effect.record.processReplace = &delay100;
    ASSERT_EQ(SM_setInsert(0, 0, &effect.record), 1);
    const auto at = [](const std::vector<float>& x) {
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i] != 0.0f)
                return int(i);
        return -1;
    };
    auto out = render(0, 1024);
    EXPECT_EQ(at(out[0]), 110);
    EXPECT_EQ(at(out[1]), 10);
    ASSERT_EQ(SM_setInsertsLatencyCompensation(1), 1);
    out = render(0, 1024);
    EXPECT_EQ(at(out[0]), 110);
    EXPECT_EQ(at(out[1]), 110);
    ASSERT_EQ(SM_setInsertsLatencyCompensation(0), 1);
    SM_setInsert(0, 0, nullptr);
}

std::vector<char> calls;
float masterSeen = 0;
float* subBus = nullptr;

// Only the render's blocks count: the dummy driver's thread runs blocks between renders too.
bool rendering() { return vurovo::Engine::get().offline.load(); }

void preChannels()
{
    if (rendering())
        calls.push_back('p');
}
std::atomic<int> playingSeen{-1}, stoppedSeen{-1};

void process(int32_t playing)
{
    if (!rendering()) {
        stoppedSeen.store(playing);
        return;
    }
    playingSeen.store(playing);
    calls.push_back('r');
    // As a rendering application would: write a submixer's bus for this block.
    if (subBus)
        for (int i = 0; i < SM_getBlockSize(); ++i)
            subBus[i] = 0.375f;
    SM_setSubMixerChannelAccessed(0);
}
void external()
{
    if (!rendering())
        return;
    calls.push_back('x');
    if (const float* master = SM_getMasterBuffer(0))
        masterSeen = master[5];
}

TEST_F(Callbacks, blockProceduresRunInOrderAroundTheMix)
{
    playFloats(0, std::vector<float>(512, 0.25f), "x.f32");
    ASSERT_EQ(SM_addSubmixerChannel(0), 1);
    subBus = SM_getSubmixerChannelBus(0);
    ASSERT_NE(subBus, nullptr);
    ASSERT_EQ(SM_setSubmixerChannelBus(0, 2), 1);
    SM_setPreChannelsProc(&preChannels);
    ASSERT_EQ(SM_addProcess(&process), 1);
    ASSERT_EQ(SM_addProcess(&process), 1); // once only
    SM_setExternalProcess(&external);
    calls.clear();
    playingSeen = stoppedSeen = -1;
    const auto out = render(0, 512);
    // The dummy driver's own blocks, with the transport stopped, say so too.
    for (int wait = 0; wait < 200 && stoppedSeen.load() < 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    SM_setPreChannelsProc(nullptr);
    ASSERT_EQ(SM_removeProcess(&process), 1);
    EXPECT_EQ(SM_removeProcess(&process), 0);
    SM_setExternalProcess(nullptr);

    EXPECT_EQ(std::string(calls.begin(), calls.end()), "prxprx"); // two blocks of 256
    EXPECT_EQ(playingSeen.load(), 1);
    EXPECT_EQ(stoppedSeen.load(), 0);
    EXPECT_FLOAT_EQ(masterSeen, 0.25f); // the channels were mixed before the external process
    EXPECT_FLOAT_EQ(out[2][5], 0.375f); // the submixer played what the process wrote
    EXPECT_FLOAT_EQ(out[3][5], 0.375f);
}

// The export's pattern: the first progress call installs the output tap, which must hear every block.
std::vector<std::pair<int32_t, int32_t>> progressCalls;
int tappedFrames = 0;
int tappedBeforeFirstCall = -1;

void countTapped(void*, const float* const*, int, int frames)
{
    if (rendering())
        tappedFrames += frames;
}

int recordProgress(int32_t a, int32_t b)
{
    if (progressCalls.empty()) {
        tappedBeforeFirstCall = tappedFrames;
        vurovo::Engine::get().outputTap.store(&countTapped);
    }
    progressCalls.emplace_back(a, b);
    return progressCalls.size() < 3 ? 1 : 0; // stops after the second block
}

TEST_F(Callbacks, offlineProgressIsCalledBeforeTheFirstBlockAndCanStopTheRender)
{
    ASSERT_EQ(SM_suspendZORBDriver(), 1);
    progressCalls.clear();
    tappedFrames = 0;
    SM_OfflineRequest request{};
    request.progress = &recordProgress;
    request.firstFrame = 1000;
    request.endFrame = 1000 + 10 * 256;
    EXPECT_EQ(SM_processOffline(&request), 0) << "stopped by its progress callback";
    const std::vector<std::pair<int32_t, int32_t>> expected = {{1000, 0}, {1256, 0}, {1512, 0}, {-1, -1}};
    EXPECT_EQ(progressCalls, expected);
    EXPECT_EQ(tappedBeforeFirstCall, 0);
    EXPECT_EQ(tappedFrames, 512) << "the tap installed by the first call heard the first block";

    // Stopped before any block: nothing is rendered.
    progressCalls = {{0, 0}, {0, 0}};
    tappedFrames = 0;
    EXPECT_EQ(SM_processOffline(&request), 0);
    EXPECT_EQ(tappedFrames, 0);
    vurovo::Engine::get().outputTap.store(nullptr);
}

} // namespace
