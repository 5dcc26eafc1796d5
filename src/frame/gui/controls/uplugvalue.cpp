// Plug-in parameters seen as values.
#include "frame/gui/controls/uplugvalue.h"

#include <cstring>

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UPlugValue, 0)

UPlugValue::UPlugValue(CmValueInterface* plugValue, const char* name) : name_(name), plugValue_(plugValue)
{
    listener_.owner = this;
    if (plugValue_) {
        plugValue_->addRef();
        listen();
    }
}

UPlugValue::UPlugValue(const UPlugValue& other) : UValue(other), name_(other.name_), plugValue_(other.plugValue_)
{
    listener_.owner = this;
    if (plugValue_) {
        plugValue_->addRef();
        listen();
    }
}

UPlugValue::~UPlugValue()
{
    if (source_) {
        source_->removeListener(&listener_);
        source_->release();
    }
    if (plugValue_)
        plugValue_->release();
}

void UPlugValue::listen()
{
    void* source = nullptr;
    if (plugValue_->queryInterface(kCmValueSourceIID.data(), &source) == cmresult::kOk && source) {
        source_ = static_cast<CmValueSourceInterface*>(source);
        source_->addListener(&listener_);
    }
}

void UPlugValue::setValue(int32_t value)
{
    if (!plugValue_)
        return;
    value = clamp(value);
    if (value == plugValue_->getValue())
        return;
    plugValue_->setValue(value);
    changed(1);
}

int32_t UPlugValue::getValue() const { return plugValue_ ? plugValue_->getValue() : 0; }
int32_t UPlugValue::getMin() const { return plugValue_ ? plugValue_->getMin() : 0; }
int32_t UPlugValue::getMax() const { return plugValue_ ? plugValue_->getMax() : 0; }

void UPlugValue::getText(CmCString& out) const
{
    char buffer[CmValueInterface::kTextSize] = {};
    if (plugValue_)
        plugValue_->getText(buffer);
    buffer[sizeof buffer - 1] = 0; // whatever the plug-in wrote, the text ends inside the buffer
    out = buffer;
}

void UPlugValue::setText(const char* text)
{
    if (plugValue_)
        plugValue_->setText(text ? text : "");
}

int32_t UPlugValue::Listener::queryInterface(const uint8_t* iid, void** object)
{
    if (!object)
        return cmresult::kInvalidArgument;
    if (cmSameIID(iid, kCmUnknownIID) || cmSameIID(iid, kCmValueListenerIID)) {
        *object = static_cast<CmValueListenerInterface*>(this);
        return cmresult::kOk;
    }
    *object = nullptr;
    return cmresult::kNoInterface;
}

int32_t UPlugValue::Listener::findValue(const char* name, CmValueInterface** value)
{
    const bool same = name && std::strcmp(name, owner->name_.getText()) == 0;
    if (value)
        *value = same ? owner->plugValue_ : nullptr;
    return same ? cmresult::kOk : cmresult::kFalse;
}

int32_t UPlugValue::Listener::valueChanged(CmValueInterface* value, int32_t)
{
    if (value && value == owner->plugValue_)
        owner->changed(1);
    return 0;
}
