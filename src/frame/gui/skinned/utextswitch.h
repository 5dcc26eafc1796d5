// Text switches: UTextSwitch, a switch with a caption that can be edited in place, and
// UStateTextSwitch, a switch that shows one of two texts for its off and on looks.
#pragma once

#include <cstdint>
#include <string>

#include "frame/base/fref.h"
#include "frame/gui/core/ufont.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/urect.h"
#include "frame/gui/skinned/uswitch.h"

class UTextEdit;

// Holds one reference to its caption value (a text value, always present after construction with
// arguments). The in-place editor is a child view while it is open. Main thread.
class UTextSwitch : public USwitch {
    OX_CLASS(UTextSwitch, USwitch)
public:
    UTextSwitch();
    UTextSwitch(const URect& rect, UBitmap* bitmap, const char* caption, int16_t mode);
    UTextSwitch(const URect& rect, UBitmap* bitmap, const char* caption, int16_t mode, UValue* value);
    // The caption is the caption value's text.
    UTextSwitch(const URect& rect, UBitmap* bitmap, int16_t mode, UValue* value, UValue* captionValue);
    UTextSwitch(const UTextSwitch& other);
    ~UTextSwitch() override;

    // The editor's end of edit posts "Remove EditControl" to the switch.
    void update(CmObject* sender, int32_t code) override;
    // "Remove EditControl" closes the editor and takes the edited text as the caption.
    int32_t handleMessage(FMessage& message) override;
    bool draw(const URect& update) override;
    bool onMouseDown(const UPoint& where) override;
    // Redraws when the caption changed.
    void setName(const char* name) override;
    // Widens the switch (never narrows it) to fit its caption.
    void autoSize(int32_t rightMargin, int32_t bottomMargin) override;

    // Opens the in-place editor (the double click does it for editable switches).
    void openEditor();
    UTextEdit* getEditor() const { return editor_; }
    UValue* getCaptionValue() const { return captionValue_.get(); }
    // Moves the caption and picks its alignment (left when x != 0, top when y != 0).
    void setTextOffset(const UPoint& offset) { offset_ = offset; }
    bool isPressedLook() const;

private:
    void setCaptionFont();

    UFont font_;
    UPoint offset_;
    FRef<UValue> captionValue_;
    UTextEdit* editor_ = nullptr;
};

// Two texts, each with its font, drawn centred in the text rectangle over the strip frame. Main
// thread.
class UStateTextSwitch : public USwitch {
    OX_CLASS(UStateTextSwitch, USwitch)
public:
    UStateTextSwitch() = default;
    UStateTextSwitch(const URect& rect, UBitmap* bitmap, const char* offText, const char* onText, int16_t mode);
    UStateTextSwitch(const URect& rect, UBitmap* bitmap, const char* offText, const char* onText, UValue* value,
                     int16_t mode);
    UStateTextSwitch(const UStateTextSwitch& other) = default;

    bool draw(const URect& update) override;
    void setTextRect(const URect& rect) { textRect_ = rect; }
    // The text the switch shows now (null: none).
    const char* getShownText() const;

private:
    std::string offText_;
    std::string onText_;
    UFont offFont_;
    UFont onFont_;
    URect textRect_;
};
