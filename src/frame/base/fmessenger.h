// FMessenger, the process-wide post office: messages sent at once or posted from any thread and
// delivered later on the main thread, receivers by name and numbered receiver groups.
#pragma once

#include <cstdint>

#include "collect/cmbtreedictionary.h"
#include "collect/cmqueue.h"
#include "frame/base/cmobject.h"
#include "frame/base/flock.h"
#include "frame/base/fref.h"

class CmLinkedList;
class FMessage;

// One static instance for the process, never copied; its operations are reached as statics of the
// class. Any thread may post. Dispatch runs on the main thread (the platform controller's idle
// step); the names, the groups and the two flags are kept on the main thread too. Receivers are not
// retained: an owner cancels the messages of a receiver (and unregisters it) before destroying it.
//
// Locks: the dispatch lock is always entered before the queue lock; posting takes only the queue
// lock, so it never waits for a running dispatch. Both admit their owning thread again, so
// handlers may post, cancel and ask hasPending.
class FMessenger : public CmObject {
    OX_ABSTRACT_CLASS(FMessenger, CmObject) // clone traps: the messenger is never copied
public:
    // Calls the receiver's handleMessage at once and returns its answer (0 for a null receiver or
    // message); the caller keeps its reference.
    static int32_t deliverMessage(CmObject* receiver, FMessage* message);
    // Queues (receiver, message) for the next dispatch, taking over the caller's reference. A null
    // receiver's message is dropped at delivery.
    static void postMessage(CmObject* receiver, FMessage* message);
    // True while a message for this very receiver waits in the posted queue.
    static bool hasPending(const CmObject* receiver);
    // Removes the receiver's queued messages (only those with the id of `message` when given),
    // also those that a running dispatch has taken but not yet delivered, and releases them.
    static void cancelMessages(const CmObject* receiver, const FMessage* message = nullptr);
    // Delivers, in posting order, every message posted before it started. Main thread.
    static void dispatchMessages();
    // The next dispatch does nothing but clear this.
    static void skipNextDispatch();
    // While suspended, dispatches do nothing. Returns the previous state.
    static bool setSuspended(bool suspended);

    // Adds the receiver under the name; false when the name is taken or either is null.
    static bool registerName(const char* name, CmObject* receiver);
    // Removes the name and cancels every queued message of its receiver; false for an unknown name.
    static bool unregisterName(const char* name);
    // The answer of the receiver registered under the name (0 when there is none); with forward,
    // the name and message also go to the connected peer processes first. The caller keeps the
    // message.
    static int32_t sendTo(const char* name, FMessage* message, bool forward = false);
    // As sendTo, but posts (taking over the reference); the message is released when no receiver
    // has the name.
    static void postTo(const char* name, FMessage* message, bool forward = false);

    // Appends an empty group; its number is its position, counting from 1.
    static int32_t createGroup();
    // False when there is no such group (or the receiver is null, or not in the group).
    static bool addToGroup(int32_t number, CmObject* receiver);
    static bool removeFromGroup(int32_t number, CmObject* receiver);
    // The groups after it move down by one. False when there is none.
    static bool deleteGroup(int32_t number);
    // A clone of the message to each receiver of the group (at once, or posted), then the message
    // is released. Without such a group: false, and the message stays with the caller.
    static bool sendToGroup(int32_t number, FMessage* message);
    static bool postToGroup(int32_t number, FMessage* message);

    // The network messenger hands its forwarding here when it starts; until then forwarding does
    // nothing.
    using NetworkForward = void (*)(const char* name, FMessage& message);
    static void setNetworkForward(NetworkForward forward);

private:
    FMessenger();
    ~FMessenger() override;

    // The messenger, or null once it has been destroyed at exit.
    static FMessenger* instance();
    static void forwardToNetwork(const char* name, FMessage& message);
    // The receiver registered under the name, or null.
    CmObject* receiverNamed(const char* name) const;
    CmLinkedList* groupAt(int32_t number) const;
    // Drops the matching pairs of one queue, releasing their messages; order of the rest kept.
    static void removeMatching(CmQueue& queue, const CmObject* receiver, const FMessage* message);
    static void discardAll(CmQueue& queue);

    CmBTreeDictionary names_{3};     // CmString keys owned here, receivers not retained
    FLock queueLock_{"FLock"};       // guards posted_
    FLock dispatchLock_{"FLock"};    // held for a whole dispatch; guards delivery_
    CmQueue posted_;                 // (receiver, message) pairs not yet taken for delivery
    CmQueue delivery_;               // pairs taken by the running dispatch
    bool skipOnce_ = false;
    bool suspended_ = false;
    FRef<CmLinkedList> groups_; // owns its groups; made on first use
};
