// Decorations: UDecor, the base of passive views; UFrame, a framed and optionally titled area that
// groups views; ULabel, one line of text that can size itself to it.
#pragma once

#include <cstdint>

#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/ufont.h"
#include "frame/gui/core/uview.h"

// Reference counted like every view; main thread. Clicks fall through to the views under them.
class UDecor : public UView {
    OX_CLASS(UDecor, UView)
public:
    UDecor() = default;
    UDecor(const URect& rect, const char* name) : UView(rect, name) {}
    UDecor(const UDecor& other) = default;
};

class UFrame : public UDecor {
    OX_CLASS(UFrame, UDecor)
public:
    UFrame() = default;
    // Styles 2 and 3 are titled; a negative style fills with the frame's own brush.
    UFrame(const URect& rect, int32_t style, const char* title);
    UFrame(const UFrame& other) = default;

    bool drawFrame(const URect& update) override;
    void setName(const char* name) override;
    void updateClientRect() override;
    const UBrush& getBackgroundBrush() const { return frameBrush_; }
    void setBrush(const UBrush& brush) { frameBrush_ = brush; }
    // Resizes the frame from its top-left corner so that its client area gets the width and height
    // of `client`.
    void setClientSize(const URect& client, bool redraw);

private:
    int32_t frameStyle_ = 0;
    UBrush frameBrush_;
};

class ULabel : public UDecor {
    OX_CLASS(ULabel, UDecor)
public:
    static constexpr int32_t kAlignLeft = 0x01;
    static constexpr int32_t kAlignRight = 0x02;
    static constexpr int32_t kAlignTop = 0x10;
    static constexpr int32_t kAlignBottom = 0x20;
    static constexpr int32_t kAutoSize = 0x01;

    ULabel() = default;
    ULabel(const URect& rect, const char* text, int32_t alignment, int32_t flags);
    ULabel(const ULabel& other) = default;

    bool drawFrame(const URect& update) override;
    // The same text again changes nothing.
    void setName(const char* name) override;
    bool setSize(const URect& frame, bool invalidate) override;
    // Fits the label to its text (width + 2, text height), keeping the edges its alignment names.
    void autoSize(int32_t rightMargin, int32_t bottomMargin) override;
    virtual void setFont(const UFont& font);
    const UFont& getFont() const { return font_; }

private:
    UFont font_;
    int32_t alignment_ = 0;
    int32_t labelFlags_ = 0;
};

// A label that blinks on the idle ticks: hidden in the first half of every period, shown in the
// second. It answers to the class name "ULabel" and has no registration of its own. Main thread.
class UBlinkLabel : public ULabel {
public:
    UBlinkLabel(const URect& rect, const char* text, int32_t alignment, int32_t flags)
        : ULabel(rect, text, alignment, flags)
    {
    }
    UBlinkLabel(const UBlinkLabel&) = delete;
    UBlinkLabel& operator=(const UBlinkLabel&) = delete;
    ~UBlinkLabel() override;

    // Stopping shows the label.
    void setBlinking(bool blinking);
    bool isBlinking() const { return blinking_; }
    void setBlinkPeriod(int32_t milliseconds) { blinkPeriod_ = milliseconds; }
    // The idle tick (message 1000) shows or hides the label by the controller's tick count.
    int32_t handleMessage(FMessage& message) override;

private:
    bool blinking_ = false;
    int32_t blinkPeriod_ = 500;
};
