// The marker device: its marker track, numbering and search, inserting, moving and locating to
// markers, following the transport's locators, and its two stored forms.
#include "marker/pmarkerdevice.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/commands/maccessor.h"
#include "engine/commands/minsertcommand.h"
#include "engine/commands/mmovecommand.h"
#include "engine/mlistnode.h"
#include "engine/mproject.h"
#include "engine/mroot.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/ftakeobject.h"
#include "marker/mmarkerevent.h"
#include "marker/mmarkertrackevent.h"
#include "transport/transportdevice.h"
#include "transport/ttime.h"
#include "transport/ttimevalue.h"

OX_REGISTER_CLASS(PMarkerDevice, 0)

namespace {

UTranslatableString gInsertMarker("Insert Marker");
UTranslatableString gMoveEvents("Move Events");

constexpr double kSameStart = 0.0001;

bool isPointMarker(const MEvent* event) { return event->isKindOf<MMarkerEvent>() && event->isPointEvent(); }
bool isRangeMarker(const MEvent* event) { return event->isKindOf<MRangeMarkerEvent>(); }

// The starts of every event of the node, earliest first: the places locating steps between.
std::vector<double> sortedStarts(MDataNode* node)
{
    std::vector<double> starts;
    for (int32_t i = 0; i < node->countEvents(); ++i)
        starts.push_back(node->getEventAt(i)->getStart());
    std::sort(starts.begin(), starts.end());
    return starts;
}

} // namespace

PMarkerDevice::PMarkerDevice() = default;

PMarkerDevice::PMarkerDevice(const char* name, MRoot* root) : name_(name)
{
    auto* track = new MMarkerTrackEvent(root, name, this);
    if (root)
        track->setLength(root->getLength());
    setTrack(track);
}

PMarkerDevice::PMarkerDevice(const PMarkerDevice& other) : MRootMarkerDevice(other), name_(other.name_)
{
    setTrack(new MMarkerTrackEvent(nullptr, other.name_.getText(), this));
}

PMarkerDevice::~PMarkerDevice()
{
    followLocators(false);
    setTrack(nullptr);
}

// Takes over the caller's reference.
void PMarkerDevice::setTrack(MMarkerTrackEvent* track)
{
    if (track_) {
        if (MDataNode* node = track_->getNode())
            node->removeDependent(this);
        track_->setDevice(nullptr);
        track_->setRoot(nullptr);
    }
    track_ = FRef<MMarkerTrackEvent>::adopt(track);
    if (track_) {
        track_->setDevice(this);
        if (MDataNode* node = track_->getNode())
            node->addDependent(this);
    }
}

MTrackEvent* PMarkerDevice::getMarkerTrack() const { return track_.get(); }

// The root keeps a device of the one kind this file registers.
PMarkerDevice* PMarkerDevice::of(const MRoot* root) { return root ? static_cast<PMarkerDevice*>(root->getMarkerDevice()) : nullptr; }

MRoot* PMarkerDevice::getRoot() const { return track_ ? track_->getRoot() : nullptr; }

bool PMarkerDevice::activate()
{
    if (active_)
        return true;
    followLocators(true);
    if (track_)
        track_->activateBase(nullptr);
    active_ = true;
    return true;
}

bool PMarkerDevice::deactivate()
{
    if (!active_)
        return true;
    followLocators(false);
    if (track_)
        track_->deactivateBase(nullptr);
    active_ = false;
    return true;
}

void PMarkerDevice::followLocators(bool follow)
{
    if (!follow) {
        for (CmObject*& value : locatorValues_) {
            if (value)
                value->removeDependent(this);
            value = nullptr;
        }
        return;
    }
    TransportDevice* device = TransportDevice::get();
    if (!device)
        return;
    const int32_t tags[2] = {TransportDevice::kLeftLocatorTag, TransportDevice::kRightLocatorTag};
    for (int i = 0; i < 2; ++i) {
        locatorValues_[i] = device->getParameter(tags[i]);
        if (locatorValues_[i])
            locatorValues_[i]->addDependent(this);
    }
}

// ---- Numbers and search ----

int32_t PMarkerDevice::nextFreeId(bool ranges) const
{
    MDataNode* node = track_ ? track_->getNode() : nullptr;
    const int32_t count = node ? node->countEvents() : 0;
    // One more slot than there are events: at least one number in it is free.
    std::vector<bool> free(size_t(count) + 1, true);
    for (int32_t i = 0; i < count; ++i) {
        MEvent* event = node->getEventAt(i);
        if (!event || (ranges ? !isRangeMarker(event) : !isPointMarker(event)))
            continue;
        const int32_t id = static_cast<MMarkerEvent*>(event)->getId();
        if (id >= 1 && id <= count + 1)
            free[size_t(id - 1)] = false;
    }
    return int32_t(std::find(free.begin(), free.end(), true) - free.begin()) + 1;
}

int32_t PMarkerDevice::nextMarkerId() const { return nextFreeId(false); }
int32_t PMarkerDevice::nextRangeId() const { return nextFreeId(true); }

// Numbers below 2 are never free; 2 is free only when the right locator is missing.
bool PMarkerDevice::isMarkerIdFree(int32_t id) const { return id >= 2 && !findMarker(id); }

bool PMarkerDevice::isRangeIdFree(int32_t id) const { return !findRangeMarker(id); }

MMarkerEvent* PMarkerDevice::findMarker(int32_t id) const
{
    MDataNode* node = track_ ? track_->getNode() : nullptr;
    if (!node)
        return nullptr;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor ? accessor->getNext() : nullptr)
        if (isPointMarker(event) && static_cast<MMarkerEvent*>(event)->getId() == id)
            return static_cast<MMarkerEvent*>(event);
    return nullptr;
}

MRangeMarkerEvent* PMarkerDevice::findRangeMarker(int32_t id) const
{
    MDataNode* node = track_ ? track_->getNode() : nullptr;
    if (!node)
        return nullptr;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kRead));
    while (MEvent* event = accessor ? accessor->getNext() : nullptr)
        if (isRangeMarker(event) && static_cast<MRangeMarkerEvent*>(event)->getId() == id)
            return static_cast<MRangeMarkerEvent*>(event);
    return nullptr;
}

// ---- Edits ----

void PMarkerDevice::moveMarker(MEvent* event, const TTime& time)
{
    MDataNode* node = track_ ? track_->getNode() : nullptr;
    if (!node || !event)
        return;
    auto* command = new MMoveInsideCommand(event, node, time.getValueIn(node->getDomainRef()), event->getPriority(), -1);
    command->execute(gMoveEvents.getText(), getRoot());
    command->release();
}

void PMarkerDevice::insertMarkerWithId(int32_t id)
{
    MDataNode* node = track_ ? track_->getNode() : nullptr;
    TransportDevice* device = TransportDevice::get();
    if (!node || !device)
        return;
    auto* marker = new MMarkerEvent;
    marker->setId(id);
    TTime start(node->getDomainRef(), 0.0);
    marker->setStart(start.assign(device->getPositionTime()));
    auto* command = new MInsertCommand(marker, node);
    command->execute(gInsertMarker.getText(), getRoot());
    command->release();
}

void PMarkerDevice::insertMarker() { insertMarkerWithId(nextMarkerId()); }

void PMarkerDevice::storeMarker(int32_t id)
{
    if (isMarkerIdFree(id)) {
        insertMarkerWithId(id);
        return;
    }
    TransportDevice* device = TransportDevice::get();
    if (MMarkerEvent* marker = findMarker(id); marker && device)
        moveMarker(marker, device->getPositionTime());
}

bool PMarkerDevice::locateToMarker(int32_t id)
{
    MMarkerEvent* marker = findMarker(id);
    TransportDevice* device = TransportDevice::get();
    if (!marker || !device)
        return false;
    device->locateTo(TTime(track_->getNode()->getDomainRef(), marker->getStart()));
    return true;
}

void PMarkerDevice::locateNext(const TTime& time)
{
    MDataNode* node = track_ ? track_->getNode() : nullptr;
    TransportDevice* device = TransportDevice::get();
    if (!node || !device)
        return;
    const double at = time.getValueIn(node->getDomainRef());
    const std::vector<double> starts = sortedStarts(node);
    auto next = std::upper_bound(starts.begin(), starts.end(), at);
    if (next != starts.end())
        device->locateTo(TTime(node->getDomainRef(), *next));
}

void PMarkerDevice::locatePrevious(const TTime& time)
{
    MDataNode* node = track_ ? track_->getNode() : nullptr;
    TransportDevice* device = TransportDevice::get();
    if (!node || !device)
        return;
    const double at = time.getValueIn(node->getDomainRef());
    const std::vector<double> starts = sortedStarts(node);
    auto first = std::lower_bound(starts.begin(), starts.end(), at);
    if (first == starts.begin())
        device->locateTo(TTime(TTimeDomain::seconds(), 0.0));
    else
        device->locateTo(TTime(node->getDomainRef(), *(first - 1)));
}

double PMarkerDevice::nextMarkerTime(const TTime& time) const
{
    MDataNode* node = track_ ? track_->getNode() : nullptr;
    if (!node)
        return 0.0;
    const double at = time.getValueIn(node->getDomainRef());
    for (int32_t i = 0; i < node->countEvents(); ++i) {
        MEvent* event = node->getEventAt(i);
        const double start = event->getStart();
        if (isPointMarker(event) && start > at && std::fabs(start - at) >= kSameStart)
            return TTime(node->getDomainRef(), start).getValueIn(TTimeDomain::seconds());
    }
    return 0.0;
}

void PMarkerDevice::recallRangeMarker(int32_t id)
{
    MRangeMarkerEvent* range = findRangeMarker(id);
    TransportDevice* device = TransportDevice::get();
    if (!range || !device)
        return;
    const TTimeDomain& domain = track_->getNode()->getDomainRef();
    device->setLocators(TTime(domain, range->getStart()), TTime(domain, range->getStart() + range->getLength()), 0);
}

namespace {
// The transport device's marker buttons reach the active project's markers through this.
TMarkerDevice* activeMarkerDevice()
{
    MProject* project = MProject::getInstance();
    MRoot* root = project ? project->getActiveRoot() : nullptr;
    return root ? root->getMarkerDevice() : nullptr;
}
const bool gFinderInstalled = (TMarkerDevice::setActiveFinder(&activeMarkerDevice), true);

// Every engine root makes its marker device through this.
MRootMarkerDevice* makeMarkerDevice(const char* name, MRoot* root)
{
    return root ? new PMarkerDevice(name, root) : new PMarkerDevice;
}
const bool gMakerRegistered = (MRootMarkerDevice::registerMaker(&makeMarkerDevice, MMarkerTrackEvent::classObject()), true);

PMarkerDevice::WindowOpener gWindowOpener = nullptr;
} // namespace

void PMarkerDevice::setWindowOpener(WindowOpener opener) { gWindowOpener = opener; }

CmObject* PMarkerDevice::openWindow(CmObject* timeScale) { return gWindowOpener ? gWindowOpener(this, timeScale) : nullptr; }

void PMarkerDevice::update(CmObject* sender, int32_t code)
{
    if (!sender)
        return;
    if (track_ && sender == track_->getNode()) {
        changed(code); // the marker window and list refresh from here
        return;
    }
    if (sender == locatorValues_[0] || sender == locatorValues_[1] || sender->isKindOf<TTimeValue>())
        locatorsMoved();
}

void PMarkerDevice::locatorsMoved()
{
    MDataNode* node = track_ ? track_->getNode() : nullptr;
    if (!node)
        return;
    // A locator's start follows the transport, so the node's start order may no longer hold.
    for (int32_t id : {1, 2}) {
        if (MMarkerEvent* locator = findMarker(id)) {
            locator->retain();
            if (node->removeEvent(locator))
                node->insertEvent(locator);
            locator->release();
        }
    }
    if (TransportDevice* device = TransportDevice::get()) {
        const TTimeDomain& domain = node->getDomainRef();
        const double left = device->getLeftLocator().getValueIn(domain);
        const double right = device->getRightLocator().getValueIn(domain);
        node->extendRange(std::min(left, right), std::max(left, right), true);
    }
    node->changed(1);
}

int32_t PMarkerDevice::handleMessage(FMessage& message) { return track_ ? track_->handleMessage(message) : 0; }

// ---- Stored forms ----

bool PMarkerDevice::writeTo(FArchive& archive)
{
    return track_ && archive.writeString(name_) && archive.writeObject(track_.get(), true) && archive.error == 0;
}

bool PMarkerDevice::readFrom(FArchive& archive)
{
    CmCString name;
    if (!archive.readString(name))
        return false;
    CmObject* track = archive.refuseEnclosing(archive.readObject("MMarkerTrackEvent", true));
    if (!track)
        return false;
    name_ = name;
    setTrack(static_cast<MMarkerTrackEvent*>(track));
    return archive.error == 0;
}

bool PMarkerDevice::store(FAttributes& attributes)
{
    attributes.setString("Name", name_);
    if (track_)
        attributes.setObject("Track", track_.get());
    return true;
}

bool PMarkerDevice::restore(FAttributes& attributes)
{
    CmObject* track = fTakeObject(attributes, "Track", "MMarkerTrackEvent");
    if (!track)
        return false;
    CmCString name;
    if (attributes.getString("Name", name))
        name_ = name;
    setTrack(static_cast<MMarkerTrackEvent*>(track));
    return true;
}
