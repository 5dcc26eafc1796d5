// List nodes and list accessors: order, seeking, filters, the node's bookkeeping, stored forms, and
// one announcement per write access.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <latch>
#include <thread>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "engine/meditcontext.h"
#include "engine/mlistaccessor.h"
#include "engine/mlistnode.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mroot.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/findexedarchive.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "testevents.h"
#include "support/testlabels.h"

namespace {

// Inserts events with the given starts (each event's priority is its position) and answers them.
std::vector<TestEvent*> fill(MListNode& node, const std::vector<double>& starts)
{
    std::vector<TestEvent*> events;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node.createAccessor(MAccessor::kWrite));
    for (double start : starts) {
        auto* event = new TestEvent(start, 1.0, int32_t(events.size()));
        accessor->insert(event);
        events.push_back(event);
    }
    return events;
}

std::vector<MEvent*> contents(MListNode& node)
{
    std::vector<MEvent*> result;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node.createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor->getNext())
        result.push_back(event);
    return result;
}

TEST(MListNode, InsertsByStartKeepingInsertionOrderOfEqualStarts)
{
    FRef<MListNode> node = FRef<MListNode>::adopt(new MListNode);
    const std::vector<TestEvent*> e = fill(*node, {2, 1, 2, 3, 1});
    EXPECT_EQ(contents(*node), (std::vector<MEvent*>{e[1], e[4], e[0], e[2], e[3]}));
    EXPECT_EQ(e[0]->getParentNode(), node.get());
}

TEST(MListNode, SeeksAndFindsByTime)
{
    FRef<MListNode> node = FRef<MListNode>::adopt(new MListNode);
    const std::vector<TestEvent*> e = fill(*node, {1, 3, 3, 6});
    struct Case {
        double time;
        MEvent* seek;  // where seekTime stands
        MEvent* found; // what findFirstAt answers
    };
    const Case cases[] = {
        {0.0, e[0], e[0]}, {1.0, e[0], e[0]}, {2.0, e[0], e[0]}, {2.5, e[0], e[1]},
        {4.0, e[2], e[2]}, {5.0, e[2], e[3]}, {9.0, e[3], e[3]},
    };
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kRead));
    for (const Case& c : cases) {
        accessor->toLast(); // from either side
        accessor->seekTime(c.time);
        EXPECT_EQ(accessor->getCurrent(), c.seek) << c.time;
        accessor->toFirst();
        accessor->seekTime(c.time);
        EXPECT_EQ(accessor->getCurrent(), c.seek) << c.time;
        EXPECT_EQ(accessor->findFirstAt(c.time), c.found) << c.time;
    }
    // Exactly at a run of equal starts: from before, the first of the run.
    accessor->toFirst();
    accessor->seekTime(3.0);
    EXPECT_EQ(accessor->getCurrent(), e[1]);
}

TEST(MListNode, SeekIndexHoldsEvery200thEvent)
{
    for (int32_t count : {200, 201, 1000}) {
        FRef<MListNode> node = FRef<MListNode>::adopt(new MListNode);
        std::vector<double> starts;
        for (int32_t i = 0; i < count; ++i)
            starts.push_back(i * 2.0);
        const std::vector<TestEvent*> e = fill(*node, starts);
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kRead));
        accessor->seekTime(2.0 * (count - 1) - 1.0);
        EXPECT_EQ(accessor->getCurrent(), e[size_t(count - 2)]);
        const size_t expected = count > 200 ? size_t((count - 1) / 200 + 1) : 0;
        EXPECT_EQ(node->getSeekIndex().size(), expected) << count;
        if (count == 201) {
            EXPECT_EQ(node->getSeekIndex()[1], e[200]);
        }
    }

    // While the owner records, the index stays empty and seeking walks the list.
    FRef<MListNode> node = FRef<MListNode>::adopt(new MListNode);
    TestEvent owner;
    owner.setNode(node.get());
    owner.setRecordFlag(true);
    std::vector<double> starts(400);
    for (size_t i = 0; i < starts.size(); ++i)
        starts[i] = double(i);
    const std::vector<TestEvent*> e = fill(*node, starts);
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kRead));
    accessor->seekTime(300.5);
    EXPECT_EQ(accessor->getCurrent(), e[300]);
    EXPECT_TRUE(node->getSeekIndex().empty());
    owner.setNode(nullptr);
}

// Long lists are entered through the seek index. Whatever edits came before (moves, removals of
// events the index names, seeks, copies, runs of equal starts longer than the index step), every
// insertion lands where a walk from the end would put it: after the last event whose start is not
// above its own. Removed events are released at once, so an index left naming one would be caught.
TEST(MListNode, InsertionThroughTheIndexKeepsTheOrderOfAWalkFromTheEnd)
{
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    FRef<MListNode> node = FRef<MListNode>::adopt(new MListNode);
    std::vector<MEvent*> model; // the expected order
    auto insert = [&](MEvent* event, bool throughNode) {
        const double start = event->getStart();
        const auto place = std::upper_bound(model.begin(), model.end(), start,
                                            [](double time, const MEvent* e) { return time < e->getStart(); });
        model.insert(place, event);
        if (throughNode)
            return node->insertEvent(event);
        return FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite))->insert(event);
    };
    auto takeOut = [&](size_t index, bool throughNode) {
        MEvent* event = model[index];
        model.erase(model.begin() + std::ptrdiff_t(index));
        const bool removed = throughNode
                                 ? node->removeEvent(event)
                                 : FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite))->remove(event);
        EXPECT_TRUE(removed);
        return event;
    };

    // 1200 events over 60 starts, and a run of 300 at one start.
    for (int32_t i = 0; i < 1200; ++i)
        ASSERT_TRUE(insert(new TestEvent(double(next(60)), 1.0, i), i % 2 == 0));
    for (int32_t i = 0; i < 300; ++i)
        ASSERT_TRUE(insert(new TestEvent(30.0, 1.0, 2000 + i), false));

    for (int32_t step = 0; step < 3000; ++step) {
        const uint32_t kind = next(100);
        const bool throughNode = next(2) == 0;
        if (kind < 40) {
            ASSERT_TRUE(insert(new TestEvent(double(next(64)) - 1.5 + 0.5 * next(2), 1.0, 5000 + step), throughNode));
        } else if (kind < 75) {
            MEvent* moved = takeOut(next(uint32_t(model.size())), throughNode); // a move: out, new start, in
            moved->setStart(double(next(62)) - 0.5);
            ASSERT_TRUE(insert(moved, !throughNode));
        } else if (kind < 95) {
            // Now and then the head, often an event the index names (every 200th after a rebuild).
            const size_t index = kind < 77 ? 0 : kind < 85 ? std::min(model.size() - 1, size_t(next(8)) * 200) : next(uint32_t(model.size()));
            takeOut(index, throughNode)->release();
        } else if (kind < 98) {
            FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kRead))->seekTime(double(next(60)));
        } else if (kind == 98) {
            node = fAdopt(static_cast<MListNode*>(node->clone()));
            model = contents(*node);
        }
        if (step % 500 == 0) {
            ASSERT_EQ(contents(*node), model) << "step " << step;
        }
    }
    EXPECT_EQ(contents(*node), model);
    EXPECT_GT(model.size(), 1000u);
}

TEST(MListNode, FilteredAccess)
{
    FRef<MListNode> node = FRef<MListNode>::adopt(new MListNode);
    const std::vector<TestEvent*> e = fill(*node, {0, 1, 2, 3, 4, 5});
    EvenStarts even;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite));
    accessor->setFilter(&even);
    EXPECT_EQ(accessor->count(), 3);
    EXPECT_EQ(accessor->getAt(1), e[2]);
    EXPECT_EQ(accessor->getAt(3), nullptr);
    EXPECT_EQ(accessor->indexOf(e[4]), 2);
    EXPECT_EQ(accessor->indexOf(e[3]), 1); // an event the filter hides: the visible one before it
    std::vector<MEvent*> visited;
    while (MEvent* event = accessor->getNext())
        visited.push_back(event);
    EXPECT_EQ(visited, (std::vector<MEvent*>{e[0], e[2], e[4]}));
    accessor->toLast();
    EXPECT_EQ(accessor->getPrevious(), e[4]);
    EXPECT_EQ(accessor->getCurrent(), e[2]);

    EXPECT_TRUE(accessor->removeAll());
    accessor->setFilter(nullptr);
    EXPECT_EQ(accessor->count(), 3);
    EXPECT_EQ(accessor->getAt(0), e[1]);
}

TEST(MListNode, RemovalHandsTheReferenceBackAndIgnoresStrangers)
{
    FRef<MListNode> node = FRef<MListNode>::adopt(new MListNode);
    FRef<MListNode> other = FRef<MListNode>::adopt(new MListNode);
    const std::vector<TestEvent*> e = fill(*node, {1, 2, 3});
    const std::vector<TestEvent*> foreign = fill(*other, {5});
    node->didChange();

    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite));
    // An event of another node, or of no node, changes nothing here.
    TestEvent loose(7.0);
    EXPECT_FALSE(accessor->remove(foreign[0]));
    EXPECT_FALSE(accessor->remove(&loose));
    EXPECT_FALSE(node->isModified());
    EXPECT_EQ(node->getFlags(), 0u);
    EXPECT_EQ(contents(*other).size(), 1u);
    EXPECT_EQ(accessor->indexOf(&loose), -1);
    // Inserting an event that stands in another list is refused.
    EXPECT_FALSE(accessor->insert(foreign[0]));

    // Removing the current event moves on, and the caller owns the event again.
    accessor->setCurrent(e[1]);
    EXPECT_TRUE(accessor->removeCurrent());
    EXPECT_EQ(accessor->getCurrent(), e[2]);
    EXPECT_EQ(e[1]->getParentNode(), nullptr);
    EXPECT_EQ(e[1]->getRetainCount(), 1);
    double start = 0.0, end = 0.0;
    ASSERT_TRUE(node->getRange(start, end));
    EXPECT_EQ(start, 2.0);
    EXPECT_EQ(end, 3.0);
    e[1]->release();
    EXPECT_EQ(accessor->count(), 2);
    EXPECT_FALSE(node->removeEvent(&loose));
    EXPECT_TRUE(node->removeEvent(e[0]));
    e[0]->release();
}

TEST(MListNode, CopiesHoldClonesOfTheEvents)
{
    FRef<MListNode> node = FRef<MListNode>::adopt(new MListNode("Source"));
    const std::vector<TestEvent*> e = fill(*node, {1, 2});
    FRef<MListNode> copy = FRef<MListNode>::adopt(static_cast<MListNode*>(node->clone()));
    const std::vector<MEvent*> copied = contents(*copy);
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_NE(copied[0], e[0]);
    EXPECT_EQ(copied[1]->getStart(), 2.0);
    EXPECT_EQ(copied[0]->getParentNode(), copy.get());
    EXPECT_EQ(e[0]->getParentNode(), node.get());

    // Assigning a list replaces its events by clones; assigning it to itself changes nothing.
    MEventList list;
    list.ownership = CmOwnership::kOwns;
    auto* only = new TestEvent(3.0);
    list.insertByStart(only);
    MEventList& same = list;
    list = same;
    EXPECT_EQ(list.first(), only);
    MEventList other;
    other.ownership = CmOwnership::kOwns;
    other.insertByStart(new TestEvent(8.0));
    other = list;
    ASSERT_EQ(other.getCount(), 1);
    EXPECT_NE(other.first(), only);
    EXPECT_EQ(other.first()->getStart(), 3.0);
    EXPECT_EQ(other.ownership, CmOwnership::kOwns);
}

TEST(MListNode, AListReadOnItsOwnGivesBackItsEvents)
{
    // An event list made by an archive (not a node's) holds the reference of each event it read:
    // ending it frees them. Leak checking shows the fault.
    MEventList list;
    list.insertByStart(new TestEvent(1.0));
    list.insertByStart(new TestEvent(2.0));
    FMemoryStream stream;
    {
        FIndexedArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(&list, true));
    }
    stream.rewind();
    FIndexedArchive reader(&stream, false);
    FRef<CmObject> read = FRef<CmObject>::adopt(reader.readObject("MEventList", true));
    ASSERT_TRUE(read) << "archive error " << reader.error;
    EXPECT_EQ(static_cast<MEventList*>(read.get())->getCount(), 2);
}

TEST(MListNode, AnEventWhoseNodeIsTheNodeItStandsInIsRefused)
{
    // Damaged data can give an event the node it stands in as its own content: the two would keep
    // each other alive forever.
    FRef<MPartNode> node = FRef<MPartNode>::adopt(new MPartNode("Loop"));
    auto* part = new MPartEvent;
    part->setNode(node.get());
    node->insertEvent(part);
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(node.get(), true));
    }
    part->setNode(nullptr); // the cycle made on purpose is broken again

    // The event is stepped over like any damaged one; the node reads without it.
    stream.rewind();
    FObjectArchive reader(&stream, false);
    FRef<CmObject> read = FRef<CmObject>::adopt(reader.readObject("MDataNode", true));
    ASSERT_TRUE(read);
    EXPECT_EQ(static_cast<MListNode*>(read.get())->countEvents(), 0);
}

TEST(MListNode, AnEventThatStandsInItsOwnNodeIsRefused)
{
    // The other way round: the node of an event lists the event itself.
    FRef<MPartNode> node = FRef<MPartNode>::adopt(new MPartNode("Inner"));
    FRef<MPartEvent> part = FRef<MPartEvent>::adopt(new MPartEvent);
    part->setNode(node.get());
    part->retain(); // the node's reference
    node->insertEvent(part.get());
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(part.get(), true));
    }
    part->setNode(nullptr); // the cycle made on purpose is broken again

    stream.rewind();
    FObjectArchive reader(&stream, false);
    FRef<CmObject> read = FRef<CmObject>::adopt(reader.readObject("MEvent", true));
    ASSERT_TRUE(read);
    MDataNode* inner = static_cast<MPartEvent*>(read.get())->getNode();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->countEvents(), 0);
}

TEST(MListNode, AnEventReadIntoOneListIsNotLinkedIntoAnother)
{
    // Damaged data can name an event that stands alone in a list read before from a second list.
    // Linked twice, its links would serve both chains, and an edit of one list would reach into
    // the other.
    FRef<MListNode> first = FRef<MListNode>::adopt(new MListNode("First"));
    FRef<MListNode> second = FRef<MListNode>::adopt(new MListNode("Second"));
    auto* shared = new TestEvent(0.0, 1.0, 1);
    first->insertEvent(shared);
    second->insertEvent(new TestEvent(2.0, 1.0, 2));
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(first.get(), true));
        // Moved between the two nodes, so that the second names it by reference.
        ASSERT_TRUE(first->removeEvent(shared));
        second->insertEvent(shared);
        ASSERT_TRUE(writer.writeObject(second.get(), true));
    }

    stream.rewind();
    FObjectArchive reader(&stream, false);
    auto readNode = [&reader] {
        return FRef<MListNode>::adopt(static_cast<MListNode*>(reader.readObject("MListNode", true)));
    };
    FRef<MListNode> firstRead = readNode();
    FRef<MListNode> secondRead = readNode();
    ASSERT_TRUE(firstRead && secondRead);
    EXPECT_EQ(reader.error, 0);
    // The event stays in the list it was read into; the second list keeps its own event only.
    const std::vector<MEvent*> firstEvents = contents(*firstRead);
    const std::vector<MEvent*> secondEvents = contents(*secondRead);
    EXPECT_EQ(firstEvents.size(), 1u);
    EXPECT_EQ(secondEvents.size(), 1u);
    EXPECT_EQ(secondRead->countEvents(), 1);
    ASSERT_FALSE(firstEvents.empty() || secondEvents.empty());
    EXPECT_EQ(firstEvents[0]->getStart(), 0.0);
    EXPECT_EQ(secondEvents[0]->getStart(), 2.0);

    // Both lists stay whole through later edits and release every event they hold.
    EXPECT_TRUE(firstRead->insertEvent(new TestEvent(5.0, 1.0, 3)));
    EXPECT_EQ(contents(*firstRead).size(), 2u);
    EXPECT_EQ(contents(*secondRead).size(), 1u);
}

TEST(MListNode, ADamagedProjectThatNamesAnEventTwiceLeavesNothingBehind)
{
    // Found by fuzzing: a project whose nested track list names an event that stands alone in the
    // list still being read around it. Read as a document is, object by object; the leak check at
    // the end of the run finds any event cut off from its list.
    static const uint8_t data[] = {
        0xff, 0xff, 0xff, 0xff, 0x06, 0x00, 0x00, 0x00, 0x4d, 0x52, 0x6f, 0x6f, 0x74, 0x00, 0x05, 0x00,
        0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x0b, 0x00,
        0x00, 0x00, 0x4d, 0x54, 0x72, 0x61, 0x63, 0x6b, 0x4c, 0x69, 0x73, 0x74, 0x00, 0x00, 0x00, 0x05,
        0x00, 0x00, 0x00, 0x53, 0x6f, 0x6e, 0x67, 0xff, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0xf0, 0x3f, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x0c, 0x00,
        0x00, 0x00, 0x4d, 0x54, 0x72, 0x61, 0x63, 0x6b, 0x45, 0x76, 0x65, 0x6e, 0x74, 0x00, 0x02, 0x00,
        0x01, 0x00, 0x61, 0x00, 0x00, 0x13, 0x14, 0x88, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x0a, 0x00,
        0x00, 0x00, 0x4d, 0x4c, 0x69, 0x73, 0x74, 0x4e, 0x6f, 0x64, 0x65, 0x00, 0x00, 0x00, 0x05, 0x00,
        0x00, 0x00, 0x4b, 0x65, 0x79, 0x73, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0xf0, 0x11, 0x3f, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x0c, 0x00, 0x00, 0x00, 0x4d,
        0x54, 0x72, 0x61, 0x63, 0x6b, 0x45, 0x76, 0x65, 0x6e, 0x74, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff,
        0xff, 0xff, 0xff, 0x0c, 0x00, 0x00, 0x00, 0x4d, 0x54, 0x72, 0x61, 0x63, 0x6b, 0x45, 0x76, 0x65,
        0x6e, 0x74, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff,
        0xff, 0xff, 0xff, 0x0a, 0x00, 0x00, 0x00, 0x4d, 0x4c, 0x69, 0x73, 0x74, 0x4e, 0x6f, 0x64, 0x65,
        0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x4b, 0x65, 0x79, 0x73, 0x00, 0x4d, 0x45, 0x76, 0x65,
        0x6e, 0x4d, 0x52, 0x65, 0x70, 0x6c, 0xf0, 0x3f, 0x11, 0x00, 0x00, 0x00, 0x0a, 0x00, 0x00, 0x00,
        0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xf0, 0x3f, 0x00, 0x00,
        0x02, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x0c, 0x00, 0x00, 0x00, 0x4d, 0x54, 0x72, 0x61,
        0x63, 0x6b, 0x45, 0x76, 0x65, 0x6e, 0x74, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x4d, 0x54, 0xff, 0xff,
        0xff, 0x06, 0x00, 0x00, 0x4d, 0x52, 0x6f, 0x6f, 0x74, 0x00, 0x05, 0x00, 0x40, 0x00, 0x00, 0x00,
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x73, 0x69, 0x64, 0x65, 0x00, 0x05, 0x00, 0x40, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
    };
    FMemoryStream stream(data, int64_t(sizeof(data)));
    FIndexedArchive reader(&stream, false);
    for (int i = 0; i < 16 && reader.error == 0 && stream.getPosition() < stream.getSize(); ++i)
        if (CmObject* object = reader.readObject(nullptr, true))
            object->release();
    EXPECT_NE(reader.error, 0); // the damage is reported
}

TEST(MListNode, PrioritiesAndEventIds)
{
    FRef<MListNode> node = FRef<MListNode>::adopt(new MListNode);
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite));
    accessor->insert(new TestEvent(0.0, 1.0, 3));
    accessor->insert(new TestEvent(1.0, 1.0, 7));
    EXPECT_EQ(node->nextEventId(), 8);
    EXPECT_EQ(node->nextEventId(), 9);
}

// The attributes an event carries come back from both archive forms: the indexed archive stores no
// version of an event's ancestors, and reading must still take what writing wrote.
template <typename Archive>
class EventAttributesRoundTrip : public ::testing::Test {};
using ArchiveKinds = ::testing::Types<FObjectArchive, FIndexedArchive>;
TYPED_TEST_SUITE(EventAttributesRoundTrip, ArchiveKinds);

TYPED_TEST(EventAttributesRoundTrip, AttributesAndFollowingObjectsReadBack)
{
    FRef<MListNode> node = FRef<MListNode>::adopt(new MListNode("Keys"));
    const std::vector<TestEvent*> events = fill(*node, {1, 2});
    ASSERT_TRUE(events[0]->getAttributes().setInt64(7, 1234));
    FRef<MListNode> after = FRef<MListNode>::adopt(new MListNode("After"));
    FMemoryStream stream;
    {
        TypeParam writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(node.get(), true));
        ASSERT_TRUE(writer.writeObject(after.get(), true));
    }
    stream.rewind();
    TypeParam reader(&stream, false);
    FRef<CmObject> read = FRef<CmObject>::adopt(reader.readObject("MDataNode", true));
    FRef<CmObject> next = FRef<CmObject>::adopt(reader.readObject("MDataNode", true));
    ASSERT_TRUE(read && next) << "archive error " << reader.error;
    const std::vector<MEvent*> readEvents = contents(*static_cast<MListNode*>(read.get()));
    ASSERT_EQ(readEvents.size(), 2u);
    const FIntIDAttribute* attribute = readEvents[0]->getAttributes().find(7);
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->getInt64(), 1234);
    EXPECT_STREQ(static_cast<MListNode*>(next.get())->getName().getText(), "After");
}

TEST(MListNode, StoredFormsKeepOrderSkipUnknownClassesAndCheckCounts)
{
    FRef<MListNode> node = FRef<MListNode>::adopt(new MListNode("Drums"));
    fill(*node, {1, 2, 3});
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite));
        accessor->getAt(0)->setPriority(-5);
        accessor->getAt(1)->setPriority(2);
        accessor->getAt(1)->setStart(0.5); // out of order on purpose: reading does not re-sort
    }
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(node.get(), true));
    }

    stream.rewind();
    {
        FObjectArchive reader(&stream, false);
        FRef<CmObject> object = FRef<CmObject>::adopt(reader.readObject("MDataNode", true));
        ASSERT_TRUE(object);
        auto* read = static_cast<MListNode*>(object.get());
        EXPECT_STREQ(read->getName().getText(), "Drums");
        const std::vector<MEvent*> events = contents(*read);
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[0]->getStart(), 1.0);
        EXPECT_EQ(events[1]->getStart(), 0.5);
        EXPECT_EQ(events[0]->getParentNode(), read);
        EXPECT_EQ(read->getTopPriority(), 5);
    }

    // A class this program does not know is stepped over.
    {
        FMemoryStream patched(stream);
        const char from[] = "TestEvent";
        for (int64_t i = 0; i + int64_t(sizeof from) <= patched.getSize(); ++i)
            if (std::memcmp(patched.getBuffer() + i, from, sizeof from) == 0)
                patched.getBuffer()[i] = 'X';
        patched.rewind();
        FObjectArchive reader(&patched, false);
        FRef<CmObject> object = FRef<CmObject>::adopt(reader.readObject("MDataNode", true));
        ASSERT_TRUE(object);
        EXPECT_EQ(static_cast<MListNode*>(object.get())->countEvents(), 0);
    }

    // A count of events beyond the data fails without making anything.
    {
        FMemoryStream damaged;
        EXPECT_TRUE(damaged.writeInt32(0x7FFFFFF0));
        damaged.rewind();
        FObjectArchive reader(&damaged, false);
        MEventList list;
        EXPECT_FALSE(list.readFrom(reader));
        EXPECT_EQ(list.getCount(), 0);
    }

    // The attribute tree, as a file would carry it.
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(new FAttributes);
    ASSERT_TRUE(node->store(*attributes));
    FMemoryStream tree;
    {
        FObjectArchive writer(&tree, true);
        ASSERT_TRUE(writer.writeObject(attributes.get(), true));
    }
    tree.rewind();
    FObjectArchive treeReader(&tree, false);
    FRef<CmObject> readTree = FRef<CmObject>::adopt(treeReader.readObject("FAttributes", true));
    ASSERT_TRUE(readTree);
    MListNode restored;
    ASSERT_TRUE(restored.restore(*static_cast<FAttributes*>(readTree.get())));
    const std::vector<MEvent*> events = contents(restored);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2]->getStart(), 3.0);
    EXPECT_EQ(events[2]->getParentNode(), &restored);
    EXPECT_EQ(restored.getTopPriority(), 5);
}

TEST(MListNode, WriteAccessAnnouncesOnceAfterRelease)
{
    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot);
    auto* node = new MListNode("Part");
    root->setNode(node);
    root->setFlag(MEvent::kOthersLocked, false); // as after its first activation
    node->release();
    ChangeCounter counter(node);

    { FRef<MAccessor> reading = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kRead)); }
    { FRef<MAccessor> idle = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite)); }
    FDependencies::flushDeferred();
    EXPECT_EQ(counter.count, 0);

    {
        FRef<MAccessor> writing = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite));
        writing->insert(new TestEvent(1.0));
        writing->insert(new TestEvent(2.0));
        FDependencies::flushDeferred();
        EXPECT_EQ(counter.count, 0); // nothing while the lock is held
    }
    FDependencies::flushDeferred();
    EXPECT_EQ(counter.count, 1);
    EXPECT_FALSE(node->isModified());
}

// A writer inserts and removes pairs of events with the same start; a reader on another thread
// must never see half a pair, and each write access is announced exactly once.
OXBEAM_TEST_LABEL(threaded, "MListNode.ReadersSeeOnlyWholeEdits");
TEST(MListNode, ReadersSeeOnlyWholeEdits)
{
    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot);
    auto* node = new MListNode("Shared");
    root->setNode(node);
    root->setFlag(MEvent::kOthersLocked, false); // as after its first activation
    node->release();
    ChangeCounter counter(node);

    std::atomic<bool> done{false};
    std::atomic<int32_t> torn{0};
    std::atomic<int32_t> reads{0};
    std::thread reader([&] {
        while (!done) {
            FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kRead));
            int32_t count = 0;
            MEvent* previous = nullptr;
            while (MEvent* event = accessor->getNext()) {
                if (count % 2 == 1 && event->getStart() != previous->getStart())
                    ++torn;
                previous = event;
                ++count;
            }
            if (count % 2 != 0)
                ++torn;
            ++reads;
        }
    });

    // The edits start once the reader runs: a loaded machine may start its thread late.
    while (reads.load() == 0)
        std::this_thread::yield();
    constexpr int32_t kEdits = 300;
    for (int32_t i = 0; i < kEdits; ++i) {
        {
            FRef<MAccessor> writer = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite));
            if (i % 3 == 2) {
                // Remove the first pair.
                for (int32_t k = 0; k < 2; ++k) {
                    MEvent* first = writer->getAt(0);
                    writer->remove(first);
                    first->release();
                }
            } else {
                writer->insert(new TestEvent(i * 0.5));
                std::this_thread::yield(); // give the reader a chance to look in between
                writer->insert(new TestEvent(i * 0.5));
            }
        }
        FDependencies::flushDeferred();
        EXPECT_EQ(counter.count, i + 1);
    }
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}

// Players on their threads seek the same long node at once, right after an edit left its index out
// of date, while the main thread switches the editor marking of that node. Every seek must land
// where a seek on an up-to-date index lands, and no thread may lose another's bit of the node's
// state word (run under ThreadSanitizer to see the races themselves).
OXBEAM_TEST_LABEL(threaded, "MListNode.SeeksFromSeveralThreadsAfterEdits");
TEST(MListNode, SeeksFromSeveralThreadsAfterEdits)
{
    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot);
    auto* song = new MListNode("Song");
    root->setNode(song);
    root->setFlag(MEvent::kOthersLocked, false); // as after its first activation
    song->release();
    // The long node is the content of an event of the song, as a part's.
    auto* node = new MListNode("Long");
    auto* owner = new TestEvent(0.0, 1000.0);
    owner->setNode(node);
    node->release();
    FRef<MAccessor>::adopt(song->createAccessor(MAccessor::kWrite))->insert(owner);
    ASSERT_EQ(node->getRoot(), root.get());
    std::vector<double> starts(1000);
    for (size_t i = 0; i < starts.size(); ++i)
        starts[i] = double(i);
    fill(*node, starts);
    FRef<MEditContext> edited = FRef<MEditContext>::adopt(new MEditContext(root.get(), node));
    CmLinkedList contexts;
    contexts.add(edited.get());

    constexpr int32_t kReaders = 4;
    constexpr int32_t kRounds = 12;
    const std::vector<double> probes = {0.0, 3.5, 199.5, 200.0, 401.25, 777.0, 998.5, 5000.0};
    for (int32_t round = 0; round < kRounds; ++round) {
        {
            FRef<MAccessor> writer = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite));
            writer->insert(new TestEvent(round * 37.5 + 0.5)); // the index is out of date again
        }
        FDependencies::flushDeferred();

        std::vector<std::vector<MEvent*>> seen(kReaders);
        std::latch start(kReaders + 1);
        std::vector<std::thread> readers;
        for (int32_t r = 0; r < kReaders; ++r)
            readers.emplace_back([&, r] {
                start.arrive_and_wait();
                FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kRead));
                for (double time : probes) {
                    // What a player asks before it plays anything from the node.
                    if (root->isEditorMarking() && !(node->getState() & MDataNode::kOpenInEditor))
                        std::this_thread::yield();
                    accessor->seekTime(time);
                    seen[size_t(r)].push_back(accessor->getCurrent());
                }
            });
        start.arrive_and_wait();
        root->setEditorMarking(round % 2 == 0, contexts);
        for (std::thread& reader : readers)
            reader.join();

        EXPECT_EQ(bool(node->getState() & MDataNode::kOpenInEditor), round % 2 == 0) << round;
        EXPECT_FALSE(node->getState() & MDataNode::kIndexOutOfDate) << round;
        EXPECT_EQ(node->getSeekIndex().size(), size_t((node->countEvents() - 1) / MListNode::kIndexStep + 1));
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kRead));
        for (size_t i = 0; i < probes.size(); ++i) {
            accessor->seekTime(probes[i]);
            for (int32_t r = 0; r < kReaders; ++r)
                EXPECT_EQ(seen[size_t(r)][i], accessor->getCurrent()) << round << ' ' << probes[i];
        }
    }
    root->setEditorMarking(false, contexts);
}

} // namespace
