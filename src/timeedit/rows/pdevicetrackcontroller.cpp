// The device track controller: its values and flags for the skin, switching the automation track
// its row shows, and the row, controls and inspector it makes for device tracks.
#include "timeedit/rows/pdevicetrackcontroller.h"

#include <cstring>

#include "devices/pdevice.h"
#include "engine/mautomationnode.h"
#include "engine/mautomationtrackevent.h"
#include "engine/mdatanode.h"
#include "engine/mdevicetrackevent.h"
#include "engine/meditcontext.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/finitializer.h"
#include "frame/base/fmessage.h"
#include "frame/gui/core/uscheme.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/ustringvalue.h"
#include "frame/values/uvalue.h"
#include "timeedit/rows/pdevicetrackview.h"
#include "timeedit/rows/ptrackcontrols.h"
#include "timeedit/rows/ptracklist.h"
#include "timeedit/rows/ptracklistentry.h"
#include "timeedit/rows/ptrackviewlist.h"
#include "transport/ttimedomain.h"

OX_REGISTER_CLASS(PDeviceTrackController, 0)

namespace {

constexpr const char* kTrackClass = "MDeviceTrackEvent";

bool registerDeviceTrackController() { return PDeviceTrackController::registerComponents(); }
FInitializer gDeviceTrackControllerStartup(&registerDeviceTrackController, "PDeviceTrackController");

MAutomationNode* automationNodeOf(MDeviceTrackEvent* track)
{
    return track ? fCast<MAutomationNode>(track->getAutomationNode()) : nullptr;
}

bool isMusical(MEvent* event) { return event && event->getDomain().isMusical(); }

} // namespace

PDeviceTrackController::PDeviceTrackController(MDeviceTrackEvent* track) : MEventController(track, 0)
{
    if (track && (followedNode_ = track->getParentNode()))
        followedNode_->addDependent(this);
}

PDeviceTrackController::~PDeviceTrackController()
{
    if (followedNode_)
        followedNode_->removeDependent(this);
    if (followedAutomation_)
        followedAutomation_->removeDependent(this);
    for (UValue* value : {static_cast<UValue*>(name_.get()), timeType_.get(), showAutomation_.get()})
        if (value)
            value->setTarget(nullptr, 0);
    if (automation_)
        automation_->releaseDelegate();
}

bool PDeviceTrackController::registerComponents()
{
    FComponentRegistry* registry = FComponentRegistry::get();
    if (!registry)
        return false;
    bool done = registry->addComponent("EventController", kTrackClass, 1, [](void* object) -> CmObject* {
        auto* track = fCast<MDeviceTrackEvent>(static_cast<CmObject*>(object));
        return track ? new PDeviceTrackController(track) : nullptr;
    });
    done &= registry->addViewComponent(kTrackClass, PTrackViewList::kRowCategory, "Device Track View", createTrackView);
    done &= registry->addViewComponent(kTrackClass, "Track Control View", "Device Track Controls", createTrackControls);
    done &= registry->addViewComponent(kTrackClass, "Inspector View", "Device Track Inspector View", createInspector);
    return done;
}

CmObject* PDeviceTrackController::createTrackView(CmObject* model, void* context)
{
    auto* track = fCast<MDeviceTrackEvent>(model);
    if (!track)
        return nullptr;
    auto* rowContext = static_cast<MContext*>(context);
    MAutomationNode* node = automationNodeOf(track);
    MTrackEvent* shown = node ? node->getShownTrack() : nullptr;
    if (!shown)
        return new PDeviceTrackView(track, rowContext);
    if (auto* controller = fCast<PDeviceTrackController>(MEventController::findFor(track)))
        controller->setAutomationTrack(shown);
    FRef<MContext> automationContext = fAdopt<MContext>(new MEditContext(rowContext, shown));
    FComponentRegistry* registry = FComponentRegistry::get();
    CmObject* made = registry->createView(shown, automationContext.get(), PTrackViewList::kRowCategory, 0);
    return made;
}

CmObject* PDeviceTrackController::createTrackControls(CmObject* model, void*)
{
    auto* track = fCast<MDeviceTrackEvent>(model);
    UIWizard* wizard = UIWizard::getInstance();
    if (!track || !wizard)
        return nullptr;
    auto* controller = fCast<PDeviceTrackController>(MEventController::findFor(track));
    MAutomationNode* node = automationNodeOf(track);
    if (MTrackEvent* shown = controller && node ? node->getShownTrack() : nullptr)
        controller->setAutomationTrack(shown);
    UView* made = wizard->createView("DeviceTrackControls", controller, nullptr);
    if (!made)
        return nullptr;
    auto* controls = new PTrackControls(made);
    UColor background;
    if (UScheme* scheme = UScheme::getDefaultScheme(); scheme && scheme->findColor("deviceTrackBackground", background))
        controls->setBackgroundBrush(UBrush(background));
    return controls;
}

CmObject* PDeviceTrackController::createInspector(CmObject* model, void*)
{
    auto* track = fCast<MDeviceTrackEvent>(model);
    PDevice* device = findDevice(track);
    UIWizard* wizard = UIWizard::getInstance();
    if (!device || std::strcmp(device->getName().getText(), "Audio") != 0 || !wizard)
        return nullptr;
    return wizard->createView("DeviceInspectorView", MEventController::findFor(track), nullptr);
}

PDevice* PDeviceTrackController::findDevice(MDeviceTrackEvent* track)
{
    PDeviceNode* node = track ? track->getDeviceNode() : nullptr;
    if (auto* device = fCast<PDevice>(node))
        return device;
    auto* channel = fCast<PChannel>(node);
    return channel ? channel->getDevice() : nullptr;
}

MDeviceTrackEvent* PDeviceTrackController::track() const { return fCast<MDeviceTrackEvent>(getOwnerEvent()); }
PDevice* PDeviceTrackController::device() const { return findDevice(track()); }

USkinDelegate* PDeviceTrackController::deviceDelegate() const
{
    PDevice* found = device();
    return found ? found->getSkinDelegate() : nullptr;
}

void PDeviceTrackController::setAutomationTrack(MTrackEvent* automationTrack)
{
    if (automationTrack_.get() == automationTrack)
        return;
    automationTrack_ = FRef<MTrackEvent>::retain(automationTrack);
    MEventController* next = MEventController::findFor(automationTrack);
    if (next)
        next->retainDelegate(); // before the old one goes: it may be the same controller
    if (automation_)
        automation_->releaseDelegate();
    automation_ = next;
}

MTrackEvent* PDeviceTrackController::getAutomationTrack() const
{
    return automationTrack_.get();
}

int32_t PDeviceTrackController::handleMessage(FMessage& message)
{
    if (!message.isName("SetAutomationTrack"))
        return MEventController::handleMessage(message);
    auto* next = fCast<MAutomationTrackEvent>(message.getObject("Track"));
    MTrackEvent* previous = getAutomationTrack();
    if (!next || next == previous)
        return -1;
    MDeviceTrackEvent* owner = track();
    PTrackList* list = owner ? PTrackList::of(owner->getRoot()) : nullptr;
    if (!list)
        return 1;
    owner->getAttributes().setInt64(kNewAutomationId, 1);
    next->setFlag(MAutomationTrackEvent::kOpen, false);
    next->setFlag(MAutomationTrackEvent::kLane, true);
    if (previous) {
        previous->setFlag(MAutomationTrackEvent::kOpen, false);
        previous->setFlag(MAutomationTrackEvent::kLane, false);
    }
    if (MDataNode* parent = owner->getParentNode()) {
        parent->setFlags(8);
        parent->changed(1);
    }
    list->rebuild();
    return 1;
}

void PDeviceTrackController::releaseDelegate()
{
    MEvent* owner = getOwnerEvent();
    FIntIDAttribute* marker = owner ? owner->getAttributes().find(kNewAutomationId) : nullptr;
    if (getDelegateReferences() == 1 && marker && marker->getInt64() > 0) {
        // The row was rebuilt for a new automation track: the next holder finds this controller.
        FIntIDAttributeTable& table = owner->getAttributes();
        table.items->removeAt(table.indexOf(kNewAutomationId));
        MEventController::releaseDelegateCount();
        return;
    }
    MEventController::releaseDelegate();
}

UValue* PDeviceTrackController::getValue(const char* name)
{
    MDeviceTrackEvent* owner = track();
    if (!name || !owner)
        return nullptr;
    if (std::strcmp(name, "name") == 0) {
        if (!name_) {
            name_ = FRef<UStringValue>::adopt(new UStringValue(owner->getName()));
            name_->setTarget(this, 0);
        }
        return name_.get();
    }
    if (std::strcmp(name, "timeType") == 0) {
        if (!timeType_) {
            timeType_ = FRef<UValue>::adopt(new UValue());
            timeType_->setValue(isMusical(owner) ? 1 : 0);
            timeType_->setTarget(this, 0);
        }
        return timeType_.get();
    }
    if (std::strcmp(name, "showAutomation") == 0) {
        if (!showAutomation_) {
            showAutomation_ = FRef<UValue>::adopt(new UValue());
            if (MAutomationNode* node = automationNodeOf(owner)) {
                showAutomation_->setValue(node->isExpanded() ? 1 : 0);
                followedAutomation_ = FRef<CmObject>::retain(node);
                node->addDependent(this);
            }
        }
        showAutomation_->setTarget(this, 0);
        return showAutomation_.get();
    }
    if (automation_)
        if (UValue* value = automation_->getValue(name))
            return value;
    USkinDelegate* delegate = deviceDelegate();
    return delegate ? delegate->getValue(name) : nullptr;
}

bool PDeviceTrackController::hasFlag(const char* name)
{
    if (!name)
        return false;
    if (std::strcmp(name, "canRename") == 0) {
        PDevice* found = device();
        return found && (found->getDeviceFlags() & PDevice::kCanRename);
    }
    const int32_t kind = track() ? track()->getKind() : -1;
    if (std::strcmp(name, "isGroupTrack") == 0)
        return kind == 1;
    if (std::strcmp(name, "isPluginTrack") == 0)
        return kind >= 2 && kind <= 4;
    if (std::strcmp(name, "isInstrumentTrack") == 0)
        return kind == 5;
    if (std::strcmp(name, "isInstrumentAuto") == 0)
        return kind == 6;
    if (std::strcmp(name, "isRewireTrack") == 0)
        return kind == 7;
    if (std::strcmp(name, "toggleType") == 0)
        return automation_ && automation_->hasFlag(name);
    USkinDelegate* delegate = deviceDelegate();
    return delegate && delegate->hasFlag(name);
}

UView* PDeviceTrackController::createView(UIViewTemplate* description, void* context)
{
    const char* name = description ? description->getName() : nullptr;
    if (name && (std::strcmp(name, "insertSlots") == 0 || std::strcmp(name, "sendSlots") == 0))
        if (USkinDelegate* delegate = deviceDelegate())
            return delegate->createView(description, context);
    return MEventController::createView(description, context);
}

void PDeviceTrackController::update(CmObject* sender, int32_t code)
{
    MDeviceTrackEvent* owner = track();
    if (!owner || !sender) {
        MEventController::update(sender, code);
        return;
    }
    if (sender == followedNode_) {
        if (name_)
            name_->setText(owner->getName());
    } else if (name_ && sender == name_.get()) {
        CmCString text;
        name_->getText(text);
        owner->setName(text.getText());
        name_->setText(owner->getName()); // the event may have normalised it
    } else if (showAutomation_ && sender == showAutomation_.get()) {
        if (MAutomationNode* node = automationNodeOf(owner))
            node->setExpanded(showAutomation_->getValue() != 0);
    } else if (showAutomation_ && sender == followedAutomation_.get()) {
        if (MAutomationNode* node = automationNodeOf(owner))
            showAutomation_->setValue(node->isExpanded() ? 1 : 0);
    } else {
        MEventController::update(sender, code);
    }
}
