// UToolTipCollection: the one manager that decides which view's tooltip shows and asks the view's
// window to show or hide it.
#pragma once

#include "frame/base/cmobject.h"
#include "frame/gui/core/uctrler.h"

class UTooltipControl;
class UView;

// One instance made at static initialisation and installed as the controller's tooltip tracker; it
// lives until exit. The current view is not retained: views leave it (forgetView) before they go.
// For windows without a tooltip control of their own it makes one while a tip shows. Main thread.
class UToolTipCollection : public FShared, public UTooltipTracker {
    OX_CLASS(UToolTipCollection, FShared)
public:
    UToolTipCollection() = default;
    UToolTipCollection(const UToolTipCollection& other) : FShared(other), UTooltipTracker(other), current_(other.current_) {}
    ~UToolTipCollection() override;

    static UToolTipCollection& get();

    // Shows the tooltip of the view under the point (window coordinates) when that changes anything.
    bool enterView(UView* window, const UPoint& where);
    bool hide();
    void forgetView(UView* view) override;
    // The deepest visible view under the point (the view's coordinates) that has a tooltip; never
    // the starting view itself.
    static UView* findTooltipView(UView* view, const UPoint& where);

    UView* getCurrentView() const { return current_; }
    // The control that shows the current tooltip, or null.
    UTooltipControl* getShownControl() const;

    // Handles no message.
    int32_t handleMessage(FMessage&) override { return 0; }

private:
    // What the controller's mouse tracking tells.
    void mouseOverWindow(UView* window, const UPoint& where) override { enterView(window, where); }
    void hideTooltip() override { hide(); }
    UTooltipControl* controlFor(UView* window);

    UView* current_ = nullptr;
    UTooltipControl* ownControl_ = nullptr; // while it shows a tip of a window without its own
};
