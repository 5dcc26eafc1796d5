// MNodeDomainCommand: switches the time domain of a data node; undo switches it back.
#pragma once

#include "engine/commands/mcommand.h"
#include "transport/ttimedomain.h"

class MDataNode;

// Reference-counted like every command; main thread. Holds its own copy of the domain to apply
// (after a do, the domain it replaced); the node is not counted.
class MNodeDomainCommand : public MCommand {
    OX_CLASS(MNodeDomainCommand, MCommand)
public:
    MNodeDomainCommand() = default;
    MNodeDomainCommand(MDataNode* node, const TTimeDomain& domain);
    MNodeDomainCommand(const MNodeDomainCommand& other) = default;

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override { doIt(); }

    const TTimeDomain& getDomain() const { return domain_; }

private:
    MDataNode* node_ = nullptr;
    TTimeDomain domain_;
};
