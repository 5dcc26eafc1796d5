// The time view over a long part scrolled far from its start: drawing and hit testing begin near the
// visible span, yet still show and find a long event that starts far before it and reaches into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "collect/cmarray.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/marraynode.h"
#include "eventviewfixture.h"
#include "frame/base/fclass.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"

namespace {

// Keeps what it is asked to draw, and counts the events whose rectangle it is asked for.
class CountingViewer : public GridViewer {
    OX_CLASS(CountingViewer, GridViewer)
public:
    CountingViewer() = default;
    CountingViewer(const URect& rect, MContext* context) : GridViewer(rect, context) {}
    CountingViewer(const CountingViewer& other) = default;

    bool getEventRect(MEvent* event, MContext* context, URect& out) override
    {
        ++asked;
        return GridViewer::getEventRect(event, context, out);
    }
    bool drawEvent(MEvent* event, MContext*, UDrawDevice&, const URect&, const URect&, const URect&) override
    {
        drawn.push_back(event);
        return true;
    }
    bool drew(const MEvent* event) const { return std::find(drawn.begin(), drawn.end(), event) != drawn.end(); }

    int32_t asked = 0;
    std::vector<MEvent*> drawn;
};

constexpr int32_t kNotes = 2016;   // a note every half second in row 1, to a little past 1008 s
constexpr double kScrolled = 1000; // the view shows 1000 s to 1008 s

struct LongPart {
    LongPart()
        : scale(FRef<PTimeScale>::adopt(new PTimeScale(TTimeDomain::seconds(), kScrolled, 100.0, 1.0))),
          viewer(FRef<CountingViewer>::adopt(new CountingViewer(URect(0, 0, 800, 400), f.context.get())))
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(f.node->createAccessor(MAccessor::kWrite));
        for (int32_t i = 0; i < kNotes; ++i) {
            auto* note = new NoteEvent(i * 0.5, 0.25, 1);
            notes.push_back(note);
            accessor->insert(note);
        }
        accessor->insert(along); // row 3, from 10 s to 1005 s
        accessor->insert(grown); // row 5, a short note until it is sized
        accessor = FRef<MAccessor>();
        viewer->setTimeScale(scale.get());
    }
    void draw()
    {
        viewer->drawn.clear();
        viewer->asked = 0;
        UBitmap* bitmap = new UBitmap(UPoint(800, 400));
        {
            UDrawPort port(viewer.get(), new UOffscreen(bitmap), nullptr, 0);
            viewer->drawEvents(port, URect(0, 0, 800, 400));
        }
        bitmap->release();
    }
    MEvent* hit(int32_t x, int32_t y)
    {
        viewer->asked = 0;
        MEvent* event = nullptr;
        MContext* context = nullptr;
        return viewer->findEventAt(UPoint(x, y), event, context) ? event : nullptr;
    }

    EventViewFixture f;
    FRef<PTimeScale> scale;
    FRef<CountingViewer> viewer;
    std::vector<NoteEvent*> notes;
    NoteEvent* along = new NoteEvent(10.0, 995.0, 3);
    NoteEvent* grown = new NoteEvent(5.0, 0.25, 5);
};

// Far fewer rectangles than the part has events: the walk starts near the span.
constexpr int32_t kNearSpan = 200;

} // namespace

TEST(MTimeView, DrawsAndFindsALongEarlyEventInPlainAndValueOrderedModes)
{
    for (const uint32_t mode : {0u, MTimeView::kValueOrdered}) {
        SCOPED_TRACE(mode);
        LongPart p;
        p.viewer->setViewerFlag(mode, mode != 0);
        p.draw();
        EXPECT_TRUE(p.viewer->drew(p.along));
        EXPECT_TRUE(p.viewer->drew(p.notes.back()));
        EXPECT_FALSE(p.viewer->drew(p.notes[1990])) << "995 s ends before the span and its margin";
        EXPECT_FALSE(p.viewer->drew(p.grown));
        EXPECT_LT(p.viewer->asked, kNearSpan);

        EXPECT_EQ(p.hit(200, 35), p.along) << "1002 s, row 3";
        EXPECT_LT(p.viewer->asked, kNearSpan);
        EXPECT_EQ(p.hit(600, 35), nullptr) << "1006 s: past the long note's end";
        EXPECT_EQ(p.hit(205, 15), p.notes[2004]) << "1002.05 s, row 1";

        // Sized in place to reach into the span, an early note is drawn and found too.
        p.grown->setLength(1000.0);
        p.f.node->extendRangeToEvent(p.grown, true);
        p.draw();
        EXPECT_TRUE(p.viewer->drew(p.grown));
        EXPECT_EQ(p.hit(10, 55), p.grown);

        CmArray inRect;
        EXPECT_TRUE(p.viewer->findObjectsInRect(URect(100, 30, 150, 40), inRect));
        EXPECT_EQ(inRect.getCount(), 1);
        EXPECT_TRUE(inRect.contains(p.along));
    }
}

TEST(MTimeView, DrawsTheEventBeforeTheSpanInUntilNextMode)
{
    LongPart p;
    p.viewer->setViewerFlag(MTimeView::kUntilNext, true);
    p.draw();
    // The span starts 10 pixels (0.1 s) early: the note at 999.5 s lasts until 1000 s and is drawn,
    // the one at 999 s lasts only until 999.5 s.
    EXPECT_TRUE(p.viewer->drew(p.notes[1999]));
    EXPECT_FALSE(p.viewer->drew(p.notes[1998]));
    EXPECT_TRUE(p.viewer->drew(p.notes.back()));
    EXPECT_LT(p.viewer->asked, kNearSpan);
}

TEST(MTimeView, UntilNextModeDrawsAShortArrayFromItsFirstEvent)
{
    // An array accessor answers the end when asked for a time before its first event.
    auto node = FRef<MArrayNode>::adopt(new MArrayNode);
    auto context = FRef<MContext>::adopt(new MContext(nullptr, node.get()));
    std::vector<NoteEvent*> notes{new NoteEvent(1.0, 0.5, 1), new NoteEvent(2.0, 0.5, 2), new NoteEvent(3.0, 0.5, 3)};
    {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite));
        for (NoteEvent* note : notes)
            accessor->insert(note);
    }
    auto scale = FRef<PTimeScale>::adopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 100.0, 1.0));
    auto viewer = FRef<CountingViewer>::adopt(new CountingViewer(URect(0, 0, 800, 400), context.get()));
    viewer->setTimeScale(scale.get());
    viewer->setViewerFlag(MTimeView::kUntilNext, true);
    UBitmap* bitmap = new UBitmap(UPoint(800, 400));
    {
        UDrawPort port(viewer.get(), new UOffscreen(bitmap), nullptr, 0);
        viewer->drawEvents(port, URect(0, 0, 800, 400));
    }
    bitmap->release();
    for (NoteEvent* note : notes)
        EXPECT_TRUE(viewer->drew(note)) << note->getStart();
}

OX_REGISTER_CLASS(CountingViewer, 0)
