// The value proxy: every value operation goes to the value it stands for, and that value's changes
// reach the proxy's own dependents.
#include "frame/values/uvalueproxy.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UValueProxy, 0)

UValueProxy::UValueProxy(UValue* value) { setValueObject(value); }

UValueProxy::UValueProxy(const UValueProxy& other) : UValue(other) { setValueObject(other.value_.get()); }

UValueProxy::~UValueProxy()
{
    // Silent: the base destructor tells the dependents of the end (code 2) right after.
    if (value_) {
        value_->removeDependent(this);
        value_.reset();
    }
}

void UValueProxy::setValueObject(UValue* value)
{
    if (value == value_.get())
        return;
    if (value_) {
        value_->removeDependent(this);
        UValue::setTarget(nullptr, 0);
        value_.reset();
    }
    if (value) {
        value_ = FRef<UValue>::retain(value);
        value->addDependent(this);
        UValue::setTarget(value->getTarget(), value->getTag());
    }
    changed(1);
}

void UValueProxy::update(CmObject* sender, int32_t code)
{
    if (!value_ || sender != value_.get())
        return;
    if (code == 2) {
        // The value is going away: drop it without releasing a reference its end already took.
        value_->removeDependent(this);
        (void)value_.release();
        UValue::setTarget(nullptr, 0);
        changed(1);
        return;
    }
    // Passed on at once, whatever the proxy's own silencing and deferring.
    CmObject::changed(code);
}

void UValueProxy::setTarget(CmObject* target, int32_t tag)
{
    UValue::setTarget(target, tag);
    if (value_)
        value_->setTarget(target, tag);
}

void UValueProxy::setTag(int32_t tag)
{
    UValue::setTag(tag);
    if (value_)
        value_->setTag(tag);
}

void UValueProxy::setValue(int32_t value)
{
    if (value_)
        value_->setValue(value);
}

int32_t UValueProxy::getValue() const { return value_ ? value_->getValue() : UValue::getValue(); }
int32_t UValueProxy::getMin() const { return value_ ? value_->getMin() : UValue::getMin(); }

void UValueProxy::setMin(int32_t min)
{
    if (value_)
        value_->setMin(min);
}

int32_t UValueProxy::getMax() const { return value_ ? value_->getMax() : UValue::getMax(); }

void UValueProxy::setMax(int32_t max)
{
    if (value_)
        value_->setMax(max);
}

int32_t UValueProxy::clamp(int32_t value) const { return value_ ? value_->clamp(value) : 0; }
float UValueProxy::getNormalized() const { return value_ ? value_->getNormalized() : 0.0f; }

void UValueProxy::setNormalized(float position)
{
    if (value_)
        value_->setNormalized(position);
}

void UValueProxy::setEnabled(bool enabled)
{
    if (value_)
        value_->setEnabled(enabled);
}

bool UValueProxy::isEnabled() const { return value_ && value_->isEnabled(); }

void UValueProxy::setNotifying(bool notifying)
{
    if (value_)
        value_->setNotifying(notifying);
}

void UValueProxy::setImmediateNotify(bool immediate)
{
    if (value_)
        value_->setImmediateNotify(immediate);
}

void UValueProxy::decrement()
{
    if (value_)
        value_->decrement();
}

void UValueProxy::increment()
{
    if (value_)
        value_->increment();
}

void UValueProxy::copyValue(UValue* other)
{
    if (value_)
        value_->copyValue(other);
}

void UValueProxy::setUserValue(int32_t value)
{
    if (value_)
        value_->setUserValue(value);
}

void UValueProxy::beginEdit()
{
    if (value_)
        value_->beginEdit();
}

void UValueProxy::endEdit()
{
    if (value_)
        value_->endEdit();
}

bool UValueProxy::isFlag2000() const { return value_ && value_->isFlag2000(); }

void UValueProxy::setFlag2000(bool on)
{
    if (value_)
        value_->setFlag2000(on);
}

bool UValueProxy::isFlag8000() const { return value_ ? value_->isFlag8000() : true; }

void UValueProxy::setFlag8000(bool on)
{
    if (value_)
        value_->setFlag8000(on);
}

void UValueProxy::updateValue(int32_t value)
{
    if (value_)
        value_->updateValue(value);
}

bool UValueProxy::isEditing() const { return value_ && value_->isEditing(); }

void UValueProxy::setEditing(bool editing)
{
    if (value_)
        value_->setEditing(editing);
}

void UValueProxy::getText(CmCString& out) const
{
    if (value_)
        value_->getText(out);
}

void UValueProxy::getShortText(CmCString& out) const
{
    if (value_)
        value_->getShortText(out);
}

void UValueProxy::setText(const char* text)
{
    if (value_)
        value_->setText(text);
}

void UValueProxy::setStyle(int32_t style)
{
    if (value_)
        value_->setStyle(style);
}

int32_t UValueProxy::getStyle() const { return value_ ? value_->getStyle() : 0; }
