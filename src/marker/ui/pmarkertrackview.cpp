// The marker track's row: drawing the markers in start order, their rectangles, hitting them, the
// redraw after a change, and the row's control area.
#include "marker/ui/pmarkertrackview.h"

#include <algorithm>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/meventcontroller.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/finitializer.h"
#include "frame/base/fref.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skins/uiwizard.h"
#include "marker/mmarkerevent.h"
#include "marker/mmarkertrackevent.h"
#include "marker/ui/pmarkereventimage.h"
#include "timeedit/rows/ptrackcontrols.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "transport/ttime.h"

OX_REGISTER_CLASS(PMarkerTrackView, 0)

namespace {

constexpr const char* kMarkerTrackViewTrackClass = "MMarkerTrackEvent";
constexpr int32_t kBandInset = 2;
constexpr int32_t kRangeEndWidth = 2;

bool registerMarkerTrackView() { return PMarkerTrackView::registerComponents(); }
FInitializer gMarkerTrackViewStartup(&registerMarkerTrackView, "PMarkerTrackView");

CmObject* makeRow(CmObject* model, void* context)
{
    auto* track = fCast<MMarkerTrackEvent>(model);
    return track ? new PMarkerTrackView(track, static_cast<MContext*>(context)) : nullptr;
}

// The markers of the context's node in start order; the read accessor is held while `visit` runs.
template <typename Visit> void forEachMarker(MEditContextOwner& owner, MContext* context, Visit visit)
{
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(context ? owner.createAccessor(0, context) : nullptr);
    if (!accessor)
        return;
    accessor->toFirst();
    while (MEvent* event = accessor->getCurrent()) {
        if (!visit(event))
            return;
        accessor->getNext();
    }
}

} // namespace

PMarkerTrackView::PMarkerTrackView(MTrackEvent* track, MContext* context) : PTrackView(track, context)
{
    setEventImage(new PMarkerEventImage(this));
}

PMarkerTrackView::PMarkerTrackView(const PMarkerTrackView& other) : PTrackView(other)
{
    setEventImage(new PMarkerEventImage(this));
}

bool PMarkerTrackView::registerComponents()
{
    FComponentRegistry* registry = FComponentRegistry::get();
    if (!registry)
        return false;
    bool done = registry->addViewComponent(kMarkerTrackViewTrackClass, PTrackViewList::kRowCategory, "marker Track View", makeRow);
    done &= registry->addViewComponent(kMarkerTrackViewTrackClass, "Track Control View", "Marker Track Controls", createControls);
    return done;
}

CmObject* PMarkerTrackView::createControls(CmObject* model, void*)
{
    auto* track = fCast<MMarkerTrackEvent>(model);
    UIWizard* wizard = UIWizard::getInstance();
    if (!track || !wizard)
        return nullptr;
    UView* made = wizard->createView("MarkerTrackControls", MEventController::findFor(track), nullptr);
    if (!made)
        return nullptr;
    auto* controls = new PTrackControls(made);
    UColor background;
    if (UScheme* scheme = UScheme::getDefaultScheme(); scheme && scheme->findColor("MarkerTrackBackground", background))
        controls->setBackgroundBrush(UBrush(background));
    return controls;
}

int32_t PMarkerTrackView::xOf(MContext* context, double local) const
{
    int32_t x = 0;
    const double seconds = context ? context->toSeconds(local) : local;
    timeToX(TTime(TTimeDomain::seconds(), seconds), x);
    return x;
}

bool PMarkerTrackView::getEventRect(MEvent* event, MContext* context, URect& out)
{
    if (!event || !context)
        return false;
    const int32_t left = xOf(context, event->getStart());
    const int32_t right = event->isPointEvent() ? left + kPointWidth
                                                : xOf(context, event->getStart() + event->getLength()) + kRangeEndWidth;
    out = URect(left, kBandInset, right, getHeight() - kBandInset);
    return true;
}

CmObject* PMarkerTrackView::findObjectAt(const UPoint& where)
{
    MContext* context = getContext();
    std::vector<MEvent*> markers;
    forEachMarker(*this, context, [&](MEvent* event) {
        markers.push_back(event);
        return true;
    });
    // Later markers lie on top where markers overlap: they are tried first.
    for (auto it = markers.rbegin(); it != markers.rend(); ++it) {
        MEvent* event = *it;
        const int32_t left = xOf(context, event->getStart());
        const int32_t right = event->isPointEvent() ? left + kPointWidth
                                                    : xOf(context, event->getStart() + event->getLength());
        if (where.x >= left && where.x <= right)
            return event;
    }
    return nullptr;
}

bool PMarkerTrackView::getSelectionRect(GSelection*, URect& out)
{
    MContext* context = getContext();
    bool any = false;
    int32_t left = 0, right = 0;
    forEachMarker(*this, context, [&](MEvent* event) {
        if (!event->isSelected())
            return true;
        const int32_t start = xOf(context, event->getStart());
        const int32_t end = event->isPointEvent() ? start + kPointWidth
                                                  : xOf(context, event->getStart() + event->getLength()) + kRangeEndWidth;
        if (!any)
            left = start; // the first selected in start order
        right = any ? std::max(right, end) : end;
        any = true;
        return true;
    });
    if (!any) {
        out = URect(0, 0, 0, 0);
        return false;
    }
    out = URect(left, 0, right, getHeight());
    return true;
}

bool PMarkerTrackView::drawEvents(UDrawDevice& port, const URect& update)
{
    MContext* context = getContext();
    URect visible;
    getVisibleRect(visible);
    URect rect(0, kBandInset, getWidth(), getHeight() - kBandInset);
    forEachMarker(*this, context, [&](MEvent* event) {
        rect.left = xOf(context, event->getStart());
        if (rect.left > update.right)
            return false;
        if (!event->isPointEvent())
            rect.right = xOf(context, event->getStart() + event->getLength());
        drawEvent(event, context, port, rect, update, visible);
        return true;
    });
    return true;
}

void PMarkerTrackView::update(CmObject* sender, int32_t code)
{
    MContext* context = getContext();
    MDataNode* node = context ? context->getNode() : nullptr;
    if (!sender || sender != node) {
        PTrackView::update(sender, code);
        return;
    }
    double start = 0.0, end = 0.0;
    if (!node->getRange(start, end))
        return;
    URect visible;
    getVisibleRect(visible);
    const int32_t left = std::max(visible.left, xOf(context, start));
    if (left < visible.right)
        invalidate(URect(left, 0, visible.right, getHeight()));
}
