// fCast<T>: the checked cast between classes that carry class information (OX_CLASS).
#pragma once

#include "frame/base/cmobject.h"

// Answers the object as a T when it is one (or derives from one), otherwise null; null stays null.
template <class T>
T* fCast(CmObject* object)
{
    return object && object->isKindOf<T>() ? static_cast<T*>(object) : nullptr;
}

template <class T>
const T* fCast(const CmObject* object)
{
    return object && object->isKindOf<T>() ? static_cast<const T*>(object) : nullptr;
}
