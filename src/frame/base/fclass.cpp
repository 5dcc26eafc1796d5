// Class objects, their registration and the abstract-operation trap.
#include "frame/base/fclass.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "frame/base/fclassregistry.h"

void fAbstractOperation()
{
    // A processor fault that the crash handler reports; raised explicitly, since a real division
    // by zero is undefined behaviour. Should a handler return, the process still must not go on.
    std::raise(SIGFPE);
    std::abort();
}

const FClass& FClass::classObject()
{
    static FClass object("FClass", &CmObject::classObject(), nullptr, sizeof(FClass), 0);
    return object;
}
[[maybe_unused]] static const FClass& oxRegisteredFClass = FClass::classObject();

FClass::FClass(const char* name, const FClass* parent, Factory factory, uint16_t instanceSize, uint16_t version)
    : name_(name), persistentName_(name), parent_(parent), factory_(factory), instanceSize_(instanceSize),
      version_(version)
{
    if (!FClassRegistry::registry_)
        FClassRegistry::registry_ = new FClassRegistry;
    FClassRegistry::registry_->add(this);
}

FClass::FClass(FClass& existing, const char* alias)
    : name_(alias), persistentName_(alias), factory_(existing.factory_)
{
    existing.persistentName_ = alias;
    if (!FClassRegistry::registry_)
        FClassRegistry::registry_ = new FClassRegistry;
    FClassRegistry::registry_->add(this);
}

FClass::~FClass() = default;

CmObject* FClass::createObject() const { return factory_ ? factory_() : nullptr; }

bool FClass::isSubclassOf(const FClass& kind) const
{
    for (const FClass* candidate = this; candidate; candidate = candidate->parent_)
        if (candidate == &kind)
            return true;
    return false;
}

bool FClass::isClass(const char* name) const { return name && name_ && std::strcmp(name_, name) == 0; }

const FClass* FClass::getParent() const
{
    const FClass* parent = parent_;
    while (parent && !parent->name_)
        parent = parent->parent_;
    return parent;
}

// An unregistered class object has no name of its own: the question goes on to its parent.
bool FClass::isKindOf(const char* name) const
{
    if (!name)
        return false;
    if (name_ && std::strcmp(name_, name) == 0)
        return true;
    return parent_ && parent_->isKindOf(name);
}

int32_t FClass::compare(const CmObject* other) const
{
    // Class objects are only ever compared with class objects (registry order by name).
    const auto* otherClass = static_cast<const FClass*>(other);
    const char* mine = name_ ? name_ : "";
    const char* theirs = otherClass && otherClass->name_ ? otherClass->name_ : "";
    const int result = std::strcmp(theirs, mine); // strcmp compares as unsigned characters
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}
