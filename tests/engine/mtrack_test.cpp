// Tracks: connection kinds, port wiring, the state of created channels across connections and in
// both stored forms, the play queue.
#include <gtest/gtest.h>

#include <cstring>

#include "devices/pstudio.h"
#include "engine/mtrack.h"
#include "frame/base/fcast.h"
#include "frame/base/fnodeid.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fobjectarchive.h"
#include "testtracks.h"

namespace {

PPortAddress addressOf(int16_t kind, const char* device, int32_t id = 0, const char* port = "")
{
    PPortAddress address;
    address.kind = kind;
    address.deviceName = device;
    address.id = id;
    address.portName = port;
    return address;
}

} // namespace

TEST(MTrack, ResolvesEachConnectionKind)
{
    StudioDevices devices;
    TestDevice* synth = devices.add("Synth");
    auto* existing = new TestChannel;
    existing->setChannelId(5);
    synth->addChannel(existing);

    struct Case {
        PPortAddress address;
        PDeviceNode* channel;
    };
    const Case cases[] = {
        {addressOf(PPortAddress::kDevice, "Synth"), synth},
        {addressOf(PPortAddress::kDevice, "Nowhere"), nullptr},
        {addressOf(PPortAddress::kChannel, "Synth", 5), existing},
        {addressOf(PPortAddress::kChannel, "Synth", 6), nullptr},
        {addressOf(PPortAddress::kNone, "Synth"), nullptr},
    };
    for (const Case& c : cases) {
        FRef<MTrack> track = FRef<MTrack>::adopt(new MTrack(nullptr, c.address));
        EXPECT_TRUE(track->connect()) << c.address.kind;
        EXPECT_FALSE(track->connect()) << "connecting a connected track changes nothing";
        EXPECT_TRUE(track->isConnected());
        EXPECT_EQ(track->getChannel(), c.channel) << c.address.kind << ' ' << c.address.deviceName.getText();
        EXPECT_TRUE(track->disconnect());
        EXPECT_FALSE(track->disconnect());
        EXPECT_EQ(track->getChannel(), nullptr);
    }
}

TEST(MTrack, WiresItsPortsToTheChannelAndRoutesPorts)
{
    StudioDevices devices;
    TestDevice* synth = devices.add("Synth");
    auto* channel = new TestChannel;
    channel->setChannelId(1);
    synth->addChannel(channel);

    FRef<TestTrack> track = FRef<TestTrack>::adopt(new TestTrack);
    track->setAddress(addressOf(PPortAddress::kChannel, "Synth", 1));
    ASSERT_TRUE(track->connect());
    EXPECT_EQ(track->output->getConnection(0), channel->input);
    EXPECT_EQ(channel->output->getConnection(0), track->input);
    track->disconnect();
    EXPECT_EQ(track->output->getConnection(0), nullptr);
    EXPECT_EQ(channel->output->getConnection(0), nullptr);

    // Kind 3 routes the output to a device port and wires no channel.
    FRef<TestTrack> routed = FRef<TestTrack>::adopt(new TestTrack);
    routed->setAddress(addressOf(PPortAddress::kPort, "Synth", 0, "Out 1"));
    ASSERT_TRUE(routed->connect());
    EXPECT_EQ(routed->getChannel(), nullptr);
    EXPECT_EQ(routed->output->getConnection(0), synth->port);
    routed->disconnect();
    EXPECT_EQ(routed->output->getConnection(0), nullptr);
    EXPECT_EQ(PStudio::getInstance().countConnections(), 0);
}

TEST(MTrack, CreatedChannelKeepsItsStateAcrossConnectionsAndFiles)
{
    FRef<MTrack> track = FRef<MTrack>::adopt(new MTrack(nullptr, addressOf(PPortAddress::kCreatedChannel, "Mixer", 3)));
    FRef<MTrack> read;
    FRef<MTrack> restored = FRef<MTrack>::adopt(new MTrack);
    track->setNumber(4);
    {
    StudioDevices devices;
    TestDevice* mixer = devices.add("Mixer");

    ASSERT_TRUE(track->connect());
    auto* channel = static_cast<TestChannel*>(track->getChannel());
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->state, 7) << "a first channel starts from its defaults";
    channel->state = 42;
    track->disconnect();
    EXPECT_EQ(mixer->released, 1);
    ASSERT_NE(track->getChannelSetup(), nullptr);
    EXPECT_EQ(track->getChannelSetup()->swapBytes, 1);

    track->connect();
    EXPECT_EQ(static_cast<TestChannel*>(track->getChannel())->state, 42);
    static_cast<TestChannel*>(track->getChannel())->state = 43;

    // Both stored forms take the live channel's state with them.
    read = fAdopt(static_cast<MTrack*>(archiveCopy(track.get(), "MTrack")));
    ASSERT_TRUE(read);
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(storedAttributes(*track));
    ASSERT_TRUE(restored->restore(*attributes));
    track->disconnect();

    for (MTrack* copy : {read.get(), restored.get()}) {
        EXPECT_EQ(copy->getAddress().kind, PPortAddress::kCreatedChannel);
        EXPECT_EQ(copy->getAddress().id, 3);
        ASSERT_TRUE(copy->connect());
        EXPECT_EQ(static_cast<TestChannel*>(copy->getChannel())->state, 43);
        copy->disconnect();
    }
    }

    // A missing device leaves the track without channel and the setup as it was.
    const int64_t size = read->getChannelSetup()->getSize();
    read->connect();
    EXPECT_EQ(read->getChannel(), nullptr);
    read->disconnect();
    EXPECT_EQ(read->getChannelSetup()->getSize(), size);
}

TEST(MTrack, StoredFormsAndTheirOlderAndDamagedVariants)
{
    PPortAddress address = addressOf(PPortAddress::kPort, "Bus", -1, "Port A");
    FRef<MTrack> track = FRef<MTrack>::adopt(new MTrack(nullptr, address));
    FMemoryStream stream;
    FRef<MTrack> read = FRef<MTrack>::adopt(static_cast<MTrack*>(archiveCopy(track.get(), "MTrack", &stream)));
    ASSERT_TRUE(read);
    EXPECT_STREQ(read->getAddress().deviceName.getText(), "Bus");
    EXPECT_STREQ(read->getAddress().portName.getText(), "Port A");
    EXPECT_EQ(read->getAddress().id, -1);

    // Attributes without "Connection Type" are refused and change nothing.
    FRef<FAttributes> empty = FRef<FAttributes>::adopt(new FAttributes);
    EXPECT_FALSE(read->restore(*empty));
    EXPECT_EQ(read->getAddress().kind, PPortAddress::kPort);

    // Kind 5 keeps its node identifier; a byte count beyond the data is refused.
    FRef<FNodeID> id = FRef<FNodeID>::adopt(new FNodeID);
    EXPECT_TRUE(id->writeInt32(0x11223344));
    PPortAddress nodeAddress(*id);
    FRef<MTrack> nodeTrack = FRef<MTrack>::adopt(new MTrack(nullptr, nodeAddress));
    FMemoryStream nodeStream;
    FRef<MTrack> nodeRead = FRef<MTrack>::adopt(static_cast<MTrack*>(archiveCopy(nodeTrack.get(), "MTrack", &nodeStream)));
    ASSERT_TRUE(nodeRead);
    auto* readId = fCast<FNodeID>(nodeRead->getAddress().getObject());
    ASSERT_NE(readId, nullptr);
    EXPECT_EQ(readId->getSize(), 4);

    int32_t huge = 0x7FFFFFF0;
    std::memcpy(nodeStream.getBuffer() + nodeStream.getSize() - 8, &huge, 4);
    nodeStream.rewind();
    FObjectArchive reader(&nodeStream, false);
    EXPECT_EQ(reader.readObject("MTrack", true), nullptr);
}

TEST(MTrack, ClassVersionZeroReadsA16BitId)
{
    FRef<MTrack> track = FRef<MTrack>::adopt(new MTrack(nullptr, addressOf(PPortAddress::kDevice, "Synth", 9)));
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(track.get(), true));
    }
    // A version-0 track ends in a 16-bit id: 0xFFFF over the low half of the 32-bit id; the
    // archive steps over the rest of the body.
    const int64_t idAt = stream.getSize() - 4;
    const uint16_t minusOne = 0xFFFF;
    std::memcpy(stream.getBuffer() + idAt, &minusOne, 2);
    patchVersion(stream, "MTrack", 0);
    FRef<MTrack> read = FRef<MTrack>::adopt(static_cast<MTrack*>(archiveReadBack(stream, "MTrack")));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getAddress().id, -1);
}

TEST(MTrack, QueueEmptiesOnStopAndCopiesAreNotConnected)
{
    FRef<MTrack> track = FRef<MTrack>::adopt(new MTrack);
    for (double time : {2.0, 1.0, 2.0, 0.5}) {
        auto* event = new PEvent;
        event->setTime(time);
        track->queueEvent(event);
        event->release();
    }
    EXPECT_EQ(track->countQueued(), 4);
    track->stopPlayback();
    EXPECT_EQ(track->countQueued(), 0);

    track->setNumber(12);
    track->setMuted(true);
    FRef<MTrack> copy = FRef<MTrack>::adopt(static_cast<MTrack*>(track->clone()));
    EXPECT_EQ(copy->getNumber(), 12);
    EXPECT_TRUE(copy->isMuted());
    EXPECT_FALSE(copy->isConnected());
}
