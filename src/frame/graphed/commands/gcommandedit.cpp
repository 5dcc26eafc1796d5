// GEditCommands: Undo and Redo on the current processor and their menu texts.
#include "frame/graphed/commands/gcommandedit.h"

#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/gui/core/umenuitem.h"

OX_REGISTER_CLASS(GEditCommands, 0)

namespace {
UTranslatableString gUndo("Undo");
UTranslatableString gRedo("Redo");

std::string menuText(UTranslatableString& verb, GAction* action) { return GAction::stepMenuText(verb.getText(), action); }
} // namespace

GActionProcessorBase* GEditCommands::getProcessor() const
{
    return processor_ ? processor_ : GActionProcessorBase::applicationProcessor;
}

std::string GEditCommands::getUndoText() const
{
    GActionProcessorBase* processor = getProcessor();
    return menuText(gUndo, processor ? processor->getUndoAction() : nullptr);
}

std::string GEditCommands::getRedoText() const
{
    GActionProcessorBase* processor = getProcessor();
    return menuText(gRedo, processor ? processor->getRedoAction() : nullptr);
}

bool GEditCommands::canUndo() const
{
    GActionProcessorBase* processor = getProcessor();
    return processor && !processor->isLocked() && processor->getUndoAction();
}

bool GEditCommands::canRedo() const
{
    GActionProcessorBase* processor = getProcessor();
    return processor && !processor->isLocked() && processor->getRedoAction();
}

void GEditCommands::setMenuItems(UMenuItem* undo, UMenuItem* redo)
{
    undoItem_ = undo;
    redoItem_ = redo;
}

int32_t GEditCommands::whichCommand(FMessage& message)
{
    auto* action = static_cast<GAction*>(message.getObject("Action"));
    if (!action || action->getCategory().compare("Edit") != 0)
        return 0;
    if (action->getName().compare("Undo") == 0)
        return 1;
    return action->getName().compare("Redo") == 0 ? 2 : 0;
}

int32_t GEditCommands::handleMessage(FMessage& message)
{
    if (message.isName("UpdateEditMenus")) {
        updateItems();
        return 1;
    }
    if (!message.isId(kActionExecute) && !message.isId(kActionQueryState))
        return 0;
    const int32_t which = whichCommand(message);
    GActionProcessorBase* processor = getProcessor();
    if (which == 0 || !processor)
        return 0;
    if (message.isId(kActionQueryState))
        return (which == 1 ? canUndo() : canRedo()) ? 1 : -1;
    if (which == 1)
        processor->undo();
    else
        processor->redo();
    return 1;
}

void GEditCommands::updateItems()
{
    if (undoItem_) {
        undoItem_->setText(getUndoText().c_str());
        undoItem_->setEnabled(canUndo());
    }
    if (redoItem_) {
        redoItem_->setText(getRedoText().c_str());
        redoItem_->setEnabled(canRedo());
    }
}
