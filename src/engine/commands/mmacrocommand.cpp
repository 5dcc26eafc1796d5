// The macro command: doing with roll-back, uniting, describing and compacting a grown macro.
#include "engine/commands/mmacrocommand.h"

#include <algorithm>

#include "collect/cmlinkedlist.h"
#include "engine/commands/minsertcommand.h"
#include "engine/mdatanode.h"
#include "engine/mroot.h"
#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"

OX_REGISTER_CLASS(MMacroCommand, 0)

namespace {

constexpr int32_t kDescriptionLimit = 10;

bool isMacro(const MCommand* command) { return command->isKindOf<MMacroCommand>(); }

// Adds the objects of the source that the target does not hold yet, in order.
void addMissing(CmContainer& target, const CmLinkedList& source)
{
    CmObject* previous = nullptr;
    for (int32_t i = 0; i < source.getCount(); ++i) {
        CmObject* object = source.at(i);
        if (object == previous)
            continue;
        previous = object;
        if (!target.containsObject(object))
            target.add(object);
    }
}

// The last node and the last event a command reports.
void lastObjects(MCommand* command, MDataNode*& node, MEvent*& event)
{
    CmLinkedList nodes;
    CmLinkedList events;
    command->collectObjects(&nodes, &events);
    node = nodes.getCount() ? static_cast<MDataNode*>(nodes.at(nodes.getCount() - 1)) : nullptr;
    event = events.getCount() ? static_cast<MEvent*>(events.at(events.getCount() - 1)) : nullptr;
}

} // namespace

MMacroCommand::MMacroCommand(GAction* action)
{
    CmObject* object = action ? action->getObject("Command") : nullptr;
    if (!object || !object->isKindOf<MCommand>())
        return;
    auto* command = static_cast<MCommand*>(object);
    if (command->getState() != kDone)
        return;
    setState(kDone);
    setFlags(kUndoable, command->getFlags() & kUndoable);
    command->retain();
    commands_.push_back(command);
    action->removeAttribute("Command");
    action->setObject("Command", this, true);
    // An action aimed at the command itself now reaches it through the macro.
    if (action->getTarget() == command)
        action->setTarget(this);
    release();
}

MMacroCommand::MMacroCommand(const MMacroCommand& other) : MCommand(other)
{
    commands_.reserve(other.commands_.size());
    for (MCommand* command : other.commands_)
        commands_.push_back(static_cast<MCommand*>(command->clone()));
}

MMacroCommand::~MMacroCommand() { releaseAll(); }

void MMacroCommand::releaseAll()
{
    std::vector<MCommand*> commands;
    commands.swap(commands_);
    for (MCommand* command : commands)
        command->release();
}

void MMacroCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    CmLinkedList ownNodes;
    CmLinkedList ownEvents;
    for (MCommand* command : commands_)
        command->collectObjects(nodes ? &ownNodes : nullptr, events ? &ownEvents : nullptr);
    if (nodes)
        addMissing(*nodes, ownNodes);
    if (events)
        addMissing(*events, ownEvents);
}

bool MMacroCommand::isOfType(const char* className) const
{
    if (MCommand::isOfType(className))
        return true;
    return std::any_of(commands_.begin(), commands_.end(),
                       [className](MCommand* command) { return command->isOfType(className); });
}

bool MMacroCommand::getDescription(CmString& text)
{
    CmLinkedList allNodes;
    CmLinkedList allEvents;
    bool nestedWrote = false;
    bool cutShort = false;
    for (MCommand* command : commands_) {
        if (isMacro(command)) {
            nestedWrote = command->getDescription(text) || nestedWrote;
            continue;
        }
        CmLinkedList nodes;
        CmLinkedList events;
        command->collectObjects(&nodes, &events);
        addMissing(allNodes, nodes);
        addMissing(allEvents, events);
        if (allNodes.getCount() > kDescriptionLimit || allEvents.getCount() > kDescriptionLimit) {
            cutShort = true;
            break;
        }
    }
    if (allNodes.getCount() == 0 && allEvents.getCount() == 0)
        return nestedWrote;
    describeObjects(text, &allNodes, &allEvents);
    if (cutShort)
        text.getString().append("...");
    return true;
}

void MMacroCommand::doIt()
{
    for (size_t i = 0; i < commands_.size();) {
        MCommand* command = commands_[i];
        command->doIt();
        command->setState(kDone);
        if (command->getFlags() & kFailed) {
            // Back to where the macro started: the kept ones before it, latest first.
            for (size_t j = i; j-- > 0;) {
                commands_[j]->undo();
                commands_[j]->setState(kUndone);
            }
            setFlags(kFailed, true);
            setFlags(kUndoable, false);
            releaseAll();
            return;
        }
        if (!(command->getFlags() & kUndoable)) {
            commands_.erase(commands_.begin() + std::ptrdiff_t(i));
            command->release();
            continue;
        }
        ++i;
    }
    if (commands_.empty())
        setFlags(kUndoable, false);
}

void MMacroCommand::undo()
{
    for (auto it = commands_.rbegin(); it != commands_.rend(); ++it) {
        (*it)->undo();
        (*it)->setState(kUndone);
    }
}

void MMacroCommand::redo()
{
    for (MCommand* command : commands_) {
        command->redo();
        command->setState(kDone);
    }
}

bool MMacroCommand::canUnite(MCommand* next)
{
    auto* other = static_cast<MMacroCommand*>(next);
    if (other->commands_.size() != commands_.size())
        return false;
    for (size_t i = 0; i < commands_.size(); ++i) {
        MCommand* own = commands_[i];
        MCommand* theirs = other->commands_[i];
        if (&theirs->getClass() != &own->getClass() || !own->canUnite(theirs))
            return false;
    }
    return true;
}

void MMacroCommand::setState(int16_t state)
{
    MCommand::setState(state);
    for (MCommand* command : commands_)
        command->setState(state);
}

void MMacroCommand::addCommand(MCommand* command)
{
    if (command)
        commands_.push_back(command);
}

void MMacroCommand::addPerformed(MCommand* command)
{
    if (!command || getState() != kDone)
        return;
    command->doIt();
    command->setState(kDone);
    if (command->getFlags() & kUndoable)
        commands_.push_back(command);
    else
        command->release();
}

void MMacroCommand::executeIfNotEmpty(const char* title, MRoot* root)
{
    if (!commands_.empty())
        execute(title, root);
}

void MMacroCommand::executeWithActionIfNotEmpty(GAction* action, const char* title, MRoot* root)
{
    if (!commands_.empty())
        executeWithAction(action, title, root);
}

bool MMacroCommand::removeCommand(MCommand* command)
{
    auto it = std::find(commands_.begin(), commands_.end(), command);
    if (it != commands_.end()) {
        commands_.erase(it);
        command->release();
        return true;
    }
    for (MCommand* sub : commands_)
        if (sub->isKindOfClass(getClass()) && static_cast<MMacroCommand*>(sub)->removeCommand(command))
            return true;
    return false;
}

bool MMacroCommand::containsCommand(MCommand* command) const
{
    for (MCommand* sub : commands_) {
        if (sub == command)
            return true;
        if (sub->isKindOfClass(getClass()) && static_cast<MMacroCommand*>(sub)->containsCommand(command))
            return true;
    }
    return false;
}

bool MMacroCommand::extractCommandsTouching(MDataNode* node, MEvent* event, CmContainer* output)
{
    bool found = false;
    for (size_t i = 0; i < commands_.size();) {
        MCommand* command = commands_[i];
        bool moveOut = false;
        if (command->isKindOfClass(getClass())) {
            auto* nested = static_cast<MMacroCommand*>(command);
            if (nested->extractCommandsTouching(node, event, output)) {
                found = true;
                moveOut = nested->isEmpty();
            }
        } else {
            CmLinkedList nodes;
            CmLinkedList events;
            command->collectObjects(node ? &nodes : nullptr, event ? &events : nullptr);
            if ((node && nodes.containsObject(node)) || (event && events.containsObject(event))) {
                found = true;
                moveOut = true;
            }
        }
        if (!moveOut) {
            ++i;
            continue;
        }
        if (output) {
            command->retain();
            output->add(command);
        }
        commands_.erase(commands_.begin() + std::ptrdiff_t(i));
        command->release();
    }
    return found;
}

void MMacroCommand::removeCancelledCommands()
{
    enum Kind { kInsert, kRemove, kOther };
    struct Record {
        bool matched = false;
        Kind kind = kOther;
        MMacroCommand* owner = nullptr;
        MCommand* command = nullptr;
        MEvent* event = nullptr;
        MDataNode* node = nullptr;
    };
    std::vector<Record> changes; // inserts and removes, in traversal order
    std::vector<Record> others;
    std::vector<MMacroCommand*> stack{this};
    while (!stack.empty()) {
        MMacroCommand* macro = stack.back();
        stack.pop_back();
        for (MCommand* command : macro->commands_) {
            if (isMacro(command)) {
                stack.push_back(static_cast<MMacroCommand*>(command));
                continue;
            }
            Record record;
            record.owner = macro;
            record.command = command;
            lastObjects(command, record.node, record.event);
            if (command->isClass<MInsertCommand>() || command->isClass<MRemoveCommand>()) {
                record.kind = command->isClass<MInsertCommand>() ? kInsert : kRemove;
                const Kind partner = record.kind == kInsert ? kRemove : kInsert;
                for (Record& earlier : changes) {
                    if (!earlier.matched && earlier.kind == partner && earlier.node == record.node &&
                        earlier.event == record.event) {
                        earlier.matched = record.matched = true;
                        // Taken out and put back: the event stands in the model again, so the
                        // dropped remove must not release it.
                        if (record.kind == kInsert)
                            earlier.command->setFlags(kOwnsObjects, false);
                        break;
                    }
                }
                changes.push_back(record);
            } else {
                others.push_back(record);
            }
        }
    }

    MRoot* root = nullptr;
    if (!changes.empty() && getState() == kDone && changes.front().node &&
        changes.front().node->isKindOf<MDataNode>())
        root = changes.front().node->getRoot();

    for (const Record& other : others) {
        const bool touches = std::any_of(changes.begin(), changes.end(), [&other](const Record& change) {
            return change.matched && change.node == other.node && change.event == other.event;
        });
        if (touches)
            other.owner->removeCommand(other.command);
    }
    for (const Record& change : changes)
        if (change.matched)
            change.owner->removeCommand(change.command);

    // Nested macros left empty go, the innermost first.
    std::vector<std::pair<MMacroCommand*, MMacroCommand*>> pairs;
    stack.assign(1, this);
    while (!stack.empty()) {
        MMacroCommand* macro = stack.back();
        stack.pop_back();
        for (MCommand* command : macro->commands_) {
            if (isMacro(command)) {
                pairs.emplace_back(macro, static_cast<MMacroCommand*>(command));
                stack.push_back(static_cast<MMacroCommand*>(command));
            }
        }
    }
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
        if (it->second->isEmpty())
            it->first->removeCommand(it->second);

    if (commands_.empty() && root) {
        GActionProcessor* processor = root->getActionProcessor();
        GAction* top = processor ? processor->getUndoAction() : nullptr;
        if (top && top->getObject("Command") == this)
            processor->removeAction(top);
    }
}
