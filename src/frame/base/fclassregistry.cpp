// The class registry: sorted by name, searched by exact name.
#include "frame/base/fclassregistry.h"

#include <algorithm>
#include <cstring>

FClassRegistry* FClassRegistry::registry_ = nullptr;

OX_REGISTER_CLASS(FClassRegistry, 0)

FClassRegistry* FClassRegistry::get() { return registry_; }

static bool nameLess(const FClass* a, const char* name)
{
    return std::strcmp(a->getName() ? a->getName() : "", name) < 0;
}

bool FClassRegistry::add(FClass* classObject)
{
    if (!classObject || !classObject->getName())
        return false;
    auto it = std::lower_bound(classes_.begin(), classes_.end(), classObject->getName(), nameLess);
    classes_.insert(it, classObject);
    return true;
}

const FClass* FClassRegistry::find(const char* name) const
{
    if (!name)
        return nullptr;
    auto it = std::lower_bound(classes_.begin(), classes_.end(), name, nameLess);
    if (it != classes_.end() && std::strcmp((*it)->getName(), name) == 0)
        return *it;
    return nullptr;
}

CmObject* FClassRegistry::createObject(const char* name) const
{
    const FClass* classObject = find(name);
    return classObject ? classObject->createObject() : nullptr;
}

const FClass* FClassRegistry::at(int32_t index) const
{
    if (index < 0 || index >= getCount())
        return nullptr;
    return classes_[static_cast<size_t>(index)];
}
