// The class registry: a B-tree of class objects, searched by exact name.
#include "frame/base/fclassregistry.h"

FClassRegistry* FClassRegistry::registry_ = nullptr;

OX_REGISTER_CLASS(FClassRegistry, 0)

FClassRegistry* FClassRegistry::get() { return registry_; }

bool FClassRegistry::add(CmObject* classObject)
{
    // Only class objects may stand here: FClass::compare reads the other element as one.
    auto* asClass = dynamic_cast<FClass*>(classObject);
    return asClass && asClass->getName() && CmBTree::add(asClass);
}

const FClass* FClassRegistry::find(const char* name) const
{
    if (!name)
        return nullptr;
    FClass key(FClass::KeyTag{}, name);
    return static_cast<const FClass*>(CmBTree::find(&key));
}

CmObject* FClassRegistry::createObject(const char* name) const
{
    const FClass* classObject = find(name);
    return classObject ? classObject->createObject() : nullptr;
}

CmIterator* FClassRegistry::createIterator(const char* kindName) const
{
    return new FClassRegistryIterator(*this, kindName);
}

// --- FClassRegistryIterator ---

FClassRegistryIterator::FClassRegistryIterator(const FClassRegistry& registry, const char* kindName)
    : walk_(registry), kindName_(kindName ? kindName : "")
{
    first();
}

bool FClassRegistryIterator::matches(const CmObject* classObject) const
{
    return !kindName_.empty() && classObject->isKindOf(kindName_.c_str());
}

void FClassRegistryIterator::skipForward()
{
    while (!walk_.isDone() && !matches(walk_.current()))
        walk_.next();
}

void FClassRegistryIterator::skipBackward()
{
    while (!walk_.isDone() && !matches(walk_.current()))
        walk_.previous();
}

void FClassRegistryIterator::first()
{
    walk_.first();
    skipForward();
}

void FClassRegistryIterator::last()
{
    walk_.last();
    skipBackward();
}

CmObject* FClassRegistryIterator::next()
{
    CmObject* classObject = walk_.next();
    skipForward();
    return classObject;
}

CmObject* FClassRegistryIterator::previous()
{
    CmObject* classObject = walk_.previous();
    skipBackward();
    return classObject;
}
