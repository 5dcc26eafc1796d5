// The project window on a real X server (Xvfb): a project with several tracks and parts opened in
// its window, written as a PNG screenshot.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mpartevent.h"
#include "engine/mpartnode.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fref.h"
#include "frame/gui/core/uwindow.h"
#include "project/parrange.h"
#include "project/parrwind.h"
#include "project/parrwindow.h"
#include "project/projectstudio.h"
#include "support/x11frametest.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "timeedit/tracklistfixture.h"

namespace {

class ProjectWindowOnX11 : public xtest::X11ShownFrameTest {
protected:
    ProjectWindowOnX11() : X11ShownFrameTest("Project Window X11 Tests", "OxbeamXProjectWindow") {}
};

void projectWindowAddPart(MTrackEvent* track, const char* name, double start, double length)
{
    auto* part = new MPartEvent;
    part->setName(name);
    part->setStart(start);
    part->setLength(length);
    auto* node = new MPartNode(name);
    part->setNode(node);
    node->release();
    TrackListProject::append(track->getNode(), part);
}

MTrackEvent* projectWindowAddTrack(MRoot* root, const char* name)
{
    auto* content = new MListNode(name);
    auto* track = new MTrackEvent(content, new MTrack);
    content->release();
    track->getTrack()->release();
    track->setName(name);
    TrackListProject::append(root->getNode(), track);
    return track;
}

TEST_F(ProjectWindowOnX11, AProjectWithTracksAndPartsOpensInItsWindow)
{
    ProjectStudio studio;
    {
        FRef<PArrangement> document = FRef<PArrangement>::adopt(new PArrangement(nullptr));
        MRoot* root = document->getRoot();
        root->setFlag(MEvent::kOthersLocked, false);
        root->setLength(20.0); // the window shows the whole project
        MTrackEvent* vocals = projectWindowAddTrack(root, "Vocals");
        MTrackEvent* drums = projectWindowAddTrack(root, "Drums");
        MTrackEvent* bass = projectWindowAddTrack(root, "Bass");
        MTrackEvent* pads = projectWindowAddTrack(root, "Pads");
        projectWindowAddPart(vocals, "Verse", 2.0, 6.0);
        projectWindowAddPart(vocals, "Chorus", 10.0, 5.0);
        projectWindowAddPart(drums, "Beat", 0.0, 16.0);
        projectWindowAddPart(bass, "Line", 1.0, 12.0);
        projectWindowAddPart(pads, "Pad", 4.0, 8.0);
        FDependencies::flushDeferred();
        document->clearModified();

        auto* window = fCast<UWindow>(openProjectWindow(*document, 0));
        ASSERT_NE(window, nullptr);
        PArrangeController* unit = findArrangeController(window);
        ASSERT_NE(unit, nullptr);
        run(500);
        ASSERT_NE(unit->getTrackViewList(), nullptr);
        EXPECT_EQ(unit->getTrackViewList()->countRows(), 4);

        system->presentAll();
        auto shot = system->readPixels(frame.getFrameWindow());
        ASSERT_TRUE(shot);
        const auto png = xtest::outputFolder() / "project-window.png";
        EXPECT_TRUE(shot->writePng(png.c_str()));
        EXPECT_GT(std::filesystem::file_size(png), 1000u);

        EXPECT_TRUE(unit->canClose()) << "an unchanged project closes without a question";
        window->close();
        run(50);
    }
}

} // namespace
