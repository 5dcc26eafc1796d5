// Registration of the abstract drawing target.
#include "frame/gui/core/udrawdevice.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UDrawDevice, 0)
