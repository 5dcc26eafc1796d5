// UImageOptionsDialog: the "Image Options" dialog shown before an image is saved, holding the options
// view of the file's handler and an OK button.
#pragma once

#include "frame/gui/core/umodaldialog.h"

// Made, run and released within one save; it owns the options view it shows. Main thread.
class UImageOptionsDialog : public UModalDialog {
    OX_CLASS(UImageOptionsDialog, UModalDialog)
public:
    UImageOptionsDialog() = default;
    // Takes over the caller's reference to the view.
    explicit UImageOptionsDialog(UView* optionsView);
    UImageOptionsDialog(const UImageOptionsDialog& other) : UModalDialog(other) {}

    // True once OK was pressed; closing the window any other way leaves it false.
    bool isAccepted() const { return accepted_; }
    void update(CmObject* sender, int32_t code) override;

private:
    bool accepted_ = false;
};
