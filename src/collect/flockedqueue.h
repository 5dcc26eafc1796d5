// FLockedQueue, the thread-safe first-in first-out queue of pointers that carries work from one
// thread to another.
#pragma once

#include <atomic>
#include <cstdint>

#include "frame/base/flock.h"

// A plain class, owned by the object that hands work over (a worker thread, a pool); pushed and
// popped from any number of threads. It neither retains nor frees what it carries: whoever pops
// a pointer takes it over. Each change takes the queue's own lock; nothing else is taken while it
// is held.
class FLockedQueue {
public:
    FLockedQueue() = default;
    // Frees the remaining nodes, not what they point to.
    virtual ~FLockedQueue();
    FLockedQueue(const FLockedQueue&) = delete;
    FLockedQueue& operator=(const FLockedQueue&) = delete;

    // At the tail; false (queue unchanged) when no node can be allocated.
    bool push(void* item);
    // At the head, before all others; false when no node can be allocated.
    bool pushFront(void* item);
    // The head, unlinked; null when empty.
    void* pop();
    // The tail (the latest push), unlinked; null when empty.
    void* popBack();

    // Read without the lock: hints for the caller, exact only while nobody changes the queue.
    int32_t getCount() const { return count_.load(std::memory_order_relaxed); }
    bool isEmpty() const { return getCount() == 0; }

    // The queue's lock, for owners that must see the queue and their own state in one step. It is
    // re-entrant: the operations above may be called while holding it.
    FLock& getLock() { return lock_; }

private:
    struct Node {
        Node* next;
        void* item;
        Node* previous;
    };

    std::atomic<int32_t> count_{0};
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    FLock lock_{"FLock"};
};
