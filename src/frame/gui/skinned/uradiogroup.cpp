// Radio buttons, radio groups, radio group controls and radio value groups.
#include "frame/gui/skinned/uradiogroup.h"

#include <algorithm>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/uscheme.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(URadioButton, 0)
OX_REGISTER_CLASS(URadioGroup, 0)
OX_REGISTER_CLASS(URadioGroupControl, 0)
OX_REGISTER_CLASS(URadioValueGroup, 0)

namespace {

bool isOn(UValue* value) { return value->getValue() > value->getMin(); }

void switchOn(UValue* value) { value->setUserValue(value->getMax()); }

} // namespace

// Radio button -----------------------------------------------------------------------------------

URadioButton::URadioButton(const URect& rect, UValue* value, const char* title)
    : UDialogControl(rect, title, value ? value : new UIntValue(0, 1))
{
    if (!value)
        getValueObject()->release();
    setWantsFocus(true);
    autoSize(0, 0);
}

void URadioButton::attached(UView* parent)
{
    UDialogControl::attached(parent);
    if (native_ || !getWindow() || !getWindow()->isAttached())
        return;
    native_ = new UNativeControl;
    native_->id = nextControlId();
    native_->rect = windowRect();
    native_->text = getName() ? getName() : "";
    native_->pressed = getValueObject()->getValue() != 0;
    native_->enabled = getValueObject()->isEnabled();
    followVisibility();
}

void URadioButton::removed(UView* parent)
{
    delete native_;
    native_ = nullptr;
    UDialogControl::removed(parent);
}

void URadioButton::update(CmObject* sender, int32_t code)
{
    if (code != 2 && native_) {
        native_->pressed = getValueObject()->getValue() != 0;
        native_->enabled = getValueObject()->isEnabled();
        invalidate(URect());
    }
    UControl::update(sender, code);
}

bool URadioButton::drawFrame(const URect&)
{
    if (!native_ || !native_->visible)
        return true;
    UScheme* scheme = getScheme();
    UDrawPort port(this);
    port.enterFrame();
    const int32_t h = getSize().getHeight();
    const URect circle(0, h / 2 - 6, 12, h / 2 + 6);
    // A white well (grey when disabled) with a dark rim; the check is a dot in the text colour.
    port.setBrush(native_->enabled ? UBrush(UColor(0xFFFFFFu)) : scheme->getBrush(0));
    port.fillEllipse(circle);
    port.setPen(UPen(UColor(0x808080u)));
    port.frameEllipse(circle);
    if (native_->pressed) {
        port.setPen(UPen(scheme->getColor(native_->enabled ? 16 : 17)));
        port.setBrush(UBrush(scheme->getColor(native_->enabled ? 16 : 17)));
        port.fillEllipse(URect(circle.left + 4, circle.top + 4, circle.right - 4, circle.bottom - 4));
    }
    UFont font(scheme->getFont(1));
    font.setColor(scheme->getColor(native_->enabled ? 16 : 17));
    port.setFont(font);
    port.drawText(native_->text.c_str(), URect(16, 0, getSize().getWidth(), h), 0x1, 0);
    if (native_->focused) {
        UPen dotted(scheme->getPen(0));
        dotted.style = 1;
        port.setPen(dotted);
        port.frameRect(URect(15, 1, getSize().getWidth(), h - 1));
    }
    return true;
}

bool URadioButton::onMouseDown(const UPoint&)
{
    UValue* value = getValueObject();
    if (!value || !value->isEnabled())
        return false;
    if (value->getValue() == value->getMin())
        switchOn(value);
    return true;
}

bool URadioButton::onKeyDown(const UKeyCode& key)
{
    if (key.code != 7)
        return false;
    switchOn(getValueObject());
    return true;
}

void URadioButton::autoSize(int32_t, int32_t)
{
    const char* title = getName();
    if (!title || !*title)
        return;
    const int32_t width = UOffscreen::getTextWidthForFont(UScheme::getDefaultScheme()->getFont(1), title) + 20;
    if (width == getSize().getWidth())
        return;
    URect r = getSize();
    r.right = r.left + width;
    if (UView* parent = getParent())
        parent->setChildSize(this, r, true);
    else
        setSize(r, false);
}

// Radio group ------------------------------------------------------------------------------------

URadioGroup::URadioGroup() : value_(FRef<UIntValue>::adopt(new UIntValue(0, 1))) {}

URadioGroup::URadioGroup(const URect& rect) : UView(rect, nullptr), value_(FRef<UIntValue>::adopt(new UIntValue(0, 0))) {}

URadioGroup::URadioGroup(const URadioGroup& other)
    : UView(other), value_(FRef<UIntValue>::adopt(new UIntValue(other.value_->getMin(), other.value_->getMax())))
{
    value_->setValue(other.value_->getValue());
}

URadioGroup::~URadioGroup()
{
    if (listening_)
        listen(false);
}

bool URadioGroup::isBound() const { return value_->getTarget() != nullptr; }

void URadioGroup::setTarget(CmObject* target, int32_t tag)
{
    const bool wasBound = isBound();
    value_->setTarget(target, tag);
    // A group bound after it was attached follows its own value from now on.
    if (listening_ && !wasBound && isBound())
        value_->addDependent(this);
}

UControl* URadioGroup::getButton(int32_t index) const
{
    int32_t i = 0;
    for (UView* v = getFirstView(); v; v = getNextView(v))
        if (v->isKindOf<UControl>() && i++ == index)
            return static_cast<UControl*>(v);
    return nullptr;
}

UControl* URadioGroup::findButton(int32_t tag) const
{
    for (UView* v = getFirstView(); v; v = getNextView(v))
        if (v->isKindOf<UControl>() && static_cast<UControl*>(v)->getTag() == tag)
            return static_cast<UControl*>(v);
    return nullptr;
}

void URadioGroup::listen(bool on)
{
    for (UView* v = getFirstView(); v; v = getNextView(v))
        if (v->isKindOf<UControl>()) {
            UValue* value = static_cast<UControl*>(v)->getValueObject();
            if (on)
                value->addDependent(this);
            else
                value->removeDependent(this);
        }
    if (on && isBound())
        value_->addDependent(this);
    else if (!on)
        value_->removeDependent(this);
    listening_ = on;
}

bool URadioGroup::addView(UView* child)
{
    value_->setMax(value_->getMax() + 1);
    if (listening_ && child->isKindOf<UControl>())
        static_cast<UControl*>(child)->getValueObject()->addDependent(this);
    return UView::addView(child);
}

bool URadioGroup::removeView(UView* child)
{
    value_->setMax(value_->getMax() - 1);
    if (listening_ && child->isKindOf<UControl>())
        static_cast<UControl*>(child)->getValueObject()->removeDependent(this);
    return UView::removeView(child);
}

void URadioGroup::attached(UView* parent)
{
    if (isBound())
        if (UControl* button = getButton(value_->getValue()))
            button->setValue(button->getMax());
    if (!listening_)
        listen(true);
    UView::attached(parent);
}

void URadioGroup::removed(UView* parent)
{
    if (listening_)
        listen(false);
    UView::removed(parent);
}

void URadioGroup::update(CmObject* sender, int32_t code)
{
    if (!sender || !sender->isKindOf<UValue>() || code != 1)
        return;
    auto* value = static_cast<UValue*>(sender);
    if (value == value_.get()) {
        if (!value_->isEnabled() || !isBound())
            return;
        if (UControl* button = getButton(value_->getValue()); button && button->getValue() == button->getMin())
            switchOn(button->getValueObject());
        return;
    }
    if (!isOn(value))
        return;
    int32_t index = -1, i = 0;
    for (UView* v = getFirstView(); v; v = getNextView(v)) {
        if (!v->isKindOf<UControl>())
            continue;
        auto* button = static_cast<UControl*>(v);
        if (button->getValueObject() == value)
            index = i;
        else
            button->setValue(button->getMin());
        ++i;
    }
    if (index >= 0 && index != value_->getValue() && isBound())
        value_->setUserValue(index);
}

void URadioGroup::setSelected(int32_t index)
{
    if (isBound()) {
        value_->setValue(index);
        return;
    }
    if (UControl* button = getButton(index))
        switchOn(button->getValueObject());
}

int32_t URadioGroup::getSelected() const
{
    if (isBound())
        return value_->getValue();
    int32_t i = 0;
    for (UView* v = getFirstView(); v; v = getNextView(v)) {
        if (!v->isKindOf<UControl>())
            continue;
        if (static_cast<UControl*>(v)->getValue() != 0)
            return i;
        ++i;
    }
    return 0;
}

void URadioGroup::setEnabled(bool enable)
{
    if (value_->isEnabled() == enable)
        return;
    int32_t i = 0;
    for (UView* v = getFirstView(); v; v = getNextView(v)) {
        if (!v->isKindOf<UControl>())
            continue;
        auto* button = static_cast<UControl*>(v);
        button->setEnabled(enable);
        if (!enable)
            button->setValue(button->getMin());
        else if (i == value_->getValue())
            button->setValue(button->getMax());
        ++i;
    }
    value_->setEnabled(enable);
}

// Radio group control ----------------------------------------------------------------------------

URadioGroupControl::URadioGroupControl() : UControl(URect(), nullptr, nullptr)
{
    setValueObject(new UIntValue(0, 1));
    getValueObject()->release();
}

URadioGroupControl::URadioGroupControl(UValue* value) : UControl(URect(), nullptr, value ? value : new UIntValue(0, 1))
{
    if (!value)
        getValueObject()->release();
}

URadioGroupControl::URadioGroupControl(const URect& rect, int16_t flags, UValue* value, UBitmapCollection*)
    : UControl(rect, nullptr, value ? value : new UIntValue(-1, -1)), flags_(flags)
{
    if (!value) {
        getValueObject()->release();
        return;
    }
    const int32_t saved = value->getValue();
    const int64_t count = int64_t(value->getMax()) + 1;
    // An empty list of items builds nothing (and divides nothing).
    if (count <= 0)
        return;
    const bool sideBySide = (flags_ & kSideBySide) != 0;
    const int32_t itemLength = static_cast<int32_t>((sideBySide ? rect.getWidth() : rect.getHeight()) / count);
    CmCString text;
    for (int32_t i = 0; i < count; ++i) {
        value->setValue(i);
        value->getText(text);
        const URect item = sideBySide ? URect(i * itemLength, 0, (i + 1) * itemLength, rect.getHeight())
                                      : URect(0, i * itemLength, rect.getWidth(), (i + 1) * itemLength);
        auto* button = new URadioButton(item, nullptr, text.getText());
        // The button sized itself to its title; an item keeps its share of the control.
        button->setSize(item, false);
        button->getValueObject()->addDependent(this);
        addView(button);
    }
    value->setValue(saved);
}

URadioGroupControl::~URadioGroupControl()
{
    for (UView* v = getFirstView(); v; v = getNextView(v))
        if (v->isKindOf<UControl>())
            static_cast<UControl*>(v)->getValueObject()->removeDependent(this);
}

int32_t URadioGroupControl::countItems() const { return getViewCount(); }

UControl* URadioGroupControl::getItem(int32_t index) const
{
    int32_t i = 0;
    for (UView* v = getFirstView(); v; v = getNextView(v))
        if (i++ == index)
            return fCast<UControl>(v);
    return nullptr;
}

void URadioGroupControl::update(CmObject* sender, int32_t code)
{
    UValue* own = getValueObject();
    if (sender == own) {
        if (code == 1)
            if (UControl* item = getItem(own->getValue()); item && item->getValue() == item->getMin())
                switchOn(item->getValueObject());
        UControl::update(sender, code);
        return;
    }
    int32_t index = 0;
    for (UView* v = getFirstView(); v; v = getNextView(v), ++index) {
        auto* item = static_cast<UControl*>(v);
        if (item->getValueObject() != sender)
            continue;
        if (code == 2) {
            item->getValueObject()->removeDependent(this);
            if (removeView(item))
                item->release();
            return;
        }
        if (code == 1 && isOn(item->getValueObject())) {
            for (UView* o = getFirstView(); o; o = getNextView(o))
                if (o != item)
                    static_cast<UControl*>(o)->setValue(static_cast<UControl*>(o)->getMin());
            if (index != own->getValue())
                own->setUserValue(index);
        }
        return;
    }
}

// Radio value group ------------------------------------------------------------------------------

URadioValueGroup::URadioValueGroup(const URadioValueGroup& other) : FShared(other)
{
    for (UValue* v : other.values_)
        addValue(v);
}

URadioValueGroup::~URadioValueGroup()
{
    for (UValue* v : values_) {
        v->removeDependent(this);
        v->release();
    }
}

void URadioValueGroup::addValue(UValue* value)
{
    if (!value)
        return;
    value->retain();
    value->addDependent(this);
    values_.push_back(value);
}

void URadioValueGroup::update(CmObject* sender, int32_t code)
{
    if (code != 1 || std::find(values_.begin(), values_.end(), sender) == values_.end())
        return;
    if (static_cast<UValue*>(sender)->getValue() == 0)
        return;
    for (UValue* v : values_)
        if (v != sender)
            v->setValue(0);
}
