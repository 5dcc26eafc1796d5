// The two shapes of host interface objects: CmHostWrapper, a CmUnknown that also implements one
// interface, and CmStaticInterface, an operation table that lives for the whole run.
#pragma once

#include <unordered_set>

#include "frame/base/cmhostinterfaces.h"
#include "frame/base/cmunknown.h"

// A reference-counted host object with one further interface. Its interface's queryInterface answers
// the interface's own id (and any extra id the class adds through answers), everything else goes to
// the CmUnknown part (the base id). Born with one reference for its creator. Main thread only.
//
// Every live wrapper is listed, so that an interface pointer handed back by a plug-in is taken for a
// host object only when it is one (a plug-in's own implementation is refused, not cast).
template <class Interface, const CmIID& kIID>
class CmHostWrapper : public CmUnknown, public CmInterfaceRelease<Interface> {
public:
    int32_t queryInterface(const uint8_t* iid, void** object) override
    {
        if (object && (cmSameIID(iid, kIID) || answers(iid))) {
            addRef();
            *object = asInterface();
            return cmresult::kOk;
        }
        return CmUnknown::queryInterface(iid, object);
    }
    uint32_t addRef() override { return CmUnknown::addRef(); }
    uint32_t releaseInterface() override { return CmUnknown::releaseInterface(); }

    Interface* asInterface() { return static_cast<Interface*>(this); }
    // The host object behind an interface pointer that the host made; null for null and for any
    // pointer that is not a live wrapper of this kind.
    template <class Host>
    static Host* fromInterface(Interface* pointer)
    {
        return pointer && live().count(pointer) ? static_cast<Host*>(pointer) : nullptr;
    }

protected:
    CmHostWrapper() { live().insert(asInterface()); }
    ~CmHostWrapper() override { live().erase(asInterface()); }
    // Further ids answered with this interface.
    virtual bool answers(const uint8_t*) const { return false; }

private:
    static std::unordered_set<const Interface*>& live()
    {
        // Never destroyed: a wrapper released during exit must still find the list.
        static auto* wrappers = new std::unordered_set<const Interface*>;
        return *wrappers;
    }
};

// A static interface object: never destroyed, so addRef and release do nothing and answer 1. Answers
// the base id and its own.
template <class Interface, const CmIID& kIID>
class CmStaticInterface : public Interface {
public:
    int32_t queryInterface(const uint8_t* iid, void** object) override
    {
        if (!object)
            return cmresult::kInvalidArgument;
        if (cmSameIID(iid, kCmUnknownIID) || cmSameIID(iid, kIID)) {
            *object = static_cast<Interface*>(this);
            return cmresult::kOk;
        }
        *object = nullptr;
        return cmresult::kNoInterface;
    }
    uint32_t addRef() override { return 1; }
    uint32_t release() override { return 1; }
};
