// MWriteAccess: a write accessor of a data node held for one step of a command and released when
// the step ends, which is when the node announces its change.
#pragma once

#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "frame/base/fref.h"

// Lives on the stack of one do or undo step, on the main thread.
class MWriteAccess {
public:
    explicit MWriteAccess(MDataNode* node)
        : accessor_(FRef<MAccessor>::adopt(node ? node->createAccessor(MAccessor::kWrite) : nullptr))
    {
    }
    MWriteAccess(const MWriteAccess&) = delete;
    MWriteAccess& operator=(const MWriteAccess&) = delete;

    explicit operator bool() const { return accessor_.get() != nullptr; }
    MAccessor* operator->() const { return accessor_.get(); }
    MAccessor* get() const { return accessor_.get(); }
    // Releases the accessor early (the lock goes and the change is announced).
    void reset() { accessor_.reset(); }

private:
    FRef<MAccessor> accessor_;
};
