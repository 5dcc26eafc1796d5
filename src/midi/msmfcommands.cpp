// The exchange of a meta event's bytes and kind.
#include "midi/msmfcommands.h"

#include "engine/mdatanode.h"
#include "frame/base/fclass.h"
#include "midi/msmfevent.h"

OX_REGISTER_CLASS(MSmfBufferCommand, 0)
OX_REGISTER_CLASS(MSmfTypeCommand, 0)

MSmfBufferCommand::MSmfBufferCommand(MSmfEvent* event, MDataNode* node, const uint8_t* bytes, int32_t length)
    : event_(event), node_(node)
{
    if (bytes && length > 0)
        bytes_.assign(bytes, bytes + length);
}

void MSmfBufferCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    collectOne(nodes, events, node_, event_);
}

void MSmfBufferCommand::exchangeBytes(bool replaceEmpty)
{
    std::vector<uint8_t> old(event_->getData(), event_->getData() + event_->getDataLength());
    if (replaceEmpty || !bytes_.empty())
        event_->setData(bytes_.data(), int32_t(bytes_.size()));
    bytes_ = std::move(old);
}

void MSmfBufferCommand::announce()
{
    if (node_) {
        node_->extendRangeToEvent(event_, true);
        node_->changed(1);
    }
}

void MSmfBufferCommand::doIt()
{
    if (!event_) {
        setFlags(kUndoable, false);
        return;
    }
    exchangeBytes(true);
    announce();
}

MSmfTypeCommand::MSmfTypeCommand(MSmfEvent* event, MDataNode* node, const uint8_t* bytes, int32_t length,
                                 uint8_t kind)
    : MSmfBufferCommand(event, node, bytes, length), kind_(kind)
{
}

void MSmfTypeCommand::doIt()
{
    if (!event_) {
        setFlags(kUndoable, false);
        return;
    }
    const uint8_t oldKind = event_->getKind();
    event_->setKind(kind_);
    kind_ = oldKind;
    exchangeBytes(false);
    announce();
}
