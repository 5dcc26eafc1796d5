// FTree: the object that owns a hierarchy of nodes and gives its root.
#pragma once

#include "frame/base/cmobject.h"

class FNode;

// Reference-counted; used on the thread that uses its nodes. A plain tree has no root: subclasses
// own theirs and return it.
class FTree : public FShared {
    OX_CLASS(FTree, FShared)
public:
    FTree() = default;

    // Not retained for the caller; null here.
    virtual FNode* getRoot();
};
