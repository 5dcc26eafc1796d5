// The XML object archive's life: the current reader, root lists, resolution of references read, and
// the objects whose release waits until a reading is over.
#include "frame/storage/fxmlobjectarchive.h"

#include "frame/storage/ffiletype.h"

#include <vector>

#include "collect/cmhashtable.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fxmlplaceholders.h"

namespace {

constexpr int32_t kIdTableBuckets = 50;

FXmlObjectArchive* gCurrentReader = nullptr;

std::vector<CmObject*>& deferredReleases()
{
    static std::vector<CmObject*> objects;
    return objects;
}

} // namespace

void deferXmlRelease(CmObject* object)
{
    if (object)
        deferredReleases().push_back(object);
}

FXmlObjectArchive* FXmlObjectArchive::getCurrentReader() { return gCurrentReader; }

FXmlObjectArchive::FXmlObjectArchive(FStream* stream, bool writing) : stream_(stream), writing_(writing)
{
    if (!writing_) {
        idTable_ = FRef<CmHashTable>::adopt(new CmHashTable(kIdTableBuckets));
        idTable_->ownership = CmOwnership::kOwns;
        gCurrentReader = this;
    }
}

FXmlObjectArchive::~FXmlObjectArchive()
{
    if (gCurrentReader == this)
        gCurrentReader = nullptr;
    idTable_.reset();
    // Released one by one from a list of its own: a release may defer further objects.
    std::vector<CmObject*> deferred;
    deferred.swap(deferredReleases());
    for (CmObject* object : deferred)
        object->release();
}

void FXmlObjectArchive::addRootReference(const char* name, CmObject* object)
{
    rootReferences_.setObject(name, object, FSortedAttributeTable::kBorrowed);
}

void FXmlObjectArchive::addRoot(const char* name, CmObject* object)
{
    roots_.setObject(name, object, FSortedAttributeTable::kBorrowed);
}

CmObject* FXmlObjectArchive::resolveReference(const FXmlReference& reference, const char* kind)
{
    if (!idTable_)
        return nullptr;
    const FXmlObject key(reference.id);
    auto* placeholder = static_cast<FXmlObject*>(idTable_->find(&key));
    return placeholder ? placeholder->getObject(kind) : nullptr;
}

CmObject* FXmlObjectArchive::getRootObject(const char* name, const char* className)
{
    const FStringIDAttribute* entry = rootReferences_.find(name);
    CmObject* object = entry ? entry->getObject() : nullptr;
    auto* reference = dynamic_cast<FXmlReference*>(object);
    if (!reference)
        return nullptr;
    CmObject* resolved = resolveReference(*reference, className);
    if (resolved && className && !resolved->isKindOf(className)) {
        resolved->release(); // made earlier for another kind of request
        return nullptr;
    }
    return resolved;
}

bool FXmlObjectArchive::restoreRoot(const char* name, CmObject& object)
{
    const FStringIDAttribute* entry = roots_.find(name);
    CmObject* root = entry ? entry->getObject() : nullptr;
    if (!root || !root->isKindOf<FAttributes>())
        return false;
    const bool restored = object.restore(*static_cast<FAttributes*>(root));
    roots_.setObject(name, nullptr, FSortedAttributeTable::kBorrowed);
    return restored;
}

const FFileType& FXmlObjectArchive::getFileType()
{
    static const FFileType type("Quillmark XML File", "TEXT", "xml", "xml");
    return type;
}
