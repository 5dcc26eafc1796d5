// PNG pictures through cairo: the header's size is read and checked first, then the picture is
// decoded and painted into 32-bit premultiplied rows.
#include "frame/gui/core/upngpicture.h"

#include <cairo/cairo.h>

#include <cstdio>
#include <cstring>

#include "frame/gui/core/ubitmap.h"

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Width and height from the IHDR chunk that every PNG starts with.
bool readPngSize(const char* path, uint32_t& width, uint32_t& height)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    uint8_t head[24];
    const bool read = std::fread(head, 1, sizeof head, file) == sizeof head;
    std::fclose(file);
    if (!read || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    auto be32 = [](const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; };
    width = be32(head + 16);
    height = be32(head + 20);
    return true;
}

} // namespace

UDIBitmap* readPngPicture(const char* path, int32_t maxSide)
{
    uint32_t width = 0, height = 0;
    if (!path || !readPngSize(path, width, height) || width == 0 || height == 0 || maxSide <= 0 ||
        width > uint32_t(maxSide) || height > uint32_t(maxSide))
        return nullptr;
    cairo_surface_t* image = cairo_image_surface_create_from_png(path);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_width(image) != int(width) ||
        cairo_image_surface_get_height(image) != int(height)) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    // Whatever format the file decoded to, the picture is painted onto premultiplied 32-bit pixels.
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    cairo_surface_flush(argb);

    UDIBitmap* bitmap = nullptr;
    const unsigned char* pixels = cairo_image_surface_get_data(argb);
    if (cairo_surface_status(argb) == CAIRO_STATUS_SUCCESS && pixels) {
        const int stride = cairo_image_surface_get_stride(argb);
        bitmap = new UDIBitmap(UPoint(int32_t(width), int32_t(height)), 32);
        uint8_t* bits = bitmap->getBits();
        const int32_t rowBytes = bitmap->getRowBytes();
        // Cairo's rows run top-down, the bitmap's bottom-up; both hold blue, green, red, alpha bytes.
        for (uint32_t y = 0; bits && y < height; ++y)
            std::memcpy(bits + static_cast<size_t>(height - 1 - y) * rowBytes, pixels + static_cast<size_t>(y) * stride,
                        static_cast<size_t>(width) * 4);
        if (!bits) {
            bitmap->release();
            bitmap = nullptr;
        }
    }
    cairo_surface_destroy(argb);
    return bitmap;
}
