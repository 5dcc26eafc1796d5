// Splitting events shallowly and with their content, cropping their start, trimming their end and
// the limits for dragging their edges.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mroot.h"
#include "engine/mtracklist.h"
#include "testevents.h"
#include "testtracks.h"
#include "testtracks_events.h"
#include "engine/mtrackevent.h"
#include "frame/base/fref.h"

namespace {

using Spans = std::vector<std::pair<double, double>>;

Spans eventSplitContents(MEvent* part)
{
    Spans result;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(part->getNode()->createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor->getNext())
        result.emplace_back(event->getStart(), event->getLength());
    return result;
}

void expectSpans(const Spans& actual, const Spans& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].first, expected[i].first, 1e-9) << i;
        EXPECT_NEAR(actual[i].second, expected[i].second, 1e-9) << i;
    }
}

// A project with one track holding a leaf event from 2 to 5 s and a part from 10 to 14 s whose
// content is a note inside, one crossing 12 s and one starting just after 12 s.
struct SplitFixture {
    SplitFixture()
    {
        root = fAdopt(new MRoot);
        root->setLength(100.0);
        auto* list = new MTrackList("Tracks");
        root->setNode(list);
        list->release();
        track = newTrackEvent("Piano");
        list->insertEvent(track);
        note = new TestEvent(2.0, 3.0, 7);
        track->getNode()->insertEvent(note);
        part = new MPartEvent;
        part->setStart(10.0);
        part->setLength(4.0);
        auto* node = new MPartNode("Verse");
        part->setNode(node);
        node->release();
        node->insertEvent(new TestEvent(0.5, 1.0));
        node->insertEvent(new TestEvent(1.0, 2.0));
        node->insertEvent(new TestEvent(2.000005, 1.0));
        track->getNode()->insertEvent(part);
        rootContext = fAdopt(new MContext(root.get()));
        trackContext = fAdopt(new MContext(rootContext.get(), track));
    }

    FRef<MRoot> root;
    MTrackEvent* track;
    TestEvent* note;
    MPartEvent* part;
    FRef<MContext> rootContext;
    FRef<MContext> trackContext;
};

} // namespace

TEST(MEventSplit, ALeafEventSplitsOnlyStrictlyInside)
{
    SplitFixture fixture;
    fixture.note->setFlag(MEvent::kSelected | MEvent::kRecording | MEvent::kMuted, true);
    for (double at : {2.0, 5.0, 1.0, 6.0}) {
        MEvent* left = nullptr;
        MEvent* right = nullptr;
        EXPECT_FALSE(fixture.note->split(fixture.trackContext.get(), at, &left, &right)) << at;
        EXPECT_EQ(left, nullptr);
        EXPECT_EQ(right, nullptr);
    }
    MEvent* left = nullptr;
    MEvent* right = nullptr;
    ASSERT_TRUE(fixture.note->split(fixture.trackContext.get(), 3.0, &left, &right));
    FRef<MEvent> a = FRef<MEvent>::adopt(left);
    FRef<MEvent> b = FRef<MEvent>::adopt(right);
    EXPECT_EQ(a->getStart(), 2.0);
    EXPECT_EQ(a->getLength(), 1.0);
    EXPECT_EQ(b->getStart(), 3.0);
    EXPECT_EQ(b->getLength(), 2.0);
    EXPECT_EQ(b->getOffset(), 1.0); // the content stays where it was
    for (MEvent* piece : {a.get(), b.get()}) {
        EXPECT_EQ(piece->getPriority(), 7);
        EXPECT_EQ(piece->getFlags(), MEvent::kMuted);
    }
    // The event itself is untouched.
    EXPECT_EQ(fixture.note->getStart(), 2.0);
    EXPECT_EQ(fixture.note->getLength(), 3.0);
}

TEST(MEventSplit, APartSplitsWithItsContent)
{
    struct Case {
        bool splitContent;
        Spans left;
        Spans right;
    };
    const Case cases[] = {
        {true, {{0.5, 1.0}, {1.0, 1.0}}, {{0.0, 1.0}, {0.000005, 1.0}}},
        // Without content splitting the crossing note goes whole to the left.
        {false, {{0.5, 1.0}, {1.0, 2.0}}, {{0.000005, 1.0}}},
    };
    for (const Case& c : cases) {
        SplitFixture fixture;
        fixture.part->setFlag(MEvent::kSelected | MEvent::kMuted, true);
        MEvent* left = nullptr;
        MEvent* right = nullptr;
        ASSERT_TRUE(fixture.part->splitWithContent(fixture.trackContext.get(), 12.0, c.splitContent, &left, &right));
        FRef<MEvent> a = FRef<MEvent>::adopt(left);
        FRef<MEvent> b = FRef<MEvent>::adopt(right);
        EXPECT_EQ(a->getStart(), 10.0);
        EXPECT_EQ(a->getLength(), 2.0);
        EXPECT_EQ(b->getStart(), 12.0);
        EXPECT_EQ(b->getLength(), 2.0);
        ASSERT_NE(a->getNode(), nullptr);
        ASSERT_NE(b->getNode(), nullptr);
        EXPECT_NE(a->getNode(), fixture.part->getNode());
        EXPECT_NE(a->getNode(), b->getNode());
        EXPECT_TRUE(a->getNode()->isClass("MPartNode"));
        EXPECT_STREQ(b->getName(), "Verse");
        EXPECT_EQ(a->getFlags(), MEvent::kMuted);
        EXPECT_EQ(a->getRoot(), fixture.root.get());
        EXPECT_EQ(b->getRoot(), fixture.root.get());
        expectSpans(eventSplitContents(a.get()), c.left);
        expectSpans(eventSplitContents(b.get()), c.right);
        // The original keeps its content.
        expectSpans(eventSplitContents(fixture.part), {{0.5, 1.0}, {1.0, 2.0}, {2.000005, 1.0}});
    }
    // A part's own split is the one with its content split.
    SplitFixture fixture;
    MEvent* left = nullptr;
    MEvent* right = nullptr;
    ASSERT_TRUE(fixture.part->split(fixture.trackContext.get(), 12.0, &left, &right));
    FRef<MEvent> a = FRef<MEvent>::adopt(left);
    FRef<MEvent> b = FRef<MEvent>::adopt(right);
    expectSpans(eventSplitContents(b.get()), {{0.0, 1.0}, {0.000005, 1.0}});
    EXPECT_FALSE(fixture.part->split(fixture.trackContext.get(), 14.0, &left, &right));
}

TEST(MEventSplit, CropAndTrimNeverLeaveAnEmptyEvent)
{
    SplitFixture fixture;
    const MContext* context = fixture.trackContext.get();
    ASSERT_TRUE(fixture.note->cropStart(context, 1.0));
    EXPECT_EQ(fixture.note->getStart(), 3.0);
    EXPECT_EQ(fixture.note->getLength(), 2.0);
    EXPECT_EQ(fixture.note->getOffset(), 1.0);
    ASSERT_TRUE(fixture.note->trimEnd(context, 0.5));
    EXPECT_EQ(fixture.note->getLength(), 1.5);
    // Taking the whole length or more is refused and changes nothing.
    for (double seconds : {1.5, 3.0}) {
        EXPECT_FALSE(fixture.note->cropStart(context, seconds));
        EXPECT_FALSE(fixture.note->trimEnd(context, seconds));
        EXPECT_EQ(fixture.note->getStart(), 3.0);
        EXPECT_EQ(fixture.note->getLength(), 1.5);
        EXPECT_EQ(fixture.note->getOffset(), 1.0);
    }
}

TEST(MEventSplit, HitRangeOfTheBase)
{
    SplitFixture fixture;
    double earliestStart, latestStart, earliestEnd, latestEnd;
    ASSERT_TRUE(fixture.note->getHitRange(fixture.trackContext.get(), true, earliestStart, latestStart, earliestEnd,
                                          latestEnd));
    EXPECT_EQ(earliestStart, 0.0);
    EXPECT_EQ(latestStart, 5.0);
    EXPECT_DOUBLE_EQ(earliestEnd, 2.0001);
    EXPECT_EQ(latestEnd, 86400.0);
}
