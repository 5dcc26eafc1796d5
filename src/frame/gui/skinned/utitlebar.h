// UTitleBar: a caption strip that a skinned window places in its own client area, with caption
// buttons; UFrameControl: one caption button (close, help, maximize, restore, minimize).
#pragma once

#include <cstdint>

#include "frame/gui/core/ucontrol.h"

// A momentary caption button: a click takes its value to the maximum and back, both as user
// changes, which its title bar hears as target. Reference counted like every view; main thread.
class UFrameControl : public UControl {
    OX_CLASS(UFrameControl, UControl)
public:
    static constexpr int32_t kClose = 0x1;
    static constexpr int32_t kHelp = 0x2;
    static constexpr int32_t kMaximize = 0x4;
    static constexpr int32_t kRestore = 0x8;
    static constexpr int32_t kMinimize = 0x10;

    UFrameControl() = default;
    UFrameControl(const URect& rect, int32_t type);
    UFrameControl(const UFrameControl& other) = default;

    void setType(int32_t type);
    int32_t getType() const { return type_; }

    bool draw(const URect& update) override;
    bool onMouseDown(const UPoint& where) override;

private:
    int32_t type_ = 0;
};

// Reference counted like every view; its buttons are its children. Main thread; button actions run
// later from the message loop.
class UTitleBar : public UView {
    OX_CLASS(UTitleBar, UView)
public:
    static constexpr int32_t kIcon = 0x1;
    static constexpr int32_t kSmall = 0x2;
    static constexpr int32_t kActive = 0x8000;

    UTitleBar() = default;
    UTitleBar(const URect& rect, int32_t style, int32_t buttons);
    UTitleBar(const UTitleBar& other) = default;

    // alignment 0 from the left margin rightwards, 1 from the right margin leftwards.
    void arrangeButtons(int32_t alignment, int32_t gap, int32_t margin);
    UFrameControl* findButton(int32_t bit) const;
    URect getIconRect() const;
    int32_t getStyle() const { return style_; }

    void update(CmObject* sender, int32_t code) override;
    int32_t handleMessage(FMessage& message) override;
    bool draw(const URect& update) override;
    bool activate(bool active) override;
    bool onMouseDown(const UPoint& where) override;
    void autoSize(int32_t rightMargin, int32_t bottomMargin) override;

private:
    int32_t style_ = 0;
};
