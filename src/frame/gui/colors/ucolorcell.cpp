// Colour cells and the standard colour array: drawing, selection and click reports.
#include "frame/gui/colors/ucolorcell.h"

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/gui/controls/udecor.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/upen.h"
#include "frame/values/ucolor.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(UColorCell, 0)
OX_REGISTER_CLASS(UColorCellArray, 0)

namespace {

constexpr int32_t kMaxPacked = 2147483647;

UIntValue* newColorValue(const UColor& color)
{
    auto* value = new UIntValue(0, kMaxPacked);
    value->setValue(static_cast<int32_t>(color.getRGB()));
    return value;
}

// The top-left and bottom-right halves of a bevel ring on C.
void drawBevel(UDrawPort& port, const URect& c, int topLeft, int bottomRight)
{
    port.setPen(topLeft);
    port.moveTo(UPoint(c.left, c.bottom - 1));
    port.lineTo(UPoint(c.left, c.top));
    port.lineTo(UPoint(c.right - 2, c.top));
    port.setPen(bottomRight);
    port.moveTo(UPoint(c.right - 1, c.top));
    port.lineTo(UPoint(c.right - 1, c.bottom - 1));
    port.lineTo(UPoint(c.left + 1, c.bottom - 1));
}

} // namespace

// ---- UColorCell ---------------------------------------------------------------------------------

UColorCell::UColorCell(const URect& rect, const UColor& color, uint16_t style) : UColorCell(rect, nullptr, style)
{
    UIntValue* value = newColorValue(color);
    setValueObject(value);
    value->release(); // the control keeps the only reference
}

UColorCell::UColorCell(const URect& rect, UValue* value, uint16_t style)
    : UControl(rect, nullptr, value), cellStyle_(style)
{
    setWantsFocus(true);
}

void UColorCell::setColor(const UColor& color) { getValueObject()->setValue(static_cast<int32_t>(color.getRGB())); }

UColor& UColorCell::getColor() const
{
    static UColor shared(0);
    shared = UColor(static_cast<unsigned>(getValueObject()->getValue()) & 0xFFFFFFu);
    return shared;
}

void UColorCell::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    redraw(URect(0, 0, getWidth(), getHeight()));
}

int32_t UColorCell::handleMessage(FMessage& message)
{
    if (message.isName("Wheel"))
        return 0;
    return UControl::handleMessage(message);
}

bool UColorCell::draw(const URect&)
{
    UDrawPort port(this);
    URect c(0, 0, getWidth(), getHeight());
    if (cellStyle_ & kFramed) {
        port.setPen(selected_ ? 0 : 5);
        port.frameRect(c);
        c.inset(1, 1);
        drawBevel(port, c, 9, 1);
        c.inset(1, 1);
        drawBevel(port, c, 11, 5);
        c.inset(1, 1);
    }
    port.setBrush(UBrush(getColor()));
    port.fillRect(c);
    return true;
}

bool UColorCell::redraw(const URect& rect)
{
    if (!isVisible())
        return true;
    if (isDrawingDeferred()) {
        invalidate(rect);
        return true;
    }
    draw(rect);
    return true;
}

bool UColorCell::onMouseDown(const UPoint&)
{
    CmObject* target = getValueObject()->getTarget();
    if (!target)
        return true;
    FMessage message("ColorCell Selected");
    message.setObject("ColorCell", this, false);
    if (cellStyle_ & kSelectOnly) {
        UController* controller = UController::get();
        const bool second = controller && controller->detectDoubleClick();
        message.setInt("Select Only", second ? 0 : 1);
    }
    target->handleMessage(message);
    return true;
}

// ---- UColorCellArray ----------------------------------------------------------------------------

UColorCellArray::UColorCellArray(const URect& rect, UValue* value) : UControl(rect, nullptr, value)
{
    cellWidth_ = 2 * getWidth() / 33;
    const int32_t rowHeight = rect.getHeight() / 2;
    URect frame(0, 0, cellWidth_, rowHeight);
    const URect cell(0, 0, cellWidth_ - 5, rowHeight - 5);
    for (int i = 0; i < UColor::kStandardCount; ++i) {
        auto* decor = new UFrame(frame, 3, nullptr);
        addView(decor); // the tree keeps the creation reference
        frame.offset(cellWidth_, 0);
        auto* colorCell = new UColorCell(cell, UColor(i), 0);
        decor->addView(colorCell);
        if (i == 15) {
            frame.offset(-frame.left, rowHeight);
        }
    }
}

int32_t UColorCellArray::indexAt(const UPoint& where) const
{
    if (cellWidth_ <= 0)
        return 0;
    return where.x / cellWidth_ + (where.y > getHeight() / 2 ? 16 : 0);
}

bool UColorCellArray::onMouseDown(const UPoint& where)
{
    getValueObject()->setUserValue(indexAt(where));
    return true;
}
