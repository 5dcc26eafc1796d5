// The lock and the closing announcement that every accessor of a data node shares.
#include "engine/commands/mlockedaccessor.h"

#include "engine/mdatanode.h"
#include "engine/mroot.h"
#include "frame/base/fclass.h"

OX_UNREGISTERED_CLASS(MLockedAccessor)

MLockedAccessor::MLockedAccessor(MDataNode* node, int32_t mode) : MAccessor(mode), lockedNode_(node) { lock(); }

MLockedAccessor::MLockedAccessor(const MLockedAccessor& other) : MAccessor(other.mode_), lockedNode_(other.lockedNode_)
{
    filter_ = other.filter_;
    lock();
}

MLockedAccessor::~MLockedAccessor()
{
    if (lockedRoot_) {
        FRwLock& lock = lockedRoot_->getDataLock();
        mode_ == kWrite ? lock.unlockWrite() : lock.unlockRead();
    }
    if (lockedNode_ && mode_ == kWrite && lockedNode_->isModified())
        lockedNode_->deferChanged(1);
}

void MLockedAccessor::lock()
{
    MRoot* root = lockedNode_ ? lockedNode_->getRoot() : nullptr;
    if (!root || (mode_ != kRead && mode_ != kWrite))
        return;
    FRwLock& lock = root->getDataLock();
    mode_ == kWrite ? lock.lockWrite() : lock.lockRead();
    lockedRoot_ = root;
}
