// The plain event image scheme: a framed body in the event's colour, its data inset by two, and
// handles of eight by eight pixels; and the global scheme and range colours.
#include "engine/editor/meventimagescheme.h"

#include <memory>

#include "frame/gui/core/udrawport.h"

namespace {
std::unique_ptr<MEventImageScheme> installed;
bool showNames = true;
UColor rangeObject(197 * 257, 124 * 257, 124 * 257);
UColor rangeBack(193 * 257, 117 * 257, 117 * 257);
constexpr int32_t kHandleSize = 8;
void (*redrawAll)() = nullptr;
} // namespace

MEventImageScheme* MEventImageScheme::getDefault()
{
    if (!installed)
        installed = std::make_unique<MEventImageScheme>();
    return installed.get();
}

void MEventImageScheme::setDefault(MEventImageScheme* scheme) { installed.reset(scheme); }

bool* MEventImageScheme::showNamesSetting() { return &showNames; }

void MEventImageScheme::setRangeColors(const UColor& object, const UColor& back)
{
    rangeObject = object;
    rangeBack = back;
}
const UColor& MEventImageScheme::getRangeObjectColor() { return rangeObject; }
const UColor& MEventImageScheme::getRangeBackColor() { return rangeBack; }

void MEventImageScheme::setRedrawEditors(void (*redraw)()) { redrawAll = redraw; }
void MEventImageScheme::redrawEditors()
{
    if (redrawAll)
        redrawAll();
}

bool MEventImageScheme::drawBackground(UDrawPort& port, bool selected, bool muted, const URect& rect,
                                       const UColor& color)
{
    URect body = rect;
    body.right += 1;
    port.setPen(selected ? 3 : 0);
    port.frameRect(body);
    body.inset(1);
    if (body.isEmpty())
        return false;
    port.setBrush(muted ? UBrush(6) : UBrush(color));
    port.fillRect(body);
    return true;
}

void MEventImageScheme::drawBevel(UDrawPort& port, const URect& rect) { (void)port, (void)rect; }

void MEventImageScheme::drawHeader(UDrawPort& port, MEvent* event, MContext* context, bool selected,
                                   const URect& rect, const URect& clip, const URect* range)
{
    (void)port, (void)event, (void)context, (void)selected, (void)rect, (void)clip, (void)range;
}

bool MEventImageScheme::getDataRect(const URect& rect, URect& out)
{
    out = rect;
    out.inset(0, 2);
    return !out.isEmpty();
}

void MEventImageScheme::drawRange(UDrawPort& port, const URect* range, const URect& rect, const URect& clip,
                                  bool muted)
{
    (void)port, (void)range, (void)rect, (void)clip, (void)muted;
}

bool MEventImageScheme::getHandleRect(const URect& rect, int32_t side, URect& out)
{
    if (rect.getWidth() < 2 * kHandleSize || rect.getHeight() < kHandleSize)
        return false;
    const int32_t left = side == 1 ? rect.left : rect.right - kHandleSize;
    out = URect(left, rect.bottom - kHandleSize, left + kHandleSize, rect.bottom);
    return side == 1 || side == 2;
}

void MEventImageScheme::drawHandle(UDrawPort& port, const URect& rect, int32_t side, bool muted)
{
    (void)side, (void)muted;
    port.setBrush(1);
    port.fillRect(rect);
}

void MEventImageScheme::getDefaultColor(UColor& out) { out = UColor(7); }
