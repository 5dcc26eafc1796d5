// Play contexts: registration only; everything else is the context's.
#include "engine/mplaycontext.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MPlayContext, 0)
