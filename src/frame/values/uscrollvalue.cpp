// Registration of the scroll value.
#include "frame/values/uscrollvalue.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UScrollValue, 0)
