// UTooltipControl: the small window that shows one view's tooltip text below the mouse pointer, the
// stand-in for a window's native tooltip control.
#pragma once

#include "frame/base/cmcstring.h"
#include "frame/gui/core/uwindow.h"

// Owned by the window it serves (a UDialog) or by the tooltip collection; closed by its owner
// (closing releases it). Main thread.
class UTooltipControl : public UWindow {
    OX_CLASS(UTooltipControl, UWindow)
public:
    static constexpr int32_t kMargin = 3;

    UTooltipControl();
    UTooltipControl(const UTooltipControl& other) : UWindow(other) {}
    ~UTooltipControl() override;

    // Shows the text for the view just below the pointer.
    void showFor(UView* view, const char* text);
    // Hides the tip when it shows the view's text.
    void hideFor(UView* view);
    UView* getShownView() const { return shownView_; }
    const char* getText() const { return text_.getText(); }

    bool draw(const URect& update) override;
    // A tip never becomes the active window: the window it serves keeps its highlight.
    bool onActivate() override { return true; }

private:
    UView* shownView_ = nullptr; // not retained: the collection forgets views before they go
    CmCString text_;
};
