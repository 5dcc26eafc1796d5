// The sync devices against a real global transport and transport device: the send-port lists
// connect the generators by port name, the click and sync switches start and stop the metronome and
// the timecode reader, and a position change sends the timecode full frame.
#include <gtest/gtest.h>

#include "devices/pmidiport.h"
#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fdependencies.h"
#include "platform/registry/registry.h"
#include "transport/tgtransport.h"
#include "transport/tsyncdevices.h"
#include "transport/tsyncsettings.h"
#include "transport/ttimer.h"
#include "transport/ttransportdevice.h"
#include "manualtimer.h"

namespace {

class SyncDevicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Registry::get().reset();
        pool.open("Defaults", "Sync Device Tests", 1);
        FDefaultPool::setGlobal(&pool);
        device = new TTransportDevice;
        device->setTransportControl(&transport);
        interface = new PDevice("Test Interface");
        (void)interface->addInput(new PMidiInput(interface, "In 1", &wire), true);
        PStudio::getInstance().addDevice(interface);
        ASSERT_TRUE(installSyncDevices());
    }
    void TearDown() override
    {
        transport.stopClock();
        removeSyncDevices();
        PStudio::getInstance().removeDevice(interface);
        device->release();
        FDefaultPool::setGlobal(nullptr);
    }
    FDefaults& transportSettings() { return *pool.getSection("Transport", 0, true); }
    template <typename T>
    T* find(const char* name)
    {
        return fCast<T>(PStudio::getInstance().findDevice(name));
    }
    // Runs the transport for the seconds of clock time on a timer the test moves on, then stops
    // it and its clock, so that the wire can be read.
    void play(double seconds)
    {
        ASSERT_TRUE(transport.startClock(&timer));
        transport.start();
        timer.advance(seconds);
        playedTo = transport.getPosition();
        transport.stop();
        timer.advance(0.1);
        transport.stopClock();
    }

    FDefaultPool pool;
    ManualTimer timer;
    double playedTo = 0.0; // the position reached when play stopped
    TGTransport transport;
    TTransportDevice* device = nullptr;
    PMidiLoopback wire;
    PDevice* interface = nullptr;
};

TEST_F(SyncDevicesTest, ClockGoesToTheStoredPortsOnlyWhileTheListNamesAny)
{
    auto* clock = find<TMCLGeneratorDevice>("MIDI Clock Generator");
    ASSERT_NE(clock, nullptr);
    EXPECT_FALSE(clock->isAttached());
    // A pair that names nothing is skipped; the real port connects.
    syncsettings::storePorts(transportSettings(), "MCLSendPorts",
                             {{"Gone", "Nowhere"}, {"Test Interface", "In 1"}});
    ASSERT_TRUE(clock->reopenPorts());
    EXPECT_TRUE(clock->isAttached());
    EXPECT_EQ(clock->getOutput(0)->countConnections(), 1);

    play(1.0);
    ASSERT_GT(wire.size(), 3);
    // In order: the song position of the first locate, the start, the clocks, the stop.
    EXPECT_EQ(wire.at(0).bytes[0], 0xF2);
    EXPECT_EQ(wire.at(1).bytes[0], 0xFA);
    EXPECT_EQ(wire.at(wire.size() - 1).bytes[0], 0xFC);
    // 24 clocks a quarter note at 120 a minute: one each 1/48 s of clock time (all but the first of
    // a batch stamped 1 ms early), for the distance played and a look-ahead of a sixteenth and
    // 0.25 s more.
    int32_t clocks = 0;
    for (int32_t i = 2; i < wire.size() - 1; ++i) {
        EXPECT_EQ(wire.at(i).bytes[0], 0xF8) << "message " << i;
        clocks += wire.at(i).bytes[0] == 0xF8;
        if (i > 2) {
            EXPECT_NEAR(wire.at(i).time - wire.at(i - 1).time, 1.0 / 48, 0.0011) << "message " << i;
        }
    }
    ASSERT_GT(playedTo, 0.5);
    EXPECT_GE(clocks, playedTo * 48.0);
    EXPECT_LE(clocks, (playedTo + 0.125 + 0.25) * 48.0 + 1);

    syncsettings::storePorts(transportSettings(), "MCLSendPorts", {});
    ASSERT_TRUE(clock->reopenPorts());
    EXPECT_FALSE(clock->isAttached());
}

TEST_F(SyncDevicesTest, ClickSwitchAttachesTheMetronomeAndItClicksOnTheChosenPort)
{
    auto* metronome = find<TMetronomeDevice>("Metronome");
    ASSERT_NE(metronome, nullptr);
    FDefaults* settings = pool.getSection("Metronome", 0, true);
    settings->setString("OutputDevice", "Test Interface");
    settings->setString("OutputPort", "In 1");
    settings->setInt("AudioClick", 0);
    ASSERT_TRUE(metronome->reopenPorts());
    EXPECT_EQ(metronome->getMidiOutput()->countConnections(), 1);
    EXPECT_FALSE(metronome->isAttached());

    device->metronomeValue().setUserValue(1);
    EXPECT_TRUE(metronome->isAttached());
    EXPECT_TRUE(metronome->getMetronome()->isSwitchedOn());
    play(0.7); // 120 quarter notes a minute: a click every 0.5 s, the first at the start
    ASSERT_GE(wire.size(), 1);
    EXPECT_EQ(wire.at(0).bytes[0], 0x99); // channel 10
    EXPECT_EQ(wire.at(0).bytes[1], 60);
    EXPECT_EQ(wire.at(0).bytes[2], 100); // the high click opens the bar

    device->metronomeValue().setUserValue(0);
    EXPECT_FALSE(metronome->isAttached());
    EXPECT_FALSE(metronome->getMetronome()->isSwitchedOn());
}

TEST_F(SyncDevicesTest, SyncSwitchActivatesTheChosenTimecodeReader)
{
    auto* reader = find<TMtcReaderDevice>("MTC Reader");
    ASSERT_NE(reader, nullptr);
    transportSettings().setString("TimecodeSource", "MTC Reader");
    device->applySyncSetup();
    device->syncValue().setUserValue(1);
    EXPECT_TRUE(reader->isSyncActive());
    EXPECT_TRUE(reader->getReader()->isActive());

    device->syncValue().setUserValue(0);
    EXPECT_FALSE(reader->getReader()->isActive());
    EXPECT_STREQ(reader->getStatus(), "Offline");

    // Another source: the switch leaves the reader alone.
    transportSettings().setString("TimecodeSource", "None");
    device->applySyncSetup();
    device->syncValue().setUserValue(1);
    EXPECT_FALSE(reader->getReader()->isActive());
}

TEST_F(SyncDevicesTest, PositionChangeSendsTheTimecodeFullFrame)
{
    auto* generator = find<TMTCGeneratorDevice>("MTC Generator");
    ASSERT_NE(generator, nullptr);
    syncsettings::storePorts(transportSettings(), "MTCSendPorts", {{"Test Interface", "In 1"}});
    ASSERT_TRUE(generator->reopenPorts());
    ASSERT_TRUE(generator->isAttached());
    wire.clear();

    device->displayTimeValue().setSeconds(723.0); // 0:12:03, frame 0, at 25 fps
    (void)device->idle();
    ASSERT_EQ(wire.size(), 1);
    const PMidiLoopback::Message& frame = wire.at(0);
    const uint8_t expected[] = {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x20, 12, 3, 0, 0xF7};
    ASSERT_EQ(frame.length, 10);
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(frame.bytes[i], expected[i]) << "byte " << i;
}

TEST(SyncDevices, MadeByClassHaveNoTransportAndOpenAndCloseSafely)
{
    for (FShared* made : {static_cast<FShared*>(new TMetronomeDevice), static_cast<FShared*>(new TMCLGeneratorDevice),
                          static_cast<FShared*>(new TMTCGeneratorDevice), static_cast<FShared*>(new TMtcReaderDevice)}) {
        auto* device = fCast<TSyncDevice>(made);
        ASSERT_NE(device, nullptr);
        EXPECT_TRUE(device->reopenPorts());
        EXPECT_TRUE(device->closePorts());
        device->release();
    }
}

} // namespace
