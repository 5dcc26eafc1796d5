// The multi-line drag: every band's end follows the mouse, shifted by its start's distance from
// the main start.
#include "tools/pmultilinemanipulator.h"


#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/graphed/edit/grubberband.h"
#include "frame/graphed/edit/gview.h"

OX_REGISTER_CLASS(PMultiLineManipulator, 0)

void PMultiLineManipulator::addLine(UView* view, const UPoint& start)
{
    if (!view)
        return;
    views_.push_back(view);
    starts_.push_back(start);
}

UPoint PMultiLineManipulator::getLineEnd(int32_t index, const UPoint& end) const
{
    const UPoint& s = starts_.at(size_t(index));
    return UPoint(end.x + s.x - start_.x, end.y + s.y - start_.y);
}

bool PMultiLineManipulator::track()
{
    if (!viewer_)
        return false;
    URect visible;
    viewer_->getVisibleRect(visible);
    manipulate(start_, kManipulationFirst, true);
    std::vector<FRef<GRubberBand>> bands;
    bands.push_back(FRef<GRubberBand>::adopt(
        new GRubberBand(viewer_, URect(start_.x, start_.y, start_.x, start_.y), start_, GRubberBand::kLine)));
    for (size_t i = 0; i < views_.size(); ++i) {
        const UPoint& s = starts_[i];
        bands.push_back(FRef<GRubberBand>::adopt(new GRubberBand(views_[i], URect(s.x, s.y, s.x, s.y), s, GRubberBand::kLine)));
    }
    for (auto& band : bands)
        band->show();
    while (keepTracking()) {
        end_ = mouseNow() + offset_;
        if (!visible.pointInside(end_)) {
            for (auto& band : bands)
                band->hide();
            if (viewer_->makePointVisible(end_))
                viewer_->getVisibleRect(visible);
            for (auto& band : bands)
                band->show();
        }
        keepEndInside(visible);
        bands[0]->trackTo(end_);
        for (size_t i = 1; i < bands.size(); ++i)
            bands[i]->trackTo(getLineEnd(int32_t(i - 1), end_));
        manipulate(end_, kManipulationTracking, true);
    }
    for (auto& band : bands)
        band->hide();
    manipulate(end_, kManipulationLast, true);
    return true;
}
