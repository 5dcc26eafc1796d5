// Group events: the older automation layout converted on reading, the length of all tracks,
// virtual groups and both stored forms.
#include <gtest/gtest.h>

#include <vector>

#include "engine/mautomationnode.h"
#include "engine/mautomationtrackevent.h"
#include "engine/commands/maccessor.h"
#include "engine/mdevicetrackevent.h"
#include "engine/mgroupevent.h"
#include "engine/mlistnode.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mtrack.h"
#include "engine/mtracklist.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "testevents.h"
#include "testtracks.h"
#include "testtracks_events.h"

namespace {

MTrackList* tracksOf(MGroupEvent& group) { return static_cast<MTrackList*>(group.getNode()); }

// A virtual group: a part whose node holds the given member events (not owned by it).
MPartEvent* virtualGroupOf(std::initializer_list<MEvent*> members)
{
    auto* group = new MPartEvent;
    auto* node = new MPartNode("Group");
    group->setNode(node);
    node->release();
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite));
    for (MEvent* member : members) {
        member->retain();
        accessor->insert(member);
    }
    return group;
}

} // namespace

TEST(MGroupEvent, ReadsAutomationTracksOfTheOlderLayoutBelowDeviceTracks)
{
    FRef<MGroupEvent> group = FRef<MGroupEvent>::adopt(new MGroupEvent("Song"));
    tracksOf(*group)->insertEvent(newTrackEvent("Audio"));
    PPortAddress address;
    address.kind = PPortAddress::kCreatedChannel;
    address.deviceName = "Mixer";
    address.id = 3;
    auto* oldTrack = new MTrack(nullptr, address);
    auto* laneNode = new MListNode("Volume");
    tracksOf(*group)->insertEvent(new MAutomationTrackEvent(laneNode, oldTrack));
    laneNode->release();
    oldTrack->release();
    tracksOf(*group)->insertEvent(newTrackEvent("Bass"));

    FRef<MGroupEvent> read = FRef<MGroupEvent>::adopt(static_cast<MGroupEvent*>(archiveCopy(group.get(), "MGroupEvent")));
    ASSERT_TRUE(read);
    MTrackList* tracks = tracksOf(*read);
    ASSERT_EQ(tracks->countEvents(), 3);
    EXPECT_STREQ(tracks->getEventAt(0)->getName(), "Audio");
    EXPECT_STREQ(tracks->getEventAt(2)->getName(), "Bass");
    MEvent* converted = tracks->getEventAt(1);
    ASSERT_TRUE(converted->isClass("MDeviceTrackEvent"));
    auto* device = static_cast<MDeviceTrackEvent*>(converted);
    EXPECT_EQ(device->getParentNode(), tracks);
    EXPECT_FALSE(device->canDuplicate());
    ASSERT_NE(device->getTrack(), nullptr);
    EXPECT_EQ(device->getTrack()->getAddress().kind, PPortAddress::kCreatedChannel);
    EXPECT_STREQ(device->getTrack()->getAddress().deviceName.getText(), "Mixer");

    MAutomationNode* automation = device->getAutomationNode();
    ASSERT_NE(automation, nullptr);
    ASSERT_EQ(automation->countEvents(), 1);
    auto* lane = static_cast<MTrackEvent*>(automation->getEventAt(0));
    EXPECT_TRUE(lane->isAutomationTrack());
    EXPECT_STREQ(lane->getName(), "Volume");
    EXPECT_EQ(lane->getTrack(), nullptr);
    EXPECT_EQ(lane->getParentNode(), automation);

    // Written again, the new layout reads back unchanged.
    FRef<MGroupEvent> again = FRef<MGroupEvent>::adopt(static_cast<MGroupEvent*>(archiveCopy(read.get(), "MGroupEvent")));
    ASSERT_TRUE(again);
    ASSERT_EQ(tracksOf(*again)->countEvents(), 3);
    EXPECT_EQ(static_cast<MTrackEvent*>(tracksOf(*again)->getEventAt(1))->getAutomationNode()->countEvents(), 1);
}

TEST(MGroupEvent, LengthReachesEveryTrackBelow)
{
    FRef<MGroupEvent> group = FRef<MGroupEvent>::adopt(new MGroupEvent("Song"));
    auto* folderList = new MTrackList("Folder");
    auto* folderTrack = new MTrack;
    auto* folder = new MTrackEvent(folderList, folderTrack);
    folderList->release();
    folderTrack->release();
    MTrackEvent* inner = newTrackEvent("Inner");
    folderList->insertEvent(inner);
    auto* automation = new MAutomationNode;
    MTrackEvent* lane = newTrackEvent("Lane");
    automation->insertEvent(lane);
    folder->setAutomationNode(automation);
    automation->release();
    tracksOf(*group)->insertEvent(folder);
    MTrackEvent* plain = newTrackEvent("Plain");
    tracksOf(*group)->insertEvent(plain);

    std::vector<MTrackEvent*> shallow;
    group->collectTracks(shallow, false);
    EXPECT_EQ(shallow, (std::vector<MTrackEvent*>{folder, lane, plain}));
    group->setLength(7.0);
    for (MTrackEvent* track : {folder, inner, lane, plain})
        EXPECT_EQ(track->getLength(), 7.0) << track->getName();
    EXPECT_EQ(group->getLength(), 7.0);
}

TEST(MGroupEvent, VirtualGroupsMarkTheirMembersAndAreNotLoaded)
{
    FRef<MGroupEvent> group = FRef<MGroupEvent>::adopt(new MGroupEvent("Song"));
    FRef<TestEvent> a = FRef<TestEvent>::adopt(new TestEvent(1.0));
    FRef<TestEvent> b = FRef<TestEvent>::adopt(new TestEvent(2.0));
    FRef<TestEvent> loner = FRef<TestEvent>::adopt(new TestEvent(3.0));
    MPartEvent* virtualGroup = virtualGroupOf({a.get(), b.get()});

    EXPECT_TRUE(group->addVirtualGroup(virtualGroup));
    EXPECT_FALSE(group->addVirtualGroup(virtualGroup));
    EXPECT_TRUE(a->getFlags() & MEvent::kVirtualGroupMember);
    EXPECT_EQ(group->findChildHolding(b.get()), virtualGroup);
    EXPECT_EQ(group->findChildHolding(loner.get()), nullptr);

    // Written with the group, but a loaded group holds none.
    FRef<MGroupEvent> read = FRef<MGroupEvent>::adopt(static_cast<MGroupEvent*>(archiveCopy(group.get(), "MGroupEvent")));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->countVirtualGroups(), 0);
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(storedAttributes(*group));
    FRef<MGroupEvent> restored = FRef<MGroupEvent>::adopt(new MGroupEvent);
    ASSERT_TRUE(restored->restore(*attributes));
    EXPECT_EQ(restored->countVirtualGroups(), 0);
    EXPECT_STREQ(restored->getName(), "Song");

    EXPECT_TRUE(group->removeVirtualGroup(virtualGroup));
    EXPECT_FALSE(group->removeVirtualGroup(virtualGroup));
    EXPECT_FALSE(a->getFlags() & MEvent::kVirtualGroupMember);
    EXPECT_TRUE(group->addVirtualGroup(virtualGroup)); // released with the group
}

TEST(MGroupEvent, ReadingFailsWithoutATrackList)
{
    // A group whose node is not a track list cannot be read as one.
    FRef<MGroupEvent> group = FRef<MGroupEvent>::adopt(new MGroupEvent);
    auto* node = new MListNode("Plain");
    group->setNode(node);
    node->release();
    EXPECT_EQ(archiveCopy(group.get(), "MGroupEvent"), nullptr);
    FRef<MGroupEvent> empty = FRef<MGroupEvent>::adopt(new MGroupEvent);
    EXPECT_EQ(archiveCopy(empty.get(), "MGroupEvent"), nullptr);
}
