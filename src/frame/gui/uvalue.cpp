// Values behind controls: change announcements.
#include "frame/gui/uvalue.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UValue, 0)

void UValue::setValue(double value)
{
    if (value == value_)
        return;
    value_ = value;
    if (isNotifying())
        changed(1);
}

void UValue::setNotifying(bool notifying)
{
    flags_ = notifying ? (flags_ & ~uint32_t(kQuiet)) : (flags_ | kQuiet);
}
