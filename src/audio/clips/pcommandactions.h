// Finding the actions of an undo history by the model command they carry.
#pragma once

#include <functional>

#include "frame/graphed/actions/gaction.h"

class MCommand;
class MEvent;
class MRoot;
class GActionProcessorBase;

namespace pcommandactions {

// The processor that keeps the undo history of the root's edits: the root's, or the application's
// without a root.
GActionProcessorBase* processorOf(MRoot* root);
// The action's "Command", or null.
MCommand* commandOf(GAction* action);
// Whether the command, or one inside it, touches the event.
bool touches(MCommand* command, MEvent* event);

// Matches the actions whose command passes the test.
class CommandFilter : public GActionFilter {
public:
    explicit CommandFilter(std::function<bool(MCommand*)> test) : test_(std::move(test)) {}
    bool matches(GAction* action) override;

private:
    std::function<bool(MCommand*)> test_;
};

} // namespace pcommandactions
