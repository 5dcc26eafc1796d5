// UPlugDialog: the modal dialog a plug-in runs through the host: the view built from its description
// with OK and Cancel below, the answer left in the caller's flag.
#pragma once

#include <cstdint>

#include "frame/gui/core/umodaldialog.h"

// Made, run and released by the host's dialog service; the flag belongs to the caller and outlives
// the dialog. Main thread.
class UPlugDialog : public UModalDialog {
    OX_CLASS(UPlugDialog, UModalDialog)
public:
    UPlugDialog() = default;
    // Takes over the caller's reference to the view, which is placed a margin from the corner; the
    // client area fits the view, the margins and the button area. The help topic may be null.
    UPlugDialog(UView* view, bool* result, const char* helpTopic);
    UPlugDialog(const UPlugDialog& other) = default;

    // OK (tag 1) stores true, Cancel (tag -1) false; either closes the dialog.
    void update(CmObject* sender, int32_t code) override;

private:
    bool* result_ = nullptr;
};
