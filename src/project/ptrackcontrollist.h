// PTrackControlList: the column of track control areas at the left of the project window, one per
// row of the track list, stacked at the heights of its row scale; it selects tracks with the mouse
// and adds a default track on a double click below the last one.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/fref.h"
#include "frame/gui/core/uview.h"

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

private:
    void rebuildControls();
    void layoutControls();
    void createControl(PTrackListEntry* entry);

    std::vector<PTrackListEntry*> entries_; // the entries with an area, in child order; not counted
    FRef<PTrackList> trackList_;
    FRef<UScale> scale_;
};
