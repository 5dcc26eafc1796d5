// A two-part editor on a real X server (Xvfb) in the program's skin: its tool bar, the lane
// headers with solo and mute, the info line of a selected note and an inspector beside it; saved
// as a PNG.
#include <gtest/gtest.h>

#include <filesystem>

#include "collect/cmarray.h"
#include "editorfixture.h"
#include "frame/base/fmessage.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uresourcefiles.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skins/uiwizard.h"
#include "infolinefixture.h"
#include "platform/draw/drawsurface.h"
#include "support/x11frametest.h"
#include "timeedit/editors/mlanecontrolview.h"
#include "timeedit/editors/pinspectorinfoview.h"

using namespace editortest;

namespace {

// The part editor's unit with the editors' own lane header.
class LaneUnit : public PartUnit {
public:
    using PartUnit::PartUnit;
    UView* createLaneControlView(const URect& rect) override { return MEditUnitController::createLaneControlView(rect); }
};

class MultiEditor : public MTimeEditController {
public:
    UView* createInfoView(const URect& rect) override { return new PSelectionInfoView(rect); }
};

class MultiEditorOnX11 : public xtest::X11FrameTest {
protected:
    MultiEditorOnX11() : X11FrameTest("Multi Editor X11 Tests", "OxbeamXMultiEditor") {}
    void SetUp() override
    {
        X11FrameTest::SetUp();
        UScheme::getDefaultScheme()->exportMetrics(savedMetrics, true);
    }
    void TearDown() override
    {
        UIWizard::getInstance()->setDescription(nullptr);
        UScheme::getDefaultScheme()->applyDescription(savedMetrics);
        UScheme::getDefaultScheme()->resetToSystem();
        X11FrameTest::TearDown();
    }
    USchemeDescription savedMetrics;
};

TEST_F(MultiEditorOnX11, TwoPartEditorWithToolBarLaneHeadersInfoLineAndInspector)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    const std::string skin = findResourceFile("skin/skin.xml");
    ASSERT_FALSE(skin.empty()) << "the build made no skin in its resources folder";
    ASSERT_TRUE(UIWizard::getInstance()->loadDescription(skin.c_str())) << UIWizard::getInstance()->getErrorText();
    registerInfoNoteComponents();
    {
        Project project;
        project.parts["Line"]->setMuted(true);
        auto* note = new InfoNote(1.3, 0.5, 120); // near the top of the lane, where it is seen
        project.parts["Intro"]->getNode()->insertEvent(note);

        auto controller = fAdopt(new MultiEditor);
        auto* intro = new LaneUnit(project.contexts["Intro"].get());
        controller->addUnit(intro);
        controller->addUnit(new LaneUnit(project.contexts["Line"].get()));
        UView* editorFrame = controller->createFrame(URect(220, 0, 960, 420));
        ASSERT_NE(editorFrame, nullptr);
        controller->zoomToRange(TTime(TTimeDomain::seconds(), 0.0), TTime(TTimeDomain::seconds(), 6.0), false, false);
        auto* info = fCast<PSelectionInfoView>(controller->getInfoView());
        ASSERT_NE(info, nullptr);
        info->setDisplayDomain(TTimeDomain::seconds());

        auto* inspector = new PInspectorInfoView(URect(0, 0, 216, 420), nullptr);
        auto* window = new UDocWindow(URect(20, 20, 1000, 460), 0x1 | 0x4 | 0x8, "Multi Part Editor");
        window->addView(inspector);
        window->addView(editorFrame);
        window->show();

        auto selection = fAdopt(new GSelectionList);
        selection->add(note);
        note->setSelected(true);
        info->setSelection(selection.get(), intro->view);
        inspector->setObject(note);
        // What the editor's own window does as it opens: the ruler and lanes fill the visible width.
        FRef<FMessage> opening = FRef<FMessage>::adopt(new FMessage("Before Open"));
        controller->handleMessage(*opening);
        run(300);

        CmArray toolBars;
        editorFrame->collectViews("UToolBar", toolBars);
        ASSERT_EQ(toolBars.getCount(), 1);
        auto* toolBar = fCast<UView>(toolBars.at(0));
        EXPECT_GE(toolBar->getFirstView() ? toolBar->getFirstView()->getViewCount() : 0, 7);
        CmArray lanes;
        editorFrame->collectViews("MLaneControlView", lanes);
        ASSERT_EQ(lanes.getCount(), 2);
        int32_t mutedLanes = 0;
        for (int32_t i = 0; i < lanes.getCount(); ++i)
            mutedLanes += fCast<MLaneControlView>(lanes.at(i))->getMuteValue()->getValue();
        EXPECT_EQ(mutedLanes, 1);
        EXPECT_TRUE(shoot("multi-part-editor-toolbar.png"));
        // The ruler reaches the right end of its row: its top line looks the same there as at its start.
        UView* ruler = controller->getRulerView();
        ASSERT_NE(ruler, nullptr);
        URect visible;
        controller->getScrollView()->getVisibleArea(visible);
        EXPECT_GE(ruler->getWidth(), visible.getWidth());
        UPoint start(3, 1);
        UPoint end(visible.getWidth() - 3, 1);
        controller->getScrollView()->localToScreen(start);
        controller->getScrollView()->localToScreen(end);
        auto shot = system->readPixels(frame.getFrameWindow());
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->getPixel(end.x, end.y) & 0xffffff, shot->getPixel(start.x, start.y) & 0xffffff);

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
}

} // namespace
