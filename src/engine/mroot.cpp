// The engine root: its data lock, its node and the queue of node changes.
#include "engine/mroot.h"

#include "engine/mdatanode.h"
#include "frame/base/fclass.h"
#include "frame/base/fdependencies.h"
#include "frame/base/fmessage.h"
#include "frame/graphed/gaction.h"
#include "frame/graphed/gactionprocessor.h"
#include "transport/ttempotrack.h"

OX_REGISTER_CLASS(MRoot, 0)

MRoot::MRoot() : actionProcessor_(new GActionProcessor) {}

// A copy starts with an empty history of its own.
MRoot::MRoot(const MRoot& other)
    : MEvent(other), actionProcessor_(new GActionProcessor), start_(other.start_), length_(other.length_)
{
    setInterfaces(other.tempo_, other.signature_);
}

MRoot::~MRoot()
{
    setNode(nullptr);
    setInterfaces(nullptr, nullptr);
    // Its actions point at this root: they go with it.
    actionProcessor_->clear();
    actionProcessor_->release();
}

int32_t MRoot::handleMessage(FMessage& message)
{
    CmObject* action = message.getObject("Action");
    if (!action || !action->isKindOf("GAction"))
        return MEvent::handleMessage(message);
    CmObject* command = static_cast<GAction*>(action)->getObject("Command");
    return command ? command->handleMessage(message) : 1;
}

bool MRoot::setNode(MDataNode* node)
{
    if (node == node_)
        return true;
    if (node) {
        node->retain();
        node->addUser(this);
    }
    if (node_) {
        node_->setRoot(nullptr);
        node_->removeUser(this);
        node_->release();
    }
    node_ = node;
    if (node_)
        node_->setRoot(this);
    return true;
}

// Changes reach the dependents from the main loop's idle step, once per node however many edits
// queued it in between.
bool MRoot::queueChange(MDataNode* node, int32_t code)
{
    // A root locked against other edits takes no changes: they are dropped at once.
    if (getFlags() & kOthersLocked)
        return false;
    FDependencies::deferChange(node, code);
    return true;
}

void MRoot::setInterfaces(TTempoTrack* tempo, TSignatureTrack* signature)
{
    if (tempo)
        tempo->retain();
    if (signature)
        signature->retain();
    if (tempo_)
        tempo_->release();
    if (signature_)
        signature_->release();
    tempo_ = tempo;
    signature_ = signature;
}
