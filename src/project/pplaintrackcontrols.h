// PPlainTrackControls: the control area the track column gives a track whose kind brings no control
// template of its own: the skin's track control colours and the track's name.
#pragma once

#include "timeedit/ptrackcontrols.h"

// Made by the track column's component for every track kind without its own area; shared like every
// view, owned by the column. Main thread.
class PPlainTrackControls : public PTrackControls {
    OX_CLASS(PPlainTrackControls, PTrackControls)
public:
    PPlainTrackControls() : PTrackControls(static_cast<UView*>(nullptr)) {}
    PPlainTrackControls(const PPlainTrackControls& other) = default;
    PPlainTrackControls& operator=(const PPlainTrackControls&) = delete;

    bool drawFrame(const URect& update) override;
    bool draw(const URect& update) override;
};
