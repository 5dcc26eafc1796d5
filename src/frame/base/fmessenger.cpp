// The messenger: posting, dispatch on the main thread, cancelling, names and groups.
#include "frame/base/fmessenger.h"

#include <atomic>
#include <mutex>
#include <new>
#include <vector>

#include "collect/cmassociation.h"
#include "collect/cmlinkedlist.h"
#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"

OX_UNREGISTERED_CLASS(FMessenger)

namespace {
// Set when the messenger is destroyed at exit, so late posters find none instead of a dead one.
std::atomic<bool> gMessengerGone{false};
std::atomic<FMessenger::NetworkForward> gNetworkForward{nullptr};

void deliverPair(CmAssociation* pair)
{
    auto* message = static_cast<FMessage*>(pair->getValue());
    if (CmObject* receiver = pair->getKey())
        receiver->handleMessage(*message);
    message->release();
    delete pair;
}

// The receivers of a group as they are now, so a handler may change the group while they are served.
std::vector<CmObject*> membersOf(const CmLinkedList& group)
{
    std::vector<CmObject*> members;
    CmAutoPtr<CmIterator> walk(group.createIterator());
    while (!walk->isDone())
        members.push_back(walk->next());
    return members;
}
} // namespace

FMessenger::FMessenger() = default;

FMessenger::~FMessenger()
{
    gMessengerGone.store(true, std::memory_order_release);
    groups_.reset();
    CmAutoPtr<CmIterator> walk(names_.createIterator());
    while (!walk->isDone())
        static_cast<CmAssociation*>(walk->next())->getKey()->release();
    names_.removeAll();
    discardAll(delivery_);
    discardAll(posted_);
}

FMessenger* FMessenger::instance()
{
    if (gMessengerGone.load(std::memory_order_acquire))
        return nullptr;
    static FMessenger messenger;
    return &messenger;
}

// Posting and dispatch ---------------------------------------------------------------------------

int32_t FMessenger::deliverMessage(CmObject* receiver, FMessage* message)
{
    return receiver && message ? receiver->handleMessage(*message) : 0;
}

void FMessenger::postMessage(CmObject* receiver, FMessage* message)
{
    if (!message)
        return;
    FMessenger* self = instance();
    auto* pair = self ? new (std::nothrow) CmAssociation(receiver, message) : nullptr;
    if (pair) {
        std::lock_guard queued(self->queueLock_);
        if (self->posted_.enqueue(pair))
            return;
    }
    delete pair;
    message->release();
}

bool FMessenger::hasPending(const CmObject* receiver)
{
    FMessenger* self = instance();
    if (!self)
        return false;
    std::lock_guard dispatching(self->dispatchLock_);
    std::lock_guard queued(self->queueLock_);
    CmAutoPtr<CmIterator> walk(self->posted_.createIterator());
    while (!walk->isDone())
        if (static_cast<CmAssociation*>(walk->next())->getKey() == receiver)
            return true;
    return false;
}

void FMessenger::cancelMessages(const CmObject* receiver, const FMessage* message)
{
    FMessenger* self = instance();
    if (!self)
        return;
    std::lock_guard dispatching(self->dispatchLock_);
    std::lock_guard queued(self->queueLock_);
    removeMatching(self->posted_, receiver, message);
    removeMatching(self->delivery_, receiver, message);
}

void FMessenger::removeMatching(CmQueue& queue, const CmObject* receiver, const FMessage* message)
{
    // One turn of the queue: each pair leaves at the head and the kept ones return at the tail.
    for (int32_t left = queue.getCount(); left > 0; --left) {
        auto* pair = static_cast<CmAssociation*>(queue.dequeue());
        auto* queuedMessage = static_cast<FMessage*>(pair->getValue());
        const bool matches = pair->getKey() == receiver && (!message || queuedMessage->getId() == message->getId());
        if (!matches && queue.enqueue(pair))
            continue;
        queuedMessage->release();
        delete pair;
    }
}

void FMessenger::discardAll(CmQueue& queue)
{
    while (auto* pair = static_cast<CmAssociation*>(queue.dequeue())) {
        static_cast<FMessage*>(pair->getValue())->release();
        delete pair;
    }
}

void FMessenger::dispatchMessages()
{
    FMessenger* self = instance();
    if (!self || self->suspended_)
        return;
    if (self->skipOnce_) {
        self->skipOnce_ = false;
        return;
    }
    {
        std::lock_guard queued(self->queueLock_);
        if (self->posted_.isEmpty())
            return;
    }
    std::lock_guard dispatching(self->dispatchLock_);
    {
        std::lock_guard queued(self->queueLock_);
        while (CmObject* pair = self->posted_.dequeue())
            if (!self->delivery_.enqueue(pair))
                deliverPair(static_cast<CmAssociation*>(pair)); // no node for it: deliver it now
    }
    // What handlers post meanwhile waits in the posted queue for the next dispatch.
    while (CmObject* pair = self->delivery_.dequeue())
        deliverPair(static_cast<CmAssociation*>(pair));
}

void FMessenger::skipNextDispatch()
{
    if (FMessenger* self = instance())
        self->skipOnce_ = true;
}

bool FMessenger::setSuspended(bool suspended)
{
    FMessenger* self = instance();
    if (!self)
        return false;
    const bool previous = self->suspended_;
    self->suspended_ = suspended;
    return previous;
}

// Names ------------------------------------------------------------------------------------------

bool FMessenger::registerName(const char* name, CmObject* receiver)
{
    FMessenger* self = instance();
    if (!self || !name || !receiver)
        return false;
    auto* key = new CmString(name);
    if (self->names_.add(key, receiver))
        return true;
    key->release();
    return false;
}

bool FMessenger::unregisterName(const char* name)
{
    FMessenger* self = instance();
    if (!self || !name)
        return false;
    const CmString probe(name);
    CmAssociation* entry = self->names_.lookup(&probe);
    if (!entry)
        return false;
    CmObject* key = entry->getKey();
    CmObject* receiver = entry->getValue();
    self->names_.remove(&probe);
    key->release();
    cancelMessages(receiver);
    return true;
}

CmObject* FMessenger::receiverNamed(const char* name) const
{
    if (!name)
        return nullptr;
    const CmString probe(name);
    return names_.get(&probe);
}

void FMessenger::setNetworkForward(NetworkForward forward) { gNetworkForward.store(forward); }

void FMessenger::forwardToNetwork(const char* name, FMessage& message)
{
    if (NetworkForward forward = gNetworkForward.load())
        forward(name, message);
}

int32_t FMessenger::sendTo(const char* name, FMessage* message, bool forward)
{
    FMessenger* self = instance();
    CmObject* receiver = self && message ? self->receiverNamed(name) : nullptr;
    if (!receiver)
        return 0;
    if (forward)
        forwardToNetwork(name, *message);
    return deliverMessage(receiver, message);
}

void FMessenger::postTo(const char* name, FMessage* message, bool forward)
{
    if (!message)
        return;
    FMessenger* self = instance();
    CmObject* receiver = self ? self->receiverNamed(name) : nullptr;
    if (!receiver) {
        message->release();
        return;
    }
    if (forward)
        forwardToNetwork(name, *message);
    postMessage(receiver, message);
}

// Groups -----------------------------------------------------------------------------------------

CmLinkedList* FMessenger::groupAt(int32_t number) const
{
    return groups_ ? static_cast<CmLinkedList*>(groups_->at(number - 1)) : nullptr;
}

int32_t FMessenger::createGroup()
{
    FMessenger* self = instance();
    if (!self)
        return 0;
    if (!self->groups_) {
        self->groups_ = FRef<CmLinkedList>::adopt(new CmLinkedList);
        self->groups_->ownership = CmOwnership::kOwns;
    }
    auto* group = new CmLinkedList; // mode 0: receivers are not retained
    if (!self->groups_->append(group)) {
        group->release();
        return 0;
    }
    return self->groups_->getCount();
}

bool FMessenger::addToGroup(int32_t number, CmObject* receiver)
{
    FMessenger* self = instance();
    CmLinkedList* group = self ? self->groupAt(number) : nullptr;
    return group && group->append(receiver);
}

bool FMessenger::removeFromGroup(int32_t number, CmObject* receiver)
{
    FMessenger* self = instance();
    CmLinkedList* group = self ? self->groupAt(number) : nullptr;
    return group && group->removeObject(receiver);
}

bool FMessenger::deleteGroup(int32_t number)
{
    FMessenger* self = instance();
    return self && self->groupAt(number) && self->groups_->removeAt(number - 1);
}

bool FMessenger::sendToGroup(int32_t number, FMessage* message)
{
    FMessenger* self = instance();
    CmLinkedList* group = self && message ? self->groupAt(number) : nullptr;
    if (!group)
        return false;
    for (CmObject* receiver : membersOf(*group)) {
        FRef<FMessage> copy = FRef<FMessage>::adopt(static_cast<FMessage*>(message->clone()));
        deliverMessage(receiver, copy.get());
    }
    message->release();
    return true;
}

bool FMessenger::postToGroup(int32_t number, FMessage* message)
{
    FMessenger* self = instance();
    CmLinkedList* group = self && message ? self->groupAt(number) : nullptr;
    if (!group)
        return false;
    for (CmObject* receiver : membersOf(*group))
        postMessage(receiver, static_cast<FMessage*>(message->clone()));
    message->release();
    return true;
}
