// UDialog: a non-modal tool dialog among the document windows, with the dialog scheme and background,
// a tooltip control for its views, and unanswered messages passed on to its owner window.
#pragma once

#include <cstdint>

#include "frame/gui/core/udocwindow.h"

class UTooltipControl;

// Made with one reference that it hands to itself (released by close). Lives in the desktop's
// normal plane like the document windows whose window kind it shares. Owns its tooltip control.
// Main thread.
class UDialog : public UDocWindow {
    OX_CLASS(UDialog, UDocWindow)
public:
    static constexpr int32_t kDialogStyle = 0x40000;

    UDialog() = default;
    // Unless the style has 0x20000 the background is brush 14 of the dialog scheme.
    UDialog(const URect& rect, int32_t style, const char* name);
    UDialog(const UDialog& other) : UDocWindow(other) {}
    ~UDialog() override;

    // The window's own answer first; an unanswered one goes to an owner window that is not the
    // desktop.
    int32_t handleMessage(FMessage& message) override;
    UScheme* getScheme() override;
    // Comes to the front of the normal plane (when it is not there) and takes the focus.
    bool onActivate() override;
    bool onDeactivate() override { return true; }

    UTooltipControl* getTooltipControl() const { return tooltip_; }

private:
    UTooltipControl* tooltip_ = nullptr;
};
