// MRootLock: holds a project root's read or write lock for one node operation.
#pragma once

#include "engine/mroot.h"

// A scope holder on the stack of the thread that operates on a node; does nothing without a root.
class MRootLock {
public:
    MRootLock(MRoot* root, bool write) : root_(root), write_(write)
    {
        if (root_)
            write_ ? root_->getDataLock().lockWrite() : root_->getDataLock().lockRead();
    }
    ~MRootLock()
    {
        if (root_)
            write_ ? root_->getDataLock().unlockWrite() : root_->getDataLock().unlockRead();
    }
    MRootLock(const MRootLock&) = delete;
    MRootLock& operator=(const MRootLock&) = delete;

private:
    MRoot* root_;
    bool write_;
};
