// The explorer on a real X server (Xvfb): a tree of folders expanded two levels deep beside the
// listed folder's columns under its title bar, written as a PNG screenshot.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/graphed/edit/gtreeview.h"
#include "frame/gui/core/udocwindow.h"
#include "platform/draw/drawsurface.h"
#include "support/x11frametest.h"
#include "treeexplorer.h"

namespace {

class TreesOnX11 : public xtest::X11FrameTest {
protected:
    TreesOnX11() : X11FrameTest("Trees X11 Tests", "OxbeamXTrees") {}
};

TEST_F(TreesOnX11, TheExplorerShowsAnExpandedTreeAndTheFolderColumns)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    treeexplorer::Model model;
    auto* window = new UDocWindow(URect(20, 20, 620, 340), UWindow::kResizable, "Explorer");
    auto* explorer = new GExplorerView(URect(0, 0, 600, 320), model.informer, "Folders", true, 230, 18);
    window->addView(explorer);
    window->show();
    GTreeViewer* tree = explorer->getTreeView()->getTreeViewer();
    GFolderViewer* folder = explorer->getFolderView()->getFolderViewer();
    model.tree->setExpanded(model.find("Loops")->getParent(), true);
    tree->selectEntry(model.find("Audio"), false, false);
    tree->updateLayout();
    GTreeRowInfo kick;
    kick.entry = model.find("Kick");
    ASSERT_TRUE(folder->findRow(kick));
    folder->showAndSelectRow(kick, false);
    run(300);
    EXPECT_EQ(folder->getRowCount(), 3);
    EXPECT_STREQ(explorer->getTitleView()->getName(), "Project\\Audio");
    EXPECT_TRUE(shoot("tree-explorer.png"));
    EXPECT_TRUE(childrenDrawn(*window));
    window->close();
}

} // namespace
