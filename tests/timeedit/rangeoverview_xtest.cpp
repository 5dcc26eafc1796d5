// A test editor window on a real X server (Xvfb) with the overview strip under an info line that
// shows the range selection's fields; a drag of the strip's box scrolls the editor. Saved as PNGs.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/base/fcast.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uscale.h"
#include "frame/gui/skinned/scriptedloop.h"
#include "platform/draw/drawsurface.h"
#include "support/x11frametest.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/ptimeoverview.h"
#include "timeedit/editors/ptimerangeview.h"
#include "timeframefixture.h"

namespace {

// A note lane that wants its overview strip shown.
class OverviewNoteUnit : public TestNoteUnit {
public:
    using TestNoteUnit::TestNoteUnit;
    UView* createOverview(const URect& rect, bool& forced) override
    {
        forced = true;
        auto* strip = new PTimeOverview(rect, nullptr, fCast<PTimeEditController>(getController()));
        strip->setTimeScale(fAdopt(new PTimeScale).get());
        strip->setBackgroundBrush(UBrush(UColor(0xd800, 0xdc00, 0xe400)));
        return strip;
    }
};

// The info line: a strip that draws the range fields put into it.
class InfoStrip : public TestStrip {
public:
    explicit InfoStrip(const URect& rect) : TestStrip(rect, "Info Line", UColor(0xe800, 0xe800, 0xe000)) {}
    bool draw(const URect& update) override
    {
        TestStrip::draw(update);
        return UView::draw(update);
    }
};

class RangeInfoController : public PTimeEditController {
public:
    UView* createInfoView(const URect& rect) override { return new InfoStrip(rect); }
};

class RangeOverviewOnX11 : public xtest::X11FrameTest {
protected:
    RangeOverviewOnX11() : X11FrameTest("Range Overview X11 Tests", "OxbeamXRangeOverview") {}
};

TTime seconds(double value) { return TTime(TTimeDomain::seconds(), value); }

} // namespace

TEST_F(RangeOverviewOnX11, OverviewStripAndRangeFields)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    {
        TestTimeEditor notes(600, 300);
        for (int i = 0; i < 40; ++i)
            notes.addNote(0.25 * i, 0.2, 100 - (i * 7) % 30);
        auto controller = fAdopt(new RangeInfoController);
        auto* unit = new OverviewNoteUnit(notes);
        controller->addUnit(unit);
        UView* editorFrame = controller->createFrame(URect(0, 0, 640, 400));
        ASSERT_NE(editorFrame, nullptr);
        auto* strip = fCast<PTimeOverview>(controller->getOverview());
        ASSERT_NE(strip, nullptr);
        ASSERT_NE(strip->getParent(), nullptr) << "the strip is in the frame";
        TestNoteView* view = unit->view;
        auto rows = fAdopt(new UScale);
        rows->setDefaultSize(64);
        view->setSelection(new PRangeSelection(view, rows.get()));
        auto* range = fCast<PRangeSelection>(view->getSelection());
        range->setRowCount(8);
        range->setRange(seconds(3.0), seconds(4.5), 1, 2);
        showRangeSelection(view, range);
        controller->getInfoView()->addView(range->createView(URect(0, 0, 640, PTimeEditController::kInfoLineHeight), 0.0));

        auto* window = new UDocWindow(URect(20, 20, 660, 420), 0x1 | 0x4 | 0x8, "Time Editor");
        window->addView(editorFrame);
        window->show();
        controller->zoomToRange(seconds(2.0), seconds(5.0), false, false);
        strip->updateVisibleRange();
        run(300);
        EXPECT_TRUE(shoot("timeeditor-overview-range-fields.png"));
        EXPECT_TRUE(childrenDrawn(*window));

        // The box dragged to the right: the editor scrolls along, keeping its zoom.
        int32_t x1 = 0;
        int32_t x2 = 0;
        ASSERT_TRUE(strip->getBox(x1, x2));
        const double zoom = controller->getTimeScale()->getZoom();
        {
            ScriptedLoop loop;
            UPoint from((x1 + x2) / 2, 30);
            UPoint to(from.x + 128, 30);
            strip->localToScreen(from);
            strip->localToScreen(to);
            loop.hold(to.x, to.y).release(to.x, to.y);
            strip->onMouseDown(UPoint((x1 + x2) / 2, 30));
        }
        TTime start;
        TTime end;
        ASSERT_TRUE(controller->getVisibleRange(start, end));
        EXPECT_NEAR(start.getSeconds(), 4.0, 0.1);
        EXPECT_NEAR(controller->getTimeScale()->getZoom(), zoom, zoom * 0.02);
        run(100);
        EXPECT_TRUE(shoot("timeeditor-overview-scrolled.png"));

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
}
