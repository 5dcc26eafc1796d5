// MLockedAccessor: what the accessors of a data node share: the root's lock held for the
// accessor's life, and a write accessor's announcement of its node's change once the lock is gone.
#pragma once

#include "engine/commands/maccessor.h"

class MDataNode;
class MRoot;

// Made by its node for one access on one thread, released by the caller. Mode kRead holds the
// root's read lock and kWrite its write lock for the accessor's whole life; the other modes, and
// an accessor of a node without a root, take none. The node is not counted.
class MLockedAccessor : public MAccessor {
    OX_ABSTRACT_CLASS(MLockedAccessor, MAccessor)
public:
    MLockedAccessor& operator=(const MLockedAccessor&) = delete;
    // Releases the lock, then a write accessor announces the node's change (once), so that a
    // dependent may read the node at once.
    ~MLockedAccessor() override;

protected:
    MLockedAccessor(MDataNode* node, int32_t mode);
    // The same node, mode and filter, with a lock of its own.
    MLockedAccessor(const MLockedAccessor& other);

private:
    void lock();

    MDataNode* lockedNode_;
    MRoot* lockedRoot_ = nullptr; // whose lock is held; null when none is
};
