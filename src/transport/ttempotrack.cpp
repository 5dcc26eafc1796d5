// Class objects of the tempo and signature conversion interfaces.
#include "transport/ttempotrack.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(TTempoTrack, 0)
OX_REGISTER_CLASS(TSignatureTrack, 0)
