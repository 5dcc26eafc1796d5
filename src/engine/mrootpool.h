// MRootPool: the media pool as the engine root keeps it. The pool's entries are data nodes of the
// engine, so the pool stands above it; the media subsystem registers the maker of its pool, so that
// the root makes, reads and stores one without knowing its kind.
#pragma once

#include <cstdint>

#include "frame/base/gmodel.h"

class MRoot;

// Reference-counted like every model; the root holds one reference, the project list none. Main
// thread.
class MRootPool : public GModel {
    OX_ABSTRACT_CLASS(MRootPool, GModel)
public:
    MRootPool() = default;
    MRootPool(const MRootPool& other) : GModel(other) {}

    // Not retained.
    virtual void setRoot(MRoot* root) = 0;
    virtual MRoot* getRoot() const = 0;
    // Unique among the pools of the program, given out on the first request.
    virtual int32_t getId() = 0;
    // Whether an entry of the pool refers to the clip.
    virtual bool containsClip(const CmObject* clip) const = 0;

    // Makes the pool of a new project (or, without a root, an empty one to read into).
    using Maker = MRootPool* (*)(MRoot* root);
    // At static initialisation.
    static void registerMaker(Maker maker);
    // A new pool (one reference for the caller), or null when no maker is registered.
    static MRootPool* make(MRoot* root);
};
