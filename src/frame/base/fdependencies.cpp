// The dependency registry: pairs spread over 256 buckets by address bits 12 to 19, each bucket
// sorted by the full object address, and the deferred queue that coalesces per object.
#include "frame/base/fdependencies.h"

#include <algorithm>
#include <mutex>

#include "frame/base/fclass.h"

OX_UNREGISTERED_CLASS(FDependencies)

namespace {
// Set when the registry is destroyed at exit, so late callers find no registry instead of a
// destroyed one.
std::atomic<bool> gDependenciesGone{false};

uintptr_t addressOf(const CmObject* object) { return reinterpret_cast<uintptr_t>(object); }
} // namespace

FDependencies::FDependencies() = default;

FDependencies::~FDependencies() { gDependenciesGone.store(true, std::memory_order_release); }

FDependencies* FDependencies::getInstance()
{
    if (gDependenciesGone.load(std::memory_order_acquire))
        return nullptr;
    static FDependencies instance;
    return &instance;
}

void FDependencies::deferChanged(int32_t) {}

bool FDependencies::addDependent(CmObject* object, CmObject* dependent)
{
    FDependencies* registry = getInstance();
    return registry && registry->add(object, dependent);
}

bool FDependencies::removeDependent(CmObject* object, CmObject* dependent)
{
    FDependencies* registry = getInstance();
    return registry && registry->remove(object, dependent);
}

bool FDependencies::notify(CmObject* object, int32_t code)
{
    FDependencies* registry = getInstance();
    return registry && registry->notifyDependents(object, code);
}

void FDependencies::deferChange(CmObject* object, int32_t code)
{
    if (FDependencies* registry = getInstance())
        registry->defer(object, code);
}

void FDependencies::cancelDeferred(CmObject* object)
{
    if (FDependencies* registry = getInstance())
        registry->cancel(object);
}

void FDependencies::flushDeferred(CmObject* object)
{
    if (FDependencies* registry = getInstance())
        registry->flush(object);
}

std::size_t FDependencies::bucketOf(const CmObject* object) { return (addressOf(object) >> 12) & 255u; }

FDependencies::Bucket::const_iterator FDependencies::firstPairOf(const Bucket& bucket, const CmObject* object)
{
    return std::lower_bound(bucket.begin(), bucket.end(), addressOf(object),
                            [](const Pair& pair, uintptr_t key) { return addressOf(pair.object) < key; });
}

bool FDependencies::hasDependentsLocked(const CmObject* object) const
{
    const Bucket& bucket = buckets_[bucketOf(object)];
    auto first = firstPairOf(bucket, object);
    return first != bucket.end() && first->object == object;
}

bool FDependencies::isPairLocked(const CmObject* object, const CmObject* dependent) const
{
    const Bucket& bucket = buckets_[bucketOf(object)];
    for (auto it = firstPairOf(bucket, object); it != bucket.end() && it->object == object; ++it)
        if (it->dependent == dependent)
            return true;
    return false;
}

bool FDependencies::add(CmObject* object, CmObject* dependent)
{
    if (!object || !dependent)
        return false;
    std::lock_guard guard(lock_);
    Bucket& bucket = buckets_[bucketOf(object)];
    // After the object's existing pairs, so dependents hear changes in the order they were added.
    auto position = std::upper_bound(bucket.begin(), bucket.end(), addressOf(object),
                                     [](uintptr_t key, const Pair& pair) { return key < addressOf(pair.object); });
    bucket.insert(position, Pair{object, dependent});
    return true;
}

bool FDependencies::remove(CmObject* object, CmObject* dependent)
{
    if (!object && !dependent)
        return false;
    std::lock_guard guard(lock_);
    std::size_t removed = 0;
    if (object) {
        Bucket& bucket = buckets_[bucketOf(object)];
        auto first = bucket.begin() + (firstPairOf(bucket, object) - bucket.cbegin());
        auto last = first;
        while (last != bucket.end() && last->object == object)
            ++last;
        auto kept = dependent ? std::remove_if(first, last, [&](const Pair& pair) { return pair.dependent == dependent; })
                              : first;
        removed = static_cast<std::size_t>(last - kept);
        bucket.erase(kept, last);
        if (!hasDependentsLocked(object))
            cancel(object);
    } else {
        for (Bucket& bucket : buckets_)
            removed += std::erase_if(bucket, [&](const Pair& pair) { return pair.dependent == dependent; });
    }
    if (removed)
        removals_.fetch_add(1, std::memory_order_release);
    return true;
}

void FDependencies::Snapshot::add(CmObject* dependent)
{
    if (count < kLocal)
        local[count] = dependent;
    else
        more.push_back(dependent);
    ++count;
}

void FDependencies::collectLocked(const CmObject* object, Snapshot& snapshot) const
{
    snapshot.removalsSeen = removals_.load(std::memory_order_acquire);
    const Bucket& bucket = buckets_[bucketOf(object)];
    for (auto it = firstPairOf(bucket, object); it != bucket.end() && it->object == object; ++it)
        snapshot.add(it->dependent);
}

void FDependencies::updateAll(CmObject* object, int32_t code, const Snapshot& snapshot)
{
    // The lock is free while dependents run: an update may add or remove dependents, itself
    // included. A dependent removed meanwhile (and perhaps destroyed) is skipped.
    for (std::size_t i = 0; i < snapshot.count; ++i) {
        CmObject* dependent = snapshot.at(i);
        if (removals_.load(std::memory_order_acquire) != snapshot.removalsSeen) {
            std::lock_guard guard(lock_);
            if (!isPairLocked(object, dependent))
                continue;
        }
        dependent->update(object, code);
    }
}

bool FDependencies::notifyDependents(CmObject* object, int32_t code)
{
    if (!object)
        return false;
    Snapshot snapshot;
    {
        std::lock_guard guard(lock_);
        collectLocked(object, snapshot);
    }
    updateAll(object, code, snapshot);
    return snapshot.count > 0;
}

void FDependencies::defer(CmObject* object, int32_t code)
{
    if (!object)
        return;
    {
        std::lock_guard guard(lock_);
        if (hasDependentsLocked(object)) {
            auto [entry, added] = queued_.try_emplace(object, Pending{nextTicket_, code});
            if (added)
                queue_.push_back(QueuedChange{object, nextTicket_++});
            return;
        }
    }
    object->didChange();
}

bool FDependencies::takeQueuedLocked(CmObject* object, int32_t& code)
{
    auto found = queued_.find(object);
    if (found == queued_.end())
        return false;
    code = found->second.code;
    queued_.erase(found);
    // Entries left in the queue are stale now; with nothing pending they can all go.
    if (queued_.empty())
        queue_.clear();
    return true;
}

void FDependencies::cancel(CmObject* object)
{
    std::lock_guard guard(lock_);
    int32_t code = 0;
    takeQueuedLocked(object, code);
}

void FDependencies::flush(CmObject* object)
{
    Snapshot snapshot;
    for (;;) {
        CmObject* next = nullptr;
        int32_t code = 0;
        snapshot.count = 0;
        snapshot.more.clear();
        {
            std::lock_guard guard(lock_);
            if (object) {
                if (!takeQueuedLocked(object, code))
                    return;
                next = object;
            } else {
                while (!next && !queue_.empty()) {
                    const QueuedChange head = queue_.front();
                    queue_.pop_front();
                    auto found = queued_.find(head.object);
                    if (found != queued_.end() && found->second.ticket == head.ticket) {
                        takeQueuedLocked(head.object, code);
                        next = head.object;
                    }
                }
                if (!next)
                    return;
            }
            // Taking the entry and copying its dependents is one step under the lock.
            collectLocked(next, snapshot);
        }
        updateAll(next, code, snapshot);
        if (snapshot.count > 0)
            next->didChange();
    }
}
