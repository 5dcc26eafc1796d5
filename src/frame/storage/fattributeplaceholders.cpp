// The installed placeholder resolver and the resolution of single objects.
#include "frame/storage/fattributeplaceholders.h"

#include "frame/base/cmobject.h"

namespace {
FAttributePlaceholders* gPlaceholders = nullptr;
}

void FAttributePlaceholders::install(FAttributePlaceholders* placeholders) { gPlaceholders = placeholders; }

FAttributePlaceholders* FAttributePlaceholders::get() { return gPlaceholders; }

bool isXmlPlaceholder(const CmObject* object)
{
    return object && (object->isKindOf("FXmlReference") || object->isKindOf("FXmlObject"));
}

CmObject* resolveXmlReference(CmObject* object)
{
    if (!isXmlPlaceholder(object))
        return object;
    return gPlaceholders ? gPlaceholders->resolve(object) : nullptr;
}
