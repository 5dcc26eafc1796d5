// The root updater: one queue entry per node, ranges widened up the tree with one refill notice
// to the track, track numbering after tracks were added, and a node queued again while it is
// delivered.
#include <gtest/gtest.h>

#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mlistnode.h"
#include "engine/mpartevent.h"
#include "engine/mrootupdater.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "engine/testevents.h"
#include "engine/testroot.h"
#include "engine/testtracks_events.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "transport/ttime.h"

namespace {

// Records the ranges it is told to refill.
class RefillTrack : public MTrack {
    OX_CLASS(RefillTrack, MTrack)
public:
    void rangeChanged(const TTime& from, const TTime& to) override
    {
        ranges.push_back({from.getValueIn(TTimeDomain::seconds()), to.getValueIn(TTimeDomain::seconds())});
    }
    void dataChanged() override { ++refills; }
    std::vector<std::pair<double, double>> ranges;
    int32_t refills = 0;
};
OX_UNREGISTERED_CLASS(RefillTrack)

// Remembers the changed range a node had when its dependents heard of it.
class RangeWatcher : public CmObject {
public:
    explicit RangeWatcher(MDataNode* node) : node_(node) { node_->addDependent(this); }
    ~RangeWatcher() override { node_->removeDependent(this); }
    void update(CmObject*, int32_t) override
    {
        ++count;
        node_->getRange(start, end);
    }
    int32_t count = 0;
    double start = 0.0;
    double end = 0.0;

private:
    MDataNode* node_;
};

class MRootUpdaterTest : public ::testing::Test {
protected:
    MRootUpdaterTest() : root(fAdopt(new MRoot(nullptr, "Song")))
    {
        root->setLength(600.0);
        track = new RefillTrack;
        auto* node = new MListNode("Keys");
        auto* event = new MTrackEvent(node, track);
        node->release();
        track->release(); // the track event holds it
        trackEvent = event;
        part = new MPartEvent;
        part->setStart(2.0);
        part->setLength(4.0);
        auto* partNode = new MListNode("Riff");
        part->setNode(partNode);
        partNode->release();
        partNode->insertEvent(new TestEvent(0.5, 0.25));
        node->insertEvent(part);
        FRef<MAccessor>::adopt(root->getNode()->createAccessor(MAccessor::kWrite))->insert(event);
        list.project->addRoot(root.get());
        list.project->setActiveRoot(root.get());
        FDependencies::flushDeferred();
    }
    ~MRootUpdaterTest() override { list.project->removeRoot(root.get()); }

    TestTransport transport;
    ProjectList list;
    FRef<MRoot> root;
    RefillTrack* track;      // borrowed: its track event holds it
    MTrackEvent* trackEvent; // borrowed
    MPartEvent* part;        // borrowed
};

TEST_F(MRootUpdaterTest, ANodeChangedTwiceIsDeliveredOnce)
{
    MDataNode* node = part->getNode();
    RangeWatcher watcher(node);
    FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite))->insert(new TestEvent(1.0, 0.5));
    FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite))->insert(new TestEvent(2.0, 0.5));
    EXPECT_EQ(root->getUpdater()->countPending(), 1);
    FDependencies::flushDeferred();
    EXPECT_EQ(watcher.count, 1);
    EXPECT_EQ(root->getUpdater()->countPending(), 0);
    EXPECT_EQ(node->getState() & MDataNode::kQueued, 0u);
}

TEST_F(MRootUpdaterTest, AChangeInsideAPartWidensTheRangesUpToTheRoot)
{
    MDataNode* partNode = part->getNode();
    RangeWatcher inPart(partNode);
    RangeWatcher inTrack(trackEvent->getNode());
    RangeWatcher inRoot(root->getNode());
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(partNode->createAccessor(MAccessor::kWrite));
        MEvent* note = accessor->getAt(0);
        accessor->remove(note);
        note->setStart(1.0);
        accessor->insert(note);
    }
    FDependencies::flushDeferred();
    EXPECT_EQ(inPart.count, 1);
    EXPECT_EQ(inTrack.count, 1);
    EXPECT_EQ(inRoot.count, 1);
    // The part at 2 s passes on only what changed inside it: the note's old and new place, 0.5 to
    // 1.25 s in the part.
    EXPECT_DOUBLE_EQ(inTrack.start, 2.5);
    EXPECT_DOUBLE_EQ(inTrack.end, 3.25);
    ASSERT_EQ(track->ranges.size(), 1u) << "one refill notice for the track";
    EXPECT_DOUBLE_EQ(track->ranges[0].first, 2.5);
    EXPECT_DOUBLE_EQ(track->ranges[0].second, 3.25);
    EXPECT_FALSE(partNode->isModified());
    EXPECT_FALSE(trackEvent->getNode()->isModified());
    EXPECT_FALSE(root->getNode()->isModified());
}

TEST_F(MRootUpdaterTest, AddedTracksAreNumberedInTreeOrder)
{
    MTrackEvent* second = newTrackEvent("Bass");
    MTrackEvent* third = newTrackEvent("Drums");
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(root->getNode()->createAccessor(MAccessor::kWrite));
        accessor->insert(second);
        accessor->insert(third);
    }
    FDependencies::flushDeferred();
    EXPECT_EQ(trackEvent->getTrack()->getNumber(), 1);
    EXPECT_EQ(second->getTrack()->getNumber(), 2);
    EXPECT_EQ(third->getTrack()->getNumber(), 3);
}

// A dependent that changes the node again while it hears of the first change.
class Rechanger : public CmObject {
public:
    explicit Rechanger(MDataNode* node) : node_(node) { node_->addDependent(this); }
    ~Rechanger() override { node_->removeDependent(this); }
    void update(CmObject*, int32_t) override
    {
        if (++count == 1) {
            node_->extendRange(7.0, 8.0, true);
            node_->deferChanged(1);
        } else {
            node_->getRange(start, end);
        }
    }
    int32_t count = 0;
    double start = 0.0;
    double end = 0.0;

private:
    MDataNode* node_;
};

TEST_F(MRootUpdaterTest, ANodeQueuedAgainDuringItsDeliveryWaitsForTheNext)
{
    MDataNode* node = part->getNode();
    Rechanger rechanger(node);
    FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite))->insert(new TestEvent(1.0, 0.5));
    FDependencies::flushDeferred();
    ASSERT_EQ(rechanger.count, 2) << "the second change comes in a delivery of its own";
    EXPECT_LE(rechanger.start, 7.0) << "the first delivery left the new change in place";
    EXPECT_GE(rechanger.end, 8.0);
    EXPECT_FALSE(node->isModified());
    EXPECT_EQ(root->getUpdater()->countPending(), 0);
}

TEST_F(MRootUpdaterTest, TheContentEndIsTheGreatestEndBelowTheRoot)
{
    MContext context(root.get());
    EXPECT_DOUBLE_EQ(MRootUpdater::getContentEnd(&context), 6.0);
    auto* early = new MPartEvent;
    early->setStart(1.0);
    early->setLength(100.0);
    FRef<MAccessor>::adopt(trackEvent->getNode()->createAccessor(MAccessor::kWrite))->insert(early);
    EXPECT_DOUBLE_EQ(MRootUpdater::getContentEnd(&context), 101.0);
}

} // namespace
