// Progress reporting of long operations: the reporter interface handed to them, the progress value
// that lets the user interface breathe, and the bar that shows it at once.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/values/uvalue.h"

// Handed by a caller to a long operation for its length; the caller owns and deletes it. The value
// is borrowed (it outlives the reporter or is replaced with null first); the abort flag belongs to
// the caller. Main thread.
class UProgressReporter {
public:
    UProgressReporter() = default;
    UProgressReporter(const UProgressReporter&) = delete;
    UProgressReporter& operator=(const UProgressReporter&) = delete;
    virtual ~UProgressReporter() = default;

    virtual void beginStep() { ++depth_; }
    virtual void endStep() { --depth_; }
    virtual void setText(const char* text) { (void)text; }
    virtual void setAbortFlag(bool* flag) { abortFlag_ = flag; }
    virtual void setMin(int32_t n);
    virtual void setMax(int32_t n);
    virtual void setProgress(int32_t n);
    virtual int32_t getProgress();
    virtual void advance(int32_t n);

    void setValueObject(UValue* value) { value_ = value; }
    UValue* getValueObject() const { return value_; }
    // Sets the caller's flag, when there is one.
    void abort()
    {
        if (abortFlag_)
            *abortFlag_ = true;
    }
    bool* getAbortFlag() const { return abortFlag_; }
    int32_t getDepth() const { return depth_; }

private:
    UValue* value_ = nullptr;
    bool* abortFlag_ = nullptr;
    int32_t depth_ = 0;
};

// An integer value whose every setValue lets the user interface breathe (processUIEvents). Same
// owner and thread as UIntValue.
class UProgressIntValue : public UIntValue {
    OX_CLASS(UProgressIntValue, UIntValue)
public:
    UProgressIntValue() : UIntValue(0, 1) {}
    UProgressIntValue(int32_t min, int32_t max) : UIntValue(min, max) {}
    void setValue(int32_t value) override;
};

// A bar with an optional text and percentage that repaints at once on every change, even while the
// main thread is busy. Style bit 1: a sunken frame two pixels wide; bit 2: no percentage.
class UProgressBar : public UControl {
    OX_CLASS(UProgressBar, UControl)
public:
    static constexpr int32_t kFramed = 1;
    static constexpr int32_t kNoPercent = 2;

    // Its own UIntValue 0..100, style 0 (creation by class name).
    UProgressBar();
    // Its own progress value 0..1.
    UProgressBar(const URect& rect, int32_t style);
    UProgressBar(const UProgressBar& other) = default;

    void setStyle(int32_t style) { style_ = style; }
    void addStyle(int32_t style) { style_ |= style; }
    void removeStyle(int32_t style) { style_ &= ~style; }
    int32_t getStyle() const { return style_; }
    // Stores the text (null clears it); an attached bar repaints at once.
    void setText(const char* text);
    const char* getText() const { return text_.getText(); }
    // What the bar shows: its text and the percentage; empty for an empty range or a disabled value.
    void getShownText(CmCString& out) const;

    bool draw(const URect& update) override;
    bool drawFrame(const URect& update) override;
    bool redraw(const URect& rect) override;
    void updateClientRect() override;

private:
    int32_t style_ = 0;
    CmCString text_;
};
