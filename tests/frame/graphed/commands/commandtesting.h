// Test doubles for commands: a handler that records the actions it is asked to run and answers
// per command name, and that does undoable work through a processor for some of them; a headless frame for
// menu bars; key texts of a command.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frame/graphed/actions/actiontesting.h"
#include "frame/base/fmessage.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/graphed/commands/gkeycommand.h"
#include "frame/gui/core/umenubar.h"
#include "platform/window/menusystem.h"
#include "platform/window/windowsystem.h"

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

// A shown frame window of a headless window layer that menu bars attach to, for the life of the object.
class HeadlessMenuFrame {
public:
    HeadlessMenuFrame() : system_(platform::WindowSystem::createHeadless())
    {
        platform::MenuSystem::get().attach(system_.get());
        platform::WindowDesc desc;
        desc.rect = {0, 0, 400, 300};
        frame_ = system_->createWindow(desc);
        system_->showWindow(frame_, true);
        UMenuBar::setFrameWindow(frame_);
    }
    ~HeadlessMenuFrame()
    {
        UMenuBar::setFrameWindow(0);
        platform::MenuSystem::get().attach(nullptr);
    }
    HeadlessMenuFrame(const HeadlessMenuFrame&) = delete;
    HeadlessMenuFrame& operator=(const HeadlessMenuFrame&) = delete;

    platform::WindowSystem& system() { return *system_; }

private:
    std::unique_ptr<platform::WindowSystem> system_;
    platform::WindowHandle frame_ = 0;
};

// The texts of the keys bound to a command, in binding order.
inline std::vector<std::string> keyTexts(GCommandManager& manager, const char* category, const char* name)
{
    std::vector<GKeyCommand*> bindings;
    manager.findKeyCommands(category, name, bindings);
    std::vector<std::string> texts;
    for (GKeyCommand* binding : bindings)
        texts.push_back(binding->getKey().toText());
    return texts;
}

} // namespace commandtesting
