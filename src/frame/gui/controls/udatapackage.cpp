// The data package's requests and its conversions through the converter's object filters.
#include "frame/gui/controls/udatapackage.h"

#include <cstring>
#include <memory>

#include "frame/base/fclass.h"
#include "frame/gui/controls/uconverter.h"
#include "frame/gui/controls/uobjectfilter.h"
#include "frame/storage/fpath.h"

OX_REGISTER_CLASS(UDataPackage, 0)

namespace {
bool isPathClass(const char* className)
{
    return std::strcmp(className, "FNPath") == 0 || std::strcmp(className, "FPath") == 0;
}
} // namespace

UDataPackage::UDataPackage() { objects_.ownership = CmOwnership::kShared; }

UDataPackage::UDataPackage(const UDataPackage& other) : FShared(other)
{
    objects_.ownership = CmOwnership::kShared;
    for (int32_t i = 0; i < other.objects_.getCount(); ++i)
        objects_.append(other.objects_.at(i));
    for (const auto& [key, object] : other.cache_) {
        object->retain();
        cache_.emplace_back(key, object);
    }
}

UDataPackage::~UDataPackage() { releaseCache(); }

void UDataPackage::releaseCache()
{
    auto cache = std::move(cache_);
    cache_.clear();
    for (auto& entry : cache)
        entry.second->release();
}

int32_t UDataPackage::countObjects() const { return objects_.getCount(); }

bool UDataPackage::addObject(CmObject* object) { return object && objects_.append(object); }

CmObject* UDataPackage::getObject(int16_t kind, int32_t index, const FFileType*, const char* className)
{
    if (kind == kFile || index < 0)
        return nullptr;
    CmObject* object = objects_.at(index);
    if (object && className && !object->isKindOf(className))
        return nullptr;
    return object;
}

bool UDataPackage::hasObject(int16_t kind, int32_t index, const FFileType* type, const char* className)
{
    if (index < 0) {
        for (int32_t i = 0; i < countObjects(); ++i)
            if (hasObject(kind, i, type, className))
                return true;
        return false;
    }
    CmObject* object = objects_.at(index);
    if (!object)
        return false;
    switch (kind) {
    case kPath:
        return object->isKindOf<FPath>();
    case kObject:
        return !className || object->isKindOf(className);
    default:
        return false; // files of a type come only from packages that hold foreign data
    }
}

bool UDataPackage::hasFile(int32_t index, const FFileType* type) { return hasObject(kFile, index, type, nullptr); }

CmObject* UDataPackage::getObjectAs(int32_t index, const char* className)
{
    if (!className)
        return getObject(kObject, index, nullptr, nullptr);
    if (CmObject* object = getObject(kObject, index, nullptr, className))
        return object;
    for (const auto& [key, object] : cache_) {
        if (key != index + 1)
            continue;
        if (isPathClass(className) ? object->isClass(className)
                                   : object->isKindOf(className) && !object->isKindOf<FPath>())
            return object;
        break;
    }

    std::unique_ptr<CmIterator> walk(UConverter::get().createObjectFilterIterator());
    while (!walk->isDone()) {
        auto* filter = static_cast<UObjectFilter*>(walk->next());
        if (!UConverter::isClassKindOf(filter->getDescription(), className))
            continue;
        if (!hasObject(kObject, index, nullptr, filter->getName()))
            continue;
        CmObject* source = getObject(kObject, index, nullptr, filter->getName());
        if (!source)
            continue;
        CmObject* answer = nullptr;
        if (filter->canConvert(source)) {
            answer = filter->convert(source);
            if (answer)
                cacheObject(index, answer);
        }
        // A source that a subclass made for this request is not the package's own object.
        if (source != objects_.at(index)) {
            // When the cache holds it, the cache's reference is the one that goes.
            for (auto entry = cache_.begin(); entry != cache_.end(); ++entry) {
                if (entry->second == source) {
                    cache_.erase(entry);
                    break;
                }
            }
            source->release();
        }
        if (answer)
            return answer;
    }
    return nullptr;
}

void UDataPackage::cacheObject(int32_t index, CmObject* object)
{
    if (!object)
        return;
    for (auto entry = cache_.begin(); entry != cache_.end(); ++entry) {
        if (entry->first == index + 1) {
            CmObject* old = entry->second;
            cache_.erase(entry);
            old->release();
            break;
        }
    }
    cache_.emplace_back(index + 1, object);
}

bool UDataPackage::canProvide(int32_t index, const char* className)
{
    if (hasObject(kObject, index, nullptr, className))
        return true;
    if (!className)
        return false;
    std::unique_ptr<CmIterator> walk(UConverter::get().createObjectFilterIterator());
    while (!walk->isDone()) {
        auto* filter = static_cast<UObjectFilter*>(walk->next());
        if (UConverter::isClassKindOf(filter->getDescription(), className) &&
            hasObject(kObject, index, nullptr, filter->getName()))
            return true;
    }
    return false;
}

void UDataPackage::removeAll()
{
    objects_.removeAll();
    releaseCache();
}
