// Offline renders of known signals through gains, pan, the equaliser, sends, submixers and scheduled
// parameter changes, checked against numpy/scipy computations of the same graph.
#include "enginefixture.h"

#include <fstream>
#include <random>
#include <sstream>

using vurovotest::EngineFixture;

namespace {

std::vector<float> noise(int frames, unsigned seed, float level = 0.5f)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> d(-level, level);
    std::vector<float> x(static_cast<size_t>(frames));
    for (float& v : x)
        v = d(random);
    return x;
}

class MixRender : public EngineFixture {
protected:
    std::string save(const std::string& name, const std::vector<float>& samples)
    {
        writeFloats(path(name), samples);
        return "\"" + path(name) + "\"";
    }

    // Submixers 0 and 1 as a stereo pair, both playing on the output pair 2/3.
    static void addStereoSubmixerToOutputs2And3()
    {
        ASSERT_EQ(SM_addSubmixerChannel(0), 1);
        ASSERT_EQ(SM_addSubmixerChannel(1), 1);
        ASSERT_EQ(SM_setSubMixerStereo(0, 1), 1);
        ASSERT_EQ(SM_setSubmixerChannelBus(0, 2), 1);
        ASSERT_EQ(SM_setSubmixerChannelBus(1, 2), 1);
    }

    // The channel's send `slot` before the fader at `level` into send effect `effect`, whose return
    // is on at `returnLevel`.
    static void sendIntoEffect(int channel, int slot, int effect, int level, int returnLevel)
    {
        ASSERT_EQ(SM_setChannelFxBus(channel, slot, -1 - effect), 1);
        SM_setParam(channel, SM_PARAM_SEND_LEVEL, level, 0, slot);
        SM_setParam(channel, SM_PARAM_SEND_PRE, 1, 0, slot);
        SM_setParam(channel, SM_PARAM_SEND_ON, 1, 0, slot);
        SM_setParam(-1, SM_PARAM_FX_ON, 1, 0, effect);
        SM_setParam(-1, SM_PARAM_FX_LEVEL, returnLevel, 0, effect);
    }

    void check(const std::string& json)
    {
        const std::string scenario = path("scenario.json");
        std::ofstream(scenario) << json;
        std::string out;
        EXPECT_EQ(runCheck("check_render.py", {scenario}, out), 0) << out;
    }
};

TEST_F(MixRender, gainsAndPanOfMonoAndStereoChannels)
{
    // Channel gains are Q14 (16384 = unity) per side; a linked stereo pair sends left and right apart.
    struct Case { int channel; int left; int right; };
    const Case cases[] = {{0, 16384, 16384}, {1, 16384, 0}, {2, 0, 23170}, {3, 8192, 32767}, {4, 16384, 0}, {5, 0, 16384}};
    SM_setStereo(4, 1);
    std::ostringstream json;
    json << "{\"kind\":\"gains\",\"cases\":[";
    const int frames = 3000;
    for (const Case& c : cases) {
        // One channel sounds per render so each output pair shows one strip.
        clearFeed();
        for (int k = 0; k < kChannels; ++k)
            SM_setParam(k, SM_PARAM_GAINS, 0, 0, 0);
        SM_setParam(c.channel, SM_PARAM_GAINS, c.left, c.right, 0);
        const auto x = noise(frames, 7 + c.channel);
        if (c.channel == 5) {
            // The second channel of the pair plays the file's second channel.
            std::vector<float> stereo;
            for (float v : x) {
                stereo.push_back(0.25f);
                stereo.push_back(v);
            }
            writeFloats(path("stereo.f32"), stereo);
            vurovotest::FeedEntry e;
            e.channel = 4;
            e.length = frames;
            e.path = path("stereo.f32");
            e.sampleCode = 8;
            e.bits = 32;
            e.formatClass = 2;
            e.channels = 2;
            addFeed(e);
        } else {
            playFloats(c.channel, x, "in" + std::to_string(c.channel) + ".f32");
        }
        const auto out = render(0, frames);
        const std::string id = std::to_string(c.channel);
        json << (c.channel ? "," : "") << "{\"input\":" << save("x" + id, x) << ",\"gl\":" << c.left
             << ",\"gr\":" << c.right << ",\"left\":" << save("l" + id, out[0])
             << ",\"right\":" << save("r" + id, out[1]) << "}";
    }
    json << "]}";
    check(json.str());
}

TEST_F(MixRender, everyEqBandTypeFiltersAsTheEqWindowDesignsIt)
{
    // Type, gain, frequency and Q as the channel sends them (0..32767); the impulse response must be
    // the EQ window's design of the band (its formulas written out again in the check), filtered by
    // scipy, and have the same frequency response.
    struct Band { int type; int gain; int freq; int q; };
    const Band bands[] = {
        {0, 16383 + 8000, 1500, 5000},  // band pass
        {6553, 16383 + 6000, 2000, 3000}, // peak, +8.8 dB
        {6553, 8000, 300, 20000},         // peak cut, narrow
        {13107, 26000, 8000, 0},          // high shelf
        {19660, 5000, 200, 0},            // low shelf cut
        {26214, 16383, 400, 0},           // high pass
        {32767, 16383, 3000, 0},          // low pass
    };
    const int frames = 16384;
    std::vector<float> impulse(frames, 0.0f);
    impulse[0] = 1.0f;
    playFloats(0, impulse, "impulse.f32");
    std::ostringstream json;
    json << "{\"kind\":\"eq\",\"rate\":44100,\"cases\":[";
    int n = 0;
    for (const Band& b : bands) {
        SM_setParam(0, SM_PARAM_EQ_TYPE, b.type, 1, 1);
        SM_setParam(0, SM_PARAM_EQ_GAIN, b.gain, 0, 1);
        SM_setParam(0, SM_PARAM_EQ_FREQ, b.freq, 0, 1);
        SM_setParam(0, SM_PARAM_EQ_Q, b.q, 0, 1);
        SM_setParam(0, SM_PARAM_EQ_BAND_ON, 0, 0, 1);
        SM_setParam(0, SM_PARAM_EQ_BAND_ON, 1, 0, 1); // switching on starts from a clear history
        const auto out = render(0, frames);
        json << (n ? "," : "") << "{\"input\":" << save("impulse", impulse) << ",\"output\":"
             << save("eq" + std::to_string(n), out[0]) << ",\"type\":" << b.type << ",\"gain\":" << b.gain
             << ",\"freq\":" << b.freq << ",\"q\":" << b.q << "}";
        ++n;
    }
    json << "]}";
    check(json.str());
}

TEST_F(MixRender, sendsSubmixersAndEffectReturnsAddUp)
{
    const int frames = 5000;
    const auto x0 = noise(frames, 1);
    const auto x1 = noise(frames, 2);
    playFloats(0, x0, "x0.f32");
    playFloats(1, x1, "x1.f32");
    ASSERT_NO_FATAL_FAILURE(addStereoSubmixerToOutputs2And3());
    const int subBus = SM_getSubmixerChannelBusId(0);
    ASSERT_GE(subBus, 0);
    // A submixer may not feed itself or an earlier submixer: that would be a loop.
    EXPECT_EQ(SM_setSubmixerChannelBus(1, subBus), 0);

    const int g0l = 12000, g0r = 9000, g1l = 16384, g1r = 4000;
    const int send0 = 20000, send1 = 30000, fx1 = 25000;
    const int s0l = 16384, s0r = 0, s1l = 3000, s1r = 14000;
    SM_setParam(0, SM_PARAM_GAINS, g0l, g0r, 0);
    SM_setParam(1, SM_PARAM_GAINS, g1l, g1r, 0);
    ASSERT_EQ(SM_setChannelFxBus(0, 0, subBus), 1);
    SM_setParam(0, SM_PARAM_SEND_LEVEL, send0, 0, 0);
    SM_setParam(0, SM_PARAM_SEND_ON, 1, 0, 0);
    ASSERT_NO_FATAL_FAILURE(sendIntoEffect(1, 1, 1, send1, fx1));
    ASSERT_EQ(SM_setFxBus(1, 0), 1);
    SM_setSubmixerParam(0, SM_PARAM_GAINS, s0l, s0r, 0);
    SM_setSubmixerParam(1, SM_PARAM_GAINS, s1l, s1r, 0);

    const auto out = render(0, frames);
    std::ostringstream json;
    json << "{\"kind\":\"routing\",\"x0\":" << save("x0", x0) << ",\"x1\":" << save("x1", x1) << ",\"params\":{"
         << "\"g0l\":" << g0l << ",\"g0r\":" << g0r << ",\"g1l\":" << g1l << ",\"g1r\":" << g1r
         << ",\"send0\":" << send0 << ",\"send1\":" << send1 << ",\"fx1\":" << fx1 << ",\"s0l\":" << s0l
         << ",\"s0r\":" << s0r << ",\"s1l\":" << s1l << ",\"s1r\":" << s1r << "},\"outputs\":["
         << save("o0", out[0]) << "," << save("o1", out[1]) << "," << save("o2", out[2]) << ","
         << save("o3", out[3]) << "]}";
    check(json.str());
}

TEST_F(MixRender, anEffectReturnIntoASubmixerPlaysInTheSameBlock)
{
    // Channel 0 sends pre-fader into effect 2, whose return is routed into the stereo submixer pair
    // 0/1; the pair plays on outputs 2/3. The channel's own fader is closed, so only the return sounds.
    const int frames = 1000;
    const auto x = noise(frames, 4);
    playFloats(0, x, "x.f32");
    ASSERT_NO_FATAL_FAILURE(addStereoSubmixerToOutputs2And3());
    SM_setSubmixerParam(0, SM_PARAM_GAINS, 16384, 4096, 0);
    SM_setSubmixerParam(1, SM_PARAM_GAINS, 0, 8192, 0);
    SM_setParam(0, SM_PARAM_GAINS, 0, 0, 0);
    const int send = 24000, level = 20000;
    ASSERT_NO_FATAL_FAILURE(sendIntoEffect(0, 0, 2, send, level));
    ASSERT_EQ(SM_setFxBus(2, SM_getSubmixerChannelBusId(0)), 1);

    const auto out = render(0, frames);
    for (int i = 0; i < frames; ++i) {
        const double wet = double(x[size_t(i)]) * (send / 32767.0) * (level / 32767.0);
        ASSERT_NEAR(out[2][size_t(i)], wet * (16384 + 0) / 16384.0, 1e-6) << "sample " << i;
        ASSERT_NEAR(out[3][size_t(i)], wet * (4096 + 8192) / 16384.0, 1e-6) << "sample " << i;
        ASSERT_EQ(out[0][size_t(i)], 0.0f) << "sample " << i;
    }
}

TEST_F(MixRender, scheduledChangesTakeEffectAtTheirExactSample)
{
    // Times inside blocks, on a block boundary, two in one block, one before the render starts and
    // one from the parameter feeder's pass.
    const int frames = 4096;
    const auto x = noise(frames, 3);
    playFloats(0, x, "x.f32");
    SM_setParam(0, SM_PARAM_GAINS, 16384, 8192, 0);
    const int changes[][3] = {{100, 0, 16384}, {256, 16384, 16384}, {1000, 4096, 2048},
                              {1001, 12000, 13000}, {3333, 1, 32767}};
    for (const auto& c : changes)
        ASSERT_EQ(SM_scheduleParam(c[0], 0, SM_PARAM_GAINS, c[1], c[2], 0), 1);
    const auto out = render(0, frames);
    std::ostringstream json;
    json << "{\"kind\":\"schedule\",\"input\":" << save("x", x) << ",\"start\":[16384,8192],\"changes\":[";
    for (size_t i = 0; i < std::size(changes); ++i)
        json << (i ? "," : "") << "[" << changes[i][0] << "," << changes[i][1] << "," << changes[i][2] << "]";
    json << "],\"left\":" << save("l", out[0]) << ",\"right\":" << save("r", out[1]) << "}";
    check(json.str());
}

} // namespace
