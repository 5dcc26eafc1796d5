// ZRTMasterStrip: the view of the audio mixer's master section beside the channel strips.
#pragma once

#include "frame/gui/core/ubaseview.h"

class ZRTMixerDevice;

// Shared like every view; its parent holds it. The device outlives its views. Main thread.
class ZRTMasterStrip : public UBaseView {
    OX_CLASS(ZRTMasterStrip, UBaseView)
public:
    static constexpr int32_t kWidth = 64;
    static constexpr int32_t kHeight = 250;

    ZRTMasterStrip() : UBaseView(URect(0, 0, kWidth, kHeight), 0, "master") {}
    // Built from the skin's master strip, bound to the device's values.
    explicit ZRTMasterStrip(ZRTMixerDevice* device);
    ZRTMasterStrip(const ZRTMasterStrip& other) : UBaseView(other) {}
};
