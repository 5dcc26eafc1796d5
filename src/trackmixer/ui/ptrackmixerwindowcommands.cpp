// The track mixer window's commands: its context menu, the mixer settings commands, the Edit
// commands on the selected channels, the named messages of its strips and the arrow keys.
#include <iterator>

#include "devices/pinputmodifiers.h"
#include "devices/pmixerchannel.h"
#include "frame/base/fcast.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/fmessenger.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/ucontextmenu.h"
#include "frame/gui/core/uctrler.h"
#include "frame/gui/core/umenuitem.h"
#include "frame/gui/core/uscrollview.h"
#include "frame/gui/skinned/urowcolumn.h"
#include "trackmixer/ptrackmixerchannelfilter.h"
#include "trackmixer/ptrackmixerdevice.h"
#include "trackmixer/ui/ptrackmixerchannelstrip.h"
#include "trackmixer/ui/ptrackmixercontrolstrip.h"
#include "trackmixer/ui/ptrackmixeredit.h"
#include "trackmixer/ui/ptrackmixerwindow.h"
#include "zrtmixer/zrtmixerdevice.h"

namespace {

using trackmixeredit::tr;

constexpr int32_t kVolumeTag = 1025;
constexpr uint8_t kUpKey = 12;
constexpr uint8_t kDownKey = 14;

constexpr trackmixeredit::SettingsItem kWindowSettingsItems[] = {
    {"Save Selected Channels", 5072},
    {"Load Selected Channels", 5073},
    {nullptr, 0},
    {"Save ZRT Master, Sends and Synths", 5074},
    {"Load ZRT Master, Sends and Synths", 5075},
    {nullptr, 0},
    {"Save ZRT Master Fx", 5076},
    {"Load ZRT Master Fx", 5077},
    {nullptr, 0},
    {"Save All Mixer Settings", 5078},
    {"Load All Mixer Settings", 5079},
};

// The recorded modifier key counts as held while the body runs; the recorded keys are as they were
// afterwards, on every path.
class HeldModifier {
public:
    explicit HeldModifier(int32_t bits) : bits_(bits), controller_(UController::get())
    {
        if (!controller_)
            return;
        wasHeld_ = (controller_->getEventModifiers() & bits_) != 0;
        controller_->setModifier(bits_, true);
    }
    ~HeldModifier()
    {
        if (controller_)
            controller_->setModifier(bits_, wasHeld_);
    }
    HeldModifier(const HeldModifier&) = delete;
    HeldModifier& operator=(const HeldModifier&) = delete;

private:
    int32_t bits_;
    UController* controller_;
    bool wasHeld_ = false;
};

} // namespace

void PTrackMixerWindow::addContextItems(FMessage& message)
{
    auto* menu = fCast<UContextMenu>(message.getObject("ContextMenu"));
    if (!menu)
        return;
    (void)menu->addCommand("Edit", "Group", tr("Link Channels"));
    (void)menu->addCommand("Edit", "Ungroup", tr("Unlink Channels"));
    (void)menu->addItem("~-~");
    trackmixeredit::addSettingsItems(*menu, kWindowSettingsItems, int32_t(std::size(kWindowSettingsItems)), this);
    (void)menu->addItem("~-~");
    ZRTMixerDevice* audio = ZRTMixerDevice::getInstance();
    const struct {
        const char* text;
        int32_t tag;
    } meters[] = {{"VU-Meter Fast", PMixerDevice::kMeterFastTag}, {"VU-Meter Hold", PMixerDevice::kMeterHoldTag}};
    for (const auto& meter : meters)
        if (UMenuItem* item = menu->addItem(tr(meter.text), meter.tag, audio))
            item->setChecked(audio && audio->getParameterValue(meter.tag) > 0);
}

void PTrackMixerWindow::toggleOnSelected(int32_t tag)
{
    PMixerDevice* device = getDevice();
    HeldModifier shift(pinput::kShift);
    for (int32_t i = 0; i < device->getChannelCount(); ++i) {
        PChannel* channel = device->getChannel(i);
        if (channel && channel->getParameterValue(PMixerChannel::kSelectedTag) != 0)
            trackmixeredit::flip(channel, tag);
    }
}

int32_t PTrackMixerWindow::editCommand(FMessage& message, bool execute)
{
    auto* action = fCast<GAction>(message.getObject("Action"));
    if (!action)
        return 1;
    PMixerDevice* device = getDevice();
    if (!device || action->getCategory().compare("Edit") != 0)
        return PMixerWindow::handleMessage(message);
    const CmCString& name = action->getName();
    if (const int32_t switched = trackmixeredit::switchedTag(name)) {
        if (execute)
            toggleOnSelected(switched);
        return 1;
    }
    const int32_t clipboardTag = trackmixeredit::clipboardTag(name);
    PMixerChannel* selected = clipboardTag ? device->getSelectedChannel(0) : nullptr;
    if (!selected)
        return PMixerWindow::handleMessage(message);
    if (execute)
        if (PDevice* owner = selected->getDevice())
            owner->setParameterValue(clipboardTag, 1);
    return 1;
}

int32_t PTrackMixerWindow::handleMessage(FMessage& message)
{
    if (!trackMixer())
        return PMixerWindow::handleMessage(message);
    if (message.isId(FMessageId::kContextMenuRequest) && (pinput::getEventModifiers() & pinput::kAlt) == 0) {
        (void)PMixerWindow::handleMessage(message);
        addContextItems(message);
        return 1;
    }
    if (message.isId(FMessageId::kMenuItem)) {
        (void)PMixerWindow::handleMessage(message);
        trackmixeredit::runSettingsCommand(message);
        return 1;
    }
    if (message.isId(FMessageId::kActionExecute) || message.isId(FMessageId::kActionQueryState))
        return editCommand(message, message.isId(FMessageId::kActionExecute));
    if (message.isName("Change Channel Style")) {
        CmCString text;
        if (UValue* type = getControlStrip()->getValue("windowExtViewType"))
            type->getText(text);
        for (UView* view : getRow()->listChildren())
            if (auto* strip = fCast<PTrackMixerChannelStrip>(view))
                if (UValue* viewType = strip->getValue("ViewType"))
                    viewType->setText(text.getText());
        return 1;
    }
    if (message.isName("Remove Channel")) {
        auto* channel = fCast<PMixerChannel>(message.getObject("Channel"));
        if (channel && !getChannelFilter()->accept(channel)) {
            (void)removeStrip(channel);
            updateSizeLimits();
        }
        return PMixerWindow::handleMessage(message);
    }
    if (message.isName("Show Selected Channel")) {
        showSelectedChannel();
        return 1;
    }
    if (message.isName("Change Speaker Arrangement")) {
        showMasterStrip(2);
        return 1;
    }
    return PMixerWindow::handleMessage(message);
}

void PTrackMixerWindow::showSelectedChannel()
{
    PMixerChannel* selected = getDevice() ? getDevice()->getSelectedChannel(0) : nullptr;
    if (PTrackMixerChannelStrip* strip = selected ? findChannelStrip(selected) : nullptr)
        (void)getRow()->makeRectVisible(strip->getSize());
}

void PTrackMixerWindow::moveSelection(int32_t step)
{
    PMixerDevice* device = getDevice();
    const int32_t count = device->getChannelCount();
    int32_t index = device->getParameterValue(PMixerDevice::kSelectedTag) + step;
    if (index >= count)
        index = 0;
    else if (index < 0)
        index = count - 1;
    for (; index >= 0 && index < count; index += step)
        if (findStrip(device->getChannel(index))) {
            device->setParameterValue(PMixerDevice::kSelectedTag, index);
            FMessenger::postMessage(this, new FMessage("Show Selected Channel"));
            return;
        }
}

void PTrackMixerWindow::nudgeVolumes(int32_t direction)
{
    PMixerDevice* device = getDevice();
    HeldModifier alt(pinput::kAlt);
    for (int32_t i = 0; i < device->getChannelCount(); ++i) {
        PChannel* channel = device->getChannel(i);
        if (!channel || channel->getParameterValue(PMixerChannel::kSelectedTag) == 0)
            continue;
        if (auto* volume = fCast<UValue>(channel->getParameter(kVolumeTag))) {
            const int32_t step = (volume->getMax() - volume->getMin()) / 128 * direction;
            volume->setUserValue(volume->getValue() + step);
        }
    }
}

bool PTrackMixerWindow::onKeyDown(const UKeyCode& key)
{
    if (!trackMixer())
        return PMixerWindow::onKeyDown(key);
    switch (key.code) {
    case UKeyCode::kRight:
    case UKeyCode::kLeft:
        moveSelection(key.code == UKeyCode::kRight ? 1 : -1);
        return true;
    case kUpKey:
    case kDownKey:
        nudgeVolumes(key.code == kUpKey ? 1 : -1);
        return true;
    default:
        return PMixerWindow::onKeyDown(key);
    }
}
