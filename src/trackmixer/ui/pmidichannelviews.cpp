// The views of the MIDI mixer's channels: the track mixer strip's narrow and wide forms and the
// settings window's editor, built from the skin with the channel's values, and the settings window.
#include "devices/pmidichannel.h"
#include "devices/pmixerdevice.h"
#include "frame/base/fcast.h"
#include "frame/gui/skins/uiwizard.h"
#include "trackmixer/ui/ptrackeffectwindow.h"
#include "trackmixer/ui/ptrackmixerchannelstrip.h"

namespace {

constexpr const char* kNarrowTemplate = "MidiChannelNarrow";
constexpr const char* kWideTemplate = "MidiChannelWide";
constexpr const char* kSettingsTemplate = "MidiChannelSettings";

CmObject* makeMidiChannelView(PMidiChannel* channel, int32_t kind)
{
    if (kind == 0) {
        // Opening the settings window selects the channel in its mixer.
        if (auto* device = fCast<PMixerDevice>(channel->getDevice()))
            device->selectChannel(channel);
        return new PTrackEffectWindow(channel);
    }
    const char* name = kind == PTrackMixerChannelStrip::kNarrowEditor ? kNarrowTemplate
                       : kind == PTrackMixerChannelStrip::kWideEditor ? kWideTemplate
                       : kind == PTrackEffectWindow::kEditorView      ? kSettingsTemplate
                                                                       : nullptr;
    UIWizard* wizard = UIWizard::getInstance();
    return name && wizard ? wizard->createView(name, channel, nullptr) : nullptr;
}

[[maybe_unused]] const bool gMidiChannelViews = (PMidiChannel::setViewMaker(&makeMidiChannelView), true);

} // namespace
