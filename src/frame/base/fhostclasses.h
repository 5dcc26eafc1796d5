// FHostClassEntry: the process-wide tables through which plug-ins create host classes by class id
// and other parts of the program find adapters and interface objects for framework objects.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"
#include "frame/base/fuid.h"

struct IUnknown;

// One (class id, factory) entry of the host class table or the adapter table. The tables own their
// entries; they fill at start-up on the main thread and are only read afterwards (no lock).
class FHostClassEntry : public CmObject {
    OX_CLASS(FHostClassEntry, CmObject)
public:
    // Host class table: a new interface object with one reference for the caller (or a static one).
    using Factory = IUnknown* (*)();
    // Adapter table: a new object owned by the caller.
    using AdapterFactory = CmObject* (*)();
    // Providers: the interface object for a framework object, or null when it is not of their kind.
    using Provider = IUnknown* (*)(CmObject* object);
    using Registration = void (*)();

    FHostClassEntry() = default;
    FHostClassEntry(const uint8_t* classID, void* factory);
    FHostClassEntry(const FHostClassEntry& other) = default;
    FHostClassEntry& operator=(const FHostClassEntry&) = delete;

    // Equal to another entry with the same 16 id bytes.
    bool isEqual(const CmObject* other) const override;

    const FUID& getClassID() const { return classID_; }
    void* factory() const { return factory_; }

    // Appends to the host class table; duplicates are allowed, the first one wins lookups.
    static bool registerClass(const uint8_t* classID, Factory factory);
    // The first matching entry's factory result (even null); null for an unknown id.
    static IUnknown* createInstance(const uint8_t* classID);
    static void registerAdapter(const uint8_t* classID, AdapterFactory factory);
    static CmObject* createAdapter(const uint8_t* classID);
    static bool registerProvider(Provider provider);
    // The first non-null answer of the providers in registration order.
    static IUnknown* createInterfaceFor(CmObject* object);
    // Registrations run later by runDeferredRegistrations (for sources whose static initialisation
    // may come before the tables exist).
    static void deferRegistration(Registration registration);
    static void runDeferredRegistrations();

private:
    FUID classID_;
    void* factory_ = nullptr; // a Factory or an AdapterFactory, by table
};
