// The deck as the transport's client and clock: passive mode positions nothing but the parameter
// feeder, locates reset clock speeds a correction got wrong, the clock follower measures and
// clamps the engine's speed and never divides by nothing, and time code starts the transport a
// little after the received position.
#include "deckfixture.h"

#include <cmath>

#include "support/testlabels.h"
#include "frame/base/fmessage.h"
#include "transport/trefclock.h"
#include "vurovo/engine.h"

using decktest::DeckFixture;
using decktest::eventually;

OXBEAM_TEST_LABEL(threaded, "DeckTransport.*");

namespace {

class DeckTransport : public DeckFixture {
protected:
    void SetUp() override
    {
        DeckFixture::SetUp();
        ASSERT_TRUE(deck_->openPorts());
        // The tests measure the clock themselves: the transport's periodic call stays out.
        FMessage deactivate("ClockDeactivate");
        (void)deck_->handleMessage(deactivate);
    }

    TRefClock& clock() { return *transport_.getRefClock(); }
};

TTime seconds(double value) { return TTime(TTimeDomain::seconds(), value); }


} // namespace

TEST_F(DeckTransport, passiveModeNeitherStartsNorPositionsTheEngine)
{
    ASSERT_TRUE(deck_->locate(seconds(0.0)));
    EXPECT_EQ(SM_get_samplepos(), 0);
    ASSERT_TRUE(deck_->setMode(TTransportClient::kOffline));
    ASSERT_TRUE(deck_->locate(seconds(1.0)));
    EXPECT_EQ(deck_->getLocatedPosition(), 44100) << "the deck still knows where the transport is";
    EXPECT_EQ(SM_get_samplepos(), 0) << "the engine was not positioned";
    EXPECT_TRUE(deck_->start());
    EXPECT_FALSE(deck_->isRunning());

    ASSERT_TRUE(deck_->setMode(TTransportClient::kRealTime));
    ASSERT_TRUE(deck_->locate(seconds(1.0)));
    EXPECT_EQ(SM_get_samplepos(), 44100);
    EXPECT_TRUE(deck_->start());
    EXPECT_TRUE(deck_->isRunning());
    EXPECT_TRUE(deck_->stop());
    EXPECT_FALSE(deck_->isRunning());
}

TEST_F(DeckTransport, aLocateResetsOnlyASpeedOutsideItsBand)
{
    struct Case {
        double speed;
        double after;
    };
    for (const Case c : {Case{1.15, 1.15}, Case{0.85, 0.85}, Case{1.25, 1.0}, Case{0.75, 1.0}}) {
        clock().setRate(c.speed);
        ASSERT_TRUE(deck_->locate(seconds(0.5)));
        EXPECT_DOUBLE_EQ(clock().getRate(), c.after) << c.speed;
    }
}

TEST_F(DeckTransport, theClockFollowerSetsTheMeasuredSpeedWithinItsBounds)
{
    struct Case {
        double ratio;       // clock seconds per engine second since the reference
        double songOrigin;  // the song time at the reference
        double expected;    // the speed afterwards; NAN: unchanged
    };
    const Case cases[] = {
        {2.0, 0.0, 1.33},
        {0.5, 0.0, 0.66},
        {1.1, 0.0, 1.1},
        {1.0, 1e6, NAN}, // the engine has not reached the reference yet: nothing to divide by
    };
    ASSERT_TRUE(deck_->locate(seconds(0.0)));
    // Stopped, the engine's clock runs on while the song stands: nothing is measured.
    clock().setRate(1.0);
    clock().setReferenceOrigin(0.0);
    deck_->followClock(SM_getNanoSeconds() / 1e9 + 5.0);
    EXPECT_DOUBLE_EQ(clock().getRate(), 1.0);

    ASSERT_TRUE(deck_->start());
    ASSERT_TRUE(eventually([] { return SM_get_samplepos() > 0; })) << "the engine does not play";
    for (const Case& c : cases) {
        clock().setRate(1.0);
        // No block runs meanwhile, so the engine's position at the clock time stays put.
        SM_lockAudioProcessing(1);
        const double now = SM_getNanoSeconds() / 1e9 + 5.0;
        const double engineSeconds = SM_samplePosAtNanoSeconds(now * 1e9) / 44100.0;
        clock().setTimeOrigin(c.songOrigin);
        clock().setReferenceOrigin(now - c.ratio * (engineSeconds - c.songOrigin));
        deck_->followClock(now);
        SM_lockAudioProcessing(0);
        if (std::isnan(c.expected))
            EXPECT_DOUBLE_EQ(clock().getRate(), 1.0) << c.ratio;
        else
            EXPECT_NEAR(clock().getRate(), c.expected, 1e-9) << c.ratio;
    }

    // Less than a second of material after the located position: nothing is measured.
    SM_lockAudioProcessing(1);
    const double now = SM_getNanoSeconds() / 1e9;
    const int32_t position = int32_t(SM_samplePosAtNanoSeconds(now * 1e9));
    SM_lockAudioProcessing(0);
    ASSERT_TRUE(deck_->setMode(TTransportClient::kOffline)); // keeps the engine where it is
    ASSERT_TRUE(deck_->locate(seconds(position / 44100.0)));
    clock().setRate(1.0);
    clock().setReferenceOrigin(now - 100.0);
    clock().setTimeOrigin(0.0);
    deck_->followClock(now);
    EXPECT_DOUBLE_EQ(clock().getRate(), 1.0);
}

TEST_F(DeckTransport, timeCodeStartsTheTransportTwoThousandSamplesAfterTheReceivedPosition)
{
    deck_->setTimecodeRead(true);
    EXPECT_TRUE(deck_->isTimecodeRead());
    vurovo::Engine::get().timecodeReceived(44100, SM_FLAG_START);
    deck_->pollEngine();
    EXPECT_EQ(deck_->getSyncStatus(), "Lock");
    EXPECT_NEAR(transport_.getLocateTarget(), (44100 + 2000) / 44100.0, 1e-9);
    EXPECT_EQ(transport_.getRequestedState(), TGTransport::kRunning);

    vurovo::Engine::get().timecodeReceived(88200, SM_FLAG_STOP);
    deck_->pollEngine();
    EXPECT_EQ(deck_->getSyncStatus(), "Idle");
    EXPECT_EQ(transport_.getRequestedState(), TGTransport::kStopped);

    deck_->setTimecodeRead(false);
    EXPECT_EQ(deck_->getSyncStatus(), "Offline");
}
