// Node swap: the event and the command exchange data nodes under the parent's write accessor.
#include "engine/commands/msetnodecommand.h"

#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "engine/mevent.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MSetNodeCommand, 0)

MSetNodeCommand::MSetNodeCommand(MEvent* event, MDataNode* parentNode, MDataNode* node)
    : event_(event), parentNode_(parentNode), storedNode_(FRef<MDataNode>::adopt(node))
{
}

MSetNodeCommand::MSetNodeCommand(const MSetNodeCommand& other)
    : MCommand(other), event_(other.event_), parentNode_(other.parentNode_), storedNode_(other.storedNode_)
{
}

MSetNodeCommand::~MSetNodeCommand() = default;

void MSetNodeCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    if (nodes) {
        if (parentNode_)
            nodes->add(parentNode_);
        if (storedNode_)
            nodes->add(storedNode_.get());
    }
    if (events && event_)
        events->add(event_);
}

void MSetNodeCommand::doIt()
{
    MAccessor* accessor = event_ && parentNode_ ? parentNode_->createAccessor(MAccessor::kWrite) : nullptr;
    if (!accessor) {
        setFlags(kUndoable, false);
        return;
    }
    parentNode_->extendRangeToEvent(event_, true);
    FRef<MDataNode> old = FRef<MDataNode>::retain(event_->getNode());
    event_->setNode(storedNode_.get());
    storedNode_ = std::move(old);
    accessor->release();
}
