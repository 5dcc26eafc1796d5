// The screen device: over a surface the caller gives (left alone afterwards), over a window's own
// pixels, for the desktop, and made by class name without any surface.
#include <gtest/gtest.h>

#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/uscreen.h"
#include "support/classtesting.h"
#include "windowtestsupport.h"

namespace {
class ScreenDevice : public WindowTest {};
} // namespace

TEST_F(ScreenDevice, DrawsOnWhatItIsGivenAndGivesBackOnlyWhatItTook)
{
    auto* view = new UView(URect(0, 0, 50, 40), "view");
    platform::DrawSurface given(50, 40);
    given.fillRect(given.getBounds(), 0xFFFFFF);
    auto* screen = new UScreen(view, &given);
    EXPECT_FALSE(screen->ownsSurface());
    EXPECT_EQ(view->getOwnDrawDevice(), screen); // the view draws through it
    screen->setBrush(UBrush(UColor(0x102030u)));
    screen->fillRect(URect(5, 5, 15, 15));
    screen->release();
    EXPECT_EQ(view->getOwnDrawDevice(), nullptr);
    EXPECT_TRUE(given.isValid());
    EXPECT_EQ(given.getPixel(10, 10) & 0xFFFFFF, 0x102030u);
    view->release();

    auto* desktopScreen = new UScreen(desktop);
    EXPECT_TRUE(desktopScreen->ownsSurface());
    ASSERT_NE(desktopScreen->getDC(), nullptr);
    EXPECT_EQ(desktopScreen->getDC()->getWidth(), UDesktop::getScreenBounds().getWidth());
    desktopScreen->release();
    EXPECT_EQ(desktop->getOwnDrawDevice(), nullptr);

    CmObject* made = classtesting::makeByName("UScreen", "UPhysicalDrawDevice");
    ASSERT_NE(made, nullptr);
    auto* bare = static_cast<UScreen*>(made);
    EXPECT_EQ(bare->getDC(), nullptr);
    bare->fillRect(URect(0, 0, 10, 10)); // nothing to draw on: no effect
    bare->release();
}
