// UInverseIntValue's class registration.
#include "timeedit/editors/uinverseintvalue.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UInverseIntValue, 0)
