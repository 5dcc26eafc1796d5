// Icon bitmaps: the system icons the program ships, rendered over the keyed background, drawn whole
// as the icon itself and in part as the rendered pixels; kinds without an icon.
#include <gtest/gtest.h>

#include "frame/base/fref.h"
#include "frame/gui/controls/uiconbitmap.h"
#include "frame/gui/core/picturetestsupport.h"

namespace {

constexpr uint32_t kBack = 0x404040;

TEST(IconBitmap, SystemIconsAreRenderedOverTheKeyedBackground)
{
    struct Case {
        int32_t kind;
        uint32_t centre; // what the middle of the icon's sign or body shows
    } const cases[] = {{UIconBitmap::kQuestion, 0x2864C8}, {UIconBitmap::kExclamation, 0x141414},
                       {UIconBitmap::kInformation, 0xFFFFFF}};
    for (const Case& c : cases) {
        FRef<UIconBitmap> icon = FRef<UIconBitmap>::adopt(new UIconBitmap(c.kind));
        ASSERT_TRUE(icon->hasIcon()) << c.kind;
        EXPECT_EQ(icon->getWidth(), UIconBitmap::kDefaultSize);
        EXPECT_EQ(icon->getTransparentColor(), static_cast<int32_t>(UColor(15).getRGB()));
        EXPECT_EQ(icon->getHandle()->getPixel(0, 0), UColor(15).getRGB()); // rendered background

        // Whole: the icon itself, blended with its own alpha, stretched to the destination.
        PortCanvas whole(64, 64, kBack);
        EXPECT_TRUE(icon->draw(whole.device, icon->getBounds(), URect(0, 0, 64, 64), UBitmap::kCopyMode));
        EXPECT_EQ(whole.pixel(1, 1), kBack);
        const uint32_t middle = whole.pixel(c.kind == UIconBitmap::kQuestion ? 12 : 32, c.kind == UIconBitmap::kQuestion ? 32 : 44);
        EXPECT_EQ(middle, c.centre) << c.kind;

        // A part: the rendered pixels, the background keyed out.
        PortCanvas part(16, 16, kBack);
        EXPECT_TRUE(icon->draw(part.device, URect(0, 0, 16, 16), URect(0, 0, 16, 16), UBitmap::kCopyMode));
        EXPECT_EQ(part.pixel(0, 0), kBack);
    }
}

TEST(IconBitmap, KindsAndFilesWithoutIconsRenderNothing)
{
    FRef<UIconBitmap> unknown = FRef<UIconBitmap>::adopt(new UIconBitmap(UPoint(16, 16), 3));
    EXPECT_FALSE(unknown->hasIcon());
    EXPECT_EQ(unknown->getWidth(), 16);
    EXPECT_FALSE(unknown->hasTransparentColor());
    PortCanvas canvas(16, 16, kBack);
    EXPECT_TRUE(unknown->draw(canvas.device, URect(0, 0, 16, 16), URect(0, 0, 16, 16), UBitmap::kCopyMode));
    EXPECT_EQ(canvas.pixel(8, 8), unknown->getHandle()->getPixel(8, 8)); // the empty picture, drawn

    FRef<UIconBitmap> fromFile = FRef<UIconBitmap>::adopt(new UIconBitmap(UPoint(0, 0), "/usr/bin/true", 0));
    EXPECT_FALSE(fromFile->hasIcon());
    EXPECT_EQ(fromFile->getWidth(), UIconBitmap::kDefaultSize);
    EXPECT_STREQ(fromFile->getClassName(), "UBitmap");
}

TEST(IconBitmap, AGivenIconIsCopied)
{
    FRef<UBitmap> picture = FRef<UBitmap>::adopt(new UBitmap(UPoint(8, 4)));
    picture->fill(UColor(0x00C0FFu));
    FRef<UIconBitmap> icon = FRef<UIconBitmap>::adopt(new UIconBitmap(picture.get()));
    picture->fill(UColor(0x000000u));
    ASSERT_TRUE(icon->hasIcon());
    EXPECT_EQ(icon->getWidth(), 8);
    PortCanvas canvas(8, 4, kBack);
    icon->draw(canvas.device, URect(0, 0, 8, 4), URect(0, 0, 8, 4), UBitmap::kCopyMode);
    EXPECT_EQ(canvas.pixel(7, 3), 0x00C0FFu);
    FRef<UIconBitmap> copy = FRef<UIconBitmap>::adopt(new UIconBitmap(*icon));
    EXPECT_TRUE(copy->hasIcon());
}

} // namespace
