// The mark of the threads that must never allocate.
#include "devices/precyclingpool.h"

namespace prealtime {
namespace {
thread_local bool tRealTime = false;
} // namespace

Guard::Guard() : previous_(tRealTime) { tRealTime = true; }
Guard::~Guard() { tRealTime = previous_; }
bool isRealTimeThread() { return tRealTime; }
} // namespace prealtime
