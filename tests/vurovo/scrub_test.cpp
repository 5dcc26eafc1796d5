// Scrubbing: the scrub channel moves toward its target at the set response, never faster than four
// times normal speed, playing the feeder's material at every position it passes, far targets and
// positions beyond 32 bits included.
#include "enginefixture.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>

using vurovotest::EngineFixture;

namespace {

class Scrubbing : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Only the renders move the scrub: the device's own blocks would move it between them.
        ASSERT_EQ(SM_suspendZORBDriver(), 1);
    }

public:
    static int feeder(int32_t from, int32_t to, int32_t channel) { return tableFeeder(from, to, channel); }
};

TEST_F(Scrubbing, followsItsTargetThroughTheFeedersMaterial)
{
    // The file's sample k is k / 32768, so the output shows the position the scrub plays.
    std::vector<int> ramp;
    for (int k = 0; k < 20000; ++k)
        ramp.push_back(k);
    writeBytes(path("ramp.raw"), pcm16(ramp));
    vurovotest::FeedEntry e;
    e.channel = 6;
    e.path = path("ramp.raw");
    e.length = 20000;
    addFeed(e);
    for (int c = 0; c < kChannels; ++c)
        SM_setParam(c, SM_PARAM_GAINS, c == 6 ? 16384 : 0, c == 6 ? 16384 : 0, 0);

    ASSERT_EQ(SM_scrubFeedStart(6, 1000, &EngineFixture::tableFeeder), 1);
    ASSERT_EQ(SM_setScrubResponse(0.25), 1);
    EXPECT_DOUBLE_EQ(SM_getScrubResponse(), 0.25);
    EXPECT_EQ(SM_scrubFeedSetTime(5000), 1000);
    auto out = render(0, 256 * 60);
    const auto position = [](float v) { return double(v) * 32768.0; };
    double last = 1000;
    for (size_t i = 0; i < out[0].size(); ++i) {
        const double p = position(out[0][i]);
        ASSERT_GE(p, last - 1e-3) << "a scrub toward a later target never goes back (sample " << i << ")";
        ASSERT_LE(p - last, 4.0 + 1e-3) << "faster than four times normal speed at sample " << i;
        ASSERT_LE(p, 5000.0 + 1e-3) << "past the target at sample " << i;
        last = p;
    }
    EXPECT_GT(last, 4990.0);
    // Backwards: the answer is where the scrub is now.
    const int now = SM_scrubFeedSetTime(2000);
    EXPECT_NEAR(now, 5000, 10);
    out = render(0, 256 * 60);
    EXPECT_LT(position(out[0].back()), 2010.0);
    EXPECT_GT(position(out[0].back()), 1999.0);
    EXPECT_LT(position(out[0][300]), position(out[0][100]));

    // Ended: the channel plays its material at the play position again.
    ASSERT_EQ(SM_scrubFeedEnd(), 1);
    out = render(300, 256);
    EXPECT_NEAR(position(out[0][0]), 300.0, 1e-3);
}

// The engine's scrub law replayed: each block covers `response` of the way to the target, at most four
// frames a sample, and a position plays the ramp's value there (the value k at frame k), interpolated
// in single precision as the engine does.
std::vector<float> expectedScrub(double& position, int64_t target, double response, int blocks, int block)
{
    std::vector<float> out;
    for (int b = 0; b < blocks; ++b) {
        const double speed = std::clamp((double(target) - position) * response / block, -4.0, 4.0);
        for (int i = 0; i < block; ++i) {
            position = std::max(0.0, position + speed);
            const double k = std::floor(position);
            const float t = static_cast<float>(position - k);
            const float a = static_cast<float>(k), next = static_cast<float>(k + 1);
            out.push_back(a + t * (next - a));
        }
    }
    return out;
}

TEST_F(Scrubbing, playsEveryPositionOnTheWayToAFarTarget)
{
    std::vector<float> ramp(400000);
    for (size_t k = 0; k < ramp.size(); ++k)
        ramp[k] = static_cast<float>(k);
    playFloats(6, ramp, "ramp.f32");
    for (int c = 0; c < kChannels; ++c)
        SM_setParam(c, SM_PARAM_GAINS, c == 6 ? 16384 : 0, 0, 0);
    ASSERT_EQ(SM_setScrubResponse(0.2), 1);
    const int block = SM_getBlockSize();
    struct Case { const char* name; int64_t from, to; };
    const Case cases[] = {{"94,000 frames back", 200000, 106000},
                          {"240,000 frames forward", 10000, 250000},
                          {"back to the start", 120000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SM_scrubFeedStart(6, c.from, &EngineFixture::tableFeeder), 1);
        SM_scrubFeedSetTime(c.to);
        const int blocks = 300;
        const auto out = render(0, blocks * block);
        double position = double(c.from);
        const auto expected = expectedScrub(position, c.to, 0.2, blocks, block);
        ASSERT_EQ(out[0].size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_FLOAT_EQ(out[0][i], expected[i]) << "sample " << i;
        EXPECT_EQ(SM_scrubFeedSetTime(-1), static_cast<int64_t>(position));
        ASSERT_EQ(SM_scrubFeedEnd(), 1);
    }
}

std::atomic<int64_t> lowestAsked{INT64_MAX};

int recordingFeeder(int32_t from, int32_t to, int32_t channel)
{
    lowestAsked.store(std::min<int64_t>(lowestAsked.load(), std::min(from, to)));
    return Scrubbing::feeder(from, to, channel);
}

TEST_F(Scrubbing, positionsBeyondThirtyTwoBitsKeepGoing)
{
    // About 17 hours into a session at 48 kHz: past what 32 bits hold. The feeder cannot name these
    // positions, so it is not asked (nor asked for wrapped ones) and the scrub plays silence.
    const int64_t far = 3000000000LL;
    ASSERT_EQ(SM_scrubFeedStart(6, far, &recordingFeeder), 1);
    EXPECT_EQ(SM_scrubFeedSetTime(far + 5000), far);
    const auto out = render(0, 40 * SM_getBlockSize());
    const int64_t now = SM_scrubFeedSetTime(-1);
    EXPECT_GT(now, far + 4000);
    EXPECT_LE(now, far + 5000);
    EXPECT_TRUE(std::all_of(out[0].begin(), out[0].end(), [](float v) { return v == 0.0f; }));
    EXPECT_GE(lowestAsked.load(), 0);
    ASSERT_EQ(SM_scrubFeedEnd(), 1);
}

} // namespace
