// PTimeEditController's time geometry over time: the edit range from the units, the song-position
// cursor paging or staying centred while the transport plays, the second cursor, and the full redraw
// that waits for a pause after zooming.
#include <algorithm>

#include "frame/base/fcast.h"
#include "frame/graphed/edit/geditunit.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/core/uwindow.h"
#include "frame/values/uscrollvalue.h"
#include "timeedit/editors/peditunitcontroller.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimeview.h"
#include "transport/ttimevalue.h"
#include "transport/ttransportdevice.h"

int32_t PTimeEditController::lastZoomTicks_ = 0;

namespace {

// The distance from the edge at which paging starts: a tenth of the visible width less one pixel.
int32_t pageMargin(int32_t left, int32_t right) { return (right - left) / 10 - 1; }

void paintWindowOf(GEditUnitController* unit)
{
    if (UWindow* window = unit ? fCast<UWindow>(unit->getWindow()) : nullptr)
        window->paint(false);
}

} // namespace

bool PTimeEditController::isTransportEditStopped() const
{
    TTransportDevice* device = TTransportDevice::get();
    return device && device->isEditMode() && device->isStopped();
}

int32_t PTimeEditController::getTicksNow() const { return UController::getTicks(); }

void PTimeEditController::noteZoomDone() { lastZoomTicks_ = getTicksNow(); }

void PTimeEditController::scrollToX(int32_t x)
{
    x = std::max(x, 0);
    if (scrollView_ && scrollView_->getHorizontalScrollValue() != scrollValue_.get())
        scrollView_->setHorizontalPosition(x);
    else
        scrollValue_->setUserValue(x);
}

void PTimeEditController::placeCursors(int32_t x, bool redraw)
{
    for (int32_t u = 0; u < countUnits(); ++u) {
        GEditUnitController* unit = getUnit(u);
        if (auto* timeUnit = fCast<PEditUnitController>(unit)) {
            timeUnit->setCursorPosition(x);
            continue;
        }
        for (int32_t v = 0; unit && v < unit->countViews(); ++v)
            if (auto* view = fCast<PTimeView>(unit->getView(v)))
                view->setCursorPosition(x, redraw);
    }
}

void PTimeEditController::placeSecondCursors(int32_t x, bool redraw)
{
    for (int32_t u = 0; u < countUnits(); ++u) {
        GEditUnitController* unit = getUnit(u);
        if (auto* timeUnit = fCast<PEditUnitController>(unit)) {
            timeUnit->setSecondCursorPosition(x, redraw && isTimeValueEnabled());
            continue;
        }
        for (int32_t v = 0; unit && v < unit->countViews(); ++v)
            if (auto* view = fCast<PTimeView>(unit->getView(v)))
                view->setSecondCursorPosition(x, redraw && isTimeValueEnabled());
    }
}

void PTimeEditController::updateScaleRange()
{
    if (!timeScale_)
        return;
    TTime start(TTimeDomain::seconds(), 86400.0);
    TTime end(TTimeDomain::seconds(), 0.0);
    bool timeUnits = false;
    for (int32_t u = 0; u < countUnits(); ++u) {
        auto* unit = fCast<PEditUnitController>(getUnit(u));
        if (!unit)
            continue;
        timeUnits = true;
        TTime time;
        if (unit->getRangeStart(time) && time.isBefore(start))
            start = time;
        if (unit->getRangeEnd(time) && time.isAfter(end))
            end = time;
    }
    // Plain units give no range: the scale keeps the one it was given.
    if (timeUnits) {
        timeScale_->setStart(start);
        timeScale_->setEnd(end);
    }
    timeScale_->timeToX(cursor_, cursorX_);
    timeScale_->timeToX(getTimeValueTime(), timeValueX_);
}

void PTimeEditController::fillVisibleArea()
{
    if (!scrollView_ || !timeScale_ || !scrollView_->getClient())
        return;
    URect area;
    scrollView_->getVisibleArea(area);
    if (scrollView_->getClient()->getSize().getWidth() < area.getWidth())
        zoomToRange(timeScale_->getStart(), timeScale_->getEnd(), true, false);
}

void PTimeEditController::setZooming(bool on)
{
    const bool redrawDue = (stateFlags_ & kRedrawPendingZooming) && !on && (stateFlags_ & kZooming);
    setStateFlag(kZooming, on);
    if (on)
        lastZoomTicks_ = getTicksNow();
    if (redrawDue) {
        setStateFlag(kRedrawPendingZooming, false);
        for (int32_t u = 0; u < countUnits(); ++u)
            getUnit(u)->invalidateViews();
        paintWindowOf(countUnits() > 0 ? getUnit(0) : nullptr);
    }
}

void PTimeEditController::onIdle()
{
    const int32_t now = getTicksNow();
    if ((stateFlags_ & kZooming) && (stateFlags_ & kRedrawPendingZooming)) {
        if (now - lastZoomTicks_ > 300) {
            setStateFlag(kRedrawPendingZooming, false);
            for (int32_t u = 0; u < countUnits(); ++u)
                getUnit(u)->invalidateViews();
            setStateFlag(kZooming, false); // the views draw fully
            paintWindowOf(countUnits() > 0 ? getUnit(0) : nullptr);
            setStateFlag(kZooming, true);
            lastZoomTicks_ = now;
        }
    } else if ((stateFlags_ & kRedrawPending) && now - lastZoomTicks_ > 200) {
        setStateFlag(kRedrawPending, false);
        for (int32_t u = 0; u < countUnits(); ++u)
            getUnit(u)->invalidateViews();
        paintWindowOf(countUnits() > 0 ? getUnit(0) : nullptr);
    }
}

void PTimeEditController::setPosition(const TTime& time)
{
    if (!timeScale_)
        return;
    int32_t x = 0;
    timeScale_->timeToX(time, x);
    if (x == cursorX_)
        return;
    cursor_ = time;
    const bool hasWindow = getWindow() != nullptr;
    if (stateFlags_ & (kManipulating | kJustRestored)) {
        if ((stateFlags_ & kJustRestored) || isTransportEditStopped())
            placeCursors(x, hasWindow);
        cursorX_ = x;
        return;
    }
    const bool forceShow = (stateFlags_ & kForceShow) != 0;
    const bool follow = (autoScroll_->getValue() != 0 && !(stateFlags_ & kAutoScrollParked)) || forceShow;
    placeCursors(x, hasWindow);
    const int32_t previous = cursorX_;
    cursorX_ = x;
    if (!follow || !scrollView_)
        return;
    URect area;
    scrollView_->getVisibleArea(area);
    const int32_t left = scrollView_->getHorizontalPosition();
    const int32_t right = left + area.getWidth();
    if (isStationaryCursors() && !forceShow) {
        scrollToX(x - area.getWidth() / 2);
        return;
    }
    const int32_t margin = forceShow ? 0 : pageMargin(left, right);
    if (!((left > 0 && x < left) || x > right - margin))
        return;
    if (forceShow) {
        if (UView* client = scrollView_->getClient())
            client->makePointVisible(UPoint(x, area.top));
        return;
    }
    scrollToX(x - previous < 1 ? left + x + margin - right : x - margin);
}

void PTimeEditController::moveTimeValueCursor(const TTime& time)
{
    if (!timeScale_)
        return;
    int32_t x = 0;
    timeScale_->timeToX(time, x);
    if (x == timeValueX_)
        return;
    timeValue_->setTime(time);
    if (scrollView_) {
        URect area;
        scrollView_->getVisibleArea(area);
        const int32_t left = scrollView_->getHorizontalPosition();
        if ((left > 0 && x < left) || x > left + area.getWidth())
            if (UView* client = scrollView_->getClient())
                client->makePointVisible(UPoint(x, area.top));
    }
    placeSecondCursors(x, true);
    timeValueX_ = x;
}

// A user change of the second cursor: pages the view like the song position and moves the cursors.
void PTimeEditController::timeValueChanged()
{
    const bool enabled = isTimeValueEnabled();
    const int32_t previous = timeValueX_;
    updateScaleRange();
    const int32_t x = timeValueX_;
    if (enabled && scrollView_) {
        URect area;
        scrollView_->getVisibleArea(area);
        const int32_t left = scrollView_->getHorizontalPosition();
        const int32_t right = left + area.getWidth();
        const int32_t margin = pageMargin(left, right);
        if ((left > 0 && x < left) || x > right - margin)
            scrollToX(x - previous < 1 ? margin + x + left - right : x - margin);
    }
    placeSecondCursors(x, true);
}

bool PTimeEditController::getZoomUndo(TTime& start, TTime& end, CmObject*& object) const
{
    start = zoomUndoStart_;
    end = zoomUndoEnd_;
    object = zoomUndoObject_.get();
    return true;
}

void PTimeEditController::setZoomUndoRange(const TTime& start, const TTime& end)
{
    zoomUndoStart_ = start;
    zoomUndoEnd_ = end;
}

void PTimeEditController::setZoomUndoObject(CmObject* object) { zoomUndoObject_ = FRef<CmObject>::retain(object); }

bool PTimeEditController::setTransportDetached(bool detached)
{
    if (isDetached() == detached)
        return false;
    setStateFlag(kDetached, detached);
    TTransportDevice* device = TTransportDevice::get();
    if (!device)
        return true;
    if (detached) {
        device->removeLocateClient(this);
    } else {
        device->addLocateClient(this);
        --cursorX_;
        setPosition(device->getRunningTime());
    }
    return true;
}
