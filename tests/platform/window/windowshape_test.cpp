// Window outlines and frames on the headless layer: a shaped top-level window lets points outside
// its outline through to the window behind, and giving the outline back restores the rectangle.
#include <gtest/gtest.h>

#include "platform/window/windowsystem.h"

using platform::PixelRect;
using platform::WindowDesc;

TEST(WindowShape, PointsOutsideTheOutlineReachTheWindowBehind)
{
    auto system = platform::WindowSystem::createHeadless();
    WindowDesc back;
    back.rect = {0, 0, 200, 200};
    const auto behind = system->createWindow(back);
    WindowDesc front;
    front.rect = {50, 50, 150, 150};
    const auto shaped = system->createWindow(front);
    system->showWindow(behind, true);
    system->showWindow(shaped, true);
    system->bringToTop(shaped);
    ASSERT_EQ(system->windowFromPoint(55, 55), shaped);

    // Only the lower right quarter remains.
    const std::vector<PixelRect> outline = {{50, 50, 100, 100}};
    ASSERT_TRUE(system->setWindowShape(shaped, &outline));
    std::vector<PixelRect> read;
    EXPECT_TRUE(system->getWindowShape(shaped, read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(system->windowFromPoint(55, 55), behind);
    EXPECT_EQ(system->windowFromPoint(120, 120), shaped);

    ASSERT_TRUE(system->setWindowShape(shaped, nullptr));
    EXPECT_FALSE(system->getWindowShape(shaped, read));
    EXPECT_EQ(system->windowFromPoint(55, 55), shaped);

    // Frames belong to top-level windows only.
    EXPECT_TRUE(system->isDecorated(shaped));
    EXPECT_TRUE(system->setDecorated(shaped, false));
    EXPECT_FALSE(system->isDecorated(shaped));
    WindowDesc child;
    child.kind = platform::WindowKind::Child;
    child.parent = shaped;
    child.rect = {0, 0, 10, 10};
    EXPECT_FALSE(system->setDecorated(system->createWindow(child), false));
}
