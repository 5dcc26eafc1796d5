// A folder's row in the event area on a real X server (Xvfb), in the program's skin: the folder's
// controls in the track column and, in its row, miniatures of the parts of its tracks, one row of
// boxes per track, beside the tracks' own rows. Written as a PNG screenshot.
#include <gtest/gtest.h>

#include "engine/meditcontext.h"
#include "engine/mfolderdataevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fdependencies.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/uresourcefiles.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/skins/uiwizard.h"
#include "platform/draw/drawsurface.h"
#include "project/ptrackcontrollist.h"
#include "support/x11frametest.h"
#include "timeedit/editors/meventimage.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/mfolderdataimage.h"
#include "timeedit/rows/pfoldertrackcontroller.h"
#include "timeedit/rows/pfoldertrackview.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"

namespace {

class FolderRowOnX11 : public xtest::X11ShownFrameTest {
protected:
    FolderRowOnX11() : X11ShownFrameTest("Folder Row X11 Tests", "OxbeamXFolderRow") {}
    void SetUp() override
    {
        X11ShownFrameTest::SetUp();
        UScheme::getDefaultScheme()->exportMetrics(savedMetrics, true);
    }
    void TearDown() override
    {
        UIWizard::getInstance()->setDescription(nullptr);
        UScheme::getDefaultScheme()->applyDescription(savedMetrics);
        UScheme::getDefaultScheme()->resetToSystem();
        X11ShownFrameTest::TearDown();
    }
    USchemeDescription savedMetrics;
};

TEST_F(FolderRowOnX11, FolderRowShowsTheMiniaturesOfItsTracksParts)
{
    const std::string skin = findResourceFile("skin/skin.xml");
    ASSERT_FALSE(skin.empty()) << "the build made no skin in its resources folder";
    ASSERT_TRUE(UIWizard::getInstance()->loadDescription(skin.c_str())) << UIWizard::getInstance()->getErrorText();
    ASSERT_TRUE(PFolderTrackController::registerComponents());
    ASSERT_TRUE(PFolderTrackView::registerComponents());
    PTrackView::setSeparatorsEnabled(true);
    PTimeView::setGridVisible(true);
    {
        TrackListProject project;
        MTrackEvent* vocals = project.addTrack("Vocals");
        MFolderTrack* drums = project.addFolder("Drums");
        MTrackEvent* kick = project.addTrack("Kick", drums->getNode());
        MTrackEvent* snare = project.addTrack("Snare", drums->getNode());
        MTrackEvent* hats = project.addTrack("Hats", drums->getNode());
        TrackListProject::addPart(vocals, 2.0, 6.0);
        TrackListProject::addPart(kick, 1.0, 7.0);
        TrackListProject::addPart(snare, 2.0, 5.0)->getAttributes().setInt64(MEventImage::kColorId, 0xD04A3A);
        TrackListProject::addPart(hats, 1.5, 6.0);
        TrackListProject::addPart(kick, 11.0, 6.0);
        TrackListProject::addPart(hats, 12.0, 4.0)->getAttributes().setInt64(MEventImage::kColorId, 0x3A7AD0);
        PTrackList& list = project.list();
        list.rebuild();
        ASSERT_EQ(project.rows(), "Vocals Drums Kick Snare Hats");
        list.findEntry(drums)->setHeight(60);
        FDependencies::flushDeferred();

        auto* window = new UDocWindow(URect(20, 20, 620, 300), 0x1 | 0x4 | 0x8, "Project");
        auto* column = new PTrackControlList(URect(160, 240), &list);
        column->setScale(list.getScale());
        window->addView(new UScrollView(URect(0, 24, 160, 264), 0, column, 0));
        FRef<PTimeScale> scale = fAdopt(new PTimeScale);
        auto context = fAdopt<MContext>(new MEditContext(project.root.get()));
        auto* area = new PTrackViewList(&list, context.get());
        area->setSize(URect(0, 0, 436, 240), false);
        area->setTimeScale(scale.get());
        PFolderTrackView* folderRow = nullptr;
        for (int32_t i = 0; i < area->countRows(); ++i) {
            PTrackView* row = area->getRowAt(i);
            row->setSize(URect(0, row->getSize().top, 436, row->getSize().bottom), false);
            if (auto* folder = fCast<PFolderTrackView>(row))
                folderRow = folder;
            else
                row->setEventImage(new MEventImage(row));
        }
        ASSERT_NE(folderRow, nullptr);
        EXPECT_TRUE(fCast<MFolderDataImage>(folderRow->getEventImage()) != nullptr);
        window->addView(new UScrollView(URect(164, 24, 600, 264), 0, area, 0));
        window->show();
        run(300);
        EXPECT_EQ(area->countRows(), 5);
        EXPECT_EQ(column->getViewCount(), 5);
        EXPECT_TRUE(shoot("folderrow.png"));
        EXPECT_TRUE(childrenDrawn(*window));
        window->close();
        run(50);
    }
    PTimeView::setGridVisible(false);
    PTrackView::setSeparatorsEnabled(false);
}

} // namespace
