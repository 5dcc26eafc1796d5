// Commands, macros and command categories.
#include "frame/graphed/commands/gcommand.h"

#include <algorithm>

#include "frame/base/fcast.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/base/fref.h"
#include "frame/base/utranslator.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"
#include "frame/graphed/commands/gcommandmanager.h"
#include "frame/gui/core/udesktop.h"
#include "frame/values/uvalue.h"

OX_REGISTER_CLASS(GCommand, 0)
OX_REGISTER_CLASS(GMacroCommand, 0)
OX_REGISTER_CLASS(GCommandCategory, 0)

namespace {
bool modalWindowInFront()
{
    UDesktop* desktop = UDesktop::get();
    return desktop && desktop->getFrontModalWindow();
}

const char* translatedName(const char* name)
{
    UTranslatableString text(name);
    return text.getText();
}
} // namespace

// --- GCommand ---

GCommand::GCommand(const char* category, const char* name, const UKeyCode& key)
    : category_(category), name_(name), title_(translatedName(name))
{
    addDefaultKey(key);
}

GCommand::GCommand(const char* category, const char* name, const char* title)
    : category_(category), name_(name)
{
    setTitle(title);
}

void GCommand::setTitle(const char* title)
{
    if (title && *title)
        title_ = title;
    else
        title_ = translatedName(name_.getText());
}

void GCommand::addDefaultKey(const UKeyCode& key)
{
    if (!key.isEmpty())
        defaultKeys_.push_back(key);
}

UKeyCode GCommand::getDefaultKey(int32_t index) const
{
    if (index < 0 || index >= countDefaultKeys())
        return UKeyCode{};
    return defaultKeys_[static_cast<size_t>(index)];
}

const char* GCommand::getActionTitle() const
{
    return title_.getLength() > 0 ? title_.getText() : name_.getText();
}

int32_t GCommand::execute(int32_t keyCode)
{
    if (modalWindowInFront())
        return -1;
    FRef<GAction> action = FRef<GAction>::adopt(new GAction(category_.getText(), name_.getText()));
    action->setTitle(getActionTitle());
    if (keyCode != 0)
        action->addInt("KeyCommand", keyCode);
    return action->dispatch();
}

bool GCommand::isEnabled()
{
    FRef<GAction> action = FRef<GAction>::adopt(new GAction(category_.getText(), name_.getText()));
    return action->queryState();
}

int32_t GCommand::handleMessage(FMessage& message)
{
    if (message.isId(kCommandExecute)) {
        execute(0);
        return 1;
    }
    if (message.isId(kCommandQueryState))
        return isEnabled() ? 1 : -1;
    return 0;
}

void GCommand::update(CmObject* sender, int32_t code)
{
    (void)code;
    if (sender && sender->isKindOf<UValue>() && static_cast<UValue*>(sender)->getValue() != 0)
        execute(0);
}

// --- GMacroCommand ---

int32_t GMacroCommand::execute(int32_t keyCode)
{
    if (modalWindowInFront() || steps_.empty())
        return 0;
    // Only the macro that starts the collection ends it: a macro run as a step of another adds its
    // work to the outer macro's one undo step.
    const bool collecting = GActionProcessorBase::macroAction != nullptr;
    if (!collecting) {
        auto* action = new GAction(kCategory, getName().getText());
        action->setTitle(getActionTitle());
        GActionProcessorBase::macroAction = action;
    }
    int32_t result = 0;
    // A copy: a step may change this macro's list while it runs.
    const std::vector<GCommand*> steps = steps_;
    for (GCommand* step : steps) {
        result = step->execute(keyCode);
        if (result == -1)
            break;
    }
    if (collecting || !GActionProcessorBase::macroAction)
        return result;
    GAction* action = GActionProcessorBase::macroAction;
    GActionProcessorBase* processor = GActionProcessorBase::macroProcessor;
    GActionProcessorBase::macroAction = nullptr;
    GActionProcessorBase::macroProcessor = nullptr;
    if (action->countSubActions(false) > 0) {
        result = 1;
        action->setReversible(true);
        if (processor)
            processor->addAction(action);
    }
    action->release();
    return result;
}

bool GMacroCommand::isEnabled() { return !steps_.empty() && steps_.front()->isEnabled(); }

bool GMacroCommand::contains(const GCommand* command) const
{
    if (command == this)
        return true;
    for (GCommand* step : steps_) {
        if (step == command)
            return true;
        if (auto* macro = fCast<GMacroCommand>(step); macro && macro->contains(command))
            return true;
    }
    return false;
}

bool GMacroCommand::canTake(GCommand* command) const
{
    if (!command)
        return false;
    // The new step may run this macro only if it is this macro or holds it somewhere in its steps.
    if (command == this)
        return false;
    auto* macro = fCast<GMacroCommand>(command);
    return !(macro && macro->contains(this));
}

bool GMacroCommand::appendCommand(GCommand* command)
{
    if (!canTake(command))
        return false;
    steps_.push_back(command);
    return true;
}

bool GMacroCommand::insertCommand(int32_t index, GCommand* command)
{
    if (!canTake(command) || index < 0 || index > countCommands())
        return false;
    steps_.insert(steps_.begin() + index, command);
    return true;
}

bool GMacroCommand::removeCommandAt(int32_t index)
{
    if (index < 0 || index >= countCommands())
        return false;
    steps_.erase(steps_.begin() + index);
    return true;
}

bool GMacroCommand::removeCommand(GCommand* command)
{
    const auto found = std::find(steps_.begin(), steps_.end(), command);
    if (found == steps_.end())
        return false;
    steps_.erase(found);
    return true;
}

bool GMacroCommand::removeCommand(const char* category, const char* name)
{
    for (size_t i = 0; i < steps_.size(); ++i)
        if (steps_[i]->getCategory().compare(category) == 0 && steps_[i]->getName().compare(name) == 0) {
            steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    return false;
}

bool GMacroCommand::removeAll(GCommand* command)
{
    const size_t before = steps_.size();
    steps_.erase(std::remove(steps_.begin(), steps_.end(), command), steps_.end());
    return steps_.size() != before;
}

GCommand* GMacroCommand::addCommand(const char* category, const char* name, const char* title)
{
    GCommand* command = GCommandManager::get().newCommand(category, name, title);
    return command && appendCommand(command) ? command : nullptr;
}

GCommand* GMacroCommand::getCommandAt(int32_t index) const
{
    if (index < 0 || index >= countCommands())
        return nullptr;
    return steps_[static_cast<size_t>(index)];
}

// --- GCommandCategory ---

GCommandCategory::GCommandCategory(const GCommandCategory& other) : CmObject(other), name_(other.name_)
{
    for (GCommand* command : other.commands_)
        commands_.push_back(static_cast<GCommand*>(command->clone()));
}

GCommandCategory::~GCommandCategory()
{
    for (GCommand* command : commands_)
        command->release();
}

void GCommandCategory::addCommand(GCommand* command)
{
    if (command)
        commands_.push_back(command);
}

GCommand* GCommandCategory::getCommandAt(int32_t index) const
{
    if (index < 0 || index >= countCommands())
        return nullptr;
    return commands_[static_cast<size_t>(index)];
}

GCommand* GCommandCategory::findCommand(const char* name) const
{
    for (GCommand* command : commands_)
        if (command->getName().compare(name) == 0)
            return command;
    return nullptr;
}

bool GCommandCategory::takeCommand(GCommand* command)
{
    const auto found = std::find(commands_.begin(), commands_.end(), command);
    if (found == commands_.end())
        return false;
    commands_.erase(found);
    return true;
}
