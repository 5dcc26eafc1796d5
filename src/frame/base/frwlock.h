// FRwLock: the readers-writer lock. Readers are preferred; the writer may enter its write section
// again and may take read locks inside it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// Owned by the object whose data it guards (embedded as a member); used from any thread.
// A thread that holds a read lock must not ask for the write lock: it would wait for itself.
class FRwLock {
public:
    explicit FRwLock(const char* name = nullptr);
    FRwLock(const FRwLock&) = delete;
    FRwLock& operator=(const FRwLock&) = delete;

    // Always true: the lock needs nothing that could fail to be created.
    bool isValid() const { return true; }

    void lockRead();
    void unlockRead();
    void lockWrite();
    void unlockWrite();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int32_t readers_ = 0;            // read locks held, the writer's own included
    int32_t writer_ = 0;             // the thread in the write section (its kernel id); 0 when none
    int32_t writeDepth_ = 0;         // how often the writer entered its section
};
