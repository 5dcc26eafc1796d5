// Model commands: performing, recording as actions, uniting and describing.
#include "engine/commands/mcommand.h"

#include "collect/cmlinkedlist.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "engine/mroot.h"
#include "frame/base/cmstring.h"
#include "frame/base/fclass.h"
#include "frame/base/fmessage.h"
#include "frame/graphed/actions/gaction.h"
#include "frame/graphed/actions/gactionprocessor.h"

OX_REGISTER_CLASS(MCommand, 0)

namespace {

constexpr const char* kActionKey = "Action";
constexpr const char* kCommandKey = "Command";

GActionProcessorBase* processorOf(MRoot* root)
{
    return root ? root->getActionProcessor() : GActionProcessorBase::applicationProcessor;
}

} // namespace

bool MCommand::isOfType(const char* className) const { return isKindOf(className); }

bool MCommand::getDescription(CmString& text)
{
    CmLinkedList nodes;
    CmLinkedList events;
    collectObjects(&nodes, &events);
    if (nodes.getCount() == 0 && events.getCount() == 0)
        return false;
    describeObjects(text, &nodes, &events);
    return true;
}

void MCommand::redo() { doIt(); }
bool MCommand::canUnite(MCommand*) { return false; }
void MCommand::setState(int16_t state) { state_ = state; }

void MCommand::performDirect()
{
    setState(kNew);
    doIt();
    setState(kDone);
}

bool MCommand::undoIfDone()
{
    if (state_ != kDone)
        return false;
    undo();
    setState(kUndone);
    return true;
}

int32_t MCommand::handleMessage(FMessage& message)
{
    auto* action = static_cast<GAction*>(message.getObject(kActionKey));
    if (message.isId(kActionDo)) {
        doIt();
        // Read after the do, which clears the flag when it found nothing to change.
        if (action && (flags_ & kUndoable))
            action->setReversible(true);
        setState(kDone);
        return 1;
    }
    if (message.isId(kActionUndo)) {
        undo();
        setState(kUndone);
        return 1;
    }
    if (message.isId(kActionRedo)) {
        redo();
        setState(kDone);
        return 1;
    }
    if (message.isName("UniteActions")) {
        CmObject* previousAction = message.getObject("PrevAction");
        if (!previousAction || !previousAction->isKindOf<GAction>())
            return 0;
        CmObject* previous = static_cast<GAction*>(previousAction)->getObject(kCommandKey);
        // The exact class: a subclass or a base class never unites.
        if (!previous || &previous->getClass() != &getClass())
            return 0;
        return static_cast<MCommand*>(previous)->canUnite(this) ? 1 : 0;
    }
    if (message.isName("Get Action Description")) {
        CmObject* string = message.getObject("String");
        if (string && string->isKindOf<CmString>() && getDescription(*static_cast<CmString*>(string)))
            return 1;
        return -1;
    }
    return 0;
}

void MCommand::attachToAction(GAction* action, const char* title, MRoot* root)
{
    action->setObject(kCommandKey, this, true);
    action->setTitle(title);
    action->setTarget(root ? static_cast<CmObject*>(root) : this);
}

void MCommand::execute(const char* title, MRoot* root)
{
    auto* action = new GAction("Edit", "Command");
    executeWithAction(action, title, root);
    action->release();
}

void MCommand::executeWithAction(GAction* action, const char* title, MRoot* root)
{
    attachToAction(action, title, root);
    if (GActionProcessorBase* processor = processorOf(root))
        processor->perform(action);
    else
        action->perform(); // no history anywhere: the change is still made
}

void MCommand::addPerformed(const char* title, MRoot* root, bool notifyRoot)
{
    auto* action = new GAction("Edit", "Command");
    addPerformedToAction(action, title, root, notifyRoot);
    action->release();
}

void MCommand::addPerformedToAction(GAction* action, const char* title, MRoot* root, bool notifyRoot)
{
    attachToAction(action, title, root);
    action->setReversible(true);
    setState(kDone);
    if (root && notifyRoot) {
        FMessage message("SetPerformed");
        message.setObject(kActionKey, action, false);
        root->handleMessage(message);
    }
    if (GActionProcessorBase* processor = processorOf(root))
        processor->addAction(action);
}

void MCommand::describeObjects(CmString& text, CmContainer* nodes, CmContainer* events)
{
    CmCString& out = text.getString();
    const int32_t nodeCount = nodes ? nodes->getCount() : 0;
    for (int32_t i = 0; i < nodeCount; ++i) {
        auto* node = static_cast<MDataNode*>(nodes->at(i));
        const CmCString* name = &node->getName();
        if (MEvent* owner = node->getFirstUser()) {
            if (owner->isTrack()) {
                out.append("Tr: ");
                // A track inside a folder track is named after the folder's node.
                MDataNode* parent = owner->getParentNode();
                MEvent* parentOwner = parent ? parent->getFirstUser() : nullptr;
                if (parentOwner && parentOwner->isTrack())
                    name = &parent->getName();
            } else if (owner->isPart()) {
                if (owner == static_cast<MEvent*>(node->getRoot()))
                    continue; // the project's own node is not named
                out.append("Pt: ");
            } else {
                out.append("Ev: ");
            }
        }
        out.append(*name);
        out.append(i == nodeCount - 1 ? " - " : ", ");
    }
    const int32_t eventCount = events ? events->getCount() : 0;
    for (int32_t i = 0; i < eventCount; ++i) {
        auto* event = static_cast<MEvent*>(events->at(i));
        out.append(event->isTrack() ? "Tr: " : event->isPart() ? "Pt: " : "Ev: ");
        const char* name = event->getName();
        out.append(name ? name : "");
        out.append(i == eventCount - 1 ? " " : ", ");
    }
}

void MCommand::collectOne(CmContainer* nodes, CmContainer* events, MDataNode* node, MEvent* event)
{
    if (nodes && node)
        nodes->add(node);
    if (events && event)
        events->add(event);
}
