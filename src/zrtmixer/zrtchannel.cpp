// Mixer channels of the audio engine: registration.
#include "zrtmixer/zrtchannel.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(ZRTChannel, 0)
