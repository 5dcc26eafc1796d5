// The zoom tool: zooming by clicks around a time and to a dragged range, and going back.
#include "tools/pzoomtool.h"

#include <algorithm>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/commands/gcommand.h"
#include "frame/graphed/edit/gmanipulator.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/uwindow.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimeview.h"
#include "timeedit/rows/ptrackviewlist.h"

OX_REGISTER_CLASS(PZoomTool, 0)

namespace {

UTranslatableString kZoom("Zoom");
constexpr int32_t kMinimumDrag = 5;

PTimeEditController* controllerOf(GViewer* viewer)
{
    return viewer ? fCast<PTimeEditController>(viewer->getEditController()) : nullptr;
}

// Holds the window's drawing while a zoom changes the view in several steps, then paints it once.
class DeferredDrawing {
public:
    explicit DeferredDrawing(GViewer* viewer) : window_(viewer ? fCast<UWindow>(viewer->getWindow()) : nullptr)
    {
        if (window_)
            window_->setDeferDrawing(true);
    }
    ~DeferredDrawing()
    {
        if (window_) {
            window_->setDeferDrawing(false);
            (void)window_->paint(true);
        }
    }
    DeferredDrawing(const DeferredDrawing&) = delete;
    DeferredDrawing& operator=(const DeferredDrawing&) = delete;

private:
    UWindow* window_;
};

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
    (void)controller->getTimeScale()->xToTime(where.x, time);
    const int32_t held = ui ? ui->getModifiers() : 0;
    if (held == 4 || (held == 0 && ui && ui->detectDoubleClick())) {
        DeferredDrawing deferred(viewer);
        goBack(viewer, *controller, time);
        return new GNullManipulator(true);
    }
    controller->setZoomUndo(false);
    if (held == 1 && fCast<PTrackViewList>(viewer)) {
        DeferredDrawing deferred(viewer);
        for (const char* name : {"Zoom Tracks Full", "Zoom Full"}) {
            GCommand command("Zoom", name, UKeyCode());
            (void)command.execute(0);
        }
    } else {
        (void)controller->zoomBy(time, held == 2 ? 2.0f : 0.5f, true, true);
    }
    return new GNullManipulator(true);
}

void PZoomTool::goBack(GViewer* viewer, PTimeEditController& controller, const TTime& around)
{
    TTime start;
    TTime end;
    CmObject* undo = nullptr;
    if (controller.isZoomUndoSet() && controller.getZoomUndo(start, end, undo)) {
        if (undo) {
            FMessage vertical("Zoom Vertical");
            vertical.setObject("View", viewer, false);
            vertical.setObject("UndoObject", undo, false);
            (void)viewer->handleMessage(vertical);
        }
        (void)controller.zoomToRange(start, end, true, false);
        controller.setZoomUndo(false);
        return;
    }
    // Without a drag zoom to return to: more height above and below, and twice the time.
    URect visible;
    viewer->getVisibleRect(visible);
    visible = getZoomOutRect(visible);
    FMessage vertical("Zoom Vertical");
    vertical.setObject("View", viewer, false);
    vertical.setInt("Top", visible.top);
    vertical.setInt("Bottom", visible.bottom);
    (void)viewer->handleMessage(vertical);
    (void)controller.zoomBy(around, 2.0f, true, true);
}

URect PZoomTool::getZoomOutRect(const URect& visible)
{
    URect out(visible);
    out.top -= (out.bottom - out.top) / 4;
    if (out.top < 0) {
        // Not above the top edge: the rectangle moves down instead.
        out.bottom -= out.top;
        out.top = 0;
    }
    out.bottom += (out.bottom - out.top) / 4;
    return out;
}

bool PZoomTool::endManipulation(GManipulator* manipulator)
{
    auto* band = fCast<GSelectManipulator>(manipulator);
    if (!band)
        return manipulator && manipulator->finish();
    GViewer* viewer = band->getViewer();
    PTimeEditController* controller = controllerOf(viewer);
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
    (void)controller->getTimeScale()->xToTime(rect.left, start);
    (void)controller->getTimeScale()->xToTime(rect.right, end);
    {
        DeferredDrawing deferred(viewer);
        FMessage vertical("Zoom Vertical");
        vertical.setObject("View", viewer, false);
        vertical.setInt("Top", rect.top);
        vertical.setInt("Bottom", rect.bottom);
        if (viewer->handleMessage(vertical) > 0)
            if (CmObject* undo = vertical.getObject("UndoObject"))
                controller->setZoomUndoObject(undo);
        (void)controller->zoomToRange(start, end, true, false);
    }
    controller->setZoomUndo(true);
    return true;
}

UCursor* PZoomTool::getCursor(const UPoint&) { return UCursor::get(15); }

UBitmap* PZoomTool::getIcon() { return gToolBitmap("bmZoomTool"); }

const char* PZoomTool::getTitle() { return kZoom.getText(); }
