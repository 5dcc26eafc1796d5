// The object filter's neutral answers; subclasses convert.
#include "frame/gui/controls/uobjectfilter.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(UObjectFilter, 0)

UObjectFilter::UObjectFilter(const char* sourceClass, const char* targetClass)
    : sourceClass_(sourceClass), targetClass_(targetClass)
{
}

bool UObjectFilter::canConvert(CmObject*) { return false; }
CmObject* UObjectFilter::convert(CmObject*) { return nullptr; }
