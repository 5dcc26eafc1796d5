// FDependencies: the dependents of objects and the delivery of change notifications to them,
// at once on the calling thread or deferred to the main thread.
#pragma once

#include <cstdint>

class CmObject;

class FDependencies {
public:
    static void add(CmObject* object, CmObject* dependent);
    // A null dependent removes every dependent of the object.
    static void remove(CmObject* object, CmObject* dependent);
    // Calls update(object, code) on every dependent of the object, on the calling thread.
    static void notify(CmObject* object, int32_t code);
    // Queues (object, code) for the main thread; while one is queued for an object, later ones are
    // dropped. An object without dependents gets its didChange at once instead.
    static void defer(CmObject* object, int32_t code);
    // Delivers the queued changes; main thread.
    static void flushDeferred();
    static bool hasDependents(const CmObject* object);
};
