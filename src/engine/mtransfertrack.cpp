// Transfer tracks and folders: the copied events of one row and the nested rows of a folder.
#include "engine/mtransfertrack.h"

#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/mtrackevent.h"
#include "frame/base/fclass.h"

OX_UNREGISTERED_CLASS(MTransferTrack)
OX_UNREGISTERED_CLASS(MTransferFolder)

MTransferTrack::MTransferTrack(const MContext* context, int32_t rowIndex) : rowIndex_(rowIndex)
{
    events_.ownership = CmOwnership::kOwns;
    if (!context)
        return;
    if (MTrackEvent* track = context->getTrackEvent())
        sourceClass_ = CmCString(track->getClassName());
    sourceEvent_ = context->getEvent();
    domain_ = context->getDomain();
}

// The event list's copy clones every event and owns the clones.
MTransferTrack::MTransferTrack(const MTransferTrack& other)
    : CmILink(other), events_(other.events_), sourceClass_(other.sourceClass_), sourceEvent_(other.sourceEvent_),
      rowIndex_(other.rowIndex_), domain_(other.domain_)
{
}

MTransferTrack::~MTransferTrack() { events_.removeAll(); }

void MTransferTrack::addEvent(MEvent* event)
{
    if (event)
        events_.append(event);
}

MEvent* MTransferTrack::getFirstEvent() const { return static_cast<MEvent*>(events_.getHead()); }

MTransferFolder::MTransferFolder(const MContext* context, int32_t rowIndex) : MTransferTrack(context, rowIndex)
{
    children_.ownership = CmOwnership::kOwns;
}

// The child list's copy clones every child (folders as folders) and owns the clones.
MTransferFolder::MTransferFolder(const MTransferFolder& other) : MTransferTrack(other), children_(other.children_) {}

void MTransferFolder::addChild(MTransferTrack* track)
{
    if (track)
        children_.append(track);
}

MTransferTrack* MTransferFolder::getFirstChild() const { return static_cast<MTransferTrack*>(children_.getHead()); }
