// FThreadList: the global list of threads behind the threads panel (the main thread and every
// FThread) with the processor load each used in the last interval, changed under its own lock from
// any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/base/fthread.h"

class FThread;

// Created once by the panel code at start-up and owned by it; until then threads are not listed.
// Its lock also guards the pointer to the one list, so threads may come and go on any thread
// while the list is created or destroyed.
class FThreadList {
public:
    // One listed thread: an FThread (asked for its name and handle when shown), or the main
    // thread (thread null) under the panel's name and with its handle.
    struct Entry {
        FThread* thread = nullptr;
        std::string name;
        FThreadHandle handle = 0;
        float load = 0.0f;              // share of one processor in the last interval
        uint64_t lastTime = 0;          // microseconds of the monotonic clock at the last update
        uint64_t lastUser = 0;          // the thread's user and kernel microseconds then
        uint64_t lastKernel = 0;
    };
    // What the panel shows of one thread.
    struct Load {
        std::string name; // empty for a thread without a name
        FThreadHandle handle = 0;
        float load = 0.0f;
    };

    // Enters the calling (main) thread under the given name.
    explicit FThreadList(const char* mainThreadName);
    ~FThreadList();
    FThreadList(const FThreadList&) = delete;
    FThreadList& operator=(const FThreadList&) = delete;

    // The one list, or null while none exists.
    static FThreadList* get();
    // Entered and removed by FThread itself; nothing happens while no list exists.
    static void addThread(FThread* thread);
    static void removeThread(FThread* thread);

    void add(FThread* thread);
    void remove(FThread* thread);
    int32_t getCount() const;
    bool contains(const FThread* thread) const;

    // Measures every listed thread: its processor time since the last update divided by the time
    // that passed. The first update measures from the start of the thread and of the clock. A thread
    // whose times cannot be read (it has ended, or has not started) shows a load of 0.
    void update();
    // The threads in list order with their names, handles and loads, taken under the lock.
    std::vector<Load> getLoads() const;

private:
    std::vector<Entry> entries_;
};
