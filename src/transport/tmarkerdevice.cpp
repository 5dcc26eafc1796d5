// The finder of the active project's marker device and the marker buttons' calls through it.
#include "transport/tmarkerdevice.h"

#include "frame/base/fclass.h"

OX_REGISTER_CLASS(TMarkerDevice, 0)

namespace {
// Set at static initialisation, read afterwards on the main thread.
TMarkerDevice::ActiveFinder& activeFinder()
{
    static TMarkerDevice::ActiveFinder finder = nullptr;
    return finder;
}
} // namespace

void TMarkerDevice::setActiveFinder(ActiveFinder finder) { activeFinder() = finder; }

TMarkerDevice* TMarkerDevice::getActive() { return activeFinder() ? activeFinder()() : nullptr; }

void TMarkerDevice::storeMarkerInActiveProject(int32_t id)
{
    if (TMarkerDevice* device = getActive())
        device->storeMarker(id);
}

void TMarkerDevice::locateToMarkerInActiveProject(int32_t id)
{
    if (TMarkerDevice* device = getActive())
        device->locateToMarker(id);
}
