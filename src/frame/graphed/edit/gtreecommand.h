// Undoable changes of a GTree: the command base, the macro of several commands and the insert,
// remove and move commands. Each runs inside a GAction of the undo system.
#pragma once

#include <cstdint>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmcstring.h"
#include "frame/base/cmobject.h"

class GAction;
class GActionProcessorBase;
class GTree;
class GTreeEntry;

// One change of a tree, done, undone and redone by the action that owns it (object attribute
// "TreeCommand"). Reference counted; the tree is not retained. Main thread.
class GTreeCommand : public FShared {
    OX_ABSTRACT_CLASS(GTreeCommand, FShared)
public:
    static constexpr int16_t kNew = 0;
    static constexpr int16_t kDone = 1;
    static constexpr int16_t kUndone = 2;

    explicit GTreeCommand(GTree* tree = nullptr, GActionProcessorBase* processor = nullptr)
        : tree_(tree), processor_(processor ? processor : getCurrentProcessor())
    {
    }

    int32_t handleMessage(FMessage& message) override;
    virtual void doIt() = 0;
    virtual void undo() = 0;
    virtual bool isAffected(const CmObject* object) const = 0;
    virtual void redo() { doIt(); }

    // A new action (category "Edit", name "Command") or the given one, carrying this command.
    GAction* createAction(const char* title, GAction* action);
    // Performs through the processor (recorded for undo); without processor it only runs.
    void perform(const char* title, GActionProcessorBase* processor);
    void performIn(GAction* action, const char* title, GActionProcessorBase* processor);

    // The application's current action processor, which commands use when none was given.
    static void setCurrentProcessor(GActionProcessorBase* processor);
    static GActionProcessorBase* getCurrentProcessor();

    GTree* getTree() const { return tree_; }
    int16_t getState() const { return state_; }
    void setState(int16_t state) { state_ = state; }
    bool isUndoable() const { return undoable_; }

protected:
    void setUndoable(bool on) { undoable_ = on; }
    // The tree's dependents hear of the change once it is complete.
    void tellTree();

    GTree* tree_;
    int16_t state_ = kNew;
    bool undoable_ = true;
    GActionProcessorBase* processor_;
};

// Several commands as one undo step; the list owns one reference of each.
class GTreeMacroCommand : public GTreeCommand {
    OX_CLASS(GTreeMacroCommand, GTreeCommand)
public:
    explicit GTreeMacroCommand(GTree* tree = nullptr);
    GTreeMacroCommand(const GTreeMacroCommand& other);
    CmLinkedList& getCommands() { return commands_; }
    // Takes over the caller's reference.
    void append(GTreeCommand* command) { commands_.append(command); }

    void doIt() override;
    void undo() override;
    void redo() override;
    bool isAffected(const CmObject* object) const override;

private:
    CmLinkedList commands_;
};

// Links an existing entry, or a new entry for an object or name, below a parent.
class GTreeInsertCommand : public GTreeCommand {
    OX_CLASS(GTreeInsertCommand, GTreeCommand)
public:
    GTreeInsertCommand() = default;
    GTreeInsertCommand(GTree* tree, GTreeEntry* parent, CmObject* thing, const char* name);
    GTreeInsertCommand(const GTreeInsertCommand& other);
    ~GTreeInsertCommand() override;

    GTreeEntry* getInserted() const { return inserted_; }
    void doIt() override;
    void undo() override;
    void redo() override;
    bool isAffected(const CmObject* object) const override;

private:
    GTreeEntry* parent_ = nullptr;
    GTreeEntry* inserted_ = nullptr; // held (one reference) while undone
    CmObject* thing_ = nullptr;
    CmCString name_;
};

// Takes an entry out of its parent; held by the command while done.
class GTreeRemoveCommand : public GTreeCommand {
    OX_CLASS(GTreeRemoveCommand, GTreeCommand)
public:
    GTreeRemoveCommand() = default;
    GTreeRemoveCommand(GTree* tree, GTreeEntry* entry) : GTreeCommand(tree), entry_(entry) {}
    GTreeRemoveCommand(const GTreeRemoveCommand& other);
    ~GTreeRemoveCommand() override;

    void doIt() override;
    void undo() override;
    bool isAffected(const CmObject* object) const override;

private:
    GTreeEntry* entry_ = nullptr;
    GTreeEntry* parent_ = nullptr;
    GTreeEntry* previous_ = nullptr; // the sibling before it, so that undo puts it back in place
    bool removed_ = false;
    bool held_ = false;
};

// Moves an entry under a destination; running it again moves it back.
class GTreeMoveCommand : public GTreeCommand {
    OX_CLASS(GTreeMoveCommand, GTreeCommand)
public:
    GTreeMoveCommand() = default;
    GTreeMoveCommand(GTree* tree, GTreeEntry* entry, GTreeEntry* destination)
        : GTreeCommand(tree), entry_(entry), destination_(destination)
    {
    }

    void doIt() override;
    void undo() override { doIt(); }
    void redo() override { doIt(); }
    bool isAffected(const CmObject* object) const override;

private:
    GTreeEntry* entry_ = nullptr;
    GTreeEntry* destination_ = nullptr;
};
