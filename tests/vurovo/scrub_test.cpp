// Scrubbing: the scrub channel moves toward its target at the set response, never faster than four
// times normal speed, playing the feeder's material at the positions it passes.
#include "enginefixture.h"

#include <cmath>

using vurovotest::EngineFixture;

namespace {

using Scrubbing = EngineFixture;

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

} // namespace
