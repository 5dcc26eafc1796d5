// The track list's solo that follows the selection: while any track is soloed (and record follows
// the selected track), selecting tracks solos them and un-solos the tracks left unselected.
#include "timeedit/rows/ptracklist.h"

#include <vector>

#include "devices/pstudio.h"
#include "engine/meventcontroller.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fdependencies.h"
#include "frame/storage/fattributetable.h"
#include "frame/values/uvalue.h"
#include "timeedit/rows/ptracklistentry.h"

namespace {

// The controller the track's views made ("Ctrl"); none for a track nothing shows.
MEventController* controllerOf(MTrackEvent* track)
{
    const auto* slot = track->getAttributes().find(MEvent::kControllerId);
    return slot ? fCast<MEventController>(slot->getObject()) : nullptr;
}

bool inSelectedFolder(MTrackEvent* track)
{
    for (MTrackEvent* folder = track->findEnclosingFolder(); folder; folder = folder->findEnclosingFolder())
        if (folder->isSelected())
            return true;
    return false;
}

} // namespace

void PTrackList::soloFollowsSelection()
{
    if (!PStudio::getInstance().isSoloActive() || !MTrackEvent::isRecordOnSelectEnabled())
        return;
    std::vector<UValue*> on, off;
    bool missing = false;
    for (const auto& entry : entries_) {
        MTrackEvent* track = entry->getTrack();
        MEventController* controller = track && !track->isAutomationTrack() ? controllerOf(track) : nullptr;
        if (!controller)
            continue;
        UValue* solo = controller->getValue("solo");
        if (!solo) {
            missing = true;
            continue;
        }
        const bool soloed = solo->getValue() > solo->getMin();
        if (entry->isSelected() && !soloed)
            on.push_back(solo);
        else if (!entry->isSelected() && soloed && !inSelectedFolder(track))
            off.push_back(solo);
    }
    // Nothing selected to solo (or only tracks without a solo): the solo stays where it is.
    if (on.empty() || (missing && !off.empty() && on.empty()))
        return;
    for (UValue* solo : on)
        solo->setUserValue(1);
    for (UValue* solo : off)
        solo->setUserValue(0);
    FDependencies::flushDeferred();
    // Un-soloing the last of the others may have ended the solo of these too.
    for (UValue* solo : on)
        if (solo->getValue() == solo->getMin())
            solo->setUserValue(1);
}
