// PEditUnitController: the time-related parts of an edited group of an editor window.
#include "timeedit/peditunitcontroller.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/gui/core/uview.h"
#include "timeedit/ptimeview.h"

OX_REGISTER_CLASS(PEditUnitController, 0)

bool PEditUnitController::getRangeStart(TTime&) { return false; }

bool PEditUnitController::getRangeEnd(TTime&) { return false; }

UView* PEditUnitController::createEventViewer(const URect&, int32_t, int32_t) { return nullptr; }

UView* PEditUnitController::createLaneControlView(const URect& rect) { return new UView(rect, "Lane Control"); }

UView* PEditUnitController::createOverview(const URect&, bool&) { return nullptr; }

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

void PEditUnitController::setCursorPosition(int32_t x)
{
    for (int32_t v = 0; v < countViews(); ++v)
        if (auto* view = fCast<PTimeView>(getView(v)))
            view->setCursorPosition(x, true);
}

void PEditUnitController::setSecondCursorPosition(int32_t x, bool redraw)
{
    for (int32_t v = 0; v < countViews(); ++v)
        if (auto* view = fCast<PTimeView>(getView(v)))
            view->setSecondCursorPosition(x, redraw);
}

void PEditUnitController::applyInsets(int32_t, int32_t) {}
