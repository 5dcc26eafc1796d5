// MEditContext: the context an editor holds on a node's events: keeps the context it was derived
// from and the event's offset, and is listed while it lives so that every edit context of an
// event or a node can be found.
#pragma once

#include <cstdint>

#include "engine/mcontext.h"

class CmContainer;

// Reference counted like every context; held by editors and commands. Counts its parent, so a
// chain keeps its ancestors alive. Main thread only: the list of live edit contexts takes no lock.
class MEditContext : public MContext {
    OX_CLASS(MEditContext, MContext)
public:
    enum Flags : uint32_t { kIgnoreEndChanges = 0x1 };

    MEditContext();
    explicit MEditContext(MRoot* root);
    MEditContext(MRoot* root, MDataNode* node);
    MEditContext(MContext* parent, MEvent* event);
    MEditContext(const MEditContext& other);
    ~MEditContext() override;

    // The reaction to change notifications of the root or its tempo track: follows the event into
    // another part, re-derives itself when the project around it changed, and announces code 1
    // when its origin, end or the event's offset moved.
    void update(CmObject* sender, int32_t code) override;
    // Hands the change to every live edit context of the root (each kept alive while it is told).
    static void updateContextsOf(MRoot* root, CmObject* sender);

    // Binds the context again to its parent, event and node and re-reads the offset.
    void refresh();
    // Whether this context's node or any node up the parent chain has a pending changed range.
    bool anyNodeChanged() const;

    // Adds every live edit context of the event; true when the container is not empty afterwards.
    static bool collectForEvent(MEvent* event, CmContainer& container);
    // The first live edit context on the node; null when none.
    static MEditContext* findForNode(MDataNode* node);

    MContext* getParent() const { return parent_.get(); }
    uint32_t getEditFlags() const { return flags_; }
    void setEditFlags(uint32_t flags) { flags_ = flags; }
    double getRememberedOffset() const { return offset_; }

private:
    void enlist();
    // Step 1 of update: a new parent when the event moved into a node with an edit context of
    // its own; true when it was re-parented.
    bool followEvent();

    uint32_t flags_ = 0;
    FRef<MContext> parent_;
    double offset_ = 0.0;
};
