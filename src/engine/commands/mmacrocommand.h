// MMacroCommand: an ordered list of model commands done, undone and redone as one undo step, that
// rolls back when one of them fails and can grow after it was recorded.
#pragma once

#include <vector>

#include "engine/commands/mcommand.h"

class MDataNode;
class MEvent;

// Reference-counted like every command; holds one reference to each sub-command and releases them
// when they leave the list or the macro goes. Main thread only.
class MMacroCommand : public MCommand {
    OX_CLASS(MMacroCommand, MCommand)
public:
    MMacroCommand() = default;
    // Turns the done "Command" of a recorded action into the first sub-command of a new macro that
    // the action then holds alone; otherwise an empty new macro for the caller.
    explicit MMacroCommand(GAction* action);
    // A clone of every sub-command.
    MMacroCommand(const MMacroCommand& other);
    ~MMacroCommand() override;

    void collectObjects(CmContainer* nodes, CmContainer* events) override;
    bool isOfType(const char* className) const override;
    bool getDescription(CmString& text) override;
    void doIt() override;
    void undo() override;
    void redo() override;
    bool canUnite(MCommand* next) override;
    void setState(int16_t state) override;

    using MCommand::addPerformed;

    // Takes over the caller's reference.
    void addCommand(MCommand* command);
    // On a done macro: does the command and keeps it when it is undoable; otherwise nothing.
    void addPerformed(MCommand* command);
    void executeIfNotEmpty(const char* title, MRoot* root);
    void executeWithActionIfNotEmpty(GAction* action, const char* title, MRoot* root);
    // Here or in a nested macro; removing releases the sub-command.
    bool removeCommand(MCommand* command);
    bool containsCommand(MCommand* command) const;
    // Moves the sub-commands that touch the node or the event (either may be null) out of the
    // macro, into the output list (retained) when one is given.
    bool extractCommandsTouching(MDataNode* node, MEvent* event, CmContainer* output);
    // Drops inserts and removes of the same event in the same node that cancel each other, with
    // every other sub-command touching that event there, and emptied nested macros.
    void removeCancelledCommands();

    int32_t countCommands() const { return int32_t(commands_.size()); }
    MCommand* getCommandAt(int32_t index) const { return commands_.at(size_t(index)); }
    bool isEmpty() const { return commands_.empty(); }

private:
    void releaseAll();

    std::vector<MCommand*> commands_; // counted, in the order they are done
};
