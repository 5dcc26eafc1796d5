// Node domain swap, announced to the node's dependents and to the device side of its tracks.
#include "engine/commands/mnodedomaincommand.h"

#include "engine/mdatanode.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"

OX_REGISTER_CLASS(MNodeDomainCommand, 0)

MNodeDomainCommand::MNodeDomainCommand(MDataNode* node, const TTimeDomain& domain) : node_(node), domain_(domain) {}

void MNodeDomainCommand::collectObjects(CmContainer* nodes, CmContainer*)
{
    if (nodes && node_)
        nodes->add(node_);
}

void MNodeDomainCommand::doIt()
{
    if (!node_)
        return;
    TTimeDomain previous(node_->getDomainRef());
    node_->setDomainValue(domain_);
    domain_ = previous;
    node_->changed(1);

    // A connected track that shows the node (a recording MIDI track) must learn of the change.
    const CmLinkedList& users = node_->getUsers();
    for (int32_t i = 0; i < users.getCount(); ++i) {
        auto* user = static_cast<MEvent*>(users.at(i));
        if (!user || !user->isTrack())
            continue;
        MTrack* track = static_cast<MTrackEvent*>(user)->getTrack();
        if (track && track->isConnected()) {
            FMessage message("Domain Changed");
            track->handleMessage(message);
        }
    }
}
