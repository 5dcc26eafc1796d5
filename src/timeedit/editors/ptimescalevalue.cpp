// PTimeScaleValue: the zoom slider's curve and the zoom gesture bracket.
#include "timeedit/editors/ptimescalevalue.h"

#include <algorithm>
#include <cmath>

#include "frame/base/fclass.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"

OX_REGISTER_CLASS(PTimeScaleValue, 0)

double PTimeScaleValue::curveExponent()
{
    static const double k = std::log(1.0 / 35.0) / std::log(0.5);
    return k;
}

double PTimeScaleValue::zoomAt(double position, double minZoom, double maxZoom)
{
    const double p = std::clamp(position, 0.0, 1.0);
    return minZoom + std::pow(1.0 - p, curveExponent()) * (maxZoom - minZoom);
}

double PTimeScaleValue::positionOf(double zoom, double minZoom, double maxZoom)
{
    if (!(maxZoom > minZoom))
        return 1.0;
    const double share = std::clamp((zoom - minZoom) / (maxZoom - minZoom), 0.0, 1.0);
    return 1.0 - std::pow(share, 1.0 / curveExponent());
}

void PTimeScaleValue::beginEdit()
{
    if (scale_ && scale_->getController())
        scale_->getController()->setZooming(true);
    UIntValue::beginEdit();
}

void PTimeScaleValue::endEdit()
{
    if (scale_ && scale_->getController())
        scale_->getController()->setZooming(false);
    UIntValue::endEdit();
}
