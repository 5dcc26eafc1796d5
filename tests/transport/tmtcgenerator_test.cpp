// The MIDI timecode generator on a loopback port: full frames on locate, quarter frames stamped
// every quarter frame ahead of the clock, the rate bits, drop-frame minutes and the day wrap,
// decoded by an independent decoder.
#include <gtest/gtest.h>

#include <vector>

#include "midisyncdecoder.h"
#include "synctimeline.h"
#include "transport/tmtcgenerator.h"

using syncdecode::Kind;
using syncdecode::Timecode;

namespace {

struct MtcFixture : ::testing::Test {
    FixedTimeline timeline;
    PMidiLoopback port;
    TMTCGenerator generator{timeline, port.getOutput()};

    // Runs the transport from the located position long enough for `sequences` full timecodes.
    std::vector<Timecode> runSequences(double fromSeconds, double frameRate, int sequences)
    {
        timeline.now = timeline.clockTimeOfSeconds(fromSeconds);
        generator.start();
        std::vector<Timecode> out;
        for (int guard = 0; guard < 1000 && static_cast<int>(out.size()) < sequences; ++guard) {
            out.clear();
            for (const auto& m : syncdecode::decode(port))
                if (m.kind == Kind::QuarterFrame && m.complete)
                    out.push_back(m.timecode);
            timeline.now += 2.0 / frameRate;
            generator.onTransportTime(1, 0.0);
        }
        return out;
    }
};

TEST_F(MtcFixture, LocateToZeroAt25FpsThenQuarterFrames)
{
    generator.locateSeconds(0.0);
    ASSERT_EQ(port.size(), 1);
    const uint8_t expected[10] = {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x20, 0x00, 0x00, 0x00, 0xF7};
    EXPECT_EQ(port.at(0).length, 10);
    EXPECT_TRUE(std::equal(expected, expected + 10, port.at(0).bytes));
    EXPECT_LT(port.at(0).time, 0.0);

    timeline.now = timeline.clockTimeOfSeconds(0.0);
    generator.start();
    const uint8_t quarters[9] = {0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x72, 0x02};
    ASSERT_GE(port.size(), 10);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(port.at(i + 1).bytes[0], 0xF1);
        EXPECT_EQ(port.at(i + 1).bytes[1], quarters[i]) << i;
        EXPECT_NEAR(port.at(i + 1).time, timeline.now + 0.01 * i, 1e-9) << i; // a quarter of 40 ms
    }
    // Everything due within the look-ahead, nothing beyond it.
    EXPECT_LE(port.at(port.size() - 1).time, timeline.now + TMTCGenerator::kLookAhead + 1e-9);
    EXPECT_GT(port.at(port.size() - 1).time + 0.01, timeline.now + TMTCGenerator::kLookAhead - 1e-9);
    const auto timecodes = runSequences(0.0, 25.0, 2);
    ASSERT_GE(timecodes.size(), 2u);
    EXPECT_EQ(timecodes[0], (Timecode{0, 0, 0, 0, 1}));
    EXPECT_EQ(timecodes[1], (Timecode{0, 0, 0, 2, 1}));
}

TEST_F(MtcFixture, RateBitsAndNextWholeFrame)
{
    struct Case {
        int32_t rateKind;
        double seconds;
        Timecode full;
        uint8_t piece7;
    };
    const Case cases[] = {
        {2, 0.0, {0, 0, 0, 0, 0}, 0x70},
        {3, 1.03, {0, 0, 1, 1, 1}, 0x72}, // 25.75 frames: the next whole frame
        {5, 3661.0, {1, 1, 1, 0, 3}, 0x76},
        {6, 0.0, {0, 0, 0, 0, 2}, 0x74},
    };
    for (const Case& c : cases) {
        port.clear();
        generator.setFrameRate(c.rateKind);
        generator.locateSeconds(c.seconds);
        timeline.now = timeline.clockTimeOfSeconds(c.seconds);
        generator.start();
        const auto messages = syncdecode::decode(port);
        ASSERT_GE(messages.size(), 9u);
        EXPECT_EQ(messages[0].kind, Kind::FullFrame);
        EXPECT_EQ(messages[0].timecode, c.full) << c.rateKind;
        EXPECT_EQ(port.at(8).bytes[1], c.piece7) << c.rateKind;
        EXPECT_EQ(messages[8].timecode, c.full) << c.rateKind;
    }
}

TEST_F(MtcFixture, DropFrameMinutesAndTheDayWrap)
{
    struct Case {
        int32_t rateKind;
        double frames;
        Timecode before, after;
    };
    const double ntsc = 30000.0 / 1001.0;
    const Case cases[] = {
        {6, 3596.0, {0, 1, 59, 28, 2}, {0, 2, 0, 2, 2}},  // labels 0 and 1 skipped
        {6, 17980.0, {0, 9, 59, 28, 2}, {0, 10, 0, 0, 2}}, // but not at every tenth minute
        {3, 24.0 * 3600 * 25 - 1, {23, 59, 59, 24, 1}, {0, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        port.clear();
        generator.setFrameRate(c.rateKind);
        const double rate = c.rateKind == 6 ? ntsc : 25.0;
        generator.locateSeconds(c.frames / rate);
        EXPECT_EQ(syncdecode::decode(port)[0].timecode, c.before) << c.frames;
        const auto timecodes = runSequences(c.frames / rate, rate, 2);
        ASSERT_GE(timecodes.size(), 2u);
        EXPECT_EQ(timecodes[0], c.before) << c.frames;
        EXPECT_EQ(timecodes[1], c.after) << c.frames;
    }
}

TEST_F(MtcFixture, PositionChangesWhileStoppedSendOneFullFrameEach)
{
    EXPECT_TRUE(generator.onLocateMessage(2.0, false));
    EXPECT_FALSE(generator.onLocateMessage(2.0, false)); // unchanged
    EXPECT_FALSE(generator.onLocateMessage(3.0, true));  // playing
    EXPECT_TRUE(generator.onLocateMessage(4.0, false));
    const auto messages = syncdecode::decode(port);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].timecode, (Timecode{0, 0, 2, 0, 1}));
    EXPECT_EQ(messages[1].timecode, (Timecode{0, 0, 4, 0, 1}));
}

TEST_F(MtcFixture, OfflineAndWithoutOutputNothingIsSent)
{
    generator.setMode(TTransportClient::kOffline);
    generator.locateSeconds(5.0);
    generator.start();
    EXPECT_EQ(port.size(), 0);

    TMTCGenerator silent(timeline, nullptr);
    silent.locateSeconds(2.0);
    EXPECT_EQ(silent.getSeconds(), 2);
    EXPECT_TRUE(silent.start());
}

} // namespace
