// Events: flags, own reference count, additional attributes, node delegation and stored forms.
#include "engine/mevent.h"
#include "engine/meventeditmethods.h"

#include <limits>
#include <ostream>

#include "collect/cmlinkedlist.h"
#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "engine/meventcontroller.h"
#include "engine/mroot.h"
#include "frame/storage/ftakeobject.h"
#include "frame/base/cmobjectpredicate.h"
#include "frame/base/fclass.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fobjectarchive.h"
#include "frame/storage/freadlimit.h"
#include "frame/storage/fstream.h"
#include "frame/storage/fxmlplaceholders.h"
#include "transport/ttimedomain.h"
#include "frame/base/fcast.h"
#include "frame/base/fref.h"

OX_REGISTER_CLASS(MEvent, 1)

namespace {

// Smallest stored attribute: 32-bit id and 16-bit flag word.
constexpr int64_t kMinAttributeSize = 6;

// An entry the reader steps over: its object's class is unknown or its data failed to read, and
// the archive has more data after it.
bool isSkippable(const FArchive& archive)
{
    return (archive.error == FArchive::kBadData || archive.error == FArchive::kReadFromFailed) &&
           !archive.ranOutOfData();
}

} // namespace

MEvent::MEvent(const MEvent& other) : CmIDLink(other), flags_(other.flags_ & kCopiedFlagsMask)
{
    copyStoredAttributes(other);
}

void MEvent::copyStoredAttributes(const MEvent& other)
{
    if (!other.attributes_.items)
        return;
    CmOrderedArray* source = other.attributes_.items;
    for (int32_t i = 0; i < source->getCount(); ++i) {
        auto* entry = static_cast<FIntIDAttribute*>(source->at(i));
        if (entry->isTransient())
            continue;
        auto* copy = static_cast<FIntIDAttribute*>(entry->clone());
        if (!attributes_.getItems()->add(copy))
            delete copy;
    }
}

// The table deletes its entries; the roots' id tables must not keep a dead event.
MEvent::~MEvent() { MRoot::eventDestroyed(this); }

int32_t MEvent::compare(const CmObject* other) const
{
    const double mine = getStart();
    const double theirs = static_cast<const MEvent*>(other)->getStart();
    return mine < theirs ? -1 : mine > theirs ? 1 : 0;
}

void MEvent::dump(std::ostream& out) const
{
    out << getClassName() << " S " << getStart() << " L " << getLength() << " O " << getOffset() << '\n';
    if (MDataNode* node = getNode())
        node->dump(out);
}

void MEvent::retain() { ++retainCount_; }

void MEvent::release()
{
    if (--retainCount_ == 0)
        delete this;
}

int32_t MEvent::getRetainCount() const { return retainCount_; }

MEvent* MEvent::copyEvent(int32_t mode)
{
    switch (mode) {
    case 0:
        return static_cast<MEvent*>(clone());
    case 1:
        return getNode() ? nullptr : static_cast<MEvent*>(clone());
    case 2: {
        MEvent* copy = copyEvent(1);
        if (copy && copy->getNode() && getNode())
            copy->setNode(getNode());
        return copy;
    }
    default:
        return nullptr;
    }
}

void MEvent::setOffset(double) {}
double MEvent::getOffset() const { return 0.0; }
double MEvent::getSnapOffset() const { return 0.0; }
void MEvent::setSnapOffset(double) {}

bool MEvent::activateNode()
{
    if (MDataNode* node = getNode())
        node->activateNode();
    return true;
}

bool MEvent::deactivateNode()
{
    if (MDataNode* node = getNode())
        node->deactivateNode();
    return true;
}

void MEvent::setSelected(bool selected) { setFlag(kSelected, selected); }
void MEvent::setRecordFlag(bool recording) { setFlag(kRecording, recording); }
void MEvent::setMuted(bool muted) { setFlag(kMuted, muted); }
bool MEvent::isAudible() const { return !(flags_ & kMuted); }
bool MEvent::isEditable() const { return !(flags_ & kRecording); }
void MEvent::setExtraFlag(bool set) { setFlag(kExtra, set); }
int32_t MEvent::getVerticalValue() const { return 0; }
void MEvent::setVerticalValue(int32_t) {}
int32_t MEvent::getPriority() const { return 0; }
void MEvent::setPriority(int32_t) {}

int32_t MEvent::setName(const char* name)
{
    MDataNode* node = getNode();
    if (!node)
        return 0;
    const bool differs = node->getName().compare(name) != 0;
    node->setName(name);
    return differs ? 1 : 0;
}

const char* MEvent::getName() const
{
    MDataNode* node = getNode();
    return node ? node->getName().getText() : nullptr;
}

int32_t MEvent::handleEditMessage(FMessage&, MContext*) { return 0; }

int32_t MEvent::setRoot(MRoot* root)
{
    MDataNode* node = getNode();
    if (!node)
        return 0;
    node->setRoot(root);
    return 1;
}

int32_t MEvent::activate(MDataNode* source)
{
    MDataNode* node = getNode();
    return node ? node->activate(source) : 0;
}

int32_t MEvent::deactivate(MDataNode* source)
{
    MDataNode* node = getNode();
    return node ? node->deactivate(source) : 0;
}

bool MEvent::isActive() const
{
    if (MDataNode* parent = getParentNode()) {
        MEvent* owner = parent->getFirstUser();
        return owner && owner != this && owner->isActive();
    }
    MDataNode* node = getNode();
    return node && node->getRoot() == this;
}

bool MEvent::setNode(MDataNode*) { return true; }
MDataNode* MEvent::getNode() const { return nullptr; }

MAccessor* MEvent::createNodeAccessor(int32_t mode)
{
    MDataNode* node = getNode();
    return node ? node->createAccessor(mode) : nullptr;
}

const TTimeDomain& MEvent::getDomain() const
{
    MDataNode* node = getNode();
    return node ? node->getDomainRef() : TTimeDomain::seconds();
}

void MEvent::setDomain(const TTimeDomain& domain)
{
    if (MDataNode* node = getNode())
        node->setDomainValue(domain);
}

MDataNode* MEvent::getParentNode() const { return nullptr; }
void MEvent::setParentNode(MDataNode*) {}
MEvent* MEvent::glue(MContext*, MEvent*) { return nullptr; }
bool MEvent::getSnapTime(MContext*, double*) const { return false; }

bool MEvent::getValueRange(MContext*, double* minimum, double* maximum) const
{
    if (minimum)
        *minimum = std::numeric_limits<double>::lowest();
    if (maximum)
        *maximum = std::numeric_limits<double>::max();
    return true;
}

bool MEvent::isTrack() const { return false; }
bool MEvent::isPart() const { return false; }
bool MEvent::queryReserved() const { return false; }
bool MEvent::isPointEvent() const { return false; }
bool MEvent::isMidiEvent() const { return false; }
bool MEvent::passesFilter(int32_t) const { return true; }
uint16_t MEvent::getStoredFlagsMask() const { return kStoredFlagsMask; }

MEventController* MEvent::getController()
{
    FIntIDAttribute* entry = attributes_.find(kControllerId);
    CmObject* object = entry ? entry->getObject() : nullptr;
    return fCast<MEventController>(object);
}

bool MEvent::hasController() const
{
    FIntIDAttribute* entry = attributes_.find(kControllerId);
    return entry && entry->getObject();
}

MRoot* MEvent::getRoot() const
{
    MDataNode* node = getNode();
    return node ? node->getRoot() : nullptr;
}

// ---- Walking the tree ----

bool MEvent::collectEvents(CmObjectPredicate& predicate, CmContainer& container, bool depthFirst, bool stopAtFirst)
{
    if (predicate.accept(this)) {
        container.add(this);
        if (stopAtFirst)
            return true;
    }
    collectBelow(predicate, container, depthFirst, stopAtFirst);
    return container.getCount() > 0;
}

bool MEvent::collectBelow(CmObjectPredicate& predicate, CmContainer& container, bool depthFirst, bool stopAtFirst)
{
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(createNodeAccessor(MAccessor::kRead));
    if (!accessor)
        return false;
    if (depthFirst) {
        while (MEvent* event = accessor->getNext()) {
            if (predicate.accept(event)) {
                container.add(event);
                if (stopAtFirst)
                    return true;
            }
            if (event->collectBelow(predicate, container, true, stopAtFirst))
                return true;
        }
        return false;
    }
    while (MEvent* event = accessor->getNext())
        if (predicate.accept(event)) {
            container.add(event);
            if (stopAtFirst)
                return true;
        }
    accessor->toFirst();
    while (MEvent* event = accessor->getNext())
        if (event->collectBelow(predicate, container, false, stopAtFirst))
            return true;
    return false;
}

MEvent* MEvent::findEvent(CmObjectPredicate& predicate, bool depthFirst)
{
    if (predicate.accept(this))
        return this;
    CmLinkedList found;
    collectBelow(predicate, found, depthFirst, true);
    return static_cast<MEvent*>(found.at(0));
}

// ---- Stored forms ----

int32_t MEvent::countStoredAttributes() const
{
    int32_t count = 0;
    if (CmOrderedArray* items = attributes_.items)
        for (int32_t i = 0; i < items->getCount(); ++i)
            if (!static_cast<FIntIDAttribute*>(items->at(i))->isTransient())
                ++count;
    return count;
}

bool MEvent::writeTo(FArchive& archive)
{
    FStream* stream = archive.stream;
    if (!stream)
        return false;
    if (!stream->writeInt16(int16_t(flags_ & getStoredFlagsMask())) || !stream->writeDouble(getStart()) ||
        !stream->writeDouble(getLength()) || !stream->writeDouble(getOffset()) ||
        !archive.writeObject(getNode(), true))
        return false;
    return writeStoredAttributes(archive);
}

bool MEvent::writeStoredAttributes(FArchive& archive)
{
    if (!archive.stream || !archive.stream->writeInt32(countStoredAttributes()))
        return false;
    if (CmOrderedArray* items = attributes_.items)
        for (int32_t i = 0; i < items->getCount(); ++i) {
            auto* entry = static_cast<FIntIDAttribute*>(items->at(i));
            if (!entry->isTransient() && !entry->writeTo(archive))
                return false;
        }
    return archive.error == 0;
}

bool MEvent::readFrom(FArchive& archive)
{
    FStream* stream = archive.stream;
    int16_t flags = 0;
    double start = 0.0, length = 0.0, offset = 0.0;
    if (!stream || !stream->readInt16(&flags) || !stream->readDouble(&start) || !stream->readDouble(&length) ||
        !stream->readDouble(&offset))
        return false;
    flags_ |= uint16_t(flags);
    setStart(start);
    setLength(length);
    setOffset(offset);

    CmObject* node = archive.readObject("MDataNode", true);
    if (!node && archive.error != 0)
        return false;
    // The node that this event stands in (or one further out) cannot be its own content.
    if (node && archive.isBeingRead(node)) {
        node->release();
        return false;
    }
    setNode(static_cast<MDataNode*>(node));
    if (node)
        node->release();

    if (archive.getClassVersion("MEvent") <= 0)
        return archive.error == 0;
    return readStoredAttributes(archive);
}

bool MEvent::readStoredAttributes(FArchive& archive)
{
    FStream* stream = archive.stream;
    int32_t count = 0;
    if (!stream || !stream->readInt32(&count) || count < 0 || int64_t(count) * kMinAttributeSize > fBytesLeft(*stream))
        return false;
    if (count > 0) {
        attributes_.getItems()->removeAll();
        for (int32_t i = 0; i < count; ++i) {
            auto* entry = new FIntIDAttribute;
            if (!entry->readFrom(archive)) {
                delete entry;
                if (!isSkippable(archive))
                    return false;
                archive.error = 0;
                continue;
            }
            if (!attributes_.items->add(entry))
                delete entry;
        }
    }
    return archive.error == 0;
}

bool MEvent::store(FAttributes& attributes)
{
    attributes.setInt64("Flags", flags_ & getStoredFlagsMask());
    attributes.setFloat("Start", getStart());
    attributes.setFloat("Length", getLength());
    attributes.setFloat("Offset", getOffset());
    if (MDataNode* node = getNode())
        attributes.setObject("Node", node);
    if (countStoredAttributes() > 0)
        attributes.setAdditionalAttributes(attributes_);
    return true;
}

bool MEvent::restore(FAttributes& attributes)
{
    flags_ |= uint16_t(attributes.getInt64Value("Flags"));
    double value = 0.0;
    if (attributes.getDouble("Start", &value))
        setStart(value);
    if (attributes.getDouble("Length", &value))
        setLength(value);
    if (attributes.getDouble("Offset", &value))
        setOffset(value);
    CmObject* node = fTakeObject(attributes, "Node", "MDataNode");
    // The node that this event stands in (or one further out) cannot be its own content.
    if (node && FXmlObject::isBeingMade(node)) {
        node->release();
        return false;
    }
    setNode(static_cast<MDataNode*>(node));
    if (node)
        node->release();
    attributes.getAdditionalAttributes(attributes_);
    return true;
}

MEventEditMethods* MEvent::getEditMethods() { return &MEventEditMethods::getDefault(); }
