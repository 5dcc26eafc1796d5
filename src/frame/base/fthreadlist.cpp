// The global thread list.
#include "frame/base/fthreadlist.h"

#include <algorithm>

#include "frame/base/flock.h"
#include "frame/base/fthreadtimes.h"

namespace {
FLock& listLock()
{
    static FLock* lock = new FLock("FThreadList"); // lives to the end of the process
    return *lock;
}
FThreadList* gThreadList = nullptr;
} // namespace

FThreadList::FThreadList(const char* mainThreadName)
{
    std::lock_guard guard(listLock());
    entries_.push_back(Entry{nullptr, mainThreadName ? mainThreadName : "", getCurrentThreadHandle()});
    gThreadList = this;
}

FThreadList::~FThreadList()
{
    std::lock_guard guard(listLock());
    if (gThreadList == this)
        gThreadList = nullptr;
}

FThreadList* FThreadList::get()
{
    std::lock_guard guard(listLock());
    return gThreadList;
}

void FThreadList::addThread(FThread* thread)
{
    std::lock_guard guard(listLock());
    if (gThreadList)
        gThreadList->add(thread);
}

void FThreadList::removeThread(FThread* thread)
{
    std::lock_guard guard(listLock());
    if (gThreadList)
        gThreadList->remove(thread);
}

void FThreadList::add(FThread* thread)
{
    if (!thread)
        return;
    std::lock_guard guard(listLock());
    entries_.push_back(Entry{thread, std::string(), 0});
}

void FThreadList::remove(FThread* thread)
{
    std::lock_guard guard(listLock());
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& entry) { return entry.thread && entry.thread == thread; });
    if (found != entries_.end())
        entries_.erase(found);
}

int32_t FThreadList::getCount() const
{
    std::lock_guard guard(listLock());
    return static_cast<int32_t>(entries_.size());
}

bool FThreadList::contains(const FThread* thread) const
{
    std::lock_guard guard(listLock());
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return entry.thread && entry.thread == thread; });
}

void FThreadList::update()
{
    std::lock_guard guard(listLock());
    uint64_t now = 0;
    const bool haveClock = getPerformanceMicroseconds(now);
    for (Entry& entry : entries_) {
        const FThreadHandle handle = entry.thread ? entry.thread->getHandle() : entry.handle;
        FThreadTimes times;
        if (!readThreadTimes(handle, times)) {
            entry.load = 0.0f;
            continue;
        }
        const uint64_t elapsed = haveClock ? now - entry.lastTime : 100000u;
        const uint64_t used = (times.userMicroseconds - entry.lastUser) + (times.kernelMicroseconds - entry.lastKernel);
        entry.load = elapsed > 0 ? static_cast<float>(static_cast<double>(used) / static_cast<double>(elapsed)) : 0.0f;
        entry.lastTime = haveClock ? now : 0;
        entry.lastUser = times.userMicroseconds;
        entry.lastKernel = times.kernelMicroseconds;
    }
}

std::vector<FThreadList::Load> FThreadList::getLoads() const
{
    std::lock_guard guard(listLock());
    std::vector<Load> loads;
    loads.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        if (entry.thread) {
            const char* name = entry.thread->getName();
            loads.push_back(Load{name ? name : "", entry.thread->getHandle(), entry.load});
        } else {
            loads.push_back(Load{entry.name, entry.handle, entry.load});
        }
    }
    return loads;
}
