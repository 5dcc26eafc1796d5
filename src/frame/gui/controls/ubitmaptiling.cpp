// Tiling a bitmap along a row, down a column, or over a whole area.
#include "frame/gui/controls/ubitmaptiling.h"

#include <algorithm>

#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/udrawport.h"

namespace {

// One run of copies along x (horizontal) or y, each cut to the area across the run as well.
void tileRun(UDrawPort* port, UBitmap* bitmap, const URect& area, const URect& clip, bool horizontal)
{
    if (!port || !bitmap)
        return;
    const int32_t w = bitmap->getWidth(), h = bitmap->getHeight();
    const int32_t step = horizontal ? w : h;
    if (w <= 0 || h <= 0 || area.isEmpty())
        return;
    const int32_t start = horizontal ? area.left : area.top;
    const int32_t end = horizontal ? area.right : area.bottom;
    const int32_t clipStart = horizontal ? clip.left : clip.top;
    const int32_t clipEnd = horizontal ? clip.right : clip.bottom;
    // Across the run a copy is as deep as the bitmap, but never beyond the area.
    const int32_t across = horizontal ? std::min(h, area.getHeight()) : std::min(w, area.getWidth());
    int64_t at = start;
    for (; at <= int64_t(end) - step; at += step) {
        if (clipEnd < at || at + step < clipStart)
            continue;
        const int32_t p = static_cast<int32_t>(at);
        const URect dest = horizontal ? URect(p, area.top, p + w, area.top + across)
                                      : URect(area.left, p, area.left + across, p + h);
        port->drawBitmap(bitmap, URect(dest.getWidth(), dest.getHeight()), dest, UBitmap::kCopyMode);
    }
    if (at < end && clipEnd >= at) {
        const int32_t p = static_cast<int32_t>(at);
        const URect dest = horizontal ? URect(p, area.top, end, area.top + across)
                                      : URect(area.left, p, area.left + across, end);
        port->drawBitmap(bitmap, URect(dest.getWidth(), dest.getHeight()), dest, UBitmap::kCopyMode);
    }
}

} // namespace

void drawBitmapTiledX(UDrawPort* port, UBitmap* bitmap, const URect& area, const URect& clip)
{
    tileRun(port, bitmap, area, clip, true);
}

void drawBitmapTiledY(UDrawPort* port, UBitmap* bitmap, const URect& area, const URect& clip)
{
    tileRun(port, bitmap, area, clip, false);
}

void drawBitmapTiled(UDrawPort* port, UBitmap* bitmap, const URect& area, const URect& clip)
{
    const int32_t h = bitmap ? bitmap->getHeight() : 0;
    if (!port || h <= 0)
        return;
    int64_t y = area.top;
    for (; y <= int64_t(area.bottom) - h; y += h)
        if (clip.bottom >= y && y + h >= clip.top)
            drawBitmapTiledX(port, bitmap, URect(area.left, int32_t(y), area.right, int32_t(y + h)), clip);
    if (y < area.bottom && clip.bottom >= y)
        drawBitmapTiledX(port, bitmap, URect(area.left, int32_t(y), area.right, area.bottom), clip);
}
