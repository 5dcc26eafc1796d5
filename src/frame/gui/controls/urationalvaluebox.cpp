// The rational value box and the small up-down pairs beside its text.
#include "frame/gui/controls/urationalvaluebox.h"

#include "frame/base/fclass.h"
#include "frame/gui/controls/utextedit.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/upen.h"
#include "frame/values/urationalvalue.h"
#include "frame/values/uvalue.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/urationalvalue.h"

OX_REGISTER_CLASS(URationalValueBox, 0)

namespace {
constexpr int32_t kMaxPart = 10000;

// Two arrows over each other: a click on the upper half steps its value up, on the lower half down,
// as a user change, which tells the value's target. (The skinned control set's up-down box takes
// its place once that set exists.) Main thread.
class UpDownPair : public UControl {
public:
    UpDownPair(const URect& rect, bool led) : UControl(rect, nullptr, 0, 0, kMaxPart), led_(led) {}
    bool onMouseDown(const UPoint& where) override
    {
        UValue* value = getValueObject();
        if (!value->isEnabled())
            return true;
        if (where.y < getHeight() / 2)
            value->increment();
        else
            value->decrement();
        return true;
    }
    bool drawFrame(const URect&) override
    {
        UScheme* scheme = getScheme();
        UDrawPort port(this);
        port.enterFrame();
        const URect r(0, 0, getSize().getWidth(), getSize().getHeight());
        const int32_t mid = r.getHeight() / 2;
        port.setBrush(scheme->getBrush(led_ ? 34 : 0));
        port.fillRect(r);
        if (!led_) {
            scheme->drawFrame(port, URect(r.left, r.top, r.right, mid), 8, nullptr);
            scheme->drawFrame(port, URect(r.left, mid, r.right, r.bottom), 8, nullptr);
        }
        port.setPen(led_ ? UPen(scheme->getColor(10)) : scheme->getPen(0));
        const int32_t x = r.getWidth() / 2;
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t up = mid / 2 - 1 + i, down = mid + (r.bottom - mid) / 2 + 1 - i;
            port.moveTo(UPoint(x - i, up));
            port.lineTo(UPoint(x + i + 1, up));
            port.moveTo(UPoint(x - i, down));
            port.lineTo(UPoint(x + i + 1, down));
        }
        return true;
    }

private:
    bool led_;
};

URationalValue* fractionOf(UValue* value) { return dynamic_cast<URationalValue*>(value); }
} // namespace

URationalValueBox::URationalValueBox(const URect& rect, int32_t style, const char* name, UValue* value)
    : UTextDisplay(rect, style, value ? value : new URationalValue(), name, -1)
{
    if (!value)
        getValueObject()->release();
    URationalValueBox::initialize();
}

bool URationalValueBox::initialize()
{
    updateClientRect();
    const int32_t w = getSize().getWidth(), h = getSize().getHeight();
    const bool led = getStyle() & kLed;
    textField_ = new UTextEdit(led ? URect(6, 0, w - 6, h) : URect(9, 0, w - 9, h), 0, getValueObject(),
                               getName() ? getName() : "", 0);
    UFont font(getScheme()->getFont(4));
    font.setColor(UScheme::getDefaultScheme()->getColor(10));
    textField_->setFont(font);
    textField_->setAttachment(0xF00);
    textField_->setAlignment(kCentred);

    denominatorBox_ = new UpDownPair(led ? URect(w - 6, 0, w, h) : URect(w - 9, 0, w + 1, h + 1), led);
    denominatorBox_->setAttachment(0xB00);
    denominatorBox_->setTarget(this, kDenominatorTag);
    denominatorBox_->setMax(kMaxPart);
    denominatorBox_->setMin(1);
    denominatorBox_->getValueObject()->setFlag8000(true);
    addView(denominatorBox_);

    numeratorBox_ = new UpDownPair(led ? URect(0, 0, 6, h) : URect(0, 0, 10, h + 1), led);
    numeratorBox_->setAttachment(0xE00);
    numeratorBox_->setTarget(this, kNumeratorTag);
    numeratorBox_->setMax(kMaxPart);
    numeratorBox_->getValueObject()->setFlag8000(true);
    addView(numeratorBox_);

    addView(textField_); // last, above the pairs
    setWantsFocus(true);
    update(getValueObject(), 1);
    return true;
}

void URationalValueBox::update(CmObject* sender, int32_t code)
{
    URationalValue* fraction = fractionOf(getValueObject());
    if (sender == getValueObject() && fraction) {
        enable(fraction->isEnabled());
        if (fraction->isEnabled() && numeratorBox_ && denominatorBox_) {
            numeratorBox_->setValue(fraction->getNumerator());
            denominatorBox_->setValue(fraction->getDenominator());
        }
        if (code == 2)
            UControl::update(sender, code); // the value dies: a default takes its place
        return;
    }
    if (sender && sender->isKindOf<UValue>() && fraction) {
        auto* part = static_cast<UValue*>(sender);
        const int32_t n = fraction->getNumerator(), d = fraction->getDenominator();
        if (part->getTag() == kNumeratorTag && part->getValue() != n) {
            fraction->setUserRational(part->getValue(), d);
            return;
        }
        if (part->getTag() == kDenominatorTag && part->getValue() != d) {
            fraction->setUserRational(n, part->getValue());
            return;
        }
        if (part->getTag() == kNumeratorTag || part->getTag() == kDenominatorTag)
            return;
    }
    UControl::update(sender, code);
}

void URationalValueBox::setFont(const UFont& font)
{
    if (textField_)
        textField_->setFont(font);
}

void URationalValueBox::setAlignment(int32_t alignment)
{
    if (textField_)
        textField_->setAlignment(alignment);
}

void URationalValueBox::setBrush(const UBrush& brush)
{
    if (textField_)
        textField_->setBrush(brush);
}

void URationalValueBox::setStyle(int32_t style)
{
    UTextDisplay::setStyle(style);
    if (textField_)
        textField_->setStyle(style);
}

UValue* URationalValueBox::getNumeratorValue() const
{
    return numeratorBox_ ? numeratorBox_->getValueObject() : nullptr;
}

UValue* URationalValueBox::getDenominatorValue() const
{
    return denominatorBox_ ? denominatorBox_->getValueObject() : nullptr;
}

void URationalValueBox::setNumeratorValue(UValue* value)
{
    if (numeratorBox_)
        numeratorBox_->setValueObject(value);
}

void URationalValueBox::setDenominatorValue(UValue* value)
{
    if (denominatorBox_)
        denominatorBox_->setValueObject(value);
}
