// Test doubles for commands: a handler that records the actions it is asked to run and answers
// per command name, and that does undoable work through a processor for some of them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "frame/base/fmessage.h"
#include "frame/graphed/gaction.h"
#include "frame/graphed/gactionprocessor.h"
#include "frame/graphed/gcommandmanager.h"
#include "actiontesting.h"

namespace commandtesting {

// Registered as a command handler for its life. "category/name" of every executed action goes to
// `ran`; an executed action named in `undoable` is performed as reversible work on `processor`.
// Answers to execution and to the enable query come from the maps (1 and 0 by default).
class RecordingHandler : public CmObject {
public:
    explicit RecordingHandler(GCommandManager& manager) : manager_(manager) { manager_.addHandler(this); }
    ~RecordingHandler() override { manager_.removeHandler(this); }

    int32_t handleMessage(FMessage& message) override
    {
        auto* action = static_cast<GAction*>(message.getObject("Action"));
        const std::string name = action->getName().getText();
        if (message.isId(kActionQueryState))
            return enabled.count(name) ? enabled[name] : 0;
        if (!message.isId(kActionExecute))
            return 0;
        ran.push_back(std::string(action->getCategory().getText()) + "/" + name);
        keyCodes.push_back(action->getInt("KeyCommand"));
        if (processor && undoable.count(name)) {
            GAction* work = actiontesting::newAction(&target_, name.c_str());
            processor->perform(work);
            work->release();
        }
        return answers.count(name) ? answers[name] : 1;
    }

    std::vector<std::string> ran;
    std::vector<int32_t> keyCodes;
    std::map<std::string, int32_t> answers;
    std::map<std::string, int32_t> enabled;
    std::map<std::string, bool> undoable;
    GActionProcessorBase* processor = nullptr;
    std::vector<std::string> log;

private:
    GCommandManager& manager_;
    actiontesting::LoggingTarget target_{"work", log};
};

} // namespace commandtesting
