// USegmentedValueBox: the base of value boxes edited one segment of their text at a time; this
// class keeps the value's text, draws its background, takes the focus and swallows keys.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/gui/controls/utextdisplay.h"

// Made by class name; reference counted like every view; main thread. Subclasses find, select and
// draw the segments.
class USegmentedValueBox : public UTextDisplay {
    OX_CLASS(USegmentedValueBox, UTextDisplay)
public:
    USegmentedValueBox() = default;
    USegmentedValueBox(const URect& rect, int32_t style, const char* name, UValue* value);
    USegmentedValueBox(const USegmentedValueBox& other) = default;

    // The value's text is kept on every change of the value.
    void update(CmObject* sender, int32_t code) override;
    bool initialize() override;
    bool draw(const URect& update) override;
    bool redraw(const URect& rect) override { return UView::redraw(rect); }
    // No "TD Mouse Down": clicks go to the views inside.
    bool onMouseDown(const UPoint& where) override { return UView::onMouseDown(where); }
    bool onKeyDown(const UKeyCode&) override { return true; }
    void onFocusGained() override;
    void onFocusLost() override { invalidate(URect(0, 0, getWidth(), getHeight())); }
    void drawText(UDrawPort&, const URect&) override {}

    const CmCString& getValueText() const { return text_; }
    int32_t getSegment() const { return segment_; }

protected:
    // The segment hooks of subclasses: told the current segment and its text; the segment at a
    // height of the box; the segment to select.
    virtual void segmentChanged(int32_t segment, const CmCString& text) { (void)segment, (void)text; }
    virtual int32_t segmentAt(int32_t y) { return (void)y, 0; }
    virtual void selectSegment(int32_t segment) { (void)segment; }

    CmCString text_;
    CmCString segmentText_;
    int16_t segment_ = 0;
};
