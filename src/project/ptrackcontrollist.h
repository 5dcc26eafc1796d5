// PTrackControlList: the column of track control areas at the left of the project window, one per
// row of the track list, stacked at the heights of its row scale; it selects tracks with the mouse,
// resizes and reorders them by dragging, and adds a default track on a double click below the last.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fref.h"
#include "frame/gui/core/uview.h"

class MDataNode;
class MTrackEvent;
class PTrackControls;
class PTrackList;
class PTrackListEntry;
class UScale;

// Shared like every view; made by the arrange window inside a vertical scroll view. Main thread.
// Retains its track list and row scale and is their dependent.
class PTrackControlList : public UView {
    OX_CLASS(PTrackControlList, UView)
public:
    // The control areas' category in the component registry, by the track's class.
    static constexpr const char* kControlCategory = "Track Control View";
    // Points within this distance of an area's bottom (and right of its left edge) resize it.
    static constexpr int32_t kResizeEdge = 6;
    static constexpr int32_t kResizeInset = 5;

    PTrackControlList() = default;
    PTrackControlList(const URect& rect, PTrackList* trackList);
    PTrackControlList(const PTrackControlList& other);
    PTrackControlList& operator=(const PTrackControlList&) = delete;
    ~PTrackControlList() override;

    PTrackList* getTrackList() const { return trackList_.get(); }
    void setScale(UScale* scale);
    UScale* getScale() const { return scale_.get(); }
    int32_t getPreferredHeight() const;
    // The control area of the entry, or null.
    PTrackControls* findControls(const PTrackListEntry* entry) const;
    // Whether the point (column coordinates) lies on the area's resize edge.
    static bool isOnResizeEdge(const UView* area, const UPoint& where);

    void update(CmObject* sender, int32_t code) override;
    // The column's context menu: adding tracks of each kind and the commands on selected tracks.
    int32_t handleMessage(FMessage& message) override;
    bool onMouseDown(const UPoint& where) override;
    bool onMouseMove(const UPoint& where) override;
    bool onMouseEnter(const UPoint&) override { return true; }
    void sizeChanged(const URect& oldClientRect) override;

    // The selection a click on the entry's area makes, with the modifiers 1 Shift, 4 Ctrl.
    void selectByClick(PTrackListEntry* entry, int32_t modifiers);

    // The drags a press on an area starts (column coordinates); they hold the thread until the
    // mouse is released. Heights: the selected rows (every row with Ctrl alone) follow the edge.
    void dragHeights(const UPoint& where, PTrackControls* area);
    // Moves the selected tracks to where the mouse is released, as one undoable step.
    void dragTracks(const UPoint& where, PTrackControls* area);
    // The track, then the tracks of its folder and of its automation, depth first.
    static void collectSubtree(MTrackEvent* track, std::vector<MTrackEvent*>& out);
    // Whether the track may be moved into the list: of the same kind as the one holding it now; a
    // device folder only on the root's list; nothing into or out of a device folder's list, and
    // automation tracks only within their own.
    bool canMoveInto(MDataNode* destination, MTrackEvent* track) const;

private:
    struct DropTarget;
    // Where a drop at y would go, for the drag from clickY of the area's row.
    DropTarget findDropTarget(int32_t y, int32_t clickY, PTrackControls* dragged,
                              const std::vector<MTrackEvent*>& subtree) const;
    bool moveSelectedTracks(const DropTarget& target, bool down);
    int32_t getContentBottom() const;

    void rebuildControls();
    void layoutControls();
    void createControl(PTrackListEntry* entry);

    std::vector<PTrackListEntry*> entries_; // the entries with an area, in child order; not counted
    FRef<PTrackList> trackList_;
    FRef<UScale> scale_;
};
