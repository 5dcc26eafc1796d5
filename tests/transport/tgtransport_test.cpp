// The global transport: the command queue (newest locate wins, starts that locate first), offline
// stepping with periodic clients and callbacks on the 0.01 s grid, cycle and locators, punch
// recording, formats and the musical domain; and a run on the real timer thread.
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "frame/base/fthread.h"
#include "transport/tgtransport.h"
#include "transport/trefclock.h"
#include "transport/ttempotrack.h"
#include "transport/ttimer.h"
#include "support/testlabels.h"

namespace {

TTime tGTransportSeconds(double value) { return TTime(TTimeDomain::seconds(), value); }

// Logs every notification with its argument; safe to be told on the timer thread.
class Follower : public TTransportClient, public TransportTimeListener, public TransportRecordListener {
public:
    explicit Follower(TGTransport& transport) : transport_(transport) {}
    bool start() override { return note("start", transport_.getClockTime()); }
    bool stop() override { return note("stop", transport_.getPosition()); }
    bool prepareLocate(const TTime& position) override { return note("prepareLocate", position.getValue()); }
    bool locate(const TTime& position) override { return note("locate", position.getValue()); }
    bool locateDone() override { return note("locateDone", 0.0); }
    void setLocators(const TTime& left, const TTime&) override { note("locators", left.getValue()); }
    bool cycleJump() override { return note("cycleJump", transport_.getPosition()); }
    void onTransportTime(int32_t tag, double time) override { note("time " + std::to_string(tag), time); }
    bool punchIn(double time) override { return note("punchIn", time); }
    bool punchOut(double time) override { return note("punchOut", time); }

    struct Entry {
        std::string what;
        double value;
    };
    std::vector<Entry> take()
    {
        std::lock_guard hold(mutex_);
        return std::move(log_);
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> result;
        for (const Entry& entry : take())
            result.push_back(entry.what);
        return result;
    }

private:
    bool note(const std::string& what, double value)
    {
        std::lock_guard hold(mutex_);
        log_.push_back(Entry{what, value});
        return true;
    }
    TGTransport& transport_;
    std::mutex mutex_;
    std::vector<Entry> log_;
};

// A transport driven offline, with one follower registered.
struct Offline {
    Offline()
    {
        transport.setMode(TTransportClient::kOffline);
        transport.addTransportClient(&follower);
    }
    ~Offline() { transport.removeTransportClient(&follower); }
    TGTransport transport;
    Follower follower{transport};
};

using Names = std::vector<std::string>;

OXBEAM_TEST_LABEL(threaded, "TGTransport.*");
TEST(TGTransport, NewestLocateWinsAndAStartLocatesFirst)
{
    TGTransport transport;
    Follower follower(transport);
    transport.addTransportClient(&follower);
    // Real-time mode without a clock: the queue runs only when told.
    transport.locate(tGTransportSeconds(1.0));
    transport.start();
    transport.locate(tGTransportSeconds(2.0));
    transport.stop();
    transport.locate(tGTransportSeconds(3.0));
    EXPECT_EQ(transport.getRequestedState(), TGTransport::kLocated);
    transport.runCommands();
    EXPECT_EQ(follower.names(), (Names{"prepareLocate", "locate", "locateDone"}));
    EXPECT_EQ(transport.getPosition(), 3.0);
    EXPECT_EQ(transport.getState(), TGTransport::kLocated);

    // Located there already: nothing, unless forced.
    transport.locate(tGTransportSeconds(3.0));
    transport.runCommands();
    EXPECT_TRUE(follower.names().empty());
    transport.forceLocate(tGTransportSeconds(3.0));
    transport.runCommands();
    EXPECT_EQ(follower.names(), (Names{"prepareLocate", "locate", "locateDone"}));

    // A start from rest that is not located locates to where it is, then starts.
    TGTransport resting;
    Follower other(resting);
    resting.addTransportClient(&other);
    resting.start();
    resting.runCommands();
    EXPECT_EQ(other.names(), (Names{"prepareLocate", "locate", "locateDone", "start"}));
    EXPECT_EQ(resting.getState(), TGTransport::kStarted);
    EXPECT_GE(resting.getStartLead(), TGTransport::kMinimumStartLead);
    resting.removeTransportClient(&other);
    transport.removeTransportClient(&follower);
}

TEST(TGTransport, OfflineRequestsRunAtOnceAndStepsFollowThe10MsGrid)
{
    Offline offline;
    TGTransport& transport = offline.transport;
    TransportClientRecord* half = transport.addClient(&offline.follower, 1, 0.5, 1, false);
    ASSERT_NE(half, nullptr);
    transport.locate(tGTransportSeconds(1.25));
    transport.start();
    EXPECT_EQ(transport.getState(), TGTransport::kStarted); // offline the clock never ticks
    offline.follower.take();

    transport.advanceTo(2.0);
    // Due at 1.0 after the locate: called on the first step, then every 0.5 s of play time.
    const auto calls = offline.follower.take();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NEAR(calls[0].value, 1.26, 1e-9);
    EXPECT_NEAR(calls[1].value, 1.76, 1e-9);
    EXPECT_NEAR(transport.getClockTime(), transport.getPlayTime(), 0.0);

    // A listener called on every step sees the grid.
    TransportClientRecord* every = transport.addClient(&offline.follower, 2, 0.01, 1, false);
    transport.advanceTo(2.1);
    std::vector<double> times;
    for (const auto& entry : offline.follower.take())
        if (entry.what == "time 2")
            times.push_back(entry.value);
    ASSERT_GE(times.size(), 9u);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], 0.01, 1e-9);

    // Periods of 0 or less are refused; a reset keeps the period and is due at once.
    EXPECT_EQ(transport.addClient(&offline.follower, 3, 0.0, 1, false), nullptr);
    EXPECT_EQ(transport.addClient(&offline.follower, 3, -1.0, 1, false), nullptr);
    transport.resetClient(half, 0.0);
    EXPECT_EQ(half->period.load(), 0.5);
    transport.advanceTo(transport.getPlayTime() + 0.005);
    bool halfCalled = false;
    for (const auto& entry : offline.follower.take())
        halfCalled = halfCalled || entry.what == "time 1";
    EXPECT_TRUE(halfCalled);
    transport.removeClient(every);
    transport.removeClient(half);

    transport.stop();
    EXPECT_EQ(offline.follower.names(), (Names{"stop"}));
}

TEST(TGTransport, CycleWrapsWithItsOvershootAndAZeroCycleNeverLoops)
{
    Offline offline;
    TGTransport& transport = offline.transport;
    transport.setLocators(tGTransportSeconds(4.0), tGTransportSeconds(8.0));
    transport.setCycle(true);
    transport.locate(tGTransportSeconds(7.995));
    EXPECT_TRUE(transport.isCycleActive());
    transport.start();
    transport.advanceTo(8.5);
    // 8.005 went back by one cycle to 4.005, then on; the play time does not wrap.
    EXPECT_NEAR(transport.getPosition(), 4.505, 1e-6);
    EXPECT_NEAR(transport.getPlayTime(), 8.505, 1e-6);
    EXPECT_EQ(transport.getCycleCount(), 1);
    EXPECT_NEAR(transport.wrapToCycle(9.0), 5.0, 1e-12);
    EXPECT_EQ(transport.wrapToCycle(7.0), 7.0);

    // Locators at the same place: no length, so no jump and no division by it.
    transport.setCycle(false);
    transport.setLocators(tGTransportSeconds(5.0), tGTransportSeconds(5.0));
    transport.setCycle(true);
    transport.locate(tGTransportSeconds(1.0));
    EXPECT_TRUE(transport.isCycleActive());
    EXPECT_EQ(transport.wrapToCycle(7.0), 7.0);
    transport.start();
    transport.advanceTo(6.0);
    EXPECT_EQ(transport.getCycleCount(), 0);
}

TEST(TGTransport, LocatorsKeepACycleOfAtLeast200MsAndCrossingStopsTheRun)
{
    Offline offline;
    TGTransport& transport = offline.transport;
    transport.setLocators(tGTransportSeconds(10.0), tGTransportSeconds(10.1));
    EXPECT_NEAR(transport.getLeftLocator().getValue(), 9.9, 1e-12);

    transport.setLocators(tGTransportSeconds(4.0), tGTransportSeconds(8.0));
    transport.setCycle(true);
    transport.locate(tGTransportSeconds(5.0));
    transport.start();
    transport.advanceTo(5.5);
    offline.follower.take();
    transport.setLocators(tGTransportSeconds(9.0), tGTransportSeconds(8.0));
    EXPECT_EQ(transport.getState(), TGTransport::kStopped);
    EXPECT_FALSE(transport.isCycleOn());
    transport.runCommands();
    // Stopped and left so: no locate or start follows.
    EXPECT_EQ(offline.follower.names(), (Names{"stop", "locators"}));
    EXPECT_EQ(transport.getState(), TGTransport::kStopped);
}

TEST(TGTransport, CallbacksAndPunchRecording)
{
    Offline offline;
    TGTransport& transport = offline.transport;
    Follower first(transport), second(transport);
    transport.scheduleCallback(&first, 1, 0.5, false);
    transport.scheduleCallback(&second, 2, 0.5, true);
    transport.addRecordListener(&offline.follower);
    transport.setPunchInTime(tGTransportSeconds(1.0));
    transport.setPunchOutTime(tGTransportSeconds(2.0));
    transport.setPunchIn(true);
    transport.setPunchOut(true);
    transport.locate(tGTransportSeconds(0.0));
    transport.start();
    offline.follower.take();
    transport.advanceTo(0.6);
    EXPECT_EQ(first.names(), (Names{"time 1"}));
    EXPECT_EQ(second.names(), (Names{"time 2"}));

    transport.advanceTo(2.5);
    const auto punches = offline.follower.take();
    ASSERT_EQ(punches.size(), 2u);
    EXPECT_EQ(punches[0].what, "punchIn");
    EXPECT_EQ(punches[0].value, 1.0);
    EXPECT_EQ(punches[1].what, "punchOut");
    EXPECT_EQ(punches[1].value, 2.0);
    EXPECT_FALSE(transport.isRecording());

    // Again from the start: the lasting callback fires again, the one-shot is gone.
    transport.locate(tGTransportSeconds(0.0));
    transport.start();
    transport.advanceTo(0.6);
    EXPECT_EQ(first.names(), (Names{"time 1"}));
    EXPECT_TRUE(second.names().empty());

    // A one-shot punch in discarded by a stop before it is reached.
    transport.setPunchIn(false);
    transport.schedulePunchInOnce(0.9);
    transport.stop();
    transport.locate(tGTransportSeconds(0.0));
    transport.start();
    offline.follower.take();
    transport.advanceTo(1.5);
    EXPECT_TRUE(offline.follower.names().empty());

    // While cycling, the punch-out point does not end the recording.
    transport.setPunchIn(true);
    transport.setLocators(tGTransportSeconds(0.5), tGTransportSeconds(3.0));
    transport.setCycle(true);
    transport.locate(tGTransportSeconds(0.5));
    transport.start();
    transport.advanceTo(2.5);
    EXPECT_TRUE(transport.isRecording());
    transport.stop(); // a stop while recording punches out
    EXPECT_FALSE(transport.isRecording());
    transport.removeRecordListener(&offline.follower);
}

TEST(TGTransport, FormatsRatesAndTheMusicalDomain)
{
    TGTransport transport;
    transport.setFrameRate(29.97f);
    transport.setFrameRate(30.0f);
    EXPECT_EQ(transport.getFrameRateKind(), TTimeDomain::kFrames25);
    transport.setFrameRateKind(9);
    EXPECT_EQ(transport.getFrameRateKind(), TTimeDomain::kFrames30);
    EXPECT_EQ(transport.getFrameRate(), 30.0f);
    transport.setFrameRateKind(TTimeDomain::kFrames2997Drop);
    EXPECT_EQ(transport.getFrameRate(), 29.97f);
    EXPECT_EQ(transport.getFrameRateKind(), TTimeDomain::kFrames2997Drop);

    transport.setSampleRate(48000.0f);
    EXPECT_EQ(transport.getDisplayDomain().getKind(), TTimeDomain::kSeconds);
    transport.setDisplayFormat(TTimeDomain::kSamples);
    transport.setSampleRate(96000.0f);
    EXPECT_DOUBLE_EQ(transport.getDisplayDomain().getFactor(), 1.0 / 96000.0);

    transport.setStartTime(tGTransportSeconds(10.0));
    transport.setDisplayOffset(tGTransportSeconds(4.0));
    EXPECT_EQ(transport.getDisplayOrigin().getValue(), 6.0);

    // The defaults: 120 quarter notes a minute in 4/4.
    EXPECT_EQ(transport.getTempoAtMusical(0.0), 120.0f);
    EXPECT_EQ(transport.secondsOfMusical(1920.0), 2.0);
    int32_t numerator = 0, denominator = 0;
    transport.getSignatureAt(5000, numerator, denominator);
    EXPECT_EQ(numerator, 4);
    EXPECT_EQ(denominator, 4);
}

// A steady tempo that can be changed.
class SteadyTempo : public TTempoTrack {
public:
    double musicalToSeconds(double ticks) const override { return ticks / (8.0 * bpm); }
    double secondsToMusical(double tGTransportSeconds) const override { return tGTransportSeconds * 8.0 * bpm; }
    CmObject* clone() const override { return new SteadyTempo(*this); }
    double bpm = 120.0;
};

TEST(TGTransport, ATempoChangeKeepsLocatorsOnTheirBarsInAMusicalDisplay)
{
    TGTransport transport;
    auto* tempo = new SteadyTempo;
    transport.setTempoTrack(tempo);
    transport.setLocators(tGTransportSeconds(2.0), tGTransportSeconds(4.0)); // bars 2 and 3 at 120
    transport.setDisplayFormat(TTimeDomain::kMusical);
    tempo->bpm = 60.0;
    transport.tempoChanged();
    EXPECT_EQ(transport.getLeftLocator().getValue(), 4.0);
    EXPECT_EQ(transport.getRightLocator().getValue(), 8.0);
    EXPECT_EQ(transport.getPunchOutTime().getValue(), 8.0);

    transport.setDisplayFormat(TTimeDomain::kSeconds);
    tempo->bpm = 120.0;
    transport.tempoChanged();
    EXPECT_EQ(transport.getLeftLocator().getValue(), 4.0);

    transport.setTempoTrack(nullptr); // back to the default
    EXPECT_EQ(transport.getTempoAtMusical(0.0), 120.0f);
    EXPECT_EQ(tempo->getRetainCount(), 1);
    tempo->release();
}

// Polls until the condition holds, at most the given milliseconds.
template <class F>
bool waitFor(F condition, int32_t milliseconds = 3000)
{
    const int64_t until = TTimer::systemMilliseconds() + milliseconds;
    while (!condition()) {
        if (TTimer::systemMilliseconds() > until)
            return false;
        sleepMilliseconds(2);
    }
    return true;
}

TEST(TGTransport, RunsOnTheRealTimerThread)
{
    TGTransport transport;
    Follower follower(transport);
    transport.addTransportClient(&follower);
    transport.addRecordListener(&follower);
    // The timer thread ends before the follower goes, also when an assertion ends the test early.
    struct ClockStopper {
        TGTransport& transport;
        ~ClockStopper() { transport.stopClock(); }
    } stopper{transport};
    ASSERT_TRUE(transport.startClock());

    // Start from rest: locate, then a start at least 0.2 s before the position moves.
    transport.locate(tGTransportSeconds(1.0));
    transport.start();
    ASSERT_TRUE(waitFor([&] { return transport.getState() == TGTransport::kRunning; }));
    const auto started = follower.take();
    std::vector<std::string> names;
    for (const auto& entry : started)
        names.push_back(entry.what);
    ASSERT_EQ(names, (Names{"prepareLocate", "locate", "locateDone", "start"}));
    EXPECT_EQ(started[1].value, 1.0);
    EXPECT_GE(transport.getRefClock()->getReferenceOrigin() - started[3].value, 0.2 - 1e-9);

    // The position follows the clock: within a step of the reference clock's line.
    sleepMilliseconds(100);
    transport.lock();
    const double expected = transport.getRefClock()->toTime(transport.getClockTime());
    const double position = transport.getPosition();
    transport.unlock();
    EXPECT_NEAR(position, expected, 0.011);
    EXPECT_GT(position, 1.05);

    // A cycle of 0.3 s wraps and tells the clients.
    transport.stop();
    transport.setLocators(tGTransportSeconds(1.0), tGTransportSeconds(1.3));
    transport.setCycle(true);
    transport.locate(tGTransportSeconds(1.0));
    transport.start();
    ASSERT_TRUE(waitFor([&] { return transport.getCycleCount() >= 2; }));
    bool jumped = false;
    for (const auto& entry : follower.take())
        if (entry.what == "cycleJump") {
            jumped = true;
            EXPECT_GE(entry.value, 1.0);
            EXPECT_LT(entry.value, 1.01);
        }
    EXPECT_TRUE(jumped);
    transport.setCycle(false);

    // Punch in and out, then the stop time ends the run and leaves it located there.
    transport.stop();
    transport.setPunchInTime(tGTransportSeconds(1.1));
    transport.setPunchOutTime(tGTransportSeconds(1.2));
    transport.setPunchIn(true);
    transport.setPunchOut(true);
    transport.setStopTime(1.4, true);
    transport.locate(tGTransportSeconds(1.0));
    transport.start();
    ASSERT_TRUE(waitFor([&] { return transport.getStopTime() < 0.0 && transport.getState() == TGTransport::kLocated; }));
    std::vector<std::string> tail;
    for (const auto& entry : follower.take())
        if (entry.what == "punchIn" || entry.what == "punchOut" || entry.what == "stop")
            tail.push_back(entry.what);
    EXPECT_EQ(tail, (Names{"stop", "punchIn", "punchOut", "stop"}));
    EXPECT_NEAR(transport.getPosition(), 1.41, 0.011);

    transport.removeRecordListener(&follower);
    transport.removeTransportClient(&follower);
}

} // namespace
