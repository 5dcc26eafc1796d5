// Class objects of the attribute lists, the owning array of the nested-set list, and list rewinding.
#include "frame/storage/fattributelists.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(FIntList, 0)
OX_REGISTER_CLASS(FFloatList, 0)
OX_REGISTER_CLASS(FStringList, 0)
OX_REGISTER_CLASS(FObjectList, 0)
OX_REGISTER_CLASS(FSubList, 0)
OX_REGISTER_CLASS(FBuffer, 0)

FSubList::FSubList() : items(new CmArray(0, 10)) { items->ownership = CmOwnership::kOwns; }

// The array's copy clones every set, since it owns them.
FSubList::FSubList(const FSubList& other) : CmObject(other), items(new CmArray(*other.items)), cursor(other.cursor)
{
}

FSubList::~FSubList() { items->release(); }

bool rewindAttributeList(CmObject* object)
{
    if (!object)
        return false;
    if (auto* list = dynamic_cast<FIntList*>(object))
        list->cursor = 0;
    else if (auto* list = dynamic_cast<FFloatList*>(object))
        list->cursor = 0;
    else if (auto* list = dynamic_cast<FStringList*>(object))
        list->cursor = 0;
    else if (auto* list = dynamic_cast<FObjectList*>(object))
        list->cursor = 0;
    else if (auto* list = dynamic_cast<FSubList*>(object))
        list->cursor = 0;
    else
        return false;
    return true;
}
