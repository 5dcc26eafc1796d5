// The layout organizer panel: it follows the manager, and its buttons, keys and name edits.
#include "frame/gui/core/uwindowmanagerpanel.h"

#include <cstring>

#include "frame/base/fmessenger.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uwindowmanager.h"
#include "platform/draw/drawsurface.h"
#include "windowtestsupport.h"

namespace {

class UWindowManagerPanelTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        while (manager.getLayoutCount() > 0)
            manager.removeLayout(0);
        manager.enable();
    }
    void TearDown() override
    {
        FMessenger::dispatchMessages();
        manager.disable();
        WindowTest::TearDown();
    }
    UWindowManagerPanel* organizer() const
    {
        for (UWindow* window : desktop->getPanelPlane()->getWindows())
            if (window->isKindOf("UWindowManagerPanel"))
                return static_cast<UWindowManagerPanel*>(window);
        return nullptr;
    }
    UWindowManager& manager = UWindowManager::getInstance();
};

TEST_F(UWindowManagerPanelTest, OpensOnceFollowsTheListAndRemovesTheSelection)
{
    // "New" with no window of a known kind still adds an (empty) layout.
    ASSERT_EQ(manager.newLayout(), 0);
    ASSERT_EQ(manager.newLayout(), 1);
    ASSERT_TRUE(manager.openOrganizer());
    UWindowManagerPanel* panel = organizer();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(manager.openOrganizer());
    EXPECT_EQ(desktop->getPanelPlane()->countWindows(), 1);
    EXPECT_EQ(panel->getRowCount(), 2);
    EXPECT_EQ(panel->getSelection(), std::set<int32_t>{1}) << "the active layout's row";

    panel->onButton(UWindowManagerPanel::kNew);
    EXPECT_EQ(panel->getRowCount(), 3);
    EXPECT_EQ(panel->getEditingRow(), 2);
    EXPECT_TRUE(panel->onNameEdited(UWindowManagerPanel::kNameTagBase + 2, "Editing"));
    EXPECT_STREQ(manager.getLayoutName(2), "Editing");

    manager.newLayout(); // made elsewhere: the panel follows
    EXPECT_EQ(panel->getRowCount(), 4);

    // Several rows, the active one among them.
    panel->select(1);
    panel->select(3, true);
    ASSERT_EQ(manager.getActiveLayoutIndex(), 3);
    panel->onButton(UWindowManagerPanel::kRemove);
    EXPECT_EQ(manager.getLayoutCount(), 2);
    EXPECT_EQ(panel->getRowCount(), 2);
    EXPECT_EQ(manager.getActiveLayoutIndex(), -1);
    EXPECT_STREQ(manager.getLayoutName(1), "Editing");
}

TEST_F(UWindowManagerPanelTest, KeepOpenDecidesWhetherActivatingClosesAndSurvivesTheRestart)
{
    ASSERT_EQ(manager.newLayout(), 0);
    ASSERT_TRUE(manager.openOrganizer());
    UWindowManagerPanel* panel = organizer();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isKeepOpen());
    panel->setKeepOpen(true);
    panel->select(0);
    EXPECT_TRUE(panel->onListKey(UWindowManagerPanel::kReturnKey));
    FMessenger::dispatchMessages();
    ASSERT_EQ(organizer(), panel) << "kept open";
    EXPECT_FALSE(panel->onListKey(UWindowManagerPanel::kEscapeKey));
    FMessenger::dispatchMessages();
    ASSERT_EQ(organizer(), panel);

    panel->onButton(UWindowManagerPanel::kOk);
    FMessenger::dispatchMessages();
    EXPECT_EQ(organizer(), nullptr);

    ASSERT_TRUE(manager.openOrganizer());
    panel = organizer();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isKeepOpen()) << "the choice is a preference";
    panel->setKeepOpen(false);
    panel->select(0);
    panel->onButton(UWindowManagerPanel::kActivate);
    FMessenger::dispatchMessages();
    EXPECT_EQ(organizer(), nullptr);
}

TEST_F(UWindowManagerPanelTest, DrawsTheListAndTakesClicks)
{
    ASSERT_EQ(manager.newLayout(), 0);
    ASSERT_EQ(manager.newLayout(), 1);
    ASSERT_TRUE(manager.openOrganizer());
    UWindowManagerPanel* panel = organizer();
    ASSERT_NE(panel, nullptr);
    const auto paintAndRead = [panel](const UPoint& at) {
        URect all;
        panel->invalidate(panel->getBounds(all));
        panel->setDeferDrawing(false);
        panel->paint(false);
        return panel->getPixels()->getHandle()->getPixel(at.x, at.y) & 0xFFFFFF;
    };
    // The selected row (the active layout) is marked, the other one is not; the number column is
    // right-aligned, so the left end of a row's number cell stays empty.
    const URect selected = panel->getRowRect(1), other = panel->getRowRect(0);
    EXPECT_EQ(paintAndRead(UPoint(selected.left + 2, selected.top + 2)), 0x99B4D1u);
    EXPECT_EQ(paintAndRead(UPoint(other.left + 2, other.top + 2)), 0xFFFFFFu);
    EXPECT_EQ(other.getHeight(), UWindowManagerPanel::kRowHeight);
    EXPECT_EQ(other.getWidth(), UWindowManagerPanel::kNumberWidth + UWindowManagerPanel::kNameWidth);

    // Clicks: a row selects it, the check box switches keep-open, "New" adds a layout.
    panel->onMouseDown(UPoint(other.left + 40, other.top + 4));
    EXPECT_EQ(panel->getSelection(), std::set<int32_t>{0});
    EXPECT_EQ(paintAndRead(UPoint(other.left + 2, other.top + 2)), 0x99B4D1u);
    const bool keep = panel->isKeepOpen();
    const URect box = panel->getCheckBoxRect();
    panel->onMouseDown(UPoint(box.left + 2, box.top + 2));
    EXPECT_NE(panel->isKeepOpen(), keep);
    const URect add = panel->getButtonRect(UWindowManagerPanel::kNew);
    ASSERT_FALSE(add.isEmpty());
    EXPECT_FALSE(add.overlaps(panel->getButtonRect(UWindowManagerPanel::kActivate)));
    panel->onMouseDown(UPoint(add.left + 5, add.top + 5));
    EXPECT_EQ(manager.getLayoutCount(), 3);
    EXPECT_EQ(panel->getRowCount(), 3);
    // Everything lies inside the panel.
    URect bounds;
    panel->getBounds(bounds);
    EXPECT_TRUE(bounds.rectInside(panel->getButtonRect(UWindowManagerPanel::kNew)));
}

} // namespace
