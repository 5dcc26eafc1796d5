// Owner-drawn menu items measured and painted by a colour scheme: icons with a raised box when
// selected, check marks, bold default items, grey items and right-aligned key texts.
#include <algorithm>
#include <cstring>

#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/umenu.h"
#include "frame/gui/core/umenuclient.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uview.h"

namespace {

constexpr int32_t kLabelFont = 1;
constexpr int32_t kSelectBrush = 21;
constexpr int32_t kMenuBackBrush = 30;
constexpr int32_t kCheckWidth = 14; // room for the check mark, and the least room for an icon

bool isSeparatorText(const UMenuItem& item) { return std::strcmp(item.getText().getText(), "~-~") == 0; }

// Key texts show only where the item has a key and opens no submenu.
bool showsKey(const UMenuItem& item)
{
    const UKeyCode& key = item.getKey();
    return !item.getSubMenu() && (key.character || key.code);
}

UScheme* menuScheme()
{
    UScheme* scheme = UScheme::getMenuScheme();
    return scheme ? scheme : UScheme::getDefaultScheme();
}

void strokeTo(UDrawPort& port, int32_t x, int32_t y) { port.lineTo(UPoint(x, y)); }

// Draws the layer's menu items through the scheme into a bitmap, then onto the menu's surface.
class SchemeMenuPainter : public UMenuItemPainter {
public:
    bool measure(const UMenuItem& item, int32_t state, int32_t& width, int32_t& height) override
    {
        UScheme* scheme = menuScheme();
        if (!scheme)
            return false;
        UPoint size;
        scheme->measureMenuItem(item, size, state);
        width = size.x;
        height = size.y;
        return true;
    }

    bool draw(platform::DrawSurface& surface, const platform::PixelRect& rect, const UMenuItem& item,
              int32_t state) override
    {
        UScheme* scheme = menuScheme();
        const int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
        if (!scheme || w <= 0 || h <= 0)
            return false;
        auto* bitmap = new UBitmap(UPoint(w, h));
        {
            // A port draws for a view: a stand-in of the item's size over the bitmap.
            auto* canvas = new UView(URect(0, 0, w, h), nullptr);
            {
                UDrawPort port(canvas, new UOffscreen(bitmap), nullptr, 0);
                scheme->drawMenuItem(item, port, URect(0, 0, w, h), state);
            }
            canvas->release();
        }
        if (platform::DrawSurface* pixels = bitmap->getHandle())
            surface.bitBlt(rect, *pixels, 0, 0, platform::BlitRop::SrcCopy);
        bitmap->release();
        return true;
    }
};

} // namespace

void UScheme::installMenuPainter()
{
    static SchemeMenuPainter painter;
    UMenuClient::setItemPainter(&painter);
}

namespace {
// The layer's menus draw in the scheme's look from the start.
[[maybe_unused]] const bool painterInstalled = (UScheme::installMenuPainter(), true);
} // namespace

void UScheme::measureMenuItem(const UMenuItem& item, UPoint& out, int32_t flags) const
{
    if (isSeparatorText(item)) {
        out = UPoint(1, 5);
        return;
    }
    // The default item is drawn bold: measured so, its text is not cut off.
    UFont font(getFont(kLabelFont));
    if (flags & 0x02)
        font.setStyle(UFont::kBold);
    URect bounds;
    UOffscreen::getTextBoundsForFont(font, item.getText().getText(), bounds);
    int32_t w = bounds.getWidth(), h = bounds.getHeight();
    if (showsKey(item))
        w += UOffscreen::getTextWidthForFont(font, item.getKey().toText(true, false).c_str()) + 10;
    w += 4;
    h += 4;
    if (UBitmap* icon = item.getIcon()) {
        w += icon->getWidth() + 4;
        h = std::max(h, icon->getHeight() + 4);
    } else {
        w += kCheckWidth;
    }
    out = UPoint(w, h);
}

void UScheme::drawMenuItem(const UMenuItem& item, UDrawPort& port, const URect& rect, int32_t flags) const
{
    const int32_t L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    const bool highlighted = (flags & 0x10) && !(flags & 0x04);
    port.setBrush(getBrush(highlighted ? kSelectBrush : kMenuBackBrush));
    port.fillRect(rect);
    if (isSeparatorText(item)) {
        port.setPen(7);
        const int32_t y = T + (B - T) / 2;
        port.moveTo(UPoint(L, y));
        port.lineTo(UPoint(R, y));
        return;
    }
    URect t(rect);
    t.inset(2, 2);
    UFont font(getFont(kLabelFont));
    if (highlighted)
        font.setColor(UColor(1));
    else if (flags & 0x08)
        font.setColor(UColor(7));
    if (flags & 0x02)
        font.setStyle(UFont::kBold);
    port.setFont(font);
    if (UBitmap* icon = item.getIcon()) {
        const int32_t iw = icon->getWidth();
        if (highlighted) {
            // A raised box behind the icon.
            port.setBrush(getBrush(kMenuBackBrush));
            port.fillRect(URect(L, T, L + iw + 4, B + 1));
            port.setPen(7);
            port.moveTo(UPoint(L, B - 1));
            strokeTo(port, L, T);
            strokeTo(port, L + iw + 2, T);
            port.setPen(8);
            port.moveTo(UPoint(L + 1, B - 1));
            strokeTo(port, L + iw + 3, B - 1);
            strokeTo(port, L + iw + 3, T + 1);
        }
        port.drawBitmapAt(icon, UPoint(L + 2, T + 2), 4);
        t.left += std::max(iw, kCheckWidth) + 2;
    } else {
        if (flags & 0x01)
            drawMenuCheck(port, URect(L, T + 2, L + kCheckWidth, B + 2), 1);
        t.left += kCheckWidth;
    }
    port.drawText(item.getText().getText(), t, 1, 0);
    if (showsKey(item))
        port.drawText(item.getKey().toText(true, false).c_str(), t, 2, 0);
}

void UScheme::drawMenuCheck(UDrawPort& port, const URect& rect, int32_t state)
{
    const int32_t w = rect.getWidth(), h = rect.getHeight();
    if (w <= 0 || h <= 0)
        return;
    // A monochrome glyph: black on white, drawn with white transparent.
    auto* glyph = new UBitmap(UPoint(w, h));
    if (platform::DrawSurface* pixels = glyph->getHandle()) {
        pixels->fillRect(pixels->getBounds(), 0xFFFFFF);
        if (state == 1) {
            // The check mark: a short stroke down to the right, then a long one up to the right.
            const int32_t cx = w / 2 - 2, cy = h / 2 + 1;
            for (int32_t thick = 0; thick < 3; ++thick) {
                pixels->setPen({platform::PenStyle::Solid, 1, 0x000000});
                pixels->moveTo(cx - 3, cy - 3 + thick);
                pixels->lineTo(cx, cy + thick);
                pixels->lineTo(cx + 6, cy - 6 + thick);
            }
        }
    }
    glyph->setTransparentColor(0xFFFFFF);
    port.drawBitmapAt(glyph, rect.getTopLeft(), 3);
    glyph->release();
}
