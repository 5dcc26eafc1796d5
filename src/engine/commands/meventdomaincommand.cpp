// Event domain swap.
#include "engine/commands/meventdomaincommand.h"

#include "collect/cmcontainer.h"
#include "engine/mevent.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MEventDomainCommand, 0)

MEventDomainCommand::MEventDomainCommand(MEvent* event, const TTimeDomain& domain) : event_(event), domain_(domain) {}

void MEventDomainCommand::collectObjects(CmContainer*, CmContainer* events)
{
    if (events && event_)
        events->add(event_);
}

void MEventDomainCommand::doIt()
{
    if (!event_)
        return;
    TTimeDomain previous(event_->getDomain());
    event_->setDomain(domain_);
    domain_ = previous;
}
