// The event area's rows: made and ordered after the track list, laid out on its row scale, and the
// lookups, snapping and forwarding that go to the row under a point or holding an event.
#include "timeedit/rows/ptrackviewlist.h"

#include <algorithm>
#include <climits>

#include "collect/cmlinkedlist.h"
#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/meditcontext.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/uscale.h"
#include "frame/gui/core/uwindow.h"
#include "timeedit/editors/meventimage.h"
#include "timeedit/editors/prangeselection.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimesnapper.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptracklistentry.h"
#include "timeedit/rows/ptrackview.h"
#include "transport/tgtransport.h"
#include "transport/ttempotrack.h"
#include "transport/ttimevalue.h"
#include "transport/ttransportdevice.h"

OX_REGISTER_CLASS(PTrackViewList, 0)

namespace {

// The vertical zoom of the event area's contents.
constexpr double kMinVerticalZoom = 1.0;
constexpr double kMaxVerticalZoom = 15.0;
// Default rows of room below the rows while a track height is dragged.
constexpr int32_t kDragRoomRows = 20;
// Margins of the strip redrawn when a cycle locator moves: around the old edges, the new ones.
constexpr int32_t kOldCycleMargin = 15;
constexpr int32_t kNewCycleMargin = 10;

// A plain row for every track until its kind supplies its own; the argument is the row's context.
CmObject* makePlainRow(CmObject* model, void* argument)
{
    return new PTrackView(fCast<MTrackEvent>(model), static_cast<MContext*>(argument));
}
const bool gTrackViewListRegistered = FComponentRegistry::get() &&
                         FComponentRegistry::get()->addViewComponent("MTrackEvent", PTrackViewList::kRowCategory,
                                                                     "Track Events", makePlainRow);

} // namespace

PTrackViewList::PTrackViewList(PTrackList* trackList, MContext* context)
    : MTimeView(URect(0, 0, 200, 0), context, trackList)
{
    init();
}

PTrackViewList::PTrackViewList(const PTrackViewList& other) : MTimeView(other) { init(); }

void PTrackViewList::init()
{
    setPropagateResize(true);
    setWantsFocus(true);
    setViewerFlag(kTakesTools | kSelectsAtCursor, true);
    attachLocators();
    zoomScale_ = fAdopt(new UScale(kMinVerticalZoom, kMinVerticalZoom, kMaxVerticalZoom));
    zoomScale_->addDependent(this);
    if (TGTransport* transport = TGTransport::get()) {
        transport->addRecordListener(&selectNone_);
        listening_ = true;
    }
    if (PTrackList* list = getTrackList()) {
        list->addDependent(this);
        if (!getScale())
            setScale(list->getScale());
        followTrackList();
    }
}

PTrackViewList::~PTrackViewList()
{
    if (listening_)
        if (TGTransport* transport = TGTransport::get())
            transport->removeRecordListener(&selectNone_);
    FMessenger::cancelMessages(this);
    detachLocators();
    if (zoomScale_)
        zoomScale_->removeDependent(this);
    if (PTrackList* list = getTrackList())
        list->removeDependent(this);
    for (UView* child = getFirstView(); child; child = getNextView(child))
        if (auto* row = fCast<PTrackView>(child); row && row->getTrackEntry())
            row->getTrackEntry()->removeView(row);
}

PTrackList* PTrackViewList::getTrackList() const { return fCast<PTrackList>(getModel()); }

MRoot* PTrackViewList::getRoot() const
{
    if (PTrackList* list = getTrackList(); list && list->getRoot())
        return list->getRoot();
    return fCast<MRoot>(getEvent());
}

bool PTrackViewList::SelectNoneRequest::punchIn(double)
{
    // From the transport's thread: only a posted message, delivered on the main thread. The
    // message holds the action until then.
    auto* action = new GAction("Edit", "Select None");
    auto* message = new FMessage(FMessageId::kActionExecute);
    message->setObject("Action", action, true);
    FMessenger::postMessage(owner_, message);
    return true;
}

// ---- Locators ----

void PTrackViewList::attachLocators()
{
    TTransportDevice* device = TTransportDevice::get();
    if (!device)
        return;
    leftLocator_ = FRef<TTimeValue>::retain(fCast<TTimeValue>(device->getParameter(TTransportDevice::kCycleLeftTime)));
    rightLocator_ = FRef<TTimeValue>::retain(fCast<TTimeValue>(device->getParameter(TTransportDevice::kCycleRightTime)));
    if (leftLocator_)
        leftLocator_->addDependent(this);
    if (rightLocator_)
        rightLocator_->addDependent(this);
}

void PTrackViewList::detachLocators()
{
    if (leftLocator_)
        leftLocator_->removeDependent(this);
    if (rightLocator_)
        rightLocator_->removeDependent(this);
    leftLocator_ = nullptr;
    rightLocator_ = nullptr;
}

bool PTrackViewList::getCycleRange(int32_t& left, int32_t& right) const
{
    if (!leftLocator_ || !rightLocator_)
        return false;
    int32_t a = 0, b = 0;
    if (!timeToX(leftLocator_->getTime(), a) || !timeToX(rightLocator_->getTime(), b))
        return false;
    left = std::min(a, b);
    right = std::max(a, b);
    return true;
}

void PTrackViewList::cycleChanged()
{
    int32_t left = leftLocatorX_, right = rightLocatorX_;
    getCycleRange(left, right);
    URect visible;
    getVisibleRect(visible);
    if (left == leftLocatorX_ && right == rightLocatorX_) {
        if (left < right)
            invalidate(visible);
        return;
    }
    URect strip(leftLocatorX_ - kOldCycleMargin, 0, rightLocatorX_ + kOldCycleMargin, getHeight());
    leftLocatorX_ = left;
    rightLocatorX_ = right;
    strip.left = std::min(strip.left, left - kNewCycleMargin);
    strip.right = std::max(strip.right, right + kNewCycleMargin);
    strip.intersect(visible);
    if (!strip.isEmpty())
        invalidate(strip);
}

// ---- Rows ----

int32_t PTrackViewList::countRows() const
{
    int32_t count = 0;
    for (UView* child = getFirstView(); child; child = getNextView(child))
        ++count;
    return count;
}

PTrackView* PTrackViewList::getRowAt(int32_t index) const
{
    if (index < 0)
        return nullptr;
    UView* child = getFirstView();
    for (int32_t i = 0; child && i < index; ++i)
        child = getNextView(child);
    return fCast<PTrackView>(child);
}

bool PTrackViewList::getRowSpan(int32_t index, int32_t& top, int32_t& bottom) const
{
    UScale* scale = getScale();
    if (!scale || index < 0)
        return false;
    scale->getItemPosition(index, top);
    scale->getItemPosition(index + 1, bottom);
    return true;
}

int32_t PTrackViewList::getRowIndexAt(int32_t y) const
{
    UScale* scale = getScale();
    if (!scale || y < 0)
        return -1;
    int32_t index = 0;
    if (!scale->getItemAt(y, index))
        return -1;
    return index;
}

void PTrackViewList::deferDrawing(bool& wasDeferred)
{
    auto* window = fCast<UWindow>(getWindow());
    wasDeferred = window ? window->isDrawingDeferred() : true;
    if (window)
        window->setDeferDrawing(true);
}

void PTrackViewList::endDeferral(bool wasDeferred)
{
    auto* window = fCast<UWindow>(getWindow());
    if (!window)
        return;
    window->setDeferDrawing(wasDeferred);
    if (!wasDeferred)
        window->paint(false);
}

bool PTrackViewList::addTrackView(PTrackListEntry* entry, int32_t index)
{
    if (!entry || !entry->getTrack())
        return false;
    if (index < 0 || index >= int32_t(entries_.size()))
        entries_.push_back(entry);
    else
        entries_.insert(entries_.begin() + index, entry);
    const int32_t row = int32_t(std::find(entries_.begin(), entries_.end(), entry) - entries_.begin());

    MTrackEvent* track = entry->getTrack();
    FRef<MContext> context = fAdopt<MContext>(new MEditContext(getContext(), track));
    FComponentRegistry* registry = FComponentRegistry::get();
    CmObject* made = registry ? registry->createView(track, context.get(), kRowCategory, 0) : nullptr;
    auto* view = fCast<PTrackView>(made);
    if (!view) {
        // The entry keeps its place without a row: the layout only follows the rows there are.
        if (made)
            made->release();
        return false;
    }
    // Rows draw and take their parts through an event image; a kind without one of its own gets the
    // plain one, also for tracks added after the window opened.
    if (!view->getEventImage())
        view->setEventImage(new MEventImage(view));
    view->setTimeScale(getTimeScale());
    view->setTrackEntry(entry);
    entry->addView(view);
    int32_t top = 0, bottom = 0;
    getRowSpan(row, top, bottom);
    view->setSize(URect(getSize().left, top, getSize().right, bottom), false);

    bool wasDeferred = true;
    deferDrawing(wasDeferred);
    addView(view); // the list takes the reference
    orderChildren();
    GSelection* selection = findSelection();
    auto* range = fCast<PRangeSelection>(selection);
    if (selection && (!range || (range->getRangeFlags() & PRangeSelection::kVisible)))
        showSelection(selection);
    endDeferral(wasDeferred);
    return true;
}

bool PTrackViewList::removeTrackView(PTrackListEntry* entry)
{
    std::erase(entries_, entry);
    for (UView* child = getFirstView(); child; child = getNextView(child)) {
        auto* row = fCast<PTrackView>(child);
        if (!row || row->getTrackEntry() != entry)
            continue;
        if (contextCache_ == row)
            contextCache_ = nullptr;
        entry->removeView(row);
        removeView(row);
        row->release();
        return true;
    }
    return false;
}

void PTrackViewList::orderChildren()
{
    // Rows out (with the list's references) and back in entry order.
    std::vector<PTrackView*> rows;
    for (PTrackListEntry* entry : entries_)
        for (UView* child = getFirstView(); child; child = getNextView(child))
            if (auto* row = fCast<PTrackView>(child); row && row->getTrackEntry() == entry) {
                rows.push_back(row);
                break;
            }
    bool ordered = true;
    UView* child = getFirstView();
    for (PTrackView* row : rows) {
        ordered = ordered && child == row;
        child = child ? getNextView(child) : nullptr;
    }
    if (ordered)
        return;
    for (PTrackView* row : rows)
        removeView(row);
    for (PTrackView* row : rows)
        addView(row);
}

void PTrackViewList::followTrackList()
{
    PTrackList* list = getTrackList();
    if (!list)
        return;
    const std::vector<PTrackListEntry*> previous = entries_;
    for (PTrackListEntry* entry : previous)
        if (!list->containsEntry(entry))
            removeTrackView(entry);
    for (int32_t i = 0; i < list->count(); ++i) {
        PTrackListEntry* entry = list->entryAt(i);
        if (std::find(entries_.begin(), entries_.end(), entry) == entries_.end())
            addTrackView(entry, i);
    }
    // Child i shows row i of the track list; entries without a row drop out of the list here.
    entries_.clear();
    for (int32_t i = 0; i < list->count(); ++i) {
        PTrackListEntry* entry = list->entryAt(i);
        for (UView* child = getFirstView(); child; child = getNextView(child))
            if (auto* row = fCast<PTrackView>(child); row && row->getTrackEntry() == entry) {
                entries_.push_back(entry);
                break;
            }
    }
    orderChildren();
    if (GSelection* selection = findSelection(); selection && selection->getKind() == GSelection::kObjectKind)
        selection->update(getRoot(), 1);
    setViewerFlag(kSelectionChangePending, true);
    layoutRows();
}

void PTrackViewList::layoutRows()
{
    int32_t previousBottom = 0;
    int32_t row = 1;
    UScale* scale = getScale();
    for (UView* child = getFirstView(); child; child = getNextView(child), ++row) {
        int32_t bottom = previousBottom;
        if (scale)
            scale->getItemPosition(row, bottom);
        const URect& size = child->getSize();
        if (size.top != previousBottom || size.bottom != bottom) {
            child->setSize(URect(size.left, previousBottom, size.right, bottom), false);
            child->invalidate();
        }
        previousBottom = bottom;
    }
    updateHeight();
}

bool PTrackViewList::isTrackListResizing() const
{
    PTrackList* list = getTrackList();
    return list && (list->getFlags() & PTrackList::kHeightDrag);
}

int32_t PTrackViewList::getContentHeight() const
{
    int32_t bottom = 0;
    for (UView* child = getFirstView(); child; child = getNextView(child))
        bottom = std::max(bottom, child->getSize().bottom);
    UScale* scale = getScale();
    const int32_t defaultRow = scale ? scale->getDefaultSize() : 0;
    if (getFirstView() && scale && bottom != 0)
        bottom += defaultRow;
    if (UView* scroller = getScrollView())
        bottom = std::max(bottom, scroller->getHeight());
    if (isTrackListResizing())
        bottom += kDragRoomRows * defaultRow;
    return bottom;
}

void PTrackViewList::applyBottom(int32_t bottom)
{
    URect frame = getSize();
    frame.bottom = frame.top + bottom;
    if (getParent() && !isTrackListResizing())
        getParent()->setChildSize(this, frame, true);
    else
        setSize(frame, true);
}

void PTrackViewList::updateHeight() { applyBottom(getContentHeight()); }

void PTrackViewList::sizeChanged(const URect& oldClientRect)
{
    MTimeView::sizeChanged(oldClientRect);
    const int32_t height = getContentHeight();
    if (height == getHeight())
        return;
    setPropagateResize(false);
    applyBottom(height);
    setPropagateResize(true);
}

void PTrackViewList::attached(UView* parent)
{
    MTimeView::attached(parent);
    if (UController* controller = UController::get())
        controller->setViewIdle(this, true);
}

void PTrackViewList::removed(UView* parent)
{
    if (UController* controller = UController::get())
        controller->setViewIdle(this, false);
    MTimeView::removed(parent);
}

// ---- Notices ----

void PTrackViewList::rangeChanged()
{
    auto* range = fCast<PRangeSelection>(findSelection());
    if (!range || !getScale())
        return;
    setViewerFlag(kRowsScattered, !range->isContiguous());
    PTrackList* list = getTrackList();
    bool any = false;
    for (int32_t i = 0; list && i < list->count(); ++i) {
        PTrackListEntry* entry = list->entryAt(i);
        const bool selected = range->isRowSelected(i);
        if (entry->isSelected() != selected) {
            entry->setSelected(selected);
            any = true;
        }
    }
    if (any)
        if (UView* window = getWindow())
            window->invalidate();
}

void PTrackViewList::rootChanged(int32_t code)
{
    MRoot* root = getRoot();
    contextCache_ = nullptr;
    GSelection* selection = findSelection();
    if (selection && selection->getKind() == GSelection::kObjectKind)
        selection->update(root, code);
    else if (auto* range = fCast<PRangeSelection>(selection))
        range->setRangeFlag(PRangeSelection::kObjectsCurrent, false); // collected anew
    if (root && root->canEditSize())
        setViewerFlag(kSelectionChangePending, true);
    if (!getFirstView())
        return;
    bool wasDeferred = true;
    deferDrawing(wasDeferred);
    for (UView* child = getFirstView(); child; child = getNextView(child))
        child->update(root, code);
    endDeferral(wasDeferred);
}

void PTrackViewList::update(CmObject* sender, int32_t code)
{
    if (!sender) {
        MTimeView::update(sender, code);
        return;
    }
    if (sender == getModel()) {
        followTrackList();
        return;
    }
    if (sender == getScale()) {
        layoutRows();
        return;
    }
    if (sender == leftLocator_.get() || sender == rightLocator_.get()) {
        cycleChanged();
        return;
    }
    if (sender == zoomScale_.get()) {
        invalidate();
        return;
    }
    GSelection* selection = findSelection();
    if (sender == selection) {
        rangeChanged();
        // Any change of the selection is announced once, from the next idle step.
        setViewerFlag(kSelectionChangePending, true);
        MTimeView::update(sender, code);
        return;
    }
    MRoot* root = getRoot();
    if (root && sender == root) {
        rootChanged(code);
        return;
    }
    if (root && root->getTempoInterface() && sender == static_cast<CmObject*>(root->getTempoInterface())) {
        if (fCast<PRangeSelection>(selection))
            setViewerFlag(kSelectionChangePending, true);
        for (UView* child = getFirstView(); child; child = getNextView(child))
            if (auto* row = fCast<PTrackView>(child); row && row->getContext() &&
                                                      row->getContext()->getDomain().getKind() == TTimeDomain::kMusical)
                row->invalidate();
        return;
    }
    if (sender == getTimeScale())
        for (UView* child = getFirstView(); child; child = getNextView(child))
            child->update(sender, code);
    MTimeView::update(sender, code);
}

// ---- Time scale and width ----

bool PTrackViewList::setTimeScale(PTimeScale* scale)
{
    const bool result = MTimeView::setTimeScale(scale);
    for (UView* child = getFirstView(); child; child = getNextView(child))
        if (auto* row = fCast<PTimeView>(child))
            row->setTimeScale(scale);
    return result;
}

bool PTrackViewList::sizeToTimeRange()
{
    bool changed = MTimeView::sizeToTimeRange();
    for (UView* child = getFirstView(); child; child = getNextView(child))
        if (auto* row = fCast<PTimeView>(child))
            changed = row->sizeToTimeRange() || changed;
    return changed;
}

bool PTrackViewList::isTimeBased() const
{
    static_cast<void>(MTimeView::isTimeBased());
    for (UView* child = getFirstView(); child; child = getNextView(child))
        if (auto* row = fCast<PTimeView>(child))
            static_cast<void>(row->isTimeBased());
    return true;
}

double PTrackViewList::getVerticalZoom() const { return zoomScale_ ? zoomScale_->getZoom() : 1.0; }

// ---- Finding rows ----

PTrackView* PTrackViewList::getTrackViewAt(const UPoint& where) const
{
    if (!getFirstView())
        return nullptr;
    return getRowAt(getRowIndexAt(where.y));
}

MTrackEvent* PTrackViewList::getTrackAt(const UPoint& where) const
{
    PTrackView* row = getTrackViewAt(where);
    return row ? row->getTrack() : nullptr;
}

bool PTrackViewList::findTrackIndexForEvent(MEvent* event, MEditContextOwner** owner, int32_t* index) const
{
    if (!event)
        return false;
    auto found = [&](PTrackView* row, int32_t i) {
        if (owner)
            *owner = row;
        if (index)
            *index = i;
        return true;
    };
    int32_t i = 0;
    for (UView* child = getFirstView(); child; child = getNextView(child), ++i)
        if (auto* row = fCast<PTrackView>(child); row && row->getTrack() &&
                                                  event->getParentNode() == row->getTrack()->getNode())
            return found(row, i);
    i = 0;
    for (UView* child = getFirstView(); child; child = getNextView(child), ++i) {
        auto* row = fCast<PTrackView>(child);
        bool holds = false;
        if (row)
            row->forEachEvent([&](MEvent* shown, MContext*) {
                holds = shown == event;
                return !holds;
            });
        if (holds)
            return found(row, i);
    }
    return false;
}

PTrackView* PTrackViewList::findTrackViewForEvent(MEvent* event) const
{
    int32_t index = -1;
    return findTrackIndexForEvent(event, nullptr, &index) ? getRowAt(index) : nullptr;
}

MContext* PTrackViewList::findContextFor(MEvent* event)
{
    if (!event)
        return nullptr;
    auto holdsByNode = [event](PTrackView* row) {
        return row->getTrack() && row->getContext() && event->getParentNode() == row->getContext()->getNode();
    };
    if (contextCache_) {
        if (holdsByNode(contextCache_))
            return contextCache_->getContext();
        bool listed = false;
        contextCache_->forEachEvent([&](MEvent* shown, MContext*) {
            listed = shown == event;
            return !listed;
        });
        if (listed)
            return contextCache_->getContext();
    }
    for (UView* child = getFirstView(); child; child = getNextView(child))
        if (auto* row = fCast<PTrackView>(child); row && holdsByNode(row)) {
            contextCache_ = row;
            return row->getContext();
        }
    if (PTrackView* row = findTrackViewForEvent(event)) {
        contextCache_ = row;
        return row->getContext();
    }
    return nullptr;
}

bool PTrackViewList::forEachEvent(const EventVisitor& visit)
{
    std::vector<const MDataNode*> visited;
    for (UView* child = getFirstView(); child; child = getNextView(child)) {
        auto* row = fCast<PTrackView>(child);
        MContext* context = row ? row->getContext() : nullptr;
        if (!context || std::find(visited.begin(), visited.end(), context->getNode()) != visited.end())
            continue;
        visited.push_back(context->getNode());
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(row->createAccessor(0, context));
        if (!accessor)
            continue;
        while (MEvent* event = accessor->getNext())
            if (!visit(event, context))
                return false;
    }
    return true;
}

bool PTrackViewList::getTrackRect(const MTrackEvent* track, URect& out) const
{
    int32_t i = 0;
    for (UView* child = getFirstView(); child; child = getNextView(child), ++i)
        if (auto* row = fCast<PTrackView>(child); row && row->getTrack() == track) {
            int32_t top = 0, bottom = 0;
            if (!getRowSpan(i, top, bottom))
                return false;
            out = URect(0, top, getWidth(), bottom);
            return true;
        }
    return false;
}

MContext* PTrackViewList::createTrackContext(MEvent* trackEvent, MEvent* receiving)
{
    auto* context = new MEditContext(getContext(), trackEvent);
    if (!receiving || receiving == trackEvent)
        return context;
    auto* inner = new MEditContext(context, receiving);
    context->release();
    return inner;
}

// ---- Forwarding to a row ----

CmObject* PTrackViewList::findObjectAt(const UPoint& where)
{
    PTrackView* row = getTrackViewAt(where);
    if (!row)
        return nullptr;
    UPoint local = where;
    row->parentToLocal(local);
    return row->findObjectAt(local);
}

bool PTrackViewList::findObjectsInRect(const URect& rect, CmContainer& into)
{
    if (!getFirstView() || !getScale())
        return false;
    const int32_t first = std::max(getRowIndexAt(std::max(rect.top, 0)), 0);
    int32_t last = getRowIndexAt(std::max(rect.bottom - 1, 0));
    if (last < 0)
        last = countRows() - 1;
    bool any = false;
    for (int32_t i = first; i <= last; ++i) {
        PTrackView* row = getRowAt(i);
        if (!row)
            break;
        URect local = rect;
        local.offset(-row->getSize().left, -row->getSize().top);
        local.intersect(URect(0, 0, row->getWidth(), row->getHeight()));
        if (local.isEmpty())
            continue;
        CmLinkedList found;
        if (!row->findObjectsInRect(local, found))
            continue;
        for (int32_t k = 0; k < found.getCount(); ++k)
            into.add(found.at(k));
        any = any || found.getCount() > 0;
    }
    return any;
}

bool PTrackViewList::getEventRect(MEvent* event, MContext* context, URect& out)
{
    MEditContextOwner* owner = nullptr;
    int32_t index = -1;
    if (!event || !findTrackIndexForEvent(event, &owner, &index))
        return false;
    PTrackView* row = getRowAt(index);
    if (!row || !row->getEventRect(event, context ? context : row->getContext(), out))
        return false;
    int32_t top = 0, bottom = 0;
    getRowSpan(index, top, bottom);
    out.offset(0, top);
    return true;
}

bool PTrackViewList::getObjectRect(CmObject* object, URect& out)
{
    auto* event = fCast<MEvent>(object);
    return event && getEventRect(event, nullptr, out);
}

bool PTrackViewList::collectRangeObjects(CmContainer& into)
{
    auto* range = fCast<PRangeSelection>(findSelection());
    if (!range || range->getState() == PRangeSelection::kEmpty || !getFirstView())
        return false;
    bool any = false;
    int32_t i = 0;
    for (UView* child = getFirstView(); child; child = getNextView(child), ++i)
        if (auto* row = fCast<PTimeView>(child); row && range->isRowSelected(i))
            any = row->collectRangeObjects(into) || any;
    return any;
}

bool PTrackViewList::onMouseMove(const UPoint& where)
{
    PTrackView* row = getTrackViewAt(where);
    if (!row) {
        if (GTool* tool = getTool())
            tool->mouseMoved(where, false); // the tool's plain cursor between rows
        return true;
    }
    UPoint local = where;
    row->parentToLocal(local);
    if (MEventImage* image = row->getEventImage(); image && image->onMouseMove(local))
        return true;
    return MTimeView::onMouseMove(where);
}

// ---- Snapping ----

bool PTrackViewList::snapPoint(UPoint& where, CmObject* source)
{
    if (PTimeSnapper* snapper = getSnapper()) {
        if (snapper->isShuffle()) {
            TTime time;
            if (xToTime(where.x, time) && snapTime(time, where.y, source, 0))
                timeToX(time, where.x);
        } else {
            double x = where.x;
            if (snapper->snapX(x, 0))
                where.x = int32_t(x);
        }
    }
    if (getScale()) {
        int32_t top = 0, bottom = 0;
        if (getRowSpan(std::max(getRowIndexAt(std::max(where.y, 0)), 0), top, bottom))
            where.y = top;
    }
    PTimeSnapper* snapper = getSnapper();
    if (snapper && snapper->isZeroCrossing() && !source) {
        auto* event = fCast<MEvent>(findObjectAt(where));
        PTrackView* row = event ? findTrackViewForEvent(event) : nullptr;
        MContext* context = row ? row->getContext() : nullptr;
        TTime time;
        if (context && xToTime(where.x, time)) {
            double seconds = time.getSeconds();
            if (event->getSnapTime(context, &seconds))
                timeToX(TTime(TTimeDomain::seconds(), seconds), where.x);
        }
    }
    return true;
}

bool PTrackViewList::snapTime(TTime& time, int32_t y, CmObject* source, int32_t mode)
{
    PTimeSnapper* snapper = getSnapper();
    // Shuffle snapping needs the engine's shuffle placement, which the command builder does not
    // offer yet: the time is left alone.
    if (snapper && snapper->isShuffle())
        return false;
    if (y != 0)
        if (PTrackView* row = getTrackViewAt(UPoint(0, y)))
            return row->snapTime(time, y - row->getSize().top, source, mode);
    if (snapper && isSnapOn())
        snapper->snap(time, source, mode == 1 || mode == 2 ? mode : 0);
    if (time.getSeconds() < 0.0)
        time = TTime(time.getDomain(), 0.0);
    return true;
}
