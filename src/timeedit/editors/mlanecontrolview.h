// MLaneControlView, the header of a lane in a multi-part editor: the name of the part its unit
// edits, with a solo and a mute switch.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/values/uvalue.h"
#include "timeedit/editors/planecontrolview.h"

class MEditUnitController;

// A view in the lane row (reference counted like every view). Owns its two switch values, whose
// target it is. Main thread.
class MLaneControlView : public PLaneControlView {
    OX_CLASS(MLaneControlView, PLaneControlView)
public:
    static constexpr int32_t kMuteTag = 1414;
    static constexpr int32_t kSoloTag = 1415;
    // Where the name starts.
    static constexpr int32_t kLabelLeft = 90;
    // Shown when the unit edits no part.
    static constexpr const char* kNoPartText = "Part";

    // Empty: no unit and no switches.
    MLaneControlView() = default;
    MLaneControlView(const URect& rect, MEditUnitController* unit);
    // A copy has no switches of its own: the values stay with the view they belong to.
    MLaneControlView(const MLaneControlView& other) : PLaneControlView(other) {}
    ~MLaneControlView() override;

    // The mute switch mutes the unit's parts; the solo switch goes to the controller.
    void update(CmObject* sender, int32_t code) override;

    UValue* getMuteValue() const { return mute_.get(); }
    UValue* getSoloValue() const { return solo_.get(); }

private:
    FRef<UValue> mute_;
    FRef<UValue> solo_;
};
