// The drawing target over a platform surface: lazily handed-over pens, brushes, fonts and clip, and
// the line, shape and text rules that drawing code relies on (lines without their end pixel, clamped
// coordinates, text at its baseline).
#include "frame/gui/core/uphysicaldrawdevice.h"

#include <algorithm>
#include <cstring>

#include "frame/base/fclass.h"
#include "frame/gui/core/ubitmap.h"
#include "platform/draw/drawsurface.h"

OX_REGISTER_CLASS(UPhysicalDrawDevice, 0)

namespace {

constexpr int16_t kOpaque = 2;
constexpr int16_t kTransparent = 1;
constexpr int16_t kAlignBottomCode = 8;
const URect kNoClip(-30000, -30000, 30000, 30000);
const URect kNothingApplied(-299999, -299999, 299999, 299999);

UPhysicalDrawDevice::ScrollHandler scrollHandler = nullptr;

platform::PixelRect physicalDrawDeviceToPixels(const URect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Colour references of palette colours have no palette behind them here: their RGB fields draw.
uint32_t rgbOf(const UColor& c) { return c.getRGB(); }

} // namespace

void UPhysicalDrawDevice::setScrollHandler(ScrollHandler handler) { scrollHandler = handler; }

UPhysicalDrawDevice::UPhysicalDrawDevice() : clip(kNoClip), appliedClip(kNothingApplied) {}

UPhysicalDrawDevice::~UPhysicalDrawDevice() { releaseObjects(); }

void UPhysicalDrawDevice::releaseObjects()
{
    // The surface holds values, not objects: forgetting what was handed over is all there is to undo.
    resetCache();
}

void UPhysicalDrawDevice::resetCache()
{
    bkColor = brushColor = penColor = textColor = kNotApplied;
    penWidth = fontSize = kNotApplied;
    penStyle = rop2 = bkMode = faceCode = fontStyle = textAlign = kNotApplied;
    faceName[0] = 0;
    patternBitmap = nullptr;
    paletteSelected = false;
    appliedClip = kNothingApplied;
}

void UPhysicalDrawDevice::resetState()
{
    brush.color = UColor(1);
    brush.mode = 0;
    brush.pattern = 0;
    brush.setBitmap(nullptr);
    pen.mode = 0;
    pen.style = 0;
    pen.width = 1;
    pen.color = UColor(0);
    clip = kNoClip;
    font.faceCode = 0;
    resetCache();
}

void UPhysicalDrawDevice::moveBy(const UPoint& delta)
{
    position.x += delta.x;
    position.y += delta.y;
}

void UPhysicalDrawDevice::setPen(int standardColor)
{
    pen.color = UColor(standardColor);
    pen.mode = 0;
    pen.style = 0;
    pen.width = 1;
}

void UPhysicalDrawDevice::setBrush(int standardColor)
{
    brush.color = UColor(standardColor);
    brush.mode = 0;
    brush.pattern = 1;
    brush.setBitmap(nullptr);
}

void UPhysicalDrawDevice::setClipRect(const URect& r)
{
    clip = r;
    if (clip.right < clip.left)
        clip.left = clip.right;
    if (clip.bottom < clip.top)
        clip.top = clip.bottom;
}

int32_t UPhysicalDrawDevice::getMinCoordinate() { return std::min(clip.left, clip.top) - 5; }
int32_t UPhysicalDrawDevice::getMaxCoordinate() { return std::max(clip.right, clip.bottom) + 10; }

// ---- handing state to the surface

bool UPhysicalDrawDevice::applyClip()
{
    if (dc && clip.isNotEqual(appliedClip)) {
        dc->setClip(physicalDrawDeviceToPixels(clip));
        appliedClip = clip;
    }
    return dc && !appliedClip.isEmpty();
}

// True colour everywhere here: there is never a palette to select.
bool UPhysicalDrawDevice::updateClip(int)
{
    paletteSelected = true;
    return applyClip();
}

bool UPhysicalDrawDevice::applyEraseBrush()
{
    if (!dc)
        return false;
    const int64_t ref = brush.color.toCOLORREF();
    if (ref != brushColor) {
        dc->setBrush(platform::DrawBrush{false, rgbOf(brush.color)});
        brushColor = ref;
        ++selections_;
    }
    return updateClip(0);
}

bool UPhysicalDrawDevice::applyBrush()
{
    const bool result = applyEraseBrush();
    patternBitmap = brush.getBitmap();
    return result;
}

bool UPhysicalDrawDevice::applyPen()
{
    if (!dc)
        return false;
    const int64_t ref = pen.color.toCOLORREF();
    const int16_t style = pen.style != 0 ? 1 : 0;
    if (ref != penColor || pen.width != penWidth || style != penStyle) {
        platform::DrawPen p;
        p.style = style ? platform::PenStyle::Dot : platform::PenStyle::Solid;
        p.width = std::max(1, pen.width);
        p.color = rgbOf(pen.color);
        // Dotted and thin pens are cosmetic; wider solid ones are geometric with flat ends.
        p.cap = (style || pen.width < 3) ? platform::LineCap::Round : platform::LineCap::Flat;
        dc->setPen(p);
        penColor = ref;
        penWidth = pen.width;
        penStyle = style;
        ++selections_;
    }
    if (bkMode != kOpaque) {
        dc->setBackOpaque(true); // the gaps of dotted lines take the background colour
        bkMode = kOpaque;
    }
    const int16_t rop = pen.mode == 1 ? 1 : (pen.mode == 2 ? 2 : 0);
    if (rop != rop2) {
        dc->setRop2(rop == 1 ? platform::Rop2::Merge : (rop == 2 ? platform::Rop2::NotXor : platform::Rop2::Copy));
        rop2 = rop;
    }
    return updateClip(0);
}

bool UPhysicalDrawDevice::applyFont()
{
    if (!dc)
        return false;
    const int64_t text = font.color.toCOLORREF();
    if (text != textColor) {
        dc->setTextColor(rgbOf(font.color));
        textColor = text;
    }
    const int64_t back = brush.color.toCOLORREF();
    if (back != bkColor) {
        dc->setBackColor(rgbOf(brush.color));
        bkColor = back;
    }
    const int16_t mode = font.mode == 1 ? kOpaque : kTransparent;
    if (mode != bkMode) {
        dc->setBackOpaque(mode == kOpaque);
        bkMode = mode;
    }
    const char* name = font.getFaceName();
    if (font.faceName && name &&
        (std::strncmp(name, faceName, sizeof(faceName) - 1) != 0 || font.faceCode != faceCode ||
         font.size != fontSize || font.style != fontStyle)) {
        dc->setFont(font.createHFONT());
        std::strncpy(faceName, name, sizeof(faceName) - 1);
        faceName[sizeof(faceName) - 1] = 0;
        faceCode = font.faceCode;
        fontSize = font.size;
        fontStyle = font.style;
        ++selections_;
    }
    if (textAlign != kAlignBottomCode) {
        dc->setTextAlign(platform::TextAlign::Bottom);
        textAlign = kAlignBottomCode;
    }
    return updateClip(0);
}

// ---- lines

void UPhysicalDrawDevice::drawClampedLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    dc->moveTo(x0, y0);
    dc->lineTo(x1, y1);
}

void UPhysicalDrawDevice::dottedLine(const UPoint& s, const UPoint& p)
{
    const int32_t max = getMaxCoordinate();
    const uint32_t color = rgbOf(pen.color);
    // Dots keep their parity when the start is clamped to 0.
    auto clampStart = [](int32_t v) { return v < 0 ? ((v & 1) ? -1 : 0) : v; };
    if (s.x == p.x || s.y == p.y) {
        const bool vertical = s.x == p.x;
        const int32_t fixed = vertical ? s.x : s.y;
        int32_t a = vertical ? std::min(s.y, p.y) : std::min(s.x, p.x);
        int32_t b = vertical ? std::max(s.y, p.y) : std::max(s.x, p.x);
        if (fixed < 0 || fixed > max || a > max || b < 0)
            return;
        a = clampStart(a);
        b = std::min(b, max);
        for (int32_t v = a; v <= b; v += 2)
            vertical ? dc->setPixel(fixed, v, color) : dc->setPixel(v, fixed, color);
        return;
    }
    UPoint a = s.x <= p.x ? s : p, b = s.x <= p.x ? p : s;
    if (!URect(0, 0, max, max).clipLine(a, b))
        return;
    if (a.x == b.x) {
        for (int32_t y = std::min(a.y, b.y); y <= std::max(a.y, b.y); y += 2)
            dc->setPixel(a.x, y, color);
        return;
    }
    const double slope = (static_cast<double>(b.y) - a.y) / (static_cast<double>(b.x) - a.x);
    const double intercept = a.y - slope * a.x;
    if (slope > 1 || slope < -1) {
        for (int32_t y = std::min(a.y, b.y); y <= std::max(a.y, b.y); y += 2)
            dc->setPixel(static_cast<int32_t>((y - intercept) / slope), y, color);
    } else {
        for (int32_t x = a.x; x <= b.x; x += 2)
            dc->setPixel(x, static_cast<int32_t>(slope * x + intercept), color);
    }
}

void UPhysicalDrawDevice::lineTo(const UPoint& p)
{
    const UPoint s = position;
    position = p;
    if (!applyPen())
        return;
    if (pen.style != 0) {
        dottedLine(s, p);
        return;
    }
    const int32_t max = getMaxCoordinate(), min = getMinCoordinate();
    if (s.x == p.x || s.y == p.y) {
        const bool vertical = s.x == p.x;
        const int32_t fixed = vertical ? s.x : s.y;
        int32_t start = vertical ? s.y : s.x;
        int32_t end = vertical ? p.y : p.x;
        if (fixed < min || fixed > max)
            return;
        if (start < min) {
            if (end < min)
                return;
            start = min;
        } else if (start > max) {
            if (end > max)
                return;
            start = max;
        }
        end = std::clamp(end, min, max);
        int32_t low = std::min(start, end), high = std::max(start, end);
        if (pen.width <= 1)
            ++high; // both end points drawn
        if (vertical)
            drawClampedLine(fixed, low, fixed, high);
        else
            drawClampedLine(low, fixed, high, fixed);
        return;
    }
    UPoint a = s, b = p;
    if (!URect(0, 0, max, max).clipLine(a, b))
        return;
    if (a.x > b.x)
        std::swap(a, b);
    drawClampedLine(a.x, a.y, b.x, b.y);
}

void UPhysicalDrawDevice::drawLines(int32_t* coords, int count)
{
    if (!coords || count < 4 || !applyPen())
        return;
    for (int i = 0; i + 3 < count; i += 4)
        drawClampedLine(coords[i], coords[i + 1], coords[i + 2], coords[i + 3]);
}

// ---- shapes

void UPhysicalDrawDevice::eraseRect(const URect& r)
{
    if (!applyEraseBrush())
        return;
    dc->fillRect(physicalDrawDeviceToPixels(r), 0xFFFFFF);
}

void UPhysicalDrawDevice::frameRect(const URect& r)
{
    if (r.isEmpty() || !applyPen())
        return;
    const int32_t x0 = std::max(r.left, getMinCoordinate());
    const int32_t x1 = std::min(r.right, getMaxCoordinate()) - 1;
    dc->moveTo(x0, r.top);
    dc->lineTo(x1, r.top);
    dc->lineTo(x1, r.bottom - 1);
    dc->lineTo(x0, r.bottom - 1);
    dc->lineTo(x0, r.top);
}

void UPhysicalDrawDevice::fillRect(const URect& r)
{
    if (r.isEmpty() || !applyBrush())
        return;
    if (patternBitmap) {
        platform::DrawSurface* tile = patternBitmap->getHandle();
        const int32_t w = patternBitmap->getWidth(), h = patternBitmap->getHeight();
        if (!tile || w <= 0 || h <= 0)
            return;
        // Whole tiles laid from the rectangle's corner; the clip trims what lies outside. Tiles that
        // cannot reach the clip are stepped over, so a huge rectangle costs what its visible part costs.
        const platform::PixelRect limit = physicalDrawDeviceToPixels(r);
        const platform::PixelRect visible = limit.intersected(dc->getClip()).intersected(dc->getBounds());
        if (visible.isEmpty())
            return;
        const int64_t firstX = r.left + (int64_t(visible.left) - r.left) / w * w;
        const int64_t firstY = r.top + (int64_t(visible.top) - r.top) / h * h;
        for (int64_t x = firstX; x < visible.right; x += w)
            for (int64_t y = firstY; y < visible.bottom; y += h)
                dc->bitBlt({int32_t(x), int32_t(y), int32_t(x + w), int32_t(y + h)}, *tile, 0, 0,
                           platform::BlitRop::SrcCopy, &limit);
        return;
    }
    URect area(appliedClip);
    area.intersect(r);
    dc->fillRect(physicalDrawDeviceToPixels(area), rgbOf(brush.color));
}

void UPhysicalDrawDevice::fillRoundRect(const URect& r, int corner)
{
    if (r.isEmpty() || !applyBrush())
        return;
    dc->roundRect(physicalDrawDeviceToPixels(r), corner, corner);
}

void UPhysicalDrawDevice::invertRect(const URect& r)
{
    if (r.isEmpty() || !updateClip(0))
        return;
    dc->invertRect(physicalDrawDeviceToPixels(r));
}

void UPhysicalDrawDevice::frameEllipse(const URect& r)
{
    if (!applyPen())
        return;
    dc->arc(physicalDrawDeviceToPixels(r));
}

void UPhysicalDrawDevice::fillEllipse(const URect& r)
{
    if (!applyBrush())
        return;
    const UPen saved(pen);
    pen = UPen(brush.color);
    pen.alpha = saved.alpha;
    pen.flag = saved.flag;
    applyPen();
    dc->ellipse(physicalDrawDeviceToPixels(r));
    pen = saved;
}

void UPhysicalDrawDevice::framePolygon(const UPolygon& polygon)
{
    if (!applyPen())
        return;
    const platform::DrawBrush savedBrush = dc->getBrush();
    dc->setBrush(platform::DrawBrush{true, 0});
    dc->polygon(polygon.getCoords(), polygon.getCount() / 2);
    dc->setBrush(savedBrush);
}

void UPhysicalDrawDevice::fillPolygon(const UPolygon& polygon)
{
    if (!applyBrush())
        return;
    const platform::DrawPen savedPen = dc->getPen();
    dc->setPen(platform::DrawPen{platform::PenStyle::Null, 1, 0, platform::LineCap::Round});
    dc->polygon(polygon.getCoords(), polygon.getCount() / 2);
    dc->setPen(savedPen);
}

void UPhysicalDrawDevice::drawPolyline(const UPolygon& polygon)
{
    if (!applyPen())
        return;
    dc->polyline(polygon.getCoords(), polygon.getCount() / 2);
}

// ---- text

void UPhysicalDrawDevice::drawText(const char* text, const UPoint& at)
{
    if (!text || !applyFont())
        return;
    dc->setTextAlign(platform::TextAlign::Baseline); // for this call; the record stays at bottom
    if (at.x < -32768 || at.x > 32767) {
        dc->setTextAlign(platform::TextAlign::Bottom);
        return;
    }
    dc->textOut(at.x, at.y, text);
    dc->setTextAlign(platform::TextAlign::Bottom);
}

void UPhysicalDrawDevice::drawText(const char* text, const URect& box, int align, int inset)
{
    if (!text)
        return;
    const int32_t w = getTextWidth(text);
    UFontInfo info;
    getFontInfo(info);
    int32_t x;
    switch (align & 0x0F) {
    case 1: x = box.left + inset; break;
    case 2: x = box.right - w - inset - 1; break;
    default: x = box.left + (box.right - box.left - w) / 2; break;
    }
    int32_t y;
    switch (align & 0xF0) {
    case 0x10: y = box.top + info.ascent - info.descent; break;
    case 0x20: y = box.bottom; break;
    default: y = box.top + (box.bottom - box.top - (info.ascent + info.descent)) / 2 + info.ascent; break;
    }
    drawText(text, UPoint(x, y));
}

void UPhysicalDrawDevice::drawChar(char c, const UPoint& at)
{
    const char text[2] = {c, 0};
    drawText(text, at);
}

int32_t UPhysicalDrawDevice::getTextWidth(const char* text)
{
    applyFont();
    return dc && text ? dc->textWidth(text) : 0;
}

void UPhysicalDrawDevice::getFontInfo(UFontInfo& out)
{
    applyFont();
    out = UFontInfo();
    if (!dc)
        return;
    const platform::TextMetrics m = dc->textMetrics();
    out.height = m.height;
    out.ascent = m.ascent;
    out.descent = m.descent;
    out.leading = m.leading;
}

void UPhysicalDrawDevice::getTextBounds(const char* text, URect& out)
{
    UFontInfo info;
    getFontInfo(info);
    out = URect(0, 0, getTextWidth(text), info.height);
}

// ---- bitmaps and scrolling

void UPhysicalDrawDevice::drawBitmap(UBitmap* bitmap, const URect& source, const URect& dest, int mode)
{
    if (!bitmap || !updateClip(0))
        return;
    bitmap->draw(this, source, dest, static_cast<int16_t>(mode));
}

void UPhysicalDrawDevice::drawBitmapAt(UBitmap* bitmap, const UPoint& at, int mode)
{
    if (!bitmap)
        return;
    const URect source = bitmap->getBounds();
    URect dest(source);
    dest.moveTo(at);
    drawBitmap(bitmap, source, dest, mode);
}

void UPhysicalDrawDevice::drawBitmapBlended(UBitmap* bitmap, const URect& source, const URect& dest, uint8_t alpha,
                                            int16_t mode)
{
    if (bitmap)
        bitmap->drawBlended(this, source, dest, alpha, mode);
}

void UPhysicalDrawDevice::scrollRect(const URect& r, const UPoint& d)
{
    if (!dc)
        return;
    // The move itself ignores the clip, as the scroll rectangle is its own clip.
    const std::vector<platform::PixelRect> uncovered = dc->scroll(physicalDrawDeviceToPixels(r), d.x, d.y);
    if (!owner || !scrollHandler)
        return;
    for (const platform::PixelRect& u : uncovered)
        scrollHandler(*this, URect(u.left, u.top, u.right, u.bottom));
}
