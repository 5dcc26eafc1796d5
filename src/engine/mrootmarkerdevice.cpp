// The registered maker of the root's marker device.
#include "engine/mrootmarkerdevice.h"

#include "engine/mevent.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MRootMarkerDevice, 0)

namespace {
// Set at static initialisation, read afterwards on the main thread.
MRootMarkerDevice::Maker gMaker = nullptr;
const FClass* gTrackClass = nullptr;
} // namespace

void MRootMarkerDevice::registerMaker(Maker maker, const FClass& trackClass)
{
    gMaker = maker;
    gTrackClass = &trackClass;
}

MRootMarkerDevice* MRootMarkerDevice::make(const char* name, MRoot* root) { return gMaker ? gMaker(name, root) : nullptr; }

bool MRootMarkerDevice::isMarkerTrack(const MEvent* event) { return event && gTrackClass && event->isKindOfClass(*gTrackClass); }
