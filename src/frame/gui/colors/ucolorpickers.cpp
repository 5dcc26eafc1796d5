// The colour circle and the lightness bar: geometry, drawing, markers and mouse tracking.
#include "frame/gui/colors/ucolorpickers.h"

#include <cmath>
#include <cstdlib>

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/unestedloop.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/usprite.h"
#include "frame/values/ucolor.h"

// Neither has a class entry of its own: they answer type tests but are not created by name.
OX_UNREGISTERED_CLASS(URoundSelector)
OX_UNREGISTERED_CLASS(ULumSelector)

namespace {

// The constants the circle's geometry has always used, so that stored hues land where they did.
constexpr double kPi = 3.14159265;
constexpr double kTwoPi = 6.2831853;
constexpr double kHalfPi = 1.570796325;

void drawCrosshair(UDrawPort& port, USprite& sprite)
{
    const URect& s = sprite.getRect();
    const int32_t half = s.getWidth() / 2, arm = s.getWidth() / 4 + 1;
    const int32_t x0 = s.left, y0 = s.top;
    port.setBrush(0);
    port.fillRect(URect(x0 + half, y0, x0 + half + 2, y0 + arm));
    port.fillRect(URect(x0, y0 + half, x0 + arm, y0 + half + 2));
    port.fillRect(URect(x0 + half, y0 + half + arm, x0 + half + 2, y0 + s.getHeight()));
    port.fillRect(URect(x0 + half + arm, y0 + half, x0 + s.getWidth(), y0 + half + 2));
}

void drawBar(UDrawPort& port, USprite& sprite)
{
    port.setBrush(12);
    port.fillRect(sprite.getRect());
}

void tellWindow(UView& view, FMessage& message)
{
    if (UView* window = view.getWindow())
        window->handleMessage(message);
}

} // namespace

// ---- geometry -----------------------------------------------------------------------------------

namespace colorcircle {

Polar polarOf(int32_t width, int32_t height, const UPoint& p)
{
    const int32_t dx = width / 2 - p.x, dy = height / 2 - p.y;
    Polar out;
    if (dy == 0) {
        out.angle = dx > 0 ? kHalfPi : 3 * kHalfPi;
        out.distance = std::abs(dx);
    } else if (dx == 0) {
        out.angle = dy < 0 ? kPi : 0.0;
        out.distance = std::abs(dy);
    } else {
        const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
        out.distance = d;
        if (dx > 0 && dy > 0)
            out.angle = std::asin(dx / d);
        else if (dx > 0)
            out.angle = std::asin(std::abs(dy) / d) + kHalfPi;
        else if (dy < 0)
            out.angle = std::asin(std::abs(dx) / d) + kPi;
        else
            out.angle = kTwoPi - std::asin(std::abs(dx) / d);
    }
    return out;
}

bool hueSatAt(int32_t width, int32_t height, const UPoint& p, int32_t& hue, int32_t& sat)
{
    const double radius = width / 2.0;
    const Polar polar = polarOf(width, height, p);
    const bool inside = polar.distance <= radius;
    const double distance = inside ? polar.distance : radius;
    hue = static_cast<int32_t>(polar.angle / kTwoPi * 255);
    sat = radius > 0 ? static_cast<int32_t>(distance / radius * 255) : 0;
    return inside;
}

UPoint markerPoint(int32_t width, int32_t height, int32_t hue, int32_t sat)
{
    const double r = sat / 255.0 * (width / 2);
    const double a = hue / 255.0 * kTwoPi;
    return UPoint(width / 2 - static_cast<int32_t>(std::sin(a) * r), height / 2 - static_cast<int32_t>(std::cos(a) * r));
}

} // namespace colorcircle

// ---- URoundSelector -----------------------------------------------------------------------------

URoundSelector::URoundSelector(const URect& rect, UBitmap* bitmap) : UImage(rect, bitmap)
{
    const int32_t w = rect.getWidth(), h = rect.getHeight();
    marker_ = new USprite(URect(w / 2 - 5, h / 2 - 5, w / 2 + 6, h / 2 + 6), 0, drawCrosshair, UPoint(w / 2, h / 2), nullptr);
}

URoundSelector::URoundSelector(const URoundSelector& other) : UImage(other), hue(other.hue), sat(other.sat)
{
    if (other.marker_)
        marker_ = static_cast<USprite*>(other.marker_->clone());
}

URoundSelector::~URoundSelector()
{
    if (marker_)
        marker_->release();
}

bool URoundSelector::draw(const URect& update)
{
    UDrawPort port(this);
    if (!getBitmap()) {
        const int32_t w = getWidth(), h = getHeight();
        for (int32_t y = update.top; y <= update.bottom; ++y)
            for (int32_t x = update.left; x <= update.right; ++x) {
                int32_t pixelHue = 0, pixelSat = 0;
                if (!colorcircle::hueSatAt(w, h, UPoint(x, y), pixelHue, pixelSat))
                    continue;
                UColor color;
                color.setHLS(pixelHue, 130, pixelSat);
                port.setBrush(UBrush(color));
                port.fillRect(URect(x, y, x + 1, y + 1));
            }
    }
    if (marker_)
        marker_->show(port, marker_->getRect());
    return true;
}

void URoundSelector::moveMarker()
{
    if (!marker_)
        return;
    UDrawPort port(this);
    marker_->moveTo(port, colorcircle::markerPoint(getWidth(), getHeight(), hue, sat));
}

bool URoundSelector::onMouseDown(const UPoint& where)
{
    if (marker_) {
        UNestedLoop& loop = UNestedLoop::get();
        UPoint last(where.x, where.y - 1); // the first pass always counts as a move
        do {
            UPoint p = loop.getMousePosition();
            screenToLocal(p);
            if (p.x != last.x || p.y != last.y) {
                const bool inside = colorcircle::hueSatAt(getWidth(), getHeight(), p, hue, sat);
                if (!inside)
                    p = colorcircle::markerPoint(getWidth(), getHeight(), hue, sat); // kept on the rim
                {
                    UDrawPort port(this);
                    marker_->moveTo(port, p);
                }
                FMessage message("HLS Change");
                message.setInt("Hue", hue);
                message.setInt("Sat", sat);
                message.setObject("Sender", this, false);
                tellWindow(*this, message);
                last = p;
            }
        } while (loop.getMouseButtons() != 0 && loop.flushPaintAndTimers());
    }
    return UView::onMouseDown(where);
}

// ---- ULumSelector -------------------------------------------------------------------------------

ULumSelector::ULumSelector(const URect& rect) : UView(rect, nullptr)
{
    const int32_t w = rect.getWidth(), h = rect.getHeight();
    const URect bar(w / 2, h - 2, w, h);
    marker_ = new USprite(bar, 0, drawBar, UPoint(bar.left, bar.top), nullptr);
}

ULumSelector::ULumSelector(const ULumSelector& other) : UView(other), hue(other.hue), sat(other.sat), lum(other.lum)
{
    if (other.marker_)
        marker_ = static_cast<USprite*>(other.marker_->clone());
}

ULumSelector::~ULumSelector()
{
    if (marker_)
        marker_->release();
}

int32_t ULumSelector::markerRow(int32_t lightness) const
{
    const int32_t h = getHeight();
    const int32_t markerHeight = marker_ ? marker_->getRect().getHeight() : 0;
    int32_t y = h - static_cast<int32_t>(lightness / 255.0 * h);
    if (h - y < markerHeight)
        y = h - markerHeight;
    return y;
}

void ULumSelector::moveMarker()
{
    if (!marker_)
        return;
    UDrawPort port(this);
    marker_->moveTo(port, UPoint(marker_->getRect().left, markerRow(lum)));
}

bool ULumSelector::draw(const URect& update)
{
    UDrawPort port(this);
    const int32_t w = getWidth(), h = getHeight();
    URect stripe(0, update.top, w / 2, update.top + 1);
    for (int32_t y = update.top; y <= update.bottom; ++y) {
        UColor color;
        color.setHLS(hue, h > 0 ? static_cast<int32_t>((1.0 - double(y) / h) * 255) : 0, sat);
        port.setBrush(UBrush(color));
        port.fillRect(stripe);
        stripe.offset(0, 1);
    }
    if (UScheme* scheme = getScheme())
        port.setBrush(scheme->getBrush(13));
    port.fillRect(URect(w / 2, 0, w, h));
    if (marker_)
        marker_->show(port, marker_->getRect());
    return true;
}

bool ULumSelector::redraw(const URect& rect)
{
    // The window composes off-screen already, so the stripes appear at once without a buffer here.
    if (!isVisible())
        return true;
    if (isDrawingDeferred()) {
        invalidate(rect);
        return true;
    }
    draw(rect);
    return true;
}

bool ULumSelector::onMouseDown(const UPoint& where)
{
    if (marker_) {
        UNestedLoop& loop = UNestedLoop::get();
        const int32_t h = getHeight();
        const URect m = marker_->getRect();
        int32_t last = where.y - 1;
        while (loop.getMouseButtons() != 0 && loop.flushPaintAndTimers()) {
            UPoint p = loop.getMousePosition();
            screenToLocal(p);
            if (p.y < 0 || p.y > h || p.y == last)
                continue;
            {
                UDrawPort port(this);
                marker_->moveTo(port, UPoint(m.left, h - p.y < m.getHeight() ? h - m.getHeight() : p.y));
            }
            lum = h > 0 ? static_cast<int32_t>((1.0 - double(p.y) / h) * 255) : 0;
            FMessage message("HLS Change");
            message.setInt("Hue", hue);
            message.setInt("Sat", sat);
            message.setInt("Lum", lum);
            message.setObject("Sender", this, false);
            tellWindow(*this, message);
            last = p.y;
        }
    }
    return UView::onMouseDown(where);
}
