// The event area's selection: made after the tool, hidden and shown row by row, its start, range and
// bounds, auto-selection under the position cursor, locating by a click in empty space, the
// "Selection Changed" announcement and the cycle range drawn behind the rows.
#include <algorithm>
#include <cfloat>
#include <climits>

#include "collect/cmlinkedlist.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/graphed/edit/gmanipulator.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/udrawdevice.h"
#include "frame/gui/core/uscale.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/core/uwindow.h"
#include "timeedit/editors/peditunitcontroller.h"
#include "timeedit/editors/pinfoview.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/prangeselecttool.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/rows/ptracklistselection.h"
#include "timeedit/rows/ptrackview.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "transport/ttimevalue.h"
#include "transport/ttransportdevice.h"

namespace {

bool gLocateOnEmptyClick = true;
// The scheme brush of the cycle range behind the rows.
constexpr int kCycleBrush = 5;
// How far from its start a click may be let go and still count as a click.
constexpr int32_t kClickSlop = 2;

bool trackViewListSelectionIsObjectSelection(const GSelection* selection)
{
    return selection && selection->getKind() == GSelection::kObjectKind;
}

bool meetsVisible(UView* row, const URect& visible)
{
    URect bounds = row->getSize();
    return bounds.intersect(visible);
}

} // namespace

bool PTrackViewList::isLocateOnEmptyClick() { return gLocateOnEmptyClick; }
void PTrackViewList::setLocateOnEmptyClick(bool on) { gLocateOnEmptyClick = on; }

GSelection* PTrackViewList::createSelection()
{
    GSelection* made = nullptr;
    GTool* tool = getTool();
    if (tool && (tool->getSelectionMask() & GSelection::kRangeKind)) {
        auto* range = new PRangeSelection(this, getScale());
        range->setCollectObjects(true);
        made = range;
    } else {
        made = new PTrackListSelection(this, getRoot());
    }
    setViewerFlag(kRowsScattered, false);
    setViewerFlag(kSelectionChangePending, true);
    made_ = made;
    return made;
}

void PTrackViewList::setSelection(GSelection* selection)
{
    MTimeView::setSelection(selection);
    made_ = selection;
}

bool PTrackViewList::hideSelection(GSelection* selection)
{
    navigation_ = 0;
    if (!getFirstView())
        return true;
    if (!selection)
        selection = GViewer::getSelection();
    if (!trackViewListSelectionIsObjectSelection(selection))
        return MTimeView::hideSelection(selection);
    if (auto* window = fCast<UWindow>(getWindow()))
        window->paint(false);
    URect visible;
    getVisibleRect(visible);
    for (UView* child = getFirstView(); child; child = getNextView(child))
        if (auto* row = fCast<PTrackView>(child); row && meetsVisible(row, visible))
            row->PTimeView::hideSelection(selection);
    // Rows scrolled out of view draw it as soon as they come back.
    for (UView* child = getFirstView(); child; child = getNextView(child))
        if (auto* row = fCast<PTrackView>(child))
            row->setViewerFlag(kSelectionShown, true);
    setViewerFlag(kSelectionChangePending, true);
    return true;
}

bool PTrackViewList::showSelection(GSelection* selection)
{
    navigation_ = 0;
    if (!getFirstView())
        return true;
    if (!selection)
        selection = GViewer::getSelection();
    if (!trackViewListSelectionIsObjectSelection(selection))
        return MTimeView::showSelection(selection);
    if (selection->isActive())
        setViewerFlag(kSelectionChangePending, true);
    if (auto* window = fCast<UWindow>(getWindow()))
        window->paint(false);
    URect visible;
    getVisibleRect(visible);
    for (UView* child = getFirstView(); child; child = getNextView(child)) {
        auto* row = fCast<PTrackView>(child);
        if (!row)
            continue;
        if (meetsVisible(row, visible))
            row->PTimeView::showSelection(selection);
        else
            row->setViewerFlag(kSelectionShown, true);
    }
    return true;
}

bool PTrackViewList::getSelectionRect(GSelection* selection, URect& out)
{
    if (!selection)
        selection = GViewer::getSelection();
    if (!trackViewListSelectionIsObjectSelection(selection))
        return MTimeView::getSelectionRect(selection, out);
    URect bounds(INT32_MAX, INT32_MAX, -INT32_MAX, -INT32_MAX);
    int32_t i = 0;
    for (UView* child = getFirstView(); child; child = getNextView(child), ++i) {
        auto* row = fCast<PTrackView>(child);
        URect part;
        if (!row || !row->getSelectionRect(selection, part))
            continue;
        int32_t top = 0, bottom = 0;
        getRowSpan(i, top, bottom);
        bounds.left = std::min(bounds.left, part.left);
        bounds.right = std::max(bounds.right, part.right);
        bounds.top = std::min(bounds.top, top);
        bounds.bottom = std::max(bounds.bottom, bottom - 1);
    }
    if (bounds.left == INT32_MAX)
        bounds = URect();
    out = bounds;
    return true;
}

bool PTrackViewList::getSelectionStart(GSelection* selection, TTime& out)
{
    if (!selection)
        selection = GViewer::getSelection();
    if (!trackViewListSelectionIsObjectSelection(selection))
        return MTimeView::getSelectionStart(selection, out);
    int32_t count = 0;
    double earliest = DBL_MAX;
    double snapPoint = DBL_MAX;
    forEachEvent([&](MEvent* event, MContext* context) {
        if (!event->isSelected())
            return true;
        ++count;
        earliest = std::min(earliest, context->getStartSeconds(event));
        snapPoint = context->eventTimeToSeconds(event, event->getSnapOffset());
        return true;
    });
    out = TTime(TTimeDomain::seconds(), count == 1 ? snapPoint : earliest);
    return true;
}

bool PTrackViewList::getSelectionRange(GSelection* selection, TTime& start, TTime& end)
{
    if (!selection)
        selection = GViewer::getSelection();
    if (!trackViewListSelectionIsObjectSelection(selection))
        return MTimeView::getSelectionRange(selection, start, end);
    if (!getFirstView())
        return false;
    double first = DBL_MAX, last = 0.0;
    forEachEvent([&](MEvent* event, MContext* context) {
        if (event->isSelected()) {
            first = std::min(first, context->getStartSeconds(event));
            last = std::max(last, context->getEndSeconds(event));
        }
        return true;
    });
    if (first > last)
        return false;
    start = TTime(TTimeDomain::seconds(), first);
    end = TTime(TTimeDomain::seconds(), last);
    return true;
}

bool PTrackViewList::getDataRange(TTime& start, TTime& end)
{
    if (!getFirstView()) {
        PTimeScale* scale = getTimeScale();
        if (!scale)
            return false;
        start = scale->getStart();
        end = scale->getEnd();
        return true;
    }
    double first = DBL_MAX, last = 0.0;
    for (UView* child = getFirstView(); child; child = getNextView(child)) {
        auto* row = fCast<MTimeView>(child);
        TTime a, b;
        if (!row || !row->getDataRange(a, b))
            continue;
        first = std::min(first, a.getSeconds());
        last = std::max(last, b.getSeconds());
    }
    if (first > last)
        return false;
    start = TTime(TTimeDomain::seconds(), first);
    end = TTime(TTimeDomain::seconds(), last);
    return true;
}

void PTrackViewList::selectAtPosition(int32_t x, bool forced)
{
    if (!getFirstView())
        return;
    GSelection* selection = findSelection();
    if (!forced) {
        if (!hasViewerFlag(kSelectsAtCursor) || !isAutoSelectAtCursor() || !trackViewListSelectionIsObjectSelection(selection))
            return;
        UController* controller = UController::get();
        if (controller && controller->getMouseButtons() != 0) {
            PTimeEditController* editor = getTimeEditController();
            if (!editor || !(editor->getStateFlags() & PTimeEditController::kForceShow))
                return;
        }
    }
    if (!selection)
        return;
    selection->setActive(false);
    CmObject* picked = nullptr;
    for (UView* child = getFirstView(); child && !picked; child = getNextView(child)) {
        auto* row = fCast<PTrackView>(child);
        if (!row || !row->getTrack() || !row->getTrack()->isSelected())
            continue;
        CmLinkedList found;
        if (row->findObjectsInRect(URect(x, 0, x + 1, row->getHeight()), found) && found.getCount() > 0)
            picked = found.at(0);
    }
    if (picked && !selection->contains(picked)) {
        const bool deferred = isDrawingDeferred();
        if (!deferred)
            hideSelection(selection);
        selection->removeAll();
        selection->add(picked);
        if (!deferred)
            showSelection(selection);
        selection->setActive(true);
        setViewerFlag(kSelectionChangePending, true);
        return;
    }
    selection->setActive(true);
}

void PTrackViewList::refreshSelection()
{
    GSelection* selection = findSelection();
    if (!selection)
        return;
    selection->setActive(true);
    if (trackViewListSelectionIsObjectSelection(selection)) {
        for (UView* child = getFirstView(); child; child = getNextView(child))
            if (auto* row = fCast<PTimeView>(child))
                row->setViewerFlag(kSelectionShown, true);
    } else if (auto* range = fCast<PRangeSelection>(selection)) {
        range->setRangeFlag(PRangeSelection::kVisible, true);
    }
}

bool PTrackViewList::endManipulation(GManipulator* manipulator)
{
    const bool handled = MTimeView::endManipulation(manipulator);
    if (!manipulator)
        return false;
    auto* band = fCast<GSelectManipulator>(manipulator);
    TTransportDevice* device = TTransportDevice::get();
    if (gLocateOnEmptyClick && band && device) {
        // The band runs from the press to where the button was let go.
        const UPoint start = band->getStartPoint();
        URect rect;
        band->getRect(rect);
        const UPoint end(rect.left == start.x ? rect.right : rect.left, rect.top == start.y ? rect.bottom : rect.top);
        const URect slop(start.x - kClickSlop, start.y - kClickSlop, start.x + kClickSlop, start.y + kClickSlop);
        TTime time;
        if (slop.pointInside(end) && xToTime(start.x, time))
            device->locateTo(time);
    }
    // The tool still finishes the band (selecting what it spans).
    return handled;
}

GSelection* PTrackViewList::setTool(GTool* tool)
{
    GSelection* answer = MTimeView::setTool(tool);
    // In the event area a press inside a range drags its content.
    if (auto* range = fCast<PRangeSelectTool>(getTool()))
        range->setFlag(PRangeSelectTool::kDragMode, true);
    return answer;
}

PSelectionInfoView* PTrackViewList::getSelectionInfoView() const
{
    PTimeEditController* controller = getTimeEditController();
    UView* info = controller ? controller->getInfoView() : nullptr;
    if (!info || !info->getWindow())
        return nullptr;
    return fCast<PSelectionInfoView>(info);
}

void PTrackViewList::selectionChanged()
{
    GSelection* selection = findSelection();
    MRoot* root = getRoot();
    auto* window = fCast<UWindow>(getWindow());
    if (selection && root && window && window->isFrontWindow()) {
        auto* notice = new FMessage("Selection Changed");
        notice->setObject("Model", root, false);
        notice->setObject("Selection", selection, false);
        notice->setObject("Initiator", this, false);
        // The edit-context owner by its view: a pointer does not fit the message's 32-bit integers.
        notice->setObject("EditUnit", getView(), false);
        FMessenger::postMessage(UDesktop::get(), notice);
    }
    PSelectionInfoView* info = getSelectionInfoView();
    if (!info)
        return;
    if (trackViewListSelectionIsObjectSelection(selection)) {
        info->setSelection(selection, this);
    } else if (auto* range = fCast<PRangeSelection>(selection)) {
        TTime origin;
        if (auto* unit = fCast<PEditUnitController>(getUnitController()))
            static_cast<void>(unit->getRangeStart(origin));
        info->setRangeSelection(range, origin, false);
    } else {
        info->setSelection(nullptr, this);
    }
}

// The rows draw their own events.
bool PTrackViewList::drawEvents(UDrawDevice&, const URect& update)
{
    UView::draw(update);
    return true;
}

bool PTrackViewList::drawBackgroundExtras(UDrawDevice& port, const URect& update)
{
    int32_t left = leftLocatorX_, right = rightLocatorX_;
    getCycleRange(left, right);
    leftLocatorX_ = left;
    rightLocatorX_ = right;
    UScheme* scheme = getScheme();
    if (!scheme || left >= right)
        return true;
    URect strip(left, 0, right, getHeight());
    if (!strip.intersect(update))
        return true;
    port.setBrush(scheme->getBrush(kCycleBrush));
    port.fillRect(strip);
    return true;
}
