// PTrackListEntry: one row of the project window's track list: its track, height with its limits,
// and the views that show the row (its row in the event area and its control area).
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/base/fref.h"

class MTrackEvent;
class PTrackList;
class UView;

// Shared; owned by its track list, retained by the views that show it. Main thread. It holds its list
// and its views without references (each view removes itself before it goes).
class PTrackListEntry : public FShared {
    OX_CLASS(PTrackListEntry, FShared)
public:
    // The rows' limits in the track's integer attributes (in rows).
    static constexpr uint32_t kMinRowsId = 0x4D696E52; // "MinR"
    static constexpr uint32_t kMaxRowsId = 0x4D617852; // "MaxR"

    PTrackListEntry() = default;
    // Takes its height from the track, or else from the list's row height value.
    PTrackListEntry(MTrackEvent* track, PTrackList* trackList);
    PTrackListEntry(const PTrackListEntry& other);
    PTrackListEntry& operator=(const PTrackListEntry&) = delete;
    ~PTrackListEntry() override;

    MTrackEvent* getTrack() const { return track_.get(); }
    PTrackList* getTrackList() const { return trackList_; }
    void setTrackList(PTrackList* trackList) { trackList_ = trackList; }
    int32_t getHeight() const { return height_; }
    int32_t getMinHeight() const { return minHeight_; }
    int32_t getMaxHeight() const { return maxHeight_; }

    bool isSelected() const;
    // Selects the track, redraws its control areas and tells the list.
    void setSelected(bool selected);

    void addView(UView* view);
    void removeView(UView* view);
    int32_t countViews() const { return static_cast<int32_t>(views_.size()); }
    UView* viewAt(int32_t index) const;

    // Clamped to the limits (snapped lists round to whole rows); kept in the track too. True when it
    // changed.
    bool setHeight(int32_t pixels);
    int32_t getRows() const;
    bool setRows(int32_t rows);

private:
    int32_t minHeight_ = 13;
    int32_t maxHeight_ = 376;
    PTrackList* trackList_ = nullptr; // not counted
    std::vector<UView*> views_;       // not counted
    FRef<MTrackEvent> track_;
    int32_t height_ = 36;
};
