// MEventDomainCommand: switches the time domain an event keeps for itself; undo switches it back.
#pragma once

#include "engine/commands/mcommand.h"
#include "transport/ttimedomain.h"

class MEvent;

// Reference-counted like every command; main thread. Holds its own copy of the domain to apply
// (after a do, the domain it replaced); the event is not counted.
class MEventDomainCommand : public MCommand {
    OX_CLASS(MEventDomainCommand, MCommand)
public:
    MEventDomainCommand() = default;
    MEventDomainCommand(MEvent* event, const TTimeDomain& domain);
    MEventDomainCommand(const MEventDomainCommand& other) = default;

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override { doIt(); }

    const TTimeDomain& getDomain() const { return domain_; }

private:
    MEvent* event_ = nullptr;
    TTimeDomain domain_;
};
