// The processor interface's shared state (enabled flag, lock count), the undo machine's stacks with
// uniting, trimming and macro collection, and the posted edit-menu refresh.
#include "frame/graphed/actions/gactionprocessor.h"

#include <vector>

#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmainloop.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessenger.h"
#include "frame/graphed/actions/gaction.h"

OX_REGISTER_CLASS(GActionProcessorBase, 0)
OX_REGISTER_CLASS(GActionProcessor, 0)

GActionProcessorBase* GActionProcessorBase::applicationProcessor = nullptr;
GAction* GActionProcessorBase::macroAction = nullptr;
GActionProcessorBase* GActionProcessorBase::macroProcessor = nullptr;
int32_t GActionProcessor::maxUndo = -1;

namespace {
GActionProcessor::HistoryWindow gHistoryWindow = nullptr;
} // namespace

void GActionProcessor::setHistoryWindow(HistoryWindow window) { gHistoryWindow = window; }

void GActionProcessor::showHistory()
{
    if (gHistoryWindow && !(undoStack_.isEmpty() && redoStack_.isEmpty()))
        gHistoryWindow(*this);
}

namespace {
constexpr const char* kUpdateEditMenus = "UpdateEditMenus";

// The actions of a stack from the top down, so that the stack may change during the walk.
std::vector<GAction*> actionsOf(const CmStack& stack)
{
    std::vector<GAction*> actions;
    CmAutoPtr<CmIterator> iterator(stack.createIterator());
    while (!iterator->isDone())
        actions.push_back(static_cast<GAction*>(iterator->next()));
    return actions;
}
} // namespace

void updateEditMenus(GActionProcessorBase*)
{
    FMainLoop* controller = FMainLoop::get();
    CmObject* application = controller ? controller->getApplication() : nullptr;
    if (!application)
        return;
    auto* message = new FMessage(kUpdateEditMenus);
    FMessenger::cancelMessages(application, message);
    FMessenger::postMessage(application, message);
}

// --- GActionProcessorBase ---

GActionProcessorBase::GActionProcessorBase(const GActionProcessorBase& other)
    : FShared(other), flags_(other.flags_), lockCount_(other.lockCount_)
{
}

GActionProcessorBase::~GActionProcessorBase()
{
    FMessenger::cancelMessages(this);
    FDependencies::removeDependent(this, nullptr);
    FDependencies::removeDependent(nullptr, this);
    // No process-wide pointer may outlive the processor it names.
    if (applicationProcessor == this)
        applicationProcessor = nullptr;
    if (macroProcessor == this)
        macroProcessor = nullptr;
}

void GActionProcessorBase::perform(GAction* action)
{
    if (!action)
        return;
    action->perform();
    addAction(action);
}

void GActionProcessorBase::addAction(GAction*) {}
void GActionProcessorBase::undo() {}
void GActionProcessorBase::redo() {}
void GActionProcessorBase::clear() {}
bool GActionProcessorBase::removeActionsOf(CmObject*) { return false; }
bool GActionProcessorBase::removeAction(GAction*) { return false; }
GAction* GActionProcessorBase::findAction(GActionFilter&) { return nullptr; }
GAction* GActionProcessorBase::findTopLevelAction(GActionFilter&) { return nullptr; }
GAction* GActionProcessorBase::getUndoAction() { return nullptr; }
GAction* GActionProcessorBase::getRedoAction() { return nullptr; }

void GActionProcessorBase::setLocked(bool lock)
{
    lockCount_ += lock ? 1 : -1;
    if ((lock && lockCount_ == 1) || (!lock && lockCount_ == 0))
        updateEditMenus(this);
}

bool GActionProcessorBase::isLocked() const { return lockCount_ > 0; }

void GActionProcessorBase::setEnabled(bool enable, bool updateMenus)
{
    if (enable == isEnabled())
        return;
    if (!enable) {
        flags_ &= ~kEnabled;
        return;
    }
    flags_ |= kEnabled;
    if (updateMenus)
        updateEditMenus(this);
    changed(kProcessorActionsRemoved);
}

void GActionProcessorBase::refreshIfEnabled()
{
    if (isEnabled())
        updateEditMenus(this);
}

// --- GActionProcessor ---

GActionProcessor::GActionProcessor()
{
    undoStack_.ownership = CmOwnership::kOwns;
    redoStack_.ownership = CmOwnership::kOwns;
}

// The stacks' copies clone every action because they own them.
GActionProcessor::GActionProcessor(const GActionProcessor& other)
    : GActionProcessorBase(other), undoStack_(other.undoStack_), redoStack_(other.redoStack_),
      lastAddTime_(other.lastAddTime_)
{
}

GActionProcessor::~GActionProcessor() = default;

bool GActionProcessor::unite(GAction* action, int32_t now)
{
    GAction* previous = getUndoAction();
    // The signed difference of the wrapping 32-bit ticks.
    const auto elapsed = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(lastAddTime_));
    if (!previous || elapsed >= kUniteInterval || !action->getTarget() || action->countSubActions(false) != 0)
        return false;
    FMessage message("UniteActions");
    message.setObject("Action", action, false);
    message.setObject("PrevAction", previous, false);
    return action->getTarget()->handleMessage(message) == 1;
}

void GActionProcessor::addAction(GAction* action)
{
    if (!action || !action->isReversible())
        return;
    action->retain();

    if (macroAction) {
        macroAction->addSubAction(action); // takes the reference
        if (!macroProcessor)
            macroProcessor = this;
        return;
    }

    const int32_t now = FMainLoop::getTicks();
    if (unite(action, now)) {
        // The target merged the work into the previous action; the history is unchanged.
        lastAddTime_ = now;
        action->release();
        return;
    }
    lastAddTime_ = now;

    redoStack_.removeAll();
    while (maxUndo != -1 && !undoStack_.isEmpty() && undoStack_.getCount() >= maxUndo)
        undoStack_.removeAt(undoStack_.getCount() - 1); // the oldest
    if (maxUndo != 0)
        undoStack_.push(action); // keeps the reference
    else
        action->release();

    refreshIfEnabled();
    changed(kProcessorActionAdded);
}

void GActionProcessor::undo()
{
    if (isLocked() || undoStack_.isEmpty())
        return;
    auto* action = static_cast<GAction*>(undoStack_.pop());
    action->undo();
    redoStack_.push(action);
    refreshIfEnabled();
    changed(kProcessorUndone);
}

void GActionProcessor::redo()
{
    if (isLocked() || redoStack_.isEmpty())
        return;
    auto* action = static_cast<GAction*>(redoStack_.pop());
    action->redo();
    undoStack_.push(action); // even beyond maxUndo: redo restores, it does not add
    refreshIfEnabled();
    changed(kProcessorRedone);
}

void GActionProcessor::clear()
{
    undoStack_.removeAll();
    redoStack_.removeAll();
    changed(kProcessorCleared);
}

bool GActionProcessor::removeActionsOf(CmObject* target)
{
    bool removed = false;
    for (CmStack* stack : {&undoStack_, &redoStack_}) {
        for (GAction* action : actionsOf(*stack)) {
            if (action->refersTo(target))
                removed = stack->removeObject(action) || removed;
        }
    }
    if (removed && isEnabled()) {
        updateEditMenus(this);
        changed(kProcessorActionsRemoved);
    }
    return true;
}

bool GActionProcessor::removeFrom(CmStack& stack, GAction* action)
{
    for (GAction* top : actionsOf(stack)) {
        if (top == action)
            return stack.removeObject(top);
        if (top->removeSubAction(action)) {
            if (!top->hasTarget())
                stack.removeObject(top);
            return true;
        }
    }
    return false;
}

bool GActionProcessor::removeAction(GAction* action)
{
    if (!action)
        return false;
    const bool found = removeFrom(undoStack_, action) || removeFrom(redoStack_, action);
    if (found && isEnabled()) {
        updateEditMenus(this);
        changed(kProcessorActionsRemoved);
    }
    return found;
}

GAction* GActionProcessor::findAction(GActionFilter& filter)
{
    for (CmStack* stack : {&undoStack_, &redoStack_}) {
        for (GAction* action : actionsOf(*stack)) {
            if (filter.matches(action))
                return action;
            if (GAction* found = action->findSubAction(filter))
                return found;
        }
    }
    return nullptr;
}

GAction* GActionProcessor::findTopLevelAction(GActionFilter& filter)
{
    for (CmStack* stack : {&undoStack_, &redoStack_}) {
        for (GAction* action : actionsOf(*stack)) {
            if (filter.matches(action) || action->findSubAction(filter))
                return action;
        }
    }
    return nullptr;
}

GAction* GActionProcessor::getUndoAction() { return static_cast<GAction*>(undoStack_.top()); }
GAction* GActionProcessor::getRedoAction() { return static_cast<GAction*>(redoStack_.top()); }
