// MPlayContext: the time context that the players derive while they walk a project ahead of the
// play position.
#pragma once

#include "engine/mcontext.h"

// Reference-counted like every context; made by a player on the transport's thread for one step of
// its walk and released there. Behaves exactly like MContext.
class MPlayContext : public MContext {
    OX_CLASS(MPlayContext, MContext)
public:
    MPlayContext() = default;
    explicit MPlayContext(MRoot* root) : MContext(root) {}
    MPlayContext(const MPlayContext& other) : MContext(other) {}
    // A play context copied from any context (the editors' focus context).
    explicit MPlayContext(const MContext& other) : MContext(other) {}
    MPlayContext(const MContext* parent, MEvent* event) : MContext(parent, event) {}
};
