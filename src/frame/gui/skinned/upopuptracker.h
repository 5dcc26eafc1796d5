// UPopupTracker: shows a view (usually a list) in a popup at a screen point and tracks the mouse
// modally until the user picks a cell, scrolling the list while the mouse is held above or below it;
// UMatrixPopupTracker does it for matrix views.
#pragma once

#include <cstdint>

#include "frame/gui/core/upoint.h"

class UMatrixView;
class UView;

// A plain object of the caller's, for one popup; the view is not retained (the popup takes it as a
// child for the tracking and hands it back). Main thread: tracking runs a nested loop.
class UPopupTracker {
public:
    explicit UPopupTracker(UView* view) : view_(view) {}
    virtual ~UPopupTracker() = default;

    // The cell under a point of the view; false when there is none.
    virtual bool findCell(const UPoint& where, int32_t& row, int32_t& column) = 0;
    virtual void highlightCell(int32_t row, int32_t column, bool on) = 0;

    // True when the user chose a cell; row and column are written only then. Ends with false on
    // Escape, when the program loses activation, on a press outside the popup and on a release
    // outside once a cell had been highlighted.
    bool track(const UPoint& screen, int32_t& row, int32_t& column);

protected:
    UView* view_;
};

// Cells of a matrix view: the row under the point is selected while highlighted.
class UMatrixPopupTracker : public UPopupTracker {
public:
    explicit UMatrixPopupTracker(UMatrixView* view);

    bool findCell(const UPoint& where, int32_t& row, int32_t& column) override;
    void highlightCell(int32_t row, int32_t column, bool on) override;

private:
    UMatrixView* matrix_;
};
