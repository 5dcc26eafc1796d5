// PMidiChannel: making the channel, its values and how their changes reach the track, the studio's
// solo and mute, and the chain (volume and pan as control changes).
#include "devices/pmidichannel.h"

#include <cmath>
#include <cstring>

#include "devices/pdevice.h"
#include "devices/pinputmodifiers.h"
#include "devices/pmidievent.h"
#include "devices/pparamevent.h"
#include "devices/pport.h"
#include "devices/pstudio.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "devices/pmidichanneltrack.h"
#include "devices/ptrackparaeffect.h"

OX_REGISTER_CLASS(PMidiChannel, 0)

namespace {
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kVolumeController = 7;
constexpr uint8_t kPanController = 10;
constexpr int32_t kVolumeOff = -1;
constexpr int32_t kPanOff = -64;
PMidiChannel::ViewMaker gViewMaker = nullptr;
PMidiChannel::TargetFinder gTargetFinder = nullptr;
PMidiChannel::PlayTimeSource gPlayTime = nullptr;

// Parameter events the channel makes: for the players only, never an output socket's.
constexpr uint16_t kParameterEventFlags = PMidiEvent::kNotForOutput2 | PMidiEvent::kNotForOutput;

FNode* mixerDevice()
{
    return PStudio::getInstance().findDevice(PMidiChannel::kMixerDeviceName);
}

bool heldShiftOrAlt() { return (pinput::getEventModifiers() & (pinput::kShift | pinput::kAlt)) != 0; }
} // namespace

PMidiChannel::PMidiChannel(const char* name) : PMixerChannel(name, mixerDevice(), 0)
{
    if (name)
        setName(name);
    (void)resetValues();
}

PMidiChannel::PMidiChannel(PMidiChannelTrack* track, PPort*) : PMixerChannel(nullptr, mixerDevice(), 0), track_(track)
{
    makeSlots();
    makeSplitters();
    if (track_)
        channel_.setValue(track_->getMidiChannel());
    (void)resetValues();
    rebuildRouting();
}

PMidiChannel::PMidiChannel(const PMidiChannel& other) : PMixerChannel(other)
{
    (void)resetValues();
    volume_.setValue(other.volume_.getValue());
    pan_.setValue(other.pan_.getValue());
    channel_.setValue(other.channel_.getValue());
}

PMidiChannel::~PMidiChannel()
{
    changed(2);
    if (track_)
        track_->dropChannel();
    track_ = nullptr;
    releaseEffects();
    input_.setValueObject(nullptr);
    output_.setValueObject(nullptr);
    effects_[kInsertSlots + kSendSlots].reset();
}

bool PMidiChannel::resetValues()
{
    solo_.setValue(0);
    mute_.setValue(0);
    recordEnable_.setValue(0);
    getSelectedValue()->setValue(0);
    pan_.setValue(kPanOff);
    volume_.setValue(kVolumeOff);
    insertsBypassed_ = false;
    sendsBypassed_ = false;
    for (int32_t i = 0; i < kInsertSlots; ++i)
        insertOn_[i] = i == 0;
    for (auto& on : sendOn_)
        on = false;
    channel_.setTarget(this, kChannelTag);
    input_.setTarget(this, kInputTag);
    output_.setTarget(this, kOutputTag);
    soloDefeat_.setTarget(this, kSoloDefeatTag);
    insertsBypass_.setTarget(this, kInsertsBypassTag);
    sendsBypass_.setTarget(this, kSendsBypassTag);
    effects_[0] = FRef<PMidiEffectBase>::adopt(new TrackParaEffect(this));
    effects_[kInsertSlots + kSendSlots] = FRef<PMidiEffectBase>::adopt(new InputTransformer(this));
    bindSlotValues();
    return true;
}

PPort* PMidiChannel::getInput() { return splitter1_ ? splitter1_->getInput(0) : nullptr; }
PPort* PMidiChannel::getOutput() { return splitter2_ ? splitter2_->getOutput(0) : nullptr; }

int32_t PMidiChannel::countChildren() const
{
    int32_t count = 0;
    for (int32_t i = 1; i < kInsertSlots + kSendSlots; ++i)
        count += effects_[i] ? 1 : 0;
    return count;
}

FNode* PMidiChannel::getChild(int32_t index) const
{
    for (int32_t i = 1; i < kInsertSlots + kSendSlots; ++i)
        if (effects_[i] && index-- == 0)
            return effects_[i].get();
    return nullptr;
}

int32_t PMidiChannel::handleMessage(FMessage& message)
{
    if (message.isName("Flush Track") && splitter1_)
        return splitter1_->handleMessage(message);
    return 0;
}

void PMidiChannel::advancePlayer(int32_t state)
{
    if (!splitter1_)
        return;
    FMessage message("Advance");
    (void)message.setInt("PlayerState", state);
    (void)splitter1_->handleMessage(message);
}

TrackParaEffect* PMidiChannel::getTrackParameterEffect() const { return fCast<TrackParaEffect>(effects_[0].get()); }

InputTransformer* PMidiChannel::getInputTransformer() const
{
    return fCast<InputTransformer>(effects_[kInsertSlots + kSendSlots].get());
}

FNode* PMidiChannel::findTargetNode()
{
    PPort* output = getOutput();
    if (!track_ || !output || !gTargetFinder)
        return nullptr;
    // Drum map devices, MIDI parameter devices and instruments are not in the studio yet: the
    // interfaces' ports are the destinations the finder knows.
    for (int32_t i = 0; i < output->countConnections(); ++i)
        if (FNode* node = gTargetFinder(output->getConnection(i), track_->getMidiChannel()))
            return node;
    return nullptr;
}

PMidiChannel::TargetFinder PMidiChannel::setTargetFinder(TargetFinder finder)
{
    TargetFinder old = gTargetFinder;
    gTargetFinder = finder;
    return old;
}

PMidiChannel::PlayTimeSource PMidiChannel::setPlayTimeSource(PlayTimeSource source)
{
    PlayTimeSource old = gPlayTime;
    gPlayTime = source;
    return old;
}

PMidiChannel::ViewMaker PMidiChannel::setViewMaker(ViewMaker maker)
{
    ViewMaker old = gViewMaker;
    gViewMaker = maker;
    return old;
}

UStringListValue* PMidiChannel::createViewTypeList(int32_t kind)
{
    if (kind != 1)
        return PMixerChannel::createViewTypeList(kind);
    static const char* const kTypes[] = {"Narrow", "Wide", "Inserts", "Sends"};
    return makeViewTypeList(kTypes, 4);
}

CmObject* PMidiChannel::createEditor(int32_t kind)
{
    if (kind == 0 && getEditorWindow()) {
        FMessage front("bringToFront");
        (void)getEditorWindow()->handleMessage(front);
        return getEditorWindow();
    }
    return gViewMaker ? gViewMaker(this, kind) : nullptr;
}

void PMidiChannel::trackChanged(int32_t code)
{
    if (!track_)
        return;
    if (code == 2) {
        track_->dropChannel();
        track_ = nullptr;
        return;
    }
    solo_.setValue(track_->isSolo() ? 1 : 0);
    mute_.setValue(track_->isMuted() ? 1 : 0);
    channel_.setValue(track_->getMidiChannel());
}

void PMidiChannel::update(CmObject* sender, int32_t code)
{
    auto* value = fCast<UValue>(sender);
    if (!value || code != 1 || value->getTarget() != this) {
        PMixerChannel::update(sender, code);
        return;
    }
    switch (value->getTag()) {
    case kWriteEnableTag:
    case kReadEnableTag:
        PMixerChannel::update(sender, code);
        return;
    case kSelectedTag:
        if (value->getValue() != 0)
            linkValueChange(value, -1.0, heldShiftOrAlt(), nullptr);
        return;
    default:
        onParameterChanged(value, gPlayTime ? gPlayTime() : -1.0);
    }
}

bool PMidiChannel::applyParameterChange(UValue* value, double time)
{
    if (!value)
        return false;
    const int32_t tag = value->getTag();
    const bool slotTag = tag >= kSendChoiceTag && tag < kInsertEditTag + kInsertSlots;
    if ((tag >= kInsertsBypassTag && tag <= kSendActiveTag) || slotTag)
        return applySlotChange(value);
    switch (tag) {
    case kVolumeTag:
    case kPanTag: {
        changed(1);
        const bool volume = tag == kVolumeTag;
        if (value->getValue() == (volume ? kVolumeOff : kPanOff))
            return false;
        auto* event = new PParamEvent(this, tag, value->getNormalized(), value->getNormalized());
        event->setTime(time);
        (void)sendParameterEvent(event, true, false);
        event->release();
        return true;
    }
    case kMuteTag:
        PStudio::getInstance().setMute(getSoloMuteState(), value->getValue() != 0);
        break;
    case kSoloTag:
        applySoloChange(value);
        break;
    case kEnableInsertTag:
        // The effects window is not part of this channel yet: Ctrl toggles the inserts' bypass, a
        // plain press selects the channel.
        value->setValue(0);
        if (pinput::getEventModifiers() & pinput::kCtrl) {
            insertsBypass_.setUserValue(insertsBypass_.getValue() ? 0 : 1);
            return true;
        }
        getSelectedValue()->setUserValue(1);
        return true;
    case kSelectedTag:
        return true;
    case kMonitorTag:
    case kRecordTag:
        if (track_)
            track_->channelValueChanged(value);
        break;
    case kChannelTag:
        if (track_)
            track_->setMidiChannel(value->getValue());
        break;
    case kClipTag:
        peak_.setValue(0);
        clip_.setValue(0);
        meterMax_.setValue(0);
        return true;
    default:
        return PMixerChannel::applyParameterChange(value, time);
    }
    changed(1);
    return true;
}

void PMidiChannel::applySoloChange(UValue* value)
{
    PSoloMuteState* state = getSoloMuteState();
    PStudio& studio = PStudio::getInstance();
    if (value->getValue() != 0 && !value->isEditing())
        getSelectedValue()->setUserValue(1);
    if (pinput::getEventModifiers() & pinput::kAlt) {
        studio.setSoloSafe(state, !state->isSoloSafe());
        soloDefeat_.setValue(state->isSoloSafe() ? 1 : 0);
        solo_.setValue(0);
    } else if (state->isSoloSafe()) {
        studio.setSoloSafe(state, false);
        soloDefeat_.setValue(0);
        solo_.setValue(0);
        solo_.changed(1);
    } else {
        studio.setSolo(state, value->getValue() != 0);
    }
}

void PMidiChannel::parameterChangedHook(double time, int32_t tag, float normalized)
{
    auto* value = fCast<UValue>(getParameter(tag));
    if (value && value->isEditing())
        return;
    const bool now = time < 0.0;
    auto* event = new PParamEvent(this, tag, normalized, normalized);
    event->setTime(time);
    if (!sendParameterEvent(event, now, true)) {
        if (auto* effect = fCast<PMidiEffectBase>(event->target))
            effect->applyParameterEvent(event, now || tag < PMidiEffectBase::kFirstEffectTag);
    }
    event->release();
}

bool PMidiChannel::sendParameterEvent(PParamEvent* event, bool now, bool fromAutomation)
{
    if (!event)
        return true;
    event->flags |= kParameterEventFlags;
    event->target = nullptr;
    const float x = event->startValue;
    switch (event->tag) {
    case kVolumeTag:
    case kPanTag: {
        // Both reach the wire through a -1..127 scale of their normalized position: volume as it
        // stands, pan -64..64 one step lower (the centre is 63); off from automation is sent as 0.
        int32_t scaled = int32_t(std::lround(-1.0 + 128.0 * double(x)));
        if (fromAutomation && scaled < 0)
            scaled = 0;
        sendControlChange(event->tag == kVolumeTag ? kVolumeController : kPanController, scaled < 0 ? 0 : scaled,
                          event->getTime(), now);
        return true;
    }
    case kMuteTag:
        if (track_)
            track_->setMuted(x != 0.0f);
        return true;
    case kSoloTag:
        (void)applySolo(x != 0.0f);
        return true;
    default:
        break;
    }
    const int32_t tag = event->tag;
    for (int32_t i = 0; i < kInsertSlots; ++i)
        if (tag == kInsertOnTag + i) {
            event->target = effects_[i].get();
            event->tag = kInsertOnTag;
            return false;
        }
    for (int32_t j = 0; j < kSendSlots; ++j)
        if (tag == kSendOnTag + j) {
            event->target = effects_[kInsertSlots + j].get();
            event->tag = kSendOnTag;
            return false;
        }
    if (PMidiEffectBase* effect = effectOfTag(tag)) {
        if (!effect->isBypassed())
            event->target = effect;
        return false;
    }
    return true;
}

void PMidiChannel::sendControlChange(uint8_t controller, int32_t value, double time, bool now)
{
    const int32_t channel = track_ ? track_->getMidiChannel() : channel_.getValue();
    PPort* input = getInput();
    PPort* source = input && input->countConnections() > 0 ? input->getConnection(0) : nullptr;
    if (channel < 0 || !source)
        return;
    auto* event = new PMidiEvent(kControlChange, controller, uint8_t(value > 127 ? 127 : value));
    event->setChannel(uint8_t(channel));
    event->flags |= PEvent::kNeedsClockTime;
    event->setTime(now ? -1.0 : time);
    source->send(event);
    event->release();
}

bool PMidiChannel::applyMute(bool mute)
{
    mute_.setValue(mute ? 1 : 0);
    return mute;
}

bool PMidiChannel::applySolo(bool solo)
{
    if (getSoloMuteState()->isSoloSafe()) {
        solo_.setValue(0);
        return solo;
    }
    if ((solo_.getValue() != 0) != solo) {
        solo_.setValue(solo ? 1 : 0);
        linkValueChange(&solo_, -1.0, heldShiftOrAlt(), nullptr);
        setModified();
    }
    return solo;
}

UValue* PMidiChannel::getValue(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "meter") == 0)
        return track_ ? track_->getMeterValue() : nullptr;
    if (UValue* slotValue = getSlotValue(name))
        return slotValue;
    if (UValue* value = PMixerChannel::getValue(name))
        return value;
    TrackParaEffect* trackParameters = getTrackParameterEffect();
    return trackParameters ? trackParameters->getValue(name) : nullptr;
}
