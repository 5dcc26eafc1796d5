// The converter's searches for file and object filters, and the start-up registration of the
// text filter.
#include "frame/gui/controls/uconverter.h"

#include <cstring>
#include <memory>

#include "frame/base/fclass.h"
#include "frame/base/fclassregistry.h"
#include "frame/base/finitializer.h"
#include "frame/gui/controls/ufilefilter.h"
#include "frame/gui/controls/uobjectfilter.h"
#include "frame/gui/controls/utextfilter.h"
#include "frame/storage/ffiletype.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(UConverter, 0)

namespace {
UConverter* gConverter = nullptr;
// Made during static initialisation; it makes itself the global converter.
UConverter gTheConverter;

bool registerTextFilter()
{
    UConverter::get().addFileFilter(new UTextFilter);
    return true;
}
FInitializer gTextFilterInitializer(registerTextFilter, "UConverter");

bool typeMatches(const UFileFilter* filter, const FFileType* type)
{
    return !type || filter->getFileType().isEqual(*type);
}

template <class Each>
void forEach(const CmLinkedList& list, Each each)
{
    std::unique_ptr<CmIterator> walk(list.createIterator());
    while (!walk->isDone())
        if (each(walk->next()))
            return;
}
} // namespace

UConverter::UConverter()
{
    objectFilters_.ownership = CmOwnership::kOwns;
    fileFilters_.ownership = CmOwnership::kOwns;
    if (!gConverter)
        gConverter = this;
}

UConverter::UConverter(const UConverter& other) : CmObject(other)
{
    objectFilters_.ownership = CmOwnership::kOwns;
    fileFilters_.ownership = CmOwnership::kOwns;
    forEach(other.objectFilters_, [this](CmObject* filter) {
        filter->retain();
        objectFilters_.append(filter);
        return false;
    });
    forEach(other.fileFilters_, [this](CmObject* filter) {
        filter->retain();
        fileFilters_.append(filter);
        return false;
    });
}

UConverter::~UConverter()
{
    if (gConverter == this)
        gConverter = nullptr;
}

UConverter& UConverter::get() { return *gConverter; }

void UConverter::addFileFilter(UFileFilter* filter)
{
    if (filter && !fileFilters_.append(filter))
        filter->release();
}

void UConverter::addObjectFilter(UObjectFilter* filter)
{
    if (filter && !objectFilters_.append(filter))
        filter->release();
}

CmIterator* UConverter::createObjectFilterIterator() const { return objectFilters_.createIterator(); }

bool UConverter::isClassKindOf(const char* name, const char* kind)
{
    const FClassRegistry* registry = FClassRegistry::get();
    const FClass* found = registry && name ? registry->find(name) : nullptr;
    return found && found->isKindOf(kind);
}

UFileFilter* UConverter::findFileFilter(const CmObject* object, const FFileType* type) const
{
    UFileFilter* answer = nullptr;
    forEach(fileFilters_, [&](CmObject* element) {
        auto* filter = static_cast<UFileFilter*>(element);
        if ((!object || filter->acceptsObject(object)) && typeMatches(filter, type))
            answer = filter;
        return answer != nullptr;
    });
    return answer;
}

UFileFilter* UConverter::findFileFilterByClass(const char* className, const FFileType* type) const
{
    UFileFilter* answer = nullptr;
    forEach(fileFilters_, [&](CmObject* element) {
        auto* filter = static_cast<UFileFilter*>(element);
        if ((!className || std::strcmp(filter->getFilterClassName(), className) == 0) && typeMatches(filter, type))
            answer = filter;
        return answer != nullptr;
    });
    return answer;
}

CmLinkedList* UConverter::getFileTypes(const CmObject* object) const
{
    if (!object)
        return nullptr;
    auto* types = new CmLinkedList;
    types->ownership = CmOwnership::kOwns;
    forEach(fileFilters_, [&](CmObject* element) {
        auto* filter = static_cast<UFileFilter*>(element);
        if (!filter->canWrite() || !object->isKindOf(filter->getFilterClassName()))
            return false;
        bool known = false;
        forEach(*types, [&](CmObject* type) {
            known = static_cast<FFileType*>(type)->isEqual(filter->getFileType());
            return known;
        });
        if (!known)
            types->append(new FFileType(filter->getFileType()));
        return false;
    });
    if (types->getCount() == 0) {
        delete types;
        return nullptr;
    }
    return types;
}

bool UConverter::canWrite(const CmObject* object, const FFileType& type) const
{
    UFileFilter* filter = findFileFilter(object, &type);
    return filter && filter->canWrite();
}

bool UConverter::writeObject(CmObject* object, FStream* stream) const
{
    if (!object || !stream)
        return false;
    UFileFilter* filter = findFileFilter(object, &stream->getFileType());
    if (!filter || !filter->canWrite())
        return false;
    filter->setOwner(stream);
    return filter->writeObject(object);
}

bool UConverter::canRead(const FFileType& type, const char* className) const
{
    UFileFilter* filter = findFileFilterByClass(className, &type);
    return filter && filter->canRead();
}

CmObject* UConverter::readObject(FStream* stream, const char* className) const
{
    if (!stream || !className)
        return nullptr;
    UFileFilter* filter = findFileFilterByClass(className, &stream->getFileType());
    const FClassRegistry* registry = FClassRegistry::get();
    CmObject* object = registry ? registry->createObject(className) : nullptr;
    if (filter && object && filter->canRead()) {
        filter->setOwner(stream);
        if (filter->readObject(object))
            return object;
    }
    if (object)
        object->release();
    return nullptr;
}

bool UConverter::qualifies(UObjectFilter* filter, CmObject* object, const char* className) const
{
    return object->isClass(filter->getName()) && isClassKindOf(filter->getDescription(), className) &&
           filter->canConvert(object);
}

bool UConverter::canConvert(CmObject* object, const char* className) const
{
    if (!object || !className)
        return false;
    bool found = false;
    forEach(objectFilters_, [&](CmObject* element) {
        found = qualifies(static_cast<UObjectFilter*>(element), object, className);
        return found;
    });
    return found;
}

CmObject* UConverter::convert(CmObject* object, const char* className) const
{
    if (!object || !className)
        return nullptr;
    CmObject* answer = nullptr;
    forEach(objectFilters_, [&](CmObject* element) {
        auto* filter = static_cast<UObjectFilter*>(element);
        if (qualifies(filter, object, className))
            answer = filter->convert(object);
        return answer != nullptr;
    });
    return answer;
}
