// Shuffle shifts behind a time, for a block of events moved as a whole.
#include "engine/commands/mshufflemovevcommand.h"

#include "engine/commands/mshiftgather.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MShuffleMoveVCommand, 0)

MShuffleMoveVCommand::MShuffleMoveVCommand(MDataNode* node, double fromTime, double delta, MEvent* excluded)
    : node_(node), fromTime_(fromTime), delta_(delta)
{
    if (excluded)
        excluded_.add(excluded);
}

MShuffleMoveVCommand::MShuffleMoveVCommand(const MShuffleMoveVCommand& other)
    : MMacroCommand(other), node_(other.node_), fromTime_(other.fromTime_), delta_(other.delta_),
      gathered_(other.gathered_)
{
    for (int32_t i = 0; i < other.excluded_.getCount(); ++i)
        excluded_.add(other.excluded_.at(i));
}

void MShuffleMoveVCommand::doIt()
{
    if (getState() == kNew && !gathered_) {
        gathered_ = true;
        // Without an accessor nothing is gathered, and the empty macro keeps no history.
        auto isExcluded = [this](MEvent* event) { return excluded_.containsObject(event); };
        mGatherShifts(*this, node_, fromTime_, delta_, isExcluded);
    }
    MMacroCommand::doIt();
}
