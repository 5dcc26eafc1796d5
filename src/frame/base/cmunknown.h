// CmUnknown: the reference-counted framework object that also is a base interface object; the
// wrapper of interface objects made by plug-in modules; ids as shared objects; the live-object count.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "frame/base/cmpluginterface.h"
#include "frame/base/fref.h"
#include "frame/base/fuid.h"

class FModuleBase;

// Lets a framework class implement an interface whose `release` would clash with the root
// `release`: the interface's `release` calls `releaseInterface`, which the class overrides. A class
// adding a further interface derives from CmInterfaceRelease<ThatInterface> after FShared and
// overrides queryInterface, addRef and releaseInterface once for all its interfaces.
template <class Interface>
class CmInterfaceRelease : public Interface {
public:
    uint32_t release() final { return releaseInterface(); }
    virtual uint32_t releaseInterface() = 0;

protected:
    ~CmInterfaceRelease() = default;
};

// A framework object that is also an IUnknown (the object's address is its IUnknown pointer). Born
// with a count of 1 held by its creator; the interface's addRef and release and the root's retain and
// release act on one and the same count. Main thread only: counts are not interlocked.
class CmUnknown : public CmInterfaceRelease<IUnknown>, public FShared {
    OX_CLASS(CmUnknown, FShared)
public:
    CmUnknown() = default;
    CmUnknown(const CmUnknown& other) : CmInterfaceRelease<IUnknown>(), FShared(other) {}
    CmUnknown& operator=(const CmUnknown&) = delete;

    // The root release (a framework holder's reference); interface holders call release through
    // the IUnknown pointer.
    using FShared::release;

    // Answers the base id with this object's IUnknown pointer (and a reference); 0x80004002 else.
    int32_t queryInterface(const uint8_t* iid, void** object) override;
    // Retains; the count after it.
    uint32_t addRef() override;
    // Releases; the count after it, 0 when the object is gone.
    uint32_t releaseInterface() override;

    IUnknown* asUnknown() { return static_cast<IUnknown*>(this); }
    // A framework object's IUnknown pointer when it is a CmUnknown, else null (null gives null).
    static IUnknown* toUnknown(CmObject* object);
    // Only for IUnknown pointers known to be framework objects.
    static CmUnknown* fromUnknown(IUnknown* unknown) { return unknown ? static_cast<CmUnknown*>(unknown) : nullptr; }
};

// Stands for an interface object made by a plug-in module's factory and keeps that module loaded
// while it lives: it owns one reference to `outer` and counts as one live instance of its module.
// It also retains the module object, so that the module outlives its instances whoever else lets it
// go. The IUnknown operations forward to `outer`; the framework count is touched only through the
// root retain and release. Main thread only.
class CmDelegatingUnknown : public CmUnknown {
    OX_CLASS(CmDelegatingUnknown, CmUnknown)
public:
    CmDelegatingUnknown() = default;
    // Takes over one reference to `outer` from the caller; tells `owner` of one more instance.
    CmDelegatingUnknown(IUnknown* outer, FModuleBase* owner);
    // A second stand-in for the same outer object (with its own reference) and module.
    CmDelegatingUnknown(const CmDelegatingUnknown& other);
    CmDelegatingUnknown& operator=(const CmDelegatingUnknown&) = delete;
    // Releases `outer` first, then tells the module the instance is gone (which may unload it).
    ~CmDelegatingUnknown() override;

    int32_t queryInterface(const uint8_t* iid, void** object) override;
    uint32_t addRef() override;
    uint32_t releaseInterface() override;

    // Equal to another wrapper of the same module.
    bool isEqual(const CmObject* other) const override;

    IUnknown* getOuter() const { return outer_; }
    FModuleBase* getOwner() const { return owner_.get(); }

private:
    IUnknown* outer_ = nullptr;
    FRef<FModuleBase> owner_;
};

// An id as a shared object, so containers can hold it. Compares by identity like any root object.
// Owned by its creator and whoever retains it; one thread at a time (the count is not interlocked).
class CmUID : public FShared, public FUID {
    OX_CLASS(CmUID, FShared)
public:
    CmUID() = default;
    explicit CmUID(const void* bytes) : FUID(bytes) {}
    CmUID(uint32_t word1, uint32_t word2, uint32_t word3, uint32_t word4) : FUID(word1, word2, word3, word4) {}
    CmUID(const CmUID& other) : FShared(other), FUID(other) {}
    CmUID& operator=(const CmUID&) = delete;
};

// The count of live interface objects that implement the base interface themselves (not CmUnknown).
// Plain additions: main thread only.
void incrementObjectCount();
void decrementObjectCount();
int32_t getObjectCount();
