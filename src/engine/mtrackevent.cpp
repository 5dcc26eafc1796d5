// Track events: references to node, track and automation node, activation, flags, copies, both
// stored forms, the messages they answer, and the registry of track creators.
#include "engine/mtrackevent.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "devices/pdevice.h"
#include "engine/commands/maccessor.h"
#include "engine/mautomationnode.h"
#include "engine/mautomationtrack.h"
#include "engine/mdatanode.h"
#include "engine/mroot.h"
#include "engine/mrootpart.h"
#include "engine/mtrack.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/storage/farchive.h"
#include "frame/storage/farchivehooks.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fmemorystream.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/ftakeobject.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(MTrackEvent, 2)

namespace {

constexpr double kWholeTimeLine = 604800.0; // one week in seconds
constexpr int32_t kSelectionParameter = 4000;
constexpr int32_t kGoingAway = 2;

bool recordOnSelect = true;
bool mixerSelectionLinked = true;


std::vector<MTrackCreator*>& creators()
{
    static std::vector<MTrackCreator*> registry;
    return registry;
}

} // namespace

MTrackEvent::MTrackEvent() = default;

MTrackEvent::MTrackEvent(MDataNode* node, MTrack* track) : track_(FRef<MTrack>::retain(track))
{
    takeNode(node);
}

MTrackEvent::MTrackEvent(const MTrackEvent& other)
    : MEvent(other), height_(other.height_), track_(other.track_), node_(other.node_),
      automation_(other.automation_), trackFlags_(other.trackFlags_), order_(other.order_), start_(other.start_),
      length_(other.length_), delay_(other.delay_)
{
    // Own references, but the copy is no user of what it shares until it is set anew.
}

MTrackEvent::~MTrackEvent()
{
    unlinkSelection();
    dropAutomation();
    dropNode();
    FMessenger::cancelMessages(this);
}

void MTrackEvent::takeNode(MDataNode* node)
{
    node_ = FRef<MDataNode>::retain(node);
    if (node_)
        node_->addUser(this);
}

void MTrackEvent::dropNode()
{
    if (!node_)
        return;
    node_->removeUser(this);
    node_.reset();
}

void MTrackEvent::dropAutomation()
{
    if (!automation_)
        return;
    automation_->removeUser(this);
    automation_.reset();
}

int32_t MTrackEvent::compare(const CmObject* other) const
{
    if (!other || !other->isKindOf<MTrackEvent>())
        return 0;
    return order_ - static_cast<const MTrackEvent*>(other)->order_;
}

void MTrackEvent::dump(std::ostream& out) const
{
    const char* name = getName();
    out << getClassName() << ' ' << order_ << ':' << (name ? name : "") << '\n';
    if (node_)
        node_->dump(out);
    else
        out << "No Tracknode\n";
}

int32_t MTrackEvent::handleMessage(FMessage& message)
{
    if (message.isName("RemoveSubeventAttrib")) {
        const uint32_t id = uint32_t(message.getInt("AttrID"));
        if (MAccessor* accessor = node_ ? node_->createAccessor(MAccessor::kRead) : nullptr) {
            while (MEvent* event = accessor->getNext())
                if (event->getAttributes().items)
                    event->getAttributes().setObject(id, nullptr, 0);
            accessor->release();
        }
        return 1;
    }
    if (message.isName("RecordStateChanged"))
        return 1; // the track rows redraw themselves once a track-list view exists
    return CmObject::handleMessage(message);
}

MEvent* MTrackEvent::copyEvent(int32_t mode)
{
    if (mode != 0)
        return MEvent::copyEvent(mode);
    FMemoryStream stream;
    {
        FObjectArchive writer(&stream, true);
        runArchiveHooks();
        if (!writer.writeObject(this, true))
            return nullptr;
    }
    stream.rewind();
    FObjectArchive reader(&stream, false);
    return static_cast<MEvent*>(reader.readObject("MTrackEvent", true));
}

double MTrackEvent::getLength() const
{
    if (node_ && node_->getRoot())
        return TTimeDomain::seconds().convertValue(node_->getRoot()->getLength(), node_->getDomainRef());
    return length_;
}

bool MTrackEvent::activateNode()
{
    if (node_)
        node_->activateNode();
    if (track_)
        track_->connect();
    if (automation_) {
        automation_->activateNode();
        if (MTrack* automationTrack = automation_->getAutomationTrack())
            automationTrack->setChannel(track_ ? track_->getChannel() : nullptr);
    }
    linkSelection();
    return true;
}

CmObject* MTrackEvent::selectionValue() const
{
    FIntIDAttribute* entry = getAttributes().find(kSelectionId);
    return entry ? entry->getObject() : nullptr;
}

// A channel that offers a selection value of style 1 follows the track's selection and the other
// way round.
void MTrackEvent::linkSelection()
{
    if (!track_ || !track_->isConnected() || !track_->getChannel() || selectionValue())
        return;
    CmObject* parameter = track_->getChannel()->getParameter(kSelectionParameter);
    if (!parameter || !parameter->isKindOf<UValue>())
        return;
    auto* value = static_cast<UValue*>(parameter);
    if (value->getStyle() != 1)
        return;
    value->addDependent(this);
    getAttributes().setObject(kSelectionId, value, FIntIDAttributeTable::kBorrowed, true);
    if ((value->getValue() > 0) != isSelected())
        value->setUserValue(isSelected() ? 1 : 0);
}

void MTrackEvent::unlinkSelection()
{
    if (CmObject* value = selectionValue()) {
        value->removeDependent(this);
        getAttributes().setObject(kSelectionId, nullptr, FIntIDAttributeTable::kBorrowed);
    }
}

void MTrackEvent::setSelected(bool selected)
{
    MEvent::setSelected(selected);
    if (!mixerSelectionLinked)
        return;
    CmObject* value = selectionValue();
    if (value && value->isKindOf<UValue>() && (static_cast<UValue*>(value)->getValue() > 0) != selected)
        static_cast<UValue*>(value)->setUserValue(selected ? 1 : 0);
}

void MTrackEvent::update(CmObject* sender, int32_t code)
{
    if (!sender || sender != selectionValue()) {
        CmObject::update(sender, code);
        return;
    }
    if (code == kGoingAway) {
        unlinkSelection();
        return;
    }
    // The project window's track-list model takes over the mixer selection on its next pass of the
    // message loop; a root without such a model has no rows to select.
    if (MRoot* root = getRoot(); root && isMixerSelectionLinked())
        if (MRootPart* model = root->getTrackListModel())
            model->syncSelection();
}

bool MTrackEvent::deactivateNode()
{
    unlinkSelection();
    if (automation_) {
        if (MTrack* automationTrack = automation_->getAutomationTrack())
            automationTrack->clearChannel();
        automation_->deactivateNode();
    }
    if (track_)
        track_->disconnect();
    if (node_)
        node_->deactivateNode();
    return true;
}

// The rows are redrawn later, from the message loop.
void MTrackEvent::setRecordFlag(bool recording)
{
    MEvent::setRecordFlag(recording);
    FMessenger::postMessage(this, new FMessage("RecordStateChanged"));
}

void MTrackEvent::setMuted(bool muted)
{
    MEvent::setMuted(muted);
    if (node_) {
        node_->extendRange(0.0, kWholeTimeLine, true);
        node_->changed(1);
    }
    changed(1);
}

void MTrackEvent::setExtraFlag(bool set)
{
    MEvent::setExtraFlag(set);
    changed(1);
}

int32_t MTrackEvent::setRoot(MRoot* root)
{
    const int32_t result = MEvent::setRoot(root);
    if (automation_)
        automation_->setRoot(root);
    if (track_)
        track_->setRoot(root);
    return result;
}

int32_t MTrackEvent::activate(MDataNode* source)
{
    const int32_t result = MEvent::activate(source);
    return automation_ ? automation_->activate(source) : result;
}

int32_t MTrackEvent::deactivate(MDataNode* source)
{
    const int32_t result = MEvent::deactivate(source);
    return automation_ ? automation_->deactivate(source) : result;
}

bool MTrackEvent::setNode(MDataNode* node)
{
    if (node == node_.get())
        return true;
    dropNode();
    takeNode(node);
    return true;
}

void MTrackEvent::setDomain(const TTimeDomain& domain)
{
    MEvent::setDomain(domain);
    if (automation_)
        automation_->setDomainValue(domain);
}

bool MTrackEvent::makeCopy(MEvent** first, MEvent** second)
{
    MEvent* copy = copyEvent(1);
    if (first)
        *first = copy;
    if (second)
        *second = copy;
    return copy != nullptr;
}

int32_t MTrackEvent::nextEventId() { return node_ ? node_->nextEventId() : 0; }

bool MTrackEvent::setAutomationNode(MAutomationNode* node)
{
    if (node == automation_.get())
        return true;
    dropAutomation();
    automation_ = FRef<MAutomationNode>::retain(node);
    if (automation_)
        automation_->addUser(this);
    return true;
}

MAccessor* MTrackEvent::createAutomationAccessor(int32_t mode)
{
    return automation_ ? automation_->createAccessor(mode) : nullptr;
}

bool MTrackEvent::setTrack(MTrack* track)
{
    (void)track_.release(); // the caller takes the old reference back
    track_ = FRef<MTrack>::adopt(track);
    return true;
}

void MTrackEvent::setLocked(bool locked)
{
    setTrackFlags(kLocked, locked);
    setFlag(kPositionLocked | kSizeLocked | kOthersLocked, locked);
}

MTrackEvent* MTrackEvent::findEnclosingFolder() const
{
    // Bounded by the depth of the tree; a damaged tree could link a node to itself.
    MDataNode* node = parent_;
    for (int32_t depth = 0; node && depth < 10000; ++depth) {
        MEvent* owner = node->getFirstUser();
        if (!owner)
            return nullptr;
        if (owner->isTrack() && static_cast<MTrackEvent*>(owner)->isFolderTrack())
            return static_cast<MTrackEvent*>(owner);
        node = owner->getParentNode();
    }
    return nullptr;
}

bool MTrackEvent::writeTo(FArchive& archive)
{
    if (!MEvent::writeTo(archive))
        return false;
    FStream* stream = archive.stream;
    if (!archive.writeObject(track_.get(), true) || !stream->writeInt32(height_))
        return false;
    if (!stream->writeDouble(delay_))
        return false;
    return archive.writeObject(automation_.get(), true) && archive.error == 0;
}

bool MTrackEvent::readFrom(FArchive& archive)
{
    if (!MEvent::readFrom(archive))
        return false;
    setFlag(kSavedMute | kExtra, false);
    track_ = FRef<MTrack>::adopt(static_cast<MTrack*>(archive.refuseEnclosing(archive.readObject("MTrack", true))));
    if (!track_ && archive.error != 0)
        return false;
    FStream* stream = archive.stream;
    const int32_t version = archive.getClassVersion("MTrackEvent");
    if (version == 1) {
        uint32_t color = 0;
        if (!stream->readUInt32(&color) || !stream->readInt32(&height_))
            return false;
        if (color != 0)
            getAttributes().setInt64(kColorId, color);
    } else if (version >= 2) {
        if (!stream->readInt32(&height_) || !stream->readDouble(&delay_))
            return false;
        CmObject* automation = archive.refuseEnclosing(archive.readObject("MAutomationNode", true));
        setAutomationNode(static_cast<MAutomationNode*>(automation));
        if (automation)
            automation->release();
    }
    return archive.error == 0;
}

bool MTrackEvent::store(FAttributes& attributes)
{
    MEvent::store(attributes);
    if (track_)
        attributes.setObject("Track Device", track_.get());
    attributes.setInt64("Height", height_);
    attributes.setFloat("Delay", delay_);
    if (automation_)
        attributes.setObject("Automation", automation_.get());
    return true;
}

bool MTrackEvent::restore(FAttributes& attributes)
{
    MEvent::restore(attributes);
    track_ = FRef<MTrack>::adopt(static_cast<MTrack*>(fTakeObject(attributes, "Track Device", "MTrack")));
    attributes.getInt32("Height", &height_);
    attributes.getDouble("Delay", &delay_);
    CmObject* automation = fRefuseEnclosing(fTakeObject(attributes, "Automation", "MAutomationNode"));
    setAutomationNode(static_cast<MAutomationNode*>(automation));
    if (automation)
        automation->release();
    return true;
}

bool MTrackEvent::isRecordOnSelectEnabled() { return recordOnSelect; }
bool* MTrackEvent::recordOnSelectSetting() { return &recordOnSelect; }
bool* MTrackEvent::mixerSelectionSetting() { return &mixerSelectionLinked; }
bool MTrackEvent::isMixerSelectionLinked() { return mixerSelectionLinked; }
void MTrackEvent::setRecordOnSelectEnabled(bool enabled) { recordOnSelect = enabled; }
void MTrackEvent::setMixerSelectionLinked(bool linked) { mixerSelectionLinked = linked; }

void MTrackEvent::registerTrackCreator(MTrackCreator* creator)
{
    if (creator)
        creators().push_back(creator);
}

void MTrackEvent::unregisterTrackCreator(MTrackCreator* creator)
{
    auto& list = creators();
    list.erase(std::remove(list.begin(), list.end(), creator), list.end());
}

MTrackEvent* MTrackEvent::createTrackFor(CmObject* object, int32_t argument)
{
    for (MTrackCreator* creator : creators())
        if (creator->accepts(object, argument))
            return creator->createTrack(object, argument);
    return nullptr;
}

bool MTrackEvent::canCreateTrackFor(CmObject* object, int32_t argument)
{
    for (MTrackCreator* creator : creators())
        if (creator->accepts(object, argument))
            return true;
    return false;
}
