// The track mixer's start-up: the one device, registered with the studio, and its panel "Mixer"
// (Devices menu), which opens the track mixer window; and the device's editors, which are views.
#include "devices/pstudio.h"
#include "devices/pstudiosetup.h"
#include "frame/base/finitializer.h"
#include "frame/gui/skins/uiwizard.h"
#include "trackmixer/ptrackmixerdevice.h"
#include "trackmixer/ui/ptrackmixercontrolstrip.h"
#include "trackmixer/ui/ptrackmixerwindow.h"

namespace {

constexpr const char* kHeaderTemplate = "TrackMixerControlStripNormal";

bool startTrackMixer()
{
    auto* device = new PTrackMixerDevice;
    PStudio& studio = PStudio::getInstance();
    (void)studio.addDevice(device, PDeviceDescription::kFixed | PDeviceDescription::kProjectDevice |
                                       PDeviceDescription::kHiddenInSetup);
    (void)studio.registerPanel(PTrackMixerDevice::kPanelName, &PTrackMixerDevice::createPanel, device);
    return true;
}

const FInitializer gTrackMixerStartup(&startTrackMixer, "PTrackMixerDevice");

} // namespace

CmObject* PTrackMixerDevice::createPanel(void* device)
{
    return device ? static_cast<PTrackMixerDevice*>(device)->createEditor(kWindowEditor) : nullptr;
}

CmObject* PTrackMixerDevice::createEditor(int32_t kind)
{
    switch (kind) {
    case kWindowEditor:
        if (PTrackMixerAttributesSet* set = getAttributesSet(0))
            return new PTrackMixerWindow(this, set);
        return new PTrackMixerControlStrip(this, nullptr, nullptr);
    case kControlStripEditor:
        return new PTrackMixerControlStrip(this, nullptr, nullptr);
    case kHeaderEditor:
        return UIWizard::getInstance()->createView(kHeaderTemplate, getSkinDelegate(), nullptr);
    default:
        return nullptr;
    }
}
