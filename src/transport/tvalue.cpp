// The transport's value base: target binding and user changes.
#include "transport/tvalue.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(TValue, 0)

void TValue::setTarget(CmObject* target, int32_t tag)
{
    target_ = target;
    tag_ = tag;
}

void TValue::setValue(int32_t value) { (void)value; }

void TValue::setUserValue(int32_t value)
{
    setValue(value);
    reportToTarget();
}

void TValue::reportToTarget()
{
    if (target_)
        target_->update(this, 1);
}
