// The project window's overview strip: one band per ordinary track sharing the strip's height, a box
// per part in its colour (or the plain colour), bands at least 4 pixels high, and the picture
// made again when the strip changes width and dropped when it leaves its parent.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/mcontext.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "frame/gui/core/ubitmap.h"
#include "platform/draw/drawsurface.h"
#include "project/parrangeoverview.h"
#include "timeedit/editors/meventimage.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/tracklistfixture.h"

namespace {

TTime seconds(double value) { return TTime(TTimeDomain::seconds(), value); }

uint32_t pixelOf(const UColor& color)
{
    return (uint32_t(color.getRed8()) << 16) | (uint32_t(color.getGreen8()) << 8) | color.getBlue8();
}

// A project whose rows have their event-area views, and a 200 x 40 strip over 0 to 10 s (20 pixels
// a second).
struct OverviewProject : TrackListProject {
    MPartEvent* addPart(MTrackEvent* track, double start, double length)
    {
        auto* part = new MPartEvent;
        part->setStart(start);
        part->setLength(length);
        auto* node = new MPartNode("part");
        part->setNode(node);
        node->release();
        append(track->getNode(), part); // the track's node keeps the reference
        return part;
    }
    // Rows for every entry of the list, as the event area makes them.
    void makeRows()
    {
        list().rebuild();
        FDependencies::flushDeferred();
        for (int32_t i = 0; i < list().count(); ++i) {
            PTrackListEntry* entry = list().entryAt(i);
            auto context = fAdopt(new MContext(root.get(), entry->getTrack()->getNode()));
            auto row = fAdopt(new PTrackView(entry->getTrack(), context.get()));
            row->setTrackEntry(entry);
            entry->addView(row.get());
            views.push_back(row);
        }
    }
    FRef<PArrangeOverview> makeStrip(int32_t width = 200)
    {
        auto strip = fAdopt(new PArrangeOverview(URect(0, 0, width, 40), &list(), nullptr));
        strip->setTimeScale(fAdopt(new PTimeScale).get());
        strip->getTimeScale()->setStart(seconds(0.0));
        strip->getTimeScale()->setEnd(seconds(10.0));
        return strip;
    }
    ~OverviewProject()
    {
        for (auto& row : views)
            if (PTrackListEntry* entry = row->getTrackEntry())
                entry->removeView(row.get());
    }
    std::vector<FRef<PTrackView>> views;
};

// A parent standing in a window, so that its children are attached.
struct AttachedParent : UView {
    using UView::UView;
    bool isAttached() const override { return true; }
    bool isVisible() const override { return true; }
};

uint32_t at(PArrangeOverview& strip, int32_t x, int32_t y) { return strip.getImage()->getHandle()->getPixel(x, y); }

} // namespace

TEST(PArrangeOverview, BandsOfOrdinaryTracksWithTheirPartsInColour)
{
    OverviewProject project;
    MTrackEvent* drums = project.addTrack("Drums");
    MTrackEvent* bass = project.addTrack("Bass");
    MTrackEvent* tempo = project.addTrack("Tempo");
    tempo->setTrackFlags(0x02, true); // as tempo, signature and marker tracks are
    project.addAutomation(bass, "Volume", true);
    bass->getAutomationNode()->setExpanded(true);
    MPartEvent* red = project.addPart(drums, 0.0, 2.0);
    (void)red->getAttributes().setInt64(MEventImage::kColorId, int64_t(UColor(0xff00, 0, 0).getRGB()));
    project.addPart(drums, 5.0, 2.0);
    project.addPart(bass, 2.0, 6.0);
    project.addPart(tempo, 0.0, 10.0);
    project.makeRows();
    ASSERT_EQ(project.rows(), "Drums Bass Volume Tempo");
    auto strip = project.makeStrip();
    strip->renderTracks();
    ASSERT_NE(strip->getImage(), nullptr);

    const uint32_t empty = pixelOf(UColor(1));
    const uint32_t plain = pixelOf(UColor(7));
    const uint32_t frame = pixelOf(UColor(0));
    struct Probe {
        const char* what;
        int32_t x, y;
        uint32_t want;
    };
    const Probe probes[] = {
        {"the red part on the upper band", 20, 10, 0xff0000},
        {"an uncoloured part", 120, 10, plain},
        {"nothing between the parts", 80, 10, empty},
        {"the lower band is Bass: the tempo track gets none", 100, 30, plain},
        {"the frame of Bass's part", 40, 30, frame},
        {"after Bass's part", 180, 30, empty},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(at(*strip, p.x, p.y), p.want) << p.what;
}

TEST(PArrangeOverview, WithoutOrdinaryTracksTheStripIsEmpty)
{
    OverviewProject project;
    MTrackEvent* marker = project.addTrack("Markers");
    marker->setTrackFlags(0x02, true);
    project.addPart(marker, 0.0, 10.0);
    project.makeRows();
    auto strip = project.makeStrip();
    strip->renderTracks();
    ASSERT_NE(strip->getImage(), nullptr);
    for (int32_t x : {0, 100, 199})
        EXPECT_EQ(at(*strip, x, 20), pixelOf(UColor(1))) << x;
}

TEST(PArrangeOverview, ManyRowsStayFourPixelsHighAndOverlap)
{
    OverviewProject project;
    std::vector<MTrackEvent*> tracks;
    for (int32_t i = 0; i < 30; ++i)
        tracks.push_back(project.addTrack("T"));
    project.addPart(tracks.back(), 9.0, 1.0); // only the last band has a part: 180 to 200
    project.makeRows();
    auto strip = project.makeStrip();
    strip->renderTracks();
    // Band 29 starts at 38 (40 / 30 * 29) and is drawn 4 pixels high, past the strip's end.
    EXPECT_EQ(at(*strip, 190, 39), pixelOf(UColor(7)));
    EXPECT_EQ(at(*strip, 190, 37), pixelOf(UColor(1)));
}

TEST(PArrangeOverview, RendersWhenAttachedOrWidenedAndDropsThePictureWhenRemoved)
{
    OverviewProject project;
    project.addPart(project.addTrack("Drums"), 0.0, 5.0);
    project.makeRows();
    auto strip = project.makeStrip();
    EXPECT_EQ(strip->getImage(), nullptr);
    auto parent = fAdopt(new AttachedParent(URect(0, 0, 400, 100), nullptr));
    parent->addView(strip.get());
    strip->retain(); // the parent's reference
    ASSERT_NE(strip->getImage(), nullptr);
    EXPECT_EQ(strip->getImage()->getWidth(), 200);
    strip->setSize(URect(0, 0, 300, 40), false);
    ASSERT_NE(strip->getImage(), nullptr);
    EXPECT_EQ(strip->getImage()->getWidth(), 300);
    EXPECT_EQ(at(*strip, 140, 20), pixelOf(UColor(7))) << "the part spans half the new width";
    parent->removeView(strip.get());
    strip->release(); // the parent's reference, handed back
    EXPECT_EQ(strip->getImage(), nullptr);
}
