// The rename command: the name goes through the event (and its own node, which announces it).
#include "engine/commands/mrenamecommand.h"

#include "engine/commands/mwriteaccess.h"
#include "engine/mevent.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MRenameCommand, 0)

MRenameCommand::MRenameCommand(MEvent* event, const char* name, MDataNode* node)
    : event_(event), node_(node), name_(name ? name : "")
{
    setFlags(kUndoable, false);
}

void MRenameCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    if (nodes && node_)
        nodes->add(node_);
    if (events && event_)
        events->add(event_);
}

void MRenameCommand::doIt()
{
    if (!event_)
        return;
    // An event with a node of its own names that node, which announces the change itself.
    const bool viaHolder = !event_->getNode() && node_;
    if (viaHolder)
        node_->extendRangeToEvent(event_, false);
    MWriteAccess access(viaHolder ? node_ : nullptr);
    const char* current = event_->getName();
    std::string old = current ? current : "";
    event_->setName(name_.c_str());
    name_.swap(old);
}
