// The resolution of XML placeholders: the XML object archive's resolver, or an installed one.
#include "frame/storage/fattributeplaceholders.h"

#include "frame/base/cmobject.h"
#include "frame/storage/fxmlobjectarchive.h"
#include "frame/storage/fxmlplaceholders.h"

namespace {

// References resolve through the current reader only; a placeholder object makes its object
// whether a reader is reading or not, since it holds all it needs.
class ArchivePlaceholders : public FAttributePlaceholders {
public:
    bool isReading() const override { return FXmlObjectArchive::getCurrentReader() != nullptr; }
    CmObject* resolve(CmObject* placeholder) override { return resolveOfKind(placeholder, nullptr); }
    CmObject* resolveOfKind(CmObject* placeholder, const char* kind) override
    {
        // By the C++ type, not the class name: only our own placeholders are taken apart here.
        if (auto* object = dynamic_cast<FXmlObject*>(placeholder))
            return object->getObject(kind);
        auto* reference = dynamic_cast<FXmlReference*>(placeholder);
        FXmlObjectArchive* reader = FXmlObjectArchive::getCurrentReader();
        return reference && reader ? reader->resolveReference(*reference, kind) : nullptr;
    }
};

ArchivePlaceholders gArchivePlaceholders;
FAttributePlaceholders* gPlaceholders = nullptr;

} // namespace

CmObject* FAttributePlaceholders::resolveOfKind(CmObject* placeholder, const char* kind)
{
    CmObject* object = resolve(placeholder);
    if (object && kind && !object->isKindOf(kind)) {
        object->release();
        return nullptr;
    }
    return object;
}

void FAttributePlaceholders::install(FAttributePlaceholders* placeholders) { gPlaceholders = placeholders; }

FAttributePlaceholders* FAttributePlaceholders::get()
{
    return gPlaceholders ? gPlaceholders : &gArchivePlaceholders;
}

bool isXmlPlaceholder(const CmObject* object)
{
    return object && (object->isKindOf<FXmlReference>() || object->isKindOf<FXmlObject>());
}

CmObject* resolveXmlReference(CmObject* object, const char* kind)
{
    if (!isXmlPlaceholder(object))
        return object;
    return FAttributePlaceholders::get()->resolveOfKind(object, kind);
}
