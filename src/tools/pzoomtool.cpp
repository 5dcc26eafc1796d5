// The zoom tool: zooming by clicks around a time and to a dragged range, and going back.
#include "tools/pzoomtool.h"

#include <algorithm>

#include "frame/base/fclass.h"
#include "frame/base/fcast.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/edit/gmanipulator.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "timeedit/ptimeeditcontroller.h"
#include "timeedit/ptimescale.h"
#include "timeedit/ptimeview.h"

OX_REGISTER_CLASS(PZoomTool, 0)

namespace {

UTranslatableString kZoom("Zoom");
constexpr int32_t kMinimumDrag = 5;

PTimeEditController* controllerOf(GViewer* viewer)
{
    return viewer ? fCast<PTimeEditController>(viewer->getEditController()) : nullptr;
}

} // namespace

GManipulator* PZoomTool::createManipulator(GViewer* viewer, const UPoint& where)
{
    if (!fCast<PTimeView>(viewer))
        return nullptr;
    PTimeEditController* controller = controllerOf(viewer);
    UController* ui = UController::get();
    if (ui && ui->detectDrag()) {
        TTime start;
        TTime end;
        if (controller && controller->getVisibleRange(start, end))
            controller->setZoomUndoRange(start, end);
        return new GSelectManipulator(viewer, where, viewer->getSelection());
    }
    if (!controller || !controller->getTimeScale())
        return nullptr;
    TTime time(controller->getTimeScale()->getDisplayDomain(), 0.0);
    controller->getTimeScale()->xToTime(where.x, time);
    const int32_t held = ui ? ui->getModifiers() : 0;
    if (held == 4 || (held == 0 && ui && ui->detectDoubleClick())) {
        TTime start;
        TTime end;
        CmObject* undo = nullptr;
        if (controller->isZoomUndoSet() && controller->getZoomUndo(start, end, undo))
            controller->zoomToRange(start, end, true, false);
        else
            controller->zoomBy(time, 2.0f, true, true);
        controller->setZoomUndo(false);
        return new GNullManipulator(true);
    }
    controller->setZoomUndo(false);
    controller->zoomBy(time, held == 2 ? 2.0f : 0.5f, true, true);
    return new GNullManipulator(true);
}

bool PZoomTool::endManipulation(GManipulator* manipulator)
{
    auto* band = fCast<GSelectManipulator>(manipulator);
    if (!band)
        return manipulator && manipulator->finish();
    PTimeEditController* controller = controllerOf(band->getViewer());
    if (!controller || !controller->getTimeScale())
        return false;
    URect rect;
    band->getRect(rect);
    rect.left = std::max(rect.left, 0);
    if (rect.getWidth() < kMinimumDrag)
        rect.right = rect.left + kMinimumDrag;
    const TTimeDomain& domain = controller->getTimeScale()->getDisplayDomain();
    TTime start(domain, 0.0);
    TTime end(domain, 0.0);
    controller->getTimeScale()->xToTime(rect.left, start);
    controller->getTimeScale()->xToTime(rect.right, end);
    controller->zoomToRange(start, end, true, false);
    controller->setZoomUndo(true);
    return true;
}

UCursor* PZoomTool::getCursor(const UPoint&) { return UCursor::get(15); }

UBitmap* PZoomTool::getIcon() { return gToolBitmap("bmZoomTool"); }

const char* PZoomTool::getTitle() { return kZoom.getText(); }
