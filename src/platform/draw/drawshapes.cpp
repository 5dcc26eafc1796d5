// Lines and shapes of a draw surface: thin lines stepped pixel by pixel (their end pixel left out),
// everything else traced by cairo without antialiasing and combined through the raster operation.
#include "platform/draw/drawsurface.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdlib>

namespace platform {

void DrawSurface::moveTo(int32_t x, int32_t y)
{
    posX_ = x;
    posY_ = y;
}

namespace {

// Cuts a very long segment down to the part near the area (Liang-Barsky, in doubles), so stepping
// along it costs what the visible part costs. The ends become whole pixels; the cut end's pixel is
// drawn as the inside of the original line. False when nothing of it comes near the area.
bool cutToArea(const PixelRect& area, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1, bool& keepEnd)
{
    const double left = area.left - 2.0, top = area.top - 2.0, right = area.right + 2.0, bottom = area.bottom + 2.0;
    const double dx = double(x1 - x0), dy = double(y1 - y0);
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    const int64_t nx0 = std::llround(x0 + t0 * dx), ny0 = std::llround(y0 + t0 * dy);
    const int64_t nx1 = std::llround(x0 + t1 * dx), ny1 = std::llround(y0 + t1 * dy);
    keepEnd = t1 < 1;
    x0 = nx0;
    y0 = ny0;
    x1 = nx1;
    y1 = ny1;
    return true;
}

} // namespace

// Bresenham from (x0, y0) towards (x1, y1), the last pixel left out. Dotted pens set every second
// pixel and fill the gaps with the background colour when the background is opaque, in the same
// raster operation, so that an inverting frame drawn twice leaves no trace.
void DrawSurface::thinLine(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY)
{
    const PixelRect area = drawableClip();
    if (area.isEmpty())
        return;
    int64_t x0 = fromX, y0 = fromY, x1 = toX, y1 = toY;
    // Lines within a long reach of the surface are stepped exactly as given; longer ones are cut
    // down to the area first.
    const int64_t reach = 65536 + 4 * int64_t(width_ + height_);
    bool keepEnd = false;
    if (std::max(std::llabs(x1 - x0), std::llabs(y1 - y0)) > reach && !cutToArea(area, x0, y0, x1, y1, keepEnd))
        return;
    const int64_t dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
    const int32_t stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
    int64_t err = dx + dy;
    int64_t x = x0, y = y0;
    bool on = true;
    // Stop once the line has left the area for good.
    for (int64_t n = std::max(dx, -dy) + (keepEnd ? 1 : 0); n > 0; --n) {
        if (x >= area.left && x < area.right && y >= area.top && y < area.bottom) {
            if (pen_.style != PenStyle::Dot || on)
                plot(static_cast<int32_t>(x), static_cast<int32_t>(y), pen_.color, rop2_);
            else if (backOpaque_)
                plot(static_cast<int32_t>(x), static_cast<int32_t>(y), backColor_, rop2_);
        } else if ((stepX > 0 && x >= area.right) || (stepX < 0 && x < area.left && dx) ||
                   (stepY > 0 && y >= area.bottom) || (stepY < 0 && y < area.top && dy)) {
            break;
        }
        on = !on;
        const int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += stepX;
        }
        if (e2 <= dx) {
            err += dx;
            y += stepY;
        }
    }
}

template <class Build>
void DrawSurface::paintPath(Build build, bool stroke, double lineWidth, LineCap cap, uint32_t color, Rop2 rop)
{
    const PixelRect area = drawableClip();
    if (area.isEmpty() || !data_)
        return;
    // The mask covers only the clip; cairo traces the path into it, pixel centres deciding coverage.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, area.right - area.left, area.bottom - area.top);
    cairo_t* cr = cairo_create(mask);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_translate(cr, -area.left, -area.top);
    build(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    if (stroke) {
        cairo_set_line_width(cr, std::max(1.0, lineWidth));
        cairo_set_line_cap(cr, cap == LineCap::Flat ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, cap == LineCap::Flat ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    const unsigned char* bits = cairo_image_surface_get_data(mask);
    const int32_t maskStride = cairo_image_surface_get_stride(mask);
    for (int32_t y = area.top; y < area.bottom; ++y) {
        const unsigned char* m = bits + static_cast<size_t>(y - area.top) * maskStride;
        for (int32_t x = area.left; x < area.right; ++x)
            if (m[x - area.left] >= 0x80)
                plot(x, y, color, rop);
    }
    cairo_surface_destroy(mask);
}

void DrawSurface::lineTo(int32_t x, int32_t y)
{
    if (pen_.style != PenStyle::Null) {
        if (pen_.width <= 1 || pen_.style == PenStyle::Dot) {
            thinLine(posX_, posY_, x, y);
        } else {
            const double x0 = posX_ + 0.5, y0 = posY_ + 0.5, x1 = x + 0.5, y1 = y + 0.5;
            paintPath([&](cairo_t* cr) {
                cairo_move_to(cr, x0, y0);
                cairo_line_to(cr, x1, y1);
            }, true, pen_.width, pen_.cap, pen_.color, rop2_);
        }
    }
    moveTo(x, y);
}

namespace {

void tracePolygon(cairo_t* cr, const int32_t* xy, int32_t points, double shift)
{
    cairo_move_to(cr, xy[0] + shift, xy[1] + shift);
    for (int32_t i = 1; i < points; ++i)
        cairo_line_to(cr, xy[2 * i] + shift, xy[2 * i + 1] + shift);
}

// The ellipse inscribed in r, pixel edges on the rectangle's edges (right and bottom left out).
void traceEllipse(cairo_t* cr, const PixelRect& r, double inset)
{
    const double w = (r.right - r.left) / 2.0 - inset, h = (r.bottom - r.top) / 2.0 - inset;
    if (w <= 0 || h <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
    cairo_scale(cr, w, h);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void traceRoundRect(cairo_t* cr, const PixelRect& r, double cw, double ch, double inset)
{
    const double l = r.left + inset, t = r.top + inset, rt = r.right - inset, b = r.bottom - inset;
    const double rx = std::min(cw / 2.0, (rt - l) / 2.0), ry = std::min(ch / 2.0, (b - t) / 2.0);
    if (rt <= l || b <= t)
        return;
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, l, t, rt - l, b - t);
        return;
    }
    auto corner = [&](double cx, double cy, double from) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
        cairo_restore(cr);
    };
    cairo_new_sub_path(cr);
    corner(rt - rx, t + ry, -M_PI / 2);
    corner(rt - rx, b - ry, 0);
    corner(l + rx, b - ry, M_PI / 2);
    corner(l + rx, t + ry, M_PI);
    cairo_close_path(cr);
}

} // namespace

void DrawSurface::polyline(const int32_t* xy, int32_t points)
{
    if (!xy || points < 2)
        return;
    moveTo(xy[0], xy[1]);
    for (int32_t i = 1; i < points; ++i)
        lineTo(xy[2 * i], xy[2 * i + 1]);
}

void DrawSurface::polygon(const int32_t* xy, int32_t points)
{
    if (!xy || points < 2)
        return;
    if (!brush_.null)
        paintPath([&](cairo_t* cr) { tracePolygon(cr, xy, points, 0.5); }, false, 0, LineCap::Round,
                  brush_.color, rop2_);
    if (pen_.style == PenStyle::Null)
        return;
    const int32_t savedX = posX_, savedY = posY_;
    polyline(xy, points);
    lineTo(xy[0], xy[1]);
    moveTo(savedX, savedY); // a polygon leaves the current position alone
}

void DrawSurface::roundRect(const PixelRect& r, int32_t cornerWidth, int32_t cornerHeight)
{
    if (!brush_.null)
        paintPath([&](cairo_t* cr) { traceRoundRect(cr, r, cornerWidth, cornerHeight, 0); }, false, 0,
                  LineCap::Round, brush_.color, rop2_);
    if (pen_.style != PenStyle::Null)
        paintPath([&](cairo_t* cr) { traceRoundRect(cr, r, cornerWidth, cornerHeight, pen_.width / 2.0); }, true,
                  pen_.width, LineCap::Round, pen_.color, rop2_);
}

void DrawSurface::ellipse(const PixelRect& r)
{
    if (!brush_.null)
        paintPath([&](cairo_t* cr) { traceEllipse(cr, r, 0); }, false, 0, LineCap::Round, brush_.color, rop2_);
    arc(r);
}

void DrawSurface::arc(const PixelRect& r)
{
    if (pen_.style == PenStyle::Null)
        return;
    paintPath([&](cairo_t* cr) { traceEllipse(cr, r, pen_.width / 2.0); }, true, pen_.width, LineCap::Round,
              pen_.color, rop2_);
}

} // namespace platform
