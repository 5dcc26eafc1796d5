// MFolderDataImage: how a folder's row draws its blocks, as miniatures of the parts inside them,
// and how the size, split and glue tools on a block edit those parts.
#pragma once

#include "frame/graphed/edit/gmanipulator.h"
#include "timeedit/editors/meventimage.h"

class MFolderDataTrack;

// Owned by its folder row (deleted with it); the view is not counted. Main thread.
class MFolderDataImage : public MEventImage, public GManipulationFinisher {
    OX_CLASS(MFolderDataImage, MEventImage)
public:
    // The block's start (seconds) when it was first drawn; read while a drag preview draws.
    static const uint32_t kDrawnStartId;

    explicit MFolderDataImage(MTimeView* view = nullptr) : MEventImage(view) {}
    MFolderDataImage(const MFolderDataImage& other) = default;

    // One box per contained part, in its track's row of the block.
    void drawContent(MEvent* event, MContext* context, UDrawDevice& port, const URect& rect, const URect& update,
                     const URect& visible) override;
    // Time-stretch sizing is not offered on blocks: the select tool keeps its plain cursor.
    bool onMouseMove(const UPoint& where) override;
    GManipulator* createManipulator(GTool* tool, const UPoint& where) override;

    // Splits every contained part that the time at the point cuts; false without a block there.
    bool splitAt(const UPoint& where);
    // Joins the last parts of the block under the point with the first parts of its neighbour,
    // track by track; false without a block there.
    bool glueAt(const UPoint& where);
    // A size drag on a block: the contained parts at the dragged edge are sized (or moved with
    // their contents) instead, as one undo step. False when the drag was not on a block of a row.
    bool finishSize(GManipulator* manipulator);
    bool finish(GManipulator* manipulator) override { return finishSize(manipulator); }

private:
    // The data track the view shows; null when its context shows none.
    MFolderDataTrack* dataTrack() const;
};
