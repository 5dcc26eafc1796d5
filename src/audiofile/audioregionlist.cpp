// AudioRegionList: its class registration.
#include "audiofile/audioregionlist.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(AudioRegionList, 0)
