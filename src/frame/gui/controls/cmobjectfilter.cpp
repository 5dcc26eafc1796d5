// The object filter's registration and its default editor handling.
#include "frame/gui/controls/cmobjectfilter.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(CmObjectFilter, 0)

void CmObjectFilter::applyEditor(UView*, bool) {}
