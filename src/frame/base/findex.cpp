// The number and address objects.
#include "frame/base/findex.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(FIndex, 0)
OX_REGISTER_CLASS(FPointer, 0)

int32_t FPointer::compare(const CmObject* other) const
{
    auto* pointer = dynamic_cast<const FPointer*>(other);
    if (!pointer)
        return -1;
    const auto mine = reinterpret_cast<uintptr_t>(address_);
    const auto theirs = reinterpret_cast<uintptr_t>(pointer->address_);
    if (mine == theirs)
        return 0;
    return theirs < mine ? 1 : -1;
}
