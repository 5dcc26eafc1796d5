// UScrollBar: the standard scroll bar of scroll views, a control drawn like the desktop's own bar that
// shows and edits one integer value (usually a UScrollValue) with arrows, page clicks, the thumb, keys
// and the wheel.
#pragma once

#include <cstdint>

#include "frame/gui/controls/udialogcontrol.h"

class UScrollValue;

// Reference counted like every view; holds one reference to its value. The "native" part (range,
// page, position and the thumb being dragged) exists only while the bar is attached to an open
// window, as the native control record of UDialogControl. Main thread.
class UScrollBar : public UDialogControl {
    OX_CLASS(UScrollBar, UDialogControl)
public:
    // Scroll codes of onScroll.
    enum Code : int32_t {
        kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5,
        kTop = 6, kBottom = 7, kEndScroll = 8
    };
    // The parts of the bar under a point.
    enum Part : int32_t { kNoPart = 0, kFirstArrow, kSecondArrow, kTrackBefore, kTrackAfter, kThumb };

    UScrollBar() = default;
    // orientation 0 horizontal, otherwise vertical; a null value makes a UScrollValue of the bar's own.
    // The thickness across the bar becomes the scheme's scroll bar width.
    UScrollBar(const URect& rect, int32_t orientation, UValue* value);
    UScrollBar(const UScrollBar& other);

    int32_t getLineStep() const;
    int32_t getPageStep() const;
    int32_t getPageSize() const;
    int32_t getOrientation() const { return orientation_; }
    bool isVertical() const { return orientation_ != 0; }

    // What the native bar reports: moves the value by the code as a user change, clamped.
    void onScroll(int32_t code, int32_t position);

    // The state the native bar shows (valid while attached).
    int32_t getNativeMin() const { return nativeMin_; }
    int32_t getNativeMax() const { return nativeMax_; }
    int32_t getNativePage() const { return nativePage_; }
    int32_t getNativePosition() const { return nativePosition_; }
    bool isNativeEnabled() const { return nativeEnabled_; }
    // The part under a local point, and the thumb's rectangle (empty when there is no thumb).
    int32_t findPart(const UPoint& where) const;
    URect getThumbRect() const;

    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;
    bool drawFrame(const URect& update) override;
    bool activate(bool active) override { (void)active; return true; }
    bool onMouseDown(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    bool onKeyUp(const UKeyCode& key) override { (void)key; return true; }
    void removed(UView* parent) override;
    void attached(UView* parent) override;

private:
    int32_t length() const;
    int32_t arrowLength() const;
    int32_t along(const UPoint& p) const { return isVertical() ? p.y : p.x; }
    void tellWindow();
    void trackThumb(int32_t grab);

    int16_t orientation_ = 0;
    int32_t nativeMin_ = 0;
    int32_t nativeMax_ = 0;
    int32_t nativePage_ = 0;
    int32_t nativePosition_ = 0;
    int32_t trackPosition_ = 0;
    bool nativeEnabled_ = false;
    int32_t pressedPart_ = kNoPart;
};

// The wheel rule shared by the scroll bars: handles every "Wheel" message (answer 1); large ranges
// move by a hundredth of the range per notch, small ones by one unit per message.
int32_t scrollBarWheel(FMessage& message, UValue* value, int32_t orientation);
