// PMultiLineManipulator: drags several parallel rubber lines, one in the viewer and one in each
// added view, and ends as the line manipulator's ("Edit", "LineManipulation").
#pragma once

#include <vector>

#include "frame/graphed/edit/gsizemanipulator.h"

class UView;

// The added views are not retained. Main thread.
class PMultiLineManipulator : public GLineManipulator {
    OX_CLASS(PMultiLineManipulator, GLineManipulator)
public:
    PMultiLineManipulator() = default;
    PMultiLineManipulator(GViewer* viewer, const UPoint& point) : GLineManipulator(viewer, point) {}

    void addLine(UView* view, const UPoint& start);
    bool track() override;
    // Where the line in added view i ends for a main end point.
    UPoint getLineEnd(int32_t index, const UPoint& end) const;

private:
    std::vector<UView*> views_;
    std::vector<UPoint> starts_;
};
