// The MIDI track controller: the row's name, solo and mute values, and the row's controls.
#include "midi/ui/pmiditrackcontroller.h"

#include <cstring>

#include "devices/psolomutestate.h"
#include "devices/pstudio.h"
#include "engine/commands/mrenamecommand.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/gui/core/ubrush.h"
#include "frame/gui/skins/uiwizard.h"
#include "midi/mmiditrackevent.h"
#include "timeedit/rows/ptrackcontrols.h"

OX_REGISTER_CLASS(PMidiTrackController, 0)

namespace {

constexpr const char* kMidiTrackClass = "MMidiTrackEvent";
// Standard colour of the track controls' background (Gray 70), as the folder's.
constexpr int kControlsBackground = 9;

UTranslatableString gSetMidiTrackName("Set Track Name");

bool registerMidiTrackController() { return PMidiTrackController::registerComponents(); }
FInitializer gMidiTrackControllerStartup(&registerMidiTrackController, "PMidiTrackController");

FRef<UValue> makeSwitch(CmObject* target, int32_t tag, bool on)
{
    auto value = FRef<UValue>::adopt(new UValue());
    value->setValue(on ? 1 : 0);
    value->setTarget(target, tag);
    return value;
}

} // namespace

PMidiTrackController::PMidiTrackController(MMidiTrackEvent* track) : MEventController(track, 0)
{
    if (track)
        track->addDependent(this);
}

PMidiTrackController::~PMidiTrackController()
{
    if (MEvent* owner = getOwnerEvent())
        owner->removeDependent(this);
    for (UValue* value : {static_cast<UValue*>(name_.get()), solo_.get(), mute_.get()})
        if (value)
            value->setTarget(nullptr, 0);
}

bool PMidiTrackController::registerComponents()
{
    FComponentRegistry* registry = FComponentRegistry::get();
    if (!registry)
        return false;
    if (registry->findComponent("EventController", kMidiTrackClass))
        return true;
    bool done = registry->addComponent("EventController", kMidiTrackClass, 1, [](void* object) -> CmObject* {
        auto* track = fCast<MMidiTrackEvent>(static_cast<CmObject*>(object));
        return track ? new PMidiTrackController(track) : nullptr;
    });
    done &= registry->addViewComponent(kMidiTrackClass, "Track Control View", "MIDI Track Controls", createTrackControls);
    return done;
}

CmObject* PMidiTrackController::createTrackControls(CmObject* model, void*)
{
    auto* track = fCast<MMidiTrackEvent>(model);
    UIWizard* wizard = UIWizard::getInstance();
    if (!track || !wizard)
        return nullptr;
    UView* made = wizard->createView("MidiTrackControls", MEventController::findFor(track), nullptr);
    if (!made)
        return nullptr;
    auto* controls = new PTrackControls(made);
    controls->setBackgroundBrush(UBrush(kControlsBackground));
    return controls;
}

MMidiTrackEvent* PMidiTrackController::track() const { return fCast<MMidiTrackEvent>(getOwnerEvent()); }

UValue* PMidiTrackController::getValue(const char* name)
{
    MMidiTrackEvent* owner = track();
    if (!name || !owner)
        return nullptr;
    PSoloMuteState* state = owner->getSoloMuteState();
    if (std::strcmp(name, "name") == 0) {
        if (!name_) {
            name_ = FRef<UStringValue>::adopt(new UStringValue(owner->getName()));
            name_->setTarget(this, kNameTag);
        }
        return name_.get();
    }
    if (std::strcmp(name, "solo") == 0) {
        if (!solo_)
            solo_ = makeSwitch(this, kSoloTag, state->isSolo());
        return solo_.get();
    }
    if (std::strcmp(name, "mute") == 0) {
        if (!mute_)
            mute_ = makeSwitch(this, kMuteTag, state->isMute());
        return mute_.get();
    }
    return MEventController::getValue(name);
}

void PMidiTrackController::showState()
{
    MMidiTrackEvent* owner = track();
    PSoloMuteState* state = owner->getSoloMuteState();
    if (solo_)
        solo_->setValue(state->isSolo() ? 1 : 0);
    // The mute in force: a track muted by another's solo shows muted.
    if (mute_)
        mute_->setValue(state->isMute() ? 1 : 0);
    if (name_)
        name_->setString(owner->getName());
}

void PMidiTrackController::update(CmObject* sender, int32_t code)
{
    MMidiTrackEvent* owner = track();
    if (!owner || !sender) {
        MEventController::update(sender, code);
        return;
    }
    if (sender == owner) {
        if (code != 2)
            showState();
    } else if (solo_ && sender == solo_.get()) {
        PStudio::getInstance().setSolo(owner->getSoloMuteState(), solo_->getValue() != 0);
        showState();
    } else if (mute_ && sender == mute_.get()) {
        PStudio::getInstance().setMute(owner->getSoloMuteState(), mute_->getValue() != 0);
        showState();
    } else if (name_ && sender == name_.get()) {
        CmCString text;
        name_->getText(text);
        auto* command = new MRenameCommand(owner, text.getText());
        command->execute(gSetMidiTrackName.getText(), owner->getRoot());
        command->release();
    } else {
        MEventController::update(sender, code);
    }
}

int32_t PMidiTrackController::handleMessage(FMessage& message)
{
    if (message.getId() != kActionExecute)
        return MEventController::handleMessage(message);
    auto* action = fCast<GAction>(message.getObject("Action"));
    if (!action)
        return MEventController::handleMessage(message);
    const char* name = action->getName().getText();
    UValue* value = std::strcmp(name, "Solo") == 0 ? getValue("solo") : std::strcmp(name, "Mute") == 0 ? getValue("mute") : nullptr;
    if (!value)
        return MEventController::handleMessage(message);
    value->setUserValue(value->getValue() ? 0 : 1);
    return 1;
}
