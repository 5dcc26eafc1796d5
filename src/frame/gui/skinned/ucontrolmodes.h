// The mouse modes of all sliders and knobs: the application preferences "Slider Mode" and
// "Knob Mode", read by every press.
#pragma once

#include <cstdint>

// Process-wide 16-bit settings, written by the application's preferences and read on the main
// thread.
struct UControlModes {
    // "Slider Mode": "Jump", "Touch", "Ramp".
    static constexpr int16_t kJump = 0;
    static constexpr int16_t kTouch = 1;
    static constexpr int16_t kRamp = 2;
    // "Knob Mode": "Circular", "Relative Circular", "Linear".
    static constexpr int16_t kCircular = 0;
    static constexpr int16_t kRelativeCircular = 1;
    static constexpr int16_t kLinear = 2;

    static int16_t getSliderMode();
    static void setSliderMode(int16_t mode);
    static int16_t getKnobMode();
    static void setKnobMode(int16_t mode);
};
