// The tree commands: how each does, undoes and redoes its change through the tree's operations.
#include "frame/graphed/edit/gtreecommand.h"

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fmessageids.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/trees/gtree.h"

OX_REGISTER_CLASS(GTreeCommand, 0)
OX_REGISTER_CLASS(GTreeMacroCommand, 0)
OX_REGISTER_CLASS(GTreeInsertCommand, 0)
OX_REGISTER_CLASS(GTreeRemoveCommand, 0)
OX_REGISTER_CLASS(GTreeMoveCommand, 0)

// ---- GTreeCommand ----

namespace {

GActionProcessorBase* gCurrentProcessor = nullptr; // not retained: the application owns it

} // namespace

void GTreeCommand::setCurrentProcessor(GActionProcessorBase* processor)
{
    gCurrentProcessor = processor;
}

GActionProcessorBase* GTreeCommand::getCurrentProcessor()
{
    return gCurrentProcessor;
}

int32_t GTreeCommand::handleMessage(FMessage& message)
{
    if (message.isId(kActionDo)) {
        doIt();
        if (undoable_)
            if (auto* action = fCast<GAction>(message.getObject("Action")))
                action->setReversible(true);
        state_ = kDone;
        return 1;
    }
    if (message.isId(kActionUndo)) {
        undo();
        state_ = kUndone;
        return 1;
    }
    if (message.isId(kActionRedo)) {
        redo();
        state_ = kDone;
        return 1;
    }
    if (message.isName("TestAffected"))
        return isAffected(message.getObject("Object")) ? 1 : 0;
    return 0;
}

GAction* GTreeCommand::createAction(const char* title, GAction* action)
{
    if (!action)
        action = new GAction("Edit", "Command");
    action->setObject("TreeCommand", this, true);
    action->setTitle(title);
    action->setTarget(this);
    return action;
}

void GTreeCommand::perform(const char* title, GActionProcessorBase* processor)
{
    GAction* action = createAction(title, nullptr);
    performIn(action, title, processor);
    action->release();
}

void GTreeCommand::performIn(GAction* action, const char* title, GActionProcessorBase* processor)
{
    if (processor)
        processor_ = processor;
    if (action->getTarget() != this)
        createAction(title, action);
    if (processor_)
        processor_->perform(action);
    else
        action->perform();
}

void GTreeCommand::tellTree()
{
    if (tree_)
        tree_->deferChanged(1);
}

// ---- GTreeMacroCommand ----

GTreeMacroCommand::GTreeMacroCommand(GTree* tree) : GTreeCommand(tree)
{
    commands_.ownership = CmOwnership::kOwns;
}

GTreeMacroCommand::GTreeMacroCommand(const GTreeMacroCommand& other) : GTreeCommand(other)
{
    commands_.ownership = CmOwnership::kOwns;
    for (int32_t i = 0; i < other.commands_.getCount(); ++i) {
        CmObject* command = other.commands_.at(i);
        command->retain();
        commands_.append(command);
    }
}

void GTreeMacroCommand::doIt()
{
    for (int32_t i = 0; i < commands_.getCount();) {
        auto* command = static_cast<GTreeCommand*>(commands_.at(i));
        command->doIt();
        if (!command->isUndoable()) {
            commands_.removeAt(i);
            continue;
        }
        command->setState(kDone);
        ++i;
    }
    if (commands_.getCount() == 0)
        setUndoable(false);
}

void GTreeMacroCommand::undo()
{
    for (int32_t i = commands_.getCount() - 1; i >= 0; --i) {
        auto* command = static_cast<GTreeCommand*>(commands_.at(i));
        command->undo();
        command->setState(kUndone);
    }
}

void GTreeMacroCommand::redo()
{
    for (int32_t i = 0; i < commands_.getCount(); ++i) {
        auto* command = static_cast<GTreeCommand*>(commands_.at(i));
        command->redo();
        command->setState(kDone);
    }
}

bool GTreeMacroCommand::isAffected(const CmObject* object) const
{
    for (int32_t i = 0; i < commands_.getCount(); ++i)
        if (static_cast<GTreeCommand*>(commands_.at(i))->isAffected(object))
            return true;
    return false;
}

// ---- GTreeInsertCommand ----

GTreeInsertCommand::GTreeInsertCommand(GTree* tree, GTreeEntry* parent, CmObject* thing, const char* name)
    : GTreeCommand(tree), parent_(parent), thing_(thing), name_(name)
{
}

GTreeInsertCommand::GTreeInsertCommand(const GTreeInsertCommand& other)
    : GTreeCommand(other), parent_(other.parent_), inserted_(other.inserted_), thing_(other.thing_),
      name_(other.name_)
{
    if (inserted_ && state_ == kUndone)
        inserted_->retain();
}

GTreeInsertCommand::~GTreeInsertCommand()
{
    if (inserted_ && state_ == kUndone)
        inserted_->release();
}

void GTreeInsertCommand::doIt()
{
    if (!tree_ || !parent_)
        return;
    if (parent_->hasFlag(GTreeEntry::kBuilt))
        setUndoable(false);
    if (thing_ && thing_->isClass<GTreeEntry>()) {
        auto* entry = static_cast<GTreeEntry*>(thing_);
        inserted_ = tree_->insertEntry(parent_, entry) ? entry : nullptr;
    } else {
        inserted_ = tree_->addEntry(parent_, thing_, name_.isEmpty() ? nullptr : name_.getText());
    }
    tree_->setExpanded(parent_, true);
    tellTree();
}

void GTreeInsertCommand::undo()
{
    if (!inserted_ || !tree_)
        return;
    inserted_->retain();
    if (!tree_->removeEntry(inserted_)) {
        // Still in the tree: the command must not hold it.
        inserted_->release();
        inserted_ = nullptr;
    }
    tellTree();
}

void GTreeInsertCommand::redo()
{
    if (!inserted_ || !tree_)
        return;
    if (!tree_->insertEntry(parent_, inserted_)) {
        inserted_->release();
        inserted_ = nullptr;
    }
    tellTree();
}

bool GTreeInsertCommand::isAffected(const CmObject* object) const
{
    if (!object)
        return false;
    return object == inserted_ || (inserted_ && object == inserted_->getDataObject()) || object == thing_ ||
           object == parent_ || (parent_ && object == parent_->getDataObject());
}

// ---- GTreeRemoveCommand ----

GTreeRemoveCommand::GTreeRemoveCommand(const GTreeRemoveCommand& other)
    : GTreeCommand(other), entry_(other.entry_), parent_(other.parent_), previous_(other.previous_),
      removed_(other.removed_), held_(other.held_)
{
    if (entry_ && held_)
        entry_->retain();
}

GTreeRemoveCommand::~GTreeRemoveCommand()
{
    if (entry_ && held_)
        entry_->release();
}

void GTreeRemoveCommand::doIt()
{
    if (!tree_ || !entry_)
        return;
    entry_->retain();
    parent_ = entry_->getParent();
    previous_ = entry_->previousSibling();
    if (parent_ && parent_->hasFlag(GTreeEntry::kBuilt))
        setUndoable(false);
    removed_ = tree_->removeEntry(entry_);
    if (removed_) {
        held_ = true;
        tellTree();
    } else {
        entry_->release();
    }
}

void GTreeRemoveCommand::undo()
{
    if (!removed_ || !held_ || !tree_)
        return;
    // The command's reference passes back to the parent's list.
    held_ = false;
    const bool linked = previous_ && previous_->getParent() == parent_
                            ? parent_->insertSubEntryAfter(tree_, entry_, previous_)
                            : (parent_ && !previous_ ? parent_->insertSubEntryAfter(tree_, entry_, nullptr)
                                                     : tree_->insertEntry(parent_, entry_));
    if (!linked) {
        held_ = true;
        return;
    }
    tellTree();
}

bool GTreeRemoveCommand::isAffected(const CmObject* object) const
{
    return object && entry_ && (object == entry_ || object == entry_->getDataObject());
}

// ---- GTreeMoveCommand ----

void GTreeMoveCommand::doIt()
{
    if (!tree_ || !entry_ || !destination_)
        return;
    GTreeEntry* oldParent = entry_->getParent();
    if (oldParent && oldParent->hasFlag(GTreeEntry::kBuilt))
        setUndoable(false);
    tree_->moveEntry(entry_, destination_);
    destination_ = oldParent;
    {
        if (oldParent && !oldParent->hasSubEntries()) {
            oldParent->setFlag(GTreeEntry::kExpanded, false);
            oldParent->setFlag(GTreeEntry::kOpened, false);
        }
    }
    tellTree();
}

bool GTreeMoveCommand::isAffected(const CmObject* object) const
{
    if (!object)
        return false;
    return object == entry_ || (entry_ && object == entry_->getDataObject()) || object == destination_ ||
           (destination_ && object == destination_->getDataObject());
}
