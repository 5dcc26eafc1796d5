// Blocks of a folder's lane: their times, name and editability, and the track and candidates they
// keep in temporary attributes.
#include "engine/mfolderdataevent.h"

#include "engine/meditcandidatelist.h"
#include "engine/mfolderdatatrack.h"
#include "engine/mfoldertrack.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MFolderDataEvent, 0)

MFolderDataEvent::MFolderDataEvent(const MFolderDataEvent& other)
    : MEvent(other), start_(other.start_), length_(other.length_)
{
}

MFolderDataTrack* MFolderDataEvent::getDataTrack() const
{
    FIntIDAttribute* entry = getAttributes().find(kParentId);
    CmObject* object = entry ? entry->getObject() : nullptr;
    return fCast<MFolderDataTrack>(object);
}

void MFolderDataEvent::setDataTrack(MFolderDataTrack* track)
{
    getAttributes().setObject(kParentId, track, FIntIDAttributeTable::kBorrowed, true);
}

MEditCandidateList* MFolderDataEvent::getCandidateList() const
{
    FIntIDAttribute* entry = getAttributes().find(kCandidatesId);
    CmObject* object = entry ? entry->getObject() : nullptr;
    return fCast<MEditCandidateList>(object);
}

void MFolderDataEvent::setCandidateList(MEditCandidateList* list)
{
    getAttributes().setObject(kCandidatesId, list, FIntIDAttributeTable::kOwned, true);
}

bool MFolderDataEvent::isEditable() const
{
    MFolderDataTrack* track = getDataTrack();
    return track ? !track->isFrozen() : true;
}

const char* MFolderDataEvent::getName() const
{
    MFolderDataTrack* track = getDataTrack();
    MEvent* folder = track ? track->getFolderTrack() : nullptr;
    return folder ? folder->getName() : "Folder";
}

bool MFolderDataEvent::split(const MContext*, double, MEvent** left, MEvent** right)
{
    if (left)
        *left = nullptr;
    if (right)
        *right = nullptr;
    return false;
}
