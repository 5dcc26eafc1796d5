// The root updater: queueing changed nodes, widening their ranges up the tree, telling the tracks,
// notifying dependents once per edit, and the constraint test after a command.
#include "engine/mrootupdater.h"
#include "engine/meditcontext.h"

#include <algorithm>

#include "engine/commands/maccessor.h"
#include "engine/mcontext.h"
#include "engine/mdatanode.h"
#include "engine/mroot.h"
#include "engine/msignaturetrackevent.h"
#include "engine/mtempotrackevent.h"
#include "engine/mtrack.h"
#include "engine/mtrackevent.h"
#include "engine/mtracklist.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "transport/ttime.h"

OX_REGISTER_CLASS(MRootUpdater, 0)

namespace {

// A damaged tree could link a node above itself: the upward walk stops after this many steps.
constexpr int32_t kMaxSteps = 1000;
constexpr int32_t kRootUpdaterMaxDepth = 1000;

bool contains(const std::vector<MDataNode*>& nodes, const MDataNode* node)
{
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

void rootUpdaterAddOnce(std::vector<MDataNode*>& nodes, MDataNode* node)
{
    if (!contains(nodes, node))
        nodes.push_back(node);
}

bool hasContentChange(const MDataNode* node)
{
    return node->isModified() || (node->getFlags() & MDataNode::kContentChanged);
}

std::vector<MEvent*> usersOf(const MDataNode* node)
{
    std::vector<MEvent*> users;
    const CmLinkedList& list = node->getUsers();
    for (int32_t i = 0; i < list.getCount(); ++i)
        users.push_back(static_cast<MEvent*>(list.at(i)));
    return users;
}

bool isTimeTrackNode(MRoot* root, const MDataNode* node)
{
    return (root->getTempoTrack() && node == root->getTempoTrack()->getNode()) ||
           (root->getSignatureTrack() && node == root->getSignatureTrack()->getNode());
}

double contentEnd(MContext* context, int32_t depth)
{
    MDataNode* node = context->getNode();
    if (!node || depth > kRootUpdaterMaxDepth)
        return 0.0;
    FRef<MAccessor> accessor = FRef<MAccessor>::adopt(node->createAccessor(MAccessor::kRead));
    if (!accessor)
        return 0.0;
    // The greatest end of all events: a long event may start before the last one and end after it.
    double greatest = 0.0;
    while (MEvent* event = accessor->getNext()) {
        double end = 0.0;
        if (event->isTrack()) {
            MContext child(context, event);
            end = contentEnd(&child, depth + 1);
        } else {
            end = event->isPointEvent() ? context->getStartSeconds(event) : context->getEndSeconds(event);
        }
        greatest = std::max(greatest, end);
    }
    return greatest;
}

} // namespace

MRootUpdater::MRootUpdater() = default;

MRootUpdater::MRootUpdater(const MRootUpdater& other) : FShared(other) {}

MRootUpdater::~MRootUpdater()
{
    FDependencies::cancelDeferred(this);
    for (MDataNode* node : queue_) {
        node->setState(MDataNode::kQueued, false);
        node->release();
    }
}

void MRootUpdater::addNode(MDataNode* node, int32_t code)
{
    if (!node)
        return;
    {
        FScopedLock lock(queueLock_);
        if (!(node->getState() & MDataNode::kQueued)) {
            node->setState(MDataNode::kQueued, true);
            node->retain();
            queue_.push_back(node);
        }
    }
    deferChanged(code);
}

int32_t MRootUpdater::countPending()
{
    FScopedLock lock(queueLock_);
    return int32_t(queue_.size());
}

void MRootUpdater::removeNode(MDataNode* node)
{
    FScopedLock lock(queueLock_);
    auto it = std::find(queue_.begin(), queue_.end(), node);
    if (it == queue_.end())
        return;
    queue_.erase(it);
    node->setState(MDataNode::kQueued, false);
    node->release();
}

bool MRootUpdater::collectParents(const Nodes& current, Nodes& next, bool force, Nodes* unchanged)
{
    for (MDataNode* node : current) {
        if (!force && !hasContentChange(node)) {
            if (unchanged)
                unchanged->push_back(node);
            continue;
        }
        const uint32_t flags = node->getFlags();
        for (MEvent* user : usersOf(node)) {
            if (!user->isActive())
                continue;
            if (user->isTrack() && static_cast<MTrackEvent*>(user)->isAutomationTrack()) {
                // Automation changes are heard by the whole project: its node marks a short range.
                MRoot* root = node->getRoot();
                if (MDataNode* rootNode = root ? root->getNode() : nullptr) {
                    rootNode->extendRange(0.0, 1.0, false);
                    rootUpdaterAddOnce(next, rootNode);
                }
                continue;
            }
            MDataNode* parent = user->getParentNode();
            if (!parent)
                continue;
            if ((flags & MDataNode::kEventsChanged) && node->isKindOf<MTrackList>())
                parent->setFlags(MDataNode::kEventsChanged);
            if (flags & MDataNode::kTrackChanged)
                parent->setFlags(MDataNode::kTrackChanged);
            double start = 0.0, end = 0.0;
            if (user->getPlayRange(start, end, true))
                parent->extendRange(start, end, flags & MDataNode::kContentChanged);
            rootUpdaterAddOnce(next, parent);
        }
    }
    return !next.empty();
}

// Brings the parents of the start nodes into the list, step by step up the tree.
void MRootUpdater::growUpwards(Nodes& nodes, const Nodes& start, bool force, Nodes* unchanged)
{
    Nodes current = start;
    Nodes next;
    for (int32_t step = 0; step < kMaxSteps; ++step) {
        next.clear();
        if (!collectParents(current, next, force, unchanged))
            break;
        for (MDataNode* node : next)
            if (!contains(nodes, node)) {
                node->retain();
                nodes.push_back(node);
            }
        current.swap(next);
    }
}

void MRootUpdater::collectChanged(Nodes& nodes, std::vector<MTrackEvent*>& changedTracks, Nodes& unchanged)
{
    const Nodes start = nodes;
    growUpwards(nodes, start, false, &unchanged);
    for (MDataNode* node : nodes) {
        if (!node->isModified() || !(node->getFlags() & MDataNode::kContentChanged))
            continue;
        for (MEvent* user : usersOf(node)) {
            if (!user->isTrack() || user->getNode() != node)
                continue;
            auto* track = static_cast<MTrackEvent*>(user);
            if (track->getTrack() && std::find(changedTracks.begin(), changedTracks.end(), track) == changedTracks.end())
                changedTracks.push_back(track);
        }
    }
}

void MRootUpdater::propagate(Nodes& nodes, const Nodes* start)
{
    if (start && start->empty())
        return;
    const Nodes from = start ? *start : nodes;
    growUpwards(nodes, from, true, nullptr);
}

void MRootUpdater::flush(MRoot* root, int32_t code)
{
    if (!root)
        return;
    root->retain();
    FRwLock& dataLock = root->getDataLock();
    dataLock.lockRead();
    Nodes nodes; // each counted until the end of the delivery
    {
        FScopedLock lock(queueLock_);
        nodes.swap(queue_);
        for (MDataNode* node : nodes)
            node->setState(MDataNode::kQueued, false);
    }

    Nodes unchanged;
    const bool collected = root->canEditSize();
    if (collected) {
        std::vector<MTrackEvent*> changedTracks;
        collectChanged(nodes, changedTracks, unchanged);
        // The tracks may take the lock themselves while they refill.
        dataLock.unlockRead();
        for (MTrackEvent* event : changedTracks) {
            MTrack* track = event->getTrack();
            MDataNode* node = event->getNode();
            double start = 0.0, end = 0.0;
            if (node && node->getRange(start, end))
                track->rangeChanged(TTime(event->getDomain(), start), TTime(event->getDomain(), end));
            else
                track->dataChanged();
        }
        dataLock.lockRead();
    }
    propagate(nodes, collected ? &unchanged : nullptr);
    dataLock.unlockRead();

    for (MDataNode* node : nodes)
        node->notifyOwnerTrack();
    MDataNode* rootNode = root->getNode();
    if (rootNode && (rootNode->isModified() || rootNode->hasChanges())) {
        if (rootNode->getFlags() & MDataNode::kEventsChanged)
            root->renumberTracks();
        MEditContext::updateContextsOf(root, root);
        root->changed(1);
    }
    for (MDataNode* node : nodes) {
        FDependencies::notify(node, code);
        if (isTimeTrackNode(root, node))
            root->update(node, 1);
    }
    // A node queued again while this delivery ran keeps its state for the next one.
    for (MDataNode* node : nodes)
        if (!(node->getState() & MDataNode::kQueued))
            node->didChange();
    for (MDataNode* node : nodes)
        node->release();
    root->release();
}

void MRootUpdater::testConstraints(MRoot* root, FMessage& message)
{
    if (!root)
        return;
    Nodes nodes;
    {
        FScopedLock lock(queueLock_);
        nodes = queue_;
        for (MDataNode* node : nodes)
            node->retain();
    }
    for (size_t i = 0; i < nodes.size() && i < size_t(kMaxSteps) * 1000; ++i) {
        for (MEvent* user : usersOf(nodes[i])) {
            if (!user->isActive())
                continue;
            if (user != root)
                user->handleMessage(message);
            MDataNode* parent = user->getParentNode();
            if (parent && parent->isModified() && !contains(nodes, parent)) {
                parent->retain();
                nodes.push_back(parent);
            }
        }
    }
    for (MDataNode* node : nodes)
        node->release();
    root->extendToContent();
}

double MRootUpdater::getContentEnd(MContext* context) { return context ? contentEnd(context, 0) : 0.0; }
