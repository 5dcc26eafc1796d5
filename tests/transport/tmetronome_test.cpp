// The metronome on a loopback port and a recording click sound: the click grid by signature and
// count base, high clicks on the bar start, the cycle, play and record switches, and the count-in.
#include <gtest/gtest.h>

#include <vector>

#include "devices/pmidiport.h"
#include "synctimeline.h"
#include "transport/tmetronome.h"
#include "transport/tmetronomehost.h"

namespace {

struct MetronomeFakeHost : TMetronomeHost {
    double latency = 0.2, songPosition = 0.0, tempo = 120.0;
    bool startRequested = false, recording = false;
    std::vector<std::pair<double, double>> starts;
    int recordOn = 0, recordOff = 0;
    Punch punch;
    Cycle cycle;
    double getLatency() const override { return latency; }
    double getSongPosition() const override { return songPosition; }
    bool isStartRequested() const override { return startRequested; }
    bool isRecording() const override { return recording; }
    void startAt(double clockTime, double position) override { starts.emplace_back(clockTime, position); }
    void queueRecordOn() override { ++recordOn; }
    void queueRecordOff() override { ++recordOff; }
    double getTempoAtSeconds(double) const override { return tempo; }
    Punch getPunch() const override { return punch; }
    Cycle getCycle() const override { return cycle; }
};

struct FakeSound : TClickSound {
    struct Click {
        int32_t low;
        double time;
        bool immediate;
    };
    std::vector<Click> clicks;
    int silenced = 0, volume = -1;
    void prepare(int32_t v) override { volume = v; }
    void click(int32_t low, double clockTime, bool immediate) override { clicks.push_back({low, clockTime, immediate}); }
    void silence() override { ++silenced; }
};

struct MetronomeFixture : ::testing::Test {
    FixedTimeline timeline;
    MetronomeFakeHost host;
    PMidiLoopback port;
    FakeSound sound;
    TMetronome metronome{timeline, host, port.getOutput(), &sound};

    // Plays from a song position for a while in 10 ms transport ticks.
    void play(double from, double seconds)
    {
        metronome.locateSeconds(from);
        timeline.now = timeline.clockTimeOfSeconds(from);
        metronome.start();
        tick(seconds);
    }
    void tick(double seconds)
    {
        for (double end = timeline.now + seconds; timeline.now < end;) {
            timeline.now += 0.01;
            metronome.onTransportTime(82, timeline.now);
        }
    }
};

TEST_F(MetronomeFixture, ClicksOnTheBeatsWithTheBarStartHigh)
{
    metronome.switchOn();
    EXPECT_EQ(sound.volume, 0x3FFF);
    play(0.0, 4.0);
    ASSERT_GE(port.size(), 8);
    for (int32_t i = 0; i < 8; ++i) {
        const PMidiLoopback::Message& e = port.at(i);
        const bool high = i % 4 == 0;
        EXPECT_EQ(e.bytes[0], 0x99);
        EXPECT_EQ(e.bytes[1], 60);
        EXPECT_EQ(e.bytes[2], high ? 100 : 80) << i;
        EXPECT_DOUBLE_EQ(e.time, timeline.clockTimeOfSeconds(0.5 * i));
        EXPECT_DOUBLE_EQ(e.endTime, e.time + 0.1);
        // The audio click sounds the same grid, high as 0 and low as 1.
        EXPECT_EQ(sound.clicks[static_cast<size_t>(i)].low, high ? 0 : 1);
        EXPECT_FALSE(sound.clicks[static_cast<size_t>(i)].immediate);
    }
    metronome.stop();
    EXPECT_EQ(sound.silenced, 1);
}

TEST_F(MetronomeFixture, TheGridFollowsSignatureAndCountBase)
{
    struct Case {
        int numerator, denominator, useCountBase;
        double from;
        std::vector<double> ticks; // first clicks
        std::vector<bool> high;
    };
    const Case cases[] = {
        {4, 4, 0, 0.3, {480, 960, 1440, 1920}, {false, false, false, true}},        // between beats
        {4, 4, 1, 0.0, {0, 240, 480, 720}, {true, false, false, false}},             // eighth notes
        {6, 8, 0, 0.0, {0, 240, 480, 720, 960, 1200, 1440}, {true, false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        port.clear();
        timeline.numerator = c.numerator;
        timeline.denominator = c.denominator;
        TMetronomeSettings settings;
        settings.useCountBase = c.useCountBase;
        settings.countBaseN = 1;
        settings.countBaseD = 8;
        metronome.switchOff();
        metronome.setSettings(settings);
        metronome.switchOn();
        play(c.from, 2.0);
        ASSERT_GE(port.size(), static_cast<int32_t>(c.ticks.size()));
        for (size_t i = 0; i < c.ticks.size(); ++i) {
            EXPECT_DOUBLE_EQ(port.at(static_cast<int32_t>(i)).time, timeline.clockTimeOfTicks(c.ticks[i])) << i;
            EXPECT_EQ(port.at(static_cast<int32_t>(i)).bytes[2], c.high[i] ? 100 : 80) << i;
        }
    }
}

TEST_F(MetronomeFixture, TheCycleRestartsTheGridAndKeepsTime)
{
    host.cycle = {true, 0.0, 1.75, 1.75, 0.0}; // 3.5 beats: the jump lands between clicks
    metronome.switchOn();
    play(0.0, 4.0);
    ASSERT_GE(port.size(), 8);
    // Beats 0, 0.5, 1.0, 1.5 s, then the cycle's start again 1.75 s later.
    const double expected[] = {0.0, 0.5, 1.0, 1.5, 1.75, 2.25, 2.75, 3.25};
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(port.at(i).time, timeline.clockTimeOfSeconds(expected[i])) << i;
        EXPECT_EQ(port.at(i).bytes[2], i % 4 == 0 ? 100 : 80) << i;
    }
}

TEST_F(MetronomeFixture, PlayAndRecordSwitches)
{
    TMetronomeSettings settings;
    settings.inPlay = 0;
    metronome.setSettings(settings);
    metronome.switchOn();
    play(0.0, 1.0);
    EXPECT_EQ(port.size(), 0);
    host.recording = true;
    tick(1.0);
    EXPECT_GE(port.size(), 2);

    // A punch-in ahead: the clicks from it on count as recording clicks.
    port.clear();
    host.recording = false;
    host.punch.punchInOn = true;
    host.punch.punchIn = 3.0;
    host.songPosition = 2.1;
    tick(1.0);
    ASSERT_GE(port.size(), 1);
    EXPECT_DOUBLE_EQ(port.at(0).time, timeline.clockTimeOfSeconds(3.0));
}

TEST_F(MetronomeFixture, CountInClicksTwoBarsThenStartsRecording)
{
    metronome.switchOn();
    metronome.locateSeconds(8.0);
    const double first = timeline.now + host.latency + TMetronome::kLookAheadMargin;
    metronome.countIn();
    double songStart = 0.0, clockStart = 0.0, recordPosition = 0.0;
    EXPECT_TRUE(metronome.getCountInInfo(songStart, clockStart, recordPosition));
    EXPECT_DOUBLE_EQ(songStart, 4.0);
    EXPECT_DOUBLE_EQ(clockStart, first);
    EXPECT_DOUBLE_EQ(recordPosition, 8.0);
    metronome.stop(); // a transport stop does not end the count-in
    tick(5.0);
    ASSERT_EQ(sound.clicks.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(sound.clicks[i].time, first + 0.5 * static_cast<double>(i), 1e-9) << i;
        EXPECT_EQ(sound.clicks[i].low, i % 4 == 0 ? 0 : 1) << i;
        EXPECT_TRUE(sound.clicks[i].immediate);
    }
    ASSERT_EQ(host.starts.size(), 1u);
    EXPECT_NEAR(host.starts[0].first, first + 4.0, 1e-9);
    EXPECT_DOUBLE_EQ(host.starts[0].second, 8.0);
    EXPECT_EQ(host.recordOn, 1);
    EXPECT_EQ(metronome.getState(), TMetronome::State::WaitingForStart);
}

TEST_F(MetronomeFixture, CountInWithoutPrecountStartsAtOnceAndCountInStopEnds)
{
    TMetronomeSettings settings;
    settings.precount = 0;
    metronome.setSettings(settings);
    metronome.switchOn();
    metronome.countIn();
    ASSERT_EQ(host.starts.size(), 1u);
    EXPECT_DOUBLE_EQ(host.starts[0].first, timeline.now + host.latency);
    EXPECT_TRUE(sound.clicks.empty());

    settings.precount = 1;
    metronome.setSettings(settings);
    metronome.countIn();
    EXPECT_EQ(metronome.getState(), TMetronome::State::CountingIn);
    metronome.countInStop();
    EXPECT_EQ(metronome.getState(), TMetronome::State::Idle);
    EXPECT_EQ(host.recordOff, 1);
}

TEST_F(MetronomeFixture, OfflineAndSwitchedOffItIsSilent)
{
    play(0.0, 1.0); // never switched on
    metronome.switchOn();
    metronome.setMode(TTransportClient::kOffline);
    play(0.0, 1.0);
    EXPECT_EQ(port.size(), 0);
    EXPECT_TRUE(sound.clicks.empty());
}

} // namespace
