// MRootUpdater: the queue of a root's changed data nodes, and their delivery after an edit: changed
// ranges widened up the tree, tracks told to refill, dependents notified once, change state reset.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/base/flock.h"

class FMessage;
class MContext;
class MDataNode;
class MRoot;
class MTrackEvent;

// Reference-counted; its root holds the one reference and is its only dependent. Nodes are queued
// from any thread under the queue lock; the delivery runs on the main thread.
class MRootUpdater : public FShared {
    OX_CLASS(MRootUpdater, FShared)
public:
    MRootUpdater();
    // An empty queue.
    MRootUpdater(const MRootUpdater& other);
    ~MRootUpdater() override;

    // Queues the node once, then announces a deferred change of the updater.
    void addNode(MDataNode* node, int32_t code);
    int32_t countPending();
    void removeNode(MDataNode* node);
    // Delivers every queued node.
    void flush(MRoot* root, int32_t code);
    // After a performed command: every active event using a changed node hears the message, and
    // the root grows to cover its content.
    void testConstraints(MRoot* root, FMessage& message);
    // The greatest end in seconds of the content below the context's event; 0 when empty.
    static double getContentEnd(MContext* context);

private:
    using Nodes = std::vector<MDataNode*>;
    static bool collectParents(const Nodes& current, Nodes& next, bool force, Nodes* unchanged);
    static void collectChanged(Nodes& nodes, std::vector<MTrackEvent*>& changedTracks, Nodes& unchanged);
    static void propagate(Nodes& nodes, const Nodes* start);
    static void growUpwards(Nodes& nodes, const Nodes& start, bool force, Nodes* unchanged);

    FRecursiveLock queueLock_{"FRecursiveLock"};
    // In arrival order; each queued node is counted, so that one dropped from the tree while it
    // waits is still there when the delivery comes.
    std::vector<MDataNode*> queue_;
};
