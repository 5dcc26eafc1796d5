// Reading PNG pictures through cairo's loader.
#include "platform/draw/pngpicture.h"

#include <cairo.h>

namespace platform {

bool readPngPixels(const std::string& path, int32_t maxSide, int32_t& width, int32_t& height,
                   std::vector<uint32_t>& argb)
{
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    const auto done = [surface](bool result) {
        cairo_surface_destroy(surface);
        return result;
    };
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return done(false);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    if ((format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) || w <= 0 || h <= 0 || w > maxSide ||
        h > maxSide)
        return done(false);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    argb.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            if (format == CAIRO_FORMAT_RGB24) {
                p |= 0xFF000000u;
            } else if (const uint32_t a = p >> 24; a != 0 && a != 255) {
                // cairo keeps colours premultiplied; undo it.
                auto channel = [a, p](int shift) { return ((((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift; };
                p = (a << 24) | channel(16) | channel(8) | channel(0);
            }
            argb[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = p;
        }
    }
    width = w;
    height = h;
    return done(true);
}

} // namespace platform
