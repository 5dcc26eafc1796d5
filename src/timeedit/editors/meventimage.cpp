// MEventImage: drawing one event through the global scheme, the event colours, the size handles
// with their hit test, and what a click of the tool on the view creates.
#include "timeedit/editors/meventimage.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/commands/maccessor.h"
#include "engine/commands/mcommandbuilder.h"
#include "engine/mcontext.h"
#include "engine/meditcontext.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "engine/mtrackevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/finitializer.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/edit/geditctrler.h"
#include "frame/graphed/edit/gsizemanipulator.h"
#include "frame/graphed/edit/gtool.h"
#include "frame/gui/core/ubitmap.h"
#include "frame/gui/core/ucolorset.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/ucursor.h"
#include "frame/gui/core/udrawport.h"
#include "frame/gui/core/ukeycode.h"
#include "frame/gui/core/urect.h"
#include "frame/gui/skins/uidescription.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/ucolor.h"
#include "timeedit/editors/meventimagescheme.h"
#include "timeedit/editors/meventselection.h"
#include "timeedit/editors/meventtoolkinds.h"
#include "timeedit/editors/mtimeview.h"
#include "timeedit/editors/pcolorcontroller.h"
#include "timeedit/editors/psizeeventmanipulator.h"
#include "timeedit/editors/pslipeventmanipulator.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "timeedit/editors/ptimescale.h"
#include "timeedit/editors/ptimesnapper.h"
#include "transport/tdifftimevalue.h"
#include "transport/ttimevalue.h"

OX_REGISTER_CLASS(MEventImage, 0)

const uint32_t MEventImage::kColorId = mFourCC("Colr");
const uint32_t MEventImage::kColorIndexId = mFourCC("Farb");

namespace {

UTranslatableString gCreateEvent("Create Event");
UTranslatableString gLength("Length");

constexpr int kStandardGray50 = 7;
// The view draws events for a drag: no selection marks.
constexpr uint32_t kDrawingDrag = 0x200;
constexpr int kSizeCursor = 6;
constexpr int kStretchCursor = 1027;
// The view's sizing options.
constexpr int32_t kNormalSizing = 0;
constexpr int32_t kSizingMovesContents = 1;
constexpr int32_t kSizingStretches = 2;

FRef<UBitmap> gLockBitmap;
bool gLockLooked = false;

bool releaseLock()
{
    gLockBitmap = FRef<UBitmap>();
    gLockLooked = false;
    return true;
}
FTerminator gShutdown(&releaseLock, "MTimeView");

// An integer attribute of the event; false when it is missing or not an integer.
bool readIntAttribute(const MEvent* event, uint32_t id, int64_t& out)
{
    const FIntIDAttribute* entry = event->getAttributes().find(id);
    if (!entry || entry->kind() != FAttributeValue::kInteger)
        return false;
    out = entry->getInt64();
    return true;
}

bool isTrackLocked(const MContext* context)
{
    const MTrackEvent* track = context ? context->getTrackEvent() : nullptr;
    return track && track->isLocked();
}

MContext* parentOf(const MContext* context)
{
    const MEditContext* edit = fCast<MEditContext>(context);
    return edit ? edit->getParent() : nullptr;
}

int32_t modifiersNow()
{
    UController* controller = UController::get();
    return controller ? controller->getModifiers() : 0;
}

double secondsAt(MTimeView* view, int32_t x)
{
    TTime time;
    return view->xToTime(x, time) ? time.getValueIn(TTimeDomain::seconds()) : 0.0;
}

// The event selection of the view, null when it has another kind or none.
MEventSelection* eventSelectionOf(MTimeView* view)
{
    return view ? fCast<MEventSelection>(view->getSelection()) : nullptr;
}

// Whether a selection picks objects: an editor's event selection or the project window's, which
// its track rows share; a range selection leaves the events' handles alone.
bool picksObjects(const GSelection* selection) { return selection && selection->getKind() == GSelection::kObjectKind; }

// Where the view's origin lies in an enclosing viewer (the track list whose tool a row uses); none
// when the viewer does not enclose it.
UPoint originIn(UView* view, const UView* outer)
{
    UPoint origin;
    for (UView* at = view; at != outer; at = at->getParent()) {
        if (!at)
            return UPoint();
        at->localToParent(origin);
    }
    return origin;
}

} // namespace

UBitmap* MEventImage::getLockBitmap()
{
    if (!gLockBitmap && !gLockLooked) {
        gLockLooked = true;
        if (UIWizard* wizard = UIWizard::getInstance())
            if (UIDescription* skin = wizard->getDescription())
                gLockBitmap = FRef<UBitmap>::retain(skin->getBitmap("bmEventLock"));
    }
    return gLockBitmap.get();
}

void MEventImage::setLockBitmap(UBitmap* bitmap)
{
    gLockBitmap = FRef<UBitmap>::retain(bitmap);
    gLockLooked = bitmap != nullptr;
}

// ---- drawing ------------------------------------------------------------------------------------

bool MEventImage::isSelectedForDrawing(MEvent* event) const
{
    if (!view_ || !view_->hasViewerFlag(PTimeView::kSelectionShown) || view_->hasViewerFlag(kDrawingDrag))
        return false;
    GSelection* selection = view_->getSelection();
    return selection && selection->contains(event);
}

void MEventImage::draw(MEvent* event, MContext* context, UDrawDevice& port, const URect& rect, const URect& update,
                       const URect& visible)
{
    URect body = rect;
    if (body.getWidth() < 1)
        body.right = body.left + 1;
    const bool selected = isSelectedForDrawing(event);
    const bool muted = event->isMuted();
    MEventImageScheme* scheme = MEventImageScheme::getDefault();
    if (!scheme->drawBody(port, selected, muted, body, getBodyColor(event, context)))
        return;
    scheme->drawOverlaps(port, view_, rect);
    scheme->drawRangeSelection(port, view_, rect, update, muted);
    URect content;
    if (scheme->getContentRect(rect, content)) {
        URect kept;
        port.getClipRect(kept);
        port.setClipRect(content);
        drawContent(event, context, port, content, update, visible);
        port.setClipRect(kept);
    }
    scheme->drawLabels(port, event, context, selected, rect, visible);
    if (!(event->getFlags() & MEvent::kSizeLocked) && event->canEditSize() && selected) {
        const int16_t sides = int16_t((hasSizeHandle(event, 1) ? 1 : 0) | (hasSizeHandle(event, 2) ? 2 : 0));
        if (sides)
            drawSizeHandles(port, event, rect, visible, sides);
    }
}

void MEventImage::drawContent(MEvent*, MContext*, UDrawDevice&, const URect&, const URect&, const URect&) {}

bool MEventImage::hasSizeHandle(MEvent*, int16_t) { return true; }

void MEventImage::drawSizeHandles(UDrawDevice& port, MEvent* event, const URect& rect, const URect& visible, int16_t sides)
{
    MEventImageScheme* scheme = MEventImageScheme::getDefault();
    for (int16_t side : {int16_t(1), int16_t(2)}) {
        URect handle;
        if ((sides & side) && scheme->getHandleRect(rect, side, handle) && handle.overlaps(visible))
            scheme->drawHandle(port, handle, side, event->isMuted());
    }
}

// ---- colours ------------------------------------------------------------------------------------

bool MEventImage::readEventColor(UColor& out, MEvent* event, MContext* context)
{
    int64_t value = 0;
    if (readIntAttribute(event, kColorId, value)) {
        out = UColor(unsigned(uint32_t(value)));
        return true;
    }
    if (!readIntAttribute(event, kColorIndexId, value) || !context)
        return false;
    PColorController* controller = PColorController::get();
    UColorSet* colors = controller ? controller->getEventColors(context->getRoot()) : nullptr;
    // An index outside the set names no colour.
    if (!colors || value < 0 || value >= colors->countColors())
        return false;
    out = UColor(unsigned(colors->getPacked(int32_t(value))));
    return true;
}

bool MEventImage::findEventColor(UColor& out, MEvent* event, MContext* context)
{
    if (!context)
        return false;
    if (event && readEventColor(out, event, context))
        return true;
    if (MEvent* shown = context->getEvent(); shown && readEventColor(out, shown, context))
        return true;
    MContext* parent = parentOf(context);
    return parent && findEventColor(out, nullptr, parent);
}

const UColor& MEventImage::getBodyColor(MEvent* event, MContext* context)
{
    static UColor body;
    UColor found;
    if (PTimeEditController::isColorizeEventBackground() && findEventColor(found, event, context) &&
        (found.getRed8() | found.getGreen8() | found.getBlue8()) != 0) {
        body = found;
    } else {
        MEventImageScheme::getDefault()->getDefaultEventColor(body);
    }
    return body;
}

const UColor& MEventImage::getContentColor(MEvent* event, MContext* context)
{
    static UColor content;
    UColor found;
    if (!PTimeEditController::isColorizeEventBackground() && findEventColor(found, event, context))
        content = found;
    else
        content = UColor(0);
    return content;
}

bool MEventImage::hasCustomBodyColor(MEvent* event, MContext* context)
{
    return getBodyColor(event, context).getRGB() != UColor(kStandardGray50).getRGB();
}

// ---- handles and cursor -------------------------------------------------------------------------

int32_t MEventImage::getSizeHandleAt(MContext* context, MEvent* event, const UPoint& where, URect* out)
{
    if (!view_ || !event || isTrackLocked(context) || !event->canEditSize() || (event->getFlags() & MEvent::kSizeLocked))
        return 0;
    if (view_->getSizingMode() != kNormalSizing && (event->getFlags() & MEvent::kPositionLocked))
        return 0;
    URect r;
    if (!view_->getEventRect(event, context, r))
        return 0;
    if (out)
        *out = r;
    URect visible;
    view_->getVisibleRect(visible);
    MEventImageScheme* scheme = MEventImageScheme::getDefault();
    const auto otherEventAt = [this, event](const UPoint& at, URect& otherRect) {
        MEvent* other = fCast<MEvent>(view_->findObjectAt(at));
        return other && other != event && view_->getEventRect(other, view_->findContextFor(other), otherRect);
    };
    URect handle;
    if (scheme->getHandleRect(r, 1, handle)) {
        int32_t code = 0;
        if (r.left < visible.left) {
            code = kGrabAtEdge;
            handle.offset(visible.left - handle.left, 0);
        }
        if (handle.pointInside(where))
            return code | kStartHandle;
        URect other;
        if (where.y >= handle.top && where.y < handle.bottom &&
            otherEventAt(UPoint(r.left + handle.getWidth(), (r.top + r.bottom) / 2), other) &&
            other.right + 1 < where.x && where.x < other.right + handle.getWidth())
            return kGrabAtEdge | kStartHandle;
    }
    if (scheme->getHandleRect(r, 2, handle)) {
        int32_t code = 0;
        if (r.right > visible.right) {
            code = kGrabAtEdge;
            handle.offset(visible.right - handle.getWidth() - handle.left, 0);
        }
        if (handle.pointInside(where))
            return code | kEndHandle;
        URect other;
        if (where.y >= handle.top && where.y < handle.bottom &&
            otherEventAt(UPoint(r.right - 8, (r.top + r.bottom) / 2), other) &&
            other.left - handle.getWidth() < where.x && where.x < other.left - 1)
            return kGrabAtEdge | kEndHandle;
    }
    // Small events: the bottom 8 pixels within 2 pixels of an edge still grab it.
    if ((r.getWidth() <= 16 || r.getHeight() <= 16) && where.y >= r.bottom - 8) {
        if (r.right - 2 <= where.x && where.x <= r.right)
            return kEndHandle;
        if (r.left <= where.x && where.x <= r.left + 2)
            return kStartHandle;
    }
    return 0;
}

bool MEventImage::isOverSizeHandle(const UPoint& where)
{
    if (!view_)
        return false;
    GSelection* selection = view_->getSelection();
    if (selection && !picksObjects(selection))
        return false;
    MEvent* event = nullptr;
    MContext* context = nullptr;
    if (!view_->findEventAt(where, event, context) || event->lastsUntilNext())
        return false;
    return getSizeHandleAt(context, event, where, nullptr) != 0;
}

bool MEventImage::onMouseMove(const UPoint& where)
{
    GTool* tool = view_ ? view_->getTool() : nullptr;
    if (!tool || !(tool->getFlags() & GTool::kSizes) || !picksObjects(view_->getSelection()))
        return false;
    UController* controller = UController::get();
    if (!view_->hasViewerFlag(MTimeView::kUntilNext) && isOverSizeHandle(where)) {
        if (controller)
            controller->setCursor(view_->getSizingMode() == kSizingStretches ? UCursor::get(kStretchCursor, nullptr)
                                                                             : UCursor::get(kSizeCursor),
                                  view_);
        return true;
    }
    if (controller)
        controller->setCursor(tool->getCursor(where), view_);
    return false;
}

// ---- clicks -------------------------------------------------------------------------------------

GManipulator* MEventImage::createManipulator(GTool* tool, const UPoint& where)
{
    if (!tool || !view_)
        return nullptr;
    const bool drawTool = tool->isClass<GDrawTool>();
    const bool selectTool = tool->isClass<GSelectTool>();
    // The curve tool draws events in its first mode; its curve modes leave events alone.
    const uint32_t kinds = MEventToolKinds::of(tool);
    const bool curveTool = (kinds & MEventToolKinds::kTimeCurve) != 0;
    const bool curveDraws = curveTool && (kinds & MEventToolKinds::kDrawsEvents);
    if (drawTool || curveDraws || (selectTool && modifiersNow() == UKeyCode::kAlt && !view_->findObjectAt(where))) {
        if (GManipulator* manipulator = createNewEvent(tool, where))
            return manipulator;
    } else if (tool->isClass<GLineTool>() || curveTool) {
        return new GNullManipulator(false);
    }
    if (selectTool && GSelectTool::isModifierHeld("Slip Event"))
        return createSlipManipulator(where);
    return createSizeManipulator(tool, where);
}

GManipulator* MEventImage::createSlipManipulator(const UPoint& where)
{
    MContext* context = view_->getContext();
    MEvent* event = fCast<MEvent>(view_->findObjectAt(where));
    if (!context || !context->getTrackEvent() || isTrackLocked(context) || !event || event->isMuted() ||
        (event->getFlags() & MEvent::kPositionLocked) || !event->getParentNode())
        return new GNullManipulator(false);
    // A row of a track list slips through the list, whose viewer holds the selection.
    if (auto* parent = fCast<MTimeView>(view_->getParent())) {
        UPoint inParent = where;
        view_->localToParent(inParent);
        return new PSlipEventManipulator(parent, inParent, event);
    }
    return new PSlipEventManipulator(view_, where, event);
}

GManipulator* MEventImage::createNewEvent(GTool* tool, const UPoint& where)
{
    MContext* context = view_->getContext();
    if (!context)
        return nullptr;
    if (isTrackLocked(context))
        return new GNullManipulator(false);
    MEvent* created = context->createEvent((modifiersNow() & UKeyCode::kCtrl) ? 1 : 0);
    if (!created)
        return tool->createManipulator(view_, where);
    FRef<MEvent> event = FRef<MEvent>::adopt(created);
    MEventSelection* selection = eventSelectionOf(view_);
    if (selection && !selection->isEmpty())
        selection->removeAll();
    PTimeSnapper* snapper = view_->getSnapper();
    const auto snapped = [snapper](double seconds, CmObject* source) {
        TTime time(TTimeDomain::seconds(), seconds);
        if (snapper)
            snapper->snap(time, source, 0);
        return time.getValueIn(TTimeDomain::seconds());
    };
    const auto commit = [this, &event, selection, snapper](MContext* into) {
        if (selection)
            selection->add(event.get());
        MCommandBuilder builder(view_->getEvent(), nullptr, snapper && snapper->isShuffle());
        builder.insertEvent(event.release(), into, true); // the insertion takes our reference
        return builder.commit(gCreateEvent.getText());
    };

    if (event->canEditSize()) {
        // The start: the snap point at or left of the mouse. The walk left is bounded (the view's
        // left edge, one grid step), so a snapper that keeps answering a point to the right cannot
        // run x towards the integer minimum; without a point found the mouse's x is kept.
        int32_t x = where.x;
        if (!view_->snapAtOrLeftOf(where.x, x))
            x = where.x;
        const double start = snapped(secondsAt(view_, x), nullptr);
        const double local = context->fromSeconds(start);
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(view_->createAccessor(0, context));
        if (accessor)
            if (MEvent* existing = accessor->findFirstAt(local); existing && existing->getStart() == local)
                return new GNullManipulator(false);
        accessor = FRef<MAccessor>();
        const int32_t height = view_->getHeight();
        FRef<GSizeManipulator> manipulator = FRef<GSizeManipulator>::adopt(
            new GSizeManipulator(view_, where, GSizeManipulator::kRight, URect(x, 2, where.x, height - 2),
                                 URect(x, 2, view_->getWidth(), height), event.get()));
        manipulator->addHook(new GStringFeedbackManipHook(
            new MCreateEventFeedbackSource(TTime(TTimeDomain::seconds(), start))));
        GEditController* controller = view_->getEditController();
        if (controller)
            controller->setManipulating(true);
        manipulator->track();
        if (controller)
            controller->setManipulating(false);
        URect r;
        manipulator->getNewSize(r);
        if (r.getWidth() > 0) {
            context->setStartSeconds(event.get(), snapped(secondsAt(view_, r.left), manipulator.get()));
            context->setEndSeconds(event.get(), snapped(secondsAt(view_, r.right), manipulator.get()));
            commit(context);
        }
        return new GNullManipulator(false);
    }

    // Events without a length: one per start among all contexts.
    const double local = context->fromSeconds(snapped(secondsAt(view_, where.x), nullptr));
    for (int32_t i = 0; i < view_->countContexts(); ++i) {
        FRef<MAccessor> accessor = FRef<MAccessor>::adopt(view_->createAccessor(0, view_->getContextAt(i)));
        if (MEvent* existing = accessor ? accessor->findFirstAt(local) : nullptr; existing && existing->getStart() == local)
            return new GNullManipulator(false);
    }
    event->setStart(local);
    commit(context);
    return new GNullManipulator(true);
}

GManipulator* MEventImage::createSizeManipulator(GTool* tool, const UPoint& where)
{
    if (!(tool->getFlags() & GTool::kSizes))
        return nullptr;
    GSelection* selection = view_->getSelection();
    if (selection && !picksObjects(selection))
        return nullptr;
    MEvent* event = nullptr;
    MContext* context = nullptr;
    if (!view_->findEventAt(where, event, context) || event->lastsUntilNext())
        return nullptr;
    URect r;
    const int32_t code = getSizeHandleAt(context, event, where, &r);
    if (!code)
        return nullptr;
    const bool startEdge = (code & kStartHandle) != 0;
    UPoint grab = where;
    int32_t edges = startEdge ? GSizeManipulator::kLeft : GSizeManipulator::kRight;
    if (code & kGrabAtEdge)
        grab.x = startEdge ? r.left : r.right;
    const int32_t option = view_->getSizingMode();
    if (option == kSizingStretches)
        edges |= GSizeManipulator::kCancelOutside;
    if (selection && !selection->contains(event)) {
        selection->setActive(false);
        if (!(modifiersNow() & UKeyCode::kShift))
            selection->removeAll();
        selection->add(event);
        selection->setActive(true);
    }
    UPoint offset;
    if (!(code & kGrabAtEdge))
        offset.x = (startEdge ? r.left : r.right) - where.x;
    edges |= GSizeManipulator::kSelection;
    // The drag is tracked by the tool's viewer: what is worked out here in the view's coordinates
    // moves into the viewer's at the end.
    GViewer* toolViewer = tool->getViewer() ? tool->getViewer() : view_;
    const UPoint shift = originIn(view_, toolViewer);
    URect limits(-shift.x, 0, toolViewer->getClientRect().getWidth() - shift.x, 0);
    if (option == kSizingMovesContents && (event->getFlags() & MEvent::kPositionLocked))
        return nullptr;
    const auto hitRangeX = [this, option](MEvent* e, MContext* c, bool start, int32_t& lo, int32_t& hi) {
        double a = 0, b = 0, cc = 0, d = 0;
        if (option > kSizingMovesContents || !e->getHitRange(c, option == kNormalSizing, a, b, cc, d))
            return false;
        view_->timeToX(TTime(TTimeDomain::seconds(), start ? a : cc), lo);
        view_->timeToX(TTime(TTimeDomain::seconds(), start ? b : d), hi);
        return true;
    };
    int32_t lo = 0;
    int32_t hi = 0;
    if (hitRangeX(event, context, startEdge, lo, hi)) {
        limits.left = lo;
        limits.right = hi;
    }
    if (selection) {
        const int32_t edgeX = startEdge ? r.left : r.right;
        int32_t dist = edgeX - limits.left;
        int32_t room = limits.right - edgeX;
        std::unique_ptr<CmIterator> iterator(selection->createIterator());
        while (iterator && !iterator->isDone()) {
            MEvent* other = fCast<MEvent>(iterator->next());
            if (!other || other == event)
                continue;
            if ((option == kSizingMovesContents && (other->getFlags() & MEvent::kPositionLocked)) ||
                (other->getFlags() & MEvent::kSizeLocked))
                return nullptr;
            MContext* otherContext = view_->findContextFor(other);
            if (isTrackLocked(otherContext))
                return nullptr;
            URect r2;
            if (hitRangeX(other, otherContext, startEdge, lo, hi) && view_->getEventRect(other, otherContext, r2)) {
                const int32_t e2 = startEdge ? r2.left : r2.right;
                dist = std::min(dist, e2 - lo);
                room = std::min(room, hi - e2);
            }
        }
        limits.left = edgeX - dist;
        limits.right = edgeX + room;
    }
    limits.top = r.top;
    limits.bottom = r.bottom;
    limits.offset(shift.x, shift.y);
    r.offset(shift.x, shift.y);
    grab.x += shift.x;
    grab.y += shift.y;
    if (option == kSizingStretches) {
        // Stretching has no live form: its outline shows where the edge goes.
        auto* manipulator = new GSizeManipulator(toolViewer, grab, edges, r, limits, event);
        if (!(code & kGrabAtEdge))
            manipulator->setOffset(offset);
        return manipulator;
    }
    // The events follow the mouse live, with the new length beside it.
    auto* manipulator = new PSizeEventManipulator(toolViewer, grab, edges, r, limits, event, option == kNormalSizing);
    manipulator->addHook(new GStringFeedbackManipHook(new PSizeFeedbackSource(event, startEdge)));
    if (!(code & kGrabAtEdge))
        manipulator->setOffset(offset);
    return manipulator;
}

// ---- feedback -----------------------------------------------------------------------------------

bool MCreateEventFeedbackSource::getFeedbackString(UView* view, const UPoint& where, CmCString& out)
{
    MTimeView* timeView = fCast<MTimeView>(view);
    TTime at;
    if (!timeView || !timeView->xToTime(where.x, at))
        return false;
    const TTime start(at.getDomain(), start_);
    timeView->snapTime(at, 0, nullptr, 0);
    CmCString position;
    CmCString length;
    TTimeValue(at).getShortText(position);
    TDiffTimeValue(start, at).getText(length);
    char text[256];
    std::snprintf(text, sizeof text, "%s (%s: %s)", position.getText(), gLength.getText(), length.getText());
    out.assign(text);
    return true;
}
