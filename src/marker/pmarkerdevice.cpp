// The marker device: its marker track and its two stored forms.
#include "marker/pmarkerdevice.h"

#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "frame/storage/ftakeobject.h"
#include "engine/mtrackevent.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"

OX_REGISTER_CLASS(PMarkerDevice, 0)

namespace {

MTrackEvent* newMarkerTrack()
{
    auto* node = new MListNode("Marker");
    auto* track = new MTrackEvent(node, nullptr);
    node->release();
    return track;
}

} // namespace

PMarkerDevice::PMarkerDevice() : track_(newMarkerTrack()) {}

PMarkerDevice::PMarkerDevice(const char* name, MRoot* root) : name_(name), track_(newMarkerTrack())
{
    if (root)
        track_->setLength(root->getLength());
}

PMarkerDevice::PMarkerDevice(const PMarkerDevice& other) : FShared(other), name_(other.name_), track_(newMarkerTrack()) {}

PMarkerDevice::~PMarkerDevice() { setTrack(nullptr); }

void PMarkerDevice::setTrack(MTrackEvent* track)
{
    if (track_) {
        track_->setRoot(nullptr);
        track_->release();
    }
    track_ = track;
}

bool PMarkerDevice::writeTo(FArchive& archive)
{
    return archive.writeString(name_) && archive.writeObject(track_, true) && archive.error == 0;
}

bool PMarkerDevice::readFrom(FArchive& archive)
{
    CmCString name;
    if (!archive.readString(name))
        return false;
    CmObject* track = archive.readObject("MTrackEvent", true);
    if (!track)
        return false;
    name_ = name;
    setTrack(static_cast<MTrackEvent*>(track));
    return archive.error == 0;
}

bool PMarkerDevice::store(FAttributes& attributes)
{
    attributes.setString("Name", name_);
    attributes.setObject("Marker Track", track_);
    return true;
}

bool PMarkerDevice::restore(FAttributes& attributes)
{
    CmObject* track = fTakeObject(attributes, "Marker Track", "MTrackEvent");
    if (!track)
        return false;
    CmCString name;
    if (attributes.getString("Name", name))
        name_ = name;
    setTrack(static_cast<MTrackEvent*>(track));
    return true;
}
