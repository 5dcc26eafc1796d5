// The slot handling that both pointer arrays share.
#include "collect/cmslotscontainer.h"

CmSlotsContainer::CmSlotsContainer(const CmSlotsContainer& other)
    : CmContainer(other), slots_(*this, size_, other.getCapacity(), other.slots_.growBy)
{
}

void CmSlotsContainer::assign(const CmSlotsContainer& other)
{
    if (&other == this)
        return;
    removeAll();
    slots_.setCapacity(0);
    slots_.growBy = other.slots_.growBy;
    slots_.setCapacity(other.getCapacity());
    copyFrom(other);
}

bool CmSlotsContainer::removeAt(int32_t index)
{
    if (index < 0 || index >= slots_.count)
        return false;
    releaseElement(slots_.take(index));
    return true;
}
