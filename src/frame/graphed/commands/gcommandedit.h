// GEditCommands: the "Edit" commands "Undo" and "Redo" on the current action processor, and the
// texts and enabled state that their menu items show.
#pragma once

#include <cstdint>
#include <string>

#include "frame/base/cmobject.h"

class GActionProcessorBase;
class UMenuItem;

// Made by the application (one per program) and registered by it as a command handler; main
// thread. Neither the processor nor the menu items are retained: whoever sets them clears them
// before they die.
class GEditCommands : public CmObject {
    OX_CLASS(GEditCommands, CmObject)
public:
    GEditCommands() = default;

    // The processor the commands work on: the one set, else the application-wide processor.
    GActionProcessorBase* getProcessor() const;
    void setProcessor(GActionProcessorBase* processor) { processor_ = processor; }

    // "Undo" (or "Redo") followed by the title of the action it would undo (redo).
    std::string getUndoText() const;
    std::string getRedoText() const;
    // There is such an action and the processor is not locked.
    bool canUndo() const;
    bool canRedo() const;

    // The items that "UpdateEditMenus" rewrites (null: none).
    void setMenuItems(UMenuItem* undo, UMenuItem* redo);

    // 2000 with ("Edit", "Undo") or ("Edit", "Redo") undoes or redoes (1); 2001 for them answers 1
    // or -1; "UpdateEditMenus" rewrites the items. Everything else 0.
    int32_t handleMessage(FMessage& message) override;

private:
    // 1 undo, 2 redo, 0 any other action.
    static int32_t whichCommand(FMessage& message);
    void updateItems();

    GActionProcessorBase* processor_ = nullptr;
    UMenuItem* undoItem_ = nullptr;
    UMenuItem* redoItem_ = nullptr;
};
