// Parts: the node they count and use, the recording warning on write access, and gluing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/commands/mreplacecommand.h"
#include "engine/mcontext.h"
#include "engine/mlistnode.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "engine/mtracklist.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/storage/fattributes.h"
#include "testevents.h"
#include "testtracks.h"
#include "testtracks_events.h"

// A part whose offset can be set, as the content parts of other subsystems have.
class OffsetPart : public MPartEvent {
    OX_CLASS(OffsetPart, MPartEvent)
public:
    void setOffset(double offset) override { offset_ = offset; }
    double getOffset() const override { return offset_; }

private:
    double offset_ = 0.0;
};


OX_REGISTER_CLASS(OffsetPart, 0)

namespace {

// A part at the start and length with a new part node holding events of the given (start,
// length) pairs; one reference for the caller.
MPartEvent* partEventNewPart(double start, double length, std::vector<std::pair<double, double>> events)
{
    auto* part = new OffsetPart;
    part->setStart(start);
    part->setLength(length);
    auto* node = new MPartNode("Part");
    part->setNode(node);
    node->release();
    for (const auto& [eventStart, eventLength] : events)
        node->insertEvent(new TestEvent(eventStart, eventLength));
    return part;
}

std::vector<std::pair<double, double>> partEventContents(MEvent* part)
{
    std::vector<std::pair<double, double>> result;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(part->getNode()->createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor->getNext())
        result.emplace_back(event->getStart(), event->getLength());
    return result;
}

// A project with one track whose content holds two parts: the first from 0 to 4 s, the second
// from 4 to 8 s with an offset of 1 s.
struct GlueFixture {
    explicit GlueFixture(bool strict)
    {
        root = fAdopt(new MRoot);
        root->setLength(100.0);
        auto* list = new MTrackList("Tracks");
        root->setNode(list);
        list->release();
        track = newTrackEvent("Piano");
        track->setTrackFlags(MTrackEvent::kStrict, strict);
        list->insertEvent(track);
        // The first part: a note inside, one crossing its end, one starting just after it.
        first = partEventNewPart(0.0, 4.0, {{1.0, 1.0}, {3.0, 2.0}, {4.0000005, 1.0}});
        // The second part's content starts 1 s before it: a note hidden by the offset, one
        // starting just before the part, one inside.
        second = partEventNewPart(4.0, 4.0, {{0.0, 0.5}, {0.999995, 0.5}, {2.0, 1.0}});
        second->setOffset(1.0);
        track->getNode()->insertEvent(first);
        track->getNode()->insertEvent(second);
        rootContext = fAdopt(new MContext(root.get()));
        trackContext = fAdopt(new MContext(rootContext.get(), track));
    }

    FRef<MRoot> root;
    MTrackEvent* track;
    MPartEvent* first;
    MPartEvent* second;
    FRef<MContext> rootContext;
    FRef<MContext> trackContext;
};

} // namespace

TEST(MPartEvent, CountsAndUsesItsNode)
{
    FRef<MPartEvent> part = FRef<MPartEvent>::adopt(partEventNewPart(0.0, 1.0, {}));
    MDataNode* node = part->getNode();
    EXPECT_TRUE(part->setNode(node));
    EXPECT_EQ(node->getRetainCount(), 1);
    EXPECT_EQ(node->getUsers().getCount(), 1);
    {
        FRef<MPartEvent> copy = FRef<MPartEvent>::adopt(static_cast<MPartEvent*>(part->clone()));
        EXPECT_EQ(copy->getNode(), node);
        EXPECT_EQ(node->getRetainCount(), 2);
        EXPECT_EQ(node->getUsers().getCount(), 2);
        EXPECT_EQ(copy->getParentNode(), nullptr);
        EXPECT_EQ(node->getFirstUser(), part.get());
    }
    EXPECT_EQ(node->getUsers().getCount(), 1);
    node->retain();
    part->setNode(nullptr);
    EXPECT_EQ(node->getRetainCount(), 1);
    EXPECT_EQ(node->getUsers().getCount(), 0);
    node->release();
}

TEST(MPartEvent, WriteAccessToARecordingPartWarnsItsTrack)
{
    std::vector<std::string> log;
    auto makeTrack = [&](const char* name) {
        auto* content = new MListNode(name);
        auto* track = new MTrack;
        auto* event = new LoggingTrackEvent(content, track, &log);
        content->release();
        track->release();
        return event;
    };
    FRef<LoggingTrackEvent> piano = FRef<LoggingTrackEvent>::adopt(makeTrack("Piano"));
    FRef<LoggingTrackEvent> organ = FRef<LoggingTrackEvent>::adopt(makeTrack("Organ"));
    FRef<MPartEvent> recording = FRef<MPartEvent>::adopt(partEventNewPart(0.0, 1.0, {}));
    MDataNode* shared = recording->getNode();
    recording->setRecordFlag(true);
    auto* copy = static_cast<MPartEvent*>(recording->clone());
    copy->setRecordFlag(true);
    auto* idle = static_cast<MPartEvent*>(recording->clone());
    recording->retain();
    piano->getNode()->insertEvent(recording.get());
    organ->getNode()->insertEvent(copy);
    organ->getNode()->insertEvent(idle);

    { FRef<MAccessor> reading = FRef<MAccessor>::adopt(shared->createAccessor(MAccessor::kRead)); }
    EXPECT_TRUE(log.empty());
    {
        FRef<MAccessor> writing = FRef<MAccessor>::adopt(shared->createAccessor(MAccessor::kWrite));
        EXPECT_TRUE(writing->isKindOf("MPartAccessor"));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"record Piano", "record Organ"}));
}

TEST(MPartEvent, GlueJoinsTwoPartsAtTheirSeconds)
{
    struct Case {
        bool strict;
        double crossingLength; // of the note that crosses the first part's end
    };
    for (const Case c : {Case{false, 1.0}, Case{true, 2.0}}) {
        GlueFixture fixture(c.strict);
        FRef<MEvent> glued = FRef<MEvent>::adopt(fixture.second->glue(fixture.trackContext.get(), fixture.first));
        ASSERT_TRUE(glued);
        EXPECT_EQ(glued->getStart(), 0.0);
        EXPECT_DOUBLE_EQ(fixture.trackContext->getEndSeconds(glued.get()), 8.0);
        const auto events = partEventContents(glued.get());
        ASSERT_EQ(events.size(), 4u) << c.strict;
        EXPECT_EQ(events[0], std::make_pair(1.0, 1.0));
        EXPECT_EQ(events[1], std::make_pair(3.0, c.crossingLength));
        EXPECT_NEAR(events[2].first, 3.999995, 1e-9); // the second part's content at its seconds
        EXPECT_NEAR(events[3].first, 5.0, 1e-9);
        EXPECT_EQ(glued->getNode()->getRoot(), fixture.root.get());
    }
}

TEST(MPartEvent, GlueRefusesOtherClassesAndEmptyParts)
{
    GlueFixture fixture(false);
    TestEvent note(1.0);
    EXPECT_EQ(fixture.first->glue(fixture.trackContext.get(), &note), nullptr);
    FRef<MPartEvent> empty = FRef<MPartEvent>::adopt(new MPartEvent);
    EXPECT_EQ(fixture.first->glue(fixture.trackContext.get(), empty.get()), nullptr);
    MPartEvent other;
    auto* node = new MPartNode;
    other.setNode(node);
    node->release();
    EXPECT_EQ(fixture.first->glue(fixture.trackContext.get(), &other), nullptr);

    // Equal starts: the part asked is the first.
    fixture.second->setStart(0.0);
    FRef<MEvent> glued = FRef<MEvent>::adopt(fixture.first->glue(fixture.trackContext.get(), fixture.second));
    ASSERT_TRUE(glued);
    EXPECT_NE(glued->getNode(), fixture.first->getNode());
}

// The glued part has content of its own: the first part keeps its notes, so replacing both parts
// by the glued one and undoing that gives the first part back exactly.
TEST(MPartEvent, UndoingAGlueRestoresTheFirstPartExactly)
{
    GlueFixture fixture(false);
    const auto firstBefore = partEventContents(fixture.first);
    MDataNode* firstNode = fixture.first->getNode();
    MEvent* glued = fixture.first->glue(fixture.trackContext.get(), fixture.second);
    ASSERT_TRUE(glued);
    EXPECT_NE(glued->getNode(), firstNode);
    EXPECT_EQ(glued->getNode()->getUsers().getCount(), 1);
    EXPECT_EQ(partEventContents(fixture.first), firstBefore);

    auto* replace = new MReplaceCommand(fixture.track->getNode(), fixture.first, glued);
    replace->addRemoved(fixture.second);
    replace->execute("Glue", fixture.root.get());
    replace->release();
    GActionProcessor& history = *fixture.root->getActionProcessor();
    ASSERT_EQ(history.getUndoStack().getCount(), 1);
    EXPECT_EQ(fixture.track->getNode()->countEvents(), 1);
    history.undo();
    ASSERT_EQ(fixture.track->getNode()->countEvents(), 2);
    EXPECT_EQ(fixture.first->getNode(), firstNode);
    EXPECT_EQ(partEventContents(fixture.first), firstBefore);
    EXPECT_EQ(fixture.first->getParentNode(), fixture.track->getNode());
    history.clear();
}

TEST(MPartEvent, PartsAndTheirNodesRoundTripInBothStoredForms)
{
    FRef<MPartEvent> part = FRef<MPartEvent>::adopt(new MPartEvent);
    part->setStart(2.0);
    part->setLength(3.0);
    auto* node = new MPartNode("Verse");
    part->setNode(node);
    node->release();
    node->insertEvent(new TestEvent(0.5, 1.0));
    node->insertEvent(new TestEvent(1.5, 1.0));

    FRef<MPartEvent> read = FRef<MPartEvent>::adopt(static_cast<MPartEvent*>(archiveCopy(part.get(), "MEvent")));
    FRef<FAttributes> attributes = FRef<FAttributes>::adopt(storedAttributes(*part));
    ASSERT_TRUE(attributes);
    FRef<MPartEvent> restored = FRef<MPartEvent>::adopt(new MPartEvent);
    ASSERT_TRUE(restored->restore(*attributes));
    for (MPartEvent* copy : {read.get(), restored.get()}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getStart(), 2.0);
        EXPECT_EQ(copy->getLength(), 3.0);
        ASSERT_NE(copy->getNode(), nullptr);
        EXPECT_TRUE(copy->getNode()->isClass("MPartNode"));
        EXPECT_TRUE(copy->getNode()->getState() & MDataNode::kKeepsIndex);
        EXPECT_STREQ(copy->getName(), "Verse");
        EXPECT_EQ(partEventContents(copy), (std::vector<std::pair<double, double>>{{0.5, 1.0}, {1.5, 1.0}}));
        EXPECT_EQ(copy->getNode()->getFirstUser(), copy);
    }
}
