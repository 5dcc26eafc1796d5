// PTimeScaleView: options and locator values, hover, and the mouse: locating and scrubbing,
// locator and cycle drags, and zooming with Shift.
#include "timeedit/editors/ptimescaleview.h"

#include <algorithm>
#include <cstdlib>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/unestedloop.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "transport/tgtransport.h"
#include "transport/transportdevice.h"
#include "transport/ttimevalue.h"
#include "transport/ttransportdevice.h"

namespace {

constexpr int32_t kTimeScaleViewShift = 1;
constexpr int32_t kAlt = 2;
constexpr int32_t kTimeScaleViewCtrl = 4;

TTime timeScaleViewSeconds(double value) { return TTime(TTimeDomain::seconds(), value); }

} // namespace

OX_REGISTER_CLASS(PTimeScaleView, 0)

PTimeScaleView::PTimeScaleView(const URect& rect, uint32_t options) : PTimeView(rect, nullptr)
{
    setGridLevel(0);
    setOptions(options);
    setViewerFlag(kClickKeepsCursor, true);
}

PTimeScaleView::~PTimeScaleView() { setOptions(0); }

void PTimeScaleView::setOptions(uint32_t options)
{
    if (!(options & kShowsCycle)) {
        setLocatorValues(nullptr, nullptr);
    } else if (!left_ && !right_) {
        if (TransportDevice* device = TransportDevice::get())
            setLocatorValues(fCast<TTimeValue>(device->getParameter(TransportDevice::kLeftLocatorTag)),
                             fCast<TTimeValue>(device->getParameter(TransportDevice::kRightLocatorTag)));
    }
    // Without both values there is no cycle to show.
    options_ = (left_ && right_) ? options : (options & ~kShowsCycle);
}

void PTimeScaleView::setLocatorValues(TTimeValue* left, TTimeValue* right)
{
    if (left_)
        left_->removeDependent(this);
    if (right_)
        right_->removeDependent(this);
    left_ = FRef<TTimeValue>::retain(left);
    right_ = FRef<TTimeValue>::retain(right);
    if (left_)
        left_->addDependent(this);
    if (right_)
        right_->addDependent(this);
    options_ = (left_ && right_) ? (options_ | kShowsCycle) : (options_ & ~kShowsCycle);
}

void PTimeScaleView::update(CmObject* sender, int32_t code)
{
    if (sender && (sender == left_.get() || sender == right_.get() || sender == dragValue_.get())) {
        invalidate();
        return;
    }
    PTimeView::update(sender, code);
}

int32_t PTimeScaleView::handleMessage(FMessage& message)
{
    // The ruler never performs commands and opens no context menu of its own.
    if (message.getId() == FMessageId::kActionExecute || message.getId() == FMessageId::kActionQueryState)
        return 0;
    if (message.getId() == FMessageId::kContextMenuRequest)
        return -1;
    return PTimeView::handleMessage(message);
}

bool PTimeScaleView::setTimeScale(PTimeScale* scale)
{
    const bool done = PTimeView::setTimeScale(scale);
    if (scale)
        update(scale, 1);
    return done;
}

bool PTimeScaleView::sizeToTimeRange()
{
    PTimeScale* scale = getTimeScale();
    URect visible;
    if (scale && getVisibleRect(visible)) {
        const double w = visible.getWidth();
        const double d = scale->getEnd().getValueIn(scale->getLinearDomain()) -
                         scale->getStart().getValueIn(scale->getLinearDomain());
        // The widest zoom shows the whole range; a wider zoom already in force (one restored from
        // the window's settings) is kept rather than zoomed in on.
        if (w > 0 && d > 0)
            scale->setMaxZoom(std::max(d / w, scale->getZoom()));
    }
    return PTimeView::sizeToTimeRange();
}

bool PTimeScaleView::locatorXs(int32_t& left, int32_t& right) const
{
    const TTimeValue* l = dragging_ == Drag::kLeft ? dragValue_.get() : left_.get();
    const TTimeValue* r = dragging_ == Drag::kRight ? dragValue_.get() : right_.get();
    if (!l || !r || !getTimeScale())
        return false;
    getTimeScale()->timeToX(l->getTime(), left);
    getTimeScale()->timeToX(r->getTime(), right);
    return true;
}

bool PTimeScaleView::onMouseMove(const UPoint& where)
{
    if (!(options_ & kShowsCycle) || !getTimeEditController() || locating_ || !right_)
        return true;
    int32_t xl = 0;
    int32_t xr = 0;
    if (!locatorXs(xl, xr))
        return true;
    const int32_t hh = getHeight() / 2;
    const URect leftArea(xl - 1, 0, xl + hh + 1, hh);
    const URect rightArea(xr - hh - 1, 0, xr + 1, hh);
    const bool inLeft = leftArea.pointInside(where);
    const bool inRight = rightArea.pointInside(where);
    const bool top = where.y < ((inLeft || inRight) ? 2 : 3);
    uint32_t hover = 0;
    if (top)
        hover = kInTopStrip;
    else if ((inLeft && inRight) || ((inLeft || inRight) && xl == xr))
        hover = kOverRightHandle;
    else
        hover = (inLeft ? kOverLeftHandle : 0) | (inRight ? kOverRightHandle : 0);
    hover_ = hover;
    return true;
}

bool PTimeScaleView::onMouseExit(const UPoint&)
{
    hover_ = 0;
    return true;
}

bool PTimeScaleView::isLocatorOfTransport(const TTimeValue* value, int32_t tag) const
{
    TransportDevice* device = TransportDevice::get();
    return device && value && device->getParameter(tag) == value;
}

void PTimeScaleView::zoomStep(int32_t y, int32_t lastY, const TTime& origin)
{
    PTimeEditController* controller = getTimeEditController();
    const float f = float(std::abs(y - lastY)) / 20.0f + 1.0f;
    controller->zoomBy(origin, y < lastY ? f : 1.0f / f, true, false);
}

void PTimeScaleView::zoomDrag(const UPoint& where)
{
    PTimeEditController* controller = getTimeEditController();
    TTime origin;
    xToTime(where.x, origin);
    controller->setZooming(true);
    UNestedLoop& loop = UNestedLoop::get();
    int32_t lastY = where.y;
    const int32_t h = getHeight();
    while ((loop.getMouseButtons() & 1) && loop.flushPaintAndTimers()) {
        UPoint pointer = loop.getMousePosition();
        screenToLocal(pointer);
        if (pointer.y != lastY && (pointer.y < -2 || pointer.y > h)) {
            zoomStep(pointer.y, lastY, origin);
            lastY = pointer.y;
        }
    }
    controller->setZooming(false);
}

void PTimeScaleView::setBothLocators(const TTime& time)
{
    TransportDevice* device = TransportDevice::get();
    if (device && isLocatorOfTransport(left_.get(), TransportDevice::kLeftLocatorTag))
        device->setLocators(time, time, 0);
    else
        left_->setTimeAndReport(time);
}

void PTimeScaleView::commitLocator(Drag drag, const TTime& time)
{
    TransportDevice* device = TransportDevice::get();
    if (drag == Drag::kLeft) {
        if (isLocatorOfTransport(left_.get(), TransportDevice::kLeftLocatorTag)) {
            if (time.getSeconds() != device->getLeftLocator().getSeconds())
                device->setLocators(time, device->getRightLocator(), 0);
        } else {
            left_->setTimeAndReport(time);
        }
    } else if (drag == Drag::kRight) {
        if (isLocatorOfTransport(right_.get(), TransportDevice::kRightLocatorTag)) {
            if (time.getSeconds() != device->getRightLocator().getSeconds())
                device->setLocators(device->getLeftLocator(), time, 0);
        } else {
            right_->setTimeAndReport(time);
        }
    }
}

bool PTimeScaleView::onMouseDown(const UPoint& where)
{
    PTimeEditController* controller = getTimeEditController();
    PTimeScale* scale = getTimeScale();
    UNestedLoop& loop = UNestedLoop::get();
    if (!controller || !scale) {
        // A free-standing ruler: the click drags its own position cursor.
        if (!scale || !hasViewerFlag(kCursorShown))
            return true;
        int32_t x = where.x;
        bool inside = true;
        while ((loop.getMouseButtons() & 1) && loop.flushPaintAndTimers()) {
            UPoint pointer = loop.getMousePosition();
            screenToLocal(pointer);
            x = std::clamp(pointer.x, 0, getWidth());
            inside = pointer.x >= -10 && pointer.x < getWidth() + 10 && pointer.y >= -10 && pointer.y < getHeight() + 10;
        }
        if (inside) {
            setCursorPosition(x, true);
            changed(1);
        }
        return true;
    }
    if (loop.getClickButton() == 4) {
        showFormatMenu(where);
        return true;
    }
    const int32_t m = loop.getModifiers() & (kTimeScaleViewShift | kAlt | kTimeScaleViewCtrl);
    if (locating_ && !(m & (kAlt | kTimeScaleViewCtrl)))
        return false;
    TTransportDevice* transport = TTransportDevice::get();
    if (transport && transport->isRecording() && m != kTimeScaleViewShift)
        return false;
    if (m & kTimeScaleViewShift) {
        zoomDrag(where);
        return true;
    }
    Drag drag = Drag::kNone;
    if ((m & kTimeScaleViewCtrl) && left_) {
        drag = Drag::kLeft;
    } else if ((m & kAlt) && right_) {
        drag = Drag::kRight;
    } else if (left_ && right_) {
        if (hover_ & kInTopStrip) {
            TTime t;
            xToTime(where.x, t);
            snapTime(t, 0, nullptr, 0);
            t = timeScaleViewSeconds(std::clamp(t.getSeconds(), 0.0, std::max(0.0, scale->getEnd().getSeconds())));
            setBothLocators(t);
            drag = Drag::kRight;
        } else if (hover_ & kOverRightHandle) {
            drag = Drag::kRight;
        } else if (hover_ & kOverLeftHandle) {
            drag = Drag::kLeft;
        }
    }
    trackDrag(where, drag, m);
    return true;
}

void PTimeScaleView::trackDrag(const UPoint& where, Drag drag, int32_t modifiers)
{
    PTimeEditController* controller = getTimeEditController();
    PTimeScale* scale = getTimeScale();
    UNestedLoop& loop = UNestedLoop::get();
    TTransportDevice* transport = TTransportDevice::get();
    const bool local = controller->isDetached();
    const bool scrub = !(controller->isTransportRunning() || local);
    if (drag != Drag::kNone) {
        dragValue_ = fAdopt(new TTimeValue(timeScaleViewSeconds((drag == Drag::kLeft ? left_ : right_)->getTime().getSeconds())));
        dragging_ = drag;
    }
    const double end = std::max(0.0, scale->getEnd().getSeconds());
    UPoint last(where.x - 1, where.y);
    int32_t lastY = where.y;
    double lastT = -1.0;
    double located = 0.0;
    bool zooming = false;
    bool first = true;
    const int32_t h = getHeight();
    for (;;) {
        UPoint pointer = first ? where : loop.getMousePosition();
        if (!first)
            screenToLocal(pointer);
        const bool held = first || (loop.getMouseButtons() & 1);
        if (first || pointer.x != last.x || pointer.y != last.y) {
            TTime t;
            xToTime(pointer.x, t);
            if (drag != Drag::kNone)
                snapTime(t, 0, nullptr, 0);
            const double s = std::clamp(t.getSeconds(), 0.0, end);
            if (drag != Drag::kNone) {
                dragValue_->setTime(timeScaleViewSeconds(s));
                if (held) {
                    // A tenth of the visible width ahead of the pointer stays in sight.
                    URect visible;
                    const int32_t step = getVisibleRect(visible) ? visible.getWidth() / 10 : 0;
                    makePointVisible(UPoint(pointer.x + (pointer.x < last.x ? -step : step), 0));
                    invalidate();
                }
            } else if (held) {
                locating_ = true;
                if (s != lastT) {
                    controller->setPosition(timeScaleViewSeconds(s));
                    if (scrub && transport)
                        transport->setRunningTimeDeferred(timeScaleViewSeconds(s));
                }
                located = s;
                lastT = s;
                if (isZoomWhileLocating() && (pointer.y < -2 || pointer.y > h)) {
                    const int32_t d = std::abs(pointer.y - lastY);
                    if (d > 2 || (d > 0 && pointer.y % 2 == 0)) {
                        if (!controller->isZooming()) {
                            controller->setZooming(true);
                            zooming = true;
                        }
                        zoomStep(pointer.y, lastY, timeScaleViewSeconds(s));
                        lastY = pointer.y;
                    }
                }
            }
            last = pointer;
        }
        first = false;
        if (!held || !loop.flushPaintAndTimers())
            break;
    }
    if (drag != Drag::kNone) {
        const TTime t = dragValue_->getTime();
        dragging_ = Drag::kNone;
        dragValue_ = nullptr;
        commitLocator(drag, t);
        invalidate();
    }
    if (locating_ && !local) {
        TTime t = timeScaleViewSeconds(located);
        if (scale->getFlags() & PTimeScale::kGrid)
            snapTime(t, 0, nullptr, 0);
        controller->setPosition(t);
        if (TransportDevice* device = TransportDevice::get())
            device->locateTo(t);
    }
    locating_ = false;
    if (!local) {
        if (TGTransport* engine = TGTransport::get())
            engine->waitForCommands();
        loop.flushPaintAndTimers();
        // A plain double click starts a stopped transport and stops a running one.
        UController* ui = UController::get();
        if (modifiers == 0 && !PTimeEditController::isStationaryCursors() && transport && ui &&
            ui->detectDoubleClick()) {
            if (transport->isRunning())
                transport->stop();
            else
                transport->start();
        }
    }
    if (zooming || controller->isZooming())
        controller->setZooming(false);
}
