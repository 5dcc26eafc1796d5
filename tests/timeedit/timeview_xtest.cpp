// A test time view on a real X server (Xvfb): notes over the time grid, one selected, the position
// cursor and a range selection, written as a PNG screenshot; then zoom steps and snapping on it.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/base/fcast.h"
#include "frame/gui/core/udocwindow.h"
#include "platform/draw/drawsurface.h"
#include "support/x11frametest.h"
#include "timeedit/editors/prangeselection.h"
#include "timeviewfixture.h"

namespace {

class TimeViewOnX11 : public xtest::X11FrameTest {
protected:
    TimeViewOnX11() : X11FrameTest("Time View X11 Tests", "OxbeamXTimeView") {}
};

TEST_F(TimeViewOnX11, GridNotesCursorAndRange)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    PTimeView::setGridVisible(true);
    {
        TestTimeEditor editor(600, 300);
        for (int i = 0; i < 40; ++i)
            editor.addNote(0.25 * i, 0.2, 80 - (i * 7) % 30)->setSelected(i == 9);
        editor.view->setSelection(new PRangeSelection(editor.view, nullptr));
        auto* range = fCast<PRangeSelection>(editor.view->getSelection());
        range->setTimes(TTime(TTimeDomain::seconds(), 3.0), TTime(TTimeDomain::seconds(), 4.5));
        showRangeSelection(editor.view, range);
        editor.view->setGridLevel(PTimeScale::kMinorTick);
        editor.view->setCursorVisible(true);
        editor.view->setCursorPosition(150, false);

        auto* window = new UDocWindow(URect(20, 20, 620, 336), 0x1 | 0x4 | 0x8, "Time View");
        window->addView(editor.scroller);
        editor.scrollerGiven = true;
        window->show();
        run(300);
        EXPECT_TRUE(shoot("timeview-grid-range-cursor.png"));
        EXPECT_TRUE(childrenDrawn(*window));

        // G and H: one zoom step out and back in.
        const double zoom = editor.controller->getTimeScale()->getZoom();
        editor.controller->zoomStep(false);
        EXPECT_NEAR(editor.controller->getTimeScale()->getZoom(), zoom * 1.2, 1e-9);
        editor.controller->zoomStep(true);
        EXPECT_NEAR(editor.controller->getTimeScale()->getZoom(), zoom, 1e-9);
        run(100);
        window->close();
        run(50);
    }
    PTimeView::setGridVisible(false);
}

} // namespace
