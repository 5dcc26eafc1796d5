// Array nodes and their accessors: ordered insertion, identity search, seeking by binary search,
// filters, removal, stored forms and the announcement after write access.
#include <gtest/gtest.h>

#include <vector>

#include "collect/cmlinkedlist.h"
#include "engine/commands/marrayaccessor.h"
#include "engine/commands/marraynode.h"
#include "engine/mroot.h"
#include "frame/base/cmobjectpredicate.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/fstream.h"

namespace {

class PointEvent : public MEvent {
    OX_CLASS(PointEvent, MEvent)
public:
    explicit PointEvent(double start = 0.0, int32_t priority = 0) : start_(start), priority_(priority) {}
    PointEvent(const PointEvent& other) : MEvent(other), start_(other.start_), priority_(other.priority_) {}
    void setStart(double start) override { start_ = start; }
    double getStart() const override { return start_; }
    void setLength(double) override {}
    double getLength() const override { return 0.5; }
    int32_t getPriority() const override { return priority_; }
    MDataNode* getParentNode() const override { return parent_; }
    void setParentNode(MDataNode* node) override { parent_ = node; }
    bool writeTo(FArchive& archive) override { return MEvent::writeTo(archive) && archive.stream->writeInt32(priority_); }
    bool readFrom(FArchive& archive) override { return MEvent::readFrom(archive) && archive.stream->readInt32(&priority_); }

private:
    double start_;
    int32_t priority_;
    MDataNode* parent_ = nullptr;
};

// Accepts the events at the given array positions of the node it looks at.
class Positions : public CmObjectPredicate {
public:
    Positions(MArrayNode& node, std::vector<int32_t> positions) : node_(node), positions_(std::move(positions)) {}
    bool accept(CmObject* object) override
    {
        const int32_t index = node_.indexOf(static_cast<MEvent*>(object));
        for (int32_t position : positions_)
            if (position == index)
                return true;
        return false;
    }

private:
    MArrayNode& node_;
    std::vector<int32_t> positions_;
};

class Counter : public CmObject {
public:
    void update(CmObject*, int32_t) override { ++count; }
    int32_t count = 0;
};

std::vector<PointEvent*> fill(MArrayNode& node, const std::vector<double>& starts)
{
    std::vector<PointEvent*> events;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node.createAccessor(MAccessor::kWrite));
    for (double start : starts) {
        events.push_back(new PointEvent(start, int32_t(events.size())));
        EXPECT_TRUE(accessor->insert(events.back()));
    }
    return events;
}

TEST(MArrayNode, KeepsStartOrderAndFindsByIdentity)
{
    FRef<MArrayNode> node = FRef<MArrayNode>::adopt(new MArrayNode("Tempo"));
    const std::vector<PointEvent*> e = fill(*node, {2, 1, 2, 3, 1});
    const std::vector<PointEvent*> order = {e[1], e[4], e[0], e[2], e[3]};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(node->getEvents().eventAt(i), order[size_t(i)]);
        EXPECT_EQ(node->indexOf(order[size_t(i)]), i);
    }
    // The links follow the same order.
    EXPECT_EQ(e[1]->getNext(), e[4]);
    EXPECT_EQ(e[0]->getNext(), e[2]);
    PointEvent stranger(2.0);
    EXPECT_EQ(node->indexOf(&stranger), -1);
    EXPECT_EQ(e[0]->getParentNode(), node.get());
    EXPECT_EQ(node->getMaxPriority(), 4);
    EXPECT_EQ(node->nextEventId(), 1);

    FRef<MArrayNode> small = FRef<MArrayNode>::adopt(new MArrayNode);
    fill(*small, {1});
    EXPECT_EQ(small->indexOf(&stranger), -1);
}

TEST(MArrayAccessor, SeeksAndFindsByBinarySearch)
{
    FRef<MArrayNode> node = FRef<MArrayNode>::adopt(new MArrayNode);
    const std::vector<PointEvent*> e = fill(*node, {1, 3, 3, 3, 6});
    struct Case {
        double time;
        int32_t index;     // where seekTime stands
        MEvent* found;     // what findFirstAt answers
    };
    const Case cases[] = {
        {0.5, -1, nullptr}, {1.0, 0, e[0]}, {2.0, 0, e[0]}, {2.5, 0, e[1]},
        {3.0, 1, e[1]},     {4.0, 3, e[3]}, {5.0, 3, e[4]}, {9.0, 4, e[4]},
    };
    FRef<MArrayAccessor> accessor = FRef<MArrayAccessor>::adopt(static_cast<MArrayAccessor*>(node->createAccessor(MAccessor::kRead)));
    for (const Case& c : cases) {
        accessor->toLast();
        accessor->seekTime(c.time);
        EXPECT_EQ(accessor->getIndex(), c.index) << c.time;
        EXPECT_EQ(accessor->findFirstAt(c.time), c.found) << c.time;
    }

    // Two events take the generic walk: a tie goes to the earlier one.
    FRef<MArrayNode> pair = FRef<MArrayNode>::adopt(new MArrayNode);
    const std::vector<PointEvent*> p = fill(*pair, {1, 3});
    FRef<MAccessor> walker = FRef<MAccessor>::adopt(pair->createAccessor(MAccessor::kRead));
    EXPECT_EQ(walker->findFirstAt(2.0), p[0]);
    EXPECT_EQ(walker->findFirstAt(2.5), p[1]);
    EXPECT_EQ(walker->findFirstAt(0.0), p[0]);
}

TEST(MArrayAccessor, FiltersAndRemoval)
{
    FRef<MArrayNode> node = FRef<MArrayNode>::adopt(new MArrayNode);
    const std::vector<PointEvent*> e = fill(*node, {0, 1, 2, 3, 4, 5});
    Positions even(*node, {0, 2, 4});
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite));
    accessor->setFilter(&even);
    EXPECT_EQ(accessor->count(), 3);
    EXPECT_EQ(accessor->getAt(1), e[2]);
    EXPECT_EQ(accessor->indexOf(e[4]), 2);
    EXPECT_EQ(accessor->indexOf(e[3]), 1);
    std::vector<MEvent*> visited;
    while (MEvent* event = accessor->getNext())
        visited.push_back(event);
    EXPECT_EQ(visited, (std::vector<MEvent*>{e[0], e[2], e[4]}));

    // A stranger changes nothing; a member comes back with the node's reference.
    node->didChange();
    PointEvent stranger(1.0);
    EXPECT_FALSE(accessor->remove(&stranger));
    EXPECT_FALSE(node->isModified());
    accessor->setFilter(nullptr);
    EXPECT_TRUE(accessor->remove(e[1]));
    EXPECT_EQ(e[1]->getParentNode(), nullptr);
    EXPECT_EQ(e[1]->getNext(), nullptr);
    EXPECT_TRUE(node->isModified());
    e[1]->release();

    // Every visible event goes, neighbours included.
    Positions firstTwo(*node, {0, 1});
    accessor->setFilter(&firstTwo);
    EXPECT_TRUE(accessor->removeAll());
    accessor->setFilter(nullptr);
    EXPECT_EQ(accessor->count(), 3);
    EXPECT_EQ(accessor->getAt(0), e[3]);
    EXPECT_EQ(accessor->getAt(1), e[4]);
    EXPECT_TRUE(node->removeEvent(e[3]));
    EXPECT_FALSE(node->removeEvent(e[3]));
    e[3]->release();
}

TEST(MArrayNode, StoredFormsAndCopies)
{
    FRef<MArrayNode> node = FRef<MArrayNode>::adopt(new MArrayNode("Points"));
    fill(*node, {1, 2, 3});
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite));
        accessor->getAt(2)->setStart(0.5); // stored order is kept as it stands
    }
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        ASSERT_TRUE(writer.writeObject(node.get(), true));
    }
    stream.rewind();
    FObjectArchive reader(&stream, false);
    FRef<CmObject> object = FRef<CmObject>::adopt(reader.readObject("MDataNode", true));
    ASSERT_TRUE(object);
    auto* read = static_cast<MArrayNode*>(object.get());
    ASSERT_EQ(read->countEvents(), 3);
    EXPECT_EQ(read->getEventAt(2)->getStart(), 0.5);
    EXPECT_EQ(read->getEventAt(0)->getParentNode(), read);
    EXPECT_EQ(read->getMaxPriority(), 2);

    FRef<MArrayNode> copy = FRef<MArrayNode>::adopt(static_cast<MArrayNode*>(node->clone()));
    ASSERT_EQ(copy->countEvents(), 3);
    EXPECT_NE(copy->getEventAt(0), node->getEventAt(0));
    EXPECT_EQ(copy->getEventAt(0)->getParentNode(), copy.get());

    // From another container: clones of its events only, in start order, owned.
    CmLinkedList mixed;
    PointEvent late(9.0), early(4.0);
    FRef<MDataNode> notAnEvent = FRef<MDataNode>::adopt(new MDataNode);
    mixed.add(&late);
    mixed.add(notAnEvent.get());
    mixed.add(&early);
    MEventArray fromList(mixed);
    EXPECT_EQ(fromList.ownership, CmOwnership::kOwns);
    ASSERT_EQ(fromList.getCount(), 2);
    EXPECT_EQ(fromList.eventAt(0)->getStart(), 4.0);
    EXPECT_NE(fromList.eventAt(0), &early);

    // A count beyond the data fails before anything is read.
    FMemoryStream damaged;
    EXPECT_TRUE(damaged.writeInt32(1 << 30));
    damaged.rewind();
    FObjectArchive damagedReader(&damaged, false);
    MEventArray array;
    EXPECT_FALSE(array.readFrom(damagedReader));
}

TEST(MArrayAccessor, WriteAccessLocksAndAnnouncesOnce)
{
    FRef<MRoot> root = FRef<MRoot>::adopt(new MRoot);
    auto* node = new MArrayNode("Tempo");
    root->setNode(node);
    root->setFlag(MEvent::kOthersLocked, false); // as after its first activation
    node->release();
    Counter counter;
    node->addDependent(&counter);
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite));
        accessor->insert(new PointEvent(1.0));
        FDependencies::flushDeferred();
        EXPECT_EQ(counter.count, 0);
    }
    FDependencies::flushDeferred();
    EXPECT_EQ(counter.count, 1);

    // Without a root no lock is taken, but the change is still announced.
    FRef<MArrayNode> loose = FRef<MArrayNode>::adopt(new MArrayNode);
    Counter looseCounter;
    loose->addDependent(&looseCounter);
    { FRef<MAccessor>::adopt(loose->createAccessor(MAccessor::kWrite))->insert(new PointEvent(2.0)); }
    FDependencies::flushDeferred(loose.get());
    EXPECT_EQ(looseCounter.count, 1);
    loose->removeDependent(&looseCounter);
    node->removeDependent(&counter);
}

} // namespace

OX_REGISTER_CLASS(PointEvent, 1)
