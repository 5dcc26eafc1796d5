// The marker list value of the marker track's inspector: its entries, their texts, and recalling
// the chosen marker.
#include "marker/ui/pmarkersetvalue.h"

#include <string>

#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/base/gdocument.h"
#include "frame/base/utranslator.h"
#include "frame/gui/core/udesktop.h"
#include "frame/gui/core/uwindow.h"
#include "marker/mmarkerevent.h"
#include "marker/mmarkertrackevent.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "transport/tgtransport.h"
#include "transport/transportdevice.h"
#include "transport/ttimevalue.h"

OX_REGISTER_CLASS(PMarkerSetValue, 0)

namespace {

UTranslatableString gMarker("Marker");
constexpr int32_t kListStyle = 2;

// The start (or end) as the transport shows times, in short form.
std::string timeText(const TTimeDomain& domain, double value)
{
    TTime time(domain, value);
    if (TGTransport* transport = TGTransport::get())
        time.setDomain(transport->getDisplayDomain());
    auto text = fAdopt(new TTimeValue(time));
    CmCString out;
    text->getShortText(out);
    return out.getText() ? out.getText() : "";
}

} // namespace

bool PMarkerSetValue::Filter::accept(CmObject* object)
{
    auto* event = fCast<MEvent>(object);
    return event && event->isPointEvent() == points;
}

PMarkerSetValue::PMarkerSetValue(MMarkerTrackEvent* track, int32_t kind) : track_(track), kind_(kind)
{
    setStyle(kListStyle);
    setFlag(kEnabled, true);
    filter_.points = kind == kLocate;
}

PMarkerSetValue::PMarkerSetValue(const PMarkerSetValue& other)
    : UValue(other), track_(other.track_), index_(other.index_), kind_(other.kind_)
{
    filter_.points = other.filter_.points;
}

PMarkerSetValue::~PMarkerSetValue()
{
    cached_.reset();
}

MAccessor* PMarkerSetValue::createListAccessor() const
{
    MAccessor* accessor = track_ ? track_->createNodeAccessor(MAccessor::kRead) : nullptr;
    if (accessor)
        accessor->setFilter(&filter_);
    return accessor;
}

int32_t PMarkerSetValue::getMax() const
{
    if (!track_)
        return -2;
    if (cached_)
        return cached_->count() - 1;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(createListAccessor());
    return accessor ? accessor->count() - 1 : -1;
}

void PMarkerSetValue::setNotifying(bool notifying)
{
    if (!notifying && !cached_)
        cached_ = FRef<MAccessor>::adopt(createListAccessor());
    else if (notifying)
        cached_.reset();
    UValue::setNotifying(notifying);
}

void PMarkerSetValue::setValue(int32_t index)
{
    const bool moved = index != index_;
    index_ = index;
    if (flags_ & kSilent)
        return;
    recall(index);
    if (moved)
        changed(1);
}

void PMarkerSetValue::recall(int32_t index)
{
    if (!track_ || cached_)
        return; // a read lock is held: no write accessor now
    MDataNode* node = track_->getNode();
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(track_->createNodeAccessor(MAccessor::kWrite));
    if (!node || !accessor)
        return;
    accessor->setFilter(&filter_);
    MEvent* chosen = accessor->getAt(index);
    if (!chosen)
        return;
    accessor->setFilter(nullptr);
    accessor->toFirst();
    while (MEvent* event = accessor->getCurrent()) {
        if (event->isSelected()) {
            node->extendRangeToEvent(event, true);
            event->setSelected(false);
        }
        accessor->getNext();
    }
    node->extendRangeToEvent(chosen, true);
    chosen->setSelected(true);

    const TTimeDomain& domain = node->getDomainRef();
    const TTime start(domain, chosen->getStart());
    const TTime end(domain, chosen->getStart() + chosen->getLength());
    TransportDevice* transport = TransportDevice::get();
    if (chosen->isPointEvent()) {
        if (transport)
            transport->locateTo(start);
    } else if (kind_ == kZoom) {
        if (PTimeEditController* editor = findProjectEditor(track_))
            editor->zoomToRange(start, end, true, true);
    } else if (transport) {
        transport->setLocators(start, end, 0);
    }
    // Releasing the write accessor announces the new selection to the marker views.
}

void PMarkerSetValue::getText(CmCString& out) const
{
    FRef<MAccessor> own;
    MAccessor* accessor = cached_.get();
    if (!accessor) {
        own = FRef<MAccessor>::adopt(createListAccessor());
        accessor = own.get();
    }
    auto* marker = accessor ? fCast<MMarkerEvent>(accessor->getAt(index_)) : nullptr;
    MDataNode* node = track_ ? track_->getNode() : nullptr;
    if (!marker || !node)
        return;
    std::string text = marker->getName() ? marker->getName() : "";
    if (text.empty())
        text = std::string(gMarker.getText()) + " " + std::to_string(marker->getId());
    const TTimeDomain& domain = node->getDomainRef();
    text += "\t" + timeText(domain, marker->getStart());
    if (!marker->isPointEvent())
        text += " - " + timeText(domain, marker->getStart() + marker->getLength());
    out.assign(text.c_str());
}

PTimeEditController* PMarkerSetValue::findProjectEditor(MEvent* track)
{
    MRoot* root = track ? track->getRoot() : nullptr;
    UDesktop* desktop = UDesktop::get();
    UWindow* window = root && desktop ? desktop->findWindow<UWindow>(root->getDocument()) : nullptr;
    USkinDelegate* controller = window ? window->getController() : nullptr;
    return fCast<PTimeEditController>(controller ? controller->getOwner() : nullptr);
}
