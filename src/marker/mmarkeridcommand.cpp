// The marker renumbering command: a free number is taken, a taken one is swapped with its marker.
#include "marker/mmarkeridcommand.h"

#include "collect/cmcontainer.h"
#include "engine/commands/mwriteaccess.h"
#include "engine/mdatanode.h"
#include "frame/base/fclass.h"
#include "marker/mmarkerevent.h"
#include "marker/mmarkertrackevent.h"
#include "marker/pmarkerdevice.h"

OX_REGISTER_CLASS(MMarkerIdCommand, 0)

MMarkerIdCommand::MMarkerIdCommand(MMarkerEvent* marker, PMarkerDevice* device, int32_t id)
    : marker_(marker), device_(device), id_(id), range_(marker && marker->isKindOf<MRangeMarkerEvent>())
{
}

void MMarkerIdCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    MDataNode* node = device_ && device_->getTrack() ? device_->getTrack()->getNode() : nullptr;
    collectOne(nodes, events, node, marker_);
}

void MMarkerIdCommand::doIt()
{
    MDataNode* node = device_ && device_->getTrack() ? device_->getTrack()->getNode() : nullptr;
    if (!node || !marker_) {
        setFlags(kUndoable, false);
        return;
    }
    const int32_t previous = marker_->getId();
    const bool free = range_ ? device_->isRangeIdFree(id_) : device_->isMarkerIdFree(id_);
    if (free) {
        MWriteAccess access(node);
        marker_->setId(id_);
        node->extendRangeToEvent(marker_, false);
    } else {
        MMarkerEvent* holder = range_ ? device_->findRangeMarker(id_) : device_->findMarker(id_);
        if (!holder || !holder->canEditOthers()) {
            setFlags(kUndoable, false); // a locator or a locked marker keeps its number
            return;
        }
        MWriteAccess access(node);
        holder->setId(previous);
        marker_->setId(id_);
        node->extendRangeToEvent(holder, false);
        node->extendRangeToEvent(marker_, false);
    }
    id_ = previous;
}
