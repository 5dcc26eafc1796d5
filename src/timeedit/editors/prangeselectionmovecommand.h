// PRangeSelectionMoveCommand: a change of a range selection in the undo history, so that undo and redo
// of an edit that moved the range put the range back where it was.
#pragma once

#include "engine/commands/mcommand.h"
#include "frame/base/fref.h"

class PRangeSelection;

// Reference-counted like every command, main thread. Owns both states; the model (what the editor
// window edits) is not counted. Touches no engine object, so it is never listed for an object.
class PRangeSelectionMoveCommand : public MCommand {
    OX_CLASS(PRangeSelectionMoveCommand, MCommand)
public:
    PRangeSelectionMoveCommand() = default;
    // Takes over the caller's reference to each state: copies of the range before and after.
    PRangeSelectionMoveCommand(CmObject* model, PRangeSelection* previous, PRangeSelection* next);
    PRangeSelectionMoveCommand(const PRangeSelectionMoveCommand& other);

    void collectObjects(CmContainer*, CmContainer*) override {}
    // Puts the held next state into the range of the view that shows the model, then swaps the
    // states: undo is the same step.
    void doIt() override;
    void undo() override { doIt(); }

    CmObject* getModel() const { return model_; }

private:
    CmObject* model_ = nullptr;
    FRef<PRangeSelection> previous_;
    FRef<PRangeSelection> next_;
};
