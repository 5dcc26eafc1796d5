// The time as a shared object: its class registration.
#include "transport/ttimeobject.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(TTimeObject, 0)
