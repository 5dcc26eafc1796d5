// The project window in the program's skin on a real X server (Xvfb): its tool bar and tool group
// choosing the event area's tool, a range drawn with the range tool over a cycle, the companion
// windows opened once and the inspector shown and hidden; written as a PNG screenshot.
#include <gtest/gtest.h>

#include <string>

#include "engine/mcontext.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fref.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/gtoolbutton.h"
#include "frame/graphed/edit/rectedit.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uresourcefiles.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/storage/fnpath.h"
#include "frame/values/ustringvalue.h"
#include "marker/pmarkerdevice.h"
#include "marker/ui/pmarkerwindow.h"
#include "media/ppool.h"
#include "media/ui/ppoolwindow.h"
#include "project/parrange.h"
#include "project/parrexplorer.h"
#include "project/parrwind.h"
#include "project/parrwindow.h"
#include "project/projectstudio.h"
#include "project/ptrackcontrollist.h"
#include "support/x11frametest.h"
#include "timeedit/editors/pinspectorinfoview.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/prangeselecttool.h"
#include "timeedit/rows/ptrackcontrols.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptracklistentry.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"
#include "tools/pcurvetool.h"
#include "tools/pnudgepalette.h"
#include "tools/pscrubtool.h"
#include "tools/pspeakertool.h"
#include "transport/ttransportdevice.h"

namespace {

class ProjectToolBarOnX11 : public xtest::X11ShownFrameTest {
protected:
    ProjectToolBarOnX11() : X11ShownFrameTest("Project Tool Bar X11 Tests", "OxbeamXProjectToolBar") {}
    void TearDown() override
    {
        UIWizard::getInstance()->setDescription(nullptr);
        X11ShownFrameTest::TearDown();
    }
};

MTrackEvent* addTrack(MRoot* root, const char* name, double partStart, double partLength)
{
    auto* content = new MListNode(name);
    auto* track = new MTrackEvent(content, new MTrack);
    content->release();
    track->getTrack()->release();
    track->setName(name);
    TrackListProject::append(root->getNode(), track);
    auto* part = new MPartEvent;
    part->setName(name);
    part->setStart(partStart);
    part->setLength(partLength);
    auto* node = new MPartNode(name);
    part->setNode(node);
    node->release();
    TrackListProject::append(track->getNode(), part);
    return track;
}

int32_t countWindows(const char* className)
{
    CmArray windows;
    UDesktop::get()->collectWindows(className, windows);
    return windows.getCount();
}

TEST_F(ProjectToolBarOnX11, ToolBarToolsCycleRangeCompanionsAndInspector)
{
    const std::string skin = findResourceFile("skin/skin.xml");
    ASSERT_FALSE(skin.empty()) << "the build made no skin in its resources folder";
    ASSERT_TRUE(UIWizard::getInstance()->loadDescription(skin.c_str())) << UIWizard::getInstance()->getErrorText();
    // The program installs the marker window's opener at start-up.
    PMarkerDevice::setWindowOpener(&PMarkerWindow::openFor);
    PPool::setEditorOpener(&PPoolWindow::openFor);
    // The program loads the nudge strip's pictures at start-up.
    ASSERT_TRUE(PNudgePalette::loadResources());
    ProjectStudio studio;
    auto* device = new TTransportDevice;
    device->setLocators(TTime(TTimeDomain::seconds(), 4.0), TTime(TTimeDomain::seconds(), 9.0), 0);
    device->setCycle(true);
    {
        FRef<PArrangement> document = FRef<PArrangement>::adopt(new PArrangement(nullptr));
        MRoot* root = document->getRoot();
        root->setFlag(MEvent::kOthersLocked, false);
        root->setLength(20.0);
        addTrack(root, "Vocals", 2.0, 6.0);
        addTrack(root, "Drums", 0.0, 16.0);
        addTrack(root, "Bass", 1.0, 12.0);
        addTrack(root, "Pads", 4.0, 8.0);
        FDependencies::flushDeferred();
        document->clearModified();
        (void)studio.projects->setActiveRoot(root);

        auto* window = fCast<UWindow>(openProjectWindow(*document, 0));
        ASSERT_NE(window, nullptr);
        PArrangeController* unit = findArrangeController(window);
        ASSERT_NE(unit, nullptr);
        run(300);

        // The tool bar from the skin, with the window's tool group.
        CmArray bars;
        window->collectViews("UToolBar", bars);
        ASSERT_EQ(bars.getCount(), 1) << "the skin's \"ArrangeWinToolbar\" gives the window its tool bar";
        CmArray groups;
        window->collectViews("GToolGroup", groups);
        ASSERT_EQ(groups.getCount(), 1);
        auto* group = fCast<GToolGroup>(groups.at(0));
        ASSERT_EQ(group->countToolButtons(), 9);
        auto* select = fCast<GOptionToolButton>(group->getControlAt(0));
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->countOptions(), 3);
        const char* order[] = {"GSelectTool", "PRangeSelectTool", "PSplitTool", "PGlueTool", "PEraseTool",
                               "PZoomTool", "PMuteTool", "PTimeCurveTool", "PScrubTool"};
        for (int32_t i = 0; i < 9; ++i)
            EXPECT_TRUE(group->getToolAt(i) && group->getToolAt(i)->isKindOf(order[i])) << i;
        // The curve shapes without free painting; the tool starts drawing, and the second shape is a line.
        auto* curve = fCast<GOptionToolButton>(group->getControlAt(7));
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->countOptions(), 6);
        auto* curveTool = fCast<PTimeCurveTool>(curve->getTool());
        ASSERT_NE(curveTool, nullptr);
        EXPECT_EQ(curveTool->getMode(), PCurveTool::kDraw);
        curve->selectOption(1, false);
        EXPECT_EQ(curveTool->getMode(), PCurveTool::kLine);
        curve->selectOption(0, false);
        auto* listen = fCast<GMultiToolButton>(group->getControlAt(8));
        ASSERT_NE(listen, nullptr);
        ASSERT_EQ(listen->countTools(), 2);
        EXPECT_TRUE(listen->getToolAt(1)->isKindOf<PSpeakerTool>());
        CmArray palettes;
        window->collectViews("PNudgePalette", palettes);
        EXPECT_EQ(palettes.getCount(), 1) << "the nudge strip of the tool bar";
        for (const char* name : {"activateButton", "infoButton", "snapOnOff", "snapModeMenu", "scaleSnap",
                                 "inspectorButton", "poolButton"})
            EXPECT_NE(unit->getValue(name), nullptr) << name;
        // The snap type menu shows the project window's seven snap modes.
        auto* modes = fCast<UStringListValue>(unit->getValue("snapModeMenu"));
        ASSERT_NE(modes, nullptr);
        EXPECT_EQ(modes->getCount(), 7);

        // The range tool chosen in the group becomes the event area's tool; a range drawn over
        // two rows inside the cycle.
        PTrackViewList* area = unit->getTrackViewList();
        ASSERT_TRUE(group->selectTool("PRangeSelectTool"));
        run(50);
        ASSERT_NE(area->getTool(), nullptr);
        EXPECT_TRUE(area->getTool()->isKindOf<PRangeSelectTool>());
        auto at = [&](double seconds, int32_t row) {
            int32_t x = 0;
            area->timeToX(TTime(TTimeDomain::seconds(), seconds), x);
            const URect r = area->getRowAt(row)->getSize();
            return UPoint(x, (r.top + r.bottom) / 2);
        };
        {
            rectedit::HeldInput input;
            input.controller = &controller;
            controller.setMessageSource(&input);
            rectedit::gesture(controller, input.modifiers, area, at(5.0, 1), {at(6.0, 2), at(7.5, 2)});
            controller.setMessageSource(queue.get());
        }
        FDependencies::flushDeferred();
        auto* range = fCast<PRangeSelection>(area->getSelection());
        ASSERT_NE(range, nullptr);
        EXPECT_NEAR(range->getStart().getSeconds(), 5.0, 0.1);
        EXPECT_NEAR(range->getEnd().getSeconds(), 7.5, 0.1);
        int32_t left = 0, right = 0;
        EXPECT_TRUE(area->getCycleRange(left, right));
        EXPECT_LT(left, right);

        // With the range tool on a plain button there is no other range option to switch to.
        {
            FRef<GAction> toggle = FRef<GAction>::adopt(new GAction("Tool", "Toggle Range Selection"));
            FMessage query(FMessageId::kActionQueryState);
            (void)query.setObject("Action", toggle.get(), false);
            EXPECT_EQ(unit->handleMessage(query), 0);
        }

        // The record status below the column: the time left on the project folder's volume.
        auto folder = FRef<FNPath>::adopt(new FNPath(xtest::outputFolder().c_str(), FPath::kFolder));
        root->setProjectFolder(folder.get());
        unit->updateRecordInfo();
        EXPECT_EQ(std::string(unit->getRecordInfo()).rfind("Rec: 44100 Hz - 16 Bit - Max: ", 0), 0u)
            << unit->getRecordInfo();

        // The inspector: shown beside the column by its switch, gone again when switched off.
        unit->getInspectorShown().setUserValue(1);
        ASSERT_NE(unit->getInspector(), nullptr);
        EXPECT_EQ(unit->getInspector()->getParent(), unit->getFrame());
        run(200);
        EXPECT_TRUE(shoot("project-window-toolbar.png"));
        unit->getInspectorShown().setUserValue(0);
        EXPECT_EQ(unit->getInspector(), nullptr);

        // The project browser opens once, beside the project window, and its chosen objects become
        // the event area's selection.
        PArrangement::setEditorFactory(openProjectWindow);
        auto* browser = fCast<PArrExplorer>(document->createEditor(1));
        ASSERT_NE(browser, nullptr);
        run(100);
        EXPECT_EQ(document->createEditor(1), browser) << "the open browser comes to the front";
        EXPECT_EQ(countWindows("PArrExplorer"), 1);
        ASSERT_TRUE(group->selectTool("GSelectTool")) << "objects are chosen with the object tool";
        run(50);
        {
            MEvent* part = area->getRowAt(0)->getTrack()->getNode()->getEventAt(0);
            ASSERT_NE(part, nullptr);
            CmArray chosen;
            chosen.add(part);
            FMessage message("Select Objects");
            message.setObject("List", &chosen, false);
            EXPECT_EQ(unit->handleMessage(message), 1);
            EXPECT_TRUE(part->isSelected());
        }
        browser->close();
        PArrangement::setEditorFactory(nullptr);
        run(50);
        // Tracks without controls of their own show their name on the skin's track control colour,
        // and the column below the last row has that colour too.
        PTrackListEntry* last = unit->getTrackList()->entryAt(3);
        last->setSelected(false);
        run(200);
        auto shot = system->readPixels(frame.getFrameWindow());
        ASSERT_TRUE(shot);
        UColor back;
        ASSERT_TRUE(UScheme::getDefaultScheme()->findColor("trackControlBack", back));
        const uint32_t backRGB = (uint32_t(back.getRed8()) << 16) | (uint32_t(back.getGreen8()) << 8) | back.getBlue8();
        auto pixelAt = [&](UView* view, int32_t x, int32_t y) {
            UPoint p(x, y);
            view->localToScreen(p);
            return shot->getPixel(p.x, p.y) & 0xFFFFFFu;
        };
        PTrackControlList* column = unit->getTrackControlList();
        PTrackControls* controls = column->findControls(last);
        ASSERT_NE(controls, nullptr);
        const URect size = controls->getSize();
        EXPECT_EQ(pixelAt(controls, size.getWidth() - 8, size.getHeight() / 2), backRGB);
        int32_t namePixels = 0;
        for (int32_t y = 2; y < size.getHeight() - 2; ++y)
            for (int32_t x = 2; x < size.getWidth() / 2; ++x)
                namePixels += pixelAt(controls, x, y) != backRGB;
        EXPECT_GT(namePixels, 20) << "the track's name";
        EXPECT_EQ(pixelAt(column, 20, size.bottom + 40), backRGB) << "the column below the rows";

        // Each companion window opens once; asking again brings the same one to the front.
        for (int32_t kind : {PArrangeController::kPoolWindow, PArrangeController::kNotepadWindow, PArrangeController::kMasterTrackWindow,
                             PArrangeController::kMarkerWindow}) {
            CmObject* first = unit->openWindow(kind, true);
            EXPECT_NE(first, nullptr) << kind;
            run(50);
            EXPECT_EQ(unit->openWindow(kind, true), first) << kind;
        }
        EXPECT_EQ(countWindows("UTextEditorWindow"), 1);
        EXPECT_EQ(countWindows("PPoolWindow"), 1);
        EXPECT_EQ(unit->openWindow(3, true), nullptr);
        EXPECT_EQ(unit->openWindow(4, true), nullptr);
        run(100);

        window->close();
        run(50);
        FDependencies::flushDeferred();
    }
    PMarkerDevice::setWindowOpener(nullptr);
    PPool::setEditorOpener(nullptr);
    EXPECT_TRUE(PNudgePalette::releaseResources());
    device->release();
}

} // namespace
