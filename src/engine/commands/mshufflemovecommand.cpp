// Shuffle shifts behind a reference event.
#include "engine/commands/mshufflemovecommand.h"

#include "engine/commands/mshiftgather.h"
#include "engine/mevent.h"
#include "frame/base/fclass.h"

OX_REGISTER_CLASS(MShuffleMoveCommand, 0)

MShuffleMoveCommand::MShuffleMoveCommand(MDataNode* node, MEvent* reference, double delta, bool includeReference)
    : node_(node), delta_(delta), reference_(reference), includeReference_(includeReference)
{
}

void MShuffleMoveCommand::doIt()
{
    if (getState() == kNew && !gathered_ && reference_) {
        gathered_ = true;
        MEvent* reference = reference_;
        const bool include = includeReference_;
        auto isSkipped = [reference, include](MEvent* event) { return event == reference && !include; };
        // Without an accessor nothing is gathered, and the empty macro keeps no history.
        mGatherShifts(*this, node_, reference_->getStart(), delta_, isSkipped);
    }
    MMacroCommand::doIt();
}
