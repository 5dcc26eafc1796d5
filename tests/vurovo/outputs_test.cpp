// The outputs: pair gains, master mono, port order after SM_setPorts, and the peak meters of
// channels and outputs.
#include "enginefixture.h"


using vurovotest::EngineFixture;

namespace {

using Outputs = EngineFixture;

TEST_F(Outputs, pairGainsMasterMonoAndPortOrder)
{
    // Channel 0 plays 0.5 on the left only, channel 1 plays 0.25 to output pair 2/3.
    playFloats(0, std::vector<float>(512, 0.5f), "a.f32");
    playFloats(1, std::vector<float>(512, 0.25f), "b.f32");
    SM_setParam(0, SM_PARAM_GAINS, 16384, 0, 0);
    SM_setParam(1, SM_PARAM_GAINS, 16384, 8192, 0);
    ASSERT_EQ(SM_setChannelBus(1, 2), 1);
    SM_setParam(2, SM_PARAM_OUTPUT_GAINS, 8192, 32768, 2); // pair 2/3: half and double

    auto out = render(0, 256);
    EXPECT_FLOAT_EQ(out[0][10], 0.5f);
    EXPECT_FLOAT_EQ(out[1][10], 0.0f);
    EXPECT_FLOAT_EQ(out[2][10], 0.25f * 0.5f);
    EXPECT_FLOAT_EQ(out[3][10], 0.125f * 2.0f);

    SM_setParam(-1, SM_PARAM_MASTER_MONO, 1, 0, 0);
    out = render(0, 256);
    EXPECT_FLOAT_EQ(out[0][10], 0.25f);
    EXPECT_FLOAT_EQ(out[1][10], 0.25f);

    // Output positions follow the port list: position 0 now plays on hardware port 3.
    SM_setParam(-1, SM_PARAM_MASTER_MONO, 0, 0, 0);
    const int32_t ports[] = {0, 1, 3, 2, 1, 0};
    ASSERT_EQ(SM_setPorts(ports, 2, 4), 1);
    out = render(0, 256);
    EXPECT_FLOAT_EQ(out[3][10], 0.5f);
    EXPECT_FLOAT_EQ(out[2][10], 0.0f);
    EXPECT_FLOAT_EQ(out[1][10], 0.125f);
    EXPECT_FLOAT_EQ(out[0][10], 0.25f);
    int16_t active = 0;
    EXPECT_EQ(SM_getPortInfo(0, 5, nullptr, &active), 1);
    EXPECT_EQ(active, 0);
    const int32_t bad[] = {0, 99};
    EXPECT_EQ(SM_setPorts(bad, 1, 1), 0); // no such port: the list stays
    out = render(0, 256);
    EXPECT_FLOAT_EQ(out[3][10], 0.5f);
}

TEST_F(Outputs, metersHoldPeaksUntilReset)
{
    std::vector<float> x(1024, 0.1f);
    x[700] = -0.8f;
    playFloats(0, x, "x.f32");
    SM_setParam(0, SM_PARAM_GAINS, 8192, 4096, 0);
    SM_enableInputVu(1, 1);
    // A new session starts with every meter at zero.
    EXPECT_EQ(SM_getFloatVu(-1), 0.0f);
    render(0, 1024);
    // A channel meter shows the peak after its louder gain; an output meter what left the output.
    EXPECT_FLOAT_EQ(SM_getFloatVu(0), 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(SM_getFloatVu(-1), 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(SM_getFloatVu(-2), 0.8f * 0.25f);
    EXPECT_EQ(SM_getFloatVu(1), 0.0f); // its input is silent
    SM_resetVus();
    EXPECT_EQ(SM_getFloatVu(0), 0.0f);
    EXPECT_EQ(SM_getFloatVu(-1), 0.0f);
    render(0, 600);
    EXPECT_FLOAT_EQ(SM_getFloatVu(0), 0.1f * 0.5f);
}

} // namespace
