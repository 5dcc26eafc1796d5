// Devices: the "Channels" node, ports owned and found by name, opened and closed as a group, the
// broadcast to the ports, the studio's registration of ports, and a device with channels and ports
// through both stored forms and a snapshot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/pport.h"
#include "devices/pstudio.h"
#include "devicetesting.h"
#include "frame/base/cmstring.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"

namespace {

std::vector<std::string> gHeard;

// A port that logs what happens to it.
template <class Port>
class Logging : public Port {
public:
    Logging(CmObject* owner, const char* name) : Port(owner, name) {}
    bool open() override { return log("open"); }
    bool close() override { return log("close"); }
    int32_t handleMessage(FMessage& message) override
    {
        (void)log(message.isName("AllNotesOff") ? "AllNotesOff" : "other");
        return 0;
    }
    bool log(const char* what)
    {
        gHeard.push_back(std::string(this->getName().getText()) + " " + what);
        return false; // the device ignores what single ports answer
    }
};
using LoggingInput = Logging<PInput>;
using LoggingOutput = Logging<POutput>;

} // namespace

TEST(PDevice, ChannelsLiveUnderOneChannelsNode)
{
    FRef<PDevice> device = FRef<PDevice>::adopt(new PDevice("Mixer"));
    EXPECT_EQ(device->getChannelCount(), 0);
    auto* first = new PChannel("Ch 1");
    first->setChannelId(7);
    ASSERT_TRUE(device->addChannel(first));
    ASSERT_TRUE(device->insertChannel(new PChannel("Ch 0"), 0));
    ASSERT_EQ(device->countChildren(), 1);
    EXPECT_STREQ(device->getChild(0)->getName().getText(), "Channels");
    EXPECT_EQ(device->getChannelCount(), 2);
    EXPECT_EQ(device->getChannelIndex(first), 1);
    EXPECT_EQ(device->findChannelById(7), first);
    EXPECT_EQ(first->getDevice(), device.get());
    EXPECT_EQ(device->getChannel(2), nullptr);

    // Taking the "Channels" node away forgets it; the next channel makes a new one.
    FNode* channels = device->getChild(0);
    ASSERT_TRUE(device->removeChild(channels));
    channels->release();
    EXPECT_EQ(device->getChannelCount(), 0);
    ASSERT_TRUE(device->addChannel(new PChannel("Ch 9")));
    EXPECT_EQ(device->getChannelCount(), 1);
    EXPECT_TRUE(device->removeChannelAt(0));
    EXPECT_FALSE(device->removeChannelAt(0));
}

TEST(PDevice, PortsOpenOutputsFirstAndHearBroadcastsInputsFirst)
{
    gHeard.clear();
    FRef<PDevice> device = FRef<PDevice>::adopt(new PDevice("Interface"));
    ASSERT_TRUE(device->addInput(new LoggingInput(device.get(), "in"), false));
    ASSERT_TRUE(device->addOutput(new LoggingOutput(device.get(), "out"), false));
    EXPECT_TRUE(device->openPorts());
    EXPECT_TRUE(device->closePorts());
    FMessage broadcast("Broadcast");
    FRef<CmString> text = FRef<CmString>::adopt(new CmString("AllNotesOff"));
    ASSERT_TRUE(broadcast.setObject("Message", text.get(), false));
    EXPECT_EQ(device->handleMessage(broadcast), 1);
    FMessage bare("Broadcast");
    EXPECT_EQ(device->handleMessage(bare), 1);
    FMessage other("Other");
    EXPECT_EQ(device->handleMessage(other), 0);
    const std::vector<std::string> expected{"out open", "in open", "out close", "in close", "in AllNotesOff",
                                            "out AllNotesOff"};
    EXPECT_EQ(gHeard, expected);
}

TEST(PDevice, FindsPortsByModelNameBeforeShownName)
{
    FRef<PDevice> device = FRef<PDevice>::adopt(new PDevice("Interface"));
    auto* earlier = new PInput(device.get(), "A");
    earlier->setPortName("B"); // shown as "B", still "A" to look-ups first
    auto* later = new PInput(device.get(), "B");
    ASSERT_TRUE(device->addInput(earlier, false));
    ASSERT_TRUE(device->addInput(later, false));
    EXPECT_EQ(device->findInput("B"), later);
    EXPECT_EQ(device->findInput("A"), earlier);
    EXPECT_EQ(device->findInput("b"), nullptr);
    EXPECT_EQ(device->findOutput("A"), nullptr);
    EXPECT_EQ(device->getInput(2), nullptr);
}

TEST(PDevice, RegistersPortsOnlyWhenAskedAndAlwaysUnregistersThem)
{
    PStudio& studio = PStudio::getInstance();
    FRef<PDevice> device = FRef<PDevice>::adopt(new PDevice("Interface"));
    const int32_t before = studio.countRegisteredPorts();
    auto* quiet = new PInput(device.get(), "quiet");
    auto* listed = new POutput(device.get(), "listed");
    ASSERT_TRUE(device->addInput(quiet, false));
    ASSERT_TRUE(device->addOutput(listed, true));
    EXPECT_EQ(studio.countRegisteredPorts(), before + 1);
    EXPECT_TRUE(listed->getFlags() & PPort::kRegistered);
    EXPECT_FALSE(quiet->getFlags() & PPort::kRegistered);
    EXPECT_TRUE(device->removeOutput(listed));
    EXPECT_TRUE(device->removeInput(quiet));
    EXPECT_FALSE(device->removeInput(quiet));
    EXPECT_EQ(studio.countRegisteredPorts(), before);
}

TEST(PDevice, RoundTripsThroughBothFormsAndASnapshot)
{
    FRef<PDevice> source = FRef<PDevice>::adopt(new PDevice("Source"));
    auto* paramChannel = new PChannel("Strip");
    ASSERT_TRUE(source->addChannel(paramChannel));
    auto* params = new ParamNode("Params", paramChannel);
    ASSERT_TRUE(paramChannel->addChild(params));
    params->volume.setValue(80);
    params->pan.setValue(-10);
    ASSERT_TRUE(source->addInput(new PInput(source.get(), "In"), false));
    ASSERT_TRUE(source->addOutput(new POutput(source.get(), "Out"), false));

    // The binary record and the attribute record name the device and its tree.
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(source->writeTo(writer));
    }
    stream.rewind();
    FRef<PDevice> read = FRef<PDevice>::adopt(new PDevice("Other"));
    {
        FObjectArchive reader(&stream, false);
        ASSERT_TRUE(read->readFrom(reader));
    }
    EXPECT_STREQ(read->getName().getText(), "Source");
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(source->store(*attributes));
    CmCString name;
    ASSERT_TRUE(attributes->getString("Name", name));
    EXPECT_STREQ(name.getText(), "Source");
    EXPECT_TRUE(attributes->contains("Children"));

    // The snapshot reaches the parameters below the channel.
    FRef<FAttributes> snapshot = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(source->saveSnapshot(*snapshot));
    params->volume.setValue(0);
    params->pan.setValue(0);
    ASSERT_TRUE(source->loadSnapshot(*snapshot));
    EXPECT_EQ(params->volume.getValue(), 80);
    EXPECT_EQ(params->pan.getValue(), -10);
}
