// The range tool: hover feedback against the range, the choice of manipulator at a press, the
// result written into the range as one undo step, and the swap with a stored range.
#include "timeedit/editors/prangeselecttool.h"

#include <algorithm>

#include "engine/mcontext.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/edit/geditctrler.h"
#include "frame/graphed/edit/geditmodifiers.h"
#include "frame/graphed/edit/gview.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/uwindow.h"
#include "timeedit/editors/mtimeview.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/prangeselectionmovecommand.h"
#include "timeedit/editors/prangeselectmanipulator.h"
#include "timeedit/editors/ptimeview.h"

OX_REGISTER_CLASS(PRangeSelectTool, 0)

namespace {

UTranslatableString kRangeSelection("Range Selection");

constexpr int32_t kRangeSelectToolShift = 1;
constexpr int32_t kRangeSelectToolCtrl = 4;
constexpr int32_t kEdgeSlop = 2;

int32_t rangeSelectToolModifiersNow()
{
    UController* controller = UController::get();
    return controller ? controller->getModifiers() : 0;
}

bool sameRange(const PRangeSelection& a, const PRangeSelection& b)
{
    if (a.getState() != b.getState() || !a.getStart().isEqual(b.getStart()) || !a.getEnd().isEqual(b.getEnd()))
        return false;
    if ((a.getRangeFlags() & PRangeSelection::kAllRows) != (b.getRangeFlags() & PRangeSelection::kAllRows))
        return false;
    const int32_t rows = std::max(a.getRowCount(), b.getRowCount());
    for (int32_t row = 0; row < rows; ++row)
        if (a.isRowSelected(row) != b.isRowSelected(row))
            return false;
    return true;
}

// Puts the change of the range into the history of the model the viewer edits; a viewer without a
// model hands it to its edit controller's history.
void recordRangeChange(GViewer* viewer, PRangeSelection* before, PRangeSelection* after)
{
    CmObject* model = nullptr;
    MRoot* root = nullptr;
    if (auto* view = fCast<MTimeView>(viewer)) {
        MContext* context = view->getContext();
        model = context ? static_cast<CmObject*>(context->getEvent()) : view->getEvent();
        root = context ? context->getRoot() : fCast<MRoot>(view->getEvent());
    }
    auto* command = new PRangeSelectionMoveCommand(model, before, after);
    if (root) {
        command->addPerformed(kRangeSelection.getText(), root, false);
    } else {
        GEditController* controller = viewer ? viewer->getEditController() : nullptr;
        GActionProcessorBase* processor = controller ? controller->getActionProcessor() : nullptr;
        auto* action = new GAction("Edit", "Command");
        command->addPerformedToAction(action, kRangeSelection.getText(), nullptr, false);
        if (processor)
            processor->addAction(action);
        action->release();
    }
    command->release();
}

} // namespace

PRangeSelectTool::PRangeSelectTool(const PRangeSelectTool& other)
    : GTool(other), stored_(other.stored_ ? fAdopt(new PRangeSelection(*other.stored_)) : FRef<PRangeSelection>())
{
}

PRangeSelection* PRangeSelectTool::range() const
{
    return viewer_ ? fCast<PRangeSelection>(viewer_->getSelection()) : nullptr;
}

UBitmap* PRangeSelectTool::getIcon() { return gToolBitmap("bmRangeTool"); }

const char* PRangeSelectTool::getTitle() { return kRangeSelection.getText(); }

void PRangeSelectTool::mouseMoved(const UPoint& where, bool inside)
{
    GTool::mouseMoved(where, inside);
    if (inside)
        activate(where);
}

void PRangeSelectTool::activate(const UPoint& where)
{
    PRangeSelection* r = range();
    if (!r)
        return;
    const int32_t keys = rangeSelectToolModifiersNow();
    bool blockInside = keys == kRangeSelectToolCtrl || keys == (kRangeSelectToolCtrl | kRangeSelectToolShift) || keys == kRangeSelectToolShift;
    const uint32_t old = flags_;
    UController* controller = UController::get();
    if ((flags_ & kDragMode) && keys == kRangeSelectToolShift) {
        flags_ &= ~kHoverBits;
        if ((old & kHoverBits) && controller)
            controller->setCursor(getCursor(where), viewer_);
        return;
    }
    if (flags_ & kDragOutMode)
        blockInside = (keys & kRangeSelectToolCtrl) == 0;
    flags_ &= ~kHoverBits;
    URect rect;
    if (r->getRect(rect)) {
        URect grown = rect;
        grown.inset(-kEdgeSlop);
        // The grown rectangle counts its far edges in, so 2 pixels right of the range still hit.
        grown.right += 1;
        grown.bottom += 1;
        if (grown.pointInside(where)) {
            if (std::abs(where.x - rect.left) <= kEdgeSlop || std::abs(where.x - rect.right) <= kEdgeSlop)
                flags_ |= kHoverTimeEdge;
            else if (r->getRowScale() &&
                     (std::abs(where.y - rect.top) <= kEdgeSlop || std::abs(where.y - rect.bottom) <= kEdgeSlop))
                flags_ |= kHoverRowEdge;
            else if (!blockInside && rect.pointInside(where) && r->isRowSelectedAtY(where.y))
                flags_ |= kHoverInside;
        }
    }
    if (flags_ != old && controller)
        controller->setCursor(getCursor(where), viewer_);
}

UCursor* PRangeSelectTool::getCursor(const UPoint&)
{
    if ((flags_ & kHoverInside) && (flags_ & (kDragMode | kDragOutMode)))
        return UCursor::get(UCursor::kMove);
    if (flags_ & kHoverTimeEdge)
        return UCursor::get(UCursor::kSizeWE);
    if (flags_ & kHoverRowEdge)
        return UCursor::get(UCursor::kSizeNS);
    return UCursor::get(UCursor::kIBeam);
}

bool PRangeSelectTool::selectObjectRange(GViewer* viewer, PRangeSelection& r, const UPoint& where, int32_t keys)
{
    CmObject* object = viewer->findObjectAt(where);
    if (!object || (keys != 0 && keys != kRangeSelectToolShift))
        return false;
    UController* controller = UController::get();
    if (!controller || !controller->detectDoubleClick())
        return false;
    URect rect;
    if (!viewer->getObjectRect(object, rect))
        return true;
    auto* view = fCast<PTimeView>(viewer);
    UWindow* window = fCast<UWindow>(viewer->getWindow());
    const bool wasDeferred = window && window->isDrawingDeferred();
    if (window)
        window->setDeferDrawing(true);
    hideRangeSelection(view, &r);
    const int32_t r1 = r.rowAtY(rect.top + 1);
    const int32_t r2 = r.rowAtY(rect.bottom - 1);
    if (keys == kRangeSelectToolShift) {
        r.selectRow(r1);
        r.selectRow(r2);
    } else {
        r.setRowsNotify(r1, r2);
    }
    // The viewer knows the object's times; else they are read off its rectangle.
    PMessageTime left(TTime(r.getDomain(), 0.0));
    PMessageTime right(TTime(r.getDomain(), 0.0));
    FMessage times("Get Object Times");
    times.setObject("Left", &left, false);
    times.setObject("Right", &right, false);
    times.setObject("Object", object, false);
    if (viewer->handleMessage(times) != 1) {
        PTimeView* owner = r.getOwner() ? r.getOwner() : view;
        if (owner && (!owner->xToTime(rect.left, left.time) || !owner->xToTime(rect.right, right.time)))
            right.time = left.time;
    }
    bool same = false;
    if (keys == kRangeSelectToolShift)
        r.extendTo(left.time, right.time);
    else if (r.getStart().isEqual(left.time) && r.getEnd().isEqual(right.time))
        same = true;
    else
        r.setTimes(left.time, right.time);
    showRangeSelection(view, &r);
    if (window) {
        window->setDeferDrawing(wasDeferred);
        if (!wasDeferred)
            window->redraw();
    }
    if (same) {
        auto* open = new GAction("Edit", "Open");
        open->setObject("Object", object, false);
        FMessage message(kActionExecute);
        message.setObject("Action", open, false);
        viewer->handleMessage(message);
        open->release();
    }
    return true;
}

GManipulator* PRangeSelectTool::createManipulator(GViewer* viewer, const UPoint& where)
{
    auto* r = viewer ? fCast<PRangeSelection>(viewer->getSelection()) : nullptr;
    if (!r)
        return nullptr;
    if (viewer == viewer_)
        activate(where); // the hover state of the pressed point
    const int32_t keys = rangeSelectToolModifiersNow();
    if (!(flags_ & (kHoverTimeEdge | kHoverRowEdge)) && selectObjectRange(viewer, *r, where, keys))
        return nullptr;
    if ((flags_ & kHoverInside) && (flags_ & (kDragMode | kDragOutMode)) && dragContent(viewer, *r, keys))
        return nullptr;
    before_ = fAdopt(new PRangeSelection(*r));
    r->setActive(false);
    int32_t mode = 0;
    int32_t x1 = 0;
    int32_t x2 = 0;
    const bool hasX = r->getXRange(x1, x2);
    if (flags_ & kHoverTimeEdge)
        mode = 5;
    else if (flags_ & kHoverRowEdge)
        mode = 3;
    else if ((keys & (kRangeSelectToolCtrl | kRangeSelectToolShift)) == (kRangeSelectToolCtrl | kRangeSelectToolShift))
        mode = 0;
    else if ((keys & kRangeSelectToolCtrl) && r->getState() != PRangeSelection::kEmpty && hasX &&
             ((where.x >= x1 && where.x <= x2) || x1 == x2))
        mode = x1 == x2 ? 11 : 9;
    else if (keys & kRangeSelectToolCtrl)
        mode = 5;
    else if (keys & kRangeSelectToolShift)
        mode = 1;
    return new PRangeSelectManipulator(viewer, where, r->getRowScale(), mode);
}

bool PRangeSelectTool::dragContent(GViewer* viewer, PRangeSelection& r, int32_t keys)
{
    // A press let go without moving is no drag: it starts a new range like any other press.
    UController* controller = UController::get();
    if (!controller || !controller->detectDrag())
        return false;
    int32_t options = 0;
    GEditModifiers* category = nullptr;
    if (flags_ & kDragMode) {
        options = UDragPack::kConstrainable | UDragPack::kConstrainable2 | UDragPack::kCopyInSource;
        category = GEditModifierPool::getGlobal().findModifiers("Drag & Drop");
        if (category && keys && (keys & category->getModifier("Constraint Direction")))
            options |= UDragPack::kAlwaysConstrained;
    }
    // The package holds the range for the drag; the viewer keeps owning it. The drop in this
    // viewer turns into its "Move" or "Duplicate" action.
    r.retain();
    FRef<UDragPack> pack = fAdopt(new UDragPack(&r, viewer, options));
    if (category)
        pack->setKeyPolicy(new PRangeDragModifiers(category->getModifier("Copy"), category->getModifier("Constraint Direction")));
    URect bounds;
    if (viewer->getSelectionRect(&r, bounds))
        pack->setFeedbackRect(bounds);
    (void)pack->doDragDrop();
    return true;
}

bool PRangeSelectTool::endManipulation(GManipulator* manipulator)
{
    auto* m = fCast<PRangeSelectManipulator>(manipulator);
    if (!m)
        return manipulator ? manipulator->finish() : false;
    PRangeSelection* r = range();
    if (!r && m->getViewer())
        r = fCast<PRangeSelection>(m->getViewer()->getSelection());
    if (!r)
        return false;
    GViewer* viewer = m->getViewer() ? m->getViewer() : viewer_;
    const TTime start = m->getStart();
    const TTime end = m->getEnd();
    r->setRangeFlag(PRangeSelection::kVisible, true);
    const int32_t mode = m->getMode();
    if (mode & PRangeSelectManipulator::kToggleRow)
        r->setRangeFlag(PRangeSelection::kAnchorEarlier, false);
    if (!(mode & (PRangeSelectManipulator::kTimesOnly | PRangeSelectManipulator::kToggleRow))) {
        r->setRowsNotify(m->minRow(), m->maxRow());
        r->setRangeFlag(PRangeSelection::kAnchorTopRow, m->minRow() == m->getAnchorRow());
    }
    if (!(mode & PRangeSelectManipulator::kRowsOnly)) {
        r->setTimes(start, end);
        if (start.isEqual(end))
            showRangeSelection(fCast<PTimeView>(viewer), r);
    }
    r->setActive(true);
    r->setRangeFlag(PRangeSelection::kAnchorEarlier, false);
    if (before_ && !sameRange(*before_, *r))
        recordRangeChange(viewer, before_.release(), fAdopt(new PRangeSelection(*r)).release());
    before_ = FRef<PRangeSelection>();
    return true;
}

bool PRangeSelectTool::toggleStoredSelection()
{
    PRangeSelection* r = range();
    if (!r)
        return false;
    if (!stored_) {
        stored_ = fAdopt(new PRangeSelection(*r));
    } else {
        auto* view = fCast<PTimeView>(viewer_);
        hideRangeSelection(view, r);
        PRangeSelection current(*r);
        r->copyFrom(*stored_);
        stored_->copyFrom(current);
        URect rect;
        if (r->getRect(rect) && viewer_) {
            rect.inset(-30);
            viewer_->makeRectVisible(rect);
        }
        showRangeSelection(view, r);
        r->changed(1);
    }
    flags_ ^= kToggled;
    return true;
}
