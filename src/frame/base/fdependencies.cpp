// Dependency tables, keyed by the full object address.
#include "frame/base/fdependencies.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frame/base/cmobject.h"

namespace {
struct Tables {
    std::recursive_mutex lock;
    std::unordered_map<const CmObject*, std::vector<CmObject*>> dependents;
    std::deque<std::pair<CmObject*, int32_t>> deferred;
};

Tables& tables()
{
    static Tables* instance = new Tables; // lives to the end of the process
    return *instance;
}
} // namespace

void FDependencies::add(CmObject* object, CmObject* dependent)
{
    if (!object || !dependent)
        return;
    Tables& t = tables();
    std::lock_guard guard(t.lock);
    t.dependents[object].push_back(dependent);
}

void FDependencies::remove(CmObject* object, CmObject* dependent)
{
    Tables& t = tables();
    std::lock_guard guard(t.lock);
    auto it = t.dependents.find(object);
    if (it == t.dependents.end())
        return;
    auto& list = it->second;
    if (dependent) {
        auto found = std::find(list.begin(), list.end(), dependent);
        if (found != list.end())
            list.erase(found);
    } else {
        list.clear();
    }
    if (list.empty())
        t.dependents.erase(it);
}

void FDependencies::notify(CmObject* object, int32_t code)
{
    std::vector<CmObject*> snapshot;
    {
        Tables& t = tables();
        std::lock_guard guard(t.lock);
        auto it = t.dependents.find(object);
        if (it == t.dependents.end())
            return;
        snapshot = it->second;
    }
    // The lock is not held while dependents run: update may add or remove dependents.
    for (CmObject* dependent : snapshot)
        dependent->update(object, code);
}

void FDependencies::defer(CmObject* object, int32_t code)
{
    if (!object)
        return;
    {
        Tables& t = tables();
        std::lock_guard guard(t.lock);
        if (t.dependents.count(object)) {
            for (const auto& entry : t.deferred)
                if (entry.first == object)
                    return;
            t.deferred.emplace_back(object, code);
            return;
        }
    }
    object->didChange();
}

void FDependencies::flushDeferred()
{
    Tables& t = tables();
    for (;;) {
        std::pair<CmObject*, int32_t> entry;
        {
            std::lock_guard guard(t.lock);
            if (t.deferred.empty())
                return;
            entry = t.deferred.front();
            t.deferred.pop_front();
        }
        entry.first->changed(entry.second);
    }
}

bool FDependencies::hasDependents(const CmObject* object)
{
    Tables& t = tables();
    std::lock_guard guard(t.lock);
    return t.dependents.count(object) != 0;
}
