// The track-list model: its rows are the root's tracks.
#include "project/ptracklist.h"

#include "engine/mroot.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(PTrackList, 0)

namespace {
// Every engine root gets a track-list model.
MRootPart* makeTrackList(MRoot* root) { return new PTrackList(root); }
const bool gRegistered = (MRootPart::registerMaker(MRoot::kTrackListPart, makeTrackList), true);
} // namespace

PTrackList* PTrackList::of(const MRoot* root)
{
    return root ? dynamic_cast<PTrackList*>(root->getTrackListModel()) : nullptr;
}

std::vector<MTrackEvent*> PTrackList::tracks() const
{
    std::vector<MTrackEvent*> list;
    if (root_)
        root_->MGroupEvent::collectTracks(list, true); // the rows of the track list only
    return list;
}

int32_t PTrackList::countEntries() const { return int32_t(tracks().size()); }

MTrackEvent* PTrackList::getTrackAt(int32_t index) const
{
    const std::vector<MTrackEvent*> list = tracks();
    return index >= 0 && index < int32_t(list.size()) ? list[size_t(index)] : nullptr;
}

// Older projects stored the model; it keeps nothing of its own now.
bool PTrackList::readFrom(FArchive&) { return true; }
bool PTrackList::writeTo(FArchive&) { return true; }
