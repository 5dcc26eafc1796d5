// A test editor window built by the time edit controller on a real X server (Xvfb): info line,
// ruler, notes with a selected one and a range, bottom bar; G and H zoom it; saved as a PNG.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/base/fcast.h"
#include "frame/gui/core/udocwindow.h"
#include "platform/draw/drawsurface.h"
#include "support/x11frametest.h"
#include "timeedit/editors/prangeselection.h"
#include "timeframefixture.h"

namespace {

class TimeFrameOnX11 : public xtest::X11FrameTest {
protected:
    TimeFrameOnX11() : X11FrameTest("Time Frame X11 Tests", "OxbeamXTimeFrame") {}
};

TEST_F(TimeFrameOnX11, EditorWindowWithSelectionAndRange)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    PTimeView::setGridVisible(true);
    {
        TestTimeEditor notes(600, 300);
        for (int i = 0; i < 40; ++i)
            notes.addNote(0.25 * i, 0.2, 100 - (i * 7) % 30)->setSelected(i == 9);
        auto controller = fAdopt(new TestFrameController);
        auto* unit = new TestNoteUnit(notes);
        controller->addUnit(unit);
        UView* editorFrame = controller->createFrame(URect(0, 0, 640, 360));
        ASSERT_NE(editorFrame, nullptr);
        TestNoteView* view = unit->view;
        ASSERT_NE(view, nullptr);
        controller->zoomToRange(TTime(TTimeDomain::seconds(), 0.0), TTime(TTimeDomain::seconds(), 10.0), false, false);
        view->setSelection(new PRangeSelection(view, nullptr));
        auto* range = fCast<PRangeSelection>(view->getSelection());
        range->setTimes(TTime(TTimeDomain::seconds(), 3.0), TTime(TTimeDomain::seconds(), 4.5));
        showRangeSelection(view, range);
        view->setCursorVisible(true);
        controller->setPosition(TTime(TTimeDomain::seconds(), 2.0));

        auto* window = new UDocWindow(URect(20, 20, 660, 380), 0x1 | 0x4 | 0x8, "Time Editor");
        window->addView(editorFrame);
        window->show();
        run(300);
        EXPECT_TRUE(shoot("timeeditor-frame-selection-range.png"));
        EXPECT_TRUE(childrenDrawn(*window));

        // H and G: a step in and back out around the song position.
        const double zoom = controller->getTimeScale()->getZoom();
        controller->zoomStep(true);
        EXPECT_NEAR(controller->getTimeScale()->getZoom(), zoom / 1.2, 1e-9);
        run(100);
        EXPECT_TRUE(shoot("timeeditor-frame-zoomed-in.png"));
        controller->zoomStep(false);
        EXPECT_NEAR(controller->getTimeScale()->getZoom(), zoom, 1e-9);

        // The window owns the frame now: the units let go of their views first.
        for (int32_t u = 0; u < controller->countUnits(); ++u) {
            GEditUnitController* each = controller->getUnit(u);
            while (each->countViews() > 0)
                each->removeView(each->getView(0));
            each->setFrame(nullptr);
        }
        controller->setScrollView(nullptr);
        window->close();
        run(50);
    }
    PTimeView::setGridVisible(false);
}

TEST_F(TimeFrameOnX11, TwoEditUnitsWithHeadersAndLaneStrips)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    PTimeView::setGridVisible(true);
    {
        TestTimeEditor notes(600, 300);
        for (int i = 0; i < 40; ++i)
            notes.addNote(0.25 * i, 0.2, 100 - (i * 5) % 40)->setSelected(i % 9 == 0);
        auto controller = fAdopt(new TestFrameController);
        auto* upper = new TestFramedUnit(notes);
        auto* lower = new TestFramedUnit(notes, PEditUnitController::kAreaZoomSlider);
        controller->addUnit(upper);
        controller->addUnit(lower);
        UView* editorFrame = controller->createFrame(URect(0, 0, 640, 420));
        ASSERT_NE(editorFrame, nullptr);
        controller->zoomToRange(TTime(TTimeDomain::seconds(), 0.0), TTime(TTimeDomain::seconds(), 10.0), false, false);
        controller->setPosition(TTime(TTimeDomain::seconds(), 2.0));
        upper->updateTitle(true);
        EXPECT_EQ(controller->countLanes(), 2);
        EXPECT_EQ(upper->header->getSize().right, TestFramedUnit::kHeader);

        auto* window = new UDocWindow(URect(20, 20, 660, 440), 0x1 | 0x4 | 0x8, "Two Edit Units");
        window->addView(editorFrame);
        window->show();
        run(300);
        EXPECT_TRUE(shoot("timeeditor-two-units-lane-strips.png"));
        EXPECT_TRUE(childrenDrawn(*window));

        for (int32_t u = 0; u < controller->countUnits(); ++u) {
            GEditUnitController* each = controller->getUnit(u);
            while (each->countViews() > 0)
                each->removeView(each->getView(0));
            each->setFrame(nullptr);
        }
        controller->setScrollView(nullptr);
        window->close();
        run(50);
    }
    PTimeView::setGridVisible(false);
}

} // namespace
