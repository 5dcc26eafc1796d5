// Loaded plug-ins as device nodes: registration.
#include "zrtinterfaces/aneffect.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(ANEffect, 0)
