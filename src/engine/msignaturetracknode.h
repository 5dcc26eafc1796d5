// MSignatureTrackNode: the nameless list node, with a seek index, that holds a project's time
// signatures in position order.
#pragma once

#include "engine/mlistnode.h"

// Reference-counted; owned by its signature track event; read and changed through signature
// accessors under the root's lock.
class MSignatureTrackNode : public MListNode {
    OX_CLASS(MSignatureTrackNode, MListNode)
public:
    MSignatureTrackNode() : MListNode(nullptr, true) {}

    MAccessor* createAccessor(int32_t mode) override;
    // Signatures enter and leave only through accessors, which keep later changes on their bars.
    bool insertEvent(MEvent*) override { return false; }
    bool removeEvent(MEvent*) override { return false; }
};
