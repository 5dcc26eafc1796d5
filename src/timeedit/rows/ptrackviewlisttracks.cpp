// Operations of the event area on whole tracks: removing the selected tracks of one folder.
#include <algorithm>
#include <vector>

#include "engine/commands/minserttrackcommand.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/mdatanode.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptracklistentry.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "transport/tgtransport.h"

namespace {

UTranslatableString kRemoveTitle("Remove Selected Tracks");

} // namespace

int32_t PTrackViewList::runTrackOperation(AreaOperation operation, GAction*, bool query)
{
    if (operation != AreaOperation::RemoveSelectedTracks)
        return 0;
    return removeSelectedTracksOf(getTrackList(), query);
}

int32_t PTrackViewList::removeSelectedTracksOf(PTrackList* list, bool query)
{
    TGTransport* transport = TGTransport::get();
    if (!list || (transport && transport->isRecording()))
        return -1;
    MRoot* root = list->getRoot();
    MTrackEvent* lastUnselected = nullptr;
    MTrackEvent* selectAfter = nullptr;
    MDataNode* parent = nullptr;
    std::vector<MTrackEvent*> taken;
    for (int32_t row = 0; row < list->count(); ++row) {
        PTrackListEntry* entry = list->entryAt(row);
        MTrackEvent* track = entry ? entry->getTrack() : nullptr;
        if (!track)
            continue;
        if (!track->isSelected()) {
            lastUnselected = track;
            continue;
        }
        if (track->isAutomationTrack())
            continue;
        if (query)
            return 1;
        if (!selectAfter)
            selectAfter = lastUnselected;
        // Only the tracks of the first taken track's folder go.
        if (!parent)
            parent = track->getParentNode();
        if (track->getParentNode() != parent || std::find(taken.begin(), taken.end(), track) != taken.end())
            continue;
        taken.push_back(track);
        entry->setSelected(false);
    }
    if (query)
        return -1;
    if (taken.empty() || !root)
        return 1;
    auto macro = FRef<MMacroCommand>::adopt(new MMacroCommand);
    for (MTrackEvent* track : taken)
        macro->addCommand(new MRemoveTrackCommand(track, parent));
    macro->executeIfNotEmpty(kRemoveTitle.getText(), root);
    if (selectAfter)
        list->setTrackSelected(selectAfter, true);
    return 1;
}
