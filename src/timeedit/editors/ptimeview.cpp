// PTimeView: time scale and vertical scale, cursors, grid and background, snapping, range rectangle,
// selection at the cursor, and the wheel, vertical zoom and navigation messages.
#include "timeedit/editors/ptimeview.h"

#include <algorithm>
#include <cstring>

#include "collect/cmarray.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/geditunit.h"
#include "frame/graphed/edit/gselection.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/uscale.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/values/uscrollvalue.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimesnapper.h"

OX_REGISTER_CLASS(PTimeView, 0)

namespace {

bool gGridVisible = false;
int32_t gCursorWidth = 2;
bool gAutoSelect = false;

bool timeViewIsText(const CmCString& text, const char* expected) { return std::strcmp(text.getText(), expected) == 0; }

} // namespace

void PTimeView::setGridVisible(bool visible) { gGridVisible = visible; }
bool PTimeView::isGridVisible() { return gGridVisible; }
int32_t PTimeView::getCursorWidth() { return gCursorWidth; }
void PTimeView::setCursorWidth(int32_t width) { gCursorWidth = std::clamp(width, 1, 4); }
bool PTimeView::isAutoSelectAtCursor() { return gAutoSelect; }
void PTimeView::setAutoSelectAtCursor(bool on) { gAutoSelect = on; }

PTimeView::PTimeView() { init(); }

PTimeView::PTimeView(const URect& rect, CmObject* model) : GViewer(rect, model) { init(); }

PTimeView::PTimeView(const PTimeView& other)
    : GViewer(other), gridLevel_(other.gridLevel_), timeScale_(other.timeScale_), rangeRect_(other.rangeRect_),
      backgroundBrush_(other.backgroundBrush_), cursorX_(other.cursorX_), secondCursorX_(other.secondCursorX_)
{
    setScale(other.scale_.get());
}

void PTimeView::init()
{
    if (UScheme* scheme = getScheme())
        backgroundBrush_ = scheme->getBrush(18);
    setViewerFlag(kSelectionShown, true);
    setWantsIdle(true);
}

PTimeView::~PTimeView()
{
    if (scale_)
        scale_->removeDependent(this);
}

void PTimeView::update(CmObject* sender, int32_t code)
{
    if (sender && sender == scale_.get()) {
        redraw();
        return;
    }
    GViewer::update(sender, code);
}

bool PTimeView::setScale(UScale* scale)
{
    if (scale_)
        scale_->removeDependent(this);
    scale_ = FRef<UScale>::retain(scale);
    if (scale_)
        scale_->addDependent(this);
    return true;
}

bool PTimeView::setTimeScale(PTimeScale* scale)
{
    if (scale != timeScale_.get())
        timeScale_ = FRef<PTimeScale>::retain(scale);
    return true;
}

PTimeEditController* PTimeView::getTimeEditController() const
{
    return fCast<PTimeEditController>(getEditController());
}

PTimeSnapper* PTimeView::getSnapper() const
{
    PTimeEditController* controller = getTimeEditController();
    return controller ? controller->getSnapper() : nullptr;
}

void PTimeView::setUnitController(GEditUnitController* unit)
{
    GViewer::setUnitController(unit);
    auto* controller = unit ? fCast<PTimeEditController>(unit->getController()) : nullptr;
    if (!controller)
        return;
    setTimeScale(controller->getTimeScale());
    if (auto* scrollView = fCast<UScrollView>(getScrollView()))
        scrollView->setHorizontalScrollValue(controller->getScrollValue());
}

bool PTimeView::sizeToTimeRange()
{
    if (!timeScale_)
        return false;
    int32_t x1 = 0;
    int32_t x2 = 0;
    timeScale_->timeToX(timeScale_->getStart(), x1);
    timeScale_->timeToX(timeScale_->getEnd(), x2);
    URect frame = getSize();
    const int32_t width = std::max(x2 - x1, 0);
    if (frame.getWidth() == width)
        return false;
    frame.right = frame.left + width;
    if (UView* parent = getParent())
        parent->setChildSize(this, frame, true);
    else
        setSize(frame, true);
    return true;
}

bool PTimeView::draw(const URect& update)
{
    URect rect = update;
    if (rect.right <= rect.left)
        rect.right = rect.left + 1;
    {
        UDrawPort port(this);
        drawBackground(port, rect);
        drawGrid(port, rect);
        drawExtras(port, rect);
    }
    GViewer::draw(rect);
    showSelection(nullptr);
    drawSecondCursor(rect, secondCursorX_);
    drawCursor(rect, cursorX_);
    return true;
}

bool PTimeView::drawGrid(UDrawDevice& port, const URect& rect)
{
    if (timeScale_ && gGridVisible)
        timeScale_->drawGrid(port, rect, gridLevel_);
    return true;
}

bool PTimeView::drawExtras(UDrawDevice&, const URect&) { return true; }

bool PTimeView::drawBackground(UDrawDevice& port, const URect& rect)
{
    port.setBrush(backgroundBrush_);
    port.fillRect(rect);
    auto* range = fCast<PRangeSelection>(getSelection());
    if (!range)
        return false;
    range->drawHighlight(port, rect, PRangeSelection::getRangeBackColor());
    return true;
}

const UColor& PTimeView::getBackgroundColor() const
{
    static const UColor color(12);
    return color;
}

URect PTimeView::cursorColumn(int32_t x) const
{
    const int32_t w = gCursorWidth;
    return URect(x - w / 2, 0, x + (w + 1) / 2, getHeight());
}

void PTimeView::setCursorVisible(bool visible) { setViewerFlag(kCursorShown, visible); }

void PTimeView::setCursorPosition(int32_t x, bool redraw)
{
    if (redraw && hasViewerFlag(kCursorShown) && isAttached()) {
        URect visible;
        getVisibleRect(visible);
        drawCursor(visible, x);
        drawCursor(visible, cursorX_);
        cursorX_ = x;
        selectAtPosition(x, false);
        return;
    }
    cursorX_ = x;
}

void PTimeView::drawCursor(const URect& rect, int32_t x)
{
    if (!hasViewerFlag(kCursorShown))
        return;
    URect column = cursorColumn(x);
    if (!column.intersect(rect))
        return;
    UDrawPort port(this);
    port.invertRect(column);
}

void PTimeView::redrawBand(int32_t x)
{
    URect band(x - 5, 0, x + 5, getHeight());
    URect visible;
    if (getVisibleRect(visible) && band.intersect(visible))
        redraw(band);
}

void PTimeView::setSecondCursorVisible(bool visible)
{
    if (hasViewerFlag(kSecondCursorShown) == visible)
        return;
    setViewerFlag(kSecondCursorShown, visible);
    redrawBand(secondCursorX_);
}

void PTimeView::setSecondCursorPosition(int32_t x, bool redraw)
{
    if (redraw && hasViewerFlag(kSecondCursorShown)) {
        redrawBand(secondCursorX_);
        secondCursorX_ = x;
        redrawBand(x);
        return;
    }
    secondCursorX_ = x;
}

void PTimeView::drawSecondCursor(const URect& rect, int32_t x)
{
    if (!hasViewerFlag(kSecondCursorShown))
        return;
    URect column = cursorColumn(x);
    if (!column.intersect(rect))
        return;
    UDrawPort port(this);
    port.setBrush(UBrush(18));
    port.fillRect(column);
}

void PTimeView::selectAtPosition(int32_t x, bool forced)
{
    GSelection* selection = getSelection();
    if (!forced) {
        if (!hasViewerFlag(kSelectsAtCursor) || !gAutoSelect || !selection ||
            selection->getKind() != GSelection::kObjectKind)
            return;
        PTimeEditController* controller = getTimeEditController();
        if (getMouseButtons() != 0 && !(controller && (controller->getStateFlags() & PTimeEditController::kForceShow)))
            return;
    }
    if (!selection)
        return;
    CmArray found;
    findObjectsInRect(URect(x, 0, x, getHeight()), found);
    CmObject* first = found.getCount() > 0 ? found.at(0) : nullptr;
    if (!first || selection->contains(first))
        return;
    selection->setActive(false);
    if (!isDrawingDeferred())
        hideSelection(selection);
    selection->removeAll();
    selection->add(first);
    if (!isDrawingDeferred())
        showSelection(selection);
    selection->setActive(true);
}

bool PTimeView::timeToX(const TTime& time, int32_t& x) const
{
    if (!timeScale_) {
        x = 0;
        return false;
    }
    return timeScale_->timeToX(time, x);
}

bool PTimeView::xToTime(int32_t x, TTime& out) const { return timeScale_ && timeScale_->xToTime(x, out); }

bool PTimeView::isSnapOn() const
{
    PTimeEditController* controller = getTimeEditController();
    return controller && controller->isSnapOn();
}

bool PTimeView::getSnapLength(TTime& out) const
{
    if (!timeScale_)
        return false;
    const double length = timeScale_->getSnapLength();
    if (length == 0.0)
        return false;
    out.setValue(TTime(timeScale_->getDisplayDomain(), length).getValueIn(out.getDomain()));
    return true;
}

bool PTimeView::snapTime(TTime& time, int32_t, CmObject*, int32_t mode)
{
    if (!isSnapOn() || !timeScale_)
        return false;
    const int32_t snapMode = mode == PTimeScale::kSnapDown || mode == PTimeScale::kSnapUp ? mode : PTimeScale::kSnapNearest;
    timeScale_->snapTime(time, snapMode, true);
    return true;
}

bool PTimeView::snapToScale(int32_t& y, int32_t)
{
    if (scale_) {
        int32_t row = 0;
        scale_->getItemAt(scale_->unzoom(y), row);
        int32_t top = 0;
        scale_->getItemPosition(row, top);
        y = scale_->zoom(top);
    }
    return true;
}

bool PTimeView::snapPoint(UPoint& where, CmObject* source)
{
    TTime time;
    if (xToTime(where.x, time) && snapTime(time, where.y, source, PTimeScale::kSnapNearest))
        timeToX(time, where.x);
    snapToScale(where.y, 0);
    return true;
}

bool PTimeView::getRangeRect(URect& out)
{
    out = rangeRect_;
    auto* range = fCast<PRangeSelection>(getSelection());
    if (!range)
        return false;
    if (!range->getRowScale())
        out.bottom = out.top + getHeight();
    return (range->getRangeFlags() & PRangeSelection::kVisible) != 0;
}

bool PTimeView::setRangeRect(const URect& rect)
{
    rangeRect_ = rect;
    return true;
}

bool PTimeView::collectRangeObjects(CmContainer& into)
{
    auto* range = fCast<PRangeSelection>(getSelection());
    if (!range || range->getState() == PRangeSelection::kEmpty)
        return false;
    URect rect;
    range->getRect(rect);
    if (range->getOwner() != this) {
        rect.top = 0;
        rect.bottom = getHeight();
    }
    rect.bottom -= 1;
    return findObjectsInRect(rect, into);
}

bool PTimeView::getSelectionRect(GSelection* selection, URect& out)
{
    if (!selection)
        selection = getSelection();
    auto* range = fCast<PRangeSelection>(selection);
    if (!range)
        return false;
    out = URect();
    if (range->getState() == PRangeSelection::kEmpty)
        return true;
    range->getRect(out);
    if (out.left == out.right && range->getState() == PRangeSelection::kPoint)
        out.right += 1;
    return true;
}

namespace {

void redrawVisiblePart(PTimeView& view, URect rect)
{
    URect visible;
    if (view.getVisibleRect(visible) && rect.intersect(visible))
        view.redraw(rect);
}

} // namespace

bool PTimeView::hideSelection(GSelection* selection)
{
    if (!selection)
        selection = getSelection();
    if (auto* range = fCast<PRangeSelection>(selection)) {
        if (range->getState() == PRangeSelection::kEmpty)
            return true;
        range->setRangeFlag(PRangeSelection::kVisible, false);
        URect rect;
        getSelectionRect(range, rect);
        redrawVisiblePart(*this, rect);
        return true;
    }
    if (selection && selection->getKind() == GSelection::kObjectKind) {
        setViewerFlag(kSelectionShown, false);
        URect rect;
        if (GViewer::getSelectionRect(selection, rect)) {
            rect.inset(-1);
            redrawVisiblePart(*this, rect);
        }
        return true;
    }
    return false;
}

bool PTimeView::showSelection(GSelection* selection)
{
    if (!selection)
        selection = getSelection();
    if (auto* range = fCast<PRangeSelection>(selection)) {
        if (range->getState() == PRangeSelection::kEmpty)
            return true;
        const bool wasVisible = (range->getRangeFlags() & PRangeSelection::kVisible) != 0;
        range->setRangeFlag(PRangeSelection::kVisible, true);
        if (!wasVisible) {
            URect rect;
            getSelectionRect(range, rect);
            redrawVisiblePart(*this, rect);
        }
        return true;
    }
    if (selection && selection->getKind() == GSelection::kObjectKind) {
        setViewerFlag(kSelectionShown, true);
        return true;
    }
    return false;
}

bool PTimeView::onMouseUp(const UPoint& where)
{
    PTimeEditController* controller = getTimeEditController();
    if (controller && !hasViewerFlag(kClickKeepsCursor) && timeScale_) {
        TTime time(TTimeDomain::seconds(), 0.0);
        xToTime(where.x, time);
        if (isSnapOn())
            snapTime(time, where.y, nullptr, PTimeScale::kSnapNearest);
        if (time.getValue() < 0.0)
            time.setValue(0.0);
        if (!time.isEqual(controller->getCursorTime()))
            controller->setCursorTime(time);
    }
    return GViewer::onMouseUp(where);
}

bool PTimeView::onIdle()
{
    if (hasViewerFlag(kSelectionChangePending)) {
        setViewerFlag(kSelectionChangePending, false);
        selectionChanged();
    }
    return GViewer::onIdle();
}

bool PTimeView::scrollToObject(CmObject* object, bool horizontally, bool vertically)
{
    URect rect;
    if (!object || !getObjectRect(object, rect))
        return false;
    URect visible;
    getVisibleRect(visible);
    auto* scrollView = fCast<UScrollView>(getScrollView());
    if (visible.pointInside(rect.getTopLeft()) || !scrollView)
        return false;
    if (horizontally && (rect.left < visible.left || rect.left >= visible.right)) {
        scrollView->setHorizontalPosition(std::max(rect.left - 20, 0));
        if (PTimeEditController* controller = getTimeEditController()) {
            FMessage message("HorizontalScroll");
            controller->handleMessage(message);
        }
    }
    if (vertically && (rect.top < visible.top || rect.top >= visible.bottom))
        scrollView->setVerticalPosition(std::max(rect.top - 20, 0));
    return true;
}

bool PTimeView::snapAtOrLeftOf(int32_t x, int32_t& out) const
{
    out = x;
    PTimeSnapper* snapper = getSnapper();
    if (!snapper)
        return true;
    int32_t step = 1;
    if (timeScale_ && timeScale_->getGridStep() > 0.0) {
        int32_t x0 = 0;
        int32_t x1 = 0;
        int32_t level = 0;
        timeScale_->getTick(0, x0, level);
        timeScale_->getTick(1, x1, level);
        step = int32_t(std::clamp<int64_t>(int64_t(x1) - x0, 1, 100000));
    }
    const int32_t leftmost = int32_t(std::max<int64_t>(int64_t(x) - step, 0));
    for (int32_t candidate = x; candidate >= leftmost; --candidate) {
        double snapped = candidate;
        snapper->snapX(snapped, 0);
        if (snapped <= double(x)) {
            out = int32_t(std::max(snapped, double(PTimeScale::kMinX)));
            return true;
        }
    }
    return false;
}

int32_t PTimeView::handleAction(FMessage& message)
{
    auto* action = fCast<GAction>(message.getObject("Action"));
    if (!action)
        return 0;
    const bool query = message.isId(FMessageId::kActionQueryState);
    if (timeViewIsText(action->getCategory(), "Zoom") &&
        (timeViewIsText(action->getName(), "Zoom In Vertical") || timeViewIsText(action->getName(), "Zoom Out Vertical"))) {
        if (!scale_)
            return -1;
        if (query)
            return 1;
        UValue* zoom = scale_->getZoomValue();
        const float step = timeViewIsText(action->getName(), "Zoom In Vertical") ? 0.05f : -0.05f;
        zoom->setNormalized(zoom->getNormalized() + step);
        if (CmObject* target = zoom->getTarget())
            target->update(zoom, 1);
        return 1;
    }
    if (timeViewIsText(action->getCategory(), "Navigate")) {
        auto* range = fCast<PRangeSelection>(getSelection());
        if (!range || range->getState() == PRangeSelection::kEmpty)
            return 0;
        if (query)
            return 1;
        const CmCString& name = action->getName();
        if (timeViewIsText(name, "Up") || timeViewIsText(name, "Down")) {
            if (!range->getRowScale())
                return 0;
            const bool up = timeViewIsText(name, "Up");
            hideRangeSelection(this, range);
            range->shiftRows(up ? -1 : 1, true);
            URect visible;
            getVisibleRect(visible);
            visible.inset(10);
            if (up)
                visible.top = range->getTopY();
            else
                visible.bottom = range->getBottomY();
            visible.inset(-1);
            makeRectVisible(visible);
            showRangeSelection(this, range);
            return 1;
        }
    }
    return 0;
}

int32_t PTimeView::handleMessage(FMessage& message)
{
    if (message.isName("Navigation Scroll")) {
        CmObject* object = message.getObject("Object");
        if (!object)
            return -1;
        scrollToObject(object, true, true);
        return 1;
    }
    if (message.isName("Wheel")) {
        auto* scrollView = fCast<UScrollView>(getScrollView());
        if (scrollView) {
            const int32_t distance = message.getInt("Distance");
            URect area;
            scrollView->getVisibleArea(area);
            UController* controller = UController::get();
            const bool shift = controller && (controller->getModifiers() & 1) != 0;
            if (shift) {
                UScrollValue* value = scrollView->getHorizontalScrollValue();
                if (value)
                    value->setUserValue(value->getValue() + distance * (area.getWidth() / 5));
            } else {
                UScrollValue* value = scrollView->getVerticalScrollValue();
                if (value)
                    value->setUserValue(value->getValue() - distance * (area.getHeight() / 5));
            }
            return 1;
        }
    }
    if (message.isId(FMessageId::kActionExecute) || message.isId(FMessageId::kActionQueryState)) {
        const int32_t answer = handleAction(message);
        if (answer != 0)
            return answer;
    }
    return GViewer::handleMessage(message);
}
