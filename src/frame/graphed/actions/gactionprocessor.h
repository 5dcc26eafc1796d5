// Action processors: the interface every processor offers (GActionProcessorBase) and the undo
// machine with its undo and redo stacks (GActionProcessor); the edit-menu refresh request.
#pragma once

#include <cstdint>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmobject.h"

class GAction;
class GActionFilter;
class GActionProcessorBase;

// Change codes a processor announces to its dependents.
enum GActionProcessorChange : int32_t {
    kProcessorActionsRemoved = 1, // actions removed, or the processor enabled
    kProcessorActionAdded = 1000,
    kProcessorUndone = 1001,
    kProcessorRedone = 1002,
    kProcessorCleared = 1003,
};

// Asks the application to rebuild its Undo and Redo items: posts "UpdateEditMenus" to it after
// cancelling the requests still queued, so that many changes collapse into one delivery. The
// processor plays no part in the message. Nothing while there is no application.
void updateEditMenus(GActionProcessorBase* processor);

// The interface of every processor, with the state they all have: an enabled flag (an enabled
// processor refreshes the edit menus after each change) and a lock count (undo and redo do nothing
// while it is above 0). Reference-counted; made and used on the main thread. An editing context
// (the application, a project, an editor) holds its processor and releases it at the end.
class GActionProcessorBase : public FShared {
    OX_CLASS(GActionProcessorBase, FShared)
public:
    enum Flags : uint32_t { kEnabled = 1 };

    GActionProcessorBase() = default;
    GActionProcessorBase(const GActionProcessorBase& other); // same flags and lock count
    GActionProcessorBase& operator=(const GActionProcessorBase&) = delete;
    // Cancels the messages still queued for it, leaves the dependency registry, and stops being
    // the application-wide or the macro processor.
    ~GActionProcessorBase() override;

    // Performs the action, then addAction with it, whatever became of it. Null is ignored.
    virtual void perform(GAction* action);
    virtual void addAction(GAction* action);
    virtual void undo();
    virtual void redo();
    virtual void clear();
    virtual bool removeActionsOf(CmObject* target);
    virtual bool removeAction(GAction* action);
    virtual GAction* findAction(GActionFilter& filter);
    virtual GAction* findTopLevelAction(GActionFilter& filter);
    virtual GAction* getUndoAction();
    virtual GAction* getRedoAction();
    // Locks nest; the edit menus are refreshed on the first lock and the last unlock.
    virtual void setLocked(bool lock);
    virtual bool isLocked() const;
    // Enabling refreshes the edit menus when asked and announces change 1; disabling announces nothing.
    virtual void setEnabled(bool enable, bool updateMenus);

    bool isEnabled() const { return (flags_ & kEnabled) != 0; }

    // The application-wide processor, set by the application; null without one.
    static GActionProcessorBase* applicationProcessor;
    // While a macro runs: the action collecting every reversible action added to a processor, and
    // the processor that is to receive it at the end. Both null otherwise.
    static GAction* macroAction;
    static GActionProcessorBase* macroProcessor;

protected:
    // Refreshes the edit menus when the processor is enabled.
    void refreshIfEnabled();

    uint32_t flags_ = kEnabled;
    int32_t lockCount_ = 0;
};

// The undo machine of one editing context: performed reversible actions on the undo stack (top =
// the most recent), undone ones on the redo stack. A new action arriving within 800 ms of the
// previous push may be united into the previous action by its target. Reference-counted; main
// thread. It owns the actions on its stacks, never their targets: a target that dies first is
// removed with removeActionsOf.
class GActionProcessor : public GActionProcessorBase {
    OX_CLASS(GActionProcessor, GActionProcessorBase)
public:
    // Actions closer together than this may be united into one undo step.
    static constexpr int32_t kUniteInterval = 800;

    GActionProcessor();
    // Deep copies of both stacks and the same last add time.
    GActionProcessor(const GActionProcessor& other);
    GActionProcessor& operator=(const GActionProcessor&) = delete;
    ~GActionProcessor() override;

    // Keeps a reversible action: into the running macro, united with the previous one, or pushed
    // (clearing the redo stack and trimming to maxUndo). Actions that are not reversible are ignored.
    void addAction(GAction* action) override;
    void undo() override;
    void redo() override;
    void clear() override;
    bool removeActionsOf(CmObject* target) override;
    bool removeAction(GAction* action) override;
    GAction* findAction(GActionFilter& filter) override;
    GAction* findTopLevelAction(GActionFilter& filter) override;
    GAction* getUndoAction() override;
    GAction* getRedoAction() override;

    // Read by the filtered views of this history.
    CmStack& getUndoStack() { return undoStack_; }
    CmStack& getRedoStack() { return redoStack_; }
    int32_t getLastAddTime() const { return lastAddTime_; }

    // Opens the edit history window over this processor, unless both stacks are empty.
    void showHistory();
    // The window lives in a higher layer, which installs how to run it (nothing opens without one).
    using HistoryWindow = void (*)(GActionProcessor& processor);
    static void setHistoryWindow(HistoryWindow window);

    // The undo limit of every processor: -1 unlimited (the value at load), 0 keeps nothing, n keeps
    // at most n actions.
    static int32_t maxUndo;

private:
    // True when the target of the new action merged it into the previous one.
    bool unite(GAction* action, int32_t now);
    // Removes the top-level action that is or contains the action; true when found.
    static bool removeFrom(CmStack& stack, GAction* action);

    CmStack undoStack_; // of GAction, owned
    CmStack redoStack_; // of GAction, owned
    int32_t lastAddTime_ = 0;
};
