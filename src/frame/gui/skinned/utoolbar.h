// UToolBar: the container of an editor window's tool buttons, which can be torn off into a
// floating tool window.
#pragma once

#include "frame/gui/core/uview.h"

class UPanel;

// Reference counted like every view; its parent, or once torn off its panel, holds it. Main thread.
class UToolBar : public UView {
    OX_CLASS(UToolBar, UView)
public:
    UToolBar() = default;
    UToolBar(const UToolBar& other) : UView(other) {}
    UToolBar(const URect& rect, const char* name);

    // The bar draws no frame of its own.
    bool drawFrame(const URect&) override { return true; }

    // Moves the bar into a new panel whose client area starts at the screen point; null when the
    // bar already floats.
    virtual UPanel* tearOff(const UPoint& screenPoint);

    UPanel* getFloatingPanel() const { return panel_; }
    // Puts a floating bar back into a parent view at the given frame; false when it is docked.
    bool dock(UView* parent, const URect& frame);


private:
    UPanel* panel_ = nullptr; // the panel holds its own reference until it closes
};
