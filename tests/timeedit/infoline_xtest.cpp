// A test editor window on a real X server (Xvfb) with its info line showing the selected note's
// fields, then two notes, then a range, and an inspector panel beside it; saved as PNGs.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/base/fcast.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uscheme.h"
#include "infolinefixture.h"
#include "platform/draw/drawsurface.h"
#include "support/x11frametest.h"
#include "timeedit/editors/peventinfoview.h"
#include "timeedit/editors/pinspectorinfoview.h"
#include "timeedit/editors/prangeselection.h"

namespace {

class InfoLineOnX11 : public xtest::X11FrameTest {
protected:
    InfoLineOnX11() : X11FrameTest("Info Line X11 Tests", "OxbeamXInfoLine") {}
};

TEST_F(InfoLineOnX11, EditorWithInfoLineAndInspector)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    registerInfoNoteComponents();
    // The program's skin colours of the info line: light text on the dark field background.
    UScheme* scheme = UScheme::getDefaultScheme();
    const UColor keptText = scheme->getColor(10);
    const UColor keptBack = scheme->getColor(34);
    scheme->setColor(10, UColor(0xdcdc, 0xdede, 0xe2e2));
    scheme->setColor(34, UColor(0x1010, 0x1212, 0x1414));
    {
        TestTimeEditor notes(600, 300);
        InfoNote* picked[2] = {};
        for (int i = 0; i < 24; ++i) {
            auto* note = new InfoNote(0.4 * i, 0.3, 100 - (i * 5) % 24);
            notes.node->insertEvent(note);
            if (i == 6 || i == 9)
                picked[i == 6 ? 0 : 1] = note;
        }
        picked[0]->setFlag(MEvent::kPositionLocked | MEvent::kSizeLocked, true);
        auto controller = fAdopt(new InfoFrameController);
        auto* unit = new TestNoteUnit(notes);
        controller->addUnit(unit);
        UView* editorFrame = controller->createFrame(URect(220, 0, 860, 360));
        ASSERT_NE(editorFrame, nullptr);
        controller->zoomToRange(TTime(TTimeDomain::seconds(), 0.0), TTime(TTimeDomain::seconds(), 10.0), false, false);
        auto* info = fCast<PSelectionInfoView>(controller->getInfoView());
        ASSERT_NE(info, nullptr);
        info->setDisplayDomain(TTimeDomain::seconds());

        auto* inspector = new PInspectorInfoView(URect(0, 0, 216, 360), nullptr);
        const UBrush back(UColor(0xc000, 0xc800, 0xd000));
        inspector->setBackground(&back);

        auto* window = new UDocWindow(URect(20, 20, 900, 400), 0x1 | 0x4 | 0x8, "Time Editor");
        window->addView(inspector);
        window->addView(editorFrame);
        window->show();

        auto selection = fAdopt(new GSelectionList);
        selection->add(picked[0]);
        picked[0]->setSelected(true);
        info->setSelection(selection.get(), unit->view);
        inspector->setObject(picked[0]);
        run(300);
        EXPECT_TRUE(info->getShownView()->isKindOf<PEventInfoView>());
        ASSERT_NE(inspector->getInspectorView(), nullptr);
        EXPECT_TRUE(shoot("timeeditor-infoline-one-note.png"));
        EXPECT_TRUE(childrenDrawn(*window));

        selection->add(picked[1]);
        picked[1]->setSelected(true);
        info->setSelection(selection.get(), unit->view);
        run(100);
        EXPECT_TRUE(shoot("timeeditor-infoline-two-notes.png"));

        auto range = fAdopt(new PRangeSelection(unit->view, nullptr));
        range->setTimes(TTime(TTimeDomain::seconds(), 3.0), TTime(TTimeDomain::seconds(), 4.5));
        info->setRangeSelection(range.get(), TTime(TTimeDomain::seconds(), 0.0), false);
        run(100);
        EXPECT_TRUE(shoot("timeeditor-infoline-range.png"));
        info->setSelection(nullptr, nullptr);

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
    scheme->setColor(10, keptText);
    scheme->setColor(34, keptBack);
}

} // namespace
