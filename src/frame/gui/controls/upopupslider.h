// UPopupSlider: a small borderless window beside a control holding one slider bound to the
// control's value; the pointer is put on the slider's handle, follows the drag, and goes back
// where it was when the popup closes.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/uwindow.h"

class UValue;

// Made by the control that opens it, shown, tracked and closed (closing releases the window's own
// reference, and its end puts the pointer back). It holds one reference to the value. Main thread.
class UPopupSlider : public UWindow {
    OX_CLASS(UPopupSlider, UWindow)
public:
    // Style bit 1: vertical (the top is the maximum); otherwise horizontal.
    static constexpr int32_t kVertical = 0x1;
    // The handle's size along the slider.
    static constexpr int32_t kHandleSize = 8;

    UPopupSlider() = default;
    // Builds the popup at a screen point and puts the pointer on the handle at the value's place.
    UPopupSlider(const UPoint& screen, UValue* value, const char* name, int32_t style);
    // A copy shares the value; it has no window or slider of its own and moves no pointer.
    UPopupSlider(const UPopupSlider& other);
    UPopupSlider& operator=(const UPopupSlider&) = delete;
    ~UPopupSlider() override;

    // Puts the pointer on the handle at the value's normalised position, keeping where it was.
    void placeMouse(int32_t style);
    // The slider follows the pointer until the mouse buttons are released.
    void track();
    // A value with tag 1 (a close button) closes the popup.
    void update(CmObject* sender, int32_t code) override;

    UView* getSlider() const { return slider_; }
    const UPoint& getSavedMousePosition() const { return savedMouse_; }

private:
    UView* slider_ = nullptr;
    FRef<UValue> value_;
    UPoint savedMouse_;
};
