// CmUnknown, CmDelegatingUnknown, CmUID and the live-object count.
#include "frame/base/cmunknown.h"

#include "frame/base/fclass.h"
#include "frame/base/fmodule.h"
#include "platform/modules/pluginguard.h"

OX_REGISTER_CLASS(CmUnknown, 1)
OX_REGISTER_CLASS(CmDelegatingUnknown, 1)
OX_REGISTER_CLASS(CmUID, 1)

namespace {
int32_t liveObjectCount = 0;
} // namespace

int32_t CmUnknown::queryInterface(const uint8_t* iid, void** object)
{
    if (!object)
        return cmresult::kInvalidArgument;
    if (iid && fBaseUID().equals(iid)) {
        addRef();
        *object = asUnknown();
        return cmresult::kOk;
    }
    *object = nullptr;
    return cmresult::kNoInterface;
}

uint32_t CmUnknown::addRef()
{
    retain();
    return static_cast<uint32_t>(getRetainCount());
}

uint32_t CmUnknown::releaseInterface()
{
    const int32_t count = getRetainCount();
    release();
    return count > 1 ? static_cast<uint32_t>(count - 1) : 0;
}

IUnknown* CmUnknown::toUnknown(CmObject* object)
{
    if (!object || !object->isKindOf<CmUnknown>())
        return nullptr;
    return static_cast<CmUnknown*>(object)->asUnknown();
}

CmDelegatingUnknown::CmDelegatingUnknown(IUnknown* outer, FModuleBase* owner)
    : outer_(outer), owner_(FRef<FModuleBase>::retain(owner))
{
    if (owner_)
        owner_->retainInstance(this);
}

CmDelegatingUnknown::CmDelegatingUnknown(const CmDelegatingUnknown& other)
    : CmUnknown(other), outer_(other.outer_), owner_(other.owner_)
{
    if (outer_)
        platform::callPlugin<uint32_t>(0, [this] { return outer_->addRef(); });
    if (owner_)
        owner_->retainInstance(this);
}

CmDelegatingUnknown::~CmDelegatingUnknown()
{
    if (outer_) {
        IUnknown* outer = outer_;
        outer_ = nullptr;
        platform::callPlugin<uint32_t>(0, [outer] { return outer->release(); });
    }
    if (owner_)
        owner_->releaseInstance(this);
    owner_.reset();
}

int32_t CmDelegatingUnknown::queryInterface(const uint8_t* iid, void** object)
{
    if (!outer_) {
        if (object)
            *object = nullptr;
        return cmresult::kNotAttached;
    }
    return platform::callPlugin<int32_t>(cmresult::kFail, [&] { return outer_->queryInterface(iid, object); });
}

uint32_t CmDelegatingUnknown::addRef()
{
    return outer_ ? platform::callPlugin<uint32_t>(0, [this] { return outer_->addRef(); }) : 0;
}

uint32_t CmDelegatingUnknown::releaseInterface()
{
    return outer_ ? platform::callPlugin<uint32_t>(0, [this] { return outer_->release(); }) : 0;
}

bool CmDelegatingUnknown::isEqual(const CmObject* other) const
{
    if (other && other->isKindOf<CmDelegatingUnknown>())
        return static_cast<const CmDelegatingUnknown*>(other)->owner_ == owner_;
    return CmObject::isEqual(other);
}

void incrementObjectCount()
{
    ++liveObjectCount;
}

void decrementObjectCount()
{
    --liveObjectCount;
}

int32_t getObjectCount()
{
    return liveObjectCount;
}
