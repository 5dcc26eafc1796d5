// Block transfers of a draw surface: copies with bitwise raster operations, stretching, transparent-
// colour copies, alpha blending and scrolling, all on the pixel words.
#include "platform/draw/drawsurface.h"

#include <algorithm>
#include <cairo.h>
#include <cstring>
#include <vector>

namespace platform {

namespace {

uint8_t channel(uint32_t v, int shift) { return static_cast<uint8_t>((v >> shift) & 0xFF); }

} // namespace

// A copy of the source pixels a transfer reads, so that source and destination may be one surface.
// Pixels outside the surface read as 0; an opaque surface gives them without their alpha byte.
std::vector<uint32_t> DrawSurface::readPixels(const PixelRect& src) const
{
    const size_t w = static_cast<size_t>(src.right - src.left);
    std::vector<uint32_t> pixels(w * (src.bottom - src.top), 0);
    const PixelRect inside = src.intersected(getBounds());
    const uint32_t mask = withAlpha_ ? 0xFFFFFFFFu : 0xFFFFFFu;
    for (int32_t y = inside.top; y < inside.bottom; ++y) {
        uint32_t* out = pixels.data() + (y - src.top) * w + (inside.left - src.left);
        const uint32_t* in = row(y) + inside.left;
        for (int32_t x = inside.left; x < inside.right; ++x)
            *out++ = *in++ & mask;
    }
    return pixels;
}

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
    // Pixels of an opaque source are fully opaque in a surface with alpha.
    const bool sourceAlpha = withAlpha_ && source.hasAlpha() && rop == BlitRop::SrcCopy;
    const uint32_t sourceMask = source.hasAlpha() ? 0xFFFFFFFFu : 0xFFFFFFu;
    const int32_t width = area.right - area.left;
    // A copy within this surface (scrolling) reads from a snapshot, so overlapping rows are never read after
    // they were written; any other source is read in place, row by row, without allocating.
    std::vector<uint32_t> snapshot;
    if (&source == this)
        snapshot = source.readPixels(src);
    for (int32_t y = area.top; y < area.bottom; ++y) {
        const uint32_t* in = snapshot.empty() ? source.row(src.top + (y - area.top)) + src.left
                                              : snapshot.data() + static_cast<size_t>(y - area.top) * width;
        uint32_t* out = row(y) + area.left;
        switch (rop) {
        case BlitRop::SrcInvert:
            for (int32_t x = 0; x < width; ++x)
                out[x] = ((out[x] ^ (in[x] & sourceMask)) & 0xFFFFFFu) | 0xFF000000u;
            break;
        case BlitRop::NotXor:
            for (int32_t x = 0; x < width; ++x)
                out[x] = (~(out[x] ^ (in[x] & sourceMask)) & 0xFFFFFFu) | 0xFF000000u;
            break;
        default:
            if (sourceAlpha)
                std::memcpy(out, in, static_cast<size_t>(width) * sizeof(uint32_t));
            else
                for (int32_t x = 0; x < width; ++x)
                    out[x] = in[x] | 0xFF000000u;
            break;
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
    const std::vector<uint32_t> pixels = source.readPixels(src);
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
    const std::vector<uint32_t> pixels = source.readPixels(src);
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
