// PTrackMixerWindowMenuValue: the control strip's "View Options" menu: the window-wide view types
// and the display filter's switches, refilled before it opens.
#pragma once

#include "frame/gui/skinned/umenuvalue.h"

class UMenu;

// Known by its base class's name (an unregistered class). Shared like every value; retains the three values it shows. Main thread.
class PTrackMixerWindowMenuValue : public UMenuValue {
    OX_CLASS(PTrackMixerWindowMenuValue, UMenuValue)
public:
    static constexpr int32_t kFirstViewType = 1100;
    static constexpr int32_t kFirstFilter = 1200;
    static constexpr int32_t kFilterCount = 6;

    PTrackMixerWindowMenuValue() = default;
    PTrackMixerWindowMenuValue(UMenu* menu, UValue* extended, UValue* viewType, UValue* filter);
    PTrackMixerWindowMenuValue(const PTrackMixerWindowMenuValue& other);
    PTrackMixerWindowMenuValue& operator=(const PTrackMixerWindowMenuValue&) = delete;
    ~PTrackMixerWindowMenuValue() override;

    void menuChanged() override;

private:
    UValue* extended_ = nullptr;
    UValue* viewType_ = nullptr;
    UValue* filter_ = nullptr;
};
