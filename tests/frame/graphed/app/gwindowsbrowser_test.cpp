// The windows browser on the headless layer: it lists the open windows (owned ones below their
// owner) and follows the desktop, and its commands minimise, restore and close the selected
// windows or all of them; its window keeps its place in the settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/base/fdefaultpool.h"
#include "frame/base/fdefaults.h"
#include "frame/base/fref.h"
#include "frame/graphed/app/gwindowsbrowser.h"
#include "frame/trees/gtree.h"
#include "frame/graphed/edit/gtreeview.h"
#include "frame/graphed/edit/gtreeviewer.h"
#include "frame/gui/core/framelayertestsupport.h"
#include "frame/gui/core/umenubar.h"
#include "frame/gui/core/uwindowmenu.h"
#include "collect/cmlinkedlist.h"
#include "frame/values/ustringvalue.h"

namespace {
class WindowsBrowser : public FrameOnLayerTest {
protected:
    WindowsBrowser() : FrameOnLayerTest("Windows Browser Test") {}

    // The tree's texts below the root, depth first, indented by depth.
    static std::vector<std::string> listed(GWindowsInformer& informer)
    {
        std::vector<std::string> texts;
        for (GTreeIterator it(informer.getTree(), GTreeIterator::kRecursive | 1); !it.isDone();) {
            GTreeEntry* entry = it.next();
            if (entry == informer.getTree()->getRoot())
                continue;
            size_t depth = 0;
            for (GTreeEntry* up = entry->getParent(); up && up != informer.getTree()->getRoot(); up = up->getParent())
                ++depth;
            texts.push_back(std::string(depth * 2, ' ') +
                            (informer.getText(entry->getDataObject()) ? informer.getText(entry->getDataObject()) : "?"));
        }
        return texts;
    }
    static void select(GWindowsBrowserView& view, UWindow* window)
    {
        GTreeViewer* viewer = view.getTreeView()->getTreeViewer();
        viewer->selectEntry(view.getInformer()->getTree()->findEntry(window), true, false);
    }
};
} // namespace

TEST_F(WindowsBrowser, ListsTheOpenWindowsAndFollowsTheDesktop)
{
    UDocWindow* song = open(URect(10, 10, 200, 200), "Song");
    UDocWindow* mixer = open(URect(30, 30, 220, 220), "Mixer");
    auto* editor = new UDocWindow(URect(50, 50, 150, 150), 0x1 | 0x4 | 0x8, "Key Editor");
    song->addChildWindow(editor);
    editor->show();

    auto* browser = new GWindowsBrowserWindow(); // shows itself
    GWindowsInformer& informer = *browser->getBrowserView()->getInformer();
    std::vector<std::string> texts = listed(informer);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Song"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "  Key Editor"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Mixer"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Windows"), texts.end());

    // A window that opens or closes while the browser is open changes the tree at once.
    UDocWindow* notes = open(URect(60, 60, 160, 160), "Notes");
    texts = listed(informer);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Notes"), texts.end());
    mixer->onCloseRequest();
    texts = listed(informer);
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Mixer"), texts.end());
    (void)notes;
    browser->onCloseRequest();
}

TEST_F(WindowsBrowser, CommandsReachTheSelectedWindowsOrAllOfThem)
{
    UDocWindow* song = open(URect(10, 10, 200, 200), "Song");
    UDocWindow* mixer = open(URect(30, 30, 220, 220), "Mixer");
    auto* editor = new UDocWindow(URect(50, 50, 150, 150), 0x1 | 0x4 | 0x8, "Key Editor");
    song->addChildWindow(editor);
    editor->show();
    auto* browser = new GWindowsBrowserWindow();
    GWindowsBrowserView& view = *browser->getBrowserView();

    // Nothing selected: nothing happens.
    view.runCommand(GWindowsBrowserView::kMinimizeTag);
    EXPECT_FALSE(song->isMinimized());

    // Selected: only the chosen window; cascaded, the windows it owns follow it.
    select(view, song);
    view.runCommand(GWindowsBrowserView::kMinimizeTag);
    EXPECT_TRUE(song->isMinimized());
    EXPECT_FALSE(editor->isMinimized());
    view.getModeValue()->setValue(GWindowsBrowserView::kCascaded);
    select(view, song);
    view.runCommand(GWindowsBrowserView::kRestoreTag);
    EXPECT_FALSE(song->isMinimized());
    select(view, song);
    view.runCommand(GWindowsBrowserView::kMinimizeTag);
    EXPECT_TRUE(editor->isMinimized());

    // All: every window of the tree, owned ones included.
    view.getModeValue()->setValue(GWindowsBrowserView::kAll);
    view.runCommand(GWindowsBrowserView::kRestoreTag);
    EXPECT_FALSE(song->isMinimized());
    EXPECT_FALSE(editor->isMinimized());
    EXPECT_FALSE(mixer->isMinimized());

    // Closing the selected window closes the windows it owns along with it.
    FRef<UWindow> heldSong = fRetain<UWindow>(song);
    FRef<UWindow> heldEditor = fRetain<UWindow>(editor);
    view.getModeValue()->setValue(GWindowsBrowserView::kSelected);
    select(view, song);
    view.runCommand(GWindowsBrowserView::kCloseTag);
    EXPECT_EQ(desktop->findWindowWithName("Song"), nullptr);
    EXPECT_EQ(desktop->findWindowWithName("Key Editor"), nullptr);
    EXPECT_NE(desktop->findWindowWithName("Mixer"), nullptr);
    EXPECT_EQ(view.getInformer()->getTree()->findEntry(song), nullptr);
    browser->onCloseRequest();
}

TEST_F(WindowsBrowser, TheWindowKeepsItsPlaceAndSizeBetweenOpenings)
{
    FDefaults* section = FDefaultPool::get()->getSection(GWindowsBrowserWindow::kSection, 0, true);
    section->setDefaultInt("XPos", -1);
    auto* first = new GWindowsBrowserWindow();
    UPoint client;
    first->getClientSize(client);
    EXPECT_EQ(client.x, 350);
    first->setPosition(UPoint(120, 90));
    first->setClientSize(UPoint(400, 380));
    first->onCloseRequest();
    EXPECT_EQ(section->getInt("XPos"), 120);
    EXPECT_EQ(section->getInt("YPos"), 90);
    EXPECT_EQ(section->getInt("Width"), 400);

    auto* second = new GWindowsBrowserWindow();
    UPoint where;
    second->getPosition(where);
    second->getClientSize(client);
    EXPECT_EQ(where.x, 120);
    EXPECT_EQ(where.y, 90);
    EXPECT_EQ(client.x, 400);
    EXPECT_EQ(client.y, 380);
    second->onCloseRequest();
}

namespace {
class WindowsBrowserFromTheMenu : public WindowTest {};
} // namespace

TEST_F(WindowsBrowserFromTheMenu, WindowsOpensOneBrowserAndThenBringsItForward)
{
    auto bar = FRef<UMenuBar>::adopt(new UMenuBar);
    ASSERT_TRUE(UWindowMenu::createWindowMenu(bar.get(), false));
    UWindowMenu* menu = UWindowMenu::find(bar.get());
    ASSERT_TRUE(menu->runCommand(UWindowMenu::kBrowserTag));
    UWindow* browser = desktop->findWindow("GWindowsBrowserWindow", nullptr);
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(menu->runCommand(UWindowMenu::kBrowserTag));
    CmLinkedList found;
    desktop->collectWindows("GWindowsBrowserWindow", found);
    EXPECT_EQ(found.getCount(), 1);
    EXPECT_EQ(found.at(0), browser);
}
