// MCommand: the base of every undoable change of the engine model: state and flag words, how a
// command travels as an action through a project's undo history, and its history text.
#pragma once

#include <cstdint>

#include "frame/base/cmobject.h"

class CmContainer;
class MDataNode;
class MEvent;
class CmString;
class GAction;
class MRoot;

// Reference-counted: the creator releases its reference after execute or addPerformed; the action
// (or the macro) that holds the command keeps it alive. Created, performed, undone and described on
// the main thread.
class MCommand : public FShared {
    OX_ABSTRACT_CLASS(MCommand, FShared)
public:
    enum State : int16_t { kNew = 0, kDone = 1, kUndone = 2 };
    enum Flags : uint16_t {
        kOwnsObjects = 0x1, // release held objects that may lie outside the model on destruction
        kUndoable = 0x2,    // keep the action in the history
        kFailed = 0x4,      // the do failed
    };

    MCommand() = default;
    MCommand(const MCommand& other) = default;
    MCommand& operator=(const MCommand&) = delete;

    // Appends the data nodes and the events the command touches to the lists given (either may be
    // null: nothing of that kind is collected).
    virtual void collectObjects(CmContainer* nodes, CmContainer* events) = 0;
    // The ancestor test by class name.
    virtual bool isOfType(const char* className) const;
    // Appends the edit-history text; true when anything was written.
    virtual bool getDescription(CmString& text);
    virtual void doIt() = 0;
    virtual void undo() = 0;
    virtual void redo();
    // True when the override absorbed the change of the next command (of exactly this class).
    virtual bool canUnite(MCommand* next);
    virtual void setState(int16_t state);

    // Do (2002), undo (2003), redo (2004), "UniteActions" and "Get Action Description".
    int32_t handleMessage(FMessage& message) override;

    // Performs outside the history: state 0, do, state 1.
    void performDirect();
    // Undoes a done command; false (and nothing) in any other state.
    bool undoIfDone();

    // The command becomes the action's owned "Command"; the target is the root, or the command
    // itself without one.
    void attachToAction(GAction* action, const char* title, MRoot* root);
    // Performs the command as a new "Edit"/"Command" action through the root's processor (the
    // application's without a root).
    void execute(const char* title, MRoot* root);
    void executeWithAction(GAction* action, const char* title, MRoot* root);
    // Records a command already performed.
    void addPerformed(const char* title, MRoot* root, bool notifyRoot);
    void addPerformedToAction(GAction* action, const char* title, MRoot* root, bool notifyRoot);

    // The history text of a list of nodes and a list of events.
    static void describeObjects(CmString& text, CmContainer* nodes, CmContainer* events);

    int16_t getState() const { return state_; }
    uint16_t getFlags() const { return flags_; }
    void setFlags(uint16_t bits, bool set) { flags_ = set ? uint16_t(flags_ | bits) : uint16_t(flags_ & ~bits); }

protected:
    // collectObjects of a command that touches one event in one node (either may be null).
    static void collectOne(CmContainer* nodes, CmContainer* events, MDataNode* node, MEvent* event);

private:
    int16_t state_ = kNew;
    uint16_t flags_ = kOwnsObjects | kUndoable;
};
