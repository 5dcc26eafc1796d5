// The pixel store of a draw surface: creation on a cairo image surface, pixels, inversion, device-
// independent rows and PNG output.
#include "platform/draw/drawsurface.h"

#include <algorithm>
#include <cairo.h>

namespace platform {

PixelRect PixelRect::intersected(const PixelRect& o) const
{
    PixelRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    if (r.isEmpty())
        return {};
    return r;
}

DrawSurface::DrawSurface(int32_t width, int32_t height, bool withAlpha) : withAlpha_(withAlpha)
{
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return;
    surface_ = cairo_image_surface_create(withAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        return;
    }
    width_ = width;
    height_ = height;
    stride_ = cairo_image_surface_get_stride(surface_);
    data_ = cairo_image_surface_get_data(surface_);
    // Opaque surfaces start white with a full alpha byte, so bitwise operations see one pixel form.
    for (int32_t y = 0; y < height_; ++y)
        std::fill(row(y), row(y) + width_, withAlpha ? 0u : 0xFFFFFFFFu);
    clip_ = getBounds();
}

DrawSurface::~DrawSurface()
{
    if (surface_)
        cairo_surface_destroy(surface_);
}

void DrawSurface::plot(int32_t x, int32_t y, uint32_t color, Rop2 rop)
{
    if (!inClip(x, y) || x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    uint32_t& d = row(y)[x];
    const uint32_t alpha = d & 0xFF000000u;
    uint32_t v;
    switch (rop) {
    case Rop2::Merge: v = d | color; break;
    case Rop2::NotXor: v = ~(d ^ color); break;
    case Rop2::Xor: v = d ^ color; break;
    case Rop2::Not: v = ~d; break;
    default: v = color; break;
    }
    d = (v & 0xFFFFFFu) | (withAlpha_ ? alpha : 0xFF000000u);
}

void DrawSurface::setPixel(int32_t x, int32_t y, uint32_t color) { plot(x, y, color, Rop2::Copy); }

uint32_t DrawSurface::getPixel(int32_t x, int32_t y) const
{
    if (!data_ || x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    const uint32_t v = row(y)[x];
    return withAlpha_ ? v : (v & 0xFFFFFFu);
}

void DrawSurface::invertRect(const PixelRect& r)
{
    const PixelRect area = r.intersected(drawableClip());
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x)
            plot(x, y, 0, Rop2::Not);
}

void DrawSurface::fillRect(const PixelRect& r, uint32_t color)
{
    const PixelRect area = r.intersected(drawableClip());
    const uint32_t v = (color & 0xFFFFFFu) | 0xFF000000u;
    for (int32_t y = area.top; y < area.bottom; ++y)
        std::fill(row(y) + area.left, row(y) + area.right, v);
}

void DrawSurface::putBits(const PixelRect& dest, const uint8_t* bits, int32_t width, int32_t height,
                          int32_t rowBytes, int32_t bitsPerPixel, bool bottomUp, int32_t sx, int32_t sy)
{
    if (!data_ || !bits || (bitsPerPixel != 24 && bitsPerPixel != 32))
        return;
    const int32_t bytes = bitsPerPixel / 8;
    const PixelRect area = dest.intersected(drawableClip());
    for (int32_t y = area.top; y < area.bottom; ++y) {
        const int32_t srcY = sy + (y - dest.top);
        if (srcY < 0 || srcY >= height)
            continue;
        const uint8_t* line = bits + static_cast<size_t>(bottomUp ? height - 1 - srcY : srcY) * rowBytes;
        for (int32_t x = area.left; x < area.right; ++x) {
            const int32_t srcX = sx + (x - dest.left);
            if (srcX < 0 || srcX >= width)
                continue;
            const uint8_t* p = line + srcX * bytes;
            const uint32_t a = (bytes == 4 && withAlpha_) ? p[3] : 0xFF;
            row(y)[x] = (a << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        }
    }
    cairo_surface_mark_dirty(surface_);
}

void DrawSurface::getBits(const PixelRect& src, uint8_t* bits, int32_t width, int32_t height, int32_t rowBytes,
                          int32_t bitsPerPixel, bool bottomUp, int32_t dx, int32_t dy) const
{
    if (!data_ || !bits || (bitsPerPixel != 24 && bitsPerPixel != 32))
        return;
    const int32_t bytes = bitsPerPixel / 8;
    const PixelRect area = src.intersected(getBounds());
    for (int32_t y = area.top; y < area.bottom; ++y) {
        const int32_t outY = dy + (y - src.top);
        if (outY < 0 || outY >= height)
            continue;
        uint8_t* line = bits + static_cast<size_t>(bottomUp ? height - 1 - outY : outY) * rowBytes;
        for (int32_t x = area.left; x < area.right; ++x) {
            const int32_t outX = dx + (x - src.left);
            if (outX < 0 || outX >= width)
                continue;
            const uint32_t v = row(y)[x];
            uint8_t* p = line + outX * bytes;
            p[0] = v & 0xFF;
            p[1] = (v >> 8) & 0xFF;
            p[2] = (v >> 16) & 0xFF;
            if (bytes == 4)
                p[3] = withAlpha_ ? (v >> 24) : 0xFF;
        }
    }
}

bool DrawSurface::writePng(const std::string& path) const
{
    if (!surface_)
        return false;
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace platform
