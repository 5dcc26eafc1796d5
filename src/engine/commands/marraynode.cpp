// Array nodes: ordered events, their search by identity, insertion and removal under the root's
// lock, and the stored forms.
#include "engine/commands/marraynode.h"

#include <cstdlib>
#include <ostream>

#include "engine/commands/marrayaccessor.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "engine/mrootlock.h"
#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"

OX_REGISTER_CLASS(MArrayNode, 0)

MArrayNode::MArrayNode(const char* name) : MDataNode(name) {}

MArrayNode::MArrayNode(const MArrayNode& other) : MDataNode(other), maxPriority_(other.maxPriority_)
{
    events_.copyFrom(other.events_);
    for (int32_t i = 0; i < events_.getCount(); ++i)
        events_.eventAt(i)->setParentNode(this);
}

MArrayNode::~MArrayNode()
{
    events_.ownership = CmOwnership::kOwns; // the array held one reference of each event
    events_.removeAll();
}

void MArrayNode::dump(std::ostream& out) const
{
    out << getClassName() << ": " << getName().getText() << '\n';
    for (int32_t i = 0; i < events_.getCount(); ++i)
        events_.eventAt(i)->dump(out);
}

void MArrayNode::adoptEvents()
{
    maxPriority_ = 0;
    for (int32_t i = 0; i < events_.getCount(); ++i) {
        MEvent* event = events_.eventAt(i);
        event->setParentNode(this);
        const int32_t priority = std::abs(event->getPriority());
        if (priority > maxPriority_)
            maxPriority_ = priority;
    }
}

void MArrayNode::raisePriority(int32_t priority)
{
    if (priority > maxPriority_)
        maxPriority_ = priority;
}

bool MArrayNode::writeTo(FArchive& archive)
{
    return MDataNode::writeTo(archive) && events_.writeTo(archive) && archive.error == 0;
}

bool MArrayNode::readFrom(FArchive& archive)
{
    const bool read = MDataNode::readFrom(archive) && events_.readFrom(archive);
    adoptEvents();
    return read && archive.error == 0;
}

bool MArrayNode::store(FAttributes& attributes)
{
    MDataNode::store(attributes);
    return events_.store(attributes);
}

bool MArrayNode::restore(FAttributes& attributes)
{
    MDataNode::restore(attributes);
    const bool restored = events_.restore(attributes);
    adoptEvents();
    return restored;
}

int32_t MArrayNode::handleMessage(FMessage&) { return 0; }

int32_t MArrayNode::countEvents() const { return events_.getCount(); }

MEvent* MArrayNode::getEventAt(int32_t index) const
{
    MRootLock lock(getRoot(), false);
    return events_.eventAt(index);
}

MAccessor* MArrayNode::createAccessor(int32_t mode) { return new MArrayAccessor(this, mode); }

bool MArrayNode::insertEvent(MEvent* event)
{
    MRootLock lock(getRoot(), true);
    if (!events_.add(event))
        return false;
    event->setParentNode(this);
    if (MRoot* root = getRoot())
        event->setRoot(root);
    raisePriority(event->getPriority());
    setFlags(kEventsChanged);
    return true;
}

bool MArrayNode::removeEvent(MEvent* event)
{
    MRootLock lock(getRoot(), true);
    const int32_t index = indexOf(event);
    if (index < 0)
        return false;
    events_.removeAt(index);
    event->setParentNode(nullptr);
    setFlags(kEventsChanged);
    return true;
}

int32_t MArrayNode::nextEventId() { return ++lastEventId_; }

int32_t MArrayNode::indexOf(MEvent* event) const
{
    const int32_t count = events_.getCount();
    if (!event || count == 0)
        return -1;
    if (count < 4) {
        for (int32_t i = 0; i < count; ++i)
            if (events_.eventAt(i) == event)
                return i;
        return -1;
    }
    const double start = event->getStart();
    int32_t low = 0, high = count - 1;
    while (low <= high) {
        const int32_t middle = (low + high) / 2;
        MEvent* candidate = events_.eventAt(middle);
        if (candidate == event)
            return middle;
        const double candidateStart = candidate->getStart();
        if (candidateStart == start) {
            // A run of equal starts: the event is in it or nowhere.
            for (int32_t i = middle + 1; i < count && events_.eventAt(i)->getStart() == start; ++i)
                if (events_.eventAt(i) == event)
                    return i;
            for (int32_t i = middle - 1; i >= 0 && events_.eventAt(i)->getStart() == start; --i)
                if (events_.eventAt(i) == event)
                    return i;
            return -1;
        }
        if (start < candidateStart)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}
