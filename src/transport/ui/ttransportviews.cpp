// The transport panel's buttons, value texts and activity meters.
#include "transport/ui/ttransportviews.h"

#include "frame/base/fclass.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscheme.h"
#include "transport/tvalue.h"

OX_REGISTER_CLASS(TValueView, 0)
OX_REGISTER_CLASS(TTransportButton, 0)
OX_REGISTER_CLASS(TValueText, 0)
OX_REGISTER_CLASS(TActivityMeter, 0)

namespace {
UColor rgb(uint32_t value) { return UColor(int((value >> 16) & 0xff) * 257, int((value >> 8) & 0xff) * 257, int(value & 0xff) * 257); }

void setFont(UDrawPort& port, UView& view, int32_t size, uint32_t color, bool bold)
{
    UFont font = view.getScheme()->getFont(0);
    font.setSize(size);
    if (bold)
        font.addStyle(UFont::kBold);
    font.setColor(rgb(color));
    port.setFont(font);
}

// The largest size down to kSmallestSize at which the text fits the width (a translated label may be
// longer than the English one the buttons were laid out for); the smallest one when none does.
constexpr int32_t kSmallestSize = 7;
void setFittingFont(UDrawPort& port, UView& view, const char* text, int32_t width, int32_t size, uint32_t color,
                    bool bold)
{
    for (; size > kSmallestSize; --size) {
        setFont(port, view, size, color, bold);
        if (port.getTextWidth(text) <= width)
            return;
    }
    setFont(port, view, kSmallestSize, color, bold);
}
} // namespace

TValueView::TValueView(const URect& size, TValue* value, const char* name)
    : UView(size, name), value_(FRef<TValue>::retain(value))
{
    if (value_)
        value_->addDependent(this);
}

TValueView::TValueView(const TValueView& other) : UView(other), value_(other.value_)
{
    if (value_)
        value_->addDependent(this);
}

TValueView::~TValueView()
{
    if (value_)
        value_->removeDependent(this);
}

void TValueView::update(CmObject* sender, int32_t code)
{
    if (sender == value_.get() && code == 1)
        invalidate();
    else
        UView::update(sender, code);
}

TTransportButton::TTransportButton(const URect& size, TValue* value, const char* label, bool toggles,
                                   uint32_t litColor)
    : TValueView(size, value, label), label_(label ? label : ""), toggles_(toggles), litColor_(litColor)
{
}

bool TTransportButton::draw(const URect&)
{
    UDrawPort port(this);
    const URect area(0, 0, getWidth(), getHeight());
    const bool lit = getValue() && getValue()->getValue() != 0;
    port.setBrush(UBrush(rgb(lit ? litColor_ : 0x3a3f46)));
    port.fillRect(area);
    port.setPen(UPen(rgb(0x15181c)));
    port.frameRect(area);
    setFittingFont(port, *this, label_.c_str(), area.right - 4, 11, lit ? 0x101010 : 0xe0e0e0, true);
    port.drawText(label_.c_str(), area, 0, 0);
    return true;
}

bool TTransportButton::onMouseDown(const UPoint&)
{
    if (TValue* value = getValue())
        value->setUserValue(toggles_ && value->getValue() != 0 ? 0 : 1);
    invalidate();
    return true;
}

TValueText::TValueText(const URect& size, TValue* value, const char* caption)
    : TValueView(size, value, caption), caption_(caption ? caption : "")
{
}

bool TValueText::draw(const URect&)
{
    UDrawPort port(this);
    const URect area(0, 0, getWidth(), getHeight());
    port.setBrush(UBrush(rgb(0x2a2e34)));
    port.fillRect(area);
    setFont(port, *this, 9, 0x9aa4b0, false);
    port.drawText(caption_.c_str(), URect(3, 0, area.right, area.bottom / 2), 1, 0);
    CmCString text;
    if (getValue())
        getValue()->getText(text);
    setFont(port, *this, 12, 0xe8f0e0, true);
    port.drawText(text.getText() ? text.getText() : "", URect(3, area.bottom / 2, area.right, area.bottom), 1, 0);
    return true;
}

TActivityMeter::TActivityMeter(const URect& size, TValue* value, const char* caption)
    : TValueView(size, value, caption), caption_(caption ? caption : "")
{
}

bool TActivityMeter::draw(const URect&)
{
    UDrawPort port(this);
    const URect area(0, 0, getWidth(), getHeight());
    port.setBrush(UBrush(rgb(0x2a2e34)));
    port.fillRect(area);
    setFont(port, *this, 9, 0x9aa4b0, false);
    port.drawText(caption_.c_str(), URect(3, 0, 40, area.bottom), 1, 0);
    TValue* value = getValue();
    const int32_t range = value ? value->getMax() - value->getMin() : 0;
    const int32_t filled = range > 0 ? (area.right - 46) * (value->getValue() - value->getMin()) / range : 0;
    port.setBrush(UBrush(rgb(0x15181c)));
    port.fillRect(URect(42, 4, area.right - 4, area.bottom - 4));
    if (filled > 0) {
        port.setBrush(UBrush(rgb(0x60d060)));
        port.fillRect(URect(42, 4, 42 + filled, area.bottom - 4));
    }
    return true;
}

OX_REGISTER_CLASS(TPanelPart, 0)

TPanelPart::TPanelPart(const URect& size, const char* name, uint32_t color) : UView(size, name), color_(color) {}

bool TPanelPart::draw(const URect& update)
{
    UDrawPort port(this);
    const URect area(0, 0, getWidth(), getHeight());
    port.setBrush(UBrush(rgb(color_)));
    port.fillRect(area);
    port.setPen(UPen(rgb(0x101214)));
    port.frameRect(area);
    // Then the part's controls.
    UView::draw(update);
    return true;
}
