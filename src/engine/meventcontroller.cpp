// Event controllers: delegate references, the owner's "Ctrl" attribute, the "Reset State" message.
#include "engine/meventcontroller.h"

#include "engine/mevent.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/fmessage.h"

OX_REGISTER_CLASS(MEventController, 0)

void MEventController::resetState(CmObject*) {}

void MEventController::setKind(intptr_t word)
{
    if (word != contextWord_)
        contextWord_ = word;
}

void MEventController::setTarget(CmContainer* target, CmObject* context)
{
    if (target != target_)
        target_ = target;
    if (context != targetContext_)
        targetContext_ = context;
}

int32_t MEventController::countParameters() const { return 0; }
const char* MEventController::getParameterTitle(int32_t) const { return nullptr; }
UView* MEventController::createParameterView(int32_t) { return nullptr; }
bool MEventController::storeState(FAttributes&) { return false; }
bool MEventController::restoreState(FAttributes&) { return false; }
UValue* MEventController::getValue(const char*) { return nullptr; }

void MEventController::retainDelegate() { ++delegateReferences_; }

void MEventController::releaseDelegate()
{
    if (--delegateReferences_ != 0 || !owner_)
        return;
    // The attribute owns the controller: removing it may end this object, so nothing follows.
    MEvent* owner = owner_;
    owner->getAttributes().setObject(MEvent::kControllerId, nullptr, FIntIDAttributeTable::kOwned);
}

int32_t MEventController::handleMessage(FMessage& message)
{
    if (!message.isName("Reset State"))
        return 0;
    resetState(message.getObject("Parent"));
    return 1;
}

MEventController* MEventController::findFor(MEvent* event)
{
    if (!event)
        return nullptr;
    // A controller read back from a project that stored one (before the attribute was kept out of
    // files) belongs to no event: it gives way to a new one.
    if (MEventController* held = event->getController()) {
        if (held->getOwnerEvent() == event)
            return held;
        event->getAttributes().setObject(MEvent::kControllerId, nullptr, FIntIDAttributeTable::kOwned);
    }
    FComponentRegistry* registry = FComponentRegistry::get();
    CmObject* made = registry ? registry->createInstanceForObject(event, "EventController") : nullptr;
    auto* controller = fCast<MEventController>(made);
    if (!controller) {
        if (made)
            made->release();
        return nullptr;
    }
    // The attribute takes the reference the registry handed out; it lives with the event in memory
    // and is never written with it.
    event->getAttributes().setObject(MEvent::kControllerId, controller, FIntIDAttributeTable::kOwned, true);
    return controller;
}
