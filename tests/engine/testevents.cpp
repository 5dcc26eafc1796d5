// Small concrete events for the engine tests.
#include "testevents.h"

#include <cmath>

#include "frame/base/fclass.h"
#include "frame/storage/farchive.h"
#include "frame/storage/fattributes.h"
#include "frame/storage/fstream.h"

OX_REGISTER_CLASS(TestEvent, 1)

TestEvent::TestEvent(const TestEvent& other)
    : MEvent(other), start_(other.start_), length_(other.length_), offset_(other.offset_), priority_(other.priority_)
{
    setNode(other.node_);
}

TestEvent::~TestEvent() { setNode(nullptr); }

bool TestEvent::setNode(MDataNode* node)
{
    if (node == node_)
        return true;
    if (node) {
        node->retain();
        node->addUser(this);
    }
    if (node_) {
        node_->removeUser(this);
        node_->release();
    }
    node_ = node;
    return true;
}

bool EvenStarts::accept(CmObject* object)
{
    const double start = static_cast<MEvent*>(object)->getStart();
    return std::fmod(start, 2.0) == 0.0;
}

ChangeCounter::ChangeCounter(CmObject* sender) : sender_(sender) { sender_->addDependent(this); }
ChangeCounter::~ChangeCounter() { sender_->removeDependent(this); }
void ChangeCounter::update(CmObject*, int32_t) { ++count; }

bool TestEvent::writeTo(FArchive& archive) { return MEvent::writeTo(archive) && archive.stream->writeInt32(priority_); }

bool TestEvent::readFrom(FArchive& archive) { return MEvent::readFrom(archive) && archive.stream->readInt32(&priority_); }

bool TestEvent::store(FAttributes& attributes)
{
    attributes.setInt64("Priority", priority_);
    return MEvent::store(attributes);
}

bool TestEvent::restore(FAttributes& attributes)
{
    attributes.getInt32("Priority", &priority_);
    return MEvent::restore(attributes);
}
