// PRangeSelectionView, the info line's row for a range selection: its start, end and length,
// measured from an origin, each under its label.
#pragma once

#include <cstdint>

#include "frame/base/fref.h"
#include "frame/gui/core/uview.h"

class PRangeSelection;

// Made by the range selection for the info line, which owns it. Retains the range selection and
// listens to it; redraws when it changes. Main thread.
class PRangeSelectionView : public UView {
    OX_ABSTRACT_CLASS(PRangeSelectionView, UView)
public:
    // `origin`: the time, in the selection's own domain, that the times are counted from.
    PRangeSelectionView(const URect& rect, PRangeSelection* selection, double origin);
    PRangeSelectionView(const PRangeSelectionView&) = delete;
    PRangeSelectionView& operator=(const PRangeSelectionView&) = delete;
    ~PRangeSelectionView() override;

    bool draw(const URect& update) override;
    void update(CmObject* sender, int32_t code) override;

    PRangeSelection* getRangeSelection() const { return selection_.get(); }
    double getOrigin() const { return origin_; }

private:
    FRef<PRangeSelection> selection_;
    double origin_;
};
