// The transport machinery under the global transport: the broadcast to clients (order, duplicates,
// clients that leave during a notification, latency), the timer thread, clocks and the reference
// clock.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "frame/base/fref.h"
#include "frame/base/fthread.h"
#include "transport/tclock.h"
#include "transport/trefclock.h"
#include "transport/ttimer.h"
#include "transport/ttransport.h"
#include "support/testlabels.h"

namespace {

// Writes what it is told into a shared log; may leave the transport while told to stop.
class LogClient : public TTransportClient {
public:
    LogClient(std::string name, std::vector<std::string>& log, double latency = 0.0)
        : name_(std::move(name)), log_(log), latency_(latency)
    {
    }
    bool start() override { return note("start"); }
    bool stop() override
    {
        note("stop");
        if (leaveOnStop)
            leaveOnStop->removeTransportClient(removeOnStop ? removeOnStop : this);
        return true;
    }
    bool locate(const TTime& position) override { return note("locate " + std::to_string(int(position.getValue()))); }
    void setLocators(const TTime&, const TTime&) override { note("locators"); }
    double getLatency() override { return latency_; }

    TTransport* leaveOnStop = nullptr;
    TTransportClient* removeOnStop = nullptr;

private:
    bool note(const std::string& what)
    {
        log_.push_back(name_ + " " + what);
        return true;
    }
    std::string name_;
    std::vector<std::string>& log_;
    double latency_;
};

OXBEAM_TEST_LABEL(threaded, "TTransport.*");
TEST(TTransport, BroadcastsInOrderAndSurvivesClientsLeaving)
{
    std::vector<std::string> log;
    TTransport transport;
    LogClient a("a", log), b("b", log), c("c", log);
    transport.addTransportClient(&a);
    transport.addTransportClient(&b);
    transport.addTransportClient(&a); // twice: told twice
    transport.addTransportClient(&c);
    transport.locate(TTime(TTimeDomain::seconds(), 3.0));
    EXPECT_EQ(log, (std::vector<std::string>{"a locate 3", "b locate 3", "a locate 3", "c locate 3"}));

    // b leaves while told, then takes c out as well: nobody is skipped or told twice.
    log.clear();
    b.leaveOnStop = &transport;
    transport.stop();
    EXPECT_EQ(log, (std::vector<std::string>{"a stop", "b stop", "a stop", "c stop"}));
    log.clear();
    transport.removeTransportClient(&c);
    transport.addTransportClient(&b);
    transport.addTransportClient(&c);
    b.removeOnStop = &c;
    transport.stop();
    EXPECT_EQ(log, (std::vector<std::string>{"a stop", "a stop", "b stop"}));
    EXPECT_EQ(transport.countTransportClients(), 3);

    transport.removeTransportClient(&a); // one appearance at a time
    EXPECT_EQ(transport.countTransportClients(), 2);
    transport.removeTransportClient(&a);
    transport.removeTransportClient(&c); // not listed: ignored
    EXPECT_EQ(transport.countTransportClients(), 1);
    transport.setMode(TTransportClient::kOffline);
    EXPECT_EQ(a.getMode(), TTransportClient::kRealTime);
    EXPECT_EQ(b.getMode(), TTransportClient::kOffline);
    EXPECT_EQ(transport.getMode(), TTransportClient::kOffline);
}

TEST(TTransport, LatencyIsTheLargestOfTheClientsAndNeverNegative)
{
    std::vector<std::string> log;
    TTransport transport;
    EXPECT_EQ(transport.getLatency(), 0.0);
    LogClient negative("n", log, -0.5);
    transport.addTransportClient(&negative);
    EXPECT_EQ(transport.getLatency(), 0.0);
    LogClient small("s", log, 0.05), large("l", log, 0.12);
    transport.addTransportClient(&small);
    transport.addTransportClient(&large);
    EXPECT_EQ(transport.getLatency(), 0.12);
}

// Counts its ticks on the timer thread.
class CountingClock : public TClock {
public:
    void tick() override { ticks.fetch_add(1); }
    std::atomic<int32_t> ticks{0};
};

OXBEAM_TEST_LABEL(threaded, "TTimer.*");
TEST(TTimer, TicksEvery20MillisecondsAndStopsForGood)
{
    CountingClock clock;
    EXPECT_EQ(clock.getTime(), 0.0);
    clock.setPeriodSeconds(0.01); // stored; the timer made by start takes it
    ASSERT_TRUE(clock.start());
    TTimer* timer = clock.getTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getPeriod(), 0.01);
    EXPECT_EQ(timer->getTickInterval(), 20e6);
    EXPECT_TRUE(timer->start()); // running already: no second thread
    const double begin = clock.getTime();
    while (clock.ticks.load() < 5)
        sleepMilliseconds(5);
    // Whole milliseconds, about 20 apart.
    EXPECT_GE(clock.getTime() - begin, 0.08);
    // (milliseconds divided by 1000 do not come back exactly when multiplied: compare to a rounding)
    const double milliseconds = clock.getTime() * 1000.0;
    EXPECT_NEAR(milliseconds, std::round(milliseconds), 1e-6);

    ASSERT_TRUE(clock.stop());
    const int32_t ticks = clock.ticks.load();
    sleepMilliseconds(60);
    EXPECT_EQ(clock.ticks.load(), ticks); // joined: no tick after stop

    ASSERT_TRUE(clock.start()); // the same timer runs again
    while (clock.ticks.load() < ticks + 2)
        sleepMilliseconds(5);
}

OXBEAM_TEST_LABEL(threaded, "TClock.*");
TEST(TClock, ChainsByPriority)
{
    TClock head, low, high, middle, middleToo;
    low.setPriority(1);
    high.setPriority(9);
    middle.setPriority(5);
    middleToo.setPriority(5);
    for (TClock* clock : {&middle, &low, &high, &middleToo})
        head.insertByPriority(clock);
    std::vector<TClock*> order;
    for (TClock* clock = head.getChainNext(); clock; clock = clock->getChainNext())
        order.push_back(clock);
    EXPECT_EQ(order, (std::vector<TClock*>{&high, &middle, &middleToo, &low}));
    EXPECT_EQ(high.getChainPrevious(), &head);
    EXPECT_EQ(low.getChainPrevious(), &middleToo);
    EXPECT_FALSE(head.unlinkClock(&low));
}

OXBEAM_TEST_LABEL(threaded, "TRefClock.*");
TEST(TRefClock, MapsSongTimeAndClockTime)
{
    struct Case {
        double referenceOrigin, timeOrigin, rate;
        double time, clockOfTime;
        double clock, timeOfClock;
    };
    const Case cases[] = {
        {0.0, 0.0, 1.0, 7.5, 7.5, 3.0, 3.0},
        {100.0, 10.0, 1.0, 12.0, 102.0, 105.0, 15.0},
        {100.0, 10.0, 2.0, 12.0, 104.0, 101.0, 10.5},
    };
    for (const Case& c : cases) {
        TRefClock clock(c.referenceOrigin, c.timeOrigin);
        clock.setRate(c.rate);
        EXPECT_EQ(clock.toReference(c.time), c.clockOfTime);
        EXPECT_EQ(clock.toTime(c.clock), c.timeOfClock);
        FRef<TRefClock> copy = FRef<TRefClock>::adopt(static_cast<TRefClock*>(clock.clone()));
        EXPECT_EQ(copy->toTime(c.clock), c.timeOfClock);
        EXPECT_EQ(copy->getRetainCount(), 1);
    }
}

} // namespace
