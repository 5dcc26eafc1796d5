// PSendGuard and the grace periods of the ports' peer lists: the threads that send through ports
// (drivers, the engine, the transport's timer) read the lists without a lock while the main thread
// replaces them; a replaced list, and the ports it still names, are let go on the main thread only
// once no send that might still see them is running.
#pragma once

#include <cstdint>

// Marks a send in progress for its scope. Any thread; never waits, never allocates.
class PSendGuard {
public:
    PSendGuard();
    ~PSendGuard();
    PSendGuard(const PSendGuard&) = delete;
    PSendGuard& operator=(const PSendGuard&) = delete;

private:
    uint32_t parity_;
};

// The main thread's side. A retired item is freed by a later reclaim once every send that began
// before it was retired has ended.
namespace psend {

using FreeFunction = void (*)(void* item);

// Main thread: the item is freed (free(item)) when no send can see it any more.
void retire(void* item, FreeFunction free);
// Main thread, never waits: frees what is safe to free now.
void reclaim();
// Main thread: waits until every send begun before the call has ended, then frees what it can.
// Used before an object that senders may still reach through a list goes away.
void synchronize();
// How many retired items wait for their grace period.
int32_t countRetired();

} // namespace psend
