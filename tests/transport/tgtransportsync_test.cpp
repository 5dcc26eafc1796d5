// Timecode from the generator, delivered at its stamped times on the real transport clock, locks
// the global transport through the reader ("Lock 25") at the code's position; when the code stops
// the transport stops; machine-control stop and play reach the transport.
#include <gtest/gtest.h>

#include <thread>

#include "devices/pmidiport.h"
#include "synctimeline.h"
#include "transport/tgtransport.h"
#include "transport/tgtransportsync.h"
#include "transport/tmtcgenerator.h"
#include "transport/tmtcreader.h"
#include "transport/ttimer.h"

namespace {

template <typename F>
bool waitUntil(F condition, double seconds)
{
    const int64_t until = TTimer::systemMilliseconds() + static_cast<int64_t>(seconds * 1000);
    while (!condition()) {
        if (TTimer::systemMilliseconds() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(TGTransportSync, GeneratedTimecodeLocksTheTransportAndItsLossStopsIt)
{
    TGTransport transport;
    TGTransportSync sync(transport);
    TMtcReader reader(sync);
    struct ClockStopper {
        TGTransport& transport;
        ~ClockStopper() { transport.stopClock(); }
    } stopper{transport};
    ASSERT_TRUE(transport.startClock());
    reader.activate({10, 5, false});
    TransportClientRecord* record = transport.addClient(&reader, 0, 0.05, 1, true);
    ASSERT_NE(record, nullptr);

    // The master plays song position 10 s at 0.2 s from now on the same clock.
    FixedTimeline master;
    master.clockOffset = transport.getClockTime() + 0.2 - 10.0;
    PMidiLoopback wire;
    TMTCGenerator generator(master, wire.getOutput());
    generator.locateSeconds(10.0);
    int32_t delivered = 0;
    auto feed = [&] {
        master.now = transport.getClockTime();
        generator.onTransportTime(1, 0.0);
        for (; delivered < wire.size() && wire.at(delivered).time <= master.now; ++delivered)
            reader.receive(wire.at(delivered).bytes, wire.at(delivered).length, wire.at(delivered).time);
        return transport.getState() == TGTransport::kRunning;
    };
    ASSERT_TRUE(waitUntil(feed, 3.0));
    EXPECT_STREQ(sync.getStatus(), "Lock 25");
    EXPECT_EQ(reader.getState(), TMtcReader::State::Locked);
    // Running in step with the master: the position is the master's song time, within two steps.
    for (const int64_t until = TTimer::systemMilliseconds() + 200; TTimer::systemMilliseconds() < until;) {
        feed();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    transport.lock();
    const double position = transport.getPosition();
    const double masterPosition = transport.getClockTime() - master.clockOffset;
    transport.unlock();
    EXPECT_NEAR(position, masterPosition, 0.025);

    // The code stops: ten drop-out periods later the transport stops.
    ASSERT_TRUE(waitUntil([&] { return transport.getRequestedState() != TGTransport::kRunning; }, 2.0));
    EXPECT_STREQ(sync.getStatus(), "Idle");
    EXPECT_EQ(reader.getState(), TMtcReader::State::Idle);

    // Machine-control play and stop.
    const uint8_t play[] = {0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7};
    const uint8_t stop[] = {0xF0, 0x7F, 0x7F, 0x06, 0x01, 0xF7};
    reader.receive(play, sizeof play, 0.0);
    EXPECT_EQ(transport.getRequestedState(), TGTransport::kRunning);
    reader.receive(stop, sizeof stop, 0.0);
    EXPECT_NE(transport.getRequestedState(), TGTransport::kRunning);

    transport.removeClient(record);
    reader.deactivate();
}

} // namespace
