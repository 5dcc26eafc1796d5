// "Browse Project" on a real X server (Xvfb): a small project's tree beside the listed folder's
// columns, written as a PNG screenshot.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/graphed/edit/gtreeviewer.h"
#include "frame/trees/gtree.h"
#include "platform/draw/drawsurface.h"
#include "project/parrexplorer.h"
#include "project/parrinformer.h"
#include "smallproject.h"
#include "support/x11frametest.h"

namespace {

class BrowserOnX11 : public xtest::X11FrameTest {
protected:
    BrowserOnX11() : X11FrameTest("Browser X11 Tests", "OxbeamXBrowser") {}
};

TEST_F(BrowserOnX11, BrowseProjectShowsTheTreeAndTheFolderColumns)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    ASSERT_TRUE(PArrInformer::registerDefaults());
    SmallProject project;
    auto* window = new PArrExplorer(project.root.get(), nullptr);
    window->show();
    PArrExplorerController* controller = window->getExplorerController();
    ASSERT_NE(controller, nullptr);
    run(100); // the project's pending change notices rebuild the tree first
    controller->loadTrackEntries();
    GTree* tree = controller->getInformer()->getTree();
    GTreeEntry* drums = tree->findEntry(project.drums);
    ASSERT_NE(drums, nullptr);
    controller->getTreeViewer()->updateLayout();
    controller->getTreeViewer()->selectEntry(drums, false, false);
    run(300);
    EXPECT_EQ(controller->getFolderViewer()->getRowCount(), 2);
    EXPECT_TRUE(shoot("browse-project.png"));
    EXPECT_TRUE(childrenDrawn(*window));
    window->close();
}

} // namespace
