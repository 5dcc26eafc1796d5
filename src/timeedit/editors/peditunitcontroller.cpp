// PEditUnitController: the time-related parts of an edited group of an editor window, and the
// unit's time views kept in step with its controller.
#include "timeedit/editors/peditunitcontroller.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/uview.h"
#include "timeedit/editors/planecontrolview.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimeview.h"

OX_REGISTER_CLASS(PEditUnitController, 0)

void PEditUnitController::update(CmObject* sender, int32_t code)
{
    if (!fCast<PTimeScale>(sender)) {
        GEditUnitController::update(sender, code);
        return;
    }
    for (int32_t v = 0; v < countViews(); ++v)
        if (auto* view = fCast<PTimeView>(getView(v))) {
            view->update(sender, code);
            view->invalidate();
        }
}

int32_t PEditUnitController::handleMessage(FMessage& message)
{
    if (message.isName("Editor Broadcast"))
        return 2;
    return GEditUnitController::handleMessage(message);
}

void PEditUnitController::updateTitle(bool active)
{
    GEditUnitController::updateTitle(active);
    if (auto* lane = fCast<PLaneControlView>(laneControl_))
        lane->setActive(active);
    if (auto* focus = fCast<PTimeView>(getFocusView()))
        focus->selectionChanged();
}

bool PEditUnitController::addView(GViewer* viewer)
{
    const bool added = GEditUnitController::addView(viewer);
    auto* view = fCast<PTimeView>(viewer);
    auto* controller = fCast<PTimeEditController>(getController());
    if (view && controller) {
        view->sizeToTimeRange();
        view->setCursorPosition(controller->getCursorX(), false);
        view->setSecondCursorPosition(controller->getTimeValueX(), false);
        view->setCursorVisible(true);
    }
    return added;
}

bool PEditUnitController::getRangeStart(TTime& out)
{
    out = TTime(out.getDomain(), 0.0);
    return false;
}

bool PEditUnitController::getRangeEnd(TTime& out)
{
    out = TTime(out.getDomain(), 10.0);
    return false;
}

UView* PEditUnitController::createEventViewer(const URect&, int32_t, int32_t) { return nullptr; }

UView* PEditUnitController::createLaneControlView(const URect& rect) { return new PLaneControlView(rect, this); }

UView* PEditUnitController::createOverview(const URect&, bool&) { return nullptr; }

bool PEditUnitController::installTools(GToolGroup*) { return false; }

void PEditUnitController::updateTimeViews(bool notify, int32_t cursorX, int32_t secondX)
{
    for (int32_t v = 0; v < countViews(); ++v) {
        auto* view = fCast<PTimeView>(getView(v));
        if (!view || !view->sizeToTimeRange())
            continue;
        view->setCursorPosition(cursorX, false);
        view->setSecondCursorPosition(secondX, false);
        if (notify)
            view->invalidate();
    }
}

void PEditUnitController::syncTimeViews(bool redraw)
{
    if (auto* controller = fCast<PTimeEditController>(getController()))
        updateTimeViews(redraw, controller->getCursorX(), controller->getTimeValueX());
}

void PEditUnitController::setSecondCursorsVisible(bool show)
{
    for (int32_t v = 0; v < countViews(); ++v)
        if (auto* view = fCast<PTimeView>(getView(v)))
            view->setSecondCursorVisible(show);
}

void PEditUnitController::setCursorPositions(int32_t x, bool redraw)
{
    for (int32_t v = 0; v < countViews(); ++v)
        if (auto* view = fCast<PTimeView>(getView(v)))
            view->setCursorPosition(x, redraw);
}

void PEditUnitController::setSecondCursorPositions(int32_t x, bool redraw)
{
    for (int32_t v = 0; v < countViews(); ++v)
        if (auto* view = fCast<PTimeView>(getView(v)))
            view->setSecondCursorPosition(x, redraw);
}
