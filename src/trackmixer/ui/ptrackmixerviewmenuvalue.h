// PTrackMixerViewMenuValue: a track mixer strip's "View Options" menu: its view types and the
// "Hideable" mark, refilled before it opens.
#pragma once

#include "frame/gui/skinned/umenuvalue.h"

class UMenu;

// Known by its base class's name (an unregistered class). Shared like every value; retains the strip's view-type list and hide value. Main thread.
class PTrackMixerViewMenuValue : public UMenuValue {
    OX_CLASS(PTrackMixerViewMenuValue, UMenuValue)
public:
    // A number no item carries, so that choosing any item changes the value.
    static constexpr int32_t kNoItem = 55;

    PTrackMixerViewMenuValue() = default;
    PTrackMixerViewMenuValue(UMenu* menu, UValue* viewTypes, UValue* hide);
    PTrackMixerViewMenuValue(const PTrackMixerViewMenuValue& other);
    PTrackMixerViewMenuValue& operator=(const PTrackMixerViewMenuValue&) = delete;
    ~PTrackMixerViewMenuValue() override;

    // Chooses the view type of that name.
    void setText(const char* text) override;
    void menuChanged() override;

private:
    UValue* viewTypes_ = nullptr;
    UValue* hide_ = nullptr;
};
