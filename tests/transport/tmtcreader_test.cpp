// The MIDI timecode reader fed by the timecode generator through a loopback port: it locks after
// the set number of advancing codes and starts the transport in time with the code, stops on a
// stall or a dropout, follows the code's frame rate, and obeys machine-control messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/pmidiport.h"
#include "synctimeline.h"
#include "transport/tmtcgenerator.h"
#include "transport/tmtcreader.h"
#include "transport/tmtcreaderhost.h"

namespace {

struct FakeHost : TMtcReaderHost {
    int32_t kind = 3;
    double projectStart = 0.0;
    bool startRequested = false;
    double songPosition = 0.0;
    bool mmcLocatePending = false;
    std::vector<std::pair<double, double>> starts; // (clock time, position)
    std::vector<double> shown, located;
    std::vector<std::string> status, commands;
    int stops = 0;

    int32_t getFrameRateKind() const override { return kind; }
    void setFrameRateKind(int32_t k) override { kind = k; }
    double getProjectStart() const override { return projectStart; }
    bool isStartRequested() const override { return startRequested; }
    bool isOffline() const override { return false; }
    double getSongPosition() const override { return songPosition; }
    void startAt(double clockTime, double position) override
    {
        starts.emplace_back(clockTime, position);
        startRequested = true;
    }
    void stopTransport() override
    {
        ++stops;
        startRequested = false;
    }
    void locateTransport(double position) override { located.push_back(position); }
    void setReferenceRate(double) override {}
    void showStatus(const char* text) override { status.emplace_back(text); }
    void showPosition(double position) override { shown.push_back(position); }
    bool isMachineControlLocatePending() const override { return mmcLocatePending; }
    void commandStop() override { commands.emplace_back("stop"); }
    void commandPlay() override { commands.emplace_back("play"); }
    void commandFastForward() override { commands.emplace_back("forward"); }
    void commandRewind() override { commands.emplace_back("rewind"); }
};

struct ReaderFixture : ::testing::Test {
    FixedTimeline timeline;
    PMidiLoopback wire;
    TMTCGenerator generator{timeline, wire.getOutput()};
    FakeHost host;
    TMtcReader reader{host};
    int32_t delivered = 0;

    void SetUp() override { reader.activate({}); }
    // Runs the generator from a song position for a number of frames, delivering what it sends.
    void play(double fromSeconds, int frames, int32_t rateKind = 3)
    {
        generator.setFrameRate(rateKind);
        generator.locateSeconds(fromSeconds);
        timeline.now = timeline.clockTimeOfSeconds(fromSeconds);
        generator.start();
        for (int i = 0; i < frames; ++i) {
            timeline.now += 0.04;
            generator.onTransportTime(1, 0.0);
        }
        deliver();
    }
    void deliver()
    {
        for (; delivered < wire.size(); ++delivered)
            reader.receive(wire.at(delivered).bytes, wire.at(delivered).length, wire.at(delivered).time);
    }
    void send(std::vector<uint8_t> bytes) { reader.receive(bytes.data(), static_cast<int32_t>(bytes.size()), 0.0); }
};

TEST_F(ReaderFixture, LocksOnGeneratedCodeInTimeWithItsFirstQuarterFrame)
{
    play(10.0, 6); // full frame plus quarter frames up to 0.3 s ahead: 6 codes and more
    ASSERT_EQ(host.starts.size(), 0u); // the first code is thrown away, then 1 + 5 to lock
    play(10.0 + 6 * 0.08, 12);
    wire.clear();
    ASSERT_EQ(host.starts.size(), 1u);
    const auto [clockTime, position] = host.starts[0];
    // The position that plays at the arrival of its code's first quarter frame is that code.
    EXPECT_NEAR(timeline.clockTimeOfSeconds(position), clockTime, 1e-9);
    EXPECT_GT(position, 10.0);
    EXPECT_EQ(reader.getState(), TMtcReader::State::Locked);
    EXPECT_EQ(host.status.back(), "Lock 25");

    // No more codes: the lock holds for the drop-out count of ticks, then the transport stops.
    for (int i = 0; i < 24; ++i)
        reader.onTick();
    EXPECT_EQ(host.stops, 0);
    reader.onTick();
    EXPECT_EQ(host.stops, 1);
    EXPECT_EQ(reader.getState(), TMtcReader::State::Idle);
    EXPECT_EQ(host.status.back(), "Idle");
}

TEST_F(ReaderFixture, AStallingCodeStopsAtOnceAndIsShownAfterSixteenRepeats)
{
    // One full sequence for 00:00:20:00 at 25 fps.
    const std::vector<uint8_t> sequence = {0x00, 0x10, 0x24, 0x31, 0x40, 0x50, 0x60, 0x72};
    auto sendCode = [&](int seconds) {
        for (uint8_t q : sequence) {
            uint8_t data = q;
            if ((q >> 4) == 2) data = static_cast<uint8_t>(0x20 | (seconds & 0xF));
            if ((q >> 4) == 3) data = static_cast<uint8_t>(0x30 | (seconds >> 4));
            send({0xF1, data});
        }
    };
    for (int s = 20; s < 27; ++s)
        sendCode(s); // one discarded, one to start locking, five to lock
    ASSERT_EQ(host.starts.size(), 1u);
    EXPECT_DOUBLE_EQ(host.starts[0].second, 26.0);
    sendCode(26);
    EXPECT_EQ(host.stops, 1);
    EXPECT_EQ(reader.getState(), TMtcReader::State::Idle);
    for (int i = 0; i < 14; ++i)
        sendCode(26);
    EXPECT_TRUE(host.shown.empty());
    sendCode(26); // the sixteenth repeat
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_DOUBLE_EQ(host.shown[0], 26.0 - 2.0 / 25.0);
}

TEST_F(ReaderFixture, FollowsTheCodesFrameRate)
{
    struct Case {
        int32_t project, codeKind, expected;
    };
    for (const Case c : {Case{7, 6, 7}, Case{3, 6, 6}, Case{4, 5, 4}, Case{3, 2, 2}}) {
        host.kind = c.project;
        reader.activate({});
        wire.clear();
        delivered = 0;
        play(1.0, 1, c.codeKind);
        EXPECT_EQ(host.kind, c.expected) << c.project << " " << c.codeKind;
        EXPECT_EQ(reader.getRateKind(), c.expected);
    }
}

TEST_F(ReaderFixture, FullFramesAndMachineControl)
{
    reader.activate({25, 5, true});
    send({0xF0, 0x7F, 0x10, 0x01, 0x01, 0x21, 0x00, 0x05, 0x00, 0xF7}); // 01:00:05:00, any device id
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_DOUBLE_EQ(host.shown[0], 5.0); // hours ignored
    send({0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x00, 0x05, 0x00});        // 9 bytes: ignored
    host.mmcLocatePending = true;
    send({0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x20, 0x00, 0x07, 0x00, 0xF7}); // after a machine-control locate
    host.mmcLocatePending = false;
    EXPECT_EQ(host.shown.size(), 1u);

    // Locate to 00:00:30:00 after a command with a zero count, then stop, play, forward, rewind.
    send({0xF0, 0x7F, 0x7F, 0x06, 0x4A, 0x00, 0x44, 0x06, 0x01, 0x20, 0x00, 0x1E, 0x00, 0x00, 0x01, 0x02, 0x04,
          0x05, 0xF7});
    ASSERT_EQ(host.shown.size(), 2u);
    EXPECT_DOUBLE_EQ(host.shown[1], 30.0);
    EXPECT_EQ(host.commands, (std::vector<std::string>{"stop", "play", "forward", "rewind"}));

    // Truncated and malformed messages are read only as far as they go.
    host.commands.clear();
    send({0xF0, 0x7F, 0x7F, 0x06, 0x44, 0x06, 0x01, 0x20});
    send({0xF0, 0x7F, 0x7F, 0x06, 0x44});
    send({0xF0, 0x7F});
    send({0xF1});
    EXPECT_EQ(host.shown.size(), 2u);
    EXPECT_TRUE(host.commands.empty());

    // While locking, play is ignored and full frames too; stop is always obeyed.
    play(2.0, 2);
    ASSERT_NE(reader.getState(), TMtcReader::State::Idle);
    const size_t shownBefore = host.shown.size(); // the generator's own full frame came while idle
    send({0xF0, 0x7F, 0x7F, 0x06, 0x02, 0x01, 0xF7});
    send({0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x20, 0x00, 0x09, 0x00, 0xF7});
    EXPECT_EQ(host.commands, (std::vector<std::string>{"stop"}));
    EXPECT_EQ(host.shown.size(), shownBefore);

    reader.deactivate();
    EXPECT_EQ(host.status.back(), "Offline");
    send({0xF0, 0x7F, 0x7F, 0x06, 0x01, 0xF7});
    EXPECT_EQ(host.commands.size(), 1u); // nothing is obeyed while inactive
}

TEST_F(ReaderFixture, ACodeBeforeTheProjectStartWaitsAtZero)
{
    host.projectStart = 60.0;
    host.songPosition = 12.0;
    play(10.0, 12);
    EXPECT_TRUE(host.starts.empty());
    ASSERT_FALSE(host.located.empty());
    EXPECT_DOUBLE_EQ(host.located[0], 0.0);
    EXPECT_EQ(reader.getState(), TMtcReader::State::Locking);
}

} // namespace
