// UFrameDragFeedback: the drag feedback that shows a frame of the dragged selection's size, and a
// label with its position, at the pointer over the view that made it; each move repaints the old and
// the new place through one off-screen buffer.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/urect.h"

class UView;

// Made by the view that accepts a drag (its owner) and handed to the package, which owns and
// destroys it. The editing views derive their own frames and labels from it. Main thread, inside the
// drag loop. All rectangles and points are in the owner view's coordinates.
class UFrameDragFeedback : public UDragFeedback {
public:
    explicit UFrameDragFeedback(UView* owner) : ownerView(owner) {}

    // Erases the frame and label at the old place and draws them at the new one; the screen shows
    // both changes at once.
    void move(UDragPack& pack, UView* target, const UPoint& pointer) override;

    // The frame rectangle at framePosition into `out`; with `draw` also draws it.
    virtual void computeFrame(UDragPack& pack, URect& out, bool draw) = 0;
    // Follows the pointer (screen coordinates) with the frame position; true when it changed.
    virtual bool trackPosition(UDragPack& pack, const UPoint& pointer, UPoint& position) = 0;
    // The label's box (placed from mousePosition); false, leaving `out` alone, without a label text.
    virtual bool getLabelRect(URect& out) = 0;
    virtual void drawLabel(UView* view, bool draw) = 0;
    // The label text for a frame position (the owner view's answer); false leaves the text as it is.
    virtual bool getDragLabel(const UPoint& position, UDragPack& pack, CmCString& out) = 0;

    const URect& getDrawnRect() const { return drawnRect; }
    const UPoint& getFramePosition() const { return framePosition; }
    const UPoint& getMousePosition() const { return mousePosition; }
    const CmCString& getLabelText() const { return labelText; }

protected:
    UView* ownerView; // not owned
    UPoint frameOffset;
    UPoint frameExtent;
    UPoint framePosition;
    UPoint mousePosition;
    URect drawnRect; // what the frame and label covered when last drawn, within the visible part
    CmCString labelText;
    int32_t reserved = 0;
};
