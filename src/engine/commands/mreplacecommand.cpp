// Replacing events in a node and splitting an event into pieces, with the registry of the
// replacements performed since the root last delivered its changes.
#include "engine/commands/mreplacecommand.h"

#include <algorithm>

#include "engine/commands/mwriteaccess.h"
#include "engine/mcontext.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MReplaceCommand, 0)
OX_REGISTER_CLASS(MSplitCommand, 0)

namespace {

// The replace commands performed since the root last delivered its changes, each listed once; main
// thread. A command leaves the list when it is destroyed, so the list holds no references and
// keeps nothing alive when nobody clears it.
class RecentReplacements {
public:
    void add(MReplaceCommand* command)
    {
        if (std::find(commands.begin(), commands.end(), command) == commands.end())
            commands.push_back(command);
    }
    void forget(MReplaceCommand* command)
    {
        commands.erase(std::remove(commands.begin(), commands.end(), command), commands.end());
    }
    void clear() { commands.clear(); }
    std::vector<MReplaceCommand*> commands;
};

RecentReplacements& recent()
{
    // Never destroyed: commands may still go during the process's exit.
    static auto* registry = new RecentReplacements;
    return *registry;
}

bool holds(const std::vector<MEvent*>& list, const MEvent* event)
{
    return std::find(list.begin(), list.end(), event) != list.end();
}

} // namespace

bool mSplitEvent(MEvent* event, const MContext* context, double seconds, MEvent** left, MEvent** right)
{
    *left = *right = nullptr;
    if (!event || !context)
        return false;
    return event->split(context, seconds, left, right);
}

MReplaceCommand::MReplaceCommand(MDataNode* node, MEvent* removed, MEvent* inserted) : node_(node)
{
    if (removed)
        addRemoved(removed);
    if (inserted)
        MReplaceCommand::addInserted(inserted);
}

MReplaceCommand::MReplaceCommand(const MReplaceCommand& other)
    : MCommand(other), node_(other.node_), inserted_(other.inserted_), removed_(other.removed_),
      keepNodeFlag_(other.keepNodeFlag_), applied_(other.applied_)
{
    retainOwned();
}

MReplaceCommand::~MReplaceCommand()
{
    recent().forget(this);
    releaseOwned();
}

const std::vector<MEvent*>& MReplaceCommand::ownedEvents() const { return applied_ ? removed_ : inserted_; }

void MReplaceCommand::retainOwned()
{
    if (getFlags() & kOwnsObjects)
        for (MEvent* event : ownedEvents())
            event->retain();
}

void MReplaceCommand::releaseOwned()
{
    if (getFlags() & kOwnsObjects)
        for (MEvent* event : ownedEvents())
            event->release();
}

void MReplaceCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    if (nodes && node_)
        nodes->add(node_);
    if (!events)
        return;
    for (MEvent* event : removed_)
        events->add(event);
    for (MEvent* event : inserted_)
        events->add(event);
}

void MReplaceCommand::addRemoved(MEvent* event)
{
    if (event)
        removed_.push_back(event);
}

void MReplaceCommand::addInserted(MEvent* event)
{
    if (!event)
        return;
    inserted_.push_back(event);
    // The new event's contents join the project of the events it replaces.
    if (!removed_.empty())
        if (MRoot* root = removed_.front()->getRoot())
            event->setRoot(root);
}

void MReplaceCommand::doIt()
{
    recent().add(this);
    if (applied_)
        return;
    exchange(removed_, inserted_);
}

void MReplaceCommand::undo()
{
    recent().add(this);
    if (!applied_)
        return;
    exchange(inserted_, removed_);
}

// Takes the first list out and puts the second in, all or nothing: an event that is not in the
// node, or one that the node refuses, leaves the node as it was and marks the command failed.
void MReplaceCommand::exchange(const std::vector<MEvent*>& out, const std::vector<MEvent*>& in)
{
    MWriteAccess access(node_);
    if (!access) {
        setFlags(kUndoable, false);
        return;
    }
    for (MEvent* event : out) {
        if (!access->contains(event)) {
            setFlags(kUndoable, false);
            setFlags(kFailed, true);
            return;
        }
    }
    const bool wasMarked = node_->getFlags() & MDataNode::kContentChanged;
    size_t taken = 0;
    while (taken < out.size() && access->remove(out[taken]))
        ++taken;
    size_t put = 0;
    if (taken == out.size())
        while (put < in.size() && access->insert(in[put]))
            ++put;
    if (taken < out.size() || put < in.size()) {
        for (size_t i = put; i-- > 0;)
            access->remove(in[i]);
        for (size_t i = taken; i-- > 0;)
            access->insert(out[i]);
        setFlags(kUndoable, false);
        setFlags(kFailed, true);
        return;
    }
    if (!wasMarked && !keepNodeFlag_)
        node_->clearFlags(MDataNode::kContentChanged);
    applied_ = !applied_;
}

bool MReplaceCommand::findReplacements(MEvent* event, CmContainer& output)
{
    bool found = false;
    for (MReplaceCommand* command : recent().commands) {
        const bool done = command->getState() == kDone;
        const auto& from = done ? command->removed_ : command->inserted_;
        const auto& to = done ? command->inserted_ : command->removed_;
        if (!holds(from, event))
            continue;
        for (MEvent* replacement : to)
            output.add(replacement);
        found = true;
    }
    return found;
}

void MReplaceCommand::clearRecentReplacements() { recent().clear(); }

MSplitCommand::MSplitCommand(MEvent* event, const MContext* context, const std::vector<double>& times)
    : MReplaceCommand(context ? context->getNode() : nullptr, event, nullptr),
      splitContext_(FRef<MContext>::adopt(context ? new MContext(*context) : nullptr))
{
    for (double time : times)
        addSplitTime(time);
}

MSplitCommand::MSplitCommand(MDataNode* node, MEvent* event, MEvent* first, MEvent* second)
    : MReplaceCommand(node, event, nullptr)
{
    MSplitCommand::addInserted(first);
    MSplitCommand::addInserted(second);
}

MSplitCommand::MSplitCommand() = default;

MSplitCommand::MSplitCommand(const MSplitCommand& other)
    : MReplaceCommand(other), splitContext_(other.splitContext_), splitTimes_(other.splitTimes_)
{
}

MSplitCommand::~MSplitCommand() = default;

void MSplitCommand::addInserted(MEvent* event) { MReplaceCommand::addInserted(event); }

void MSplitCommand::addSplitTime(double time)
{
    auto it = std::lower_bound(splitTimes_.begin(), splitTimes_.end(), time);
    if (it == splitTimes_.end() || *it != time)
        splitTimes_.insert(it, time);
}

void MSplitCommand::doIt()
{
    if (getState() == kNew && splitContext_ && inserted_.empty()) {
        const bool cutDone = cut();
        // The context counts the project's events up to its root, and the root's history holds
        // this command: once the pieces exist the context is let go, so that no cycle remains.
        splitContext_.reset();
        if (!cutDone)
            return;
    }
    MReplaceCommand::doIt();
}

bool MSplitCommand::cut()
{
    MEvent* original = removed_.empty() ? nullptr : removed_.front();
    const bool selected = original && original->isSelected();
    MEvent* piece = original;
    for (size_t i = 0; piece && i < splitTimes_.size(); ++i) {
        MEvent* left = nullptr;
        MEvent* right = nullptr;
        const bool ok = mSplitEvent(piece, splitContext_.get(), splitTimes_[i], &left, &right);
        if (piece != original)
            piece->release(); // an earlier right piece, cut again
        piece = nullptr;
        if (!ok) {
            for (MEvent* made : inserted_)
                made->release();
            inserted_.clear();
            setFlags(kUndoable | kOwnsObjects, false);
            return false;
        }
        if (left) {
            left->setSelected(selected);
            addInserted(left);
        }
        if (i + 1 < splitTimes_.size()) {
            piece = right;
        } else if (right) {
            right->setSelected(selected);
            addInserted(right);
        }
    }
    if (inserted_.empty()) {
        setFlags(kUndoable | kOwnsObjects, false);
        return false;
    }
    return true;
}
