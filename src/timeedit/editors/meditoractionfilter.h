// MEditorActionFilter: the undo history of an editor window shows only the actions whose commands
// touch the objects the window edits.
#pragma once

#include "frame/graphed/actions/gaction.h"

class MTimeEditController;

// Owned by the window's filtered action processor; points to its controller, which outlives the
// processor (the controller owns it). Main thread.
class MEditorActionFilter : public GActionFilter {
public:
    explicit MEditorActionFilter(MTimeEditController* controller) : controller_(controller) {}
    // The action or one of its sub-actions carries a command ("Command") that touches the data node
    // of an edited context, or the node of an event inside such a node.
    bool matches(GAction* action) override;

private:
    MTimeEditController* controller_; // not counted
};
