// Class objects (FClass) and the one global class registry (FClassRegistry) through which objects
// are created by class name.
#pragma once

#include <cstdint>
#include <type_traits>

#include "frame/base/cmobject.h"

// The class object of one class: name, persistent name (for XML object files), parent, instance
// size, 16-bit version and factory. Class objects are static; they live until the process ends and
// are never unregistered. A class object answers the type tests for the class it describes.
class FClass : public CmObject {
public:
    using Factory = CmObject* (*)();
    using Super = CmObject;
    using OxClass = FClass;
    using CmObject::isClass;
    using CmObject::isKindOf;
    static constexpr const char* kClassName = "FClass";
    static const FClass& classObject();

    // Registers the class with the global registry (created by the first registration).
    FClass(const char* name, const FClass* parent, Factory factory, uint16_t instanceSize, uint16_t version);
    // An alias: a second name that creates the same class and becomes its persistent name.
    FClass(FClass& existing, const char* alias);
    // An empty class object: not registered, all fields null.
    FClass() = default;
    // The class object of an unregistered class: not in the registry, no name and no factory; it
    // knows only its parent, for the type tests.
    explicit FClass(const FClass* parent) : parent_(parent) {}
    FClass(const FClass&) = delete;
    FClass& operator=(const FClass&) = delete;
    ~FClass() override;

    const char* getName() const { return name_; }
    const char* getPersistentName() const { return persistentName_; }
    // The nearest registered ancestor: the parent as the registry and stored files know it. Classes
    // without a name of their own stand between only for the typed tests.
    const FClass* getParent() const;
    uint16_t getInstanceSize() const { return instanceSize_; }
    uint16_t getVersion() const { return version_; }
    uint16_t getFlags() const { return version_; } // the version, under the name archives use
    CmObject* createObject() const;
    // True when this is the given class or derives from it (by class object, not by name).
    bool isSubclassOf(const FClass& kind) const;

    // A class object stands for the class it describes: its name and type tests are those of the
    // described class; its own class (getClass) is FClass.
    const FClass& getClass() const override { return classObject(); }
    bool isClass(const char* name) const override;
    const char* getClassName() const override { return name_; }
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override { return createObject(); }
    // Byte-wise order of the names (the other's name sorting first gives -1).
    int32_t compare(const CmObject* other) const override;

private:
    friend class FClassRegistry;
    struct KeyTag {};
    FClass(KeyTag, const char* name) : name_(name), persistentName_(name) {}

    const char* name_ = nullptr;
    const char* persistentName_ = nullptr;
    const FClass* parent_ = nullptr;
    Factory factory_ = nullptr;
    uint16_t instanceSize_ = 0;
    uint16_t version_ = 0;
};

// Factory for a class: null for abstract classes and classes without a default constructor.
template <class T>
constexpr FClass::Factory fDefaultFactory()
{
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>)
        return nullptr;
    else
        return []() -> CmObject* { return new T; };
}

#define OX_REGISTER_CLASS(Class, version)                                                          \
    const FClass& Class::classObject()                                                             \
    {                                                                                              \
        static FClass object(#Class, &Class::Super::classObject(), fDefaultFactory<Class>(),       \
                             static_cast<uint16_t>(sizeof(Class) > 0xFFFF ? 0xFFFF : sizeof(Class)), \
                             static_cast<uint16_t>(version));                                      \
        return object;                                                                             \
    }                                                                                              \
    [[maybe_unused]] static const FClass& oxRegistered##Class = Class::classObject();

#define OX_UNREGISTERED_CLASS(Class)                                                               \
    const FClass& Class::classObject()                                                             \
    {                                                                                              \
        static FClass object(&Class::Super::classObject());                                        \
        return object;                                                                             \
    }
