// GTree: the model of a tree shown in tree views: a named root entry holding an object.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

// Reference-counted; made by the owner of the shown objects (an archive for its entry tree) and
// released by it; main thread. The root object is not retained: its owner keeps it while the tree lives.
class GTree : public FShared {
    OX_CLASS(GTree, FShared)
public:
    // Flags 4: the tree is shown in a tree view.
    static constexpr int32_t kForTreeView = 4;

    GTree(const char* rootName = nullptr, CmObject* rootObject = nullptr, int32_t flags = 0)
        : rootName_(rootName), rootObject_(rootObject), flags_(flags)
    {
    }

    const CmCString& getRootName() const { return rootName_; }
    CmObject* getRootObject() const { return rootObject_; }
    int32_t getFlags() const { return flags_; }

private:
    CmCString rootName_;
    CmObject* rootObject_;
    int32_t flags_;
};
