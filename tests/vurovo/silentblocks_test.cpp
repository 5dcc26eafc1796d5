// Strips whose block is silent sit it out (no equaliser, sends, bus or meter work). What they leave
// out must be nothing: each mix is rendered twice, the second time with a marker insert on its
// strips that writes silence as -0.0, which the engine cannot tell from sound, so that there every
// strip runs its whole path. Both renders must agree to the bit, equaliser tails included.
#include "enginefixture.h"

#include <cstring>
#include <string>
#include <vector>

using vurovotest::EngineFixture;

namespace {

constexpr int kFrames = 44100;
constexpr int kBurst = 300;

// Passes every sample on, silence as -0.0.
void unsilence(SM_EffectRecord* record, float** in, float** out, int32_t frames)
{
    for (int c = 0; c < record->inputCount; ++c)
        for (int i = 0; i < frames; ++i)
            out[c][i] = in[c][i] == 0.0f ? -0.0f : in[c][i];
}

// Sounds on its own: a constant whatever comes in.
void constant(SM_EffectRecord*, float**, float** out, int32_t frames)
{
    for (int i = 0; i < frames; ++i)
        out[0][i] = 0.25f;
}

SM_EffectRecord monoInsert(SM_EffectProcess process)
{
    SM_EffectRecord record{};
    record.inputCount = record.outputCount = 1;
    record.flags = 0x10;
    record.processReplace = process;
    return record;
}

// A narrow peak at 1 kHz, +12 dB: it rings on long after its input fell silent.
template <typename SetParam>
void ringingBand(SetParam set)
{
    set(SM_PARAM_EQ_TYPE, 6553, 1, 1);
    set(SM_PARAM_EQ_GAIN, 16383 + 8191, 0, 1);
    set(SM_PARAM_EQ_FREQ, 1000, 0, 1);
    set(SM_PARAM_EQ_Q, 24000, 0, 1);
    set(SM_PARAM_EQ_BAND_ON, 1, 0, 1);
}

struct Mix {
    const char* name;
    int port;                  // the output pair it plays on (its left)
    bool submixer;             // channel 0 reaches the output through submixer 0's equaliser
    bool generator;            // channel 1 holds an insert that sounds on its own
};

class SilentBlocks : public EngineFixture, public ::testing::WithParamInterface<Mix> {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        std::vector<float> burst(kFrames, 0.0f);
        for (int i = 0; i < kBurst; ++i)
            burst[size_t(i)] = (i % 7 - 3) * 0.1f;
        playFloats(0, burst, "burst.f32");
    }
};

TEST_P(SilentBlocks, leaveOutOnlyWhatWouldHaveAddedNothing)
{
    const Mix& mix = GetParam();
    SM_EffectRecord marker = monoInsert(&unsilence);
    SM_EffectRecord generator = monoInsert(&constant);
    if (mix.submixer) {
        ASSERT_EQ(SM_addSubmixerChannel(0), 1);
        ASSERT_EQ(SM_setSubmixerChannelBus(0, mix.port), 1);
        SM_setParam(0, SM_PARAM_GAINS, 0, 0, 0); // only the send reaches an output
        ASSERT_EQ(SM_setChannelFxBus(0, 0, SM_getSubmixerChannelBusId(0)), 1);
        SM_setParam(0, SM_PARAM_SEND_LEVEL, 30000, 0, 0);
        SM_setParam(0, SM_PARAM_SEND_PRE, 1, 0, 0);
        SM_setParam(0, SM_PARAM_SEND_ON, 1, 0, 0);
        ringingBand([](int number, int value, int value2, int band) {
            SM_setSubmixerParam(0, number, value, value2, band);
        });
    } else {
        ASSERT_EQ(SM_setChannelBus(0, mix.port), 1);
        ringingBand([](int number, int value, int value2, int band) { SM_setParam(0, number, value, value2, band); });
    }
    if (mix.generator) {
        ASSERT_EQ(SM_setChannelBus(1, mix.port), 1);
        ASSERT_EQ(SM_setInsert(1, 0, &generator), 1);
    }

    const auto skipping = render(0, kFrames);
    ASSERT_EQ(SM_resetVus(), 1);
    const auto quiet = render(kFrames - 4096, 4096);
    const float channelMeter = SM_getFloatVu(0);
    const float outputMeter = SM_getFloatVu(-1 - mix.port);

    ASSERT_EQ(SM_setInsert(0, 0, &marker), 1);
    if (mix.submixer) {
        ASSERT_EQ(SM_setSubMixerInsert(0, 0, &marker), 1);
    }
    const auto whole = render(0, kFrames);

    const std::vector<float>& out = skipping[size_t(mix.port)];
    ASSERT_EQ(out.size(), whole[size_t(mix.port)].size());
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], whole[size_t(mix.port)][i]) << mix.name << ": sample " << i;
    // The tail goes on well after the burst, and the last stretch is exactly what stays on.
    EXPECT_NE(out[size_t(kBurst + 2048)], 0.0f) << mix.name;
    const float rest = mix.generator ? 0.25f : 0.0f;
    for (float v : quiet[size_t(mix.port)])
        ASSERT_EQ(v, rest) << mix.name;
    EXPECT_EQ(channelMeter, 0.0f) << mix.name << ": the silent channel's meter fell";
    EXPECT_EQ(outputMeter, rest) << mix.name;
}

INSTANTIATE_TEST_SUITE_P(Mixes, SilentBlocks,
                         ::testing::Values(Mix{"a channel's equaliser", 0, false, false},
                                           Mix{"a submixer's equaliser fed by a send", 2, true, false},
                                           Mix{"beside an insert that sounds alone", 0, false, true}),
                         [](const auto& info) { return std::string(info.param.submixer ? "submixer" :
                                                                   info.param.generator ? "generator" : "channel"); });

} // namespace
