// Check boxes: UCheckBoxBase (press, Space key, title, focus mark, sizing) and the boxes of
// UCustomCheckBox, UCheckBox, UCustomRadioButton, UCrossCheckBox, UBitmapCheckBox and
// UBitmapRadioButton.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/ucontrol.h"

class UBitmap;
class UDrawPort;

// Off is the value's minimum, on anything else. The title is the view's name. Reference counted like
// every view; holds one reference to its value. Main thread; a press runs a nested loop.
class UCheckBoxBase : public UControl {
    OX_CLASS(UCheckBoxBase, UControl)
public:
    static constexpr int32_t kBoxSize = 13;
    static constexpr int32_t kTitleGap = 5;

    UCheckBoxBase();
    // Null value: the control's default value.
    UCheckBoxBase(const URect& rect, UValue* value, const char* title);
    UCheckBoxBase(const UCheckBoxBase& other) = default;

    bool draw(const URect& update) override;
    bool redraw(const URect& rect) override;
    bool onMouseDown(const UPoint& where) override;
    bool onKeyDown(const UKeyCode& key) override;
    void onFocusGained() override;
    void onFocusLost() override;
    bool showFocus(bool show) override;
    // Width = box + 1, plus the title's width + 5 for a title.
    void autoSize(int32_t rightMargin, int32_t bottomMargin) override;

    virtual void drawBox(UDrawPort& port) { (void)port; }
    virtual int32_t getBoxWidth() const { return 0; }

    bool isOn() const;
    bool isOnOnly() const { return onOnly_; }
    // A click switches it on but never off (a radio button).
    void setOnOnly(bool onOnly) { onOnly_ = onOnly; }

protected:
    void toggle();
    // The box's square: 13 pixels, centred in the height.
    URect boxRect() const;
    void drawSchemeBox(UDrawPort& port);

    bool onOnly_ = false;
};

// The scheme's check-box square with a tick.
class UCustomCheckBox : public UCheckBoxBase {
    OX_CLASS(UCustomCheckBox, UCheckBoxBase)
public:
    UCustomCheckBox() = default;
    UCustomCheckBox(const URect& rect, UValue* value, const char* title) : UCheckBoxBase(rect, value, title) {}
    UCustomCheckBox(const UCustomCheckBox& other) = default;

    void drawBox(UDrawPort& port) override;
    int32_t getBoxWidth() const override { return kBoxSize; }
};

// The program's dialog check box: sizes itself to its title.
class UCheckBox : public UCustomCheckBox {
    OX_CLASS(UCheckBox, UCustomCheckBox)
public:
    UCheckBox() = default;
    UCheckBox(const URect& rect, UValue* value, const char* title);
    UCheckBox(const UCheckBox& other) = default;
};

// Keeps the box's space empty; toggles like a check box.
class UCustomRadioButton : public UCheckBoxBase {
    OX_CLASS(UCustomRadioButton, UCheckBoxBase)
public:
    UCustomRadioButton() = default;
    UCustomRadioButton(const URect& rect, UValue* value, const char* title) : UCheckBoxBase(rect, value, title) {}
    UCustomRadioButton(const UCustomRadioButton& other) = default;

    int32_t getBoxWidth() const override { return kBoxSize; }
};

// The square with a cross. Not registered: answers the class queries as UCheckBoxBase.
class UCrossCheckBox : public UCheckBoxBase {
public:
    UCrossCheckBox(const URect& rect, UValue* value, const char* title) : UCheckBoxBase(rect, value, title) {}

    void drawBox(UDrawPort& port) override;
    int32_t getBoxWidth() const override { return kBoxSize; }
};

// One of six frames of a bitmap (retained): off, off pressed, off disabled, on, on pressed, on
// disabled. Not registered: answers the class queries as UCheckBoxBase.
class UBitmapCheckBox : public UCheckBoxBase {
public:
    UBitmapCheckBox(const URect& rect, UValue* value, const char* title, UBitmap* bitmap);
    UBitmapCheckBox(const UBitmapCheckBox& other);
    ~UBitmapCheckBox() override;

    bool redraw(const URect& rect) override;
    void drawBox(UDrawPort& port) override;
    int32_t getBoxWidth() const override;
    int32_t getFrameIndex() const;

private:
    FRef<UBitmap> bitmap_;
};

// A bitmap check box that a click never switches off; sizes itself to its title.
class UBitmapRadioButton : public UBitmapCheckBox {
public:
    UBitmapRadioButton(const URect& rect, UValue* value, const char* title, UBitmap* bitmap);
};
