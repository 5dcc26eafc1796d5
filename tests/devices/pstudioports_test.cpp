// The studio's port registry and connection records: records connect as their ports register, wait
// while a port is gone, follow renames; listed ports by direction, type and owner kind; default ports.
#include <gtest/gtest.h>

#include <cstring>

#include "devices/pconnection.h"
#include "devices/pport.h"
#include "devices/pstudiosetup.h"
#include "frame/base/fclass.h"
#include "studiotesting.h"

namespace {

using studiotest::LogDevice;

// MIDI ports of a test device.
class MidiIn : public PInput {
public:
    MidiIn(CmObject* owner, const char* name) : PInput(owner, name) {}
    bool supportsType(const char* type) const override { return type && std::strcmp(type, "PMidiEvent") == 0; }
};
class MidiOut : public POutput {
public:
    MidiOut(CmObject* owner, const char* name) : POutput(owner, name) {}
    bool supportsType(const char* type) const override { return type && std::strcmp(type, "PMidiEvent") == 0; }
};

// Owners of the kinds the look-ups tell apart.
class PDrumMapDevice : public PDevice {
    OX_CLASS(PDrumMapDevice, PDevice)
public:
    PDrumMapDevice() : PDevice("Drums") {}
};
OX_UNREGISTERED_CLASS(PDrumMapDevice)
class PMidiInterface : public PDevice {
    OX_CLASS(PMidiInterface, PDevice)
public:
    PMidiInterface() : PDevice("Interface") {}
};
OX_UNREGISTERED_CLASS(PMidiInterface)

// A listener of the registry's changes.
struct Listener : CmObject {
    void update(CmObject*, int32_t code) override { codes.push_back(code); }
    std::vector<int32_t> codes;
};

class StudioPorts : public ::testing::Test {
protected:
    PStudio& studio = PStudio::getInstance();
    studiotest::RecordingWindows windows;
    studiotest::EmptyStudioAfter empty;

    template <class Port>
    Port* addPort(PDevice* device, const char* name, bool registered = true, bool input = std::is_same_v<Port, MidiIn>)
    {
        auto* port = new Port(device, name);
        (void)(input ? device->addInput(port, registered) : device->addOutput(port, registered));
        return port;
    }
};

TEST_F(StudioPorts, WaitingRecordsConnectAsTheirPortRegisters)
{
    auto* track = new LogDevice("Track");
    studio.addDevice(track);
    MidiIn* in = addPort<MidiIn>(track, "In");
    MidiIn* other = addPort<MidiIn>(track, "Other In");
    EXPECT_TRUE(studio.connect(in, PPortAddress("Synth", "Out 1")));
    EXPECT_TRUE(studio.connect(other, PPortAddress("Synth", "Out 9")));
    EXPECT_EQ(in->countConnections(), 0) << "nothing named Synth yet";

    auto* synth = new LogDevice("Synth");
    studio.addDevice(synth);
    EXPECT_EQ(in->countConnections(), 0);
    MidiOut* out = addPort<MidiOut>(synth, "Out 1");
    EXPECT_TRUE(in->isConnectedTo(out));
    EXPECT_EQ(other->countConnections(), 0) << "no port of that name";
    EXPECT_EQ(studio.getConnectedPort(in), out);

    // The peer leaves: the record forgets it and connects again to a port of the same names.
    studio.setDefaultOutputPort(out);
    ASSERT_TRUE(synth->removeOutput(out));
    EXPECT_EQ(studio.getDefaultOutputPort(), nullptr);
    EXPECT_EQ(studio.getConnectedPort(in), nullptr);
    MidiOut* again = addPort<MidiOut>(synth, "Out 1");
    EXPECT_TRUE(in->isConnectedTo(again));
    EXPECT_EQ(studio.countConnections(), 2);

    // A record whose own port leaves goes with it.
    ASSERT_TRUE(track->removeInput(other));
    EXPECT_EQ(studio.countConnections(), 1);
    EXPECT_TRUE(studio.disconnect(in, PPortAddress("Synth", "Out 1")));
    EXPECT_FALSE(in->isConnectedTo(again));
    EXPECT_FALSE(studio.disconnect(in, PPortAddress("Synth", "Out 1")));
}

TEST_F(StudioPorts, RenamesKeepConnections)
{
    auto* synth = new LogDevice("Synth");
    studio.addDevice(synth);
    MidiOut* out = addPort<MidiOut>(synth, "Out 1");
    auto* track = new LogDevice("Track");
    studio.addDevice(track);
    MidiIn* in = addPort<MidiIn>(track, "In");
    ASSERT_TRUE(studio.connect(in, PPortAddress("Synth", "Out 1")));

    studio.renameDevice(synth, "Synth");
    EXPECT_STREQ(synth->getName().getText(), "Synth 2") << "its own name counts as taken";
    studio.renamePort(out, "Main");
    EXPECT_STREQ(studio.getConnectionAt(0)->address.deviceName.getText(), "Synth 2");
    EXPECT_STREQ(studio.getConnectionAt(0)->address.portName.getText(), "Main");

    // After the port leaves and comes back under its new names, the record finds it.
    ASSERT_TRUE(synth->removeOutput(out));
    MidiOut* back = addPort<MidiOut>(synth, "Main");
    EXPECT_TRUE(in->isConnectedTo(back));
}

TEST_F(StudioPorts, ListedPortsLeaveOutHiddenOnesAndDrumMaps)
{
    Listener listener;
    studio.addPortListener(&listener);
    auto* interface = new PMidiInterface;
    auto* drums = new PDrumMapDevice;
    studio.addDevice(interface);
    studio.addDevice(drums);
    MidiOut* first = addPort<MidiOut>(interface, "Out A");
    MidiOut* hidden = addPort<MidiOut>(interface, "Out Hidden");
    hidden->setFlags(hidden->getFlags() | PPort::kHidden);
    MidiOut* drumOut = addPort<MidiOut>(drums, "Drum Out");
    MidiOut* last = addPort<MidiOut>(interface, "Out B");
    addPort<MidiIn>(interface, "In A");
    studio.removePortListener(&listener);
    EXPECT_EQ(listener.codes, (std::vector<int32_t>(5, PStudio::kPortsChanged)));

    struct Case {
        int32_t n;
        int32_t mask;
        PPort* found;
    };
    for (const Case& c : {Case{0, 0, nullptr}, Case{1, 0, first}, Case{2, 0, last}, Case{3, 0, nullptr},
                          Case{1, 0x02, nullptr}})
        EXPECT_EQ(studio.findPort(c.n, false, "PMidiEvent", c.mask), c.found) << c.n << " mask " << c.mask;
    EXPECT_EQ(studio.countPorts(false, "PMidiEvent", 0), 2);
    EXPECT_EQ(studio.countPorts(true, "PMidiEvent", 0), 1);
    EXPECT_EQ(studio.countPorts(false, "PAudioEvent", 0), 0);
    EXPECT_EQ(studio.getPortNumber(last, "PMidiEvent", 0), 2);
    EXPECT_TRUE(PStudio::isPortOfKind(drumOut, 0x08));
    EXPECT_FALSE(PStudio::isPortOfKind(drumOut, 0x02));
    EXPECT_EQ(studio.getPortAt(2), hidden) << "still registered";
    EXPECT_EQ(studio.getPortAt(0), nullptr);

    // A hidden port can still be a connection's peer.
    auto* track = new LogDevice("Track");
    studio.addDevice(track);
    MidiIn* in = addPort<MidiIn>(track, "In");
    ASSERT_TRUE(studio.connect(in, PPortAddress("Interface", "Out Hidden")));
    EXPECT_TRUE(in->isConnectedTo(hidden));
}

TEST_F(StudioPorts, UnregisteringAPortNotRegisteredChangesNothing)
{
    auto* device = new LogDevice("Dev");
    studio.addDevice(device);
    MidiOut* loose = addPort<MidiOut>(device, "Loose", false);
    EXPECT_FALSE(studio.unregisterPort(loose));
    EXPECT_FALSE(studio.registerPort(nullptr));
    EXPECT_EQ(studio.countRegisteredPorts(), 0);
}

} // namespace
