// PStdButton, the program's standard small tool-bar button: an icon switch over the skin's on/off
// or push button picture with one of twelve standard icons, tooltips and names.
#pragma once

#include <cstdint>

#include "frame/gui/skinned/uswitch.h"

class UBitmap;

// Reference counted like every view; lives in its tool bar. Main thread.
class PStdButton : public UIconSwitch {
    OX_CLASS(PStdButton, UIconSwitch)
public:
    enum Id : int32_t {
        kShowInfo = 20000,
        kSoloEditor,
        kSnap,
        kSnapToZeroCrossing,
        kLoopMarker,
        kShowHitpoints,
        kPitchDetection,
        kShowRegions,
        kShowAudioEvent,
        kPlay,
        kLoop,
        kAutoscroll,
    };
    // The switch mode of a tool-bar toggle.
    static constexpr int16_t kToggleMode = 0x202;

    PStdButton() = default;
    // The button at `index` of a row, told to `target` under the id; index 0 starts switched on.
    // A null text takes the id's standard text.
    PStdButton(int32_t index, int32_t id, CmObject* target, const char* text);
    // At x, in the given switch mode; the background follows the mode.
    PStdButton(int32_t x, int32_t id, CmObject* target, int16_t mode, const char* text);
    // At x, bound to an existing value instead of a target.
    PStdButton(int32_t x, int32_t id, UValue* value, int16_t mode, const char* text);
    PStdButton(const PStdButton& other) = default;

    // The width of the skin's "bmOnOffButton", or 30 without one.
    static int32_t getButtonWidth();
    // A quarter of the height of "bmOnOffButton", or 28 without one.
    static int32_t getButtonHeight();
    // The skin picture of the id's icon, or null.
    static UBitmap* getStandardIcon(int32_t id);
    // The id's translated standard text, or null.
    static const char* getStandardText(int32_t id);
    // "bmPushButton" for modes whose low byte is 0 or 3, else "bmOnOffButton".
    static UBitmap* getBackground(int16_t mode);

private:
    void setTexts(int32_t id, const char* text);
};
