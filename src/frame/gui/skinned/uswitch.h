// Switches: USwitchBase (modes, tracking, Return key, hover and focus mark), USwitch (frames of a
// bitmap strip), UIconSwitch, UBlinkSwitch, UCustomSwitch and UTransparentButton.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/ucontrol.h"

class UBitmap;
class UDrawPort;

// Reference counted like every view; holds one reference to its value and to its bitmap. Main
// thread; a press runs a nested loop until the mouse buttons are released.
class USwitchBase : public UControl {
    OX_CLASS(USwitchBase, UControl)
public:
    // Modes (low byte of the mode word).
    static constexpr int16_t kMomentary = 0;
    static constexpr int16_t kToggle = 1;
    static constexpr int16_t kOnOnly = 2;
    static constexpr int16_t kMomentaryQuiet = 3;
    static constexpr int16_t kMenu = 4;
    static constexpr int16_t kStates = 5;
    // Options (high byte).
    static constexpr int16_t kEditBracket = 0x100;
    static constexpr int16_t kActOnPress = 0x200;
    static constexpr int16_t kDrawDisabledCaption = 0x400;
    static constexpr int16_t kHoverFrames = 0x800;
    static constexpr int16_t kEditable = 0x2000;
    // Pause between the two changes of the Return key.
    static constexpr int32_t kKeyPause = 130;
    // UI events of the skin triggered by a toggle.
    static constexpr int32_t kEventOn = 4;
    static constexpr int32_t kEventOff = 5;

    USwitchBase() = default;
    // A fresh 0..1 value.
    USwitchBase(const URect& rect, UBitmap* bitmap, int16_t mode);
    // Null value: a fresh 0..1 value.
    USwitchBase(const URect& rect, UValue* value, UBitmap* bitmap, int16_t mode);
    USwitchBase(const USwitchBase& other);
    ~USwitchBase() override;

    bool onMouseDown(const UPoint& where) override;
    bool onMouseEnter(const UPoint& where) override;
    bool onMouseExit(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    bool showFocus(bool show) override;

    virtual void setMode(int32_t mode) { mode_ = static_cast<int16_t>(mode); }
    virtual int16_t getMode() const { return mode_; }
    // Retained; null removes it.
    virtual void setBitmap(UBitmap* bitmap);
    UBitmap* getBitmap() const { return bitmap_.get(); }
    int32_t getModeNumber() const { return mode_ & 0xff; }

    // Tracks a press: the hilite flag follows the pointer until the buttons are up; true when the
    // pointer was inside at the release. Shared with the check boxes.
    static bool trackPress(UView& view);

protected:
    // The closed dotted rectangle of the keyboard focus.
    void drawFocusMark(UDrawPort& port);
    // Waits, painting, until the mouse buttons are up.
    static void waitForRelease();

    int16_t mode_ = 0;
    FRef<UBitmap> bitmap_;

private:
    bool usesBracket() const;
};

// Draws the frame of its state from a vertical strip in its bitmap and sizes itself to one frame.
class USwitch : public USwitchBase {
    OX_CLASS(USwitch, USwitchBase)
public:
    USwitch() = default;
    USwitch(const URect& rect, UBitmap* bitmap, int16_t mode);
    USwitch(const URect& rect, UValue* value, UBitmap* bitmap, int16_t mode);
    USwitch(const USwitch& other) = default;

    // Sizes the view to one frame of the bitmap.
    bool initialize() override;
    // The wheel does nothing to a switch.
    int32_t handleMessage(FMessage& message) override;
    bool draw(const URect& update) override;
    bool redraw(const URect& rect) override;

    int32_t getStateCount() const;
    int32_t getFramesPerState() const { return (mode_ & kHoverFrames) ? 3 : 2; }
    int32_t getFrameHeight() const;
    int32_t getStateShown() const;
    int32_t getSubFrame() const;
    int32_t getFrameIndex() const { return getStateShown() * getFramesPerState() + getSubFrame(); }

protected:
    void drawStripFrame(UDrawPort& port);
};

// A switch with an icon centred over its frame (retained).
class UIconSwitch : public USwitch {
    OX_CLASS(UIconSwitch, USwitch)
public:
    UIconSwitch() = default;
    UIconSwitch(const URect& rect, UBitmap* bitmap, UBitmap* icon, int16_t mode);
    UIconSwitch(const URect& rect, UBitmap* bitmap, UBitmap* icon, int16_t mode, UValue* value);
    UIconSwitch(const UIconSwitch& other);
    ~UIconSwitch() override;

    bool draw(const URect& update) override;
    virtual void setSecondIcon(UBitmap* icon);
    virtual UBitmap* getSecondIcon() const { return icon_.get(); }

private:
    FRef<UBitmap> icon_;
};

// A toggle that blinks (normal and pressed frames, 500 ms period) while its value is on and the blink
// value is off. Follows the blink value without retaining it; an idle listener while blinking.
class UBlinkSwitch : public USwitch {
    OX_CLASS(UBlinkSwitch, USwitch)
public:
    static constexpr uint32_t kBlinking = 0x10000;

    UBlinkSwitch() = default;
    UBlinkSwitch(const URect& rect, UBitmap* bitmap, UValue* value, UValue* blinkValue);
    UBlinkSwitch(const UBlinkSwitch& other);
    ~UBlinkSwitch() override;

    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;
    bool isBlinking() const { return (getFlags() & kBlinking) != 0; }

private:
    void stopBlinking();

    UValue* blinkValue_ = nullptr;
};

// A switch whose drawing a plain function adds (over the frame when there is a bitmap).
class UCustomSwitch : public USwitch {
    OX_CLASS(UCustomSwitch, USwitch)
public:
    using DrawFunction = void (*)(UDrawPort* port, const URect* bounds, bool pressed, UValue* value);

    UCustomSwitch() = default;
    UCustomSwitch(const URect& rect, DrawFunction draw, int16_t mode, UBitmap* bitmap);
    UCustomSwitch(const URect& rect, UValue* value, DrawFunction draw, int16_t mode, UBitmap* bitmap);
    UCustomSwitch(const UCustomSwitch& other) = default;

    bool draw(const URect& update) override;
    void setDrawFunction(DrawFunction draw) { draw_ = draw; }

private:
    DrawFunction draw_ = nullptr;
};

// A flat button without a background of its own: a one-pixel bevel, then its bitmap or its caption
// (the view's name). Not registered: answers the class queries as USwitchBase.
class UTransparentButton : public USwitchBase {

public:
    UTransparentButton(const URect& rect, UBitmap* bitmap, int16_t mode);
    UTransparentButton(const URect& rect, const char* name, int16_t mode);
    UTransparentButton(const URect& rect, UValue* value, UBitmap* bitmap, int16_t mode);
    UTransparentButton(const UTransparentButton& other) = default;

    bool draw(const URect& update) override;
    bool redraw(const URect& rect) override;
};
