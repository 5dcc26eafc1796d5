// The marker track's controller and row without a display: its marker lists and what choosing an
// entry does, the insert buttons and the time base switch as undo steps, the marker window staying
// in step, and the row's marker rectangles and hits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mcontext.h"
#include "frame/base/fdependencies.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/values/ucolor.h"
#include "frame/values/ustringvalue.h"
#include "marker/ui/markerfixture.h"
#include "marker/ui/pmarkereventimage.h"
#include "marker/ui/pmarkersetvalue.h"
#include "marker/ui/pmarkertrackcontroller.h"
#include "marker/ui/pmarkertrackview.h"
#include "marker/ui/pmarkerwindow.h"
#include "platform/draw/drawsurface.h"
#include "timeedit/editors/ptimescale.h"

namespace {

std::string box(const URect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

class MarkerTrackTest : public ::testing::Test {
protected:
    MarkerTrackTest()
    {
        PMarkerTrackController::registerComponents();
        verse = song.insertAt(2.0);
        verse->setName("Verse");
        unnamed = song.insertAt(6.0);
        intro = new MRangeMarkerEvent;
        intro->setId(1);
        intro->setStart(0.0);
        intro->setLength(3840.0); // two bars: 4 seconds at the song's tempo
        intro->setName("Intro");
        song.node()->insertEvent(intro);
        controller = fCast<PMarkerTrackController>(MEventController::findFor(song.device->getTrack()));
    }

    UValue* value(const char* name) { return controller->getValue(name); }
    std::vector<std::string> texts(const char* name)
    {
        UValue* list = value(name);
        std::vector<std::string> out;
        for (int32_t i = list->getMin(); i <= list->getMax(); ++i) {
            CmCString text;
            list->getTextForValue(i, text);
            out.emplace_back(text.getText() ? text.getText() : "");
        }
        return out;
    }
    int32_t indexOf(const char* name, const std::string& prefix)
    {
        const std::vector<std::string> all = texts(name);
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].rfind(prefix, 0) == 0)
                return int32_t(i);
        return -1;
    }
    void press(const char* name, int32_t on)
    {
        value(name)->setUserValue(on);
        FDependencies::flushDeferred();
    }

    MarkerSong song;
    MMarkerEvent* verse = nullptr;
    MMarkerEvent* unnamed = nullptr;
    MRangeMarkerEvent* intro = nullptr;
    PMarkerTrackController* controller = nullptr;
};

TEST_F(MarkerTrackTest, ListsChooseAndRecallMarkers)
{
    ASSERT_NE(controller, nullptr) << "the track finds its controller through the registry";
    EXPECT_EQ(value("locateMarker")->getMax(), 3) << "two locators and two position markers";
    EXPECT_EQ(value("setCycle")->getMax(), 0) << "only the cycle marker";
    EXPECT_EQ(value("nothing"), nullptr);
    EXPECT_EQ(value("locateMarker"), value("locateMarker")) << "made once and kept";

    const int32_t unnamedAt = indexOf("locateMarker", "Marker " + std::to_string(unnamed->getId()) + "\t");
    ASSERT_GE(unnamedAt, 0) << "an unnamed marker is listed as Marker and its number";
    EXPECT_GE(indexOf("locateMarker", "Verse\t"), 0);
    const std::string cycle = texts("setCycle").at(0);
    EXPECT_EQ(cycle.rfind("Intro\t", 0), 0u) << cycle;
    EXPECT_NE(cycle.find(" - "), std::string::npos) << "a cycle marker shows its end: " << cycle;

    verse->setSelected(true);
    value("locateMarker")->setUserValue(unnamedAt);
    EXPECT_DOUBLE_EQ(song.transport.position, 6.0);
    EXPECT_TRUE(unnamed->isSelected());
    EXPECT_FALSE(verse->isSelected()) << "choosing deselects the others";

    value("setCycle")->setUserValue(0);
    EXPECT_NEAR(song.transport.left, 0.0, 1e-9);
    EXPECT_NEAR(song.transport.right, 4.0, 1e-9);
    EXPECT_TRUE(intro->isSelected());

    auto bare = fAdopt(new PMarkerSetValue);
    EXPECT_EQ(bare->getMax(), -2);
    bare->setValue(3);
    EXPECT_EQ(bare->getValue(), 3) << "without a track choosing only stores the index";
}

TEST_F(MarkerTrackTest, ButtonsInsertMarkersAsUndoStepsTheWindowSees)
{
    auto window = fAdopt(new PMarkerWindow(song.device, nullptr));
    const int32_t rows = window->getList()->countRows();
    const int32_t steps = song.undoSteps();

    song.transport.position = 8.0;
    press("newMarker", 1);
    press("newMarker", 0);
    EXPECT_EQ(song.undoSteps(), steps + 1) << "only the press inserts";
    EXPECT_EQ(song.lastTitle(), "Insert Marker");
    MMarkerEvent* added = song.device->findMarker(song.device->nextMarkerId() - 1);
    ASSERT_NE(added, nullptr);
    EXPECT_NEAR(song.seconds(added), 8.0, 1e-9);
    EXPECT_EQ(window->getList()->countRows(), rows + 1) << "the marker window lists it";

    song.transport.left = 1.0;
    song.transport.right = 3.0;
    press("newCycleMarker", 1);
    MRangeMarkerEvent* cycle = song.device->findRangeMarker(song.device->nextRangeId() - 1);
    ASSERT_NE(cycle, nullptr);
    EXPECT_NEAR(song.seconds(cycle), 1.0, 1e-9);
    EXPECT_NEAR(TTime(song.node()->getDomainRef(), cycle->getStart() + cycle->getLength()).getSeconds(), 3.0, 1e-9);

    song.undo();
    song.undo();
    EXPECT_EQ(song.undoSteps(), steps);
    EXPECT_EQ(window->getList()->countRows(), rows);
}

TEST_F(MarkerTrackTest, TimeBaseSwitchIsOneUndoStepAndFollowsUndo)
{
    UValue* timeType = value("timeType");
    ASSERT_EQ(timeType->getValue(), 1) << "the marker track starts in musical time";
    const int32_t steps = song.undoSteps();
    press("timeType", 0);
    EXPECT_FALSE(song.node()->getDomainRef().isMusical());
    EXPECT_EQ(song.undoSteps(), steps + 1);
    EXPECT_EQ(song.lastTitle(), "Toggle Timebase");
    EXPECT_NEAR(song.seconds(unnamed), 6.0, 1e-9) << "markers keep their place in seconds";

    song.undo();
    EXPECT_TRUE(song.node()->getDomainRef().isMusical());
    EXPECT_EQ(timeType->getValue(), 1) << "undo sets the switch back";
    song.redo();
    EXPECT_EQ(timeType->getValue(), 0);
}

TEST_F(MarkerTrackTest, RowRectanglesAndHits)
{
    auto scale = fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 100.0, 1.0));
    auto rootContext = fAdopt(new MContext(song.root.get()));
    auto context = fAdopt(new MContext(rootContext.get(), song.device->getTrack()));
    auto row = fAdopt(new PMarkerTrackView(song.device->getTrack(), context.get()));
    row->setTimeScale(scale.get());
    const auto x = [&](double seconds) {
        int32_t at = 0;
        scale->timeToX(TTime(TTimeDomain::seconds(), seconds), at);
        return at;
    };
    URect rect;
    ASSERT_TRUE(row->getEventRect(verse, context.get(), rect));
    EXPECT_EQ(box(rect), box(URect(x(2.0), 2, x(2.0) + 10, row->getHeight() - 2)));
    ASSERT_TRUE(row->getEventRect(intro, context.get(), rect));
    EXPECT_EQ(box(rect), box(URect(x(0.0), 2, x(4.0) + 2, row->getHeight() - 2)));

    EXPECT_EQ(row->findObjectAt(UPoint(x(2.0) + 10, 5)), verse) << "hit up to 10 pixels right of the line";
    EXPECT_EQ(row->findObjectAt(UPoint(x(6.0) + 11, 5)), nullptr);
    EXPECT_EQ(row->findObjectAt(UPoint(x(2.0) + 1, 5)), verse) << "the later marker wins over the cycle marker";
    EXPECT_EQ(row->findObjectAt(UPoint(x(3.0), 5)), intro);

    EXPECT_FALSE(row->getSelectionRect(nullptr, rect));
    EXPECT_EQ(box(rect), box(URect(0, 0, 0, 0)));
    verse->setSelected(true);
    intro->setSelected(true);
    ASSERT_TRUE(row->getSelectionRect(nullptr, rect));
    EXPECT_EQ(box(rect), box(URect(x(0.0), 0, x(4.0) + 2, row->getHeight())));
}

TEST_F(MarkerTrackTest, RowDrawsLinesBarsAndSelection)
{
    auto scale = fAdopt(new PTimeScale(TTimeDomain::seconds(), 0.0, 50.0, 1.0));
    auto rootContext = fAdopt(new MContext(song.root.get()));
    auto context = fAdopt(new MContext(rootContext.get(), song.device->getTrack()));
    auto row = fAdopt(new PMarkerTrackView(song.device->getTrack(), context.get()));
    row->setTimeScale(scale.get());
    row->setSize(URect(0, 0, 700, 40), false);
    auto* outro = new MRangeMarkerEvent;
    outro->setId(2);
    outro->setStart(7680.0); // 8 to 10 seconds, clear of the locators
    outro->setLength(1920.0);
    song.node()->insertEvent(outro);
    const auto x = [&](double seconds) {
        int32_t at = 0;
        scale->timeToX(TTime(TTimeDomain::seconds(), seconds), at);
        return at;
    };
    const auto picture = [&] {
        auto* bitmap = new UBitmap(UPoint(row->getWidth(), row->getHeight()));
        {
            UDrawPort port(row.get(), new UOffscreen(bitmap), nullptr, 0);
            port.setBrush(1);
            port.fillRect(URect(0, 0, row->getWidth(), row->getHeight()));
            row->drawEvents(port, URect(0, 0, row->getWidth(), row->getHeight()));
        }
        return FRef<UBitmap>::adopt(bitmap);
    };
    const auto at = [](UBitmap* bitmap, int32_t px, int32_t py) { return bitmap->getHandle()->getPixel(px, py) & 0xFFFFFF; };
    const unsigned blue = UColor(18).getRGB() & 0xFFFFFF, gray = UColor(10).getRGB() & 0xFFFFFF;
    const unsigned red = row->getBackgroundColor().getRGB() & 0xFFFFFF;

    FRef<UBitmap> plain = picture();
    const int32_t middle = 2 + (row->getHeight() - 4) / 2;
    for (int32_t dx : {0, 1})
        EXPECT_EQ(at(plain.get(), x(2.0) + dx, 30), blue) << "a position marker is a 2-pixel blue line";
    EXPECT_NE(at(plain.get(), x(2.0) + 2, 30), blue);
    EXPECT_NE(at(plain.get(), x(2.0), 1), blue) << "2 pixels free at the top";
    EXPECT_EQ(at(plain.get(), x(0.0), 5), gray) << "the cycle marker's start bar";
    EXPECT_EQ(at(plain.get(), x(10.0) + 1, 5), gray) << "the end bar of a cycle marker";
    EXPECT_NE(at(plain.get(), x(10.0) + 2, 5), gray);
    EXPECT_EQ(at(plain.get(), x(3.0), middle - 1), gray) << "the band in the middle of the row";
    EXPECT_NE(at(plain.get(), x(3.0), middle + 1), gray) << "two pixels high";

    verse->setSelected(true);
    FRef<UBitmap> chosen = picture();
    EXPECT_EQ(at(chosen.get(), x(2.0), 30), red) << "a selected marker takes the selection colour";
}

TEST_F(MarkerTrackTest, DoubleClickedMarkersAreRecalled)
{
    auto rootContext = fAdopt(new MContext(song.root.get()));
    auto context = fAdopt(new MContext(rootContext.get(), song.device->getTrack()));
    auto row = fAdopt(new PMarkerTrackView(song.device->getTrack(), context.get()));
    auto* image = fCast<PMarkerEventImage>(row->getEventImage());
    ASSERT_NE(image, nullptr);

    image->recall(unnamed, true);
    EXPECT_DOUBLE_EQ(song.transport.position, 6.0) << "a position marker locates, with Alt too";
    image->recall(intro, false);
    EXPECT_NEAR(song.transport.left, 0.0, 1e-9);
    EXPECT_NEAR(song.transport.right, 4.0, 1e-9);
    song.transport.left = 1.0;
    image->recall(intro, true);
    EXPECT_DOUBLE_EQ(song.transport.left, 1.0) << "with Alt a cycle marker zooms, and without a project window nothing moves";
    EXPECT_EQ(image->selectRangeBetween(UPoint(5, 5)), nullptr) << "outside an event area";
}

} // namespace
