// The range an event plays in its parent's units: plain, clipped to its content's changes, and
// with the content in a linear or a musical domain other than the parent's.
#include <gtest/gtest.h>

#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "engine/mtracklist.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "testevents.h"
#include "testtracks_events.h"
#include "transport/ttempotrack.h"

namespace {

// 960 ticks to the second (120 beats per minute).
class SteadyTempo : public TTempoTrack {
    OX_CLASS(SteadyTempo, TTempoTrack)
public:
    double musicalToSeconds(double ticks) const override { return ticks / 960.0; }
    double secondsToMusical(double seconds) const override { return seconds * 960.0; }
};

} // namespace

OX_UNREGISTERED_CLASS(SteadyTempo)

namespace {

// A part at 2 s on a track of a root; its content in the given domain, 4 s long in that domain.
struct RangeFixture {
    // A musical content domain takes the tempo of the root once the part joins it.
    explicit RangeFixture(const TTimeDomain& domain, bool rooted = true)
    {
        root = fAdopt(new MRoot);
        root->setLength(100.0);
        root->setInterfaces(domain.getTempoTrack(), nullptr);
        auto* list = new MTrackList("Tracks");
        root->setNode(list);
        list->release();
        track = newTrackEvent("Keys");
        if (rooted)
            list->insertEvent(track);
        part = new MPartEvent;
        part->setStart(2.0);
        auto* node = new MPartNode("Riff");
        node->setDomainValue(domain);
        part->setNode(node);
        node->release();
        part->setLength(domain.fromSeconds(4.0));
        track->getNode()->insertEvent(part);
        node->resetRange();
    }
    ~RangeFixture()
    {
        if (!track->getParentNode())
            track->release();
    }
    void change(double seconds0, double seconds1, const TTimeDomain& domain)
    {
        part->getNode()->extendRange(domain.fromSeconds(seconds0), domain.fromSeconds(seconds1), true);
    }

    FRef<MRoot> root;
    MTrackEvent* track;
    MPartEvent* part;
};

} // namespace

TEST(MEventPlayRange, LeafEventsCoverStartToEndWhateverTheClip)
{
    TestEvent note(1.5, 0.25);
    for (const bool clip : {false, true}) {
        double start = 0.0, end = 0.0;
        ASSERT_TRUE(note.getPlayRange(start, end, clip));
        EXPECT_EQ(start, 1.5);
        EXPECT_EQ(end, 1.75);
    }
}

TEST(MEventPlayRange, PartsPassOnTheirChangedRangeInTheParentsUnits)
{
    FRef<SteadyTempo> tempo = FRef<SteadyTempo>::adopt(new SteadyTempo);
    const TTimeDomain seconds;
    const TTimeDomain milliseconds(TTimeDomain::kSamples, 0.001);
    const TTimeDomain musical(tempo.get(), nullptr);
    struct Case {
        const char* name;
        const TTimeDomain* domain;
        bool changed;
        double from, to;                 // the change inside the part, in seconds
        double expectStart, expectEnd;   // in the track's seconds
    };
    const Case cases[] = {
        {"seconds, no change", &seconds, false, 0, 0, 2.0, 6.0},
        {"seconds, inside", &seconds, true, 0.5, 1.25, 2.5, 3.25},
        {"seconds, past the end", &seconds, true, 1.0, 10.0, 3.0, 6.0},
        {"samples, no change", &milliseconds, false, 0, 0, 2.0, 6.0},
        {"samples, inside", &milliseconds, true, 0.5, 1.25, 2.5, 3.25},
        {"samples, past the end", &milliseconds, true, 1.0, 10.0, 3.0, 6.0},
        {"musical, no change", &musical, false, 0, 0, 2.0, 6.0},
        {"musical, inside", &musical, true, 0.5, 1.25, 2.5, 3.25},
        {"musical, past the end", &musical, true, 1.0, 10.0, 3.0, 6.0},
    };
    for (const Case& c : cases) {
        RangeFixture fixture(*c.domain);
        if (c.changed)
            fixture.change(c.from, c.to, *c.domain);
        double start = 0.0, end = 0.0;
        ASSERT_TRUE(fixture.part->getPlayRange(start, end, true)) << c.name;
        EXPECT_NEAR(start, c.expectStart, 1e-9) << c.name;
        EXPECT_NEAR(end, c.expectEnd, 1e-9) << c.name;
        // Unclipped, the part always covers its whole length.
        ASSERT_TRUE(fixture.part->getPlayRange(start, end, false)) << c.name;
        EXPECT_NEAR(start, 2.0, 1e-9) << c.name;
        EXPECT_NEAR(end, 6.0, 1e-9) << c.name;
    }
}

TEST(MEventPlayRange, MusicalContentOutsideAProjectReachesAWeek)
{
    FRef<SteadyTempo> tempo = FRef<SteadyTempo>::adopt(new SteadyTempo);
    RangeFixture fixture(TTimeDomain(tempo.get(), nullptr), false);
    for (const bool clip : {false, true}) {
        double start = 0.0, end = 0.0;
        fixture.change(0.5, 1.0, TTimeDomain(tempo.get(), nullptr));
        ASSERT_TRUE(fixture.part->getPlayRange(start, end, clip));
        EXPECT_EQ(start, 2.0);
        EXPECT_EQ(end, 604800.0);
    }
}
