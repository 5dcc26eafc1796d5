// Text of a draw surface: fonts found through fontconfig by cairo, drawn at a baseline, top or bottom,
// measured in whole pixels.
#include "platform/draw/drawsurface.h"
#include "platform/draw/fontfamilies.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

// Stored faces of the other desktop that fontconfig does not alias by itself, and the
// metric-compatible faces installed in their place.
const char* installedFamily(const std::string& family)
{
    static const struct {
        const char* stored;
        const char* installed;
    } kFaces[] = {{"MS Sans Serif", "Liberation Sans"},
                  {"Helv", "Liberation Sans"},          {"MS Serif", "Liberation Serif"}};
    if (family.empty())
        return "sans-serif";
    for (const auto& face : kFaces)
        if (family == face.stored)
            return face.installed;
    return family.c_str();
}

void selectFont(cairo_t* cr, const DrawFont& font)
{
    cairo_select_font_face(cr, installedFamily(font.family),
                           font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font.pixelSize > 0 ? font.pixelSize : 1);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, font.antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

cairo_surface_t* measuringSurface = nullptr;

// At exit the font caches of cairo and fontconfig are given back, so that leak checks of the
// program see only its own allocations.
void releaseFontCaches()
{
    if (measuringSurface)
        cairo_surface_destroy(measuringSurface);
    measuringSurface = nullptr;
    cairo_debug_reset_static_data();
    FcFini();
}


// Measuring needs no pixels: a one-pixel surface serves every surface's measurements.
} // namespace

// Whatever touches fonts first (measuring, drawing, listing) arranges their release at exit.
void releaseFontCachesAtExit()
{
    static const bool registered = std::atexit(releaseFontCaches) == 0;
    (void)registered;
}

namespace {

cairo_t* measuringContext(const DrawFont& font)
{
    releaseFontCachesAtExit();
    if (!measuringSurface)
        measuringSurface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(measuringSurface);
    selectFont(cr, font);
    return cr;
}

TextMetrics metricsOf(cairo_t* cr)
{
    cairo_font_extents_t e;
    cairo_font_extents(cr, &e);
    TextMetrics m;
    m.ascent = static_cast<int32_t>(std::ceil(e.ascent));
    m.descent = static_cast<int32_t>(std::ceil(e.descent));
    m.height = m.ascent + m.descent;
    const int32_t lineHeight = static_cast<int32_t>(std::ceil(e.height));
    m.leading = lineHeight > m.height ? lineHeight - m.height : 0;
    return m;
}

int32_t widthOf(cairo_t* cr, const char* text)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    return static_cast<int32_t>(std::lround(e.x_advance));
}

} // namespace

int32_t DrawSurface::textWidth(const char* text)
{
    if (!text || !*text)
        return 0;
    cairo_t* cr = measuringContext(font_);
    const int32_t width = widthOf(cr, text);
    cairo_destroy(cr);
    return width;
}

TextMetrics DrawSurface::textMetrics()
{
    cairo_t* cr = measuringContext(font_);
    const TextMetrics m = metricsOf(cr);
    cairo_destroy(cr);
    return m;
}

void DrawSurface::textOut(int32_t x, int32_t y, const char* text)
{
    const PixelRect area = drawableClip();
    if (!text || !*text || area.isEmpty() || !surface_)
        return;
    releaseFontCachesAtExit();
    cairo_surface_mark_dirty(surface_);
    cairo_t* cr = cairo_create(surface_);
    cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
    cairo_clip(cr);
    selectFont(cr, font_);
    const TextMetrics m = metricsOf(cr);
    const int32_t width = widthOf(cr, text);
    int32_t baseline = y;
    if (textAlign_ == TextAlign::Top)
        baseline = y + m.ascent;
    else if (textAlign_ == TextAlign::Bottom)
        baseline = y - m.descent;
    auto rgb = [cr](uint32_t c) {
        cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    };
    if (backOpaque_) {
        rgb(backColor_);
        cairo_rectangle(cr, x, baseline - m.ascent, width, m.height);
        cairo_fill(cr);
    }
    rgb(textColor_);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, text);
    // Underline and strike-out lines: a line about a tenth of the size thick.
    const int32_t thickness = std::max(1, font_.pixelSize / 12);
    if (font_.underline) {
        cairo_rectangle(cr, x, baseline + std::max(1, m.descent / 2), width, thickness);
        cairo_fill(cr);
    }
    if (font_.strikeOut) {
        cairo_rectangle(cr, x, baseline - m.ascent / 3, width, thickness);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
    // Text leaves the alpha byte alone on an opaque surface; keep it full for the bitwise operations.
    if (!withAlpha_) {
        const PixelRect touched = PixelRect{x - 2, baseline - m.ascent - 2, x + width + m.height,
                                            baseline + m.descent + 2 * thickness + 2}.intersected(area);
        for (int32_t line = touched.top; line < touched.bottom; ++line)
            for (int32_t col = touched.left; col < touched.right; ++col)
                row(line)[col] |= 0xFF000000u;
    }
}

} // namespace platform
