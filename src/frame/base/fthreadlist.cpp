// The global thread list.
#include "frame/base/fthreadlist.h"

#include <algorithm>

#include "frame/base/flock.h"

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
