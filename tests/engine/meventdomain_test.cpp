// Converting a part's content into another time domain: the commands keep every event's place in
// seconds, convert parts below first, and undo back to the old domain.
#include <gtest/gtest.h>

#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mnodedomaincommand.h"
#include "engine/mcontext.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "engine/mtracklist.h"
#include "frame/base/fref.h"
#include "testevents.h"
#include "testtracks.h"
#include "testtracks_events.h"
#include "transport/ttimedomain.h"

namespace {

MPartEvent* newPart(double start, double length)
{
    auto* part = new MPartEvent;
    part->setStart(start);
    part->setLength(length);
    auto* node = new MPartNode("Part");
    part->setNode(node);
    node->release();
    return part;
}

// A track holding a part from 10 to 14 s with a note (0.5 s, 1 s long, offset 0.25 s) and an inner
// part at 1 s holding a note at 0.5 s.
struct DomainFixture {
    DomainFixture()
    {
        root = fAdopt(new MRoot);
        root->setLength(100.0);
        auto* list = new MTrackList("Tracks");
        root->setNode(list);
        list->release();
        MTrackEvent* track = newTrackEvent("Piano");
        list->insertEvent(track);
        part = newPart(10.0, 4.0);
        note = new TestEvent(0.5, 1.0);
        note->setOffset(0.25);
        part->getNode()->insertEvent(note);
        inner = newPart(1.0, 2.0);
        innerNote = new TestEvent(0.5, 0.5);
        inner->getNode()->insertEvent(innerNote);
        part->getNode()->insertEvent(inner);
        track->getNode()->insertEvent(part);
        rootContext = fAdopt(new MContext(root.get()));
        trackContext = fAdopt(new MContext(rootContext.get(), track));
    }

    FRef<MRoot> root;
    MPartEvent* part;
    TestEvent* note;
    MPartEvent* inner;
    TestEvent* innerNote;
    FRef<MContext> rootContext;
    FRef<MContext> trackContext;
};

} // namespace

TEST(MEventDomain, ContentKeepsItsSecondsAndUndoes)
{
    DomainFixture fixture;
    const TTimeDomain milliseconds(TTimeDomain::kSamples, 0.001);
    FRef<MMacroCommand> macro = FRef<MMacroCommand>::adopt(new MMacroCommand);
    fixture.part->convertDomain(fixture.trackContext.get(), macro.get(), milliseconds);
    ASSERT_FALSE(macro->isEmpty());
    // Nothing changes until the macro is done; the inner node switches before the outer one.
    EXPECT_EQ(fixture.part->getLength(), 4.0);
    auto* last = dynamic_cast<MNodeDomainCommand*>(macro->getCommandAt(macro->countCommands() - 1));
    auto* beforeLast = dynamic_cast<MNodeDomainCommand*>(macro->getCommandAt(macro->countCommands() - 2));
    ASSERT_TRUE(last && beforeLast);

    macro->doIt();
    EXPECT_TRUE(fixture.part->getDomain() == milliseconds);
    EXPECT_TRUE(fixture.inner->getDomain() == milliseconds);
    EXPECT_EQ(fixture.part->getStart(), 10.0);
    EXPECT_NEAR(fixture.part->getLength(), 4000.0, 1e-6);
    EXPECT_NEAR(fixture.note->getStart(), 500.0, 1e-6);
    EXPECT_NEAR(fixture.note->getLength(), 1000.0, 1e-6);
    EXPECT_NEAR(fixture.note->getOffset(), 250.0, 1e-6);
    EXPECT_NEAR(fixture.inner->getStart(), 1000.0, 1e-6);
    EXPECT_NEAR(fixture.inner->getLength(), 2000.0, 1e-6);
    EXPECT_NEAR(fixture.innerNote->getStart(), 500.0, 1e-6);
    EXPECT_NEAR(fixture.innerNote->getLength(), 500.0, 1e-6);
    FRef<MContext> partContext = FRef<MContext>::adopt(new MContext(fixture.trackContext.get(), fixture.part));
    EXPECT_NEAR(partContext->getStartSeconds(fixture.note), 10.5, 1e-9);
    EXPECT_NEAR(partContext->getEndSeconds(fixture.note), 11.5, 1e-9);

    macro->undo();
    EXPECT_TRUE(fixture.part->getDomain() == TTimeDomain::seconds());
    EXPECT_TRUE(fixture.inner->getDomain() == TTimeDomain::seconds());
    EXPECT_EQ(fixture.part->getLength(), 4.0);
    EXPECT_EQ(fixture.note->getStart(), 0.5);
    EXPECT_EQ(fixture.note->getOffset(), 0.25);
    EXPECT_EQ(fixture.inner->getLength(), 2.0);
    EXPECT_EQ(fixture.innerNote->getStart(), 0.5);
}

TEST(MEventDomain, NothingToConvert)
{
    DomainFixture fixture;
    FRef<MMacroCommand> macro = FRef<MMacroCommand>::adopt(new MMacroCommand);
    fixture.part->convertDomain(fixture.trackContext.get(), macro.get(), TTimeDomain::seconds());
    fixture.note->convertDomain(fixture.trackContext.get(), macro.get(), TTimeDomain(TTimeDomain::kSamples, 0.001));
    EXPECT_TRUE(macro->isEmpty());
}
