// MRootPart: a part of every engine root that a subsystem above the engine model supplies (the
// project window's track-list model), registered by name at static initialisation.
#pragma once

#include "frame/base/cmobject.h"

class MRoot;

// Reference counted; the root holds one reference and attaches itself while it holds the part. A part
// holds its root without a reference: the root detaches it before it dies. Main thread.
//
// The subsystem that owns a kind of part registers a maker under the part's name (the attribute
// name the root stores it under); the root asks for a part when it is made or read without one.
class MRootPart : public FShared {
    OX_ABSTRACT_CLASS(MRootPart, FShared)
public:
    MRootPart() = default;
    MRootPart(const MRootPart& other) : FShared(other) {}

    // Attaches the part to a root; null detaches it.
    virtual void attachRoot(MRoot* root) = 0;
    // A track's mixer selection changed: the part takes it over later, on the main thread.
    virtual void syncSelection() {}

    using Maker = MRootPart* (*)(MRoot* root);
    // Registers the maker of the parts of that name; a later registration of the same name replaces it.
    static void registerMaker(const char* name, Maker maker);
    // A new part of that name for the root (one reference for the caller), or null when no
    // subsystem supplies one.
    static MRootPart* make(const char* name, MRoot* root);
};
