// MSetNodeCommand: gives an event (a part) another data node; undo gives the old one back.
#pragma once

#include "engine/commands/mcommand.h"
#include "frame/base/fref.h"

class MDataNode;
class MEvent;

// Reference-counted like every command; main thread. Holds one reference to the node it will
// give the event (after a do, the node the event had); a clone takes a reference of its own.
class MSetNodeCommand : public MCommand {
    OX_CLASS(MSetNodeCommand, MCommand)
public:
    MSetNodeCommand() = default;
    // Takes over the caller's reference to the new node.
    MSetNodeCommand(MEvent* event, MDataNode* parentNode, MDataNode* node);
    MSetNodeCommand(const MSetNodeCommand& other);
    ~MSetNodeCommand() override;

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override { doIt(); }

    MDataNode* getStoredNode() const { return storedNode_.get(); }

private:
    MEvent* event_ = nullptr;
    MDataNode* parentNode_ = nullptr;
    FRef<MDataNode> storedNode_;
};
