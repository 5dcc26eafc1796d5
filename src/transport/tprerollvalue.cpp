// The pre-roll value's range and flags.
#include "transport/tprerollvalue.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(TPrerollValue, 0)

TPrerollValue::TPrerollValue(const TTimeDomain& domain) : TTimeValue(domain, false)
{
    setMaximum(TTime(TTimeDomain::seconds(), kMaximumSeconds));
    setFlag(kShort | kAbsolute | kZeroBased, true);
}
