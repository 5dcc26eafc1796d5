// UColorSelector, which lets the user choose one colour; UColorValue, an integer value holding a
// colour as 0xRRGGBB shown as "#RRGGBB"; and UColorSelectorDialog, the selector's own dialog.
#pragma once

#include <cstdint>

#include "frame/gui/core/umodaldialog.h"
#include "frame/values/ucolor.h"
#include "frame/values/uvalue.h"

class UColorCell;
class UColorCellArray;
class USlider;
class UValueBox;

// Owned by whoever makes it (not reference counted; deleted by its owner). Tells its dependents
// (change 1) of every colour it receives. Main thread.
class UColorSelector : public CmObject {
    OX_CLASS(UColorSelector, CmObject)
public:
    explicit UColorSelector(int32_t useSystemDialog = 0);
    UColorSelector(const UColor& color, int32_t useSystemDialog);

    // Runs the dialog; the colour arrives through its OK and Apply buttons. This system has no
    // colour dialog of its own, so both modes run the framework's dialog; the system mode answers
    // whether a colour was given, the own mode always true.
    bool run();
    void setColor(const UColor& color);
    const UColor& getColor() const { return color_; }
    int32_t usesSystemDialog() const { return useSystemDialog_; }

private:
    UColor color_;
    int32_t useSystemDialog_ = 0;
};

// A value like every value: shared, main thread.
class UColorValue : public UIntValue {
    OX_CLASS(UColorValue, UIntValue)
public:
    UColorValue() : UIntValue(0, 0xFFFFFF) {}

    // "#RRGGBB".
    void getText(CmCString& out) const override;
    // "#" and hexadecimal digits, or a decimal number; anything else changes nothing.
    void setText(const char* text) override;
    void getColor(UColor& out) const;
    void setColor(const UColor& color);
};

// A modal dialog living for one run of its selector, which it does not own. Owns `standardIndex`
// and `colorText`; the component values belong to the controls that show them. Main thread.
class UColorSelectorDialog : public UModalDialog {
    OX_CLASS(UColorSelectorDialog, UModalDialog)
public:
    static constexpr int32_t kOkTag = 0;
    static constexpr int32_t kApplyTag = 1;
    static constexpr int32_t kCancelTag = 2;
    static constexpr int32_t kStandardTag = 3;
    static constexpr int32_t kSliderTag = 4;
    static constexpr int32_t kBrightnessTag = 5;
    static constexpr int32_t kComponentTag = 6;
    static constexpr int32_t kTextTag = 7;

    UColorSelectorDialog() = default;
    UColorSelectorDialog(const URect& rect, UColorSelector* selector);
    UColorSelectorDialog(const UColorSelectorDialog& other) : UModalDialog(other) {}
    UColorSelectorDialog& operator=(const UColorSelectorDialog&) = delete;
    ~UColorSelectorDialog() override;

    void update(CmObject* sender, int32_t code) override;

    UIntValue* getBrightness() const { return brightness_; }
    UIntValue* getRed() const { return red_; }
    UIntValue* getGreen() const { return green_; }
    UIntValue* getBlue() const { return blue_; }
    UIntValue* getStandardIndex() const { return standardIndex_; }
    UColorValue* getColorText() const { return colorText_; }
    USlider* getValueSlider() const { return valueSlider_; }
    UColorCell* getPreview() const { return preview_; }
    UColorCellArray* getStandardArray() const { return standardArray_; }
    const UColor& getBaseColor() const { return baseColor_; }

private:
    void build();
    UColor componentsColor() const;
    void showComponents(const UColor& color);
    void rescale();
    void giveSelectorColor();

    UColorSelector* selector_ = nullptr; // not owned
    UColor baseColor_;
    USlider* valueSlider_ = nullptr;
    UValueBox* valueBox_ = nullptr;
    UIntValue* brightness_ = nullptr;
    UIntValue* red_ = nullptr;
    UIntValue* green_ = nullptr;
    UIntValue* blue_ = nullptr;
    UIntValue* standardIndex_ = nullptr; // owned
    UColorValue* colorText_ = nullptr;   // owned
    UColorCellArray* standardArray_ = nullptr;
    UColorCell* preview_ = nullptr;
};
