// The scheme's drawing of standard frames and control bodies: scroll frames, group frames, buttons,
// fields, tabs, separators, field borders, value bars, header cells and sort arrows.
#include <initializer_list>

#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"

namespace {

// One stroke: the pen, then a line through the points (each line's end point is left unpainted).
void stroke(UDrawPort& port, const UPen& pen, std::initializer_list<UPoint> points)
{
    port.setPen(pen);
    bool first = true;
    for (const UPoint& p : points) {
        if (first)
            port.moveTo(p);
        else
            port.lineTo(p);
        first = false;
    }
}

// More strokes with the pen already set.
void strokeOn(UDrawPort& port, std::initializer_list<UPoint> points)
{
    bool first = true;
    for (const UPoint& p : points) {
        if (first)
            port.moveTo(p);
        else
            port.lineTo(p);
        first = false;
    }
}

UPoint P(int32_t x, int32_t y) { return UPoint(x, y); }

} // namespace

bool UScheme::drawFrame(UDrawPort& port, const URect& rect, int32_t style, const char* title)
{
    switch (style) {
    case -1: port.fillRect(rect); break;
    case 0: drawScrollFrame(port, rect, false); break;
    case 1: drawScrollFrame(port, rect, true); break;
    case 2: drawGroupFrame(port, rect, title); break;
    case 3: drawGroupBox(port, rect, title); break;
    case 4: drawButton(port, rect, title); break;
    case 5: drawPressedButton(port, rect, title); break;
    case 6: drawDataField(port, rect); break;
    case 7: drawDialogField(port, rect); break;
    case 8: drawButtonFace(port, rect); break;
    case 9: drawFlatButton(port, rect); break;
    case 10: drawUntitledGroupFrame(port, rect); break;
    case 11: drawTopTab(port, rect, true, 0); break;
    case 12: drawTopTab(port, rect, false, 0); break;
    case 13: drawBottomTab(port, rect, true, 0); break;
    case 14: drawBottomTab(port, rect, false, 0); break;
    default: break;
    }
    return true;
}

void UScheme::drawScrollFrame(UDrawPort& port, const URect& r, bool bothBars)
{
    const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom, m6 = getMetric(6);
    stroke(port, getPen(8), {P(L, B - 2), P(L, T), P(R - 1, T)});
    if (bothBars)
        stroke(port, getPen(7), {P(L, B - 1), P(R - 1 - m6, B - 1), P(R - 1 - m6, B - 1 - m6), P(R - 1, B - 1 - m6), P(R - 1, T)});
    else
        stroke(port, getPen(7), {P(L, B - 1), P(R - 1, B - 1), P(R - 1, T)});
    stroke(port, getPen(6), {P(L + 1, B - 3), P(L + 1, T + 1), P(R - 2, T + 1)});
    const UPen& inner = getPen(isMenuScheme() ? 13 : 8);
    if (bothBars)
        stroke(port, inner, {P(L + 1, B - 2), P(R - 2 - m6, B - 2), P(R - 2 - m6, B - 2 - m6), P(R - 2, B - 2 - m6), P(R - 2, T + 1)});
    else
        stroke(port, inner, {P(L + 1, B - 2), P(R - 2, B - 2), P(R - 2, T + 1)});
}

namespace {
// The title box of a group frame and the height of the title, in the label font.
URect titleBox(UDrawPort& port, const UScheme& scheme, const URect& r, const char* title, int32_t extra, int32_t& height)
{
    port.setFont(UFont(scheme.getFont(1)));
    URect bounds;
    port.getTextBounds(title, bounds);
    const int32_t m0 = scheme.getMetric(0);
    height = bounds.getHeight();
    return URect(r.left + m0, r.top, r.left + 2 * m0 + bounds.getWidth(), r.top + height + extra);
}
} // namespace

void UScheme::drawGroupFrame(UDrawPort& port, const URect& r, const char* title)
{
    const int32_t L = r.left, R = r.right, B = r.bottom;
    int32_t top = r.top;
    URect box;
    if (title) {
        int32_t h = 0;
        box = titleBox(port, *this, r, title, 4, h);
        top = r.top + (h + 4) / 2;
    }
    stroke(port, getPen(7), {P(L, B - 1), P(L, top), P(R - 2, top)});
    stroke(port, getPen(8), {P(L + 1, B - 1), P(R - 1, B - 1), P(R - 1, top + 1)});
    if (title) {
        port.setBrush(getBrush(14));
        port.fillRect(box);
        port.drawText(title, box, 0, getMetric(0) / 2);
    }
}

void UScheme::drawGroupBox(UDrawPort& port, const URect& r, const char* title)
{
    int32_t top = r.top;
    URect box;
    if (title) {
        int32_t h = 0;
        box = titleBox(port, *this, r, title, 0, h);
        top = r.top + h / 2;
    }
    port.setPen(getPen(7));
    port.frameRect(URect(r.left + 1, top + 1, r.right, r.bottom));
    port.setPen(getPen(8));
    port.frameRect(URect(r.left, top, r.right - 1, r.bottom - 1));
    if (title) {
        port.setBrush(getBrush(14));
        port.fillRect(box);
        port.drawText(title, box, 0, getMetric(0) / 2);
    }
}

void UScheme::drawUntitledGroupFrame(UDrawPort& port, const URect& r) { drawGroupFrame(port, r, nullptr); }

namespace {
void buttonTitle(UDrawPort& port, const UScheme& scheme, const URect& r, const char* title)
{
    if (!title)
        return;
    port.setBrush(scheme.getBrush(0));
    port.fillRect(r);
    port.setFont(UFont(scheme.getFont(0)));
    port.drawText(title, r, 0, 0);
}
} // namespace

void UScheme::drawButton(UDrawPort& port, const URect& r, const char* title)
{
    const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom;
    buttonTitle(port, *this, r, title);
    stroke(port, getPen(4), {P(L, B - 2), P(L, T), P(R - 2, T)});
    stroke(port, getPen(5), {P(L, B - 1), P(R - 1, B - 1), P(R - 1, T)});
    stroke(port, getPen(2), {P(L + 1, B - 3), P(L + 1, T + 1), P(R - 3, T + 1), P(R - 2, T + 1)});
    stroke(port, getPen(3), {P(L + 1, B - 2), P(R - 2, B - 2), P(R - 2, T + 1)});
}

void UScheme::drawPressedButton(UDrawPort& port, const URect& r, const char* title)
{
    const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom;
    buttonTitle(port, *this, r, title);
    stroke(port, getPen(3), {P(L, B - 2), P(L, T), P(R - 1, T)});
    stroke(port, getPen(4), {P(L, B - 1), P(R - 1, B - 1), P(R - 1, T)});
    stroke(port, getPen(5), {P(L + 1, B - 3), P(L + 1, T + 1), P(R - 2, T + 1)});
    stroke(port, getPen(2), {P(L + 1, B - 2), P(R - 2, B - 2), P(R - 2, T + 1)});
}

void UScheme::drawButtonFace(UDrawPort& port, const URect& r)
{
    const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom;
    port.setBrush(getBrush(0));
    port.fillRect(URect(L, T, R - 1, B - 1));
    stroke(port, getPen(2), {P(L, B - 2), P(L, T), P(R - 1, T)});
    stroke(port, getPen(5), {P(L, B - 1), P(R - 1, B - 1), P(R - 1, T - 1)});
    stroke(port, getPen(4), {P(L + 1, B - 3), P(L + 1, T + 1), P(R - 2, T + 1)});
    stroke(port, getPen(3), {P(L + 1, B - 2), P(R - 2, B - 2), P(R - 2, T)});
}

void UScheme::drawFlatButton(UDrawPort& port, const URect& r)
{
    port.setBrush(getBrush(0));
    port.fillRect(r);
    port.setPen(getPen(5));
    port.frameRect(r);
}

void UScheme::drawDataField(UDrawPort& port, const URect& r)
{
    port.setBrush(getBrush(9));
    port.fillRect(r);
    drawScrollFrame(port, r, false);
}

void UScheme::drawDialogField(UDrawPort& port, const URect& r)
{
    port.setBrush(getBrush(14));
    port.fillRect(r);
    drawScrollFrame(port, r, false);
}

void UScheme::drawTopTab(UDrawPort& port, const URect& r, bool front, int32_t)
{
    const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom;
    port.setBrush(getBrush(14));
    port.fillRect(r);
    stroke(port, getPen(4), {P(L, B - 2), P(L, T + 2), P(L + 2, T), P(R - 3, T)});
    stroke(port, getPen(3), {P(R - 3, T + 1), P(R - 2, T + 2), P(R - 2, B - 2)});
    stroke(port, getPen(5), {P(R - 1, T + 3), P(R - 1, B - 2)});
    if (!front)
        stroke(port, getPen(4), {P(L, B - 2), P(R, B - 2)});
}

void UScheme::drawBottomTab(UDrawPort& port, const URect& r, bool front, int32_t)
{
    const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom;
    port.setBrush(getBrush(14));
    port.fillRect(r);
    stroke(port, getPen(4), {P(L, B - 3), P(L, T + 1)});
    stroke(port, getPen(5), {P(L + 2, B - 1), P(R - 3, B - 1), P(R - 1, B - 3), P(R - 1, T)});
    stroke(port, getPen(3), {P(L + 1, B - 3), P(L + 1, B - 2), P(R - 3, B - 2), P(R - 2, B - 3)});
    strokeOn(port, {P(R - 3, B - 3), P(R - 2, B - 3), P(R - 2, T + 1)});
    if (!front) {
        stroke(port, getPen(3), {P(L - 1, T), P(R, T)});
        stroke(port, getPen(5), {P(L, T + 1), P(R - 1, T + 1)});
    }
}

void UScheme::drawSeparator(UDrawPort& port, const URect& r)
{
    const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom;
    if (R - L < B - T) {
        stroke(port, getPen(7), {P(L, T), P(L, B)});
        stroke(port, getPen(8), {P(L + 1, T), P(L + 1, B)});
    } else {
        stroke(port, getPen(7), {P(L, T), P(R, T)});
        stroke(port, getPen(8), {P(L, T + 1), P(R, T + 1)});
    }
}

void UScheme::drawFieldBorder(UDrawPort& port, const URect& r, bool open)
{
    const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom;
    if (open) {
        stroke(port, getPen(12), {P(L, T), P(L, B - 1)});
        stroke(port, getPen(11), {P(R - 1, B - 2), P(R - 1, T + 1)});
    } else {
        stroke(port, getPen(12), {P(L, B - 2), P(L, T), P(R, T)});
        stroke(port, getPen(11), {P(L, B - 1), P(R - 1, B - 1), P(R - 1, T + 1)});
    }
}

void UScheme::drawValueBarWith(UDrawPort& port, const URect& r, float fraction, const char* text,
                               const UBrush& barBrush, const UFont& font)
{
    if (fraction < 0.0f) {
        port.setBrush(getBrush(13));
        port.fillRect(r);
        return;
    }
    const float width = static_cast<float>(r.right - r.left) * fraction;
    const int32_t x = r.left + static_cast<int32_t>(width);
    port.setBrush(getBrush(9));
    port.fillRect(URect(x, r.top, r.right, r.bottom));
    port.setBrush(barBrush);
    port.fillRect(URect(r.left, r.top, x, r.bottom));
    if (text) {
        port.setFont(font);
        port.drawText(text, r, 0, 0);
    }
}

void UScheme::drawValueBar(UDrawPort& port, const URect& r, float fraction, const char* text)
{
    UFont font(getFont(4));
    font.setColor(getColor(10));
    font.setMode(0);
    port.setFont(font);
    drawValueBarWith(port, r, fraction, text, UBrush(18), font);
}

void UScheme::drawFrame3D(UDrawPort& port, const URect& r, bool raised)
{
    const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom;
    stroke(port, getPen(raised ? 7 : 8), {P(L, B - 1), P(L, T), P(R - 2, T)});
    stroke(port, getPen(raised ? 8 : 7), {P(L + 1, B - 1), P(R - 1, B - 1), P(R - 1, T)});
}

void UScheme::drawHeaderCell(UDrawPort& port, const URect& r, int32_t) { drawFrame3D(port, r, true); }

void UScheme::drawSortArrow(UDrawPort& port, const URect& r, bool down)
{
    const int32_t x = r.left + 1, y = r.top + 1;
    if (down) {
        stroke(port, getPen(8), {P(x, y), P(x + 4, y + 7)});
        strokeOn(port, {P(x, y + 1), P(x + 3, y + 6)});
        stroke(port, getPen(7), {P(x + 7, y), P(x + 4, y + 6)});
        strokeOn(port, {P(x + 8, y - 1), P(x + 5, y + 5)});
        stroke(port, getPen(8), {P(x, y), P(x + 7, y)});
    } else {
        stroke(port, getPen(8), {P(x, y + 6), P(x + 4, y - 1)});
        strokeOn(port, {P(x, y + 5), P(x + 3, y)});
        stroke(port, getPen(7), {P(x + 7, y + 6), P(x + 4, y)});
        strokeOn(port, {P(x + 8, y + 7), P(x + 5, y + 1)});
        stroke(port, getPen(7), {P(x, y + 6), P(x + 7, y + 6)});
    }
}

void UScheme::drawNameFocus(UDrawPort& port, const URect& mark, bool show)
{
    port.enterFrame();
    port.setPen(getPen(13));
    port.frameRect(mark);
    if (show) {
        UPen dotted(getPen(6));
        dotted.style = 1;
        port.setPen(dotted);
        port.frameRect(mark);
    }
}
