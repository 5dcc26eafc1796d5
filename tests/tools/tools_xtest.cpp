// A test editor window on a real X server (Xvfb) with the split tool hovering over a note (its line
// and time label) and the nudge palette above the notes. Saved as a PNG.
#include <gtest/gtest.h>

#include "frame/base/fcast.h"
#include "frame/gui/core/udocwindow.h"
#include "support/x11frametest.h"
#include "timeedit/timeframefixture.h"
#include "tools/pnudgepalette.h"
#include "tools/psplittool.h"

namespace {

class ToolsOnX11 : public xtest::X11FrameTest {
protected:
    ToolsOnX11() : X11FrameTest("Tools X11 Tests", "OxbeamXTools") {}
};

} // namespace

TEST_F(ToolsOnX11, SplitHoverLineAndNudgePalette)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    ASSERT_TRUE(PNudgePalette::loadResources());
    {
        TestTimeEditor notes(600, 300);
        for (int i = 0; i < 12; ++i)
            notes.addNote(0.5 * i, 0.4, 120 - (i % 4) * 3);
        auto controller = fAdopt(new PTimeEditController);
        auto* unit = new TestNoteUnit(notes);
        controller->addUnit(unit);
        UView* editorFrame = controller->createFrame(URect(0, 40, 640, 400));
        ASSERT_NE(editorFrame, nullptr);
        auto* window = new UDocWindow(URect(20, 20, 660, 420), 0x1 | 0x4 | 0x8, "Tools");
        window->addView(new PNudgePalette(UPoint(8, 6), nullptr));
        window->addView(editorFrame);
        window->show();
        controller->zoomToRange(TTime(TTimeDomain::seconds(), 0.0), TTime(TTimeDomain::seconds(), 4.0), false, false);
        run(300);

        TestNoteView* view = unit->view;
        auto split = fAdopt(new PSplitTool);
        view->setTool(split.get());
        auto* tool = fCast<PSplitTool>(view->getTool());
        ASSERT_NE(tool, nullptr);
        URect note;
        ASSERT_TRUE(view->getObjectRect(notes.node->getEventAt(1), note));
        const UPoint over((note.left + note.right) / 2, (note.top + note.bottom) / 2);
        tool->mouseMoved(over, true);
        EXPECT_FALSE(tool->getLineRect().isEmpty());
        EXPECT_FALSE(tool->getLabelRect().isEmpty());
        run(100);
        EXPECT_TRUE(shoot("tools-split-hover-nudge.png"));
        EXPECT_TRUE(childrenDrawn(*window));
        tool->mouseMoved(over, false);
        EXPECT_TRUE(tool->getLabelRect().isEmpty());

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
    EXPECT_TRUE(PNudgePalette::releaseResources());
}
