// Events: flags and their rules, copies, the controller attribute, and both stored forms.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/meventcontroller.h"
#include "engine/commands/maccessor.h"
#include "engine/mlistnode.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "testevents.h"
#include "frame/base/fref.h"

namespace {

TEST(MEvent, FlagRules)
{
    TestEvent event;
    event.setSelected(true);
    event.setMuted(true);
    event.setFlag(MEvent::kPositionLocked, true);
    EXPECT_EQ(event.getFlags() & event.getStoredFlagsMask(), 0x000A);
    EXPECT_TRUE(event.hasEditLock());
    EXPECT_FALSE(event.isAudible());
    event.saveMuteState();
    event.setMuted(false);
    event.restoreMuteState();
    EXPECT_TRUE(event.isMuted());

    // The record state makes an event not editable, but muting ignores it.
    event.setRecordFlag(true);
    EXPECT_FALSE(event.canEditOthers());
    EXPECT_FALSE(event.canDuplicate());
    EXPECT_FALSE(event.canEditSize());
    EXPECT_TRUE(event.canMute());
    event.setRecordFlag(false);
    event.setMutable(false);
    EXPECT_FALSE(event.canMute());
    event.setSizeEditable(false);
    EXPECT_FALSE(event.canEditSize());
    event.setSizeEditable(true);
    EXPECT_TRUE(event.canEditSize());
}

TEST(MEvent, CopiesLeaveSessionStateAndTemporaryAttributesBehind)
{
    TestEvent event(4.0, 2.0);
    event.setSelected(true);
    event.setRecordFlag(true);
    event.setFlag(MEvent::kVirtualGroupMember | MEvent::kMuted, true);
    event.getAttributes().setInt64(mFourCC("Colr"), 0x123456);
    auto* controller = new MEventController(&event, 0);
    event.getAttributes().setObject(MEvent::kControllerId, controller, FIntIDAttributeTable::kOwned, true);
    event.retain();

    MEvent* copy = event.copyEvent(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getFlags(), MEvent::kMuted);
    EXPECT_EQ(copy->getRetainCount(), 1);
    EXPECT_EQ(copy->getStart(), 4.0);
    EXPECT_EQ(copy->getAttributes().find(mFourCC("Colr"))->getInt64(), 0x123456);
    EXPECT_FALSE(copy->hasController());
    EXPECT_EQ(event.getController(), controller);
    copy->release();
    EXPECT_EQ(event.getRetainCount(), 2);
    event.release();

    // Mode 1 copies leaf events only; mode 2 makes a copy that shares the content.
    auto* node = new MListNode("Content");
    TestEvent owner(0.0, 8.0);
    owner.setNode(node);
    node->release();
    EXPECT_EQ(owner.copyEvent(1), nullptr);
    EXPECT_EQ(owner.copyEvent(7), nullptr);
    MEvent* shared = owner.copyEvent(2);
    EXPECT_EQ(shared, nullptr); // mode 2 builds on mode 1
    MEvent* leafCopy = event.copyEvent(2);
    ASSERT_NE(leafCopy, nullptr);
    EXPECT_EQ(leafCopy->getNode(), nullptr);
    leafCopy->release();
}

TEST(MEvent, NameAndRootComeFromTheNode)
{
    TestEvent leaf;
    EXPECT_EQ(leaf.getName(), nullptr);
    EXPECT_EQ(leaf.setName("x"), 0);
    EXPECT_EQ(leaf.createNodeAccessor(0), nullptr);
    EXPECT_TRUE(leaf.getDomain() == TTimeDomain::seconds());

    auto* node = new MListNode;
    TestEvent owner;
    owner.setNode(node);
    node->release();
    ASSERT_NE(owner.getName(), nullptr);
    EXPECT_STREQ(owner.getName(), "");
    owner.setName("Verse");
    EXPECT_STREQ(node->getName().getText(), "Verse");
    EXPECT_EQ(node->getFirstUser(), &owner);
}

TEST(MEventController, DelegateReferencesDecideItsLife)
{
    TestEvent event;
    auto* controller = new MEventController(&event, 0);
    event.getAttributes().setObject(MEvent::kControllerId, controller, FIntIDAttributeTable::kOwned, true);
    EXPECT_EQ(event.getController(), controller);
    controller->retainDelegate();
    controller->retainDelegate();
    controller->releaseDelegate();
    EXPECT_TRUE(event.hasController());
    controller->releaseDelegate(); // the last view: the attribute goes, and the controller with it
    EXPECT_FALSE(event.hasController());
    EXPECT_EQ(event.getController(), nullptr);

    // A controller of several events has no owner to leave.
    MEventController multi;
    multi.retainDelegate();
    multi.releaseDelegate();
    EXPECT_EQ(multi.getDelegateReferences(), 0);
}

TEST(MEventController, OneReadBackFromAFileGivesWay)
{
    // Projects written before the attribute was kept out of files hold a controller of no event.
    TestEvent event;
    event.getAttributes().setObject(MEvent::kControllerId, new MEventController, FIntIDAttributeTable::kOwned);
    EXPECT_EQ(MEventController::findFor(&event), nullptr); // no kind of controller for this event
    EXPECT_FALSE(event.hasController());
}

// ---- Stored forms ----

std::vector<char> bytesOf(const FMemoryStream& stream)
{
    return std::vector<char>(stream.getBuffer(), stream.getBuffer() + stream.getSize());
}



TEST(MEvent, BinaryArchiveRoundTrip)
{
    auto* node = new MListNode("Riff");
    TestEvent event(1.5, 3.0);
    event.setOffset(0.25);
    event.setNode(node);
    node->release();
    event.setSelected(true);
    event.setMuted(true);
    event.getAttributes().setInt64(mFourCC("Farb"), 7);
    event.getAttributes().setFloat(mFourCC("Gain"), 0.5);
    event.getAttributes().setInt64(mFourCC("Tmp "), 1, true);

    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(&event, true));
    }
    stream.rewind();
    FObjectArchive reader(&stream, false);
    FRef<CmObject> object = FRef<CmObject>::adopt(reader.readObject("MEvent", true));
    ASSERT_TRUE(object);
    auto* read = static_cast<TestEvent*>(object.get());
    EXPECT_EQ(read->getFlags(), MEvent::kMuted);
    EXPECT_EQ(read->getStart(), 1.5);
    EXPECT_EQ(read->getLength(), 3.0);
    EXPECT_EQ(read->getOffset(), 0.25);
    ASSERT_NE(read->getNode(), nullptr);
    EXPECT_STREQ(read->getName(), "Riff");
    EXPECT_EQ(read->getAttributes().find(mFourCC("Farb"))->getInt64(), 7);
    EXPECT_EQ(read->getAttributes().find(mFourCC("Gain"))->getFloat(), 0.5);
    EXPECT_EQ(read->getAttributes().find(mFourCC("Tmp ")), nullptr);
}

TEST(MEvent, ArchiveOfVersionZeroHasNoAttributesAndBadCountsFail)
{
    TestEvent event(2.0, 1.0);
    event.getAttributes().setInt64(mFourCC("Farb"), 3);
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(&event, true));
    }

    {
        // A writer that did not yet know attributes: the class "MEvent" recorded as version 0,
        // and nothing after the node.
        FMemoryStream old;
        const std::vector<char> bytes = bytesOf(stream);
        old.write(bytes.data(), int32_t(bytes.size()));
        const char name[] = "MEvent";
        for (int64_t i = 0; i + 8 <= old.getSize(); ++i)
            if (std::memcmp(old.getBuffer() + i, name, sizeof name) == 0) {
                old.getBuffer()[i + sizeof name] = 0; // the 16-bit version after the terminator
                old.getBuffer()[i + sizeof name + 1] = 0;
            }
        old.rewind();
        FObjectArchive reader(&old, false);
        FRef<CmObject> object = FRef<CmObject>::adopt(reader.readObject("MEvent", true));
        ASSERT_TRUE(object);
        EXPECT_EQ(static_cast<MEvent*>(object.get())->getStart(), 2.0);
        EXPECT_EQ(static_cast<MEvent*>(object.get())->getAttributes().items, nullptr);
    }
    {
        // An attribute count far beyond the data fails before anything is made.
        FMemoryStream damaged;
        const std::vector<char> bytes = bytesOf(stream);
        damaged.write(bytes.data(), int32_t(bytes.size()));
        // Behind the count: the one attribute (id 4, flags 2, integer 8 bytes) and the test
        // event's priority (4), so the count sits 22 bytes from the end.
        int32_t huge = 0x7FFFFFFF;
        std::memcpy(damaged.getBuffer() + damaged.getSize() - 22, &huge, 4);
        damaged.rewind();
        FObjectArchive reader(&damaged, false);
        EXPECT_EQ(reader.readObject("MEvent", true), nullptr);
        EXPECT_NE(reader.error, 0);
    }
}

TEST(MEvent, AttributeTreeRoundTrip)
{
    auto* node = new MListNode("Chorus");
    TestEvent event(3.0, 4.0);
    event.setNode(node);
    node->release();
    event.setFlag(MEvent::kSizeLocked | MEvent::kSelected, true);
    event.getAttributes().setInt64(mFourCC("Colr"), 0xFF00FF);
    event.getAttributes().setInt64(mFourCC("Tmp "), 1, true);

    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(event.store(*attributes));
    TestEvent restored;
    ASSERT_TRUE(restored.restore(*attributes));
    EXPECT_EQ(restored.getFlags(), MEvent::kSizeLocked);
    EXPECT_EQ(restored.getStart(), 3.0);
    EXPECT_EQ(restored.getLength(), 4.0);
    EXPECT_EQ(restored.getNode(), node);
    EXPECT_EQ(restored.getAttributes().find(mFourCC("Colr"))->getInt64(), 0xFF00FF);
    EXPECT_EQ(restored.getAttributes().find(mFourCC("Tmp ")), nullptr);

    // A node of the wrong kind is not taken.
    FRef<FAttributes> wrong = FRef<FAttributes>::adopt(new FAttributes);
    TestEvent stranger;
    wrong->setObject("Node", &stranger);
    TestEvent target;
    target.restore(*wrong);
    EXPECT_EQ(target.getNode(), nullptr);
}

} // namespace

namespace {

class AcceptAll : public CmObjectPredicate {
public:
    bool accept(CmObject*) override { return true; }
};

class StartsAt : public CmObjectPredicate {
public:
    explicit StartsAt(double start) : start_(start) {}
    bool accept(CmObject* object) override { return static_cast<MEvent*>(object)->getStart() == start_; }

private:
    double start_;
};

TEST(MEvent, CollectsTheTreeBreadthOrDepthFirst)
{
    // owner { a { b, c }, d }
    auto* top = new MListNode("Top");
    TestEvent owner(0.0, 20.0);
    owner.setNode(top);
    top->release();
    auto* inner = new MListNode("Inner");
    auto* a = new TestEvent(0.0);
    a->setNode(inner);
    inner->release();
    auto* b = new TestEvent(1.0);
    auto* c = new TestEvent(2.0);
    auto* d = new TestEvent(10.0);
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(top->createAccessor(MAccessor::kWrite));
        accessor->insert(a);
        accessor->insert(d);
        FRef<MAccessor> below = FRef<MAccessor>::adopt(inner->createAccessor(MAccessor::kWrite));
        below->insert(b);
        below->insert(c);
    }
    auto order = [](CmLinkedList& list) {
        std::vector<CmObject*> result;
        for (int32_t i = 0; i < list.getCount(); ++i)
            result.push_back(list.at(i));
        return result;
    };
    AcceptAll all;
    CmLinkedList breadth;
    EXPECT_TRUE(owner.collectEvents(all, breadth, false));
    EXPECT_EQ(order(breadth), (std::vector<CmObject*>{&owner, a, d, b, c}));
    CmLinkedList depth;
    EXPECT_TRUE(owner.collectEvents(all, depth, true));
    EXPECT_EQ(order(depth), (std::vector<CmObject*>{&owner, a, b, c, d}));

    StartsAt two(2.0);
    EXPECT_EQ(owner.findEvent(two, true), c);
    EXPECT_EQ(owner.findEvent(two, false), c);
    StartsAt none(7.0);
    EXPECT_EQ(owner.findEvent(none, false), nullptr);
    CmLinkedList empty;
    EXPECT_FALSE(d->collectEvents(none, empty, true));
}

} // namespace
