// Image views in a view tree painted into a bitmap: plain, scaled, tiled and animated pictures, the
// bitmap list, the views made for the skin's image kinds, and mouse messages to a receiver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/gui/controls/ubitmaptiling.h"
#include "frame/gui/controls/uimage.h"
#include "frame/gui/core/picturetestsupport.h"
#include "frame/gui/core/uanimatedbitmap.h"
#include "frame/gui/core/uanimation.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ufilmstrip.h"
#include "frame/gui/core/viewtestsupport.h"

namespace {

constexpr uint32_t kImageBack = 0x202020;

// A 10 x 10 picture whose pixel (x, y) is (x * 20, y * 20, 0): every place tells where it came from.
UBitmap* gradient()
{
    auto* b = new UBitmap(UPoint(10, 10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            b->getHandle()->setPixel(x, y, uint32_t(x * 20) << 16 | uint32_t(y * 20) << 8);
    return b;
}
uint32_t gradientAt(int x, int y) { return uint32_t(x * 20) << 16 | uint32_t(y * 20) << 8; }

// Counts how often it is drawn.
struct CountingBitmap : UBitmap {
    int draws = 0;
    CountingBitmap() : UBitmap(UPoint(10, 10)) {}
    bool draw(UPhysicalDrawDevice* device, const URect& source, const URect& dest, int16_t mode) override
    {
        ++draws;
        return UBitmap::draw(device, source, dest, mode);
    }
};

// Paints the canvas's view tree after adding the view to it.
void paint(PortCanvas& canvas, UView* view)
{
    canvas.view->addView(view);
    canvas.view->drawView(URect(0, 0, canvas.bitmap->getWidth(), canvas.bitmap->getHeight()));
}

TEST(ImageView, APlainImageShowsItsPictureUnscaledAtItsCorner)
{
    FRef<UBitmap> picture = FRef<UBitmap>::adopt(gradient());
    auto* image = new UImage(URect(10, 10, 10, 10), picture.get());
    EXPECT_TRUE(image->getSize().isEqual(URect(10, 10, 20, 20))); // the picture's size
    EXPECT_EQ(picture->getRetainCount(), 2);
    PortCanvas canvas(30, 30, kImageBack);
    paint(canvas, image);
    EXPECT_EQ(canvas.pixel(10, 10), gradientAt(0, 0));
    EXPECT_EQ(canvas.pixel(19, 15), gradientAt(9, 5));
    EXPECT_EQ(canvas.pixel(20, 20), kImageBack);

    auto* wide = new UImage(URect(0, 0, 25, 0), picture.get());
    EXPECT_TRUE(wide->getSize().isEqual(URect(0, 0, 25, 10)));
    PortCanvas part(30, 30, kImageBack);
    paint(part, wide);
    EXPECT_EQ(part.pixel(22, 2), kImageBack); // outside the picture the image paints nothing
    // An update that misses the picture draws nothing and still succeeds.
    EXPECT_TRUE(wide->drawFrame(URect(12, 0, 25, 10)));
}

TEST(ImageView, TheBitmapListAndTheShownBitmap)
{
    FRef<UBitmap> a = FRef<UBitmap>::adopt(new UBitmap(UPoint(32, 16)));
    FRef<UBitmap> b = FRef<UBitmap>::adopt(new UBitmap(UPoint(4, 4)));
    auto* window = new TestWindow(URect(0, 0, 100, 100));
    auto* image = new UImage(URect(10, 10, 10, 10), a.get());
    window->addView(image);
    EXPECT_TRUE(image->getSize().isEqual(URect(10, 10, 42, 26)));
    image->addBitmap(b.get());
    EXPECT_EQ(image->getBitmap(), a.get());
    window->invalidated.clear();
    image->select(1);
    EXPECT_EQ(image->getBitmap(), b.get());
    EXPECT_FALSE(window->invalidated.empty());
    window->invalidated.clear();
    image->select(7);
    EXPECT_EQ(image->getBitmap(), nullptr);
    EXPECT_FALSE(window->invalidated.empty());
    EXPECT_FALSE(image->drawFrame(URect(0, 0, 32, 16)));

    image->select(0);
    image->setBitmap(nullptr); // drops the shown bitmap only
    EXPECT_EQ(image->getBitmap(), nullptr);
    EXPECT_EQ(image->getBitmapCount(), 1);
    EXPECT_EQ(a->getRetainCount(), 1);
    image->setBitmap(a.get());
    EXPECT_EQ(image->getBitmap(), a.get());
    EXPECT_EQ(image->getBitmapCount(), 2);
    image->addResourceBitmap(100);
    EXPECT_EQ(image->getBitmapCount(), 3);
    window->release();
    EXPECT_EQ(a->getRetainCount(), 1);
    EXPECT_EQ(b->getRetainCount(), 1);

    auto* fromIds = new UImage(URect(0, 0, 16, 16), 100, 2);
    EXPECT_EQ(fromIds->getBitmapCount(), 2);
    EXPECT_EQ(fromIds->getBitmap()->getHeight(), 96);
    fromIds->release();
}

TEST(ImageView, AScaledImageStretchesOverItsView)
{
    FRef<UBitmap> picture = FRef<UBitmap>::adopt(gradient());
    auto* image = new UScaledImage(URect(0, 0, 20, 30), picture.get());
    PortCanvas canvas(20, 30, kImageBack);
    paint(canvas, image);
    EXPECT_EQ(canvas.pixel(0, 0), gradientAt(0, 0));
    EXPECT_EQ(canvas.pixel(19, 29), gradientAt(9, 9));
    EXPECT_EQ(canvas.pixel(3, 3), gradientAt(1, 1));
}

TEST(ImageView, RepeatedImagesTileRowsAndColumnsOrOneColumn)
{
    FRef<UBitmap> picture = FRef<UBitmap>::adopt(gradient());
    auto* tiled = new URepeatedImage(URect(0, 0, 25, 25), picture.get(), 3);
    PortCanvas canvas(25, 25, kImageBack);
    paint(canvas, tiled);
    for (int x : {0, 10, 20})
        EXPECT_EQ(canvas.pixel(x, 0), gradientAt(0, 0)) << x;
    EXPECT_EQ(canvas.pixel(24, 24), gradientAt(4, 4)); // the cut corner piece
    EXPECT_EQ(canvas.pixel(13, 17), gradientAt(3, 7));

    auto* column = new URepeatedImage(URect(0, 0, 25, 25), picture.get(), 0);
    PortCanvas down(25, 25, kImageBack);
    paint(down, column);
    EXPECT_EQ(down.pixel(5, 22), gradientAt(5, 2));
    EXPECT_EQ(down.pixel(12, 5), kImageBack);
}

TEST(ImageView, TilingStepsOverCopiesOutsideTheClip)
{
    struct Case {
        URect clip;
        int draws;
    } const cases[] = {
        {URect(0, 0, 25, 10), 3},  // copies at 0 and 10, a 5-pixel piece at 20
        {URect(12, 0, 18, 10), 1}, // only the copy at 10 reaches it
        {URect(21, 0, 25, 10), 1}, // only the piece
    };
    for (const Case& c : cases) {
        PortCanvas canvas(25, 10, kImageBack);
        FRef<CountingBitmap> tile = FRef<CountingBitmap>::adopt(new CountingBitmap);
        UDrawPort port(canvas.view);
        drawBitmapTiledX(&port, tile.get(), URect(0, 0, 25, 10), c.clip);
        EXPECT_EQ(tile->draws, c.draws) << c.clip.left;
    }
    PortCanvas canvas(25, 25, kImageBack);
    FRef<CountingBitmap> tile = FRef<CountingBitmap>::adopt(new CountingBitmap);
    UDrawPort port(canvas.view);
    drawBitmapTiled(&port, tile.get(), URect(0, 0, 25, 25), URect(0, 0, 25, 25));
    EXPECT_EQ(tile->draws, 9);
    tile->draws = 0;
    drawBitmapTiled(&port, tile.get(), URect(0, 0, 25, 25), URect(0, 0, 25, 5));
    EXPECT_EQ(tile->draws, 3); // only the top row reaches the clip
}

TEST(ImageView, TheSkinsImageKindsMakeTheirViews)
{
    FRef<UBitmap> picture = FRef<UBitmap>::adopt(gradient());
    struct Case {
        int32_t kind;
        const char* className;
    } const cases[] = {{0, "UImage"},          {1, "UScaledImage"},   {2, "URepeatedImage"},
                       {3, "URepeatedImage"},  {4, "UAnimatedImage"}, {6, "URepeatedImage"},
                       {5, "UImage"},          {9, "UImage"}};
    for (const Case& c : cases) {
        UImage* view = createImageView(URect(0, 0, 10, 10), picture.get(), c.kind);
        ASSERT_NE(view, nullptr);
        EXPECT_STREQ(view->getClassName(), c.className) << c.kind;
        view->release();
    }
    // An animated image of a picture that is no film strip draws as a plain image.
    auto* still = static_cast<UAnimatedImage*>(createImageView(URect(0, 0, 10, 10), picture.get(), 4));
    EXPECT_EQ(still->getAnimation(), nullptr);
    PortCanvas canvas(10, 10, kImageBack);
    paint(canvas, still);
    EXPECT_EQ(canvas.pixel(9, 9), gradientAt(9, 9));
}

TEST(ImageView, MouseMessagesReachTheReceiver)
{
    struct Receiver : CmObject {
        std::vector<std::string> log;
        UImage* from = nullptr;
        int32_t handleMessage(FMessage& m) override
        {
            const char* names[] = {"MouseDown", "MouseUp", "MouseMove"};
            for (const char* name : names)
                if (m.isName(name)) {
                    auto* where = static_cast<UPoint*>(m.getObject("Where"));
                    log.push_back(std::string(name) + " " + std::to_string(where->x) + "," + std::to_string(where->y));
                    from = static_cast<UImage*>(m.getObject("View"));
                }
            return 1;
        }
    } receiver;
    FRef<UBitmap> picture = FRef<UBitmap>::adopt(gradient());
    FRef<UImage> image = FRef<UImage>::adopt(new UImage(URect(0, 0, 10, 10), picture.get()));
    EXPECT_FALSE(image->onMouseEnter(UPoint(1, 1)));
    image->onMouseDown(UPoint(1, 1));
    image->setReceiver(&receiver);
    EXPECT_TRUE(image->onMouseEnter(UPoint(1, 1)));
    image->onMouseDown(UPoint(3, 4));
    image->onMouseMove(UPoint(5, 6));
    image->onMouseUp(UPoint(7, 8));
    EXPECT_EQ(receiver.log, (std::vector<std::string>{"MouseDown 3,4", "MouseMove 5,6", "MouseUp 7,8"}));
    EXPECT_EQ(receiver.from, image.get());
}

class AnimatedImage : public ::testing::Test {
protected:
    void SetUp() override { controller.setClock([this] { return clock; }); }
    int64_t clock = 1000;
    UController controller;
};

TEST_F(AnimatedImage, RunsItsStripWhileShownAndStopsWhenTakenAway)
{
    const uint32_t colors[] = {0x110000, 0x220000, 0x330000, 0x440000};
    FRef<UBitmap> source = FRef<UBitmap>::adopt(stripeBitmap(4, 16, {colors[0], colors[1], colors[2], colors[3]}, 4, false));
    FRef<UFilmStrip> strip = FRef<UFilmStrip>::adopt(new UFilmStrip(source.get(), 4, UFilmStrip::kVertical, 100, 0));
    auto* image = static_cast<UAnimatedImage*>(createImageView(URect(0, 0, 8, 8), strip.get(), UImage::kAnimated));
    UFilmStripAnimation* animation = image->getAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getFlags(), 1); // repeating, forward
    PortCanvas canvas(8, 8, kImageBack);
    paint(canvas, image);
    EXPECT_EQ(canvas.pixel(2, 2), colors[0]); // centred in the view
    EXPECT_EQ(canvas.pixel(1, 1), kImageBack);

    image->attached(canvas.view);
    EXPECT_TRUE(animation->isRunning());
    for (int t = 0; t < 6; ++t) {
        clock += 100;
        controller.idle();
    }
    canvas.view->drawView(URect(0, 0, 8, 8));
    EXPECT_EQ(canvas.pixel(5, 5), colors[2]); // six steps: frames 0..3, 0, 1 shown, 2 next
    image->removed(canvas.view);
    EXPECT_FALSE(animation->isRunning());
    image->start();
    EXPECT_TRUE(animation->isRunning());
    image->stop();
    EXPECT_FALSE(animation->isRunning());
}

TEST(AnimatedBitmap, DrawsAsItsPictureUnlessAnAnimationDraws)
{
    FRef<UBitmap> picture = FRef<UBitmap>::adopt(gradient());
    FRef<UAnimatedBitmap> wrapper = FRef<UAnimatedBitmap>::adopt(new UAnimatedBitmap(picture.get()));
    EXPECT_EQ(wrapper->getWidth(), 10);
    EXPECT_TRUE(wrapper->getBounds().isEqual(picture->getBounds()));
    EXPECT_EQ(wrapper->getHandle(), picture->getHandle());
    EXPECT_FALSE(wrapper->setSize(UPoint(3, 3)));
    EXPECT_EQ(picture->getWidth(), 10);
    wrapper->setTransparentColor(0x123456);
    EXPECT_EQ(picture->getTransparentColor(), 0x123456);
    wrapper->clearTransparentColor();

    PortCanvas plain(10, 10, kImageBack);
    wrapper->draw(plain.device, URect(0, 0, 10, 10), URect(0, 0, 10, 10), UBitmap::kCopyMode);
    EXPECT_EQ(plain.pixel(7, 3), gradientAt(7, 3));

    // A film-strip animation outside its strip draws nothing: the picture is drawn instead.
    FRef<UFilmStrip> strip = FRef<UFilmStrip>::adopt(new UFilmStrip(picture.get(), 2, UFilmStrip::kHorizontal, 10, 0));
    FRef<UFilmStripAnimation> lost = FRef<UFilmStripAnimation>::adopt(new UFilmStripAnimation(nullptr, strip.get()));
    lost->setFlags(UAnimation::kBackward);
    lost->prepare(); // at frame 1
    lost->step();    // shows 1, then 0
    lost->step();    // shows 0, then -1
    ASSERT_EQ(lost->getFrameIndex(), -1);
    wrapper->setAnimation(lost.get());
    PortCanvas fallback(10, 10, kImageBack);
    EXPECT_TRUE(wrapper->draw(fallback.device, URect(0, 0, 10, 10), URect(0, 0, 10, 10), UBitmap::kCopyMode));
    EXPECT_EQ(fallback.pixel(7, 3), gradientAt(7, 3));

    // A fade draws the picture at its current opacity.
    FRef<UAnimation> fade = FRef<UAnimation>::adopt(createBuiltInAnimation("blend", nullptr, wrapper.get()));
    fade->prepare();
    for (int i = 0; i < 16; ++i)
        fade->step(); // 255 - 128
    wrapper->setAnimation(fade.get());
    PortCanvas faded(10, 10, 0x000000);
    EXPECT_TRUE(wrapper->draw(faded.device, URect(0, 0, 10, 10), URect(0, 0, 10, 10), UBitmap::kCopyMode));
    EXPECT_EQ(faded.pixel(9, 0), uint32_t((180 * 127 + 127) / 255) << 16);
    wrapper->setAnimation(nullptr);
}

TEST(AnimatedBitmap, ARotationDrawsThePictureTurned)
{
    // A horizontal bar across the middle of a 9 x 9 picture stands upright after a quarter turn.
    FRef<UBitmap> picture = FRef<UBitmap>::adopt(new UBitmap(UPoint(9, 9)));
    picture->fill(UColor(0xFF00FFu));
    picture->getHandle()->fillRect({0, 3, 9, 6}, 0xFFFF00);
    FRef<UAnimatedBitmap> wrapper = FRef<UAnimatedBitmap>::adopt(new UAnimatedBitmap(picture.get()));
    FRef<UAnimation> rotate = FRef<UAnimation>::adopt(createBuiltInAnimation("rotate", nullptr, wrapper.get()));
    rotate->prepare();
    for (int i = 0; i < 16; ++i)
        rotate->step(); // 1.6 radians, a little past a quarter turn
    wrapper->setAnimation(rotate.get());
    PortCanvas canvas(9, 9, kImageBack);
    EXPECT_TRUE(wrapper->draw(canvas.device, URect(0, 0, 9, 9), URect(0, 0, 9, 9), UBitmap::kCopyMode));
    EXPECT_EQ(canvas.pixel(4, 0), 0xFFFF00u);
    EXPECT_EQ(canvas.pixel(0, 4), 0xFF00FFu);
    wrapper->setAnimation(nullptr);
}

} // namespace
