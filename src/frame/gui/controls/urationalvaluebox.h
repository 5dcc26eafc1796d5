// URationalValueBox: a fraction (a time signature, a speed ratio) as a text field between two small
// up-down pairs, the left one for the numerator and the right one for the denominator.
#pragma once

#include <cstdint>

#include "frame/gui/controls/utextdisplay.h"

class UTextEdit;

// Reference counted like every view; its three children are owned through the view tree. Main
// thread.
class URationalValueBox : public UTextDisplay {
    OX_CLASS(URationalValueBox, UTextDisplay)
public:
    static constexpr int32_t kNumeratorTag = 6, kDenominatorTag = 7;

    URationalValueBox() = default;
    // Without a value, a fraction 1/1 of its own.
    URationalValueBox(const URect& rect, int32_t style, const char* name, UValue* value);
    URationalValueBox(const URationalValueBox& other) = default;

    // The fraction's changes reach the up-down pairs; a pair's click becomes one user change of
    // the fraction.
    void update(CmObject* sender, int32_t code) override;
    bool initialize() override;
    bool draw(const URect& update) override { return UView::draw(update); }
    bool redraw(const URect&) override { return true; }
    void setFont(const UFont& font) override;
    void setAlignment(int32_t alignment) override;
    void setBrush(const UBrush& brush) override;
    void setStyle(int32_t style) override;

    UValue* getNumeratorValue() const;
    UValue* getDenominatorValue() const;
    void setNumeratorValue(UValue* value);
    void setDenominatorValue(UValue* value);
    UTextEdit* getTextField() const { return textField_; }
    UControl* getNumeratorBox() const { return numeratorBox_; }
    UControl* getDenominatorBox() const { return denominatorBox_; }

private:
    UTextEdit* textField_ = nullptr;
    UControl* numeratorBox_ = nullptr;
    UControl* denominatorBox_ = nullptr;
};
