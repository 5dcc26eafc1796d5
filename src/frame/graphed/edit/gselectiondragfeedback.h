// GSelectionDragFeedback: the outline (and optional text) of the dragged objects that a viewer
// draws while a drag is over it.
#pragma once

#include "frame/base/cmcstring.h"
#include "frame/gui/core/udragpack.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/urect.h"

class GViewer;

// Owned by the drag package it is handed to, from the viewer's drag-enter until the package
// replaces or drops it. Main thread.
class GSelectionDragFeedback : public UDragFeedback {
public:
    GSelectionDragFeedback(GViewer* viewer, UDragPack& pack);
    ~GSelectionDragFeedback() override = default;

    // Whether the destination for the mouse point differs from the stored one (which is replaced).
    bool computeDestination(UDragPack& pack, const UPoint& mouse, UPoint& destination);
    void getOutline(UDragPack& pack, URect& out, bool draw);
    // The rectangle the feedback covers, drawn when draw is set; the base draws the outline.
    virtual void computeFeedback(UDragPack& pack, URect& out, bool draw) { getOutline(pack, out, draw); }
    bool getTextRect(URect& out);
    void drawText(UView* view, bool draw);

    void show(UDragPack& pack, UView* target) override;
    void hide(UDragPack& pack, UView* target) override;
    void move(UDragPack& pack, UView* target, const UPoint& screen) override;

    const UPoint& getDestination() const { return destination_; }
    const UPoint& getGrabOffset() const { return grabOffset_; }
    const URect& getDrawnRect() const { return drawnRect_; }
    GViewer* getViewer() const { return viewer_; }
    // The pointer in view coordinates, as last shown.
    const UPoint& getPointer() const { return mouse_; }
    void setPointer(const UPoint& pointer) { mouse_ = pointer; }

    // The offset between the press and the dragged objects' corner, for packs from this viewer.
    static UPoint computeGrabOffset(GViewer* viewer, UDragPack& pack, UPoint* extent, UPoint* destination);

private:
    GViewer* viewer_; // not owned
    UPoint grabOffset_;
    UPoint extent_;
    UPoint destination_;
    UPoint mouse_;
    URect drawnRect_;
    CmCString text_;
};
