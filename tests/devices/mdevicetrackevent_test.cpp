// Device track events: the kind of device node they stand for, the name they share with it, and
// leaving the project with their automation and history when the node goes away.
#include <gtest/gtest.h>

#include "devices/psolomutestate.h"
#include "devices/pstudio.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/minsertcommand.h"
#include "engine/mautomationnode.h"
#include "engine/mautomationtrackevent.h"
#include "engine/mdevicetrackevent.h"
#include "engine/mlistnode.h"
#include "engine/mpartevent.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/values/ustringvalue.h"
#include "zrtinterfaces/aneffect.h"
#include "zrtmixer/zrtchannel.h"
#include "zrtmixer/zrtmixerdevice.h"

namespace {

// A mixer channel with a name value, as the mixer's channels have: changing the value renames it.
class NamedChannel : public ZRTChannel {
    OX_CLASS(NamedChannel, ZRTChannel)
public:
    explicit NamedChannel(const char* name = nullptr, uint32_t flags = kStereo) : ZRTChannel(name, flags)
    {
        nameValue->setTag(MDeviceTrackEvent::kNameTag);
        nameValue->setEnabled(true);
        nameValue->setTarget(this, MDeviceTrackEvent::kNameTag);
    }
    ~NamedChannel() override
    {
        nameValue->setTarget(nullptr, 0);
        nameValue->release();
    }
    CmObject* getParameter(int32_t tag) override
    {
        return tag == MDeviceTrackEvent::kNameTag ? nameValue : nullptr;
    }
    PSoloMuteState* getSoloMuteState() override { return &soloMute; }
    void update(CmObject* sender, int32_t) override
    {
        if (sender == nameValue)
            setName(nameValue->getString().getText());
    }

    UStringValue* nameValue = new UStringValue;
    struct : PSoloMuteState {
        bool applyMute(bool mute) override { return mute; }
    } soloMute;
};
OX_UNREGISTERED_CLASS(NamedChannel)

// A device of the studio holding channels, registered for one test.
class Desk {
public:
    Desk() : device(new PDevice("Desk")) { PStudio::getInstance().addDevice(device); }
    ~Desk() { PStudio::getInstance().removeDevice(device); }
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;
    // The device keeps the channel; borrowed.
    template <class Channel> Channel* add(Channel* channel, int32_t id)
    {
        channel->setChannelId(id);
        device->addChannel(channel);
        return channel;
    }
    PDevice* device;
};

PPortAddress channelAddress(int32_t id)
{
    PPortAddress address;
    address.kind = PPortAddress::kChannel;
    address.deviceName = "Desk";
    address.id = id;
    return address;
}

TEST(MDeviceTrackEvent, KindFollowsTheDeviceNode)
{
    FRef<ZRTMixerDevice> mixer = FRef<ZRTMixerDevice>::adopt(new ZRTMixerDevice);
    ASSERT_EQ(ZRTMixerDevice::getInstance(), mixer.get());
    FRef<ZRTMixerDevice> second = FRef<ZRTMixerDevice>::adopt(new ZRTMixerDevice("Other"));
    struct Case {
        PDeviceNode* node;
        int32_t kind;
    };
    const Case cases[] = {
        {new ZRTChannel("Mono", ZRTChannel::kMono), 0},
        {new ZRTChannel("Stereo", ZRTChannel::kStereo), 1},
        {new ZRTChannel("Synth", ZRTChannel::kInstrument | ZRTChannel::kStereo), 5},
        {new ZRTChannel("Link", ZRTChannel::kReWire | ZRTChannel::kStereo), 7},
        {new ANEffect("Send", 0), 2},
        {new ANEffect("Master", 1), 3},
        {new ANEffect("Insert", 2), 2},
        {new ANEffect("Odd", 3), 0},
        {new ANEffect("Instrument", 4), 6},
        {new PDevice("MIDI Out"), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MDeviceTrackEvent::computeKind(c.node), c.kind) << c.node->getName().getText();
        c.node->release();
    }
    EXPECT_EQ(MDeviceTrackEvent::computeKind(mixer.get()), 4);
    EXPECT_EQ(MDeviceTrackEvent::computeKind(second.get()), 0) << "only the program's mixer";
    EXPECT_EQ(MDeviceTrackEvent::computeKind(nullptr), 0);
}

TEST(MDeviceTrackEvent, TakesItsKindAndNameWhenActivated)
{
    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot(nullptr, "Song"));
    auto* mixer = new ZRTMixerDevice("Mixer");
    PStudio::getInstance().addDevice(mixer);
    Desk desk;
    NamedChannel* channel = desk.add(new NamedChannel("Lead"), 3);

    PPortAddress toMixer;
    toMixer.kind = PPortAddress::kDevice;
    toMixer.deviceName = "Mixer";
    FRef<MDeviceTrackEvent> mixerTrack = FRef<MDeviceTrackEvent>::adopt(new MDeviceTrackEvent(root.get(), toMixer, 0));
    FRef<MDeviceTrackEvent> channelTrack = FRef<MDeviceTrackEvent>::adopt(new MDeviceTrackEvent(root.get(), channelAddress(3), 0));
    EXPECT_EQ(mixerTrack->getKind(), 0) << "unknown until activated";
    EXPECT_FALSE(mixerTrack->canDuplicate());
    auto* minRows = mixerTrack->getAttributes().find(MDeviceTrackEvent::kMinRowsId);
    ASSERT_NE(minRows, nullptr);
    EXPECT_EQ(minRows->getInt64(), 1);

    mixerTrack->activateNode();
    channelTrack->activateNode();
    EXPECT_EQ(mixerTrack->getDeviceNode(), mixer);
    EXPECT_EQ(mixerTrack->getKind(), 4);
    EXPECT_EQ(channelTrack->getKind(), 1);
    EXPECT_STREQ(mixerTrack->getName(), "Mixer");
    EXPECT_STREQ(channelTrack->getName(), "Lead");
    EXPECT_EQ(channelTrack->getSoloMuteState(), &channel->soloMute);
    EXPECT_EQ(mixerTrack->getSoloMuteState(), nullptr) << "the mixer is no channel";

    // Renamed in the mixer: the track follows on the notification; renamed as a track: the
    // channel follows.
    channel->nameValue->changeString("Solo");
    FDependencies::flushDeferred();
    EXPECT_EQ(channelTrack->getNode()->getName().compare("Solo"), 0);
    channelTrack->setName("Bass");
    EXPECT_EQ(channel->getName().compare("Bass"), 0);
    EXPECT_STREQ(channelTrack->getName(), "Bass");

    // Without a name value the node keeps its name.
    mixerTrack->setName("Main");
    EXPECT_EQ(mixer->getName().compare("Mixer"), 0);
    EXPECT_STREQ(mixerTrack->getName(), "Main");

    mixerTrack->deactivateNode();
    channelTrack->deactivateNode();
    FDependencies::flushDeferred();
    PStudio::getInstance().removeDevice(mixer);
}

TEST(MDeviceTrackEvent, LeavesTheProjectAndItsHistoryWhenTheNodeGoes)
{
    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot(nullptr, "Song"));
    root->setFlag(MEvent::kOthersLocked, false);
    Desk desk;
    NamedChannel* channel = desk.add(new NamedChannel("Lead"), 3);
    NamedChannel* other = desk.add(new NamedChannel("Pad"), 4);

    auto* track = new MDeviceTrackEvent(root.get(), channelAddress(3), 0);
    auto* kept = new MDeviceTrackEvent(root.get(), channelAddress(4), 0);
    auto* curveNode = new MListNode("Volume");
    auto* curve = new MAutomationTrackEvent(curveNode, nullptr);
    curveNode->release();
    track->getAutomationNode()->addAutomationTrack(curve);
    curve->release();
    {
        FRef<MAccessor> list = FRef<MAccessor>::adopt(root->getNode()->createAccessor(MAccessor::kWrite));
        list->insert(track);
        list->insert(kept);
    }
    track->activateNode();
    kept->activateNode();

    // A curve point written into the automation, and an edit of the other track.
    for (MDataNode* node : {curve->getNode(), kept->getNode()}) {
        auto* insert = new MInsertCommand(new MPartEvent, node);
        insert->execute("Insert", root.get());
        insert->release();
    }
    GActionProcessor& history = *root->getActionProcessor();
    ASSERT_EQ(history.getUndoStack().getCount(), 2);

    channel->changed(1);
    EXPECT_EQ(root->getNode()->countEvents(), 2) << "other changes of the node are no reason to go";
    channel->changed(2); // the channel goes away
    FDependencies::flushDeferred();
    ASSERT_EQ(root->getNode()->countEvents(), 1);
    EXPECT_EQ(root->getNode()->getEventAt(0), kept);
    EXPECT_EQ(history.getUndoStack().getCount(), 1);
    history.undo();
    EXPECT_EQ(kept->getNode()->countEvents(), 0);

    (void)other;
    kept->deactivateNode();
    FDependencies::flushDeferred();
}

} // namespace
