// Track events: both stored forms and their older versions, length from the root, references,
// activation, copies, messages and the track creators.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "engine/mautomationnode.h"
#include "engine/mautomationtrack.h"
#include "engine/mautomationtrackevent.h"
#include "engine/commands/maccessor.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "engine/mtracklist.h"
#include "frame/base/fdefaultpool.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fobjectarchive.h"
#include "testevents.h"
#include "testtracks.h"
#include "testtracks_events.h"

namespace {

// A track event with content, an automation track, a colour and a few settings.
MTrackEvent* richTrackEvent()
{
    MTrackEvent* event = newTrackEvent("Bass");
    FRef<MAccessor> content = FRef<MAccessor>::adopt(event->getNode()->createAccessor(MAccessor::kWrite));
    content->insert(new TestEvent(2.0, 1.0));
    event->setHeight(40);
    event->setDelay(0.25);
    event->setSelected(true);
    event->setRecordFlag(true);
    event->getAttributes().setInt64(MTrackEvent::kColorId, 0x336699);
    PPortAddress address;
    address.kind = PPortAddress::kDevice;
    address.deviceName = "Synth";
    event->getTrack()->setAddress(address);

    auto* automation = new MAutomationNode;
    auto* lane = new MAutomationTrackEvent(new MListNode("Volume"), new MTrack);
    lane->getNode()->release();
    lane->getTrack()->release();
    automation->insertEvent(lane);
    event->setAutomationNode(automation);
    automation->release();
    return event;
}

void expectRich(MTrackEvent* read)
{
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->getName(), "Bass");
    EXPECT_EQ(read->getNode()->countEvents(), 1);
    EXPECT_EQ(read->getHeight(), 40);
    EXPECT_EQ(read->getDelay(), 0.25);
    EXPECT_TRUE(read->isSelected());
    EXPECT_FALSE(read->hasRecordFlag());
    EXPECT_EQ(read->getAttributes().find(MTrackEvent::kColorId)->getInt64(), 0x336699);
    ASSERT_NE(read->getTrack(), nullptr);
    EXPECT_STREQ(read->getTrack()->getAddress().deviceName.getText(), "Synth");
    ASSERT_NE(read->getAutomationNode(), nullptr);
    ASSERT_EQ(read->getAutomationNode()->countEvents(), 1);
    auto* lane = static_cast<MTrackEvent*>(read->getAutomationNode()->getEventAt(0));
    EXPECT_TRUE(lane->isAutomationTrack());
    EXPECT_EQ(lane->getParentNode(), read->getAutomationNode());
    EXPECT_EQ(read->getAutomationNode()->getFirstUser(), read);
    EXPECT_EQ(read->getNode()->getFirstUser(), read);
}

} // namespace

TEST(MTrackEvent, BothStoredFormsRoundTrip)
{
    FRef<MTrackEvent> event = FRef<MTrackEvent>::adopt(richTrackEvent());
    FRef<MTrackEvent> read = FRef<MTrackEvent>::adopt(static_cast<MTrackEvent*>(archiveCopy(event.get(), "MTrackEvent")));
    expectRich(read.get());

    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(storedAttributes(*event));
    ASSERT_TRUE(attributes);
    FRef<MTrackEvent> restored = FRef<MTrackEvent>::adopt(new MTrackEvent);
    ASSERT_TRUE(restored->restore(*attributes));
    expectRich(restored.get());
}

TEST(MTrackEvent, OlderClassVersions)
{
    FRef<MTrackEvent> event = FRef<MTrackEvent>::adopt(newTrackEvent("Old"));
    event->setHeight(40);
    event->setDelay(0.5);
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(event.get(), true));
    }
    // The body ends in the height (4 bytes), the delay (8) and the null automation slot (4).
    const int64_t heightAt = stream.getSize() - 16;

    struct Case {
        int16_t version;
        uint32_t color;
        int32_t height;
        bool hasColor;
    };
    const Case cases[] = {{0, 0, 0, false}, {1, 0, 33, false}, {1, 255, 33, true}};
    for (const Case& c : cases) {
        FMemoryStream old(stream);
        std::memcpy(old.getBuffer() + heightAt, &c.color, 4);
        std::memcpy(old.getBuffer() + heightAt + 4, &c.height, 4);
        patchVersion(old, "MTrackEvent", c.version);
        FRef<MTrackEvent> read = FRef<MTrackEvent>::adopt(static_cast<MTrackEvent*>(archiveReadBack(old, "MTrackEvent")));
        ASSERT_TRUE(read) << c.version;
        EXPECT_EQ(read->getHeight(), c.height) << c.version;
        EXPECT_EQ(read->getDelay(), 0.0);
        EXPECT_EQ(read->getAutomationNode(), nullptr);
        FIntIDAttribute* color = read->getAttributes().find(MTrackEvent::kColorId);
        EXPECT_EQ(color != nullptr, c.hasColor);
        if (color) {
            EXPECT_EQ(color->getInt64(), 255);
        }
    }
}

TEST(MTrackEvent, LengthIsTheRootsOnceAttached)
{
    FRef<MTrackEvent> event = FRef<MTrackEvent>::adopt(newTrackEvent("Drums"));
    event->setLength(3.0);
    event->getNode()->setDomainValue(TTimeDomain(TTimeDomain::kFrames25, 0.04));
    EXPECT_EQ(event->getLength(), 3.0);

    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot);
    root->setLength(10.0);
    auto* list = new MTrackList("Tracks");
    root->setNode(list);
    list->release();
    event->retain();
    ASSERT_TRUE(list->insertEvent(event.get()));
    EXPECT_EQ(event->getTrack()->getRoot(), root.get());
    EXPECT_DOUBLE_EQ(event->getLength(), 250.0);
    list->removeEvent(event.get());
    event->release();
}

TEST(MTrackEvent, ReferencesOrderLocksAndDump)
{
    FRef<MTrackEvent> event = FRef<MTrackEvent>::adopt(newTrackEvent("Keys"));
    MDataNode* node = event->getNode();
    EXPECT_EQ(node->getRetainCount(), 1);
    {
        FRef<MTrackEvent> copy = FRef<MTrackEvent>::adopt(static_cast<MTrackEvent*>(event->clone()));
        EXPECT_EQ(node->getRetainCount(), 2);
        EXPECT_EQ(node->getUsers().getCount(), 1) << "a clone is no user of the node";
    }
    EXPECT_EQ(node->getRetainCount(), 1);

    FRef<MTrackEvent> other = FRef<MTrackEvent>::adopt(newTrackEvent("Pads"));
    event->setVerticalValue(5);
    other->setVerticalValue(2);
    EXPECT_EQ(event->compare(other.get()), 3);
    TestEvent plain;
    EXPECT_EQ(event->compare(&plain), 0);

    event->setLocked(true);
    EXPECT_TRUE(event->isLocked());
    EXPECT_TRUE(event->hasEditLock());
    EXPECT_EQ(event->getFlags() & 0x4048, 0x4048);
    event->setLocked(false);
    EXPECT_FALSE(event->hasEditLock());

    FRef<MTrackEvent> empty = FRef<MTrackEvent>::adopt(new MTrackEvent);
    std::ostringstream out;
    empty->dump(out);
    EXPECT_EQ(out.str(), "MTrackEvent 0:\nNo Tracknode\n");
}

TEST(MTrackEvent, ActivationConnectsTheTrackAndHandsItsChannelToTheAutomation)
{
    StudioDevices devices;
    TestDevice* synth = devices.add("Synth");
    FRef<MTrackEvent> event = FRef<MTrackEvent>::adopt(richTrackEvent());
    ASSERT_TRUE(event->activateNode());
    EXPECT_TRUE(event->getTrack()->isConnected());
    EXPECT_EQ(event->getTrack()->getChannel(), synth);
    EXPECT_EQ(event->getAutomationNode()->getAutomationTrack()->getChannel(), synth);
    ASSERT_TRUE(event->deactivateNode());
    EXPECT_FALSE(event->getTrack()->isConnected());
    EXPECT_EQ(event->getAutomationNode()->getAutomationTrack()->getChannel(), nullptr);
}

TEST(MTrackEvent, CopiesHaveContentOfTheirOwn)
{
    FRef<MTrackEvent> event = FRef<MTrackEvent>::adopt(richTrackEvent());
    FRef<MEvent> copy = FRef<MEvent>::adopt(event->copyEvent(0));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->getNode(), event->getNode());
    EXPECT_STREQ(copy->getName(), "Bass");
    EXPECT_EQ(copy->getNode()->countEvents(), 1);
    EXPECT_EQ(event->copyEvent(1), nullptr) << "mode 1 copies leaf events only";
}

TEST(MTrackEvent, RemovesAnAttributeFromEveryEventOfItsNode)
{
    FRef<MTrackEvent> event = FRef<MTrackEvent>::adopt(newTrackEvent("Strings"));
    const uint32_t id = mFourCC("Tag ");
    {
        FRef<MAccessor> content = FRef<MAccessor>::adopt(event->getNode()->createAccessor(MAccessor::kWrite));
        for (double start : {1.0, 2.0}) {
            auto* note = new TestEvent(start);
            note->getAttributes().setInt64(id, 1);
            note->getAttributes().setInt64(mFourCC("Keep"), 2);
            content->insert(note);
        }
        content->insert(new TestEvent(3.0));
    }
    FMessage message("RemoveSubeventAttrib");
    message.setInt("AttrID", int32_t(id));
    EXPECT_EQ(event->handleMessage(message), 1);
    for (int32_t i = 0; i < 2; ++i) {
        MEvent* note = event->getNode()->getEventAt(i);
        EXPECT_EQ(note->getAttributes().find(id), nullptr);
        EXPECT_NE(note->getAttributes().find(mFourCC("Keep")), nullptr);
    }
}

namespace {

// Accepts objects of one class and makes a track event named after it.
class NamedCreator : public MTrackCreator {
public:
    explicit NamedCreator(const char* className) : className_(className) {}
    MTrackEvent* createTrack(CmObject*, int32_t) override { return newTrackEvent(className_); }
    bool accepts(CmObject* object, int32_t) override { return object && object->isKindOf(className_); }

private:
    const char* className_;
};

} // namespace

TEST(MTrackEvent, TrackCreatorsAreAskedInRegistrationOrder)
{
    NamedCreator events("MEvent");
    NamedCreator tests("TestEvent");
    MTrackEvent::registerTrackCreator(&events);
    MTrackEvent::registerTrackCreator(&tests);
    TestEvent leaf;
    FRef<MTrackEvent> made = FRef<MTrackEvent>::adopt(MTrackEvent::createTrackFor(&leaf, 0));
    ASSERT_TRUE(made);
    EXPECT_STREQ(made->getName(), "MEvent") << "the first accepting creator makes the track";
    FMessage other;
    EXPECT_FALSE(MTrackEvent::canCreateTrackFor(&other, 0));
    EXPECT_EQ(MTrackEvent::createTrackFor(&other, 0), nullptr);
    MTrackEvent::unregisterTrackCreator(&events);
    MTrackEvent::unregisterTrackCreator(&tests);
    EXPECT_FALSE(MTrackEvent::canCreateTrackFor(&leaf, 0));
}

TEST(MTrackEvent, SelectionFollowsTheChannelsSelectionValue)
{
    StudioDevices devices;
    TestDevice* mixer = devices.add("Mixer");
    auto* channel = new TestChannel;
    channel->setChannelId(2);
    mixer->addChannel(channel);
    PPortAddress address;
    address.kind = PPortAddress::kChannel;
    address.deviceName = "Mixer";
    address.id = 2;

    FRef<MTrackEvent> event = FRef<MTrackEvent>::adopt(newTrackEvent("Lead"));
    event->getTrack()->setAddress(address);
    event->setSelected(true);
    ASSERT_TRUE(event->activateNode());
    EXPECT_EQ(channel->selection->getValue(), 1.0) << "the channel takes the track's selection";
    ASSERT_NE(event->getAttributes().find(MTrackEvent::kSelectionId), nullptr);
    event->setSelected(false);
    EXPECT_EQ(channel->selection->getValue(), 0.0);

    MTrackEvent::setMixerSelectionLinked(false);
    event->setSelected(true);
    EXPECT_EQ(channel->selection->getValue(), 0.0);
    MTrackEvent::setMixerSelectionLinked(true);

    // The link is not stored and not copied.
    FRef<MTrackEvent> copy = FRef<MTrackEvent>::adopt(static_cast<MTrackEvent*>(event->clone()));
    EXPECT_EQ(copy->getAttributes().find(MTrackEvent::kSelectionId), nullptr);

    // The value going away ends the link; deactivation ends it as well.
    event->update(channel->selection, 2);
    EXPECT_EQ(event->getAttributes().find(MTrackEvent::kSelectionId), nullptr);
    event->deactivateNode();
    event->activateNode();
    EXPECT_NE(event->getAttributes().find(MTrackEvent::kSelectionId), nullptr);
    event->deactivateNode();
    EXPECT_EQ(event->getAttributes().find(MTrackEvent::kSelectionId), nullptr);
    event->setSelected(false);
    EXPECT_EQ(channel->selection->getValue(), 1.0) << "no link while inactive";
}

