// MCurveView: drawing an interpolator through its pixel copy, following the source's changes.
#include "engine/curves/editor/mcurveview.h"

#include <algorithm>
#include <cmath>

#include "engine/curves/minterpolator.h"
#include "engine/curves/mpoint.h"
#include "frame/base/fclass.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uoffscreen.h"
#include "frame/gui/core/upoint.h"
#include "frame/gui/core/upolygon.h"

OX_REGISTER_CLASS(MCurveView, 1)

// A curve point from a screen point: the conversion lives with the views, which own screen geometry.
MPoint::MPoint(const UPoint& point) : x(point.x), y(point.y) {}

namespace {

// Screen y of a value; a curve that answers nonsense is kept to a drawable range instead of
// overflowing the pixel type.
int32_t toPixel(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<int32_t>(std::trunc(std::clamp(v, -1.0e6, 1.0e6)));
}

} // namespace

MCurveView::MCurveView(const URect& frame, MInterpolator* source, int32_t backgroundColor, int32_t frameStyle)
    : UView(frame, nullptr), backgroundColor(backgroundColor), frameStyle(frameStyle)
{
    this->source.set(source, this);
    updateClientRect();
    refresh(true);
    curveFlags |= kShowHandles;
}

MCurveView::MCurveView(const MCurveView& other)
    : UView(other), backgroundColor(other.backgroundColor), frameStyle(other.frameStyle), curveFlags(other.curveFlags)
{
    source.set(other.source.getPreset(), this);
    if (other.curve)
        curve = static_cast<MInterpolator*>(other.curve->clone());
}

MCurveView::~MCurveView()
{
    if (curve)
        curve->release();
    curve = nullptr;
    source.set(nullptr, nullptr);
}

MInterpolator* MCurveView::getSource() const { return dynamic_cast<MInterpolator*>(source.getPreset()); }

void MCurveView::refresh(bool reclone)
{
    if (reclone) {
        if (curve)
            curve->release();
        curve = nullptr;
        if (MInterpolator* model = getSource())
            curve = dynamic_cast<MInterpolator*>(model->clone());
    }
    if (!curve)
        return;
    curve->setRanges(0, getWidth(), 0, getHeight());
    curve->recalculate();
}

void MCurveView::redrawNow()
{
    if (isDrawingDeferred()) {
        invalidate();
        return;
    }
    URect area(getWidth(), getHeight());
    {
        UDrawPort port(this, new UOffscreen(this, area), nullptr, 0);
        draw(area);
    } // the port copies the picture out here
}

void MCurveView::update(CmObject* sender, int32_t code)
{
    if (!sender || sender != source.getPreset())
        return;
    (void)code;
    refresh(true);
    if (isAttached())
        redrawNow();
    changed(1);
}

void MCurveView::sizeChanged(const URect& oldClientRect)
{
    UView::sizeChanged(oldClientRect);
    updateClientRect();
    if (getWidth() != oldClientRect.getWidth() || getHeight() != oldClientRect.getHeight())
        refresh(false);
}

void MCurveView::updateClientRect()
{
    const int32_t w = getSize().getWidth();
    const int32_t h = getSize().getHeight();
    if (frameStyle != 0 && frameStyle != 1)
        setClientRect(URect(2, 2, w - 2, h - 2));
    else
        setClientRect(URect(0, 0, w, h));
}

bool MCurveView::drawFrame(const URect& update)
{
    (void)update;
    if (frameStyle == 0 || frameStyle == 1)
        return true;
    UDrawPort port(this);
    port.enterFrame();
    // A sunken two-pixel border: dark outer ring, lighter inner ring.
    const URect outer(0, 0, getSize().getWidth(), getSize().getHeight());
    URect inner(outer);
    inner.inset(1);
    port.setPen(UPen(0));
    port.frameRect(outer);
    port.setPen(UPen(8));
    port.frameRect(inner);
    return true;
}

bool MCurveView::draw(const URect& update)
{
    (void)update;
    UDrawPort port(this);
    port.leaveFrame();
    const int32_t w = getWidth();
    const int32_t h = getHeight();
    const URect all(0, 0, w, h);
    port.setBrush(backgroundColor);
    port.fillRect(all);
    if (frameStyle == 1) {
        port.setPen(0);
        port.frameRect(all);
    }
    port.setPen(UPen(0));
    if (!curve || w <= 0)
        return true;

    UPolygon line(w);
    line.moveTo(UPoint(0, toPixel(h - curve->getValue(0))));
    for (int32_t i = 1; i < w; ++i)
        line.lineTo(UPoint(i, toPixel(h - curve->getValue(i))));
    port.drawPolyline(line);

    if (curveFlags & kShowHandles) {
        port.setBrush(backgroundColor == 0 ? 1 : 0);
        const int32_t count = curve->getPointCount();
        const bool ends = (curveFlags & kShowEndPoints) != 0;
        for (int32_t i = ends ? 0 : 1; i < (ends ? count : count - 1); ++i) {
            const MPoint* p = curve->getPoint(i);
            const int32_t x = toPixel(p->x);
            const int32_t y = toPixel(h - p->y);
            port.fillEllipse(URect(x - 3, y - 3, x + 3, y + 3));
        }
    }
    return true;
}
