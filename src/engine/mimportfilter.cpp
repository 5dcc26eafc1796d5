// The readers of other programs' files: their class.
#include "engine/mimportfilter.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MImportFilter, 0) // made through its kinds only
