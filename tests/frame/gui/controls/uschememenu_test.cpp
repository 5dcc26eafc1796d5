// Owner-drawn menu items in the scheme's look: sizes, separators, the highlight rules and where the
// text starts beside icons and check marks.
#include <gtest/gtest.h>

#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uview.h"

namespace {

constexpr int32_t kW = 160, kH = 22;
constexpr uint32_t kIconColor = 0x00FF00;

class MenuItems : public ::testing::Test {
protected:
    void SetUp() override
    {
        scheme = new UScheme;
        UScheme::installSchemes(scheme, scheme, scheme);
        menu = new UMenu("Menu");
    }
    void TearDown() override
    {
        menu->release();
        UScheme::releaseSchemes();
        scheme->release();
    }
    UBitmap* icon(int32_t width)
    {
        auto* bitmap = new UBitmap(UPoint(width, 12));
        bitmap->getHandle()->fillRect(bitmap->getHandle()->getBounds(), kIconColor);
        icons.push_back(bitmap);
        return bitmap;
    }
    // The item drawn into a fresh bitmap with the flags; the caller releases it.
    UBitmap* draw(const UMenuItem& item, int32_t flags)
    {
        auto* bitmap = new UBitmap(UPoint(kW, kH));
        auto* canvas = new UView(URect(0, 0, kW, kH), nullptr);
        {
            UDrawPort port(canvas, new UOffscreen(bitmap), nullptr, 0);
            scheme->drawMenuItem(item, port, URect(0, 0, kW, kH), flags);
        }
        canvas->release();
        return bitmap;
    }
    uint32_t at(UBitmap* b, int32_t x, int32_t y) { return b->getHandle()->getPixel(x, y) & 0xFFFFFF; }
    uint32_t brush(int32_t index) { return scheme->getColor(index).getRGB(); }
    // The first column, left of `limit`, with a pixel that is neither background nor icon.
    int32_t firstInk(UBitmap* b, uint32_t background)
    {
        for (int32_t x = 0; x < kW; ++x)
            for (int32_t y = 0; y < kH; ++y)
                if (at(b, x, y) != background && at(b, x, y) != kIconColor)
                    return x;
        return -1;
    }
    void releaseIcons()
    {
        for (UBitmap* b : icons)
            b->release();
        icons.clear();
    }

    UScheme* scheme = nullptr;
    UMenu* menu = nullptr;
    std::vector<UBitmap*> icons;
};

} // namespace

TEST_F(MenuItems, SeparatorsMeasureAndDrawAsOneMiddleLine)
{
    UMenuItem* separator = menu->addItem("~-~", 0, nullptr, icon(20));
    UPoint size;
    scheme->measureMenuItem(*separator, size);
    EXPECT_EQ(size.x, 1);
    EXPECT_EQ(size.y, 5);
    UBitmap* b = draw(*separator, 0);
    EXPECT_EQ(at(b, 80, kH / 2), UColor(7).getRGB());
    EXPECT_EQ(at(b, 80, kH / 2 - 2), brush(30));
    EXPECT_EQ(at(b, 80, kH / 2 + 2), brush(30));
    b->release();
    releaseIcons();
}

TEST_F(MenuItems, HighlightOnlyWhenSelectedAndEnabled)
{
    UMenuItem* item = menu->addItem("Open", 1, nullptr, icon(12));
    struct Case {
        int32_t flags;
        bool highlighted;
    } cases[] = {{0x10, true}, {0x14, false}, {0x18, true}, {0x00, false}};
    for (const Case& c : cases) {
        UBitmap* b = draw(*item, c.flags);
        EXPECT_EQ(at(b, kW - 2, kH - 2), brush(c.highlighted ? 21 : 30)) << c.flags;
        // The raised box behind the icon shows only when highlighted: its dark pen at the bottom.
        EXPECT_EQ(at(b, 4, kH - 1) == UColor(8).getRGB(), c.highlighted) << c.flags;
        b->release();
    }
    releaseIcons();
}

TEST_F(MenuItems, SizesAndWhereTheTextStarts)
{
    UMenuItem* plain = menu->addItem("Edit", 1);
    UMenuItem* withKey = menu->addItem("Edit", 2);
    UKeyCode key;
    key.set('E', 0, UKeyCode::kCtrl);
    withKey->setKey(key);
    UMenuItem* withSub = menu->addItem("Edit", 3);
    withSub->setKey(key);
    withSub->setSubMenu(new UMenu("Sub"));
    UMenuItem* plainSub = menu->addItem("Edit", 3);
    plainSub->setSubMenu(new UMenu("Sub"));
    UPoint a, b, c, e;
    scheme->measureMenuItem(*plain, a);
    scheme->measureMenuItem(*withKey, b);
    scheme->measureMenuItem(*withSub, c);
    scheme->measureMenuItem(*plainSub, e);
    EXPECT_GT(b.x, a.x + 10); // room for the key text
    EXPECT_EQ(c.x, e.x);      // a submenu shows no key text
    UMenuItem* iconic = menu->addItem("Edit", 4, nullptr, icon(30));
    UPoint d;
    scheme->measureMenuItem(*iconic, d);
    EXPECT_EQ(d.x, a.x - 14 + 30 + 4);

    // The text starts after the 14-pixel gap, or after the icon (at least 14 wide) and 2 more.
    UBitmap* none = draw(*plain, 0);
    const int32_t textNone = firstInk(none, brush(30));
    none->release();
    const int32_t starts[2] = {10, 20};
    int32_t textAt[2];
    for (int i = 0; i < 2; ++i) {
        UBitmap* drawn = draw(*menu->addItem("Edit", 5 + i, nullptr, icon(starts[i])), 0);
        textAt[i] = firstInk(drawn, brush(30));
        drawn->release();
    }
    EXPECT_EQ(textAt[0] - textNone, 2);  // 2 + 16 against 2 + 14
    EXPECT_EQ(textAt[1] - textAt[0], 6); // 22 against 16
    releaseIcons();
}

TEST_F(MenuItems, CheckMarkWithoutIcon)
{
    UMenuItem* item = menu->addItem("Snap", 1);
    UBitmap* unchecked = draw(*item, 0);
    UBitmap* checked = draw(*item, 0x01);
    int32_t differing = 0;
    for (int32_t x = 0; x < 14; ++x)
        for (int32_t y = 0; y < kH; ++y)
            differing += at(unchecked, x, y) != at(checked, x, y);
    EXPECT_GT(differing, 8);
    EXPECT_EQ(at(checked, 1, 1), brush(30)); // drawn transparent over the background
    unchecked->release();
    checked->release();
}
