// Folder tracks: construction, the forwarding of changes to the folder data track, solo and mute,
// the domain passed to the tracks inside, both stored forms and the "Folder" track component.
#include "engine/mfoldertrack.h"

#include "devices/pportaddress.h"
#include "devices/pstudio.h"
#include "engine/commands/maccessor.h"
#include "engine/mroot.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtrack.h"
#include "engine/mtracklist.h"
#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fcomponentregistry.h"
#include "frame/base/finitializer.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/storage/fattributes.h"

OX_REGISTER_CLASS(MFolderTrack, 0)

namespace {

constexpr uint32_t kExpandedId = mFourCC("Expd");

UTranslatableString folderText("Folder");

void removeEntry(FIntIDAttributeTable& table, uint32_t id)
{
    const int32_t index = table.indexOf(id);
    if (index >= 0)
        table.items->removeAt(index);
}

bool registerComponent()
{
    if (FComponentRegistry* registry = FComponentRegistry::get())
        if (!registry->findComponent("Track Class", "Folder"))
            registry->addComponent("Track Class", "Folder", 0x7FFFFFFF, MFolderTrack::createForRoot);
    return true;
}

FInitializer componentInitializer(registerComponent, "MFolderTrack");

} // namespace

MFolderTrack::MFolderTrack() { setExpanded(true); }

MFolderTrack::MFolderTrack(MRoot* root, const char* name)
    : MTrackEvent(new MTrackList(name), new MTrack(root, PPortAddress()))
{
    // The track event holds its own references now.
    getNode()->release();
    getTrack()->release();
    setExpanded(true);
}

MFolderTrack::MFolderTrack(const MFolderTrack& other) : MTrackEvent(other)
{
    soloMute_.setFlags(other.soloMute_.getFlags());
}

CmObject* MFolderTrack::getDataObject() const
{
    FIntIDAttribute* entry = getAttributes().find(kDataId);
    return entry ? entry->getObject() : nullptr;
}

void MFolderTrack::forwardToData(CmObject* sender, int32_t code)
{
    CmObject* data = getDataObject();
    if (data && data->isKindOf<MTrackEvent>())
        data->update(sender, code);
}

void MFolderTrack::update(CmObject* sender, int32_t code)
{
    MDataNode* node = getNode();
    if (node && sender == node) {
        forwardToData(sender, code);
        MTrackEvent::update(sender, code);
        return;
    }
    MRoot* root = node ? node->getRoot() : nullptr;
    if (root && sender && sender == root->getTempoTrack()) {
        forwardToData(sender, code);
        return;
    }
    MTrackEvent::update(sender, code);
}

MEvent* MFolderTrack::copyEvent(int32_t mode)
{
    if (mode == 1) {
        auto* copy = new MFolderTrack(getTrack() ? getTrack()->getRoot() : nullptr, nullptr);
        copy->setDomain(getDomain());
        return copy;
    }
    if (mode == 2)
        return nullptr;
    return MTrackEvent::copyEvent(mode);
}

bool MFolderTrack::activateNode()
{
    PStudio::getInstance().addSoloMuteClient(&soloMute_);
    return MTrackEvent::activateNode();
}

bool MFolderTrack::deactivateNode()
{
    PStudio::getInstance().removeSoloMuteClient(&soloMute_);
    return MTrackEvent::deactivateNode();
}

void MFolderTrack::setDomain(const TTimeDomain& domain)
{
    MDataNode* node = getNode();
    if (!node)
        return;
    node->setDomainValue(domain);
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kWrite));
    if (!accessor)
        return;
    while (MEvent* event = accessor->getNext())
        if (event->isTrack())
            event->setDomain(domain);
}

bool MFolderTrack::writeTo(FArchive& archive)
{
    FIntIDAttributeTable& table = getAttributes();
    table.setInt64(kExpandedId, isExpanded() ? 1 : 0);
    soloMute_.putInto(table);
    const bool written = MTrackEvent::writeTo(archive);
    removeEntry(table, kExpandedId);
    soloMute_.removeFrom(table);
    return written;
}

bool MFolderTrack::readFrom(FArchive& archive)
{
    const bool read = MTrackEvent::readFrom(archive);
    FIntIDAttributeTable& table = getAttributes();
    // An archive without the entry comes from a writer that had no collapsed folders.
    FIntIDAttribute* expanded = table.find(kExpandedId);
    setExpanded(!expanded || expanded->getInt64() > 0);
    removeEntry(table, kExpandedId);
    soloMute_.takeFrom(table);
    return read;
}

bool MFolderTrack::store(FAttributes& attributes)
{
    if (!MTrackEvent::store(attributes))
        return false;
    attributes.setInt64("Expanded", isExpanded() ? 1 : 0);
    soloMute_.store(attributes);
    return true;
}

bool MFolderTrack::restore(FAttributes& attributes)
{
    if (!MTrackEvent::restore(attributes))
        return false;
    setExpanded(attributes.getInt64Value("Expanded") > 0);
    soloMute_.restore(attributes);
    return true;
}

int32_t MFolderTrack::getIndentLevel(const MTrackEvent* track)
{
    if (!track)
        return 0;
    int32_t depth = track->isAutomationTrack() ? 1 : 0;
    // Bounded by the depth of the tree; a damaged tree could link a node to itself.
    MDataNode* node = track->getParentNode();
    for (int32_t steps = 0; node && steps < 10000; ++steps) {
        MEvent* holder = node->getFirstUser();
        if (!holder)
            break;
        if (holder->isTrack() && static_cast<MTrackEvent*>(holder)->isFolderTrack())
            ++depth;
        node = holder->getParentNode();
    }
    return depth;
}

CmObject* MFolderTrack::createForRoot(void* context)
{
    auto* object = static_cast<CmObject*>(context);
    MRoot* root = fCast<MRoot>(object);
    return new MFolderTrack(root, folderText.getText());
}
