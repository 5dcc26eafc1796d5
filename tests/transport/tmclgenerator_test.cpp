// The MIDI clock generator on a loopback port: Song Position Pointer, Start or Continue, Timing
// Clocks every 20 ticks with their look-ahead and 1 ms lead, Stop, the always-start bar alignment
// and offline silence, decoded by an independent decoder.
#include <gtest/gtest.h>

#include "midisyncdecoder.h"
#include "synctimeline.h"
#include "transport/tmclgenerator.h"

using syncdecode::Kind;

namespace {

struct MclFixture : ::testing::Test {
    FixedTimeline timeline;
    PMidiLoopback port;
    TMCLGenerator generator{timeline, port.getOutput()};
    void TearDown() override { TMCLGenerator::setAlwaysStart(false); }
    double clockOfTicks(double ticks) const { return timeline.clockTimeOfTicks(ticks); }
};

TEST_F(MclFixture, FromTheTopSendsPointerStartClocksAndStop)
{
    generator.locateTicks(0.0);
    timeline.now = clockOfTicks(0.0);
    ASSERT_TRUE(generator.start());
    auto messages = syncdecode::decode(port);
    ASSERT_GE(messages.size(), 4u);
    EXPECT_EQ(messages[0].kind, Kind::SongPosition);
    EXPECT_EQ(messages[0].value, 0);
    EXPECT_DOUBLE_EQ(messages[0].time, -1.0); // no clock yet: at once
    EXPECT_EQ(messages[1].kind, Kind::Start);
    EXPECT_DOUBLE_EQ(messages[1].time, clockOfTicks(0.0));

    // Clocks up to now + 120 ticks + 0.25 s, the first exact and the rest 1 ms early.
    const double window = timeline.secondsOfTicks(120.0) + TMCLGenerator::kLookAhead;
    size_t clocks = 0;
    for (size_t i = 2; i < messages.size(); ++i) {
        ASSERT_EQ(messages[i].kind, Kind::Clock);
        const double exact = clockOfTicks(20.0 * static_cast<double>(clocks));
        EXPECT_NEAR(messages[i].time, clocks == 0 ? exact : exact - 0.001, 1e-9) << i;
        EXPECT_LE(messages[i].time, timeline.now + window);
        ++clocks;
    }
    EXPECT_GT(clockOfTicks(20.0 * static_cast<double>(clocks)), timeline.now + window);

    // The periodic top-up continues the grid with no gap and no repeat.
    const double before = generator.getNextClockTick();
    timeline.now += 0.2;
    generator.onTransportTime(TMCLGenerator::kTagPeriodic, 0.0);
    messages = syncdecode::decode(port);
    const size_t firstOfBatch = 2 + clocks;
    ASSERT_GT(messages.size(), firstOfBatch);
    EXPECT_DOUBLE_EQ(messages[firstOfBatch].time, clockOfTicks(before));

    const double last = generator.getLastClockTime();
    ASSERT_TRUE(generator.stop());
    messages = syncdecode::decode(port);
    EXPECT_EQ(messages.back().kind, Kind::Stop);
    EXPECT_DOUBLE_EQ(messages.back().time, last);
}

TEST_F(MclFixture, LocateMidSongRoundsUpToASixteenthAndContinues)
{
    generator.locateTicks(1000.0);
    EXPECT_DOUBLE_EQ(generator.getNextClockTick(), 1080.0);
    timeline.now = clockOfTicks(1000.0);
    ASSERT_TRUE(generator.start());
    const auto messages = syncdecode::decode(port);
    ASSERT_GE(messages.size(), 4u);
    EXPECT_EQ(messages[0].kind, Kind::SongPosition);
    EXPECT_EQ(messages[0].value, 9);
    EXPECT_EQ(port.at(0).bytes[1], 0x09);
    EXPECT_EQ(port.at(0).bytes[2], 0x00);
    EXPECT_EQ(messages[1].kind, Kind::Continue);
    EXPECT_DOUBLE_EQ(messages[1].time, clockOfTicks(1080.0));
    EXPECT_DOUBLE_EQ(messages[2].time, clockOfTicks(1080.0));
    EXPECT_NEAR(messages[3].time, clockOfTicks(1100.0) - 0.001, 1e-9);
}

TEST_F(MclFixture, SongPositionPointerWrapsAtFourteenBits)
{
    struct Case {
        double sixteenths;
        int expected;
    };
    for (const Case c : {Case{16383, 16383}, Case{16384, 0}, Case{16385 + 128, 129}}) {
        port.clear();
        generator.locateTicks(c.sixteenths * 120.0);
        const auto messages = syncdecode::decode(port);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].value, c.expected) << c.sixteenths;
    }
}

TEST_F(MclFixture, AlwaysStartAlignsToABarAndSendsNoPointer)
{
    TMCLGenerator::setAlwaysStart(true);
    struct Case {
        double locateTo;
        double expected;
    };
    // On the second beat of bar 2: that bar; between beats: the next bar; on a downbeat: itself.
    for (const Case c : {Case{1920.0 + 480.0, 1920.0}, Case{1920.0 + 500.0, 3840.0}, Case{0.0, 0.0}}) {
        port.clear();
        generator.locateTicks(c.locateTo);
        EXPECT_DOUBLE_EQ(generator.getNextClockTick(), c.expected) << c.locateTo;
        EXPECT_EQ(port.size(), 0);
    }
    timeline.hasSignature = false;
    generator.locateTicks(700.0);
    EXPECT_DOUBLE_EQ(generator.getNextClockTick(), 700.0);

    generator.locateTicks(1920.0 + 480.0);
    timeline.now = clockOfTicks(1920.0);
    ASSERT_TRUE(generator.start());
    EXPECT_EQ(syncdecode::decode(port).front().kind, Kind::Start); // Start even mid-song
}

TEST_F(MclFixture, StopBeforeAnyClockGoesOutAtOnceAndOfflineIsSilent)
{
    ASSERT_TRUE(generator.stop());
    ASSERT_EQ(port.size(), 1);
    EXPECT_EQ(port.at(0).bytes[0], 0xFC);
    EXPECT_DOUBLE_EQ(port.at(0).time, -1.0);

    port.clear();
    generator.setMode(TTransportClient::kOffline);
    generator.locateTicks(960.0);
    generator.start();
    generator.onTransportTime(TMCLGenerator::kTagPeriodic, 0.0);
    generator.stop();
    EXPECT_EQ(port.size(), 0);
}

TEST(MclGenerator, WithoutAnOutputKeepsTheStateAndSendsNothing)
{
    FixedTimeline timeline;
    TMCLGenerator generator(timeline, nullptr);
    generator.locateTicks(1000.0);
    EXPECT_DOUBLE_EQ(generator.getNextClockTick(), 1080.0);
    EXPECT_TRUE(generator.start());
    EXPECT_TRUE(generator.stop());
}

} // namespace
