// UTextDisplay: a control that shows its value as one line of text with an optional unit, in the
// scheme's look or the LED look, with its name as a label beside the value area.
#pragma once

#include <cstdint>

#include "frame/base/cmcstring.h"
#include "frame/gui/controls/utextlayout.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/ucontrol.h"
#include "frame/gui/core/ufont.h"

class UDrawPort;

// Reference counted like every view; main thread.
class UTextDisplay : public UControl {
    OX_CLASS(UTextDisplay, UControl)
public:
    // Style bits.
    static constexpr int32_t kFramed = 0x01;
    static constexpr int32_t kValueRight = 0x04;
    static constexpr int32_t kShowDisabled = 0x10;
    static constexpr int32_t kStretch = 0x20;
    static constexpr int32_t kLed = 0x40;
    static constexpr int32_t kShorten = 0x80;
    static constexpr int32_t kReturnMovesOn = 0x100;
    static constexpr int32_t kNeverFocused = 0x400;
    static constexpr int32_t kKeepCharacters = 0x800;
    // Alignment codes.
    static constexpr int32_t kCentred = 0, kLeft = 1, kRight = 2;

    UTextDisplay();
    // Without a value the display shows a text value of its own. A named display with a negative
    // margin gets a value area of 100 pixels (at most the width - 20) and left alignment.
    UTextDisplay(const URect& rect, int32_t style, UValue* value, const char* name, int32_t margin);
    UTextDisplay(const UTextDisplay& other) = default;

    // Takes the look from the scheme and lays out the value area; run once by the constructor.
    bool initialize() override;
    int32_t handleMessage(FMessage& message) override;
    bool draw(const URect& update) override;
    bool drawFrame(const URect& update) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    void enable(bool enabled) override;
    bool showFocus(bool show) override;
    void setName(const char* name) override;
    bool setSize(const URect& frame, bool invalidate) override;
    void sizeChanged(const URect& oldClientRect) override;
    void autoSize(int32_t rightMargin, int32_t bottomMargin) override;
    void updateClientRect() override;

    virtual void setFont(const UFont& font);
    virtual void setAlignment(int32_t alignment) { alignment_ = static_cast<int8_t>(alignment); }
    virtual void setBrush(const UBrush& brush);
    virtual void setStyle(int32_t style) { style_ = style; }
    virtual int32_t getStyle() const { return style_; }
    virtual void setMargin(int32_t width);
    // The value's text while it is enabled (or kShowDisabled is set), else empty.
    virtual void getText(CmCString& out);
    // The value parses the text (keeping its old value when it cannot read it); false while the
    // value is disabled.
    virtual bool setText(const char* text);
    virtual void setUnitText(const char* text) { unitText_.assign(text ? text : ""); }
    // The font the text is drawn in: the display's own, or the scheme's, with the colour of the
    // value's state.
    virtual UFont getDrawFont();
    virtual void drawText(UDrawPort& port, const URect& rect);

    int32_t getAlignment() const { return alignment_; }
    int32_t getMargin() const { return margin_; }
    const UBrush& getBackgroundBrush();
    const UFont& getOwnFont() const { return font_; }

protected:
    bool isLed() const { return (style_ & kLed) != 0; }
    bool isFramed() const { return (style_ & kFramed) != 0; }
    bool valueShown();
    // The name label's place, in frame coordinates.
    URect labelRect(const URect& area, int32_t nameWidth) const;
    // A text with a tab: the label at the left, the column after the tab right-aligned.
    void drawColumns(UDrawPort& port, const URect& rect, const UFont& font, const UTextLayout::Columns& columns);


    UFont font_;
    UBrush brush_;
    int8_t alignment_ = kCentred;
    uint8_t ownAttributes_ = 0;
    int32_t style_ = 0;
    int32_t margin_ = 0;
    CmCString unitText_;
};

// Draws only its text over its parent's background. Answers to the class name "UTextDisplay".
class UTransparentTextDisplay : public UTextDisplay {
public:
    UTransparentTextDisplay(const URect& rect, int32_t style, UValue* value, const char* name, int32_t margin)
        : UTextDisplay(rect, style, value, name, margin)
    {
    }
    UFont getDrawFont() override;
    bool draw(const URect& update) override;
    bool redraw(const URect& rect) override;
};
