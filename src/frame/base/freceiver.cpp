// Message receivers and the id set they draw from.
#include "frame/base/freceiver.h"

#include "frame/base/fclass.h"
#include "frame/base/fidset.h"

OX_REGISTER_CLASS(FReceiver, 0)

namespace {
FIDSet& receiverIds()
{
    static FIDSet ids(1000, 0x7FFFFFFF);
    return ids;
}
} // namespace

FReceiver::FReceiver(CmObject* target) : id_(receiverIds().next()), target_(target), drawn_(true) {}

FReceiver::FReceiver(const FReceiver& other)
    : CmObject(other), id_(other.drawn_ ? receiverIds().next() : other.id_), target_(other.target_), drawn_(other.drawn_)
{
}

FReceiver::~FReceiver()
{
    if (drawn_)
        receiverIds().remove(id_);
}

int32_t FReceiver::compare(const CmObject* other) const
{
    const auto* receiver = dynamic_cast<const FReceiver*>(other);
    if (!receiver)
        return -1;
    if (receiver->id_ == id_)
        return 0;
    return receiver->id_ < id_ ? 1 : -1;
}
