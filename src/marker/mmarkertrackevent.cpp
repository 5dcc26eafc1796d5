// The marker track: construction for a root, the locators on first activation, the domain the
// locators take after reading, and the change of the track's time base.
#include "marker/mmarkertrackevent.h"

#include "devices/pportaddress.h"
#include "engine/commands/maccessor.h"
#include "engine/commands/meventdomaincommand.h"
#include "engine/commands/mmacrocommand.h"
#include "engine/commands/mnodedomaincommand.h"
#include "engine/commands/msizecommand.h"
#include "engine/mcontext.h"
#include "engine/mlistnode.h"
#include "engine/mroot.h"
#include "engine/mtrack.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/finitializer.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "marker/mmarkerevent.h"
#include "marker/mmarkertrackeditmethods.h"
#include "transport/ttimedomain.h"

OX_REGISTER_CLASS(MMarkerTrackEvent, 0)

namespace {

constexpr uint32_t kMarkerTrackFlag = 0x02;

UTranslatableString gMarkerName("Marker");

// The track component's creator: a marker track without a device, for an engine root only.
CmObject* createMarkerTrack(void* context)
{
    auto* object = static_cast<CmObject*>(context);
    if (!object || !object->isKindOf<MRoot>())
        return nullptr;
    return new MMarkerTrackEvent(static_cast<MRoot*>(object), gMarkerName.getText(), nullptr);
}

// A missing registry must not stop the other initialisers.
bool startUp()
{
    MMarkerTrackEvent::registerComponent();
    return true;
}

FInitializer gInitializer(startUp, "MMarkerTrackEvent");

} // namespace

MMarkerTrackEvent::MMarkerTrackEvent()
{
    setTrackFlags(kMarkerTrackFlag, true);
    setFlag(kNotDuplicable, true);
}

MMarkerTrackEvent::MMarkerTrackEvent(MRoot* root, const char* name, PMarkerDevice* device)
    : MTrackEvent(new MListNode(name, true), new MTrack(root, PPortAddress()))
{
    // The track event holds its own references now.
    getNode()->release();
    getTrack()->release();
    if (root)
        setDomain(TTimeDomain(root->getTempoInterface(), root->getSignatureInterface()));
    if (device)
        insertLocators();
    device_ = device;
    setTrackFlags(kMarkerTrackFlag, true);
    setFlag(kNotDuplicable, true);
}

MMarkerTrackEvent::~MMarkerTrackEvent() { device_ = nullptr; }

void MMarkerTrackEvent::insertLocators()
{
    MDataNode* node = getNode();
    if (!node)
        return;
    for (int32_t id : {1, 2}) {
        auto* locator = new MCycleEvent(id, getDomain());
        if (!node->insertEvent(locator))
            locator->release();
    }
}

int32_t MMarkerTrackEvent::activate(MDataNode* source)
{
    if (MDataNode* node = getNode(); node && node->countEvents() == 0)
        insertLocators();
    return MTrackEvent::activate(source);
}

bool MMarkerTrackEvent::makeCopy(MEvent** first, MEvent** second)
{
    if (first)
        *first = nullptr;
    if (second)
        *second = nullptr;
    return false;
}

void MMarkerTrackEvent::locatorsTakeNodeDomain()
{
    MDataNode* node = getNode();
    if (!node)
        return;
    for (int32_t i = 0; i < node->countEvents(); ++i) {
        MEvent* event = node->getEventAt(i);
        if (event && event->isKindOf<MCycleEvent>())
            event->setDomain(node->getDomainRef());
    }
}

bool MMarkerTrackEvent::readFrom(FArchive& archive)
{
    if (!MTrackEvent::readFrom(archive))
        return false;
    locatorsTakeNodeDomain();
    return true;
}

bool MMarkerTrackEvent::restore(FAttributes& attributes)
{
    if (!MTrackEvent::restore(attributes))
        return false;
    locatorsTakeNodeDomain();
    return true;
}

void MMarkerTrackEvent::convertDomain(const MContext* context, MMacroCommand* macro, const TTimeDomain& newDomain)
{
    MDataNode* node = getNode();
    if (!node || !context || !macro || node->getDomainRef() == newDomain)
        return;
    FRef<MContext> before = FRef<MContext>::adopt(new MContext(context, this));
    FRef<MContext> after = FRef<MContext>::adopt(new MContext(*before));
    after->setDomain(newDomain);

    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite));
    while (MEvent* event = accessor ? accessor->getNext() : nullptr) {
        // A locator keeps a domain of its own, so that it can follow the transport's locator.
        if (event->isKindOf<MCycleEvent>())
            macro->addCommand(new MEventDomainCommand(event, newDomain));
        const double start = after->startFromSeconds(event, before->getStartSeconds(event));
        double length = event->getLength();
        uint16_t changes = MSizeCommand::kStart;
        if (!event->isPointEvent()) {
            // The new length is measured from the new start, in the new domain.
            const double lengthSeconds = before->getLengthSeconds(event);
            const double oldStart = event->getStart();
            event->setStart(start);
            length = after->lengthFromSeconds(event, lengthSeconds);
            event->setStart(oldStart);
            changes |= MSizeCommand::kLength;
        }
        auto* command = new MSizeCommand(event, node, start, length, event->getOffset());
        command->setFlags(MSizeCommand::kStart | MSizeCommand::kLength | MSizeCommand::kOffset, false);
        command->setFlags(changes, true);
        macro->addCommand(command);
    }
    accessor.reset();
    macro->addCommand(new MNodeDomainCommand(node, newDomain));
}

MEventEditMethods* MMarkerTrackEvent::getEditMethods() { return &MMarkerTrackEditMethods::getInstance(); }

bool MMarkerTrackEvent::registerComponent()
{
    FComponentRegistry* registry = FComponentRegistry::get();
    if (!registry)
        return false;
    if (registry->findComponent("Track Class", "Marker"))
        return true;
    return registry->addComponent("Track Class", "Marker", 0x7FFFFFFF, createMarkerTrack);
}
