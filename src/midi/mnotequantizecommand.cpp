// Quantize moves through the note's bookkeeping, so that undo restores both its place and the
// offset to its unquantized place exactly; freezing clears the offsets and undo writes them back.
#include "midi/mnotequantizecommand.h"

#include "engine/commands/maccessor.h"
#include "engine/mdatanode.h"
#include "frame/base/fclass.h"
#include "frame/base/fref.h"
#include "midi/mmidievent.h"

OX_REGISTER_CLASS(MNoteQuantizeCommand, 0)
OX_REGISTER_CLASS(MNoteFreezeCommand, 0)

namespace {
FRef<MAccessor> writeAccessor(MDataNode* node)
{
    return FRef<MAccessor>::adopt(node ? node->createAccessor(MAccessor::kWrite) : nullptr);
}
} // namespace

void MNoteQuantizeCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    collectOne(nodes, events, node_, note_);
}

void MNoteQuantizeCommand::doIt()
{
    FRef<MAccessor> accessor = writeAccessor(node_);
    if (!accessor || !note_) {
        setFlags(kUndoable, false);
        return;
    }
    if (mode_ == kStart) {
        const double old = note_->getStart();
        // Out of the list and in again, so the list stays ordered by start; the list's reference
        // comes back with the removal and goes in again with the insertion.
        (void)accessor->remove(note_);
        note_->setQuantizedStart(value_);
        (void)accessor->insert(note_);
        value_ = old;
    } else if (mode_ == kLength) {
        const double old = note_->getLength();
        node_->extendRangeToEvent(note_, true);
        note_->setQuantizedLength(value_);
        node_->extendRangeToEvent(note_, true);
        value_ = old;
    } else {
        value_ = 0.0;
    }
}

void MNoteFreezeCommand::collectObjects(CmContainer* nodes, CmContainer* events)
{
    collectOne(nodes, events, node_, note_);
}

void MNoteFreezeCommand::doIt()
{
    FRef<MAccessor> accessor = writeAccessor(node_);
    if (!accessor || !note_) {
        setFlags(kUndoable, false);
        return;
    }
    startOffset_ = note_->getInitialStartOffset();
    lengthOffset_ = note_->getInitialLengthOffset();
    note_->setInitialStartOffset(0.0);
    note_->setInitialLengthOffset(0.0);
}

void MNoteFreezeCommand::undo()
{
    if (!writeAccessor(node_) || !note_)
        return;
    note_->setInitialStartOffset(startOffset_);
    note_->setInitialLengthOffset(lengthOffset_);
}
