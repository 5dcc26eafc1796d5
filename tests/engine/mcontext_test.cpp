// Contexts: start, length, offset and end of events converted through seconds, linear and musical
// event domains, and through a chain of nested contexts from the root.
#include <gtest/gtest.h>

#include "engine/mcontext.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "engine/mtracklist.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "testevents.h"
#include "testtracks_events.h"
#include "transport/ttempotrack.h"

// 120 beats per minute for the first 1920 ticks (2 s), 240 after them.
class TwoTempos : public TTempoTrack {
    OX_CLASS(TwoTempos, TTempoTrack)
public:
    double musicalToSeconds(double ticks) const override
    {
        return ticks <= 1920.0 ? ticks / 960.0 : 2.0 + (ticks - 1920.0) / 1920.0;
    }
    double secondsToMusical(double seconds) const override
    {
        return seconds <= 2.0 ? seconds * 960.0 : 1920.0 + (seconds - 2.0) * 1920.0;
    }
};
OX_UNREGISTERED_CLASS(TwoTempos)

namespace {

// A root at 0 s with a track list, and its context.
struct ContextProject {
    ContextProject(double start = 0.0)
    {
        root = fAdopt(new MRoot);
        root->setStart(start);
        root->setLength(600.0);
        auto* list = new MTrackList("Tracks");
        root->setNode(list);
        list->release();
        tempo = fAdopt(new TwoTempos);
        root->setInterfaces(tempo.get(), nullptr);
        context = fAdopt(new MContext(root.get()));
    }
    FRef<MRoot> root;
    FRef<TwoTempos> tempo;
    FRef<MContext> context;
};

// An event with content in the domain.
TestEvent* eventWithContent(double start, double length, double offset, const TTimeDomain& domain)
{
    auto* event = new TestEvent(start, length);
    event->setOffset(offset);
    auto* node = new MListNode("Content");
    node->setDomainValue(domain);
    event->setNode(node);
    node->release();
    return event;
}

} // namespace

TEST(MContext, LengthsAndOffsetsInEachEventDomain)
{
    ContextProject project;
    const MContext& context = *project.context;
    const TTimeDomain frames(TTimeDomain::kFrames25, 0.04);
    const TTimeDomain musical(project.tempo.get(), nullptr);

    struct Case {
        const char* what;
        TTimeDomain domain;
        double start, length, offset; // start in seconds (the context domain), the rest in the event domain
        double lengthSeconds, offsetSeconds;
    };
    const Case cases[] = {
        {"seconds", TTimeDomain(), 1.0, 2.0, 0.5, 2.0, 0.5},
        {"frames", frames, 1.0, 50.0, 25.0, 2.0, 1.0},
        {"frames later", frames, 7.0, 50.0, 25.0, 2.0, 1.0},
        {"zero", musical, 1.0, 0.0, 0.0, 0.0, 0.0},
        // 960 ticks from tick 960 end at tick 1920 (2 s); from tick 1920 at 2.5 s: faster, shorter.
        {"musical slow", musical, 1.0, 960.0, 480.0, 1.0, 0.5},
        {"musical fast", musical, 2.0, 960.0, 960.0, 0.5, 1.0},
    };
    for (const Case& c : cases) {
        FRef<TestEvent> event = FRef<TestEvent>::adopt(eventWithContent(c.start, c.length, c.offset, c.domain));
        EXPECT_DOUBLE_EQ(context.getLengthSeconds(event.get()), c.lengthSeconds) << c.what;
        EXPECT_DOUBLE_EQ(context.getOffsetSeconds(event.get()), c.offsetSeconds) << c.what;
        EXPECT_DOUBLE_EQ(context.lengthFromSeconds(event.get(), c.lengthSeconds), c.length) << c.what;
        EXPECT_DOUBLE_EQ(context.offsetFromSeconds(event.get(), c.offsetSeconds), c.offset) << c.what;
        EXPECT_DOUBLE_EQ(context.getEndSeconds(event.get()), c.start + c.lengthSeconds) << c.what;
        EXPECT_DOUBLE_EQ(context.getContentStartSeconds(event.get()), c.start - c.offsetSeconds) << c.what;
        EXPECT_DOUBLE_EQ(context.getLengthLocal(event.get()), c.lengthSeconds) << c.what;
        EXPECT_DOUBLE_EQ(context.eventTimeToSeconds(event.get(), c.length), c.start + c.lengthSeconds) << c.what;
        EXPECT_DOUBLE_EQ(context.secondsToEventTime(event.get(), c.start + c.lengthSeconds), c.length) << c.what;
        EXPECT_DOUBLE_EQ(context.timeBeforeEndToSeconds(event.get(), c.length), c.start) << c.what;
        EXPECT_DOUBLE_EQ(context.contentTimeToSeconds(event.get(), c.offset), c.start) << c.what;
    }
    // Without a node the event domain is the context's: the stored values are the local ones.
    FRef<TestEvent> leaf = FRef<TestEvent>::adopt(new TestEvent(3.0, 4.0));
    EXPECT_EQ(&context.getEventDomain(leaf.get()), &context.getDomain());
    EXPECT_EQ(context.getEndLocal(leaf.get()), 7.0);
    EXPECT_DOUBLE_EQ(context.musicalToSeconds(2880.0), 2.5);
    EXPECT_DOUBLE_EQ(context.secondsToMusical(2.5), 2880.0);
}

TEST(MContext, NestedContextsMapThroughEveryStartAndOffset)
{
    ContextProject project(10.0);
    auto* list = static_cast<MTrackList*>(project.root->getNode());
    MTrackEvent* track = newTrackEvent("Track");
    track->setDelay(0.1);
    list->insertEvent(track);
    // A part from 2 s whose content (in frames) starts 12.5 frames (0.5 s) earlier; inside it a
    // part at 25 frames (1 s) whose own content starts 0.25 s earlier; inside that an event at 3 s.
    auto* outer = eventWithContent(2.0, 200.0, 12.5, TTimeDomain(TTimeDomain::kFrames25, 0.04));
    auto* inner = eventWithContent(25.0, 5.0, 0.25, TTimeDomain());
    auto* leaf = new TestEvent(3.0, 1.0);
    track->getNode()->insertEvent(outer);
    outer->getNode()->insertEvent(inner);
    inner->getNode()->insertEvent(leaf);

    MContext trackContext(project.context.get(), track);
    MContext outerContext(&trackContext, outer);
    MContext innerContext(&outerContext, inner);
    EXPECT_EQ(innerContext.getTrackEvent(), track);
    EXPECT_EQ(innerContext.getTrack(), track->getTrack());
    EXPECT_DOUBLE_EQ(innerContext.getDelay().getValueIn(TTimeDomain::seconds()), 0.1);
    EXPECT_TRUE(outerContext.getDomain().isEqual(TTimeDomain(TTimeDomain::kFrames25, 0.04)));
    EXPECT_DOUBLE_EQ(outerContext.getOrigin().getValue(), 11.5 / 0.04);
    EXPECT_DOUBLE_EQ(outerContext.getStartSeconds(inner), 12.5);
    EXPECT_DOUBLE_EQ(innerContext.getStartSeconds(leaf), 15.25);
    EXPECT_DOUBLE_EQ(innerContext.getEnd().getValue(), 17.5);

    // The same chain built from the node alone, the root's start counted once.
    FRef<MContext> found = FRef<MContext>::adopt(MContext::createForNode(inner->getNode()));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->getEvent(), inner);
    EXPECT_DOUBLE_EQ(found->getStartSeconds(leaf), 15.25);
    FRef<MListNode> unused = FRef<MListNode>::adopt(new MListNode("Unused"));
    EXPECT_EQ(MContext::createForNode(unused.get()), nullptr);

    // Moving the event through the context lands it at the given second.
    innerContext.setStartSeconds(leaf, 16.0);
    EXPECT_DOUBLE_EQ(leaf->getStart(), 3.75);
    // Another context domain keeps origin and end in place.
    innerContext.setDomain(TTimeDomain(TTimeDomain::kSamples, 1.0 / 1000.0));
    EXPECT_DOUBLE_EQ(innerContext.getOrigin().getValueIn(TTimeDomain::seconds()), 12.25);
    EXPECT_DOUBLE_EQ(innerContext.getEnd().getValue(), 17500.0);
}

TEST(MContext, EdgeEditsKeepWhatTheyShould)
{
    ContextProject project;
    const MContext& context = *project.context;
    FRef<TestEvent> event = FRef<TestEvent>::adopt(eventWithContent(4.0, 2.0, 1.0, TTimeDomain(project.tempo.get(), nullptr)));
    const double end = context.getEndSeconds(event.get());
    const double contentStart = context.getContentStartSeconds(event.get());
    context.cropStartToSeconds(event.get(), 3.0);
    EXPECT_DOUBLE_EQ(context.getStartSeconds(event.get()), 3.0);
    EXPECT_DOUBLE_EQ(context.getEndSeconds(event.get()), end);
    EXPECT_DOUBLE_EQ(context.getContentStartSeconds(event.get()), contentStart);
    context.cropStartSeconds(event.get(), 0.5);
    EXPECT_DOUBLE_EQ(context.getEndSeconds(event.get()), end);
    EXPECT_DOUBLE_EQ(context.getContentStartSeconds(event.get()), contentStart);

    context.trimEndSeconds(event.get(), 100.0);
    EXPECT_EQ(event->getLength(), 0.0);

    struct Case {
        double aStart, aLength, bStart, bLength, minimum;
        bool expected;
    };
    const Case cases[] = {
        {0, 1, 1, 1, 0.0, true}, {0, 1, 1, 1, 0.001, false}, {0, 10, 2, 1, 8.0, true},
        {0, 10, 2, 1, 8.5, false}, {3, 1, 0, 1, 0.0, false},
    };
    for (const Case& c : cases) {
        TestEvent a(c.aStart, c.aLength);
        TestEvent b(c.bStart, c.bLength);
        EXPECT_EQ(context.overlapAtLeast(&a, &b, c.minimum), c.expected) << c.aStart << ' ' << c.bStart << ' ' << c.minimum;
    }

    // A local time in seconds converted to frames and back, and a value to global.
    TTime local(TTimeDomain(), 2.0);
    TTime frames(TTimeDomain::kFrames25, 0.04, 0.0);
    context.convertLocal(local, frames);
    EXPECT_DOUBLE_EQ(frames.getValue(), 50.0);
    TTime ticks(TTimeDomain(project.tempo.get(), nullptr), 0.0);
    context.localValueToGlobal(2.5, ticks);
    EXPECT_DOUBLE_EQ(ticks.getValue(), 2880.0);
}
