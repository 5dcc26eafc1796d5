// The exchange of a SysEx event's block of bytes.
#include "midi/mmidisysexcommand.h"

#include "devices/pmidievent.h"
#include "engine/mdatanode.h"
#include "frame/base/fclass.h"
#include "midi/mmidievent.h"

OX_REGISTER_CLASS(MMidiSysexCommand, 0)

MMidiSysexCommand::MMidiSysexCommand(const MMidiSysexCommand& other)
    : MCommand(other), event_(other.event_), node_(other.node_), chunk_(other.chunk_)
{
    if (chunk_)
        chunk_->retain();
}

MMidiSysexCommand::~MMidiSysexCommand()
{
    if (chunk_)
        chunk_->release();
}

void MMidiSysexCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    collectOne(nodes, events, node_, event_);
}

void MMidiSysexCommand::doIt()
{
    if (!event_) {
        setFlags(kUndoable, false);
        return;
    }
    PSysexChunk* old = event_->getChunk();
    if (old)
        old->retain();
    event_->setChunk(chunk_);
    if (chunk_)
        chunk_->release();
    chunk_ = old;
    if (node_) {
        node_->extendRangeToEvent(event_, true);
        node_->changed(1);
    }
}
