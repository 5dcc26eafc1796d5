// MAudibleFilter: the event filter of the players' accessors: only audible events pass.
#pragma once

#include "frame/base/cmobjectpredicate.h"

// Owned by the walk that sets it on an accessor (a local of that walk); used on that thread.
class MAudibleFilter : public CmObjectPredicate {
public:
    bool accept(CmObject* object) override;
};
