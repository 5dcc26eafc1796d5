// Block transfers of a draw surface: copies with bitwise raster operations, stretching, transparent-
// colour copies, alpha blending and scrolling, all on the pixel words.
#include "platform/draw/drawsurface.h"

#include <algorithm>
#include <cairo.h>
#include <vector>

namespace platform {

namespace {

// A copy of the source pixels a transfer reads, so that source and destination may be one surface.
std::vector<uint32_t> copyPixels(const DrawSurface& source, const PixelRect& src)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(src.right - src.left) * (src.bottom - src.top));
    size_t i = 0;
    for (int32_t y = src.top; y < src.bottom; ++y)
        for (int32_t x = src.left; x < src.right; ++x)
            pixels[i++] = source.getPixel(x, y);
    return pixels;
}

uint8_t channel(uint32_t v, int shift) { return static_cast<uint8_t>((v >> shift) & 0xFF); }

} // namespace

void DrawSurface::bitBlt(const PixelRect& dest, const DrawSurface& source, int32_t sx, int32_t sy, BlitRop rop,
                         const PixelRect* extraClip)
{
    if (!data_ || !source.isValid())
        return;
    PixelRect area = dest.intersected(drawableClip());
    if (extraClip)
        area = area.intersected(*extraClip);
    // Only pixels that exist in the source are copied.
    area = area.intersected(PixelRect{dest.left - sx, dest.top - sy, dest.left - sx + source.getWidth(),
                                      dest.top - sy + source.getHeight()});
    if (area.isEmpty())
        return;
    const PixelRect src{area.left - dest.left + sx, area.top - dest.top + sy, area.right - dest.left + sx,
                        area.bottom - dest.top + sy};
    const std::vector<uint32_t> pixels = copyPixels(source, src);
    // Pixels of an opaque source are fully opaque in a surface with alpha.
    const bool sourceAlpha = withAlpha_ && source.hasAlpha() && rop == BlitRop::SrcCopy;
    size_t i = 0;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            const uint32_t s = pixels[i++];
            uint32_t& d = row(y)[x];
            uint32_t v;
            switch (rop) {
            case BlitRop::SrcInvert: v = d ^ s; break;
            case BlitRop::NotXor: v = ~(d ^ s); break;
            default: v = s; break;
            }
            d = (v & 0xFFFFFFu) | (sourceAlpha ? (s & 0xFF000000u) : 0xFF000000u);
        }
    }
}

void DrawSurface::stretchBlt(const PixelRect& dest, const DrawSurface& source, const PixelRect& src)
{
    if (dest.isEmpty() || src.isEmpty())
        return;
    transparentBlt(dest, source, src, 0xFFFFFFFFu); // no colour equals this one
}

// Nearest-neighbour scaling; pixels of the transparent colour are left out.
void DrawSurface::transparentBlt(const PixelRect& dest, const DrawSurface& source, const PixelRect& src,
                                 uint32_t transparent)
{
    if (!data_ || !source.isValid() || dest.isEmpty() || src.isEmpty())
        return;
    const PixelRect area = dest.intersected(drawableClip());
    if (area.isEmpty())
        return;
    const std::vector<uint32_t> pixels = copyPixels(source, src);
    const int64_t dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    const int64_t sw = src.right - src.left, sh = src.bottom - src.top;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        const int64_t srcY = (y - dest.top) * sh / dh;
        for (int32_t x = area.left; x < area.right; ++x) {
            const int64_t srcX = (x - dest.left) * sw / dw;
            const uint32_t s = pixels[static_cast<size_t>(srcY * sw + srcX)];
            if (transparent <= 0xFFFFFFu && (s & 0xFFFFFFu) == transparent)
                continue;
            row(y)[x] = (withAlpha_ && source.hasAlpha()) ? s : ((s & 0xFFFFFFu) | 0xFF000000u);
        }
    }
}

// Source over: with per-pixel alpha the source is premultiplied and its alpha scaled by the constant;
// otherwise the constant alone weighs the source. Rounded divisions by 255 keep every channel in range.
void DrawSurface::alphaBlend(const PixelRect& dest, const DrawSurface& source, const PixelRect& src, uint8_t alpha,
                             bool perPixelAlpha)
{
    if (!data_ || !source.isValid() || dest.isEmpty() || src.isEmpty() || alpha == 0)
        return;
    const PixelRect area = dest.intersected(drawableClip());
    if (area.isEmpty())
        return;
    const std::vector<uint32_t> pixels = copyPixels(source, src);
    const int64_t dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    const int64_t sw = src.right - src.left, sh = src.bottom - src.top;
    auto div255 = [](uint32_t v) { return (v + 127) / 255; };
    for (int32_t y = area.top; y < area.bottom; ++y) {
        const int64_t srcY = (y - dest.top) * sh / dh;
        for (int32_t x = area.left; x < area.right; ++x) {
            const int64_t srcX = (x - dest.left) * sw / dw;
            const uint32_t s = pixels[static_cast<size_t>(srcY * sw + srcX)];
            uint32_t& d = row(y)[x];
            const uint32_t sa = perPixelAlpha && source.hasAlpha() ? channel(s, 24) : 255;
            const uint32_t weight = div255(sa * alpha); // the source's share, 0 to 255
            uint32_t out = withAlpha_ ? (d & 0xFF000000u) : 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                // Plain or premultiplied, a source channel is scaled by the constant alone.
                const uint32_t sc = div255(channel(s, shift) * alpha);
                const uint32_t dc = div255(channel(d, shift) * (255 - weight));
                out |= std::min<uint32_t>(255, sc + dc) << shift;
            }
            d = out;
        }
    }
}

std::vector<PixelRect> DrawSurface::scroll(const PixelRect& r, int32_t dx, int32_t dy)
{
    std::vector<PixelRect> uncovered;
    const PixelRect area = r.intersected(getBounds());
    if (!data_ || area.isEmpty() || (dx == 0 && dy == 0))
        return uncovered;
    const PixelRect savedClip = clip_;
    clip_ = area;
    bitBlt(PixelRect{area.left + dx, area.top + dy, area.right + dx, area.bottom + dy}, *this, area.left, area.top,
           BlitRop::SrcCopy);
    clip_ = savedClip;
    // What the move left behind: a band across the top or bottom and one down the left or right side.
    if (dy > 0)
        uncovered.push_back(PixelRect{area.left, area.top, area.right, std::min(area.bottom, area.top + dy)});
    else if (dy < 0)
        uncovered.push_back(PixelRect{area.left, std::max(area.top, area.bottom + dy), area.right, area.bottom});
    if (dx > 0)
        uncovered.push_back(PixelRect{area.left, area.top, std::min(area.right, area.left + dx), area.bottom});
    else if (dx < 0)
        uncovered.push_back(PixelRect{std::max(area.left, area.right + dx), area.top, area.right, area.bottom});
    return uncovered;
}

} // namespace platform
