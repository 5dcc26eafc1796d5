// MTransferFolderSource: what the summary row of a folder offers to the copying code of transfer
// matrices.
#pragma once

#include <vector>

class MContext;
class MEvent;
class MTrackEvent;
class MTransferFolder;

// What the track event behind a folder's summary row offers, so that a copy of chosen events takes
// the tracks inside the folder through it. Implemented by that track event; main thread.
class MTransferFolderSource {
public:
    virtual ~MTransferFolderSource() = default;
    // A folder row of copies of the chosen summary events' content between the times (seconds);
    // null when nothing was copied.
    virtual MTransferFolder* copyRange(MContext* context, const std::vector<MEvent*>& selection, double from,
                                       double to) = 0;
    // The folder track whose content the row sums up.
    virtual MTrackEvent* getFolderTrack() const = 0;
};
