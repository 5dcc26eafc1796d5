// PMarkerSetValue: a list value over a marker track's position markers or cycle markers; choosing
// an entry selects that marker and locates the transport to it, sets the locators or zooms to it.
#pragma once

#include <cstdint>

#include "frame/base/cmobjectpredicate.h"
#include "frame/base/fref.h"
#include "frame/values/uvalue.h"
#include "frame/values/uvalue.h"

class MAccessor;
class MEvent;
class MMarkerTrackEvent;
class PTimeEditController;

// Made and kept by the marker track's controller, retained by the controls that show it. The track
// is not counted: the controller that made the value lives no longer than its track. Main thread.
class PMarkerSetValue : public UValue {
    OX_CLASS(PMarkerSetValue, UValue)
public:
    enum Kind : int32_t { kLocate = 0, kCycle = 1, kZoom = 2 };

    // No track: lists nothing (class factory).
    PMarkerSetValue() : PMarkerSetValue(nullptr, kLocate) {}
    PMarkerSetValue(MMarkerTrackEvent* track, int32_t kind);
    PMarkerSetValue(const PMarkerSetValue& other);
    PMarkerSetValue& operator=(const PMarkerSetValue&) = delete;
    ~PMarkerSetValue() override;

    // Stores the index and, unless notifications are off, recalls the marker behind it.
    void setValue(int32_t index) override;
    int32_t getValue() const override { return index_; }
    int32_t getMin() const override { return 0; }
    void setMin(int32_t) override {}
    // The number of listed markers minus 1; -2 without a track.
    int32_t getMax() const override;
    void setMax(int32_t) override {}
    // While off, one read accessor serves every text asked for.
    void setNotifying(bool notifying) override;
    // "<name or Marker n>\t<start>[ - <end>]" of the marker at the index; unchanged when none.
    void getText(CmCString& out) const override;

    int32_t getKind() const { return kind_; }
    MMarkerTrackEvent* getTrack() const { return track_; }

    // The controller of the window that shows the track's project, when it is a time editor.
    static PTimeEditController* findProjectEditor(MEvent* track);

private:
    struct Filter : CmObjectPredicate {
        bool points = true;
        bool accept(CmObject* object) override;
    };
    // A read accessor of the track listing this value's markers; null without a track.
    MAccessor* createListAccessor() const;
    void recall(int32_t index);

    MMarkerTrackEvent* track_ = nullptr; // not counted
    int32_t index_ = 0;
    mutable Filter filter_;
    FRef<MAccessor> cached_; // while notifications are off
    int32_t kind_ = kLocate;
};
