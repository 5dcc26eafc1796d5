// The marker track's controller: its values for the skin, switching the track's time base,
// inserting markers from its buttons, and the inspector it builds.
#include "marker/ui/pmarkertrackcontroller.h"

#include <cstring>

#include "engine/commands/mmacrocommand.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mroot.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/finitializer.h"
#include "frame/base/utranslator.h"
#include "frame/gui/controls/umatrixview.h"
#include "frame/gui/skins/uiviewtemplate.h"
#include "frame/gui/skins/uiwizard.h"
#include "frame/values/ustringvalue.h"
#include "marker/mmarkerevent.h"
#include "marker/mmarkertrackevent.h"
#include "marker/pmarkerdevice.h"
#include "marker/ui/pmarkersetvalue.h"
#include "marker/ui/pmarkerwindow.h"
#include "timeedit/editors/ptimeeditcontroller.h"
#include "transport/ttimedomain.h"

OX_REGISTER_CLASS(PMarkerTrackController, 0)

namespace {

constexpr const char* kTrackClass = "MMarkerTrackEvent";
constexpr int32_t kListViewFlags = 0x1B;

UTranslatableString gToggleTimebase("Toggle Timebase");

bool registerMarkerTrackController() { return PMarkerTrackController::registerComponents(); }
FInitializer gMarkerTrackControllerStartup(&registerMarkerTrackController, "PMarkerTrackController");

bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

FRef<UValue> makeButton(CmObject* target, int32_t tag, int32_t initial)
{
    auto value = FRef<UValue>::adopt(new UValue());
    value->setValue(initial);
    value->setTarget(target, tag);
    return value;
}

bool isMusical(const MEvent* event) { return event && event->getDomain().isMusical(); }

} // namespace

PMarkerTrackController::PMarkerTrackController(MMarkerTrackEvent* track) : MEventController(track, 0) {}

PMarkerTrackController::~PMarkerTrackController()
{
    if (followedNode_)
        followedNode_->removeDependent(this);
    for (UValue* value : {static_cast<UValue*>(name_.get()), timeType_.get(), newMarker_.get(), newCycleMarker_.get()})
        if (value)
            value->setTarget(nullptr, 0);
}

bool PMarkerTrackController::registerComponents()
{
    FComponentRegistry* registry = FComponentRegistry::get();
    if (!registry)
        return false;
    if (registry->findComponent("EventController", kTrackClass))
        return true;
    bool done = registry->addComponent("EventController", kTrackClass, 1, [](void* object) -> CmObject* {
        auto* track = fCast<MMarkerTrackEvent>(static_cast<CmObject*>(object));
        return track ? new PMarkerTrackController(track) : nullptr;
    });
    done &= registry->addViewComponent(kTrackClass, "Inspector View", "Marker Track Inspector View", createInspector);
    return done;
}

CmObject* PMarkerTrackController::createInspector(CmObject* model, void*)
{
    auto* track = fCast<MMarkerTrackEvent>(model);
    UIWizard* wizard = UIWizard::getInstance();
    if (!track || !wizard)
        return nullptr;
    return wizard->createView("MarkerInspectorView", MEventController::findFor(track), nullptr);
}

MMarkerTrackEvent* PMarkerTrackController::getTrack() const { return fCast<MMarkerTrackEvent>(getOwnerEvent()); }

UValue* PMarkerTrackController::getValue(const char* name)
{
    MMarkerTrackEvent* track = getTrack();
    if (!name || !track)
        return nullptr;
    if (is(name, "name")) {
        if (!name_)
            name_ = FRef<UStringValue>::adopt(new UStringValue(track->getName()));
        return name_.get();
    }
    if (is(name, "timeType")) {
        if (!timeType_) {
            timeType_ = makeButton(this, kTimeTypeTag, isMusical(track) ? 1 : 0);
            if ((followedNode_ = fRetain(track->getNode())))
                followedNode_->addDependent(this);
        }
        return timeType_.get();
    }
    const struct {
        const char* name;
        FRef<PMarkerSetValue>& slot;
        int32_t kind;
    } lists[] = {{"locateMarker", locate_, PMarkerSetValue::kLocate},
                 {"setCycle", cycle_, PMarkerSetValue::kCycle},
                 {"setZoom", zoom_, PMarkerSetValue::kZoom}};
    for (const auto& list : lists) {
        if (!is(name, list.name))
            continue;
        if (!list.slot)
            list.slot = FRef<PMarkerSetValue>::adopt(new PMarkerSetValue(track, list.kind));
        return list.slot.get();
    }
    if (is(name, "newMarker")) {
        if (!newMarker_)
            newMarker_ = makeButton(this, kNewMarkerTag, 0);
        return newMarker_.get();
    }
    if (is(name, "newCycleMarker")) {
        if (!newCycleMarker_)
            newCycleMarker_ = makeButton(this, kNewCycleMarkerTag, 0);
        return newCycleMarker_.get();
    }
    return nullptr;
}

UView* PMarkerTrackController::createView(UIViewTemplate* description, void*)
{
    const char* name = description ? description->getName() : nullptr;
    MMarkerTrackEvent* track = getTrack();
    if (!name || !track || !is(name, "markerList"))
        return nullptr;
    return PMarkerWindow::createMarkerList(description->getRect(), track->getDevice(), findProjectTimeScale(),
                                           kListViewFlags);
}

PTimeScale* PMarkerTrackController::findProjectTimeScale() const
{
    PTimeEditController* editor = PMarkerSetValue::findProjectEditor(getTrack());
    return editor ? editor->getTimeScale() : nullptr;
}

void PMarkerTrackController::update(CmObject* sender, int32_t code)
{
    MMarkerTrackEvent* track = getTrack();
    if (!sender || !track)
        return;
    if (followedNode_ && sender == followedNode_.get()) {
        // Undo and redo of a switch change the node's domain: the switch follows.
        if (timeType_)
            timeType_->setValue(isMusical(track) ? 1 : 0);
        return;
    }
    auto* value = fCast<UValue>(sender);
    if (!value) {
        MEventController::update(sender, code);
        return;
    }
    switch (value->getTag()) {
    case kTimeTypeTag: toggleTimeBase(value->getValue() != 0); break;
    case kNewMarkerTag:
        if (value->getValue() != 0)
            insertMarker(false);
        break;
    case kNewCycleMarkerTag:
        if (value->getValue() != 0)
            insertMarker(true);
        break;
    default: break;
    }
}

void PMarkerTrackController::toggleTimeBase(bool musical)
{
    MMarkerTrackEvent* track = getTrack();
    MRoot* root = track ? track->getRoot() : nullptr;
    if (!root)
        return;
    const TTimeDomain domain =
        musical ? TTimeDomain(root->getTempoInterface(), root->getSignatureInterface()) : TTimeDomain::seconds();
    auto context = FRef<MContext>::adopt(new MContext(root));
    auto* macro = new MMacroCommand;
    track->convertDomain(context.get(), macro, domain);
    macro->executeIfNotEmpty(gToggleTimebase.getText(), root);
    macro->release();
}

void PMarkerTrackController::insertMarker(bool cycle)
{
    MMarkerTrackEvent* track = getTrack();
    PMarkerDevice* device = track ? track->getDevice() : nullptr;
    (void)PMarkerWindow::insertMarkerAtTransport(device, track ? track->getNode() : nullptr, cycle);
}
