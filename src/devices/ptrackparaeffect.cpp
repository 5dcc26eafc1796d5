// TrackParaEffect and InputTransformer.
#include "devices/ptrackparaeffect.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(TrackParaEffect, 0)
OX_REGISTER_CLASS(InputTransformer, 0)
