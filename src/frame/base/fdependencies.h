// FDependencies: the one registry of the dependents of objects, and the delivery of change
// notifications to them, at once on the calling thread or deferred to the main thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/base/flock.h"

// One static instance for the process, never copied; used from any thread. It retains none of
// the objects it names: an object with dependents, or that is a dependent, removes its pairs in
// its destructor (removeDependent with a null dependent, and with a null object).
class FDependencies : public CmObject {
    OX_ABSTRACT_CLASS(FDependencies, CmObject) // clone traps: the registry is never copied
public:
    // The root operations of the same names, not hidden by the registry's own.
    using CmObject::addDependent;
    using CmObject::removeDependent;

    // The registry, or null once it has been destroyed at exit.
    static FDependencies* getInstance();

    // Adds the pair (object, dependent); a pair added twice is kept twice, so that dependent hears
    // each change twice. False when either is null.
    static bool addDependent(CmObject* object, CmObject* dependent);
    // Removes every pair (object, dependent); a null dependent removes all of the object's, a null
    // object all of the dependent's. When an object loses its last dependent this way (object
    // given), its queued change is dropped. False when both are null.
    static bool removeDependent(CmObject* object, CmObject* dependent);
    // Calls update(object, code) on every dependent of the object, in the order they were added,
    // on the calling thread. True when the object had a dependent.
    static bool notify(CmObject* object, int32_t code);
    // Queues (object, code) for the main thread. While one is queued for an object, later ones
    // are dropped, so the first code is delivered. An object without dependents gets its
    // didChange at once instead, on the calling thread.
    static void deferChange(CmObject* object, int32_t code);
    static void cancelDeferred(CmObject* object);
    // Delivers the queued changes of the object, or all with null, including those queued while
    // it delivers. Main thread.
    static void flushDeferred(CmObject* object = nullptr);

    // The registry itself announces nothing.
    void deferChanged(int32_t code) override;

private:
    struct Pair {
        CmObject* object;
        CmObject* dependent;
    };
    // A queued change; stale once its object's entry in queued_ is gone or newer.
    struct QueuedChange {
        CmObject* object;
        uint64_t ticket;
    };
    struct Pending {
        uint64_t ticket;
        int32_t code;
    };
    using Bucket = std::vector<Pair>; // sorted by object address, a given object's pairs in order
    // The dependents of one object, copied under the lock so that they run without it. The first
    // 500 fit without allocating.
    struct Snapshot {
        static constexpr std::size_t kLocal = 500;
        void add(CmObject* dependent);
        CmObject* at(std::size_t index) const { return index < kLocal ? local[index] : more[index - kLocal]; }
        CmObject* local[kLocal];
        std::vector<CmObject*> more;
        std::size_t count = 0;
        uint64_t removalsSeen = 0;
    };

    FDependencies();
    ~FDependencies() override;

    static std::size_t bucketOf(const CmObject* object);
    static Bucket::const_iterator firstPairOf(const Bucket& bucket, const CmObject* object);
    bool hasDependentsLocked(const CmObject* object) const;
    bool isPairLocked(const CmObject* object, const CmObject* dependent) const;
    bool takeQueuedLocked(CmObject* object, int32_t& code);
    void collectLocked(const CmObject* object, Snapshot& snapshot) const;
    void updateAll(CmObject* object, int32_t code, const Snapshot& snapshot);

    bool add(CmObject* object, CmObject* dependent);
    bool remove(CmObject* object, CmObject* dependent);
    bool notifyDependents(CmObject* object, int32_t code);
    void defer(CmObject* object, int32_t code);
    void cancel(CmObject* object);
    void flush(CmObject* object);

    FLock lock_{"FLock"};
    std::array<Bucket, 256> buckets_;
    std::deque<QueuedChange> queue_;                       // arrival order
    std::unordered_map<const CmObject*, Pending> queued_; // at most one pending change per object
    uint64_t nextTicket_ = 1;
    // Counts removals, so a notification can tell cheaply whether a dependent it copied may be gone.
    std::atomic<uint64_t> removals_{0};
};
