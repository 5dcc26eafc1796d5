// Position markers, locators and range markers: their flags, the locators' mirror of the transport
// device, and the two stored forms.
#include "marker/mmarkerevent.h"

#include "frame/base/fclass.h"
#include "frame/base/utranslator.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"
#include "transport/transportdevice.h"
#include "transport/ttime.h"

OX_REGISTER_CLASS(MMarkerEvent, 0)
OX_REGISTER_CLASS(MCycleEvent, 0)
OX_REGISTER_CLASS(MRangeMarkerEvent, 0)

namespace {

UTranslatableString gLeftLocator("Left Locator");
UTranslatableString gRightLocator("Right Locator");

// Markers are never duplicated, muted or shuffled and have no size of their own.
constexpr uint16_t kMarkerFlags =
    MEvent::kNotDuplicable | MEvent::kSizeFixed | MEvent::kNotMutable | 0x0200 | MEvent::kNoShuffle;

} // namespace

// ---- MMarkerEvent ----

MMarkerEvent::MMarkerEvent() { setFlag(kMarkerFlags, true); }

MMarkerEvent::MMarkerEvent(const MMarkerEvent& other)
    : MEvent(other), start_(other.start_), name_(other.name_), id_(other.id_)
{
}

int32_t MMarkerEvent::setName(const char* name)
{
    name_ = name ? name : "";
    return 1;
}

void MMarkerEvent::setMarkerFlags() { setFlag(kNotDuplicable | kSizeFixed, true); }

bool MMarkerEvent::writeTo(FArchive& archive)
{
    FStream* stream = archive.stream;
    return stream && archive.writeString(name_) && stream->writeInt32(id_) && MEvent::writeTo(archive) &&
           archive.error == 0;
}

bool MMarkerEvent::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    CmCString name;
    int32_t id = 0;
    if (!stream || !archive.readString(name) || !stream->readInt32(&id))
        return false;
    name_ = name;
    id_ = id;
    if (!MEvent::readFrom(archive))
        return false;
    setMarkerFlags();
    return archive.error == 0;
}

bool MMarkerEvent::store(FAttributes& attributes)
{
    MEvent::store(attributes);
    attributes.setString("Name", name_);
    attributes.setInt64("ID", id_);
    return true;
}

bool MMarkerEvent::restore(FAttributes& attributes)
{
    CmCString name;
    if (attributes.getString("Name", name))
        name_ = name;
    int64_t id = 0;
    if (attributes.getInt64("ID", &id) && id >= INT32_MIN && id <= INT32_MAX)
        id_ = int32_t(id);
    MEvent::restore(attributes);
    setMarkerFlags();
    return true;
}

// ---- MCycleEvent ----

MCycleEvent::MCycleEvent() = default;

MCycleEvent::MCycleEvent(int32_t id, const TTimeDomain& domain) : domain_(domain)
{
    setFlag(kOthersFixed, true);
    id_ = id;
    nameFromId();
    // Starts where the transport's locator stands now.
    attached_ = true;
    getStart();
    attached_ = false;
}

MCycleEvent::MCycleEvent(const MCycleEvent& other) : MMarkerEvent(other), domain_(other.domain_) {}

void MCycleEvent::nameFromId() { name_ = isLeft() ? gLeftLocator.getText() : gRightLocator.getText(); }

double MCycleEvent::getStart() const
{
    if (attached_)
        if (TransportDevice* device = TransportDevice::get()) {
            const TTime locator = isLeft() ? device->getLeftLocator() : device->getRightLocator();
            // The stored start is a cache of the transport's locator while attached.
            const_cast<MCycleEvent*>(this)->start_ = locator.getValueIn(domain_);
        }
    return start_;
}

void MCycleEvent::setStart(double start)
{
    start_ = start;
    if (!attached_)
        return;
    TransportDevice* device = TransportDevice::get();
    if (!device)
        return;
    const TTime time(domain_, start);
    const TTime current = isLeft() ? device->getLeftLocator() : device->getRightLocator();
    if (!current.isEqual(time))
        device->setLocatorAndReport(isLeft() ? TransportDevice::kLeftLocatorTag : TransportDevice::kRightLocatorTag,
                                    time);
}

int32_t MCycleEvent::activate(MDataNode* source)
{
    if (!attached_) {
        attached_ = true;
        setStart(start_); // the project's own locator goes to the transport
    }
    return MMarkerEvent::activate(source);
}

int32_t MCycleEvent::deactivate(MDataNode* source)
{
    getStart(); // the transport's last position stays with the project
    attached_ = false;
    return MMarkerEvent::deactivate(source);
}

bool MCycleEvent::readFrom(FArchive& archive)
{
    if (!MMarkerEvent::readFrom(archive))
        return false;
    nameFromId();
    return true;
}

// ---- MRangeMarkerEvent ----

MRangeMarkerEvent::MRangeMarkerEvent(const MRangeMarkerEvent& other) : MMarkerEvent(other), length_(other.length_) {}

void MRangeMarkerEvent::setMarkerFlags()
{
    MMarkerEvent::setMarkerFlags();
    setFlag(kSizeFixed, false);
}

bool MRangeMarkerEvent::readFrom(FArchive& archive) { return MMarkerEvent::readFrom(archive); }
