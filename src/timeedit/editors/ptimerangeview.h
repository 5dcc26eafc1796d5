// PRangeSelectionView, the strip of fields that shows a range selection's start, end and length and,
// with a row scale, its first and last row as numbers, and applies what the user types.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/uview.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/uinverseintvalue.h"
#include "transport/tdifftimevalue.h"
#include "transport/ttimevalue.h"


// Made by PRangeSelection::createView for an editor's info line, which owns it. Retains its
// selection and is one of the selection's listeners; depends on the owner view's time scale while
// attached. Holds one reference on each of its values (the controls hold their own). Main thread.
class PRangeSelectionView : public UView {
    OX_CLASS(PRangeSelectionView, UView)
public:
    static constexpr int32_t kTimeFieldWidth = 90;
    static constexpr int32_t kRowFieldWidth = 40;

    PRangeSelectionView();
    // offset: added to the selection's times for display, taken off typed times.
    PRangeSelectionView(const URect& rect, PRangeSelection* selection, double offset);
    ~PRangeSelectionView() override;

    bool draw(const URect& update) override;
    // Values typed by the user, the time scale's display format and the selection's changes.
    void update(CmObject* sender, int32_t code) override;
    void attached(UView* parent) override;
    void removed(UView* parent) override;

    PRangeSelection* getSelection() const { return selection_.get(); }
    TTimeValue* getStartValue() const { return startValue_.get(); }
    TTimeValue* getEndValue() const { return endValue_.get(); }
    TDiffTimeValue* getLengthValue() const { return lengthValue_.get(); }
    // Null when the selection has no row scale.
    UInverseIntValue* getFirstRowValue() const { return firstRowValue_.get(); }
    UInverseIntValue* getLastRowValue() const { return lastRowValue_.get(); }
    double getOffset() const { return offset_; }

private:
    void buildControls();
    void showSelection();
    void applyTyped(CmObject* value);
    // A time of the selection's domain shifted by the display offset (sign +1 or -1).
    TTime shifted(const TTime& time, double sign) const;
    void stopFollowingScale();

    FRef<TTimeValue> startValue_;
    FRef<TTimeValue> endValue_;
    FRef<TDiffTimeValue> lengthValue_;
    double offset_ = 0.0;
    FRef<UInverseIntValue> firstRowValue_;
    FRef<UInverseIntValue> lastRowValue_;
    FRef<PRangeSelection> selection_;
    CmObject* followedScale_ = nullptr; // the owner view's time scale while attached; not counted
};
