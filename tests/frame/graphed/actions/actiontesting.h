// Test doubles for actions and processors: a target that logs the work asked of it, a receiver with a
// fixed answer, and a dependent that records change codes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "collect/cmlinkedlist.h"
#include "frame/base/cmobject.h"
#include "frame/base/cmstring.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/graphed/actions/gaction.h"

namespace actiontesting {

// Appends "<name> do|undo|redo" to a shared log; marks the action reversible on 2002 when asked to.
// Answers "UniteActions" with uniteAnswer and describes itself with its name when describes is set.
class LoggingTarget : public CmObject {
public:
    LoggingTarget(std::string name, std::vector<std::string>& log, bool reversible = true)
        : name_(std::move(name)), log_(log), reversible_(reversible)
    {
    }

    int32_t handleMessage(FMessage& message) override
    {
        auto* action = static_cast<GAction*>(message.getObject("Action"));
        lastAction = action;
        if (message.isId(kActionDo)) {
            log_.push_back(name_ + " do");
            if (reversible_)
                action->setReversible(true);
        } else if (message.isId(kActionUndo)) {
            log_.push_back(name_ + " undo");
        } else if (message.isId(kActionRedo)) {
            log_.push_back(name_ + " redo");
        } else if (message.isName("UniteActions")) {
            ++uniteRequests;
            lastPrevious = static_cast<GAction*>(message.getObject("PrevAction"));
            return uniteAnswer;
        } else if (message.isName("Get Action Description")) {
            if (!describes)
                return 0;
            static_cast<CmString*>(message.getObject("String"))->getString().append(name_.c_str());
            return 1;
        }
        return 0;
    }

    int32_t uniteAnswer = 0;
    int32_t uniteRequests = 0;
    bool describes = false;
    GAction* lastAction = nullptr;
    GAction* lastPrevious = nullptr;

private:
    std::string name_;
    std::vector<std::string>& log_;
    bool reversible_;
};

// Answers every message with a fixed value and counts what it saw, by id.
class AnsweringReceiver : public CmObject {
public:
    explicit AnsweringReceiver(int32_t answer = 0) : answer(answer) {}
    int32_t handleMessage(FMessage& message) override
    {
        seen.push_back(message.getId());
        return answer;
    }
    int32_t count(int32_t id) const
    {
        int32_t n = 0;
        for (int32_t each : seen)
            n += each == id ? 1 : 0;
        return n;
    }
    int32_t answer;
    std::vector<int32_t> seen;
};

// Records the change codes of the object it depends on; leaves the registry when it dies.
class CodeRecorder : public CmObject {
public:
    explicit CodeRecorder(CmObject* object) { object->addDependent(this); }
    ~CodeRecorder() override { FDependencies::removeDependent(nullptr, this); }
    void update(CmObject*, int32_t code) override { codes.push_back(code); }
    std::vector<int32_t> codes;
};

// The names of the actions on a stack, top first, run together.
inline std::string stackNames(const CmLinkedList& stack)
{
    std::string text;
    for (int32_t i = 0; i < stack.getCount(); ++i)
        text += static_cast<GAction*>(stack.at(i))->getName().getText();
    return text;
}

// A new action of the target that its target will mark reversible (one reference for the caller).
inline GAction* newAction(CmObject* target, const char* name)
{
    auto* action = new GAction("Edit", name);
    action->setTarget(target);
    return action;
}

// A filter that accepts actions by name.
class NameFilter : public GActionFilter {
public:
    NameFilter(std::initializer_list<std::string> accepted) : accepted_(accepted) {}
    bool matches(GAction* action) override { return accepted_.count(action->getName().getText()) != 0; }

private:
    std::set<std::string> accepted_;
};

} // namespace actiontesting
