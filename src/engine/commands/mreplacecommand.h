// MReplaceCommand and MSplitCommand: a list of events exchanged for another in one data node, and
// an event cut at times into pieces; with the registry of recently performed replacements.
#pragma once

#include <vector>

#include "engine/commands/mcommand.h"
#include "frame/base/fref.h"

class MContext;
class MDataNode;
class MEvent;

// Reference-counted command, main thread. Owns the events of `removed` while done and those of
// `inserted` otherwise, and releases them on destruction while flag 0x1 is set.
class MReplaceCommand : public MCommand {
    OX_CLASS(MReplaceCommand, MCommand)
public:
    explicit MReplaceCommand(MDataNode* node = nullptr, MEvent* removed = nullptr, MEvent* inserted = nullptr);
    // Takes its own references to the events it would release, so each copy releases its own.
    MReplaceCommand(const MReplaceCommand& other);
    ~MReplaceCommand() override;

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    void doIt() override;
    void undo() override;

    void addRemoved(MEvent* event);
    // Takes over the caller's reference.
    virtual void addInserted(MEvent* event);
    void setKeepNodeFlag(bool keep) { keepNodeFlag_ = keep; }

    MDataNode* getNode() const { return node_; }
    const std::vector<MEvent*>& getInserted() const { return inserted_; }
    const std::vector<MEvent*>& getRemoved() const { return removed_; }

    // The events that replaced the event in the latest edits (or that it replaced when undone);
    // true when any listed command matched.
    static bool findReplacements(MEvent* event, CmContainer& output);
    // Called when the root has delivered its collected changes.
    static void clearRecentReplacements();

protected:
    void exchange(const std::vector<MEvent*>& out, const std::vector<MEvent*>& in);
    const std::vector<MEvent*>& ownedEvents() const;
    void retainOwned();
    void releaseOwned();

    MDataNode* node_;
    std::vector<MEvent*> inserted_;
    std::vector<MEvent*> removed_;
    bool keepNodeFlag_ = false;
    bool applied_ = false; // the inserted events stand in the node, the removed ones are ours
};

// Reference-counted command, main thread. Cuts on its first do and keeps the pieces for every
// redo; owns its copy of the context until that first do.
class MSplitCommand : public MReplaceCommand {
    OX_CLASS(MSplitCommand, MReplaceCommand)
public:
    MSplitCommand();
    // Cut in the context (copied) at the times given (sorted, duplicates dropped).
    MSplitCommand(MEvent* event, const MContext* context, const std::vector<double>& times);
    // Pieces made by the caller, whose references the command takes over.
    MSplitCommand(MDataNode* node, MEvent* event, MEvent* first, MEvent* second);
    MSplitCommand(const MSplitCommand& other);
    ~MSplitCommand() override;

    void doIt() override;
    void addInserted(MEvent* event) override;
    void addSplitTime(double time);

    const std::vector<double>& getSplitTimes() const { return splitTimes_; }

private:
    bool cut();

    FRef<MContext> splitContext_;
    std::vector<double> splitTimes_;
};

// Cuts an event at a time in seconds into two new copies (one reference each for the caller);
// false, with none, unless the time lies strictly inside the event.
bool mSplitEvent(MEvent* event, const MContext* context, double seconds, MEvent** left, MEvent** right);
