// PPlainTrackControls: the control area the track column gives a track whose kind brings no control
// template of its own: the skin's track control colours and the track's name.
#pragma once

#include "engine/mtrackevent.h"
#include "frame/base/fref.h"
#include "timeedit/rows/ptrackcontrols.h"

// Made by the track column's component for every track kind without its own area; shared like every
// view, owned by the column. Main thread.
class PPlainTrackControls : public PTrackControls {
    OX_CLASS(PPlainTrackControls, PTrackControls)
public:
    PPlainTrackControls() : PTrackControls(static_cast<UView*>(nullptr)) {}
    // A copy shows the same entry's look but follows no track until it is given an entry.
    PPlainTrackControls(const PPlainTrackControls& other) : PTrackControls(other) {}
    PPlainTrackControls& operator=(const PPlainTrackControls&) = delete;
    ~PPlainTrackControls() override;

    // Follows the entry's track, so that a renamed track shows its new name.
    void setTrackEntry(PTrackListEntry* entry) override;
    void update(CmObject* sender, int32_t code) override;
    bool drawFrame(const URect& update) override;
    bool draw(const URect& update) override;

private:
    FRef<MTrackEvent> shown_;
};
