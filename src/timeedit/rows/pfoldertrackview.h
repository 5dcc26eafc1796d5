// PFolderTrackView: a folder's row in the event area: the blocks of its folder data track, drawn
// and edited through MFolderDataImage; dragging blocks moves or copies the parts inside them.
#pragma once

#include <cstdint>

#include "timeedit/rows/ptrackview.h"

class MFolderDataTrack;

// Shared like every view; made through the folder track's "Track View" component. Holds the
// context that holds the data track. Main thread.
class PFolderTrackView : public PTrackView {
    OX_CLASS(PFolderTrackView, PTrackView)
public:
    // Answers of dropFolderData.
    static constexpr int32_t kNothingDropped = 0;
    static constexpr int32_t kMoved = 1;
    static constexpr int32_t kCopied = 2;

    PFolderTrackView() = default;
    PFolderTrackView(MTrackEvent* dataTrack, MContext* context);
    PFolderTrackView(const PFolderTrackView& other) = default;

    // The rows' and the controls' components for folders, and the folder editor constructor.
    static bool registerComponents();
    // The row of a folder over the owner context (whose event is the folder); null otherwise.
    static CmObject* createTrackView(CmObject* model, void* ownerContext);
    // The "FolderTrackControls" skin template bound to the folder's controller; null without it.
    static CmObject* createTrackControls(CmObject* model, void* unused);

    // The track list snaps; a folder row has no vertical position.
    bool snapPoint(UPoint& where, CmObject* source) override;
    // Only blocks dragged from this very row are taken.
    bool canAcceptDrop(const UPoint& where, UDragPack* pack) override;
    bool onDrop(const UPoint& where, UDragPack* pack) override;
    // Moves (or with the copy keys copies) the parts inside the selected blocks by the drag's
    // horizontal distance, as one undo step; the keys held are the controller's now, or given.
    int32_t dropFolderData(const UPoint& where, UDragPack* pack);
    int32_t dropFolderData(const UPoint& where, UDragPack* pack, int32_t heldKeys);

    MFolderDataTrack* getDataTrack() const;
};
