// The transport device: its parameter table, start and stop against a real global transport, the
// "Transport" commands and enable queries, the idle step, the MIDI meters, the settings and the
// stored state (which applies nothing unless all of it was read).
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "frame/base/fcast.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "platform/registry/registry.h"
#include "transport/tgtransport.h"
#include "transport/ttimedomainvalue.h"
#include "transport/ttransportdevice.h"
#include "transport/ttransportdevicecommands.h"

namespace {

TTime seconds(double value) { return TTime(TTimeDomain::seconds(), value); }

// Keeps the last position a "Locate" told it.
struct LocateClient : CmObject {
    double last = -1.0;
    int32_t handleMessage(FMessage& message) override
    {
        if (auto* at = fCast<TTimeValue>(message.getObject("Time")))
            last = at->getSeconds();
        return 1;
    }
};

class TransportDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Registry::get().reset();
        pool.open("Defaults", "Transport Device Tests", 1);
        FDefaultPool::setGlobal(&pool);
        device = new TTransportDevice;
        device->setTransportControl(&transport);
        transport.addDependent(device);
    }
    void TearDown() override
    {
        transport.removeDependent(device);
        device->release();
        FDefaultPool::setGlobal(nullptr);
    }
    // Carries out the queued requests and delivers the transport's change notices.
    void settle()
    {
        transport.runCommands();
        FDependencies::flushDeferred(nullptr);
    }
    int32_t command(const char* name, bool query = false, const char* category = "Transport")
    {
        auto* action = new GAction(category, name);
        FMessage message(query ? FMessageId::kActionQueryState : FMessageId::kActionExecute);
        message.setObject("Action", action, false);
        const int32_t answer = device->handleMessage(message);
        action->release();
        return answer;
    }
    std::vector<uint8_t> stored()
    {
        FMemoryStream stream;
        FObjectArchive out(&stream, true);
        EXPECT_TRUE(device->writeTo(out));
        return std::vector<uint8_t>(stream.getBuffer(), stream.getBuffer() + stream.getSize());
    }

    FDefaultPool pool;
    TGTransport transport;
    TTransportDevice* device = nullptr;
};

TEST_F(TransportDeviceTest, ParameterTableNamesTheValues)
{
    EXPECT_EQ(device->countParameters(), 43);
    EXPECT_EQ(device->getParameterTag(0), TTransportDevice::kStart);
    EXPECT_STREQ(device->getParameterName(42), "markerWindow");
    EXPECT_EQ(device->getValueOfName("cycle"), device->getParameter(4024));
    EXPECT_EQ(device->getValueOfName("nothing"), nullptr);
    EXPECT_EQ(device->getValueOfName("time")->getTag(), 4025);
    EXPECT_TRUE(device->stopValue().isOn());
    CmCString text;
    device->messageValue().getText(text);
    EXPECT_STREQ(text.getText(), "Offline");
    EXPECT_EQ(TransportDevice::get(), device);
}

TEST_F(TransportDeviceTest, TheFormatValueAndTheTransportsDisplayFormatFollowEachOther)
{
    auto* format = fCast<TTimeDomainValue>(device->getParameter(TransportDevice::kTimeFormatTag));
    ASSERT_NE(format, nullptr);
    // Set on the transport (as a project's setup does): the value that the rulers follow shows it.
    transport.setDisplayFormat(TTimeDomain::kFrames25);
    settle();
    EXPECT_EQ(format->getDomain().getKind(), TTimeDomain::kFrames25);
    // Chosen on the value (the panel's menu): the transport shows it.
    format->setUserDomain(TTimeDomain::seconds());
    settle();
    EXPECT_EQ(transport.getDisplayDomain().getKind(), TTimeDomain::kSeconds);
}

TEST_F(TransportDeviceTest, StartStopAndStopAgainReturnsToTheStart)
{
    device->locateTo(seconds(5.0));
    settle();
    EXPECT_EQ(command("StartStop"), 1);
    EXPECT_EQ(transport.getRequestedState(), TGTransport::kRunning);
    settle();

    // The transport stands later than where the last start began: a stop there goes back.
    EXPECT_EQ(command("Stop"), 1);
    settle();
    EXPECT_NE(transport.getRequestedState(), TGTransport::kRunning);
    transport.locate(seconds(9.0));
    settle();
    EXPECT_EQ(command("Stop"), 1);
    settle();
    EXPECT_DOUBLE_EQ(device->getPositionTime().getSeconds(), 5.0);
    EXPECT_DOUBLE_EQ(transport.getPosition(), 5.0);
}

TEST_F(TransportDeviceTest, LocatingCommandsAndTheirLimits)
{
    struct Case {
        const char* name;
        double expected;
    } cases[] = {{"Goto End", 1800.0}, {"Return to Zero", 0.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(command(c.name), 1) << c.name;
        settle();
        EXPECT_DOUBLE_EQ(transport.getPosition(), c.expected) << c.name;
    }
    // A nudge moves one unit of the display format (seconds here).
    transport.setDisplayFormat(TTimeDomain::kSeconds);
    EXPECT_EQ(command("Nudge Up"), 1);
    settle();
    EXPECT_DOUBLE_EQ(transport.getPosition(), 1.0);
    EXPECT_FALSE(device->getValueOfName("nudgeUp")->getValue());
}

TEST_F(TransportDeviceTest, CommandAnswersAndEnableQueries)
{
    EXPECT_EQ(countTransportKeyRows(), 74);
    EXPECT_EQ(command("No Such Command"), 0);
    EXPECT_EQ(command("Start", false, "Edit"), 0);
    EXPECT_EQ(command("StartStop Preview"), 0);
    EXPECT_EQ(command("StartStop Preview", true), 1);
    EXPECT_EQ(command("Fire", true), 0);
    EXPECT_EQ(command("Cycle", true), 1);
    // Toggles without a transport that refuses them.
    EXPECT_EQ(command("AutoPunch In"), 1);
    EXPECT_TRUE(device->punchInValue().isOn());
    EXPECT_TRUE(transport.isPunchInOn());
    EXPECT_EQ(command("Metronome On"), 1);
    EXPECT_TRUE(device->metronomeValue().isOn());
    // Commands that need the marker device do nothing without one, and still answer 1.
    EXPECT_EQ(command("Insert Marker"), 1);
    EXPECT_EQ(command("To Marker 3"), 1);
}

TEST_F(TransportDeviceTest, IdleStepFollowsTheTransportAndTellsLocateClients)
{
    LocateClient client;
    device->addLocateClient(&client);
    transport.locate(seconds(12.5));
    settle();
    device->idle();
    EXPECT_DOUBLE_EQ(client.last, 12.5);
    EXPECT_DOUBLE_EQ(device->getPositionTime().getSeconds(), 12.5);
    device->removeLocateClient(&client);

    device->noteMidiInActivity(10);
    device->noteMidiInActivity(5); // only a higher level raises the meter
    EXPECT_EQ(device->midiInValue().getValue(), 0); // shown by the main thread's next idle step
    std::thread driver([&] { device->noteMidiInActivity(3); });
    driver.join();
    for (int32_t expected : {7, 4, 1, 0, 0}) {
        device->idle();
        EXPECT_EQ(device->midiInValue().getValue(), expected);
    }
}

TEST_F(TransportDeviceTest, DraggedPositionWaitsForItsHold)
{
    device->setRunningTimeDeferred(seconds(20.0));
    EXPECT_DOUBLE_EQ(device->getHoldUntil(), transport.getClockTime() + 2.0);
    device->idle();
    settle();
    EXPECT_DOUBLE_EQ(transport.getPosition(), 0.0); // the hold has not passed
}

TEST_F(TransportDeviceTest, SettingsAreStoredAndReadOnActivation)
{
    device->metronomeValue().setValue(1);
    device->usePrePostValue().setValue(1);
    device->syncValue().setValue(1);
    device->storeSettings();
    FDefaults* settings = TTransportDevice::getSettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->getInt("MetronomeOn"), 1);
    EXPECT_EQ(settings->getInt("SyncActive"), 1);

    device->metronomeValue().setValue(0);
    device->usePrePostValue().setValue(0);
    ASSERT_TRUE(device->activate());
    EXPECT_TRUE(device->metronomeValue().isOn());
    EXPECT_TRUE(device->usePrePostValue().isOn());
    EXPECT_FALSE(device->syncValue().isOn()); // activation always starts offline
    EXPECT_TRUE(device->deactivate());
}

TEST_F(TransportDeviceTest, StoredStateRoundTripsWithoutThePosition)
{
    device->setLocators(seconds(4.0), seconds(8.0), 0);
    device->punchInValue().setUserValue(1);
    device->metronomeValue().setValue(1);
    device->preRollValue().setSeconds(2.0);
    device->cycleValue().setUserValue(1);
    device->locateTo(seconds(30.0));
    const std::vector<uint8_t> bytes = stored();

    TTransportDevice* other = new TTransportDevice;
    other->setTransportControl(&transport);
    FMemoryStream stream(bytes.data(), int64_t(bytes.size()));
    FObjectArchive in(&stream, false);
    EXPECT_TRUE(other->readFrom(in));
    EXPECT_DOUBLE_EQ(other->getLeftLocator().getSeconds(), 4.0);
    EXPECT_DOUBLE_EQ(other->getRightLocator().getSeconds(), 8.0);
    EXPECT_TRUE(other->punchInValue().isOn());
    EXPECT_TRUE(other->metronomeValue().isOn());
    EXPECT_TRUE(other->isCycleOn());
    EXPECT_DOUBLE_EQ(other->getPreRollTime().getSeconds(), 2.0);
    EXPECT_DOUBLE_EQ(other->getPositionTime().getSeconds(), 0.0);
    other->release();
}

TEST_F(TransportDeviceTest, IncompleteOrForeignStateChangesNothing)
{
    device->setLocators(seconds(4.0), seconds(8.0), 0);
    device->punchInValue().setValue(1);
    std::vector<uint8_t> bytes = stored();
    std::vector<uint8_t> foreign = bytes;
    foreign[0] ^= 0xFF;

    TTransportDevice* other = new TTransportDevice;
    other->setTransportControl(&transport);
    for (const std::vector<uint8_t>& data : {std::vector<uint8_t>(bytes.begin(), bytes.end() - 3), foreign}) {
        FMemoryStream stream(data.data(), int64_t(data.size()));
        FObjectArchive in(&stream, false);
        EXPECT_FALSE(other->readFrom(in));
        EXPECT_FALSE(other->punchInValue().isOn());
        EXPECT_DOUBLE_EQ(other->getRightLocator().getSeconds(), 0.0);
    }
    other->release();
}

TEST_F(TransportDeviceTest, PositionEditsOnlyLocateOutsideRealTime)
{
    // Offline rendering owns the transport: a user's start falls back to the transport's state.
    transport.setMode(TTransportClient::kOffline);
    device->startValue().setUserValue(1);
    EXPECT_FALSE(device->startValue().isOn());
    EXPECT_EQ(transport.getRequestedState(), TGTransport::kStopped);
    transport.setMode(TTransportClient::kRealTime);

    // Any other mode locates to an edited position without ever starting playback.
    device->startValue().setUserValue(1);
    settle();
    transport.setMode(2);
    device->timeValue().setTimeAndReport(seconds(3.0));
    transport.stop();
    settle();
    EXPECT_NE(transport.getRequestedState(), TGTransport::kRunning);
    transport.setMode(TTransportClient::kRealTime);
}

} // namespace
