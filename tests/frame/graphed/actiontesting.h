// Test doubles for actions and processors: a target that logs the work asked of it, a receiver with a
// fixed answer, and a dependent that records change codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/base/cmobject.h"
#include "frame/base/cmstring.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/graphed/gaction.h"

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

} // namespace actiontesting
