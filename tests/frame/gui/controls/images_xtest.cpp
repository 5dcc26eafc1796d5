// Image views on a real X server (Xvfb): a document window shows a picture plain, keyed, blended,
// stretched, tiled, rotated and animated over a checkered background; the server's pixels are read
// back and the window is written as a PNG screenshot for a person to look at.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <filesystem>

#include "frame/base/fdefaultpool.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/ubitmapresource.h"
#include "frame/gui/controls/uimage.h"
#include "frame/gui/core/uanimatedbitmap.h"
#include "frame/gui/core/uanimation.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udocwindow.h"
#include "frame/gui/core/ufilmstrip.h"
#include "frame/gui/core/uframewindow.h"
#include "frame/gui/core/ulayerqueue.h"
#include "platform/draw/drawsurface.h"
#include "platform/registry/registry.h"
#include "platform/window/windowsystem.h"
#include "platform/window/x11display.h"
#include "support/x11frametest.h"
#include "support/xtestsupport.h"

namespace {

constexpr uint32_t kKey = 0xFF00FF;

// 40 x 40: a yellow disc with a blue border on the key colour.
UBitmap* badge()
{
    auto* b = new UBitmap(UPoint(40, 40));
    platform::DrawSurface* s = b->getHandle();
    s->fillRect({0, 0, 40, 40}, kKey);
    s->setPen(platform::DrawPen{platform::PenStyle::Solid, 3, 0x2050C0});
    s->setBrush(platform::DrawBrush{false, 0xF0C020});
    s->ellipse({4, 4, 36, 36});
    s->fillRect({18, 8, 22, 32}, 0xC03020);
    return b;
}

// 16 x 16 light and dark grey squares.
UBitmap* checker()
{
    auto* b = new UBitmap(UPoint(16, 16));
    platform::DrawSurface* s = b->getHandle();
    s->fillRect({0, 0, 16, 16}, 0xD8D8D8);
    s->fillRect({0, 0, 8, 8}, 0x989898);
    s->fillRect({8, 8, 16, 16}, 0x989898);
    return b;
}

class ImagesOnX11 : public xtest::X11FrameTest {
protected:
    ImagesOnX11() : X11FrameTest("Image X11 Tests", "OxbeamXImages") {}

    // A point of a view as the X server shows it in the frame window.
    uint32_t serverPixel(const UView* view, int32_t x, int32_t y)
    {
        UPoint p(x, y);
        view->localToScreen(p);
        const platform::PixelRect f = system->getWindowRect(frame.getFrameWindow());
        Display* peer = XOpenDisplay(xtest::displayName().c_str());
        if (!peer)
            return 0xFFFFFFFF;
        XSync(peer, False);
        XImage* image = XGetImage(peer, platform::x11WindowId(*system, frame.getFrameWindow()), p.x - f.left,
                                  p.y - f.top, 1, 1, AllPlanes, ZPixmap);
        const uint32_t pixel = image ? static_cast<uint32_t>(XGetPixel(image, 0, 0) & 0xFFFFFF) : 0xFFFFFFFF;
        if (image)
            XDestroyImage(image);
        XCloseDisplay(peer);
        return pixel;
    }
};

TEST_F(ImagesOnX11, EveryDrawingModeShowsInAWindow)
{
    ASSERT_TRUE(frame.create(*system, UDesktop::getScreenBounds()));
    ASSERT_TRUE(frame.show());
    auto* window = new UDocWindow(URect(20, 20, 620, 220), UWindow::kResizable, "Pictures");
    FRef<UBitmap> picture = FRef<UBitmap>::adopt(badge());
    FRef<UBitmap> tile = FRef<UBitmap>::adopt(checker());

    auto* background = new URepeatedImage(URect(0, 0, 600, 200), tile.get(), 3);
    window->addView(background);
    // Plain, then keyed by the scheme's colour (mode 3).
    auto* plain = new UImage(URect(10, 10, 0, 0), picture.get());
    window->addView(plain);
    UBitmap::setSchemeTransparentColor(UColor(kKey));
    auto* keyed = new UImage(URect(60, 10, 0, 0), picture.get());
    keyed->setMode(UBitmap::kTransparentMode);
    window->addView(keyed);
    // Blended at half opacity through a 32-bit picture made from it.
    FRef<UDIBitmap> glass = FRef<UDIBitmap>::adopt(new UDIBitmap(UPoint(40, 40), 32));
    glass->copyFromBitmap(picture.get(), URect(0, 0, 40, 40), URect(0, 0, 40, 40), UBitmap::kCopyMode);
    glass->setTransparentColor(kKey);
    glass->setDrawAlpha(128);
    auto* blended = new UImage(URect(110, 10, 0, 0), glass.get());
    window->addView(blended);
    // Stretched to twice the size, keyed.
    auto* scaled = new UScaledImage(URect(160, 10, 240, 90), picture.get());
    scaled->setMode(UBitmap::kTransparentMode);
    window->addView(scaled);
    // Tiled in rows and columns.
    auto* tiled = createImageView(URect(250, 10, 350, 90), picture.get(), 2);
    window->addView(tiled);
    // Turned by 0.8 radians through its animated bitmap.
    FRef<UAnimatedBitmap> turning = FRef<UAnimatedBitmap>::adopt(new UAnimatedBitmap(picture.get()));
    FRef<UAnimation> rotate = FRef<UAnimation>::adopt(createBuiltInAnimation("rotate", nullptr, turning.get()));
    rotate->prepare();
    for (int i = 0; i < 8; ++i)
        rotate->step();
    turning->setAnimation(rotate.get());
    auto* rotated = new UImage(URect(360, 10, 0, 0), turning.get());
    window->addView(rotated);
    // The shipped busy indicator, animated and keyed, centred in its view.
    FRef<UBitmapResource> busyPicture = FRef<UBitmapResource>::adopt(new UBitmapResource(100));
    busyPicture->setTransparentColor(kKey);
    FRef<UFilmStrip> busy = FRef<UFilmStrip>::adopt(new UFilmStrip(busyPicture.get(), 6, UFilmStrip::kVertical, 100, 0));
    auto* animated = createImageView(URect(410, 10, 450, 50), busy.get(), UImage::kAnimated);
    window->addView(animated);

    window->show();
    ASSERT_NE(window->getLayerWindow(), 0);
    run(400);

    EXPECT_EQ(serverPixel(plain, 1, 1), kKey);
    EXPECT_EQ(serverPixel(plain, 20, 20), 0xC03020u);
    EXPECT_NE(serverPixel(keyed, 1, 1), kKey); // the checker shows through
    EXPECT_EQ(serverPixel(keyed, 20, 20), 0xC03020u);
    EXPECT_EQ(serverPixel(scaled, 40, 40), 0xC03020u);
    EXPECT_EQ(serverPixel(tiled, 60, 60), serverPixel(tiled, 20, 20));
    const uint32_t half = serverPixel(blended, 20, 20);
    EXPECT_NE(half, 0xC03020u);
    EXPECT_GT(half >> 16, 0x60u);
    EXPECT_TRUE(static_cast<UAnimatedImage*>(animated)->getAnimation()->isRunning());

    auto shot = system->readPixels(frame.getFrameWindow());
    ASSERT_TRUE(shot);
    const auto png = xtest::outputFolder() / "image-views.png";
    EXPECT_TRUE(shot->writePng(png.c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 100u);

    turning->setAnimation(nullptr);
    UBitmap::setSchemeTransparentColor(UColor(1));
}

} // namespace
